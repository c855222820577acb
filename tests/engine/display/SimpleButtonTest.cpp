/*
 * Drives a button with simulated touches and checks the label it shows, the events it sends and
 * the listener it keeps on the stage. The fixture builds a stage with one textured button; a test
 * adds the keyframes it needs, usually resets the button to "out", and attaches a ButtonListener
 * after that, so the reset's own tween stays out of the counts. gameTouch sends a touch to the
 * object under the point first and to the stage's listeners second, and the expected taps depend
 * on that order. The last tests cover labels tied to single states.
 */
#include "engine/display/SimpleButton.h"
#include "engine/display/ButtonLabeled.h"
#include "engine/display/Stage.h"
#include "engine/render/Texture.h"
#include "support/RegistryFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Weft;
using Lines = std::vector<std::string>;

namespace
{

// Records "Tapped" (with the state shown at that moment), "TweenFinished" and routed touches.
class ButtonListener : public Object
{
public:
    // Subscribes in the constructor body, when the callback members below have been built by their
    // initializers. The callbacks hold a raw this, so the listener must outlive the last event
    // sent to the button.
    explicit ButtonListener(SimpleButton& button) : Object("listener", true), m_button(button)
    {
        button.addEventListener(Event::Tapped, tapped, false);
        button.addEventListener(Event::TweenFinished, finished, false);
    }
    // Reading the label here, and not after the touch, shows which state the button entered before
    // it sent the tap. onTap runs last because a handler may drop the button that m_button refers
    // to.
    void onTapped(SimpleButton::EventTapped& e)
    {
        EXPECT_EQ(e.m_type, "Tapped");
        EXPECT_EQ(e.m_pButton, &m_button);
        EXPECT_EQ(e.m_pTarget, &m_button);
        EXPECT_EQ(e.m_phase, static_cast<uint32_t>(EP_Capture));
        log.push_back("Tapped in " + m_button.getCurrentLabel());
        if (onTap)
            onTap();
    }
    void onFinished(Event&) { ++tweensFinished; }

    SimpleButton& m_button;
    Lines log;
    int tweensFinished = 0;
    std::function<void()> onTap;
    Callback<ButtonListener, SimpleButton::EventTapped>::Ptr tapped{
        new Callback<ButtonListener, SimpleButton::EventTapped>("onTapped", this, &ButtonListener::onTapped)};
    Callback<ButtonListener>::Ptr finished{
        new Callback<ButtonListener>("onFinished", this, &ButtonListener::onFinished)};
};

// A stage with a 20 by 20 button at (50, 50) holding all four state keyframes. Touches are
// delivered as the game's stage delivers them: routed through the display list first, then
// dispatched on the stage's own listeners.
class SimpleButtonTest : public WeftTest::RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        stage = new Stage(Vector2f(200, 200), "stage", 30.0);
        button = new SimpleButton("button");
        button->m_position = Vector2f(50, 50);
        Texture::Ptr face = new Texture("face");
        face->m_imageWidth = 20;
        face->m_imageHeight = 20;
        button->setTexture(face);
        stage->addChild(button);
    }
    void TearDown() override
    {
        button = nullptr;
        stage = nullptr;
        RegistryTest::TearDown();
    }

    // Adds an empty keyframe per name, in the given order. A name other than out, down or up falls
    // through to the disabled setter, so a misspelt state adds "disabled" without an error.
    void addStates(SimpleButton& b, std::initializer_list<const char*> states)
    {
        for (const char* state : states)
        {
            MovieClip::Keyframe keyframe;
            if (std::string(state) == "out")
                b.setOutKeyframe(keyframe);
            else if (std::string(state) == "down")
                b.setDownKeyframe(keyframe);
            else if (std::string(state) == "up")
                b.setUpKeyframe(keyframe);
            else
                b.setDisabledKeyframe(keyframe);
        }
    }

    // Finds the target once and uses it in both passes. The Ptr keeps the target alive until the
    // second event is sent, even if a tap handler removes the button during the first.
    void gameTouch(const std::string& type, const Vector2f& p, uint64_t id = 1)
    {
        const DisplayObjectContainer::TouchOperation operation =
            type == Event::TouchBegin  ? &TouchListener::onTouchBegin
            : type == Event::TouchMove ? &TouchListener::onTouchMove
            : type == Event::TouchEnd  ? &TouchListener::onTouchEnd
                                       : &TouchListener::onTouchCancelled;
        DisplayObject::Ptr target = stage->getObjectUnderPoint(p);
        EventTouch routed(type, target.get(), nullptr, id, 1, p, p, 1, 0);
        // On a touch end this pass reaches the button while it is still pressed, so it can tap.
        // The stage pass below then runs the outside listener, which returns the button to "out".
        // Swapped, the press would be gone before the button saw the release.
        stage->routeTouchToChild(operation, routed);
        EventTouch own(type, target.get(), stage.get(), id, 1, p, p, 1, 0);
        stage->dispatchEvent(own);
    }

    // Tells whether the callback is registered, so a double registration would still read 1. Tests
    // that must rule that out compare getListenerCount before and after.
    size_t stageTouchEndListeners()
    {
        return stage->hasEventListener(Event::TouchEnd, button->m_pCallbackTouchEndOutside) ? 1u : 0u;
    }

    const Vector2f on{50, 50};
    const Vector2f off{150, 150};
    Stage::Ptr stage;
    SimpleButton::Ptr button;
};

