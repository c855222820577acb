#pragma once
#include "game/flow/Accomplishment.h"

#include <cstddef>

namespace Gravelkeep
{

// A continent's reward letter, to be presented by the front end.
class AccomplishmentContinentCrushed : public Accomplishment
{
    WEFT_DECLARE_CLASS(AccomplishmentContinentCrushed)
public:
    static constexpr int s_priority = 1000;

    explicit AccomplishmentContinentCrushed(const std::string& name = s_defaultName);
    ~AccomplishmentContinentCrushed() override;

    size_t m_iContinent = 0;
    Medal m_minMedal = None;                    // newly reached by every castle of the continent
    bool m_wasFirstCrush = false;               // finished for the first time
    bool m_wasFirstNextContinentUnlock = false; // this finish first unlocked the next continent
};

} // namespace Gravelkeep
