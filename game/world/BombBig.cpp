#include "game/world/BombBig.h"

#include "engine/core/Property.h"
#include "game/world/BombExplosionBig.h"
#include "game/world/EffectSupport.h"
#include "game/world/Game.h"

#include <algorithm>

namespace Gravelkeep
{

WEFT_CLASS(BombBig, Bomb)
void BombBig::bindClass(Weft::ClassInfo&) {}

BombBig::BombBig(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot)
    : Bomb(body, shape, textureName, pivot)
{
    m_blastImpulse = 240000.0f;
    m_blastRadius = 200.0f;
    m_fuse = static_cast<size_t>(4.0 * stageFrameRate());

    Weft::ParticleEmitter& sparks = *m_pSmokeEmitter;
    sparks.m_renderMode = Weft::ParticleEmitter::RM_Sparks;
    sparks.setTextureByName("Spark.png");
    sparks.setBaseScale(Weft::Vector2f(5.0f, 5.0f));
    sparks.setMaxParticles(16);
    sparks.setCycleDuration(0.4);
    sparks.setSpawnRotationRange(0.0f, 360.0f);
    sparks.setGravity(Weft::Vector2f(0.0f, 1000.0f));
    sparks.setSpawnVelocityAngleRange(0.0f, 360.0f);
    sparks.setSpawnSpeedRange(0.0f, 10.0f);
    sparks.setSpawnAngularVelocityRange(-1.0f, 1.0f);
    sparks.setVelocityDamping(0.001f);
    sparks.clearColorKeyframes();
    sparks.addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.0f);
    sparks.addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.9f);
    sparks.addColorKeyframe(Weft::Color(0x00000000u), 1.0f);
    sparks.clearScaleKeyframes();
    sparks.m_color = Weft::Color(0xFFFFFFFFu);
    sparks.setPosition(Weft::Vector2f(0.0f, -15.0f));
}

BombBig::BombBig(const std::string& name) : Bomb(name) {}

BombBig::~BombBig() = default;

void BombBig::update()
{
    if (!updateBody())
        return;
    if (m_lifespan == 0 || !m_pSmokeEmitter || m_pSmokeEmitter->isSpawningStopped())
        return;
    const double share = static_cast<double>(m_nUpdates) / static_cast<double>(m_lifespan);
    const float u = static_cast<float>(std::min(1.0, std::max(0.0, (share - 0.5) * 2.5)));
    m_pSmokeEmitter->m_color = Weft::Color(0xAAAA0000u).lerp(Weft::Color(0xFFFFFFAAu), u);
    m_pSmokeEmitter->setPosition(Weft::Vector2f(0.0f, 10.0f * u - 15.0f));
}

void BombBig::onCollision(cpBody*, cpBody*, const Weft::Vector2f&) {}

void BombBig::spawnExplosionEffect()
{
    const BombExplosionBig::Ptr effect(new BombExplosionBig(s_defaultName));
    addOnTopOfGameView(effect.get(), m_position);
}

} // namespace Gravelkeep
