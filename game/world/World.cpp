/*
 * Runs the castle's physics and turns its contacts into listener calls and sounds. Each substep of
 * a frame is followed by a contact pass, which first tells the listeners of both bodies and then
 * compares the impulse with the pair's last impact; a sufficient rise adds volume to a
 * per-material map that is played and emptied once at the end of the frame. Loading a level
 * prepares the trebuchet first, then the background, then the pieces. The queries gather shapes
 * from the same space and look at their bodies afterwards.
 */
#include "game/world/World.h"

#include "engine/core/Property.h"
#include "game/data/Tuning.h"
#include "game/world/BodyGeometry.h"
#include "game/world/BodyTag.h"
#include "game/world/FreeSearch.h"
#include "game/world/Game.h"
#include "game/world/GameRandom.h"
#include "game/world/LevelText.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/PieceSet.h"
#include "game/world/SpriteRigidBody.h"
#include "game/world/Trebuchet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Gravelkeep
{

WEFT_CLASS(World, Weft::Object)
void World::bindClass(Weft::ClassInfo&) {}

World::CollisionListener::~CollisionListener()
{
    // A listener may outlive the World, in which case there is no registry left to clean.
    if (World* world = World::getInstance())
        world->removeCollisionListenerEverywhere(this);
}

World::World(const std::string& name) : Weft::Object(name, true)
{
    // Both objects are built before the space exists, so getSpace() is still null while their
    // constructors run.
    m_pTrebuchet = new Trebuchet();
    m_pPieceSet = new PieceSet();
    buildPhysics();
}

void World::buildPhysics()
{
    // Chipmunk 7 numbers shapes per space and needs no global initialisation: a new space
    // always numbers its shapes from the start.
    m_pSpace = Physics::newSpace();
    Physics::setIterations(m_pSpace, 20);
    // Chipmunk's damping is the share of velocity kept per second, so a free body loses 12% of its
    // speed in a second, however many steps that second has.
    Physics::setDamping(m_pSpace, 0.88f);
    // Positive y points down, here and in the ground box, whose top has the smaller y.
    Physics::setGravity(m_pSpace, Weft::Vector2f(0.0f, 500.0f));
    Physics::useSpatialHash(m_pSpace, 160.0f, 2999);

    m_pStaticBody = Physics::newStaticBody();

    m_pGroundBody = Physics::newStaticBody();
    Physics::setTag(m_pGroundBody, BODY_GROUND);
    Physics::setPosition(m_pGroundBody, Weft::Vector2f(2500.0f, 435.0f));

    // The box in the ground body's frame.
    const Weft::Rectanglef box = getGroundRect();
    // Must equal the position given to the ground body above, because the shape's corners are
    // relative to that body. The top becomes 425 - 435 = -10 and the bottom 445 - 435 = 10, which
    // puts the box back at 425 to 445 in the world.
    const Weft::Vector2f origin(2500.0f, 435.0f);
    const Weft::Vector2f ground[4] = {{box.minX - origin.x, box.minY - origin.y},
                                      {box.minX - origin.x, box.maxY - origin.y},
                                      {box.maxX - origin.x, box.maxY - origin.y},
                                      {box.maxX - origin.x, box.minY - origin.y}};
    m_pGroundShape = Physics::newPolyShape(m_pGroundBody, ground, 4, Weft::Vector2f());
    // Chipmunk multiplies the elasticities of two touching shapes, so zero here means nothing
    // bounces off the ground, whatever its own value. Frictions are multiplied too, so 5
    // strengthens the grip of each body on it.
    Physics::setElasticity(m_pGroundShape, 0.0f);
    Physics::setFriction(m_pGroundShape, 5.0f);
    Physics::addShape(m_pSpace, m_pGroundShape);
}

Weft::Rectanglef World::getGroundRect() const
{
    // The bounds are read at each call, but the ground shape is built from them only once, in the
    // constructor. A later change of the bounds would alter this rectangle and not the shape.
    const Weft::Rectanglef& killBounds = SpriteRigidBody::s_killBounds;
    return Weft::Rectanglef(killBounds.minX, kGroundY, killBounds.maxX, kGroundY + 20.0f);
}

World::~World()
{
    stopAmbientSound();
    // Pieces and trebuchet parts leave the space while it still exists.
    delete m_pPieceSet;
    m_pPieceSet = nullptr;
    // The piece set is already gone here and getPieceSet() returns null, while the space, the
    // static body and the listener registry still exist for whatever the trebuchet's destruction
    // needs.
    delete m_pTrebuchet;
    m_pTrebuchet = nullptr;

    Physics::freeBody(m_pStaticBody);
    // The shape leaves the space before it is freed, and is freed before the body it refers to.
    Physics::removeShape(m_pSpace, m_pGroundShape);
    Physics::freeShape(m_pGroundShape);
    Physics::freeBody(m_pGroundBody);
    Physics::freeSpace(m_pSpace);
    m_pStaticBody = m_pGroundBody = nullptr;
    m_pGroundShape = nullptr;
    m_pSpace = nullptr;
    m_collisionListeners.clear();
    m_impactVolumes.clear();
}

void World::update()
{
    if (m_isPaused)
        return;
    // Contacts are read after each substep rather than once per frame, because the next step
    // replaces the impulses of the one before.
    for (int i = 0; i < kSubstepCount; ++i)
    {
        Physics::step(m_pSpace, kSubstepSeconds);
        processContacts();
    }
    playImpactSounds();
}

void World::setEditMode(bool editing)
{
    Physics::setGravity(m_pSpace, editing ? Weft::Vector2f(0.0f, 0.0f) : Weft::Vector2f(0.0f, 500.0f));
    // This only switches off the contact pass. Bodies still collide in the space, but no listener
    // is called and no impact sound is collected.
    m_areContactsEnabled = !editing;
}

// Listener registry ----------------------------------------------------------------------------

void World::addCollisionListener(cpBody* body, CollisionListener* listener)
{
    // A multimap inserts equal keys after the existing ones: the registration order holds.
    m_collisionListeners.insert(std::make_pair(body, listener));
    // Tells a walk in notifyCollisionListeners that may be running further up the call stack that
    // its position no longer holds.
    m_hasListenersChanged = true;
}

void World::removeCollisionListener(cpBody* body, CollisionListener* listener)
{
    auto range = m_collisionListeners.equal_range(body);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second == listener)
        {
            // Only one registration goes: a pair added twice is still registered once afterwards.
            m_collisionListeners.erase(it);
            m_hasListenersChanged = true;
            return;
        }
    }
}

