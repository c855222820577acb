/*
 * Moves a crow through its life: flying, perhaps perching on a character, and ending in a burst of
 * feathers. An update of a crow not yet marked for deletion either pins it to its perch or steers
 * it, moves it and tests what it touches; animation and calls follow. A touch can lead to
 * landOnCharacter, bumpPiece or burst, and the last two end in markForDeletion. takeOff turns a
 * perched crow back into a flying one that no longer lands. m_pPerch decides between the two
 * modes, while setState picks the frames and sounds that go with them.
 */
#include "game/world/Bird.h"

#include "engine/core/Property.h"
#include "engine/display/ParticleEmitter.h"
#include "game/world/BodyTag.h"
#include "game/world/Character.h"
#include "game/world/EffectSupport.h"
#include "game/world/Flock.h"
#include "game/world/GameRandom.h"
#include "game/world/Physics.h"
#include "game/world/Piece.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Gravelkeep
{

size_t Bird::s_nLiveBirds = 0;

WEFT_CLASS(Bird, Weft::MovieClip)
void Bird::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER("Weft::SmartPtr< Flock >", m_pFlock);
    // Speeds are distances per update and m_maxAngularVelocity is degrees per update, as update
    // and steer apply them once per call. Scaling all the weights alike leaves the heading
    // unchanged.
    WEFT_MEMBER_DEFAULT("Weft::Number", m_speed, 0.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_minSpeed, 5.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_maxSpeed, 20.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_maxAngularVelocity, 10.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_visualRadius, 400.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_visualAngleRangeDegrees, 120.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_maxComfortableDistance, 200.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_collisionRadius, 5.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_pieceBumpPower, 250.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_pieceBumpMassScalar, 0.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_weightCurrentRotation, 20.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_weightNeighborRotation, 6.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_weightNeighborPosition, 10.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_weightNeighborEvasion, 10.0f);
    WEFT_MEMBER_DEFAULT("Weft::Number", m_weightAttractors, 40.0f);
    WEFT_MEMBER_DEFAULT("Weft::TimeType", m_minRoostingActionDelay, Weft::TimeType(0.75));
    WEFT_MEMBER_DEFAULT("Weft::TimeType", m_maxRoostingActionDelay, Weft::TimeType(4.0));
    WEFT_MEMBER_DEFAULT("Weft::TimeType", m_minVocalizationDelay, Weft::TimeType(3.0));
    WEFT_MEMBER_DEFAULT("Weft::TimeType", m_maxVocalizationDelay, Weft::TimeType(8.0));
    WEFT_MEMBER_DEFAULT("Weft::Number", m_overallGainScalar, 0.5f);
    WEFT_MEMBER_DEFAULT("bool", m_isInterestedInCharacters, true);
}

namespace
{

const float kPi = 3.1415927f;
const float kEpsilon = 1.1920929e-7f;
// Crows sink this much per update.
const float kSink = 2.0f;

// A vector too short to have a direction gives zero, which adds nothing to a steering sum and
// avoids a division by zero.
Weft::Vector2f unit(const Weft::Vector2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length <= kEpsilon ? Weft::Vector2f() : Weft::Vector2f(v.x / length, v.y / length);
}

// Angles grow towards positive y, which is down the screen: 0 is right, 90 is down and -90 is up.
Weft::Vector2f heading(float degrees)
{
    const float radians = degrees / 180.0f * kPi;
    return Weft::Vector2f(std::cos(radians), std::sin(radians));
}

float fraction()
{
    return static_cast<float>(randomFraction());
}

} // namespace

