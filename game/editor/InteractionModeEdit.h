#pragma once
// The level editor's mode. Touches on the world create pieces (from the palette's chosen type),
// pick, drag and box-select them, or pan the camera; everything else on screen is the editor HUD,
// which gets its touches passed on. Every edit goes through three undoable changes ("add",
// "delete", "move") recorded in the change history before they are carried out; pieces are named
// in them by their index in the piece set, so the history survives a rebuild of the world from
// its level text. One coin of the budget is spent per piece.
//
// The member functions live in files by concern: InteractionModeEdit.cpp (construction, entering
// and leaving, zoom), ...Gestures.cpp (touches, the rotate gizmo), ...Selection.cpp (selection,
// picking, piece commands), ...History.cpp (the changes, undo and redo), ...Clipboard.cpp (copy,
// cut, paste), ...Snapping.cpp (snap guides, axis lock, snap down, free distance).
#include "engine/core/EventDispatcher.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"
#include "engine/display/EventTouch.h"
#include "engine/display/Sprite.h"
#include "game/editor/ChangeHistory.h"
#include "game/editor/HUDEditing.h"
#include "game/editor/HUDEditingButtonDisplay.h"
#include "game/flow/InteractionMode.h"
#include "game/world/LevelText.h"
#include "game/world/Piece.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

struct cpBody;

namespace Gravelkeep
{

class InteractionModeEdit : public InteractionMode
{
    WEFT_DECLARE_CLASS(InteractionModeEdit)
public:
    // The parameter record of every change.
    struct UndoRedoMethodParameters
    {
        std::string m_pieceType; // catalogue code; empty where the change does not need it
        int32_t m_pieceIndex = -1; // index in the piece set; -1 appends when adding
        Weft::Vector2f m_position; // game-view space
        float m_rotation = 0.0f;   // degrees
    };

    class ChangeHistory : public Weft::ChangeHistory<InteractionModeEdit, UndoRedoMethodParameters>
    {
    public:
        explicit ChangeHistory(InteractionModeEdit* owner);
        ~ChangeHistory() override;
        // Every change of the editor stays a change of its own.
        bool canMerge(const Change& earlier, const Change& later) const override;
    };

    // A touch on the world in progress: as it began and as it was last seen.
    struct TouchRecord
    {
        Weft::EventTouch m_start;
        Weft::EventTouch m_latest;
    };

    // One line a dragged box can be pulled onto.
    struct SnapGuide
    {
        int m_kind = 0;            // 0 left, 1 top, 2 right, 3 bottom edge, 4 vertical, 5 horizontal centre line
        Piece* m_pPiece = nullptr; // null for the floor
        float m_value = 0.0f;      // x for kinds 0, 2, 4; y for kinds 1, 3, 5
        Weft::Vector2f m_direction;
    };

    // "Blocked" at a distance along the search axis.
    using BlockedAt = std::function<bool(float distance)>;

    // Tests of one free-distance search beyond which it gives up with what it has.
    static constexpr int kMaxFreeDistanceTests = 200;
    // A pasted text longer than this is refused.
    static constexpr size_t kMaxClipboardTextLength = 64 * 1024;

    // Creation by class name: no stage, no HUD.
    explicit InteractionModeEdit(const std::string& name = s_defaultName);
    // The HUD "HUDEditing" as the stage's topmost child, the floor shading, the method pairs and
    // the listeners on the HUD's widgets.
    explicit InteractionModeEdit(StageGVK* owner);
    ~InteractionModeEdit() override;

    void enter() override;
    // Ends a gesture in progress (and its open group); history, zoom and coins stay.
    void exit() override;
    void onShake() override;
    void resetHistory() override;
    void onTouchBegin(Weft::EventTouch& e) override;
    void onTouchMove(Weft::EventTouch& e) override;
    void onTouchEnd(Weft::EventTouch& e) override;
    void onTouchCancelled(Weft::EventTouch& e) override;

