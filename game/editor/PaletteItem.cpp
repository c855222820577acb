/*
 * Shows a picture on a button with a glow behind it that marks the chosen item. The look lives in
 * the button's "out" and "down" keyframes, which address the child sprites by name. The
 * constructor fills both keyframes once, and setSelected then rewrites the glow and the touch area
 * in them. Changing either image goes through setSelected too, because the glow's scale depends on
 * both image sizes.
 */
#include "game/editor/PaletteItem.h"

#include "engine/core/Property.h"
#include "game/ui/LayoutState.h"

namespace Gravelkeep
{

namespace
{
const char* const s_itemName = "item";
const char* const s_indicatorName = "selection-indicator";
const char* const s_catchmentName = "touch catchment";
const char* const s_glowImage = "glowWhite32.png";

// The glow stands out 20 units on every side of the picture.
const float s_glowMargin = 40.0f;

const Weft::Color s_glowRed(0xCC0000CCu);
const Weft::Color s_glowWhite(0xFFFFFFFFu);
// Alpha above 0: still hit by touches.
const Weft::Color s_catchmentColor(0x01010101u);

Weft::DisplayObjectState glowState(const Weft::Vector2f& scale, Weft::Color color)
{
    return layoutState(Weft::Vector2f(0.0f, 0.0f), scale, 0.0f, color);
}
} // namespace

WEFT_CLASS(PaletteItem, Weft::ButtonLabeled)
void PaletteItem::bindClass(Weft::ClassInfo&) {}

PaletteItem::PaletteItem(const std::string& name)
    : Weft::ButtonLabeled(name), m_pItem(new Weft::Sprite(s_itemName)),
      m_pIndicator(new Weft::Sprite(s_indicatorName)), m_pTouchCatchment(new Weft::Sprite(s_catchmentName))
{
    m_pIndicator->setTextureByName(s_glowImage, true);
    m_pTouchCatchment->setTextureByName(s_glowImage, true);
    addChild(m_pTouchCatchment);
    addChild(m_pIndicator);
    addChild(m_pItem);

    // Scale 1 is only a start: setSelected(false) at the end puts in the scale that fits the
    // images.
    const Weft::Vector2f one(1.0f, 1.0f);
    Keyframe down;
    down.setChildState(s_indicatorName, glowState(one, s_glowRed));
    down.setChildState(s_catchmentName, glowState(one, s_catchmentColor));
    down.setChildState(s_itemName, Weft::DisplayObjectState(*m_pItem));
    Keyframe out;
    out.setChildState(s_indicatorName, glowState(one, s_glowWhite));
    out.setChildState(s_catchmentName, glowState(one, s_catchmentColor));
    out.setChildState(s_itemName, Weft::DisplayObjectState(*m_pItem));
    // "out" first: the resting state is the current frame.
    setOutKeyframe(out);
    setDownKeyframe(down);
    setSelected(false);
}

PaletteItem::~PaletteItem() = default;

Weft::Vector2f PaletteItem::getItemSize() const
{
    return m_pItem ? m_pItem->getTextureWindowSize() : Weft::Vector2f(0.0f, 0.0f);
}

// Edits copies of both keyframes and sets them again, so the states it does not touch, such as the
// picture's, are kept.
void PaletteItem::setSelected(bool selected)
{
    m_isSelected = selected;
    // A picture 88 wide with a glow image 32 wide gives (88 + 40) / 32 = 4, so the glow is drawn
    // 128 wide.
    const Weft::Vector2f picture = getItemSize();
    const Weft::Vector2f glow = m_pIndicator->getTextureWindowSize();
    // A glow without an image size has nothing to scale by: it keeps scale 1 on that axis.
    const Weft::Vector2f scale(glow.x > 0.0f ? (picture.x + s_glowMargin) / glow.x : 1.0f,
                               glow.y > 0.0f ? (picture.y + s_glowMargin) / glow.y : 1.0f);

    const Keyframe* currentDown = getKeyframe(s_labelDown);
    const Keyframe* currentOut = getKeyframe(s_labelOut);
    Keyframe down = currentDown ? *currentDown : Keyframe();
    Keyframe out = currentOut ? *currentOut : Keyframe();
    down.setChildState(s_catchmentName, glowState(scale, s_catchmentColor));
    out.setChildState(s_catchmentName, glowState(scale, s_catchmentColor));
    // Pressing swaps the colours: a selected item is red at rest and white when pressed. An
    // unselected one has no glow state at rest and a red one when pressed.
    if (selected)
    {
        down.setChildState(s_indicatorName, glowState(scale, s_glowWhite));
        out.setChildState(s_indicatorName, glowState(scale, s_glowRed));
    }
    else
    {
        down.setChildState(s_indicatorName, glowState(scale, s_glowRed));
        out.removeChildState(s_indicatorName);
    }
    setOutKeyframe(out);
    setDownKeyframe(down);
    m_pIndicator->m_isKeyframeVisible = selected;
}

// The new image may differ in size, so the scale is worked out again; this also ends a selection.
void PaletteItem::setIndicatorImage(const std::string& image)
{
    m_pIndicator->setTextureByName(image.c_str(), true);
    setSelected(false);
}

void PaletteItem::setItemImage(const std::string& image)
{
    m_pItem->setTextureByName(image.c_str(), true);
    setSelected(false);
}

void PaletteItem::onTapped()
{
    // Keeps the item alive in case the base's tap handling drops the last other reference, since
    // setSelected still follows. With a count of 0 no pointer is made, as releasing it would
    // destroy an object that nobody holds by reference.
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    Weft::ButtonLabeled::onTapped();
    setSelected(true);
}

} // namespace Gravelkeep
