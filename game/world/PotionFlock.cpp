/*
 * Hatches birds over time where other vials affect their surroundings at once. The inherited
 * search serves only to tell a hit from a miss: a miss drops shells and deletes the egg, while
 * onHit() takes it out of the physics space, hides it and keeps it alive as a spawner. From then
 * on update() tidies the flock, adds birds while the limits allow and marks the egg once a limit
 * is reached and the flock is empty. Until hatching, update() also records where the egg was,
 * which later gives the birds their heading.
 */
#include "game/world/PotionFlock.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Property.h"
#include "game/world/Bird.h"
#include "game/world/Character.h"
#include "game/world/EffectSupport.h"
#include "game/world/Flock.h"
#include "game/world/Physics.h"
#include "game/world/PieceSet.h"

#include <cmath>

namespace Gravelkeep
{

WEFT_CLASS(PotionFlock, PotionAbstract)
void PotionFlock::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER_DEFAULT("Weft::Object::ClassName", m_classFlockMember, std::string("Bird"));
    WEFT_MEMBER_DEFAULT("Weft::Number", m_launchAngleSpread, 10.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_launchSpeedBase, 15.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_launchSpeedRange, 5.0f);
    // In update() a value of 0 switches off this limit and the next two. They bound the birds in
    // this flock at one time, the birds this egg makes in total and the live birds counted across
    // all flocks.
    WEFT_MEMBER_DEFAULT("size_t", m_maxFlockMembers, size_t(42));
    WEFT_MEMBER_DEFAULT("size_t", m_maxMembersToSpawn, size_t(42));
    WEFT_MEMBER_DEFAULT("size_t", m_maxExtantBirds, size_t(50));
    WEFT_MEMBER_DEFAULT("Weft::TimeType", m_minDelayBetweenSpawns, Weft::TimeType(0.1));
    WEFT_MEMBER_DEFAULT("Weft::TimeType", m_maxBirdLifespan, Weft::TimeType(6.0));
    WEFT_MEMBER("Weft::SmartPtr< Flock >", m_pFlock);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_memberCollisionRadius, 5.0f);
    WEFT_MEMBER("Weft::SmartPtr< Weft::ParticleEmitter >", m_pCrowsEmergingEmitter);
}

PotionFlock::PotionFlock(cpBody* body, cpShape* shape, const std::string& textureName,
                         const Weft::Vector2f& pivot)
    : PotionAbstract(body, shape, textureName, pivot)
{
    // Gives spawnBird() an origin even when the egg breaks before its first update().
    m_spawnOrigin = eggPosition();
    m_effectRadius = 20.0f;
}

PotionFlock::PotionFlock(const std::string& name) : PotionAbstract(name)
{
    m_spawnOrigin = eggPosition();
    m_effectRadius = 20.0f;
}

PotionFlock::~PotionFlock()
{
    // The flock is emptied before it is let go, so that no bird stays a member after the egg that
    // ran it is gone.
    if (m_pFlock)
    {
        m_pFlock->removeAllMembers();
        m_pFlock = nullptr;
    }
    stopEmitter();
}

Weft::Vector2f PotionFlock::eggPosition() const
{
    // An egg without a body falls back to its display position.
    return m_pBody ? Physics::getPosition(m_pBody) : m_position;
}

float PotionFlock::uniform(float a, float b)
{
    const double x = static_cast<double>(m_random());
    // The divisor is 2 to the power of 32. A draw of 2147483648 gives a share of about 0.5, and
    // with a = -10 and b = 10 a result of about 0.
    const float share = static_cast<float>((x + 0.5) * (1.0 / 4294967296.0));
    return a + (b - a) * share;
}

void PotionFlock::stopEmitter()
{
    if (!m_pCrowsEmergingEmitter)
        return;
    // Particles already out finish their life, and the emitter goes after the last of them.
    // Clearing the pointer lets update() call this on each pass once a limit is reached.
    m_pCrowsEmergingEmitter->stopSpawning();
    m_pCrowsEmergingEmitter->setDestroyWhenAllDead(true);
    m_pCrowsEmergingEmitter = nullptr;
}