    // The edit commands; all but copy act only while no finger is on the world.
    virtual void undo();
    virtual void redo();
    virtual void cut();
    virtual void copy();
    // The pasteboard's records, optionally after a background number and "~". The text is
    // checked as a whole first: too long, a background outside 0 to 19, a malformed record, an
    // unknown code or a place outside the editor's bounds paste nothing.
    virtual void paste();
    virtual void deleteSelection();
    virtual void selectAll();

    virtual void onTouchBeginCreate(Weft::EventTouch& e);
    virtual void onTouchMoveCreate(Weft::EventTouch& e, TouchRecord& record);
    virtual void onTouchEndCreate(Weft::EventTouch& e);
    virtual void onTouchBeginModify(Weft::EventTouch& e);
    virtual void onTouchMoveModify(Weft::EventTouch& e, TouchRecord& record);
    virtual void onTouchEndModify(Weft::EventTouch& e);

    virtual void onPieceDeleteButtonTapped(Weft::Event& event);
    virtual void onUndoConfirmed(Weft::Event& event);
    virtual void onRedoConfirmed(Weft::Event& event);
    virtual void onSnapToFloor(Weft::Event& event);
    virtual void onSnapDown(Weft::Event& event);
    virtual void onZoomIn(Weft::Event& event);
    virtual void onZoomOut(Weft::Event& event);
    virtual void onPaletteItemTapped(Weft::Event& event);
    virtual void onGizmoRotateButtonDown(Weft::EventTouch& event);
    virtual void onGizmoRotateButtonUp(Weft::EventTouch& event);
    virtual void onGizmoRotateButtonMove(Weft::Event& event);

    // The three changes, called by the history.
    void doAdd(const UndoRedoMethodParameters& params);
    // Nothing for an index that names no piece.
    void doRemove(const UndoRedoMethodParameters& params);
    void applyMove(const UndoRedoMethodParameters& params);

    // Records and carries out one "add"; null (nothing recorded) when the budget is used up or the
    // piece could not be made. The caller decides the group.
    Piece* addPiece(const std::string& type, const Weft::Vector2f& position, float rotation);
    void selectPiece(Piece* piece);
    void deselectPiece(Piece* piece);
    void toggleSelection(Piece* piece);
    void clearSelection();
    bool isSelected(const Piece* piece) const;
    void updateSelectionUi();
    // Union of the selected pieces' bounds in their parent's space; inverted infinities when empty.
    Weft::Rectanglef computeSelectionBounds() const;
    void updateUndoRedoButtons();
    void enableLoadButton();
    void undoIfPossible();
    void redoIfPossible();
    // The piece under a point of the game view's space, or null: the nearest by its long centre
    // line within 16 units, a selected one preferred unless twice as far as the nearest other.
    Piece* pickPiece(const Weft::Vector2f& point) const;
    // The clipboard text of the selection: its piece records, without a background part.
    std::string writePiecesText() const;

    // Snapping while dragging and the snap button; points in the game view's space.
    void applySnapGuides(const Weft::Vector2f& start, const Weft::Vector2f& previous, Weft::Vector2f& current);
    void applyAxisLock(const Weft::Vector2f& start, const Weft::Vector2f& previous, Weft::Vector2f& current);
    // The selection's free distance along y from its edit start positions (see the free function).
    float findFreeDistance(float tolerance, float step, bool stopIfFree);
    bool isSelectionBlocked(const std::vector<cpBody*>& ignore) const;
    void moveSelectionBy(const Weft::Vector2f& delta);
    // The free-space search (findFreeValue) along one axis, from |step| on, in the step's
    // direction: with stopIfFree, 0 when free at 0; otherwise the largest free distance before the
    // first blocked one, to within tolerance (|free - blocked|). At most kMaxFreeDistanceTests
    // tests; the signed result is the free distance found, 0 when none.
    static float findFreeDistance(float tolerance, float step, bool stopIfFree, const BlockedAt& blocked);
    // The first record the editor cannot build, or null: a code outside the catalogue (known
    // false) or a number that is not finite or lies outside the building area (known true).
    static const PieceRecord* findUnbuildableRecord(const std::vector<PieceRecord>& records, bool& known);

