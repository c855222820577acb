// InteractionModeEdit: copy, cut and paste as level text, and the checks of pasted records.
#include "game/editor/InteractionModeEdit.h"

#include "engine/core/Platform.h"
#include "game/data/Tuning.h"
#include "game/editor/InteractionModeEditSupport.h"
#include "game/world/LevelText.h"
#include "game/world/PieceSet.h"
#include "game/world/World.h"

#include <cmath>
#include <iostream>

namespace Gravelkeep
{

using namespace EditSupport;

// The selection leaves the editor as text and comes back through addPiece, the same call a create
// touch uses, so pasted pieces cost coins and can be undone. Cutting is a copy followed by a
// delete. Pasting runs in two halves: reading and checking, where each refusal returns with
// nothing changed, then applying background and pieces and leaving the new pieces as the
// selection.
std::string InteractionModeEdit::writePiecesText() const
{
    std::vector<PieceRecord> records;
    for (const Piece::Ptr& piece : m_selection)
        records.push_back(PieceSet::recordOf(*piece));
    return writePieceRecords(records);
}

void InteractionModeEdit::copy()
{
    // With nothing selected the clipboard keeps its earlier text instead of being overwritten by
    // an empty one.
    if (m_selection.empty())
        return;
    Weft::Platform::setClipboardText(writePiecesText().c_str());
}

void InteractionModeEdit::cut()
{
    // Tested ahead of copy, so that a refused cut leaves the clipboard untouched.
    if (!m_touches.empty())
        return;
    // The copy has to come first, because it reads the selection that the next call deletes.
    copy();
    deleteSelection();
}

void InteractionModeEdit::paste()
{
    if (!m_touches.empty())
        return;
    World* world = World::getInstance();
    PieceSet* set = pieceSet();
    if (!world || !set)
        return;
    const std::string text = Weft::Platform::getClipboardText();
    if (text.size() > kMaxClipboardTextLength)
    {
        std::cerr << "WARNING: InteractionModeEdit: the pasted text is longer than " << kMaxClipboardTextLength
                  << " characters. Nothing pasted." << std::endl;
        return;
    }
    // The whole text is checked before anything changes: a refused paste leaves the background
    // and the castle as they were.
    LevelTextContent content;
    const LevelTextRead read = readLevelText(text, BackgroundRule::Strict, content);
    if (read == LevelTextRead::BadBackground)
    {
        std::cerr << "WARNING: InteractionModeEdit: the pasted text has no background from 0 to "
                  << kBackgroundCount - 1 << " before its '~'. Nothing pasted." << std::endl;
        return;
    }
    // A background and "~" alone hold no piece to paste either.
    if (read == LevelTextRead::BadRecords || content.m_records.empty())
    {
        std::cerr << "WARNING: InteractionModeEdit: the pasted text holds a malformed piece record. Nothing pasted."
                  << std::endl;
        return;
    }
    const std::vector<PieceRecord>& records = content.m_records;
    // Every record is checked before the first is added: one bad record pastes nothing.
    bool known = false;
    if (const PieceRecord* bad = findUnbuildableRecord(records, known))
    {
        std::cerr << "WARNING: InteractionModeEdit: the pasted piece '" << bad->m_code
                  << (known ? "' lies outside the building area" : "' is no piece of the catalogue")
                  << ". Nothing pasted." << std::endl;
        return;
    }

    // A background that passed the strict read lies between 0 and 19, so narrowing it to int8_t
    // keeps its value.
    if (content.m_hasBackground)
        world->setBackground(static_cast<int8_t>(content.m_background));
    // New pieces are appended, so this count marks where they begin: with 7 pieces before and 3
    // pasted, indexes 7 to 9 are selected at the end.
    const int first = set->getPieceCount();
    // One group around all the adds lets a single undo take back the whole paste.
    bool owned = beginOwnGroup();
    // addPiece returns null once the coins are used up, and the loop goes on regardless: with 2
    // coins left, 5 records give 2 pieces.
    for (const PieceRecord& record : records)
        addPiece(record.m_code, Weft::Vector2f(record.m_x, record.m_y), record.m_angle);
    endOwnGroup(owned);
    updateUndoRedoButtons();
    clearSelection();
    const std::vector<Piece::Ptr> pieces = set->m_pieces;
    for (size_t i = static_cast<size_t>(first); i < pieces.size(); ++i)
        selectPiece(pieces[i].get());
}

// The pointer returned points into records and is valid only as long as that vector is. The value
// of known belongs to the record returned, so it means something only when the result is not null.
// The bounds themselves count as inside; the angle has no range and only has to be finite.
const PieceRecord* InteractionModeEdit::findUnbuildableRecord(const std::vector<PieceRecord>& records, bool& known)
{
    const std::map<std::string, PieceType>& catalogue = PieceSet::getCatalogue();
    const Weft::Rectanglef bounds =
        tuningRect(Tuning::m_EDITOR_CAMERA_BOUNDS, Weft::Rectanglef(-240.0f, -575.0f, 4280.0f, 700.0f));
    for (const PieceRecord& record : records)
    {
        known = catalogue.find(record.m_code) != catalogue.end();
        const bool inside = std::isfinite(record.m_x) && std::isfinite(record.m_y) && std::isfinite(record.m_angle) &&
                            record.m_x >= bounds.minX && record.m_x <= bounds.maxX && record.m_y >= bounds.minY &&
                            record.m_y <= bounds.maxY;
        if (!known || !inside)
            return &record;
    }
    return nullptr;
}

} // namespace Gravelkeep
