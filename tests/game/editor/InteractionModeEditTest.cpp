/*
 * Plays touches, tool bar taps and commands against the castle editor on a full stage and compares
 * the castle's text, the selection and the undo state afterwards. A touch is judged where it
 * starts: on the HUD, on a piece or on empty ground. Together with the editing mode this decides
 * between adding, picking, dragging, panning and box selection. Changes made by one gesture or
 * command are grouped into one undo step, which the tests verify by undoing and comparing the text
 * again. A second fixture repeats some gestures while a popup is open, when the world must not
 * react.
 */
#include "game/editor/InteractionModeEdit.h"

#include "EditorStageFixture.h"
#include "engine/display/Graphics.h"
#include "game/editor/InteractionModeTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;
using Codes = std::vector<std::string>;

namespace
{

// Two walls standing on the ground 100 apart, and a floor board on top of them.
const char* const s_twoWallsAndABoard = "1~w_w:150,364@0|w_s:250,364@0|fl_w:200,298@0|";

// These are world positions. Castle text stores x less 1350 and y unchanged, so the wall at world
// x 1500 is written as 150 and the board at 1550 as 200.
const Vector2f s_wallA(1500.0f, 364.0f);
const Vector2f s_wallB(1600.0f, 364.0f);
const Vector2f s_board(1550.0f, 298.0f);
const Vector2f s_emptyGround(1800.0f, 300.0f);

// A canvas that was cleared has bounds without area. Both width and height must be positive for
// the drawing to count.
bool drawsSomething(Sprite& canvas)
{
    const Rectanglef b = canvas.getGraphics()->getBounds();
    return b.maxX > b.minX && b.maxY > b.minY;
}

// Starts each test with three pieces whose indices follow their order in the text: left wall 0,
// right wall 1, board 2. Tests that need bare ground or another castle open the editor again.
class InteractionModeEditTest : public GravelkeepTest::EditorStageTest
{
protected:
    void SetUp() override
    {
        EditorStageTest::SetUp();
        openEditor(s_twoWallsAndABoard);
    }

    void selectMode(HUDEditingButtonDisplay::EditingMode mode)
    {
        tapToolBar(mode == HUDEditingButtonDisplay::EM_Create ? "buttonModeCreate" : "buttonModeModify");
        // A failed ASSERT leaves this helper but not the test that called it, so the test would go
        // on in the wrong mode and report further failures.
        ASSERT_EQ(hud().getButtonDisplay()->m_selectedMode, mode);
    }
    int coinsLeft() { return edit().getMaxCoins() - edit().getCoinsUsed(); }
    // The castle with n short wooden walls in a row from x 0 (stored x).
    static std::string rowOfWalls(int n)
    {
        // The part before the tilde is the background number. For n = 2 the result is
        // 1~ws_w:0,395@0|ws_w:30,395@0|.
        std::string text = "1~";
        for (int i = 0; i < n; ++i)
            text += "ws_w:" + std::to_string(i * 30) + ",395@0|";
        return text;
    }
};

// Creating ---------------------------------------------------------------------------------------

TEST_F(InteractionModeEditTest, TouchOnEmptyGroundAddsThePalettesPieceThereAsOneUndoStep)
{
    openEditor("1~");
    EXPECT_EQ(hud().getButtonDisplay()->m_selectedMode, HUDEditingButtonDisplay::EM_Create);
    EXPECT_FALSE(toolBarEnabled("buttonUndo"));

    // No piece has been chosen in this test, so a wooden wall, w_w, is added. World x 1500 appears
    // as 150, and one of the 40 coins is spent. In selectedCodes() the number after @ is the
    // piece's index, unlike the one in the castle text.
    tapAt(1, s_wallA);
    EXPECT_EQ(castle(), "1~w_w:150,364@0|");
    EXPECT_EQ(selectedCodes(), (Codes{"w_w@0"}));
    EXPECT_EQ(coinsLeft(), 39);
    EXPECT_TRUE(toolBarEnabled("buttonUndo"));

    choosePaletteItem("floors", "fl_s");
    EXPECT_EQ(hud().getButtonDisplay()->m_selectedMode, HUDEditingButtonDisplay::EM_Create);
    tapAt(2, Vector2f(1700.0f, 420.0f));
    EXPECT_EQ(castle(), "1~w_w:150,364@0|fl_s:350,420@0|");

    // Each undo takes away one piece and gives back its coin; once both are gone there is nothing
    // left to undo. A single redo then brings back just the first wall.
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), "1~w_w:150,364@0|");
    EXPECT_EQ(coinsLeft(), 39);
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), "1~");
    EXPECT_EQ(coinsLeft(), 40);
    EXPECT_FALSE(toolBarEnabled("buttonUndo"));
    tapToolBar("buttonRedo");
    EXPECT_EQ(castle(), "1~w_w:150,364@0|");
}

