#pragma once
#include "game/flow/Accomplishment.h"

#include <cstddef>

namespace Gravelkeep
{

// A finished area, to be presented by the front end.
class AccomplishmentAreaCrushed : public Accomplishment
{
    WEFT_DECLARE_CLASS(AccomplishmentAreaCrushed)
public:
    static constexpr int s_priority = 900;

    explicit AccomplishmentAreaCrushed(const std::string& name = s_defaultName);
    ~AccomplishmentAreaCrushed() override;

    size_t m_iContinent = 0;
    size_t m_iArea = 0; // within the continent
};

} // namespace Gravelkeep
