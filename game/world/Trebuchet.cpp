/*
 * Runs a throwing machine built from physics bodies and joints through the states ready, swinging
 * and released. reset puts arm and counterweight in the ready pose and has a projectile hung in
 * the sling; startSwing frees the arm; release cuts the sling and passes one stone, or three from
 * a cluster, to the list of stones in flight. The stone table, the selected type and the applied
 * skin shape each projectile. A type or skin chosen outside the ready state reaches the sling at
 * the next reset.
 */
#include "game/world/Trebuchet.h"

#include "engine/audio/AudioSystem.h"
#include "game/data/Achievements.h"
#include "game/data/PlayerInfo.h"
#include "game/world/BodyGeometry.h"
#include "game/world/BodyTag.h"
#include "game/world/Bomb.h"
#include "game/world/BombBig.h"
#include "game/world/Moonstone.h"
#include "game/world/Potion.h"
#include "game/world/PotionDissolver.h"
#include "game/world/PotionFire.h"
#include "game/world/PotionFlock.h"
#include "game/world/Game.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/World.h"

#include <cmath>

namespace Gravelkeep
{

// Shared by all instances. References handed out by getStoneInfo stay good while other rows are
// added, but not across resetStoneInfoTable.
std::map<int, StoneInfo> Trebuchet::s_stoneInfoTable;

namespace
{

// Added to the host in this order, and looked up by these exact names in getLayer.
const char* const kLayers[] = {"Background", "Ropes", "Counter", "Arm", "Stones", "Foreground"};

// The arm's box reaches from -200 to +50 along the arm; the sling hangs at -220.
const Weft::Vector2f kArmSize(250.0f, 16.0f);
// The shift leaves the body's origin inside the arm, 50 from its short end; reset puts that origin
// on the pivot, so the arm turns about it.
const Weft::Vector2f kArmOffset(-75.0f, 0.0f);
const float kArmMass = 40.0f;
const Weft::Vector2f kArmSling(-220.0f, 0.0f);
const Weft::Vector2f kArmShortEnd(47.5f, 0.0f);
// In radians, an eighth of a turn. The sling end (-220, 0) then lies at about (-156, 156) from the
// pivot.
const float kReadyAngle = -0.7853982f;

const Weft::Vector2f kCounterweightSize(60.0f, 70.0f);
const Weft::Vector2f kCounterweightOffset(0.0f, -17.5f);
const float kCounterweightMass = 750.0f;
const Weft::Vector2f kCounterweightHook(0.0f, -50.0f);
const Weft::Vector2f kCounterweightReady(34.0f, 17.0f); // from the pivot

const Weft::Vector2f kSlingReady(-50.0f, 130.0f); // the loaded projectile, from the pivot

// Shapes of one non-zero group do not collide with each other, so arm, counterweight and loaded
// projectile can overlap in the ready pose.
const int kTrebuchetGroup = 1;

void playSound(const char* name, float volume)
{
    if (Weft::AudioSystem* audio = Weft::AudioSystem::getInstance())
        audio->playSound(name, false, volume);
}

Weft::Vector2f turned(const Weft::Vector2f& v, float a)
{
    return Weft::Vector2f(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a));
}

} // namespace

// Builds only the layers and the selection; bodies, joints and sprites wait for initialize.
Trebuchet::Trebuchet()
{
    if (Game* game = Game::getInstance())
        m_pHost = game->getLayer("Trebuchet");
    if (m_pHost)
        for (const char* name : kLayers)
            m_pHost->addChild(
                Weft::DisplayObjectContainer::Ptr(new Weft::DisplayObjectContainer(name)).get());
    buildStoneInfoTable();
    setContinent(nullptr);
}

Trebuchet::~Trebuchet()
{
    // The joints refer to bodies that die with their sprites, so they are taken out and freed
    // before any sprite goes. The space may already be gone with the World.
    cpSpace* space = World::getInstance() ? World::getInstance()->getSpace() : nullptr;
    for (cpConstraint** joint : {&m_pSlingJoint, &m_pPivotJoint, &m_pCounterweightJoint})
    {
        Physics::removeConstraint(space, *joint);
        Physics::freeConstraint(*joint);
        *joint = nullptr;
    }
    // After these lines the layers still hold the sprites. The loop below empties the host from
    // the front, so the Ropes layer leaves before Arm and Stones, whose sprites the rope points
    // at.
    m_stonesInFlight.clear();
    m_pBackgroundSprite = nullptr;
    m_pForegroundSprite = nullptr;
    m_pCounterweightSprite = nullptr;
    m_pArmSprite = nullptr;
    m_pRope = nullptr;
    m_pLoadedStone = nullptr;
    // The layers hold the sprites too: they (and so the bodies) go with the host.
    if (m_pHost)
        while (m_pHost->getNumChildren() > 0)
            m_pHost->removeChildAt(0);
    m_pHost = nullptr;
}