void PotionFlock::update()
{
    if (!m_isMarkedForDeletion)
    {
        if (!m_hasHatched || !m_pFlock)
        {
            // Taken before the rigid body's update at the end of this method, so at the break it
            // still holds a place from earlier in the flight.
            m_spawnOrigin = eggPosition();
        }
        else
        {
            m_pFlock->purgeDeadMembers();
            const World* world = World::getInstance();
            if (const PieceSet* set = world ? world->getPieceSet() : nullptr)
            {
                for (const Character::Ptr& character : set->m_characters)
                {
                    // Dead and marked characters stop attracting at once. One whose bird death is
                    // under way is dropped only while two or more attractors are left, so this
                    // rule never takes the last target: with two such characters the first goes,
                    // the count falls to 1 and the second stays.
                    const bool leaves = character->isMarkedForDeletion() || character->isDead() ||
                                        (m_pFlock->getAttractorCount() >= 2 && character->getBirdDeathProgress() > 0.0f);
                    if (leaves)
                        m_pFlock->removeAttractor(character.get());
                }
            }
            // This limit can clear again when birds elsewhere die, and spawning then resumes; the
            // egg's own limit below is final, because m_nSpawned never falls.
            const bool gameFull = m_maxExtantBirds != 0 && Bird::getLiveCount() >= m_maxExtantBirds;
            const bool eggSpent = m_maxMembersToSpawn != 0 && m_nSpawned >= m_maxMembersToSpawn;
            if (gameFull || eggSpent)
            {
                stopEmitter();
                // The egg outlasts its last spawn, since its flock is still purged and its
                // attractors kept up to date here while birds fly.
                if (m_pFlock->getMemberCount() == 0)
                    markForDeletion();
            }
            else if ((m_maxFlockMembers == 0 || m_pFlock->getMemberCount() < m_maxFlockMembers) &&
                     stageTime() >= m_lastSpawnTime + m_minDelayBetweenSpawns)
            {
                // One bird at most per update, spaced by the delay. At 0.1 s, 42 birds need 41
                // gaps after the first, so at least 4.1 s.
                spawnBird();
            }
        }
    }
    SpriteRigidBody::update();
}

// Empty so that characters in range are not killed as in PotionAbstract; the bodies are still
// counted, and that count decides whether the egg hatches.
void PotionFlock::affectBody(cpBody*) {}

// The base declares this pure, so it must exist, but the empty affectBody() never leads here.
void PotionFlock::affectPiece(Piece*) {}

void PotionFlock::onImpactResolved(bool hit, cpBody* other)
{
    playSound("egg_shatter", false, 0.75f);
    PotionAbstract::onImpactResolved(hit, other);
}

// PotionAbstract::onHit() is left out on purpose, as it would mark the egg for deletion and end
// the spawning.
void PotionFlock::onHit()
{
    m_activationTime = stageTime();
    m_hasHatched = true;
    // One second more than a bird's life: with 6 s and 30 updates per second, about 210 updates
    // from now.
    m_lifespan = m_nUpdates + static_cast<size_t>((m_maxBirdLifespan + 1.0) / stageFrameDuration());
    // Out of the space once: the flags keep the destructor from removing them again.
    setShapeInSpace(false);
    setBodyInSpace(false);
    m_isVisible = false;
    // The first bird comes without waiting for the delay. This call also creates m_pFlock, without
    // which update() would go on treating the egg as unhatched.
    spawnBird();
    shatter();
}

void PotionFlock::shatter()
{
    Weft::ParticleEmitter::Ptr emitter(new Weft::ParticleEmitter("crows emerging"));
    emitter->setBaseScale(Weft::Vector2f(64.0f, 64.0f));
    emitter->setTextureByName("particle_crows_emerging.png");
    emitter->setMaxParticles(6);
    emitter->setCycleDuration(3.0);
    emitter->setSpawnRotationRange(0.0f, 360.0f);
    emitter->setSpawnAngularVelocityRange(-2.0f, 2.0f);
    emitter->setSpawnScaleRange(1.0f, 2.0f);
    emitter->setCircleSpawnArea(Weft::Vector2f(0.0f, 0.0f), 3.0f);
    emitter->setSpawnSpeedRange(0.0f, 0.25f);
    emitter->addColorKeyframe(Weft::Color(0x00000000u), 0.0f);
    emitter->addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.5f);
    emitter->addColorKeyframe(Weft::Color(0x00000000u), 1.0f);
    emitter->m_color = Weft::Color(0x88000000u);
    emitter->setPosition(eggPosition());
    if (Weft::DisplayObjectContainer* layer = gameLayer("InFrontOfPieceDecorators"))
        layer->addChild(emitter.get());
    // Kept because this emitter is not a single burst: it spawns until stopEmitter() ends it
    // through this pointer.
    m_pCrowsEmergingEmitter = emitter;
    fizzle();
}

