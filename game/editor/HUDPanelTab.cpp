/*
 * Shows a tab's selected state by tweening a movie clip between two labelled keyframes that differ
 * in the button's place. Icon and selection frame are children of the button and so move with it.
 * A tap does not change the tab itself: onTapped asks the owner to select it, and setSelected
 * makes the change visible.
 */
#include "game/editor/HUDPanelTab.h"

#include "engine/core/Property.h"
#include "game/ui/HUDPanel.h"
#include "game/ui/LayoutState.h"

namespace Gravelkeep
{

namespace
{
// The keyframes refer to the button by this name, so it must match the name the button was created
// with.
const char* const s_buttonName = "button";
const char* const s_iconName = "icon";
} // namespace

const char* const HUDPanelTab::s_labelUnselected = "unselected";
const char* const HUDPanelTab::s_labelSelected = "selected";

WEFT_CLASS(HUDPanelTab, Weft::MovieClip)
void HUDPanelTab::bindClass(Weft::ClassInfo&) {}

HUDPanelTab::HUDPanelTab(const std::string& name) : HUDPanelTab(nullptr, name) {}

HUDPanelTab::HUDPanelTab(HUDPanel* owner, const std::string& name)
    : Weft::MovieClip(name), m_pButton(new Weft::ButtonLabeled(s_buttonName)), m_pOwner(owner),
      m_pCallbackTapped(new Weft::Callback<HUDPanelTab>("onTapped", this, &HUDPanelTab::onTapped))
{
    stop();
    addChild(m_pButton);
    m_pButton->addEventListener(Weft::Event::Tapped, m_pCallbackTapped, false);
    Keyframe unselected;
    unselected.setChildState(s_buttonName, layoutState(Weft::Vector2f(26.0f, 32.0f)));
    Keyframe selected;
    selected.setChildState(s_buttonName, layoutState(Weft::Vector2f(34.0f, 32.0f)));
    setKeyframe(s_labelUnselected, unselected);
    setKeyframe(s_labelSelected, selected);
    // A duration of 0 puts the button in its unselected place at once, without a slide.
    tweenToLabel(s_labelUnselected, &s_tweenerQuadEaseInOut, 0.0);
}

HUDPanelTab::~HUDPanelTab() = default;

void HUDPanelTab::setSelectionFrameImage(const std::string& image, const Weft::Vector2f& position)
{
    Weft::Sprite::Ptr frame(new Weft::Sprite("decoration"));
    frame->setTextureByName(image.c_str(), true);
    frame->setPosition(position);
    setSelectionFrame(frame);
}

void HUDPanelTab::setSelectionFrame(Weft::Sprite* frame)
{
    // Holds the new frame during the exchange. If it is the current frame, removing it from the
    // button and reassigning the member could otherwise release it.
    const Weft::Sprite::Ptr keep(frame);
    if (m_pSelectionFrame)
        m_pButton->removeChild(m_pSelectionFrame);
    m_pSelectionFrame = frame;
    if (!frame)
        return;
    m_pButton->addChild(frame);
    // Hidden even on a selected tab, so a call of setSelected has to follow to show it.
    frame->m_isVisible = false;
}

void HUDPanelTab::setSelected(bool selected)
{
    m_isSelected = selected;
    if (m_pSelectionFrame)
        m_pSelectionFrame->m_isVisible = selected;
    tweenToLabel(selected ? s_labelSelected : s_labelUnselected, &s_tweenerQuadEaseInOut,
                 static_cast<double>(m_selectionTweenSeconds));
}

// The owner is held weakly: without one, or once it is gone, the tap has no effect.
void HUDPanelTab::onTapped(Weft::Event&)
{
    if (HUDPanel* owner = m_pOwner.get())
        owner->selectTab(this);
}

void HUDPanelTab::setIcon(const std::string& image)
{
    if (Weft::DisplayObject* old = m_pButton->getChildByName(s_iconName))
        m_pButton->removeChild(old);
    Weft::Sprite::Ptr icon(new Weft::Sprite(s_iconName));
    icon->setTextureByName(image.c_str(), true);
    // Added after the existing children, so an icon set after the selection frame is drawn over
    // it.
    m_pButton->addChild(icon);
}

} // namespace Gravelkeep
