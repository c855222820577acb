/*
 * These tests drive a camera through its setters, its public members and update(), and compare
 * focal point, zoom and offset with values worked out by hand. The visible half view is the stage
 * size divided by twice the zoom, and the focal point is kept at least that far inside the bounds.
 * setTargetLocation() and setZoomRatio() either jump or leave the movement to later updates.
 * update() advances focal point, zoom and shake by one step, and getOffset() turns the result into
 * a translation. Many tests write members directly to reach a state without the limiting done by
 * the setters.
 */
#include "engine/core/Property.h"
#include "engine/display/Camera.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Stage.h"
#include "support/RegistryFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

using namespace Weft;

namespace
{

// Bounds that never limit an axis, and the corners of an inverted, empty rectangle.
const float kInf = std::numeric_limits<float>::infinity();

// A 1000 by 750 stage (the camera reads its size) and a camera.
class CameraTest : public WeftTest::RegistryTest
{
protected:
    void SetUp() override
    {
        WeftTest::RegistryTest::SetUp();
        // Made before the camera and dropped after it, because the camera takes its view size from
        // the stage. At zoom 1 the half view is 500 by 375, at zoom 0.5 it is 1000 by 750.
        stage = new Stage(Vector2f(1000, 750), "stage", 30);
        camera = new Camera("camera");
    }
    void TearDown() override
    {
        camera = nullptr;
        stage = nullptr;
        WeftTest::RegistryTest::TearDown();
    }

    Stage::Ptr stage;
    Camera::Ptr camera;
};

TEST_F(CameraTest, NewCameraHasTheDocumentedState)
{
    EXPECT_STREQ(camera->getClassName(), "Camera");
    EXPECT_TRUE(camera->isRegistered());
    EXPECT_EQ(camera->m_focalPoint, Vector2f(0, 0));
    EXPECT_EQ(camera->m_shakeOffset, Vector2f(0, 0));
    EXPECT_EQ(camera->m_shakeVelocity, Vector2f(0, 0));
    EXPECT_EQ(camera->m_rectBounds, Rectanglef(0, 0, 0, 0));
    EXPECT_FALSE(camera->m_pTarget);
    EXPECT_FALSE(camera->m_isEasing);
    // One zoom ratio serves both axes.
    EXPECT_EQ(camera->getScale(), Vector2f(0.5f, 0.5f));
}

TEST_F(CameraTest, ReflectedMembersInDeclarationOrder)
{
    struct Row
    {
        const char* member;
        const char* type;
        const char* value;
    };
    const Row rows[] = {
        {"m_focalPoint", "Vector2D", "(0,0)"},
        {"m_shakeOffset", "Vector2D", "(0,0)"},
        {"m_shakeVelocity", "Vector2D", "(0,0)"},
        {"m_shakeDamping", "Number", "0.2"},
        {"m_shakeStiffness", "Number", "0.95"},
        {"m_rectBounds", "Rect", "(0,0,0,0)"},
        {"m_pTarget", "DisplayObject::WeakPtr", "null"},
        {"m_locTarget", "Vector2D", "(0,0)"},
        {"m_targetZoomRatio", "Number", "0.5"},
        {"m_zoomRatio", "Number", "0.5"},
        {"m_minZoomRatio", "Number", "0.25"},
        {"m_maxZoomRatio", "Number", "4"},
        {"m_isEasing", "bool", "false"},
        {"m_lerpAlpha", "Number", "0.1"},
        {"m_zoomLerpAlpha", "Number", "0.1"},
    };
    const ClassInfo* info = camera->getClassInfo();
    // Stops the test on a different count, since the loop indexes the properties by row. A new
    // reflected member needs a row at its place in the declaration order.
    ASSERT_EQ(info->getOwnProperties().size(), std::size(rows));
    EXPECT_EQ(info->getParent(), Object::getClassInfoStatic());
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const PropertyAbstract* p = info->getOwnProperties()[i];
        EXPECT_EQ(p->getMemberName(), rows[i].member);
        EXPECT_EQ(p->getTypeName(), rows[i].type) << rows[i].member;
        EXPECT_EQ(p->getValueAsString(camera.get()), rows[i].value) << rows[i].member;
        EXPECT_EQ(p->getDefaultAsString(), "") << rows[i].member;
    }
}

TEST_F(CameraTest, CreatedByClassNameWithTheConstructorValues)
{
    Object* created = registry().createObject("Camera", "cam2", nullptr, false);
    Camera::Ptr made = dynamic_cast<Camera*>(created);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getName(), "cam2");
    EXPECT_FLOAT_EQ(made->m_shakeStiffness, 0.95f);
    EXPECT_FLOAT_EQ(made->m_maxZoomRatio, 4.0f);
}

