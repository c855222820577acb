/*
 * Gives the rank letter its own priority through the base constructor; at 1500 it goes ahead of
 * entries with a lower value.
 */
#include "game/flow/AccomplishmentRankUnlocked.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

WEFT_CLASS(AccomplishmentRankUnlocked, Accomplishment)
void AccomplishmentRankUnlocked::bindClass(Weft::ClassInfo&)
{
}

AccomplishmentRankUnlocked::AccomplishmentRankUnlocked(const std::string& name)
    : Accomplishment(name, s_priority)
{
}

AccomplishmentRankUnlocked::~AccomplishmentRankUnlocked() = default;

} // namespace Gravelkeep
