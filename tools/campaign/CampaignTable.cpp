/*
 * Holds the campaign's continents, areas and castles as constant tables and derives from them the
 * picture names and the list of files to bake. Rows are linked by object name: an area names its
 * continent and a castle names its area, and the lookups compare those strings. Each table is
 * built on its first call and then lives until the program ends, so references and row pointers
 * stay valid. The file list walks the continent and area tables through the same naming functions
 * that other callers use, so a renamed row changes its file names everywhere at once.
 */
#include "tools/campaign/CampaignTable.h"

#include <cstring>

namespace Campaign
{

// Row order matters beyond display: continentNameTexture() turns a continent's index into a
// letter, so moving a row changes which banner file it gets.
const std::vector<ContinentRow>& continents()
{
    // Values go to ContinentRow's fields by position. The four brace lists are base, bronze,
    // silver and gold, so an empty list has to stay as a placeholder or the later lists would move
    // up one medal.
    static const std::vector<ContinentRow> rows = {
        {"Arcturia",
         "Arcturia",
         Land::Farmland,
         false,
         {"STONE_SMALL", "STONE_SMALL_CLUSTER", "STONE_MEDIUM", "STONE_MEDIUM_CLUSTER", "STONE_LARGE"},
         {},
         {"STONE_SMALL_CLUSTER", "STONE_MEDIUM_CLUSTER", "STONE_LARGE", "STONE_BOMB"},
         {"STONE_SMALL_CLUSTER", "STONE_MEDIUM_CLUSTER", "STONE_LARGE_CLUSTER", "STONE_BOMB"},
         "Siege Master,\n"
         "\n"
         "Every castle of Arcturia lies in\n"
         "ruins, though some of them\n"
         "cost you a mountain of stones.\n"
         "\n"
         "Crush each again within its\n"
         "bronze mark, and a ship shall\n"
         "carry you over the sea.\n"
         "\n"
         "- King",
         "Siege Master,\n"
         "\n"
         "Arcturia is ours! Its farmers\n"
         "sing your name in the fields.\n"
         "\n"
         "A ship waits to carry you to\n"
         "Skull Island, where fire and\n"
         "smoke guard darker keeps.\n"
         "\n"
         "Go forth!\n"
         "\n"
         "- King",
         "Siege Master,\n"
         "\n"
         "Word reaches me of your finer\n"
         "work in Arcturia. Fewer stones\n"
         "and swifter ruin: my treasurer\n"
         "is delighted.\n"
         "\n"
         "Wear this medal with pride.\n"
         "\n"
         "- King"},
        {"SkullIsland",
         "Skull Island",
         Land::Volcano,
         false,
         {"STONE_MEDIUM_CLUSTER", "STONE_LARGE", "STONE_BOMB", "STONE_BOMB_FIRE", "STONE_DISSOLVER"},
         {},
         {"STONE_MEDIUM_CLUSTER", "STONE_LARGE_CLUSTER", "STONE_BOMB", "STONE_BOMB_FIRE", "STONE_DISSOLVER"},
         {"STONE_LARGE_CLUSTER", "STONE_BOMB_CLUSTER", "STONE_BOMB_FIRE", "STONE_BOMB_BIG",
          "STONE_DISSOLVER"},
         "Siege Master,\n"
         "\n"
         "The forts of Skull Island are\n"
         "broken, yet the smoke tells me\n"
         "they cost you dearly.\n"
         "\n"
         "Break each one again within its\n"
         "bronze mark, and a ship shall\n"
         "bear you to the Orvel Isles.\n"
         "\n"
         "- King",
         "Siege Master,\n"
         "\n"
         "Skull Island burns no more for\n"
         "its masters, only for you.\n"
         "\n"
         "Sail north to the Orvel Isles,\n"
         "where iron and crystal keeps\n"
         "stand in the snow and the night.\n"
         "\n"
         "Go forth!\n"
         "\n"
         "- King",
         "Siege Master,\n"
         "\n"
         "The ashes of Skull Island settle\n"
         "where you left them, and sooner\n"
         "than they did before.\n"
         "\n"
         "The realm honours such thrift\n"
         "with its finest metal.\n"
         "\n"
         "- King"},
        {"OrvelIsles",
         "Orvel Isles",
         Land::Snow,
         true,
         {"STONE_LARGE_CLUSTER", "STONE_BOMB_CLUSTER", "STONE_POTION", "STONE_BOMB_BIG",
          "STONE_MURDER_OF_CROWS", "STONE_MOONSTONE"},
         {},
         {},
         {"STONE_LARGE_CLUSTER", "STONE_BOMB_CLUSTER", "STONE_POTION", "STONE_BOMB_FIRE", "STONE_BOMB_BIG",
          "STONE_DISSOLVER", "STONE_MURDER_OF_CROWS", "STONE_MOONSTONE"},
         "Siege Master,\n"
         "\n"
         "The crystal palaces of the Orvel\n"
         "Isles lie shattered. No castle in\n"
         "the realm still defies me.\n"
         "\n"
         "Yet a true master wastes no\n"
         "stone. Return, and do it better.\n"
         "\n"
         "- King",
         "", // the last continent opens no other
         "Siege Master,\n"
         "\n"
         "From the snows of the Orvel Isles\n"
         "come tales of your craft: not a\n"
         "stone was thrown in vain.\n"
         "\n"
         "The whole realm is yours to\n"
         "command.\n"
         "\n"
         "- King"},
    };
    return rows;
}

// The first string of a row must equal a ContinentRow name exactly, such as "SkullIsland" and not
// "Skull Island". With a mismatch areasOf() leaves the area out, while campaignFiles() still lists
// its map and placard.
const std::vector<AreaRow>& areas()
{
    // Positions count from the map's centre with y down, so Greenmeadow's {-250, 120} falls on
    // pixel (512 - 250, 384 + 120) = (262, 504) of the 1024 by 768 map.
    static const std::vector<AreaRow> rows = {
        // Arcturia: farmland and forest, wood then stone.
        {"Arcturia",
         "Greenmeadow",
         "Greenmeadow",
         Land::Farmland,
         {-250, 120},
         "STONE_SMALL",
         {"STONE_SMALL", "STONE_MEDIUM"}},
        {"Arcturia",
         "Millbrook",
         "Millbrook",
         Land::Forest,
         {10, -80},
         "STONE_SMALL_CLUSTER",
         {"STONE_SMALL", "STONE_SMALL_CLUSTER", "STONE_MEDIUM"}},
        {"Arcturia",
         "Thornwood",
         "Thornwood",
         Land::Forest,
         {270, 110},
         "STONE_LARGE",
         {"STONE_SMALL", "STONE_SMALL_CLUSTER", "STONE_MEDIUM", "STONE_LARGE"}},
        // Skull Island: shore, desert and volcano; fire, bombs and acid.
        {"SkullIsland",
         "CinderCoast",
         "Cinder Coast",
         Land::Shore,
         {-270, -60},
         "STONE_BOMB_FIRE",
         {"STONE_SMALL", "STONE_MEDIUM", "STONE_LARGE", "STONE_BOMB_FIRE"}},
        {"SkullIsland",
         "AshenDunes",
         "Ashen Dunes",
         Land::Desert,
         {0, 140},
         "STONE_BOMB",
         {"STONE_MEDIUM", "STONE_LARGE", "STONE_BOMB", "STONE_BOMB_FIRE"}},
        {"SkullIsland",
         "BrimstoneWastes",
         "Brimstone Wastes",
         Land::Volcano,
         {270, -70},
         "STONE_DISSOLVER",
         {"STONE_MEDIUM_CLUSTER", "STONE_LARGE", "STONE_BOMB", "STONE_BOMB_FIRE", "STONE_DISSOLVER"}},
        // Orvel Isles: coast, snow and night; crows, the moonstone and the potion.
        {"OrvelIsles",
         "Gullcliff",
         "Gullcliff",
         Land::Coast,
         {-270, 110},
         "STONE_MURDER_OF_CROWS",
         {"STONE_MEDIUM_CLUSTER", "STONE_LARGE", "STONE_BOMB", "STONE_MURDER_OF_CROWS"}},
        {"OrvelIsles",
         "Frostmere",
         "Frostmere",
         Land::Snow,
         {-10, -100},
         "STONE_MOONSTONE",
         {"STONE_LARGE", "STONE_BOMB", "STONE_MURDER_OF_CROWS", "STONE_MOONSTONE"}},
        {"OrvelIsles",
         "Nightspire",
         "Nightspire",
         Land::Night,
         {260, 130},
         "STONE_POTION",
         // No clusters and no big bomb: they break two groups at once. They are the reward of
         // the finished continent (its earned lists).
         {"STONE_LARGE", "STONE_BOMB", "STONE_POTION", "STONE_MOONSTONE"}},
    };
    return rows;
}

// The included files are pasted into the initializer list, so they may hold only CastleRow
// initializers, each followed by a comma, and comments. The order of the includes and of the rows
// in them is the order castlesOf() returns.
const std::vector<CastleRow>& castles()
{
    static const std::vector<CastleRow> rows = {
#include "tools/campaign/CastlesArcturia.inc"
#include "tools/campaign/CastlesSkullIsland.inc"
#include "tools/campaign/CastlesOrvelIsles.inc"
    };
    return rows;
}

// Scans the whole table and keeps its order. The pointers refer to the static rows, so callers
// must not delete them. A continent without areas gives an empty vector.
std::vector<const AreaRow*> areasOf(const ContinentRow& continent)
{
    std::vector<const AreaRow*> out;
    // strcmp compares the text; == would compare addresses, and equal literals need not share one.
    for (const AreaRow& area : areas())
        if (std::strcmp(area.continent, continent.name) == 0)
            out.push_back(&area);
    return out;
}

// Matches on the area's name alone and does not look at the castle's continent, so two areas of
// the same name on different continents would both receive all castles of that name.
std::vector<const CastleRow*> castlesOf(const AreaRow& area)
{
    std::vector<const CastleRow*> out;
    for (const CastleRow& castle : castles())
        if (std::strcmp(castle.area, area.name) == 0)
            out.push_back(&castle);
    return out;
}

// Built from the object name, not the display name, so the file name has no space:
// "regionMap_SkullIsland.jpg". The ending must agree with the jpeg flag that campaignFiles() sets
// for the same picture.
std::string regionMapTexture(const ContinentRow& continent)
{
    return std::string("regionMap_") + continent.name + ".jpg";
}

// The two states differ only in the ending: "placardRegion_Arcturia.png" and
// "placardRegion_Arcturia_locked.png".
std::string continentPlacardTexture(const ContinentRow& continent, bool locked)
{
    return std::string("placardRegion_") + continent.name + (locked ? "_locked.png" : ".png");
}

// Takes the place in continents() instead of a row: index 0 gives
// "continentName_placardRegionA.png", index 2 ends in "C.png". The index must stay below 26 to
// yield a capital letter.
std::string continentNameTexture(size_t continentIndex)
{
    // 'A' plus a size_t is an integer, so the cast is needed to append it as a character.
    return std::string("continentName_placardRegion") + char('A' + continentIndex) + ".png";
}

std::string rewardLetterTexture(const ContinentRow& continent)
{
    return std::string("rewardLetter_") + continent.name + ".jpg";
}

// The medal indexes the array directly without a range check, so it must be 0 to kMedalCount - 1;
// 2 gives "rewardDecoration_Silver.png".
std::string rewardDecorationTexture(int medal)
{
    // The order is that of the medal numbers. Raising kMedalCount without adding a name here would
    // leave a null pointer at the end.
    static const char* const names[kMedalCount] = {"None", "Bronze", "Silver", "Gold"};
    return std::string("rewardDecoration_") + names[medal] + ".png";
}

std::string areaMapTexture(const AreaRow& area)
{
    return std::string("areaMap_") + area.name + ".jpg";
}

std::string areaPlacardTexture(const AreaRow& area)
{
    return std::string("placardArea_") + area.name + ".png";
}

// The lambda runs once, on the first call, and later calls return the same vector. With three
// continents and nine areas it holds 1 + 3 * 4 + 4 + 9 * 2 = 35 entries.
const std::vector<CampaignFile>& campaignFiles()
{
    static const std::vector<CampaignFile> files = [] {
        std::vector<CampaignFile> out;
        // The XML file is not a picture, so its size is zero and its jpeg flag false; readers must
        // test xml before taking a false jpeg to mean PNG.
        out.push_back({"universe.xml", false, true, {0, 0}, "campaign: continents, areas and castles"});
        for (const ContinentRow& continent : continents())
        {
            // A std::string, because the descriptions below join it to literals with +, which two
            // char pointers do not allow.
            const std::string display = continent.displayName;
            out.push_back(
                {regionMapTexture(continent), true, false, kMapSize, "map of " + display + " and its areas"});
            out.push_back({continentPlacardTexture(continent, false), false, false, kContinentPlacardSize,
                           "carousel placard: " + display});
            out.push_back({continentPlacardTexture(continent, true), false, false, kContinentPlacardSize,
                           "carousel placard, locked: " + display});
            out.push_back({rewardLetterTexture(continent), true, false, kMapSize,
                           "reward letter from the King: " + display});
        }
        // Decorations depend on the medal alone, so they are listed once, outside the continent
        // loop. Medal 0 has a picture too: the seal.
        for (int medal = 0; medal < kMedalCount; ++medal)
            out.push_back({rewardDecorationTexture(medal), false, false, kDecorationSize,
                           medal == 0 ? "reward letter seal" : "reward letter medal on its ribbon"});
        // Walks the area table directly instead of going through areasOf() per continent, so the
        // entries follow table order.
        for (const AreaRow& area : areas())
        {
            const std::string display = area.displayName;
            out.push_back(
                {areaMapTexture(area), true, false, kMapSize, "map of " + display + " and its castles"});
            out.push_back(
                {areaPlacardTexture(area), false, false, kAreaPlacardSize, "area placard: " + display});
        }
        return out;
    }();
    return files;
}

} // namespace Campaign
