/*
 * Steps a Stage frame by frame and checks its time, scheduled callbacks, pausing, touch routing
 * and dragging. Stage time is the number of counted updates divided by the frame rate, so tests
 * reach a moment by calling update often enough, while the test clock feeds the time stamp. Helper
 * objects write what they hear as text lines into logs, which are compared in order. Touch tests
 * call the stage's handlers with frame-buffer positions, which the renderer converts to stage
 * units before an object is searched for. A new stage makes itself the current instance, so the
 * fixtures release it, and what they attached to it, before the base fixture is torn down.
 */
#include "engine/core/Property.h"
#include "engine/display/Stage.h"
#include "support/RecordingRenderer.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

using namespace Weft;
using Lines = std::vector<std::string>;

namespace
{

// A scheduled callback's owner: logs "name@frame" each time it fires.
class Ticker : public Object
{
public:
    // The log is borrowed and must outlive the ticker.
    Ticker(const std::string& name, Lines* log) : Object(name, true), m_log(log) {}
    // Writes its line before running the action, so whatever the action does to the schedule
    // cannot change what was logged. Without a stage the frame is given as 0.
    void onScheduled(Event& e)
    {
        const Stage* stage = Stage::getInstance();
        m_log->push_back(getName() + "@" + std::to_string(stage ? stage->getFrameCount() : 0));
        EXPECT_EQ(e.m_type, "Scheduled");
        EXPECT_EQ(e.m_pTarget, nullptr);
        // Optional hook that lets a test schedule or unschedule while the stage is in the middle
        // of its pass.
        if (action)
            action();
    }

    Lines* m_log;
    std::function<void()> action;
    // The ticker owns its callback and the schedule does not keep it alive, so destroying the
    // ticker is enough to silence its entries.
    Callback<Ticker>::Ptr callback{new Callback<Ticker>("onScheduled", this, &Ticker::onScheduled)};
};

// A leaf hit inside its box, counting its updates and drag hooks.
class Box : public DisplayObject
{
public:
    explicit Box(const std::string& name) : DisplayObject(name) {}
    // The point is in the box's own coordinates, so the area is 10 by 10 around its position,
    // edges included. When either of the two low flag bits is set, a box that is not touchable
    // refuses the point.
    bool hitTest(const Vector2f& p, uint32_t flags) override
    {
        if ((flags & 3) && !isTouchable())
            return false;
        return p.x >= -5 && p.x <= 5 && p.y >= -5 && p.y <= 5;
    }
    // The count shows whether the stage's update reached this object in the display list.
    void update() override
    {
        DisplayObject::update();
        ++updates;
    }
    void onDragBegin() override { ++dragBegins; }
    void onDragEnd() override { ++dragEnds; }
    int updates = 0;
    int dragBegins = 0;
    int dragEnds = 0;
};

// Turns each touch event into one line: listening object, type, phase, object hit, position and
// previous position. In "box TouchBegin 1 box (2,1) (1,0)" the phase 1 is the target itself; 0 is
// the capture pass before it and 2 the bubble pass after it.
class TouchRecorder : public Object
{
public:
    explicit TouchRecorder(Lines* out) : Object("recorder", true), m_out(out) {}
    void onTouch(EventTouch& e)
    {
        // The current target is the object whose listener is running, the target is the object
        // that was hit. Casting a null pointer gives null, so a touch over nothing is logged as
        // "null".
        const DisplayObject* current = dynamic_cast<DisplayObject*>(e.m_pCurrentTarget);
        const DisplayObject* target = dynamic_cast<DisplayObject*>(e.m_pTarget);
        std::ostringstream line;
        line << (current ? current->getName() : "null") << " " << e.m_type << " " << e.m_phase << " "
             << (target ? target->getName() : "null") << " " << e.m_position << " " << e.m_previousPosition;
        m_out->push_back(line.str());
    }
    // One callback serves all four types, so lines from different types and dispatchers land in a
    // single ordered log.
    void listen(EventDispatcher& d)
    {
        for (const std::string& type :
             {Event::TouchBegin, Event::TouchMove, Event::TouchEnd, Event::TouchCancelled})
            d.addEventListener(type, callback, false);
    }

