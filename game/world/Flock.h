#pragma once
// One group of crows: its members and its attractors, both held weakly.
#include "engine/core/Object.h"
#include "engine/display/DisplayObject.h"

#include <string>
#include <vector>

namespace Gravelkeep
{

class Bird;

class Flock : public Weft::Object
{
    WEFT_DECLARE_CLASS(Flock)
public:
    explicit Flock(const std::string& name = s_defaultName);
    ~Flock() override;

    // Appends a weak entry and makes this the crow's flock.
    void addMember(Bird* bird);
    void addAttractor(Weft::DisplayObject* attractor);

    std::vector<Weft::WeakPtr<Weft::DisplayObject>> m_attractors;
    std::vector<Weft::WeakPtr<Bird>> m_members;
};

} // namespace Gravelkeep
