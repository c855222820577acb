/*
 * Checks the front end as a state machine: a table of transitions says, for each pair of states,
 * which screen hosts to restore or minimize, how fast, and what to refresh first. One test turns
 * the whole table into short texts and compares it cell by cell; the others enter states by
 * gotoState, by show or by taps and look at the hosts, the sounds played and the player's
 * progress. Screens live inside hosts that shrink and grow them, and some are built only on first
 * entry, so a screen pointer may be null until its state has been visited. Taps on the region and
 * area placards open hosts that the table itself does not move.
 */
#include "game/flow/FrontEnd.h"

#include "engine/display/TextField.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace Gravelkeep;
using namespace Weft;

namespace
{

class FrontEndStateTest : public GravelkeepTest::FrontEndTest
{
protected:
    // Gives a host the two-letter code used in the expected table. A host that is not listed
    // becomes "?", so a step on the wrong host shows up as a readable difference in the texts.
    std::string hostName(const HUDPanelContainer* host)
    {
        const std::pair<const HUDPanelContainer*, const char*> names[] = {
            {frontEnd().m_pGoForthHost, "GF"},
            {frontEnd().m_pContinentScreenHost, "CS"},
            {frontEnd().m_pRegionScreenHost, "RG"},
            {frontEnd().m_pAreaScreenHost, "AR"},
            {frontEnd().m_pContinentRewardScreenHost, "RW"},
            {frontEnd().m_pRankScreenHost, "RK"}};
        for (const auto& entry : names)
            if (entry.first == host)
                return entry.second;
        return "?";
    }
    // "C; restore CS 0.2; GF after CS": the callback, then each step; 0.4f marks the
    // single-precision 0.4 widened to double.
    std::string describe(const FrontEnd::Transition& cell)
    {
        std::ostringstream out;
        // Stays empty until something has been written, so the first item has no separator in
        // front of it.
        const char* separator = "";
        if (cell.callback == &FrontEnd::updateContinentScreen)
            out << "C", separator = "; ";
        else if (cell.callback == &FrontEnd::updateRegionScreen)
            out << "R", separator = "; ";
        else if (cell.callback == &FrontEnd::updateMainMenu)
            out << "M", separator = "; ";
        else if (cell.callback)
            out << "?", separator = "; ";
        for (const FrontEnd::TransitionStep& step : cell.steps)
        {
            out << separator;
            separator = "; ";
            // A step with a second host is a wait: the first host leaves when the other has
            // finished its own transition. Its time and direction are printed only when they
            // differ from zero seconds and no minimize, which keeps the usual case down to "GF
            // after CS".
            if (step.other)
            {
                out << hostName(step.host) << " after " << hostName(step.other);
                if (step.seconds != 0.0 || step.minimize)
                    out << " (" << step.seconds << (step.minimize ? " minimize)" : ")");
                continue;
            }
            out << (step.minimize ? "minimize " : "restore ") << hostName(step.host) << " ";
            // 0.4f widened to double is about 0.400000006 and not equal to 0.4, yet the stream's
            // six digits would print both as 0.4. Spelling it out keeps the two kinds of cell
            // apart in the expected texts.
            if (step.seconds == static_cast<double>(0.4f))
                out << "0.4f";
            else
                out << step.seconds;
        }
        // The page sound is the normal case, so only its absence is written. A cell with no
        // callback, no steps and the sound on therefore gives an empty text, just what the table
        // test expects of an unlisted pair.
        if (!cell.playPageTurn)
            out << separator << "silent";
        return out.str();
    }
    DisplayObject* letter(const std::string& name) { return find(frontEnd().m_pGoForth, name); }
    DisplayObject* rankButtonOf(DisplayObject* screen) { return find(screen, "rank"); }
    // Opens the carousel from the menu and lets it settle.
    void openCarousel()
    {
        frontEnd().show(true, false);
        step(300);
    }
    // Once the carousel has settled, the first continent is in front, so the go button opens that
    // continent's region screen.
    void openRegion()
    {
        openCarousel();
        tap(frontEnd().m_pContinentScreen->m_pGoButton);
        step(15);
    }
    void openArea(const std::string& name)
    {
        openRegion();
        // Placards carry the name of their area, so the area's name is enough to find the one to
        // tap.
        tap(find(frontEnd().m_pRegionScreen, "placardContainer/" + name));
        step(10);
    }
};

TEST_F(FrontEndStateTest, EveryCellOfTheTransitionTable)
{
    // Keys are {from, to} as state numbers, and the hosts in the cells show which is which: 0 main
    // menu, 1 letter, 2 carousel, 3 region, 4 area, 5 reward, 6 rank. {1, 2} reads: refresh the
    // carousel, restore it in 0.2 seconds, and let the letter go once it is in.
    const std::map<std::pair<int, int>, std::string> expected = {
        {{0, 1}, "restore GF 0.4"},
        {{1, 0}, "minimize GF 0.2"},
        {{0, 2}, "C; restore CS 0.4"},
        {{2, 0}, "minimize CS 0.4"},
        {{1, 2}, "C; restore CS 0.2; GF after CS"},
        {{4, 3}, "R; minimize AR 0.25"},
        {{4, 5}, "minimize AR 0; restore RW 0"},
        {{5, 0}, "M; minimize RW 0.5; minimize RG 0"},
        {{5, 3}, "R; minimize RW 0.4; restore RG 0.4"},
        {{5, 2}, "C; RW after CS; restore CS 0.4; minimize RG 0; minimize AR 0"},
        {{0, 6}, "restore RK 0.4f"},
        {{2, 6}, "restore RK 0.4f"},
        {{3, 6}, "restore RK 0.4f"},
        {{4, 6}, "restore RK 0.4f"},
        {{6, 0}, "minimize RK 0.4f"},
        {{6, 2}, "minimize RK 0.4f"},
        {{6, 3}, "minimize RK 0.4f"},
        {{6, 4}, "restore AR 0; minimize RK 0.4f"},
        {{5, 6}, "minimize RW 0.5; restore RK 0"},
    };
    for (int from = 0; from < FrontEnd::kStateCount; ++from)
        for (int to = 0; to < FrontEnd::kStateCount; ++to)
        {
            // Pairs missing from the map must have an empty cell, so a new transition has to be
            // entered here as well. {2, 3} and {3, 4} are among the empty ones: there the placard
            // taps move the hosts themselves, since the screen has to grow from a place that
            // depends on the tap.
            const auto found = expected.find({from, to});
            const std::string want = found == expected.end() ? "" : found->second;
            EXPECT_EQ(want, describe(frontEnd().getTransition(FrontEnd::State(from), FrontEnd::State(to))))
                << from << " -> " << to;
        }
}

TEST_F(FrontEndStateTest, AtTheMainMenuItsHostsWaitForTheirScreens)
{
    // The order counts as well as the names: the area host at index 5 comes after the region host
    // at index 4 and so lies above it.
    const char* const children[] = {
        "popupHost",        "mainMenu",       "goForthHost",    "continentScreenHost",
        "regionScreenHost", "areaScreenHost", "rankScreenHost", "continentRewardScreenHost"};
    ASSERT_EQ(8, frontEnd().getNumChildren());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(children[i], frontEnd().getChildAt(i)->getName());
    // These four hosts have no screen yet and already rest in the minimized state, so the first
    // entry can restore them like any later one.
    for (HUDPanelContainer* host : {frontEnd().m_pGoForthHost.get(), frontEnd().m_pContinentScreenHost.get(),
                                    frontEnd().m_pRegionScreenHost.get(), frontEnd().m_pRankScreenHost.get()})
    {
        EXPECT_EQ(0, host->getNumChildren()) << host->getName();
        EXPECT_TRUE(host->isMinimized()) << host->getName();
    }
    EXPECT_EQ(nullptr, frontEnd().m_pGoForth.get());
    EXPECT_EQ(nullptr, frontEnd().m_pContinentScreen.get());
    EXPECT_EQ(nullptr, frontEnd().m_pRegionScreen.get());
    EXPECT_EQ(nullptr, frontEnd().m_pRankScreen.get());
    // The area screen (its castle panel's host is part of the resting menus) and the reward
    // container, an empty sprite, are made at once.
    const std::pair<HUDPanelContainer*, const char*> built[] = {
        {frontEnd().m_pAreaScreenHost, "areaScreen"},
        {frontEnd().m_pContinentRewardScreenHost, "continentRewardScreen"}};
    for (const auto& host : built)
    {
        ASSERT_EQ(1, host.first->getNumChildren()) << host.second;
        EXPECT_EQ(host.second, host.first->getChildAt(0)->getName());
        EXPECT_TRUE(host.first->isMinimized()) << host.second;
        // A host that is minimized keeps its finished screen out of drawing.
        EXPECT_FALSE(host.first->getChildAt(0)->isRenderable()) << host.second;
    }
    ASSERT_NE(nullptr, rankButtonOf(frontEnd().m_pAreaScreen));
    EXPECT_EQ(Vector2f(411, 276), rankButtonOf(frontEnd().m_pAreaScreen)->m_position);
    EXPECT_EQ("", textureOf(frontEnd().m_pAreaScreen)); // its map comes with an area
    EXPECT_EQ(FrontEnd::FS_MainMenu, frontEnd().getCurrentState());
    EXPECT_EQ("show", frontEnd().getCurrentLabel());
}

TEST_F(FrontEndStateTest, EachScreenIsBuiltInItsHostWhenFirstEnteredAndThenKept)
{
    struct Case
    {
        FrontEnd::State state;
        HUDPanelContainer* host;
        const char* screen;
        bool hasRankButton;
    };
    // Only the screens built on demand are listed; the area screen and the reward container exist
    // from the start and are covered by the test above.
    const Case cases[] = {
        {FrontEnd::FS_GoForth, frontEnd().m_pGoForthHost, "goForth", false},
        {FrontEnd::FS_ContinentScreen, frontEnd().m_pContinentScreenHost, "continentScreen", true},
        {FrontEnd::FS_RegionScreen, frontEnd().m_pRegionScreenHost, "regionScreen", true},
        {FrontEnd::FS_RankScreen, frontEnd().m_pRankScreenHost, "rankScreen", false},
    };
    for (const Case& c : cases)
    {
        // Each case enters from the main menu, after enough frames for the screen of the case
        // before to have left.
        frontEnd().gotoState(FrontEnd::FS_MainMenu);
        step(30);
        // Visiting the earlier screens must not have built this one.
        ASSERT_EQ(0, c.host->getNumChildren()) << c.screen;
        // From the main menu the cells of the letter, the carousel and the rank screen restore
        // their hosts. The region screen's cell {0, 3} is empty, so its host stays minimized and
        // takes the second branch of the check below.
        frontEnd().gotoState(c.state);
        ASSERT_EQ(1, c.host->getNumChildren()) << c.screen;
        DisplayObject* screen = c.host->getChildAt(0);
        EXPECT_EQ(c.screen, screen->getName());
        if (c.hasRankButton)
        {
            ASSERT_NE(nullptr, rankButtonOf(screen)) << c.screen;
            EXPECT_EQ(Vector2f(411, 276), rankButtonOf(screen)->m_position);
            EXPECT_EQ("but_rank.png", textureOf(rankButtonOf(screen)));
        }
        else
        {
            EXPECT_EQ(nullptr, rankButtonOf(screen)) << c.screen;
        }
        // The new screen starts from its host's minimized state, as if it had always been there.
        if (c.host->isRestoring())
            EXPECT_FLOAT_EQ(0.01f, screen->m_scale.x) << c.screen;
        else
            EXPECT_FALSE(screen->isRenderable()) << c.screen;
        step(30);
        frontEnd().gotoState(FrontEnd::FS_MainMenu);
        step(30);
        // The second visit must find the object of the first one, so whatever the screen holds is
        // kept between visits.
        frontEnd().gotoState(c.state);
        ASSERT_EQ(1, c.host->getNumChildren()) << c.screen;
        EXPECT_EQ(screen, c.host->getChildAt(0)) << c.screen;
    }
}

TEST_F(FrontEndStateTest, TheGoForthLetter)
{
    // Building the letter without entering its state leaves the main menu current, so the layout
    // is read with no transition running.
    frontEnd().buildScreen(FrontEnd::FS_GoForth);
    EXPECT_EQ("introScreenBackground.jpg", textureOf(frontEnd().m_pGoForth));
    ASSERT_EQ(3, frontEnd().m_pGoForth->getNumChildren());
    auto* text = dynamic_cast<TextField*>(letter("introText"));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(frontEnd().m_pGoForth->getChildAt(0), text);
    EXPECT_EQ(
        "Siege Master,\n\nThese dark times require swift\naction on your part.\n\nIf our kingdom is to "
        "survive, it is\nin our interest to crush any\nresistance.\n\nI order thee to lay siege to castles\n"
        "in the realm and do away with\ntheir owners!\n\n- King",
        text->m_text);
    EXPECT_FLOAT_EQ(30.0f, text->m_fontSize);
    EXPECT_EQ(0xFF000000u, text->m_color.value);
    EXPECT_EQ(Vector2f(-219, -60), text->m_position);
    EXPECT_FLOAT_EQ(-1.0f, text->m_rotationDegrees);
    EXPECT_EQ(Vector2f(-411, 276), letter("back")->m_position);
    EXPECT_EQ(Vector2f(222, 127), letter("goForthButton")->m_position);
    EXPECT_EQ(Vector2f(0.87f, 0.87f), letter("goForthButton")->m_scale);
    EXPECT_EQ("button_goForth.png", textureOf(letter("goForthButton")));
}

TEST_F(FrontEndStateTest, OnlyARealChangeOfStatePlaysThePage)
{
    // The main menu is already the current state, so this is no change and makes no sound.
    frontEnd().gotoState(FrontEnd::FS_MainMenu);
    EXPECT_TRUE(m_pAudio->takePlayed().empty());
    // An empty cell: the sound and the new state, nothing moves.
    frontEnd().gotoState(FrontEnd::FS_RegionScreen);
    EXPECT_EQ(std::vector<std::string>{"pageTurn"}, m_pAudio->takePlayed());
    EXPECT_EQ(FrontEnd::FS_RegionScreen, frontEnd().getCurrentState());
    EXPECT_EQ(FrontEnd::FS_MainMenu, frontEnd().getPreviousState());
    // State and picture are separate things: the state is now the region screen while its host is
    // still minimized, because no step of the table moved it.
    EXPECT_TRUE(frontEnd().m_pRegionScreenHost->isMinimized());
    EXPECT_FALSE(frontEnd().m_pRegionScreenHost->isRestoring());
}

TEST_F(FrontEndStateTest, TheLettersBackButtonLeavesTheProgressAlone)
{
    crush(0, 0, 0, 2);
    // The second argument marks a new game as pending. Only the letter's accept button acts on
    // that mark; the back button leaves the progress as it is.
    frontEnd().show(false, true);
    EXPECT_EQ(FrontEnd::FS_GoForth, frontEnd().getCurrentState());
    step(15);
    tap(letter("back"));
    EXPECT_EQ(FrontEnd::FS_MainMenu, frontEnd().getCurrentState());
    EXPECT_TRUE(frontEnd().m_pGoForthHost->isMinimizing());
    EXPECT_TRUE(player().isCastleCrushed(castle(0, 0, 0)));
}

TEST_F(FrontEndStateTest, AcceptingTheLetterWipesTheProgressOnlyForANewGame)
{
    // Both passes go through the letter and differ only in the second argument of show, so that
    // argument alone decides whether the progress is wiped.
    for (bool newGame : {false, true})
    {
        // Recorded again in each pass, so both start with something that could be lost.
        crush(0, 0, 0, 2);
        frontEnd().gotoState(FrontEnd::FS_MainMenu);
        step(15);
        frontEnd().show(false, newGame);
        step(15);
        tap(letter("goForthButton"));
        EXPECT_EQ(FrontEnd::FS_ContinentScreen, frontEnd().getCurrentState());
        EXPECT_EQ(!newGame, player().isCastleCrushed(castle(0, 0, 0))) << newGame;
        // Accepting uses the mark up; left standing, it would wipe the progress at the next
        // acceptance that was not for a new game.
        EXPECT_FALSE(frontEnd().m_isNewGamePending);
        // The letter stays until the carousel is in, then leaves at once.
        EXPECT_TRUE(frontEnd().m_pContinentScreenHost->isRestoring());
        EXPECT_TRUE(frontEnd().m_pGoForthHost->isRestored());
        // Seven frames outlast the 0.2 seconds that cell {1, 2} gives the carousel.
        step(7);
        EXPECT_TRUE(frontEnd().m_pContinentScreenHost->isRestored());
        EXPECT_TRUE(frontEnd().m_pGoForthHost->isMinimized());
        // Back to the main menu, where the next pass begins.
        tap(find(frontEnd().m_pContinentScreen, "back"));
        step(15);
    }
}

TEST_F(FrontEndStateTest, ChoosingAContinentGrowsItsRegionScreenOutOfThePlacard)
{
    openCarousel();
    // Throws away the sounds made on the way here, so the check below sees only those of the tap.
    m_pAudio->takePlayed();
    tap(frontEnd().m_pContinentScreen->m_pGoButton);
    EXPECT_EQ(FrontEnd::FS_RegionScreen, frontEnd().getCurrentState());
    EXPECT_EQ(std::vector<std::string>{"pageTurn"}, m_pAudio->takePlayed());
    EXPECT_EQ(continent(0), frontEnd().m_pRegionScreen->m_pContinent.get());
    // The minimized state is where the restoring tween starts. Choosing a continent puts the
    // position of its placard there, at a hundredth of full size and with a colour value of 0, so
    // the screen appears to come out of the placard. The entry is looked up by the screen's name,
    // which must therefore stay "regionScreen".
    const MovieClip::Keyframe minimized = frontEnd().m_pRegionScreenHost->getMinimizedState();
    const DisplayObjectState& state = minimized.m_mapChildStates.at("regionScreen");
    EXPECT_EQ(frontEnd().m_pContinentScreen->m_placards[0]->m_position, state.m_position);
    EXPECT_EQ(Vector2f(0.01f, 0.01f), state.m_scale);
    EXPECT_EQ(0u, state.m_color.value);
    EXPECT_TRUE(frontEnd().m_pRegionScreenHost->isRestoring());

    step(15);
    tap(find(frontEnd().m_pRegionScreen, "back"));
    EXPECT_EQ(FrontEnd::FS_ContinentScreen, frontEnd().getCurrentState());
    EXPECT_TRUE(frontEnd().m_pRegionScreenHost->isMinimizing());
}

TEST_F(FrontEndStateTest, APlacardOpensItsAreaAboveTheRegionScreen)
{
    openRegion();
    tap(find(frontEnd().m_pRegionScreen, "placardContainer/Meadow"));
    EXPECT_EQ(FrontEnd::FS_AreaScreen, frontEnd().getCurrentState());
    EXPECT_EQ(area(0, 0), frontEnd().m_pAreaScreen->m_pArea.get());
    // Leaving the area minimizes only the area's own host (cell {4, 3}), so the region screen
    // stays in place underneath and the area host must come later among the children.
    EXPECT_GT(frontEnd().getChildIndex(frontEnd().m_pAreaScreenHost),
              frontEnd().getChildIndex(frontEnd().m_pRegionScreenHost));
    const MovieClip::Keyframe minimized = frontEnd().m_pAreaScreenHost->getMinimizedState();
    const DisplayObjectState& state = minimized.m_mapChildStates.at("areaScreen");
    EXPECT_EQ(Vector2f(-200, -50), state.m_position);
    step(10);
    EXPECT_TRUE(frontEnd().m_pAreaScreenHost->isRestored());

    tap(find(frontEnd().m_pAreaScreen, "back"));
    EXPECT_EQ(FrontEnd::FS_RegionScreen, frontEnd().getCurrentState());
}

TEST_F(FrontEndStateTest, AnAreaTheCampaignDoesNotKnowIsIgnored)
{
    openRegion();
    m_pAudio->takePlayed();
    SimpleButton stray("Nowhere");
    // The tap is sent by hand from a button whose name matches no area. The handler has to drop it
    // before any change of state, so there is neither a sound nor a moving host.
    SimpleButton::EventTapped tapped(&stray);
    frontEnd().m_pRegionScreen->dispatchEvent(tapped);
    EXPECT_EQ(FrontEnd::FS_RegionScreen, frontEnd().getCurrentState());
    EXPECT_TRUE(m_pAudio->takePlayed().empty());
    EXPECT_TRUE(frontEnd().m_pAreaScreenHost->isMinimized());
}

TEST_F(FrontEndStateTest, TheRankScreenReturnsWhereItWasOpened)
{
    openArea("Meadow");
    tap(rankButtonOf(frontEnd().m_pAreaScreen));
    EXPECT_EQ(FrontEnd::FS_RankScreen, frontEnd().getCurrentState());
    step(15);
    tap(find(frontEnd().m_pRankScreen, "back"));
    EXPECT_EQ(FrontEnd::FS_AreaScreen, frontEnd().getCurrentState());
    // Cell {6, 4} restores the area map in zero seconds and only then lets the rank screen shrink,
    // so the map is complete while the rank screen is still on its way out.
    EXPECT_TRUE(frontEnd().m_pAreaScreenHost->isRestored());
    EXPECT_TRUE(frontEnd().m_pRankScreenHost->isMinimizing());
}

TEST_F(FrontEndStateTest, FromTheRewardLetterToTheCarouselTheMapsVanishAtOnce)
{
    // Leaves the region and area screens open beneath the reward letter, so that there are maps to
    // put away.
    openArea("Meadow");
    frontEnd().gotoState(FrontEnd::FS_ContinentRewardScreen);
    step(2);
    frontEnd().gotoState(FrontEnd::FS_ContinentScreen);
    // Zero seconds in cell {5, 2} means the host is there as soon as gotoState returns; with a
    // longer time it would still be minimizing here, as no frame has been stepped.
    EXPECT_TRUE(frontEnd().m_pRegionScreenHost->isMinimized());
    EXPECT_TRUE(frontEnd().m_pAreaScreenHost->isMinimized());
    EXPECT_TRUE(frontEnd().m_pContinentScreenHost->isRestored());
    // The letter stays until the carousel's tween has ended.
    EXPECT_TRUE(frontEnd().m_pContinentRewardScreenHost->isRestored());
    // Thirteen frames outlast the 0.4 seconds of the carousel in the same cell, and that end is
    // what releases the letter.
    step(13);
    EXPECT_TRUE(frontEnd().m_pContinentRewardScreenHost->isMinimized());
}

TEST_F(FrontEndStateTest, ShowingAgainBringsTheOpenScreensUpToDate)
{
    openArea("Meadow");
    frontEnd().setShown(false, true, true);
    // Recorded while the front end is hidden, so no open screen has been told. Showing it again
    // has to refresh the area map's marker and also the count on the region screen beneath it.
    crush(0, 0, 0, 1);
    frontEnd().setShown(true, true, true);
    EXPECT_EQ(FrontEnd::FS_AreaScreen, frontEnd().getCurrentState());
    EXPECT_EQ("campaignMap_castleCrushed.png", textureOf(find(frontEnd().m_pAreaScreen, "0")));
    EXPECT_EQ("1 of 3", static_cast<TextField*>(
                            find(frontEnd().m_pRegionScreen, "placardContainer/Meadow/castlesCrushed"))
                            ->m_text);
}

TEST_F(FrontEndStateTest, TheRewardContainerEmptiesOnRequest)
{
    Sprite* container = frontEnd().getRewardContainer(false);
    ASSERT_EQ(frontEnd().m_pContinentRewardScreen.get(), container);
    container->addChild(new Sprite("letterText"));
    container->addChild(new Sprite("decoration"));
    // Asking with false hands back the same container with its two children untouched; asking with
    // true takes them out first.
    EXPECT_EQ(2, frontEnd().getRewardContainer(false)->getNumChildren());
    EXPECT_EQ(0, frontEnd().getRewardContainer(true)->getNumChildren());
}

} // namespace
