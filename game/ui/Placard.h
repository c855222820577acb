#pragma once
// One continent's placard on the continent carousel: a backing and a "front" button, with the
// continent's name picture kept aside for the name host above the carousel.
#include "engine/display/Sprite.h"

#include <cstddef>
#include <string>

namespace Gravelkeep
{

class Placard : public Weft::Sprite
{
    WEFT_DECLARE_CLASS(Placard)
public:
    static constexpr size_t kNoContinent = static_cast<size_t>(-1);

    // The name sprite takes the placard's name and "continentName_<name>.png".
    explicit Placard(const std::string& name = s_defaultName);
    ~Placard() override;

    float m_angle = 0.0f;               // on the carousel, degrees in [-180, 180); 0 is the front
    float m_depth = 0.0f;               // 0 at the front to 1 at the back
    Weft::Sprite::Ptr m_pContinentName; // not a child of the placard
    size_t m_continentIndex = kNoContinent;
    bool m_isUnlocked = true;
};

} // namespace Gravelkeep
