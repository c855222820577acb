/*
 * Supplies the defaults a reward falls back on when its class overrides nothing: it may be
 * dropped, and it presents nothing and so stays queued. Medals are streamed by name through one
 * shared table.
 */
#include "game/flow/Accomplishment.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

namespace
{
// Indexed by the Medal value, so the order must match the enum: Silver is 2 and stands third.
const char* const s_medalNames[] = {"None", "Bronze", "Silver", "Gold"};
}

WEFT_CLASS_NO_FACTORY(Accomplishment, Weft::Object)
void Accomplishment::bindClass(Weft::ClassInfo&)
{
}

Accomplishment::Accomplishment(const std::string& name, int priority)
    : Weft::Object(name, true), m_priority(priority)
{
}

Accomplishment::~Accomplishment() = default;

bool Accomplishment::isDiscardable() const
{
    return true;
}

bool Accomplishment::present(FrontEnd*)
{
    return false;
}

std::istream& operator>>(std::istream& in, Accomplishment::Medal& medal)
{
    return Weft::readEnumByName(in, medal, s_medalNames);
}

std::ostream& operator<<(std::ostream& out, Accomplishment::Medal medal)
{
    return Weft::writeEnumByName(out, medal, s_medalNames);
}

} // namespace Gravelkeep
