// The play HUD as the player reaches it: a castle entered through the game stage, touches at
// named display objects through the stage's touch entry.
#include "game/ui/HUDGame.h"

#include "engine/display/TextField.h"
#include "game/flow/InteractionModeFrontEnd.h"
#include "game/flow/InteractionModePlay.h"
#include "game/world/World.h"
#include "support/GameStageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

// A castle of one king standing on the ground, outside any campaign.
const char* const s_oneKing = "1~c_k:150,392@0|";

// Each test starts inside a castle that was really entered through the stage, so taps, medal
// limits and the world behave as in play. The mode and the HUD are held as raw pointers taken from
// the stage, while the castle is held by a counted pointer.
class HUDGameTest : public WeftTest::GameStageTest
{
protected:
    void SetUp() override
    {
        GameStageTest::SetUp();
        createStage();
        castle = new LevelInfo("castle");
        castle->m_levelData = s_oneKing;
        // The three limits are the highest shot counts that still earn a medal: 1 or 2 shots give
        // gold, 3 gives silver, 4 or 5 give bronze, and 6 gives nothing.
        castle->m_shotsForGold = 2;
        castle->m_shotsForSilver = 3;
        castle->m_shotsForBronze = 5;
        stage().playLevel(castle);
        play = stage().getInteractionModePlay();
        hud = play->getHUD();
        step(16); // shown, splash gone
    }
    void TearDown() override
    {
        // The raw pointers and the castle are let go before the base class tears down, so the
        // fixture holds nothing that belongs to the stage by then.
        hud = nullptr;
        play = nullptr;
        castle = nullptr;
        GameStageTest::TearDown();
    }

    DisplayObject& at(const std::string& path)
    {
        // A wrong path is reported as a failure with its name, but the HUD itself is returned so
        // that a reference always exists. The helpers below cast that reference, so an object of
        // the wrong type ends the test with std::bad_cast.
        DisplayObject* object = find(hud, path);
        EXPECT_NE(object, nullptr) << path;
        return object ? *object : *hud;
    }
    std::string text(const std::string& path) { return dynamic_cast<TextField&>(at(path)).m_text; }
    std::string texture(const std::string& path)
    {
        // A sprite without a texture yields an empty name, so a comparison fails normally instead
        // of following a null pointer.
        Texture* t = dynamic_cast<Sprite&>(at(path)).getTexture();
        return t ? t->getName() : "";
    }

    LevelInfo::Ptr castle;
    InteractionModePlay* play = nullptr;
    HUDGame* hud = nullptr;
};

TEST_F(HUDGameTest, ChildrenOfTheHUDInTheirDrawingOrder)
{
    const std::vector<std::string> expected{"popupHost",         "buttonReset",     "panelGameHost",
                                            "victoryScreenHost", "panelRankScreen", "meta-host"};
    std::vector<std::string> names;
    for (const DisplayObject::Ptr& child : hud->getChildren())
        names.push_back(child->getName());
    EXPECT_EQ(names, expected);
    // The last child is drawn on top, so the HUD has to stay behind every other child of the stage
    // in this list to cover the castle.
    EXPECT_EQ(stage().getChildAt(stage().getNumChildren() - 1), hud);
    EXPECT_TRUE(hud->m_isVisible);
    EXPECT_TRUE(hud->getPanelGameHost()->isRestored());
    EXPECT_TRUE(hud->getVictoryScreenHost()->isMinimized());
    ASSERT_NE(find(hud, "meta-host/meta/rank"), nullptr);
    // The rank button takes the second row of the meta panel: the first row is at -70 and rows are
    // 47 apart, which gives -23.
    EXPECT_EQ(find(hud, "meta-host/meta/rank")->m_position, Vector2f(7, -23));
}

