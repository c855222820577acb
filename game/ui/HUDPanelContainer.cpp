/*
 * Reduces a panel's open and closed states to two labelled keyframes and tweens between them. The
 * owner must set both states before it asks for a move. The current label tells where the
 * container stands and the tween's target label where it is heading, so callers can combine the
 * two to spot a move under way.
 */
#include "game/ui/HUDPanelContainer.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

const char* const HUDPanelContainer::s_labelMinimized = "minimized";
const char* const HUDPanelContainer::s_labelRestored = "restored";

WEFT_CLASS(HUDPanelContainer, Weft::MovieClip)
void HUDPanelContainer::bindClass(Weft::ClassInfo&) {}

HUDPanelContainer::HUDPanelContainer(const std::string& name)
    : Weft::MovieClip(name),
      m_pCallbackOtherContainerRestored(new Weft::Callback<HUDPanelContainer>(
          "onOtherContainerRestored", this, &HUDPanelContainer::onOtherContainerRestored))
{
    stop();
}

HUDPanelContainer::~HUDPanelContainer() = default;

// A duration of 0 is how callers switch state at once.
void HUDPanelContainer::minimize(double seconds)
{
    tweenToLabel(s_labelMinimized, &s_tweenerQuadEaseInOut, seconds);
}

void HUDPanelContainer::restore(double seconds)
{
    tweenToLabel(s_labelRestored, &s_tweenerQuadEaseInOut, seconds);
}

bool HUDPanelContainer::isMinimized() const
{
    return getCurrentLabel() == s_labelMinimized;
}

bool HUDPanelContainer::isRestored() const
{
    return getCurrentLabel() == s_labelRestored;
}

bool HUDPanelContainer::isMinimizing() const
{
    return isTweening() && getTweenTargetLabel() == s_labelMinimized;
}

bool HUDPanelContainer::isRestoring() const
{
    return isTweening() && getTweenTargetLabel() == s_labelRestored;
}

// Arranges a single collapse at the end of the other clip's next tween, whichever label that tween
// leads to. Null is ignored.
void HUDPanelContainer::minimizeAfterTweenOf(Weft::MovieClip* other)
{
    if (other)
        other->addEventListener(Weft::Event::TweenFinished, m_pCallbackOtherContainerRestored, false);
}

void HUDPanelContainer::onOtherContainerRestored(Weft::Event& event)
{
    minimize(0.0);
    // Unregisters the same callback object that was added; otherwise each later tween of the other
    // clip would collapse this container again.
    if (event.m_pTarget)
        event.m_pTarget->removeEventListener(Weft::Event::TweenFinished, m_pCallbackOtherContainerRestored);
}

void HUDPanelContainer::setMinimizedState(const Keyframe& keyframe)
{
    setKeyframe(s_labelMinimized, keyframe);
}

void HUDPanelContainer::setRestoredState(const Keyframe& keyframe)
{
    setKeyframe(s_labelRestored, keyframe);
}

Weft::MovieClip::Keyframe HUDPanelContainer::getMinimizedState() const
{
    const Keyframe* stored = getKeyframe(s_labelMinimized);
    // Returns a copy, empty if no state was set, so changes to it need setMinimizedState to take
    // effect.
    return stored ? *stored : Keyframe();
}

} // namespace Gravelkeep