TEST_F(InteractionModeEditTest, CreateTouchDraggingAwayPlacesTheNewPieceWhereTheFingerEnds)
{
    openEditor("1~");
    // The new piece follows the finger to its last point: (1500 + 60, 364 - 100) is stored as
    // 210,264. Adding and dragging belong to one gesture, so one undo removes the piece instead of
    // moving it back to where it was first put down.
    stroke(1, s_wallA, {s_wallA + Vector2f(30.0f, 0.0f), s_wallA + Vector2f(60.0f, -100.0f)});
    EXPECT_EQ(castle(), "1~w_w:210,264@0|");
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), "1~");
}

TEST_F(InteractionModeEditTest, CreateTouchOnAPieceSwitchesToModifyAndDragsItInstead)
{
    stroke(1, s_wallA, {s_wallA + Vector2f(-150.0f, 0.0f)});
    EXPECT_EQ(castle(), "1~w_w:0,364@0|w_s:250,364@0|fl_w:200,298@0|");
    EXPECT_EQ(hud().getButtonDisplay()->m_selectedMode, HUDEditingButtonDisplay::EM_Modify);
    // Three pieces cost three coins, so 37 left shows that the touch moved the wall without adding
    // another piece on top of it.
    EXPECT_EQ(coinsLeft(), 37);
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), s_twoWallsAndABoard);
}

TEST_F(InteractionModeEditTest, UsedUpBudgetAddsNothingAndRecordsNothing)
{
    // The text names 41 walls while the budget is 40 coins, so nothing is left to spend.
    openEditor(rowOfWalls(41));
    EXPECT_EQ(edit().getCoinsUsed(), 40);
    EXPECT_EQ(coinsLeft(), 0);
    // Read back from the editor rather than taken from the text above, so the comparison covers
    // what the editor actually holds after loading.
    const std::string before = castle();
    tapAt(1, Vector2f(2200.0f, 300.0f));
    EXPECT_EQ(castle(), before);
    EXPECT_FALSE(toolBarEnabled("buttonUndo"));
    // The refused touch must not leave a group open either, or later changes would be swallowed
    // into it.
    EXPECT_FALSE(edit().getHistory().isGrouping());
}

// Picking, tapping and dragging ------------------------------------------------------------------

TEST_F(InteractionModeEditTest, TapSelectsAnUnselectedPieceAndDeselectsASelectedOneWithoutMovingIt)
{
    selectMode(HUDEditingButtonDisplay::EM_Modify);
    // Moves of up to 4 units are still a tap.
    stroke(1, s_wallA, {s_wallA + Vector2f(3.0f, 0.0f), s_wallA + Vector2f(4.0f, 0.0f)});
    EXPECT_EQ(selectedCodes(), (Codes{"w_w@0"}));
    // The second touch starts on the piece that is now selected, and within the tap distance it
    // deselects it. Neither touch moves the wall, so no undo step is recorded.
    stroke(2, s_wallA, {s_wallA + Vector2f(0.0f, 4.0f)});
    EXPECT_TRUE(selectedCodes().empty());
    EXPECT_EQ(castle(), s_twoWallsAndABoard);
    EXPECT_FALSE(toolBarEnabled("buttonUndo"));
    // The tint that marks a selected piece has to go when the piece is deselected.
    EXPECT_EQ(piece(0).m_color, Color(0xFFFFFFFFu));
}

TEST_F(InteractionModeEditTest, PickingPrefersTheSelectedPieceUnlessTwiceAsFarAsTheNearestOther)
{
    selectMode(HUDEditingButtonDisplay::EM_Modify);
    // The board's centre line runs at y 298, the wall's top ends at 303.
    tapAt(1, s_board);
    ASSERT_EQ(selectedCodes(), (Codes{"fl_w@2"}));
    struct Case
    {
        Vector2f point;
        Codes selectedAfterTap;
    };
    // A tap on the selected board deselects it; on the wall it adds the wall.
    const Case cases[] = {
        {Vector2f(1500.0f, 300.0f), Codes{}},             // board 2 away, wall 3 away: the board
        {Vector2f(1500.0f, 302.0f), Codes{"fl_w@2", "w_w@0"}}, // board 4 away, wall 1 away: the wall
    };
    for (const Case& c : cases)
    {
        // Each case starts over because its tap changes the selection that the next case depends
        // on.
        openEditor(s_twoWallsAndABoard);
        selectMode(HUDEditingButtonDisplay::EM_Modify);
        tapAt(1, s_board);
        tapAt(2, c.point);
        EXPECT_EQ(selectedCodes(), c.selectedAfterTap) << c.point.y;
    }
}

