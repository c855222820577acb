// Snap guides, axis lock and snapping down, as the player meets them while dragging pieces.
#include "EditorStageFixture.h"
#include "engine/display/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

class EditSnappingTest : public GravelkeepTest::EditorStageTest
{
protected:
    void open(const std::string& castle)
    {
        openEditor(castle);
        tapToolBar("buttonModeModify");
    }
    // Gives the piece's bounds in its parent's coordinates, so edges of different pieces can be
    // compared. The result is a snapshot and has to be fetched again after a move.
    Rectanglef boundsOf(int i)
    {
        Piece& p = piece(i);
        return p.localBoundsToParent(p.getBounds());
    }
    bool guideDrawn()
    {
        Sprite* canvas = dynamic_cast<Sprite*>(Game::getInstance()->getLayer("EditorCanvasSnapGuides"));
        const Rectanglef b = canvas->getGraphics()->getBounds();
        // Bounds that are inverted or not finite count as an empty canvas, meaning no guide is
        // drawn.
        return b.maxX >= b.minX && std::isfinite(b.minX);
    }
};

TEST_F(EditSnappingTest, PieceMovedLeftSnapsTwoUnitsRightOfItsNeighbourFromEightAwayNotNine)
{
    // Covers both sides of the snapping range. At 8 the drag asks for a gap of 10 and the piece is
    // pulled to 2; at 9 it asks for 11 and stays there.
    for (float away : {5.0f, 8.0f, 9.0f})
    {
        open("1~w_w:150,364@0|w_w:300,364@0|");
        const float rightOfLeft = boundsOf(0).maxX;
        const float leftOfRight = boundsOf(1).minX;
        // The drag leaves the left edge `away` short of the point 2 right of the neighbour.
        const float dx = rightOfLeft + 2.0f + away - leftOfRight;
        const Vector2f start = piece(1).m_position;
        downAt(1, start);
        step();
        dragTo(1, start + Vector2f(dx / 2.0f, 0.0f));
        step();
        dragTo(1, start + Vector2f(dx, 0.0f));
        step();
        // Sampled before the finger lifts, because the guide is expected to be gone afterwards.
        const bool drawnWhileHeld = guideDrawn();
        upAt(1, start + Vector2f(dx, 0.0f));
        step();
        const float gap = boundsOf(1).minX - rightOfLeft;
        if (away <= 8.0f)
        {
            EXPECT_NEAR(gap, 2.0f, 1e-3f) << away;
            EXPECT_TRUE(drawnWhileHeld) << away;
        }
        else
        {
            EXPECT_NEAR(gap, 2.0f + away, 1e-3f) << away;
        }
        EXPECT_FLOAT_EQ(piece(1).m_position.y, 364.0f) << away;
        EXPECT_FALSE(guideDrawn()) << "the guide goes with the finger";
    }
}

TEST_F(EditSnappingTest, PieceDraggedDownOntoAnotherSinksInByAThirdOfAUnit)
{
    open("1~fl_w:150,420@0|ws_w:150,200@0|");
    const float boardTop = boundsOf(0).minY;
    const float wallBottom = boundsOf(1).maxY;
    const Vector2f start = piece(1).m_position;
    const float dy = boardTop - wallBottom - 6.0f; // 6 short of touching
    stroke(1, start, {start + Vector2f(0.0f, dy / 2.0f), start + Vector2f(0.0f, dy)});
    // The y axis points down, so a larger maxY means deeper. The drag stops 6 short of touching
    // and the snap adds 6.3, leaving an overlap of 0.3.
    EXPECT_NEAR(boundsOf(1).maxY, boardTop + 0.3f, 1e-3f);
    EXPECT_FLOAT_EQ(piece(1).m_position.x, start.x);
}

