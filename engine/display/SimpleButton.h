#pragma once
// A movie clip whose frame labels are its visual states: "out" (enabled, at rest), "down"
// (pressed), "up" (just released over it) and "disabled". Every state change is an immediate
// tween, so it applies the state's keyframe at once and dispatches "TweenFinished". A press that
// began on the button and is released over it dispatches "Tapped" on the button; a tap needs the
// routed touch end to reach the button before the stage's own "TouchEnd" listeners.
#include "engine/core/Event.h"
#include "engine/display/EventTouch.h"
#include "engine/display/MovieClip.h"

#include <string>

namespace Weft
{

class SimpleButton : public MovieClip
{
    WEFT_DECLARE_CLASS(SimpleButton)
public:
    typedef EventDispatcher::CallbackFunction<SimpleButton, EventTouch> TouchEndOutsideCallback;

    class EventTapped : public Event
    {
    public:
        explicit EventTapped(SimpleButton* button);
        SimpleButton* m_pButton; // not owned
    };

    static const char* const s_labelOut;
    static const char* const s_labelDown;
    static const char* const s_labelUp;
    static const char* const s_labelDisabled;

    // A button never plays its timeline.
    explicit SimpleButton(const std::string& name = s_defaultName);
    ~SimpleButton() override;

    // A change shows the resting state; the same value does nothing.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const;
    // Shows the resting state; called once the state keyframes are set.
    virtual void reset();
    virtual void setOutKeyframe(const Keyframe& keyframe);
    virtual void setDisabledKeyframe(const Keyframe& keyframe);
    virtual void setDownKeyframe(const Keyframe& keyframe);
    virtual void setUpKeyframe(const Keyframe& keyframe);
    // Enabled: "out". Disabled: not pressed, and "disabled" when that keyframe exists.
    virtual void showRestingState();
    // Dispatches EventTapped on the button.
    virtual void onTapped();
    // The stage's "TouchEnd" listener while pressed: unregisters itself, clears the press and
    // shows the resting state, wherever the touch ended.
    virtual void onTouchEndOutside(EventTouch& e);

    void onTouchBegin(EventTouch& e) override;
    void onTouchMove(EventTouch& e) override;
    void onTouchEnd(EventTouch& e) override;
    bool isTouchable() const override;

    bool isPressed() const { return m_isPressed; }

    SmartPtr<TouchEndOutsideCallback> m_pCallbackTouchEndOutside; // held weakly by the stage
    bool m_isEnabled = true;
    bool m_isPressed = false;

protected:
    // An immediate tween to the state label through the shared quadratic in-out curve.
    void showState(const char* label);
};

} // namespace Weft
