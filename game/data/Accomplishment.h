#pragma once
#include "engine/core/EventDispatcher.h"

#include <istream>
#include <ostream>

namespace Gravelkeep
{

class FrontEnd;

// A reward earned during play and presented the next time the front end comes back: the stage
// keeps the pending ones, presents the one of highest priority and drops the discardable rest.
class Accomplishment : public Weft::EventDispatcher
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

    explicit Accomplishment(const std::string& name = s_defaultName);
    ~Accomplishment() override;

    // Whether it may be dropped unseen once another one has been presented in the same pass.
    virtual bool isDiscardable() const = 0;
    // Shows the reward on the front end; false when nothing was shown (it stays pending). Each
    // kind's presentation is defined with the screens, in game/flow/AccomplishmentPresentation.cpp.
    virtual bool present(FrontEnd* frontEnd) = 0;
    // The highest is presented first.
    virtual int getPriority() const = 0;
};

std::istream& operator>>(std::istream& in, Accomplishment::Medal& medal);
std::ostream& operator<<(std::ostream& out, Accomplishment::Medal medal);

} // namespace Gravelkeep
