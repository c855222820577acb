/*
 * Checks how frames are paced, how the view draws them and how it passes touches and memory
 * warnings on. The pacing tests hand made-up times to DisplayLink, so nothing waits for a real
 * clock. In the view tests the fake context handler and the application write to one shared log,
 * which turns the order of sizing, ticking and presenting into a list that can be compared. The
 * touch tests add a running application with a stage that records each event as text, since
 * touches are dropped without a stage or a viewport with an area.
 */
#include "engine/app/AppTestSupport.h"

#include "engine/app/Application.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/AssetManager.h"
#include "engine/core/Property.h"
#include "engine/display/EventTouch.h"
#include "engine/display/Stage.h"
#include "platform/DisplayLink.h"
#include "platform/GameView.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace Weft;

namespace WeftTest
{

// An asset that only the asset manager holds once loaded.
class ViewProbeAsset : public Asset
{
    // The memory warning test loads this type by the string "ViewProbeAsset" and not by its C++
    // type.
    WEFT_DECLARE_CLASS(ViewProbeAsset)
public:
    explicit ViewProbeAsset(const std::string& name = s_defaultName) : Asset(name) {}
    size_t getMemorySize() const override { return 16; }
    // Counts as loaded from the start, which fits a loader whose load does nothing.
    float getLoadProgress() const override { return 1.0f; }
};
WEFT_CLASS(ViewProbeAsset, Asset)
void ViewProbeAsset::bindClass(ClassInfo&) {}

namespace
{

// Shared by all tests here: the fixture clears it before each one, and a test clears it again to
// drop set-up steps from the list it compares.
std::vector<std::string> s_log;

class ProbeLoader : public AssetLoader
{
public:
    ProbeLoader() : AssetLoader("probe") {}
    void load(Asset*) override {}
};

// Each engine frame shows in the log as "tick".
class TickLoggingApplication : public Application
{
public:
    TickLoggingApplication() : Application("appConfig.xml") {}
    void onFrame() override { s_log.push_back("tick"); }
};

// Keeps a line of text per touch, so a test can compare positions, tap counts and order in one go.
// The type in that text comes from the event, not from the handler that received it.
class TouchRecordingStage : public Stage
{
public:
    TouchRecordingStage() : Stage("touchStage") {}
    void onTouchBegin(EventTouch& e) override { record(e); }
    void onTouchMove(EventTouch& e) override { record(e); }
    void onTouchEnd(EventTouch& e) override { record(e); }
    void onTouchCancelled(EventTouch& e) override { record(e); }

    void record(const EventTouch& e)
    {
        std::ostringstream out;
        // Index and count print as "0/2" for the first of two touches. "targeted" appears when
        // either target is set; the expected texts lack it, so events must reach the stage with no
        // target chosen.
        out << e.m_type << " id=" << e.m_touchId << " taps=" << e.m_tapCount << " at=" << e.m_position
            << " from=" << e.m_previousPosition << " " << e.m_touchIndex << "/" << e.m_touchCount
            << " phase=" << e.m_phase << (e.m_pTarget || e.m_pCurrentTarget ? " targeted" : "");
        m_touches.push_back(out.str());
    }

