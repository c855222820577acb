/*
 * Holds the arrows sprite and two labelled keyframes that differ only in its rotation, 0 and -180
 * degrees; setRestored tweens from one to the other.
 */
#include "game/ui/ButtonHideShow.h"

#include "engine/core/Property.h"
#include "engine/display/Sprite.h"
#include "game/data/Tuning.h"
#include "game/ui/HUDPanelContainer.h"
#include "game/ui/LayoutState.h"

namespace Gravelkeep
{

WEFT_CLASS(ButtonHideShow, Weft::SimpleButton)
void ButtonHideShow::bindClass(Weft::ClassInfo&) {}

ButtonHideShow::ButtonHideShow(const std::string& name) : Weft::SimpleButton(name)
{
    const Weft::Vector2f p =
        tuningVector2(Tuning::m_UI_HUD_PANEL_META_ARROW_POSITION, Weft::Vector2f(4.0f, -8.0f));
    Weft::Sprite::Ptr arrows(new Weft::Sprite("arrows"));
    arrows->setTextureByName("showHideArrows.png", true);
    arrows->setPosition(p);
    addChild(arrows);

    // Both keyframes repeat the position p, so the arrows turn in place. The labels are those of
    // HUDPanelContainer.
    Keyframe minimized;
    minimized.setChildState("arrows", layoutState(p));
    setKeyframe(HUDPanelContainer::s_labelMinimized, minimized);
    Keyframe restored;
    restored.setChildState("arrows", layoutState(p, Weft::Vector2f(1.0f, 1.0f), -180.0f));
    setKeyframe(HUDPanelContainer::s_labelRestored, restored);
    // Starts minimized without an animation. Both keyframes must exist by now, since the tween
    // finds its target by label.
    setRestored(false, 0.0f);
}

ButtonHideShow::~ButtonHideShow() = default;

void ButtonHideShow::setRestored(bool restored, float seconds)
{
    tweenToLabel(restored ? HUDPanelContainer::s_labelRestored : HUDPanelContainer::s_labelMinimized,
                 &s_tweenerQuadEaseInOut, seconds);
}

} // namespace Gravelkeep
