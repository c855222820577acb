// InteractionModeEdit: touches on the game view (create, pick, drag, box select) and the rotate gizmo.
#include "game/editor/InteractionModeEdit.h"

#include "engine/display/Camera.h"
#include "engine/display/Graphics.h"
#include "game/editor/InteractionModeEditSupport.h"
#include "game/world/Game.h"
#include "game/world/PieceSet.h"

#include <algorithm>
#include <cmath>

namespace Gravelkeep
{

using namespace EditSupport;

namespace
{
// A touch either belongs to the HUD and is passed on, or is recorded in m_touches, at most two at
// a time. The first recorded touch fixes the mode in m_modeOverride, which steers begin, move and
// end until the last finger lifts. A finger on a piece drags, one on empty ground pans or creates,
// and a second finger turns a pan into a box selection. Drags and gizmo turns record many small
// moves inside one history group, opened when the gesture starts and closed when it ends.
const char* const s_selectionBoxCanvas = "EditorCanvasSelectionBox";
const char* const s_defaultPieceType = "w_w";

const Weft::Color s_selectionBoxColor(0x330000FFu);

const float s_tapDistance = 4.0f;   // a finger that moved no further is still a tap
} // namespace

// True implies that m_pHUD is set, which is why callers use the pointer right after this test
// without checking it again.
bool InteractionModeEdit::isOnHUD(const Weft::EventTouch& e) const
{
    if (!m_pHUD)
        return false;
    const Weft::DisplayObject* target = dynamic_cast<const Weft::DisplayObject*>(e.m_pTarget);
    return target && (target == m_pHUD.get() || target->isDescendantOf(m_pHUD.get(), -1));
}

// The result points into m_touches, so it must not be kept across a push_back or an erase.
InteractionModeEdit::TouchRecord* InteractionModeEdit::findRecord(uint64_t touchId)
{
    for (TouchRecord& record : m_touches)
        if (record.m_latest.m_touchId == touchId)
            return &record;
    return nullptr;
}

Weft::Vector2f InteractionModeEdit::toGameView(const Weft::Vector2f& stagePoint) const
{
    const Game* game = Game::getInstance();
    return game ? game->globalToLocal(stagePoint) : stagePoint;
}

void InteractionModeEdit::onTouchBegin(Weft::EventTouch& e)
{
    // Keeps this object alive until the handler returns, even if a call below drops the last other
    // reference. With a count of 0 none is taken, since releasing it would bring the count back to
    // 0.
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    // During a drag further fingers are ignored completely, HUD included, so nothing can change
    // the selection under the dragging finger.
    if (m_isDragging)
        return;
    // While a popup is up only the popup takes touches.
    if (m_pHUD && m_pHUD->blocksTouch(e))
        return;
    if (isOnHUD(e))
    {
        m_pHUD->onTouchBegin(e);
        return;
    }
    // Id 0 stands for no touch: such an event is nobody's finger.
    if (e.m_touchId == 0 || !m_pHUD || !Game::getInstance())
        return;
    m_pHUD->hidePanels(false);
    // A third finger gets no record; its later move and end events therefore find none and can
    // reach only the HUD.
    if (m_touches.size() >= 2)
        return;
    m_pHUD->hideGizmo();
    // Recorded before the mode handlers run, because they tell the first finger from the second by
    // the size of m_touches.
    m_touches.push_back(TouchRecord{e, e});
    m_isTap = true;

    // The button bar is read only while no mode is fixed, so a second finger follows the mode of
    // the first even if the bar has changed meanwhile.
    if (m_modeOverride == HUDEditingButtonDisplay::EM_Unknown)
        if (HUDEditingButtonDisplay* bar = m_pHUD->getButtonDisplay())
            m_modeOverride = bar->m_selectedMode;
    if (m_modeOverride == HUDEditingButtonDisplay::EM_Modify)
        onTouchBeginModify(e);
    else if (m_modeOverride == HUDEditingButtonDisplay::EM_Create)
        onTouchBeginCreate(e);
}

void InteractionModeEdit::onTouchBeginCreate(Weft::EventTouch& e)
{
    const Weft::Vector2f point = toGameView(e.m_position);
    if (m_touches.size() == 1)
    {
        // A first finger landing on an existing piece switches to modify and hands the same touch
        // over, so that piece is dragged instead of a new one being put on top of it.
        if (pickPiece(point))
        {
            m_modeOverride = HUDEditingButtonDisplay::EM_Modify;
            if (HUDEditingButtonDisplay* bar = m_pHUD->getButtonDisplay())
                bar->setSelectedMode(HUDEditingButtonDisplay::EM_Modify);
            onTouchBeginModify(e);
            return;
        }
    }
    std::string type;
    if (HUDPanelPalette::Ptr palette = m_pHUD->getPalette())
        type = palette->getSelectedType();
    if (type.empty())
        type = s_defaultPieceType;
    // Opened before the add, so that creating the piece and dragging it into place become one undo
    // step.
    bool owned = beginOwnGroup();
    Piece* piece = addPiece(type, point, 0.0f);
    if (piece)
    {
        // Passes the duty to close the group on to onTouchEnd. The call to beginOwnGroup in
        // startDrag then finds a group open and leaves this flag as it is.
        m_isGestureGroupOpen = m_isGestureGroupOpen || owned;
        m_wasSelected = false;
        startDrag(e, piece);
    }
    else
    {
        // No piece means no drag and no later end of one, so the group has to be closed here.
        endOwnGroup(owned);
    }
}

void InteractionModeEdit::onTouchBeginModify(Weft::EventTouch& e)
{
    if (m_touches.size() == 1)
    {
        if (Piece* piece = pickPiece(toGameView(e.m_position)))
        {
            // Read before selectPiece changes the answer. It later decides two things: whether a
            // tap deselects the piece, and whether a drag moves the whole selection or this piece
            // alone.
            m_wasSelected = isSelected(piece);
            if (!m_wasSelected)
                selectPiece(piece);
            // Comes after selectPiece, because startDrag stores start positions for selected
            // pieces only.
            startDrag(e, piece);
            return;
        }
        m_isDragging = false;
        m_pDraggedPiece = nullptr;
        m_wasSelected = false;
        // The camera location and the finger position are stored together as the origin from which
        // the whole pan is measured.
        m_isPanning = true;
        if (Weft::Camera* cam = camera())
            m_panStartCameraLocation = cam->getTargetLocation();
        m_panStartTouchPosition = e.m_position;
    }
    else if (m_touches.size() == 2 && !m_isDragging)
    {
        // Ending the pan here matters for the later handlers, which test m_isPanning before
        // m_isBoxSelecting.
        m_isPanning = false;
        m_isBoxSelecting = true;
        m_boxCorner = m_touches[0].m_latest.m_position;
        const Weft::Vector2f other = m_touches[1].m_latest.m_position;
        updateBoxSelection(other, nullptr);
    }
}

void InteractionModeEdit::startDrag(const Weft::EventTouch& touch, Piece* piece)
{
    m_isDragging = true;
    m_pDraggedPiece = piece;
    m_dragTouchId = touch.m_touchId;
    m_isAxisLockEnabled = true;
    m_isSnapEnabled = true;
    m_axisLock = Weft::Vector2f(0.0f, 0.0f);
    // These positions are the fixed origin of the drag: each move event adds the full offset to
    // them, not to where the piece is now.
    for (const Piece::Ptr& selected : m_selection)
        selected->m_editStartPosition = selected->m_position;
    if (beginOwnGroup())
        m_isGestureGroupOpen = true;
}

void InteractionModeEdit::onTouchMove(Weft::EventTouch& e)
{
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    TouchRecord* record = e.m_touchId != 0 ? findRecord(e.m_touchId) : nullptr;
    if (!record)
    {
        if (isOnHUD(e) && !m_pHUD->blocksTouch(e))
            m_pHUD->onTouchMove(e);
        return;
    }
    // Stored before the handlers below, which read m_latest; m_start stays untouched as the origin
    // of the gesture.
    record->m_latest = e;

    if (m_isDragging && e.m_touchId == m_dragTouchId && m_pDraggedPiece)
    {
        // Measured between the raw touch positions, before conversion to the game view. A move by
        // (3, 0) is still a tap, one by (3, 3) is about 4.2 long and starts the drag. Once
        // cleared, the flag stays so even if the finger returns.
        if (m_isTap && length(record->m_latest.m_position - record->m_start.m_position) > s_tapDistance)
            m_isTap = false;
        if (!m_isTap)
        {
            // Pressing an unselected piece adds it to the selection, which is what a tap should
            // leave behind. Only a real drag drops the others, so that they do not travel along.
            if (!m_wasSelected)
            {
                bool holdsOther = false;
                for (const Piece::Ptr& selected : m_selection)
                    holdsOther = holdsOther || selected != m_pDraggedPiece;
                if (holdsOther)
                {
                    const Piece::Ptr dragged = m_pDraggedPiece;
                    clearSelection();
                    selectPiece(dragged);
                }
            }
            const Weft::Vector2f start = toGameView(record->m_start.m_position);
            const Weft::Vector2f previous = toGameView(e.m_previousPosition);
            Weft::Vector2f current = toGameView(e.m_position);
            // Both calls may change current; the axis lock runs second and works on the point the
            // guides have already pulled.
            applySnapGuides(start, previous, current);
            applyAxisLock(start, previous, current);

            // The offset is the total since the start, so snapping and rounding do not add up over
            // events. From start x 100 to 130, a piece that began at 200 goes to 230; back at 120
            // it goes to 220.
            const Weft::Vector2f offset = current - start;
            forEachSelectedPiece([this, &offset](Piece& piece, int index) {
                UndoRedoMethodParameters target = placeOf(&piece, index);
                target.m_position = piece.m_editStartPosition + offset;
                // The second placeOf describes the piece where it stands before this step, which
                // is what undo returns it to.
                m_history.recordChange(&InteractionModeEdit::applyMove, target, placeOf(&piece, index), false);
            });
        }
    }

    if (m_modeOverride == HUDEditingButtonDisplay::EM_Modify)
        onTouchMoveModify(e, *record);
    else if (m_modeOverride == HUDEditingButtonDisplay::EM_Create)
        onTouchMoveCreate(e, *record);
}

void InteractionModeEdit::onTouchMoveCreate(Weft::EventTouch&, TouchRecord&)
{
}

void InteractionModeEdit::onTouchMoveModify(Weft::EventTouch&, TouchRecord& record)
{
    if (m_isPanning)
    {
        if (Weft::Camera* cam = camera())
        {
            const Weft::Vector2f scale = cam->getScale();
            const Weft::Vector2f moved = record.m_latest.m_position - m_panStartTouchPosition;
            // The camera moves against the finger, and the scale turns screen distance into world
            // distance: 50 to the right at scale 2 moves it 25 to the left. A zero scale is
            // skipped to avoid the division.
            if (scale.x != 0.0f && scale.y != 0.0f)
                cam->setTargetLocation(Weft::Vector2f(m_panStartCameraLocation.x - moved.x / scale.x,
                                                      m_panStartCameraLocation.y - moved.y / scale.y),
                                       false, true);
        }
    }
    else if (m_isBoxSelecting && !m_touches.empty())
    {
        const Weft::Vector2f corner = m_touches.back().m_latest.m_position;
        if (m_touches.size() == 2)
        {
            const Weft::Vector2f other = m_touches.front().m_latest.m_position;
            updateBoxSelection(corner, &other);
        }
        else
        {
            updateBoxSelection(corner, nullptr);
        }
    }
}

void InteractionModeEdit::updateBoxSelection(const Weft::Vector2f& corner, const Weft::Vector2f* otherCorner)
{
    Game* game = Game::getInstance();
    if (!game)
        return;
    const Weft::Vector2f a = game->parentToLocal(corner);
    const Weft::Vector2f b = game->parentToLocal(otherCorner ? *otherCorner : m_boxCorner);
    // Taking the minimum and maximum lets the two fingers lie in either order and still gives a
    // proper rectangle.
    const Weft::Rectanglef box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    if (Weft::Graphics* graphics = canvasGraphics(s_selectionBoxCanvas))
    {
        // Without this the boxes of earlier move events would stay visible beneath the new one.
        graphics->clear();
        graphics->beginFill(s_selectionBoxColor);
        graphics->drawRect(box);
        graphics->endFill();
    }
    PieceSet* set = pieceSet();
    if (!set)
        return;
    const std::vector<Piece::Ptr> pieces = set->m_pieces;
    // Toggles just the pieces whose state disagrees with the box. A piece the box no longer meets
    // is deselected again, and a selection made before the box is replaced, not extended.
    for (const Piece::Ptr& piece : pieces)
        if (meets(boundsInParent(piece.get()), box) != isSelected(piece.get()))
            toggleSelection(piece.get());
}

void InteractionModeEdit::onTouchEnd(Weft::EventTouch& e)
{
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    auto found = m_touches.end();
    if (e.m_touchId != 0)
        found = std::find_if(m_touches.begin(), m_touches.end(),
                             [&](const TouchRecord& r) { return r.m_latest.m_touchId == e.m_touchId; });
    if (found == m_touches.end())
    {
        if (isOnHUD(e) && !m_pHUD->blocksTouch(e))
            m_pHUD->onTouchEnd(e);
        return;
    }
    // Erased before the handlers run, so that the checks for an empty m_touches below count only
    // the fingers still down.
    m_touches.erase(found);

    // Must precede the reset of the drag state below: onTouchEndModify needs the dragged piece and
    // its touch id to recognise a tap.
    if (m_modeOverride == HUDEditingButtonDisplay::EM_Modify)
        onTouchEndModify(e);
    else if (m_modeOverride == HUDEditingButtonDisplay::EM_Create)
        onTouchEndCreate(e);

    if (m_isDragging && e.m_touchId == m_dragTouchId)
    {
        m_isDragging = false;
        m_pDraggedPiece = nullptr;
        m_dragTouchId = 0;
        if (m_isGestureGroupOpen)
            endOwnGroup(m_isGestureGroupOpen);
        updateUndoRedoButtons();
        clearCanvas(s_snapGuideCanvas);
        if (m_pHUD)
            m_pHUD->showGizmo(selectionPointers());
        m_selectionBounds = computeSelectionBounds();
    }
    else if (m_isPanning && m_touches.empty())
    {
        m_isPanning = false;
    }
    // Frees the mode, so that the next first finger reads the button bar again.
    if (m_touches.empty())
        m_modeOverride = HUDEditingButtonDisplay::EM_Unknown;
}

void InteractionModeEdit::onTouchCancelled(Weft::EventTouch& e)
{
    // A cancelled touch counts as a lifted one: moves recorded so far stay, and the group is
    // closed so that they can be undone together.
    onTouchEnd(e);
}

void InteractionModeEdit::onTouchEndCreate(Weft::EventTouch&)
{
}

void InteractionModeEdit::onTouchEndModify(Weft::EventTouch& e)
{
    if (m_isDragging && e.m_touchId == m_dragTouchId)
    {
        // Only a tap on a piece selected before the press deselects it; a newly pressed piece
        // stays selected, and so does one that was dragged.
        if (m_wasSelected && m_isTap && m_pDraggedPiece)
            deselectPiece(m_pDraggedPiece.get());
    }
    else if (m_isPanning)
    {
        // Lifting a finger that pressed empty ground clears the selection, whether or not the
        // camera moved in between.
        clearSelection();
    }
    else if (m_isBoxSelecting)
    {
        clearCanvas(s_selectionBoxCanvas);
        // Lifting either finger ends the box and keeps what it selected. The finger left neither
        // pans nor selects, but putting a second one down starts a new box.
        m_isBoxSelecting = false;
    }
}

void InteractionModeEdit::onGizmoRotateButtonDown(Weft::EventTouch& event)
{
    if (event.m_phase != Weft::EP_Capture || !m_pHUD)
        return;
    m_lastGizmoAngle = m_pHUD->getGizmo()->m_rotationDegrees;
    // Asking again while the group is ours would return false and overwrite the flag, and the
    // group would then never be closed on release.
    if (!m_isGizmoGroupOpen)
        m_isGizmoGroupOpen = beginOwnGroup();
}

void InteractionModeEdit::onGizmoRotateButtonMove(Weft::Event&)
{
    if (!m_pHUD)
        return;
    const GizmoButtonRotate::Ptr gizmo = m_pHUD->getGizmo();
    // Unlike a drag, a turn is applied in steps since the last event: gizmo angles of 10 and then
    // 25 degrees turn the pieces by 10 and then 15.
    const float delta = gizmo->m_rotationDegrees - m_lastGizmoAngle;
    const Weft::Vector2f c = gizmo->m_orbitCenter;
    forEachSelectedPiece([this, &c, delta](Piece& piece, int index) {
        const Weft::Vector2f p = piece.m_position;
        const float r = length(p - c);
        // The piece circles the orbit centre at constant distance. With the centre at (100, 100),
        // a piece at (110, 100) and a delta of 90 degrees, r is 10 and the piece lands at (100,
        // 110). A piece exactly on the centre has r 0 and only rotates.
        const float a = std::atan2(p.y - c.y, p.x - c.x) + delta / 180.0f * static_cast<float>(M_PI);
        UndoRedoMethodParameters target = placeOf(&piece, index);
        target.m_position = Weft::Vector2f(c.x + r * std::cos(a), c.y + r * std::sin(a));
        target.m_rotation = piece.m_rotationDegrees + delta;
        m_history.recordChange(&InteractionModeEdit::applyMove, target, placeOf(&piece, index), false);
    });
    m_selectionBounds = computeSelectionBounds();
    // Updated after the loop; otherwise the next event would apply this part of the turn a second
    // time.
    m_lastGizmoAngle = gizmo->m_rotationDegrees;
}

void InteractionModeEdit::onGizmoRotateButtonUp(Weft::EventTouch&)
{
    // A release without a group of our own closes nothing, so a group opened elsewhere stays open.
    if (m_isGizmoGroupOpen)
    {
        endOwnGroup(m_isGizmoGroupOpen);
        updateUndoRedoButtons();
    }
}

} // namespace Gravelkeep
