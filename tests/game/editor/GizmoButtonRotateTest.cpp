/*
 * Drives the rotation handle with simulated touches and reads back its angle, label, tint and
 * position. The game view and the handle's host have different transforms, so an orbit centre
 * given in game space must pass through the stage into host space before a position can match. The
 * drag tests first call resetRotation to bring the handle to rest, then press on its decoration
 * child, move the finger and release it. Events raised on the way are gathered by Heard in the
 * order they arrive.
 */
#include "game/editor/GizmoButtonRotate.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/display/Sprite.h"
#include "support/HeadlessWorld.h"
#include "support/UITestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

// What the gizmo raises, by type and phase.
class Heard : public Object
{
public:
    Heard() : Object("heard", true) {}
    // The phase is kept because one touch can reach a listener twice: TouchBegin/0 and
    // TouchBegin/2 are two visits of the same press.
    void onEvent(Event& e) { events.push_back(e.m_type + "/" + std::to_string(e.m_phase)); }
    std::vector<std::string> events;
    Callback<Heard>::Ptr callback{new Callback<Heard>("onEvent", this, &Heard::onEvent)};
};

// A game view moved and zoomed on the stage, and the gizmo in a host of its own elsewhere, so
// that every placement has to go through both spaces.
class GizmoButtonRotateTest : public GravelkeepTest::HeadlessWorldTest
{
protected:
    void SetUp() override
    {
        HeadlessWorldTest::SetUp();
        setTextureSize("editor_gizmo_rotate.png", 48, 48);
        game().setPosition(Vector2f(100.0f, 50.0f));
        game().m_scale = Vector2f(2.0f, 2.0f);
        host = new Sprite("gizmoHost");
        host->setPosition(Vector2f(-30.0f, 20.0f));
        stage().addChild(host);
        // Going through the registry also tests creation by class name. A null result fails the
        // ASSERT below, which ends SetUp and skips the test body; TearDown still runs and then
        // finds touches empty, which reset accepts.
        gizmo = dynamic_cast<GizmoButtonRotate*>(
            registry().createObject("GizmoButtonRotate", "gizmoRotate", nullptr, false));
        ASSERT_NE(gizmo, nullptr);
        host->addChild(gizmo);
        gizmo->setOrbitCenter(centre);
        touches.reset(new WeftTest::TouchDriver(stage(), true));
    }
    void TearDown() override
    {
        // The driver was built on the stage, so it goes before the base fixture takes the stage
        // down.
        touches.reset();
        gizmo = nullptr;
        host = nullptr;
        HeadlessWorldTest::TearDown();
    }

    // A point of the game view's space on the stage, and in the host's space.
    Vector2f onStage(const Vector2f& p) { return Vector2f(100.0f + 2.0f * p.x, 50.0f + 2.0f * p.y); }
    // The host's offset is undone after the game view's transform: the centre (10, 20) becomes
    // (120, 90) on the stage and (150, 70) in the host.
    Vector2f inHost(const Vector2f& p)
    {
        const Vector2f s = onStage(p);
        return Vector2f(s.x + 30.0f, s.y - 20.0f);
    }
    // Expected and actual positions come from separate float calculations, hence a tolerance
    // instead of equality.
    void expectAt(const Vector2f& expected, const std::string& what)
    {
        EXPECT_NEAR(expected.x, gizmo->m_position.x, 1e-3f) << what;
        EXPECT_NEAR(expected.y, gizmo->m_position.y, 1e-3f) << what;
    }
    std::string label() { return gizmo->m_pTextAngle->m_text; }
    DisplayObject& child(const char* name) { return *gizmo->getChildByName(name); }

    const Vector2f centre{10.0f, 20.0f};
    Sprite::Ptr host;
    GizmoButtonRotate::Ptr gizmo;
    std::unique_ptr<WeftTest::TouchDriver> touches;
};

