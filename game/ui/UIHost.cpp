/*
 * Shows and hides a layer by tweening between two keyframes, and runs one modal popup inside it.
 * The owner calls init once the children are in place; it snaps the layer to hidden and builds the
 * popup, closed. showPopup then swaps in the caller's callbacks and fades the popup in, and
 * hidePopup fades it out and brings the layer back. m_hideWhenTweenDone carries a pending hide
 * from setShown to onTweenFinished, where visibility is finally dropped.
 */
#include "game/ui/UIHost.h"

#include "engine/core/Property.h"
#include "engine/display/ButtonLabeled.h"
#include "engine/display/EventTouch.h"
#include "engine/display/Sprite.h"
#include "game/data/Tuning.h"
#include "game/ui/LayoutState.h"

namespace Gravelkeep
{

namespace
{
const char* const s_popupHostName = "popupHost";
const char* const s_popupName = "popup";
const char* const s_decorationName = "decoration";
const char* const s_okName = "OK";
const char* const s_yesName = "Yes";
const char* const s_noName = "No";

// The popup's fade time is a single-precision value.
const double s_popupFadeSeconds = static_cast<double>(0.2f);

void removeTappedListener(Weft::DisplayObject* button,
                          Weft::EventDispatcher::CallbackFunctionAbstract* callback)
{
    if (button && callback)
        button->removeEventListener(Weft::Event::Tapped, callback);
}

void addTappedListener(Weft::DisplayObject* button, Weft::EventDispatcher::CallbackFunctionAbstract* callback)
{
    if (button && callback)
        button->addEventListener(Weft::Event::Tapped, callback, false);
}
} // namespace

const char* const UIHost::s_labelShow = "show";
const char* const UIHost::s_labelHide = "hide";

WEFT_CLASS(UIHost, Weft::MovieClip)
void UIHost::bindClass(Weft::ClassInfo&) {}

UIHost::UIHost(const std::string& name)
    : Weft::MovieClip(name), m_popupDuration(s_popupFadeSeconds),
      m_pPopupHost(new HUDPanelContainer(s_popupHostName)), m_pPopup(new Weft::MovieClip(s_popupName))
{
    stop();
    addChild(m_pPopupHost);
    // Both labels give the popup container the same state, so a tween to "hide" leaves the popup
    // where it is while the rest of the layer goes.
    Keyframe keyframe;
    keyframe.setChildState(s_popupHostName, layoutState(Weft::Vector2f(0.0f, 0.0f)));
    setKeyframe(s_labelHide, keyframe);
    setKeyframe(s_labelShow, keyframe);
}

UIHost::~UIHost() = default;

void UIHost::onTweenFinished()
{
    // A listener of the base call may drop the last reference to this host, so one is held until
    // the end. With a count of zero no smart pointer owns the host yet, and a temporary one would
    // delete it on release.
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    Weft::MovieClip::onTweenFinished();
    // Tested only after the listeners have run: one that starts a show through setShown clears the
    // flag, and the host then stays visible.
    if (m_hideWhenTweenDone)
    {
        m_hideWhenTweenDone = false;
        m_isVisible = false;
    }
}

void UIHost::init()
{
    setShown(false, true, true);
    buildPopup();
}

Weft::MovieClip::Ptr UIHost::makePopupButton(const char* name, const Weft::Vector2f& position,
                                             const char* upLabel, const char* downLabel)
{
    Weft::ButtonLabeled::Ptr button(new Weft::ButtonLabeled(name));
    button->setPosition(position);
    Keyframe out;
    out.setTextureByName("btn_normal.png");
    Keyframe down;
    down.setTextureByName("btn_down.png");
    button->setOutKeyframe(out);
    button->setDownKeyframe(down);
    Weft::Sprite::Ptr outLabel(new Weft::Sprite("out"));
    outLabel->setTextureByName(upLabel, true);
    Weft::Sprite::Ptr downLabelSprite(new Weft::Sprite("down"));
    downLabelSprite->setTextureByName(downLabel, true);
    button->setOutLabel(outLabel);
    button->setDownLabel(downLabelSprite);
    button->reset();
    return Weft::MovieClip::Ptr(button.get());
}

void UIHost::buildPopup()
{
    const float buttonY = tuningFloat(Tuning::m_UI_POPUP_BUTTON_Y, 35.0f);
    const float spreadX = tuningFloat(Tuning::m_UI_POPUP_TWO_BUTTON_SPREAD_X, 50.0f);
    m_pPopup->stop();
    m_pPopup->addChild(
        makePopupButton(s_okName, Weft::Vector2f(0.0f, buttonY), "textOK_up.png", "textOK_down.png"));
    m_pPopup->addChild(
        makePopupButton(s_yesName, Weft::Vector2f(-spreadX, buttonY), "textYes_up.png", "textYes_down.png"));
    m_pPopup->addChild(
        makePopupButton(s_noName, Weft::Vector2f(spreadX, buttonY), "textNo_up.png", "textNo_down.png"));

    m_pPopup->setTextureByName("popup_bg.png", true);
    m_pPopupHost->addChild(m_pPopup);

    // Minimized keeps the popup in place at full size but fully clear, so opening and closing is a
    // fade.
    Keyframe minimized;
    minimized.setChildState(s_popupName, layoutState(Weft::Vector2f(0.0f, 0.0f), Weft::Vector2f(1.0f, 1.0f),
                                                     0.0f, Weft::Color(0x00000000u)));
    Keyframe restored;
    restored.setChildState(s_popupName, layoutState(Weft::Vector2f(0.0f, 0.0f)));
    m_pPopupHost->setMinimizedState(minimized);
    m_pPopupHost->setRestoredState(restored);
    m_pPopupHost->minimize(0.0);
}

void UIHost::setShown(bool show, bool immediate, bool hideWhenDone)
{
    // Cancels a hide still waiting for its tween; otherwise a show that overtakes it would end
    // with an invisible host.
    m_hideWhenTweenDone = false;
    if (hideWhenDone)
    {
        // A show needs the host visible before the tween, or the tween would run unseen, while a
        // hide must wait for onTweenFinished.
        if (show)
            m_isVisible = true;
        else
            m_hideWhenTweenDone = true;
    }
    tweenToLabel(show ? s_labelShow : s_labelHide, &s_tweenerQuadEaseInOut,
                 immediate ? 0.0 : static_cast<double>(m_showHideDuration));
}

void UIHost::showPopup(int kind, Weft::EventDispatcher::CallbackFunctionAbstract* onOkOrYes,
                       Weft::EventDispatcher::CallbackFunctionAbstract* onNo, bool hideHost)
{
    // Last child: drawn above everything else of the layer.
    const HUDPanelContainer::Ptr popupHost = m_pPopupHost;
    removeChild(popupHost);
    addChild(popupHost);

    Weft::DisplayObject* ok = m_pPopup->getChildByName(s_okName);
    Weft::DisplayObject* yes = m_pPopup->getChildByName(s_yesName);
    Weft::DisplayObject* no = m_pPopup->getChildByName(s_noName);
    // All three buttons stay in the popup; kind only picks which are seen.
    if (ok)
        ok->m_isVisible = kind == PK_Ok;
    if (yes)
        yes->m_isVisible = kind == PK_YesNo;
    if (no)
        no->m_isVisible = kind == PK_YesNo;

    // A callback that died since is no longer listed anywhere.
    removeTappedListener(ok, m_pPopupOkCallback.get());
    // The first callback was attached to both "OK" and "Yes", so it comes off both. Left in place,
    // it would still fire on the next popup's buttons.
    removeTappedListener(yes, m_pPopupOkCallback.get());
    removeTappedListener(no, m_pPopupNoCallback.get());

    m_pPopupOkCallback = onOkOrYes;
    m_pPopupNoCallback = onNo;
    addTappedListener(ok, onOkOrYes);
    addTappedListener(yes, onOkOrYes);
    addTappedListener(no, onNo);

    m_pPopupHost->restore(m_popupDuration);
    // hideWhenDone is false because the popup is inside this host and would vanish with it.
    if (hideHost)
        setShown(false, false, false);
}

void UIHost::hidePopup()
{
    m_pPopupHost->minimize(m_popupDuration);
    setShown(true, false, true);
}

bool UIHost::isPopupOpen() const
{
    return m_pPopupHost->isRestored() || m_pPopupHost->isRestoring();
}

bool UIHost::blocksTouch(const Weft::EventTouch& touch) const
{
    if (!isPopupOpen())
        return false;
    // A target that is no display object counts as outside the popup and is blocked; the container
    // itself counts as inside.
    const Weft::DisplayObject* target = dynamic_cast<const Weft::DisplayObject*>(touch.m_pTarget);
    return !target || (target != m_pPopupHost.get() && !target->isDescendantOf(m_pPopupHost.get(), -1));
}

void UIHost::setPopupDecoration(const std::string& image, const Weft::Vector2f& position)
{
    if (Weft::DisplayObject* old = m_pPopup->getChildByName(s_decorationName))
        m_pPopup->removeChild(old);
    Weft::Sprite::Ptr decoration(new Weft::Sprite(s_decorationName));
    decoration->setPosition(position);
    decoration->setTextureByName(image.c_str(), true);
    m_pPopup->addChild(decoration);
}

void UIHost::setPopupDecorationObject(Weft::DisplayObject* object)
{
    // Held first, since object may be the current decoration, and removing that from the popup
    // could otherwise free it before it is added again.
    const Weft::DisplayObject::Ptr keep(object);
    // Found by name, so an object added under another name would not be replaced by the next call.
    if (Weft::DisplayObject* old = m_pPopup->getChildByName(s_decorationName))
        m_pPopup->removeChild(old);
    if (object)
        m_pPopup->addChild(object);
}

} // namespace Gravelkeep
