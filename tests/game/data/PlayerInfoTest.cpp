/*
 * Checks what the player's progress trees remember, from recording a result through the store to a
 * fresh player reading it back. The campaign is loaded before the player, since castles and
 * continents are found by their place in it and it sets the number of ammunition trees. Castle
 * results and stone choices are written at once, while achievement progress and area entries stay
 * in memory until a flush or until the tree ends. Reading is strict: text that is not a whole
 * number is left out and the old settings file is kept.
 */
#include "game/data/PlayerInfo.h"
#include "game/data/ProgressFixture.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Platform.h"
#include "game/data/AccomplishmentQueue.h"
#include "game/data/Achievements.h"
#include "game/data/StoneType.h"
#include "game/data/Universe.h"
#include "platform/SettingsStore.h"
#include "support/RegistryFixture.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

using namespace Gravelkeep;
using Node = Weft::SharedObject::Node;
using Texts = std::map<std::string, std::string>;

namespace
{

// The first area has two levels and a new stone type, the second gives none. Two continents each
// have an area called Meadow, so the tests can see what is keyed by name alone, and the last
// continent is empty. The indices passed to castle count continent, area and level in this order.
const char* const kCampaign = R"(<universe><continents>
  <object class="Continent" name="Arcturia"><areas>
    <object class="ContinentArea" name="Meadow">
      <property name="newStoneType">STONE_BOMB</property>
      <levels><object class="LevelInfo" name="a"/><object class="LevelInfo" name="b"/></levels>
    </object>
    <object class="ContinentArea" name="Marsh"><levels><object class="LevelInfo" name="c"/></levels></object>
  </areas></object>
  <object class="Continent" name="SkullIsland"><areas>
    <object class="ContinentArea" name="Meadow"><levels><object class="LevelInfo" name="d"/></levels></object>
  </areas></object>
  <object class="Continent" name="OrvelIsles"/>
</continents></universe>)";

// The tree the settings store holds under name, read through the bridge (nothing written).
Node stored(const std::string& name)
{
    // A name with no stored tree gives an empty node. Callers index into this copy, so children
    // created by a lookup never reach the store.
    Node node;
    if (Weft::Platform::storeOpenForRead(name))
    {
        node.readFromStore();
        Weft::Platform::storeClose();
    }
    return node;
}

// Places a tree in the store, as an earlier run would have left it.
void store(const std::string& name, const Node& node)
{
    // Begin, write and end belong together, and the name is given at the end. Call it before
    // makePlayer, or the player will already have read the old contents.
    Weft::Platform::storeBeginWrite();
    node.writeToStore();
    Weft::Platform::storeEndWrite(name);
}

using PlayerInfoTest = GravelkeepTest::ProgressTest;

} // namespace

TEST_F(PlayerInfoTest, AnEmptyStoreReadsAsNoProgress)
{
    Universe& universe = loadCampaign(kCampaign);
    PlayerInfo& player = makePlayer();
    EXPECT_FALSE(player.isCastleCrushed(castle(0, 0, 0)));
    // -1 means that no count is known; 0 could be mistaken for a real result.
    EXPECT_EQ(-1, player.getMinShotsCrushed(castle(0, 0, 0)));
    EXPECT_EQ(0, player.getCurrentSkin());
    // Skin 0 counts as unlocked without any record, so there is always one to wear.
    EXPECT_TRUE(player.isSkinUnlocked(0));
    EXPECT_FALSE(player.isSkinUnlocked(1));
    // Without a stored choice the default depends on the continent's position in the campaign; no
    // continent at all gives the small stone.
    EXPECT_EQ(STONE_SMALL, player.getLastSelectedStoneType(universe.getContinent(0)));
    EXPECT_EQ(STONE_BOMB_FIRE, player.getLastSelectedStoneType(universe.getContinent(1)));
    EXPECT_EQ(STONE_MURDER_OF_CROWS, player.getLastSelectedStoneType(universe.getContinent(2)));
    EXPECT_EQ(STONE_SMALL, player.getLastSelectedStoneType(nullptr));
    EXPECT_EQ(0, player.getSavedAchievementProgress(3));
}

