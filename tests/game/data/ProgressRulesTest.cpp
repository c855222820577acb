/*
 * Plays small campaigns written as XML through the player progress and checks the medals, unlocks,
 * ammunition, achievements and queued presentations that result. Each test loads a campaign with
 * start and then reports crushed castles. Tests of presentations and achievements go through
 * onCastleCrushed, while tests that only read progress back use recordCastleCrushed. A castle
 * without limits of its own has 1, 3 and 5 shots for gold, silver and bronze, and most shot counts
 * here are chosen to land on or just past one of these.
 */
#include "game/data/PlayerInfo.h"
#include "game/data/ProgressFixture.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Property.h"
#include "game/data/AccomplishmentAreaCrushed.h"
#include "game/data/AccomplishmentContinentCrushed.h"
#include "game/data/AccomplishmentQueue.h"
#include "game/data/Achievements.h"
#include "game/data/StoneType.h"
#include "game/data/Universe.h"
#include "support/RegistryFixture.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

using namespace Gravelkeep;
using Medal = Accomplishment::Medal;

namespace
{

// Two continents; the first has one area of three castles with the limits 1, 3 and 5 (the third
// castle's gold limit is 2).
const char* const kTwoContinents = R"(<universe><continents>
  <object class="Continent" name="Arcturia">
    <property name="earnedStoneTypesBase">[STONE_BOMB_CLUSTER]</property>
    <property name="earnedStoneTypesSilver">[STONE_BOMB_BIG|STONE_SMALL_CLUSTER]</property>
    <areas><object class="ContinentArea" name="Meadow">
      <property name="availableStoneTypes">[STONE_SMALL]</property>
      <levels>
        <object class="LevelInfo" name="k0"/>
        <object class="LevelInfo" name="k1"/>
        <object class="LevelInfo" name="k2"><property name="shotsForGold">2</property></object>
      </levels>
    </object></areas>
  </object>
  <object class="Continent" name="SkullIsland"><areas><object class="ContinentArea" name="Cove">
    <property name="availableStoneTypes">[STONE_BOMB_FIRE]</property>
    <levels><object class="LevelInfo" name="k3"/></levels>
  </object></areas></object>
</continents></universe>)";

// One continent of two areas (two castles, then one), then a last continent of one castle.
const char* const kTwoAreas = R"(<universe><continents>
  <object class="Continent" name="Plains"><areas>
    <object class="ContinentArea" name="North">
      <property name="availableStoneTypes">[STONE_MEDIUM_CLUSTER|STONE_SMALL|STONE_MEDIUM_CLUSTER]</property>
      <levels><object class="LevelInfo" name="n0"/><object class="LevelInfo" name="n1"/></levels>
    </object>
    <object class="ContinentArea" name="South">
      <property name="availableStoneTypes">[STONE_LARGE_CLUSTER]</property>
      <levels><object class="LevelInfo" name="s0"/></levels>
    </object>
  </areas></object>
  <object class="Continent" name="Last"><areas><object class="ContinentArea" name="End">
    <levels><object class="LevelInfo" name="e0"/></levels>
  </object></areas></object>
</continents></universe>)";

class ProgressRulesTest : public GravelkeepTest::ProgressTest
{
protected:
    // The campaign is loaded first because the progress is made over it. Both objects are
    // singletons, so a test that calls this twice must release them in between.
    PlayerInfo& start(const char* campaign)
    {
        loadCampaign(campaign);
        return makePlayer();
    }
    int64_t progress(int id) { return Achievements::getAchievement(id).m_progress; }

    // Returns null both for an index past the end and for an entry of another type, so one
    // ASSERT_NE checks presence and kind before the entry is read. The queue keeps ownership, and
    // the pointer must not be used after the queue is cleared or taken.
    template <class T>
    T* pending(size_t index)
    {
        const std::vector<Accomplishment::Ptr>& all = m_queue.getPending();
        return index < all.size() ? dynamic_cast<T*>(all[index].get()) : nullptr;
    }

};

} // namespace

