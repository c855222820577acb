/*
 * Checks that drawing commands recorded on a Graphics object are replayed as the expected renderer
 * calls. Recording and drawing are separate steps: the fill, line and shape methods append to a
 * command list, and draw() walks that list once for fills and once for lines. A colour change can
 * end a run of points, and a move starts a new one, so the order of recording decides the begin
 * and end calls. Bounds and hit tests are computed from the same recorded points.
 */
#include "engine/display/Graphics.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Weft;
using Lines = std::vector<std::string>;

namespace
{

class GraphicsTest : public WeftTest::RendererTest
{
protected:
    // Clears the log first, so the result holds the calls of this one draw and nothing from setup
    // or an earlier draw.
    Lines drawn()
    {
        renderer().clearCalls();
        g.draw();
        return renderer().calls();
    }

    Graphics g{"g"};
};

TEST_F(GraphicsTest, FilledRectangleWithoutLinesIsOneQuadOfTheFillColour)
{
    g.beginFill(Color(0x330000FFu));
    // The arguments are the left, top, right and bottom edges, not a position and a size: the far
    // corner comes out as (3,4), not (4,6). No line style is set, so the line pass adds nothing.
    g.drawRect(1, 2, 3, 4);
    g.endFill();
    EXPECT_EQ(drawn(), (Lines{"bindTexture null 0", "setColor 0x330000ff", "begin 5", "vertex (1,2)",
                              "vertex (3,2)", "vertex (1,4)", "vertex (3,4)", "end"}));
}

TEST_F(GraphicsTest, OutlinedRectangleIsOneLineStripOfTopEdgeDiagonalAndBottomEdge)
{
    // The corners are recorded in the same zigzag order as for a fill. Joined as a line, they give
    // the top edge, the diagonal from (10,0) to (0,5) and the bottom edge, with no left or right
    // side.
    g.lineStyle(Color(0xFF00FF00u));
    g.drawRect(Rectanglef(0, 0, 10, 5));
    EXPECT_EQ(drawn(), (Lines{"bindTexture null 0", "setColor 0xff00ff00", "begin 3", "vertex (0,0)",
                              "vertex (10,0)", "vertex (0,5)", "vertex (10,5)", "end"}));
}

TEST_F(GraphicsTest, EveryFillIsDrawnBeforeEveryLine)
{
    g.lineStyle(Color(0xFF0000FFu));
    g.moveTo(0, 0);
    g.lineTo(1, 0);
    g.beginFill(Color(0xFFFF0000u));
    g.drawRect(0, 0, 2, 2);
    // The line pass has two begins because the rectangle starts with a move of its own, yet one
    // setColor, since the line colour did not change between the runs.
    EXPECT_EQ(drawn(),
              (Lines{"bindTexture null 0",
                     // fill pass: the first run has no fill colour yet
                     "setColor 0xffff0000", "begin 5", "vertex (0,0)", "vertex (2,0)", "vertex (0,2)",
                     "vertex (2,2)", "end",
                     // line pass: the fill command is ignored, the line colour stays
                     "setColor 0xff0000ff", "begin 3", "vertex (0,0)", "vertex (1,0)", "end", "begin 3",
                     "vertex (0,0)", "vertex (2,0)", "vertex (0,2)", "vertex (2,2)", "end"}));
}

TEST_F(GraphicsTest, InvisibleColourEndsTheRunAndSuppressesPointsUntilAVisibleOne)
{
    g.lineStyle(Color(0xFFFFFFFFu));
    g.moveTo(0, 0);
    g.lineTo(1, 1);
    g.lineStyle(); // alpha 0
    g.lineTo(2, 2);
    // This move comes while the line colour is invisible, so it opens no run. That is why (4,4)
    // below arrives without a begin, and why no end follows it.
    g.moveTo(3, 3);
    g.lineStyle(Color(0x80FFFFFFu));
    g.lineTo(4, 4); // after a colour change and before a move: appended to the renderer's list
    EXPECT_EQ(drawn(), (Lines{"bindTexture null 0", "setColor 0xffffffff", "begin 3", "vertex (0,0)",
                              "vertex (1,1)", "end", "setColor 0x80ffffff", "vertex (4,4)"}));
}

TEST_F(GraphicsTest, RepeatedIdenticalColourKeepsTheRunOpen)
{
    g.beginFill(Color(0xFF112233u));
    g.moveTo(0, 0);
    // If an equal colour were treated as a change, the run would end here and (1,0) would be left
    // outside it.
    g.beginFill(Color(0xFF112233u));
    g.lineTo(1, 0);
    EXPECT_EQ(drawn(), (Lines{"bindTexture null 0", "setColor 0xff112233", "begin 5", "vertex (0,0)",
                              "vertex (1,0)", "end"}));
}

TEST_F(GraphicsTest, LineToWithoutMoveToAppendsToTheImmediateList)
{
    g.lineStyle(Color(0xFFFFFFFFu));
    // A begin comes from a move, not from a line or a colour, so this point is sent bare and there
    // is no run to end.
    g.lineTo(5, 5);
    EXPECT_EQ(drawn(), (Lines{"bindTexture null 0", "setColor 0xffffffff", "vertex (5,5)"}));
}

TEST_F(GraphicsTest, EmptyGraphicsDrawsNothingAtAll)
{
    // Even the bindTexture call is left out when the command list is empty, and clear() brings
    // back that state.
    EXPECT_TRUE(drawn().empty());
    g.moveTo(1, 1);
    g.clear();
    EXPECT_TRUE(drawn().empty());
}

TEST_F(GraphicsTest, SpokesAreOneRunOfTwoPointsPerAngleAlternatingRadii)
{
    g.drawSpokes(Vector2f(10, 20), 32, 1.0f, 2.0f);
    const std::vector<Graphics::Command>& commands = g.getCommands();
    // 32 segments need 33 angles, as the first is repeated to close the ring, and two points for
    // each angle: 33 * 2 = 66. No colour was set, so the list holds points alone.
    ASSERT_EQ(commands.size(), 66u);
    size_t moves = 0;
    for (const Graphics::Command& command : commands)
        moves += command.executor == g.getCommands()[0].executor ? 1 : 0;
    EXPECT_EQ(moves, 1u);
    // i = 0: (sin 0, cos 0) = (0, 1): outer (10, 22) then inner (10, 21).
    EXPECT_EQ(commands[0].point, Vector2f(10, 22));
    EXPECT_EQ(commands[1].point, Vector2f(10, 21));
    // The last pair is at 2π (single precision), closing the band at the first angle.
    EXPECT_NEAR(commands[64].point.x, 10.0f, 1e-5f);
    EXPECT_NEAR(commands[64].point.y, 22.0f, 1e-5f);
    EXPECT_NEAR(commands[65].point.y, 21.0f, 1e-5f);

    Graphics ring("ring");
    ring.lineStyle(Color(0xFFFFFFFFu));
    ring.drawSpokes(Vector2f(0, 0), 32, 1.0f, 2.0f);
    renderer().clearCalls();
    ring.draw();
    EXPECT_EQ(renderer().callsNamed({"begin"}), (Lines{"begin 3"}));
    EXPECT_EQ(renderer().callsNamed({"vertex"}).size(), 66u);
}

TEST_F(GraphicsTest, SpokesWithFewerThanOneSegmentRecordNothing)
{
    // The point count (n + 1) * 2 would still give 2 points for n = 0, so counts below 1 have to
    // be turned away separately.
    for (int n : {0, -1, -32})
    {
        g.drawSpokes(Vector2f(0, 0), n, 1.0f, 2.0f);
        EXPECT_TRUE(g.getCommands().empty()) << n;
    }
}

// Each component is multiplied by 255 and packed as alpha, red, green, blue from the highest byte
// down: (1, 0.5, 0, 1) becomes FF FF 7F 00.
TEST_F(GraphicsTest, LineStyleComponentsScaleTruncateAndClamp)
{
    struct Case
    {
        float r, g, b, a;
        uint32_t expected;
    };
    // Converting NaN to an integer is undefined in C++, and NaN fails ordinary range comparisons,
    // so it needs a defined result of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {1.0f, 0.5f, 0.0f, 1.0f, 0xFFFF7F00u},  // 127.5 truncates to 127
        {0.2f, 0.4f, 0.6f, 0.8f, 0xCC336699u},  // 51, 102, 153, 204
        {2.0f, -1.0f, 0.5f, 1.5f, 0xFFFF007Fu}, // outside [0, 1] clamps
        {nan, 1.0f, 1.0f, 1.0f, 0xFF00FFFFu},   // NaN counts as 0
    };
    for (const Case& c : cases)
    {
        Graphics one("one");
        one.lineStyle(c.r, c.g, c.b, c.a);
        ASSERT_EQ(one.getCommands().size(), 1u);
        EXPECT_EQ(one.getCommands()[0].color.value, c.expected)
            << c.r << " " << c.g << " " << c.b << " " << c.a;
    }
}

