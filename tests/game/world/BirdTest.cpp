/*
 * Flies crows one update at a time and checks how they steer, what ends them, and how they land on
 * characters and leave them. A test places crows through the fixture, some of them in a flock,
 * then calls steer or update on one crow or steps whole frames of the world. The flock supplies
 * the neighbours and the nearest attractor to steer by, while a landing takes a crow out of its
 * flock and puts it on a character's list of roosting birds. Several tests set speed and top speed
 * to zero, so that contact is tested close to where the crow was put.
 */
#include "game/world/Bird.h"
#include "game/world/BodyTag.h"
#include "game/world/Character.h"
#include "game/world/Flock.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/PieceSet.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

// Crows in the game view's "PieceDecorators" layer over a castle, flown frame by frame.
class BirdTest : public HeadlessWorldTest
{
protected:
    void SetUp() override
    {
        HeadlessWorldTest::SetUp();
        setTextureSize("characters_king.png", 24, 66);
        setTextureSize("wall_wood.png", 18, 122);
    }
    // The layer keeps the crow once the local pointer is gone, so the returned raw pointer is good
    // while the crow stays in the layer. A test that reads a crow after a frame in which it may be
    // dropped must hold its own Ptr.
    Bird* crow(const Weft::Vector2f& p, float heading = 0.0f, Flock* flock = nullptr)
    {
        Bird::Ptr b(new Bird(""));
        b->setPosition(p);
        b->m_rotationDegrees = heading;
        layer("PieceDecorators").addChild(b.get());
        if (flock)
            flock->addMember(b.get());
        return b.get();
    }
    Piece* piece(const char* code, const Weft::Vector2f& p)
    {
        return world().getPieceSet()->createPiece(code, p, -1, true, 0.0f).get();
    }
    Character* king(const Weft::Vector2f& p) { return dynamic_cast<Character*>(piece("c_k", p)); }
    // Each comparison adds 0 or 1, so the sum is the number of direct children of the layer with
    // that name.
    int feathers()
    {
        int n = 0;
        Weft::DisplayObjectContainer& l = layer("PieceDecorators");
        for (int i = 0; i < l.getNumChildren(); ++i)
            n += l.getChildAt(i)->getName() == "feathers";
        return n;
    }
};

TEST_F(BirdTest, ACrowIsMadeFlappingWithItsDefaultsAndARandomSize)
{
    // Counts are compared with this starting value, so birds that already exist do not matter. The
    // inner scope ends the registry's bird and the one on the stack before the last check.
    const size_t before = Bird::getLiveCount();
    {
        Weft::SmartPtr<Weft::Object> made(registry().createObject("Bird", "", nullptr, false));
        Bird* b = dynamic_cast<Bird*>(made.get());
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(before + 1, Bird::getLiveCount());
        EXPECT_FLOAT_EQ(20.0f, b->m_maxSpeed);
        EXPECT_FLOAT_EQ(400.0f, b->m_visualRadius);
        EXPECT_DOUBLE_EQ(8.0, b->m_maxVocalizationDelay);
        EXPECT_TRUE(b->m_isInterestedInCharacters);
        EXPECT_EQ(Bird::BS_Flapping, b->m_state);
        EXPECT_EQ(1u, b->getCurrentFrame());
        EXPECT_TRUE(b->isPlaying());
        // The size is drawn from 0.75 up to but not including 1.25, once for both axes, so the
        // picture keeps its proportions.
        EXPECT_GE(b->m_scale.x, 0.75f);
        EXPECT_LT(b->m_scale.x, 1.25f);
        EXPECT_EQ(b->m_scale.x, b->m_scale.y);
        EXPECT_EQ(4u, b->getFrameIndex("roosting"));
        EXPECT_EQ(12u, b->getNumFrames());
        Bird direct("direct");
        EXPECT_FLOAT_EQ(5.0f, direct.m_collisionRadius);
    }
    EXPECT_EQ(before, Bird::getLiveCount());
}