TEST_F(SimpleButtonTest, PressShowsDownAndReleaseOverTheButtonTapsInUpThenRests)
{
    addStates(*button, {"out", "down", "up", "disabled"});
    button->reset();
    ButtonListener listener(*button);
    EXPECT_EQ(button->getCurrentLabel(), "out");
    EXPECT_FALSE(button->isPlaying());

    gameTouch(Event::TouchBegin, on);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->getCurrentLabel(), "down");
    EXPECT_EQ(stageTouchEndListeners(), 1u);

    gameTouch(Event::TouchMove, off); // sliding off changes nothing
    EXPECT_EQ(button->getCurrentLabel(), "down");

    // The routed pass shows "up" and sends the tap, then the stage's listener shows "out" and
    // removes itself. With the earlier tween to "down" that makes 3.
    gameTouch(Event::TouchEnd, on);
    EXPECT_EQ(listener.log, (Lines{"Tapped in up"}));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->getCurrentLabel(), "out");
    EXPECT_EQ(stageTouchEndListeners(), 0u);
    EXPECT_EQ(listener.tweensFinished, 3); // down, up, out
}

// The release is routed to whatever lies at off, so the button's own end handler does not clear
// the press. The stage listener added by the press does, without a tap.
TEST_F(SimpleButtonTest, ReleaseElsewhereClearsThePressWithoutTap)
{
    addStates(*button, {"out", "down", "up"});
    button->reset();
    ButtonListener listener(*button);
    gameTouch(Event::TouchBegin, on);
    gameTouch(Event::TouchEnd, off);
    EXPECT_TRUE(listener.log.empty());
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->getCurrentLabel(), "out");
    EXPECT_EQ(stageTouchEndListeners(), 0u);
}

TEST_F(SimpleButtonTest, TouchThatBeganElsewhereEndsOnTheButtonInOutWithoutTap)
{
    addStates(*button, {"out", "down", "up"});
    // Starting in "up" makes the move to "out" visible. No press came before, so the change comes
    // from the button's own touch end handling and not from a stage listener.
    button->gotoFrame(button->getFrameIndex("up"));
    ButtonListener listener(*button);
    gameTouch(Event::TouchBegin, off);
    gameTouch(Event::TouchEnd, on);
    EXPECT_TRUE(listener.log.empty());
    EXPECT_EQ(button->getCurrentLabel(), "out");
}

// The press is not tied to a touch id: finger 2 adds no tween and no listener, yet its release
// ends the press that finger 1 began, and taps.
TEST_F(SimpleButtonTest, SecondFingerOnAPressedButtonChangesNothing)
{
    addStates(*button, {"out", "down"});
    button->reset();
    ButtonListener listener(*button);
    gameTouch(Event::TouchBegin, on, 1);
    const size_t listeners = stage->getListenerCount();
    gameTouch(Event::TouchBegin, on, 2);
    EXPECT_EQ(stage->getListenerCount(), listeners);
    EXPECT_EQ(listener.tweensFinished, 1);
    gameTouch(Event::TouchEnd, on, 2);
    // The label was "down" until the release; without an "up" keyframe the button falls back to
    // "out" before it sends the tap.
    EXPECT_EQ(listener.log, (Lines{"Tapped in out"})); // no "up" keyframe
    EXPECT_EQ(stageTouchEndListeners(), 0u);
}

