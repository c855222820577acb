/*
 * Animates two one-particle emitters held as children of a single sprite. The constructor builds
 * both with the same helper, so they differ in size and colour alone, and update() gives both the
 * same sideways offset to keep them together. The emitters' cycle, the sprite's lifespan and the
 * pace of the sway all derive from s_duration, so changing it stretches them in step.
 */
#include "game/world/PotionDissolverEffect.h"

#include "engine/core/Property.h"
#include "game/world/EffectSupport.h"
#include "game/world/GameRandom.h"

#include <cmath>

namespace Gravelkeep
{

float PotionDissolverEffect::s_duration = 30.0f * 2.5f;

WEFT_CLASS(PotionDissolverEffect, Weft::Sprite)
void PotionDissolverEffect::bindClass(Weft::ClassInfo&) {}

namespace
{

Weft::ParticleEmitter::Ptr skull(const Weft::Vector2f& baseScale, uint32_t color)
{
    Weft::ParticleEmitter::Ptr e(new Weft::ParticleEmitter("skull"));
    e->setTextureByName("skull.png");
    e->setBaseScale(baseScale);
    e->setMaxParticles(1);
    // Turns updates into seconds: 75 / 30 = 2.5.
    e->setCycleDuration(PotionDissolverEffect::s_duration / 30.0f);
    e->setSpawnRotationRange(0.0f, 0.0f);
    e->setGravity(Weft::Vector2f(0.0f, -40.0f));
    e->setSpawnVelocityAngleRange(0.0f, 0.0f);
    e->setSpawnSpeedRange(0.0f, 0.0f);
    e->setVelocityDamping(0.0f);
    e->setSpawnAngularVelocityRange(-0.5f, 0.5f);
    e->addScaleKeyframe(Weft::Vector2f(2.0f, 1.0f), 0.0f);
    e->addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.1f);
    e->addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.85f);
    e->addScaleKeyframe(Weft::Vector2f(0.0f, 5.0f), 1.0f);
    e->addColorKeyframe(Weft::Color(0x00000000u), 0.0f);
    e->addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.2f);
    e->addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.7f);
    e->addColorKeyframe(Weft::Color(0x00000000u), 1.0f);
    e->m_color = Weft::Color(color);
    burstOnce(*e);
    return e;
}

} // namespace

PotionDissolverEffect::PotionDissolverEffect(const std::string& name) : Weft::Sprite(name)
{
    // A random starting angle, so that skulls raised together need not sway in step.
    m_phase = static_cast<float>(2.0 * M_PI * randomFraction());
    // The end is given as an update count, so the duration is added to the updates already done.
    m_lifespan = m_nUpdates + static_cast<size_t>(s_duration);
    m_pShadow = skull(Weft::Vector2f(90.0f, 90.0f), 0xBB000000u);
    addChild(m_pShadow.get());
    m_pSkull = skull(Weft::Vector2f(64.0f, 64.0f), 0xBBBBBBBBu);
    addChild(m_pSkull.get());
}

PotionDissolverEffect::~PotionDissolverEffect() = default;

void PotionDissolverEffect::update()
{
    Weft::Sprite::update();
    const float t = static_cast<float>(m_nUpdates) / s_duration;
    // t goes from 0 to 1 over the effect, the sine covers three quarters of a turn, and t * t
    // widens the swing from 0 to 10 at half time and 40 at the end. The start is at 0 whatever the
    // phase. With phase 0 and t = 0.5 the sine is about 0.71 and x about 7.1.
    const float x = std::sin(m_phase + t * 0.75f * 2.0f * static_cast<float>(M_PI)) * 40.0f * t * t;
    if (m_pShadow)
        m_pShadow->setPosition(Weft::Vector2f(x, 0.0f));
    if (m_pSkull)
        m_pSkull->setPosition(Weft::Vector2f(x, 0.0f));
}

} // namespace Gravelkeep
