// The baked campaign: "universe.xml" read by the game's own loader agrees with the campaign table
// and keeps the rules the progress code relies on; every castle's level text parses and stands
// on the ground; every picture it names is in the bundle; its maps keep their places clear.
#include "common/ImageIO.h"
#include "game/data/StoneType.h"
#include "game/data/Universe.h"
#include "game/world/LevelText.h"
#include "game/world/PieceSet.h"
#include "interface/WordTable.h"
#include "support/RegistryFixture.h"
#include "table/BundleTable.h"
#include "tools/campaign/CampaignTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

using namespace Gravelkeep;

namespace
{

std::string bundlePath(const std::string& name)
{
    const char* dir = std::getenv("WEFT_RESOURCE_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

// Indexed by the enumeration value when the ammunition test reports a missing type, so the order
// and number of names must follow the enumeration up to STONE_NONE.
const char* const kStoneTypeNames[] = {
    "STONE_SMALL",           "STONE_SMALL_CLUSTER", "STONE_MEDIUM",   "STONE_MEDIUM_CLUSTER",
    "STONE_LARGE",           "STONE_LARGE_CLUSTER", "STONE_BOMB",     "STONE_BOMB_CLUSTER",
    "STONE_POTION",          "STONE_BOMB_FIRE",     "STONE_BOMB_BIG", "STONE_DISSOLVER",
    "STONE_MURDER_OF_CROWS", "STONE_MOONSTONE",
};

// A text that names a real ammunition type (the loader would read any other text as type 0).
bool isStoneTypeName(const std::string& text)
{
    // Case is ignored, so a list may spell a type in small letters.
    for (const char* name : kStoneTypeNames)
        if (strcasecmp(text.c_str(), name) == 0)
            return true;
    return false;
}

// Loads the baked file anew for each test through the game's own loader. The registry of the base
// class is set up before the universe is created and torn down after it is released; keep that
// order when adding steps.
class CampaignFile : public WeftTest::RegistryTest
{
protected:
    void SetUp() override
    {
        WeftTest::RegistryTest::SetUp();
        m_universe = new Universe("universe");
        // The capture spans the load alone. Its text is kept so that one test can require silence,
        // while the others still run on a file that draws a complaint.
        testing::internal::CaptureStderr();
        m_universe->loadFromFile(bundlePath("universe.xml"));
        m_errors = testing::internal::GetCapturedStderr();
    }
    void TearDown() override
    {
        // The pointers handed out by allAreas come from the universe, so none may be used after
        // this.
        Universe::releaseInstance();
        WeftTest::RegistryTest::TearDown();
    }

    // Flattens the areas in file order, continent by continent. Index 0 is thus the first area of
    // the first continent, which the ammunition test relies on.
    std::vector<ContinentArea*> allAreas() const
    {
        std::vector<ContinentArea*> out;
        for (size_t c = 0; c < m_universe->getContinentCount(); ++c)
            for (size_t a = 0; a < m_universe->getContinent(c)->getAreaCount(); ++a)
                out.push_back(m_universe->getContinent(c)->getArea(a));
        return out;
    }

    Universe* m_universe = nullptr;
    std::string m_errors;
};

// Walks the loaded universe and the campaign table side by side by index, so the same entries in
// another order fail too. The counts are asserted at each level before the loops index both sides.
TEST_F(CampaignFile, LoadsWithoutComplaintAndHoldsTheTableInOrder)
{
    EXPECT_EQ(m_errors, "");
    // Object names and display names are listed apart because they differ: the object name has no
    // space.
    const struct
    {
        const char* name;
        const char* display;
    } expected[] = {{"Arcturia", "Arcturia"}, {"SkullIsland", "Skull Island"}, {"OrvelIsles", "Orvel Isles"}};
    ASSERT_EQ(m_universe->getContinentCount(), 3u);
    ASSERT_EQ(Campaign::continents().size(), 3u);
    size_t castleCount = 0;
    for (size_t c = 0; c < 3; ++c)
    {
        const Continent* continent = m_universe->getContinent(c);
        const Campaign::ContinentRow& row = Campaign::continents()[c];
        EXPECT_EQ(continent->getName(), expected[c].name);
        EXPECT_EQ(continent->m_displayName, expected[c].display);
        EXPECT_STREQ(row.name, expected[c].name);
        const std::vector<const Campaign::AreaRow*> areaRows = Campaign::areasOf(row);
        ASSERT_EQ(continent->getAreaCount(), areaRows.size());
        EXPECT_GE(continent->getAreaCount(), 3u) << row.name;
        for (size_t a = 0; a < areaRows.size(); ++a)
        {
            const ContinentArea* area = continent->getArea(a);
            EXPECT_EQ(area->getName(), areaRows[a]->name);
            EXPECT_EQ(area->m_displayName, areaRows[a]->displayName);
            EXPECT_EQ(area->m_placardLocation,
                      Weft::Vector2f(areaRows[a]->placard.x, areaRows[a]->placard.y));
            const std::vector<const Campaign::CastleRow*> castleRows = Campaign::castlesOf(*areaRows[a]);
            ASSERT_EQ(area->getLevelCount(), castleRows.size());
            EXPECT_GE(area->getLevelCount(), 5u) << area->getName();
            for (size_t i = 0; i < castleRows.size(); ++i)
            {
                const LevelInfo* level = area->getLevel(i);
                const Campaign::CastleRow& castle = *castleRows[i];
                // The table row names its continent itself, so this catches a castle whose area
                // belongs to one continent and whose own entry says another.
                EXPECT_STREQ(castle.continent, row.name) << castle.name;
                EXPECT_EQ(level->m_levelName, castle.name);
                EXPECT_EQ(level->m_authorName, castle.author);
                EXPECT_EQ(level->m_levelData, castle.levelText) << castle.name;
                EXPECT_EQ(level->m_shotsForGold, castle.shotsForGold) << castle.name;
                EXPECT_EQ(level->m_shotsForSilver, castle.shotsForSilver) << castle.name;
                EXPECT_EQ(level->m_shotsForBronze, castle.shotsForBronze) << castle.name;
                EXPECT_EQ(level->m_castleLocationOnAreaMap, Weft::Vector2f(castle.icon.x, castle.icon.y));
                EXPECT_FALSE(level->m_isCastleDisabled);
                // Counts only castles reached through a continent and an area, for the comparison
                // with the whole table below.
                ++castleCount;
            }
        }
    }
    // Every castle row belongs to an area row of its continent.
    EXPECT_EQ(castleCount, Campaign::castles().size());
    // The product of the minimums above: 3 continents, 3 areas each, 5 castles each.
    EXPECT_GE(castleCount, 45u);
}

TEST_F(CampaignFile, AreaNamesAreUniqueAcrossTheFile)
{
    // The saved progress keys areas by object name; lookups ignore case.
    std::set<std::string> seen;
    for (const ContinentArea* area : allAreas())
    {
        std::string key = area->getName();
        // Names that differ only in case must collide here, as they would in a lookup.
        std::transform(key.begin(), key.end(), key.begin(), ::tolower);
        EXPECT_TRUE(seen.insert(key).second) << area->getName();
    }
}

// Checks the spelling of each ammunition list, that each area offers the type it introduces, and
// finally that each type can be got somewhere. All lists feed one set, so a type may come from an
// area or from a continent's rewards.
TEST_F(CampaignFile, AmmunitionListsNameRealTypesAndEveryAreaAfterTheFirstOffersItsNewOne)
{
    std::set<int> reachable;
    const auto checkList = [&](const std::vector<std::string>& list, const std::string& what) {
        for (const std::string& text : list)
        {
            // The spelling is tested on the text itself, since after the conversion a misspelt
            // name looks like a proper type 0.
            EXPECT_TRUE(isStoneTypeName(text)) << what << ": '" << text << "'";
            reachable.insert(stoneTypeFromString(text));
        }
    };
    const std::vector<ContinentArea*> areas = allAreas();
    for (size_t i = 0; i < areas.size(); ++i)
    {
        const ContinentArea* area = areas[i];
        checkList(area->m_availableStoneTypes, area->getName());
        EXPECT_FALSE(area->m_availableStoneTypes.empty()) << area->getName();
        // Only the very first area is let off. The first areas of the later continents must
        // introduce a type as well.
        if (i == 0)
            continue;
        EXPECT_TRUE(isStoneTypeName(area->m_newStoneType))
            << area->getName() << ": '" << area->m_newStoneType << "'";
        std::vector<int> available;
        area->getAvailableStoneTypes(available);
        // Compared as converted types, so a difference in case between the two texts doesn't
        // matter.
        EXPECT_NE(std::find(available.begin(), available.end(), stoneTypeFromString(area->m_newStoneType)),
                  available.end())
            << area->getName() << " does not offer " << area->m_newStoneType;
    }
    for (size_t c = 0; c < m_universe->getContinentCount(); ++c)
    {
        const Continent* continent = m_universe->getContinent(c);
        // The base list must offer something; the lists for the medals may be empty.
        EXPECT_FALSE(continent->m_earnedStoneTypesBase.empty()) << continent->getName();
        checkList(continent->m_earnedStoneTypesBase, continent->getName());
        checkList(continent->m_earnedStoneTypesBronze, continent->getName());
        checkList(continent->m_earnedStoneTypesSilver, continent->getName());
        checkList(continent->m_earnedStoneTypesGold, continent->getName());
    }
    // Runs over the enumeration and not the name table, so a type added before STONE_NONE must be
    // offered by some list and also needs a name above.
    for (int type = STONE_SMALL; type < STONE_NONE; ++type)
        EXPECT_EQ(reachable.count(type), 1u) << "no list offers " << kStoneTypeNames[type];
}

TEST_F(CampaignFile, ShotLimitsRiseFromGoldToBronzeAndSomeGoldNeedsTwoShots)
{
    int twoShotGolds = 0;
    for (const ContinentArea* area : allAreas())
        for (size_t i = 0; i < area->getLevelCount(); ++i)
        {
            const LevelInfo* level = area->getLevel(i);
            EXPECT_GE(level->m_shotsForGold, 1) << level->m_levelName;
            // Equal limits are allowed: a castle with 1, 1 and 1 passes, and one with 2, 1 and 3
            // fails here.
            EXPECT_LE(level->m_shotsForGold, level->m_shotsForSilver) << level->m_levelName;
            EXPECT_LE(level->m_shotsForSilver, level->m_shotsForBronze) << level->m_levelName;
            // The comparison adds 1 or 0 to the count.
            twoShotGolds += level->m_shotsForGold >= 2;
        }
    // A castle won in one shot within a gold limit of 2 or more earns "platinum_1".
    EXPECT_GE(twoShotGolds, 5);
}

// Width in stage units of one line of a bitmap-font text field: the glyph advances of the
// font's width table, in cells of the font size.
class FontMetrics
{
public:
    explicit FontMetrics(const std::string& font)
    {
        std::ifstream in(bundlePath(font + ".widths"), std::ios::binary);
        // One byte for each character code, so a complete table has 256 of them.
        m_widths.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        Bake::Image sheet;
        if (Bake::readImage(bundlePath(font + ".png"), sheet))
            m_cellWidth = sheet.width / 16.0;
    }
    // Must be checked before measuring: lineWidth indexes the table with any byte value and
    // divides by the cell width.
    bool isLoaded() const { return m_widths.size() == 256 && m_cellWidth > 0; }
    double lineWidth(const std::string& line, double fontSize) const
    {
        double cells = 0;
        // The loop variable is unsigned so that codes above 127 don't become negative indexes, and
        // the cast does the same for advances above 127. An advance of 32 in a cell of 64 is half
        // a cell, or 12 units at font size 24.
        for (unsigned char c : line)
            cells += uint8_t(m_widths[c]) / m_cellWidth;
        return cells * fontSize;
    }

private:
    std::string m_widths;
    double m_cellWidth = 0;
};

// Lines as a text field breaks them: at line feeds and at backslash-n.
std::vector<std::string> fieldLines(const std::string& text)
{
    // Starts with one empty line, so an empty text counts as one line and not as none.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A backslash counts as a break only with an n after it; any other backslash, also one at
        // the very end, stays in the line.
        if (text[i] == '\n' || (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n'))
        {
            // The written form is two characters long, so its n is skipped as well. In "ab\ncd"
            // written with a backslash, the index goes from 2 to 3 here and the loop moves it on
            // to c.
            i += text[i] == '\\';
            lines.emplace_back();
        }
        else
            lines.back() += text[i];
    }
    return lines;
}

// For each continent, checks that every medal has its pictures, then measures each letter that can
// be shown against the page's line count and line width, using the font's real advances.
TEST_F(CampaignFile, EveryMedalOfEveryContinentHasALetterThatFitsItsPage)
{
    const FontMetrics font("Kuenst480BT@24");
    ASSERT_TRUE(font.isLoaded());
    const size_t last = m_universe->getContinentCount() - 1;
    for (size_t c = 0; c <= last; ++c)
    {
        const Continent* continent = m_universe->getContinent(c);
        // Starts at None, so finishing without a medal needs a page too.
        for (int medal = Accomplishment::None; medal <= Accomplishment::Gold; ++medal)
        {
            const auto m = Accomplishment::Medal(medal);
            EXPECT_TRUE(continent->hasRewardScreenTexture(m)) << continent->getName() << " medal " << medal;
            EXPECT_FALSE(continent->getRewardScreenDecorationTexture(m).empty()) << continent->getName();
        }
        EXPECT_EQ(continent->m_rewardScreenLetterTextPosition,
                  Weft::Vector2f(Campaign::kLetterTextPosition.x, Campaign::kLetterTextPosition.y));
        // One of the continent's letter texts and whether the game can come to show it. The
        // reference points into the loaded continent, which outlives the loop.
        struct Letter
        {
            const std::string& text;
            bool canOccur;
        };
        // Only a continent with a next one can open it.
        const Letter letters[] = {{continent->m_rewardScreenLetterTextFirstCrush, true},
                                  {continent->m_rewardScreenLetterTextFirstUnlock, c < last},
                                  {continent->m_rewardScreenLetterTextUpgrade, true}};
        for (const Letter& letter : letters)
        {
            if (!letter.canOccur)
                continue;
            ASSERT_FALSE(letter.text.empty()) << continent->getName();
            EXPECT_EQ(letter.text.find('\n'), std::string::npos)
                << "a raw line feed is condensed by the reader";
            // Raw line feeds have been refused above, so the breaks found in a passing text are
            // the written backslash-n ones.
            const std::vector<std::string> lines = fieldLines(letter.text);
            EXPECT_LE(int(lines.size()), Campaign::kLetterMaxLines) << continent->getName();
            for (const std::string& line : lines)
                EXPECT_LE(font.lineWidth(line, Campaign::kLetterTextSize), Campaign::kLetterTextWidth)
                    << continent->getName() << ": '" << line << "'";
        }
    }
}

// First gathers each picture name with the size it must have, then looks up and decodes them all
// in one loop. A new picture member only needs a line in the gathering part.
TEST_F(CampaignFile, EveryPictureItNamesIsABundlePictureOfItsSize)
{
    struct Named
    {
        std::string texture;
        Campaign::PictureSize size; // 0 by 0: any size
    };
    std::vector<Named> names;
    for (size_t c = 0; c < m_universe->getContinentCount(); ++c)
    {
        const Continent* continent = m_universe->getContinent(c);
        names.push_back({continent->m_regionMapTextureName, Campaign::kMapSize});
        names.push_back({continent->m_continentNameTextureName, {0, 0}});
        names.push_back({Campaign::continentNameTexture(c), {0, 0}}); // the carousel's own rule
        names.push_back({continent->m_placardTextureName, Campaign::kContinentPlacardSize});
        names.push_back({continent->m_placardDisabledTextureName, Campaign::kContinentPlacardSize});
        for (int medal = 0; medal < Campaign::kMedalCount; ++medal)
        {
            names.push_back({continent->m_rewardScreenTexture[medal], Campaign::kMapSize});
            names.push_back({continent->m_rewardScreenDecorationTexture[medal], {0, 0}});
        }
    }
    for (const ContinentArea* area : allAreas())
    {
        names.push_back({area->m_areaMapTextureName, Campaign::kMapSize});
        names.push_back({area->m_placardTextureName, Campaign::kAreaPlacardSize});
    }
    for (const Named& named : names)
    {
        SCOPED_TRACE(named.texture);
        // An empty name would make the path that of the folder, so it stops the test before
        // decoding.
        ASSERT_FALSE(named.texture.empty());
        // Being in the table and being readable are separate checks: a stray file in the folder
        // passes the second only.
        EXPECT_NE(Bake::findBundleFile(named.texture), nullptr);
        Bake::Image image;
        ASSERT_TRUE(Bake::readImage(bundlePath(named.texture), image));
        if (named.size.width > 0)
        {
            EXPECT_EQ(image.width, named.size.width);
            EXPECT_EQ(image.height, named.size.height);
        }
    }
}

TEST_F(CampaignFile, ContinentBannersAndUnlockHintsSayTheDisplayNames)
{
    // The carousel's name banners and its unlock hints are lettered in the interface group.
    for (size_t c = 0; c < m_universe->getContinentCount(); ++c)
    {
        const Bake::Ui::WordImage* banner =
            Bake::Ui::findWordImage(Campaign::continentNameTexture(c).c_str());
        ASSERT_NE(banner, nullptr);
        // The banner must carry the display name exactly, while the hints below only have to
        // contain it within a longer text.
        EXPECT_EQ(m_universe->getContinent(c)->m_displayName, banner->text);
    }
    const char* const hints[] = {"textUnlockHint.png", "textUnlockHint2.png"};
    // The hint at each index has to mention the continent at that same index, so the order of the
    // two names matters.
    for (size_t c = 0; c < 2; ++c)
    {
        const Bake::Ui::WordImage* hint = Bake::Ui::findWordImage(hints[c]);
        ASSERT_NE(hint, nullptr);
        EXPECT_NE(std::string(hint->text).find(m_universe->getContinent(c)->m_displayName), std::string::npos)
            << hint->text;
    }
}

// ---- castles ----

bool isKnownPiece(const std::string& code)
{
    // The catalogue is keyed by code, so the count is 0 or 1.
    return PieceSet::getCatalogue().count(code) == 1;
}

// A piece placed on the stage. Downwards is positive, so top is the smaller of the two vertical
// extents.
struct Body
{
    std::string code;
    std::vector<Weft::Vector2f> outline; // world positions
    Weft::Vector2f centre;
    float top, bottom, left, right;
};

// The body the game gives the record's code, placed.
Body placeBody(const PieceRecord& record)
{
    const PieceBody shape = PieceSet::getPieceBody(record.m_code);
    // The extents start inverted, far beyond any stage position, so the first vertex replaces all
    // four.
    Body body{record.m_code, {}, {record.m_x, record.m_y}, 1e9f, -1e9f, 1e9f, -1e9f};
    // Records hold the angle in degrees, and the functions below take radians.
    const float a = record.m_angle / 180 * float(M_PI);
    for (const Weft::Vector2f& v : shape.m_vertices)
    {
        // Turns the vertex about the body's origin and then moves it to the record's place. With
        // an angle of 90, a vertex at (10, 0) ends up 10 units below the origin.
        const Weft::Vector2f p{record.m_x + v.x * std::cos(a) - v.y * std::sin(a),
                               record.m_y + v.x * std::sin(a) + v.y * std::cos(a)};
        body.outline.push_back(p);
        body.top = std::min(body.top, p.y);
        body.bottom = std::max(body.bottom, p.y);
        body.left = std::min(body.left, p.x);
        body.right = std::max(body.right, p.x);
    }
    return body;
}

// How deep two convex outlines overlap (0 when they only touch or are apart).
float penetration(const std::vector<Weft::Vector2f>& p, const std::vector<Weft::Vector2f>& q)
{
    float best = 1e9f;
    // The separating axis test: two convex outlines are apart exactly when some edge normal of
    // either one shows a gap between their projections. The edges of both must be tried, and the
    // outlines must be convex for the result to hold.
    for (const auto* poly : {&p, &q})
        for (size_t i = 0; i < poly->size(); ++i)
        {
            const Weft::Vector2f a = (*poly)[i], b = (*poly)[(i + 1) % poly->size()];
            float nx = -(b.y - a.y), ny = b.x - a.x;
            const float len = std::hypot(nx, ny);
            // A unit normal makes the overlap a distance in stage units, comparable with
            // kTolerance. It needs an edge of some length, so an outline may not repeat a vertex
            // in a row.
            nx /= len;
            ny /= len;
            float pMin = 1e9f, pMax = -1e9f, qMin = 1e9f, qMax = -1e9f;
            for (const Weft::Vector2f& v : p)
            {
                pMin = std::min(pMin, nx * v.x + ny * v.y);
                pMax = std::max(pMax, nx * v.x + ny * v.y);
            }
            for (const Weft::Vector2f& v : q)
            {
                qMin = std::min(qMin, nx * v.x + ny * v.y);
                qMax = std::max(qMax, nx * v.x + ny * v.y);
            }
            // The length that the two projections share. For 0 to 10 and 8 to 20 it is 10 - 8 = 2;
            // it is negative when there is a gap.
            const float overlap = std::min(pMax, qMax) - std::max(pMin, qMin);
            // One axis without overlap settles it, whatever the other axes would show.
            if (overlap <= 0)
                return 0;
            // The smallest overlap over all axes is the shortest push that would part the two, and
            // so the depth.
            best = std::min(best, overlap);
        }
    return best;
}

// Stage height of the ground's surface; a body whose bottom is greater than this reaches into the
// ground.
constexpr float kGroundTop = 425;
constexpr float kTolerance = 0.05f; // of placement, stage units

// Parses a castle and places its pieces. A text that can't be parsed gives an empty list, which
// callers must refuse. Pieces with unknown codes are left out, because the test of the level texts
// reports them; an index in a message therefore counts known pieces.
std::vector<Body> bodiesOf(const Campaign::CastleRow& castle)
{
    int8_t background = 0;
    size_t start = 0;
    const std::string text = castle.levelText;
    std::vector<PieceRecord> records;
    std::vector<Body> bodies;
    // The order matters: the split finds where the records start, and the parse begins at that
    // offset only if the split succeeded. The origin shifts level positions into stage positions.
    if (!splitLevelText(text, background, start) ||
        !parsePieceRecords(text.c_str() + start, records, {kLevelTextOriginX, 0}))
        return bodies;
    for (const PieceRecord& record : records)
        if (isKnownPiece(record.m_code))
            bodies.push_back(placeBody(record));
    return bodies;
}

// Parses each level text as the game does, checks its codes, and writes it back for comparison
// with the source text. The codes used are gathered over all castles and compared with the
// catalogue at the end.
TEST(CampaignCastles, EveryLevelTextParsesNamesKnownPiecesAndSavesBackUnchanged)
{
    std::set<std::string> used;
    for (const Campaign::CastleRow& castle : Campaign::castles())
    {
        SCOPED_TRACE(castle.name);
        const std::string text = castle.levelText;
        // Starts outside the valid range, so a split that succeeded without setting the background
        // would fail the next check.
        int8_t background = -1;
        size_t start = 0;
        ASSERT_TRUE(splitLevelText(text, background, start));
        EXPECT_GE(background, 0);
        EXPECT_LT(background, kBackgroundCount);
        std::vector<PieceRecord> records;
        ASSERT_TRUE(parsePieceRecords(text.c_str() + start, records, {kLevelTextOriginX, 0}));
        int characters = 0;
        for (const PieceRecord& record : records)
        {
            EXPECT_TRUE(isKnownPiece(record.m_code)) << record.m_code;
            used.insert(record.m_code);
            // Codes starting with "c_" are the characters; a castle needs at least one.
            characters += record.m_code.compare(0, 2, "c_") == 0;
        }
        EXPECT_GE(characters, 1);
        // Saved right after loading, the castle gives back its own text.
        EXPECT_EQ(writeLevelText(background, records, {-kLevelTextOriginX, 0}), text);
    }
    // A piece added to the catalogue needs this count raised and at least one castle that uses it.
    ASSERT_EQ(PieceSet::getCatalogue().size(), 29u);
    for (const auto& entry : PieceSet::getCatalogue())
        EXPECT_EQ(used.count(entry.first), 1u) << "no castle uses " << entry.first;
}

// Checks each body against the ground, the limits of the site and each other body. Overlap is
// measured on the true outlines, while support is judged from the upright extents, which is a
// coarser test.
TEST(CampaignCastles, PiecesStandOnTheGroundOrEachOtherWithoutOverlapInsideTheBuildSite)
{
    for (const Campaign::CastleRow& castle : Campaign::castles())
    {
        SCOPED_TRACE(castle.name);
        const std::vector<Body> bodies = bodiesOf(castle);
        ASSERT_FALSE(bodies.empty());
        for (size_t i = 0; i < bodies.size(); ++i)
        {
            const Body& b = bodies[i];
            EXPECT_LE(b.bottom, kGroundTop + kTolerance) << b.code << " #" << i << " sinks into the ground";
            EXPECT_GE(b.left, Campaign::kBuildSiteMinX) << b.code << " #" << i;
            EXPECT_LE(b.right, Campaign::kBuildSiteMaxX) << b.code << " #" << i;
            // Half a unit of slack in either direction counts as resting, so a bottom from 424.5
            // up to the sinking limit above is fine.
            bool supported = std::fabs(b.bottom - kGroundTop) <= 0.5f;
            for (size_t j = 0; j < bodies.size(); ++j)
            {
                if (j == i)
                    continue;
                const Body& o = bodies[j];
                // Overlap is symmetric, so each pair is measured once. Support is not, which is
                // why the inner loop still visits the earlier bodies.
                if (j > i)
                {
                    EXPECT_LE(penetration(b.outline, o.outline), kTolerance)
                        << b.code << " #" << i << " overlaps " << o.code << " #" << j;
                }
                // Something holds this body if its top is within half a unit of the body's bottom
                // and the two share more than one unit of width. A bottom at 400 needs a top from
                // 399.5 to 400.5; merely meeting at a corner is not enough.
                supported = supported || (std::fabs(o.top - b.bottom) <= 0.5f &&
                                          std::min(b.right, o.right) - std::max(b.left, o.left) > 1);
            }
            EXPECT_TRUE(supported) << b.code << " #" << i << " stands on nothing";
        }
    }
}

TEST(CampaignCastles, CharactersTouchNothingButWhatTheyStandOn)
{
    // A character dies at the first contact from anything not clearly below its centre.
    for (const Campaign::CastleRow& castle : Campaign::castles())
    {
        SCOPED_TRACE(castle.name);
        const std::vector<Body> bodies = bodiesOf(castle);
        for (size_t i = 0; i < bodies.size(); ++i)
        {
            if (bodies[i].code.compare(0, 2, "c_") != 0)
                continue;
            // Grown by 2 units sideways and upwards: no neighbour that close.
            Body grown = bodies[i];
            // Vertices right of the centre move right and the others left, and those above the
            // centre move up. The lower ones keep their height, so the surface underneath is not
            // driven into the figure.
            for (Weft::Vector2f& v : grown.outline)
            {
                v.x += v.x > grown.centre.x ? 2.0f : -2.0f;
                v.y -= v.y < grown.centre.y ? 2.0f : 0.0f;
            }
            for (size_t j = 0; j < bodies.size(); ++j)
            {
                const Body& o = bodies[j];
                // The outline has grown, so a positive depth means a neighbour closer than the
                // margin and not necessarily a real contact.
                if (j == i || penetration(grown.outline, o.outline) <= 0)
                    continue;
                // The support may still show a tiny depth from the placement tolerance, so it is
                // let through by position: its top meets the character's feet, and its centre lies
                // more than 25 units lower than the character's.
                const bool below =
                    std::fabs(o.top - bodies[i].bottom) <= 0.5f && o.centre.y > bodies[i].centre.y + 25;
                EXPECT_TRUE(below) << bodies[i].code << " #" << i << " touches " << o.code << " #" << j;
            }
        }
    }
}

// ---- maps ----

struct Box
{
    // Centre and half extents, in map coordinates whose origin is the middle of the screen.
    float x, y, halfW, halfH;
    // Boxes whose edges only touch don't overlap.
    bool overlaps(const Box& o) const
    {
        return std::fabs(x - o.x) < halfW + o.halfW && std::fabs(y - o.y) < halfH + o.halfH;
    }
    // A box may reach the edge of the screen but not cross it. The absolute value covers both
    // sides at once, because the origin is in the middle.
    bool onScreen() const
    {
        return std::fabs(x) + halfW <= Campaign::kMapSize.width / 2.0f &&
               std::fabs(y) + halfH <= Campaign::kMapSize.height / 2.0f;
    }
};

// The back and rank buttons of the region and area screens, and the map's title ribbon.
const Box kFurniture[] = {{-411, 276, 75, 32}, {411, 276, 75, 32}, {0, -318, 210, 32}};

TEST(CampaignMaps, PlacardsAndCastleIconsStayOnTheScreenApartAndClearOfTheButtons)
{
    for (const Campaign::ContinentRow& continent : Campaign::continents())
    {
        std::vector<Box> placards;
        for (const Campaign::AreaRow* area : Campaign::areasOf(continent))
            placards.push_back({area->placard.x, area->placard.y, Campaign::kAreaPlacardSize.width / 2.0f,
                                Campaign::kAreaPlacardSize.height / 2.0f});
        for (size_t i = 0; i < placards.size(); ++i)
        {
            // The placards were gathered from the same list in the same order, so the index finds
            // the area's name.
            SCOPED_TRACE(Campaign::areasOf(continent)[i]->name);
            EXPECT_TRUE(placards[i].onScreen());
            for (const Box& furniture : kFurniture)
                EXPECT_FALSE(placards[i].overlaps(furniture));
            // Only areas of one continent are compared, since each continent has a map of its own.
            for (size_t j = i + 1; j < placards.size(); ++j)
                EXPECT_FALSE(placards[i].overlaps(placards[j]));
        }
    }
    // Icons are drawn at three quarters of their 72-pixel picture.
    const float iconHalf = 72 * 0.75f / 2;
    for (const Campaign::AreaRow& area : Campaign::areas())
    {
        const std::vector<const Campaign::CastleRow*> castles = Campaign::castlesOf(area);
        for (size_t i = 0; i < castles.size(); ++i)
        {
            SCOPED_TRACE(castles[i]->name);
            // Half of 72 * 0.75 is 27, so an icon covers 54 by 54 units around its place.
            const Box icon{castles[i]->icon.x, castles[i]->icon.y, iconHalf, iconHalf};
            EXPECT_TRUE(icon.onScreen());
            for (const Box& furniture : kFurniture)
                EXPECT_FALSE(icon.overlaps(furniture));
            // The other icon is grown by 10 on each side to keep a gap. Two castles therefore need
            // centres at least 27 + 37 = 64 units apart, across or down.
            for (size_t j = i + 1; j < castles.size(); ++j)
                EXPECT_FALSE(
                    icon.overlaps({castles[j]->icon.x, castles[j]->icon.y, iconHalf + 10, iconHalf + 10}));
        }
    }
}

} // namespace
