// InteractionModeEdit: the change history's glue (the recorded changes, groups, undo and redo).
#include "game/editor/InteractionModeEdit.h"

#include "game/editor/InteractionModeEditSupport.h"
#include "game/world/PieceSet.h"

#include <algorithm>

namespace Gravelkeep
{

using namespace EditSupport;

InteractionModeEdit::ChangeHistory::ChangeHistory(InteractionModeEdit* owner)
    : Weft::ChangeHistory<InteractionModeEdit, UndoRedoMethodParameters>(owner)
{
}

InteractionModeEdit::ChangeHistory::~ChangeHistory() = default;

// Refuses each merge, so two recorded changes are not folded into one here; what belongs together
// is tied by a group instead, see beginOwnGroup.
bool InteractionModeEdit::ChangeHistory::canMerge(const Change&, const Change&) const
{
    return false;
}

// The buttons hold a copy of the history's state, so this has to run after each recorded change,
// undo or redo, or they keep showing the old one.
void InteractionModeEdit::updateUndoRedoButtons()
{
    if (!m_pHUD)
        return;
    if (HUDEditingButtonDisplay* bar = m_pHUD->getButtonDisplay())
    {
        if (Weft::SimpleButton* undoButton = bar->getButtonUndo())
            undoButton->setEnabled(m_history.canUndo());
        if (Weft::SimpleButton* redoButton = bar->getButtonRedo())
            redoButton->setEnabled(m_history.canRedo());
    }
}

void InteractionModeEdit::showCoins()
{
    if (m_pHUD)
        m_pHUD->setCoinsRemaining(m_maxCoins - m_coinsUsed);
}

// Captures where the piece stands now, so call it before the piece is changed. The type stays
// unset: a change that has to create the piece again must fill it in, as deleteSelection does. The
// piece must not be null.
InteractionModeEdit::UndoRedoMethodParameters InteractionModeEdit::placeOf(Piece* piece, int index) const
{
    UndoRedoMethodParameters params;
    params.m_pieceIndex = index;
    params.m_position = piece->m_position;
    params.m_rotation = piece->m_rotationDegrees;
    return params;
}

// Creates a piece from its recorded type and place, with index -1 from addPiece or the old index
// from deleteSelection's undo parameters. If no piece comes back, coins and selection stay as they
// were.
void InteractionModeEdit::doAdd(const UndoRedoMethodParameters& params)
{
    PieceSet* set = pieceSet();
    if (!set)
        return;
    const Piece::Ptr piece = set->createPiece(params.m_pieceType, params.m_position, params.m_pieceIndex, true,
                                              params.m_rotation);
    if (!piece)
        return;
    // Kept within 0 and m_maxCoins: with a maximum of 10, 9 used coins become 10, and a further
    // piece leaves the count at 10.
    m_coinsUsed = std::min(std::max(m_coinsUsed + 1, 0), m_maxCoins);
    showCoins();
    if (m_pHUD)
        if (HUDPanelMeta* meta = m_pHUD->getMetaPanel())
            meta->setEditButtonsEnabled(true);
    // Cleared first, so that the new piece ends up as the whole selection.
    clearSelection();
    selectPiece(piece.get());
}

void InteractionModeEdit::doRemove(const UndoRedoMethodParameters& params)
{
    PieceSet* set = pieceSet();
    // Only the piece at that index: a change whose piece is gone does nothing.
    if (!set || params.m_pieceIndex < 0 || params.m_pieceIndex >= set->getPieceCount())
        return;
    Piece* piece = set->m_pieces[static_cast<size_t>(params.m_pieceIndex)].get();
    removePiece(piece);
    if (m_pHUD)
        m_pHUD->placeGizmo(selectionPointers());
}

void InteractionModeEdit::removePiece(Piece* piece)
{
    // Holds the piece through the whole method: the set and the selection both let go of it below,
    // and deselectPiece still writes to it after destroyPiece.
    const Piece::Ptr held(piece);
    m_coinsUsed = m_coinsUsed < 1 ? 0 : std::min(m_coinsUsed - 1, m_maxCoins);
    showCoins();
    PieceSet* set = pieceSet();
    if (set)
        set->destroyPiece(piece);
    deselectPiece(piece);
    // Counted after destroyPiece, so removing the last piece turns the edit buttons off.
    const bool remain = set && set->getPieceCount() > 0;
    if (m_pHUD)
    {
        if (HUDPanelMeta* meta = m_pHUD->getMetaPanel())
            meta->setEditButtonsEnabled(remain);
        if (HUDEditingButtonDisplay* bar = m_pHUD->getButtonDisplay())
            if (Weft::SimpleButton* remove = bar->getButtonDelete())
                remove->setEnabled(remain);
    }
}

// Takes an absolute place, not an offset, so the same method serves a move and its reversal, and
// applying it twice ends at the same spot.
void InteractionModeEdit::applyMove(const UndoRedoMethodParameters& params)
{
    PieceSet* set = pieceSet();
    if (!set || params.m_pieceIndex < 0 || params.m_pieceIndex >= set->getPieceCount())
        return;
    Piece* piece = set->m_pieces[static_cast<size_t>(params.m_pieceIndex)].get();
    // The rigid-body setters move the body and re-index its shape, so later queries see the
    // piece where it now is although the world does not step.
    piece->setPosition(params.m_position);
    piece->setRotation(params.m_rotation);
    if (m_pHUD)
        m_pHUD->placeGizmo(selectionPointers());
}

// Returns true only if this call opened the group. Inside a group that is already open it returns
// false, and the caller's changes join that group.
bool InteractionModeEdit::beginOwnGroup()
{
    if (m_history.isGrouping())
        return false;
    m_history.beginGroup();
    return true;
}

// Closes the group only for the caller that opened it. The flag is reset, so a second call with it
// does nothing.
void InteractionModeEdit::endOwnGroup(bool& owned)
{
    if (owned)
        m_history.endGroup();
    owned = false;
}

// Ignored while a finger is down, so the pieces do not change under a running drag.
void InteractionModeEdit::undo()
{
    if (m_touches.empty())
        undoIfPossible();
}

void InteractionModeEdit::redo()
{
    if (m_touches.empty())
        redoIfPossible();
}

// Does not look at m_touches; undo() does that. The selection UI is refreshed because the change
// may have moved, added or removed selected pieces, which alters gizmo and bounds.
void InteractionModeEdit::undoIfPossible()
{
    if (!m_history.canUndo())
        return;
    m_history.undo();
    updateUndoRedoButtons();
    updateSelectionUi();
}

void InteractionModeEdit::redoIfPossible()
{
    if (!m_history.canRedo())
        return;
    m_history.redo();
    updateUndoRedoButtons();
    updateSelectionUi();
}

void InteractionModeEdit::onUndoConfirmed(Weft::Event&)
{
    if (m_pHUD)
        m_pHUD->hidePopup();
    undoIfPossible();
}

void InteractionModeEdit::onRedoConfirmed(Weft::Event&)
{
    redoIfPossible();
}

} // namespace Gravelkeep
