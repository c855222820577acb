/*
 * Hatches crow eggs against pieces, characters or bare ground and follows the crows and their
 * flock over the next frames. hatch() sets where the egg came from and then delivers the contact;
 * on a hit the first crow is born inside that call, and stepFrames() brings the later ones. The
 * egg stays on, hidden and out of the physics space, until its lifetime ends or its crows are
 * spent. Limits are counted in updates, 30 to the second, and one limit on living birds spans the
 * whole game.
 */
#include "game/world/Bird.h"
#include "game/world/BodyTag.h"
#include "game/world/Character.h"
#include "game/world/Flock.h"
#include "game/world/Physics.h"
#include "game/world/PieceSet.h"
#include "game/world/PotionFlock.h"
#include "game/world/Trebuchet.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

// Crow eggs thrown at a castle (or at nothing) and hatched frame by frame.
class PotionFlockTest : public HeadlessWorldTest
{
protected:
    void SetUp() override
    {
        HeadlessWorldTest::SetUp();
        setTextureSize("characters_king.png", 24, 66);
        setTextureSize("wall_wood.png", 18, 122);
        world().getTrebuchet()->m_state = Trebuchet::TREBUCHET_RELEASED;
    }
    // Launched by hand like a thrown stone, though it does not move. The cast gives null if the
    // trebuchet made something else.
    PotionFlock* egg(const Weft::Vector2f& p)
    {
        Stone* s = world().getTrebuchet()->createStone(false, Trebuchet::getStoneInfo(STONE_MURDER_OF_CROWS), p,
                                                       Weft::Vector2f(), 50, 0.0f);
        s->onLaunched();
        return dynamic_cast<PotionFlock*>(s);
    }
    Piece* piece(const char* code, const Weft::Vector2f& p)
    {
        return world().getPieceSet()->createPiece(code, p, -1, true, 0.0f).get();
    }
    // The egg's last position before the impact, then the impact.
    void hatch(PotionFlock* e, const Weft::Vector2f& from, cpBody* other)
    {
        // Must be set before the contact, because the first crow is placed and aimed from it
        // inside onCollision(). No frame has run that could have recorded a real flight path.
        e->m_spawnOrigin = from;
        e->onCollision(e->getBody(), other, Weft::Vector2f(0, 100));
    }
    // Sees just the birds placed in the layer and not yet marked. Birds that a test makes with new
    // stay out of this list, though they count towards Bird::getLiveCount().
    std::vector<Bird*> crows()
    {
        std::vector<Bird*> out;
        Weft::DisplayObjectContainer& l = layer("PieceDecorators");
        for (int i = 0; i < l.getNumChildren(); ++i)
            if (Bird* b = dynamic_cast<Bird*>(l.getChildAt(i)))
                if (!b->isMarkedForDeletion())
                    out.push_back(b);
        return out;
    }
    Weft::DisplayObject* inFront(const std::string& name)
    {
        return layer("InFrontOfPieceDecorators").getChildByName(name);
    }
};

TEST_F(PotionFlockTest, TheTrebuchetMakesTheEggWithItsDeclaredDefaults)
{
    PotionFlock* e = egg({1000, 100});
    ASSERT_NE(nullptr, e);
    EXPECT_FLOAT_EQ(20.0f, e->m_effectRadius);
    EXPECT_EQ("Bird", e->m_classFlockMember);
    EXPECT_EQ(42u, e->m_maxFlockMembers);
    EXPECT_EQ(42u, e->m_maxMembersToSpawn);
    EXPECT_EQ(50u, e->m_maxExtantBirds);
    EXPECT_DOUBLE_EQ(0.1, e->m_minDelayBetweenSpawns);
    EXPECT_DOUBLE_EQ(6.0, e->m_maxBirdLifespan);
    EXPECT_FLOAT_EQ(5.0f, e->m_memberCollisionRadius);
    // The flock is made at the hatching, so an egg in flight has none.
    EXPECT_EQ(nullptr, e->m_pFlock.get());
}

TEST_F(PotionFlockTest, AnEggOnBareGroundBreaksWithoutCrows)
{
    // The wall's near edge is at 1040 - 9 = 1031, outside the egg's reach of 1000 + 20 = 1020, so
    // the egg counts as having met bare ground.
    piece("w_w", {1040, 364});
    PotionFlock* e = egg({1000, 410});
    hatch(e, {990, 400}, world().getGroundBody());
    EXPECT_TRUE(e->isMarkedForDeletion());
    EXPECT_EQ(std::vector<std::string>{"egg_shatter"}, audio().playedNames());
    EXPECT_NE(nullptr, inFront("eggshell"));
    EXPECT_EQ(nullptr, inFront("crows emerging"));
    EXPECT_TRUE(crows().empty());
}