    Lines* m_out;
    Callback<TouchRecorder, EventTouch>::Ptr callback{
        new Callback<TouchRecorder, EventTouch>("onTouch", this, &TouchRecorder::onTouch)};
};

class StageTest : public WeftTest::RendererTest
{
protected:
    // The base fixture comes first, as the stage is built on what it provides. At 30 frames per
    // second one update is 1/30 of stage time.
    void SetUp() override
    {
        WeftTest::RendererTest::SetUp();
        stage = new Stage(Vector2f(1024, 768), "stage", 30);
    }
    // Tickers go first, then the stage, and only then the base fixture, so nothing made here
    // outlives the environment it was built in.
    void TearDown() override
    {
        tickers.clear();
        stage = nullptr;
        WeftTest::RendererTest::TearDown();
    }
    // The vector holds the reference that keeps the ticker alive until TearDown. When it grows it
    // moves pointers and not the tickers, so references returned earlier stay valid.
    Ticker& ticker(const std::string& name)
    {
        tickers.push_back(new Ticker(name, &log));
        return *static_cast<Ticker*>(tickers.back().get());
    }
    void updates(int n)
    {
        for (int i = 0; i < n; ++i)
            stage->update();
    }
    // Both object pointers are left null because the stage finds the touched object itself.
    EventTouch touch(const std::string& type, Vector2f position, Vector2f previous)
    {
        return EventTouch(type, nullptr, nullptr, 5, 1, position, previous, 1, 0);
    }

    // Declared before the stage, so the clock exists for as long as the stage can read it.
    WeftTest::TestClock clock;
    Stage::Ptr stage;
    Lines log;
    std::vector<Object::Ptr> tickers;
};

TEST_F(StageTest, ConstructorsSetTheClockAndMakeTheNewStageTheInstance)
{
    EXPECT_EQ(Stage::getInstance(), stage.get());
    EXPECT_EQ(stage->getSize(), Vector2f(1024, 768));
    EXPECT_EQ(stage->getFrameRate(), 30.0);
    EXPECT_EQ(stage->getTime(), 0.0);
    EXPECT_STREQ(stage->getClassName(), "Stage");
    EXPECT_EQ(Stage::getClassInfoStatic()->getParent(), DisplayObjectContainer::getClassInfoStatic());

    // A stage made by the registry falls back to 100 by 100 at 30 frames per second, and it takes
    // over as the instance even though the fixture's stage is still alive.
    Stage::Ptr boot = dynamic_cast<Stage*>(registry().createObject("Stage", "boot", nullptr, false));
    ASSERT_TRUE(boot);
    EXPECT_EQ(Stage::getInstance(), boot.get());
    EXPECT_EQ(boot->getSize(), Vector2f(100, 100));
    EXPECT_EQ(boot->getFrameRate(), 30.0);
    EXPECT_FALSE(boot->isPaused() || boot->isRenderingSuspended());

    // The game's stage is made before the boot stage goes: the boot stage must not clear it.
    Stage::Ptr game = new Stage(Vector2f(480, 320), "", 30);
    // A destroyed stage clears the instance only if it is the instance itself; here the game's
    // stage has already replaced it.
    boot = nullptr;
    EXPECT_EQ(Stage::getInstance(), game.get());
    // The fixture's stage still exists but does not become current again: losing the instance
    // leaves null, with no return to an earlier stage.
    game = nullptr;
    EXPECT_EQ(Stage::getInstance(), nullptr);
}

TEST_F(StageTest, StageTimeIsFramesDividedByTheFrameRate)
{
    // A quarter of a second passes on the clock, yet stage time moves by one frame, 1/30. Only the
    // time stamp shows the 0.25.
    clock.advanceSeconds(0.25);
    updates(1);
    EXPECT_EQ(stage->getTimeStamp(), 0.25);
    EXPECT_EQ(stage->getFrameCount(), 1u);
    EXPECT_EQ(stage->getTime(), 1.0 / 30.0);
    EXPECT_EQ(stage->getFrameDuration(), 1.0 / 30.0);
    // 45 frames in all, and 45 / 30 is exactly 1.5, so plain equality is fine here.
    updates(44);
    EXPECT_EQ(stage->getTime(), 1.5);
    EXPECT_EQ(stage->getTimeFloat(), static_cast<float>(stage->getTime()));

    const SimpleAccessorAbstract* accessor = Stage::getClassInfoStatic()->findAccessor("getTimeFloat");
    // The cast gives null if the accessor was registered with a type other than float.
    const auto* typed = dynamic_cast<const SimpleAccessor<float>*>(accessor);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->getValue(stage), 1.5f);
}

