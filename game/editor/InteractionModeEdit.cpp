/*
 * Runs the edit mode's life cycle: the HUD, the floor marking, the camera and the undo history.
 * The constructor builds the HUD and connects its buttons, palette and gizmo to handlers that last
 * as long as the mode. After that, enter and exit can alternate, each showing or hiding what the
 * constructor made. Changes to pieces go through m_history, whose groups stay open during a
 * gesture or a gizmo turn and must be closed before the mode is left. The zoom is kept in m_zoom
 * from one visit to the next.
 */
#include "game/editor/InteractionModeEdit.h"

#include "engine/core/Property.h"
#include "engine/display/Camera.h"
#include "engine/display/Graphics.h"
#include "game/data/Tuning.h"
#include "game/editor/InteractionModeEditSupport.h"
#include "game/flow/StageGVK.h"
#include "game/world/Game.h"
#include "game/world/PieceSet.h"
#include "game/world/World.h"

#include <algorithm>

namespace Gravelkeep
{

using namespace EditSupport;

namespace
{
const char* const s_hudName = "HUDEditing";
const char* const s_floorName = "floor";
const char* const s_floorLayer = "EditorFloor";

const Weft::Color s_floorColor(0x99777777u);

const float s_zoomStep = 1.5f;      // one press of a zoom button
const float s_editZoom = 0.5f;      // at the first entry
const float s_cameraZoomEasing = 0.1f;
const float s_cameraLocationY = 270.0f;
const float s_cameraLocationRightOfSite = 400.0f;
} // namespace

WEFT_CLASS(InteractionModeEdit, InteractionMode)
void InteractionModeEdit::bindClass(Weft::ClassInfo&)
{
}

// Creation by class name makes no HUD, floor or handlers and registers no history methods, which
// is one reason why the methods below test m_pHUD.
InteractionModeEdit::InteractionModeEdit(const std::string&)
    : InteractionMode(nullptr), m_selectionBounds(emptyBounds()), m_history(this)
{
}

InteractionModeEdit::InteractionModeEdit(StageGVK* owner)
    : InteractionMode(owner), m_maxCoins(tuningInt(Tuning::m_UI_EDITOR_MAX_COINS, 40)),
      m_selectionBounds(emptyBounds()), m_history(this)
{
    m_touches.reserve(2);

    // The HUD comes first because the listeners further down attach to its button bar, palette and
    // gizmo.
    m_pHUD = new HUDEditing(s_hudName);
    m_pHUD->init();
    if (owner)
        owner->addChild(m_pHUD);

    m_pFloor = new Weft::Sprite(s_floorName);
    // The floor is only a marking, and touches on it must not stop there.
    m_pFloor->m_isTouchEnabled = false;
    if (Weft::Graphics* graphics = m_pFloor->getGraphics())
    {
        const World* world = World::getInstance();
        // Without a world yet, a fixed strip stands in for its ground.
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

    // Each line pairs a method that does a change with the one that undoes it. Adding and deleting
    // are each other's reverse and swap the same two methods; applyMove works in both directions.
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
        // A button the bar does not have is null and gets no listener.
        for (const auto& entry : buttons)
            if (entry.button)
                entry.button->addEventListener(Weft::Event::Tapped, entry.handler, false);
    }
    // HUDPanelPalette::onItemTapped dispatches this event once it has stored the chosen code.
    if (HUDPanelPalette::Ptr palette = m_pHUD->getPalette())
        palette->addEventListener(Weft::Event::Tapped, m_pCallbackPaletteItemTapped, false);
    if (GizmoButtonRotate::Ptr gizmo = m_pHUD->getGizmo())
    {
        gizmo->addEventListener(Weft::Event::TouchBegin, m_pCallbackGizmoRotateButtonDown, false);
        gizmo->addEventListener(Weft::Event::TouchEnd, m_pCallbackGizmoRotateButtonUp, false);
        // Turning is followed through the gizmo's own update event, while its start and end come
        // from plain touches.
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

// Brings the HUD, coins, selection and camera in line with the world as it is now, so it can be
// called again after a test or a load. The selection and the coin count start afresh; the zoom of
// the last visit is kept.
void InteractionModeEdit::enter()
{
    updateUndoRedoButtons();
    World* world = World::getInstance();
    if (world)
        world->setPaused(true);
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
        // Counts one coin per piece and stops at the limit: with m_maxCoins at 40, 12 pieces give
        // 12 and 45 pieces give 40.
        m_coinsUsed = std::min(std::max(m_coinsUsed + 1, 0), m_maxCoins);
        showCoins();
    }

    if (Weft::Camera* cam = camera())
    {
        // Written as a negation so that zero, a negative number and NaN all lead to the starting
        // zoom. Later entries find the value that zoomBy or an earlier entry left.
        if (!(m_zoom > 0.0f))
            m_zoom = s_editZoom;
        cam->setZoomRatio(m_zoom, true);
        cam->m_zoomLerpAlpha = s_cameraZoomEasing;
        const float siteX = world ? world->getBuildSiteX() : 1500.0f;
        // With the fallback site at 1500 the camera heads for (1900, 270).
        cam->setTargetLocation(Weft::Vector2f(siteX + s_cameraLocationRightOfSite, s_cameraLocationY), false,
                               false);
        cam->m_rectBounds =
            tuningRect(Tuning::m_EDITOR_CAMERA_BOUNDS, Weft::Rectanglef(-240.0f, -575.0f, 4280.0f, 700.0f));
        // zoomBy reads the same two tuning values with the same fallbacks; change them together,
        // or the buttons and the camera will disagree about the limits.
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
    // endGesture closes only the gesture's group, so a gizmo group needs its own closing. Both
    // come before updateUndoRedoButtons, which then sees the finished history.
    if (m_isGizmoGroupOpen)
        endOwnGroup(m_isGizmoGroupOpen);
    updateUndoRedoButtons();
    if (m_pHUD)
    {
        m_pHUD->hideGizmo();
        m_pHUD->setShown(false, false, true);
    }
    // Only the layer lets go of the floor; m_pFloor keeps it for the next enter().
    if (m_pFloor)
        if (Weft::DisplayObjectContainer* parent = m_pFloor->getParent())
            parent->removeChild(m_pFloor);
}

void InteractionModeEdit::endGesture()
{
    // An open drag or create group is closed with what it holds: its changes are carried out.
    if (m_isGestureGroupOpen)
        endOwnGroup(m_isGestureGroupOpen);
    // Touches still down are forgotten together with the drag, pan, box and tap states, so the
    // next touch begins a new gesture.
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

// For use when the pieces have been replaced as a whole and the old steps no longer apply. The
// group flags are simply cleared instead of going through endOwnGroup, because clear() has already
// emptied the history.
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

void InteractionModeEdit::zoomBy(float factor)
{
    Weft::Camera* cam = camera();
    if (!cam)
        return;
    const float minZoom = tuningFloat(Tuning::m_EDITOR_CAMERA_MIN_ZOOM_RATIO, 0.25f);
    const float maxZoom = tuningFloat(Tuning::m_EDITOR_CAMERA_MAX_ZOOM_RATIO, 4.0f);
    // Starts from the camera's current ratio, not from m_zoom. A factor of 1.5 at ratio 3 gives
    // 4.5, which an upper limit of 4 cuts to 4; m_zoom remembers the result for the next enter().
    m_zoom = std::min(std::max(cam->m_zoomRatio * factor, minZoom), maxZoom);
    cam->setZoomRatio(m_zoom, true);
    // The gizmo is put away rather than adjusted to the new zoom.
    if (m_pHUD)
        m_pHUD->hideGizmo();
}

void InteractionModeEdit::onZoomIn(Weft::Event&)
{
    zoomBy(s_zoomStep);
}

void InteractionModeEdit::onZoomOut(Weft::Event&)
{
    // The reciprocal makes one press out undo one press in, unless a limit cut the ratio in
    // between.
    zoomBy(1.0f / s_zoomStep);
}

// The chosen code stays in the palette, so the tap itself only has to switch the button bar to
// create mode.
void InteractionModeEdit::onPaletteItemTapped(Weft::Event&)
{
    if (m_pHUD)
        if (HUDEditingButtonDisplay* bar = m_pHUD->getButtonDisplay())
            bar->setSelectedMode(HUDEditingButtonDisplay::EM_Create);
}

} // namespace Gravelkeep