void World::removeCollisionListenerEverywhere(CollisionListener* listener)
{
    // The registry is keyed by body, so finding a listener means walking all of it. erase returns
    // the next entry, which keeps the loop valid.
    for (auto it = m_collisionListeners.begin(); it != m_collisionListeners.end();)
    {
        if (it->second == listener)
            it = m_collisionListeners.erase(it);
        else
            ++it;
    }
    m_hasListenersChanged = true;
}

std::vector<World::CollisionListener*> World::getCollisionListeners(cpBody* body) const
{
    // A copy, so the caller may change the registry while going through it.
    std::vector<CollisionListener*> listeners;
    auto range = m_collisionListeners.equal_range(body);
    for (auto it = range.first; it != range.second; ++it)
        listeners.push_back(it->second);
    return listeners;
}

// Contact dispatch -----------------------------------------------------------------------------

void World::processContacts()
{
    if (!m_areContactsEnabled)
        return;
    // Listeners may remove shapes, and with them pairs, which reorders the space's own list:
    // walk a snapshot instead and skip the pairs that were dropped since (they are marked).
    std::vector<cpArbiter*> pairs;
    Physics::snapshotContacts(m_pSpace, pairs);
    for (cpArbiter* pair : pairs)
    {
        cpBody* first = nullptr;
        cpBody* second = nullptr;
        Weft::Vector2f j;
        if (!Physics::readContact(pair, first, second, j))
            continue;
        if (j.x == 0.0f && j.y == 0.0f)
        {
            // A pair that touches without pushing starts afresh: with a last impact of 0, its next
            // impulse of any size counts as a rise.
            Physics::setLastImpact(pair, 0.0f);
            continue;
        }
        dispatchContact(first, second, j);

        const float magnitude = std::sqrt(j.x * j.x + j.y * j.y);
        const float last = Physics::getLastImpact(pair);
        // The gap between the two factors keeps a resting or trembling pair from sounding again
        // and again. With a last impact of 100, an impulse above 140 sounds and becomes the new
        // mark, 50 to 140 changes nothing, and 40 lowers the mark to 40 silently, so that the next
        // sound needs more than 56.
        if (magnitude > kImpactRiseFactor * last)
        {
            registerImpact(first, second, magnitude);
            Physics::setLastImpact(pair, magnitude);
        }
        else if (magnitude < kImpactFallFactor * last)
        {
            Physics::setLastImpact(pair, magnitude);
        }
    }
}

