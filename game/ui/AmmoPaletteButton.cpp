/*
 * Assembles one palette cell from two named sprites without textures; AmmoPalette finds them by
 * these names to set their pictures and keyframes.
 */
#include "game/ui/AmmoPaletteButton.h"

#include "engine/core/Property.h"
#include "engine/display/Sprite.h"
#include "game/data/Tuning.h"

namespace Gravelkeep
{

WEFT_CLASS(AmmoPaletteButton, Weft::SimpleButton)
void AmmoPaletteButton::bindClass(Weft::ClassInfo&) {}

AmmoPaletteButton::AmmoPaletteButton(const std::string& name) : Weft::SimpleButton(name)
{
    // Added before the icon, so the glow lies behind it.
    Weft::Sprite::Ptr glow(new Weft::Sprite("glow"));
    addChild(glow);
    Weft::Sprite::Ptr icon(new Weft::Sprite("typeIcon"));
    const float scale = tuningFloat(Tuning::m_UI_HUD_GAME_AMMO_PALETTE_BUTTON_ICON_SCALE, 0.8f);
    icon->m_scale = Weft::Vector2f(scale, scale);
    addChild(icon);
}

AmmoPaletteButton::~AmmoPaletteButton() = default;

} // namespace Gravelkeep