// Five shots meet the default bronze limit exactly, so each castle earns bronze and nothing
// better. The area is the continent's only one, which is why the third castle completes both at
// once and queues the area first, then the continent.
TEST_F(ProgressRulesTest, FinishingTheFirstContinentOnBronzeQueuesBothPresentationsAndOpensTheNext)
{
    PlayerInfo& player = start(kTwoContinents);
    EXPECT_FALSE(player.isContinentUnlocked(continent(1)));
    player.onCastleCrushed(castle(0, 0, 0), 5, 0);
    player.onCastleCrushed(castle(0, 0, 1), 5, 0);
    // Two of three castles leave the area unfinished, so neither a presentation nor achievement
    // progress may appear yet.
    EXPECT_TRUE(m_queue.getPending().empty());
    EXPECT_EQ(0, progress(ACHIEVEMENT_PACK_1));

    player.onCastleCrushed(castle(0, 0, 2), 5, 0);
    ASSERT_EQ(2u, m_queue.getPending().size());
    const auto* areaCrushed = pending<AccomplishmentAreaCrushed>(0);
    ASSERT_NE(nullptr, areaCrushed);
    EXPECT_EQ(0u, areaCrushed->m_iContinent);
    EXPECT_EQ(0u, areaCrushed->m_iArea);
    const auto* reward = pending<AccomplishmentContinentCrushed>(1);
    ASSERT_NE(nullptr, reward);
    EXPECT_EQ(0u, reward->m_iContinent);
    EXPECT_EQ(Accomplishment::Bronze, reward->m_minMedal);
    EXPECT_TRUE(reward->m_wasFirstCrush);
    EXPECT_TRUE(reward->m_wasFirstNextContinentUnlock);
    EXPECT_TRUE(player.isContinentUnlocked(continent(1)));
    EXPECT_EQ(1, progress(ACHIEVEMENT_PACK_1));
    // Bronze throughout moves only the first of the two pack achievements; this one waits for
    // gold, as the next test shows.
    EXPECT_EQ(0, progress(ACHIEVEMENT_PACK_1_CRUSHED));
    EXPECT_EQ(STONE_SMALL, player.getLastSelectedStoneType(continent(0)));
}

// Starts from an all-bronze continent and improves it castle by castle. The continent's medal is
// the lowest one among its castles, so it stays bronze until the third castle reaches gold too.
TEST_F(ProgressRulesTest, CrushingAllAgainInOneShotUpgradesToGold)
{
    PlayerInfo& player = start(kTwoContinents);
    for (size_t l = 0; l < 3; ++l)
        player.onCastleCrushed(castle(0, 0, l), 5, 0);
    // Drops the area and continent presentations of the bronze round, so the counts below see only
    // what the improvement adds.
    m_queue.clear();

    player.onCastleCrushed(castle(0, 0, 0), 1, 0);
    player.onCastleCrushed(castle(0, 0, 1), 1, 0);
    EXPECT_TRUE(m_queue.getPending().empty());
    // One shot merely equals the gold limit of these two castles. The achievement moves only for
    // the third castle, where one shot is below the limit of 2.
    EXPECT_EQ(0, progress(ACHIEVEMENT_PLATINUM_1)); // gold limit 1
    player.onCastleCrushed(castle(0, 0, 2), 1, 0);

    // The area was already completed in the bronze round, so it is not presented again and the
    // continent's entry stands alone at index 0.
    ASSERT_EQ(1u, m_queue.getPending().size());
    const auto* reward = pending<AccomplishmentContinentCrushed>(0);
    ASSERT_NE(nullptr, reward);
    EXPECT_EQ(Accomplishment::Gold, reward->m_minMedal);
    EXPECT_FALSE(reward->m_wasFirstCrush);
    EXPECT_FALSE(reward->m_wasFirstNextContinentUnlock);
    EXPECT_EQ(1, progress(ACHIEVEMENT_PACK_1_CRUSHED));
    EXPECT_EQ(1, progress(ACHIEVEMENT_PLATINUM_1)); // the castle whose gold limit is 2
    // STONE_POTION appears nowhere in this campaign's text, so at gold the selection does not come
    // from the lists given there.
    EXPECT_EQ(STONE_POTION, player.getLastSelectedStoneType(continent(0)));

    // The same result again changes no medal, so the queue must still hold just the gold entry.
    player.onCastleCrushed(castle(0, 0, 2), 1, 0); // nothing newly reached
    EXPECT_EQ(1u, m_queue.getPending().size());
}