TEST_F(InteractionModeEditTest, DraggingAnUnselectedPieceReducesTheSelectionToIt)
{
    selectMode(HUDEditingButtonDisplay::EM_Modify);
    tapAt(1, s_wallA);
    tapAt(2, s_board);
    ASSERT_EQ(selectedCodes(), (Codes{"w_w@0", "fl_w@2"}));
    // The right wall wasn't part of the selection, so dragging it drops the other two and moves it
    // alone, from 364 to 344.
    stroke(3, s_wallB, {s_wallB + Vector2f(0.0f, -20.0f)});
    EXPECT_EQ(selectedCodes(), (Codes{"w_s@1"}));
    EXPECT_EQ(castle(), "1~w_w:150,364@0|w_s:250,344@0|fl_w:200,298@0|");
}

TEST_F(InteractionModeEditTest, DraggingASelectedPieceMovesTheWholeSelectionAsOneUndoStep)
{
    selectMode(HUDEditingButtonDisplay::EM_Modify);
    tapAt(1, s_wallA);
    tapAt(2, s_board);
    // Offsets count from where the finger went down and don't add up: the pieces end at (+20,
    // -50), the last point, not at (+30, -60), the sum of both. The left wall moves from 150,364
    // to 170,314 and the board by the same amount.
    stroke(3, s_board, {s_board + Vector2f(10.0f, -10.0f), s_board + Vector2f(20.0f, -50.0f)});
    EXPECT_EQ(castle(), "1~w_w:170,314@0|w_s:250,364@0|fl_w:220,248@0|");
    EXPECT_EQ(selectedCodes(), (Codes{"w_w@0", "fl_w@2"}));
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), s_twoWallsAndABoard);
    tapToolBar("buttonRedo");
    EXPECT_EQ(castle(), "1~w_w:170,314@0|w_s:250,364@0|fl_w:220,248@0|");
}

TEST_F(InteractionModeEditTest, SecondFingerDuringADragIsIgnored)
{
    selectMode(HUDEditingButtonDisplay::EM_Modify);
    downAt(1, s_wallA);
    dragTo(1, s_wallA + Vector2f(0.0f, -30.0f));
    // Finger 2 lands on empty ground, where on its own it could start a pan. While finger 1 is
    // dragging it must change neither the castle nor the selection, and lifting it must not end
    // the drag.
    downAt(2, s_emptyGround);
    dragTo(2, s_emptyGround + Vector2f(100.0f, 0.0f));
    upAt(2, s_emptyGround + Vector2f(100.0f, 0.0f));
    upAt(1, s_wallA + Vector2f(0.0f, -30.0f));
    step();
    EXPECT_EQ(castle(), "1~w_w:150,334@0|w_s:250,364@0|fl_w:200,298@0|");
    EXPECT_EQ(selectedCodes(), (Codes{"w_w@0"}));
}

// Box selection and panning ----------------------------------------------------------------------

