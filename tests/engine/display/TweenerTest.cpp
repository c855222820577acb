/*
 * Checks how display object states are blended, combined, captured and applied. A state holds
 * position, scale, rotation and colour; a tweener turns a time into a blend factor for the first
 * three, while DisplayObjectState::interpolate adds the colour on its own linear path. The curve
 * tests run over one shared table of MovieClip's static tweeners, and the last test uses a display
 * object that counts calls to its setters.
 */
#include "engine/display/DisplayObject.h"
#include "engine/display/DisplayObjectState.h"
#include "engine/display/MovieClip.h"

#include <gtest/gtest.h>

using namespace Weft;

namespace
{

// A state at the given place with the other members at their defaults, so a test sees just what it
// changes.
DisplayObjectState at(float x, float y)
{
    DisplayObjectState s;
    s.m_position = Vector2f(x, y);
    return s;
}

struct Curve
{
    const char* name;
    const StateTweener* tweener;
};

// The order is relied on: the halfway test pairs these entries with its expected values by index.
const Curve kCurves[] = {
    {"Linear", &MovieClip::s_tweenerLinear},           {"QuadEaseIn", &MovieClip::s_tweenerQuadEaseIn},
    {"QuadEaseOut", &MovieClip::s_tweenerQuadEaseOut}, {"QuadEaseInOut", &MovieClip::s_tweenerQuadEaseInOut},
    {"SinEaseOut", &MovieClip::s_tweenerSinEaseOut},
};

TEST(Tweener, HalfwayValuesOfTheFiveCurves)
{
    const DisplayObjectState from = at(0, 0);
    const DisplayObjectState to = at(10, 20);
    // For u = 0.5 the factors are 0.5, u² = 0.25, 1 - (1 - u)² = 0.75, 0.5 again, and sin(π/4) =
    // 0.70710678, each applied to 10 and 20.
    const Vector2f expected[] = {{5, 10}, {2.5f, 5}, {7.5f, 15}, {5, 10}, {7.0710678f, 14.142136f}};
    for (size_t i = 0; i < 5; ++i)
    {
        const DisplayObjectState s = kCurves[i].tweener->interpolate(from, to, 0.5);
        EXPECT_FLOAT_EQ(s.m_position.x, expected[i].x) << kCurves[i].name;
        EXPECT_FLOAT_EQ(s.m_position.y, expected[i].y) << kCurves[i].name;
    }
}

// The lower half follows 2u², so 0.25 gives 0.125 × 10 = 1.25; the upper half follows 1 - 2(1 -
// u)², so 0.75 gives 8.75. The two values close to 0.5 would show a jump where the branches change
// over.
TEST(Tweener, QuadEaseInOutBranchesMeetAtTheMiddle)
{
    const struct
    {
        double u;
        float x;
    } cases[] = {{0.25, 1.25f}, {0.5, 5.0f}, {0.75, 8.75f}, {0.4999999, 4.999998f}, {0.5000001, 5.000002f}};
    for (const auto& c : cases)
        EXPECT_NEAR(MovieClip::s_tweenerQuadEaseInOut.interpolate(at(0, 0), at(10, 0), c.u).m_position.x, c.x,
                    1e-5)
            << c.u;
}

TEST(Tweener, EveryCurveStartsAtFromAndEndsAtToAndExtrapolatesOutside)
{
    DisplayObjectState from = at(-4, 3);
    from.m_scale = Vector2f(2, 0.5f);
    from.m_rotationDegrees = 15;
    DisplayObjectState to = at(6, -7);
    to.m_scale = Vector2f(1, 3);
    to.m_rotationDegrees = 75;
    for (const Curve& curve : kCurves)
    {
        const DisplayObjectState start = curve.tweener->interpolate(from, to, 0.0);
        const DisplayObjectState end = curve.tweener->interpolate(from, to, 1.0);
        EXPECT_FLOAT_EQ(start.m_position.x, -4) << curve.name;
        EXPECT_FLOAT_EQ(start.m_scale.y, 0.5f) << curve.name;
        EXPECT_FLOAT_EQ(end.m_position.y, -7) << curve.name;
        EXPECT_FLOAT_EQ(end.m_scale.y, 3) << curve.name;
        EXPECT_FLOAT_EQ(end.m_rotationDegrees, 75) << curve.name;
    }
    // Times outside the range are not clamped: linear at 2 goes on to 20, and the squared curve at
    // -1 gives (-1)² = 1, which is the end value.
    EXPECT_FLOAT_EQ(MovieClip::s_tweenerLinear.interpolate(at(0, 0), at(10, 0), 2.0).m_position.x, 20);
    EXPECT_FLOAT_EQ(MovieClip::s_tweenerQuadEaseIn.interpolate(at(0, 0), at(10, 0), -1.0).m_position.x, 10);
}

TEST(Tweener, TimeRangeMapsOntoTheCurve)
{
    // Time is first mapped onto 0 to 1: (3 - 2) / (4 - 2) = 0.5, hence 5.
    StateTweenerLinear ranged(2.0, 4.0);
    EXPECT_FLOAT_EQ(ranged.interpolate(at(0, 0), at(10, 0), 3.0).m_position.x, 5);
    EXPECT_EQ(MovieClip::s_tweenerSinEaseOut.m_timeStart, 0.0);
    EXPECT_EQ(MovieClip::s_tweenerSinEaseOut.m_timeEnd, 1.0);
}

// No shortest way round is taken: halfway from 350 to 10 is (350 + 10) / 2 = 180, not 0. A turn
// across 0 needs end angles such as 350 and 370.
TEST(Tweener, RotationBlendsAsAPlainNumber)
{
    DisplayObjectState from;
    from.m_rotationDegrees = 350;
    DisplayObjectState to;
    to.m_rotationDegrees = 10;
    EXPECT_FLOAT_EQ(MovieClip::s_tweenerLinear.interpolate(from, to, 0.5).m_rotationDegrees, 180);
}

TEST(DisplayObjectState, ColourBlendsLinearlyWhateverTheCurve)
{
    DisplayObjectState from = at(0, 0);
    from.m_color = Color(0xFFFFFFFFu);
    DisplayObjectState to = at(10, 0);
    to.m_color = Color(0x00FFFFFFu);
    // Built from the raw time 0.5, so a colour that followed a curve would differ, for instance
    // with the factor 0.25 of QuadEaseIn.
    const Color expected = Color(0xFFFFFFFFu).lerp(Color(0x00FFFFFFu), 0.5f);
    for (const Curve& curve : kCurves)
    {
        const DisplayObjectState s = DisplayObjectState::interpolate(from, to, curve.tweener, 0.5f);
        EXPECT_EQ(s.m_color, expected) << curve.name;
    }
    // In the same call the position does follow the curve: 0.25 × 10.
    EXPECT_FLOAT_EQ(
        DisplayObjectState::interpolate(from, to, &MovieClip::s_tweenerQuadEaseIn, 0.5f).m_position.x, 2.5f);
}

TEST(DisplayObjectState, ArithmeticIsComponentWiseWithSaturatingColours)
{
    DisplayObjectState a = at(1, 2);
    a.m_scale = Vector2f(3, 4);
    a.m_rotationDegrees = 5;
    a.m_color = Color(0x80102030u);
    DisplayObjectState b = at(0.5f, 4);
    b.m_scale = Vector2f(1, 1);
    b.m_rotationDegrees = 10;
    // Chosen to leave the byte range both ways: in the top byte 0x80 - 0x90 is below zero and 0x80
    // + 0x90 = 0x110 is above 0xFF. The expectations use Color's own operators, so the state must
    // hand its colours to them.
    b.m_color = Color(0x90200000u);

    const DisplayObjectState d = a - b;
    EXPECT_EQ(d.m_position, Vector2f(0.5f, -2));
    EXPECT_EQ(d.m_scale, Vector2f(2, 3));
    // Rotation differences stay signed and are not wrapped into 0 to 360.
    EXPECT_EQ(d.m_rotationDegrees, -5);
    EXPECT_EQ(d.m_color, Color(0x80102030u) - Color(0x90200000u));
    const DisplayObjectState s = a + b;
    EXPECT_EQ(s.m_position, Vector2f(1.5f, 6));
    EXPECT_EQ(s.m_color, Color(0x80102030u) + Color(0x90200000u));
    const DisplayObjectState m = a * 2.0f;
    EXPECT_EQ(m.m_scale, Vector2f(6, 8));
    EXPECT_EQ(m.m_rotationDegrees, 10);
    EXPECT_EQ(m.m_color, Color(0x80102030u) * 2.0f);
}

// Counts the virtual setters.
class SetterProbe : public DisplayObject
{
public:
    explicit SetterProbe(const std::string& name) : DisplayObject(name) {}
    void setPosition(const Vector2f& p) override
    {
        // Counts and then forwards, so the value still arrives and can be checked along with the
        // count.
        ++positionCalls;
        DisplayObject::setPosition(p);
    }
    void setRotation(float degrees) override
    {
        ++rotationCalls;
        DisplayObject::setRotation(degrees);
    }
    int positionCalls = 0;
    int rotationCalls = 0;
};

TEST(DisplayObjectState, CaptureAndApplyThroughTheVirtualSetters)
{
    SetterProbe source("source");
    source.m_position = Vector2f(1, 2);
    source.m_scale = Vector2f(3, 4);
    source.m_rotationDegrees = 45;
    source.m_color = Color(0x80808080u);
    const DisplayObjectState captured(source);

    SetterProbe target("target");
    // Visibility is not part of a state, so applying one must leave this false.
    target.m_isVisible = false;
    captured.applyTo(&target);
    EXPECT_EQ(target.m_position, Vector2f(1, 2));
    EXPECT_EQ(target.m_scale, Vector2f(3, 4));
    EXPECT_EQ(target.m_rotationDegrees, 45);
    EXPECT_EQ(target.m_color, Color(0x80808080u));
    // Exactly one call each: writing the members directly would bypass subclasses that override
    // the setters.
    EXPECT_EQ(target.positionCalls, 1);
    EXPECT_EQ(target.rotationCalls, 1);
    EXPECT_FALSE(target.m_isVisible);

    // The default state is neutral: no offset, scale 1, no turn, opaque white.
    const DisplayObjectState defaults;
    EXPECT_EQ(defaults.m_position, Vector2f(0, 0));
    EXPECT_EQ(defaults.m_scale, Vector2f(1, 1));
    EXPECT_EQ(defaults.m_rotationDegrees, 0);
    EXPECT_EQ(defaults.m_color, Color(0xFFFFFFFFu));
}

} // namespace
