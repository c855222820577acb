// Rewards as the player meets them: a castle crushed in play, the return to the menus, the letter
// that comes up and where its continue button leads.
#include "engine/display/TextField.h"
#include "game/data/AccomplishmentContinentCrushed.h"
#include "game/data/AccomplishmentRankUnlocked.h"
#include "game/data/Achievements.h"
#include "game/data/StoneType.h"
#include "game/editor/InteractionModeEdit.h"
#include "game/flow/InteractionModeFrontEnd.h"
#include "game/flow/InteractionModePlay.h"
#include "game/flow/StageGVK.h"
#include "game/ui/HUDGame.h"
#include "game/world/Game.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"
#include "support/GameStageFixture.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Gravelkeep;
using namespace Weft;

namespace
{

// Arcturia: areas "Meadow" and "Marsh" of one castle each (gold 1, silver 2, bronze 3 shots), a
// letter for every medal; Skull Island: one area of one castle.
const char* const kCampaign = R"(<universe><continents>
  <object class="Continent" name="Arcturia">
    <property name="placardTextureName">mapButton_up.png</property>
    <property name="rewardScreenTexture">[letter_none.jpg|letter_bronze.jpg|letter_silver.jpg|letter_gold.jpg]</property>
    <property name="rewardScreenLetterTextFirstCrush">first crush</property>
    <property name="rewardScreenLetterTextFirstUnlock">first unlock</property>
    <property name="rewardScreenLetterTextUpgrade">upgrade</property>
    <areas>
      <object class="ContinentArea" name="Meadow">
        <property name="placardTextureName">mapButtonCastle_enabled.png</property>
        <property name="placardLocation">(-200,-50)</property>
        <levels><object class="LevelInfo" name="mill">
          <property name="shotsForGold">1</property><property name="shotsForSilver">2</property>
          <property name="shotsForBronze">3</property><property name="levelData">0~</property>
          <property name="castleLocationOnAreaMap">(0,0)</property>
        </object></levels>
      </object>
      <object class="ContinentArea" name="Marsh">
        <property name="placardTextureName">mapButtonCastle_enabled.png</property>
        <property name="placardLocation">(200,50)</property>
        <levels><object class="LevelInfo" name="reed">
          <property name="shotsForGold">1</property><property name="shotsForSilver">2</property>
          <property name="shotsForBronze">3</property><property name="levelData">0~</property>
          <property name="castleLocationOnAreaMap">(0,0)</property>
        </object></levels>
      </object>
    </areas>
  </object>
  <object class="Continent" name="SkullIsland">
    <property name="placardTextureName">mapButton_up.png</property>
    <areas><object class="ContinentArea" name="Ashes">
      <property name="placardTextureName">mapButtonCastle_enabled.png</property>
      <levels><object class="LevelInfo" name="cinder">
        <property name="shotsForGold">1</property><property name="shotsForSilver">2</property>
        <property name="shotsForBronze">3</property><property name="levelData">0~</property>
      </object></levels>
    </object></areas>
  </object>
</continents></universe>)";

class RewardFlowTest : public WeftTest::GameStageTest
{
protected:
    void SetUp() override
    {
        GameStageTest::SetUp();
        loadCampaign(kCampaign);
        startGame();
    }

    void startGame()
    {
        createStage();
        step(20); // the splash has faded
    }
    FrontEnd& frontEnd() { return *stage().m_pFrontEnd; }
    Sprite* rewards() { return frontEnd().getRewardContainer(false); }
    DisplayObject* reward(const std::string& name) { return rewards()->getChildByName(name); }

