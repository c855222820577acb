/*
 * Ignites what the inherited search finds and manages a flame trail through the flight. The trail
 * emitter is a child from construction on, silent until onLaunched() starts it, moved along by
 * update() and handed to the vial's parent at the break. Pieces are already alight by then, since
 * the search comes before onImpactResolved(). Both endings lead to the same burst of flames.
 */
#include "game/world/PotionFire.h"

#include "engine/core/Property.h"
#include "game/data/Achievements.h"
#include "game/data/Tuning.h"
#include "game/world/BodyTag.h"
#include "game/world/EffectSupport.h"
#include "game/world/Game.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/Piece.h"

namespace Gravelkeep
{

WEFT_CLASS(PotionFire, PotionAbstract)
void PotionFire::bindClass(Weft::ClassInfo&) {}

namespace
{

void flameScaleKeys(Weft::ParticleEmitter& e)
{
    // Shared by trail and burst: flames hold full size up to 0.9 and shrink to nothing at 1, so
    // none vanishes at full size.
    e.addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.0f);
    e.addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.9f);
    e.addScaleKeyframe(Weft::Vector2f(0.0f, 0.0f), 1.0f);
}

} // namespace

PotionFire::PotionFire(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot)
    : PotionAbstract(body, shape, textureName, pivot)
{
    m_pTrailEmitter = new Weft::ParticleEmitter("smoke");
    Weft::ParticleEmitter& trail = *m_pTrailEmitter;
    trail.setTextureByName("flame_particle.png");
    trail.setBaseScale(Weft::Vector2f(20.0f, 20.0f));
    trail.setMaxParticles(20);
    trail.setCycleDuration(0.5);
    trail.setSpawnRotationRange(0.0f, 360.0f);
    trail.setGravity(Weft::Vector2f(0.0f, -400.0f));
    // Flames belong to the game's space and not to the vial's, which would carry and turn those
    // already spawned along with it.
    trail.setParticleSpace(Game::getInstance());
    trail.setSpawnVelocityAngleRange(0.0f, 360.0f);
    trail.setSpawnSpeedRange(0.0f, 5.0f);
    trail.setSpawnAngularVelocityRange(-1.0f, 1.0f);
    trail.setVelocityDamping(0.015f);
    flameScaleKeys(trail);
    trail.m_color = Weft::Color(0xFFFFFFFFu);
    trail.stopSpawning();
    addChild(m_pTrailEmitter.get());
    trail.setPosition(Weft::Vector2f(0.0f, -20.0f));
    // Half a side, so the square is 80 across. A vial made from a name alone keeps the inherited
    // 100 and has no trail, hence the null checks on the emitter.
    m_effectRadius = 40.0f;
}

PotionFire::PotionFire(const std::string& name) : PotionAbstract(name) {}

PotionFire::~PotionFire() = default;

void PotionFire::update()
{
    SpriteRigidBody::update();
    if (m_isMarkedForDeletion)
        return;
    // Spawning is stopped until the launch, so a vial waiting in the sling skips the drift.
    if (m_pTrailEmitter && !m_pTrailEmitter->isSpawningStopped())
        driftWithBody(*m_pTrailEmitter, m_pBody);
}

void PotionFire::onLaunched()
{
    if (m_pTrailEmitter)
        m_pTrailEmitter->startSpawning();
    Stone::onLaunched();
}

void PotionFire::onImpactResolved(bool hit, cpBody* other)
{
    // Must come before the base call, which marks the vial for deletion; a trail that was still
    // its child would go with it. Clearing the pointer then ends the vial's hold on the emitter.
    leaveTrailBehind(m_pTrailEmitter.get(), getParent(), m_position);
    m_pTrailEmitter = nullptr;
    PotionAbstract::onImpactResolved(hit, other);
    // From here on only the body actually struck matters, not the others in range.
    if (Physics::getTag(other) != BODY_PIECE)
        return;
    if (Piece* piece = dynamic_cast<Piece*>(Physics::getOwner(other)))
    {
        // The flag is read before it is set below, so a metal piece adds progress at its first
        // strike at most; a second vial on the same piece finds it true and adds nothing.
        if (!piece->m_wasHit && piece->m_material == MATERIAL_METAL)
            Achievements::addProgress(ACHIEVEMENT_METAL_HIT, 1);
        piece->m_wasHit = true;
    }
}

void PotionFire::affectPiece(Piece* piece)
{
    if (piece)
        piece->ignite(tuningFloat(Tuning::m_GAME_POTION_FLAME_HEAT, 50.0f));
}

void PotionFire::shatter()
{
    PotionAbstract::shatter();
    // The burst is made in fizzle() alone, so a hit plays both sounds but shows one burst, while a
    // miss plays just the fizzle.
    fizzle();
}

void PotionFire::fizzle()
{
    PotionAbstract::fizzle();
    Weft::ParticleEmitter::Ptr burst(new Weft::ParticleEmitter(s_defaultName));
    burst->setTextureByName("flame_particle.png");
    burst->setBaseScale(Weft::Vector2f(16.0f, 16.0f));
    burst->setMaxParticles(12);
    burst->setCycleDuration(1.0);
    burst->setGravity(Weft::Vector2f(0.0f, 400.0f));
    burst->setSpawnVelocityAngleRange(0.0f, 360.0f);
    burst->setSpawnSpeedRange(0.0f, 20.0f);
    burst->setVelocityDamping(0.15f);
    flameScaleKeys(*burst);
    burst->m_color = Weft::Color(0xFFFFFFFFu);
    burstOnce(*burst);
    addOnTopOfGameView(burst.get(), Physics::getPosition(m_pBody));
}

} // namespace Gravelkeep