TEST_F(PlayerInfoTest, RecordingKeepsTheBestCountAndTheAreaStonesMarkOnceEarned)
{
    loadCampaign(kCampaign);
    PlayerInfo& player = makePlayer();
    // The steps build on each other. 4 shots set both values; 2 improve the count, and the mark
    // from the first step stays though area stones were not used; 7 are worse, so 2 remains. On
    // the other level 6 shots pass the bronze limit, so the mark is "0" even with area stones.
    const struct
    {
        size_t level;
        int shots;
        bool withAreaStones;
        const char* best;
        const char* beat;
    } steps[] = {
        {0, 4, true, "4", "1"},  // within the bronze limit of 5
        {0, 2, false, "2", "1"}, // once 1, stays 1
        {0, 7, true, "2", "1"},
        {1, 6, true, "6", "0"}, // beyond the bronze limit
    };
    for (const auto& s : steps)
    {
        player.recordCastleCrushed(castle(0, 0, s.level), s.shots, s.withAreaStones);
        // Read from the store right after recording, with no flush between, which shows that
        // results are written immediately.
        const Node castleNode =
            stored("castles-crushed").m_children["Meadow"].m_children[std::to_string(s.level)];
        EXPECT_EQ((Texts{{"beatWithAreaStones", s.beat}, {"minShotsCrushed", s.best}}), castleNode.m_values)
            << s.shots;
    }
    EXPECT_TRUE(player.isCastleCrushed(castle(0, 0, 1)));
    EXPECT_EQ(2, player.getMinShotsCrushed(castle(0, 0, 0)));
}

TEST_F(PlayerInfoTest, AStoredCastleWithoutABestCountTakesTheNewCount)
{
    // A record can lack its count altogether or hold -1. Both mean unknown; taking the plain
    // minimum of -1 and 4 would keep -1 for good.
    const char* const missing[] = {nullptr, "-1"};
    for (const char* value : missing)
    {
        Node tree;
        Node& castleNode = tree.m_children["Meadow"].m_children["0"];
        castleNode.m_values["beatWithAreaStones"] = "1";
        if (value)
            castleNode.m_values["minShotsCrushed"] = value;
        store("castles-crushed", tree);

        loadCampaign(kCampaign);
        PlayerInfo& player = makePlayer();
        // The castle counts as crushed although its best count is not known.
        EXPECT_TRUE(player.isCastleCrushed(castle(0, 0, 0)));
        EXPECT_EQ(-1, player.getMinShotsCrushed(castle(0, 0, 0)));
        player.recordCastleCrushed(castle(0, 0, 0), 4, false);
        EXPECT_EQ(4, player.getMinShotsCrushed(castle(0, 0, 0)));
        // The new result was made without area stones, but the mark found in the store is kept.
        EXPECT_EQ(
            "1",
            stored("castles-crushed").m_children["Meadow"].m_children["0"].m_values["beatWithAreaStones"]);
        // The next round stores another tree, and a living player would go on using the one it has
        // already read.
        PlayerInfo::releaseInstance();
        Universe::releaseInstance();
    }
}

TEST_F(PlayerInfoTest, CastlesOutsideTheCampaignRecordNothing)
{
    loadCampaign(kCampaign);
    PlayerInfo& player = makePlayer();
    // It has the same name as a level in the campaign but is a separate object, so the lookup must
    // go by membership and not by name.
    LevelInfo::Ptr stray(new LevelInfo("a"));
    player.recordCastleCrushed(stray.get(), 1, true);
    player.recordCastleCrushed(nullptr, 1, true);
    EXPECT_EQ(STONE_NONE, player.takeNewStoneType(stray.get()));
    EXPECT_FALSE(player.isCastleCrushed(stray.get()));
    EXPECT_EQ(-1, player.getMinShotsCrushed(stray.get()));
    // Looks at the tree in memory, because an unwanted record could be there without having been
    // written yet.
    EXPECT_TRUE(player.m_pCastlesCrushed->getData().m_children.empty());
}

