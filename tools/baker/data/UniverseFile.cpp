// "universe.xml" from the campaign table: one object element per continent, area and castle,
// nested through the "continents", "areas" and "levels" lists, members as their text forms.
#include "data/DataFiles.h"
#include "tools/campaign/CampaignTable.h"

#include <string>
#include <vector>

namespace Bake
{

namespace
{

// Builds the document by appending lines to one public string. The caller supplies each depth and
// must pair every opening with its closing at the same depth, since no stack of open tags is kept.
class XmlOut
{
public:
    void open(const std::string& tag, int depth) { line(depth, "<" + tag + ">"); }
    void close(const std::string& tag, int depth) { line(depth, "</" + tag + ">"); }
    void openObject(const char* className, const std::string& name, int depth)
    {
        // Only the name is escaped; the class name goes in as given, so it must hold no XML
        // special characters.
        line(depth, std::string("<object class=\"") + className + "\" name=\"" + xmlEscape(name) + "\">");
    }
    void closeObject(int depth) { line(depth, "</object>"); }
    void property(const char* name, const std::string& text, int depth)
    {
        // Escaping happens here, so callers pass raw text; text escaped beforehand would come out
        // escaped twice.
        line(depth, std::string("<property name=\"") + name + "\">" + xmlEscape(text) + "</property>");
    }
    std::string text;

private:
    void line(int depth, const std::string& content)
    {
        // Two spaces per level: depth 3 indents by six. A negative depth would turn into a huge
        // count in the cast.
        text += std::string(size_t(depth) * 2, ' ') + content + "\n";
    }
};

std::string vectorText(Campaign::Point p)
{
    // Coordinates 12.5 and -3 become "(12.5,-3)", with no space after the comma.
    return "(" + numberText(p.x) + "," + numberText(p.y) + ")";
}

// Joins items as "[a|b|c]"; no items give "[]". Items are not escaped for the separator, so none
// may contain a bar.
std::string listText(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? "|" : "") + items[i];
    return out + "]";
}

std::string listText(const std::vector<const char*>& items)
{
    // Copies the pointers into strings so that the overload above does the joining; no pointer may
    // be null.
    return listText(std::vector<std::string>(items.begin(), items.end()));
}

// The reader condenses white space in element text, so a line break travels as the two
// characters backslash and n, which text fields break at.
std::string letterText(const char* text)
{
    std::string out;
    // Both arms are made strings so the conditional has one type. A line break between two letters
    // turns three characters into four.
    for (const char* p = text; *p; ++p)
        out += *p == '\n' ? std::string("\\n") : std::string(1, *p);
    return out;
}

} // namespace

// Walks the campaign table once, depth first, writing each parent's properties before the list of
// its children. The depths are fixed by nesting: continents at 2, areas at 4, castles at 6, with
// properties one deeper than their object.
std::string universeXml()
{
    using namespace Campaign;
    XmlOut xml;
    xml.text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml.open("universe", 0);
    xml.open("continents", 1);
    // Counted by index because the name texture is looked up by position, not by row.
    for (size_t c = 0; c < continents().size(); ++c)
    {
        const ContinentRow& continent = continents()[c];
        xml.openObject("Continent", continent.name, 2);
        xml.property("displayName", continent.displayName, 3);
        xml.property("regionMapTextureName", regionMapTexture(continent), 3);
        xml.property("continentNameTextureName", continentNameTexture(c), 3);
        xml.property("placardTextureName", continentPlacardTexture(continent, false), 3);
        xml.property("placardDisabledTextureName", continentPlacardTexture(continent, true), 3);
        // Three parallel lists with one entry per medal, so index i in each belongs to the same
        // medal. Only the decoration varies by medal; the letter and the position are repeated to
        // keep the lengths equal.
        std::vector<std::string> letters, decorations, decorationPositions;
        for (int medal = 0; medal < kMedalCount; ++medal)
        {
            letters.push_back(rewardLetterTexture(continent));
            decorations.push_back(rewardDecorationTexture(medal));
            decorationPositions.push_back(vectorText(kLetterDecorationPosition));
        }
        xml.property("rewardScreenTexture", listText(letters), 3);
        // Line breaks are converted before property escapes the text; the backslash and n are not
        // XML special characters, so they pass through unchanged.
        xml.property("rewardScreenLetterTextFirstCrush", letterText(continent.letterFirstCrush), 3);
        xml.property("rewardScreenLetterTextFirstUnlock", letterText(continent.letterFirstUnlock), 3);
        xml.property("rewardScreenLetterTextUpgrade", letterText(continent.letterUpgrade), 3);
        xml.property("rewardScreenLetterTextPosition", vectorText(kLetterTextPosition), 3);
        xml.property("rewardScreenDecorationTexture", listText(decorations), 3);
        xml.property("rewardScreenDecorationPosition", listText(decorationPositions), 3);
        xml.property("earnedStoneTypesBase", listText(continent.earnedBase), 3);
        xml.property("earnedStoneTypesBronze", listText(continent.earnedBronze), 3);
        xml.property("earnedStoneTypesSilver", listText(continent.earnedSilver), 3);
        xml.property("earnedStoneTypesGold", listText(continent.earnedGold), 3);
        xml.property("doesWantUpsale", "false", 3);
        xml.open("areas", 3);
        for (const AreaRow* area : areasOf(continent))
        {
            xml.openObject("ContinentArea", area->name, 4);
            xml.property("displayName", area->displayName, 5);
            xml.property("areaMapTextureName", areaMapTexture(*area), 5);
            xml.property("placardTextureName", areaPlacardTexture(*area), 5);
            xml.property("placardLocation", vectorText(area->placard), 5);
            xml.property("newStoneType", area->newStoneType, 5);
            xml.property("availableStoneTypes", listText(area->availableStoneTypes), 5);
            xml.open("levels", 5);
            // Restarts for each area and is raised before use, so castles are named by area and
            // place, from "_1" upwards. Reordering castles therefore changes these names.
            int index = 0;
            for (const CastleRow* castle : castlesOf(*area))
            {
                xml.openObject("LevelInfo", std::string(area->name) + "_" + std::to_string(++index), 6);
                xml.property("levelName", castle->name, 7);
                xml.property("authorName", castle->author, 7);
                xml.property("shotsForGold", std::to_string(castle->shotsForGold), 7);
                xml.property("shotsForSilver", std::to_string(castle->shotsForSilver), 7);
                xml.property("shotsForBronze", std::to_string(castle->shotsForBronze), 7);
                xml.property("levelData", castle->levelText, 7);
                xml.property("castleLocationOnAreaMap", vectorText(castle->icon), 7);
                xml.property("isCastleDisabled", "false", 7);
                xml.closeObject(6);
            }
            xml.close("levels", 5);
            xml.closeObject(4);
        }
        xml.close("areas", 3);
        xml.closeObject(2);
    }
    xml.close("continents", 1);
    xml.close("universe", 0);
    return xml.text;
}

} // namespace Bake