Weft::DisplayObjectContainer* Trebuchet::getLayer(const char* name) const
{
    return m_pHost ? dynamic_cast<Weft::DisplayObjectContainer*>(m_pHost->getChildByName(name)) : nullptr;
}

// Stone-type table ---------------------------------------------------------------------------

const StoneInfo& Trebuchet::getStoneInfo(int stoneType)
{
    // Built on demand, so a lookup also works after resetStoneInfoTable or before any machine
    // exists.
    buildStoneInfoTable();
    return s_stoneInfoTable.at(validStoneType(stoneType));
}

void Trebuchet::buildStoneInfoTable()
{
    if (!s_stoneInfoTable.empty())
        return;
    // The rows are read by type number, so they must stand in the enum's order, from STONE_SMALL
    // to STONE_MOONSTONE.
    const StoneInfo* rows = getStoneInfoRows();
    for (int type = STONE_SMALL; type <= STONE_MOONSTONE; ++type)
        s_stoneInfoTable.emplace(type, rows[type]);
}

void Trebuchet::resetStoneInfoTable()
{
    s_stoneInfoTable.clear();
}

size_t Trebuchet::getStoneInfoTableSize()
{
    return s_stoneInfoTable.size();
}

// The machine ------------------------------------------------------------------------------

void Trebuchet::initialize(float x, float y)
{
    World* world = World::getInstance();
    if (!world || m_isInitialized)
        return;
    cpSpace* space = world->getSpace();
    // m_isInitialized is still false here, so this only clears the shot records; the skin follows
    // at the end, when the sprites exist.
    prepareForLevel();
    m_pivot = Weft::Vector2f(x, y);

    m_pBackgroundSprite = new Weft::Sprite(Weft::Object::s_defaultName);
    m_pBackgroundSprite->setTextureByName("trebuchet_background.png", true);
    m_pBackgroundSprite->setPosition(Weft::Vector2f(x, y + 100.0f));
    m_pBackgroundSprite->m_scale = Weft::Vector2f(0.85f, 0.85f);
    if (Weft::DisplayObjectContainer* layer = getLayer("Background"))
        layer->addChild(m_pBackgroundSprite.get());

    Weft::Vector2f corners[4];
    makeBoxVertices(kArmSize.x, kArmSize.y, corners);
    m_pArmBody = Physics::newBody(kArmMass, Physics::momentForPoly(kArmMass, corners, 4, kArmOffset));
    Physics::setTag(m_pArmBody, BODY_TREBUCHET);
    m_pArmShape = Physics::newPolyShape(m_pArmBody, corners, 4, kArmOffset);
    Physics::setGroup(m_pArmShape, kTrebuchetGroup);
    Physics::addBody(space, m_pArmBody);
    Physics::addShape(space, m_pArmShape);
    // From here the sprite owns body and shape and frees them; the raw pointers kept beside it are
    // for access only.
    m_pArmSprite = new SpriteRigidBody(m_pArmBody, m_pArmShape, "trebuchet_arm.png", kArmOffset);
    m_pArmSprite->m_scale = Weft::Vector2f(0.7f, 0.7f);
    if (Weft::DisplayObjectContainer* layer = getLayer("Arm"))
        layer->addChild(m_pArmSprite.get());

    makeBoxVertices(kCounterweightSize.x, kCounterweightSize.y, corners);
    m_pCounterweightBody = Physics::newBody(
        kCounterweightMass, Physics::momentForPoly(kCounterweightMass, corners, 4, kCounterweightOffset));
    Physics::setTag(m_pCounterweightBody, BODY_TREBUCHET);
    m_pCounterweightShape = Physics::newPolyShape(m_pCounterweightBody, corners, 4, kCounterweightOffset);
    Physics::setGroup(m_pCounterweightShape, kTrebuchetGroup);
    Physics::addBody(space, m_pCounterweightBody);
    Physics::addShape(space, m_pCounterweightShape);
    m_pCounterweightSprite = new SpriteRigidBody(m_pCounterweightBody, m_pCounterweightShape,
                                                 "trebuchet_balast.png", Weft::Vector2f(0.0f, -27.0f));
    m_pCounterweightSprite->m_scale = Weft::Vector2f(0.73f, 0.73f);
    if (Weft::DisplayObjectContainer* layer = getLayer("Counter"))
        layer->addChild(m_pCounterweightSprite.get());

    // The ready pose must come before the two joints below: a pin joint keeps the distance it
    // finds between its anchors when it is made.
    reset();

    // A pin of length 0 is what holds the arm; the library's pivot joint is its stable form.
    m_pPivotJoint = Physics::newPivotJoint(world->getStaticBody(), m_pArmBody, m_pivot, Weft::Vector2f());
    Physics::addConstraint(space, m_pPivotJoint);
    // In the ready pose the arm's short end is at about (33.6, -33.6) from the pivot and the hook
    // at (34, -33), so the pin is less than one unit long and the weight hangs almost directly on
    // the arm.
    m_pCounterweightJoint =
        Physics::newPinJoint(m_pArmBody, m_pCounterweightBody, kArmShortEnd, kCounterweightHook);
    Physics::addConstraint(space, m_pCounterweightJoint);

    m_pForegroundSprite = new Weft::Sprite(Weft::Object::s_defaultName);
    m_pForegroundSprite->setTextureByName("trebuchet_foreground.png", true);
    m_pForegroundSprite->setPosition(Weft::Vector2f(x, y + 80.0f));
    m_pForegroundSprite->m_scale = Weft::Vector2f(0.85f, 0.85f);
    if (Weft::DisplayObjectContainer* layer = getLayer("Foreground"))
        layer->addChild(m_pForegroundSprite.get());

    m_isInitialized = true;
    const PlayerInfo* player = PlayerInfo::getInstance();
    // Besides the machine's pictures this renews the projectile that reset has just hung, so that
    // it wears the skin too.
    applySkin(player ? player->getCurrentSkin() : 0);
}

