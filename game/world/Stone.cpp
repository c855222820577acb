/*
 * Turns the contacts of a projectile into achievement progress and camera shake. The other body's
 * tag picks the case, and the stone's memory of earlier piece hits and of its landing decides what
 * still counts. onLaunched has to run first for ground contacts to count and for the fuse to
 * start.
 */
#include "game/world/Stone.h"

#include "engine/core/Property.h"
#include "game/data/Achievements.h"
#include "game/data/StoneType.h"
#include "game/world/BodyTag.h"
#include "game/world/Game.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/Piece.h"
#include "game/world/PieceSet.h"

#include <algorithm>
#include <cmath>

namespace Gravelkeep
{

WEFT_CLASS(Stone, SpriteRigidBody)
void Stone::bindClass(Weft::ClassInfo&) {}

Stone::Stone(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot)
    : SpriteRigidBody(body, shape, textureName, pivot)
{
    if (World* world = World::getInstance())
        world->addCollisionListener(body, this);
}

Stone::Stone(const std::string& name) : SpriteRigidBody(name) {}

Stone::~Stone() = default;

void Stone::onCollision(cpBody* own, cpBody* other, const Weft::Vector2f& impulse)
{
    if (m_isMarkedForDeletion)
        return;
    const int tag = Physics::getTag(other);
    Piece* piece = dynamic_cast<Piece*>(Physics::getOwner(other));
    if (tag == BODY_PIECE || tag == BODY_CHARACTER)
    {
        // Only a first contact made before landing is a direct hit, so this test must stay ahead
        // of the increment below.
        if (tag == BODY_CHARACTER && m_nPieceHits == 0 && !m_hasLanded && piece && !piece->m_wasHit)
        {
            Achievements::addProgress(ACHIEVEMENT_DIRECT_HIT, 1);
            piece->m_wasHit = true;
        }
        ++m_nPieceHits;
        // An impulse of (30000, 40000) has length 50000, giving 25 - 10 = 15; at length 20000 or
        // less nothing shakes.
        const float shake =
            std::sqrt(impulse.x * impulse.x + impulse.y * impulse.y) * kShakePerImpulse - kShakeThreshold;
        if (shake > 0.0f)
            if (Game* game = Game::getInstance())
                if (Weft::Camera* camera = game->getCamera())
                    camera->shake(std::min(shake, kMaxShake));
    }
    else if (tag == BODY_GROUND && m_isLaunched)
    {
        if (!m_hasLanded)
        {
            const float x = Physics::getPosition(own).x;
            // A landing 1000 units right of the launch gives d = 20 and adds 65; one to the left
            // adds nothing.
            const float d = (x - m_launchX) * 0.02f;
            if (d > 0.0f)
                Achievements::addProgress(ACHIEVEMENT_AMMO_DIST_1, static_cast<int64_t>(d * 3.28084f));
            World* world = World::getInstance();
            const PieceSet* set = world ? world->getPieceSet() : nullptr;
            if (m_nPieceHits == 0 && set && x > set->getBounds().maxX)
                Achievements::addProgress(ACHIEVEMENT_OVER_HEAD, 1);
        }
        m_hasLanded = true;
    }
    else if ((tag == BODY_STONE || tag == BODY_BOMB) && !m_hasLanded)
    {
        Achievements::addProgress(ACHIEVEMENT_AIR_COLLISION, 1);
    }

    if (tag == BODY_PIECE && m_kind == STONE_SMALL && piece)
    {
        if (!piece->m_wasHit && piece->m_material == MATERIAL_METAL)
            Achievements::addProgress(ACHIEVEMENT_METAL_HIT, 1);
        // Set whatever the material, so a piece earns the metal credit at its first small stone or
        // not at all.
        piece->m_wasHit = true;
    }
}

void Stone::onLaunched()
{
    m_isLaunched = true;
    m_launchX = Physics::getPosition(m_pBody).x;
    // The fuse counts from now: 60 set at update 200 ends the lifespan at 260.
    if (m_fuse != 0)
        m_lifespan = m_nUpdates + m_fuse;
}

} // namespace Gravelkeep