TEST_F(EditSnappingTest, BottomEdgeSnapsOntoTheFloorButNotBackWhenDraggedAway)
{
    open("1~ws_w:400,300@0|");
    const Vector2f start = piece(0).m_position;
    // Ends the drag 5 above the floor line at 425, near enough for the bottom edge to be pulled
    // onto it.
    const float dy = 425.0f - boundsOf(0).maxY - 5.0f;
    stroke(1, start, {start + Vector2f(0.0f, dy / 2.0f), start + Vector2f(0.0f, dy)});
    EXPECT_FLOAT_EQ(boundsOf(0).maxY, 425.0f);

    // From resting on the floor, 5 up: the movement points away from the floor guide. Held by
    // its top: the gizmo's handle now covers the middle.
    const Vector2f resting = piece(0).m_position + Vector2f(0.0f, -25.0f);
    // The drag goes up 15 in total and the bottom must follow it exactly, 425 - 15 = 410, instead
    // of returning to the floor.
    stroke(2, resting, {resting + Vector2f(0.0f, -10.0f), resting + Vector2f(0.0f, -15.0f)});
    EXPECT_NEAR(boundsOf(0).maxY, 410.0f, 1e-3f);
}

TEST_F(EditSnappingTest, AxisLockHoldsAClearlyChosenAxisUntilTheFingerSwingsOffIt)
{
    open("1~ws_w:400,100@0|");
    const Vector2f start = piece(0).m_position;
    downAt(1, start);
    step();
    // 3 across 20 is about 8.5 degrees off the horizontal, so the lock holds and the vertical part
    // is dropped.
    dragTo(1, start + Vector2f(20.0f, 3.0f));
    step();
    EXPECT_EQ(piece(0).m_position, start + Vector2f(20.0f, 0.0f));
    dragTo(1, start + Vector2f(40.0f, 7.0f)); // about 10 degrees off: still locked
    step();
    EXPECT_EQ(piece(0).m_position, start + Vector2f(40.0f, 0.0f));
    dragTo(1, start + Vector2f(40.0f, 10.0f)); // 14 degrees off: free for the rest of the drag
    step();
    EXPECT_EQ(piece(0).m_position, start + Vector2f(40.0f, 10.0f));
    // This point is only about 2 degrees off the axis, so a lock chosen afresh would pull y back
    // to the start. Keeping the 2 shows that a broken lock is not taken up again during the drag.
    dragTo(1, start + Vector2f(60.0f, 2.0f));
    step();
    upAt(1, start + Vector2f(60.0f, 2.0f));
    step();
    EXPECT_EQ(piece(0).m_position, start + Vector2f(60.0f, 2.0f));
}

TEST_F(EditSnappingTest, SnapDownDropsAFloatingPieceOntoTheGroundAsOneUndoStep)
{
    open("1~ws_w:400,200@0|");
    EXPECT_FALSE(toolBarEnabled("buttonSnapToFloor"));
    // With nothing selected the button is disabled, and tapping it must leave the castle
    // unchanged.
    tapToolBar("buttonSnapToFloor");
    EXPECT_EQ(castle(), "1~ws_w:400,200@0|");
    tapAt(1, piece(0).m_position);
    ASSERT_TRUE(toolBarEnabled("buttonSnapToFloor"));
    tapToolBar("buttonSnapToFloor");
    const float bottom = boundsOf(0).maxY;
    const float bodyBottom = piece(0).m_position.y + 30.0f; // the short wall's body is 60 tall
    // The body may stop up to 0.01 above the ground but never below it.
    EXPECT_LE(bodyBottom, 425.0f);
    EXPECT_GT(bodyBottom, 425.0f - 0.01f);
    EXPECT_NEAR(bottom, bodyBottom, 2.0f);
    EXPECT_TRUE(toolBarEnabled("buttonUndo"));
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), "1~ws_w:400,200@0|");
    EXPECT_FALSE(toolBarEnabled("buttonUndo"));
}

TEST_F(EditSnappingTest, SnapDownOfAPieceRestingOnAnotherRecordsNothing)
{
    open("1~fl_w:150,420@0|ws_w:150,200@0|");
    tapAt(1, piece(1).m_position);
    tapToolBar("buttonSnapToFloor");
    const std::string landed = castle();
    const float bodyBottom = piece(1).m_position.y + 30.0f;
    EXPECT_LE(bodyBottom, 415.0f);
    EXPECT_GT(bodyBottom, 415.0f - 0.01f);
    // The second press finds the piece already resting. A single undo then restores the opening
    // layout and leaves nothing to undo, so this press recorded no step.
    tapToolBar("buttonSnapToFloor");
    EXPECT_EQ(castle(), landed);
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), "1~fl_w:150,420@0|ws_w:150,200@0|");
    EXPECT_FALSE(toolBarEnabled("buttonUndo"));
}