TEST_F(InteractionModeEditTest, TwoFingersOnEmptySpaceSelectExactlyThePiecesTheBoxMeets)
{
    selectMode(HUDEditingButtonDisplay::EM_Modify);
    // The right wall is selected first and lies outside the coming box, so the test also shows
    // that the box replaces the old selection instead of adding to it.
    tapAt(1, s_wallB);
    ASSERT_EQ(selectedCodes(), (Codes{"w_s@1"}));
    // A box over the left wall's middle and part of the board's left end.
    downAt(2, Vector2f(1460.0f, 250.0f));
    step();
    // The two fingers are opposite corners of the box. It starts small, and the second finger then
    // stretches it to span x 1460 to 1520 and y 250 to 330, well short of the right wall at 1600.
    downAt(3, Vector2f(1470.0f, 260.0f));
    step();
    dragTo(3, Vector2f(1520.0f, 330.0f));
    step();
    Game* game = Game::getInstance();
    Sprite* box = dynamic_cast<Sprite*>(game->getLayer("EditorCanvasSelectionBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(drawsSomething(*box));
    upAt(3, Vector2f(1520.0f, 330.0f));
    upAt(2, Vector2f(1460.0f, 250.0f));
    step();
    EXPECT_EQ(selectedCodes(), (Codes{"w_w@0", "fl_w@2"}));
    // The outline is wiped when the fingers lift, while the selection it made remains.
    EXPECT_FALSE(drawsSomething(*box));
    EXPECT_EQ(castle(), s_twoWallsAndABoard);
}

TEST_F(InteractionModeEditTest, OneFingerPanMovesTheCameraByTheFingerOverTheZoomAndClearsTheSelection)
{
    selectMode(HUDEditingButtonDisplay::EM_Modify);
    tapAt(1, s_wallA);
    ASSERT_FALSE(selectedCodes().empty());
    // Zoomed in far enough for the view to move on both axes within the editor's bounds.
    tapToolBar("buttonZoomIn");
    // The zoom glides to its target, so enough frames must pass before the scale is read. From
    // 0.5, two steps of one and a half give 0.5 * 1.5 * 1.5 = 1.125.
    step(90);
    tapToolBar("buttonZoomIn");
    step(90);
    ASSERT_NEAR(camera().getScale().x, 1.125f, 1e-4f);
    const Vector2f cameraBefore = camera().getTargetLocation();
    // The gesture is given in stage points because the camera moves beneath the finger; a world
    // point would no longer match the same place on the screen after the first move.
    const Vector2f start = onStage(s_emptyGround);
    down(2, start);
    step();
    drag(2, start + Vector2f(-30.0f, 15.0f));
    step();
    // The world follows the finger, so the camera goes the opposite way, by the finger's path
    // divided by the zoom: 30 / 1.125 is about 26.67 to the right and 15 / 1.125 about 13.33 up.
    EXPECT_NEAR(camera().getTargetLocation().x, cameraBefore.x + 30.0f / camera().getScale().x, 1e-3f);
    EXPECT_NEAR(camera().getTargetLocation().y, cameraBefore.y - 15.0f / camera().getScale().y, 1e-3f);
    up(2, start + Vector2f(-30.0f, 15.0f));
    step();
    EXPECT_TRUE(selectedCodes().empty());
    EXPECT_EQ(castle(), s_twoWallsAndABoard);
}

// Zoom and entering ------------------------------------------------------------------------------

TEST_F(InteractionModeEditTest, ZoomButtonsStepByOneAndAHalfWithinTheLimits)
{
    struct Case
    {
        float from;
        const char* button;
        float expected;
    };
    // Steps multiply or divide by 1.5 and are then held between 0.25 and 4: 3.0 * 1.5 = 4.5
    // becomes 4, and 0.3 / 1.5 = 0.2 becomes 0.25. The other two cases stay inside the limits.
    const Case cases[] = {
        {0.5f, "buttonZoomIn", 0.75f},
        {3.0f, "buttonZoomIn", 4.0f},
        {0.3f, "buttonZoomOut", 0.25f},
        {1.5f, "buttonZoomOut", 1.0f},
    };
    for (const Case& c : cases)
    {
        // The starting ratio is set on the camera alone, so the button has to step from the
        // camera's ratio and not from one the editor remembered earlier.
        camera().setZoomRatio(c.from, false);
        tapToolBar(c.button);
        EXPECT_FLOAT_EQ(edit().getZoom(), c.expected) << c.from << " " << c.button;
        // The target is compared rather than the current scale, so there is no need to wait for
        // the glide to finish.
        EXPECT_FLOAT_EQ(camera().m_targetZoomRatio, c.expected);
    }
}

TEST_F(InteractionModeEditTest, EditorKeepsItsZoomAcrossATestAndComesBackAtTheBuildSite)
{
    EXPECT_FLOAT_EQ(edit().getZoom(), 0.5f);
    EXPECT_EQ(camera().getTargetLocation(), Vector2f(1900.0f, 270.0f));
    tapToolBar("buttonZoomIn");
    step(60);
    // Test mode takes over the camera for a while. On return the editor must restore its own zoom
    // of 0.75, not the 0.5 it started with, and aim at the same place as before.
    stage().goToTestMode();
    step(5);
    stage().goToEditMode();
    step();
    EXPECT_FLOAT_EQ(edit().getZoom(), 0.75f);
    EXPECT_FLOAT_EQ(camera().m_targetZoomRatio, 0.75f);
    EXPECT_EQ(camera().getTargetLocation(), Vector2f(1900.0f, 270.0f));
    EXPECT_EQ(castle(), s_twoWallsAndABoard);
}

TEST_F(InteractionModeEditTest, TouchesThatStartOnTheHUDNeverEditTheCastle)
{
    const std::string before = castle();
    tapToolBar("buttonModeModify");
    tapWidget("coin-display-host/coinDisplay");
    Weft::DisplayObject* toolBar = find(&hud(), "buttonDisplay");
    const Vector2f p = WeftTest::centreOnStage(*toolBar);
    down(5, p);
    // The finger leaves the tool bar and ends 300 units away from where it started. A touch
    // belongs to whatever it began on, so it must not pan, select or add anything on the way.
    drag(5, p + Vector2f(0.0f, 300.0f));
    up(5, p + Vector2f(0.0f, 300.0f));
    step();
    EXPECT_EQ(castle(), before);
    EXPECT_TRUE(selectedCodes().empty());
    EXPECT_EQ(camera().getTargetLocation(), Vector2f(1900.0f, 270.0f));
}

TEST_F(InteractionModeEditTest, TouchWithIdZeroIsNobodysFinger)
{
    const std::string before = castle();
    // In Create mode this tap would add a piece if the touch were accepted, and the stroke after
    // it would drag the left wall. Both are ignored and leave no touch behind in the editor's
    // list.
    tapAt(0, s_emptyGround);
    stroke(0, s_wallA, {s_wallA + Vector2f(50.0f, 0.0f)});
    EXPECT_EQ(castle(), before);
    EXPECT_TRUE(edit().getTouches().empty());
}

// A popup up ------------------------------------------------------------------------------------

class EditorPopupTest : public InteractionModeEditTest
{
protected:
    void tapMeta(const char* name)
    {
        // The hide-show button toggles the panel, so it is tapped only when the panel is closed;
        // otherwise the tap would close it and put the wanted button out of reach.
        if (!hud().isMetaShown())
            tapWidget("meta-host/meta/hide-show");
        ASSERT_TRUE(hud().isMetaShown());
        tapWidget(std::string("meta-host/meta/") + name);
        ASSERT_TRUE(hud().isPopupOpen()) << name;
    }
    void answer(const char* yesOrNo) { tapWidget(std::string("popupHost/popup/") + yesOrNo); }
    static Sprite& ringCanvas()
    {
        return *dynamic_cast<Sprite*>(Game::getInstance()->getLayer("EditorCanvasGizmo"));
    }
    // The ring has two parts, the handle in the HUD and the circle on a canvas layer. Either one
    // still showing counts as a ring, so putting it away means both.
    bool ringShown() { return hud().getGizmo()->m_isVisible || drawsSomething(ringCanvas()); }
    // Whether a stage point lies off the popup (on nothing, or on something else).
    bool offThePopup(const Vector2f& p)
    {
        // A point counts as on the popup when the topmost object there is the popup's host or lies
        // anywhere beneath it in the display tree.
        DisplayObject* under = stage().getObjectUnderPoint(p);
        return !under || (under != hud().getPopupHost() && !under->isDescendantOf(hud().getPopupHost(), -1));
    }
};

TEST_F(EditorPopupTest, TapOnTheSkyBehindTheNewCastleQuestionAddsNothing)
{
    ASSERT_EQ(hud().getButtonDisplay()->m_selectedMode, HUDEditingButtonDisplay::EM_Create);
    tapMeta("new");
    // Sky above the castle, and the top left corner of the screen.
    for (const Vector2f& p : {onStage(Vector2f(1500.0f, 100.0f)), Vector2f(-480.0f, -340.0f)})
    {
        ASSERT_TRUE(offThePopup(p)) << p.x << "," << p.y;
        down(1, p);
        step();
        up(1, p);
        step();
    }
    EXPECT_EQ(castle(), s_twoWallsAndABoard);
    EXPECT_FALSE(edit().getHistory().canUndo());
    EXPECT_TRUE(hud().isPopupOpen());
    // The popup itself still takes its taps.
    answer("No");
    step(10);
    EXPECT_FALSE(hud().isPopupOpen());
    EXPECT_EQ(castle(), s_twoWallsAndABoard);
    // With the question answered the editor takes touches again: the same kind of tap now adds a
    // fourth piece to the three.
    tapAt(2, s_emptyGround);
    EXPECT_EQ(pieces().getPieceCount(), 4);
}

TEST_F(EditorPopupTest, DragOfAWallBehindTheMainMenuQuestionMovesNothingAndDrawsNoRing)
{
    // Both modes are tried because each has its own way to react to a touch on a wall: Create
    // switches to Modify and drags, Modify selects and drags.
    for (HUDEditingButtonDisplay::EditingMode mode : {HUDEditingButtonDisplay::EM_Create, HUDEditingButtonDisplay::EM_Modify})
    {
        SCOPED_TRACE(mode);
        openEditor(s_twoWallsAndABoard);
        selectMode(mode);
        tapMeta("mainMenu");
        ASSERT_TRUE(offThePopup(onStage(s_wallA)));
        stroke(1, s_wallA, {s_wallA + Vector2f(-75.0f, 0.0f), s_wallA + Vector2f(-150.0f, 0.0f)});
        EXPECT_EQ(castle(), s_twoWallsAndABoard);
        EXPECT_TRUE(selectedCodes().empty());
        EXPECT_FALSE(ringShown());
        EXPECT_FALSE(edit().getHistory().canUndo());
        answer("No");
        step(10);
        EXPECT_FALSE(hud().isPopupOpen());
    }
}

TEST_F(EditorPopupTest, RingIsPutAwayWithTheHUDAndStaysAwayWhileThePopupIsUp)
{
    selectMode(HUDEditingButtonDisplay::EM_Modify);
    // The meta panel open, then everything selected (Ctrl+A): the ring is drawn beside the panel.
    tapWidget("meta-host/meta/hide-show");
    stage().selectAll();
    step();
    ASSERT_TRUE(hud().getGizmo()->m_isVisible);
    ASSERT_TRUE(drawsSomething(ringCanvas()));
    tapMeta("new");
    EXPECT_FALSE(ringShown());
    // Selecting again with the popup up draws no ring either.
    stage().selectAll();
    step();
    EXPECT_EQ(selectedCodes().size(), 3u);
    EXPECT_FALSE(ringShown());
    answer("No");
    step(10);
    // All three pieces are selected, so this tap takes the right wall out and leaves two, for
    // which the ring is shown again.
    tapAt(2, s_wallB);
    EXPECT_TRUE(hud().getGizmo()->m_isVisible);
    EXPECT_TRUE(drawsSomething(ringCanvas()));
}

// Commands and the clipboard ---------------------------------------------------------------------

TEST_F(InteractionModeEditTest, CopyWritesTheSelectedPiecesRecordsWithoutBackground)
{
    Platform::setClipboardText("as it was");
    stage().copy();
    // With nothing selected, copying leaves the clipboard's text alone instead of emptying it.
    EXPECT_EQ(Platform::getClipboardText(), "as it was");
    selectMode(HUDEditingButtonDisplay::EM_Modify);
    tapAt(1, s_board);
    tapAt(2, s_wallA);
    stage().copy();
    // Records come in the order of selection, board before wall, not in the order of their
    // indices, and there is no background number in front.
    EXPECT_EQ(Platform::getClipboardText(), "fl_w:200,298@0|w_w:150,364@0|");
}

TEST_F(InteractionModeEditTest, PasteSetsTheBackgroundAndAddsTheRecordsSelectedAsOneUndoStep)
{
    openEditor("1~");
    Platform::setClipboardText("7~w_w:150,364@0|fl_w:200,298@0|");
    stage().paste();
    EXPECT_EQ(castle(), "7~w_w:150,364@0|fl_w:200,298@0|");
    EXPECT_EQ(selectedCodes(), (Codes{"w_w@0", "fl_w@1"}));
    tapToolBar("buttonUndo");
    // The background change isn't part of the undo step: undo removes the two pieces but keeps
    // background 7, and no further step remains.
    EXPECT_EQ(castle(), "7~");
    EXPECT_FALSE(toolBarEnabled("buttonUndo"));
    tapToolBar("buttonRedo");
    EXPECT_EQ(castle(), "7~w_w:150,364@0|fl_w:200,298@0|");
}

TEST_F(InteractionModeEditTest, PasteOfTextThatIsNotWhollyGoodPastesNothing)
{
    // One character over the limit is enough for a refusal; the text is made of spaces so that its
    // length is what stands out.
    const std::string tooLong = std::string(InteractionModeEdit::kMaxClipboardTextLength + 1, ' ');
    struct Case
    {
        std::string text;
        std::string castleAfter;
    };
    // Most of these begin with a record that would be accepted alone. The castle staying unchanged
    // shows that the whole text is checked before the first piece or the background is taken.
    const Case cases[] = {
        {"w_w:0,0@0|p_t:x", s_twoWallsAndABoard},               // a malformed record
        {"w_w:0,0@0|zz:0,0@0|", s_twoWallsAndABoard},           // an unknown code
        {"w_w:0,0@0|w_w:90000,0@0|", s_twoWallsAndABoard},      // far outside the building area
        {"w_w:0,-900@0|", s_twoWallsAndABoard},                 // above it
        {"w_w:nan,0@0|", s_twoWallsAndABoard},                  // not a number
        {"20~w_w:0,0@0|", s_twoWallsAndABoard},                 // no such background
        {"-1~w_w:0,0@0|", s_twoWallsAndABoard},
        {"x~w_w:0,0@0|", s_twoWallsAndABoard},
        {tooLong, s_twoWallsAndABoard},
        {"", s_twoWallsAndABoard},
        // A good background before bad records is not taken either.
        {"3~w_w:0,0@0|p_t:x", s_twoWallsAndABoard},
        {"5~w_w:inf,0@0|", s_twoWallsAndABoard},
        {"0~w_w:0,0@0|zz:0,0@0|", s_twoWallsAndABoard},
    };
    for (const Case& c : cases)
    {
        // A fresh castle for each case gives an empty history, so a step recorded by one case
        // can't hide in the next.
        openEditor(s_twoWallsAndABoard);
        Platform::setClipboardText(c.text.c_str());
        stage().paste();
        // Messages show the first 40 characters at most, which keeps the overlong case from
        // flooding the output.
        EXPECT_EQ(castle(), c.castleAfter) << c.text.substr(0, 40);
        EXPECT_FALSE(edit().getHistory().canUndo()) << c.text.substr(0, 40);
    }
}

TEST_F(InteractionModeEditTest, RefusedPasteLeavesTheBackgroundAndLeavesNothingToUndo)
{
    // The castle text starts with its background.
    const std::string castleText = "2~w_w:150,364@0|w_s:250,364@0|";
    openEditor(castleText);
    Platform::setClipboardText("5~w_w:inf,0@0|");
    // Capturing starts just before the paste and ends when the text is fetched, so the message
    // found must come from the refused paste.
    testing::internal::CaptureStderr();
    stage().paste();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Nothing pasted."), std::string::npos);
    step();
    EXPECT_EQ(castle(), castleText);
    EXPECT_FALSE(toolBarEnabled("buttonUndo"));
    // Tapping undo in spite of the empty history must not bring in background 5 or change anything
    // else.
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), castleText);
}

