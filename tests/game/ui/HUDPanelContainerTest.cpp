/*
 * Checks how a panel container travels between its two resting states, which are keyframes holding
 * a position and colour for its child panel. Every test starts minimized. A travel of zero seconds
 * ends within the call, and a longer one advances with each stage step. The end of a travel is
 * announced by TweenFinished, which the tests count and which can also make one container minimize
 * after another clip's tween.
 */
#include "game/ui/HUDPanelContainer.h"

#include "engine/display/Sprite.h"
#include "game/ui/LayoutState.h"
#include "support/UITestFixture.h"

#include <gtest/gtest.h>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

// Counts "TweenFinished" of one clip.
class FinishCounter : public Object
{
public:
    explicit FinishCounter(MovieClip& clip) : Object("counter", true)
    {
        // Member initializers run before the constructor body, so the callback already exists when
        // it is registered here.
        clip.addEventListener(Event::TweenFinished, callback, false);
    }
    void onFinished(Event&) { ++count; }
    int count = 0;
    Callback<FinishCounter>::Ptr callback{
        new Callback<FinishCounter>("onFinished", this, &FinishCounter::onFinished)};
};

// A container holding one panel that is faded out when minimized.
class HUDPanelContainerTest : public WeftTest::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        container = new HUDPanelContainer("host");
        panel = new Sprite("panel");
        container->addChild(panel);
        MovieClip::Keyframe minimized;
        // Minimized means 100 units lower and fully transparent, so a test can tell the states
        // apart by position as well as by colour.
        minimized.setChildState("panel",
                                layoutState(Vector2f(0, 100), Vector2f(1, 1), 0, Color(0x00000000u)));
        MovieClip::Keyframe restored;
        restored.setChildState("panel", layoutState(Vector2f(0, 0)));
        container->setMinimizedState(minimized);
        container->setRestoredState(restored);
        // The container is minimized without a travel before it joins the stage, so no test begins
        // in the middle of a tween.
        container->minimize(0.0);
        stage().addChild(container);
    }
    void TearDown() override
    {
        panel = nullptr;
        container = nullptr;
        UITest::TearDown();
    }

    HUDPanelContainer::Ptr container;
    Sprite::Ptr panel;
};

TEST_F(HUDPanelContainerTest, ImmediateRestoreIsRestoredAtOnceAndRaisesTweenFinished)
{
    FinishCounter counter(*container);
    container->restore(0.0);
    EXPECT_TRUE(container->isRestored());
    EXPECT_FALSE(container->isRestoring());
    EXPECT_FALSE(container->isMinimized());
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(panel->m_color.value, 0xFFFFFFFFu);
}

// The resting state and the direction of travel are reported separately. Until the travel ends,
// the container still counts as minimized while it is also restoring.
TEST_F(HUDPanelContainerTest, TimedRestoreStaysMinimizedAndRestoringUntilItsEnd)
{
    FinishCounter counter(*container);
    container->restore(0.24);
    // 0.24 s at 30 frames per second ends in the eighth update.
    for (int frame = 1; frame <= 7; ++frame)
    {
        step();
        EXPECT_TRUE(container->isMinimized()) << frame;
        EXPECT_TRUE(container->isRestoring()) << frame;
        EXPECT_FALSE(container->isMinimizing()) << frame;
    }
    // Seven updates cover about 0.233 of the 0.24 seconds, so the panel is close to its place but
    // not there yet.
    EXPECT_GT(panel->m_position.y, 0.0f);
    step();
    EXPECT_TRUE(container->isRestored());
    EXPECT_FALSE(container->isRestoring());
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(panel->m_position.y, 0.0f);
}

TEST_F(HUDPanelContainerTest, TimedMinimizeReportsMinimizing)
{
    container->restore(0.0);
    container->minimize(0.5);
    // Half a second takes about fifteen updates, so a single step is sure to look at the container
    // on its way.
    step();
    EXPECT_TRUE(container->isRestored());
    EXPECT_TRUE(container->isMinimizing());
    EXPECT_FALSE(container->isRestoring());
}

TEST_F(HUDPanelContainerTest, MinimizeAfterTweenOfFiresOnceOnTheOthersNextTween)
{
    MovieClip::Ptr other(new MovieClip("other"));
    other->stop();
    container->restore(0.0);

    container->minimizeAfterTweenOf(other);
    EXPECT_TRUE(container->isRestored());
    other->tweenToLabel("nowhere", nullptr, 0.0); // any end of a tween, even one to no frame
    EXPECT_TRUE(container->isMinimized());
    // The link removes its own listener once it has fired. That is why the other clip's second
    // tween below leaves the restored container alone.
    EXPECT_FALSE(other->hasEventListener(Event::TweenFinished, container->m_pCallbackOtherContainerRestored));

    container->restore(0.0);
    other->tweenToLabel("nowhere", nullptr, 0.0);
    EXPECT_TRUE(container->isRestored());
}

TEST_F(HUDPanelContainerTest, LinkMadeAfterTheOtherFinishedWaitsForItsNextTween)
{
    MovieClip::Ptr other(new MovieClip("other"));
    other->stop();
    // This tween ends before the link exists. It is not remembered, and plain updates do not
    // trigger the link either, so only the tween after them minimizes the container.
    other->tweenToLabel("nowhere", nullptr, 0.0);
    container->restore(0.0);
    container->minimizeAfterTweenOf(other);
    step(3);
    EXPECT_TRUE(container->isRestored());
    other->tweenToLabel("nowhere", nullptr, 0.0);
    EXPECT_TRUE(container->isMinimized());
}

TEST_F(HUDPanelContainerTest, MinimizedStateIsACopy)
{
    MovieClip::Keyframe copy = container->getMinimizedState();
    EXPECT_TRUE(copy.hasChildState("panel"));
    // Taking the panel out of the returned keyframe must not reach the container, or a caller
    // could break its minimized state by accident.
    copy.removeChildState("panel");
    EXPECT_TRUE(container->getMinimizedState().hasChildState("panel"));
}

} // namespace
