#include "game/world/BodySnapshot.h"

#include "game/world/Physics.h"

#include <algorithm>

namespace Gravelkeep
{

BodySnapshot::BodySnapshot(cpSpace* space)
{
    std::vector<cpBody*> bodies;
    Physics::collectBodies(space, bodies);
    m_entries.reserve(bodies.size());
    for (cpBody* body : bodies)
        add(body);
}

BodySnapshot::BodySnapshot(const std::vector<cpShape*>& shapes)
{
    for (cpShape* shape : shapes)
    {
        cpBody* body = Physics::getBody(shape);
        if (body && std::none_of(m_entries.begin(), m_entries.end(),
                                 [body](const Entry& entry) { return entry.m_pBody == body; }))
            add(body);
    }
}

void BodySnapshot::add(cpBody* body)
{
    SpriteRigidBody* owner = Physics::getOwner(body);
    m_entries.push_back(Entry{body, owner, nullptr});
    if (owner && owner->getReferenceCount() > 0)
        m_entries.back().m_pKeptAlive = owner;
}

bool BodySnapshot::isLive(size_t i) const
{
    const Entry& entry = m_entries[i];
    if (!entry.m_pOwner)
        return true;
    return !entry.m_pOwner->isMarkedForDeletion() && entry.m_pOwner->getBody() == entry.m_pBody;
}

} // namespace Gravelkeep
