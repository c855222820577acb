#include "engine/core/XmlLoading.h"

#include <tinyxml.h>

#include <fstream>
#include <iostream>
#include <iterator>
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

void reportDocumentError(const char* path, const TiXmlDocument& document)
{
    reportParseError(path, document.ErrorId(), document.ErrorRow(), document.ErrorCol(), document.ErrorDesc());
}

// TinyXML steps over a whole UTF-8 sequence at once, up to four bytes, without looking for the
// end of the text: a text that ends inside a sequence would be read past its end. Enough
// zero bytes after the text make every such step land on one.
const size_t kEndPadding = 8;

// The text TinyXML's own file reader would parse: up to the first zero byte, with CR LF and
// lone CR read as LF.
std::string parseableText(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size() + kEndPadding);
    for (size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i)
    {
        if (bytes[i] == '\r')
        {
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        }
        else
        {
            text += bytes[i];
        }
    }
    text.append(kEndPadding, '\0');
    return text;
}

bool equalsIgnoringCase(const char* a, const std::string& b)
{
    return strcasecmp(a, b.c_str()) == 0 && std::char_traits<char>::length(a) == b.size();
}
} // namespace

TiXmlElement* loadXMLDocument(const char* path, TiXmlDocument& document)
{
    // Only regular files are read (a directory would read as an empty text).
    struct stat info;
    if (!path || stat(path, &info) != 0 || !S_ISREG(info.st_mode))
    {
        reportParseError(path ? path : "", TiXmlBase::TIXML_ERROR_OPENING_FILE, 0, 0, "Failed to open file");
        return nullptr;
    }
    // Read here rather than by TinyXML, so that the text it parses ends in padding.
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), (std::istreambuf_iterator<char>()));
    if (!in.is_open() || in.bad())
    {
        reportParseError(path, TiXmlBase::TIXML_ERROR_OPENING_FILE, 0, 0, "Failed to open file");
        return nullptr;
    }
    document.Clear();
    document.SetValue(path);
    document.Parse(parseableText(bytes).c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (!document.Error() && !document.RootElement())
        document.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    if (document.Error())
    {
        reportDocumentError(path, document);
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