// Each axis is handled alone. With bounds of 2000 by 1000 at zoom 1, x may lie in 500 to 2000 -
// 500 = 1500 and y in 375 to 1000 - 375 = 625, so (3000, 2000) becomes (1500, 625). An axis whose
// view doesn't fit gets the middle of the bounds, and one with bounds of no extent passes through.
TEST_F(CameraTest, ConstrainKeepsTheViewInsideTheBounds)
{
    struct Case
    {
        Rectanglef bounds;
        float zoom;
        Vector2f point;
        Vector2f expected;
    };
    const Case cases[] = {
        // Default bounds: both axes free.
        {{0, 0, 0, 0}, 1.0f, {-5000, 9000}, {-5000, 9000}},
        // Half views 500 by 375.
        {{0, 0, 2000, 1000}, 1.0f, {0, 0}, {500, 375}},
        {{0, 0, 2000, 1000}, 1.0f, {3000, 2000}, {1500, 625}},
        {{0, 0, 2000, 1000}, 1.0f, {800, 400}, {800, 400}},
        // Half views 1000 by 750: wider than the bounds, the centre of the bounds.
        {{0, 0, 2000, 1000}, 0.5f, {0, 0}, {1000, 500}},
        {{0, 0, 2000, 1000}, 0.5f, {7000, -300}, {1000, 500}},
        // Only x is bounded.
        {{0, 0, 2000, 0}, 1.0f, {-100, -100}, {500, -100}},
        // Infinite bounds leave the axis free.
        {{-kInf, -kInf, kInf, kInf}, 1.0f, {-1e6f, 1e6f}, {-1e6f, 1e6f}},
        // The empty rectangle leaves both axes free instead of an infinite or NaN coordinate.
        {{kInf, kInf, -kInf, -kInf}, 1.0f, {12, 34}, {12, 34}},
        {{kInf, kInf, kInf, kInf}, 1.0f, {12, 34}, {12, 34}},
    };
    for (const Case& c : cases)
    {
        camera->m_rectBounds = c.bounds;
        // Written directly, so that no limit or easing changes the zoom under test.
        camera->m_zoomRatio = c.zoom;
        const Vector2f got = camera->constrain(c.point);
        EXPECT_EQ(got, c.expected) << c.bounds << " zoom " << c.zoom << " point " << c.point;
    }
}

TEST_F(CameraTest, ZeroZoomNeverDividesByZero)
{
    // Limits of 0 let the zoom reach 0: the view is unbounded, so it shows the centre of the bounds.
    camera->m_minZoomRatio = 0.0f;
    // The lowered minimum above has to be in place before setZoomRatio(), which would otherwise
    // stop at 0.25.
    camera->m_rectBounds = Rectanglef(0, 0, 2000, 1000);
    camera->setTargetLocation(Vector2f(10, 20), false, false);
    camera->setZoomRatio(0.0f, false);
    EXPECT_EQ(camera->m_zoomRatio, 0.0f);
    EXPECT_EQ(camera->constrain(Vector2f(10, 20)), Vector2f(1000, 500));
    camera->update();
    EXPECT_EQ(camera->m_focalPoint, Vector2f(1000, 500));
    const Vector2f offset = camera->getOffset();
    // The offset multiplies by the zoom, so finite focal coordinates are enough to keep it finite.
    EXPECT_TRUE(std::isfinite(offset.x) && std::isfinite(offset.y));
    // Free axes stay free at zoom 0.
    camera->m_rectBounds = Rectanglef(0, 0, 0, 0);
    EXPECT_EQ(camera->constrain(Vector2f(10, 20)), Vector2f(10, 20));
}

// Each update covers a tenth of what is left: 0 + 0.1 * 100 = 10, then 10 + 0.1 * 90 = 19, then 19
// + 0.1 * 81 = 27.1. The target is approached but not overshot.
TEST_F(CameraTest, EasingMovesAFractionOfTheRemainingDistance)
{
    camera->setTargetLocation(Vector2f(100, 0), true, false);
    EXPECT_EQ(camera->m_focalPoint, Vector2f(0, 0)); // easing: no jump
    const float expected[] = {10.0f, 19.0f, 27.1f};
    for (float x : expected)
    {
        camera->update();
        EXPECT_FLOAT_EQ(camera->m_focalPoint.x, x);
        EXPECT_EQ(camera->m_focalPoint.y, 0.0f);
    }
}

