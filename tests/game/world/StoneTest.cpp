/*
 * Checks how a stone reacts to contacts by calling its collision handler directly, mostly without
 * stepping the simulation. The helpers have the trebuchet make a stone, usually launch it at once,
 * place its body and then hand it a contact with a piece, another stone or the ground. The outcome
 * is read from the stone's own fields, the mark on the piece, the camera's shake velocity and the
 * achievement counters. Those counters keep their values between checks within a test, so they are
 * reset wherever a later check needs to start from zero.
 */
#include "game/data/Achievements.h"
#include "game/world/BodyTag.h"
#include "game/world/Character.h"
#include "game/world/Physics.h"
#include "game/world/PieceSet.h"
#include "game/world/Trebuchet.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

// Stones made by the trebuchet at chosen places; contacts handed to them as the World's dispatch
// would.
class StoneTest : public HeadlessWorldTest
{
protected:
    Trebuchet& treb() { return *world().getTrebuchet(); }
    PieceSet& set() { return *world().getPieceSet(); }
    // A stone is treated as flying once onLaunched has run. Pass launched = false for one that
    // still lies in the sling; its ground contacts then do not count as a landing.
    Stone* stone(int type, float x, float y = 100.0f, bool launched = true)
    {
        Stone* s = treb().createStone(false, Trebuchet::getStoneInfo(type), Weft::Vector2f(x, y),
                                      Weft::Vector2f(), 50, 0.0f);
        if (launched)
            s->onLaunched();
        return s;
    }
    Piece* piece(const char* code, float x, float y)
    {
        return set().createPiece(code, Weft::Vector2f(x, y), -1, true, 0.0f).get();
    }
    // The impulse is handed over as a vertical vector. Its size matters in the camera test;
    // elsewhere the default of 100 stays far below the impulses that shake the camera.
    void touch(Stone* s, cpBody* other, float impulse = 100.0f)
    {
        s->onCollision(s->getBody(), other, Weft::Vector2f(0.0f, impulse));
    }
    // The body is moved before the contact because the handler measures the throw from where the
    // body is at that moment. Calling touch with the ground alone would give a throw of length
    // zero.
    void land(Stone* s, float x)
    {
        Physics::setPosition(s->getBody(), Weft::Vector2f(x, 400.0f));
        touch(s, world().getGroundBody());
    }
    int64_t progress(int id) { return Achievements::getAchievement(id).m_progress; }
};

TEST_F(StoneTest, AStoneStartsUnlaunchedAndListensToItsBody)
{
    Stone* s = stone(STONE_MEDIUM, 500.0f, 100.0f, false);
    EXPECT_FALSE(s->m_isLaunched);
    EXPECT_FALSE(s->m_hasLanded);
    EXPECT_EQ(0, s->m_nPieceHits);
    EXPECT_EQ(2, s->m_kind);
    EXPECT_EQ(0u, s->m_fuse);
    // Creation through the trebuchet has already registered the stone as the one listener of its
    // own body, so the World can pass contacts to it without further setup.
    EXPECT_EQ(std::vector<World::CollisionListener*>{s}, world().getCollisionListeners(s->getBody()));
    // A stone built from a name alone has been given no stone type, which shows as kind -1.
    Stone plain("plain");
    EXPECT_EQ(-1, plain.m_kind);
    EXPECT_STREQ("Stone", plain.getClassName());
    EXPECT_EQ("SpriteRigidBody", plain.getClassInfo()->getParent()->getName());
}

TEST_F(StoneTest, ADirectHitIsTheFirstContactOfAFlyingStoneWithACharacterNotHitBefore)
{
    Piece* king = piece("c_k", 2000, 392);
    Piece* wall = piece("w_w", 2100, 364);
    touch(stone(STONE_SMALL, 1000), king->getBody());
    EXPECT_EQ(1, progress(ACHIEVEMENT_DIRECT_HIT));
    EXPECT_TRUE(king->m_wasHit);
    // Achievements of goal 1 stop counting at 1: start again for each further check.
    Achievements::reset(false);
    touch(stone(STONE_SMALL, 1000), king->getBody()); // the king was hit already
    EXPECT_EQ(0, progress(ACHIEVEMENT_DIRECT_HIT));

    Piece* queen = piece("c_q", 2200, 392);
    // Two ways to lose the direct hit: touching a wall first, or landing first. In both cases the
    // queen stays unmarked, so a later stone could still claim her. The grazing stone nevertheless
    // counts both contacts as piece hits.
    Stone* grazing = stone(STONE_LARGE, 1000);
    touch(grazing, wall->getBody());
    touch(grazing, queen->getBody());
    Stone* landed = stone(STONE_LARGE, 1000);
    land(landed, 1200);
    touch(landed, queen->getBody());
    EXPECT_EQ(0, progress(ACHIEVEMENT_DIRECT_HIT));
    EXPECT_FALSE(queen->m_wasHit);
    EXPECT_EQ(2, grazing->m_nPieceHits);
}