// Time is worked out from the frame count at each query and not summed up, so changing the rate
// changes the past as well: 3 frames at one per second read as 3.0.
TEST_F(StageTest, ARateOfZeroOrLessCountsAsOneFramePerSecond)
{
    updates(3);
    // NaN is included because every ordered comparison with it is false; a guard written as "rate
    // <= 0" would let it through into the division.
    for (double rate : {0.0, -30.0, std::numeric_limits<double>::quiet_NaN()})
    {
        stage->setFrameRate(rate);
        EXPECT_EQ(stage->getTime(), 3.0) << rate;
        EXPECT_EQ(stage->getFrameDuration(), 1.0) << rate;
    }
    // The replacement happens when time is computed, not in the setter. isnan is needed because
    // NaN is not equal even to itself.
    EXPECT_TRUE(std::isnan(stage->getFrameRate())); // kept as set
}

TEST_F(StageTest, PausedStageReadsTheClockButFreezesTimeCallbacksAndTheDisplayList)
{
    Box* child = new Box("child");
    stage->addChild(child);
    Ticker& t = ticker("t");
    // With no delay it would be due at the next update, so an empty log after five of them can
    // only come from the pause.
    stage->schedule(t.callback, 0.0);
    stage->setPaused(true);
    clock.advanceSeconds(1.0);
    updates(5);
    EXPECT_EQ(stage->getTimeStamp(), 1.0);
    EXPECT_EQ(stage->getFrameCount(), 0u);
    EXPECT_EQ(stage->getTime(), 0.0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(child->updates, 0);
    EXPECT_EQ(stage->m_nUpdates, 0u);

    renderer().renderDisplayList(stage);
    // One line for the stage and one for its child.
    EXPECT_EQ(renderer().callsNamed({"multiplyColor"}).size(), 2u); // drawing goes on

    stage->setPaused(false);
    // The paused updates were not counted, so the callback sees frame 1, not 6.
    updates(1);
    EXPECT_EQ(log, (Lines{"t@1"}));
    EXPECT_EQ(child->updates, 1);
}

// The two lines logged come from the renderer's own start of the pass; neither the stage nor the
// child adds anything. Unlike a pause, suspension leaves frame counting and child updates running.
TEST_F(StageTest, SuspendedRenderingDrawsNothingWhileUpdatesGoOn)
{
    stage->addChild(new Box("child"));
    stage->setRenderingSuspended(true);
    renderer().renderDisplayList(stage);
    EXPECT_EQ(renderer().calls(), (Lines{"renderDisplayList stage", "loadIdentity MM_ModelView"}));
    updates(2);
    EXPECT_EQ(stage->getFrameCount(), 2u);
    EXPECT_EQ(static_cast<Box*>(stage->getChildAt(0))->updates, 2);
}

// The 29th update gives 29/30, still short of 1.0; the 30th gives exactly 1.0, and reaching the
// time is enough. The entry leaves the schedule when it fires, so another 30 updates add nothing.
TEST_F(StageTest, ScheduledCallbackFiresAtTheFirstUpdateThatReachesItsTime)
{
    Ticker& second = ticker("second");
    stage->schedule(second.callback, 1.0);
    updates(29);
    EXPECT_TRUE(log.empty());
    updates(1);
    EXPECT_EQ(log, (Lines{"second@30"}));
    EXPECT_TRUE(stage->getScheduled().empty());
    updates(30);
    EXPECT_EQ(log.size(), 1u);
}

// The first update brings stage time to about 0.033, which passes all three due times: 0.03, 0 and
// -5. A negative delay is accepted and simply counts as already due.
TEST_F(StageTest, DueEntriesFireInTheOrderScheduledNotByTime)
{
    Ticker& late = ticker("late");
    Ticker& early = ticker("early");
    Ticker& past = ticker("past");
    stage->schedule(late.callback, 0.03);
    stage->schedule(early.callback, 0.0);
    stage->schedule(past.callback, -5.0);
    updates(1);
    EXPECT_EQ(log, (Lines{"late@1", "early@1", "past@1"}));
}

TEST_F(StageTest, DuplicatesFireTwiceAndUnscheduleRemovesOnlyTheFirst)
{
    Ticker& t = ticker("t");
    stage->schedule(t.callback, 0.0);
    stage->schedule(t.callback, 0.0);
    updates(1);
    EXPECT_EQ(log, (Lines{"t@1", "t@1"}));

    log.clear();
    // Stage time is 1/30 by now, so the entries are stored for 1/30 + 0.1 and 1/30 + 0.2. Removing
    // the first match leaves the later one, as the check on its time shows; entries hold an
    // absolute time, not the delay.
    stage->schedule(t.callback, 0.1);
    stage->schedule(t.callback, 0.2);
    stage->unschedule(t.callback);
    ASSERT_EQ(stage->getScheduled().size(), 1u);
    EXPECT_NEAR(stage->getScheduled().front().time, 1.0 / 30.0 + 0.2, 1e-12);
    stage->unschedule(t.callback);
    stage->unschedule(t.callback); // nothing left: nothing happens
    EXPECT_TRUE(stage->getScheduled().empty());
}

TEST_F(StageTest, ACallbackThatDiedNeverFiresAndLeavesAtTheNextPass)
{
    // Not made through ticker(), because the fixture's list would keep it alive.
    Ticker* doomed = new Ticker("doomed", &log);
    Object::Ptr hold = doomed;
    stage->schedule(doomed->callback, 1.0);
    // The dead entry stays in the schedule until the next update. That update comes at 1/30, long
    // before the due time of 1.0, and still removes it.
    hold = nullptr; // the callback dies with its owner
    ASSERT_EQ(stage->getScheduled().size(), 1u);
    updates(1);
    EXPECT_TRUE(stage->getScheduled().empty());
    updates(40);
    EXPECT_TRUE(log.empty());
}

// An entry added during a pass waits for the next one. If it joined the running pass, a callback
// rescheduling itself with no delay would never let the update finish.
TEST_F(StageTest, ACallbackReschedulingItselfWithNoDelayFiresAtEveryFollowingUpdate)
{
    Ticker& again = ticker("again");
    again.action = [&] { stage->schedule(again.callback, 0.0); };
    stage->schedule(again.callback, 0.0);
    updates(3);
    EXPECT_EQ(log, (Lines{"again@1", "again@2", "again@3"}));
    EXPECT_EQ(stage->getScheduled().size(), 1u);
}

// What fires is settled when the pass begins. Unscheduling "second" from inside "first" comes too
// late for this pass, so a callback's owner has to expect one more call; "other", added in the
// same pass, fires at frame 2.
TEST_F(StageTest, AnEntryUnscheduledDuringThePassStillFiresInIt)
{
    Ticker& first = ticker("first");
    Ticker& second = ticker("second");
    Ticker& other = ticker("other");
    first.action = [&]
    {
        stage->unschedule(second.callback);
        stage->schedule(other.callback, 0.0); // not part of this pass
    };
    stage->schedule(first.callback, 0.0);
    stage->schedule(second.callback, 0.0);
    updates(1);
    EXPECT_EQ(log, (Lines{"first@1", "second@1"}));
    updates(1);
    EXPECT_EQ(log, (Lines{"first@1", "second@1", "other@2"}));
}

TEST_F(StageTest, CallbacksFireBeforeTheDisplayListUpdates)
{
    Box* child = new Box("child");
    stage->addChild(child);
    Ticker& t = ticker("t");
    // Starts at -1, so that reading 0 later proves both that the callback ran and that the child
    // had not been updated yet.
    int updatesSeen = -1;
    t.action = [&] { updatesSeen = child->updates; };
    stage->schedule(t.callback, 0.0);
    updates(1);
    EXPECT_EQ(updatesSeen, 0);
    EXPECT_EQ(child->updates, 1);
}

// Puts a box at (10,20) on the stage and listens on both, so one log shows the whole route of a
// touch. The renderer's conversion and pixels() undo each other: stage point (10,20) becomes pixel
// (220,240), and 220 / 2 - 100 is 10 again.
class StageTouchTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        // Frame-buffer pixels to stage units: halve, then shift the origin.
        renderer().setUnprojectFunction([](const Vector2f& p)
                                        { return Vector2f(p.x / 2 - 100, p.y / 2 - 100); });
        box = new Box("box");
        // Without this reference the box would die when a test removes it from the stage before
        // adding it to a group.
        boxRef = box;
        box->m_position = Vector2f(10, 20);
        stage->addChild(box);
        recorder.listen(*stage);
        recorder.listen(*box);
    }
    // Frame-buffer point over stage point p.
    static Vector2f pixels(Vector2f p) { return Vector2f((p.x + 100) * 2, (p.y + 100) * 2); }

    // Drops the extra reference first, so the box can go together with the stage or group that
    // holds it.
    void TearDown() override
    {
        boxRef = nullptr;
        StageTest::TearDown();
    }

    Lines touches;
    // A plain member declared after the log it writes to, so the log is built first and destroyed
    // last.
    TouchRecorder recorder{&touches};
    Box* box = nullptr;
    SmartPtr<Box> boxRef; // tests move the box between containers
};

