/*
 * Writes small campaign documents to a temporary directory, loads each into a new Universe and
 * checks the tree of continents, areas and castles that results. The fixture's load creates the
 * file, builds the Universe, captures what loading prints on stderr and returns a reference, from
 * which a test walks down by index. The static lookups work on the current instance, so a campaign
 * has to be loaded before they are called. That instance outlives the test body and is released at
 * teardown.
 */
#include "game/data/Universe.h"

#include "engine/core/ObjectRegistry.h"
#include "game/data/StoneType.h"
#include "support/RegistryFixture.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace Gravelkeep;
using Medal = Accomplishment::Medal;

namespace
{

// Two continents; the first has two areas, the second one area with no castles.
const char* const kCampaign = R"(<universe>
  <continents>
    <object class="Continent" name="Arcturia">
      <property name="displayName">Arcturia</property>
      <property name="rewardScreenTexture">[|bronze.png||gold.png]</property>
      <property name="rewardScreenDecorationTexture">[|||crown.png]</property>
      <property name="rewardScreenDecorationPosition">[(0,0)|(0,0)|(0,0)|(5,6)]</property>
      <property name="earnedStoneTypesBase">[STONE_BOMB]</property>
      <property name="earnedStoneTypesGold">[STONE_MOONSTONE|stone_potion]</property>
      <areas>
        <object class="ContinentArea" name="Meadow">
          <property name="newStoneType">STONE_MEDIUM</property>
          <property name="availableStoneTypes">[STONE_SMALL|STONE_MEDIUM|STONE_NONE||stone_bomb]</property>
          <levels>
            <object class="LevelInfo" name="gate">
              <property name="levelName">The Gate</property>
              <property name="shotsForGold">2</property>
              <property name="castleLocationOnAreaMap">(10,20)</property>
            </object>
            <object name="noClass"/>
            <object class="LevelInfo"/>
            <object class="Trebuchet" name="twin"/>
            <object class="LevelInfo" name="twin"/>
            <note>ignored</note>
          </levels>
        </object>
        <object class="ContinentArea" name="Marsh"/>
      </areas>
    </object>
    <object class="Continent" name="SkullIsland">
      <areas><object class="ContinentArea" name="meadow"/></areas>
    </object>
  </continents>
</universe>)";

class UniverseTest : public WeftTest::RegistryTest
{
protected:
    // The instance is let go before the base fixture tears down, in reverse order of set-up, so
    // the next test does not start with this campaign.
    void TearDown() override
    {
        Universe::releaseInstance();
        WeftTest::RegistryTest::TearDown();
    }

    Universe& load(const char* text)
    {
        const std::string path = m_data.getPath() + "/universe.xml";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before loadFromFile reads it.
        std::ofstream(path) << text;
        Universe* universe = new Universe("universe");
        // Capture starts after construction, so m_errors holds only what the load itself prints.
        // GoogleTest allows one stderr capture at a time, so each start needs its
        // GetCapturedStderr before the next load.
        testing::internal::CaptureStderr();
        universe->loadFromFile(path);
        m_errors = testing::internal::GetCapturedStderr();
        return *universe;
    }

    WeftTest::TempDataDir m_data;
    std::string m_errors;
};

} // namespace

TEST_F(UniverseTest, CampaignFileBuildsTheTreeInDocumentOrder)
{
    Universe& universe = load(kCampaign);
    ASSERT_EQ(2u, universe.getContinentCount());
    Continent* arcturia = universe.getContinent(0);
    EXPECT_EQ("Arcturia", arcturia->getName());
    EXPECT_EQ("Arcturia", arcturia->m_displayName);
    ASSERT_EQ(2u, arcturia->getAreaCount());
    ContinentArea* meadow = arcturia->getArea(0);
    EXPECT_EQ("Meadow", meadow->getName());
    EXPECT_EQ("Marsh", arcturia->getArea(1)->getName());
    // Four castles in Meadow plus none in Marsh; the entry without a class is not counted.
    EXPECT_EQ(4u, arcturia->getLevelCount());
    EXPECT_EQ(0u, universe.getContinent(1)->getLevelCount());

    LevelInfo* gate = meadow->getLevel(0);
    EXPECT_EQ("The Gate", gate->m_levelName);
    EXPECT_EQ(2, gate->m_shotsForGold);
    EXPECT_EQ(3, gate->m_shotsForSilver); // declared defaults
    EXPECT_EQ(5, gate->m_shotsForBronze);
    EXPECT_FALSE(gate->m_isCastleDisabled);
    EXPECT_EQ(Weft::Vector2f(10, 20), gate->m_castleLocationOnAreaMap);
    EXPECT_EQ(&universe, Universe::getInstance());
}