TEST_F(BirdTest, ANeighbourIsSeenWithinRangeAndBearingWeightedByNearness)
{
    Flock::Ptr flock(new Flock(""));
    Bird* self = crow({1000, 100}, 0.0f, flock.get());
    Bird* nearAhead = crow({1100, 100}, 10.0f, flock.get());
    Bird* farAhead = crow({1300, 100}, 30.0f, flock.get());
    crow({900, 100}, 0.0f, flock.get());   // straight behind: bearing 180
    crow({1500, 100}, 0.0f, flock.get());  // beyond 400
    Flock::Neighborhood hood;
    // The bearing limit is passed in radians: 120 degrees is about 2.09. It applies to either side
    // of the heading, so the crow straight behind is left out.
    flock->gatherNeighbors(self, hood, 400.0f, 120.0f / 180.0f * 3.1415927f);
    ASSERT_EQ(2u, hood.m_neighbors.size());
    EXPECT_EQ(nearAhead, hood.m_neighbors[0].m_pBird);
    // Weights run from 1 for the nearest to 0 for the farthest neighbour found. With just two, at
    // distances 100 and 300, the far one counts for nothing, so centre and rotation below are
    // those of the near one.
    EXPECT_FLOAT_EQ(1.0f, hood.m_neighbors[0].m_weight);
    EXPECT_EQ(farAhead, hood.m_neighbors[1].m_pBird);
    EXPECT_FLOAT_EQ(0.0f, hood.m_neighbors[1].m_weight);
    EXPECT_EQ(Weft::Vector2f(1100, 100), hood.m_center);
    EXPECT_FLOAT_EQ(10.0f, hood.m_rotation);
    // No limits: all four others, behind and far included.
    flock->gatherNeighbors(self, hood, 0.0f, 0.0f);
    // The same hood is used again and holds 4 entries, not 2 + 4, so each gathering starts its
    // list afresh.
    EXPECT_EQ(4u, hood.m_neighbors.size());
}

TEST_F(BirdTest, TheNearestLiveAttractorIsTheFirstOfEqualsAndTheDeadAttractNoMore)
{
    Flock::Ptr flock(new Flock(""));
    // The first two kings are both 100 away from the point asked about and the third is 500 away,
    // so the order of adding decides between the first two.
    Character* a = king({1100, 392});
    Character* b = king({900, 392});
    Character* c = king({1500, 392});
    for (Character* k : {a, b, c})
        flock->addAttractor(k);
    EXPECT_EQ(a, flock->findNearestAttractor({1000, 392}).get());
    a->die(false);
    EXPECT_EQ(b, flock->findNearestAttractor({1000, 392}).get());
    b->markForDeletion();
    EXPECT_EQ(c, flock->findNearestAttractor({1000, 392}).get());
    flock->removeAttractor(c);
    EXPECT_EQ(nullptr, flock->findNearestAttractor({1000, 392}).get());
    // Only the explicit removal shortened the list. The dead king and the one marked for deletion
    // are passed over in the search but still counted.
    EXPECT_EQ(2u, flock->getAttractorCount());
}

TEST_F(BirdTest, MembersComeAndGoAndRemovingAllLeavesFeathers)
{
    Flock::Ptr flock(new Flock(""));
    Bird* a = crow({1000, 100}, 0.0f, flock.get());
    Bird* b = crow({1100, 100}, 0.0f, flock.get());
    EXPECT_EQ(flock.get(), a->m_pFlock.get());
    Bird::Ptr stranger(new Bird(""));
    // Removing a bird that was never a member changes nothing.
    flock->removeMember(stranger.get());
    EXPECT_EQ(2u, flock->getMemberCount());
    flock->removeAllMembers();
    EXPECT_EQ(0u, flock->getMemberCount());
    EXPECT_TRUE(a->isMarkedForDeletion());
    EXPECT_TRUE(b->isMarkedForDeletion());
    // Each removed member leaves its own feathers in the layer, one for each of the two crows.
    EXPECT_EQ(2, feathers());
    Bird* c = crow({1200, 100}, 0.0f, flock.get());
    c->markForDeletion();
    stepFrames(1);
    flock->purgeDeadMembers();
    EXPECT_EQ(0u, flock->getMemberCount());
}

TEST_F(BirdTest, ALoneCrowKeepsItsHeadingAndEasesTowardsItsTopSpeed)
{
    Flock::Ptr flock(new Flock(""));
    Bird* b = crow({1000, 100}, -30.0f, flock.get());
    b->steer();
    EXPECT_FLOAT_EQ(-30.0f, b->m_rotationDegrees);
    // The speed moves a hundredth of the way to its target in each call: 0 + (20 - 0) x 0.01 =
    // 0.2.
    EXPECT_FLOAT_EQ(0.2f, b->m_speed);
    EXPECT_EQ(Bird::BS_Flapping, b->m_state);

    // Towards an attractor it turns at most 10 degrees an update, and slows to turn.
    flock->addAttractor(king({1000, 392}));
    b->m_speed = 20.0f;
    b->steer();
    // The king is straight below, and y grows downwards, so the wanted heading is 90. From -30
    // that is a turn of 120 degrees, cut to 10, which gives -20.
    EXPECT_FLOAT_EQ(-20.0f, b->m_rotationDegrees);
    // While turning, the target speed is 5 instead of 20, so one call takes 20 down to 19.85.
    EXPECT_FLOAT_EQ(20.0f + (5.0f - 20.0f) * 0.01f, b->m_speed);
    EXPECT_EQ(Bird::BS_Soaring, b->m_state);
}

