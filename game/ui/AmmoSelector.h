#pragma once
// The button at the right end of the game panel that shows the projectile type the trebuchet
// throws next; a tap opens the ammunition palette above it.
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "game/ui/AmmoPalette.h"

#include <cstdint>
#include <string>

namespace Gravelkeep
{

class AmmoSelector : public Weft::SimpleButton
{
    WEFT_DECLARE_CLASS(AmmoSelector)
public:
    explicit AmmoSelector(const std::string& name = s_defaultName);
    ~AmmoSelector() override;

    // "Tapped", then the palette opens when it is closed.
    void onTapped() override;

    // The type's picture (the equipped skin's for the plain stones) with a glow around it.
    void setSelectedAmmo(int type);
    // Fills the palette with the ammunition of the current continent, without showing it.
    void openPalette();
    void closePalette();
    bool isPaletteOpen() const;
    int getSelectedType() const { return m_selectedType; }
    AmmoPalette* getPalette() const { return m_pAmmoPalette.get(); }

    // The picture of a type: the skin's for the plain stones when the skin has one, else the
    // type's icon; null for what is no ammunition.
    static const char* pictureOf(int type, int skinId);
    // Per axis, the scale that makes glow show 8 units around picture; 1 for a glow of no size.
    static Weft::Vector2f glowScaleAround(const Weft::Sprite& picture, const Weft::Sprite& glow);

    int32_t m_selectedType = STONE_SMALL;
    Weft::Sprite::Ptr m_pSelectedAmmo;
    Weft::Sprite::Ptr m_pSelectedAmmoGlow;
    AmmoPalette::Ptr m_pAmmoPalette;
};

} // namespace Gravelkeep
