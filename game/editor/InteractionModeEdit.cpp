#include "game/editor/InteractionModeEdit.h"

#include "engine/core/Platform.h"
#include "engine/core/Property.h"
#include "engine/display/Camera.h"
#include "engine/display/Graphics.h"
#include "game/data/Tuning.h"
#include "game/flow/StageGVK.h"
#include "game/world/BodyTag.h"
#include "game/world/FreeSearch.h"
#include "game/world/Game.h"
#include "game/world/LevelText.h"
#include "game/world/Physics.h"
#include "game/world/PieceSet.h"
#include "game/world/World.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

namespace Gravelkeep
{

namespace
{
const char* const s_hudName = "HUDEditing";
const char* const s_floorName = "floor";
const char* const s_floorLayer = "EditorFloor";
const char* const s_selectionBoxCanvas = "EditorCanvasSelectionBox";
const char* const s_snapGuideCanvas = "EditorCanvasSnapGuides";
const char* const s_defaultPieceType = "w_w";

const Weft::Color s_floorColor(0x99777777u);
const Weft::Color s_selectedColor(0xFF0000FFu);
const Weft::Color s_unselectedColor(0xFFFFFFFFu);
const Weft::Color s_selectionBoxColor(0x330000FFu);
const Weft::Color s_snapGuideColor(0xCC555555u);

const float s_tapDistance = 4.0f;   // a finger that moved no further is still a tap
const float s_pickRadius = 16.0f;   // candidates for picking lie this close to the finger
const float s_zoomStep = 1.5f;      // one press of a zoom button
const float s_editZoom = 0.5f;      // at the first entry
const float s_cameraZoomEasing = 0.1f;
const float s_cameraLocationY = 270.0f;
const float s_cameraLocationRightOfSite = 400.0f;
const float s_epsilon = 1.1920929e-7f;
const float s_snapCatchDistance = 8.0f;  // a guide this close catches the dragged box
const float s_sideBySideGap = 2.0f;      // pieces snapped side by side stand this far apart
const float s_stackedOverlap = 0.3f;     // pieces snapped onto each other sink this far in
const float s_axisLockDistance = 8.0f;   // the finger chooses an axis once this far along it
const float s_axisLockRelease = 0.98f;   // cosine below which the lock lets go
const float s_snapGuideOverhang = 60.0f; // a drawn guide runs this far past what it joins
const float s_snapDownTolerance = 0.01f;
const float s_snapDownStep = 16.0f;

const float s_inf = std::numeric_limits<float>::infinity();

Weft::Rectanglef emptyBounds()
{
    return Weft::Rectanglef(s_inf, s_inf, -s_inf, -s_inf);
}

float length(const Weft::Vector2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float dot(const Weft::Vector2f& a, const Weft::Vector2f& b)
{
    return a.x * b.x + a.y * b.y;
}

bool meets(const Weft::Rectanglef& a, const Weft::Rectanglef& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

Weft::Rectanglef unite(const Weft::Rectanglef& a, const Weft::Rectanglef& b)
{
    return Weft::Rectanglef(std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
                            std::max(a.maxY, b.maxY));
}

Weft::Rectanglef boundsInParent(Piece* piece)
{
    return piece->localBoundsToParent(piece->getBounds());
}

PieceSet* pieceSet()
{
    World* world = World::getInstance();
    return world ? world->getPieceSet() : nullptr;
}

Weft::Camera* camera()
{
    Game* game = Game::getInstance();
    return game ? game->getCamera() : nullptr;
}

Weft::Graphics* canvasGraphics(const char* name)
{
    Game* game = Game::getInstance();
    Weft::Sprite* canvas = game ? dynamic_cast<Weft::Sprite*>(game->getLayer(name)) : nullptr;
    return canvas ? canvas->getGraphics() : nullptr;
}

} // namespace

// The history ----------------------------------------------------------------------------------

InteractionModeEdit::ChangeHistory::ChangeHistory(InteractionModeEdit* owner)
    : Weft::ChangeHistory<InteractionModeEdit, UndoRedoMethodParameters>(owner)
{
}

InteractionModeEdit::ChangeHistory::~ChangeHistory() = default;

bool InteractionModeEdit::ChangeHistory::canMerge(const Change&, const Change&) const
{
    return false;
}

// Construction ---------------------------------------------------------------------------------

WEFT_CLASS(InteractionModeEdit, InteractionMode)
void InteractionModeEdit::bindClass(Weft::ClassInfo&)
{
}

InteractionModeEdit::InteractionModeEdit(const std::string&)
    : InteractionMode(nullptr), m_selectionBounds(emptyBounds()), m_history(this)
{
}

InteractionModeEdit::InteractionModeEdit(StageGVK* owner)
    : InteractionMode(owner), m_maxCoins(tuningInt(Tuning::m_UI_EDITOR_MAX_COINS, 40)),
      m_selectionBounds(emptyBounds()), m_history(this)
{
    m_touches.reserve(2);

    m_pHUD = new HUDEditing(s_hudName);
    m_pHUD->init();
    if (owner)
        owner->addChild(m_pHUD);

    m_pFloor = new Weft::Sprite(s_floorName);
    m_pFloor->m_isTouchEnabled = false;
    if (Weft::Graphics* graphics = m_pFloor->getGraphics())
    {
        const World* world = World::getInstance();
        const Weft::Rectanglef ground =
            world ? world->getGroundRect() : Weft::Rectanglef(0.0f, 425.0f, 5000.0f, 445.0f);
        graphics->lineStyle();
        graphics->beginFill(s_floorColor);
        graphics->drawRect(ground);
        graphics->endFill();
    }

    m_pCallbackPieceDeleteButtonTapped =
        new Handler("onPieceDeleteButtonTapped", this, &InteractionModeEdit::onPieceDeleteButtonTapped);
    m_pCallbackUndoConfirmed = new Handler("onUndoConfirmed", this, &InteractionModeEdit::onUndoConfirmed);
    m_pCallbackRedoConfirmed = new Handler("onRedoConfirmed", this, &InteractionModeEdit::onRedoConfirmed);
    m_pCallbackSnapToFloor = new Handler("onSnapToFloor", this, &InteractionModeEdit::onSnapToFloor);
    m_pCallbackSnapDown = new Handler("onSnapDown", this, &InteractionModeEdit::onSnapDown);
    m_pCallbackZoomIn = new Handler("onZoomIn", this, &InteractionModeEdit::onZoomIn);
    m_pCallbackZoomOut = new Handler("onZoomOut", this, &InteractionModeEdit::onZoomOut);
    m_pCallbackPaletteItemTapped =
        new Handler("onPaletteItemTapped", this, &InteractionModeEdit::onPaletteItemTapped);
    m_pCallbackGizmoRotateButtonDown =
        new TouchHandler("onGizmoRotateButtonDown", this, &InteractionModeEdit::onGizmoRotateButtonDown);
    m_pCallbackGizmoRotateButtonUp =
        new TouchHandler("onGizmoRotateButtonUp", this, &InteractionModeEdit::onGizmoRotateButtonUp);
    m_pCallbackGizmoRotateButtonMove =
        new Handler("onGizmoRotateButtonMove", this, &InteractionModeEdit::onGizmoRotateButtonMove);

    m_history.registerMethod(&InteractionModeEdit::doAdd, &InteractionModeEdit::doRemove, "add");
    m_history.registerMethod(&InteractionModeEdit::doRemove, &InteractionModeEdit::doAdd, "delete");
    m_history.registerMethod(&InteractionModeEdit::applyMove, &InteractionModeEdit::applyMove, "move");

    if (HUDEditingButtonDisplay* bar = m_pHUD->getButtonDisplay())
    {
        const struct
        {
            Weft::SimpleButton* button;
            Handler* handler;
        } buttons[] = {
            {bar->getButtonDelete(), m_pCallbackPieceDeleteButtonTapped.get()},
            {bar->getButtonUndo(), m_pCallbackUndoConfirmed.get()},
            {bar->getButtonRedo(), m_pCallbackRedoConfirmed.get()},
            {bar->getButtonSnapToFloor(), m_pCallbackSnapDown.get()},
            {bar->getButtonZoomIn(), m_pCallbackZoomIn.get()},
            {bar->getButtonZoomOut(), m_pCallbackZoomOut.get()},
        };
        for (const auto& entry : buttons)
            if (entry.button)
                entry.button->addEventListener(Weft::Event::Tapped, entry.handler, false);
    }
    if (HUDPanelPalette::Ptr palette = m_pHUD->getPalette())
        palette->addEventListener(Weft::Event::Tapped, m_pCallbackPaletteItemTapped, false);
    if (GizmoButtonRotate::Ptr gizmo = m_pHUD->getGizmo())
    {
        gizmo->addEventListener(Weft::Event::TouchBegin, m_pCallbackGizmoRotateButtonDown, false);
        gizmo->addEventListener(Weft::Event::TouchEnd, m_pCallbackGizmoRotateButtonUp, false);
        gizmo->addEventListener(GizmoButtonRotate::s_eventUpdated, m_pCallbackGizmoRotateButtonMove, false);
    }
    m_pHUD->hideGizmo();
    m_pHUD->setCoinCount(m_maxCoins);
}

InteractionModeEdit::~InteractionModeEdit()
{
    // The history calls back into this mode; it must hold nothing when the members go.
    m_history.clear();
}

// Entering and leaving -------------------------------------------------------------------------

void InteractionModeEdit::enter()
{
    updateUndoRedoButtons();
    World* world = World::getInstance();
    if (world)
        world->m_isPaused = true;
    if (m_pHUD)
        m_pHUD->setShown(true, false, true);

    PieceSet* set = pieceSet();
    const int pieceCount = set ? set->getPieceCount() : 0;
    if (m_pHUD)
        if (HUDPanelMeta* meta = m_pHUD->getMetaPanel())
        {
            meta->setEditButtonsEnabled(pieceCount > 0);
            meta->setLoadEnabled(m_pStage && m_pStage->countUsedUserLevelSlots() > 0);
        }
    if (world)
        world->setEditMode(true);

    m_selection.clear();
    m_isDragging = false;
    m_dragTouchId = 0;
    m_coinsUsed = 0;
    showCoins();

    if (Game* game = Game::getInstance())
        if (Weft::DisplayObjectContainer* layer = game->getLayer(s_floorLayer))
            layer->addChild(m_pFloor);

    for (int i = 0; i < pieceCount; ++i)
    {
        m_coinsUsed = std::min(std::max(m_coinsUsed + 1, 0), m_maxCoins);
        showCoins();
    }

    if (Weft::Camera* cam = camera())
    {
        if (!(m_zoom > 0.0f))
            m_zoom = s_editZoom;
        cam->setZoomRatio(m_zoom, true);
        cam->m_zoomLerpAlpha = s_cameraZoomEasing;
        const float siteX = world ? world->getBuildSiteX() : 1500.0f;
        cam->setTargetLocation(Weft::Vector2f(siteX + s_cameraLocationRightOfSite, s_cameraLocationY), false,
                               false);
        cam->m_rectBounds =
            tuningRect(Tuning::m_EDITOR_CAMERA_BOUNDS, Weft::Rectanglef(-240.0f, -575.0f, 4280.0f, 700.0f));
        cam->m_minZoomRatio = tuningFloat(Tuning::m_EDITOR_CAMERA_MIN_ZOOM_RATIO, 0.25f);
        cam->m_maxZoomRatio = tuningFloat(Tuning::m_EDITOR_CAMERA_MAX_ZOOM_RATIO, 4.0f);
    }
    updateSelectionUi();
}

void InteractionModeEdit::exit()
{
    if (World* world = World::getInstance())
        world->setEditMode(false);
    // The pieces are not recoloured: the game view is rebuilt before any further use.
    m_selection.clear();
    endGesture();
    if (m_isGizmoGroupOpen)
        endOwnGroup(m_isGizmoGroupOpen);
    updateUndoRedoButtons();
    if (m_pHUD)
    {
        m_pHUD->hideGizmo();
        m_pHUD->setShown(false, false, true);
    }
    if (m_pFloor)
        if (Weft::DisplayObjectContainer* parent = m_pFloor->getParent())
            parent->removeChild(m_pFloor);
}

void InteractionModeEdit::endGesture()
{
    // An open drag or create group is closed with what it holds: its changes are carried out.
    if (m_isGestureGroupOpen)
        endOwnGroup(m_isGestureGroupOpen);
    m_touches.clear();
    m_isDragging = false;
    m_pDraggedPiece = nullptr;
    m_dragTouchId = 0;
    m_isPanning = false;
    m_isBoxSelecting = false;
    m_isTap = false;
    m_modeOverride = HUDEditingButtonDisplay::EM_Unknown;
}

void InteractionModeEdit::onShake()
{
}

void InteractionModeEdit::resetHistory()
{
    m_history.clear();
    m_isGestureGroupOpen = false;
    m_isGizmoGroupOpen = false;
    updateUndoRedoButtons();
    PieceSet* set = pieceSet();
    if (m_pHUD)
    {
        if (HUDPanelMeta* meta = m_pHUD->getMetaPanel())
            meta->setEditButtonsEnabled(set && set->getPieceCount() > 0);
        if (HUDEditingButtonDisplay* bar = m_pHUD->getButtonDisplay())
        {
            if (Weft::SimpleButton* snap = bar->getButtonSnapToFloor())
                snap->setEnabled(!m_selection.empty());
            if (Weft::SimpleButton* remove = bar->getButtonDelete())
                remove->setEnabled(!m_selection.empty());
        }
    }
}

// Touches --------------------------------------------------------------------------------------

bool InteractionModeEdit::isOnHUD(const Weft::EventTouch& e) const
{
    if (!m_pHUD)
        return false;
    const Weft::DisplayObject* target = dynamic_cast<const Weft::DisplayObject*>(e.m_pTarget);
    return target && (target == m_pHUD.get() || target->isDescendantOf(m_pHUD.get(), -1));
}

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
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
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
    if (m_touches.size() >= 2)
        return;
    m_pHUD->hideGizmo();
    m_touches.push_back(TouchRecord{e, e});
    m_isTap = true;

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
    bool owned = beginOwnGroup();
    Piece* piece = addPiece(type, point, 0.0f);
    if (piece)
    {
        m_isGestureGroupOpen = m_isGestureGroupOpen || owned;
        m_wasSelected = false;
        startDrag(e, piece);
    }
    else
    {
        endOwnGroup(owned);
    }
}

void InteractionModeEdit::onTouchBeginModify(Weft::EventTouch& e)
{
    if (m_touches.size() == 1)
    {
        if (Piece* piece = pickPiece(toGameView(e.m_position)))
        {
            m_wasSelected = isSelected(piece);
            if (!m_wasSelected)
                selectPiece(piece);
            startDrag(e, piece);
            return;
        }
        m_isDragging = false;
        m_pDraggedPiece = nullptr;
        m_wasSelected = false;
        m_isPanning = true;
        if (Weft::Camera* cam = camera())
            m_panStartCameraLocation = cam->getTargetLocation();
        m_panStartTouchPosition = e.m_position;
    }
    else if (m_touches.size() == 2 && !m_isDragging)
    {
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
    record->m_latest = e;

    if (m_isDragging && e.m_touchId == m_dragTouchId && m_pDraggedPiece)
    {
        if (m_isTap && length(record->m_latest.m_position - record->m_start.m_position) > s_tapDistance)
            m_isTap = false;
        if (!m_isTap)
        {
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
            applySnapGuides(start, previous, current);
            applyAxisLock(start, previous, current);

            PieceSet* set = pieceSet();
            const std::list<Piece::Ptr> selection = m_selection;
            for (const Piece::Ptr& piece : selection)
            {
                const int index = set ? set->indexOfPiece(piece.get()) : -1;
                if (index < 0)
                    continue;
                UndoRedoMethodParameters target = placeOf(piece.get(), index);
                target.m_position = piece->m_editStartPosition + (current - start);
                m_history.recordChange(&InteractionModeEdit::applyMove, target, placeOf(piece.get(), index),
                                       false);
            }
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
    const Weft::Rectanglef box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    if (Weft::Graphics* graphics = canvasGraphics(s_selectionBoxCanvas))
    {
        graphics->clear();
        graphics->beginFill(s_selectionBoxColor);
        graphics->drawRect(box);
        graphics->endFill();
    }
    PieceSet* set = pieceSet();
    if (!set)
        return;
    const std::vector<Piece::Ptr> pieces = set->m_pieces;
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
    m_touches.erase(found);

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
    if (m_touches.empty())
        m_modeOverride = HUDEditingButtonDisplay::EM_Unknown;
}

void InteractionModeEdit::onTouchCancelled(Weft::EventTouch& e)
{
    onTouchEnd(e);
}

void InteractionModeEdit::onTouchEndCreate(Weft::EventTouch&)
{
}

void InteractionModeEdit::onTouchEndModify(Weft::EventTouch& e)
{
    if (m_isDragging && e.m_touchId == m_dragTouchId)
    {
        if (m_wasSelected && m_isTap && m_pDraggedPiece)
            deselectPiece(m_pDraggedPiece.get());
    }
    else if (m_isPanning)
    {
        clearSelection();
    }
    else if (m_isBoxSelecting)
    {
        clearCanvas(s_selectionBoxCanvas);
        m_isBoxSelecting = false;
    }
}

// Selection ------------------------------------------------------------------------------------

bool InteractionModeEdit::isSelected(const Piece* piece) const
{
    for (const Piece::Ptr& selected : m_selection)
        if (selected.get() == piece)
            return true;
    return false;
}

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
    for (const Piece::Ptr& piece : m_selection)
    {
        piece->m_color = s_unselectedColor;
        piece->m_doAddColor = false;
    }
    m_selection.clear();
    updateSelectionUi();
}

std::list<Piece*> InteractionModeEdit::selectionPointers() const
{
    std::list<Piece*> out;
    for (const Piece::Ptr& piece : m_selection)
        out.push_back(piece.get());
    return out;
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
    m_selectionBounds = computeSelectionBounds();
}

Weft::Rectanglef InteractionModeEdit::computeSelectionBounds() const
{
    Weft::Rectanglef bounds = emptyBounds();
    for (const Piece::Ptr& piece : m_selection)
        bounds = unite(bounds, boundsInParent(piece.get()));
    return bounds;
}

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

void InteractionModeEdit::enableLoadButton()
{
    if (m_pHUD)
        if (HUDPanelMeta* meta = m_pHUD->getMetaPanel())
            meta->setLoadEnabled(true);
}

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
    if (nearestSelected && nearestOther)
        return selectedDistance / 2.0f < otherDistance ? nearestSelected : nearestOther;
    return nearestSelected ? nearestSelected : nearestOther;
}

// The changes ----------------------------------------------------------------------------------

void InteractionModeEdit::showCoins()
{
    if (m_pHUD)
        m_pHUD->setCoinsRemaining(m_maxCoins - m_coinsUsed);
}

InteractionModeEdit::UndoRedoMethodParameters InteractionModeEdit::placeOf(Piece* piece, int index) const
{
    UndoRedoMethodParameters params;
    params.m_pieceIndex = index;
    params.m_position = piece->m_position;
    params.m_rotation = piece->m_rotationDegrees;
    return params;
}

void InteractionModeEdit::doAdd(const UndoRedoMethodParameters& params)
{
    PieceSet* set = pieceSet();
    if (!set)
        return;
    const Piece::Ptr piece = set->createPiece(params.m_pieceType, params.m_position, params.m_pieceIndex, true,
                                              params.m_rotation);
    if (!piece)
        return;
    m_coinsUsed = std::min(std::max(m_coinsUsed + 1, 0), m_maxCoins);
    showCoins();
    if (m_pHUD)
        if (HUDPanelMeta* meta = m_pHUD->getMetaPanel())
            meta->setEditButtonsEnabled(true);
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
    const Piece::Ptr held(piece);
    m_coinsUsed = m_coinsUsed < 1 ? 0 : std::min(m_coinsUsed - 1, m_maxCoins);
    showCoins();
    PieceSet* set = pieceSet();
    if (set)
        set->destroyPiece(piece);
    deselectPiece(piece);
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

// Commands -------------------------------------------------------------------------------------

bool InteractionModeEdit::beginOwnGroup()
{
    if (m_history.isGrouping())
        return false;
    m_history.beginGroup();
    return true;
}

void InteractionModeEdit::endOwnGroup(bool& owned)
{
    if (owned)
        m_history.endGroup();
    owned = false;
}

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
    undoParams.m_pieceIndex = set->getPieceCount();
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
    const std::list<Piece::Ptr> selection = m_selection;
    bool owned = beginOwnGroup();
    for (const Piece::Ptr& piece : selection)
    {
        // Each piece leaves before the next index is taken, so undoing last to first puts every
        // piece back at its old index.
        const int index = set->indexOfPiece(piece.get());
        if (index < 0)
            continue;
        UndoRedoMethodParameters doParams;
        doParams.m_pieceIndex = index;
        UndoRedoMethodParameters undoParams = placeOf(piece.get(), index);
        undoParams.m_pieceType = piece->getCode();
        m_history.recordChange(&InteractionModeEdit::doRemove, doParams, undoParams, false);
    }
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
        const std::vector<Piece::Ptr> pieces = set->m_pieces;
        for (const Piece::Ptr& piece : pieces)
            selectPiece(piece.get());
    }
}

std::string InteractionModeEdit::writePiecesText() const
{
    std::vector<PieceRecord> records;
    for (const Piece::Ptr& piece : m_selection)
        records.push_back(PieceSet::recordOf(*piece));
    return writePieceRecords(records);
}

void InteractionModeEdit::copy()
{
    if (m_selection.empty())
        return;
    Weft::Platform::setClipboardText(writePiecesText().c_str());
}

void InteractionModeEdit::cut()
{
    if (!m_touches.empty())
        return;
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

    if (content.m_hasBackground)
        world->setBackground(static_cast<int8_t>(content.m_background));
    const int first = set->getPieceCount();
    bool owned = beginOwnGroup();
    for (const PieceRecord& record : records)
        addPiece(record.m_code, Weft::Vector2f(record.m_x, record.m_y), record.m_angle);
    endOwnGroup(owned);
    updateUndoRedoButtons();
    clearSelection();
    const std::vector<Piece::Ptr> pieces = set->m_pieces;
    for (size_t i = static_cast<size_t>(first); i < pieces.size(); ++i)
        selectPiece(pieces[i].get());
}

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

void InteractionModeEdit::onPieceDeleteButtonTapped(Weft::Event&)
{
    deleteSelection();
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

void InteractionModeEdit::zoomBy(float factor)
{
    Weft::Camera* cam = camera();
    if (!cam)
        return;
    const float minZoom = tuningFloat(Tuning::m_EDITOR_CAMERA_MIN_ZOOM_RATIO, 0.25f);
    const float maxZoom = tuningFloat(Tuning::m_EDITOR_CAMERA_MAX_ZOOM_RATIO, 4.0f);
    m_zoom = std::min(std::max(cam->m_zoomRatio * factor, minZoom), maxZoom);
    cam->setZoomRatio(m_zoom, true);
    if (m_pHUD)
        m_pHUD->hideGizmo();
}

void InteractionModeEdit::onZoomIn(Weft::Event&)
{
    zoomBy(s_zoomStep);
}

void InteractionModeEdit::onZoomOut(Weft::Event&)
{
    zoomBy(1.0f / s_zoomStep);
}

void InteractionModeEdit::onPaletteItemTapped(Weft::Event&)
{
    if (m_pHUD)
        if (HUDEditingButtonDisplay* bar = m_pHUD->getButtonDisplay())
            bar->setSelectedMode(HUDEditingButtonDisplay::EM_Create);
}

void InteractionModeEdit::onGizmoRotateButtonDown(Weft::EventTouch& event)
{
    if (event.m_phase != Weft::EP_Capture || !m_pHUD)
        return;
    m_lastGizmoAngle = m_pHUD->getGizmo()->m_rotationDegrees;
    if (!m_isGizmoGroupOpen)
        m_isGizmoGroupOpen = beginOwnGroup();
}

void InteractionModeEdit::onGizmoRotateButtonMove(Weft::Event&)
{
    if (!m_pHUD)
        return;
    const GizmoButtonRotate::Ptr gizmo = m_pHUD->getGizmo();
    const float delta = gizmo->m_rotationDegrees - m_lastGizmoAngle;
    const Weft::Vector2f c = gizmo->m_orbitCenter;
    PieceSet* set = pieceSet();
    const std::list<Piece::Ptr> selection = m_selection;
    for (const Piece::Ptr& piece : selection)
    {
        const int index = set ? set->indexOfPiece(piece.get()) : -1;
        if (index < 0)
            continue;
        const Weft::Vector2f p = piece->m_position;
        const float r = length(p - c);
        const float a = std::atan2(p.y - c.y, p.x - c.x) + delta / 180.0f * static_cast<float>(M_PI);
        UndoRedoMethodParameters target = placeOf(piece.get(), index);
        target.m_position = Weft::Vector2f(c.x + r * std::cos(a), c.y + r * std::sin(a));
        target.m_rotation = piece->m_rotationDegrees + delta;
        m_history.recordChange(&InteractionModeEdit::applyMove, target, placeOf(piece.get(), index), false);
    }
    m_selectionBounds = computeSelectionBounds();
    m_lastGizmoAngle = gizmo->m_rotationDegrees;
}

void InteractionModeEdit::onGizmoRotateButtonUp(Weft::EventTouch&)
{
    if (m_isGizmoGroupOpen)
    {
        endOwnGroup(m_isGizmoGroupOpen);
        updateUndoRedoButtons();
    }
}

// Snapping -------------------------------------------------------------------------------------

void InteractionModeEdit::clearCanvas(const char* name) const
{
    if (Weft::Graphics* graphics = canvasGraphics(name))
        graphics->clear();
}

namespace
{
// The guides of kind 0 to 5 in their catch order per axis.
const int s_xKinds[] = {0, 2, 4};
const int s_yKinds[] = {1, 3, 5};

Weft::Vector2f guideDirection(int kind)
{
    static const Weft::Vector2f directions[] = {{-1.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, 0.0f},
                                                {0.0f, 1.0f},  {1.0f, 0.0f},  {0.0f, 1.0f}};
    return directions[kind];
}

bool isVertical(int kind)
{
    return kind == 0 || kind == 2 || kind == 4;
}

// How far the box must move for the guide to catch it: the nearer of the box coordinates the
// guide's kind can catch (the first on ties).
Weft::Vector2f guideDistance(const Weft::Rectanglef& box, const InteractionModeEdit::SnapGuide& guide)
{
    float candidates[2];
    int count = 2;
    switch (guide.m_kind)
    {
    case 0:
    case 2:
        candidates[0] = box.maxX;
        candidates[1] = box.minX;
        break;
    case 1:
    case 3:
        candidates[0] = box.maxY;
        candidates[1] = box.minY;
        break;
    case 4:
        candidates[0] = (box.minX + box.maxX) / 2.0f;
        count = 1;
        break;
    default:
        candidates[0] = (box.minY + box.maxY) / 2.0f;
        count = 1;
        break;
    }
    float d = guide.m_value - candidates[0];
    for (int i = 1; i < count; ++i)
    {
        const float other = guide.m_value - candidates[i];
        if (std::fabs(other) < std::fabs(d))
            d = other;
    }
    return isVertical(guide.m_kind) ? Weft::Vector2f(d, 0.0f) : Weft::Vector2f(0.0f, d);
}
} // namespace

void InteractionModeEdit::applySnapGuides(const Weft::Vector2f& start, const Weft::Vector2f& previous,
                                          Weft::Vector2f& current)
{
    clearCanvas(s_snapGuideCanvas);
    if (!m_isSnapEnabled)
        return;
    World* world = World::getInstance();
    PieceSet* set = pieceSet();
    if (!world || !set)
        return;

    std::vector<SnapGuide> guides[6];
    SnapGuide floor;
    floor.m_kind = 1;
    floor.m_value = world->getGroundY();
    floor.m_direction = Weft::Vector2f(0.0f, -1.0f);
    guides[1].push_back(floor);
    for (const Piece::Ptr& piece : set->m_pieces)
    {
        if (isSelected(piece.get()))
            continue;
        const Weft::Rectanglef b = boundsInParent(piece.get());
        const float values[6] = {b.minX - s_sideBySideGap, b.minY + s_stackedOverlap, b.maxX + s_sideBySideGap,
                                 b.maxY - s_stackedOverlap, (b.minX + b.maxX) / 2.0f, (b.minY + b.maxY) / 2.0f};
        for (int kind = 0; kind < 6; ++kind)
        {
            SnapGuide guide;
            guide.m_kind = kind;
            guide.m_pPiece = piece.get();
            guide.m_value = values[kind];
            guide.m_direction = guideDirection(kind);
            guides[kind].push_back(guide);
        }
    }

    const Weft::Vector2f moved = current - start;
    const Weft::Rectanglef box(m_selectionBounds.minX + moved.x, m_selectionBounds.minY + moved.y,
                               m_selectionBounds.maxX + moved.x, m_selectionBounds.maxY + moved.y);
    if (!std::isfinite(box.minX) || !std::isfinite(box.minY) || !std::isfinite(box.maxX) ||
        !std::isfinite(box.maxY))
        return;
    const Weft::Vector2f movement = current - previous;

    for (const int* kinds : {s_xKinds, s_yKinds})
    {
        const SnapGuide* best = nullptr;
        Weft::Vector2f bestDistance;
        for (int k = 0; k < 3; ++k)
            for (const SnapGuide& guide : guides[kinds[k]])
            {
                // Caught only along or across the movement, never back against it.
                const Weft::Vector2f d = guideDistance(box, guide);
                const float size = length(d);
                if (size <= s_snapCatchDistance && dot(d, movement) >= 0.0f &&
                    (!best || size < length(bestDistance)))
                {
                    best = &guide;
                    bestDistance = d;
                }
            }
        if (best)
        {
            drawSnapGuide(box, *best);
            current += bestDistance;
        }
    }
}

void InteractionModeEdit::drawSnapGuide(const Weft::Rectanglef& box, const SnapGuide& guide) const
{
    Weft::Graphics* graphics = canvasGraphics(s_snapGuideCanvas);
    if (!graphics)
        return;
    Weft::Rectanglef span = box;
    if (guide.m_pPiece)
    {
        span = unite(span, boundsInParent(guide.m_pPiece));
    }
    else if (const World* world = World::getInstance())
    {
        span = unite(span, world->getGroundRect());
    }
    graphics->lineStyle(s_snapGuideColor);
    if (guide.m_direction.y != 0.0f)
    {
        graphics->moveTo(span.minX - s_snapGuideOverhang, guide.m_value);
        graphics->lineTo(span.maxX + s_snapGuideOverhang, guide.m_value);
    }
    else
    {
        graphics->moveTo(guide.m_value, span.minY - s_snapGuideOverhang);
        graphics->lineTo(guide.m_value, span.maxY + s_snapGuideOverhang);
    }
}

void InteractionModeEdit::applyAxisLock(const Weft::Vector2f& start, const Weft::Vector2f&, Weft::Vector2f& current)
{
    if (!m_isAxisLockEnabled)
        return;
    const Weft::Vector2f d = current - start;
    if (std::fabs(m_axisLock.x) <= s_epsilon && std::fabs(m_axisLock.y) <= s_epsilon)
    {
        if (std::fabs(d.x) > std::fabs(d.y))
        {
            if (std::fabs(d.x) <= s_axisLockDistance)
                return;
            m_axisLock = Weft::Vector2f(d.x > 0.0f ? 1.0f : -1.0f, 0.0f);
        }
        else
        {
            if (std::fabs(d.y) <= s_axisLockDistance)
                return;
            m_axisLock = Weft::Vector2f(0.0f, d.y > 0.0f ? 1.0f : -1.0f);
        }
    }
    const float size = length(d);
    const Weft::Vector2f direction = size <= s_epsilon ? Weft::Vector2f(0.0f, 0.0f) : d * (1.0f / size);
    if (dot(direction, m_axisLock) < s_axisLockRelease)
    {
        // Swung clearly off the axis, or back past the start: free for the rest of the drag.
        m_isAxisLockEnabled = false;
        return;
    }
    current = start + m_axisLock * dot(d, m_axisLock);
}

void InteractionModeEdit::onSnapDown(Weft::Event&)
{
    if (m_selection.empty())
        return;
    for (const Piece::Ptr& piece : m_selection)
        piece->m_editStartPosition = piece->m_position;
    float d = findFreeDistance(s_snapDownTolerance, -s_snapDownStep, true);
    if (d == 0.0f)
        d = findFreeDistance(s_snapDownTolerance, s_snapDownStep, false);
    if (std::fabs(d) > s_epsilon)
        moveSelectionBy(Weft::Vector2f(0.0f, d));
}

void InteractionModeEdit::onSnapToFloor(Weft::Event&)
{
    const World* world = World::getInstance();
    if (!world || m_selection.empty())
        return;
    float bottom = -s_inf;
    for (const Piece::Ptr& piece : m_selection)
        bottom = std::max(bottom, boundsInParent(piece.get()).maxY);
    const float d = world->getGroundY() - bottom;
    if (std::fabs(d) > s_epsilon)
        moveSelectionBy(Weft::Vector2f(0.0f, d));
}

float InteractionModeEdit::findFreeDistance(float tolerance, float step, bool stopIfFree)
{
    if (m_selection.empty())
        return 0.0f;
    std::vector<cpBody*> ignore;
    for (const Piece::Ptr& piece : m_selection)
        ignore.push_back(piece->getBody());
    const float dir = step < 0.0f ? -1.0f : 1.0f;
    const std::list<Piece::Ptr> selection = m_selection;
    const float result = findFreeDistance(tolerance, step, stopIfFree, [&](float c) {
        // Trial places only: nothing is recorded.
        for (const Piece::Ptr& piece : selection)
            piece->setPosition(piece->m_editStartPosition + Weft::Vector2f(0.0f, dir * c));
        return isSelectionBlocked(ignore);
    });
    for (const Piece::Ptr& piece : selection)
        piece->setPosition(piece->m_editStartPosition);
    return result;
}

float InteractionModeEdit::findFreeDistance(float tolerance, float step, bool stopIfFree, const BlockedAt& blocked)
{
    const FreeSearchRule rule{std::fabs(step), tolerance, kMaxFreeDistanceTests, stopIfFree,
                              FreeSearchRule::Gap};
    float distance = 0.0f;
    if (!findFreeValue(rule, blocked, distance) || distance == 0.0f)
        return 0.0f;
    return step < 0.0f ? -distance : distance;
}

bool InteractionModeEdit::isSelectionBlocked(const std::vector<cpBody*>& ignore) const
{
    const World* world = World::getInstance();
    if (!world)
        return false;
    cpSpace* space = world->getSpace();
    std::vector<cpShape*> found;
    for (const Piece::Ptr& piece : m_selection)
    {
        cpBody* body = piece->getBody();
        cpShape* shape = piece->getShape();
        if (!body || !shape)
            continue;
        if (Physics::getPosition(body).y > world->getGroundY())
            return true;
        const Weft::Rectanglef bounds = Physics::getBounds(shape);
        Physics::queryBoxAllShapes(space, bounds, found);
        for (cpShape* other : found)
        {
            cpBody* otherBody = Physics::getBody(other);
            if (!otherBody || otherBody == body ||
                std::find(ignore.begin(), ignore.end(), otherBody) != ignore.end())
                continue;
            const int tag = Physics::getTag(otherBody);
            if (tag != BODY_PIECE && tag != BODY_CHARACTER && tag != BODY_GROUND)
                continue;
            // A deleted piece waits in the space for the next frame; it is no obstacle.
            if (const SpriteRigidBody* owner = Physics::getOwner(otherBody))
                if (owner->isMarkedForDeletion())
                    continue;
            if (meets(Physics::getBounds(other), bounds) && Physics::shapesTouch(shape, other))
                return true;
        }
    }
    return false;
}

void InteractionModeEdit::moveSelectionBy(const Weft::Vector2f& delta)
{
    PieceSet* set = pieceSet();
    if (!set || m_selection.empty())
        return;
    bool owned = beginOwnGroup();
    const std::list<Piece::Ptr> selection = m_selection;
    for (const Piece::Ptr& piece : selection)
    {
        const int index = set->indexOfPiece(piece.get());
        if (index < 0)
            continue;
        UndoRedoMethodParameters target = placeOf(piece.get(), index);
        target.m_position = piece->m_position + delta;
        m_history.recordChange(&InteractionModeEdit::applyMove, target, placeOf(piece.get(), index), false);
    }
    endOwnGroup(owned);
    m_selectionBounds = computeSelectionBounds();
    updateUndoRedoButtons();
}

} // namespace Gravelkeep
