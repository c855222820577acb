#pragma once
#include "engine/core/Object.h"

#include <istream>
#include <ostream>

namespace Gravelkeep
{

// A pending presentation the front end takes up in ascending order of priority.
class Accomplishment : public Weft::Object
{
    WEFT_DECLARE_CLASS(Accomplishment)
public:
    enum Medal : int
    {
        None = 0,
        Bronze = 1,
        Silver = 2,
        Gold = 3,
    };

    explicit Accomplishment(const std::string& name = s_defaultName, int priority = 0);
    ~Accomplishment() override;

    int getPriority() const { return m_priority; }

protected:
    int m_priority;
};

std::istream& operator>>(std::istream& in, Accomplishment::Medal& medal);
std::ostream& operator<<(std::ostream& out, Accomplishment::Medal medal);

} // namespace Gravelkeep