void World::dispatchContact(cpBody* first, cpBody* second, const Weft::Vector2f& impulse)
{
    notifyCollisionListeners(first, second, impulse);
    notifyCollisionListeners(second, first, Weft::Vector2f(-impulse.x, -impulse.y));
}

void World::notifyCollisionListeners(cpBody* own, cpBody* other, const Weft::Vector2f& impulse)
{
    // The registry is read again before every call (by position), so a registration removed or
    // added during a call is never followed through a stale iterator.
    m_hasListenersChanged = false;
    // The flag is shared by all bodies, so a change to another body's registrations restarts this
    // walk too. A restart calls listeners again for the same contact. A lone listener that
    // registers something for another body on every call is called 65 times: 64 restarts, then the
    // walk moves past it and ends.
    int restarts = 0;
    size_t position = 0;
    for (;;)
    {
        auto range = m_collisionListeners.equal_range(own);
        auto it = range.first;
        for (size_t i = 0; i < position && it != range.second; ++i)
            ++it;
        // Also reached when removals have left fewer registrations than the position already
        // passed.
        if (it == range.second)
            return;
        CollisionListener* listener = it->second;
        m_hasListenersChanged = false;
        listener->onCollision(own, other, impulse);
        if (m_hasListenersChanged && restarts < kMaxListenerWalkRestarts)
        {
            ++restarts;
            position = 0;
        }
        else
        {
            ++position;
        }
    }
}

// Impact sounds --------------------------------------------------------------------------------

namespace
{

// Climbs the class chain, so classes derived from Bomb count as well. The match is by name:
// renaming the class needs the same change here. The owner must not be null.
bool isBomb(const SpriteRigidBody* owner)
{
    for (const Weft::ClassInfo* info = owner->getClassInfo(); info; info = info->getParent())
        if (info->getName() == "Bomb")
            return true;
    return false;
}

struct ImpactSound
{
    const char* baseName;
    int variants;
    bool randomPitch;
};

// Flesh shares the ground's sounds, and a material without a case of its own sounds like wood.
const ImpactSound& impactSoundOf(int material)
{
    static const ImpactSound ground{"impact_ground", 3, false};
    static const ImpactSound wood{"impact_wood", 2, false};
    static const ImpactSound stone{"impact_stone", 2, false};
    static const ImpactSound metal{"impact_metal", 2, false};
    static const ImpactSound diamond{"impact_diamond", 1, true};
    switch (material)
    {
    case MATERIAL_FLESH:
    case MATERIAL_GROUND:
        return ground;
    case MATERIAL_STONE:
        return stone;
    case MATERIAL_METAL:
        return metal;
    case MATERIAL_DIAMOND:
        return diamond;
    default:
        return wood;
    }
}

} // namespace

