#pragma once
#include <cstddef>

namespace Gravelkeep
{

// Where a castle lies in the campaign. Each index is kNone when the castle is not in it.
struct LevelLocation
{
    static constexpr size_t kNone = static_cast<size_t>(-1);

    size_t m_iContinent = kNone;
    size_t m_iArea = kNone;  // within the continent
    size_t m_iLevel = kNone; // within the area

    bool isInCampaign() const { return m_iContinent != kNone; }
};

} // namespace Gravelkeep
