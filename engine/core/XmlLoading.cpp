#include "engine/core/XmlLoading.h"

#include <tinyxml.h>

#include <iostream>
#include <strings.h>
#include <sys/stat.h>

namespace Weft
{

namespace
{
void reportParseError(const char* path, int id, int row, int column, const char* description)
{
    std::cerr << "XML Document '" << path << "' gave parse error " << id << " (" << row << ":" << column
              << "): " << description << "\n";
}

bool equalsIgnoringCase(const char* a, const std::string& b)
{
    return strcasecmp(a, b.c_str()) == 0 && std::char_traits<char>::length(a) == b.size();
}
} // namespace

TiXmlElement* loadXMLDocument(const char* path, TiXmlDocument& document)
{
    // TinyXML aborts on a directory: only regular files are handed to it.
    struct stat info;
    if (!path || stat(path, &info) != 0 || !S_ISREG(info.st_mode))
    {
        reportParseError(path ? path : "", TiXmlBase::TIXML_ERROR_OPENING_FILE, 0, 0, "Failed to open file");
        return nullptr;
    }
    if (!document.LoadFile(path))
    {
        reportParseError(path, document.ErrorId(), document.ErrorRow(), document.ErrorCol(), document.ErrorDesc());
        return nullptr;
    }
    return document.RootElement();
}

const TiXmlElement* findPropertyElement(const TiXmlElement* parent, const std::string& tag,
                                        const std::string& memberName)
{
    if (!parent)
        return nullptr;
    const bool hasShortName = memberName.compare(0, 2, "m_") == 0;
    const std::string shortName = hasShortName ? memberName.substr(2) : std::string();
    for (const TiXmlElement* child = parent->FirstChildElement(tag.c_str()); child;
         child = child->NextSiblingElement(tag.c_str()))
    {
        const char* name = child->Attribute("name");
        if (!name)
            continue; // nameless elements name no member
        if (equalsIgnoringCase(name, memberName) || (hasShortName && equalsIgnoringCase(name, shortName)))
            return child;
    }
    return nullptr;
}

std::string elementText(const TiXmlElement* element)
{
    const char* text = element ? element->GetText() : nullptr;
    return text ? std::string(text) : std::string();
}

} // namespace Weft