void Trebuchet::prepareForLevel()
{
    // Starts the count of shots and the set of used types afresh. A machine already built also
    // puts its skin on again, which reloads the projectile if it is ready.
    m_nShotsThisLevel = 0;
    m_usedStoneTypesMask = 0;
    if (m_isInitialized)
        applySkin(m_skinId);
}

void Trebuchet::reset()
{
    // A machine that is already ready keeps its projectile, and one without bodies has nothing to
    // place.
    if (m_state == TREBUCHET_READY || !m_pArmBody)
        return;
    World* world = World::getInstance();
    cpSpace* space = world ? world->getSpace() : nullptr;

    Physics::setAngle(m_pArmBody, kReadyAngle);
    Physics::setPosition(m_pArmBody, m_pivot);
    // Speed and spin left over from the last throw would otherwise carry on in the new pose.
    Physics::setVelocity(m_pArmBody, Weft::Vector2f());
    Physics::setAngularVelocity(m_pArmBody, 0.0f);
    // The lock holds the arm against the pull of the counterweight until startSwing lifts it.
    setRotationLocked(m_pArmBody, true);
    Physics::updateBounds(space, m_pArmShape);

    Physics::setAngle(m_pCounterweightBody, 0.0f);
    Physics::setPosition(m_pCounterweightBody, m_pivot + kCounterweightReady);
    // Replaces the mass given at creation: the ballast depends on the selected stone type.
    Physics::setMass(m_pCounterweightBody, kBallastShare * getStoneInfo(m_selectedStoneType).m_ballastMass);
    Physics::setVelocity(m_pCounterweightBody, Weft::Vector2f());
    Physics::setAngularVelocity(m_pCounterweightBody, 0.0f);
    Physics::updateBounds(space, m_pCounterweightShape);
    // Brings the pictures into the pose at once. The rope is anchored to the arm's sprite, not to
    // its body, and would otherwise be drawn to the old place until the next update.
    m_pArmSprite->syncFromBody();
    m_pCounterweightSprite->syncFromBody();

    // Must be set before the call below, which loads a projectile only in the ready state.
    m_state = TREBUCHET_READY;
    selectStoneType(m_selectedStoneType);
}

void Trebuchet::setContinent(const Continent* continent)
{
    // Changes the remembered selection but loads nothing; the sling keeps its projectile until the
    // next selectStoneType or reset. Without a PlayerInfo the selection stays as it was.
    m_pContinent = continent;
    if (const PlayerInfo* player = PlayerInfo::getInstance())
        m_selectedStoneType = validStoneType(player->getLastSelectedStoneType(m_pContinent));
}