Bird::Bird(const std::string& name) : Weft::MovieClip(name)
{
    // Made directly as well as by class name: the declared defaults hold either way.
    applyDefaults();
    ++s_nLiveBirds;
    const float size = 0.75f + 0.5f * fraction();
    m_scale = Weft::Vector2f(size, size);

    struct Frame
    {
        size_t frame;
        const char* texture;
        const char* label;
    };
    static const Frame frames[] = {
        {0, "crow_soaring.png", "soaring"},   {1, "crow_flap0.png", "flapping"},
        {2, "crow_flap1.png", "diving"},      {3, "crow_soaring.png", nullptr},
        {4, "crow_roosting.png", "roosting"}, {5, "crow_pecking0.png", "pecking"},
        {11, "crow_pecking1.png", nullptr},
    };
    for (const Frame& f : frames)
    {
        if (Keyframe* keyframe = addKeyframe(f.frame))
            keyframe->setTextureByName(f.texture);
        if (f.label)
            setFrameLabel(f.label, f.frame);
    }
    // The frames and labels must exist by now, because setState looks labels up; the defaults must
    // too, as the flapping sound reads m_overallGainScalar.
    setState(BS_Flapping);
    m_nextVocalizationTime = stageTime() + m_maxVocalizationDelay * randomFraction();
}

Bird::~Bird()
{
    --s_nLiveBirds;
}

void Bird::setState(int state)
{
    // Asking for the current state changes nothing, so steer can ask on every update without
    // restarting the animation or the sound.
    if (state == m_state)
        return;
    m_state = state;
    switch (state)
    {
    case BS_Soaring: gotoAndStop(getFrameIndex("soaring")); break;
    case BS_Roosting: gotoAndStop(getFrameIndex("roosting")); break;
    case BS_Diving: gotoAndStop(getFrameIndex("diving")); break;
    case BS_Flapping:
    {
        gotoAndPlay(getFrameIndex("flapping"));
        // Only fractions above two thirds give a sound: 0.8 gives x = 0.2 and, with the default
        // gain of 0.5, a volume of 0.1, while 0.5 gives -0.25 and silence.
        const float x = 1.5f * fraction() - 1.0f;
        if (x > 0.0f)
            if (Weft::AudioSystem::Sound* sound = playSound("crow_flaps", false, x * m_overallGainScalar))
                sound->setPitch(0.9f + 0.2f * fraction());
        break;
    }
    case BS_Pecking:
        gotoAndPlay(getFrameIndex("pecking"));
        // Looping lets playback run past the last frame back to the start, which onAnimationFrame
        // takes as the end of a peck.
        setLooping(true);
        break;
    default: break;
    }
}

void Bird::update()
{
    // Holds the crow for the whole update, since landing or bursting may make others let go of it.
    // A crow with a zero count is left alone, as a temporary owner would delete it.
    const Ptr self(getReferenceCount() > 0 ? this : nullptr);
    if (!m_isMarkedForDeletion)
    {
        Character* perch = m_pPerch.get();
        // A perch that has died or is leaving sends its crows off instead of holding them.
        if (perch && (perch->isDead() || perch->isMarkedForDeletion()))
        {
            perch->releaseBirds();
            // Read again, because takeOff clears m_pPerch; a freed crow then flies within this
            // same update.
            perch = m_pPerch.get();
        }
        if (perch)
        {
            // The offset turns with the perch: at 90 degrees an offset of (10, 0) becomes (0, 10),
            // so the crow stays on the same spot of a tumbling character.
            const float a = perch->m_rotationDegrees / 180.0f * kPi;
            const Weft::Vector2f o = m_perchOffset;
            setPosition(perch->m_position +
                        Weft::Vector2f(o.x * std::cos(a) - o.y * std::sin(a), o.x * std::sin(a) + o.y * std::cos(a)));
            const double now = stageTime();
            if (now >= m_nextRoostingActionTime)
            {
                m_nextRoostingActionTime =
                    now + m_minRoostingActionDelay + (m_maxRoostingActionDelay - m_minRoostingActionDelay) * randomFraction();
                if (fraction() < 0.75f)
                {
                    // If the crow is still pecking, setState does nothing and only the count
                    // starts afresh.
                    m_nPecksLeft = randomBelow(4) + 1;
                    setState(BS_Pecking);
                }
                else
                {
                    m_scale.x = -m_scale.x;
                }
            }
        }
        else
        {
            steer();
            const Weft::Vector2f h = heading(m_rotationDegrees);
            setPosition(Weft::Vector2f(m_position.x + m_speed * h.x, m_position.y + m_speed * h.y + kSink));
            meetWhatItTouches();
        }
    }
    Weft::MovieClip::update();
    onAnimationFrame();
    vocalize();
}