TEST_F(BirdTest, CrowsAtOnePointDoNotPushEachOtherApart)
{
    Flock::Ptr flock(new Flock(""));
    Bird* a = crow({1000, 100}, 0.0f, flock.get());
    crow({1000, 100}, 0.0f, flock.get());
    Bird* lone = crow({3000, 100}, 0.0f);
    a->steer();
    // This crow belongs to no flock, so steering has to manage without neighbours or attractors.
    lone->steer();
    // Same heading, the centre on itself (no direction), no evasion: straight on.
    EXPECT_FLOAT_EQ(0.0f, a->m_rotationDegrees);
}

TEST_F(BirdTest, WhatACrowTouchesDecidesItsEnd)
{
    // Flying down onto the ground.
    Bird* grounded = crow({500, 420}, 90.0f);
    // The frame below can drop the crow from its layer, and the flag is read after that.
    const Bird::Ptr keep(grounded);
    grounded->m_speed = 5.0f;
    stepFrames(1);
    EXPECT_TRUE(grounded->isMarkedForDeletion());
    EXPECT_EQ(1u, audio().playedStartingWith("crow_burst").size());

    // Into a piece: a push along its heading at its speed, then the burst.
    Piece* wall = piece("w_w", {1020, 200});
    Physics::setGravity(world().getSpace(), Weft::Vector2f());
    // The wall is 18 wide, so its left side is at 1011. The crow's radius of 5 reaches 1012, so
    // they already overlap before it moves.
    Bird* bumper = crow({1007, 200}, 0.0f);
    bumper->m_speed = 4.0f;
    bumper->m_maxSpeed = 4.0f;
    bumper->m_minSpeed = 4.0f;
    bumper->update();
    EXPECT_TRUE(bumper->isMarkedForDeletion());
    // The impulse is 250 x 4 = 1000, and the wall's mass of 50 turns it into a velocity of 20
    // along x.
    EXPECT_NEAR(250.0f * 4.0f / 50.0f, Physics::getVelocity(wall->getBody()).x, 1e-3f);

    // A piece and the ground at once: the ground counts last, no push.
    Piece* low = piece("fs_w", {2000, 418});
    Bird* both = crow({2000, 417}, 0.0f);
    both->m_collisionRadius = 6.0f;
    both->m_speed = 0.0f;
    both->m_maxSpeed = 0.0f;
    both->update();
    EXPECT_TRUE(both->isMarkedForDeletion());
    EXPECT_EQ(Weft::Vector2f(), Physics::getVelocity(low->getBody()));
}

TEST_F(BirdTest, ACrowLandsOnACharacterAndFollowsItThere)
{
    Physics::setGravity(world().getSpace(), Weft::Vector2f());
    Character* k = king({1000, 300});
    Flock::Ptr flock(new Flock(""));
    Bird* b = crow({1000, 290}, 0.0f, flock.get());
    b->m_speed = 0.0f;
    b->m_maxSpeed = 0.0f;
    // A lifespan other than 0 is set first, so that the check below shows the landing clearing it.
    // A sitting crow has no end set.
    b->m_lifespan = 1000;
    b->update();
    EXPECT_EQ(k, b->m_pPerch.get());
    EXPECT_EQ(Bird::BS_Roosting, b->m_state);
    // Landing ends the membership on both sides: the crow's pointer is cleared and the flock's
    // list gets shorter.
    EXPECT_EQ(nullptr, b->m_pFlock.get());
    EXPECT_EQ(0u, flock->getMemberCount());
    EXPECT_EQ(0u, b->m_lifespan);
    EXPECT_FLOAT_EQ(0.0f, b->m_rotationDegrees);
    ASSERT_EQ(1u, k->m_roostingBirds.size());
    EXPECT_FALSE(b->isMarkedForDeletion());

    // It sits at its offset on the character, turned with it.
    k->Weft::Sprite::setRotation(90.0f);
    b->update();
    const Weft::Vector2f o = b->m_perchOffset;
    // A turn by 90 degrees takes an offset (x, y) to (-y, x). An offset of (0, -10), for example,
    // would put the crow at (1010, 300).
    EXPECT_NEAR(1000.0f - o.y, b->m_position.x, 1e-3f);
    EXPECT_NEAR(300.0f + o.x, b->m_position.y, 1e-3f);
}