void World::registerImpact(cpBody* a, cpBody* b, float impulse)
{
    const float speed = impulse / (Physics::getMass(a) + Physics::getMass(b));
    // Written as a negated test so that a speed that is not a number is dropped as well.
    if (!(speed <= kMaxImpactSpeed))
        return;
    SpriteRigidBody* ownerA = Physics::getOwner(a);
    SpriteRigidBody* ownerB = Physics::getOwner(b);
    if (!ownerA && !ownerB)
        return;
    if ((ownerA && isBomb(ownerA)) || (ownerB && isBomb(ownerB)))
        return;

    const int materialA = ownerA ? ownerA->m_material : MATERIAL_GROUND;
    const int materialB = ownerB ? ownerB->m_material : MATERIAL_GROUND;
    // The smaller Material value decides, with two exceptions: stone against metal sounds as
    // metal, and diamond wins unless the smaller value is metal. The numeric order of the enum
    // therefore matters here.
    int material = std::min(materialA, materialB);
    const bool anyMetal = materialA == MATERIAL_METAL || materialB == MATERIAL_METAL;
    const bool anyDiamond = materialA == MATERIAL_DIAMOND || materialB == MATERIAL_DIAMOND;
    if (material == MATERIAL_STONE && anyMetal)
        material = MATERIAL_METAL;
    else if (material != MATERIAL_METAL && anyDiamond)
        material = MATERIAL_DIAMOND;

    float minForce = tuningFloat(Tuning::m_GAME_MIN_FORCE_FOR_SOUND_DEFAULT, 40.0f);
    float maxForce = tuningFloat(Tuning::m_GAME_MAX_FORCE_FOR_SOUND_DEFAULT, 250.0f);
    if (material == MATERIAL_STONE || material == MATERIAL_DIAMOND)
    {
        minForce = tuningFloat(Tuning::m_GAME_MIN_FORCE_FOR_SOUND_STONE, 100.0f);
        maxForce = tuningFloat(Tuning::m_GAME_MAX_FORCE_FOR_SOUND_STONE, 300.0f);
    }
    else if (material == MATERIAL_METAL)
    {
        minForce = tuningFloat(Tuning::m_GAME_MIN_FORCE_FOR_SOUND_METAL, 86.0f);
        maxForce = tuningFloat(Tuning::m_GAME_MAX_FORCE_FOR_SOUND_METAL, 131.0f);
    }
    // The limits apply to the speed, not to the raw impulse. With limits of 40 and 250, a speed of
    // 40 is silent, 145 gives (145 - 40) / 210 = 0.5, and 250 or more gives full volume.
    if (!(speed > minForce))
        return;
    // Tuning may give max <= min: then every impact above min is at full volume.
    float volume = maxForce > minForce ? (speed - minForce) / (maxForce - minForce) : 1.0f;
    volume = std::max(0.0f, std::min(1.0f, volume));

    // Done only after the limits are chosen: a hit on a body without an owner is measured by the
    // limits picked above but sounds as ground.
    if (!ownerA || !ownerB)
        material = MATERIAL_GROUND;
    // Volumes of one material add up over both substeps and may pass 1; playImpactSounds caps
    // them, so 0.5 and 0.7 play as one sound at 1.
    m_impactVolumes[material] += volume;
}

void World::playImpactSounds()
{
    Weft::AudioSystem* audio = Weft::AudioSystem::getInstance();
    for (const auto& entry : m_impactVolumes)
    {
        const ImpactSound& sound = impactSoundOf(entry.first);
        float pitch = 1.0f;
        // A fraction from 0 to 1 maps to a pitch from 0.75 to 2. Pitch and variant are drawn
        // before the audio check, so the same random numbers are used up with or without audio.
        if (sound.randomPitch)
            pitch = static_cast<float>(0.75 + 1.25 * randomFraction());
        const int variant = 1 + randomBelow(sound.variants);
        if (!audio)
            continue;
        Weft::AudioSystem::Sound* voice =
            audio->playSound(sound.baseName + std::to_string(variant), false, std::min(entry.second, 1.0f));
        if (voice)
            voice->setPitch(pitch);
    }
    m_impactVolumes.clear();
}

// Level data string and backgrounds ------------------------------------------------------------

void World::loadLevelData(const std::string& levelData)
{
    // The machine is built by the first level only; later levels reuse it and just prepare it
    // again.
    if (!m_pTrebuchet->isInitialized())
        m_pTrebuchet->initialize(270.0f, 270.0f);
    m_pTrebuchet->prepareForLevel();

    int8_t background = 0;
    size_t recordsStart = 0;
    if (splitLevelText(levelData, background, recordsStart))
        setBackground(background);
    m_pPieceSet->loadFromString(levelData.c_str() + recordsStart);
}