void Bird::meetWhatItTouches()
{
    World* world = World::getInstance();
    if (!world || m_isMarkedForDeletion)
        return;
    std::vector<cpShape*> shapes, grounds;
    Physics::queryCircleShapes(world->getSpace(), m_position, m_collisionRadius, shapes);
    Physics::queryCircleStaticShapes(world->getSpace(), m_position, m_collisionRadius, grounds);
    // Static shapes go last, and the order matters: in the loop a ground shape replaces an earlier
    // find, a character replaces ground or a piece, and a piece replaces only ground.
    shapes.insert(shapes.end(), grounds.begin(), grounds.end());

    enum Result
    {
        NOTHING,
        GROUND,
        CHARACTER,
        PIECE,
    } result = NOTHING;
    Piece* touched = nullptr;
    for (cpShape* shape : shapes)
    {
        cpBody* body = Physics::getBody(shape);
        switch (Physics::getTag(body))
        {
        case BODY_GROUND: result = GROUND; break;
        case BODY_CHARACTER:
        {
            Character* character = dynamic_cast<Character*>(Physics::getOwner(body));
            if (!m_isInterestedInCharacters || result == CHARACTER || !character || character->isDead() ||
                character->isMarkedForDeletion())
                break;
            // A character whose getBirdDeathProgress is above 0 is accepted only if steer has
            // picked it as the attractor.
            if (character == m_pCurrentAttractor.get() || character->getBirdDeathProgress() <= 0.0f)
            {
                result = CHARACTER;
                touched = character;
            }
            break;
        }
        case BODY_PIECE:
            if (result == NOTHING || result == GROUND)
            {
                if (Piece* piece = dynamic_cast<Piece*>(Physics::getOwner(body)))
                {
                    result = PIECE;
                    touched = piece;
                }
            }
            break;
        default: break;
        }
    }
    if (result == GROUND)
        burst();
    else if (result == CHARACTER)
        landOnCharacter(static_cast<Character*>(touched));
    else if (result == PIECE)
        bumpPiece(touched);
}