TEST_F(PotionFlockTest, AHitHatchesTheFirstCrowAtOnceBackAlongThePathAndHarmsNoOne)
{
    Character* k = dynamic_cast<Character*>(piece("c_k", {1015, 392}));
    PotionFlock* e = egg({1000, 392});
    // Holds the egg so that its fields can be read after any frame, even if its layer has let go
    // of it.
    const PotionFlock::Ptr keep(e);
    hatch(e, {990, 392}, k->getBody());
    EXPECT_FALSE(k->isDead());
    EXPECT_FALSE(e->isMarkedForDeletion());
    EXPECT_FALSE(e->m_isVisible);
    // The egg lives on as a hidden source of crows. Left in the space, its body would go on
    // colliding.
    EXPECT_FALSE(Physics::containsBody(world().getSpace(), e->getBody()));
    EXPECT_FALSE(Physics::containsShape(world().getSpace(), e->getShape()));
    EXPECT_NE(nullptr, inFront("crows emerging"));
    EXPECT_NE(nullptr, inFront("eggshell"));
    // The 6 s of m_maxBirdLifespan and one second more, at 30 updates a second: 7 * 30 = 210.
    EXPECT_EQ(e->m_nUpdates + 210u, e->m_lifespan); // 7 s

    const std::vector<Bird*> first = crows();
    ASSERT_EQ(1u, first.size());
    ASSERT_NE(nullptr, e->m_pFlock.get());
    EXPECT_EQ(e->m_pFlock.get(), first[0]->m_pFlock.get());
    EXPECT_EQ(1u, e->m_pFlock->getAttractorCount());
    // Every egg's generator starts from the same seed: the first crow's deviations are these.
    // (The first two outputs of the generator are 3499211612 and 581869302.)
    const float deviation = -10.0f + 20.0f * static_cast<float>((3499211612.0 + 0.5) / 4294967296.0);
    // The first draw turns the crow and the second sets its speed. 3499211612 gives a fraction of
    // about 0.8147, so -10 + 20 * 0.8147 = 6.29 degrees; 581869302 gives about 0.1355, so the
    // speed is 10 + 1.355 = 11.35. Swapping the two draws would break both checks.
    const float speed = 15.0f - 5.0f + 10.0f * static_cast<float>((581869302.0 + 0.5) / 4294967296.0);
    // The egg came from 990 to 1000, so the way back points left, at 180 degrees, and the crow
    // heads for about 186.29.
    EXPECT_NEAR(180.0f + deviation, first[0]->m_rotationDegrees, 1e-3f);
    EXPECT_NEAR(speed, first[0]->m_speed, 1e-4f);
    EXPECT_FLOAT_EQ(5.0f, first[0]->m_collisionRadius);
    EXPECT_EQ(first[0]->m_nUpdates + 180u, first[0]->m_lifespan);

    // Then one every 0.1 s or more.
    stepFrames(10);
    // Ten updates are a third of a second, room for about three more crows at 0.1 s apart. The
    // bounds leave one either way for rounding to whole updates.
    EXPECT_GE(crows().size(), 3u);
    EXPECT_LE(e->m_nSpawned, 5u);
}

TEST_F(PotionFlockTest, EveryEggsFirstCrowGetsTheSameDeviations)
{
    float rotations[2], speeds[2];
    for (int i = 0; i < 2; ++i)
    {
        // The eggs are 1000 apart, so neither finds the other's wall.
        const float x = 1000.0f + 1000.0f * i;
        Piece* wall = piece("w_w", {x + 15.0f, 364});
        PotionFlock* e = egg({x, 364});
        hatch(e, {x - 10.0f, 364}, wall->getBody());
        // Read before any frame runs, while the crow still has the heading and speed it was born
        // with.
        Bird* b = e->m_pFlock->m_members.at(0).get();
        rotations[i] = b->m_rotationDegrees;
        speeds[i] = b->m_speed;
    }
    // Compared exactly: both eggs fly the same way and draw the same numbers, so even the last bit
    // must agree.
    EXPECT_EQ(rotations[0], rotations[1]);
    EXPECT_EQ(speeds[0], speeds[1]);
}

TEST_F(PotionFlockTest, TheCrowsAreBornOutsideTheCastle)
{
    Piece* wall = piece("w_w", {1000, 364});
    // The egg sits at the wall's centre, so a crow born on the spot would be stuck inside it.
    PotionFlock* e = egg({1000, 364});
    hatch(e, {1000, 200}, wall->getBody()); // came from above
    Bird* b = crows().at(0);
    // Its circle's box (radius 6.25) clear of the wall's box (y from 303 to 425).
    EXPECT_LE(b->m_position.y + 6.25f, 303.0f + 1.0f);
    // The crow must also be close to the wall, not just outside it: both checks together put its
    // centre between 295.25 and 297.75.
    EXPECT_GT(b->m_position.y + 6.25f, 303.0f - 1.5f);
}