TEST_F(PlayerInfoTest, AnAreaAnnouncesItsNewStoneTypeOnlyOnItsFirstEntry)
{
    loadCampaign(kCampaign);
    {
        PlayerInfo& player = makePlayer();
        // The first entry gives the area's type and marks the area. The second gives none, and so
        // does the area's other castle, because the mark belongs to the area and not to the level.
        EXPECT_EQ(STONE_BOMB, player.takeNewStoneType(castle(0, 0, 0)));
        EXPECT_EQ(STONE_NONE, player.takeNewStoneType(castle(0, 0, 0)));
        EXPECT_EQ(STONE_NONE, player.takeNewStoneType(castle(0, 0, 1)));
        EXPECT_EQ(STONE_SMALL, player.takeNewStoneType(castle(0, 1, 0))); // no new type given
        // The mark lives in the same tree as the castle results, so entering an area must not look
        // like crushing its castle.
        EXPECT_FALSE(player.isCastleCrushed(castle(0, 0, 0)));
        EXPECT_EQ(0u, stored("castles-crushed").m_children.count("Meadow")); // not written yet
        // Releasing the player ends its trees, and that writes the pending mark. The next player
        // then has to find it in the store.
        PlayerInfo::releaseInstance();
    }
    EXPECT_EQ(1u, stored("castles-crushed").m_children.count("Meadow")); // written when the tree ended
    EXPECT_EQ(STONE_NONE, makePlayer().takeNewStoneType(castle(0, 0, 0)));
}

TEST_F(PlayerInfoTest, AreasWithTheSameNameShareTheirRecords)
{
    loadCampaign(kCampaign);
    PlayerInfo& player = makePlayer();
    // Records are keyed by area name and level index, without the continent, so level 0 of either
    // Meadow is one record. Renaming an area in the campaign would cut it off from its stored
    // results.
    player.recordCastleCrushed(castle(0, 0, 0), 3, false);
    EXPECT_TRUE(player.isCastleCrushed(castle(1, 0, 0)));
    EXPECT_EQ(3, player.getMinShotsCrushed(castle(1, 0, 0)));
}

TEST_F(PlayerInfoTest, TheLastChosenTypeIsKeptPerContinentAndAnUnchangedChoiceWritesNothing)
{
    Universe& universe = loadCampaign(kCampaign);
    PlayerInfo& player = makePlayer();
    const Continent* skull = universe.getContinent(1);
    player.setLastSelectedStoneType(skull, STONE_SMALL);
    EXPECT_EQ(0u, stored("unlocked-ammo1").m_values.count("lastSelectedType"));
    EXPECT_EQ(STONE_BOMB_FIRE, player.getLastSelectedStoneType(skull));

    // The choice is stored as the number of the stone type, here 6, so renumbering the types would
    // change what existing saves mean.
    player.setLastSelectedStoneType(skull, STONE_BOMB);
    EXPECT_EQ("6", stored("unlocked-ammo1").m_values["lastSelectedType"]);
    EXPECT_EQ(STONE_BOMB, player.getLastSelectedStoneType(skull));

    // Shares a continent's name but is not in the campaign. With three continents at 0 to 2, such
    // a choice goes to the extra tree at index 3, the same one that a null continent reads, and
    // the real continent keeps its own.
    Continent::Ptr stray(new Continent("SkullIsland"));
    player.setLastSelectedStoneType(stray.get(), STONE_POTION); // the tree of play without a continent
    EXPECT_EQ("8", stored("unlocked-ammo3").m_values["lastSelectedType"]);
    EXPECT_EQ(STONE_POTION, player.getLastSelectedStoneType(nullptr));
    EXPECT_EQ(STONE_BOMB, player.getLastSelectedStoneType(skull));
}

