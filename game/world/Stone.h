#pragma once
// The projectile: a rigid-body sprite the trebuchet creates, loads and releases. A plain stone
// flies and collides; it reports the player's good shots (direct hits, throws over the castle,
// collisions in the air, long throws, small stones on metal) and shakes the camera on hard hits.
// Every other projectile derives from it. Its fuse is a number of updates after the launch at
// which its lifespan ends.
#include "game/world/SpriteRigidBody.h"
#include "game/world/World.h"

#include <cstddef>
#include <string>

namespace Gravelkeep
{

class Stone : public SpriteRigidBody, public World::CollisionListener
{
    WEFT_DECLARE_CLASS(Stone)
public:
    // Impulses above this (times kShakePerImpulse) shake the camera...
    static constexpr float kShakePerImpulse = 0.0005f;
    static constexpr float kShakeThreshold = 10.0f;
    // ...by at most this much.
    static constexpr float kMaxShake = 990.0f;

    // Body and shape already in the space; listens to every contact of its body.
    Stone(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot);
    explicit Stone(const std::string& name = s_defaultName);
    ~Stone() override;

    void onCollision(cpBody* own, cpBody* other, const Weft::Vector2f& impulse) override;
    // Called once by the trebuchet at the release.
    virtual void onLaunched();

    size_t m_fuse = 0; // updates from the launch to the end of the lifespan; 0: none
    bool m_hasLanded = false;
    int m_nPieceHits = 0;
    int m_kind = -1; // the stone-type row's kind; -1 until the trebuchet sets it
    bool m_isLaunched = false;
    float m_launchX = 0.0f;
};

} // namespace Gravelkeep