// The second castle has a gold limit looser than its silver one, which shows that medals are not
// derived from each other. Its 3 shots meet gold (3) and bronze (5) but miss silver (2), while the
// first castle's 4 shots meet only bronze.
TEST_F(ProgressRulesTest, EachMedalIsTestedAgainstItsOwnLimit)
{
    PlayerInfo& player = start(R"(<u><continents><object class="Continent" name="c"><areas>
      <object class="ContinentArea" name="a"><levels>
        <object class="LevelInfo" name="x"/>
        <object class="LevelInfo" name="odd">
          <property name="shotsForGold">3</property><property name="shotsForSilver">2</property>
        </object>
      </levels></object></areas></object></continents></u>)");
    const ContinentArea* a = area(0, 0);
    // None still requires a crush: both counts are 0 before anything is recorded and 2 once both
    // castles are.
    EXPECT_EQ(0u, player.countCastlesWithMedalInArea(Accomplishment::None, a)); // no node yet
    EXPECT_EQ(0u, player.countCastlesCrushedInArea(a, Accomplishment::None));

    player.recordCastleCrushed(castle(0, 0, 0), 4, false); // limits 1, 3, 5
    player.recordCastleCrushed(castle(0, 0, 1), 3, false); // gold 3, silver 2, bronze 5
    // The first count tests only the named medal's limit, the second accepts that medal or a
    // better one. For silver this gives 0 and 1, since the second castle misses silver but holds
    // gold. Medal(9) lies past gold: no castle holds it, yet the second count still answers as for
    // gold.
    const struct
    {
        Medal medal;
        size_t withMedal;
        size_t crushedWithAtLeast;
    } cases[] = {{Accomplishment::None, 2, 2},
                 {Accomplishment::Bronze, 2, 2},
                 {Accomplishment::Silver, 0, 1}, // "odd" counts within its gold limit
                 {Accomplishment::Gold, 1, 1},
                 {Medal(9), 0, 1}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.withMedal, player.countCastlesWithMedalInArea(c.medal, a)) << int(c.medal);
        EXPECT_EQ(c.crushedWithAtLeast, player.countCastlesCrushedInArea(a, c.medal)) << int(c.medal);
    }
    // With null in place of a continent the counts run over the whole campaign, here the same two
    // castles.
    EXPECT_EQ(2u, player.countCastlesCrushed(nullptr));
    EXPECT_EQ(1u, player.countCastlesWithMedal(Accomplishment::Gold, nullptr));
}

// The third argument of onCastleCrushed is a mask of the stones used, in which stone n sets bit n
// + 1. The Meadow area offers only STONE_SMALL, so a mask with STONE_BOMB in it cannot earn the
// mark there.
TEST_F(ProgressRulesTest, OnlyTheAreasOwnStonesWithinTheBronzeLimitEarnTheMark)
{
    PlayerInfo& player = start(kTwoContinents);
    const unsigned smallOnly = 1u << (STONE_SMALL + 1);
    const unsigned withBomb = smallOnly | (1u << (STONE_BOMB + 1));
    // This round must fail as a whole: the second castle was crushed with a foreign stone, and the
    // third took 6 shots against a bronze limit of 5.
    player.onCastleCrushed(castle(0, 0, 0), 5, 0);
    player.onCastleCrushed(castle(0, 0, 1), 5, withBomb);
    player.onCastleCrushed(castle(0, 0, 2), 6, smallOnly);
    EXPECT_FALSE(player.isAreaBeatenWithAreaStones(area(0, 0)));

    player.onCastleCrushed(castle(0, 0, 0), 5, smallOnly | 1u); // bit 0 names no stone
    // The shot count equals the earlier one, so the mark must be granted even when the crush
    // brings no better medal.
    player.onCastleCrushed(castle(0, 0, 1), 5, smallOnly);
    EXPECT_EQ(0, progress(ACHIEVEMENT_AREA_STONES));
    player.onCastleCrushed(castle(0, 0, 2), 5, smallOnly);
    EXPECT_TRUE(player.isAreaBeatenWithAreaStones(area(0, 0)));
    EXPECT_EQ(1, progress(ACHIEVEMENT_AREA_STONES));
    EXPECT_FALSE(player.isAreaBeatenWithAreaStones(area(1, 0))); // no node
}