TEST_F(HUDGameTest, GamePanelRestsOnTheBottomEdgeAndTheResetButtonInTheCorner)
{
    const float height = hud->getPanelGame()->getTextureWindowSize().y;
    ASSERT_GT(height, 0.0f);
    // The origin is the centre of the 1024 by 768 design screen and y grows downwards, so the
    // bottom edge is at 384. A panel 100 high would rest at 334 and, hidden, at 434, where its
    // upper edge just touches the screen edge.
    EXPECT_EQ(hud->getPanelGame()->m_position, Vector2f(0, 384 - height / 2));
    // The button's centre is 32 units in from the left and bottom edges, at (-480, 352).
    EXPECT_EQ(hud->getButtonReset()->m_position, Vector2f(32 - 512, 384 - 32));
    hud->hideGamePanel(true);
    EXPECT_EQ(hud->getPanelGame()->m_position, Vector2f(0, 384 + height / 2));
}

TEST_F(HUDGameTest, VictoryScreenShowsTheMedalOrOffersAReplay)
{
    struct Case
    {
        int shots;
        const char* screen;
        const char* medal; // "" for the mediocre screen
        const char* text;
        Vector2f continuePosition;
    };
    // The limits are inclusive: 2, 3 and 5 shots still earn gold, silver and bronze, and 6 is the
    // first count without a medal. Only a count of 1 takes the singular SHOT. Without a medal the
    // continue button moves from x 0 to 59, because the replay button is shown as well.
    const Case cases[] = {
        {1, "VictoryScreen_full.png", "medalGold_large.png", "CASTLE CRUSHED IN 1 SHOT", Vector2f(0, 41)},
        {2, "VictoryScreen_full.png", "medalGold_large.png", "CASTLE CRUSHED IN 2 SHOTS", Vector2f(0, 41)},
        {3, "VictoryScreen_full.png", "medalSilver_large.png", "CASTLE CRUSHED IN 3 SHOTS", Vector2f(0, 41)},
        {5, "VictoryScreen_full.png", "medalBronze_large.png", "CASTLE CRUSHED IN 5 SHOTS", Vector2f(0, 41)},
        {6, "VictoryScreen_mediocre.png", "", "", Vector2f(59, 41)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shots);
        // A screen that is already up ignores another show call, so each case has to hide it first
        // or it would still see the result of the case before.
        hud->hideVictoryScreen();
        hud->showVictoryScreen(c.shots, castle);
        EXPECT_EQ(texture("victoryScreenHost/victoryScreen"), c.screen);
        const bool medal = *c.medal != '\0';
        EXPECT_EQ(at("victoryScreenHost/victoryScreen/medal").m_isVisible, medal);
        EXPECT_EQ(at("victoryScreenHost/victoryScreen/shotsCrushed").m_isVisible, medal);
        EXPECT_EQ(at("victoryScreenHost/victoryScreen/reset").m_isVisible, !medal);
        EXPECT_TRUE(at("victoryScreenHost/victoryScreen/continue").m_isVisible);
        EXPECT_EQ(at("victoryScreenHost/victoryScreen/continue").m_position, c.continuePosition);
        if (medal)
        {
            EXPECT_EQ(texture("victoryScreenHost/victoryScreen/medal"), c.medal);
            EXPECT_EQ(text("victoryScreenHost/victoryScreen/shotsCrushed"), c.text);
        }
    }
}

TEST_F(HUDGameTest, VictoryScreenFadesInToEightyPercentAndASecondCallChangesNothing)
{
    hud->showVictoryScreen(1, castle);
    // Six frames leave the fade unfinished, so the next call arrives in the middle of it. Its 6
    // shots would bring the mediocre screen if it were not ignored.
    step(6);
    hud->showVictoryScreen(6, castle);
    EXPECT_EQ(texture("victoryScreenHost/victoryScreen"), "VictoryScreen_full.png");
    step(7);
    EXPECT_TRUE(hud->getVictoryScreenHost()->isRestored());
    // Each of the four bytes is 0xCC, or 204 of 255, which is 80 percent. Alpha is scaled together
    // with the colours.
    EXPECT_EQ(hud->getVictoryScreen()->m_color.value, 0xCCCCCCCCu);
    // The third call comes after the fade has ended and is ignored just the same, so the text
    // still speaks of 1 shot.
    hud->showVictoryScreen(6, castle);
    EXPECT_EQ(text("victoryScreenHost/victoryScreen/shotsCrushed"), "CASTLE CRUSHED IN 1 SHOT");
}

