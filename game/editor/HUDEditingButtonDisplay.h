#pragma once
#include <istream>
#include <ostream>

namespace Gravelkeep
{

// The editor tool bar's display. For now only its editing-mode enumeration.
class HUDEditingButtonDisplay
{
public:
    enum EditingMode : int
    {
        EM_Unknown = 0,
        EM_Create = 1,
        EM_Modify = 2,
    };
};

std::istream& operator>>(std::istream& in, HUDEditingButtonDisplay::EditingMode& mode);
std::ostream& operator<<(std::ostream& out, HUDEditingButtonDisplay::EditingMode mode);

} // namespace Gravelkeep