TEST_F(InteractionModeEditTest, PasteStopsAtTheBudgetAndStaysOneUndoStep)
{
    openEditor(rowOfWalls(39));
    // 39 walls leave one coin for three records. The first is added at index 39 and the other two
    // are dropped. A full budget cuts the paste short, whereas a malformed record refuses it
    // altogether.
    Platform::setClipboardText("w_w:150,364@0|w_s:250,364@0|fl_w:200,298@0|");
    stage().paste();
    EXPECT_EQ(pieces().getPieceCount(), 40);
    EXPECT_EQ(piece(39).getCode(), "w_w");
    EXPECT_EQ(coinsLeft(), 0);
    EXPECT_EQ(selectedCodes(), (Codes{"w_w@39"}));
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), rowOfWalls(39));
    EXPECT_FALSE(toolBarEnabled("buttonUndo"));
}

TEST_F(InteractionModeEditTest, DeletingThreePiecesIsOneStepThatUndoesBackToTheirIndices)
{
    selectMode(HUDEditingButtonDisplay::EM_Modify);
    tapAt(1, s_board);
    tapAt(2, s_wallA);
    tapAt(3, s_wallB);
    // The selection isn't in index order. Taking a piece out shifts the indices of those behind
    // it, so undo must put the pieces back in an order that returns each to its old place.
    ASSERT_EQ(selectedCodes(), (Codes{"fl_w@2", "w_w@0", "w_s@1"}));
    EXPECT_TRUE(toolBarEnabled("buttonDelete"));
    tapToolBar("buttonDelete");
    EXPECT_EQ(castle(), "1~");
    EXPECT_EQ(coinsLeft(), 40);
    EXPECT_FALSE(toolBarEnabled("buttonDelete"));
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), s_twoWallsAndABoard);
    // Undo leaves the board alone selected, the piece picked first, not the three that were
    // selected before the deletion.
    EXPECT_EQ(selectedCodes(), (Codes{"fl_w@2"}));
    EXPECT_EQ(coinsLeft(), 37);
    tapToolBar("buttonRedo");
    EXPECT_EQ(castle(), "1~");
}