// Nine shots exceed the bronze limit of 5, so every crush here counts as a crush without a medal.
// That is enough to open the next area but not the next continent.
TEST_F(ProgressRulesTest, AreasOpenOnAnyCrushAndContinentsOnBronze)
{
    PlayerInfo& player = start(kTwoAreas);
    const ContinentArea* north = area(0, 0);
    const ContinentArea* south = area(0, 1);
    EXPECT_TRUE(player.isAreaUnlocked(north));
    EXPECT_FALSE(player.isAreaUnlocked(south));
    EXPECT_TRUE(player.isContinentUnlocked(continent(0)));

    player.onCastleCrushed(castle(0, 0, 0), 9, 0);
    // One of the two northern castles is still standing, and an area opens only after the one
    // before it is crushed completely.
    EXPECT_FALSE(player.isAreaUnlocked(south));
    player.onCastleCrushed(castle(0, 0, 1), 9, 0);
    EXPECT_TRUE(player.isAreaUnlocked(south));
    ASSERT_EQ(1u, m_queue.getPending().size()); // the area, no continent yet
    player.onCastleCrushed(castle(0, 1, 0), 9, 0);
    // Every castle crushed without a medal: a first crush, but the next continent stays closed.
    const auto* reward = pending<AccomplishmentContinentCrushed>(2);
    ASSERT_NE(nullptr, reward);
    EXPECT_EQ(Accomplishment::None, reward->m_minMedal);
    EXPECT_TRUE(reward->m_wasFirstCrush);
    EXPECT_FALSE(reward->m_wasFirstNextContinentUnlock);
    EXPECT_FALSE(player.isContinentUnlocked(continent(1)));

    // Objects that are not part of the loaded campaign are never unlocked. The stray area even
    // shares its name with the open area North, so a matching name alone must not be enough.
    Continent::Ptr stray(new Continent("stray"));
    EXPECT_FALSE(player.isContinentUnlocked(stray.get()));
    ContinentArea::Ptr strayArea(new ContinentArea("North"));
    EXPECT_FALSE(player.isAreaUnlocked(strayArea.get()));
}

// The medal is an output that is written only when the answer is true. One shot and three shots
// give gold and silver in the northern area, and the lower of the two is reported.
TEST_F(ProgressRulesTest, CompletedAreasReportTheHighestMedalThatAllTheirCastlesHold)
{
    PlayerInfo& player = start(kTwoAreas);
    Medal medal = Accomplishment::Gold;
    EXPECT_FALSE(player.isAreaCompleted(area(0, 0), medal));
    EXPECT_EQ(Accomplishment::Gold, medal); // untouched
    EXPECT_EQ(nullptr, player.getLastCompletedArea(continent(0)));

    player.recordCastleCrushed(castle(0, 0, 0), 1, false);
    player.recordCastleCrushed(castle(0, 0, 1), 3, false);
    ASSERT_TRUE(player.isAreaCompleted(area(0, 0), medal));
    EXPECT_EQ(Accomplishment::Silver, medal);
    EXPECT_EQ(area(0, 0), player.getLastCompletedArea(continent(0)));
    // The southern area has no crushed castle yet, so the continent is incomplete although its
    // first area is done.
    EXPECT_FALSE(player.isContinentCompleted(continent(0), medal));

    player.recordCastleCrushed(castle(0, 1, 0), 5, false);
    ASSERT_TRUE(player.isContinentCompleted(continent(0), medal));
    // Castles at 1, 3 and 5 shots hold gold, silver and bronze, so the continent as a whole comes
    // to bronze.
    EXPECT_EQ(Accomplishment::Bronze, medal);
    EXPECT_EQ(area(0, 1), player.getLastCompletedArea(nullptr));
}