    HUDEditing* getHUD() const { return m_pHUD.get(); }
    Weft::Sprite* getFloor() const { return m_pFloor.get(); }
    ChangeHistory& getHistory() { return m_history; }
    const std::list<Piece::Ptr>& getSelection() const { return m_selection; }
    int getMaxCoins() const { return m_maxCoins; }
    int getCoinsUsed() const { return m_coinsUsed; }
    float getZoom() const { return m_zoom; }
    const std::vector<TouchRecord>& getTouches() const { return m_touches; }

private:
    typedef Weft::Callback<InteractionModeEdit> Handler;
    typedef Weft::Callback<InteractionModeEdit, Weft::EventTouch> TouchHandler;

    bool isOnHUD(const Weft::EventTouch& e) const;
    TouchRecord* findRecord(uint64_t touchId);
    void startDrag(const Weft::EventTouch& touch, Piece* piece);
    void updateBoxSelection(const Weft::Vector2f& corner, const Weft::Vector2f* otherCorner);
    void removePiece(Piece* piece);
    void showCoins();
    // Opens a group unless one is open; true when it opened one (and so must close it).
    bool beginOwnGroup();
    void endOwnGroup(bool& owned);
    void zoomBy(float factor);
    std::list<Piece*> selectionPointers() const;
    // Calls visit with each selected piece that is in the piece set and its index there, taken at
    // its turn, over a copy of the selection (a visit may change the selection or the set).
    void forEachSelectedPiece(const std::function<void(Piece& piece, int index)>& visit);
    Weft::Vector2f toGameView(const Weft::Vector2f& stagePoint) const;
    void clearCanvas(const char* name) const;
    UndoRedoMethodParameters placeOf(Piece* piece, int index) const;
    void drawSnapGuide(const Weft::Rectanglef& box, const SnapGuide& guide) const;
    void endGesture();

    std::vector<TouchRecord> m_touches;
    int m_maxCoins = 40;
    int m_coinsUsed = 0;
    HUDEditingButtonDisplay::EditingMode m_modeOverride = HUDEditingButtonDisplay::EM_Unknown;
    bool m_isPanning = false;
    bool m_isDragging = false;
    bool m_wasSelected = false;
    bool m_isTap = false;
    Piece::Ptr m_pDraggedPiece;
    uint64_t m_dragTouchId = 0; // meaningful only while m_isDragging
    Weft::Vector2f m_panStartCameraLocation;
    Weft::Vector2f m_panStartTouchPosition;
    bool m_isBoxSelecting = false;
    Weft::Vector2f m_boxCorner;
    Weft::Vector2f m_axisLock;
    bool m_isAxisLockEnabled = false;
    bool m_isSnapEnabled = false;
    std::list<Piece::Ptr> m_selection;
    Weft::Rectanglef m_selectionBounds;
    HUDEditing::Ptr m_pHUD;
    Weft::Sprite::Ptr m_pFloor;
    float m_lastGizmoAngle = 0.0f;
    float m_zoom = 0.0f; // 0 until the first entry
    ChangeHistory m_history;
    Handler::Ptr m_pCallbackPieceDeleteButtonTapped;
    Handler::Ptr m_pCallbackUndoConfirmed;
    Handler::Ptr m_pCallbackRedoConfirmed;
    Handler::Ptr m_pCallbackSnapToFloor;
    Handler::Ptr m_pCallbackSnapDown;
    Handler::Ptr m_pCallbackZoomIn;
    Handler::Ptr m_pCallbackZoomOut;
    Handler::Ptr m_pCallbackPaletteItemTapped;
    TouchHandler::Ptr m_pCallbackGizmoRotateButtonDown;
    TouchHandler::Ptr m_pCallbackGizmoRotateButtonUp;
    Handler::Ptr m_pCallbackGizmoRotateButtonMove;
    bool m_isGestureGroupOpen = false; // the group of a create touch or a drag is ours to close
    bool m_isGizmoGroupOpen = false;
};

} // namespace Gravelkeep
