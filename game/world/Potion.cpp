/*
 * Decides how the projectile ends, by what it touches or by running out of time. onCollision()
 * picks shatter() for a piece or character and fizzle() for the ground, while any other tag leaves
 * it whole; an expired lifespan goes straight to fizzle(). Both endings add the same glow and set
 * the deletion mark, and onCollision() tests that mark first, so later contacts change nothing.
 */
#include "game/world/Potion.h"

#include "engine/core/Property.h"
#include "engine/display/ParticleEmitter.h"
#include "game/world/BlackHole.h"
#include "game/world/BodyTag.h"
#include "game/world/EffectSupport.h"
#include "game/world/GameRandom.h"
#include "game/world/Physics.h"
#include "game/world/World.h"

namespace Gravelkeep
{

WEFT_CLASS(Potion, Stone)
void Potion::bindClass(Weft::ClassInfo&) {}

Potion::Potion(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot)
    : Stone(body, shape, textureName, pivot)
{
    // Replaces the pivot argument that Stone has just been given, so it has to come after the base
    // constructor.
    m_pivot = Weft::Vector2f(0.0f, -4.0f);
    // Kept in frames, with the fraction cut off: a random 0.5 at 30 frames per second gives 5.25 *
    // 30 = 157.5, stored as 157.
    m_fuse = static_cast<size_t>((5.0 + 0.5 * randomFraction()) * stageFrameRate());
}

Potion::Potion(const std::string& name) : Stone(name) {}

Potion::~Potion() = default;

void Potion::onLifespanExpired()
{
    fizzle();
}

void Potion::onCollision(cpBody*, cpBody* other, const Weft::Vector2f&)
{
    if (m_isMarkedForDeletion || !trebuchetHasReleased())
        return;
    const int tag = Physics::getTag(other);
    if (tag == BODY_PIECE || tag == BODY_CHARACTER)
        shatter();
    else if (tag == BODY_GROUND)
        fizzle();
}

void Potion::shatter()
{
    const World* world = World::getInstance();
    if (!world || world->getActiveBlackHoleCount() >= 1)
    {
        // Does its own glow, sounds and marking, so the return must follow, or a hole would open
        // as well. A missing world ends here too.
        fizzle();
        return;
    }
    // Without this layer no hole is made, yet the sound, glow and deletion still follow.
    if (Weft::DisplayObjectContainer* vortices = gameLayer("Vortices"))
    {
        const BlackHole::Ptr hole(new BlackHole(s_defaultName));
        hole->setPosition(m_position);
        vortices->addChild(hole.get());
    }
    playSound("potion_shatter", false, 1.0f);
    spawnSparkle();
    markForDeletion();
}

void Potion::fizzle()
{
    spawnSparkle();
    playSound("potion_shatter", false, 1.0f);
    playSound("potion_fizzle", false, 0.4f);
    markForDeletion();
}

void Potion::spawnSparkle()
{
    Weft::ParticleEmitter::Ptr glow(new Weft::ParticleEmitter(s_defaultName));
    glow->setTextureByName("glowWhite32.png");
    glow->setBaseScale(Weft::Vector2f(16.0f, 16.0f));
    glow->setMaxParticles(10);
    glow->setCycleDuration(0.75);
    glow->setGravity(Weft::Vector2f(0.0f, 200.0f));
    glow->setSpawnVelocityAngleRange(-180.0f, 0.0f);
    glow->setSpawnSpeedRange(8.0f, 12.0f);
    glow->setVelocityDamping(0.01f);
    glow->addScaleKeyframe(Weft::Vector2f(0.0f, 0.0f), 0.0f);
    glow->addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.05f);
    glow->addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.8f);
    glow->addScaleKeyframe(Weft::Vector2f(0.0f, 0.0f), 1.0f);
    glow->m_color = Weft::Color(0x993C00FEu);
    burstOnce(*glow);
    addOnTopOfGameView(glow.get(), m_position);
}

} // namespace Gravelkeep
