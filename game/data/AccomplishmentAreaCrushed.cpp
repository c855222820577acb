/*
 * Binds the two indices that say which area was finished as class members, and passes the name on
 * to the base class.
 */
#include "game/data/AccomplishmentAreaCrushed.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

WEFT_CLASS(AccomplishmentAreaCrushed, Accomplishment)
void AccomplishmentAreaCrushed::bindClass(Weft::ClassInfo& info)
{
    // These defaults repeat the header's initializers, so change both together.
    WEFT_MEMBER_DEFAULT("size_t", m_iContinent, size_t(0));
    WEFT_MEMBER_DEFAULT("size_t", m_iArea, size_t(0));
}

AccomplishmentAreaCrushed::AccomplishmentAreaCrushed(const std::string& name) : Accomplishment(name) {}

AccomplishmentAreaCrushed::~AccomplishmentAreaCrushed() = default;

} // namespace Gravelkeep