void World::saveLevelData(std::string& out) const
{
    const Game* game = Game::getInstance();
    // The World keeps no background index. It is worked out from the texture the Game shows, so
    // rows sharing a texture could not be told apart in the saved text.
    const int background = backgroundIndexOfTexture(game ? game->getBackgroundTileName() : std::string());
    out = writeLevelText(background, m_pPieceSet->getRecords());
}

void World::setBackground(int8_t index)
{
    const BackgroundInfo& row = getBackgroundInfo(index);
    if (Game* game = Game::getInstance())
        game->setBackgroundTile(row.m_texture);
    // One ambient loop at a time: the loop of the previous background ends here.
    stopAmbientSound();
    if (Weft::AudioSystem* audio = Weft::AudioSystem::getInstance())
        m_pAmbientSound = audio->playSound(row.m_ambientSound, true, 1.0f);
}

void World::stopAmbientSound()
{
    if (Weft::AudioSystem::getInstance() && m_pAmbientSound)
        m_pAmbientSound->stop();
    // Cleared even without an audio system, so that no pointer to one of its sounds is kept.
    m_pAmbientSound = nullptr;
}

// Spatial queries ------------------------------------------------------------------------------

void World::queryCircle(const Weft::Vector2f& point, QueryCallback callback, void* userData, float radius)
{
    // Collected first: the callback may change the space, which is locked during a query.
    std::vector<cpShape*> shapes;
    Physics::queryCircleShapes(m_pSpace, point, radius, shapes);
    // A body with several touching shapes is reported once for each of them.
    for (cpShape* shape : shapes)
        if (callback)
            callback(Physics::getBody(shape), userData);
}

namespace
{

bool isBlocked(cpSpace* space, const Weft::Vector2f& center, float radius, const std::vector<cpBody*>* ignore)
{
    std::vector<cpShape*> shapes;
    // Tests the square around the circle, so a body near a corner can block a place the circle
    // itself would not touch. A centre of (100, 50) with radius 10 checks 90 to 110 by 40 to 60.
    Physics::queryBoxShapes(
        space, Weft::Rectanglef(center.x - radius, center.y - radius, center.x + radius, center.y + radius),
        shapes);
    for (cpShape* shape : shapes)
    {
        cpBody* body = Physics::getBody(shape);
        const int tag = Physics::getTag(body);
        // Ground, projectiles and other tags never block a place.
        if (tag != BODY_PIECE && tag != BODY_CHARACTER)
            continue;
        if (ignore && std::find(ignore->begin(), ignore->end(), body) != ignore->end())
            continue;
        return true;
    }
    return false;
}

} // namespace

bool World::findFreePosition(Weft::Vector2f& out, const Weft::Vector2f& origin,
                             const Weft::Vector2f& direction, const std::vector<cpBody*>* ignore,
                             float radius, float tolerance)
{
    // Set before the checks, so that every failure below leaves the origin in out.
    out = origin;
    if (!(tolerance > 0.0f) || !Physics::isFinite(tolerance) || !Physics::isFinite(origin) ||
        !Physics::isFinite(direction) || (direction.x == 0.0f && direction.y == 0.0f) ||
        !Physics::isFinite(radius))
        return false;

    // t counts lengths of direction, not world units: from (100, 0) along (2, 0), t = 5 gives
    // (110, 0). The tolerance is measured in t as well, so it is a distance only for a direction
    // of length 1.
    const auto at = [&](float t) {
        return Weft::Vector2f(origin.x + t * direction.x, origin.y + t * direction.y);
    };
    // A place beyond every number counts as blocked: the search then ends without an answer.
    const auto blocked = [&](float t) {
        const Weft::Vector2f place = at(t);
        return !Physics::isFinite(place) || isBlocked(m_pSpace, place, radius, ignore);
    };
    const FreeSearchRule rule{tolerance, tolerance, kMaxFreePositionTests, true, FreeSearchRule::Reach};
    float t = 0.0f;
    if (!findFreeValue(rule, blocked, t))
        return false;
    out = at(t);
    return true;
}

} // namespace Gravelkeep
