/*
 * Checks the corner points computed for boxes and regular polygons, the locking of a body's
 * rotation, and the two searches of the world for bodies. The circle query reports bodies whose
 * outline the circle really touches. The search for a free position works with bounding boxes
 * instead: it goes along a direction in doubling steps until nothing blocks, then halves the last
 * interval down to the tolerance. Pieces and characters block that search unless they are on the
 * ignore list, and neither search finds the ground.
 */
#include "game/world/BodyGeometry.h"
#include "game/world/BodyTag.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

TEST(BodyGeometry, BoxCornersRunFromTopLeftDownAndAround)
{
    Weft::Vector2f corners[4];
    EXPECT_EQ(4, makeBoxVertices(18.0f, 122.0f, corners));
    // Half of 18 by 122 is 9 by 61 around the centre. As y grows downwards, -61 is the top edge,
    // so the second corner is the bottom left one.
    const Weft::Vector2f expected[4] = {{-9.0f, -61.0f}, {-9.0f, 61.0f}, {9.0f, 61.0f}, {9.0f, -61.0f}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], corners[i]) << i;
}

TEST(BodyGeometry, RegularPolygonOfTheTowerTop)
{
    Weft::Vector2f vertices[3];
    EXPECT_EQ(3, makeRegularPolygonVertices(vertices, 3, 48.0f, static_cast<float>(M_PI) / 6.0f));
    // The first corner is at the start angle of 30 degrees: (48 cos 30, 48 sin 30) = (41.569, 24).
    // Each next one is 120 degrees less, so the second is at -90 degrees, the tip at the top.
    const Weft::Vector2f expected[3] = {{41.569f, 24.0f}, {0.0f, -48.0f}, {-41.569f, 24.0f}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(expected[i].x, vertices[i].x, 1e-3f) << i;
        EXPECT_NEAR(expected[i].y, vertices[i].y, 1e-3f) << i;
    }
    Weft::Vector2f untouched(7.0f, 7.0f);
    // With no corners asked for, the function returns 0 and writes nothing to the array.
    EXPECT_EQ(0, makeRegularPolygonVertices(&untouched, 0, 48.0f, 0.0f));
    EXPECT_EQ(Weft::Vector2f(7.0f, 7.0f), untouched);
}

class BodyQueryTest : public HeadlessWorldTest
{
protected:
    SpriteRigidBody* wall(float x, int tag = BODY_PIECE, float angle = 0.0f)
    {
        // 18 by 122 standing on the ground: top at y 303.
        return addBox(Weft::Vector2f(x, 364.0f), Weft::Vector2f(18.0f, 122.0f), 50.0f, MATERIAL_WOOD, tag,
                      "Pieces", angle);
    }
    // The query passes its data pointer through untouched, so it has to be the address of a vector
    // of bodies.
    static void collect(cpBody* body, void* data)
    {
        static_cast<std::vector<cpBody*>*>(data)->push_back(body);
    }
};

TEST_F(BodyQueryTest, LockingTheRotationKeepsContactsFromTurningTheBody)
{
    SpriteRigidBody* sprite = wall(1000.0f);
    world().setEditMode(true);
    cpBody* body = sprite->getBody();
    // Read before the lock, because unlocking has to bring back this very value.
    const float moment = Physics::getMoment(body);
    setRotationLocked(body, true);
    // An infinite moment of inertia lets no torque turn the body, while its mass and its straight
    // motion stay as they are.
    EXPECT_TRUE(std::isinf(Physics::getMoment(body)));
    // The push hits 54 above the centre at y 364. Off centre like this it would turn a free body,
    // as the same push does after the unlocking.
    Physics::applyImpulseAtWorldPoint(body, Weft::Vector2f(500.0f, 0.0f), Weft::Vector2f(1000.0f, 310.0f));
    stepFrames(1);
    EXPECT_FLOAT_EQ(0.0f, Physics::getAngle(body));
    setRotationLocked(body, false);
    EXPECT_FLOAT_EQ(moment, Physics::getMoment(body));
    Physics::applyImpulseAtWorldPoint(body, Weft::Vector2f(500.0f, 0.0f), Weft::Vector2f(1000.0f, 310.0f));
    stepFrames(1);
    EXPECT_NE(0.0f, Physics::getAngle(body));
}

