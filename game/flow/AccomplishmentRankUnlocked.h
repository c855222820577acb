#pragma once
#include "game/flow/Accomplishment.h"

#include <cstdint>

namespace Gravelkeep
{

// A rank promotion letter, to be presented by the front end.
class AccomplishmentRankUnlocked : public Accomplishment
{
    WEFT_DECLARE_CLASS(AccomplishmentRankUnlocked)
public:
    static constexpr int s_priority = 1500;

    explicit AccomplishmentRankUnlocked(const std::string& name = s_defaultName);
    ~AccomplishmentRankUnlocked() override;

    uint32_t m_iRank = 0; // 0 to 5
};

} // namespace Gravelkeep