TEST_F(InteractionModeEditTest, CutCopiesThenDeletesAndPasteBringsThePiecesBackAtTheEnd)
{
    selectMode(HUDEditingButtonDisplay::EM_Modify);
    tapAt(1, s_wallA);
    stage().cut();
    EXPECT_EQ(Platform::getClipboardText(), "w_w:150,364@0|");
    EXPECT_EQ(castle(), "1~w_s:250,364@0|fl_w:200,298@0|");
    stage().paste();
    // The cut wall comes back at its old position but as the last piece, because pasting appends.
    // Cut and paste are separate steps, so two undos are needed to get the first order back.
    EXPECT_EQ(castle(), "1~w_s:250,364@0|fl_w:200,298@0|w_w:150,364@0|");
    tapToolBar("buttonUndo");
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), s_twoWallsAndABoard);
}

TEST_F(InteractionModeEditTest, SelectAllSelectsEveryPieceInSetOrder)
{
    stage().selectAll();
    EXPECT_EQ(selectedCodes(), (Codes{"w_w@0", "w_s@1", "fl_w@2"}));
    EXPECT_TRUE(toolBarEnabled("buttonSnapToFloor"));
    // Selected pieces are marked by a colour that is added to the picture, so the colour and the
    // flag have to be set together.
    EXPECT_EQ(piece(1).m_color, Color(0xFF0000FFu));
    EXPECT_TRUE(piece(1).m_doAddColor);
}

