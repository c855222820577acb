#pragma once
#include "engine/core/Object.h"

#include <istream>
#include <ostream>

namespace Gravelkeep
{

class FrontEnd;

// A reward presentation queued on the game stage during play and presented, highest priority
// first, when the menus come back.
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

    // Whether the entry may be dropped unseen once another was presented in the same pass.
    virtual bool isDiscardable() const;
    // Shows the reward; true when it was shown. Nothing is shown here: the entry stays queued.
    virtual bool present(FrontEnd* frontEnd);
    virtual int getPriority() const { return m_priority; }

protected:
    int m_priority;
};

std::istream& operator>>(std::istream& in, Accomplishment::Medal& medal);
std::ostream& operator<<(std::ostream& out, Accomplishment::Medal medal);

} // namespace Gravelkeep
