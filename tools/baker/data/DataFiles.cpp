#include "data/DataFiles.h"

#include "table/BundleTable.h"
#include "table/Layout.h"

#include <charconv>

namespace Bake
{

namespace
{
constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr int kFramesPerSecond = 30; // the game stage counts 30 frames per second
// Renderers in order of preference: the first whose GL context can be made is used.
const char* const kRenderers[] = {"RendererGLES2", "RendererGLES1"};

std::string element(const std::string& tag, const std::string& text)
{
    return "    <" + tag + ">" + xmlEscape(text) + "</" + tag + ">\n";
}

std::string tuningText(const Layout::TuningValue& value)
{
    using Type = Layout::TuningValue::Type;
    switch (value.type)
    {
    case Type::Number:
        return numberText(value.v[0]);
    case Type::Vector:
        return "(" + numberText(value.v[0]) + "," + numberText(value.v[1]) + ")";
    case Type::Rect:
        return "(" + numberText(value.v[0]) + "," + numberText(value.v[1]) + "," + numberText(value.v[2]) + "," +
               numberText(value.v[3]) + ")";
    }
    return std::string();
}
} // namespace

std::string numberText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string xmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string assetsXml()
{
    // Textures and sounds need no entry: the engine builds their loaders from the file name.
    std::string xml = kXmlDeclaration;
    xml += "<assets>\n";
    for (const BundleFile& file : bundleTable())
    {
        if (!file.assetClass)
            continue;
        xml += "    <object class=\"" + xmlEscape(file.assetClass) + "\" name=\"" + xmlEscape(file.name) + "\">\n";
        if (file.metricsFile)
            xml += "        <property name=\"m_fontMetricsFlePath\">" + xmlEscape(file.metricsFile) + "</property>\n";
        xml += "    </object>\n";
    }
    xml += "</assets>\n";
    return xml;
}

std::string appConfigXml()
{
    const Layout::Size stage = Layout::screen;
    const std::string size = std::to_string(stage.width) + "," + std::to_string(stage.height);
    std::string xml = kXmlDeclaration;
    xml += "<appConfig>\n";
    xml += element("stageDimensions", "(" + size + ")");
    xml += element("desiredFramesPerSecond", std::to_string(kFramesPerSecond));
    xml += element("stageClass", "Stage");
    xml += element("desiredTitle", "Gravelkeep");
    xml += element("desiredWindowRect", "(0,0," + size + ")");
    for (const char* renderer : kRenderers)
        xml += element("rendererClass", renderer);
    xml += "</appConfig>\n";
    return xml;
}

std::string configXml()
{
    std::string xml = kXmlDeclaration;
    xml += "<object class=\"ConfigGVK\" name=\"config\">\n";
    for (const Layout::TuningValue& value : Layout::tuningOverrides())
        xml += "    <property name=\"" + xmlEscape(value.member) + "\">" + xmlEscape(tuningText(value)) +
               "</property>\n";
    xml += "</object>\n";
    return xml;
}

} // namespace Bake