TEST_F(GizmoButtonRotateTest, CreatedByClassNameWithItsDefaultsAndChildren)
{
    EXPECT_EQ(40.0f, gizmo->m_orbitRadius);
    EXPECT_EQ(45.0f, gizmo->m_defaultRotation);
    EXPECT_EQ(45.0f, gizmo->m_rotationDegrees);
    // The label gives the turn away from the default rotation, not the rotation itself, so 45
    // degrees reads as 0.
    EXPECT_EQ("0", label());
    EXPECT_TRUE(gizmo->isDragEnabled());
    ASSERT_EQ(2, gizmo->getNumChildren());
    EXPECT_EQ("decoration", gizmo->getChildAt(0)->getName());
    EXPECT_EQ("text-host", gizmo->getChildAt(1)->getName());
    EXPECT_EQ(gizmo->m_pTextAngle.get(), dynamic_cast<Sprite&>(child("text-host")).getChildByName("angle"));
    EXPECT_EQ(Vector2f(10.0f, 10.0f), gizmo->m_pTextAngle->m_position);
    EXPECT_EQ(TextField::TA_Centered, gizmo->m_pTextAngle->m_alignment);
    EXPECT_EQ(24.0f, gizmo->m_pTextAngle->m_fontSize);
}

TEST_F(GizmoButtonRotateTest, ResetRotationPutsTheHandleBelowRightOfTheCentre)
{
    gizmo->setRotation(-120.0f);
    gizmo->resetRotation();
    EXPECT_EQ(45.0f, gizmo->m_rotationDegrees);
    EXPECT_EQ("0", label());
    // The text turns by the opposite of the handle's rotation, which keeps it level on the screen.
    EXPECT_EQ(-45.0f, gizmo->m_pTextAngle->m_rotationDegrees);
    // At 45 degrees both offsets are 40 / sqrt(2), about 28.28, so the handle rests near (38.28,
    // 48.28) in game space and (206.57, 126.57) in the host.
    const float r = 40.0f / std::sqrt(2.0f);
    expectAt(inHost(Vector2f(centre.x + r, centre.y + r)), "at rest");

    // The orbit is stored without moving anything until the next placement.
    gizmo->setOrbitRadius(10.0f);
    gizmo->setOrbitCenter(Vector2f(0.0f, 0.0f));
    expectAt(inHost(Vector2f(centre.x + r, centre.y + r)), "orbit changed");
    gizmo->placeOnOrbit();
    const float r10 = 10.0f / std::sqrt(2.0f);
    expectAt(inHost(Vector2f(r10, r10)), "placed again");
}

TEST_F(GizmoButtonRotateTest, DraggingSnapsOntoTheOrbitAtTheFingersWholeDegreeAngle)
{
    // These two angles pin down the rounding. 45.9 gives 45 and -0.5 gives 0, so the fraction is
    // cut off towards zero; rounding to nearest would give 46, and rounding down would give -1. In
    // the last row about -179.43 becomes -179, and its label, -179 - 45 = -224, is not wrapped
    // into a half turn.
    const float a459 = 45.9f / 180.0f * 3.1415927f;
    const float a05 = -0.5f / 180.0f * 3.1415927f;
    const struct
    {
        Vector2f offset; // of the finger from the centre, well outside the orbit
        float rotation;
        const char* label;
    } cases[] = {
        {{100.0f, 0.0f}, 0.0f, "-45"},
        {{0.0f, -100.0f}, -90.0f, "-135"},
        {{100.0f * std::cos(a459), 100.0f * std::sin(a459)}, 45.0f, "0"},
        {{100.0f * std::cos(a05), 100.0f * std::sin(a05)}, 0.0f, "-45"},
        {{0.0f, 100.0f}, 90.0f, "45"},
        {{-100.0f, 0.0f}, 180.0f, "135"},
        {{-100.0f, -1.0f}, -179.0f, "-224"},
    };
    gizmo->resetRotation();
    Heard heard;
    gizmo->addEventListener(GizmoButtonRotate::s_eventUpdated, heard.callback, false);
    for (const auto& c : cases)
    {
        const std::string what = "offset " + std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y);
        const Vector2f finger = centre + c.offset;
        // Scaling the offset by 40 / length puts the expected point on the orbit: (0, -100)
        // becomes (0, -40). The fraction lost from the angle is not lost from the position, so at
        // 45.9 degrees the handle stands at 45.9 while reporting 45.
        const float length = std::sqrt(c.offset.x * c.offset.x + c.offset.y * c.offset.y);
        heard.events.clear();
        // The decoration's centre is looked up anew in each pass, since the previous drag left the
        // handle elsewhere.
        touches->begin(WeftTest::centreOnStage(child("decoration")));
        touches->move(onStage(finger));
        EXPECT_EQ(c.rotation, gizmo->m_rotationDegrees) << what;
        EXPECT_EQ(c.label, label()) << what;
        EXPECT_EQ(-c.rotation, gizmo->m_pTextAngle->m_rotationDegrees) << what;
        // On the orbit in the finger's exact direction.
        expectAt(inHost(centre + c.offset * (40.0f / length)), what);
        // The list was cleared before the press, so this also shows that pressing alone raises no
        // update and that one move raises exactly one.
        EXPECT_EQ(std::vector<std::string>{"Updated/0"}, heard.events) << what;
        touches->end(onStage(finger));
    }
}

