// The play mode as the player reaches it: a castle entered through the game stage, taps on the
// world and the HUD through the stage's touch entry, frame by frame.
#include "game/flow/InteractionModePlay.h"

#include "game/flow/InteractionModeFrontEnd.h"
#include "game/world/Character.h"
#include "game/world/Game.h"
#include "game/world/PieceSet.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"
#include "support/GameStageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

// Two kings standing on the ground, outside any campaign.
const char* const s_twoKings = "1~c_k:150,392@0|c_k:250,392@0|";

// Every test starts inside a castle entered without a campaign, in the intro view, with two kings
// alive and medal limits of one, two and three shots. The play and hud pointers are borrowed from
// the stage, so they are of use only while it exists.
class InteractionModePlayTest : public WeftTest::GameStageTest
{
protected:
    void SetUp() override
    {
        GameStageTest::SetUp();
        createStage();
        castle = new LevelInfo("castle");
        // The level's data and limits are filled in before playLevel, since entering the castle is
        // what reads them.
        castle->m_levelData = s_twoKings;
        castle->m_shotsForGold = 1;
        castle->m_shotsForSilver = 2;
        castle->m_shotsForBronze = 3;
        stage().playLevel(castle);
        play = stage().getInteractionModePlay();
        hud = play->getHUD();
        step(16);
    }
    void TearDown() override
    {
        // This fixture's reference to the castle is dropped first, so the base tear-down runs
        // without it.
        castle = nullptr;
        GameStageTest::TearDown();
    }

    Trebuchet& trebuchet() { return *World::getInstance()->getTrebuchet(); }
    PieceSet& pieces() { return *World::getInstance()->getPieceSet(); }
    // Over the world, away from the HUD's panels.
    void tapWorld() { touches().tap(Vector2f(0, -150)); }
    void killAll()
    {
        // The count is read again on each turn and the index only climbs, so all characters are
        // reached only as long as die() leaves them in the set.
        for (int i = 0; i < pieces().getCharacterCount(); ++i)
            pieces().getCharacter(i, nullptr)->die(false);
    }
    // Plays, after the intro tap, through arming and a tapped release.
    void fireOnce()
    {
        // In the intro view a tap does nothing but leave it, so one tap is spent here before the
        // trebuchet can be worked.
        if (play->isIntroView())
            tapWorld();
        // After an earlier shot the trebuchet stands released, and a tap is needed to reload it
        // before it can be armed.
        if (trebuchet().m_state != Trebuchet::TREBUCHET_READY)
            tapWorld();
        tapWorld();
        // Ten frames are well short of the 72 after which the swing releases by itself, so the
        // next tap is what fires the shot.
        step(10);
        tapWorld();
    }
    // A voice was taken from the sound's pool (the castle's manifest makes the pools beforehand).
    bool played(const char* sound)
    {
        const AudioSystem::Buffer* buffer = audio().findBuffer(sound);
        if (!buffer)
            return false;
        const auto& voices = buffer->getSounds();
        return std::any_of(voices.begin(), voices.end(), [](const AudioSystem::Sound* voice) { return voice; });
    }

    LevelInfo::Ptr castle;
    InteractionModePlay* play = nullptr;
    HUDGame* hud = nullptr;
};

TEST_F(InteractionModePlayTest, EnteringSetsTheCounterTheCameraAndTheTutorialsUp)
{
    EXPECT_TRUE(play->isIntroView());
    EXPECT_EQ(play->getShots(), 0);
    EXPECT_FALSE(World::getInstance()->isPaused());
    Game* game = Game::getInstance();
    for (int i = 0; i < 3; ++i)
    {
        // The hints already hang under the game but stay hidden, because the fixture enters the
        // castle without starting a campaign.
        ASSERT_NE(play->getTutorial(i), nullptr);
        EXPECT_EQ(play->getTutorial(i)->getParent(), game);
        EXPECT_FALSE(play->getTutorial(i)->m_isVisible);
    }
    EXPECT_FLOAT_EQ(game->m_pCamera->m_zoomRatio, play->computeZoom());
}

