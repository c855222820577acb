#include "game/editor/HUDEditingButtonDisplay.h"

#include "engine/core/TextForms.h"

namespace Gravelkeep
{

namespace
{
const char* const s_editingModeNames[] = {"EM_Unknown", "EM_Create", "EM_Modify"};
}

std::istream& operator>>(std::istream& in, HUDEditingButtonDisplay::EditingMode& mode)
{
    return Weft::readEnumByName(in, mode, s_editingModeNames);
}

std::ostream& operator<<(std::ostream& out, HUDEditingButtonDisplay::EditingMode mode)
{
    return Weft::writeEnumByName(out, mode, s_editingModeNames);
}

} // namespace Gravelkeep