    std::vector<std::string> m_touches;
};

// The view owns the handler. handlerOut receives a borrowed pointer for steering the fake, valid
// only as long as the view lives. The default rate of 30 gives a frame interval of 2.
std::unique_ptr<GameView> makeView(double height, FakeContextHandler** handlerOut = nullptr,
                                   double rate = 30.0)
{
    FakeContextHandler* handler = new FakeContextHandler(&s_log);
    if (handlerOut)
        *handlerOut = handler;
    return std::unique_ptr<GameView>(
        new GameView(0.0, 0.0, 1024.0, height, rate, std::unique_ptr<OpenGLESContextHandler>(handler)));
}

class GameViewTest : public ::testing::Test
{
protected:
    void SetUp() override { s_log.clear(); }
    // Puts time under the test's control: an animation started at 0 with 30 frames a second has
    // its first frame due at 2/60.
    TestClock m_clock;
};

TEST(DisplayLink, FrameIntervalIsSixtyOverTheRateTruncatedAndAtLeastOne)
{
    // The interval is 60 / rate cut to a whole number: 45 gives 1.33 and so 1, 20 gives 3, and 120
    // gives 0.5, which is raised to 1. Zero, negative and NaN rates also give 1, and a tiny rate
    // is capped at kMaxFrameInterval.
    struct Case
    {
        double rate;
        int64_t interval;
    } const cases[] = {
        {60.0, 1},
        {30.0, 2},
        {45.0, 1},
        {20.0, 3},
        {120.0, 1},
        {0.0, 1},
        {-30.0, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {1e-9, DisplayLink::kMaxFrameInterval},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.interval, DisplayLink::frameIntervalForRate(c.rate)) << c.rate;
}

TEST(DisplayLink, FramesComeOnePeriodApartAndAStallIsNotMadeUp)
{
    // Interval 2 starting at time 10 makes the first frame due at 10 + 2/60, not at once.
    DisplayLink link(2, 10.0);
    const double period = 2.0 / 60.0;
    EXPECT_FALSE(link.takeFrame(10.0));
    EXPECT_FALSE(link.takeFrame(10.0 + period * 0.9));
    EXPECT_TRUE(link.takeFrame(10.0 + period));
    EXPECT_FALSE(link.takeFrame(10.0 + period * 1.5));
    // On time: the schedule keeps its phase.
    EXPECT_DOUBLE_EQ(10.0 + 2.0 * period, link.getNextFrameTime());

    // Ten periods late: one frame, and the next one a full period after now.
    const double late = 10.0 + 12.0 * period;
    EXPECT_TRUE(link.takeFrame(late));
    // The frame just taken was due at 10 + 2 periods and came at 10 + 12 periods. The missed ones
    // are dropped, so asking again at the same time gives nothing.
    EXPECT_FALSE(link.takeFrame(late));
    EXPECT_DOUBLE_EQ(late + period, link.getNextFrameTime());
    EXPECT_NEAR(period, link.secondsUntilNextFrame(late), 1e-9);
}

TEST_F(GameViewTest, FrameIntervalComesFromTheRateAndIgnoresValuesBelowOne)
{
    std::unique_ptr<GameView> view = makeView(768.0, nullptr, 30.0);
    EXPECT_EQ(2, view->getAnimationFrameInterval());
    // Zero and negative intervals are ignored without an error and leave the 2 that the rate of 30
    // gave.
    view->setAnimationFrameInterval(0);
    EXPECT_EQ(2, view->getAnimationFrameInterval());
    view->setAnimationFrameInterval(-4);
    EXPECT_EQ(2, view->getAnimationFrameInterval());
    // Not animating: only stored.
    view->setAnimationFrameInterval(3);
    EXPECT_EQ(3, view->getAnimationFrameInterval());
    EXPECT_FALSE(view->isAnimating());
    EXPECT_TRUE(s_log.empty());
}

TEST_F(GameViewTest, NewIntervalWhileAnimatingRestartsTheTiming)
{
    std::unique_ptr<GameView> view = makeView(768.0, nullptr, 60.0);
    view->startAnimation();
    ASSERT_EQ(1, view->getDisplayLink()->getFrameInterval());
    s_log.clear();

    view->setAnimationFrameInterval(2);
    EXPECT_TRUE(view->isAnimating());
    ASSERT_NE(nullptr, view->getDisplayLink());
    EXPECT_EQ(2, view->getDisplayLink()->getFrameInterval());
    // A new interval is applied by stopping and starting again, so the frame buffers are destroyed
    // and created anew. New buffers have no size yet, hence the layout request checked below.
    const std::vector<std::string> expected = {"destroyFrameBuffers", "createFrameBuffers"};
    EXPECT_EQ(expected, s_log);
    EXPECT_TRUE(view->needsLayout());
}

TEST_F(GameViewTest, StartingTwiceMakesOneTimingAndStoppingTwiceDestroysOnce)
{
    FakeContextHandler* handler = nullptr;
    std::unique_ptr<GameView> view = makeView(768.0, &handler);
    // The fake has frame buffers by default; without them startAnimation has to create some.
    handler->m_hasFrameBuffers = false;

    view->startAnimation();
    const DisplayLink* link = view->getDisplayLink();
    ASSERT_NE(nullptr, link);
    EXPECT_TRUE(view->needsLayout());
    view->startAnimation();
    // The same pointer shows that the second start kept the running timing and did not reset its
    // schedule.
    EXPECT_EQ(link, view->getDisplayLink());
    EXPECT_EQ(std::vector<std::string>{"createFrameBuffers"}, s_log);

    s_log.clear();
    view->stopAnimation();
    view->stopAnimation();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(nullptr, view->getDisplayLink());
    EXPECT_EQ(std::vector<std::string>{"destroyFrameBuffers"}, s_log);
}

TEST_F(GameViewTest, StartingWithFrameBuffersAsksForNoLayout)
{
    std::unique_ptr<GameView> view = makeView(768.0);
    view->startAnimation();
    EXPECT_TRUE(view->isAnimating());
    EXPECT_FALSE(view->needsLayout());
    EXPECT_TRUE(s_log.empty());
}

TEST_F(GameViewTest, DrawTicksThenPresentsAndLayoutSizesFirst)
{
    // The folder and the delegate are declared before the application, so both exist while it is
    // built and outlive it.
    StartupFileDir dir(kTestAppConfig);
    FakeApplicationDelegate delegate;
    TickLoggingApplication application;
    FakeContextHandler* handler = nullptr;
    std::unique_ptr<GameView> view = makeView(768.0, &handler);

    view->drawView();
    EXPECT_EQ((std::vector<std::string>{"tick", "swapBuffers"}), s_log);

    // A failed sizing is drawn over.
    s_log.clear();
    handler->m_resizeResult = false;
    view->setNeedsLayout();
    view->layoutSubviews();
    // The request is cleared although the sizing failed, so it is not repeated on every turn.
    // layoutSubviews draws a frame itself, which makes two with the one above.
    EXPECT_FALSE(view->needsLayout());
    EXPECT_EQ((std::vector<std::string>{"resizeFromLayer", "tick", "swapBuffers"}), s_log);
    EXPECT_EQ(2u, view->getFramesDrawn());
}

TEST_F(GameViewTest, TheFirstFrameHandlerRunsOnceAfterThatFrameIsPresented)
{
    StartupFileDir dir(kTestAppConfig);
    FakeApplicationDelegate delegate;
    TickLoggingApplication application;
    FakeContextHandler* handler = nullptr;
    std::unique_ptr<GameView> view = makeView(768.0, &handler);
    // Writing to the shared log lets the comparison prove both the place, right after the first
    // "swapBuffers", and that the second frame does not run it again.
    view->setFirstFrameHandler([] { s_log.push_back("firstFrame"); });

    view->drawView();
    view->drawView();
    EXPECT_EQ((std::vector<std::string>{"tick", "swapBuffers", "firstFrame", "tick", "swapBuffers"}), s_log);
}

TEST_F(GameViewTest, DisplayTimingDrawsThePendingLayoutThenOneFramePerPeriod)
{
    FakeContextHandler* handler = nullptr;
    std::unique_ptr<GameView> view = makeView(768.0, &handler, 30.0);
    // Makes the start create buffers and ask for a layout, which the first timing call must then
    // carry out.
    handler->m_hasFrameBuffers = false;
    view->startAnimation(); // clock at 0
    s_log.clear();

    view->runDisplayTiming(0.0);
    // No frame is due at 0; the pending layout alone causes this drawing. There is no "tick"
    // because this test has no application.
    EXPECT_EQ((std::vector<std::string>{"resizeFromLayer", "swapBuffers"}), s_log);
    s_log.clear();
    view->runDisplayTiming(1.0 / 60.0);
    EXPECT_TRUE(s_log.empty());
    EXPECT_GT(view->secondsUntilNextFrame(1.0 / 60.0), 0.0);
    // At 30 frames a second the period is 2/60, so the call at 1/60 was too early and this one is
    // due.
    view->runDisplayTiming(2.0 / 60.0);
    EXPECT_EQ(std::vector<std::string>{"swapBuffers"}, s_log);

    // Stopped: nothing is due and nothing is drawn.
    view->stopAnimation();
    s_log.clear();
    // A negative wait means that no frame is coming at all, unlike 0, which would mean one is due
    // now.
    EXPECT_LT(view->secondsUntilNextFrame(10.0), 0.0);
    view->runDisplayTiming(10.0);
    EXPECT_TRUE(s_log.empty());
}

TEST_F(GameViewTest, TouchPositionIsInFrameBufferPixelsFromTheBottomLeft)
{
    std::unique_ptr<GameView> view = makeView(320.0);
    view->setContentScaleFactor(2.0f);
    // y is turned over in view points and then scaled: (10.25, 100) in a view 320 high at scale 2
    // gives 10.25 * 2 = 20.5 and (320 - 100) * 2 = 440. The inputs are exact in binary, so
    // equality can be tested.
    struct Case
    {
        Vector2f point;
        Vector2f expected;
    } const cases[] = {
        {{0.0f, 0.0f}, {0.0f, 640.0f}},
        {{0.0f, 320.0f}, {0.0f, 0.0f}},
        {{10.25f, 100.0f}, {20.5f, 440.0f}},
        {{1023.0f, 319.5f}, {2046.0f, 1.0f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, view->getTouchPosition(c.point)) << c.point;
}

class GameViewTouchTest : public GameViewTest
{
protected:
    void SetUp() override
    {
        GameViewTest::SetUp();
        m_application.tick(); // the renderer, with a viewport of the view's size
        // The fixture holds its own reference, so the recorder can still be read after a test
        // takes the stage away from the application.
        m_pStage = new TouchRecordingStage();
        m_application.setStage(m_pStage.get());
        m_pView = makeView(768.0);
    }

    // Locations are in view points with y running down from the top, as the view receives them;
    // the recorded texts show them turned over.
    static PlatformTouch touch(uint64_t id, Vector2f at, Vector2f from, uint32_t taps = 1)
    {
        PlatformTouch t;
        t.id = id;
        t.tapCount = taps;
        t.location = at;
        t.previousLocation = from;
        return t;
    }

    // The order of the members matters: folder and delegate are built before the application, and
    // the view, declared last, is destroyed first.
    StartupFileDir m_dir{kTestAppConfig};
    FakeApplicationDelegate m_delegate;
    TickLoggingApplication m_application;
    SmartPtr<TouchRecordingStage> m_pStage;
    std::unique_ptr<GameView> m_pView;
};

TEST_F(GameViewTouchTest, EachTouchOfAMessageReachesTheStageWithItsIndex)
{
    // The two touches differ in id, taps and place, so a mix-up would show. At scale 1, y 20
    // becomes 768 - 20 = 748 and y 768 becomes 0.
    m_pView->touchesBegan({touch(7, {10, 20}, {10, 20}, 2), touch(9, {100, 768}, {100, 768})});
    const std::vector<std::string> expected = {
        "TouchBegin id=7 taps=2 at=(10,748) from=(10,748) 0/2 phase=0",
        "TouchBegin id=9 taps=1 at=(100,0) from=(100,0) 1/2 phase=0",
    };
    EXPECT_EQ(expected, m_pStage->m_touches);
}

TEST_F(GameViewTouchTest, EachPhaseCallsTheStageOperationOfItsKind)
{
    // The move has different current and previous places, which shows that "at" and "from" are not
    // swapped.
    m_pView->touchesMoved({touch(7, {12, 20}, {10, 20})});
    m_pView->touchesEnded({touch(7, {12, 20}, {12, 20})});
    m_pView->touchesCancelled({touch(8, {0, 0}, {0, 0})});
    const std::vector<std::string> expected = {
        "TouchMove id=7 taps=1 at=(12,748) from=(10,748) 0/1 phase=0",
        "TouchEnd id=7 taps=1 at=(12,748) from=(12,748) 0/1 phase=0",
        "TouchCancelled id=8 taps=1 at=(0,768) from=(0,768) 0/1 phase=0",
    };
    EXPECT_EQ(expected, m_pStage->m_touches);
}

TEST_F(GameViewTouchTest, TouchesAreDroppedWithoutAStageOrWhileTheViewportIsEmpty)
{
    m_application.setStage(nullptr);
    m_pView->touchesBegan({touch(1, {0, 0}, {0, 0})});
    EXPECT_TRUE(m_pStage->m_touches.empty());

    // A minimised window: the frame's viewport has no area.
    m_application.setStage(m_pStage.get());
    // The new size reaches the viewport with the next tick, so the tick has to come before the
    // touch.
    m_delegate.m_viewSize = Vector2f(0.0f, 0.0f);
    m_application.tick();
    m_pView->touchesBegan({touch(2, {0, 0}, {0, 0})});
    EXPECT_TRUE(m_pStage->m_touches.empty());
}

TEST_F(GameViewTest, TouchesWithoutAnApplicationAreDropped)
{
    std::unique_ptr<GameView> view = makeView(768.0);
    PlatformTouch t;
    t.id = 1;
    view->touchesBegan({t}); // must simply return
    // Confirms the premise of the test: no application from an earlier test is still registered.
    EXPECT_EQ(nullptr, Application::getInstance());
}

TEST_F(GameViewTouchTest, MemoryWarningPurgesAssetsOnlyTheManagerHolds)
{
    ProbeLoader loader;
    AssetManager* assets = AssetManager::getInstance();
    // The returned pointer is not kept, so the manager's retained list is the only holder, as the
    // next check confirms.
    ASSERT_NE(nullptr, assets->loadAsset("ViewProbeAsset", "alone", &loader, true));
    ASSERT_EQ(1u, assets->getRetainedAssets().size());

    m_pView->applicationDidReceiveMemoryWarning();
    EXPECT_TRUE(assets->getRetainedAssets().empty());
    // The asset must be gone from the lookup as well as from the retained list, otherwise a later
    // request could find a purged asset.
    EXPECT_EQ(nullptr, assets->findAsset("ViewProbeAsset", "alone"));
}

} // namespace
} // namespace WeftTest