TEST_F(StoneTest, TheFirstLandingCountsTheThrowInFeetAndAThrowOverTheCastle)
{
    piece("w_w", 1500, 364);
    Stone* s = stone(STONE_SMALL, 100);
    // The stone was launched at x = 100 and lands at 1100, so the throw is 1000 units. The 65.6
    // feet are cut to 65, not rounded to 66.
    land(s, 1100);
    EXPECT_EQ(65, progress(ACHIEVEMENT_AMMO_DIST_1)); // 1000 x 0.02 x 3.28084 = 65.6
    EXPECT_EQ(0, progress(ACHIEVEMENT_OVER_HEAD));    // short of the wall
    EXPECT_TRUE(s->m_hasLanded);
    land(s, 3000); // only the first landing counts
    EXPECT_EQ(65, progress(ACHIEVEMENT_AMMO_DIST_1));

    // The distance here is 50 - 100 = -50. A backward throw must neither lower the stored progress
    // nor replace it.
    land(stone(STONE_SMALL, 100), 50); // behind its launch point
    EXPECT_EQ(65, progress(ACHIEVEMENT_AMMO_DIST_1));

    land(stone(STONE_SMALL, 1400), 1600); // beyond the rightmost piece, nothing touched
    EXPECT_EQ(1, progress(ACHIEVEMENT_OVER_HEAD));
    Achievements::reset(false);
    // The same throw as the one that just counted, from 1400 to 1600, but with one piece touched
    // on the way. That single contact is enough to lose the credit for passing over the castle.
    Stone* grazed = stone(STONE_SMALL, 1400);
    touch(grazed, set().getPiece(0, nullptr)->getBody());
    land(grazed, 1600);
    EXPECT_EQ(0, progress(ACHIEVEMENT_OVER_HEAD));

    Stone* notLaunched = stone(STONE_SMALL, 100, 100, false);
    land(notLaunched, 1100); // ground contacts before the launch change nothing
    EXPECT_FALSE(notLaunched->m_hasLanded);
}

TEST_F(StoneTest, StonesThatMeetBeforeLandingCollideInTheAir)
{
    Stone* a = stone(STONE_SMALL, 1000);
    Stone* b = stone(STONE_SMALL, 1010);
    // Either stone of the pair may be the one that receives the contact, so both directions are
    // tried while neither has landed.
    touch(a, b->getBody());
    EXPECT_EQ(1, progress(ACHIEVEMENT_AIR_COLLISION));
    Achievements::reset(false); // goal 1: start again for each check
    touch(b, a->getBody());
    EXPECT_EQ(1, progress(ACHIEVEMENT_AIR_COLLISION));
    Achievements::reset(false);
    // From here the two stones differ: b has landed, while inSling has neither been launched nor
    // landed. The handler looks at the landing of the stone that receives the contact, so the same
    // pair counts when inSling reports it and does not when b does.
    land(b, 1200);
    Stone* inSling = stone(STONE_MEDIUM, 1200, 390, false);
    touch(inSling, b->getBody()); // its own landing is what counts
    EXPECT_EQ(1, progress(ACHIEVEMENT_AIR_COLLISION));
    Achievements::reset(false);
    touch(b, inSling->getBody());
    EXPECT_EQ(0, progress(ACHIEVEMENT_AIR_COLLISION));
}

