#pragma once
// One cell of the ammunition palette: a glow behind the type's icon; the glow flashes large while
// the finger is down. The type STONE_NONE marks the dismiss entry.
#include "engine/display/SimpleButton.h"
#include "game/data/StoneType.h"

#include <cstdint>
#include <string>

namespace Gravelkeep
{

class AmmoPaletteButton : public Weft::SimpleButton
{
    WEFT_DECLARE_CLASS(AmmoPaletteButton)
public:
    explicit AmmoPaletteButton(const std::string& name = s_defaultName);
    ~AmmoPaletteButton() override;

    int32_t m_ammoType = STONE_SMALL;
};

} // namespace Gravelkeep