TEST_F(GraphicsTest, BoundsCoverEveryPointAndSkipColourCommands)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Empty bounds are inverted, with the minimum at +infinity and the maximum at -infinity. The
    // first point then replaces both, and until then no point can lie inside.
    EXPECT_EQ(g.getBounds(), Rectanglef(inf, inf, -inf, -inf));
    g.lineStyle(Color(0xFFFFFFFFu));
    g.beginFill(Color(0xFFFFFFFFu));
    EXPECT_EQ(g.getBounds(), Rectanglef(inf, inf, -inf, -inf));
    EXPECT_FALSE(g.hitTestPoint(Vector2f(0, 0)));

    g.moveTo(-1, 2);
    g.lineTo(3, -4);
    g.lineTo(0, 0);
    EXPECT_EQ(g.getBounds(), Rectanglef(-1, -4, 3, 2));

    struct Case
    {
        Vector2f p;
        bool hit;
    };
    // Points on the border count as inside, so both corners hit, while 3.001 lies just past the
    // right edge at 3.
    const Case cases[] = {
        {{-1, -4}, true}, {{3, 2}, true}, {{0, 0}, true}, {{3.001f, 0}, false}, {{0, -4.01f}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(g.hitTestPoint(c.p), c.hit) << c.p;
}

TEST_F(GraphicsTest, DrawsInItsOwnColoursAndLeavesTheLastOneCurrent)
{
    // Starts from a colour the drawing does not use. draw() does not restore it, so whatever is
    // drawn next must set its own colour.
    renderer().setColor(Color(0x80808080u));
    g.beginFill(Color(0xFF0000FFu));
    g.drawRect(0, 0, 1, 1);
    g.draw();
    EXPECT_EQ(renderer().getColor(), Color(0xFF0000FFu));
}

} // namespace