// Both positions are converted, the current one first. Stage listeners get stage coordinates and
// the box gets its own: (12,21) less its position (10,20) is (2,1).
TEST_F(StageTouchTest, TouchIsUnprojectedAndRoutedToTheObjectUnderIt)
{
    EventTouch e = touch(Event::TouchBegin, pixels(Vector2f(12, 21)), pixels(Vector2f(11, 20)));
    renderer().clearCalls();
    stage->onTouchBegin(e);
    EXPECT_EQ(renderer().calls(), (Lines{"unproject (224,242)", "unproject (222,240)"}));
    EXPECT_EQ(touches, (Lines{"stage TouchBegin 0 box (12,21) (11,20)", "box TouchBegin 1 box (2,1) (1,0)",
                              "stage TouchBegin 2 box (12,21) (11,20)"}));
}

// With no object hit there is no phase 1, but the stage still hears its capture and bubble passes,
// with a null target and unchanged stage coordinates.
TEST_F(StageTouchTest, TouchOverNothingReachesOnlyTheStagesListeners)
{
    EventTouch e = touch(Event::TouchEnd, pixels(Vector2f(300, 300)), pixels(Vector2f(300, 300)));
    stage->onTouchEnd(e);
    EXPECT_EQ(touches, (Lines{"stage TouchEnd 0 null (300,300) (300,300)",
                              "stage TouchEnd 2 null (300,300) (300,300)"}));
}

