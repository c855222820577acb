/*
 * Runs a headless World frame by frame and checks its ground, its motion, the contacts it reports
 * to listeners and the impact sounds it plays. The listener tests mostly let boxes settle first,
 * then register and step one frame. A frame is two substeps and a resting contact is reported in
 * each, so the expected call counts are exact multiples of two. Listeners are registered per body,
 * and the registry may change while a contact is being delivered.
 */
#include "game/world/World.h"
#include "game/data/ConfigGVK.h"
#include "game/world/BodyTag.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace GravelkeepTest
{
namespace
{

using Gravelkeep::ConfigGVK;
using Gravelkeep::SpriteRigidBody;
using Gravelkeep::World;
namespace Physics = Gravelkeep::Physics;

// One delivered contact. The impulse is the one own applies to other; y grows downwards, so a box
// resting on the ground reports a positive y.
struct Call
{
    cpBody* own;
    cpBody* other;
    Weft::Vector2f impulse;
};

// Records every call; an optional action runs inside the call.
class RecordingListener : public World::CollisionListener
{
public:
    void onCollision(cpBody* own, cpBody* other, const Weft::Vector2f& impulse) override
    {
        // Stored before the action runs, so an action can read its own call through calls.back().
        calls.push_back(Call{own, other, impulse});
        if (action)
            action(*this);
    }
    // Needed where a body touches several others: the lower box of a stack also hears the ground.
    std::vector<Call> callsWith(cpBody* other) const
    {
        std::vector<Call> found;
        for (const Call& call : calls)
            if (call.other == other)
                found.push_back(call);
        return found;
    }

    std::vector<Call> calls;
    std::function<void(RecordingListener&)> action;
};

class WorldTest : public HeadlessWorldTest
{
protected:
    // A 20 by 20 wooden box of mass 10 standing on the ground (settled for a few frames).
    SpriteRigidBody* boxOnGround(float x)
    {
        // The centre at 415 is half the box's height above the ground's top edge at 425, so the
        // box starts in touch with it. No frames are stepped here; callers do that.
        return addBox(Weft::Vector2f(x, 415.0f), Weft::Vector2f(20.0f, 20.0f), 10.0f,
                      Gravelkeep::MATERIAL_WOOD, Gravelkeep::BODY_PIECE);
    }
    float length(const Weft::Vector2f& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
};

TEST_F(WorldTest, BuildsTheSpaceAndTheGroundWithTheirConstants)
{
    cpSpace* space = world().getSpace();
    EXPECT_EQ(20, Physics::getIterations(space));
    EXPECT_FLOAT_EQ(0.88f, Physics::getDamping(space));
    EXPECT_EQ(Weft::Vector2f(0.0f, 500.0f), Physics::getGravity(space));

    const Weft::Rectanglef ground = Physics::getBounds(world().getGroundShape());
    // As wide as the kill bounds.
    EXPECT_FLOAT_EQ(-8000.0f, ground.minX);
    EXPECT_FLOAT_EQ(425.0f, ground.minY);
    EXPECT_FLOAT_EQ(8000.0f, ground.maxX);
    EXPECT_FLOAT_EQ(445.0f, ground.maxY);
    EXPECT_FLOAT_EQ(5.0f, Physics::getFriction(world().getGroundShape()));
    EXPECT_FLOAT_EQ(0.0f, Physics::getElasticity(world().getGroundShape()));
    EXPECT_TRUE(Physics::containsShape(space, world().getGroundShape()));

    EXPECT_EQ(Gravelkeep::BODY_GROUND, Physics::getTag(world().getGroundBody()));
    // The body is not at the middle of its shape, which spans -8000 to 8000. The extent of the
    // ground has to come from the shape's bounds, not from this position.
    EXPECT_EQ(Weft::Vector2f(2500.0f, 435.0f), Physics::getPosition(world().getGroundBody()));
    // Neither static body is added to the space, although the ground's shape is.
    for (cpBody* body : {world().getGroundBody(), world().getStaticBody()})
    {
        EXPECT_TRUE(Physics::isStatic(body));
        EXPECT_TRUE(std::isinf(Physics::getMass(body)));
        EXPECT_FALSE(Physics::containsBody(space, body));
    }
    EXPECT_EQ(2, world().getSubstepCount());
    EXPECT_FLOAT_EQ(1500.0f, world().getBuildSiteX());
    EXPECT_FLOAT_EQ(425.0f, world().getGroundY());
    EXPECT_FALSE(world().isPaused());
    EXPECT_TRUE(world().areContactsEnabled());
    // The ground's height is its top edge, the smaller y.
    EXPECT_EQ(world().getGroundRect().minY, world().getGroundY());
}

TEST_F(WorldTest, TheGroundCarriesWhatLandsAnywhereInsideTheKillBoundsWidth)
{
    EXPECT_EQ(Physics::getBounds(world().getGroundShape()), world().getGroundRect());
    // Behind the trebuchet, on the far side of the build site and near both ends.
    const float xs[] = {-7900.0f, -2500.0f, -10.0f, 2500.0f, 6000.0f, 7900.0f};
    // Weak pointers, because a box that misses the ground may be deleted during the run; the check
    // below then fails cleanly instead of reading a dead object.
    std::vector<Weft::WeakPtr<SpriteRigidBody>> boxes;
    for (float x : xs)
        boxes.emplace_back(addBox(Weft::Vector2f(x, 300.0f), Weft::Vector2f(20.0f, 20.0f), 10.0f,
                                  Gravelkeep::MATERIAL_WOOD, Gravelkeep::BODY_PIECE));
    // 120 frames are four seconds, while the fall from 300 to 415 takes about 0.7 seconds, so the
    // boxes have time to come to rest.
    stepFrames(120);
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        ASSERT_TRUE(boxes[i]) << xs[i];
        EXPECT_NEAR(415.0f, Physics::getPosition(boxes[i]->getBody()).y, 1.0f) << xs[i];
    }
}

TEST_F(WorldTest, OneFrameIsTwoSubstepsOfASixtiethWithDampedGravity)
{
    // High above the ground, so no contact changes the speed.
    SpriteRigidBody* box = addBox(Weft::Vector2f(1000.0f, 0.0f), Weft::Vector2f(20.0f, 20.0f), 10.0f,
                                  Gravelkeep::MATERIAL_WOOD, Gravelkeep::BODY_PIECE);
    stepFrames(1);
    // Each substep keeps 0.88^(1/60) of the velocity and adds 500 / 60.
    const double keep = std::pow(0.88, 1.0 / 60.0);
    // The first substep gives 500 / 60 = 8.333; the second damps that by about 0.99787 and adds
    // 8.333 again, about 16.649 in total.
    const double expected = 500.0 / 60.0 * (keep + 1.0);
    EXPECT_NEAR(expected, Physics::getVelocity(box->getBody()).y, 1e-3);
    // The sprite followed the body in the same frame.
    EXPECT_EQ(Physics::getPosition(box->getBody()), box->m_position);
}

TEST_F(WorldTest, PausedWorldDoesNotMoveOrSoundWhateverTheEditMode)
{
    for (bool editing : {false, true})
    {
        SpriteRigidBody* box = addBox(Weft::Vector2f(1000.0f, 0.0f), Weft::Vector2f(20.0f, 20.0f), 10.0f,
                                      Gravelkeep::MATERIAL_WOOD, Gravelkeep::BODY_PIECE);
        Physics::setVelocity(box->getBody(), Weft::Vector2f(30.0f, 0.0f));
        world().setEditMode(editing);
        world().setPaused(true);
        // Puts an impact volume in place by hand, so there is something to play and the silence
        // below comes from the pause.
        world().m_impactVolumes[Gravelkeep::MATERIAL_WOOD] = 1.0f;
        stepFrames(5);
        EXPECT_EQ(Weft::Vector2f(1000.0f, 0.0f), Physics::getPosition(box->getBody())) << editing;
        EXPECT_TRUE(audio().played().empty()) << editing;
        world().setPaused(false);
        world().m_impactVolumes.clear();
        // The next round places its box at the same spot, so this one has to go.
        box->markForDeletion();
    }
}

TEST_F(WorldTest, EditModeKeepsVelocitiesWithoutGravityAndDeliversNoContacts)
{
    SpriteRigidBody* box = boxOnGround(1000.0f);
    // The box must be in steady contact first; otherwise the empty call list below could simply
    // mean that nothing touched.
    stepFrames(20);
    RecordingListener listener;
    world().addCollisionListener(box->getBody(), &listener);

    world().setEditMode(true);
    EXPECT_EQ(Weft::Vector2f(0.0f, 0.0f), Physics::getGravity(world().getSpace()));
    EXPECT_FALSE(world().areContactsEnabled());
    EXPECT_FALSE(world().isPaused());
    // Added after edit mode is on, so gravity has never acted on it and its height must stay
    // exactly 100.
    SpriteRigidBody* flying = addBox(Weft::Vector2f(2000.0f, 100.0f), Weft::Vector2f(20.0f, 20.0f), 10.0f,
                                     Gravelkeep::MATERIAL_WOOD, Gravelkeep::BODY_PIECE);
    Physics::setVelocity(flying->getBody(), Weft::Vector2f(60.0f, 0.0f));
    // 30 frames are one second. At 60 units per second, damped to 88% over that second, the box
    // covers about 56 units, well past the 20 checked.
    stepFrames(30);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_GT(Physics::getPosition(flying->getBody()).x, 2020.0f); // still moving (damped)
    EXPECT_FLOAT_EQ(100.0f, Physics::getPosition(flying->getBody()).y);

    world().setEditMode(false);
    EXPECT_EQ(Weft::Vector2f(0.0f, 500.0f), Physics::getGravity(world().getSpace()));
    // The box is still resting on the ground, so a single frame is enough to hear it once edit
    // mode ends.
    stepFrames(1);
    EXPECT_FALSE(listener.calls.empty());
}

TEST_F(WorldTest, RestingBoxHearsTheImpulseItAppliesToTheGround)
{
    SpriteRigidBody* box = boxOnGround(1000.0f);
    stepFrames(30);
    RecordingListener listener;
    // Registered only after settling, so the landing and the earlier frames do not add to the
    // count.
    world().addCollisionListener(box->getBody(), &listener);
    stepFrames(1);
    // Ground contacts are delivered to the other body's listeners; one call per substep.
    ASSERT_EQ(2u, listener.calls.size());
    for (const Call& call : listener.calls)
    {
        // The contact is told from the side of the body the listener was registered for, whichever
        // body the physics engine names first. The expected impulse is mass 10 times 500 over a
        // sixtieth of a second, about 83.3.
        EXPECT_EQ(box->getBody(), call.own);
        EXPECT_EQ(world().getGroundBody(), call.other);
        // Pushes the ground down by about its weight over one substep.
        EXPECT_NEAR(10.0f * 500.0f / 60.0f, call.impulse.y, 2.0f);
        EXPECT_NEAR(0.0f, call.impulse.x, 0.5f);
    }
}

TEST_F(WorldTest, BothBodiesOfAPairHearOppositeImpulsesFirstBodyFirst)
{
    SpriteRigidBody* lower = boxOnGround(1000.0f);
    // 395 is one box height above the lower box's centre at 415, so the two start in touch.
    SpriteRigidBody* upper = addBox(Weft::Vector2f(1000.0f, 395.0f), Weft::Vector2f(20.0f, 20.0f), 10.0f,
                                    Gravelkeep::MATERIAL_WOOD, Gravelkeep::BODY_PIECE);
    stepFrames(30);
    // Shared by both listeners, so it shows how their calls interleave, which the separate call
    // lists cannot.
    std::vector<cpBody*> order;
    RecordingListener onLower, onUpper;
    onLower.action = [&](RecordingListener& l) { order.push_back(l.calls.back().own); };
    onUpper.action = [&](RecordingListener& l) { order.push_back(l.calls.back().own); };
    world().addCollisionListener(lower->getBody(), &onLower);
    world().addCollisionListener(upper->getBody(), &onUpper);
    stepFrames(1);

    const std::vector<Call> fromUpper = onLower.callsWith(upper->getBody());
    const std::vector<Call> fromLower = onUpper.callsWith(lower->getBody());
    ASSERT_EQ(2u, fromUpper.size());
    ASSERT_EQ(2u, fromLower.size());
    for (size_t i = 0; i < 2; ++i)
    {
        // Exact equality is meant: both sides get the same impulse with its sign turned, not two
        // separately computed values.
        EXPECT_EQ(fromUpper[i].impulse.x, -fromLower[i].impulse.x);
        EXPECT_EQ(fromUpper[i].impulse.y, -fromLower[i].impulse.y);
        // The upper box is pushed up, the lower one down.
        EXPECT_LT(fromUpper[i].impulse.y, 0.0f);
    }
    // The two calls of one pair come one right after the other.
    size_t pairs = 0;
    // Counts neighbouring calls that went to different bodies. If each substep gives lower
    // (ground), lower, upper, the list has three such changes. The ground call may fall elsewhere,
    // so only the minimum of one per substep is required.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        if (order[i] != order[i + 1])
            ++pairs;
    EXPECT_GE(pairs, 2u);
}

TEST_F(WorldTest, ListenersOfOneBodyRunInRegistrationOrderAndTwiceWhenRegisteredTwice)
{
    SpriteRigidBody* box = boxOnGround(1000.0f);
    stepFrames(30);
    std::vector<int> order;
    RecordingListener first, second;
    first.action = [&](RecordingListener&) { order.push_back(1); };
    second.action = [&](RecordingListener&) { order.push_back(2); };
    world().addCollisionListener(box->getBody(), &first);
    world().addCollisionListener(box->getBody(), &second);
    world().addCollisionListener(box->getBody(), &first);
    stepFrames(1);
    // Three calls per substep, in the order the registrations were made.
    EXPECT_EQ((std::vector<int>{1, 2, 1, 1, 2, 1}), order);

    order.clear();
    // Takes away one registration, the earliest. Removing both would leave 2, 2 and removing the
    // later one would leave 1, 2.
    world().removeCollisionListener(box->getBody(), &first);
    stepFrames(1);
    EXPECT_EQ((std::vector<int>{2, 1, 2, 1}), order);
}

TEST_F(WorldTest, AListenerThatLeavesDuringItsCallRestartsTheWalk)
{
    SpriteRigidBody* box = boxOnGround(1000.0f);
    stepFrames(30);
    RecordingListener before, leaving, after;
    leaving.action = [&](RecordingListener& self) { world().removeCollisionListener(box->getBody(), &self); };
    world().addCollisionListener(box->getBody(), &before);
    world().addCollisionListener(box->getBody(), &leaving);
    world().addCollisionListener(box->getBody(), &after);
    stepFrames(1);
    // First substep: before, leaving (restart), before again, after; second: before, after.
    ASSERT_EQ(3u, before.calls.size());
    // The first two calls are the same contact told twice because of the restart, hence the equal
    // impulse; the third belongs to the second substep.
    EXPECT_EQ(before.calls[0].impulse, before.calls[1].impulse);
    EXPECT_EQ(1u, leaving.calls.size());
    // The restarted walk reaches this listener once, so it hears each substep a single time.
    EXPECT_EQ(2u, after.calls.size());
}

TEST_F(WorldTest, AListenerThatChangesTheRegistryOnEveryCallCannotLoopForever)
{
    SpriteRigidBody* box = boxOnGround(1000.0f);
    stepFrames(30);
    RecordingListener restless, other;
    // The registry ends up as it was, but it has been changed, and that alone restarts the walk.
    // The change is made on the ground's registrations, not on the list being walked.
    restless.action = [&](RecordingListener&) {
        world().addCollisionListener(world().getGroundBody(), &other);
        world().removeCollisionListener(world().getGroundBody(), &other);
    };
    world().addCollisionListener(box->getBody(), &restless);
    // Without a limit on restarts this frame would never end.
    stepFrames(1);
    // Per substep: the first call and one call per allowed restart.
    EXPECT_EQ(2u * (1u + World::kMaxListenerWalkRestarts), restless.calls.size());
}

TEST_F(WorldTest, ABodyWithoutRegistrationsHearsNothingAndRemovalIsSilent)
{
    SpriteRigidBody* a = boxOnGround(1000.0f);
    SpriteRigidBody* b = boxOnGround(1100.0f);
    RecordingListener listener;
    world().addCollisionListener(a->getBody(), &listener);
    stepFrames(30);
    // The second box also rests on the ground the whole time, yet none of its contacts may arrive
    // here.
    for (const Call& call : listener.calls)
        EXPECT_EQ(a->getBody(), call.own);
    // Removing a registration that does not exist changes nothing, and does not mark the registry.
    world().m_hasListenersChanged = false;
    world().removeCollisionListener(b->getBody(), &listener);
    EXPECT_FALSE(world().m_hasListenersChanged);
    EXPECT_EQ(1u, world().getCollisionListeners(a->getBody()).size());
}

TEST_F(WorldTest, ShapesRemovedDuringTheWalkLoseTheirPairsAndNoPairRunsTwice)
{
    std::vector<SpriteRigidBody*> boxes;
    // Boxes 20 wide at a spacing of 40 do not touch one another, so each has a single pair, the
    // one with the ground.
    for (int i = 0; i < 6; ++i)
        boxes.push_back(boxOnGround(1000.0f + 40.0f * i));
    stepFrames(30);
    std::vector<std::unique_ptr<RecordingListener>> listeners;
    for (SpriteRigidBody* box : boxes)
    {
        listeners.emplace_back(new RecordingListener());
        world().addCollisionListener(box->getBody(), listeners.back().get());
    }
    // The first box heard takes every other box's shape out of the space.
    bool removed = false;
    // Which box is heard first is not assumed: whichever it is stays in and takes the others out
    // while the walk over the pairs is still running. The flag keeps this to one time, although
    // the survivor is heard again in the second substep.
    for (auto& listener : listeners)
        listener->action = [&](RecordingListener& self) {
            if (removed)
                return;
            removed = true;
            for (size_t i = 0; i < boxes.size(); ++i)
                if (listeners[i].get() != &self)
                    boxes[i]->setShapeInSpace(false);
        };
    stepFrames(1);
    size_t heard = 0;
    for (auto& listener : listeners)
    {
        heard += listener->calls.empty() ? 0 : 1;
        // The survivor hears its ground pair once per substep; the others at most nothing more.
        EXPECT_LE(listener->calls.size(), 2u);
    }
    // A pair whose shape has left the space must be dropped even if it was already waiting to be
    // delivered in this substep.
    EXPECT_EQ(1u, heard);
}

TEST_F(WorldTest, AListenerDestroyedAfterItsWorldDoesNothing)
{
    SpriteRigidBody* box = boxOnGround(1000.0f);
    std::unique_ptr<RecordingListener> listener(new RecordingListener());
    world().addCollisionListener(box->getBody(), listener.get());
    // The world goes while the registration still exists, so the listener outlives the registry
    // that names it.
    dropGame();
    EXPECT_EQ(nullptr, World::getInstance());
    listener.reset(); // must not reach the dead World
}

TEST_F(WorldTest, ADestroyedListenerIsNeverCalledAgain)
{
    SpriteRigidBody* box = boxOnGround(1000.0f);
    stepFrames(30);
    RecordingListener keeper;
    std::unique_ptr<RecordingListener> gone(new RecordingListener());
    world().addCollisionListener(box->getBody(), gone.get());
    world().addCollisionListener(box->getBody(), &keeper);
    // A second body, to show that destruction clears the listener's registrations across bodies
    // and not just the first one found.
    world().addCollisionListener(world().getGroundBody(), gone.get());
    gone.reset();
    EXPECT_EQ(1u, world().getCollisionListeners(box->getBody()).size());
    EXPECT_TRUE(world().getCollisionListeners(world().getGroundBody()).empty());
    stepFrames(1);
    // One call per substep: the neighbour's removal neither drops nor repeats the remaining
    // listener.
    EXPECT_EQ(2u, keeper.calls.size());
}

// Adds very low sound thresholds to the world fixture. The config is set up after the base fixture
// and released before it is torn down.
class WorldImpactTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // Thresholds low enough that a resting contact counts, so the last-impulse rule alone
        // decides how often it sounds.
        ConfigGVK* config = new ConfigGVK("config");
        config->m_GAME_MIN_FORCE_FOR_SOUND_DEFAULT = 0.01f;
        config->m_GAME_MAX_FORCE_FOR_SOUND_DEFAULT = 0.02f;
    }
    void TearDown() override
    {
        ConfigGVK::releaseInstance();
        WorldTest::TearDown();
    }
};