TEST_F(UniverseTest, ObjectsWithoutClassAreSkippedWithAWarningAndEveryOtherOneBecomesACastle)
{
    Universe& universe = load(kCampaign);
    // The whole captured text is compared, so noClass is the only entry reported: the note
    // element, the nameless castle and the class name Trebuchet pass without a warning.
    EXPECT_EQ("WARNING: <object> element had no class name. Ignoring.\n", m_errors);
    const ContinentArea* meadow = universe.getContinent(0)->getArea(0);
    ASSERT_EQ(4u, meadow->getLevelCount());
    // Nameless: a generated unique name. "Trebuchet": still a castle. Same name twice: two castles.
    EXPECT_FALSE(meadow->getLevel(1)->getName().empty());
    EXPECT_NE("noClass", meadow->getLevel(1)->getName());
    EXPECT_EQ("twin", meadow->getLevel(2)->getName());
    EXPECT_EQ("twin", meadow->getLevel(3)->getName());
    EXPECT_NE(meadow->getLevel(2), meadow->getLevel(3));
    EXPECT_EQ(std::string("LevelInfo"), meadow->getLevel(2)->getClassName());
    // With two castles registered under one name, the registry lookup gives the earlier one.
    EXPECT_EQ(meadow->getLevel(2), registry().findObject("LevelInfo", "twin"));
}

TEST_F(UniverseTest, CastlesLocateByIdentityAndOthersAreNowhere)
{
    Universe& universe = load(kCampaign);
    const ContinentArea* meadow = universe.getContinent(0)->getArea(0);
    // Index 3 is the second twin. A search by name would stop at index 2, so getting 3 back shows
    // that the pointer is compared.
    const LevelLocation twin = Universe::findLevel(meadow->getLevel(3));
    EXPECT_EQ(0u, twin.m_iContinent);
    EXPECT_EQ(0u, twin.m_iArea);
    EXPECT_EQ(3u, twin.m_iLevel);
    EXPECT_TRUE(Universe::isInFirstArea(meadow->getLevel(0)));

    // Shares its name with the campaign's first castle but belongs to no area, so it must be as
    // unlocatable as null.
    LevelInfo::Ptr stray(new LevelInfo("gate"));
    const LevelInfo* nowhere[] = {stray.get(), nullptr};
    for (const LevelInfo* level : nowhere)
    {
        const LevelLocation location = Universe::findLevel(level);
        EXPECT_EQ(LevelLocation::kNone, location.m_iContinent);
        EXPECT_EQ(LevelLocation::kNone, location.m_iArea);
        EXPECT_EQ(LevelLocation::kNone, location.m_iLevel);
        EXPECT_FALSE(Universe::isInFirstArea(level));
    }
    // A failed locateLevel must leave the caller's area index as it was; the 7 is a marker that a
    // stray write would destroy.
    LevelLocation untouched;
    untouched.m_iArea = 7;
    EXPECT_FALSE(universe.getContinent(1)->locateLevel(meadow->getLevel(0), untouched));
    EXPECT_EQ(7u, untouched.m_iArea);
}

TEST_F(UniverseTest, AreasAndContinentsAreFoundByNameAndPosition)
{
    Universe& universe = load(kCampaign);
    Continent* arcturia = universe.getContinent(0);
    Continent* skull = universe.getContinent(1);
    ContinentArea* meadow = arcturia->getArea(0);
    ContinentArea* marsh = arcturia->getArea(1);
    ContinentArea* lowerMeadow = skull->getArea(0);

    // Case is ignored, and both continents have an area that matches. The campaign-wide search
    // returns Arcturia's, while the search within SkullIsland returns its own.
    EXPECT_EQ(meadow, universe.findArea("MEADOW")); // first over the continents in order
    EXPECT_EQ(lowerMeadow, skull->findAreaByName("Meadow"));
    EXPECT_EQ(nullptr, universe.findArea("Nowhere"));
    EXPECT_EQ(skull, Universe::findContinentOfArea(lowerMeadow));
    EXPECT_EQ(nullptr, Universe::findContinentOfArea(nullptr));
    EXPECT_EQ(1u, universe.indexOfContinent(skull));
    EXPECT_EQ(Universe::kNotFound, universe.indexOfContinent(nullptr));
    EXPECT_EQ(nullptr, universe.getContinent(2));
    EXPECT_EQ(nullptr, arcturia->getArea(2));
    EXPECT_EQ(nullptr, meadow->getLevel(4));

    // Stepping does not wrap: marsh has no next and meadow no previous. Null means standing
    // outside the row, so next enters at the first area and previous at the last. An area of
    // another continent has no next here, yet its previous is the last area, marsh.
    const struct
    {
        const ContinentArea* area;
        const ContinentArea* next;
        const ContinentArea* previous;
    } steps[] = {{nullptr, meadow, marsh},
                 {meadow, marsh, nullptr},
                 {marsh, nullptr, meadow},
                 {lowerMeadow, nullptr, marsh}};
    for (const auto& s : steps)
    {
        EXPECT_EQ(s.next, arcturia->getNextArea(s.area));
        EXPECT_EQ(s.previous, arcturia->getPreviousArea(s.area));
    }
    Continent::Ptr empty(new Continent("empty"));
    EXPECT_EQ(nullptr, empty->getNextArea(nullptr));
    EXPECT_EQ(nullptr, empty->getPreviousArea(nullptr));
}

