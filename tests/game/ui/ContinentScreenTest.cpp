/*
 * Tests the carousel on which the player turns to a continent and chooses it. One angle and one
 * angular velocity drive it: each step a spring pulls the angle towards the nearest detent, and
 * the layout derives every placard's place, size, colour and depth from the angle. The frontmost
 * placard decides which name, hint and button state are shown. Short still touches choose or turn,
 * longer ones drag the carousel. A choice leaves the screen as a Tapped event. The spring runs
 * only while the surrounding host is fully restored, so the tests build that host as well.
 */
#include "game/ui/ContinentScreen.h"

#include "game/ui/HUDPanelContainer.h"
#include "game/ui/ScreenKit.h"
#include "support/ScreenFixture.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Gravelkeep;
using namespace Weft;

namespace
{

// Hears the "Tapped" events that reach the screen itself: a continent was chosen.
class ChoiceListener : public Object
{
public:
    explicit ChoiceListener(ContinentScreen& screen) : Object("listener", true)
    {
        // Member initialisers run before the constructor's body, so the callback already exists
        // here.
        screen.addEventListener(Event::Tapped, tapped, false);
    }
    void onTapped(SimpleButton::EventTapped& e)
    {
        buttons.push_back(e.m_pButton ? e.m_pButton->getName() : "null");
    }

    std::vector<std::string> buttons;
    Callback<ChoiceListener, SimpleButton::EventTapped>::Ptr tapped{
        new Callback<ChoiceListener, SimpleButton::EventTapped>("onTapped", this, &ChoiceListener::onTapped)};
};

class ContinentScreenTest : public GravelkeepTest::ScreenTest
{
protected:
    void TearDown() override
    {
        // Screen and host are released before the base fixture takes the stage down.
        screen = nullptr;
        host = nullptr;
        ScreenTest::TearDown();
    }

    // The screen in a restored host on the stage, over the campaign loaded now.
    void build()
    {
        host = new HUDPanelContainer("continentScreenHost");
        // The name has to match the one in the two states below, because they address the host's
        // child by name.
        screen = new ContinentScreen("continentScreen");
        host->addChild(screen);
        host->setMinimizedState(
            ScreenKit::single("continentScreen", Vector2f(0, 0), 0.01f, -10.0f, Color(0)));
        host->setRestoredState(
            ScreenKit::single("continentScreen", Vector2f(0, 0), 1.0f, 0.0f, Color(0xFFFFFFFFu)));
        // A duration of zero puts the host in its restored state at once; the carousel would stand
        // still during a longer opening.
        host->restore(0.0);
        stage().addChild(host);
    }
    // Replaces the campaign by continents with one castle each, named by the letters given.
    void useContinents(const std::string& names)
    {
        std::string text = "<universe><continents>";
        // Each letter becomes one continent with one area and one castle, so "AB" gives two
        // continents and an empty string gives none.
        for (char name : names)
            text += std::string("<object class=\"Continent\" name=\"") + name +
                    "\"><property name=\"placardTextureName\">mapButton_up.png</property><areas><object "
                    "class=\"ContinentArea\" name=\"area" +
                    name + "\"><levels><object class=\"LevelInfo\" name=\"castle" + name +
                    "\"/></levels></object></areas></object>";
        text += "</continents></universe>";
        // The player info is released before the universe and created again after loading, so it
        // does not exist alongside a half-replaced campaign.
        PlayerInfo::releaseInstance();
        Universe::releaseInstance();
        TiXmlDocument document;
        document.Parse(text.c_str());
        (new Universe("universe"))->loadFromXml(document.RootElement());
        new PlayerInfo("playerInfo");
    }
    Placard* front()
    {
        // The layout sorts the placards deepest first, so the last child is the one in front. The
        // host must not be empty when this is called.
        return static_cast<Placard*>(
            screen->m_pPlacardHost->getChildAt(screen->m_pPlacardHost->getNumChildren() - 1));
    }
    // Returns the child called "front" of the given placard, its touchable face, whether or not
    // that placard is at the front of the carousel.
    DisplayObject* frontButton(size_t continent) { return find(screen->m_placards[continent], "front"); }
    void unlockAll()
    {
        // Crushes every castle of the fixture's three continents, which unlocks them all. Nothing
        // here undoes it within a test.
        for (size_t c = 0; c < 3; ++c)
            for (size_t a = 0; a < continent(c)->getAreaCount(); ++a)
                for (size_t l = 0; l < area(c, a)->getLevelCount(); ++l)
                    crush(c, a, l, 1);
    }