TEST_F(BodyQueryTest, CircleQueryReportsRealContactsFreeSearchCountsBoundingBoxes)
{
    // A box turned by 45 degrees whose corner box reaches into the circle's box, while its
    // outline stays more than 20 units away.
    SpriteRigidBody* turned = addBox(Weft::Vector2f(1022.0f, 178.0f), Weft::Vector2f(20.0f, 20.0f), 10.0f,
                                     MATERIAL_WOOD, BODY_PIECE, "Pieces", 45.0f);
    // This box ends at x 995 and the circle begins at 990, so the two overlap by 5.
    SpriteRigidBody* touching = addBox(Weft::Vector2f(985.0f, 200.0f), Weft::Vector2f(20.0f, 20.0f), 10.0f,
                                       MATERIAL_WOOD, BODY_CHARACTER);
    world().setEditMode(true);
    stepFrames(1);

    std::vector<cpBody*> found;
    world().queryCircle(Weft::Vector2f(1000.0f, 200.0f), collect, &found, 10.0f);
    // The turned box is about 31.1 from the circle's centre, and the side facing the circle is 10
    // nearer, at 21.1. That is more than the radius of 10, so the query leaves it out.
    EXPECT_EQ(std::vector<cpBody*>{touching->getBody()}, found);

    // With the touching box ignored, the turned one alone can block the search.
    const std::vector<cpBody*> ignoreTouching{touching->getBody()};
    Weft::Vector2f out;
    // The turned box reaches down to about y 192.1, so a circle of radius 10 is clear of it from
    // about y 202.1 on.
    ASSERT_TRUE(world().findFreePosition(out, Weft::Vector2f(1000.0f, 200.0f), Weft::Vector2f(0.0f, 1.0f),
                                         &ignoreTouching, 10.0f, 1.0f));
    EXPECT_GT(out.y, 200.0f); // the turned box blocked the origin
    (void)turned;
}

TEST_F(BodyQueryTest, TheGroundIsNeverFoundByEitherQuery)
{
    std::vector<cpBody*> found;
    // The wall standing centred at y 364 puts the ground's level at 364 + 61 = 425, so this circle
    // reaches well into the ground.
    world().queryCircle(Weft::Vector2f(1000.0f, 430.0f), collect, &found, 30.0f);
    EXPECT_TRUE(found.empty());
    Weft::Vector2f out;
    EXPECT_TRUE(world().findFreePosition(out, Weft::Vector2f(1000.0f, 430.0f), Weft::Vector2f(1.0f, 0.0f),
                                         nullptr, 30.0f, 1.0f));
    EXPECT_EQ(Weft::Vector2f(1000.0f, 430.0f), out);
}

TEST_F(BodyQueryTest, AFreeSpotIsTheAnswerAtOnce)
{
    wall(1000.0f);
    Weft::Vector2f out;
    EXPECT_TRUE(world().findFreePosition(out, Weft::Vector2f(1200.0f, 300.0f), Weft::Vector2f(0.0f, -1.0f),
                                         nullptr, 10.0f, 1.0f));
    // The origin is tried first. When it is free it is returned exactly, without a step along the
    // direction.
    EXPECT_EQ(Weft::Vector2f(1200.0f, 300.0f), out);
}