TEST_F(GizmoButtonRotateTest, FingerNearTheCentreCarriesTheHandleWithoutTurningIt)
{
    gizmo->resetRotation();
    touches->begin(WeftTest::centreOnStage(child("decoration")));
    // About 5.8 units from the centre, far inside the orbit of 40. The handle follows the finger
    // itself here instead of snapping to the orbit.
    const Vector2f finger(centre.x + 3.0f, centre.y - 5.0f);
    touches->move(onStage(finger));
    EXPECT_EQ(45.0f, gizmo->m_rotationDegrees);
    EXPECT_EQ("0", label());
    expectAt(inHost(finger), "near the centre");
    touches->end(onStage(finger));
}

TEST_F(GizmoButtonRotateTest, ZeroRadiusSnapsTheHandleOntoTheCentre)
{
    // With no radius the handle rests on the centre, so the drag starts there. The finger's
    // direction still sets the angle, 180 degrees for a point straight to the left.
    gizmo->setOrbitRadius(0.0f);
    gizmo->resetRotation();
    touches->begin(WeftTest::centreOnStage(child("decoration")));
    touches->move(onStage(Vector2f(centre.x - 50.0f, centre.y)));
    EXPECT_EQ(180.0f, gizmo->m_rotationDegrees);
    expectAt(inHost(centre), "radius 0");
    touches->end(onStage(centre));
}

TEST_F(GizmoButtonRotateTest, HeldHandleShowsItsLabelAndPassesTheTouchOnButNeverTaps)
{
    gizmo->resetRotation();
    Heard heard;
    for (const std::string& type : {Event::TouchBegin, Event::TouchEnd, Event::Tapped})
        gizmo->addEventListener(type, heard.callback, false);
    EXPECT_FALSE(child("text-host").m_isKeyframeVisible);
    EXPECT_EQ(Color(0x77777777u), child("decoration").m_color);

    const Vector2f at = WeftTest::centreOnStage(child("decoration"));
    touches->begin(at);
    EXPECT_TRUE(child("text-host").m_isKeyframeVisible);
    EXPECT_EQ(Color(0xFFCCCCCCu), child("decoration").m_color);
    EXPECT_TRUE(gizmo->isDragging());
    // The capture and bubble copies of a touch that landed on the picture.
    EXPECT_EQ((std::vector<std::string>{"TouchBegin/0", "TouchBegin/2"}), heard.events);

    heard.events.clear();
    touches->end(at);
    EXPECT_FALSE(child("text-host").m_isKeyframeVisible);
    EXPECT_EQ(Color(0x77777777u), child("decoration").m_color);
    EXPECT_FALSE(gizmo->isDragging());
    // A release at the very point of the press would be a tap on an ordinary button; the single
    // entry shows that no Tapped came with it.
    ASSERT_EQ(1u, heard.events.size());
    EXPECT_EQ("TouchEnd", heard.events[0].substr(0, 8));

    // The stage listeners are gone: a later touch elsewhere reaches the gizmo no more.
    heard.events.clear();
    touches->tap(Vector2f(-400.0f, -300.0f));
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(45.0f, gizmo->m_rotationDegrees);
}

} // namespace
