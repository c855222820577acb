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

// The menu music and the sounds of the menus and of the start of a castle: the boot loads them,
// every other sound comes with the first castle.
const char* const kFirstSounds[] = {"music_mainMenu", "music_mainMenu_ending", "pageTurn", "tap_achieve_info",
                                    "equip_skin", "BattleHorn", "WinHorn", "EndHorn"};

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

// The interface art the menus show from the start, by name or name prefix. Everything else loads
// on demand: the HUDs' art with the first castle or the editor, the credits and the reward
// letters when they open, the campaign's maps and area placards with their screens.
const char* const kMenuArt[] = {
    // popups and buttons of every screen
    "btn_normal.png", "btn_down.png", "btn_disabled.png", "textOK_", "textYes_", "textNo_", "textClose_",
    "text_attack_down.png", "popup_bg.png", "MessageConfirmNewGame.png",
    // main menu
    "mainMenu_bg.jpg", "button_mainMenu_", "text_NewGame_", "text_Continue_", "text_Create_", "text_Credits_",
    "text_AttackContinent_", "icon_rank_", "MainMenuCopyright.png",
    // go-forth letter, back and rank buttons
    "introScreenBackground.jpg", "button_goForth.png", "button_regionBack", "but_rank.png",
    // continent carousel (its placards: one per continent), region and area screens
    "ContinentScreen.jpg", "placardBacking", "placardRegion_", "continentName_", "textUnlockHint", "interface_medal",
    "campaignMap_",
    // rank screen
    "rankimage", "ranks_", "rank_", "ach_bgbar.png", "icon_achiev_info.png", "icon_info_highlight.png",
    "skinprevbg.png", "but_equip.png"};

const char* const kFontsOfTheHUDs[] = {"Kuenst480BT@24Bold_black_with_light_glow.png",
                                       "Kuenst480BT@24_black_with_light_glow.png",
                                       "Kuenst480BT@24_white_with_dark_glow.png"};

// Of that art, what no screen shows until it opens (the carousel's placards, the area map's
// castles, the rank pictures of ranks reached, the new-game question): it loads then.
const char* const kArtOnOpening[] = {"MessageConfirmNewGame.png", "placardRegion_", "textUnlockHint",
                                     "campaignMap_castle", "icon_info_highlight.png", "rankimage0.png",
                                     "rankimage1.png", "rankimage2.png", "rankimage3.png", "rankimage4.png",
                                     "rankimage5.png"};

bool startsWithAny(const std::string& name, const char* const* prefixes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (name.compare(0, std::char_traits<char>::length(prefixes[i]), prefixes[i]) == 0)
            return true;
    return false;
}

bool isMenuArt(const std::string& name)
{
    return startsWithAny(name, kMenuArt, std::size(kMenuArt)) &&
           !startsWithAny(name, kArtOnOpening, std::size(kArtOnOpening));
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
    // The menus' text needs the font sheets (but those only the HUDs of play and edit write
    // with, which come with their first castle), then the menus' art, in table order.
    for (const BundleFile& file : bundleGroup("fonts"))
        if (isPicture(file) && !startsWithAny(file.name, kFontsOfTheHUDs, std::size(kFontsOfTheHUDs)))
            xml += textureEntry(file);
    for (const BundleFile& file : bundleGroup("interface"))
        if (isPicture(file) && isMenuArt(file.name))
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
    for (const BundleFile& file : bundleGroup("sounds"))
    {
        const std::string name = soundName(file);
        if (file.kind == FileKind::Caf && preloadVoices(name) > 0 &&
            std::find(std::begin(kFirstSounds), std::end(kFirstSounds), name) == std::end(kFirstSounds))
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