TEST_F(EditSnappingTest, SnapDownLiftsAnOverlappingSelectionToTheFirstFreeHeight)
{
    // The short wall's lower 20 units are inside the board.
    open("1~fl_w:150,420@0|ws_w:150,405@0|");
    // Aims 20 above the wall's centre, clear of the part inside the board, so that the tap picks
    // the wall. The two assertions below confirm it before snapping.
    tapAt(1, piece(1).m_position + Vector2f(0.0f, -20.0f));
    ASSERT_EQ(edit().getSelection().size(), 1u);
    ASSERT_EQ(edit().getSelection().front().get(), &piece(1));
    tapToolBar("buttonSnapToFloor");
    const float bodyBottom = piece(1).m_position.y + 30.0f;
    EXPECT_LE(bodyBottom, 415.0f);
    EXPECT_GT(bodyBottom, 415.0f - 0.02f);
    EXPECT_FLOAT_EQ(piece(0).m_position.y, 420.0f);
}

TEST_F(EditSnappingTest, SnapDownEndsWhereverThePieceIs)
{
    // Far above the world, far below the ground and far to the side.
    for (const char* castleText : {"1~ws_w:400,-570@0|", "1~ws_w:400,690@0|", "1~ws_w:2900,-100@0|"})
    {
        open(castleText);
        stage().selectAll();
        tapToolBar("buttonSnapToFloor");
        const float y = piece(0).m_position.y;
        EXPECT_TRUE(std::isfinite(y)) << castleText;
        // A body reaching 30 below its centre rests on the ground at 425 with its centre at 395.
        // The piece that starts at 690 must therefore be lifted, while the others only must not
        // end lower.
        EXPECT_LE(y, 395.0f + 0.01f) << castleText;
    }
}

// The search itself, over made-up obstacles.
TEST(FindFreeDistance, SearchesByDoublingThenBisectionAndAlwaysEnds)
{
    struct Case
    {
        const char* what;
        float step;
        bool stopIfFree;
        // Receives the distance as a positive number even when the step is negative. The sign of
        // the step shows in the result: blocked until 37.5 with a step of -16 gives about -37.5.
        std::function<bool(float)> blocked;
        float expected;
        // A negative tolerance means the value itself is not checked, only that the search ends
        // within its test limit and returns a finite number.
        float within;
    };
    const Case cases[] = {
        {"free at once, stopping", -16.0f, true, [](float) { return false; }, 0.0f, 0.0f},
        {"blocked until 37.5 up", -16.0f, true, [](float c) { return c < 37.5f; }, -37.5f, 0.01f},
        {"blocked from 100 down", 16.0f, false, [](float c) { return c >= 100.0f; }, 100.0f, 0.01f},
        {"blocked from 0.004 down", 16.0f, false, [](float c) { return c >= 0.004f; }, 0.0f, 0.004f},
        {"never free", -16.0f, true, [](float) { return true; }, 0.0f, 0.0f},
        {"never blocked", 16.0f, false, [](float) { return false; }, 0.0f, -1.0f},
    };
    for (const Case& c : cases)
    {
        int tests = 0;
        const float result = InteractionModeEdit::findFreeDistance(0.01f, c.step, c.stopIfFree, [&](float d) {
            ++tests;
            return c.blocked(d);
        });
        EXPECT_LE(tests, InteractionModeEdit::kMaxFreeDistanceTests) << c.what;
        EXPECT_TRUE(std::isfinite(result)) << c.what;
        if (c.within >= 0.0f)
        {
            EXPECT_NEAR(result, c.expected, c.within) << c.what;
            // Zero is left out because it is also the answer when no free distance exists, and in
            // the "never free" case zero itself is blocked.
            if (c.expected != 0.0f)
            {
                // A free distance, never a blocked one.
                EXPECT_FALSE(c.blocked(std::fabs(result))) << c.what;
            }
        }
    }
}

} // namespace