// The base version is not called, so the vial's fizzle sound stays out; onImpactResolved() has
// already played the egg's own.
void PotionFlock::fizzle()
{
    Weft::ParticleEmitter::Ptr shells(new Weft::ParticleEmitter("eggshell"));
    shells->setBaseScale(Weft::Vector2f(32.0f, 32.0f));
    shells->setTextureByName("particle_eggshell.png");
    shells->setMaxParticles(5);
    shells->setCycleDuration(4.0);
    shells->setSpawnRotationRange(0.0f, 360.0f);
    shells->setSpawnAngularVelocityRange(-5.0f, 5.0f);
    // Centred on -90 degrees, against the positive gravity set below, so the shells fly up and
    // fall back.
    shells->setSpawnVelocityAngleRange(-135.0f, -45.0f);
    shells->setSpawnScaleRange(0.25f, 0.75f);
    shells->setSpawnSpeedRange(6.0f, 10.0f);
    shells->setVelocityDamping(0.0f);
    shells->setGravity(Weft::Vector2f(0.0f, 400.0f));
    shells->addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.0f);
    shells->addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.75f);
    shells->addColorKeyframe(Weft::Color(0x00000000u), 1.0f);
    shells->m_color = Weft::Color(0xFFFFFFFFu);
    shells->setPosition(eggPosition());
    burstOnce(*shells);
    if (Weft::DisplayObjectContainer* layer = gameLayer("InFrontOfPieceDecorators"))
        layer->addChild(shells.get());
}

void PotionFlock::spawnBird()
{
    World* world = World::getInstance();
    if (!m_pFlock)
    {
        // Made with the first bird, and only characters alive at that moment become attractors;
        // update() drops them later as they die.
        m_pFlock = new Flock(s_defaultName);
        if (const PieceSet* set = world ? world->getPieceSet() : nullptr)
            for (const Character::Ptr& character : set->m_characters)
                if (!character->isDead())
                    m_pFlock->addAttractor(character.get());
    }

    // Only a crow will do: anything else made under that class name is let go unused.
    Bird::Ptr bird;
    if (Weft::ObjectRegistry* registry = Weft::ObjectRegistry::s_pInstance)
    {
        Weft::Object* made = registry->createObject(m_classFlockMember, s_defaultName, nullptr, false);
        bird = dynamic_cast<Bird*>(made);
        if (made && !bird)
            Weft::ObjectRegistry::destroyObject(made);
    }
    // Nothing is counted or timed on this path, so update() tries again on its next pass.
    if (!bird)
        return;

    const Weft::Vector2f egg = eggPosition();
    // Points back along the flight, so birds leave the way the egg came. An origin of (90, 80) and
    // an egg at (100, 80) give (-10, 0), which is 180 degrees, and a spread of 10 makes it 170 to
    // 190. If the two points are equal, the heading is 0 plus the spread.
    const Weft::Vector2f back = m_spawnOrigin - egg;
    const float headingDegrees = static_cast<float>(std::atan2(back.y, back.x) / M_PI * 180.0) +
                                 uniform(-m_launchAngleSpread, m_launchAngleSpread);
    bird->m_rotationDegrees = headingDegrees;
    // With the defaults, 15 plus or minus 5, so from 10 to 20.
    bird->m_speed = m_launchSpeedBase + uniform(-m_launchSpeedRange, m_launchSpeedRange);
    bird->m_collisionRadius = m_memberCollisionRadius;

    const float radians = headingDegrees / 180.0f * static_cast<float>(M_PI);
    // Stands as the bird's place when there is no world to search for a free one. The search uses
    // 1.25 times the collision radius, 6.25 for the default 5, which leaves a margin around the
    // bird.
    Weft::Vector2f place = egg;
    if (world)
        world->findFreePosition(place, egg, Weft::Vector2f(std::cos(radians), std::sin(radians)), nullptr,
                                m_memberCollisionRadius * 1.25f, 1.0f);
    bird->setPosition(place);
    // A limit of 0 leaves the bird the lifespan it was made with; 6 s at 30 updates per second is
    // about 180 updates.
    if (m_maxBirdLifespan > 0)
        bird->m_lifespan = bird->m_nUpdates + static_cast<size_t>(m_maxBirdLifespan / stageFrameDuration());

    if (Weft::DisplayObjectContainer* layer = gameLayer("PieceDecorators"))
        layer->addChild(bird.get());
    m_pFlock->addMember(bird.get());
    // Counts birds ever made, unlike getMemberCount(), which can fall as the dead are purged; that
    // is why update() checks the two separately.
    ++m_nSpawned;
    m_lastSpawnTime = stageTime();
}

} // namespace Gravelkeep
