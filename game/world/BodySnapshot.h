#pragma once
// The bodies an effect acts on, taken before it acts: every body of the space, or the bodies of
// the shapes a query found, each once and in order, with its rigid-body sprite held alive. The
// effect then applies its impulses and kills outside any iteration or query of the space, and a
// body whose sprite the same effect has removed meanwhile is not touched again.
#include "game/world/SpriteRigidBody.h"

#include <cstddef>
#include <vector>

struct cpSpace;
struct cpBody;
struct cpShape;

namespace Gravelkeep
{

class BodySnapshot
{
public:
    // Every body of the space, in the space's order.
    explicit BodySnapshot(cpSpace* space);
    // The bodies of the shapes, in the order given, each once.
    explicit BodySnapshot(const std::vector<cpShape*>& shapes);

    size_t size() const { return m_entries.size(); }
    cpBody* body(size_t i) const { return m_entries[i].m_pBody; }
    // The sprite bound to the body when the snapshot was taken, or null.
    SpriteRigidBody* owner(size_t i) const { return m_entries[i].m_pOwner; }
    // False once the body's sprite has been marked for deletion or has let its body go.
    bool isLive(size_t i) const;

private:
    struct Entry
    {
        cpBody* m_pBody;
        SpriteRigidBody* m_pOwner;
        SpriteRigidBody::Ptr m_pKeptAlive; // unless nothing holds the sprite at all
    };
    void add(cpBody* body);

    std::vector<Entry> m_entries;
};

} // namespace Gravelkeep
