#pragma once
// The campaign as authored: continents, areas and castles in the order the game shows them.
// The baker writes "universe.xml" and every map, placard and letter of the campaign from these
// rows (names, positions and texts), so the file and its pictures cannot disagree.
//
// Positions are stage units in the centred 1024 by 768 design space (origin at the screen's
// centre, y down): placards on their continent's map, castle icons on their area's map.
#include <string>
#include <vector>

namespace Campaign
{

struct Point
{
    float x, y;
};

// What a map shows around a place; also picks the placard's and the map's palette.
enum class Land
{
    Farmland,
    Forest,
    Shore, // warm sand
    Coast, // cold rocky shore
    Desert,
    Volcano,
    Snow,
    Night,
};

struct ContinentRow
{
    const char* name;        // object name: the progress rules key ammunition and achievements on it
    const char* displayName; // as the player reads it
    Land land;               // the continent's character on its map and placard
    bool isles;              // its areas lie on islands of their own
    // Ammunition once every area is finished, by the highest medal every castle holds
    // (an empty list falls back to the base list).
    std::vector<const char*> earnedBase, earnedBronze, earnedSilver, earnedGold;
    // Reward letters ("\n" breaks a line): the first finish, the finish that opens the next
    // continent, a later medal raised. Empty where it cannot occur.
    const char* letterFirstCrush;
    const char* letterFirstUnlock;
    const char* letterUpgrade;
};

struct AreaRow
{
    const char* continent; // object name of its continent
    const char* name;      // object name, unique across the campaign (keys the saved progress)
    const char* displayName;
    Land land;
    Point placard;            // on the continent's map
    const char* newStoneType; // announced when a castle of the area is first started
    std::vector<const char*> availableStoneTypes;
};

struct CastleRow
{
    const char* continent;
    const char* area;
    const char* name;
    const char* author;
    Point icon;            // on the area's map
    const char* levelText; // the castle as a level data string
    int shotsForGold, shotsForSilver, shotsForBronze;
};

const std::vector<ContinentRow>& continents();
const std::vector<AreaRow>& areas();
const std::vector<CastleRow>& castles();

// The rows of one continent or area, in order.
std::vector<const AreaRow*> areasOf(const ContinentRow& continent);
std::vector<const CastleRow*> castlesOf(const AreaRow& area);

// Where the reward letters put their text and the medal's decoration (letter background space).
constexpr Point kLetterTextPosition{-414, -223};
constexpr Point kLetterDecorationPosition{224, 25};
constexpr float kLetterTextSize = 30;   // the letters' font size
constexpr float kLetterTextWidth = 520; // widest line that keeps clear of the decoration
constexpr int kLetterMaxLines = 15;

// Every castle stands on the ground between these world x: around the build site at 1500, inside
// the editor's camera bounds and far from the kill bounds.
constexpr float kBuildSiteMinX = 900;
constexpr float kBuildSiteMaxX = 2100;

// Medal order of the reward arrays: None, Bronze, Silver, Gold.
constexpr int kMedalCount = 4;

// Picture names, one rule each.
std::string regionMapTexture(const ContinentRow& continent);
std::string continentPlacardTexture(const ContinentRow& continent, bool locked);
// The carousel names its banners by placard: "continentName_placardRegion" + 'A' + index + ".png".
std::string continentNameTexture(size_t continentIndex);
std::string rewardLetterTexture(const ContinentRow& continent);
std::string rewardDecorationTexture(int medal);
std::string areaMapTexture(const AreaRow& area);
std::string areaPlacardTexture(const AreaRow& area);

// Sizes of the campaign's pictures, in pixels.
struct PictureSize
{
    int width, height;
};
constexpr PictureSize kMapSize{1024, 768};
constexpr PictureSize kAreaPlacardSize{200, 100};
constexpr PictureSize kContinentPlacardSize{248, 150};
constexpr PictureSize kDecorationSize{160, 160};

// One file the campaign adds to the bundle.
struct CampaignFile
{
    std::string name;
    bool jpeg; // else PNG (or the XML file)
    bool xml;
    PictureSize size;
    std::string description;
};
// "universe.xml" first, then every picture the campaign names, each once.
const std::vector<CampaignFile>& campaignFiles();

} // namespace Campaign