    HUDPanelContainer::Ptr host;
    ContinentScreen::Ptr screen;
};

TEST_F(ContinentScreenTest, MakesOnePlacardPerContinent)
{
    build();
    ASSERT_EQ(3u, screen->m_placards.size());
    const char* const names[] = {"placardRegionA", "placardRegionB", "placardRegionC"};
    for (size_t k = 0; k < 3; ++k)
    {
        Placard* placard = screen->m_placards[k];
        EXPECT_EQ(names[k], placard->getName());
        EXPECT_EQ(k, placard->m_continentIndex);
        ASSERT_EQ(2, placard->getNumChildren());
        EXPECT_EQ("back", placard->getChildAt(0)->getName());
        EXPECT_EQ("front", placard->getChildAt(1)->getName());
        // The back plate is drawn at double size but takes no touches, so they go to the face or
        // past the placard.
        EXPECT_FALSE(placard->getChildAt(0)->m_isTouchEnabled);
        EXPECT_EQ(Vector2f(2, 2), placard->getChildAt(0)->m_scale);
        EXPECT_EQ(std::string("continentName_") + names[k] + ".png", textureOf(placard->m_pContinentName));
    }
    const char* const children[] = {"placardHost", "continentNameHost", "go", "unlockHint", "back"};
    ASSERT_EQ(5, screen->getNumChildren());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(children[i], screen->getChildAt(i)->getName());
    EXPECT_EQ("ContinentScreen.jpg", textureOf(screen));
    EXPECT_EQ(Vector2f(0, 300), screen->m_pGoButton->m_position);
}

TEST_F(ContinentScreenTest, TheLastUnlockedContinentStartsOffTheFrontAndSpringsToIt)
{
    struct Case
    {
        bool allUnlocked;
        float startAngle;
        size_t front;
        float detent;
    } const cases[] = {
        {false, 15.0f, 0, 0.0f}, {true, -105.0f, 2, -120.0f}, // (3 - 1) x 120 + 15 = 255, wrapped
    };
    for (const Case& c : cases)
    {
        if (c.allUnlocked)
            unlockAll();
        build();
        screen->rebuild();
        EXPECT_FLOAT_EQ(c.startAngle, ContinentScreen::wrapDegrees(screen->m_angle));
        step(300);
        // Continent 2 rests at 2 x 120 = 240 degrees, which wraps to -120.
        EXPECT_NEAR(c.detent, screen->m_angle, 0.01f);
        EXPECT_EQ(screen->m_placards[c.front].get(), front());
        EXPECT_EQ(0xFFFFFFFFu, front()->m_color.value);
        EXPECT_EQ(front()->m_pContinentName.get(), screen->m_pContinentNameHost->getChildAt(0));
        EXPECT_TRUE(screen->m_pGoButton->isEnabled());
        EXPECT_FALSE(screen->m_pUnlockHint->m_isVisible);
        EXPECT_EQ("mapButton_up.png", textureOf(frontButton(c.front)));
        // The next case builds its own host, so this one leaves the stage.
        stage().removeChild(host);
    }
}

TEST_F(ContinentScreenTest, TheSpringPullsByItsDisplacementAndDampsTheSpeed)
{
    build();
    screen->rebuild();
    step(1);
    EXPECT_FLOAT_EQ(-0.075f, screen->m_angularVelocity); // 0.9 x 0 - 0.005 x 15
    // The velocity is updated first and then added to the angle in the same step: 15 - 0.075 =
    // 14.925.
    EXPECT_FLOAT_EQ(14.925f, screen->m_angle);
    step(1);
    // The second step damps the speed just gained and pulls from the new angle: -0.0675 - 0.074625
    // = -0.142125.
    EXPECT_FLOAT_EQ(0.9f * -0.075f - 0.005f * 14.925f, screen->m_angularVelocity);
}

TEST_F(ContinentScreenTest, LayoutPlacesThePlacardsOnTheCarouselDeepestFirst)
{
    build();
    screen->rebuild();
    // Sets the angle by hand and lays out without a step, so the spring has no part in the figures
    // below.
    screen->m_angle = 0.0f;
    screen->layoutPlacards();
    // Front placard at (0, -8) at the near scale; the others 120 degrees round, half way back.
    EXPECT_NEAR(0.0f, screen->m_placards[0]->m_position.x, 1e-4f);
    EXPECT_FLOAT_EQ(-8.0f, screen->m_placards[0]->m_position.y);
    EXPECT_FLOAT_EQ(0.8f, screen->m_placards[0]->m_scale.x);
    // The radius is 160, which gives x = 160 x sin 120 = about 138.6. The placard's own angle is
    // -120, so a negative angle lies to the right.
    EXPECT_NEAR(160.0f * std::sin(120.0f / 180.0f * static_cast<float>(M_PI)),
                screen->m_placards[1]->m_position.x, 1e-3f);
    EXPECT_FLOAT_EQ(0.75f, screen->m_placards[1]->m_depth);
    // The scale runs from 0.8 at depth 0 to 0.5 at depth 1. Depth 0.75 gives 0.8 - 0.225 = 0.575.
    EXPECT_FLOAT_EQ(0.8f + 0.75f * (0.5f - 0.8f), screen->m_placards[2]->m_scale.y);
    EXPECT_FLOAT_EQ(-120.0f, screen->m_placards[1]->m_angle);
    // A placard's angle is the carousel's minus 120 times its index, wrapped: 0 - 240 becomes 120.
    EXPECT_FLOAT_EQ(120.0f, screen->m_placards[2]->m_angle);
    // Placards away from the front are darkened but stay opaque.
    EXPECT_EQ(0xFF555555u, screen->m_placards[1]->m_color.value);
    EXPECT_EQ(screen->m_placards[0].get(), front());
}

TEST_F(ContinentScreenTest, ALockedFrontPlacardShowsItsHintAndCannotBeChosen)
{
    build();
    ChoiceListener listener(*screen);
    screen->rebuild();
    struct Case
    {
        float angle;
        size_t front;
        const char* hint;
    } const cases[] = {{120.0f, 1, "textUnlockHint.png"}, {240.0f, 2, "textUnlockHint2.png"}};
    for (const Case& c : cases)
    {
        screen->m_angle = c.angle;
        screen->layoutPlacards();
        ASSERT_EQ(screen->m_placards[c.front].get(), front());
        EXPECT_TRUE(screen->m_pUnlockHint->m_isVisible);
        EXPECT_EQ(c.hint, textureOf(screen->m_pUnlockHint));
        EXPECT_FALSE(screen->m_pGoButton->isEnabled());
        EXPECT_EQ("mapButton_disabled.png", textureOf(frontButton(c.front)));
        // The disabled button stops taps, but this direct call goes round it. The method has to
        // check the lock itself and send no event.
        screen->chooseFrontContinent();
    }
    EXPECT_TRUE(listener.buttons.empty());
}

TEST_F(ContinentScreenTest, TappingTheFrontPlacardOrGoChoosesItsContinent)
{
    build();
    ChoiceListener listener(*screen);
    screen->rebuild();
    step(300);
    tap(frontButton(0));
    tap(screen->m_pGoButton);
    // Both ways send the same event, naming the go button even when the placard was tapped, so a
    // listener needs to handle only one kind.
    EXPECT_EQ((std::vector<std::string>{"go", "go"}), listener.buttons);
    EXPECT_EQ(0u, screen->m_frontIndex);
    EXPECT_FALSE(screen->m_isDragging);
}

TEST_F(ContinentScreenTest, ATappedSidePlacardTurnsToTheFront)
{
    // With everything unlocked the carousel starts at continent 2, which leaves continent 1 at the
    // side, ready to be tapped.
    unlockAll();
    build();
    screen->rebuild();
    step(300);
    ASSERT_EQ(screen->m_placards[2].get(), front());
    ChoiceListener listener(*screen);
    tap(frontButton(1));
    // A tap on a side placard only turns the carousel; choosing takes another tap once it is in
    // front.
    EXPECT_TRUE(listener.buttons.empty());
    step(300);
    EXPECT_EQ(screen->m_placards[1].get(), front());
}

TEST_F(ContinentScreenTest, OnlyAShortStillTouchIsATap)
{
    struct Case
    {
        double startSeconds;
        double heldSeconds;
        float moved;
        // A touch held for 0.4 s is still a tap and one of 0.5 s is not. Moves of 9 and 7 stage
        // units become 11.25 and 8.75 in the button's units, and only the shorter passes.
        bool chosen;
    } const cases[] = {
        {1.0, 0.4, 0.0f, true},
        {1.0, 0.5, 0.0f, false},
        // Distances count in the placard button's own units: 1.25 per stage unit at the near scale 0.8.
        {1.0, 0.1, 9.0f, false},
        {1.0, 0.1, 7.0f, true},
        // Late in a long uptime the two clock readings differ only below single precision.
        {10000000.4, 0.2, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        build();
        ChoiceListener listener(*screen);
        screen->rebuild();
        step(300);
        const Vector2f p = stagePointOf(frontButton(0));
        // The clock counts nanoseconds and is set by hand, so the length of the touch does not
        // depend on stage steps.
        m_clock.setTicks(static_cast<uint64_t>(c.startSeconds * 1e9));
        touches().begin(p);
        m_clock.setTicks(static_cast<uint64_t>((c.startSeconds + c.heldSeconds) * 1e9));
        const Vector2f q(p.x + c.moved, p.y);
        // Makes sure the moved point still lies on the placard, so that a refused tap is due to
        // the distance and not to a miss.
        ASSERT_EQ(frontButton(0), objectAt(q));
        touches().end(q);
        EXPECT_EQ(c.chosen, !listener.buttons.empty())
            << c.startSeconds << " " << c.heldSeconds << " " << c.moved;
        stage().removeChild(host);
    }
}

TEST_F(ContinentScreenTest, ADragTurnsTheCarouselWithTheFingerAndEndsOffThePlacard)
{
    build();
    screen->rebuild();
    step(300);
    const Vector2f p = stagePointOf(frontButton(0));
    const float startAngle = screen->m_angle;
    touches().begin(p);
    EXPECT_TRUE(screen->m_isDragging);
    touches().move(Vector2f(p.x + 50.0f, p.y));
    // The finger's 50 units count 0.8 degrees each, and moving right lowers the angle, which
    // carries the front placard to the right as well.
    EXPECT_FLOAT_EQ(startAngle - 40.0f, screen->m_angle);
    // The last move's turn also becomes the velocity, which is what lets the carousel spin on
    // after release.
    EXPECT_FLOAT_EQ(-40.0f, screen->m_angularVelocity);
    // Frozen while dragging.
    step(5);
    EXPECT_FLOAT_EQ(startAngle - 40.0f, screen->m_angle);
    // The touch ends far from the placard, so the stage has to notice the release. Listeners left
    // behind would let later touches go on turning the carousel.
    touches().end(Vector2f(500.0f, -380.0f));
    EXPECT_FALSE(screen->m_isDragging);
    EXPECT_FALSE(frontButton(0)->hasEventListener(Event::TouchEnd, screen->m_pCallbackPlacardTouchEnd));
    EXPECT_FALSE(stage().hasEventListener(Event::TouchMove, screen->m_pCallbackStageTouchMove));
    EXPECT_FALSE(stage().hasEventListener(Event::TouchEnd, screen->m_pCallbackStageTouchEnd));
    // Released, it spins on and settles on a detent.
    step(400);
    // The spin may carry it past one or more detents, so the test accepts whichever multiple of
    // 120 is nearest.
    const float detent = std::round(screen->m_angle / 120.0f) * 120.0f;
    EXPECT_NEAR(detent, screen->m_angle, 0.01f);
}

TEST_F(ContinentScreenTest, TheCarouselStandsStillWhileItsHostTravels)
{
    build();
    screen->rebuild();
    host->minimize(0.4);
    step(5);
    // The spring would have moved the angle from 15 on the first step, so an unchanged value shows
    // that it was not run.
    EXPECT_FLOAT_EQ(15.0f, screen->m_angle);
    host->restore(0.0);
    step(1);
    EXPECT_NE(15.0f, screen->m_angle);
}

TEST_F(ContinentScreenTest, TwoContinentsSettleAtMinus45And135Degrees)
{
    useContinents("AB");
    build();
    // Two continents lie 180 degrees apart, with the divide between their detents at 45. So 100 is
    // drawn to 135, and -20 to -45.
    for (float start : {100.0f, -20.0f})
    {
        screen->m_angle = start;
        // Clears what speed the previous run left, so that each start is judged by its angle
        // alone.
        screen->m_angularVelocity = 0.0f;
        step(400);
        EXPECT_NEAR(start > 45.0f ? 135.0f : -45.0f, screen->m_angle, 0.01f) << start;
    }
}

TEST_F(ContinentScreenTest, OneContinentIsNeverLaidOut)
{
    useContinents("A");
    build();
    screen->rebuild();
    step(30);
    // With a single continent the layout is skipped: the placard keeps its default position and no
    // name is hung up, yet the go button must still work.
    EXPECT_EQ(Vector2f(0, 0), screen->m_placards[0]->m_position);
    EXPECT_EQ(0, screen->m_pContinentNameHost->getNumChildren());
    EXPECT_TRUE(screen->m_pGoButton->isEnabled());
}

TEST_F(ContinentScreenTest, NoContinentLeavesTheCarouselStill)
{
    useContinents("");
    build();
    screen->rebuild();
    step(30);
    EXPECT_TRUE(screen->m_placards.empty());
    // Without continents there is no detent to spring to, so the angle keeps its starting 15
    // degrees. Choosing must then do nothing, with no front continent to look up.
    EXPECT_FLOAT_EQ(15.0f, screen->m_angle);
    screen->chooseFrontContinent();
    EXPECT_EQ(ContinentScreen::kNoContinent, screen->m_frontIndex);
}

TEST_F(ContinentScreenTest, AnglesWrapIntoAHalfOpenTurnInConstantTime)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float in;
        float out;
    } const cases[] = {{0.0f, 0.0f},      {179.5f, 179.5f},     {180.0f, -180.0f}, {-180.0f, -180.0f},
                       {540.0f, -180.0f}, {-190.0f, 170.0f},    {725.0f, 5.0f},    {inf, 0.0f},
                       {-inf, 0.0f},      {std::nanf(""), 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.out, ContinentScreen::wrapDegrees(c.in)) << c.in;
    // At this size a float does not change when 360 is subtracted, so wrapping by repeated
    // subtraction would never end. Only the range is checked, as the remainder itself carries no
    // meaning here.
    const float huge = ContinentScreen::wrapDegrees(3.0e38f);
    EXPECT_TRUE(huge >= -180.0f && huge < 180.0f);
}

} // namespace
