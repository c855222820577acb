/*
 * Shows continents of the test campaign on a region screen and checks the placards: their place,
 * visibility, castle count and medal. Results go into the player through crush(), and the screen
 * reads them when a continent is set or rebuild() is called, not at the moment they change.
 * Placards are looked up by area name inside their own container, which is why the screen's
 * buttons survive a change of continent. A small listener records which taps reach the screen.
 */
#include "game/ui/RegionScreen.h"

#include "engine/display/TextField.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace Gravelkeep;
using namespace Weft;

namespace
{

// Hears the "Tapped" events that reach the screen itself.
class ScreenListener : public Object
{
public:
    explicit ScreenListener(RegionScreen& screen) : Object("listener", true)
    {
        // Members with initializers are set before the constructor body runs, so the callback
        // declared further down already exists here.
        screen.addEventListener(Event::Tapped, tapped, false);
    }
    void onTapped(SimpleButton::EventTapped& e)
    {
        // An event without a button is logged as "null", so it shows up as a wrong entry instead
        // of a crash.
        buttons.push_back(e.m_pButton ? e.m_pButton->getName() : "null");
    }

    std::vector<std::string> buttons;
    Callback<ScreenListener, SimpleButton::EventTapped>::Ptr tapped{
        new Callback<ScreenListener, SimpleButton::EventTapped>("onTapped", this, &ScreenListener::onTapped)};
};

class RegionScreenTest : public GravelkeepTest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // No continent is set here, because one test needs a screen that never had one.
        screen = new RegionScreen("regionScreen");
        stage().addChild(screen);
    }
    void TearDown() override
    {
        screen = nullptr;
        ScreenTest::TearDown();
    }

    DisplayObject* placard(const std::string& area) { return find(screen, "placardContainer/" + area); }
    std::string countOf(const std::string& area)
    {
        // The cast is unchecked: the child named "castlesCrushed" must be a TextField.
        return static_cast<TextField*>(find(placard(area), "castlesCrushed"))->m_text;
    }
    // The medal's texture, or "hidden".
    std::string medalOf(const std::string& area)
    {
        DisplayObject* medal = find(placard(area), "medal");
        return medal->m_isVisible ? textureOf(medal) : "hidden";
    }

    RegionScreen::Ptr screen;
};

TEST_F(RegionScreenTest, LaysOutOnePlacardPerAreaOnTheContinentsMap)
{
    screen->setContinent(continent(0));
    EXPECT_EQ("userMaps_bg.jpg", textureOf(screen));
    // Placards are not direct children of the screen, so the count stays at two however many areas
    // there are.
    ASSERT_EQ(2, screen->getNumChildren());
    EXPECT_EQ("back", screen->getChildAt(0)->getName());
    EXPECT_EQ("placardContainer", screen->getChildAt(1)->getName());
    // Areas not yet reached have a placard too; it is only invisible.
    ASSERT_EQ(2, screen->m_pPlacardContainer->getNumChildren());
    EXPECT_EQ(Vector2f(-200, -50), placard("Meadow")->m_position);
    EXPECT_EQ("mapButtonCastle_enabled.png", textureOf(placard("Meadow")));
    EXPECT_EQ(Vector2f(-8, 16), find(placard("Meadow"), "castlesCrushed")->m_position);
    // 5 units inside the lower right corner of the 56 by 48 placard.
    EXPECT_EQ(Vector2f(23, 19), find(placard("Meadow"), "medal")->m_position);
    EXPECT_EQ("0 of 3", countOf("Meadow"));
    EXPECT_TRUE(placard("Meadow")->m_isVisible);
    EXPECT_FALSE(placard("Marsh")->m_isVisible);
}