// While an area is unfinished, its own stone list is offered. Once the continent is complete, the
// list belonging to its medal takes over, here the silver one because three shots meet the silver
// limit everywhere.
TEST_F(ProgressRulesTest, AmmunitionFollowsTheFirstUnfinishedAreaThenTheContinentsMedal)
{
    PlayerInfo& player = start(kTwoContinents);
    std::vector<int> out;
    player.getAvailableStoneTypes(continent(0), out);
    EXPECT_EQ((std::vector<int>{STONE_SMALL}), out);

    for (size_t l = 0; l < 3; ++l)
        player.recordCastleCrushed(castle(0, 0, l), 3, false);
    out.clear();
    player.getAvailableStoneTypes(continent(0), out); // every castle holds Silver
    // The campaign text names STONE_BOMB_BIG first; the result comes back sorted by stone value.
    EXPECT_EQ((std::vector<int>{STONE_SMALL_CLUSTER, STONE_BOMB_BIG}), out);

    // Five shots would lower this castle to bronze and bring up the base list with
    // STONE_BOMB_CLUSTER if the worse result replaced the three shots already stored.
    player.recordCastleCrushed(castle(0, 0, 0), 5, false); // re-recording keeps the best
    out.clear();
    player.getAvailableStoneTypes(continent(0), out);
    EXPECT_EQ((std::vector<int>{STONE_SMALL_CLUSTER, STONE_BOMB_BIG}), out);
}

// The northern area lists STONE_MEDIUM_CLUSTER on both sides of STONE_SMALL. Removing only
// neighbouring repeats would miss the pair unless the list is sorted first.
TEST_F(ProgressRulesTest, RepeatsAreRemovedAfterSorting)
{
    PlayerInfo& player = start(kTwoAreas);
    std::vector<int> out;
    player.getAvailableStoneTypes(continent(0), out);
    EXPECT_EQ((std::vector<int>{STONE_SMALL, STONE_MEDIUM_CLUSTER}), out);
}

// The last continent has a single castle, and one shot meets its gold limit of 1. The full set
// then applies everywhere, even to the first continent, where nothing has been crushed, and to a
// null continent.
TEST_F(ProgressRulesTest, EveryCastleOfTheLastContinentWithinGoldOffersEveryAdvancedStone)
{
    PlayerInfo& player = start(kTwoAreas);
    player.recordCastleCrushed(castle(1, 0, 0), 1, false);
    const std::vector<int> all = {STONE_LARGE_CLUSTER,   STONE_BOMB_CLUSTER, STONE_POTION,
                                  STONE_BOMB_FIRE,       STONE_BOMB_BIG,     STONE_DISSOLVER,
                                  STONE_MURDER_OF_CROWS, STONE_MOONSTONE};
    for (const Continent* c : {continent(0), continent(1)})
    {
        std::vector<int> out;
        player.getAvailableStoneTypes(c, out);
        EXPECT_EQ(all, out);
    }
    std::vector<int> out;
    player.getAvailableStoneTypes(nullptr, out);
    EXPECT_EQ(all, out);
}