void Bird::steer()
{
    Flock::Neighborhood neighborhood;
    if (m_pFlock)
        m_pFlock->gatherNeighbors(this, neighborhood, m_visualRadius, m_visualAngleRangeDegrees / 180.0f * kPi);

    Weft::Vector2f sum = heading(m_rotationDegrees) * m_weightCurrentRotation;
    float weight = m_weightCurrentRotation;
    if (!neighborhood.m_neighbors.empty())
    {
        sum += heading(neighborhood.m_rotation) * m_weightNeighborRotation;
        weight += m_weightNeighborRotation;
        sum += unit(neighborhood.m_center - m_position) * m_weightNeighborPosition;
        weight += m_weightNeighborPosition;
        for (const Flock::Neighbor& neighbor : neighborhood.m_neighbors)
        {
            if (!(neighbor.m_distance > 0.01f && neighbor.m_distance < m_maxComfortableDistance))
                continue;
            // Evasion grows as the neighbour gets nearer: with the defaults, a distance of 50
            // gives (1 - 50 / 200) * 10 = 7.5, and 200 or more gives none.
            const float e = (1.0f - neighbor.m_distance / m_maxComfortableDistance) * m_weightNeighborEvasion;
            sum -= unit(neighbor.m_offset) * e;
            weight += e;
        }
    }
    m_pCurrentAttractor = m_pFlock ? m_pFlock->findNearestAttractor(m_position) : Weft::WeakPtr<Weft::DisplayObject>();
    if (const Weft::DisplayObject* attractor = m_pCurrentAttractor.get())
    {
        sum += unit(attractor->m_position - m_position) * m_weightAttractors;
        weight += m_weightAttractors;
    }
    // Nothing to steer by: heading and speed stay as they are.
    if (weight <= 0.0f)
    {
        setState(BS_Soaring);
        return;
    }

    const float desired = std::atan2(sum.y / weight, sum.x / weight) / kPi * 180.0f;
    const float current = std::fmod(m_rotationDegrees + 180.0f, 360.0f) - 180.0f;
    const float turn = std::min(std::max(std::fmod(desired - current + 180.0f, 360.0f) - 180.0f,
                                         -m_maxAngularVelocity),
                                m_maxAngularVelocity);
    m_rotationDegrees = current + turn;

    // A crow that may not turn at all flies straight at its top speed.
    const float turning = m_maxAngularVelocity > 0.0f ? std::fabs(turn) / m_maxAngularVelocity : 0.0f;
    // The sharper the turn, the slower the target: with the defaults, a turn of 5 out of 10
    // degrees gives 20 + (5 - 20) * 0.5 = 12.5.
    const float target = m_maxSpeed + (m_minSpeed - m_maxSpeed) * turning;
    // Only a crow that has speed to gain works for it: diving when within 45 degrees of straight
    // down, flapping otherwise.
    if (target - m_speed > 0.1f)
    {
        const float down = std::fmod(m_rotationDegrees + 180.0f, 360.0f) - 180.0f - 90.0f;
        setState(std::fabs(down) < 45.0f ? BS_Diving : BS_Flapping);
    }
    else
    {
        setState(BS_Soaring);
    }
    m_speed += (target - m_speed) * 0.01f;
}

void Bird::onAnimationFrame()
{
    if (m_state == BS_Pecking)
    {
        const size_t pecking = getFrameIndex("pecking");
        // A frame before "pecking" means the loop has wrapped, so one peck is done.
        if (m_currentFrame < pecking)
        {
            --m_nPecksLeft;
            if (m_nPecksLeft > 0)
                gotoAndPlay(pecking);
            else
                setState(BS_Roosting);
        }
    }
    else if (m_state == BS_Flapping)
    {
        // Frames 1 to 3 are the wing beat; reaching the roosting frame sends playback back to the
        // first of them.
        if (m_currentFrame >= getFrameIndex("roosting"))
            gotoAndPlay(getFrameIndex("flapping"));
    }
}

void Bird::vocalize()
{
    const double now = stageTime();
    if (!(now > m_nextVocalizationTime))
        return;
    // The longest delay holds unless the last branch below changes it. A progress of 0.75 or more
    // plays nothing but still sets the next time.
    Weft::TimeType delay = m_maxVocalizationDelay;
    const Character* perch = m_pPerch.get();
    if (!perch)
    {
        playSound("crow_call0" + std::to_string(1 + randomBelow(4)), false, 0.35f * m_overallGainScalar);
    }
    else
    {
        const float p = perch->getBirdDeathProgress();
        if (p <= 0.0f)
        {
            if (Weft::AudioSystem::Sound* sound = playSound("crow_call05", false, 0.5f * m_overallGainScalar))
                sound->setPitch(0.9f + 0.2f * fraction());
        }
        else if (p < 0.75f)
        {
            // As p nears 0.75 the calls get higher and, with the default delays, closer together:
            // p = 0.375 gives f = 0.5, a base pitch of 0.875 and a delay of 8 + (3 - 8) * 0.5 =
            // 5.5.
            const float f = p / 0.75f;
            const float m = 0.75f + 0.25f * f;
            if (Weft::AudioSystem::Sound* sound =
                    playSound("crow_call0" + std::to_string(6 + randomBelow(2)), false, 0.5f * m_overallGainScalar))
                sound->setPitch(m + 0.25f * m * fraction());
            delay = m_maxVocalizationDelay + (m_minVocalizationDelay - m_maxVocalizationDelay) * f;
        }
    }
    m_nextVocalizationTime = now + delay;
}