TEST_F(InteractionModeEditTest, NewChangeAfterAnUndoDiscardsTheRedo)
{
    openEditor("1~");
    tapAt(1, s_wallA);
    tapAt(2, s_wallB);
    tapToolBar("buttonUndo");
    EXPECT_TRUE(toolBarEnabled("buttonRedo"));
    EXPECT_EQ(castle(), "1~w_w:150,364@0|");
    tapAt(3, s_board);
    // The tap at the board's place adds w_w, the piece in use, since this castle has no board
    // there. It takes index 1, which the undone wall had held.
    EXPECT_EQ(castle(), "1~w_w:150,364@0|w_w:200,298@0|");
    EXPECT_FALSE(toolBarEnabled("buttonRedo"));
    // The command is called directly because the button is disabled; with the redo list emptied it
    // must do nothing.
    stage().redo();
    EXPECT_EQ(castle(), "1~w_w:150,364@0|w_w:200,298@0|");
    tapToolBar("buttonUndo");
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), "1~");
}

TEST_F(InteractionModeEditTest, EditCommandsWaitWhileAFingerIsOnTheWorld)
{
    openEditor("1~");
    tapAt(1, s_wallA);
    // In Modify mode the finger held on empty ground adds no wall of its own, so any change to the
    // castle below would come from the commands.
    selectMode(HUDEditingButtonDisplay::EM_Modify);
    Platform::setClipboardText("w_s:0,0@0|");
    downAt(2, s_emptyGround);
    step();
    stage().undo();
    stage().deleteSelection();
    stage().paste();
    stage().cut();
    stage().selectAll();
    EXPECT_EQ(castle(), "1~w_w:150,364@0|");
    upAt(2, s_emptyGround);
    step();
    // Once the finger is lifted the same command works again and takes away the wall.
    stage().undo();
    EXPECT_EQ(castle(), "1~");
}