TEST_F(StageTouchTest, CancelledTouchTakesTheEndPathWithItsOwnTypeText)
{
    EventTouch e = touch(Event::TouchCancelled, pixels(Vector2f(10, 20)), pixels(Vector2f(10, 20)));
    stage->onTouchCancelled(e);
    EXPECT_EQ(touches,
              (Lines{"stage TouchCancelled 0 box (10,20) (10,20)", "box TouchCancelled 1 box (0,0) (0,0)",
                     "stage TouchCancelled 2 box (10,20) (10,20)"}));
    // The end hook runs although no drag was started in this test, so an override cannot assume
    // that a begin came first.
    EXPECT_EQ(box->dragEnds, 1);
}

// The check comes before any other work: not even a conversion is asked of the renderer.
TEST_F(StageTouchTest, NothingHappensWhileTouchIsDisabled)
{
    stage->m_isTouchEnabled = false;
    EventTouch e = touch(Event::TouchBegin, pixels(Vector2f(10, 20)), pixels(Vector2f(10, 20)));
    renderer().clearCalls();
    stage->onTouchBegin(e);
    stage->onTouchMove(e);
    stage->onTouchEnd(e);
    EXPECT_TRUE(touches.empty());
    EXPECT_TRUE(renderer().calls().empty());
}

// The stage has to drop such points itself. A NaN fails every box comparison, so it would
// otherwise pass for a touch over nothing and still reach the stage's listeners.
TEST_F(StageTouchTest, TouchesThatUnprojectToNoPointAreDropped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    renderer().setUnprojectFunction([nan](const Vector2f&) { return Vector2f(nan, nan); });
    EventTouch e = touch(Event::TouchBegin, Vector2f(1, 1), Vector2f(1, 1));
    stage->onTouchBegin(e);
    EXPECT_TRUE(touches.empty());
}