TEST_F(SimpleButtonTest, DisabledButtonIgnoresTouchesAndShowsDisabled)
{
    // Every state names the child, so that only the button's own checks keep touches from it.
    DisplayObject::Ptr inner = new DisplayObject("inner");
    button->addChild(inner);
    const MovieClip::Keyframe withInner(button.get());
    button->setOutKeyframe(withInner);
    button->setDownKeyframe(withInner);
    button->setDisabledKeyframe(withInner);
    button->reset();
    ButtonListener listener(*button);
    int innerTouches = 0;
    struct Counter : Object
    {
        explicit Counter(int* n) : Object("counter", true), count(n) {}
        void onTouch(EventTouch&) { ++*count; }
        int* count;
    } counter(&innerTouches);
    Callback<Counter, EventTouch>::Ptr onTouch =
        new Callback<Counter, EventTouch>("onTouch", &counter, &Counter::onTouch);
    inner->addEventListener(Event::TouchBegin, onTouch, false);
    inner->addEventListener(Event::TouchEnd, onTouch, false);
    // Straight to the button's child, as a mode routing a touch on it would.
    const auto deliver = [&](const std::string& type, DisplayObjectContainer::TouchOperation operation) {
        // The hit test is skipped here, so a count of zero means that routing stopped at the
        // disabled button, not that the point missed the child.
        EventTouch e(type, inner.get(), nullptr, 1, 1, on, on, 1, 0);
        stage->routeTouchToChild(operation, e);
    };

    button->setEnabled(false);
    EXPECT_EQ(button->getCurrentLabel(), "disabled");
    EXPECT_EQ(listener.tweensFinished, 1);
    button->setEnabled(false); // the same value: nothing
    EXPECT_EQ(listener.tweensFinished, 1);
    EXPECT_FALSE(button->isTouchable());

    deliver(Event::TouchBegin, &TouchListener::onTouchBegin);
    deliver(Event::TouchEnd, &TouchListener::onTouchEnd);
    gameTouch(Event::TouchBegin, on);
    gameTouch(Event::TouchEnd, on);
    EXPECT_EQ(innerTouches, 0);
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(listener.log.empty());
    EXPECT_EQ(button->getCurrentLabel(), "disabled");
    EXPECT_EQ(listener.tweensFinished, 1);

    button->setEnabled(true);
    EXPECT_EQ(button->getCurrentLabel(), "out");
    // The same delivery now reaches the child and presses the button, so the zero counts above
    // came from the disabled state and not from a broken route.
    deliver(Event::TouchBegin, &TouchListener::onTouchBegin);
    EXPECT_EQ(innerTouches, 1);
    EXPECT_EQ(button->getCurrentLabel(), "down");
}

// The press comes first, so the look is "down" at the moment of disabling. With no "disabled"
// keyframe it stays there, while the press is cleared regardless of the label.
TEST_F(SimpleButtonTest, DisablingWithoutDisabledKeyframeKeepsTheLookAndClearsThePress)
{
    addStates(*button, {"out", "down"});
    button->reset();
    gameTouch(Event::TouchBegin, on);
    button->setEnabled(false);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->getCurrentLabel(), "down");
}

TEST_F(SimpleButtonTest, DragEnabledButtonIsNeverPressed)
{
    addStates(*button, {"out", "down", "up"});
    button->reset();
    button->setDragEnabled(true);
    ButtonListener listener(*button);
    gameTouch(Event::TouchBegin, on);
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(button->isDragging());
    gameTouch(Event::TouchEnd, on);
    EXPECT_TRUE(listener.log.empty());
}

TEST_F(SimpleButtonTest, CancelledTouchTapsAndLeavesTheStageListenerUntilTheNextTouchEnd)
{
    addStates(*button, {"out", "down", "up"});
    button->reset();
    ButtonListener listener(*button);
    gameTouch(Event::TouchBegin, on);
    // A cancel over the button acts like a release: "up", then the tap. The stage then dispatches
    // TouchCancelled, which its TouchEnd listener does not hear, so the button stays in "up".
    gameTouch(Event::TouchCancelled, on);
    EXPECT_EQ(listener.log, (Lines{"Tapped in up"}));
    EXPECT_EQ(button->getCurrentLabel(), "up");
    EXPECT_EQ(stageTouchEndListeners(), 1u);

    gameTouch(Event::TouchEnd, off);
    EXPECT_EQ(button->getCurrentLabel(), "out");
    EXPECT_EQ(stageTouchEndListeners(), 0u);
    EXPECT_EQ(listener.log.size(), 1u);
}

TEST_F(SimpleButtonTest, PressAfterACancelledTouchDoesNotListenTwice)
{
    addStates(*button, {"out", "down", "up"});
    button->reset();
    gameTouch(Event::TouchBegin, on);
    gameTouch(Event::TouchCancelled, on); // the stage listener stays
    const size_t listeners = stage->getListenerCount();
    gameTouch(Event::TouchBegin, on);
    EXPECT_EQ(stage->getListenerCount(), listeners);
    ButtonListener listener(*button);
    gameTouch(Event::TouchEnd, on);
    EXPECT_EQ(listener.log, (Lines{"Tapped in up"}));
    EXPECT_EQ(listener.tweensFinished, 2); // up, then out once
    EXPECT_EQ(stageTouchEndListeners(), 0u);
}