TEST_F(StoneTest, OnlySmallStonesHitMetalAndEachPieceCountsOnce)
{
    Piece* metal = piece("fl_i", 2000, 420);
    Piece* wood = piece("fl_w", 2300, 420);
    // A medium stone must leave the metal piece unmarked, otherwise the small stone that follows
    // would find it already hit and could not count.
    touch(stone(STONE_MEDIUM, 1000), metal->getBody());
    EXPECT_EQ(0, progress(ACHIEVEMENT_METAL_HIT));
    EXPECT_FALSE(metal->m_wasHit);
    touch(stone(STONE_SMALL, 1000), metal->getBody());
    EXPECT_EQ(1, progress(ACHIEVEMENT_METAL_HIT));
    Achievements::reset(false); // goal 1: start again for each check
    touch(stone(STONE_SMALL, 1000), metal->getBody());
    EXPECT_EQ(0, progress(ACHIEVEMENT_METAL_HIT));

    Stone* fromCluster = treb().createStone(false, Trebuchet::getStoneInfo(STONE_SMALL),
                                            Weft::Vector2f(1000, 100), Weft::Vector2f(), 60, 0.0f);
    touch(fromCluster, wood->getBody());
    EXPECT_TRUE(wood->m_wasHit); // marked, so it never counts
    EXPECT_EQ(0, progress(ACHIEVEMENT_METAL_HIT));
}

TEST_F(StoneTest, HardHitsOnPiecesShakeTheCamera)
{
    Piece* wall = piece("w_w", 2000, 364);
    struct Case
    {
        float impulse;
        float shake;
    };
    // The rows fit (impulse - 20000) / 2000, with the impulse capped at 2000000: 120000 gives
    // 100000 / 2000 = 50, and 2000000 gives 1980000 / 2000 = 990. The last row shows the cap, and
    // the first that the shake starts from zero at 20000.
    const Case cases[] = {{20000.0f, 0.0f}, {120000.0f, 50.0f}, {2000000.0f, 990.0f}, {9.0e6f, 990.0f}};
    for (const Case& c : cases)
    {
        Weft::Camera& camera = *game().getCamera();
        // Cleared for each row so that the kick measured below comes from this contact alone.
        camera.m_shakeVelocity = Weft::Vector2f();
        touch(stone(STONE_SMALL, 1000), wall->getBody(), c.impulse);
        const Weft::Vector2f kick = camera.m_shakeVelocity;
        EXPECT_NEAR(c.shake, std::sqrt(kick.x * kick.x + kick.y * kick.y), 1e-2f) << c.impulse;
    }
    // Ground and stones never shake it.
    game().getCamera()->m_shakeVelocity = Weft::Vector2f();
    touch(stone(STONE_SMALL, 1000), world().getGroundBody(), 1.0e7f);
    EXPECT_EQ(Weft::Vector2f(), game().getCamera()->m_shakeVelocity);
}

TEST_F(StoneTest, AMarkedStoneIgnoresItsContacts)
{
    Piece* king = piece("c_k", 2000, 392);
    Stone* s = stone(STONE_SMALL, 1000);
    // Without the mark this contact would be a direct hit on a fresh king, so the two zeros show
    // that the handler stops before counting anything.
    s->markForDeletion();
    touch(s, king->getBody());
    EXPECT_EQ(0, s->m_nPieceHits);
    EXPECT_EQ(0, progress(ACHIEVEMENT_DIRECT_HIT));
}

TEST_F(StoneTest, AFuseEndsTheLifespanThatManyUpdatesAfterTheLaunch)
{
    world().setEditMode(true);
    Stone* s = stone(STONE_SMALL, 1000, 100, false);
    // Keeps the object alive after it is marked, so the flag can still be read once the update has
    // passed.
    Weft::SmartPtr<Stone> held(s);
    stepFrames(3);
    // The fuse has to be set before onLaunched, which turns it into an absolute deadline on the
    // stone's update counter. The three frames stepped beforehand must not use up any of it: with
    // a fuse of 5, four updates after the launch leave the stone alone and the fifth marks it.
    s->m_fuse = 5;
    s->onLaunched();
    EXPECT_EQ(s->m_nUpdates + 5, s->m_lifespan);
    stepFrames(4);
    EXPECT_FALSE(s->isMarkedForDeletion());
    stepFrames(1);
    EXPECT_TRUE(s->isMarkedForDeletion());
}

} // namespace
} // namespace GravelkeepTest
