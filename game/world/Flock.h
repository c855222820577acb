#pragma once
// One group of crows: its members and its attractors, both held weakly. It answers the two
// questions steering asks: which crows a given crow sees, and which attractor is nearest.
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/WeakPtr.h"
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
    struct Neighbor
    {
        Bird* m_pBird = nullptr;
        float m_weight = 0.0f;
        Weft::Vector2f m_offset; // neighbour position minus the searching crow's position
        float m_distance = 0.0f;
    };

    struct Neighborhood
    {
        std::vector<Neighbor> m_neighbors;
        Weft::Vector2f m_center; // weighted centre of the neighbours
        float m_rotation = 0.0f; // their weighted mean heading, degrees
    };

    explicit Flock(const std::string& name = s_defaultName);
    ~Flock() override;

    // Appends a weak entry and makes this the crow's flock.
    void addMember(Bird* bird);
    // The first entry of the crow; nothing when it is no member.
    void removeMember(Bird* bird);
    // Every member alive and not yet marked is marked (and leaves feathers); the list empties.
    void removeAllMembers();
    void purgeDeadMembers();
    void addAttractor(Weft::DisplayObject* attractor);
    void removeAttractor(Weft::DisplayObject* attractor);

    // The members bird sees within radius (0: any distance) and angleRange radians off its
    // heading (0: any bearing), weighted 1 for the nearest down to 0 for the farthest.
    void gatherNeighbors(const Bird* bird, Neighborhood& out, float radius, float angleRange) const;
    // The live attractor nearest to p (the first of equals), or none. Characters that are dead
    // or leaving, and anything marked for deletion, are passed over.
    Weft::WeakPtr<Weft::DisplayObject> findNearestAttractor(const Weft::Vector2f& p) const;

    size_t getMemberCount() const { return m_members.size(); }
    size_t getAttractorCount() const { return m_attractors.size(); }

    std::vector<Weft::WeakPtr<Weft::DisplayObject>> m_attractors;
    std::vector<Weft::WeakPtr<Bird>> m_members;
};

} // namespace Gravelkeep
