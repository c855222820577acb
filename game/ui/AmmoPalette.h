#pragma once
// The 3 by 3 grid above the ammunition selector: up to eight types the player may use and, in the
// ninth cell, the type now selected, which closes the palette unchanged.
#include "engine/display/MovieClip.h"
#include "engine/display/SimpleButton.h"
#include "game/ui/AmmoPaletteButton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Gravelkeep
{

class AmmoSelector;

class AmmoPalette : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(AmmoPalette)
public:
    static constexpr int s_typeCells = 8;
    static constexpr int s_dismissCell = 8;

    explicit AmmoPalette(const std::string& name = s_defaultName);
    AmmoPalette(AmmoSelector* owner, const std::string& name);
    ~AmmoPalette() override;

    // A type hands itself to the trebuchet, shows on the selector and closes the palette; the
    // dismiss entry only closes it.
    virtual void onAmmoButtonTapped(Weft::SimpleButton::EventTapped& event);
    virtual void onDismissTapped(Weft::SimpleButton::EventTapped& event);

    // The first eight usable types in order, the rest of the type cells hidden, the dismiss entry
    // showing current; types that are no ammunition are left out.
    void setAmmoTypes(const std::vector<int>& types, int current);
    // The type's icon on the cell, its glow sized 8 units around it, and the cell's out and down
    // keyframes from them.
    static void setButtonType(AmmoPaletteButton* button, int type);
    // The equipped skin's pictures for the plain stones.
    void updateSkinIcons(int skinId);
    AmmoPaletteButton* getButton(int index) const;

    Weft::WeakPtr<AmmoSelector> m_pOwner;
    int32_t m_nEntries = 0;
    Weft::Callback<AmmoPalette, Weft::SimpleButton::EventTapped>::Ptr m_pCallbackAmmoButtonTapped;
    Weft::Callback<AmmoPalette, Weft::SimpleButton::EventTapped>::Ptr m_pCallbackDismissTapped;

private:
    void createButtons();
};

} // namespace Gravelkeep