void Bird::burst()
{
    // Without a speed range the crow counts as at its slowest.
    const float range = m_maxSpeed - m_minSpeed;
    // A faster crow bursts louder: at the default limits a speed of 12.5 gives a share of 0.5, so
    // the overall gain is multiplied by 0.5.
    const float share = range != 0.0f ? (m_speed - m_minSpeed) / range : 0.0f;
    if (Weft::AudioSystem::Sound* sound = playSound("crow_burst", false, m_overallGainScalar * (share * 0.5f + 0.25f)))
        sound->setPitch(0.8f + 0.4f * fraction());
    markForDeletion();
}

void Bird::bumpPiece(Piece* piece)
{
    if (piece && piece->getBody())
    {
        cpBody* body = piece->getBody();
        // With the default mass scalar of 0 the piece's mass has no part: a speed of 10 gives 250
        // * 10 = 2500, pushed along the crow's heading at its own position.
        const float size = m_pieceBumpPower * m_speed + m_pieceBumpPower * Physics::getMass(body) * m_pieceBumpMassScalar;
        Physics::applyImpulseAtWorldPoint(body, heading(m_rotationDegrees) * size, m_position);
    }
    burst();
}

void Bird::landOnCharacter(Character* character)
{
    if (!character)
        return;
    const Ptr self(getReferenceCount() > 0 ? this : nullptr);
    if (Flock* flock = m_pFlock.get())
        flock->removeMember(this);
    m_pFlock = nullptr;
    m_pPerch = character;
    character->addRoostingBird(this);
    m_lifespan = 0;
    m_rotationDegrees = 0.0f;
    if (fraction() >= 0.5f)
        m_scale.x = -m_scale.x;
    setState(BS_Roosting);
}

// The new heading lies between -105 and -75 degrees, within 15 of straight up. Landing has cleared
// m_pFlock, so steer then finds neither neighbours nor attractor and the crow flies straight on.
void Bird::takeOff()
{
    m_pPerch = nullptr;
    // Stops the crow from landing again, perhaps on the character it has just left.
    m_isInterestedInCharacters = false;
    m_rotationDegrees = static_cast<float>(randomBelow(31) - 105);
    m_speed = m_minSpeed * (1.0f + fraction());
    setState(BS_Flapping);
    m_scale = Weft::Vector2f(std::fabs(m_scale.x), std::fabs(m_scale.y));
    // Counted in updates from now: at 30 frames per second, 150 more.
    m_lifespan = m_nUpdates + static_cast<size_t>(stageFrameRate() * 5.0);
}

void Bird::markForDeletion()
{
    if (m_isMarkedForDeletion)
        return;
    if (Weft::DisplayObjectContainer* parent = getParent())
    {
        Weft::ParticleEmitter::Ptr feathers(new Weft::ParticleEmitter("feathers"));
        feathers->setBaseScale(Weft::Vector2f(16.0f, 16.0f));
        feathers->setTextureByName("crow_feather.png");
        feathers->setMaxParticles(8);
        feathers->setCycleDuration(2.0);
        feathers->setSpawnRotationRange(0.0f, 360.0f);
        feathers->setGravity(Weft::Vector2f(0.0f, 200.0f));
        feathers->setSpawnSpeedRange(4.0f, 10.0f);
        feathers->setVelocityDamping(0.1f);
        feathers->addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.0f);
        feathers->addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.75f);
        feathers->addColorKeyframe(Weft::Color(0x00000000u), 1.0f);
        feathers->m_color = Weft::Color(0xFFFFFFFFu);
        feathers->setPosition(m_position);
        burstOnce(*feathers);
        // The feathers belong to the crow's parent, not to the crow, so they do not go with it; a
        // crow without a parent leaves none.
        parent->addChild(feathers.get());
    }
    Weft::MovieClip::markForDeletion();
}

} // namespace Gravelkeep