TEST_F(BirdTest, AFullCharacterTakesOnlyTheCrowsHeadingForIt)
{
    Physics::setGravity(world().getSpace(), Weft::Vector2f());
    Character* full = king({1000, 300});
    // With the limit at one bird, a single sitter is enough to start the progress towards death,
    // and that makes the character full for passing crows.
    full->m_nMinBirdsForDeath = 1;
    Bird::Ptr sitter(new Bird(""));
    full->addRoostingBird(sitter.get());
    stepFrames(3); // progress above 0
    ASSERT_GT(full->getBirdDeathProgress(), 0.0f);
    Character* other = king({1300, 300});

    Flock::Ptr flock(new Flock(""));
    flock->addAttractor(other);
    Bird* passing = crow({1000, 290}, 0.0f, flock.get());
    passing->m_speed = 0.0f;
    passing->m_maxSpeed = 0.0f;
    // The crow touches the full king, but its flock's attractor is the other one, so it does not
    // settle.
    passing->update();
    EXPECT_EQ(nullptr, passing->m_pPerch.get());

    flock->addAttractor(full);
    // Once the other king is gone from the list, the full one is the nearest attractor, and the
    // same position now leads to a landing.
    flock->removeAttractor(other);
    Bird* heading = crow({1000, 290}, 0.0f, flock.get());
    heading->m_speed = 0.0f;
    heading->m_maxSpeed = 0.0f;
    heading->update();
    EXPECT_EQ(full, heading->m_pPerch.get());
}

TEST_F(BirdTest, ACrowTakesOffUnmirroredWithFiveSecondsAndNeverLandsAgain)
{
    Physics::setGravity(world().getSpace(), Weft::Vector2f());
    Character* k = king({1000, 300});
    Bird* b = crow({1000, 290}, 0.0f);
    b->m_speed = 0.0f;
    b->m_maxSpeed = 0.0f;
    b->update();
    ASSERT_EQ(k, b->m_pPerch.get());
    // A mirrored picture has a negative x scale. Taking off has to make it positive again and keep
    // the size.
    b->m_scale = Weft::Vector2f(-0.8f, 0.8f);
    k->die(false); // its crows take off
    EXPECT_EQ(nullptr, b->m_pPerch.get());
    EXPECT_FALSE(b->m_isInterestedInCharacters);
    EXPECT_EQ(Weft::Vector2f(0.8f, 0.8f), b->m_scale);
    // Straight up is -90 degrees, so the heading may be up to 15 degrees to either side of it.
    EXPECT_GE(b->m_rotationDegrees, -105.0f);
    EXPECT_LE(b->m_rotationDegrees, -75.0f);
    // The lifespan is counted in the crow's own updates, at 30 a second, so the 150 are added to
    // those already done.
    EXPECT_EQ(b->m_nUpdates + 150u, b->m_lifespan);
    // The crow was made without a flock, so it was given one on taking off.
    ASSERT_NE(nullptr, b->m_pFlock.get());

    Character* fresh = king({1000, 500});
    // The crow is 10 above the king's centre, the same offset at which it landed before, so its
    // lost interest is what keeps it off.
    b->setPosition({1000, 490});
    b->m_speed = 0.0f;
    b->m_maxSpeed = 0.0f;
    b->update();
    EXPECT_EQ(nullptr, b->m_pPerch.get());
    EXPECT_TRUE(fresh->m_roostingBirds.empty());
}

TEST_F(BirdTest, CrowsOnACharacterThatLeavesTakeOff)
{
    Physics::setGravity(world().getSpace(), Weft::Vector2f());
    Character* k = king({1000, 300});
    const Character::Ptr keep(k);
    Bird* b = crow({1000, 290}, 0.0f);
    b->m_speed = 0.0f;
    b->m_maxSpeed = 0.0f;
    b->update();
    ASSERT_EQ(k, b->m_pPerch.get());
    k->markForDeletion(); // off the world, but still held here
    // Nothing tells the crow that its perch has gone. It finds out in its own next update, unlike
    // after a death, where it leaves during the call to die.
    b->update();
    EXPECT_EQ(nullptr, b->m_pPerch.get());
    EXPECT_FALSE(b->m_isInterestedInCharacters);
}

} // namespace
} // namespace GravelkeepTest