TEST_F(InteractionModePlayTest, TheFirstWorldTapOnlyLeavesTheIntroView)
{
    ASSERT_EQ(trebuchet().m_state, Trebuchet::TREBUCHET_READY);
    tapWorld();
    EXPECT_FALSE(play->isIntroView());
    // Had the same tap also reached the trebuchet, it would be swinging by now.
    EXPECT_EQ(trebuchet().m_state, Trebuchet::TREBUCHET_READY);
    EXPECT_EQ(Game::getInstance()->m_pCamera->getTargetLocation(), Vector2f(250, 330));
}

TEST_F(InteractionModePlayTest, ArmingReleasesByItselfAfterTwoPointFourSecondsAndCountsTheShot)
{
    tapWorld();
    tapWorld();
    EXPECT_EQ(trebuchet().m_state, Trebuchet::TREBUCHET_SWINGING);
    // At 30 frames a second, 2.4 seconds are 72 frames: 71 leave the shot uncounted, and the two
    // frames that follow step across the limit.
    step(71);
    EXPECT_EQ(play->getShots(), 0);
    step(2);
    EXPECT_EQ(play->getShots(), 1);
    EXPECT_EQ(trebuchet().m_state, Trebuchet::TREBUCHET_RELEASED);
    EXPECT_EQ(dynamic_cast<TextField*>(find(hud, "panelGameHost/panelGame/shotsTaken"))->m_text, "1 SHOT");
}

TEST_F(InteractionModePlayTest, ATapWhileSwingingReleasesAndCancelsTheTimer)
{
    tapWorld();
    tapWorld();
    step(10);
    tapWorld();
    EXPECT_EQ(play->getShots(), 1);
    // Together with the ten frames before the tap this makes 90, past the 72 of the automatic
    // release, so a timer left running would have raised the count to two.
    step(80);
    EXPECT_EQ(play->getShots(), 1);
    // Released: the next tap reloads.
    tapWorld();
    EXPECT_EQ(trebuchet().m_state, Trebuchet::TREBUCHET_READY);
}

TEST_F(InteractionModePlayTest, AWorldTapWithTheMetaPanelOpenOnlyClosesIt)
{
    tapWorld();
    // Both panels are put by hand into the state of an open meta panel: the meta panel shown and
    // the game panel out of the way. One tap must then undo both.
    hud->showMeta(true);
    hud->hideGamePanel(true);
    tapWorld();
    EXPECT_TRUE(hud->getMetaHost()->isMinimizing());
    EXPECT_TRUE(hud->getPanelGameHost()->isRestoring());
    EXPECT_EQ(trebuchet().m_state, Trebuchet::TREBUCHET_READY);
}

TEST_F(InteractionModePlayTest, AWorldTapWithThePaletteOpenOnlyClosesIt)
{
    tapWorld();
    // The selector is tapped through its handler, so the only touch at the stage is the world tap
    // under test.
    hud->getPanelGame()->getAmmoSelector()->onTapped();
    ASSERT_TRUE(hud->getPanelGame()->isAmmoPaletteOpen());
    tapWorld();
    EXPECT_FALSE(hud->getPanelGame()->isAmmoPaletteOpen());
    EXPECT_EQ(trebuchet().m_state, Trebuchet::TREBUCHET_READY);
}

TEST_F(InteractionModePlayTest, WhileABlackHoleRagesAFiredTrebuchetIsNotReloaded)
{
    // The test needs a released trebuchet, the state in which a world tap would otherwise reload.
    fireOnce();
    World::getInstance()->addActiveBlackHole();
    // The panel follows the black hole during the frame update, so a frame must pass after adding
    // it, and again after removing it.
    step();
    EXPECT_TRUE(hud->getPanelGameHost()->isMinimizing());
    tapWorld();
    EXPECT_EQ(trebuchet().m_state, Trebuchet::TREBUCHET_RELEASED);
    World::getInstance()->removeActiveBlackHole();
    step();
    EXPECT_TRUE(hud->getPanelGameHost()->isRestoring());
}

