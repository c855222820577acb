// XML loading into objects by class name: a document <object class="C" name="N">...members...</object>
// is parsed through the engine's document loader and handed to C's factory. Nothing may crash,
// whatever the members say. The nesting measured before parsing is the one TinyXML's parser
// reaches (when it is within the limit, so that the parser can be run to compare).
#include "FuzzTarget.h"

#include "engine/core/Object.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/SmartPtr.h"
#include "engine/core/XmlLoading.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using GravelkeepFuzz::fuzzCheck;

namespace
{

// Classes whose construction needs a live platform (GL context, audio device, window, the one
// application) rather than data; their XML is checked by their own tests.
bool needsPlatform(const std::string& className)
{
    static const char* const kPrefixes[] = {"Renderer", "AudioSystem", "Application",
                                            "GameServices", "OpenGLES", "Shader"};
    for (const char* prefix : kPrefixes)
    {
        if (className.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

size_t treeDepth(const TiXmlNode* node)
{
    size_t deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
        if (child->ToElement())
            deepest = std::max(deepest, 1 + treeDepth(child));
    return deepest;
}

void checkNesting(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    text.append(8, '\0');
    size_t offset = 0;
    const size_t measured = Weft::xmlNestingDepth(text.c_str(), Weft::kMaxXmlNesting, offset);
    if (measured > Weft::kMaxXmlNesting)
        return;
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    fuzzCheck(treeDepth(&document) == measured, "the measured nesting is not the parser's");
}

std::string scratchPath()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    return (folder / ("gravelkeep-xml-fuzz-" + std::to_string(getpid()) + ".xml")).string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Weft::ObjectRegistry* registry = new Weft::ObjectRegistry();
    static const std::string path = scratchPath();
    checkNesting(data, size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    TiXmlDocument document;
    const TiXmlElement* root = Weft::loadXMLDocument(path.c_str(), document);
    std::remove(path.c_str());
    if (!root)
        return 0;
    const char* className = root->Attribute("class");
    const char* name = root->Attribute("name");
    if (!className || needsPlatform(className) || registry->getFactories().count(className) == 0)
        return 0;
    {
        Weft::SmartPtr<Weft::Object> object(registry->createObject(className, name ? name : "", root, false));
        fuzzCheck(object != nullptr, "a registered factory gave no object");
        object->toString();
    }
    registry->destroyUnreferencedObjects();
    return 0;
}
