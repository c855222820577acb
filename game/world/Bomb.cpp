#include "game/world/Bomb.h"

#include "engine/core/Property.h"
#include "game/world/BodySnapshot.h"
#include "game/world/BodyTag.h"
#include "game/world/BombExplosion.h"
#include "game/world/Character.h"
#include "game/world/EffectSupport.h"
#include "game/world/Game.h"
#include "game/world/GameRandom.h"
#include "game/world/Physics.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Gravelkeep
{

WEFT_CLASS(Bomb, Stone)
void Bomb::bindClass(Weft::ClassInfo&) {}

Bomb::Bomb(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot)
    : Stone(body, shape, textureName, pivot)
{
    m_fuse = static_cast<size_t>((5.0 + 0.5 * randomFraction()) * stageFrameRate());

    m_pSmokeEmitter = new Weft::ParticleEmitter("smoke");
    Weft::ParticleEmitter& smoke = *m_pSmokeEmitter;
    smoke.setTextureByName("particle_smoke.png");
    smoke.setBaseScale(Weft::Vector2f(20.0f, 20.0f));
    smoke.setMaxParticles(20);
    smoke.setCycleDuration(0.75);
    smoke.setSpawnRotationRange(0.0f, 360.0f);
    smoke.setGravity(Weft::Vector2f(0.0f, -100.0f));
    smoke.setParticleSpace(Game::getInstance());
    smoke.setSpawnVelocityAngleRange(-135.0f, -45.0f);
    smoke.setSpawnSpeedRange(1.0f, 2.0f);
    smoke.setSpawnAngularVelocityRange(-1.0f, 1.0f);
    smoke.setVelocityDamping(0.01f);
    smoke.addColorKeyframe(Weft::Color(0x00000000u), 0.0f);
    smoke.addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.1f);
    smoke.addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.5f);
    smoke.addColorKeyframe(Weft::Color(0x00000000u), 1.0f);
    smoke.addScaleKeyframe(Weft::Vector2f(0.0f, 0.0f), 0.0f);
    smoke.addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.1f);
    smoke.addScaleKeyframe(Weft::Vector2f(2.0f, 2.0f), 1.0f);
    smoke.m_color = Weft::Color(0x99999999u);
    smoke.setPosition(Weft::Vector2f(0.0f, 0.0f));
    smoke.stopSpawning();
    addChild(m_pSmokeEmitter.get());
}

Bomb::Bomb(const std::string& name) : Stone(name) {}

Bomb::~Bomb()
{
    stopSound(m_pFuseSound);
    m_pSmokeEmitter = nullptr;
}

bool Bomb::updateBody()
{
    if (m_isMarkedForDeletion)
        return false;
    if (m_lifespan != 0 && m_nUpdates >= m_lifespan)
    {
        explode();
        return false;
    }
    SpriteRigidBody::update();
    return !m_isMarkedForDeletion;
}

void Bomb::update()
{
    if (!updateBody())
        return;
    if (m_pSmokeEmitter && !m_pSmokeEmitter->isSpawningStopped())
        driftWithBody(*m_pSmokeEmitter, m_pBody);
}

void Bomb::onLifespanExpired()
{
    explode();
}

void Bomb::onCollision(cpBody*, cpBody* other, const Weft::Vector2f&)
{
    if (m_isMarkedForDeletion || !trebuchetHasReleased())
        return;
    const int tag = Physics::getTag(other);
    if (tag == BODY_PIECE || tag == BODY_CHARACTER)
        explode();
}

void Bomb::onLaunched()
{
    if (m_pSmokeEmitter)
        m_pSmokeEmitter->startSpawning();
    m_pFuseSound = playSound("sound_bombFuse", true, 1.0f);
    Stone::onLaunched();
}

void Bomb::explode()
{
    if (m_isMarkedForDeletion)
        return;
    World* world = World::getInstance();
    const Weft::Vector2f centre = Physics::getPosition(m_pBody);
    if (world && m_pBody)
    {
        const BodySnapshot bodies(world->getSpace());
        for (size_t i = 0; i < bodies.size(); ++i)
        {
            cpBody* body = bodies.body(i);
            if (body == m_pBody || dynamic_cast<Bomb*>(bodies.owner(i)) || !bodies.isLive(i))
                continue;
            const Weft::Vector2f offset = Physics::getPosition(body) - centre;
            const float d = std::sqrt(offset.x * offset.x + offset.y * offset.y);
            if (d < 1e-5f || d > m_blastRadius)
                continue;
            float f = (1.0f - d / m_blastRadius) * (1.0f - d / m_blastRadius);
            if (dynamic_cast<Character*>(bodies.owner(i)))
                f = std::min(f, kCharacterBlastCap);
            const Weft::Vector2f impulse = offset * (f * m_blastImpulse / d);
            Physics::applyImpulseAtWorldPoint(body, impulse, Physics::getPosition(body));
        }
    }

    leaveTrailBehind(m_pSmokeEmitter.get(), getParent(), m_position);
    m_pSmokeEmitter = nullptr;
    playSound((std::rand() & 1) ? "bomb2" : "bomb1", false, 1.0f);
    shakeCamera(50.0f);
    spawnExplosionEffect();
    markForDeletion();
}

void Bomb::spawnExplosionEffect()
{
    const BombExplosion::Ptr effect(new BombExplosion(s_defaultName));
    addOnTopOfGameView(effect.get(), m_position);
}

} // namespace Gravelkeep
