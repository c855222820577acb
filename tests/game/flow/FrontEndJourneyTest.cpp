/*
 * Plays the game stage the way a player would, with touches on real buttons, and checks which
 * front-end state, interaction mode and castle come out of them. Buttons are found by their path
 * in the display list, so the tests depend on child names as much as on behaviour. The state is
 * read straight after a tap, and frames are stepped before the next one so that the transition can
 * play. Progress is written directly into the player record where winning a castle would take too
 * long.
 */
#include "game/flow/FrontEnd.h"
#include "game/flow/InteractionModeFrontEnd.h"
#include "game/flow/InteractionModePlay.h"
#include "game/flow/StageGVK.h"
#include "game/ui/HUDGame.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"

#include "support/GameStageFixture.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace Gravelkeep;
using namespace Weft;
using GravelkeepTest::stagePointOf;
using GravelkeepTest::textureOf;

namespace
{

// The game stage over the test campaign; touches enter through the stage's own
// touch entry, frame by frame, as the platform shell delivers them.
class FrontEndJourneyTest : public WeftTest::GameStageTest
{
protected:
    void SetUp() override
    {
        GameStageTest::SetUp();
        // The campaign goes in first, so the stage and its front end are created with it already
        // loaded.
        loadCampaign(GravelkeepTest::kTestCampaign);
        createStage();
        step(30);
    }