TEST_F(WorldImpactTest, ASteadyContactSoundsOnce)
{
    boxOnGround(1000.0f);
    stepFrames(30);
    addBox(Weft::Vector2f(1000.0f, 395.0f), Weft::Vector2f(20.0f, 20.0f), 10.0f, Gravelkeep::MATERIAL_WOOD,
           Gravelkeep::BODY_PIECE);
    // 90 frames are 180 substeps in which the resting boxes keep pushing on each other above the
    // threshold, and still only one sound may come.
    stepFrames(90);
    // The lower box against the ground is silent (infinite mass); the boxes' own pair sounds at
    // its first contact and never again while it rests.
    EXPECT_EQ(1u, audio().playedStartingWith("impact_wood").size())
        << ::testing::PrintToString(audio().playedNames());
}

TEST_F(WorldImpactTest, APairThatTouchesAgainAfterSeparatingSoundsAgain)
{
    boxOnGround(1000.0f);
    SpriteRigidBody* upper = addBox(Weft::Vector2f(1000.0f, 395.0f), Weft::Vector2f(20.0f, 20.0f), 10.0f,
                                    Gravelkeep::MATERIAL_WOOD, Gravelkeep::BODY_PIECE);
    stepFrames(60);
    // Drops the sound of the first contact, so only the second landing is counted.
    audio().clearPlayed();
    // At 200 units per second upwards the box rises a little under 40 units and is back in about
    // 0.8 seconds, some 24 frames, so it lands again well within the 60 stepped.
    Physics::setVelocity(upper->getBody(), Weft::Vector2f(0.0f, -200.0f));
    stepFrames(60);
    EXPECT_EQ(1u, audio().playedStartingWith("impact_wood").size())
        << ::testing::PrintToString(audio().playedNames());
}

} // namespace
} // namespace GravelkeepTest