TEST_F(UniverseTest, StoneTypeTextsConvertOnUse)
{
    Universe& universe = load(kCampaign);
    const Continent* arcturia = universe.getContinent(0);
    // The 99 is put in beforehand to show that types are appended and the caller's vector is not
    // cleared.
    std::vector<int> available{99};
    arcturia->getArea(0)->getAvailableStoneTypes(available);
    // Five entries in the document give five results: STONE_NONE and the empty entry both become
    // STONE_SMALL, lower-case stone_bomb is recognised, and repeats are kept.
    EXPECT_EQ((std::vector<int>{99, STONE_SMALL, STONE_MEDIUM, STONE_SMALL, STONE_SMALL, STONE_BOMB}),
              available);

    // Gold has a list of its own, which replaces the base list instead of extending it, so
    // STONE_BOMB is absent there. The other medals, and the out-of-range value 7, fall back to the
    // base list.
    const struct
    {
        Medal medal;
        std::vector<int> earned;
    } cases[] = {{Accomplishment::None, {STONE_BOMB}},
                 {Accomplishment::Bronze, {STONE_BOMB}},
                 {Accomplishment::Silver, {STONE_BOMB}},
                 {Accomplishment::Gold, {STONE_MOONSTONE, STONE_POTION}},
                 {Medal(7), {STONE_BOMB}}};
    for (const auto& c : cases)
    {
        std::vector<int> out;
        arcturia->getEarnedStoneTypes(c.medal, out);
        EXPECT_EQ(c.earned, out) << int(c.medal);
    }
}

TEST_F(UniverseTest, RewardLettersArePerMedal)
{
    Universe& universe = load(kCampaign);
    const Continent* arcturia = universe.getContinent(0);
    // The texture list is indexed by medal, empty entries included: nothing for None, bronze.png,
    // nothing for Silver, gold.png. Index 4 lies past its end.
    EXPECT_FALSE(arcturia->hasRewardScreenTexture(Accomplishment::None));
    EXPECT_TRUE(arcturia->hasRewardScreenTexture(Accomplishment::Bronze));
    EXPECT_FALSE(arcturia->hasRewardScreenTexture(Accomplishment::Silver));
    EXPECT_EQ("gold.png", arcturia->getRewardScreenTexture(Accomplishment::Gold));
    EXPECT_EQ("crown.png", arcturia->getRewardScreenDecorationTexture(Accomplishment::Gold));
    EXPECT_EQ(Weft::Vector2f(5, 6), arcturia->getRewardScreenDecorationPosition(Accomplishment::Gold));
    EXPECT_EQ(Weft::Vector2f(0, 0), arcturia->m_rewardScreenLetterTextPosition);
    EXPECT_FALSE(arcturia->hasRewardScreenTexture(Medal(4)));
}

TEST_F(UniverseTest, FilesWithoutContinentsOrThatDoNotParseLeaveTheCampaignEmpty)
{
    EXPECT_EQ(0u, load("<universe><property name=\"x\">1</property></universe>").getContinentCount());
    EXPECT_EQ("", m_errors);
    EXPECT_EQ(0u, load("<universe><continents>").getContinentCount());
    // A find result of 0 means the message begins with this text; the rest of it is left open.
    EXPECT_EQ(0u, m_errors.find("XML Document '"));
}

TEST_F(UniverseTest, ChildListsWrittenAsReferencesKeepOnlyObjectsThatExist)
{
    Universe& universe = load(R"(<u>
      <property name="continents">[Continent'ghost'|junk|null]</property>
      <continents><object class="Continent" name="real">
        <property name="areas">[ContinentArea'ghost']</property>
      </object></continents>
    </u>)");
    // None of the three references leads to an existing object, so they add no entries, not even
    // null ones. The continent written out as an element remains.
    ASSERT_EQ(1u, universe.getContinentCount());
    EXPECT_EQ("real", universe.getContinent(0)->getName());
    EXPECT_EQ(0u, universe.getContinent(0)->getAreaCount());
    EXPECT_EQ(Universe::kNotFound, Universe::findLevel(nullptr).m_iContinent);
}