void Trebuchet::selectStoneType(int stoneType)
{
    m_selectedStoneType = validStoneType(stoneType);
    // During a swing or a flight the choice is only stored, and reset hangs it later.
    if (m_state == TREBUCHET_READY)
        loadStone(m_selectedStoneType);
    if (PlayerInfo* player = PlayerInfo::getInstance())
        player->setLastSelectedStoneType(m_pContinent, m_selectedStoneType);
}

void Trebuchet::dropSling()
{
    World* world = World::getInstance();
    Physics::removeConstraint(world ? world->getSpace() : nullptr, m_pSlingJoint);
    Physics::freeConstraint(m_pSlingJoint);
    // Cleared because release can come here twice in one shot, first before a cluster's bundle
    // goes and again at its end; a stale pointer would be freed a second time.
    m_pSlingJoint = nullptr;
    if (m_pRope)
    {
        if (Weft::DisplayObjectContainer* layer = getLayer("Ropes"))
            layer->removeChild(m_pRope.get());
        m_pRope = nullptr;
    }
}

void Trebuchet::loadStone(int stoneType)
{
    World* world = World::getInstance();
    if (!world || !m_pArmBody)
        return;
    // Made valid once here, so that the table row, the loaded type and the ballast below all
    // agree.
    stoneType = validStoneType(stoneType);
    // The sling and the rope hold the old projectile: they go before it does.
    dropSling();
    if (m_pLoadedStone)
    {
        if (Weft::DisplayObjectContainer* layer = getLayer("Stones"))
            layer->removeChild(m_pLoadedStone.get());
        m_pLoadedStone = nullptr;
    }
    // Created at rest and in the machine's own group, so it cannot push against the arm while it
    // hangs.
    m_pLoadedStone = createStone(true, getStoneInfo(stoneType), m_pivot + kSlingReady, Weft::Vector2f(),
                                 kTrebuchetGroup, 0.0f);
    m_loadedStoneType = stoneType;
    if (m_pLoadedStone)
    {
        // The sling's length comes from the ready pose: from about (-156, 156) to (-50, 130) is
        // some 109 units. Changing either position changes the throw.
        m_pSlingJoint =
            Physics::newPinJoint(m_pArmBody, m_pLoadedStone->getBody(), kArmSling, Weft::Vector2f());
        Physics::addConstraint(world->getSpace(), m_pSlingJoint);
        m_pRope = new Rope(Weft::Object::s_defaultName);
        // The same two points as the joint's, so the drawn rope matches the pin that really holds
        // the projectile.
        m_pRope->setAnchor(0, m_pArmSprite.get(), kArmSling);
        m_pRope->setAnchor(1, m_pLoadedStone.get(), Weft::Vector2f());
        if (Weft::DisplayObjectContainer* layer = getLayer("Ropes"))
            layer->addChild(m_pRope.get());
    }
    Physics::setMass(m_pCounterweightBody, kBallastShare * getStoneInfo(stoneType).m_ballastMass);
}