TEST_F(BodyQueryTest, FreeSearchDoublesThenHalvesToTheFreeEnd)
{
    wall(1000.0f);
    stepFrames(1);
    Weft::Vector2f out;
    // Blocked at 0, 1, 2, 4; free at 8; then 6 and 7 blocked (boxes that only touch count), so
    // the interval [7, 8] is within the tolerance and 8 is the answer.
    ASSERT_TRUE(world().findFreePosition(out, Weft::Vector2f(1000.0f, 300.0f), Weft::Vector2f(0.0f, -1.0f),
                                         nullptr, 10.0f, 1.0f));
    EXPECT_EQ(Weft::Vector2f(1000.0f, 292.0f), out);
    // The direction is not normalised: t counts in its length.
    ASSERT_TRUE(world().findFreePosition(out, Weft::Vector2f(1000.0f, 300.0f), Weft::Vector2f(0.0f, -2.0f),
                                         nullptr, 10.0f, 1.0f));
    // Here t moves the circle by 2 each: y 300, 298 and 296 are blocked, 292 at t = 4 is free, and
    // 294 at t = 3 is blocked. The interval [3, 4] is within the tolerance, so the answer is the
    // same place with fewer tries.
    EXPECT_EQ(Weft::Vector2f(1000.0f, 292.0f), out);
}

TEST_F(BodyQueryTest, OnlyPiecesAndCharactersNotIgnoredBlock)
{
    struct Case
    {
        int tag;
        bool ignored;
        bool blocks;
    };
    const Case cases[] = {
        {BODY_PIECE, false, true},  {BODY_CHARACTER, false, true}, {BODY_PIECE, true, false},
        {BODY_STONE, false, false}, {BODY_BOMB, false, false},     {BODY_TREBUCHET, false, false},
        {0, false, false},
    };
    for (const Case& c : cases)
    {
        SpriteRigidBody* blocker = wall(1000.0f, c.tag);
        stepFrames(1);
        // Made in every case, but passed on only where the case says that the blocker is ignored.
        const std::vector<cpBody*> ignore{blocker->getBody()};
        Weft::Vector2f out;
        ASSERT_TRUE(world().findFreePosition(out, Weft::Vector2f(1000.0f, 330.0f),
                                             Weft::Vector2f(0.0f, -1.0f), c.ignored ? &ignore : nullptr,
                                             10.0f, 1.0f));
        // The origin at y 330 is inside the wall, whose top is at 303, so any other answer means
        // that the wall blocked it.
        EXPECT_EQ(c.blocks, out != Weft::Vector2f(1000.0f, 330.0f)) << c.tag << " " << c.ignored;
        blocker->markForDeletion();
        // The old blocker has to be gone before the next case puts its own in the same place.
        stepFrames(1);
    }
}

TEST_F(BodyQueryTest, BadSearchArgumentsEndAtOnceWithTheOrigin)
{
    wall(1000.0f);
    stepFrames(1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        Weft::Vector2f direction;
        float tolerance;
    };
    // The tolerance has to be above zero, which is false for NaN as well, and the direction needs
    // a finite length other than zero. Halving or stepping could otherwise go on without end.
    const Case cases[] = {
        {{0.0f, -1.0f}, 0.0f}, {{0.0f, -1.0f}, -1.0f}, {{0.0f, -1.0f}, nan},
        {{0.0f, 0.0f}, 1.0f},  {{nan, 1.0f}, 1.0f},
    };
    for (const Case& c : cases)
    {
        // Filled with other values first, to show that a failed search still writes the origin.
        Weft::Vector2f out(1.0f, 1.0f);
        EXPECT_FALSE(world().findFreePosition(out, Weft::Vector2f(1000.0f, 330.0f), c.direction, nullptr,
                                              10.0f, c.tolerance));
        EXPECT_EQ(Weft::Vector2f(1000.0f, 330.0f), out);
    }
}

TEST_F(BodyQueryTest, AToleranceBelowFloatResolutionStillEndsOnAFreePlace)
{
    wall(1000.0f);
    stepFrames(1);
    Weft::Vector2f out;
    // Near y 300 floats are about 0.00003 apart, so the interval can never become as short as this
    // tolerance. The halving must also end when no new value is left between its ends, and must
    // answer with the free end.
    ASSERT_TRUE(world().findFreePosition(out, Weft::Vector2f(1000.0f, 330.0f), Weft::Vector2f(0.0f, -1.0f),
                                         nullptr, 10.0f, 1e-30f));
    EXPECT_LT(out.y + 10.0f, 303.0f); // the circle's box clears the wall's top
    EXPECT_GT(out.y + 10.0f, 302.9f);
}

} // namespace
} // namespace GravelkeepTest
