/*
 * Keeps the list of birds that fly together and works out what steering needs from it. Since both
 * lists hold weak pointers, an entry can turn null at any time, and each query skips such entries.
 * gatherNeighbors() filters the members in a first pass and weights them in a second, filling a
 * result the caller owns; findNearestAttractor() is a plain scan for the smallest distance.
 */
#include "game/world/Flock.h"

#include "engine/core/Property.h"
#include "game/world/Bird.h"
#include "game/world/Character.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Gravelkeep
{

WEFT_CLASS(Flock, Weft::Object)
void Flock::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER("Members", m_members);
}

Flock::Flock(const std::string& name) : Weft::Object(name, true) {}

Flock::~Flock() = default;

// Does not look for duplicates: a bird added twice has two entries, and removeMember() takes out
// one of them. removeMember() also leaves the bird's m_pFlock as it is.
void Flock::addMember(Bird* bird)
{
    if (!bird)
        return;
    m_members.push_back(Weft::WeakPtr<Bird>(bird));
    bird->m_pFlock = this;
}

void Flock::removeMember(Bird* bird)
{
    auto it = std::find_if(m_members.begin(), m_members.end(),
                           [bird](const Weft::WeakPtr<Bird>& member) { return member.get() == bird; });
    if (it != m_members.end())
        m_members.erase(it);
}

void Flock::removeAllMembers()
{
    // Kept alive while the members go: a member may hold the last reference to this flock.
    const Ptr self(getReferenceCount() > 0 ? this : nullptr);
    // The list is copied and emptied before anything is marked, so a bird that calls
    // removeMember() on its way out cannot disturb the loop.
    const std::vector<Weft::WeakPtr<Bird>> members = m_members;
    m_members.clear();
    for (const Weft::WeakPtr<Bird>& member : members)
        if (Bird* bird = member.get())
            if (!bird->isMarkedForDeletion())
                bird->markForDeletion();
}

// Housekeeping only, as the queries skip dead entries anyway; until it runs, getMemberCount()
// still includes them. The order of the living is kept.
void Flock::purgeDeadMembers()
{
    m_members.erase(std::remove_if(m_members.begin(), m_members.end(),
                                   [](const Weft::WeakPtr<Bird>& member) { return !member; }),
                    m_members.end());
}

void Flock::addAttractor(Weft::DisplayObject* attractor)
{
    if (attractor)
        m_attractors.push_back(Weft::WeakPtr<Weft::DisplayObject>(attractor));
}

void Flock::removeAttractor(Weft::DisplayObject* attractor)
{
    auto it = std::find_if(m_attractors.begin(), m_attractors.end(),
                           [attractor](const Weft::WeakPtr<Weft::DisplayObject>& a) { return a.get() == attractor; });
    if (it != m_attractors.end())
        m_attractors.erase(it);
}

void Flock::gatherNeighbors(const Bird* bird, Neighborhood& out, float radius, float angleRange) const
{
    // Cleared before the null check, so a reused result never carries over neighbours from an
    // earlier search.
    out.m_neighbors.clear();
    out.m_center = Weft::Vector2f();
    out.m_rotation = 0.0f;
    if (!bird)
        return;
    const float heading = bird->m_rotationDegrees / 180.0f * 3.1415927f;
    const float radiusSquared = radius * radius;
    float nearest = std::numeric_limits<float>::max();
    // For float, min() is the smallest positive normal value, not the most negative one. It serves
    // as a start here because distances are never below 0.
    float farthest = std::numeric_limits<float>::min();
    for (const Weft::WeakPtr<Bird>& entry : m_members)
    {
        Bird* member = entry.get();
        if (!member || member == bird)
            continue;
        const Weft::Vector2f offset = member->m_position - bird->m_position;
        const float bearing =
            std::fmod(std::atan2(offset.y, offset.x) - heading + 3.1415927f, 6.2831855f) - 3.1415927f;
        const float squared = offset.x * offset.x + offset.y * offset.y;
        // Comparing squares leaves the square root to the members that pass. A bird exactly on the
        // radius still counts.
        if (radiusSquared != 0.0f && squared > radiusSquared)
            continue;
        if (angleRange != 0.0f && std::fabs(bearing) > angleRange)
            continue;
        Neighbor neighbor;
        neighbor.m_pBird = member;
        neighbor.m_offset = offset;
        neighbor.m_distance = std::sqrt(squared);
        nearest = std::min(nearest, neighbor.m_distance);
        farthest = std::max(farthest, neighbor.m_distance);
        out.m_neighbors.push_back(neighbor);
    }
    if (out.m_neighbors.empty())
        return;
    // Weights need both extremes, hence the second pass. Distances 10, 20 and 30 give a span of 20
    // and weights 1, 0.5 and 0, so the farthest bird has no pull on centre or heading. A lone
    // neighbour has a span of 0 and takes weight 1 instead of a division by 0.
    const float span = farthest - nearest;
    float sum = 0.0f;
    Weft::Vector2f centre;
    float rotation = 0.0f;
    for (Neighbor& neighbor : out.m_neighbors)
    {
        neighbor.m_weight = span > 0.0f ? 1.0f - (neighbor.m_distance - nearest) / span : 1.0f;
        sum += neighbor.m_weight;
        centre += neighbor.m_pBird->m_position * neighbor.m_weight;
        rotation += neighbor.m_pBird->m_rotationDegrees * neighbor.m_weight;
    }
    if (sum > 0.0f)
    {
        out.m_center = Weft::Vector2f(centre.x / sum, centre.y / sum);
        out.m_rotation = rotation / sum;
    }
}

// Attractor positions are compared with p directly, so both must be in the same coordinate space.
// Squared distances are enough to rank them.
Weft::WeakPtr<Weft::DisplayObject> Flock::findNearestAttractor(const Weft::Vector2f& p) const
{
    Weft::DisplayObject* best = nullptr;
    float bestSquared = 0.0f;
    for (const Weft::WeakPtr<Weft::DisplayObject>& entry : m_attractors)
    {
        Weft::DisplayObject* attractor = entry.get();
        // A character that has died or is leaving attracts no more.
        if (!attractor || attractor->isMarkedForDeletion())
            continue;
        // A dead character may remain as a body, so a live pointer alone does not make it a
        // target. Attractors of other types pass the cast unchecked.
        if (const Character* character = dynamic_cast<const Character*>(attractor))
            if (character->isDead())
                continue;
        const Weft::Vector2f d = attractor->m_position - p;
        const float squared = d.x * d.x + d.y * d.y;
        if (!best || squared < bestSquared)
        {
            best = attractor;
            bestSquared = squared;
        }
    }
    // With no candidate left, best is null and the caller gets an empty weak pointer.
    return Weft::WeakPtr<Weft::DisplayObject>(best);
}

} // namespace Gravelkeep