// Calling the stage's handlers directly reverses the two passes of gameTouch: the stage's listener
// clears the press, and the button then gets a release with nothing to tap. The events carry no
// target; the stage finds the button from the point.
TEST_F(SimpleButtonTest, UnderTheEngineStagesOwnRoutingTheStageListenerRunsFirstSoNoTap)
{
    addStates(*button, {"out", "down", "up"});
    button->reset();
    ButtonListener listener(*button);
    EventTouch begin(Event::TouchBegin, nullptr, nullptr, 1, 1, on, on, 1, 0);
    stage->onTouchBegin(begin);
    EXPECT_TRUE(button->isPressed());
    EventTouch end(Event::TouchEnd, nullptr, nullptr, 1, 1, on, on, 1, 0);
    stage->onTouchEnd(end);
    EXPECT_TRUE(listener.log.empty());
    EXPECT_EQ(button->getCurrentLabel(), "out");
}

TEST_F(SimpleButtonTest, HandlerThatDropsTheButtonOnTapIsSafe)
{
    addStates(*button, {"out", "down", "up"});
    button->reset();
    ButtonListener listener(*button);
    // Drops the stage's and the fixture's references in the middle of the release; gameTouch still
    // holds one in its target. button is null from here on, so helpers that dereference it cannot
    // be called.
    listener.onTap = [&] {
        stage->removeChild(button);
        button = nullptr;
    };
    gameTouch(Event::TouchBegin, on);
    gameTouch(Event::TouchEnd, on);
    EXPECT_EQ(listener.log.size(), 1u);
}

// Code that waits for TweenFinished after a reset gets it even with no state to move to. The
// listener is attached before the reset here so that this event is counted.
TEST_F(SimpleButtonTest, MissingOutKeyframeStillDispatchesTweenFinished)
{
    ButtonListener listener(*button);
    button->reset();
    EXPECT_EQ(listener.tweensFinished, 1);
    EXPECT_EQ(button->getNumFrames(), 0u);
}

TEST_F(SimpleButtonTest, StateLabelShowsOnlyInItsState)
{
    ButtonLabeled::Ptr labeled = new ButtonLabeled("labeled");
    labeled->m_position = Vector2f(50, 50);
    labeled->setTexture(button->getTexture());
    stage->removeChild(button);
    stage->addChild(labeled);
    addStates(*labeled, {"out", "down"});
    DisplayObject::Ptr downLabel = new DisplayObject("downLabel");
    downLabel->m_position = Vector2f(1, 2);
    labeled->setDownLabel(downLabel);
    EXPECT_EQ(labeled->getChildAt(labeled->getNumChildren() - 1), downLabel.get());
    EXPECT_FALSE(downLabel->m_isKeyframeVisible);

    labeled->reset();
    EXPECT_FALSE(downLabel->m_isKeyframeVisible);
    // With 0.0 as the last argument the new state applies within the call, so it can be checked on
    // the next line.
    labeled->tweenToLabel("down", &MovieClip::s_tweenerQuadEaseInOut, 0.0);
    EXPECT_TRUE(downLabel->m_isKeyframeVisible);
    EXPECT_EQ(downLabel->m_position, Vector2f(1, 2));
    labeled->reset();
    EXPECT_FALSE(downLabel->m_isKeyframeVisible);
}

TEST_F(SimpleButtonTest, StateLabelForAStateWithoutKeyframeCreatesThatState)
{
    ButtonLabeled::Ptr labeled = new ButtonLabeled("labeled");
    addStates(*labeled, {"out"});
    DisplayObject::Ptr label = new DisplayObject("upLabel");
    labeled->setUpLabel(label);
    // A null label changes nothing: the keyframe and the label set just above both remain.
    labeled->setStateLabel("up", nullptr);
    ASSERT_TRUE(labeled->hasKeyframe("up"));
    EXPECT_TRUE(labeled->getKeyframe("up")->hasChildState("upLabel"));
    EXPECT_FALSE(label->m_isKeyframeVisible);
    labeled->tweenToLabel("up", &MovieClip::s_tweenerQuadEaseInOut, 0.0);
    EXPECT_TRUE(label->m_isKeyframeVisible);
}

TEST_F(SimpleButtonTest, StateLabelOnTheCurrentStateIsStillHiddenUntilTheNextChange)
{
    ButtonLabeled::Ptr labeled = new ButtonLabeled("labeled");
    addStates(*labeled, {"out"});
    labeled->reset();
    DisplayObject::Ptr label = new DisplayObject("outLabel");
    // The label is recorded in the "out" keyframe, but that keyframe is not applied again, so the
    // label stays hidden though "out" is showing. The second reset applies it.
    labeled->setOutLabel(label);
    EXPECT_FALSE(label->m_isKeyframeVisible);
    labeled->reset();
    EXPECT_TRUE(label->m_isKeyframeVisible);
}

} // namespace