TEST_F(CameraTest, WithoutEasingTheFocalPointJumpsAndIsConstrainedAtTheNextUpdate)
{
    camera->m_rectBounds = Rectanglef(0, 0, 2000, 1000);
    // The target zoom is set along with the zoom, or update() would ease the zoom back towards 0.5
    // and change the limits being checked.
    camera->m_zoomRatio = camera->m_targetZoomRatio = 1.0f;
    camera->setTargetLocation(Vector2f(3000, 800), false, false);
    // The last argument is false, so a point outside the bounds is stored as given. It remains
    // there until update() brings it to the limits 1500 and 625.
    EXPECT_EQ(camera->m_focalPoint, Vector2f(3000, 800));
    EXPECT_EQ(camera->m_locTarget, Vector2f(3000, 800));
    camera->update();
    EXPECT_EQ(camera->m_focalPoint, Vector2f(1500, 625));
}

TEST_F(CameraTest, ConstrainedTargetLocationIsStoredConstrained)
{
    camera->m_rectBounds = Rectanglef(0, 0, 2000, 1000);
    camera->m_zoomRatio = 1.0f;
    camera->setTargetLocation(Vector2f(-50, 5000), true, true);
    // The limits are applied on storing: -50 rises to 500 and 5000 falls to 625. No update runs
    // here, so the target zoom needn't match.
    EXPECT_EQ(camera->m_locTarget, Vector2f(500, 625));
    EXPECT_TRUE(camera->m_isEasing);
    EXPECT_EQ(camera->getTargetLocation(), Vector2f(500, 625));
}

TEST_F(CameraTest, ZoomEasesAndStaysWithinTheLimits)
{
    camera->setZoomRatio(1.5f, true);
    EXPECT_FLOAT_EQ(camera->m_zoomRatio, 0.5f);
    camera->update();
    // A tenth of the way to the target: 0.5 + 0.1 * 1.0 = 0.6, then 0.6 + 0.1 * 0.9 = 0.69.
    EXPECT_FLOAT_EQ(camera->m_zoomRatio, 0.6f);
    camera->update();
    EXPECT_FLOAT_EQ(camera->m_zoomRatio, 0.69f);
    // Eased past the minimum: held at it. The zoom eases whatever m_isEasing says.
    EXPECT_FALSE(camera->m_isEasing);
    // One step towards 0 gives 0.26 - 0.026 = 0.234, just under the minimum of 0.25, so the limit
    // takes hold in update() itself.
    camera->m_zoomRatio = 0.26f;
    camera->setZoomRatio(0.0f, true);
    camera->update();
    EXPECT_FLOAT_EQ(camera->m_zoomRatio, 0.25f);
}

TEST_F(CameraTest, ZoomWithoutEasingJumpsWithinTheLimitsAndKeepsTheTarget)
{
    camera->setZoomRatio(8.0f, false);
    EXPECT_FLOAT_EQ(camera->m_zoomRatio, 4.0f);
    // The target keeps the requested 8, beyond the maximum. Each later update therefore eases
    // upwards, to 4.4 at first, and is held at 4 again.
    EXPECT_FLOAT_EQ(camera->m_targetZoomRatio, 8.0f);
    for (int i = 0; i < 3; ++i)
        camera->update();
    EXPECT_FLOAT_EQ(camera->m_zoomRatio, 4.0f);
    EXPECT_EQ(camera->getScale(), Vector2f(4.0f, 4.0f));
}

TEST_F(CameraTest, ZoomWithoutEasingConstrainsFocalPointAndLocationAtTheNewZoom)
{
    camera->m_rectBounds = Rectanglef(0, 0, 2000, 1000);
    camera->setTargetLocation(Vector2f(100, 100), false, false);
    camera->setZoomRatio(1.0f, false);
    // The new zoom must be in force before constraining: at zoom 1 the lower limits are 500 and
    // 375, while the old zoom of 0.5 would have given the centre (1000, 500).
    EXPECT_EQ(camera->m_focalPoint, Vector2f(500, 375));
    EXPECT_EQ(camera->m_locTarget, Vector2f(500, 375));
}

TEST_F(CameraTest, OffsetIsMinusTheConstrainedFocalPointTimesTheZoom)
{
    camera->m_focalPoint = Vector2f(300, 200);
    EXPECT_EQ(camera->getOffset(), Vector2f(-150, -100));
    // The shake never carries the view past the bounds.
    camera->m_rectBounds = Rectanglef(0, 0, 2000, 1000);
    camera->m_zoomRatio = 1.0f;
    camera->m_focalPoint = Vector2f(1500, 625);
    camera->m_shakeOffset = Vector2f(30, -25);
    // The shake is added before constraining. x would be 1530 and is held at 1500, while y is 625
    // - 25 = 600, inside its range, so there the shake shows.
    EXPECT_EQ(camera->getOffset(), Vector2f(-1500, -600));
}