TEST_F(PlayerInfoTest, StoredTypesAndSkinsOutsideTheirRangesReadAsTheDefaults)
{
    // Each of these is a proper whole number but lies outside both ranges. The reader must
    // therefore check the range too, before the value is used as a stone type or skin.
    const char* const values[] = {"14", "-1", "99"};
    for (const char* value : values)
    {
        Node ammo;
        ammo.m_values["lastSelectedType"] = value;
        store("unlocked-ammo1", ammo);
        Node data;
        data.m_values["currentSkin"] = value;
        store("player-data", data);

        Universe& universe = loadCampaign(kCampaign);
        PlayerInfo& player = makePlayer();
        EXPECT_EQ(STONE_BOMB_FIRE, player.getLastSelectedStoneType(universe.getContinent(1))) << value;
        EXPECT_EQ(0, player.getCurrentSkin()) << value;
        // Both singletons go, so that the next value is read by a new player.
        PlayerInfo::releaseInstance();
        Universe::releaseInstance();
    }
}

TEST_F(PlayerInfoTest, SkinsUnlockAndEquippingAnotherThanTheFirstCreditsTheOutfitter)
{
    loadCampaign(kCampaign);
    PlayerInfo& player = makePlayer();
    // Skin 0 needs no unlocking, so nothing is written, and wearing it earns nothing either.
    player.unlockSkin(0);
    EXPECT_EQ(0u, stored("player-data").m_children.count("skins"));
    player.setCurrentSkin(0);
    EXPECT_EQ(0, Achievements::getAchievement(ACHIEVEMENT_OUTFITTER).m_progress);

    player.unlockSkin(3);
    EXPECT_TRUE(player.isSkinUnlocked(3));
    EXPECT_FALSE(player.isSkinUnlocked(2));
    // Equipping saves the whole player tree. That is why the achievement progress it has just
    // earned, at index 22, is found in the store without a flush.
    player.setCurrentSkin(3);
    EXPECT_EQ(1, Achievements::getAchievement(ACHIEVEMENT_OUTFITTER).m_progress);
    EXPECT_EQ(3, player.getCurrentSkin());

    Node data = stored("player-data");
    EXPECT_EQ("3", data.m_values["currentSkin"]);
    EXPECT_EQ((Texts{{"skin_3", "1"}}), data.m_children["skins"].m_values);
    EXPECT_EQ("1", data.m_children["ranks"].m_values["22"]);
}

TEST_F(PlayerInfoTest, AchievementProgressIsStoredUnderRanksForTheTwentyFourIndices)
{
    loadCampaign(kCampaign);
    PlayerInfo& player = makePlayer();
    // 24 and -1 are the indices just outside the table; both are ignored, and no key is created
    // for them. 23 is the last valid one.
    player.setSavedAchievementProgress(24, 5);
    player.setSavedAchievementProgress(-1, 5);
    EXPECT_EQ(0u, stored("player-data").m_children["ranks"].m_values.size());
    player.setSavedAchievementProgress(23, 1);
    player.setSavedAchievementProgress(3, 17);
    EXPECT_EQ(17, player.getSavedAchievementProgress(3));
    EXPECT_EQ(0, player.getSavedAchievementProgress(24));
    EXPECT_EQ(0u, stored("player-data").m_children["ranks"].m_values.size()); // until flushed
    EXPECT_TRUE(player.hasUnsavedAchievementProgress());
    player.flushAchievementProgress();
    EXPECT_EQ("17", stored("player-data").m_children["ranks"].m_values["3"]);

    // Copies the table of Achievements over the stored ranks and writes at once.
    // setSavedAchievementProgress did not touch that table, so the 17 is replaced.
    player.saveAchievementProgress();
    const Texts ranks = stored("player-data").m_children["ranks"].m_values;
    EXPECT_EQ(24u, ranks.size());
    EXPECT_EQ("0", ranks.at("3")); // the in-memory table, which holds 0
}

