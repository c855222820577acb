#include "game/ui/MainMenu.h"

#include "engine/core/Platform.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace Gravelkeep;
using namespace Weft;

namespace
{

// The opener is a plain function with no object to write to, so it collects the addresses in this
// list. The test clears the list before use.
std::vector<std::string> s_openedAddresses;
void recordAddress(const std::string& address)
{
    s_openedAddresses.push_back(address);
}

class MainMenuTest : public GravelkeepTest::FrontEndTest
{
protected:
    float yOf(const std::string& name) { return menuButton(name)->m_position.y; }
};

TEST_F(MainMenuTest, BuildsTheMenuCreditsAndCopyrightInDrawingOrder)
{
    const char* const children[] = {"background", "main-container", "credits-screen"};
    ASSERT_EQ(3, mainMenu().getNumChildren());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(children[i], mainMenu().getChildAt(i)->getName());
    EXPECT_EQ("mainMenu_bg.jpg", textureOf(mainMenu().m_pBackground));
    const char* const buttons[] = {"copyright", "newGame", "continue", "rank", "edit", "credits"};
    ASSERT_EQ(6, mainMenu().m_pMainContainer->getNumChildren());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(buttons[i], mainMenu().m_pMainContainer->getChildAt(i)->getName());
    EXPECT_EQ(5, mainMenu().m_buttonCount);
    EXPECT_EQ(Vector2f(0, 334), menuButton("copyright")->m_position);
    EXPECT_FALSE(mainMenu().m_pCreditsScreen->m_isVisible);
    EXPECT_EQ(Vector2f(0, 60), mainMenu().m_pCreditsScreen->m_position);
    EXPECT_EQ(Vector2f(-411, 275), find(mainMenu().m_pCreditsScreen, "credits-back")->m_position);
    EXPECT_EQ("button_mainMenu_up.png", textureOf(menuButton("rank")));
    EXPECT_EQ("icon_rank_brown.png", textureOf(find(menuButton("rank"), "out")));
    EXPECT_EQ("text_Credits_down.png", textureOf(find(menuButton("credits"), "down")));
}

TEST_F(MainMenuTest, ContinueAndNewGameTradeTheTopPlacesWithProgress)
{
    struct Case
    {
        bool progress;
        float newGameY;
        float continueY;
    } const cases[] = {{false, -40, 25}, {true, 25, -40}, {false, -40, 25}};
    // The places are 65 units apart, from -40 down to 220. Without progress New Game is on top and
    // Continue is disabled below it; with progress they swap. The third case goes back to the
    // first, which shows that the swap can be undone.
    for (const Case& c : cases)
    {
        player().resetProgress();
        if (c.progress)
            crush(0, 0, 0, 9);
        // The tests change progress behind the menu's back, so the menu has to be told to arrange
        // its buttons again.
        mainMenu().updateContinueButton();
        EXPECT_FLOAT_EQ(c.newGameY, yOf("newGame")) << c.progress;
        EXPECT_FLOAT_EQ(c.continueY, yOf("continue")) << c.progress;
        EXPECT_EQ(c.progress, menuButton("continue")->isEnabled());
        EXPECT_FLOAT_EQ(90, yOf("rank"));
        EXPECT_FLOAT_EQ(155, yOf("edit"));
        EXPECT_FLOAT_EQ(220, yOf("credits"));
    }
    EXPECT_EQ("button_mainMenu_up.png", textureOf(menuButton("continue")));
    // The picture for the disabled state is drawn at 20 percent, with 51 of 255 in each byte.
    EXPECT_EQ(0x33333333u, find(menuButton("continue"), "disabled")->m_color.value);
}

TEST_F(MainMenuTest, NewGameOverProgressAsksAndDenyingOnlyClosesTheQuestion)
{
    crush(0, 0, 0, 9);
    mainMenu().updateContinueButton();
    tap(menuButton("newGame"));
    ASSERT_TRUE(frontEnd().isPopupOpen());
    EXPECT_EQ("MessageConfirmNewGame.png", textureOf(find(frontEnd().getPopup(), "decoration")));
    EXPECT_EQ(Vector2f(0, -18), find(frontEnd().getPopup(), "decoration")->m_position);
    EXPECT_TRUE(frontEnd().m_isVisible);
    // The popup needs time to come in before No can be tapped, and time to leave before it counts
    // as closed.
    step(10);
    tap(find(frontEnd().getPopup(), "No"));
    step(10);
    EXPECT_FALSE(frontEnd().isPopupOpen());
    // The castle must still be crushed, because denying the question may not touch the player's
    // progress.
    EXPECT_TRUE(player().isCastleCrushed(castle(0, 0, 0)));
    EXPECT_EQ(FrontEnd::FS_MainMenu, frontEnd().getCurrentState());
    tap(menuButton("credits")); // the menu takes taps again
    EXPECT_TRUE(mainMenu().m_pCreditsScreen->m_isVisible);
}

TEST_F(MainMenuTest, TheCreditsHideTheWholeMenuUntilTheirBackButton)
{
    tap(menuButton("credits"));
    EXPECT_FALSE(mainMenu().m_pMainContainer->m_isVisible);
    EXPECT_TRUE(mainMenu().m_pCreditsScreen->m_isVisible);
    EXPECT_EQ("credits.png", textureOf(mainMenu().m_pCreditsScreen));
    EXPECT_EQ(nullptr, dynamic_cast<SimpleButton*>(objectAt(stagePointOf(menuButton("copyright")))));
    tap(find(mainMenu().m_pCreditsScreen, "credits-back"));
    EXPECT_TRUE(mainMenu().m_pMainContainer->m_isVisible);
    EXPECT_FALSE(mainMenu().m_pCreditsScreen->m_isVisible);
    // Opening and closing the credits play the page sound once each.
    EXPECT_EQ((std::vector<std::string>{"pageTurn", "pageTurn"}), m_pAudio->takePlayed());
}

TEST_F(MainMenuTest, TheCopyrightButtonOpensTheConfiguredAddress)
{
    s_openedAddresses.clear();
    Platform::setURLOpener(&recordAddress);
    // The address is shared by the whole program, so the old one is saved here and put back after
    // the tap, before any check is made.
    const std::string previous = MainMenu::getCopyrightAddress();
    MainMenu::setCopyrightAddress("https://example.org/makers");
    tap(menuButton("copyright"));
    MainMenu::setCopyrightAddress(previous);
    Platform::setURLOpener(nullptr);
    EXPECT_EQ(std::vector<std::string>{"https://example.org/makers"}, s_openedAddresses);
}

} // namespace