    // Press and release on the object through the stage's touch entry, one frame apart; fails
    // when something else lies on top of it.
    void tap(DisplayObject* object)
    {
        ASSERT_NE(nullptr, object);
        Vector2f local;
        if (const Sprite* sprite = dynamic_cast<const Sprite*>(object))
            local = sprite->m_pivot;
        const Vector2f p = object->localToGlobal(local);
        DisplayObject* hit = stage().getObjectUnderPoint(p);
        const DisplayObjectContainer* container = dynamic_cast<const DisplayObjectContainer*>(object);
        ASSERT_TRUE(hit == object || (container && container->contains(hit)))
            << object->getName() << " is covered by " << (hit ? hit->getName() : std::string("nothing"));
        touches().begin(p);
        step();
        touches().end(p);
        step();
    }
    // From the menu through the carousel and the region map to the area.
    void openArea(const std::string& name)
    {
        stage().continueCampaign();
        step(300);
        tap(frontEnd().m_pContinentScreen->m_pGoButton);
        step(15);
        tap(find(frontEnd().m_pRegionScreen, "placardContainer/" + name));
        step(15);
        ASSERT_EQ(FrontEnd::FS_AreaScreen, frontEnd().getCurrentState());
    }
    // The castle's icon, then the play button of its information panel.
    void playCastle(size_t index)
    {
        tap(find(frontEnd().m_pAreaScreen, std::to_string(index)));
        step(10);
        tap(find(frontEnd().m_pAreaScreen, "castleInfoHost/castleInfo/buttonPlay"));
        ASSERT_EQ(static_cast<InteractionMode*>(stage().getInteractionModePlay()), stage().getCurrentMode());
    }
    // What a won castle records, as the play mode records it.
    void winCastle(int shots)
    {
        ASSERT_TRUE(stage().m_currentLevelBeingPlayed);
        m_pPlayerInfo->onCastleCrushed(stage().m_currentLevelBeingPlayed, shots, 1u);
    }
    // The victory screen's continue.
    void backToMenus()
    {
        stage().showFrontEnd(false);
        step(30);
    }
    void tapContinue()
    {
        tap(reward("continueButton"));
        step(30);
    }
    std::string letterText()
    {
        const TextField* text = dynamic_cast<const TextField*>(reward("letterText"));
        return text ? text->m_text : "(none)";
    }
};

TEST_F(RewardFlowTest, CrushingTheLastCastleOfAnAreaReturnsToTheRegionScreen)
{
    openArea("Meadow");
    playCastle(0);
    winCastle(1);
    ASSERT_EQ(1u, stage().getPendingAccomplishments().size());

    backToMenus();
    EXPECT_EQ(FrontEnd::FS_RegionScreen, frontEnd().getCurrentState());
    EXPECT_TRUE(frontEnd().m_pRegionScreenHost->isRestored());
    EXPECT_TRUE(frontEnd().m_pAreaScreenHost->isMinimized());
    EXPECT_TRUE(stage().getPendingAccomplishments().empty());
    // The next area's placard now leads on.
    tap(find(frontEnd().m_pRegionScreen, "placardContainer/Marsh"));
    EXPECT_EQ(FrontEnd::FS_AreaScreen, frontEnd().getCurrentState());
}

TEST_F(RewardFlowTest, FinishingAreaAndContinentAtOnceShowsOnlyTheContinentLetter)
{
    openArea("Meadow");
    playCastle(0);
    winCastle(1);
    backToMenus();
    tap(find(frontEnd().m_pRegionScreen, "placardContainer/Marsh"));
    step(15);
    playCastle(0);
    winCastle(3); // every castle now holds bronze: the next continent opens
    ASSERT_EQ(2u, stage().getPendingAccomplishments().size());

    backToMenus();
    EXPECT_EQ(FrontEnd::FS_ContinentRewardScreen, frontEnd().getCurrentState());
    EXPECT_TRUE(stage().getPendingAccomplishments().empty());
    EXPECT_EQ("letter_bronze.jpg", rewards()->getTexture()->getName());
    EXPECT_EQ("first unlock", letterText());
    tapContinue();
    EXPECT_EQ(FrontEnd::FS_ContinentScreen, frontEnd().getCurrentState());
}

TEST_F(RewardFlowTest, ReachingARankShowsItsLetterFirstThenTheRankScreen)
{
    // Rank 0 lacks only "Over Their Heads" (18), which this castle's shot earns.
    for (int achievement : {6, 0, 3})
        Achievements::addProgress(achievement, Achievements::getAchievement(achievement).m_goal);
    openArea("Meadow");
    playCastle(0);
    Achievements::addProgress(ACHIEVEMENT_OVER_HEAD, 1);
    winCastle(1);
    ASSERT_EQ(2u, stage().getPendingAccomplishments().size());
    AccomplishmentRankUnlocked::WeakPtr letter =
        dynamic_cast<AccomplishmentRankUnlocked*>(stage().getPendingAccomplishments()[0].get());
    ASSERT_TRUE(letter);

    backToMenus();
    EXPECT_EQ(FrontEnd::FS_ContinentRewardScreen, frontEnd().getCurrentState());
    EXPECT_TRUE(stage().getPendingAccomplishments().empty()); // the area reward is dropped
    EXPECT_EQ(AccomplishmentRankUnlocked::composeLetter(0), letterText());
    EXPECT_TRUE(letter); // kept by the continue button alone

    tapContinue();
    EXPECT_FALSE(letter);
    EXPECT_EQ(FrontEnd::FS_RankScreen, frontEnd().getCurrentState());
    EXPECT_TRUE(frontEnd().m_pRankScreenHost->isRestored());
    EXPECT_EQ("rankimage0.png",
              dynamic_cast<Sprite*>(find(frontEnd().m_pRankScreen, "rank_container/rank_0/portrait"))
                  ->getTexture()
                  ->getName());
    // The game stage hands its touches on to the strip.
    const Vector2f p(0.0f, -250.0f);
    touches().begin(p);
    touches().move(p + Vector2f(-100.0f, 0.0f));
    EXPECT_FLOAT_EQ(-100.0f, frontEnd().m_pRankScreen->m_pRankContainer->m_position.x);
    touches().end(p + Vector2f(-100.0f, 0.0f));

    tap(find(frontEnd().m_pRankScreen, "back"));
    EXPECT_EQ(FrontEnd::FS_AreaScreen, frontEnd().getCurrentState());
}