TEST_F(RegionScreenTest, ShowsCountsAndTheLowestMedalEveryCastleHolds)
{
    // Meadow's limits (gold, silver, bronze): (1, 2, 4), (2, 3, 5), (1, 2, 3).
    struct Case
    {
        std::vector<int> shots; // per castle of Meadow; 0 = not crushed
        const char* count;
        // The worst castle decides. In {2, 2, 1} the first castle needs 2 shots, over its gold
        // limit of 1 but within silver, so the area has silver. In {1, 2, 4} the third is crushed
        // over its bronze limit of 3, so there is no medal although the count is full.
        const char* medal;
    } const cases[] = {
        {{0, 0, 0}, "0 of 3", "hidden"},
        {{1, 0, 0}, "1 of 3", "hidden"},
        {{1, 2, 1}, "3 of 3", "interface_medalGold.png"},
        {{2, 2, 1}, "3 of 3", "interface_medalSilver.png"},
        {{1, 5, 1}, "3 of 3", "interface_medalBronze.png"},
        {{1, 2, 4}, "3 of 3", "hidden"},
    };
    screen->setContinent(continent(0));
    for (const Case& c : cases)
    {
        // Castles crushed in the case before would otherwise still count where this case has a 0.
        player().resetProgress();
        for (size_t l = 0; l < c.shots.size(); ++l)
            if (c.shots[l] > 0)
                crush(0, 0, l, c.shots[l]);
        screen->rebuild();
        EXPECT_EQ(c.count, countOf("Meadow")) << c.count << " " << c.medal;
        EXPECT_EQ(c.medal, medalOf("Meadow")) << c.count << " " << c.medal;
    }
}

TEST_F(RegionScreenTest, TheNextAreaAppearsOnceEveryCastleOfThePreviousIsCrushed)
{
    screen->setContinent(continent(0));
    // Nine shots are over every bronze limit in Meadow, so the next area opens on crushed castles
    // alone, without medals.
    crush(0, 0, 0, 9);
    crush(0, 0, 1, 9);
    screen->rebuild();
    EXPECT_FALSE(placard("Marsh")->m_isVisible);
    crush(0, 0, 2, 9);
    screen->rebuild();
    EXPECT_TRUE(placard("Marsh")->m_isVisible);
    EXPECT_EQ("0 of 2", countOf("Marsh"));
}

TEST_F(RegionScreenTest, AnAreaWithoutCastlesCountsNoneOfNoneWithTheGoldMedal)
{
    screen->setContinent(continent(2));
    EXPECT_EQ("0 of 0", countOf("Floe"));
    // No castle falls short of gold, so an empty area passes the test for the best medal.
    EXPECT_EQ("interface_medalGold.png", medalOf("Floe"));
}

TEST_F(RegionScreenTest, APlacardTapReachesTheScreensListenersAndTheBackButtonDoesNot)
{
    ScreenListener listener(*screen);
    screen->setContinent(continent(0));
    tap(placard("Meadow"));
    // Tapped second, so a back button event that reached the listener would add another entry
    // after "Meadow".
    tap(find(screen, "back"));
    EXPECT_EQ(std::vector<std::string>{"Meadow"}, listener.buttons);
}

TEST_F(RegionScreenTest, AnotherContinentReplacesEveryPlacardAndKeepsTheButtons)
{
    screen->setContinent(continent(0));
    // Stands for a button added from outside, placed between the back button and the container to
    // show that the order is kept as well.
    screen->addChildAt(new SimpleButton("rank"), 1);
    screen->setContinent(continent(1));
    ASSERT_EQ(3, screen->getNumChildren());
    EXPECT_EQ("back", screen->getChildAt(0)->getName());
    EXPECT_EQ("rank", screen->getChildAt(1)->getName());
    // The first continent had two placards; a count of one shows that they were removed and not
    // added to.
    ASSERT_EQ(1, screen->m_pPlacardContainer->getNumChildren());
    EXPECT_NE(nullptr, placard("Ashes"));
}

TEST_F(RegionScreenTest, RebuildWithoutAContinentDoesNothing)
{
    screen->rebuild();
    // Null is accepted and leaves the screen as if no continent had been set.
    screen->setContinent(nullptr);
    screen->rebuild();
    EXPECT_EQ(0, screen->m_pPlacardContainer->getNumChildren());
}

} // namespace