// Nothing is crushed in these campaigns, so each continent brings in the list of its first area.
// In the first case four different stones remain after the two shared ones are merged.
TEST_F(ProgressRulesTest, WithoutAContinentTheListsMergeWithoutBasicStonesAndKeepTheLargestEight)
{
    const struct
    {
        const char* first;
        const char* second;
        std::vector<int> expected;
    } cases[] = {
        {"STONE_SMALL|STONE_SMALL_CLUSTER|STONE_MEDIUM_CLUSTER",
         "STONE_SMALL_CLUSTER|STONE_MEDIUM_CLUSTER|STONE_LARGE_CLUSTER",
         {0, 1, 3, 5}},
        {"STONE_MEDIUM|STONE_LARGE", "STONE_BOMB", {STONE_SMALL_CLUSTER}},
        {"STONE_SMALL|STONE_SMALL_CLUSTER|STONE_MEDIUM_CLUSTER|STONE_LARGE_CLUSTER|STONE_BOMB_CLUSTER|STONE_"
         "POTION",
         "STONE_POTION|STONE_BOMB_FIRE|STONE_BOMB_BIG|STONE_DISSOLVER|STONE_MURDER_OF_CROWS|STONE_SMALL",
         {3, 5, 7, 8, 9, 10, 11, 12}},
        {"STONE_SMALL|STONE_SMALL_CLUSTER|STONE_MEDIUM_CLUSTER|STONE_LARGE_CLUSTER|STONE_BOMB_CLUSTER|STONE_"
         "POTION",
         "STONE_POTION|STONE_BOMB_FIRE|STONE_BOMB_BIG|STONE_DISSOLVER|STONE_MURDER_OF_CROWS|STONE_MOONSTONE",
         {5, 7, 8, 9, 10, 11, 12, 13}},
    };
    // The third case has ten different stones and loses the lowest two. The fourth adds
    // STONE_MOONSTONE as the eleventh, whose value 13 pushes out 3 as well.
    for (const auto& c : cases)
    {
        const std::string campaign =
            std::string("<u><continents>") +
            "<object class=\"Continent\" name=\"a\"><areas><object class=\"ContinentArea\" name=\"a1\">"
            "<property name=\"availableStoneTypes\">[" +
            c.first +
            "]</property>"
            "<levels><object class=\"LevelInfo\" name=\"x\"/></levels></object></areas></object>"
            "<object class=\"Continent\" name=\"b\"><areas><object class=\"ContinentArea\" name=\"b1\">"
            "<property name=\"availableStoneTypes\">[" +
            c.second +
            "]</property>"
            "<levels><object class=\"LevelInfo\" name=\"y\"/></levels></object></areas></object>"
            "</continents></u>";
        PlayerInfo& player = start(campaign.c_str());
        std::vector<int> out;
        player.getAvailableStoneTypes(nullptr, out);
        EXPECT_EQ(c.expected, out) << c.first;
        // The next round's start makes both singletons anew, so the old ones must go first, in the
        // same order as in TearDown.
        PlayerInfo::releaseInstance();
        Universe::releaseInstance();
    }
}

// The stray castle carries the name of a real one, k0, but is not the campaign's object. Its
// single shot must neither be recorded for the real castle nor move an achievement, and a null
// castle is ignored likewise.
TEST_F(ProgressRulesTest, ACastleOutsideTheCampaignSetsOffNothing)
{
    PlayerInfo& player = start(kTwoContinents);
    LevelInfo::Ptr stray(new LevelInfo("k0"));
    player.onCastleCrushed(stray.get(), 1, 2);
    player.onCastleCrushed(nullptr, 1, 2);
    EXPECT_TRUE(m_queue.getPending().empty());
    EXPECT_EQ(0u, player.countCastlesCrushed(nullptr));
    EXPECT_EQ(0, progress(ACHIEVEMENT_PLATINUM_1));
}

TEST_F(ProgressRulesTest, PresentationsAreTakenUpInAscendingPriority)
{
    PlayerInfo& player = start(kTwoContinents);
    for (size_t l = 0; l < 3; ++l)
        player.onCastleCrushed(castle(0, 0, l), 1, 0);
    // A null entry is not stored, so the count below stays at the area and the continent.
    m_queue.queue(nullptr);
    // Taking the entries also empties the queue, which the last check confirms; from here on the
    // returned vector holds them.
    const std::vector<Accomplishment::Ptr> taken = m_queue.takeInPriorityOrder();
    ASSERT_EQ(2u, taken.size());
    EXPECT_EQ(AccomplishmentAreaCrushed::s_priority, taken[0]->getPriority());
    EXPECT_EQ(AccomplishmentContinentCrushed::s_priority, taken[1]->getPriority());
    EXPECT_TRUE(m_queue.getPending().empty());
}

// The medal can be set and read as text through its property, without code that knows the member.
// The enum's value names serve as that text, so renaming one would change what is read and
// written.
TEST_F(ProgressRulesTest, TheRewardsMedalIsAMemberReadAndWrittenByName)
{
    AccomplishmentContinentCrushed reward("reward");
    const Weft::PropertyAbstract* medal =
        AccomplishmentContinentCrushed::getClassInfoStatic()->findProperty("m_minMedal");
    ASSERT_NE(nullptr, medal);
    EXPECT_EQ("Medal", medal->getTypeName());
    medal->setValueFromString(&reward, "Silver");
    EXPECT_EQ(Accomplishment::Silver, reward.m_minMedal);
    EXPECT_EQ("Silver", medal->getValueAsString(&reward));
    EXPECT_EQ(AccomplishmentContinentCrushed::s_priority, reward.getPriority());
}