Stone* Trebuchet::createStone(bool inSling, const StoneInfo& row, const Weft::Vector2f& position,
                              const Weft::Vector2f& velocity, int group, float angularVelocity)
{
    World* world = World::getInstance();
    if (!world)
        return nullptr;
    cpSpace* space = world->getSpace();
    const bool isBomb = row.m_kind == STONE_BOMB || row.m_kind == STONE_BOMB_BIG;
    // The moment of a solid disc, m x r x r / 2, used for polygons as well: mass 10 and radius 8
    // give 320.
    cpBody* body = Physics::newBody(row.m_mass, row.m_mass * row.m_radius * row.m_radius / 2.0f);
    if (!body)
        return nullptr;
    Physics::setPosition(body, position);
    Physics::setVelocity(body, velocity);
    Physics::setAngularVelocity(body, angularVelocity);
    // Collision listeners tell bombs from stones by this tag; see Stone::onCollision.
    Physics::setTag(body, isBomb ? BODY_BOMB : BODY_STONE);
    Physics::addBody(space, body);
    cpShape* shape = nullptr;
    // Three vertices or more make a regular polygon; fewer mean a circle.
    if (row.m_vertexCount > 2)
    {
        std::vector<Weft::Vector2f> vertices(static_cast<size_t>(row.m_vertexCount));
        makeRegularPolygonVertices(vertices.data(), row.m_vertexCount, row.m_radius, 0.0f);
        shape = Physics::newPolyShape(body, vertices.data(), row.m_vertexCount, Weft::Vector2f());
    }
    else
    {
        shape = Physics::newCircleShape(body, row.m_radius, Weft::Vector2f());
    }
    if (!shape)
    {
        // No sprite owns the body yet, so it has to be taken out and freed by hand.
        Physics::removeBody(space, body);
        Physics::freeBody(body);
        return nullptr;
    }
    Physics::setElasticity(shape, 0.0f);
    Physics::setFriction(shape, 1.0f);
    Physics::setGroup(shape, static_cast<uintptr_t>(group));
    Physics::addShape(space, shape);

    std::string picture = inSling ? row.m_slingTexture : row.m_texture;
    Stone::Ptr stone;
    // The row's kind, not the selected type, picks the class. A cluster row carries the kind of
    // its single stone, so a bundle has the same class as the stones it breaks into.
    switch (row.m_kind)
    {
    case STONE_BOMB: stone = new Bomb(body, shape, picture, Weft::Vector2f()); break;
    case STONE_POTION: stone = new Potion(body, shape, picture, Weft::Vector2f()); break;
    case STONE_BOMB_FIRE: stone = new PotionFire(body, shape, picture, Weft::Vector2f()); break;
    case STONE_BOMB_BIG: stone = new BombBig(body, shape, picture, Weft::Vector2f()); break;
    case STONE_DISSOLVER: stone = new PotionDissolver(body, shape, picture, Weft::Vector2f()); break;
    case STONE_MURDER_OF_CROWS: stone = new PotionFlock(body, shape, picture, Weft::Vector2f()); break;
    case STONE_MOONSTONE: stone = new Moonstone(body, shape, picture, Weft::Vector2f()); break;
    default: stone = new Stone(body, shape, picture, Weft::Vector2f()); break;
    }
    const TrebuchetSkin* skin = appliedSkin();
    if (skin && row.m_kind <= STONE_LARGE_CLUSTER)
    {
        // A cluster's picture follows its single stone's in the skin: a bundle of kind 2
        // (STONE_MEDIUM) takes entry 3 in the sling. The condition above keeps the index between 0
        // and 5.
        const int entry = (row.m_count > 1 && inSling) ? row.m_kind + 1 : row.m_kind;
        stone->setTextureByName(skin->m_ammoTextures[entry], true);
    }
    stone->m_material = isBomb ? MATERIAL_METAL : MATERIAL_STONE;
    stone->applyDefaults();
    // The defaults put the display placement back to the origin: take it from the body again.
    stone->syncFromBody();
    // Scale and kind come after applyDefaults, so that the row's values have the last word.
    stone->m_scale = Weft::Vector2f(row.m_scale, row.m_scale);
    stone->m_kind = row.m_kind;
    // The local pointer ends at the return; the layer's hold is what keeps the stone alive for the
    // caller.
    if (Weft::DisplayObjectContainer* layer = getLayer("Stones"))
        layer->addChild(stone.get());
    return stone.get();
}

Stone* Trebuchet::startSwing()
{
    // Only a ready machine swings: from any other state there is nothing held to free.
    if (m_state != TREBUCHET_READY)
        return m_pLoadedStone.get();
    setRotationLocked(m_pArmBody, false);
    // A fresh group takes the projectile out of the machine's own, so the two are no longer kept
    // from colliding.
    if (m_pLoadedStone)
        Physics::setGroup(m_pLoadedStone->getShape(), static_cast<uintptr_t>(++m_nextCollisionGroup));
    m_state = TREBUCHET_SWINGING;
    playSound("trebuchet_armStart", 1.0f);
    return m_pLoadedStone.get();
}

