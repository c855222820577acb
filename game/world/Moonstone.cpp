/*
 * Pulls metal bodies towards a launched stone with impulses that fade with distance and with time.
 * The launch records the update count and starts the hum; update derives the strength from that
 * count, sets the glow, lets attract apply the impulses and moves the hum's volume towards the
 * total it returns. Pieces are pulled at the nearest point of their capsule, other bodies at their
 * position.
 */
#include "game/world/Moonstone.h"

#include "engine/core/Property.h"
#include "game/world/BodySnapshot.h"
#include "game/world/EffectSupport.h"
#include "game/world/GameRandom.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/Piece.h"
#include "game/world/Trebuchet.h"

#include <algorithm>
#include <cmath>

namespace Gravelkeep
{

WEFT_CLASS(Moonstone, Stone)
void Moonstone::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER_DEFAULT("Weft::Number", m_attractionRadius, 300.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_attractionPower, 3000.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_selfMagnetismScalar, 0.1f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_bombMagnetismScalar, 1.5f);
    WEFT_MEMBER_DEFAULT("size_t", m_maxAttractionUpdates, size_t(360));
    WEFT_MEMBER("Weft::AudioSystem::Sound*", m_myAttractionSound);
}

namespace
{

const float kEpsilon = 1.1920929e-7f;

Weft::Vector2f turned(const Weft::Vector2f& v, float a)
{
    const float c = std::cos(a);
    const float s = std::sin(a);
    return Weft::Vector2f(v.x * c - v.y * s, v.x * s + v.y * c);
}

float length(const Weft::Vector2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

Moonstone::Moonstone(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot)
    : Stone(body, shape, textureName, pivot)
{
    m_pGlow = new Weft::Sprite("glow");
    m_pGlow->setTextureByName("ammo_moonstone_glowing.png", true);
    addChild(m_pGlow.get());
}

// No glow sprite is made here, which is why update tests m_pGlow.
Moonstone::Moonstone(const std::string& name) : Stone(name) {}

Moonstone::~Moonstone()
{
    stopSound(m_myAttractionSound);
    m_pGlow = nullptr;
}

void Moonstone::onLaunched()
{
    m_launchUpdate = m_nUpdates;
    if (m_maxAttractionUpdates != 0)
        m_attractionEndUpdate = m_nUpdates + m_maxAttractionUpdates;
    m_myAttractionSound = playSound("moonstone_attraction", true, 0.0f);
    if (m_myAttractionSound)
        m_myAttractionSound->setPitch(static_cast<float>(0.9 + 0.2 * randomFraction()));
    Stone::onLaunched();
}

Weft::Vector2f Moonstone::findNearestCapsulePoint(const Weft::Vector2f& q, const Weft::Vector2f& size,
                                                  const Weft::Vector2f& centre, float angle)
{
    const float halfWidth = size.x / 2.0f;
    const float halfHeight = size.y / 2.0f;
    // Works in the capsule's own frame, where the long axis lies along y; the return turns the
    // result back.
    const Weft::Vector2f local = turned(q - centre, -angle);
    Weft::Vector2f nearest;
    if (local.y >= -halfHeight && local.y <= halfHeight)
    {
        const float side = local.x > 0.0f ? 1.0f : (local.x < 0.0f ? -1.0f : 0.0f);
        nearest = Weft::Vector2f(side * std::min(halfWidth, std::fabs(local.x)), local.y);
    }
    else
    {
        // The caps are centred at the ends of the straight part, so the capsule reaches halfWidth
        // beyond size.y / 2. For size (20, 100) and a local point (0, 80), r is (0, 30), cut to
        // (0, 10), giving (0, 60).
        const float end = local.y > halfHeight ? halfHeight : -halfHeight;
        Weft::Vector2f r(local.x, local.y - end);
        const float d = length(r);
        if (d > halfWidth)
            r = d <= kEpsilon ? Weft::Vector2f() : r * (halfWidth / d);
        nearest = Weft::Vector2f(r.x, r.y + end);
    }
    return centre + turned(nearest, angle);
}

float Moonstone::attract(float strength)
{
    const World* world = World::getInstance();
    if (!world || !m_pBody)
        return 0.0f;
    const Trebuchet* trebuchet = world->getTrebuchet();
    const Stone* loaded = trebuchet ? trebuchet->m_pLoadedStone.get() : nullptr;
    const Weft::Vector2f own = Physics::getPosition(m_pBody);
    const float reach = m_attractionRadius;
    const float ownRadius = 1.1f * Physics::getCircleRadius(m_pShape);
    float total = 0.0f;

    const BodySnapshot bodies(world->getSpace());
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        cpBody* body = bodies.body(i);
        SpriteRigidBody* object = bodies.owner(i);
        if (body == m_pBody || !object || !bodies.isLive(i))
            continue;
        const bool isMoonstone = dynamic_cast<Moonstone*>(object) != nullptr;
        if (!isMoonstone && object->m_material != MATERIAL_METAL)
            continue;
        float k = 1.0f;
        if (const Stone* stone = dynamic_cast<Stone*>(object))
        {
            if (stone == loaded)
                continue;
            // With 0 another moonstone gets no impulse here, but the reaction below still moves
            // this one.
            k = isMoonstone ? 0.0f : (stone->m_material == MATERIAL_METAL ? m_bombMagnetismScalar : 1.0f);
        }
        Weft::Vector2f target = Physics::getPosition(body);
        if (const Piece* piece = dynamic_cast<Piece*>(object))
        {
            Weft::Vector2f centre, size;
            float angle = 0.0f;
            piece->getGeometry(centre, size, angle);
            target = findNearestCapsulePoint(own, size, centre, angle);
        }
        const Weft::Vector2f d = own - target;
        const float distance = length(d);
        // Goes negative when the target is nearer than ownRadius, which lifts fall above 1.
        const float effective = distance - ownRadius;
        if (effective >= reach)
            continue;
        // Coinciding points have no direction, so u stays zero instead of dividing by 0.
        const Weft::Vector2f u = distance <= kEpsilon ? Weft::Vector2f() : d * (1.0f / distance);
        // At distance 161 with a circle radius of 10, effective is 150 and fall 0.5. With the
        // defaults at full strength w is 0.25 * 3000 = 750: a metal piece gets 750, a metal stone
        // 1125, and this stone 75 the other way.
        const float fall = 1.0f - effective / reach;
        const float w = fall * fall * m_attractionPower * strength;
        total += w;
        if (k != 0.0f)
            Physics::applyImpulseAtWorldPoint(body, u * (k * w), target);
        Physics::applyImpulseAtWorldPoint(m_pBody, u * (-m_selfMagnetismScalar * w), own);
    }
    return total;
}

void Moonstone::update()
{
    const size_t n = m_nUpdates;
    float total = 0.0f;
    bool pulling = false;
    float strength = 1.0f;
    // An endless stone pulls at full strength even before a launch; a limited one has
    // m_attractionEndUpdate 0 until then and stays idle.
    if (m_maxAttractionUpdates == 0)
    {
        pulling = true;
    }
    else if (n < m_attractionEndUpdate)
    {
        // Halfway, at 180 of 360 updates, strength is 0.75. It falls below 0.3 at update 302, so
        // the pull stops before the count runs out.
        const float share = static_cast<float>(n - m_launchUpdate) / static_cast<float>(m_maxAttractionUpdates);
        strength = 1.0f - share * share;
        pulling = strength > kMinStrength;
        if (!pulling && m_pGlow)
            m_pGlow->m_isVisible = false;
    }
    if (pulling)
    {
        if (m_pGlow)
        {
            // All four channels get the same byte, so colour and alpha fade together: strength
            // 0.75 gives 191.
            const uint32_t c = static_cast<uint32_t>(255.0f * strength);
            m_pGlow->m_isVisible = true;
            m_pGlow->m_color = Weft::Color((c << 24) | (c << 16) | (c << 8) | c);
        }
        // While loaded the stone glows but pulls nothing, which matters for the endless setting.
        const World* world = World::getInstance();
        const Trebuchet* trebuchet = world ? world->getTrebuchet() : nullptr;
        if (!(trebuchet && trebuchet->m_pLoadedStone.get() == this))
            total = attract(strength);
    }
    if (m_myAttractionSound)
    {
        const float target = std::min(total / 10000.0f, 1.0f);
        // Moves a tenth of the way per update, so the hum has no jumps: a total of 750 from
        // silence gives 0.0075. After the pull total is 0 and the volume dies away.
        m_humVolume += (target - m_humVolume) * 0.1f;
        m_myAttractionSound->setVolume(m_humVolume);
    }
    SpriteRigidBody::update();
}

} // namespace Gravelkeep
