#pragma once
#include "game/data/Accomplishment.h"

#include <cstddef>

namespace Gravelkeep
{

// A finished area: the front end returns to the region screen, which shows the next area's
// placard once it is unlocked.
class AccomplishmentAreaCrushed : public Accomplishment
{
    WEFT_DECLARE_CLASS(AccomplishmentAreaCrushed)
public:
    static constexpr int s_priority = 900;

    explicit AccomplishmentAreaCrushed(const std::string& name = s_defaultName);
    ~AccomplishmentAreaCrushed() override;

    bool isDiscardable() const override { return true; }
    bool present(FrontEnd* frontEnd) override;
    int getPriority() const override { return s_priority; }

    size_t m_iContinent = 0;
    size_t m_iArea = 0; // within the continent
};

} // namespace Gravelkeep
