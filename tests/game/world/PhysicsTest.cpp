/*
 * Checks that the physics wrapper turns calls the library would abort on into a refusal, reported
 * as a null pointer or false, and that a refused call leaves its objects as they were. Each test
 * builds its own space, bodies and shapes and frees them by hand at its end, so nothing is shared
 * between tests. Contents come out of the space before they are freed, and the space goes last.
 * Tags, the locked moment and the polygon moment are checked on plain values, without stepping.
 */
#include "game/world/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace GravelkeepTest
{
namespace
{

namespace Physics = Gravelkeep::Physics;

// Ordered comparisons with NaN are false, so a check such as mass <= 0 lets it through. That is
// why NaN has cases of its own beside zero and negative values.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// What the library would abort on is refused with one "ERROR: " line instead.
TEST(Physics, BadValuesAreRefusedWithAMessageInsteadOfAborting)
{
    cpSpace* space = Physics::newSpace();
    cpBody* body = Physics::newBody(10.0f, 100.0f);
    Physics::addBody(space, body);
    const Weft::Vector2f square[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    // The bad coordinate sits in the middle vertex, so a check of the first vertex alone would not
    // catch it.
    const Weft::Vector2f withNaN[3] = {{0, 0}, {kNaN, 1}, {1, 0}};

    // The lambda returns true when the call was refused: makers signal that with nullptr, setters
    // with false.
    struct Case
    {
        const char* what;
        std::function<bool()> refused;
    };
    // Nothing runs while this table is built. The calls happen in the loop below, after the
    // capture of stderr has begun, so each message belongs to its own case.
    const Case cases[] = {
        {"zero mass", [] { return Physics::newBody(0.0f, 1.0f) == nullptr; }},
        {"negative mass", [] { return Physics::newBody(-1.0f, 1.0f) == nullptr; }},
        {"NaN mass", [] { return Physics::newBody(kNaN, 1.0f) == nullptr; }},
        {"infinite mass", [] { return Physics::newBody(kInf, 1.0f) == nullptr; }},
        {"zero moment", [] { return Physics::newBody(1.0f, 0.0f) == nullptr; }},
        {"empty polygon",
         [&] { return Physics::newPolyShape(body, square, 0, Weft::Vector2f()) == nullptr; }},
        {"two-vertex polygon",
         [&] { return Physics::newPolyShape(body, square, 2, Weft::Vector2f()) == nullptr; }},
        {"NaN vertex", [&] { return Physics::newPolyShape(body, withNaN, 3, Weft::Vector2f()) == nullptr; }},
        {"NaN offset",
         [&] { return Physics::newPolyShape(body, square, 4, Weft::Vector2f(kNaN, 0.0f)) == nullptr; }},
        {"zero radius", [&] { return Physics::newCircleShape(body, 0.0f, Weft::Vector2f()) == nullptr; }},
        {"NaN position", [&] { return !Physics::setPosition(body, Weft::Vector2f(kNaN, 0.0f)); }},
        {"infinite position", [&] { return !Physics::setPosition(body, Weft::Vector2f(0.0f, -kInf)); }},
        {"NaN angle", [&] { return !Physics::setAngle(body, kNaN); }},
        {"NaN velocity", [&] { return !Physics::setVelocity(body, Weft::Vector2f(kNaN, 0.0f)); }},
        {"infinite spin", [&] { return !Physics::setAngularVelocity(body, kInf); }},
        {"zero mass later", [&] { return !Physics::setMass(body, 0.0f); }},
        {"NaN moment later", [&] { return !Physics::setMoment(body, kNaN); }},
        {"NaN impulse",
         [&] { return !Physics::applyImpulseAtWorldPoint(body, Weft::Vector2f(kNaN, 0), Weft::Vector2f()); }},
        {"pin joint without body",
         [&] { return Physics::newPinJoint(body, nullptr, Weft::Vector2f(), Weft::Vector2f()) == nullptr; }},
    };
    for (const Case& c : cases)
    {
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(c.refused()) << c.what;
        // Position 0 means the output begins with the prefix. With no output find gives npos, so a
        // silent refusal fails too.
        EXPECT_EQ(0u, ::testing::internal::GetCapturedStderr().find("ERROR: ")) << c.what;
    }
    // Nothing above changed the body, and the space still steps.
    EXPECT_EQ(Weft::Vector2f(0.0f, 0.0f), Physics::getPosition(body));
    // Still 10 after the "zero mass later" case, so the refused setter did not write first and
    // complain afterwards.
    EXPECT_FLOAT_EQ(10.0f, Physics::getMass(body));
    Physics::step(space, 1.0f / 60.0f);

    Physics::removeBody(space, body);
    Physics::freeBody(body);
    Physics::freeSpace(space);
}

TEST(Physics, AddingTwiceAndRemovingWhatIsNotThereChangeNothing)
{
    cpSpace* space = Physics::newSpace();
    cpBody* body = Physics::newBody(10.0f, 100.0f);
    const Weft::Vector2f square[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    cpShape* shape = Physics::newPolyShape(body, square, 4, Weft::Vector2f());
    // Both removals come before any add, so they test objects the space has not seen yet.
    EXPECT_FALSE(Physics::removeShape(space, shape));
    EXPECT_FALSE(Physics::removeBody(space, body));
    EXPECT_TRUE(Physics::addBody(space, body));
    EXPECT_FALSE(Physics::addBody(space, body));
    EXPECT_TRUE(Physics::addShape(space, shape));
    EXPECT_FALSE(Physics::addShape(space, shape));
    EXPECT_TRUE(Physics::removeShape(space, shape));
    EXPECT_FALSE(Physics::removeShape(space, shape));
    EXPECT_TRUE(Physics::removeBody(space, body));
    cpBody* fixed = Physics::newStaticBody();
    EXPECT_FALSE(Physics::addBody(space, fixed)); // static bodies stay out of the space
    EXPECT_FALSE(Physics::setVelocity(fixed, Weft::Vector2f(1.0f, 0.0f)));
    // The shape was made on this body, so it is freed before it.
    Physics::freeShape(shape);
    Physics::freeBody(body);
    Physics::freeBody(fixed);
    Physics::freeSpace(space);
}

TEST(Physics, ABodyKeepsItsOwnerTagAndLockedMoment)
{
    cpBody* body = Physics::newBody(10.0f, 250.0f);
    EXPECT_EQ(0, Physics::getTag(body));
    EXPECT_EQ(nullptr, Physics::getOwner(body));
    Physics::setTag(body, 4);
    EXPECT_EQ(4, Physics::getTag(body));
    Physics::setRotationLocked(body, true);
    EXPECT_TRUE(std::isinf(Physics::getMoment(body)));
    // The lock overwrites the moment with infinity, so the record has to keep the 250 for the
    // unlock to restore.
    EXPECT_FLOAT_EQ(250.0f, Physics::getRecord(body)->m_savedMoment);
    Physics::setRotationLocked(body, false);
    EXPECT_FLOAT_EQ(250.0f, Physics::getMoment(body));
    EXPECT_EQ(0, Physics::getTag(nullptr));
    Physics::freeBody(body);
}

TEST(Physics, TheWallsMomentIsTheLibrarysPolygonMoment)
{
    const Weft::Vector2f box[4] = {{-9, -61}, {-9, 61}, {9, 61}, {9, -61}};
    // For a box the moment is m(w² + h²)/12. Here 50 × (18² + 122²)/12 = 50 × 15208/12 = 63366.7.
    EXPECT_NEAR(63366.7f, Physics::momentForPoly(50.0f, box, 4, Weft::Vector2f()), 0.1f);
}

} // namespace
} // namespace GravelkeepTest
