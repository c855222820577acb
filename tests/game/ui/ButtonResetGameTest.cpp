// The play HUD's reset button: two taps through the stage restart the castle; any other touch
// folds the symbol back in.
#include "game/ui/ButtonResetGame.h"

#include "game/flow/InteractionModePlay.h"
#include "support/GameStageFixture.h"

#include <gtest/gtest.h>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

// The button is worked inside a running play mode, since a restart shows only in that mode's shot
// count. The play, hud and button pointers are borrowed from the stage, while the castle is held
// by reference.
class ButtonResetGameTest : public WeftTest::GameStageTest
{
protected:
    void SetUp() override
    {
        GameStageTest::SetUp();
        createStage();
        castle = new LevelInfo("castle");
        castle->m_levelData = "1~c_k:150,392@0|";
        stage().playLevel(castle);
        play = stage().getInteractionModePlay();
        hud = play->getHUD();
        button = hud->getButtonReset();
        step(16);
        // Marks the attempt: a restart enters the mode again and sets it back to 0.
        play->m_nShots = 3;
    }
    void TearDown() override
    {
        castle = nullptr;
        GameStageTest::TearDown();
    }

    // The core symbol, where the fold-out turns from.
    Vector2f onButton() { return button->localToGlobal(Vector2f(0, 0)); }
    // Far from the HUD: the middle of the screen, over the world.
    Vector2f elsewhere() const { return Vector2f(0, -100); }
    bool restarted() const { return play->getShots() == 0; }
    // The fold-out stands at 90 degrees when folded in and at 0 when fully out.
    float foldoutRotation() const { return button->m_pFlashHost->m_rotationDegrees; }

    LevelInfo::Ptr castle;
    InteractionModePlay* play = nullptr;
    HUDGame* hud = nullptr;
    ButtonResetGame* button = nullptr;
};

TEST_F(ButtonResetGameTest, StartsFoldedInAndDimmed)
{
    EXPECT_FALSE(button->isPresented());
    EXPECT_EQ(foldoutRotation(), 90.0f);
    EXPECT_EQ(button->m_pRotationHost->m_color.value, 0x77777777u);
    EXPECT_EQ(button->m_pFoldout->m_pivot, Vector2f(80, 0));
}

TEST_F(ButtonResetGameTest, FirstTapFoldsOutFlashingAndSlidesTheGamePanelAway)
{
    touches().tap(onButton());
    EXPECT_TRUE(hud->getPanelGameHost()->isMinimizing());
    // Four steps are enough for the 0.1 s fold-out. The button counts as presented only once that
    // has ended, not from the tap on.
    step(4);
    EXPECT_TRUE(button->isPresented());
    EXPECT_EQ(foldoutRotation(), 0.0f);
    EXPECT_EQ(button->m_pRotationHost->m_color.value, 0xFFFFFFFFu);
    EXPECT_TRUE(button->m_pFlashHost->isPlaying());
    // The flash starts from the folded-out state, so it gets some steps to move the colour away
    // from plain white.
    step(8);
    EXPECT_NE(button->m_pFoldout->m_color.value, 0xFFFFFFFFu); // flashing
    EXPECT_FALSE(restarted());
}

TEST_F(ButtonResetGameTest, ATapElsewhereFoldsItBackWithoutRestarting)
{
    touches().tap(onButton());
    step(4);
    touches().tap(elsewhere());
    EXPECT_TRUE(hud->getPanelGameHost()->isRestoring());
    // Five steps cover the 0.15 s fold-in.
    step(5);
    EXPECT_FALSE(button->isPresented());
    EXPECT_EQ(foldoutRotation(), 90.0f);
    EXPECT_FALSE(button->m_pFlashHost->isPlaying());
    EXPECT_FALSE(restarted());
}

TEST_F(ButtonResetGameTest, ASecondTapOnTheButtonRestartsThenFoldsIn)
{
    touches().tap(onButton());
    step(4);
    touches().tap(onButton());
    // The restart comes with the tap itself, before any step; the folding follows afterwards.
    EXPECT_TRUE(restarted());
    step(5);
    EXPECT_FALSE(button->isPresented());
    // Waiting for a first tap again, once.
    EXPECT_TRUE(button->hasEventListener(Event::Tapped, button->m_pCallbackTappedFirst));
    // A listener left over from the second-tap stage, or a first-tap one added twice, would raise
    // this count and make one later tap act more than once.
    EXPECT_EQ(button->getListenerCount(), 1u);
    // The stage listeners serve only while the symbol is out. Left in place, they would go on
    // reacting to touches anywhere in the game.
    EXPECT_FALSE(stage().hasEventListener(Event::TouchBegin, button->m_pCallbackTouchBeginAnywhere));
    EXPECT_FALSE(stage().hasEventListener(Event::TouchEnd, button->m_pCallbackTouchEndAnywhere));
}

TEST_F(ButtonResetGameTest, ASecondTouchThatLeavesTheButtonOnlyFoldsIn)
{
    touches().tap(onButton());
    step(4);
    // The touch begins on the button but ends away from it. Restarting takes both ends on the
    // button, so this one merely folds the symbol in.
    touches().begin(onButton());
    touches().move(elsewhere());
    touches().end(elsewhere());
    EXPECT_FALSE(restarted());
    step(5);
    EXPECT_FALSE(button->isPresented());
}

TEST_F(ButtonResetGameTest, ATapElsewhereWhileItStillFoldsOutFoldsItIn)
{
    touches().tap(onButton());
    step(1); // the 0.1 s fold-out is still running
    ASSERT_FALSE(button->isPresented());
    // This touch arrives before the button is presented and must not be lost. Eight steps leave
    // time for the rest of the fold-out and the whole fold-in, and for the game panel to return.
    touches().tap(elsewhere());
    step(8);
    EXPECT_FALSE(button->isPresented());
    EXPECT_EQ(foldoutRotation(), 90.0f);
    EXPECT_TRUE(hud->getPanelGameHost()->isRestored());
}

TEST_F(ButtonResetGameTest, AFirstTapWhileItStillFoldsInFoldsItOutAgain)
{
    touches().tap(onButton());
    step(4);
    touches().tap(elsewhere());
    step(1); // the 0.15 s fold-in is still running
    touches().tap(onButton());
    step(8);
    EXPECT_TRUE(button->isPresented());
    // The interrupted fold-in must leave the button fully armed, so the next tap counts as the
    // second one and restarts.
    touches().tap(onButton());
    EXPECT_TRUE(restarted());
}

} // namespace
