// InteractionModeEdit: the selection, picking and the commands on pieces (add, delete, select all).
#include "game/editor/InteractionModeEdit.h"

#include "game/editor/InteractionModeEditSupport.h"
#include "game/world/Physics.h"
#include "game/world/PieceSet.h"

#include <algorithm>
#include <cmath>

namespace Gravelkeep
{

using namespace EditSupport;

namespace
{
const Weft::Color s_selectedColor(0xFF0000FFu);
const Weft::Color s_unselectedColor(0xFFFFFFFFu);

const float s_pickRadius = 16.0f;   // candidates for picking lie this close to the finger
} // namespace

// Compares addresses along the list. Null is never found, because selectPiece lets no null in.
bool InteractionModeEdit::isSelected(const Piece* piece) const
{
    for (const Piece::Ptr& selected : m_selection)
        if (selected.get() == piece)
            return true;
    return false;
}

// The one place that adds to m_selection. It refuses null and pieces already in the list, so the
// selection holds no duplicates.
void InteractionModeEdit::selectPiece(Piece* piece)
{
    if (!piece || isSelected(piece))
        return;
    m_selection.push_back(Piece::Ptr(piece));
    piece->m_color = s_selectedColor;
    piece->m_doAddColor = true;
    updateSelectionUi();
}

void InteractionModeEdit::deselectPiece(Piece* piece)
{
    if (!piece || !isSelected(piece))
        return;
    // Keeps the piece alive once the list has dropped its reference, as its colour is still
    // written below.
    const Piece::Ptr held(piece);
    m_selection.remove(held);
    piece->m_color = s_unselectedColor;
    piece->m_doAddColor = false;
    updateSelectionUi();
}

void InteractionModeEdit::toggleSelection(Piece* piece)
{
    if (isSelected(piece))
        deselectPiece(piece);
    else
        selectPiece(piece);
}

void InteractionModeEdit::clearSelection()
{
    // Colours are reset before the list is emptied, since the list is what tells which pieces were
    // tinted.
    for (const Piece::Ptr& piece : m_selection)
    {
        piece->m_color = s_unselectedColor;
        piece->m_doAddColor = false;
    }
    m_selection.clear();
    updateSelectionUi();
}

// The pointers carry no ownership: they hold only as long as something else, such as m_selection,
// keeps the pieces.
std::list<Piece*> InteractionModeEdit::selectionPointers() const
{
    std::list<Piece*> out;
    for (const Piece::Ptr& piece : m_selection)
        out.push_back(piece.get());
    return out;
}

void InteractionModeEdit::forEachSelectedPiece(const std::function<void(Piece& piece, int index)>& visit)
{
    PieceSet* set = pieceSet();
    if (!set)
        return;
    // Walks a copy, because the visitor may change m_selection: doRemove deselects the piece it is
    // given.
    const std::list<Piece::Ptr> selection = m_selection;
    for (const Piece::Ptr& piece : selection)
    {
        // Looked up just before each visit, since an earlier visit may have shifted the rest. With
        // selected pieces at 1 and 3, removing the first means the second is visited with index 2.
        // Pieces no longer in the set are skipped.
        const int index = set->indexOfPiece(piece.get());
        if (index >= 0)
            visit(*piece, index);
    }
}

void InteractionModeEdit::updateSelectionUi()
{
    if (m_pHUD)
    {
        if (m_selection.empty())
            m_pHUD->hideGizmo();
        else
            m_pHUD->showGizmo(selectionPointers());
        if (HUDEditingButtonDisplay* bar = m_pHUD->getButtonDisplay())
        {
            if (Weft::SimpleButton* snap = bar->getButtonSnapToFloor())
                snap->setEnabled(!m_selection.empty());
            if (Weft::SimpleButton* remove = bar->getButtonDelete())
                remove->setEnabled(!m_selection.empty());
        }
    }
    // Recomputed even without a HUD, because applySnapGuides builds the dragged box from these
    // bounds.
    m_selectionBounds = computeSelectionBounds();
}

// With nothing selected the result stays the inverted, infinite rectangle of emptyBounds, so a
// user of it has to test for finite values, as applySnapGuides does.
Weft::Rectanglef InteractionModeEdit::computeSelectionBounds() const
{
    Weft::Rectanglef bounds = emptyBounds();
    for (const Piece::Ptr& piece : m_selection)
        bounds = unite(bounds, boundsInParent(piece.get()));
    return bounds;
}

void InteractionModeEdit::enableLoadButton()
{
    if (m_pHUD)
        if (HUDPanelMeta* meta = m_pHUD->getMetaPanel())
            meta->setLoadEnabled(true);
}

// Measures the finger's distance to each candidate's centre line and keeps the nearest selected
// and the nearest unselected piece apart, so that the selected one can be favoured at the end.
// Returns null if no piece is near.
Piece* InteractionModeEdit::pickPiece(const Weft::Vector2f& point) const
{
    PieceSet* set = pieceSet();
    if (!set)
        return nullptr;
    std::vector<Piece::Ptr> candidates;
    set->getPiecesInRadius(point, candidates, s_pickRadius);
    Piece* nearestSelected = nullptr;
    Piece* nearestOther = nullptr;
    float selectedDistance = s_inf;
    float otherDistance = s_inf;
    for (const Piece::Ptr& candidate : candidates)
    {
        Weft::Vector2f centre;
        Weft::Vector2f size;
        float angle = 0.0f;
        candidate->getGeometry(centre, size, angle);
        // The long side of an upright size runs along the body's y axis.
        const Weft::Vector2f axis(-std::sin(angle), std::cos(angle));
        // The piece counts as a segment of this half length. With size.y 64, a finger 40 along the
        // axis and 3 beside it is clamped to 32 along, which leaves a distance of sqrt(8 * 8 + 3 *
        // 3), about 8.5.
        const float half = size.y / 2.0f;
        const float along = std::min(std::max(dot(point - centre, axis), -half), half);
        const float distance = length(point - (centre + axis * along));
        if (isSelected(candidate.get()))
        {
            if (distance < selectedDistance)
            {
                selectedDistance = distance;
                nearestSelected = candidate.get();
            }
        }
        else if (distance < otherDistance)
        {
            otherDistance = distance;
            nearestOther = candidate.get();
        }
    }
    // The selected piece's distance counts half, which makes it easier to grab again among
    // neighbours. At 10 against 6 it wins, as 5 < 6; at 14 against 6 the other piece wins, as 7 is
    // not below 6.
    if (nearestSelected && nearestOther)
        return selectedDistance / 2.0f < otherDistance ? nearestSelected : nearestOther;
    return nearestSelected ? nearestSelected : nearestOther;
}

// Adds a piece through the history, so that it can be undone. Returns null when there is no set,
// the coins are used up, the place is not finite or no piece was created.
Piece* InteractionModeEdit::addPiece(const std::string& type, const Weft::Vector2f& position, float rotation)
{
    PieceSet* set = pieceSet();
    if (!set || m_coinsUsed >= m_maxCoins || !Physics::isFinite(position) || !std::isfinite(rotation))
        return nullptr;
    UndoRedoMethodParameters doParams;
    doParams.m_pieceType = type;
    doParams.m_pieceIndex = -1;
    doParams.m_position = position;
    doParams.m_rotation = rotation;
    // Adding appends: the undo removes the piece at the index it is about to get.
    UndoRedoMethodParameters undoParams;
    // With 4 pieces in the set the new one gets index 4, which is the present count.
    undoParams.m_pieceIndex = set->getPieceCount();
    // doAdd reports no failure, so the count before and after the recorded change tells whether a
    // piece was created; a new piece is then the last one.
    const int before = set->getPieceCount();
    m_history.recordChange(&InteractionModeEdit::doAdd, doParams, undoParams, false);
    updateUndoRedoButtons();
    return set->getPieceCount() > before ? set->m_pieces.back().get() : nullptr;
}

void InteractionModeEdit::deleteSelection()
{
    if (!m_touches.empty())
        return;
    PieceSet* set = pieceSet();
    if (!set || m_selection.empty())
        return;
    // One group for the whole selection, so a single undo brings back all the deleted pieces.
    bool owned = beginOwnGroup();
    // Each piece leaves before the next index is taken, so undoing last to first puts every piece
    // back at its old index.
    forEachSelectedPiece([this](Piece& piece, int index) {
        UndoRedoMethodParameters doParams;
        doParams.m_pieceIndex = index;
        UndoRedoMethodParameters undoParams = placeOf(&piece, index);
        // placeOf leaves the type out, but undoing a removal creates the piece anew and needs it.
        undoParams.m_pieceType = piece.getCode();
        m_history.recordChange(&InteractionModeEdit::doRemove, doParams, undoParams, false);
    });
    endOwnGroup(owned);
    updateUndoRedoButtons();
}

void InteractionModeEdit::selectAll()
{
    if (!m_touches.empty())
        return;
    clearSelection();
    if (PieceSet* set = pieceSet())
    {
        // A copy holds its own references, so the loop does not depend on the set's vector while
        // the selection and its UI are updated.
        const std::vector<Piece::Ptr> pieces = set->m_pieces;
        for (const Piece::Ptr& piece : pieces)
            selectPiece(piece.get());
    }
}

void InteractionModeEdit::onPieceDeleteButtonTapped(Weft::Event&)
{
    deleteSelection();
}

} // namespace Gravelkeep