TEST_F(PlayerInfoTest, EachContinentHasItsOwnAmmunitionTreeNamedByOneCharacter)
{
    std::string text = "<u><continents>";
    for (int c = 0; c < 12; ++c)
        text += "<object class=\"Continent\" name=\"c" + std::to_string(c) + "\"/>";
    text += "</continents></u>";
    loadCampaign(text.c_str());
    PlayerInfo& player = makePlayer();
    // Tree 0 has no suffix; from 1 on, the suffix is the single character '0' + index. Past 9 this
    // runs on through the character set: 48 + 10 is 58, which is ':'. The names are keys of
    // existing saves, so two-digit numbers would not find them.
    const char* const names[] = {"unlocked-ammo",  "unlocked-ammo1", "unlocked-ammo2", "unlocked-ammo3",
                                 "unlocked-ammo4", "unlocked-ammo5", "unlocked-ammo6", "unlocked-ammo7",
                                 "unlocked-ammo8", "unlocked-ammo9", "unlocked-ammo:", "unlocked-ammo;",
                                 "unlocked-ammo<"};
    // Twelve continents and one more tree for play without a continent.
    ASSERT_EQ(13u, player.m_vecUnlockedAmmo.size());
    for (size_t k = 0; k < 13; ++k)
        EXPECT_EQ(names[k], player.m_vecUnlockedAmmo[k]->getName());
    // 48 + 400 would not fit one character, so the code stops at 255 instead of wrapping to
    // another tree's name.
    EXPECT_EQ(std::string("unlocked-ammo") + char(255), PlayerInfo::getUnlockedAmmoTreeName(400));
}

TEST_F(PlayerInfoTest, ResettingEmptiesEveryTreeAndRaisesTheFlagOnce)
{
    Universe& universe = loadCampaign(kCampaign);
    PlayerInfo& player = makePlayer();
    player.recordCastleCrushed(castle(0, 0, 0), 1, false);
    player.unlockSkin(2);
    player.setLastSelectedStoneType(universe.getContinent(0), STONE_BOMB);
    Achievements::addProgress(ACHIEVEMENT_SHOTS_1, 5);
    // Asking for the flag before any reset gives false, even with true passed.
    EXPECT_FALSE(player.consumeResetFlag(true));

    // Empties the stored trees and the achievement table together; a count left in memory would be
    // saved again at the next flush.
    player.resetProgress();
    for (const char* name : {"castles-crushed", "player-data", "unlocked-ammo", "unlocked-ammo1"})
    {
        const Node tree = stored(name);
        EXPECT_TRUE(tree.m_values.empty() && tree.m_children.empty()) << name;
    }
    EXPECT_EQ(0, Achievements::getAchievement(ACHIEVEMENT_SHOTS_1).m_progress);
    // With false the flag is read and left standing; with true it is read and lowered, so the last
    // call finds nothing.
    EXPECT_TRUE(player.consumeResetFlag(false));
    EXPECT_TRUE(player.consumeResetFlag(true));
    EXPECT_FALSE(player.consumeResetFlag(true));
}