TEST_F(InteractionModeEditTest, GizmoTurnMovesTheSelectionRoundTheOrbitCentreAsOneUndoStep)
{
    openEditor("1~w_w:150,364@0|w_w:250,364@0|");
    stage().selectAll();
    step();
    GizmoButtonRotate::Ptr gizmo = hud().getGizmo();
    ASSERT_TRUE(gizmo->m_isVisible);
    const Vector2f c = gizmo->m_orbitCenter;
    const float r = gizmo->m_orbitRadius;
    const Vector2f handle = WeftTest::centreOnStage(*gizmo);
    // From the rest angle 45 to 135 degrees (the handle takes whole degrees): a quarter turn.
    const float a = 135.5f / 180.0f * static_cast<float>(M_PI);
    const Vector2f to = onStage(c + Vector2f(r * std::cos(a), r * std::sin(a)));
    down(7, handle);
    step();
    // The halfway point lies inside the circle and not on it, so the handle must go by the angle
    // of the finger and not by its distance from the centre.
    drag(7, (handle + to) * 0.5f);
    step();
    drag(7, to);
    step();
    up(7, to);
    step();
    EXPECT_FLOAT_EQ(gizmo->m_rotationDegrees, 135.0f);
    for (int i = 0; i < 2; ++i)
    {
        const Vector2f before(1500.0f + 100.0f * static_cast<float>(i), 364.0f);
        // A quarter turn takes an offset (dx, dy) from the centre to (-dy, dx): a piece 50 to the
        // right, (50, 0), ends up 50 below, (0, 50), as y grows downwards.
        const Vector2f expected(c.x - (before.y - c.y), c.y + (before.x - c.x));
        EXPECT_NEAR(piece(i).m_position.x, expected.x, 0.05f) << i;
        EXPECT_NEAR(piece(i).m_position.y, expected.y, 0.05f) << i;
        EXPECT_NEAR(piece(i).m_rotationDegrees, 90.0f, 1e-3f) << i;
    }
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), "1~w_w:150,364@0|w_w:250,364@0|");
    EXPECT_FALSE(toolBarEnabled("buttonUndo"));
}

// Mended faults ----------------------------------------------------------------------------------

TEST_F(InteractionModeEditTest, LeavingTheEditorMidDragClosesTheDragsGroup)
{
    selectMode(HUDEditingButtonDisplay::EM_Modify);
    downAt(1, s_wallA);
    step();
    dragTo(1, s_wallA + Vector2f(0.0f, -50.0f));
    step();
    // The finger is still down here and never gets lifted, so leaving the editor has to end the
    // gesture. The move made so far is kept, 364 - 50 = 314, and stays undoable as one step.
    stage().goToTestMode();
    step();
    EXPECT_FALSE(edit().getHistory().isGrouping());
    stage().goToEditMode();
    step();
    EXPECT_EQ(castle(), "1~w_w:150,314@0|w_s:250,364@0|fl_w:200,298@0|");
    EXPECT_TRUE(toolBarEnabled("buttonUndo"));
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), s_twoWallsAndABoard);
    // The new finger starts a fresh gesture.
    tapAt(2, s_wallB);
    EXPECT_EQ(selectedCodes(), (Codes{"w_s@1"}));
}

TEST_F(InteractionModeEditTest, ChangeOfAnIndexWithoutPieceDoesNothing)
{
    InteractionModeEdit::UndoRedoMethodParameters params;
    // The castle has indices 0 to 2, so these lie just below, just past the end and far beyond it.
    // Recorded changes carry an index, and one that fits no piece must be skipped.
    for (int index : {-1, 3, 100})
    {
        params.m_pieceIndex = index;
        params.m_position = Vector2f(1700.0f, 100.0f);
        edit().doRemove(params);
        edit().applyMove(params);
        EXPECT_EQ(castle(), s_twoWallsAndABoard) << index;
    }
}

} // namespace
