#include "game/flow/AccomplishmentContinentCrushed.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

WEFT_CLASS(AccomplishmentContinentCrushed, Accomplishment)
void AccomplishmentContinentCrushed::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER("Medal", m_minMedal);
}

AccomplishmentContinentCrushed::AccomplishmentContinentCrushed(const std::string& name)
    : Accomplishment(name, s_priority)
{
}

AccomplishmentContinentCrushed::~AccomplishmentContinentCrushed() = default;

} // namespace Gravelkeep