TEST_F(HUDGameTest, ContinueLeavesForTheMenusAndReplayRestartsTheCastle)
{
    hud->showVictoryScreen(6, castle);
    step(13);
    // The count is set by hand so that the zero read after the tap can only come from entering the
    // castle again.
    play->m_nShots = 6;
    touches().tap(at("victoryScreenHost/victoryScreen/reset"));
    EXPECT_EQ(stage().getCurrentMode(), static_cast<InteractionMode*>(play));
    EXPECT_NE(World::getInstance(), nullptr);
    EXPECT_EQ(play->getShots(), 0); // entered again
    step(13);
    EXPECT_TRUE(hud->getVictoryScreenHost()->isMinimized());

    // With 1 shot the screen offers no replay, so this part covers the way out through the
    // continue button.
    hud->showVictoryScreen(1, castle);
    step(13);
    touches().tap(at("victoryScreenHost/victoryScreen/continue"));
    EXPECT_EQ(stage().getCurrentMode(), static_cast<InteractionMode*>(stage().getInteractionModeFrontEnd()));
}

TEST_F(HUDGameTest, GamePanelCountsShotsAndKillsAndMarksMedalsOutOfReach)
{
    HUDPanelGame& panel = *hud->getPanelGame();
    // These first values come from the castle: no shots yet, its single king as the total, and its
    // gold limit of 2. The overlay is hidden because the castle has targets.
    EXPECT_EQ(text("panelGameHost/panelGame/shotsTaken"), "0 SHOTS");
    EXPECT_EQ(text("panelGameHost/panelGame/charactersKilledDisplay"), "0/1 KILLED");
    EXPECT_FALSE(at("panelGameHost/panelGame/orvelGamesOverlay").m_isVisible);
    EXPECT_EQ(text("panelGameHost/panelGame/targetGold"), "2");

    panel.setTargets(3, 5, 8);
    struct Marks
    {
        int shots;
        bool gold, silver, bronze;
        const char* text;
    };
    // A medal is marked only when the shots exceed its target. With targets 3, 5 and 8, the third
    // shot still allows gold and the fourth does not; silver goes by the sixth shot and bronze by
    // the ninth.
    const Marks marks[] = {{1, false, false, false, "1 SHOT"},
                           {3, false, false, false, "3 SHOTS"},
                           {4, true, false, false, "4 SHOTS"},
                           {6, true, true, false, "6 SHOTS"},
                           {9, true, true, true, "9 SHOTS"}};
    for (const Marks& m : marks)
    {
        panel.setShots(m.shots);
        EXPECT_EQ(text("panelGameHost/panelGame/shotsTaken"), m.text);
        EXPECT_EQ(at("panelGameHost/panelGame/unavailableGold").m_isVisible, m.gold) << m.shots;
        EXPECT_EQ(at("panelGameHost/panelGame/unavailableSilver").m_isVisible, m.silver) << m.shots;
        EXPECT_EQ(at("panelGameHost/panelGame/unavailableBronze").m_isVisible, m.bronze) << m.shots;
    }
}

TEST_F(HUDGameTest, KilledTextIsWrittenOnlyWhenANumberChangesAndKeptWithoutAWorld)
{
    HUDPanelGame& panel = *hud->getPanelGame();
    TextField& killed = dynamic_cast<TextField&>(at("panelGameHost/panelGame/charactersKilledDisplay"));
    // Foreign text makes a needless write visible. The castle's numbers stay at 0 of 1 during the
    // step, so the text must survive it.
    killed.m_text = "scribbled";
    step();
    EXPECT_EQ(killed.m_text, "scribbled");
    // The total comes first and the killed count second. Here only the total changes, from 1 to 4,
    // and that alone is enough for a new text.
    panel.setKilled(4, 0);
    EXPECT_EQ(killed.m_text, "0/4 KILLED");
    panel.setKilled(4, 2);
    EXPECT_EQ(killed.m_text, "2/4 KILLED");

    stage().showFrontEnd(false);
    step(10); // the view and its world are gone
    ASSERT_EQ(World::getInstance(), nullptr);
    // With no world to count from, the update has to leave the last numbers standing instead of
    // clearing them.
    panel.setKilled(4, 3);
    panel.update();
    EXPECT_EQ(killed.m_text, "3/4 KILLED");
}