// Each update takes the velocity less 0.95 times the offset, keeps 0.8 of it and adds that to the
// offset. A kick of 10 gives 10 * 0.8 = 8, then (8 - 7.6) * 0.8 = 0.32 for 8.32, then (0.32 -
// 7.904) * 0.8 = -6.0672 for 2.2528.
TEST_F(CameraTest, ShakeKickGivesTheSpringsOffsetsAlongTheKick)
{
    std::srand(7);
    // Repeats the camera's own draw, a random number scaled to one full turn. Seeding again with
    // the same value makes shake() get the same angle, so an extra rand() call in between would
    // break the match.
    const double theta = std::rand() * (1.0 / 2147483648.0) * 6.283185307179586;
    std::srand(7);
    camera->shake(10.0f);
    EXPECT_EQ(camera->m_shakeVelocity.x, static_cast<float>(10.0 * std::cos(theta)));
    EXPECT_EQ(camera->m_shakeVelocity.y, static_cast<float>(10.0 * std::sin(theta)));
    const float along[] = {8.0f, 8.32f, 2.2528f};
    for (float expected : along)
    {
        camera->update();
        const Vector2f o = camera->m_shakeOffset;
        EXPECT_NEAR(o.x, expected * std::cos(theta), 1e-4);
        EXPECT_NEAR(o.y, expected * std::sin(theta), 1e-4);
    }
}

TEST_F(CameraTest, ShakesInOneFrameAddUp)
{
    std::srand(3);
    // The two angles are drawn in separate statements to fix their order: a belongs to the kick of
    // 2 and b to the kick of 5.
    const double a = std::rand() * (1.0 / 2147483648.0) * 6.283185307179586;
    const double b = std::rand() * (1.0 / 2147483648.0) * 6.283185307179586;
    std::srand(3);
    camera->shake(2.0f);
    camera->shake(5.0f);
    EXPECT_FLOAT_EQ(camera->m_shakeVelocity.x, float(2.0 * std::cos(a) + 5.0 * std::cos(b)));
    EXPECT_FLOAT_EQ(camera->m_shakeVelocity.y, float(2.0 * std::sin(a) + 5.0 * std::sin(b)));
}

TEST_F(CameraTest, FollowsAnObjectTargetUntilItDiesOrIsDropped)
{
    DisplayObject::Ptr hero = new DisplayObject("hero");
    hero->m_position = Vector2f(40, 60);
    camera->m_locTarget = Vector2f(7, 8);
    // Sets the target by text through reflection, which finds the living object by its class and
    // name.
    camera->getClassInfo()
        ->findProperty("m_pTarget")
        ->setValueFromString(camera.get(), "DisplayObject'hero'");
    ASSERT_EQ(camera->m_pTarget.get(), hero.get());
    EXPECT_EQ(camera->getTargetLocation(), Vector2f(40, 60));
    camera->update();
    // Easing is off in a new camera, so a single update reaches the object.
    EXPECT_EQ(camera->m_focalPoint, Vector2f(40, 60));

    // This was the last owning reference. The camera's target is a weak pointer, so it doesn't
    // keep the object alive and becomes empty with it.
    hero = nullptr;
    EXPECT_FALSE(camera->m_pTarget);
    camera->update();
    // With the object gone, the camera falls back to the location stored before it was followed.
    EXPECT_EQ(camera->m_focalPoint, Vector2f(7, 8));

    DisplayObject::Ptr other = new DisplayObject("other");
    camera->m_pTarget = other.get();
    camera->setTargetLocation(Vector2f(1, 2), false, false);
    // An explicit location replaces the followed object, although that object is still alive.
    EXPECT_FALSE(camera->m_pTarget);
    EXPECT_EQ(camera->getTargetLocation(), Vector2f(1, 2));
}

TEST_F(CameraTest, ZoomWithoutEasingLeavesTheLocationWhileAnObjectIsFollowed)
{
    DisplayObject::Ptr hero = new DisplayObject("hero");
    camera->m_rectBounds = Rectanglef(0, 0, 2000, 1000);
    camera->m_locTarget = Vector2f(-10, -10);
    camera->m_pTarget = hero.get();
    camera->setZoomRatio(1.0f, false);
    // Without a followed object this would have become (500, 375). The stored location is left
    // alone because it isn't what the camera is looking at.
    EXPECT_EQ(camera->m_locTarget, Vector2f(-10, -10));
    EXPECT_EQ(camera->m_focalPoint, Vector2f(500, 375));
}

} // namespace