    void tap(DisplayObject* object) { GravelkeepTest::tapOn(object, touches(), stage()); }
    FrontEnd& frontEnd() { return *stage().m_pFrontEnd; }
    DisplayObject* menuButton(const std::string& name)
    {
        return find(frontEnd().m_pMainMenu, "main-container/" + name);
    }
    bool frontEndIsCurrent() { return stage().getCurrentMode() == stage().getInteractionModeFrontEnd(); }
    // Continent, area and castle indices count from zero: castle(0, 0, 1) is the second castle of
    // the first area, whose marker on the area map is named "1".
    LevelInfo* castle(size_t c, size_t a, size_t l)
    {
        return Universe::getInstance()->getContinent(c)->getArea(a)->getLevel(l);
    }
    // Records the win without playing, so a screen that is already built does not show it until it
    // is refreshed.
    void crush(size_t c, size_t a, size_t l, int shots)
    {
        PlayerInfo::getInstance()->recordCastleCrushed(castle(c, a, l), shots, false);
    }
    bool isCrushed(size_t c, size_t a, size_t l)
    {
        return PlayerInfo::getInstance()->isCastleCrushed(castle(c, a, l));
    }
    // From the menu's continue button to the first area's map of the first
    // continent.
    void openFirstArea()
    {
        frontEnd().show(true, false);
        // The carousel gets 300 frames to settle before its button is tapped; the page changes
        // after it need only 10 or 15.
        step(300);
        tap(frontEnd().m_pContinentScreen->m_pGoButton);
        step(15);
        tap(find(frontEnd().m_pRegionScreen, "placardContainer/Meadow"));
        step(10);
    }
};

// One round trip: main menu, letter, carousel, region, area, play, and then out again through each
// screen's back button.
TEST_F(FrontEndJourneyTest, FromNewGameThroughTheMapsToACastleAndBack)
{
    crush(1, 0, 0, 1); // earlier progress, wiped once the letter is accepted
    frontEnd().m_pMainMenu->updateContinueButton();
    ASSERT_TRUE(frontEndIsCurrent());

    tap(menuButton("newGame"));
    ASSERT_TRUE(frontEnd().isPopupOpen());
    step(10);
    tap(find(frontEnd().getPopup(), "Yes"));
    EXPECT_EQ(FrontEnd::FS_GoForth, frontEnd().getCurrentState());
    // Yes only opens the letter. The old progress is still there until the letter's own button is
    // tapped, so going back from the letter loses nothing.
    EXPECT_TRUE(isCrushed(1, 0, 0));
    // Raised when the new game is confirmed and lowered by the start of the first castle, as
    // checked further down.
    EXPECT_TRUE(stage().m_isFirstCastleOfNewCampaign);
    step(15);

    tap(find(frontEnd().m_pGoForth, "goForthButton"));
    EXPECT_EQ(FrontEnd::FS_ContinentScreen, frontEnd().getCurrentState());
    EXPECT_FALSE(isCrushed(1, 0, 0));
    step(300);

    tap(frontEnd().m_pContinentScreen->m_pGoButton);
    EXPECT_EQ(FrontEnd::FS_RegionScreen, frontEnd().getCurrentState());
    step(15);

    tap(find(frontEnd().m_pRegionScreen, "placardContainer/Meadow"));
    EXPECT_EQ(FrontEnd::FS_AreaScreen, frontEnd().getCurrentState());
    step(10);

    tap(find(frontEnd().m_pAreaScreen, "1"));
    step(8);
    EXPECT_EQ("Saltmarsh Gate", frontEnd().m_pAreaScreen->m_pCastleInfo->getCastleName());

    tap(frontEnd().m_pAreaScreen->m_pCastleInfo->m_pButtonPlay);
    EXPECT_EQ(stage().getCurrentMode(), stage().getInteractionModePlay());
    EXPECT_EQ(castle(0, 0, 1), stage().m_currentLevelBeingPlayed.get());
    // Play starts from the castle's own level data, so that text is also the first saved state.
    EXPECT_EQ(castle(0, 0, 1)->m_levelData, stage().getSavedLevelState());
    EXPECT_FALSE(stage().m_isFirstCastleOfNewCampaign);
    step(30);

    // Takes the place of a victory in play. The front end must then come back on the area map it
    // was left on, with this castle's marker redrawn.
    crush(0, 0, 1, 2);
    stage().showFrontEnd(false);
    step(30);
    ASSERT_TRUE(frontEndIsCurrent());
    EXPECT_EQ(FrontEnd::FS_AreaScreen, frontEnd().getCurrentState());
    EXPECT_EQ("campaignMap_castleCrushed.png", textureOf(find(frontEnd().m_pAreaScreen, "1")));

    tap(find(frontEnd().m_pAreaScreen, "back"));
    EXPECT_EQ(FrontEnd::FS_RegionScreen, frontEnd().getCurrentState());
    step(15);
    tap(find(frontEnd().m_pRegionScreen, "back"));
    EXPECT_EQ(FrontEnd::FS_ContinentScreen, frontEnd().getCurrentState());
    step(15);
    tap(find(frontEnd().m_pContinentScreen, "back"));
    EXPECT_EQ(FrontEnd::FS_MainMenu, frontEnd().getCurrentState());
    step(15);
    // With progress, continue leads straight to the carousel.
    tap(menuButton("continue"));
    EXPECT_EQ(FrontEnd::FS_ContinentScreen, frontEnd().getCurrentState());
}

// With nothing recorded there is nothing to wipe, so no question comes between the button and the
// letter.
TEST_F(FrontEndJourneyTest, NewGameWithoutProgressOpensTheLetterAtOnce)
{
    tap(menuButton("newGame"));
    EXPECT_FALSE(frontEnd().isPopupOpen());
    EXPECT_EQ(FrontEnd::FS_GoForth, frontEnd().getCurrentState());
    EXPECT_TRUE(stage().m_isFirstCastleOfNewCampaign);
}

// The rebuild falls between choosing a castle and starting it, so the choice has to outlive
// whatever the rebuild replaces.
TEST_F(FrontEndJourneyTest, PlayStartsTheCastleLastTappedAfterARebuild)
{
    openFirstArea();
    tap(find(frontEnd().m_pAreaScreen, "2"));
    step(8);
    frontEnd().m_pAreaScreen->rebuild();
    tap(frontEnd().m_pAreaScreen->m_pCastleInfo->m_pButtonPlay);
    EXPECT_EQ(castle(0, 0, 2), stage().m_currentLevelBeingPlayed.get());
}

// The panel was opened for castle 1 of area 0. After the switch to area 1 neither that castle nor
// the one with the same index in the new area may start.
TEST_F(FrontEndJourneyTest, PlayNeverStartsACastleOfAnotherArea)
{
    openFirstArea();
    tap(find(frontEnd().m_pAreaScreen, "1"));
    step(8);
    // Another area while the panel is still up: its play button starts nothing.
    frontEnd().m_pAreaScreen->setArea(Universe::getInstance()->getContinent(0)->getArea(1));
    tap(frontEnd().m_pAreaScreen->m_pCastleInfo->m_pButtonPlay);
    EXPECT_TRUE(frontEndIsCurrent());
    EXPECT_EQ(nullptr, stage().m_currentLevelBeingPlayed.get());
}

TEST_F(FrontEndJourneyTest, ACancelledTouchEndsACarouselDrag)
{
    frontEnd().show(true, false);
    step(300);
    ContinentScreen& carousel = *frontEnd().m_pContinentScreen;
    const Vector2f p = stagePointOf(find(carousel.m_placards[0], "front"));
    touches().begin(p);
    // A sideways move of 30 units is enough to turn the touch into a drag.
    touches().move(Vector2f(p.x + 30.0f, p.y));
    ASSERT_TRUE(carousel.m_isDragging);
    touches().cancel(Vector2f(p.x + 30.0f, p.y));
    EXPECT_FALSE(carousel.m_isDragging);
    // The drag listens for moves on the stage itself, so ending it has to remove that listener
    // too, or later touches would go on turning the carousel.
    EXPECT_FALSE(stage().hasEventListener(Event::TouchMove, carousel.m_pCallbackStageTouchMove));
}

TEST_F(FrontEndJourneyTest, PlaysMainMenuQuestionTakesOnlyItsOwnTapsAndYesGoesBackToTheAreaMap)
{
    openFirstArea();
    tap(find(frontEnd().m_pAreaScreen, "1"));
    step(8);
    tap(frontEnd().m_pAreaScreen->m_pCastleInfo->m_pButtonPlay);
    ASSERT_EQ(stage().getCurrentMode(), stage().getInteractionModePlay());
    step(30);
    HUDGame& hud = *stage().getInteractionModePlay()->getHUD();
    tap(find(&hud, "meta-host/meta/hide-show"));
    step(10);
    tap(find(&hud, "meta-host/meta/mainMenu"));
    step(10);
    ASSERT_TRUE(hud.isPopupOpen());
    EXPECT_EQ("MessageConfirmMainMenuGame.png", textureOf(find(hud.getPopup(), "decoration")));

    // Taps on the world behind the popup, enough to close the panel, leave the intro view and
    // start the swing, do none of it.
    Trebuchet* machine = World::getInstance()->getTrebuchet();
    ASSERT_NE(machine, nullptr);
    const Vector2f sky(-480.0f, -340.0f);
    DisplayObject* under = stage().getObjectUnderPoint(sky);
    // Guards the test itself: taps that landed on the popup would prove nothing about the world
    // behind it. Having no object at all under the point is fine.
    ASSERT_TRUE(!under || !under->isDescendantOf(hud.getPopupHost(), -1));
    const bool metaShown = hud.isMetaShown();
    for (int i = 0; i < 4; ++i)
    {
        touches().tap(sky);
        step(5);
    }
    EXPECT_EQ(machine->m_state, Trebuchet::TREBUCHET_READY);
    EXPECT_EQ(hud.isMetaShown(), metaShown);
    EXPECT_EQ(stage().getInteractionModePlay()->getShots(), 0);
    EXPECT_TRUE(hud.isPopupOpen());

    // Although the button is named mainMenu, Yes returns to the area map the castle was started
    // from.
    tap(find(hud.getPopup(), "Yes"));
    step(30);
    ASSERT_TRUE(frontEndIsCurrent());
    EXPECT_EQ(FrontEnd::FS_AreaScreen, frontEnd().getCurrentState());
}

// Back goes to the screen the rank screen was opened from; FrontEndTest.cpp checks the same from
// the area map.
TEST_F(FrontEndJourneyTest, TheMainMenusRankButtonOpensTheRankScreenAndItsBackReturns)
{
    tap(menuButton("rank"));
    EXPECT_EQ(FrontEnd::FS_RankScreen, frontEnd().getCurrentState());
    step(15);
    tap(find(frontEnd().m_pRankScreen, "back"));
    EXPECT_EQ(FrontEnd::FS_MainMenu, frontEnd().getCurrentState());
}

} // namespace
