#include "data/DataFiles.h"

#include "table/BundleTable.h"
#include "table/Layout.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>
#include <vector>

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
// Sounds whose name starts so overlap themselves; the rest get one voice. Below 5 voices, where
// the preloader warns of an overloaded device.
struct SoundVoices
{
    const char* prefix;
    int voices;
};
const SoundVoices kSoundVoices[] = {
    {"impact_", 4},     // every body that hits something
    {"char_death", 2},  // characters dying together
    {"bomb", 3},        // a cluster of three bombs
    {"sound_bombFuse", 3},
    {"crow_", 3},       // a murder of crows
    // The fire pools its looping voice itself (16 voices shared by every fire).
    {"Fire_Torch_Loop1", 0},
};

// The sounds of the boot's first screen, the main menu: its music and the page turn of every
// screen. The others load with what plays them: the screens' when they open, play's with the
// first castle.
const char* const kFirstSounds[] = {"music_mainMenu", "pageTurn"};
// The rank screen's sounds, loaded on their first tap there.
const char* const kScreenSounds[] = {"tap_achieve_info", "equip_skin"};

bool isListed(const std::string& name, const char* const* names, size_t count)
{
    return std::find_if(names, names + count, [&name](const char* listed) { return name == listed; }) !=
           names + count;
}

std::string soundName(const BundleFile& file)
{
    std::string name = file.name;
    const std::string suffix = ".caf";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name;
}

std::string textureEntry(const BundleFile& file)
{
    return "    <object class=\"Texture\" name=\"" + xmlEscape(file.name) + "\" required=\"true\"/>\n";
}

std::string soundEntry(const std::string& name)
{
    const int voices = preloadVoices(name);
    std::string entry = "    <object class=\"Sound\" name=\"" + xmlEscape(name) + "\" required=\"true\"";
    if (voices == 4)
        entry += " wantsRetrigger=\"true\"";
    else if (voices > 1)
        entry += " maxSimultaneous=\"" + std::to_string(voices) + "\"";
    return entry + "/>\n";
}

bool isPicture(const BundleFile& file)
{
    return file.kind == FileKind::Png || file.kind == FileKind::Jpeg;
}

// The interface art of the boot's first screen, by name or name prefix: the main menu with its
// credits' back button, the front end's popup, and the castle panel of the area screen, which is
// built with the front end (the area's map comes when an area opens). Every other screen loads
// its art when it is first opened; the HUDs' art comes with the first castle or the editor.
const char* const kBootArt[] = {
    // the popup
    "btn_normal.png", "btn_down.png", "textOK_", "textYes_", "textNo_", "popup_bg.png",
    // the main menu
    "mainMenu_bg.jpg", "button_mainMenu_", "text_NewGame_", "text_Continue_", "text_Create_", "text_Credits_",
    "icon_rank_", "MainMenuCopyright.png", "button_regionBack",
    // the area screen's rank button and castle panel
    "but_rank.png", "campaignMap_infoPanel.png", "textClose_", "btn_test_up.png", "btn_test_down.png", "text_attack_down.png"};
// The font sheet of the castle panel's text; nothing else of the first screen writes.
const char* const kBootFonts[] = {"AdobeGaramondPro@24Bold_black_with_dark_glow.png"};

// The world art that play shows only when something happens (a projectile loaded or fired, an
// explosion, fire, acid, crows, debris, a death): listed in the castle manifest, so it loads when
// a castle opens and never inside one of its frames. The castle's own pieces, characters,
// trebuchet and background come with its level text.
const char* const kPlayEffects[] = {
    "ammo_", "explosion_", "crow_", "galaxy_swirl", "magic_spark.png", "glowWhite32.png", "Spark.png",
    "DustCloud.png", "BigBombRing.png", "chunk_", "particle_", "PotionFire.png", "PotionDissolver_",
    "flame_particle.png", "skull.png", "character_"};

bool startsWithAny(const std::string& name, const char* const* prefixes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (name.compare(0, std::char_traits<char>::length(prefixes[i]), prefixes[i]) == 0)
            return true;
    return false;
}

bool isBootArt(const std::string& name)
{
    return startsWithAny(name, kBootArt, std::size(kBootArt));
}
} // namespace

int preloadVoices(const std::string& soundName)
{
    for (const SoundVoices& rule : kSoundVoices)
        if (soundName.compare(0, std::char_traits<char>::length(rule.prefix), rule.prefix) == 0)
            return rule.voices;
    return 1;
}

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

std::string manifestPreloaderXml()
{
    std::string xml = kXmlDeclaration;
    xml += "<manifest>\n";
    for (const BundleFile& file : bundleGroup("fonts"))
        if (isPicture(file) && isListed(file.name, kBootFonts, std::size(kBootFonts)))
            xml += textureEntry(file);
    for (const BundleFile& file : bundleGroup("interface"))
        if (isPicture(file) && isBootArt(file.name))
            xml += textureEntry(file);

    for (const char* name : kFirstSounds)
        if (preloadVoices(name) > 0 && findBundleFile(std::string(name) + ".caf"))
            xml += soundEntry(name);
    xml += "</manifest>\n";
    return xml;
}

std::string manifestCastleXml()
{
    std::string xml = kXmlDeclaration;
    xml += "<manifest>\n";
    for (const BundleFile& file : bundleGroup("world"))
        if (isPicture(file) && startsWithAny(file.name, kPlayEffects, std::size(kPlayEffects)))
            xml += textureEntry(file);
    for (const BundleFile& file : bundleGroup("sounds"))
    {
        const std::string name = soundName(file);
        if (file.kind == FileKind::Caf && preloadVoices(name) > 0 &&
            !isListed(name, kFirstSounds, std::size(kFirstSounds)) &&
            !isListed(name, kScreenSounds, std::size(kScreenSounds)))
            xml += soundEntry(name);
    }
    xml += "</manifest>\n";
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