TEST_F(RewardFlowTest, TheContinentLettersContinueButtonLeadsByWhatWasAchieved)
{
    const struct
    {
        size_t continent;
        Accomplishment::Medal medal;
        bool firstUnlock;
        FrontEnd::State next;
        bool editor;
    } cases[] = {
        {0, Accomplishment::Bronze, true, FrontEnd::FS_ContinentScreen, false},
        {0, Accomplishment::Gold, false, FrontEnd::FS_ContinentScreen, false},
        {0, Accomplishment::Silver, false, FrontEnd::FS_RegionScreen, false},
        {0, Accomplishment::Bronze, false, FrontEnd::FS_RegionScreen, false},
        {0, Accomplishment::None, false, FrontEnd::FS_MainMenu, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.medal));
        destroyStage();
        startGame();
        openArea("Meadow");
        playCastle(0);
        AccomplishmentContinentCrushed::Ptr queued(new AccomplishmentContinentCrushed(""));
        queued->m_iContinent = c.continent;
        queued->m_minMedal = c.medal;
        queued->m_wasFirstCrush = true;
        queued->m_wasFirstNextContinentUnlock = c.firstUnlock;
        stage().queueAccomplishment(queued);
        AccomplishmentContinentCrushed::WeakPtr watched(queued.get());
        queued = nullptr;

        backToMenus();
        ASSERT_EQ(FrontEnd::FS_ContinentRewardScreen, frontEnd().getCurrentState());
        tapContinue();
        EXPECT_EQ(c.next, frontEnd().getCurrentState());
        EXPECT_EQ(c.editor, stage().getCurrentMode() ==
                                static_cast<InteractionMode*>(stage().getInteractionModeEdit()));
        EXPECT_FALSE(watched);
    }
}

TEST_F(RewardFlowTest, AnEquippedSkinDressesTheTrebuchetOnShowAndInTheNextCastle)
{
    for (int achievement : Achievements::getRank(2).m_achievements) // skin 3, "Moneybags"
        Achievements::addProgress(achievement, Achievements::getAchievement(achievement).m_goal);
    openArea("Meadow");
    playCastle(0);
    auto trebuchet = [this]() -> Trebuchet* {
        World* world = stage().getGame() ? stage().getGame()->getWorld() : nullptr;
        return world ? world->getTrebuchet() : nullptr;
    };
    ASSERT_NE(nullptr, trebuchet());
    EXPECT_EQ(0, trebuchet()->m_skinId);

    frontEnd().buildScreen(FrontEnd::FS_RankScreen);
    frontEnd().m_pRankScreen->equipSkin(3);
    EXPECT_EQ(3, trebuchet()->m_skinId);
    // The play HUD's palette shows the selected stone in the skin's picture.
    AmmoSelector* selector = stage().getInteractionModePlay()->getHUD()->getPanelGame()->getAmmoSelector();
    DisplayObject* icon = find(selector->getPalette()->getButton(AmmoPalette::s_dismissCell), "typeIcon");
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(getTrebuchetSkin(3)->m_ammoTextures[selector->getSelectedType()], GravelkeepTest::textureOf(icon));
    stage().restartCurrentMode(); // a new world, a new trebuchet
    EXPECT_EQ(3, trebuchet()->m_skinId);

    frontEnd().m_pRankScreen->equipSkin(3);
    EXPECT_EQ(0, trebuchet()->m_skinId);
    EXPECT_EQ(0, m_pPlayerInfo->getCurrentSkin());
}

} // namespace