TEST_F(PotionFlockTest, AGameFullOfCrowsStopsTheHatchingUntilItHasRoomAgain)
{
    Character* k = dynamic_cast<Character*>(piece("c_k", {1015, 392}));
    std::vector<Bird::Ptr> others;
    // These birds belong to no layer or flock, yet they use up the limit of 50 that covers the
    // whole game.
    while (Bird::getLiveCount() < 49)
        others.emplace_back(new Bird(""));
    PotionFlock* e = egg({1000, 392});
    const PotionFlock::Ptr keep(e);
    hatch(e, {990, 392}, k->getBody()); // the first one makes 50
    stepFrames(10);
    EXPECT_EQ(1u, e->m_nSpawned);
    // The emerging effect stops along with the hatching while there is no room.
    EXPECT_EQ(nullptr, e->m_pCrowsEmergingEmitter.get());
    // Shrinking the vector drops the last references to the birds past the fortieth, which
    // destroys them and makes room.
    others.resize(40);
    stepFrames(10);
    EXPECT_GT(e->m_nSpawned, 1u);

    // A spent egg whose flock has flown off goes.
    e->m_maxMembersToSpawn = e->m_nSpawned;
    // Both conditions are needed for the egg to go: nothing left to spawn, which the line above
    // arranges, and no member left in the flock.
    e->m_pFlock->removeAllMembers();
    stepFrames(1);
    EXPECT_TRUE(e->isMarkedForDeletion());
}

TEST_F(PotionFlockTest, AttractorsAreTheLivingCharactersTheLastOneAlwaysStays)
{
    Character* dead = dynamic_cast<Character*>(piece("c_k", {2000, 392}));
    dead->die(false);
    Character* a = dynamic_cast<Character*>(piece("c_q", {1015, 392}));
    // Far beyond the egg's reach of 20, yet it becomes an attractor: the flock takes living
    // characters from the whole level.
    Character* b = dynamic_cast<Character*>(piece("c_s", {1400, 392}));
    PotionFlock* e = egg({1000, 392});
    hatch(e, {990, 392}, a->getBody());
    Flock& flock = *e->m_pFlock;
    EXPECT_EQ(2u, flock.getAttractorCount());

    for (Character* k : {a, b})
    {
        // With the threshold at one, a single roosting bird makes a character full, which is what
        // drops it as an attractor.
        k->m_nMinBirdsForDeath = 1;
        Bird::Ptr sitter(new Bird(""));
        k->addRoostingBird(sitter.get());
    }
    stepFrames(2); // both full: one goes, the last stays
    EXPECT_EQ(1u, flock.getAttractorCount());
    EXPECT_EQ(b, flock.m_attractors.at(0).get());
}

TEST_F(PotionFlockTest, ACastleWithoutLivingCharactersGivesAFlockWithoutAttractors)
{
    Piece* wall = piece("w_w", {1015, 364});
    PotionFlock* e = egg({1000, 364});
    hatch(e, {990, 364}, wall->getBody());
    // A flock is made even so, and the crow hatches without anything to fly to.
    EXPECT_EQ(0u, e->m_pFlock->getAttractorCount());
    EXPECT_EQ(1u, crows().size());
}

TEST_F(PotionFlockTest, OnlyCrowsAreHatchedWhateverTheClassName)
{
    for (const char* className : {"Flock", "NoSuchClass"})
    {
        Piece* wall = piece("w_w", {1015, 364});
        PotionFlock* e = egg({1000, 364});
        // Set before the contact, since the first crow would be made during it. One name is a real
        // class that is no bird, the other is no class at all.
        e->m_classFlockMember = className;
        hatch(e, {990, 364}, wall->getBody());
        EXPECT_EQ(0u, e->m_nSpawned) << className;
        EXPECT_TRUE(crows().empty()) << className;
        stepFrames(2);
        EXPECT_TRUE(crows().empty()) << className;
    }
}

TEST_F(PotionFlockTest, AnEggThatGoesBurstsItsFlyingCrowsAndLeavesTheSpaceAlone)
{
    Piece* wall = piece("w_w", {1015, 364});
    PotionFlock* e = egg({1000, 364});
    hatch(e, {990, 364}, wall->getBody());
    // Six updates are 0.2 s, enough for at least one crow after the first.
    stepFrames(6);
    const std::vector<Bird*> flying = crows();
    ASSERT_GE(flying.size(), 2u);
    // Weak pointers, because the crows may be destroyed along with the egg and the raw ones could
    // then no longer be followed.
    std::vector<Bird::WeakPtr> watched(flying.begin(), flying.end());
    e->markForDeletion();
    stepFrames(1); // its layer drops it: destroyed
    for (const Bird::WeakPtr& b : watched)
        EXPECT_TRUE(!b || b->isMarkedForDeletion());
    EXPECT_TRUE(crows().empty());
}

TEST_F(PotionFlockTest, TheEggEndsASecondAfterTheLifetimeOfItsFirstCrow)
{
    Piece* wall = piece("w_w", {1015, 364});
    PotionFlock* e = egg({1000, 364});
    const PotionFlock::Ptr keep(e);
    hatch(e, {990, 364}, wall->getBody());
    // One short of the 210 updates set at the hatching, so the two checks pin the end to the exact
    // update.
    stepFrames(209);
    EXPECT_FALSE(e->isMarkedForDeletion());
    stepFrames(1);
    EXPECT_TRUE(e->isMarkedForDeletion());
}

} // namespace
} // namespace GravelkeepTest
