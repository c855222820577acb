#include "game/flow/AccomplishmentAreaCrushed.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

WEFT_CLASS(AccomplishmentAreaCrushed, Accomplishment)
void AccomplishmentAreaCrushed::bindClass(Weft::ClassInfo&)
{
}

AccomplishmentAreaCrushed::AccomplishmentAreaCrushed(const std::string& name)
    : Accomplishment(name, s_priority)
{
}

AccomplishmentAreaCrushed::~AccomplishmentAreaCrushed() = default;

} // namespace Gravelkeep