TEST_F(InteractionModePlayTest, VictoryComesTwoSecondsAfterTheLastDeathWithTheWinHorn)
{
    fireOnce();
    killAll();
    // The win is noticed in this frame, and the two-second wait of 60 frames runs from about here.
    // The 58 frames below stay inside it and the three after them pass its end.
    step();
    EXPECT_TRUE(play->hasWon());
    EXPECT_FALSE(hud->getVictoryScreenHost()->isRestoring());
    step(58);
    EXPECT_FALSE(played("WinHorn"));
    step(3);
    EXPECT_TRUE(played("WinHorn"));
    EXPECT_FALSE(played("EndHorn"));
    EXPECT_TRUE(hud->getVictoryScreenHost()->isRestoring());
    EXPECT_EQ(PlayerInfo::getInstance()->getMinShotsCrushed(castle), -1); // not a campaign castle
}

TEST_F(InteractionModePlayTest, TheTutorialHintsGoWhenTheCastleFalls)
{
    // SetUp entered the castle without a campaign, where no hints show, so a campaign is started
    // and the castle entered again.
    stage().startNewCampaign();
    stage().playLevel(castle);
    step(16);
    fireOnce(); // leaves the intro view: "Tap to reload" is up until the next reload
    ASSERT_TRUE(play->getTutorial(2)->m_isVisible);
    killAll();
    step();
    ASSERT_TRUE(play->hasWon());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(play->getTutorial(i)->m_isVisible) << i;
}

TEST_F(InteractionModePlayTest, ShotsBeyondTheBronzeLimitSoundTheEndHorn)
{
    // One shot above the bronze limit of three, written straight into the counter instead of
    // firing four times.
    play->m_nShots = 4;
    killAll();
    // One frame to notice the win and the 60 of the pause, with one to spare.
    step(62);
    EXPECT_TRUE(played("EndHorn"));
    EXPECT_FALSE(played("WinHorn"));
}

TEST_F(InteractionModePlayTest, ACastleWithoutCharactersIsNeverWon)
{
    // This level lists a single piece and no king. With zero characters, a bare test that none is
    // left alive would hold at once, and the castle would count as won on entry.
    castle->m_levelData = "1~w_w:150,364@0|";
    stage().playLevel(castle);
    step(90);
    EXPECT_FALSE(stage().getInteractionModePlay()->hasWon());
}

TEST_F(InteractionModePlayTest, ARestartDuringThePauseRecordsNothing)
{
    killAll();
    step();
    ASSERT_TRUE(play->hasWon());
    // The restart falls inside the two-second pause. The 90 frames below outlast it, so a
    // completion still scheduled from the old round would sound the horn.
    stage().restartCurrentMode();
    step(90);
    EXPECT_FALSE(played("WinHorn"));
    EXPECT_FALSE(play->hasWon());
    EXPECT_TRUE(hud->getVictoryScreenHost()->isMinimized());
}

TEST_F(InteractionModePlayTest, TheResultIsRecordedOnceEvenWhenCompletionComesTwice)
{
    killAll();
    step(62);
    ASSERT_TRUE(played("WinHorn"));
    // The screen is put away first, so that a second completion showing it again could be told
    // from the first.
    hud->hideVictoryScreen();
    Event again(Event::Scheduled);
    // The handler is called directly, standing in for a scheduled event that arrives twice.
    play->onLevelCompleted(again);
    EXPECT_TRUE(hud->getVictoryScreenHost()->isMinimized());
    EXPECT_FALSE(hud->getVictoryScreenHost()->isRestoring());
}

TEST_F(InteractionModePlayTest, RestartKeepsTheTargetsAndHidesTheTutorials)
{
    stage().startNewCampaign();
    stage().playLevel(castle);
    EXPECT_TRUE(play->getTutorial(0)->m_isVisible);
    stage().restartCurrentMode();
    EXPECT_FALSE(play->getTutorial(0)->m_isVisible);
    EXPECT_FALSE(play->getTutorial(1)->m_isVisible);
    // The bronze target is still the castle's own three after the restart, so the HUD has not lost
    // the limits set on entry.
    EXPECT_EQ(dynamic_cast<TextField*>(find(hud, "panelGameHost/panelGame/targetBronze"))->m_text, "3");
    EXPECT_FALSE(hud->isPopupOpen());
}

} // namespace