Stone* Trebuchet::release(bool automatic)
{
    if (m_state != TREBUCHET_SWINGING || !m_pLoadedStone)
        return nullptr;
    // Counts a release by hand while the arm stands still or turns towards negative angles.
    if (!automatic && Physics::getAngularVelocity(m_pArmBody) <= 0.0f)
        Achievements::addProgress(ACHIEVEMENT_BACK_SWING, 1);

    const StoneInfo& row = getStoneInfo(m_loadedStoneType);
    const TrebuchetSkin* skin = appliedSkin();
    std::vector<Stone*> released;
    if (row.m_count >= 2)
    {
        // Position, velocity and spin are read now because the bundle, and its body with it, is
        // gone a few lines below.
        cpBody* bundle = m_pLoadedStone->getBody();
        const Weft::Vector2f p = Physics::getPosition(bundle);
        const Weft::Vector2f v = Physics::getVelocity(bundle);
        const float w = Physics::getAngularVelocity(bundle);
        // The sling and the rope hold the bundle: they go before it does.
        dropSling();
        if (Weft::DisplayObjectContainer* layer = getLayer("Stones"))
            layer->removeChild(m_pLoadedStone.get());
        m_pLoadedStone = nullptr;
        // One stone keeps the bundle's course and two are turned by kClusterSpread to either side,
        // all at the same speed. Each gets its own group: with the counter at 5 they take 5, 6 and
        // 7, so they can also hit each other.
        const StoneInfo& single = getStoneInfo(row.m_kind);
        for (float a : {0.0f, kClusterSpread, -kClusterSpread})
            if (Stone* stone = createStone(false, single, p, turned(v, a), m_nextCollisionGroup++, w))
                released.push_back(stone);
    }
    else
    {
        Stone* stone = m_pLoadedStone.get();
        // Clearing the lowest bit leads to the single stone's picture: 2 and 3 both give 2. This
        // swaps the sling picture for the one used in flight.
        if (skin && row.m_kind <= STONE_LARGE_CLUSTER)
            stone->setTextureByName(skin->m_ammoTextures[row.m_kind & ~1], true);
        else
            stone->setTextureByName(row.m_texture, true);
        released.push_back(stone);
    }
    const Stone::Ptr flying(m_pLoadedStone); // a single stone stays alive through the release
    m_pLoadedStone = nullptr;

    for (Stone* stone : released)
    {
        // Weak references: a stone may die in flight without telling the machine, and its entry
        // then reads as null.
        m_stonesInFlight.push_back(Stone::WeakPtr(stone));
        stone->onLaunched();
    }
    // The oldest go first. An entry whose stone has already died still takes up a place until it
    // is popped here.
    while (m_stonesInFlight.size() > m_maxStonesInFlight)
    {
        if (Stone* oldest = m_stonesInFlight.front().get())
            oldest->markForDeletion();
        m_stonesInFlight.pop_front();
    }
    dropSling();

    m_state = TREBUCHET_RELEASED;
    playSound("trebuchet_release", 1.0f);
    // An automatic release earns no shot achievements and plays no skin sound, but it still counts
    // as a shot below.
    if (!automatic)
    {
        Achievements::addProgress(ACHIEVEMENT_SHOTS_1, 1);
        Achievements::addProgress(ACHIEVEMENT_SHOTS_2, 1);
        Achievements::addProgress(ACHIEVEMENT_SHOTS_3, 1);
        if (skin && row.m_kind <= STONE_LARGE_CLUSTER && skin->m_launchSound)
            playSound(skin->m_launchSound, skin->m_launchVolume);
    }
    ++m_nShotsThisLevel;
    // Type n sets bit n + 1, so STONE_SMALL sets bit 1 and STONE_MOONSTONE bit 14. A cluster is
    // recorded under its own type, not its single stone's.
    if (m_loadedStoneType >= STONE_SMALL && m_loadedStoneType <= STONE_MOONSTONE)
        m_usedStoneTypesMask |= 1u << (m_loadedStoneType + 1);
    // For a cluster this is normally the stone on the unturned course, since it is created first.
    return released.empty() ? nullptr : released.front();
}

const TrebuchetSkin* Trebuchet::appliedSkin() const
{
    // Skin 0 gives null here, which leaves projectiles with the pictures of their table rows.
    return m_skinId != 0 ? getTrebuchetSkin(m_skinId) : nullptr;
}

void Trebuchet::applySkin(int skinId)
{
    if (!m_pArmSprite)
        return;
    // An unknown id falls back to row 0, and the id stored is that of the row really used, so
    // appliedSkin agrees with the pictures shown.
    const TrebuchetSkin* row = getTrebuchetSkin(skinId);
    if (!row)
        row = getTrebuchetSkin(0);
    m_skinId = row->m_id;
    m_pArmSprite->setTextureByName(row->m_armTexture, true);
    m_pCounterweightSprite->setTextureByName(row->m_ballastTexture, true);
    if (m_pForegroundSprite)
        m_pForegroundSprite->setTextureByName(row->m_foregroundTexture, true);
    if (m_pBackgroundSprite)
        m_pBackgroundSprite->setTextureByName(row->m_backgroundTexture, true);
    // Selecting the same type again rebuilds the hanging projectile with the new skin's picture.
    selectStoneType(m_selectedStoneType);
}

} // namespace Gravelkeep
