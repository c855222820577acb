/*
 * Carries what the accomplishment kinds share: construction by name, and stream operators that
 * turn a medal into text and back through one table of names.
 */
#include "game/data/Accomplishment.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

namespace
{
// Entries follow the enum's values, None = 0 to Gold = 3; reading and writing share them.
const char* const s_medalNames[] = {"None", "Bronze", "Silver", "Gold"};
}

WEFT_CLASS_NO_FACTORY(Accomplishment, Weft::EventDispatcher)
void Accomplishment::bindClass(Weft::ClassInfo&) {}

Accomplishment::Accomplishment(const std::string& name) : Weft::EventDispatcher(name) {}

Accomplishment::~Accomplishment() = default;

std::istream& operator>>(std::istream& in, Accomplishment::Medal& medal)
{
    return Weft::readEnumByName(in, medal, s_medalNames);
}

std::ostream& operator<<(std::ostream& out, Accomplishment::Medal medal)
{
    return Weft::writeEnumByName(out, medal, s_medalNames);
}

} // namespace Gravelkeep
