#include "game/world/BlackHole.h"

#include "engine/core/Property.h"
#include "engine/render/Texture.h"
#include "game/world/BodySnapshot.h"
#include "game/world/EffectSupport.h"
#include "game/world/Game.h"
#include "game/world/GameRandom.h"
#include "game/world/Physics.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>

namespace Gravelkeep
{

WEFT_CLASS(BlackHole, Weft::Sprite)
void BlackHole::bindClass(Weft::ClassInfo&) {}

namespace
{

Weft::Sprite::Ptr pictured(const char* name, const char* picture)
{
    Weft::Sprite::Ptr sprite(new Weft::Sprite(name));
    sprite->setTextureByName(picture, true);
    return sprite;
}

float randomDegrees()
{
    return static_cast<float>(360.0 * randomFraction());
}

uint32_t grey(float a)
{
    const uint32_t c = static_cast<uint32_t>(255.0f * std::min(std::max(a, 0.0f), 1.0f));
    return (c << 24) | (c << 16) | (c << 8) | c;
}

} // namespace

BlackHole::BlackHole(const std::string& name) : Weft::Sprite(name)
{
    m_lifespan = m_nUpdates + static_cast<size_t>(kLifeSeconds * stageFrameRate());

    m_pBackSwirl = pictured("backSwirl", "galaxy_swirl.png");
    m_pBackSwirl->m_rotationDegrees = randomDegrees();
    m_pBackSwirl->m_scale = Weft::Vector2f(0.4f, 0.4f);
    m_pBackSwirl->m_isVisible = false;
    addChild(m_pBackSwirl.get());

    m_pFrontSwirl = pictured("frontSwirl", "galaxy_swirl.png");
    m_pFrontSwirl->m_rotationDegrees = randomDegrees();
    m_pFrontSwirl->m_color = Weft::Color(0x09999999u);
    m_pFrontSwirl->m_isVisible = false;
    addOnTopOfGameView(m_pFrontSwirl.get(), m_position);

    m_pSpark = pictured("spark", "magic_spark.png");
    addOnTopOfGameView(m_pSpark.get(), m_position);

    m_pFlash = pictured("flash", "glowWhite32.png");
    m_pFlash->m_isVisible = false;
    addOnTopOfGameView(m_pFlash.get(), m_position);

    if (World* world = World::getInstance())
    {
        m_pWorld = world;
        world->addActiveBlackHole();
    }
}

BlackHole::~BlackHole()
{
    Weft::AudioSystem* audio = Weft::AudioSystem::getInstance();
    if (audio && audio->isInitialized())
    {
        stopSound(m_pVortexSound);
        stopSound(m_pRumbleSound);
    }
    // Only the World that counted this hole, and only while it lives.
    if (World* world = m_pWorld.get())
        world->removeActiveBlackHole();
    m_pBackSwirl = nullptr;
    m_pFrontSwirl = nullptr;
    m_pSpark = nullptr;
    m_pFlash = nullptr;
}

void BlackHole::onLifespanExpired()
{
    for (Weft::Sprite::Ptr* sprite : {&m_pFrontSwirl, &m_pSpark, &m_pFlash})
    {
        if (*sprite)
            (*sprite)->markForDeletion();
        *sprite = nullptr;
    }
}

void BlackHole::setSpark(float a, float scaleFactor, float scaleBase)
{
    if (!m_pSpark)
        return;
    m_pSpark->m_color = Weft::Color(grey(a));
    const float s = scaleFactor * a + scaleBase;
    m_pSpark->m_scale = Weft::Vector2f(s, s);
}

void BlackHole::setHoleScale(float s)
{
    m_scale = Weft::Vector2f(s, s);
    if (m_pFrontSwirl)
        m_pFrontSwirl->m_scale = Weft::Vector2f(0.8f * s, 0.8f * s);
}

void BlackHole::update()
{
    Weft::Sprite::update();
    if (m_isMarkedForDeletion)
        return;
    for (Weft::Sprite* sprite : {m_pFrontSwirl.get(), m_pSpark.get(), m_pFlash.get()})
        if (sprite)
            sprite->setPosition(m_position);

    m_rotationDegrees -= 1.0f;
    if (m_pBackSwirl)
        m_pBackSwirl->m_rotationDegrees = m_rotationDegrees + 1.0f;
    if (m_pFrontSwirl)
        m_pFrontSwirl->m_rotationDegrees -= 3.0f;

    const double t = static_cast<double>(m_nUpdates) * stageFrameDuration();
    if (t <= kSparkleSeconds)
    {
        const float f = static_cast<float>(std::min(std::max(t / kSparkleSeconds, 0.0), 1.0));
        const float v = std::max(1.0f - 1.25f * f * f * f, 0.0f);
        const float r = static_cast<float>(randomFraction());
        const float a = std::min(v * r * v * r * 1.2f, 1.0f);
        setSpark(a, 6.0f, 2.0f);
        if (a >= 0.6f)
            playSound("potion_spark", false, 0.6f * a);
    }
    else if (t < kCollapseSeconds)
    {
        if (!m_hasVortexStarted)
            startVortex();
        if (m_pFlash)
            m_pFlash->m_scale = m_pFlash->m_scale * 0.7f;
        const float u = static_cast<float>((t - kSparkleSeconds) / (kCollapseSeconds - kSparkleSeconds));
        const float w = u * u;
        if (m_pRumbleSound)
        {
            m_pRumbleSound->setVolume(0.2f + 0.8f * w);
            m_pRumbleSound->setPitch(0.5f + 1.5f * w);
        }
        const float reach = m_radiusRange.min + w * (m_radiusRange.max - m_radiusRange.min);
        const float strength = m_strengthRange.min + w * (m_strengthRange.max - m_strengthRange.min);

        // A hole without a picture width keeps its scale.
        const Weft::Texture* picture = getTexture();
        const float halfWidth = picture ? 0.5f * static_cast<float>(picture->m_imageWidth) : 0.0f;
        float s = m_scale.x;
        if (halfWidth > 0.0f)
            s += (1.6f * reach / halfWidth - s) * 0.1f;
        setHoleScale(s);

        applySwirl(reach, strength);

        const float k = 1.5f * w - 0.5f;
        const float r = static_cast<float>(randomFraction());
        setSpark(std::min(k * r * k * r * 1.5f, 1.0f), 18.0f, 6.0f);

        if (m_position.y > 100.0f)
            setPosition(Weft::Vector2f(m_position.x, m_position.y + (100.0f - m_position.y) * 0.01f));
    }
    else
    {
        if (!m_hasCollapsed)
            collapse();
        const float g =
            static_cast<float>(std::min(std::max((t - kCollapseSeconds) / kShrinkSeconds, 0.0), 1.0));
        setHoleScale(m_scale.x + g * (0.0f - m_scale.x));
    }
}

void BlackHole::startVortex()
{
    setTextureByName("galaxy_swirl_black.png", true);
    if (m_pBackSwirl)
        m_pBackSwirl->m_isVisible = true;
    if (m_pFrontSwirl)
        m_pFrontSwirl->m_isVisible = true;
    playSound("potion_expand", false, 1.0f);
    m_pVortexSound = playSound("potion_vortex_loop", true, 0.8f);
    m_pRumbleSound = playSound("potion_rumble", true, 0.2f);
    if (m_pRumbleSound)
        m_pRumbleSound->setPitch(0.5f);
    if (m_pFlash)
    {
        m_pFlash->m_isVisible = true;
        m_pFlash->m_scale = Weft::Vector2f(32.0f, 32.0f);
    }
    m_hasVortexStarted = true;
}

void BlackHole::collapse()
{
    stopSound(m_pVortexSound);
    stopSound(m_pRumbleSound);
    playSound("potion_thunder", false, 1.0f);
    if (m_pFlash)
        m_pFlash->m_scale = Weft::Vector2f(24.0f, 24.0f);
    applyFinalImpulse();
    m_hasCollapsed = true;
}

void BlackHole::applySwirl(float reach, float strength)
{
    const World* world = World::getInstance();
    if (!world)
        return;
    const BodySnapshot bodies(world->getSpace());
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        if (!bodies.isLive(i))
            continue;
        cpBody* body = bodies.body(i);
        const Weft::Vector2f p = Physics::getPosition(body);
        const Weft::Vector2f d = m_position - p;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        if (!(distance > 1.1920929e-7f && distance < reach))
            continue;
        const Weft::Vector2f n = d * (1.0f / distance);
        const Weft::Vector2f turned(n.x * kSwirlCos - n.y * kSwirlSin, n.x * kSwirlSin + n.y * kSwirlCos);
        Physics::applyImpulseAtWorldPoint(body, turned * (strength * (1.0f - distance / reach)), p);
    }
}

void BlackHole::applyFinalImpulse()
{
    const World* world = World::getInstance();
    if (!world)
        return;
    const Trebuchet* trebuchet = world->getTrebuchet();
    const Stone* loaded = trebuchet ? trebuchet->m_pLoadedStone.get() : nullptr;
    const float reach = m_radiusRange.max;
    const BodySnapshot bodies(world->getSpace());
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        if (!bodies.isLive(i) || (loaded && bodies.owner(i) == loaded))
            continue;
        cpBody* body = bodies.body(i);
        const Weft::Vector2f p = Physics::getPosition(body);
        const Weft::Vector2f away = p - m_position;
        const float distance = std::sqrt(away.x * away.x + away.y * away.y);
        if (distance < 1e-5f || distance > reach)
            continue;
        const float f = (1.0f - distance / reach) * (1.0f - distance / reach);
        Physics::applyImpulseAtWorldPoint(body, away * (f * m_finalImpulse / distance), p);
    }
}

} // namespace Gravelkeep