// The raw point (10,20) is used unchanged and lands on the box, so the log has the usual three
// lines: stage, box, stage.
TEST_F(StageTouchTest, WithoutARendererPositionsAreTakenAsStageCoordinates)
{
    Renderer::releaseInstance();
    EventTouch e = touch(Event::TouchBegin, Vector2f(10, 20), Vector2f(10, 20));
    stage->onTouchBegin(e);
    EXPECT_EQ(touches.size(), 3u);
}

TEST_F(StageTouchTest, DragFollowsEveryMoveTheStageHearsAndEndsAtTheStagesTouchEnd)
{
    box->setDragEnabled(true);
    box->setDragScale(Vector2f(1, 0.5f));
    // A baseline for the drag's bookkeeping: starting one adds two listeners to the stage, and
    // ending it has to remove both.
    const size_t stageListeners = stage->getListenerCount();

    EventTouch begin = touch(Event::TouchBegin, pixels(Vector2f(10, 20)), pixels(Vector2f(10, 20)));
    stage->onTouchBegin(begin);
    EXPECT_TRUE(box->isDragging());
    EXPECT_EQ(box->dragBegins, 1);
    EXPECT_EQ(stage->getListenerCount(), stageListeners + 2);
    // The phase 1 line is missing: the touch that starts the drag is used up by the box and not
    // passed to its listeners.
    EXPECT_EQ(touches,
              (Lines{"stage TouchBegin 0 box (10,20) (10,20)", "stage TouchBegin 2 box (10,20) (10,20)"}));

    // The stage's own entry dispatches each move to its listeners twice (capture and bubble).
    touches.clear();
    EventTouch move = touch(Event::TouchMove, pixels(Vector2f(12, 24)), pixels(Vector2f(10, 20)));
    stage->onTouchMove(move);
    // The stage moved by (2,4), which the drag scale of (1,0.5) turns into (2,2). It is applied
    // once for each of the two dispatches, so the box goes from (10,20) to (14,24).
    EXPECT_EQ(box->m_position, Vector2f(14, 24));

    // Aimed at the box's new position, so the end is routed to the box and its local point is
    // (0,0).
    EventTouch end = touch(Event::TouchEnd, pixels(Vector2f(14, 24)), pixels(Vector2f(14, 24)));
    touches.clear();
    stage->onTouchEnd(end);
    EXPECT_FALSE(box->isDragging());
    EXPECT_EQ(stage->getListenerCount(), stageListeners);
    // The capture copy ended the drag, so the routed end reaches the object.
    EXPECT_EQ(box->dragEnds, 1);
    EXPECT_EQ(touches, (Lines{"stage TouchEnd 0 box (14,24) (14,24)", "box TouchEnd 1 box (0,0) (0,0)",
                              "stage TouchEnd 2 box (14,24) (14,24)"}));
}

// A drag ends on the TouchEnd it hears through the stage. A cancelled touch is dispatched under
// its own type, so the drag's listeners do not react to it.
TEST_F(StageTouchTest, CancelledTouchLeavesTheDragRunningUntilATouchEnd)
{
    box->setDragEnabled(true);
    EventTouch begin = touch(Event::TouchBegin, pixels(Vector2f(10, 20)), pixels(Vector2f(10, 20)));
    stage->onTouchBegin(begin);
    EventTouch cancelled = touch(Event::TouchCancelled, pixels(Vector2f(10, 20)), pixels(Vector2f(10, 20)));
    stage->onTouchCancelled(cancelled);
    EXPECT_TRUE(box->isDragging());
    EventTouch end = touch(Event::TouchEnd, pixels(Vector2f(10, 20)), pixels(Vector2f(10, 20)));
    stage->onTouchEnd(end);
    EXPECT_FALSE(box->isDragging());
}

TEST_F(StageTouchTest, DisablingDragEndsADragInProgress)
{
    box->setDragEnabled(true);
    const size_t stageListeners = stage->getListenerCount();
    EventTouch begin = touch(Event::TouchBegin, pixels(Vector2f(10, 20)), pixels(Vector2f(10, 20)));
    stage->onTouchBegin(begin);
    // Turning dragging off must also take the drag's two listeners off the stage; otherwise the
    // move below would still shift the box by 10.
    box->setDragEnabled(false);
    EXPECT_FALSE(box->isDragging());
    EXPECT_EQ(stage->getListenerCount(), stageListeners);
    EventTouch move = touch(Event::TouchMove, pixels(Vector2f(20, 20)), pixels(Vector2f(10, 20)));
    stage->onTouchMove(move);
    EXPECT_EQ(box->m_position, Vector2f(10, 20));
}

