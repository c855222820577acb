/*
 * Decides which medal a shot count earns and binds the data of a castle, whose own three limits
 * feed that decision through getMedalLimits.
 */
#include "game/data/LevelInfo.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

bool MedalLimits::holds(Accomplishment::Medal medal, int shots) const
{
    // Comes before the switch because a negative count would otherwise lie within ordinary limits
    // and hold Gold.
    if (shots < 0)
        return false;
    switch (medal)
    {
    case Accomplishment::None:
        return true;
    case Accomplishment::Bronze:
        return shots <= m_bronze;
    case Accomplishment::Silver:
        return shots <= m_silver;
    case Accomplishment::Gold:
        return shots <= m_gold;
    }
    return false;
}

Accomplishment::Medal MedalLimits::medalFor(int shots) const
{
    // Bronze is the gate, so a count beyond it earns None even where a larger gold limit would
    // admit it. With limits 1, 3 and 5, two shots fail Gold and earn Silver, four earn Bronze and
    // six earn None.
    if (!holds(Accomplishment::Bronze, shots))
        return Accomplishment::None;
    if (holds(Accomplishment::Gold, shots))
        return Accomplishment::Gold;
    if (holds(Accomplishment::Silver, shots))
        return Accomplishment::Silver;
    return Accomplishment::Bronze;
}

WEFT_CLASS(LevelInfo, Weft::Object)
void LevelInfo::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER("std::string", m_levelName);
    WEFT_MEMBER("std::string", m_authorName);
    WEFT_MEMBER_DEFAULT("int", m_shotsForGold, 1);
    WEFT_MEMBER_DEFAULT("int", m_shotsForSilver, 3);
    WEFT_MEMBER_DEFAULT("int", m_shotsForBronze, 5);
    WEFT_MEMBER("std::string", m_levelData);
    WEFT_MEMBER("Weft::Vector2D", m_castleLocationOnAreaMap);
    WEFT_MEMBER_DEFAULT("bool", m_isCastleDisabled, false);
}

LevelInfo::LevelInfo(const std::string& name) : Weft::Object(name, true)
{
    // The same values the factory writes before construction, so a castle made directly has
    // no indeterminate member either.
    applyDefaults();
}

LevelInfo::~LevelInfo() = default;

} // namespace Gravelkeep
