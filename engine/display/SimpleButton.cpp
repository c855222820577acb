/*
 * Turns routed touches into button states and taps by moving the clip between labelled keyframes.
 * A touch begin marks the press and hangs a listener on the stage; a touch end on the button while
 * the press stands shows the release state and dispatches the tap, while the stage listener drops
 * the press wherever the touch ends. The handlers share m_isPressed and m_isEnabled, and pass the
 * touch on to MovieClip after their own work.
 */
#include "engine/display/SimpleButton.h"

#include "engine/core/Property.h"
#include "engine/display/Stage.h"

namespace Weft
{

namespace
{
// Holds the button while a handler runs, since listeners called from it may release the last
// reference. At a count of 0 no SmartPtr owns the object, and a temporary one would destroy it on
// leaving the handler, so the result is then empty.
SmartPtr<SimpleButton> keepAlive(SimpleButton* button)
{
    return button->getReferenceCount() > 0 ? SmartPtr<SimpleButton>(button) : SmartPtr<SimpleButton>();
}
} // namespace

const char* const SimpleButton::s_labelOut = "out";
const char* const SimpleButton::s_labelDown = "down";
const char* const SimpleButton::s_labelUp = "up";
const char* const SimpleButton::s_labelDisabled = "disabled";

WEFT_CLASS(SimpleButton, MovieClip)
void SimpleButton::bindClass(ClassInfo&) {}

SimpleButton::EventTapped::EventTapped(SimpleButton* button)
    : Event(Event::Tapped, button, nullptr), m_pButton(button)
{
    m_phase = EP_Capture;
}

// One callback object lasts as long as the button, so the stage can be asked about, given and
// relieved of the same listener.
SimpleButton::SimpleButton(const std::string& name)
    : MovieClip(name), m_pCallbackTouchEndOutside(new TouchEndOutsideCallback(
                           "onTouchEndOutside", this, &SimpleButton::onTouchEndOutside))
{
    stop();
}

SimpleButton::~SimpleButton() = default;

void SimpleButton::showState(const char* label)
{
    tweenToLabel(label, &s_tweenerQuadEaseInOut, 0.0);
}

void SimpleButton::setEnabled(bool enabled)
{
    if (enabled == m_isEnabled)
        return;
    m_isEnabled = enabled;
    showRestingState();
}

bool SimpleButton::isEnabled() const
{
    return m_isEnabled;
}

void SimpleButton::reset()
{
    showRestingState();
}

void SimpleButton::setOutKeyframe(const Keyframe& keyframe)
{
    setKeyframe(s_labelOut, keyframe);
}

void SimpleButton::setDisabledKeyframe(const Keyframe& keyframe)
{
    setKeyframe(s_labelDisabled, keyframe);
}

void SimpleButton::setDownKeyframe(const Keyframe& keyframe)
{
    setKeyframe(s_labelDown, keyframe);
}

void SimpleButton::setUpKeyframe(const Keyframe& keyframe)
{
    setKeyframe(s_labelUp, keyframe);
}

void SimpleButton::showRestingState()
{
    if (m_isEnabled)
    {
        showState(s_labelOut);
        return;
    }
    // Disabling in mid-press ends the press, so the later touch end cannot tap. Without a
    // "disabled" keyframe the clip keeps what it shows, for example "down".
    m_isPressed = false;
    if (hasKeyframe(s_labelDisabled))
        showState(s_labelDisabled);
}

void SimpleButton::onTapped()
{
    EventTapped event(this);
    dispatchEvent(event);
}

void SimpleButton::onTouchEndOutside(EventTouch&)
{
    const SmartPtr<SimpleButton> self = keepAlive(this);
    if (Stage* stage = Stage::getInstance())
        if (stage->hasEventListener(Event::TouchEnd, m_pCallbackTouchEndOutside))
            stage->removeEventListener(Event::TouchEnd, m_pCallbackTouchEndOutside);
    m_isPressed = false;
    showRestingState();
}

void SimpleButton::onTouchBegin(EventTouch& e)
{
    if (!isTouchable())
        return;
    const SmartPtr<SimpleButton> self = keepAlive(this);
    // With dragging enabled no press starts, so the touch end shows "out" and dispatches no tap.
    if (!isDragEnabled() && !m_isPressed)
    {
        m_isPressed = true;
        // A cancelled touch leaves the listener registered until the next stage touch end:
        // never listen twice.
        if (Stage* stage = Stage::getInstance())
            if (!stage->hasEventListener(Event::TouchEnd, m_pCallbackTouchEndOutside))
                stage->addEventListener(Event::TouchEnd, m_pCallbackTouchEndOutside, false);
        if (hasKeyframe(s_labelDown))
            showState(s_labelDown);
    }
    MovieClip::onTouchBegin(e);
}

void SimpleButton::onTouchMove(EventTouch& e)
{
    if (isTouchable())
        MovieClip::onTouchMove(e);
}

void SimpleButton::onTouchEnd(EventTouch& e)
{
    if (!isTouchable())
        return;
    const SmartPtr<SimpleButton> self = keepAlive(this);
    if (m_isPressed)
    {
        showState(hasKeyframe(s_labelUp) ? s_labelUp : s_labelOut);
        // Cleared before the dispatch, so a tap listener already finds the button unpressed.
        m_isPressed = false;
        onTapped();
    }
    else
    {
        showState(s_labelOut);
    }
    MovieClip::onTouchEnd(e);
}

bool SimpleButton::isTouchable() const
{
    return MovieClip::isTouchable() && m_isEnabled;
}

} // namespace Weft
