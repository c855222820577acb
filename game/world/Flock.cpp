#include "game/world/Flock.h"

#include "engine/core/Property.h"
#include "game/world/Bird.h"

namespace Gravelkeep
{

WEFT_CLASS(Flock, Weft::Object)
void Flock::bindClass(Weft::ClassInfo&) {}

Flock::Flock(const std::string& name) : Weft::Object(name, true) {}

Flock::~Flock() = default;

void Flock::addMember(Bird* bird)
{
    if (!bird)
        return;
    m_members.push_back(Weft::WeakPtr<Bird>(bird));
    bird->m_pFlock = this;
}

void Flock::addAttractor(Weft::DisplayObject* attractor)
{
    if (attractor)
        m_attractors.push_back(Weft::WeakPtr<Weft::DisplayObject>(attractor));
}

} // namespace Gravelkeep
