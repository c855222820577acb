/*
 * Presents a finished area simply by sending the front end to the region screen; without a front
 * end it reports false, which leaves the entry queued.
 */
#include "game/flow/AccomplishmentAreaCrushed.h"

#include "engine/core/Property.h"
#include "game/flow/FrontEnd.h"

namespace Gravelkeep
{

WEFT_CLASS(AccomplishmentAreaCrushed, Accomplishment)
void AccomplishmentAreaCrushed::bindClass(Weft::ClassInfo& info)
{
    // Both indices are bound with a default of 0, matching the initial values in the class.
    WEFT_MEMBER_DEFAULT("size_t", m_iContinent, size_t(0));
    WEFT_MEMBER_DEFAULT("size_t", m_iArea, size_t(0));
}

AccomplishmentAreaCrushed::AccomplishmentAreaCrushed(const std::string& name) : Accomplishment(name) {}

AccomplishmentAreaCrushed::~AccomplishmentAreaCrushed() = default;

bool AccomplishmentAreaCrushed::present(FrontEnd* frontEnd)
{
    if (!frontEnd)
        return false;
    frontEnd->gotoState(FrontEnd::FS_RegionScreen);
    return true;
}

} // namespace Gravelkeep