TEST_F(PlayerInfoTest, IntegersReadOnlyFromTheirWholeDecimalText)
{
    Node node;
    PlayerInfo::writeInt(node, "n", -42);
    EXPECT_EQ("-42", node.m_values["n"]);
    // A failed read must leave the caller's value alone, so callers can put their default in
    // first.
    int out = 7;
    EXPECT_FALSE(PlayerInfo::readInt(node, "absent", out));
    EXPECT_EQ(7, out);
    EXPECT_TRUE(PlayerInfo::readInt(node, "n", out));
    EXPECT_EQ(-42, out);
    // The whole text must be a decimal number that fits an int: leading zeros are allowed, but
    // spaces, fractions, exponents, hex and a lone minus are not. 2147483648 is one too many and
    // is refused rather than cut down. The lowest int is written as a subtraction because its
    // digits alone do not fit an int literal.
    const struct
    {
        const char* text;
        bool reads;
        int value;
    } cases[] = {{"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1}, {"007", true, 7},
                 {"2147483648", false, 0},         {"1e308", false, 0},                  {"1.5", false, 0},
                 {"nan", false, 0},                {"0x10", false, 0},                   {" 3", false, 0},
                 {"3 ", false, 0},                 {"", false, 0},                       {"-", false, 0}};
    for (const auto& c : cases)
    {
        node.m_values["v"] = c.text;
        // 99 is not among the expected values, so a failed read that still writes its result would
        // show.
        out = 99;
        EXPECT_EQ(PlayerInfo::readInt(node, "v", out), c.reads) << c.text;
        EXPECT_EQ(out, c.reads ? c.value : 99) << c.text;
    }
}

TEST_F(PlayerInfoTest, StoredValuesOfTheWrongTypeAreLeftOutWithOneWarningEachAndTheFileIsKeptAsideOnce)
{
    loadCampaign(kCampaign);
    Node data;
    Node& ranks = data.resetChild("ranks");
    // 1 << 20 is 1,048,576 digits: text far beyond any int, which must be refused and still be
    // preserved whole in the file set aside.
    const std::string nines(1 << 20, '9');
    const struct
    {
        int achievement;
        std::string text;
        bool kept;
    } values[] = {{0, "1e308", false}, {1, "1.5", false}, {2, "2147483647", true}, {3, "nan", false},
                  {4, "0x10", false},  {5, nines, false},  {6, "1", true},           {7, "0", true}};
    for (const auto& v : values)
        ranks.m_values[std::to_string(v.achievement)] = v.text;
    data.m_values["currentSkin"] = "two";
    store("player-data", data);
    const std::string file = m_data.getSettingsPath() + "/player-data.store";
    const std::string aside = file + ".unreadable-1";

    testing::internal::CaptureStderr();
    // The trees are checked while the player is being made, so the warnings appear here and not at
    // a later read.
    PlayerInfo& player = makePlayer();
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string tail = "; it is left out, and the store's file is kept aside before it is written again.\n";
    // The order is part of the check: the tree's own values come before those of its children, and
    // the ranks follow in key order.
    std::string expected = "WARNING: PlayerInfo: the value of 'currentSkin' in the store 'player-data' is not a whole number" + tail;
    for (const auto& v : values)
    {
        if (v.kept)
            continue;
        expected += "WARNING: PlayerInfo: the value of 'ranks/" + std::to_string(v.achievement) +
                    "' in the store 'player-data' is not a whole number" + tail;
    }
    EXPECT_EQ(log, expected);
    for (const auto& v : values)
        EXPECT_EQ(player.getSavedAchievementProgress(v.achievement), v.kept ? std::stoi(v.text) : 0) << v.achievement;
    EXPECT_EQ(player.getCurrentSkin(), 0);
    EXPECT_EQ(stored("player-data").m_children["ranks"].m_values.at("5"), nines); // nothing written yet

    // The next write keeps the file as it was beside the new one; the one after does not again.
    testing::internal::CaptureStderr();
    // The two unlocks are two writes. The first moves the old file aside and the second must not,
    // or a file with the bad values already gone would be kept as well.
    player.unlockSkin(2);
    player.unlockSkin(3);
    const std::string writes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(writes, "WARNING: Settings file '" + file + "' holds values that do not read as what they stand for "
                      "and was moved aside to '" + aside + "'.\n");
    // Opened as binary, so the bytes are compared as they were stored, with no translation of line
    // ends.
    std::ifstream kept(aside, std::ios::binary);
    const std::string keptBytes((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_NE(keptBytes.find(nines), std::string::npos);
    EXPECT_NE(keptBytes.find("1e308"), std::string::npos);
    Weft::Platform::SettingsStore::getInstance().reset();
    const Node rewritten = stored("player-data");
    // The refused values are gone from the new file, while the good ranks were carried over and
    // the two unlocked skins added.
    EXPECT_EQ(rewritten.m_values.count("currentSkin"), 0u);
    EXPECT_EQ(rewritten.m_children.at("ranks").m_values, (Texts{{"2", "2147483647"}, {"6", "1"}, {"7", "0"}}));
    EXPECT_EQ(rewritten.m_children.at("skins").m_values, (Texts{{"skin_2", "1"}, {"skin_3", "1"}}));
}