// A drag starts only when the draggable object is itself the target. Here the target is the box
// inside the group, and since the box is not draggable, it gets its touch in the normal way.
TEST_F(StageTouchTest, TouchOnADescendantOfADraggableContainerDoesNotDragIt)
{
    DisplayObjectContainer::Ptr group = new DisplayObjectContainer("group");
    group->setDragEnabled(true);
    stage->removeChild(box);
    group->addChild(box);
    stage->addChild(group);
    EventTouch begin = touch(Event::TouchBegin, pixels(Vector2f(10, 20)), pixels(Vector2f(10, 20)));
    stage->onTouchBegin(begin);
    EXPECT_FALSE(group->isDragging());
    EXPECT_EQ(touches, (Lines{"stage TouchBegin 0 box (10,20) (10,20)", "box TouchBegin 1 box (0,0) (0,0)",
                              "stage TouchBegin 2 box (10,20) (10,20)"}));
}

TEST_F(StageTouchTest, ADragAbandonedByASecondTouchNeverLeavesDoubledListeners)
{
    DisplayObjectContainer::Ptr group = new DisplayObjectContainer("group");
    Box* handle = new Box("handle");
    handle->m_position = Vector2f(100, 0);
    group->addChild(handle);
    stage->removeChild(box);
    group->addChild(box);
    stage->addChild(group);
    group->setDragEnabled(true);
    const size_t stageListeners = stage->getListenerCount();

    // A second round shows whether listeners pile up: the first leaves two behind, and starting
    // the drag again must still end at two, not four.
    for (int round = 0; round < 2; ++round)
    {
        // The group is named as the target by hand, because the stage's own search would find one
        // of its children. The qualified call on the next line skips the stage's override and with
        // it that search.
        EventTouch first(Event::TouchBegin, group.get(), nullptr, 1, 1, Vector2f(), Vector2f(), 1, 0);
        stage->DisplayObjectContainer::onTouchBegin(first); // drag of the group starts
        EventTouch second = touch(Event::TouchBegin, pixels(Vector2f(100, 0)), pixels(Vector2f(100, 0)));
        stage->onTouchBegin(second); // a touch on a descendant: the group's drag flag drops
        EXPECT_FALSE(group->isDragging());
        // Far from every object, so the end reaches only what listens on the stage.
        EventTouch end = touch(Event::TouchEnd, pixels(Vector2f(500, 500)), pixels(Vector2f(500, 500)));
        stage->onTouchEnd(end); // the stale listeners stay: the group no longer counts as dragging
    }
    EXPECT_EQ(stage->getListenerCount(), stageListeners + 2);
    EXPECT_TRUE(stage->hasEventListener(Event::TouchMove, group->m_pCallbackTouchMoveAnywhere));
}

// Dragging works by listening on the current stage, so with none a touch cannot start a drag and
// the begin hook stays silent. Disabling the drag and delivering a stray end must also cope with
// the missing stage.
TEST_F(StageTest, DraggingWithoutAStageDoesNothing)
{
    SmartPtr<Box> loose = new Box("loose");
    // The fixture's pointer holds the stage, so clearing it destroys the stage and leaves the
    // instance null, which the assert confirms before the test goes on.
    stage = nullptr;
    ASSERT_EQ(Stage::getInstance(), nullptr);
    loose->setDragEnabled(true);
    EventTouch begin(Event::TouchBegin, loose.get(), nullptr, 1, 1, Vector2f(), Vector2f(), 1, 0);
    loose->onTouchBegin(begin);
    EXPECT_FALSE(loose->isDragging());
    EXPECT_EQ(loose->dragBegins, 0);
    loose->setDragEnabled(false);
    EventTouch end(Event::TouchEnd, loose.get(), nullptr, 1, 1, Vector2f(), Vector2f(), 1, 0);
    loose->onTouchEndAnywhere(end);
    EXPECT_FALSE(loose->isDragging());
}

} // namespace
