#pragma once
// The base of every full-screen layer that comes and goes as one piece (the front end, the HUDs).
// The host never moves: its "show" and "hide" keyframes hold the states of its children, and
// setShown tweens between them. It also carries one modal popup: a background with an "OK"
// button or a "Yes" and "No" pair and an optional decoration, fading in and out inside the
// container "popupHost". The caller owns the button callbacks and closes the popup from them.
#include "engine/core/EventDispatcher.h"
#include "engine/display/MovieClip.h"
#include "game/ui/HUDPanelContainer.h"

#include <string>

namespace Weft
{
class DisplayObject;
class EventTouch;
}

namespace Gravelkeep
{

class UIHost : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(UIHost)
public:
    static const char* const s_labelShow;
    static const char* const s_labelHide;

    // Popup kinds: one "OK" button, or a "Yes" and "No" pair; any other value shows no button.
    enum PopupKind : int
    {
        PK_Ok = 1,
        PK_YesNo = 2,
    };

    explicit UIHost(const std::string& name = s_defaultName);
    ~UIHost() override;

    // Dispatches "TweenFinished" (listeners still see the host visible), then makes the host
    // invisible when a hide asked for it.
    void onTweenFinished() override;

    // Called once by the owner after the subclass added its children: hidden and invisible at
    // once, then the popup is built.
    virtual void init();
    // Tweens to "show" or "hide" (0 s when immediate). hideWhenDone makes the host visible at
    // once when showing, and invisible at the end of the tween when hiding.
    virtual void setShown(bool show, bool immediate, bool hideWhenDone);
    // Opens the popup above everything else of the layer with the given buttons and callbacks
    // (either may be null); the buttons hold them weakly. hideHost tweens the layer's children to
    // "hide" so that only the popup remains on screen.
    virtual void showPopup(int kind, Weft::EventDispatcher::CallbackFunctionAbstract* onOkOrYes,
                           Weft::EventDispatcher::CallbackFunctionAbstract* onNo, bool hideHost);
    // Fades the popup out and shows the layer again.
    virtual void hidePopup();
    // From the start of the fade-in until the fade-out has ended.
    virtual bool isPopupOpen() const;
    // True when the popup is open and the touch's target is not on it: the popup is modal, so
    // such a touch reaches neither the layer nor anything behind it.
    bool blocksTouch(const Weft::EventTouch& touch) const;
    // A sprite "decoration" with that image replaces the popup's message picture.
    virtual void setPopupDecoration(const std::string& image, const Weft::Vector2f& position);
    // The object (named "decoration" by the caller) replaces the message picture; null removes it.
    virtual void setPopupDecorationObject(Weft::DisplayObject* object);

    HUDPanelContainer* getPopupHost() const { return m_pPopupHost.get(); }
    Weft::MovieClip* getPopup() const { return m_pPopup.get(); }

    float m_showHideDuration = 0.24f; // seconds of every timed show or hide
    double m_popupDuration;           // seconds of the popup's fade, both ways
    HUDPanelContainer::Ptr m_pPopupHost;
    Weft::MovieClip::Ptr m_pPopup;
    // The callbacks last attached to "OK" and "Yes", and to "No"; owned by the caller.
    Weft::EventDispatcher::CallbackFunctionAbstract::WeakPtr m_pPopupOkCallback;
    Weft::EventDispatcher::CallbackFunctionAbstract::WeakPtr m_pPopupNoCallback;
    bool m_hideWhenTweenDone = false;

private:
    void buildPopup();
    // A popup button with the two plate keyframes and its two word labels.
    Weft::MovieClip::Ptr makePopupButton(const char* name, const Weft::Vector2f& position,
                                         const char* upLabel, const char* downLabel);
};

} // namespace Gravelkeep