TEST_F(HUDGameTest, APanelWithoutTargetsMarksEveryMedalFromTheFirstShot)
{
    // This panel is built directly and never receives targets, unlike the one in play, so its
    // overlay stays visible and its gold target is blank.
    HUDPanelGame::Ptr fresh(new HUDPanelGame(hud, "fresh"));
    EXPECT_TRUE(fresh->m_pOrvelGamesOverlay->m_isVisible);
    EXPECT_EQ(fresh->m_pTargetGold->m_text, "");
    fresh->setShots(1);
    EXPECT_TRUE(fresh->m_pUnavailableGold->m_isVisible);
    EXPECT_TRUE(fresh->m_pUnavailableSilver->m_isVisible);
    EXPECT_TRUE(fresh->m_pUnavailableBronze->m_isVisible);
}

TEST_F(HUDGameTest, OpeningTheMetaPanelClosesThePaletteAndSlidesTheGamePanelAway)
{
    touches().tap(at("panelGameHost/panelGame/ammoSelector"));
    ASSERT_TRUE(hud->getPanelGame()->isAmmoPaletteOpen());
    touches().tap(at("meta-host/meta/hide-show"));
    // The palette closes within the tap itself, while the game panel only begins its slide and
    // needs the following eight frames to finish.
    EXPECT_FALSE(hud->getPanelGame()->isAmmoPaletteOpen());
    EXPECT_TRUE(hud->getPanelGameHost()->isMinimizing());
    step(8);
    EXPECT_TRUE(hud->isMetaShown());
    EXPECT_TRUE(hud->getPanelGameHost()->isMinimized());
    touches().tap(at("meta-host/meta/hide-show"));
    EXPECT_TRUE(hud->getPanelGameHost()->isRestoring());
    step(8);
    EXPECT_FALSE(hud->isMetaShown());
    EXPECT_TRUE(hud->getPanelGameHost()->isRestored());
}

TEST_F(HUDGameTest, RanksOpensTheRankScreenAndBackBringsTheGamePanelBackAtOnce)
{
    hud->showMeta(true);
    touches().tap(at("meta-host/meta/rank"));
    EXPECT_TRUE(hud->getRankScreenHost()->m_isVisible);
    EXPECT_TRUE(hud->getRankScreenHost()->isRestored());
    EXPECT_FALSE(hud->getMetaHost()->m_isVisible);
    EXPECT_TRUE(hud->getMetaHost()->isMinimized());
    // The game panel is put away by hand first, so finding it restored after the back button
    // proves that the button did it. No frame is stepped, which shows that the return is
    // immediate.
    hud->hideGamePanel(true);
    touches().tap(at("panelRankScreen/rankScreen/back"));
    EXPECT_FALSE(hud->getRankScreenHost()->m_isVisible);
    EXPECT_TRUE(hud->getMetaHost()->m_isVisible);
    EXPECT_TRUE(hud->getPanelGameHost()->isRestored());
    EXPECT_FALSE(hud->isMetaShown());
}

TEST_F(HUDGameTest, RanksDoesNothingOnceTheCastleIsCrushed)
{
    // The win is set directly, without playing the castle to its end. The stage's own call must
    // then refuse to open the rank screen.
    play->m_hasWon = true;
    stage().showRankScreen();
    EXPECT_FALSE(hud->getRankScreenHost()->m_isVisible);
}

TEST_F(HUDGameTest, MainMenuConfirmedLeavesTheCastleForTheMenus)
{
    hud->showMeta(true);
    touches().tap(at("meta-host/meta/mainMenu"));
    // The popup gets eight frames to arrive before its button is tapped.
    step(8);
    touches().tap(at("popupHost/popup/Yes"));
    EXPECT_EQ(stage().getCurrentMode(), static_cast<InteractionMode*>(stage().getInteractionModeFrontEnd()));
    // No frame has passed since the tap, so the popup may still count as open, but only if it is
    // already on its way out.
    EXPECT_FALSE(hud->isPopupOpen() && !hud->getPopupHost()->isMinimizing());
}

} // namespace
