/*
 * Assembles the editor's HUD and decides which of its parts are seen together. init builds the
 * child tree, gives the palette and map selection hosts their two end states, extends the base
 * class's show and hide keyframes and puts everything in its starting place without animation;
 * later calls switch between those states. For a selection, placeGizmo takes the pieces' corners
 * into game-view space, encloses them in a circle and gives that circle to both the handle and the
 * ring drawn on the game's canvas. Opening a panel, or a popup that hides its host, puts the gizmo
 * away.
 */
#include "game/editor/HUDEditing.h"

#include "engine/app/Application.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Property.h"
#include "engine/display/Graphics.h"
#include "game/data/Tuning.h"
#include "game/editor/HUDPanelMetaEditing.h"
#include "game/ui/DesignScreen.h"
#include "game/ui/LayoutState.h"
#include "game/world/Game.h"
#include "game/world/Piece.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Gravelkeep
{

namespace
{
const char* const s_paletteHostName = "palette-host";
const char* const s_paletteName = "palette";
const char* const s_mapSelectionHostName = "map-selection-host";
const char* const s_mapSelectionName = "map-selection";
const char* const s_coinDisplayHostName = "coin-display-host";
const char* const s_coinDisplayName = "coinDisplay";
const char* const s_buttonDisplayName = "buttonDisplay";
const char* const s_infoButtonName = "info button "; // the trailing blank is part of the name
const char* const s_infoScreenName = "info screen";
const char* const s_gizmoHostName = "gizmoHost";
const char* const s_gizmoName = "gizmoRotate";
const char* const s_gizmoCanvasName = "EditorCanvasGizmo";

// The palette's origin lies this far outside the left edge when collapsed, this far inside when
// open, and this far below the top edge.
const float s_paletteOutside = 89.5f;
const float s_paletteInside = 101.5f;
const float s_paletteTop = 160.0f;
const float s_coinRowShown = 44.0f;    // above the bottom edge
const float s_coinRowHidden = 36.0f;   // below it
const float s_toolBarOffset = 24.0f;   // below the top edge when shown, above it when hidden
const float s_infoButtonInset = 40.0f; // from the bottom right corner
const float s_phoneGuideScale = 0.82f;
const float s_coinDim = 0.2f;
const Weft::Color s_coinRowColor(0xE5E5E5E5u);
const Weft::Color s_ringColor(0x77777777u);
const Weft::Color s_transparent(0x00000000u);
const int s_ringSpokes = 32;
const float s_ringWidth = 4.0f;

// A new object of that class through the registry, so that it has its declared defaults.
template <class T> Weft::SmartPtr<T> createByClassName(const char* className, const char* name)
{
    Weft::SmartPtr<T> out;
    if (Weft::ObjectRegistry* registry = Weft::ObjectRegistry::s_pInstance)
    {
        Weft::Object* object = registry->createObject(className, name, nullptr, false);
        // The cast gives null for an object of another class. Nothing else holds that object, so
        // it is destroyed here.
        out = dynamic_cast<T*>(object);
        if (object && !out)
            Weft::ObjectRegistry::destroyObject(object);
    }
    // Reached without a registry, when no object came back or when its class was wrong; the object
    // then has only the values its constructor sets.
    if (!out)
        out = new T(name);
    return out;
}

// Smallest enclosing circle, in double precision.
struct Circle
{
    double x = 0.0;
    double y = 0.0;
    double r = 0.0;
};

struct Point
{
    double x;
    double y;
};

bool holds(const Circle& c, const Point& p)
{
    // Relative slack for rounding: a point on the boundary counts as inside.
    return std::hypot(p.x - c.x, p.y - c.y) <= c.r * (1.0 + 1e-9) + 1e-9;
}

// The smallest circle through two points: (0, 0) and (6, 8) give the centre (3, 4) and radius 5.
Circle onDiameter(const Point& a, const Point& b)
{
    Circle c;
    c.x = (a.x + b.x) / 2.0;
    c.y = (a.y + b.y) / 2.0;
    c.r = std::hypot(a.x - b.x, a.y - b.y) / 2.0;
    return c;
}

// Through three points; for (nearly) collinear ones the circle on their farthest pair.
Circle throughThree(const Point& a, const Point& b, const Point& c)
{
    // Taken relative to a, so that points far from the origin lose fewer digits in the squares
    // below.
    const double bx = b.x - a.x;
    const double by = b.y - a.y;
    const double cx = c.x - a.x;
    const double cy = c.y - a.y;
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    const double d = 2.0 * (bx * cy - by * cx);
    // d is four times the signed area of the triangle. The limit grows with the squared side
    // lengths, so the test works alike for small and large figures, and three coincident points,
    // where both sides are 0, end up here too instead of dividing by zero.
    if (std::fabs(d) <= 1e-12 * (b2 + c2))
    {
        Circle best = onDiameter(a, b);
        const Circle ac = onDiameter(a, c);
        const Circle bc = onDiameter(b, c);
        if (ac.r > best.r)
            best = ac;
        if (bc.r > best.r)
            best = bc;
        return best;
    }
    // The centre relative to a. For (0, 0), (4, 0) and (0, 3), b2 is 16, c2 is 9 and d is 24,
    // which gives (2, 1.5) and a radius of 2.5.
    const double ux = (cy * b2 - by * c2) / d;
    const double uy = (bx * c2 - cx * b2) / d;
    Circle circle;
    circle.x = a.x + ux;
    circle.y = a.y + uy;
    circle.r = std::hypot(ux, uy);
    return circle;
}
} // namespace

WEFT_CLASS(HUDEditing, HUD)
void HUDEditing::bindClass(Weft::ClassInfo&) {}

// Creates the parts but attaches none of them. The tree is built in init, which also creates
// m_pButtonDisplay, so init has to run before the HUD is used.
HUDEditing::HUDEditing(const std::string& name)
    : HUD(name), m_pPaletteHost(new HUDPanelContainer(s_paletteHostName)),
      m_pPalette(new HUDPanelPalette(this, s_paletteName)),
      m_pMapSelectionHost(new HUDPanelContainer(s_mapSelectionHostName)),
      m_pMapSelection(new HUDPanelUserMapSelection(this, s_mapSelectionName)),
      m_pCoinDisplayHost(new HUDPanelContainer(s_coinDisplayHostName)),
      m_pCoinDisplay(new CoinDisplay(s_coinDisplayName)),
      m_pInfoButton(new Weft::SimpleButton(s_infoButtonName)),
      m_pInfoScreen(new Weft::Sprite(s_infoScreenName)),
      m_pConfirmationText(new Weft::TextField("decoration")), m_pGizmoHost(new Weft::Sprite(s_gizmoHostName)),
      m_pGizmo(createByClassName<GizmoButtonRotate>("GizmoButtonRotate", s_gizmoName)),
      m_pCallbackPopupDenied(
          new Weft::Callback<HUDEditing>("onPopupDenied", this, &HUDEditing::onPopupDenied)),
      m_pCallbackButtonShowInfo(
          new Weft::Callback<HUDEditing>("onButtonShowInfo", this, &HUDEditing::onButtonShowInfo)),
      m_pCallbackButtonHideInfo(
          new Weft::Callback<HUDEditing>("onButtonHideInfo", this, &HUDEditing::onButtonHideInfo))
{
    m_pConfirmationText->setFont("Kuenst480BT@24_black_with_light_glow.png");
    m_pConfirmationText->m_alignment = Weft::TextField::TA_Centered;
    m_pConfirmationText->setPosition(
        tuningVector2(Tuning::m_UI_EDITOR_UNDO_CONFIRMATION_POSITION, Weft::Vector2f(0.0f, -40.0f)));
    m_pConfirmationText->m_fontSize = tuningFloat(Tuning::m_UI_EDITOR_UNDO_CONFIRMATION_FONT_SIZE, 20.0f);
}

HUDEditing::~HUDEditing() = default;

double HUDEditing::panelSeconds(bool immediate) const
{
    return immediate ? 0.0 : static_cast<double>(m_showHideDuration);
}

void HUDEditing::init()
{
    const Weft::Vector2f screen = designScreenSize();
    const float w = screen.x;
    const float h = screen.y;

    // Children added later are drawn above earlier ones. Whatever HUD::init adds therefore lies
    // above the gizmo, the coin row and the button display, and beneath the palette, the map
    // selection and the guide.
    addChild(m_pGizmoHost);
    m_pGizmoHost->addChild(m_pGizmo);

    m_pCoinDisplay->m_color = s_coinRowColor;
    m_pCoinDisplayHost->addChild(m_pCoinDisplay);
    addChild(m_pCoinDisplayHost);

    m_pButtonDisplay =
        createByClassName<HUDEditingButtonDisplay>("HUDEditingButtonDisplay", s_buttonDisplayName);
    addChild(m_pButtonDisplay);

    HUD::init();

    addChild(m_pPaletteHost);
    m_pPaletteHost->addChild(m_pPalette);
    addChild(m_pMapSelectionHost);
    m_pMapSelectionHost->addChild(m_pMapSelection);

    // Layout coordinates start at the screen's centre, so the left edge is -w / 2 and the top edge
    // -h / 2. On a screen of 1024 by 768 the palette moves between (-601.5, -224) and (-410.5,
    // -224).
    Keyframe paletteMinimized;
    paletteMinimized.setChildState(
        s_paletteName, layoutState(Weft::Vector2f(-w / 2.0f - s_paletteOutside, -h / 2.0f + s_paletteTop)));
    Keyframe paletteRestored;
    paletteRestored.setChildState(
        s_paletteName, layoutState(Weft::Vector2f(-w / 2.0f + s_paletteInside, -h / 2.0f + s_paletteTop)));
    m_pPaletteHost->setMinimizedState(paletteMinimized);
    m_pPaletteHost->setRestoredState(paletteRestored);
    // The grid is as large as the screen, so a shift alone never takes it out of sight: put away,
    // it is also transparent, which keeps it from covering the editor and catching its touches.
    Keyframe mapMinimized;
    mapMinimized.setChildState(s_mapSelectionName,
                               layoutState(tuningVector2(Tuning::m_UI_EDITOR_MAP_SELECTION_POSITION_MINIMIZED,
                                                         Weft::Vector2f(0.0f, -320.0f)),
                                           Weft::Vector2f(1.0f, 1.0f), 0.0f, s_transparent));
    Keyframe mapRestored;
    mapRestored.setChildState(s_mapSelectionName,
                              layoutState(tuningVector2(Tuning::m_UI_EDITOR_MAP_SELECTION_POSITION_RESTORED,
                                                        Weft::Vector2f(0.0f, 0.0f))));
    m_pMapSelectionHost->setMinimizedState(mapMinimized);
    m_pMapSelectionHost->setRestoredState(mapRestored);

    addChild(m_pInfoButton);
    m_pInfoButton->setTextureByName("button_info.png", true);
    // The button only opens the guide; closing it has its own button, added to the guide below,
    // because this one is invisible while the guide is open.
    m_pInfoButton->addEventListener(Weft::Event::Tapped, m_pCallbackButtonShowInfo, false);

    addChild(m_pInfoScreen);
    m_pInfoScreen->setTextureByName("editor_guide.png", true);
    // The guide is opened and closed through this flag, not through a keyframe, so it has to start
    // out false.
    m_pInfoScreen->m_isVisible = false;
    Weft::SimpleButton::Ptr infoClose(new Weft::SimpleButton("info screen close"));
    infoClose->setTextureByName("deletePiece.png", true);
    infoClose->setPosition(
        tuningVector2(Tuning::m_UI_EDITOR_BUTTON_INFO_CLOSE_POSITION, Weft::Vector2f(313.0f, 226.0f)));
    const float closeScale = tuningFloat(Tuning::m_UI_EDITOR_BUTTON_INFO_CLOSE_SCALE, 1.0f);
    infoClose->m_scale = Weft::Vector2f(closeScale, closeScale);
    infoClose->addEventListener(Weft::Event::Tapped, m_pCallbackButtonHideInfo, false);
    // As a child of the guide the button appears and goes with it, and the parent keeps it alive
    // once the local pointer ends.
    m_pInfoScreen->addChild(infoClose);

    const Weft::Vector2f one(1.0f, 1.0f);
    const Weft::Vector2f coinScale =
        tuningVector2(Tuning::m_UI_EDITOR_COIN_DISPLAY_SCALE, Weft::Vector2f(0.2f, 0.2f));
    const float toolBarScale = tuningFloat(Tuning::m_UI_EDITOR_BUTTON_DISPLAY_SCALE, 1.0f);
    const float infoScale = tuningFloat(Tuning::m_UI_EDITOR_BUTTON_INFO_SCALE, 1.0f);
    const Weft::Application* application = Weft::Application::getInstance();
    // Without an application the guide gets its full size, as on a pad.
    const float guideScale = !application || application->isPad() ? 1.0f : s_phoneGuideScale;
    // The additions extend copies of the keyframes that exist by now, which is why HUD::init has
    // to come earlier. Starting from empty ones would lose the base class's entries. The copies
    // take effect only when setKeyframe stores them below.
    const Keyframe* currentShow = getKeyframe(s_labelShow);
    const Keyframe* currentHide = getKeyframe(s_labelHide);
    Keyframe show = currentShow ? *currentShow : Keyframe();
    Keyframe hide = currentHide ? *currentHide : Keyframe();
    // With h = 768 the bottom edge is at 384, so the row sits at 340 when shown and at 420, out of
    // sight, when hidden.
    show.setChildState(s_coinDisplayHostName,
                       layoutState(Weft::Vector2f(0.0f, h / 2.0f - s_coinRowShown), coinScale));
    hide.setChildState(s_coinDisplayHostName,
                       layoutState(Weft::Vector2f(0.0f, h / 2.0f + s_coinRowHidden), coinScale));
    show.setChildState(s_paletteHostName, layoutState(Weft::Vector2f(0.0f, 0.0f), one));
    hide.setChildState(s_paletteHostName,
                       layoutState(tuningVector2(Tuning::m_UI_EDITOR_PALETTE_HOST_POSITION_HIDDEN,
                                                 Weft::Vector2f(-80.0f, 0.0f)),
                                   one));
    // The same state in both keyframes, so showing or hiding the HUD leaves this host where it is;
    // only its own minimize and restore move the grid.
    show.setChildState(s_mapSelectionHostName, layoutState(Weft::Vector2f(0.0f, 0.0f), one));
    hide.setChildState(s_mapSelectionHostName, layoutState(Weft::Vector2f(0.0f, 0.0f), one));
    show.setChildState(s_buttonDisplayName, layoutState(Weft::Vector2f(0.0f, -h / 2.0f + s_toolBarOffset),
                                                        Weft::Vector2f(toolBarScale, toolBarScale)));
    hide.setChildState(s_buttonDisplayName, layoutState(Weft::Vector2f(0.0f, -h / 2.0f - s_toolBarOffset),
                                                        Weft::Vector2f(toolBarScale, toolBarScale)));
    // The gizmo's host stays put as well, since hideGizmo and showGizmo switch the handle itself.
    show.setChildState(s_gizmoHostName, layoutState(Weft::Vector2f(0.0f, 0.0f), one));
    hide.setChildState(s_gizmoHostName, layoutState(Weft::Vector2f(0.0f, 0.0f), one));
    // The info button and the guide get an entry in show alone; like the label's host in the
    // gizmo's "out" keyframe, a child without an entry is not shown.
    show.setChildState(s_infoButtonName,
                       layoutState(Weft::Vector2f(w / 2.0f - s_infoButtonInset, h / 2.0f - s_infoButtonInset),
                                   Weft::Vector2f(infoScale, infoScale)));
    show.setChildState(s_infoScreenName,
                       layoutState(Weft::Vector2f(0.0f, 0.0f), Weft::Vector2f(guideScale, guideScale)));
    setKeyframe(s_labelShow, show);
    setKeyframe(s_labelHide, hide);

    // Putting the map selection away ends by showing the HUD, so the call that hides the HUD has
    // to come second for it to start hidden.
    showMapSelection(false, true);
    setShown(false, true, true);
}

void HUDEditing::setCoinCount(int n)
{
    m_pCoinDisplay->setup(n, tuningVector2(Tuning::m_UI_EDITOR_COIN_SPACING, Weft::Vector2f(30.0f, 0.0f)),
                          true);
    const Weft::Rectanglef bounds = m_pCoinDisplay->getBounds();
    // An empty row counts as width 0, whatever bounds a sprite without children reports.
    const float width = n > 0 ? bounds.maxX - bounds.minX : 0.0f;
    // Half the width to the left centres the row: a width of 300 gives x = -150. The height is
    // left alone.
    m_pCoinDisplay->setPosition(Weft::Vector2f(-width / 2.0f, m_pCoinDisplay->m_position.y));
}

// Recolours the coins that setCoinCount has built, so that call comes first. An n of 0 or less
// dims them all, and one at or above their number leaves them all bright.
void HUDEditing::setCoinsRemaining(int n)
{
    m_pCoinDisplay->setFilled(n, s_coinDim);
}

HUDPanelUserMapSelection* HUDEditing::getMapSelection() const
{
    return m_pMapSelection.get();
}

// The map selection and the rest of the HUD take turns: opening the grid hides the HUD, and
// putting it away brings the HUD back.
void HUDEditing::showMapSelection(bool show, bool immediate)
{
    if (show)
    {
        setShown(false, immediate, false);
        m_pMapSelectionHost->restore(panelSeconds(immediate));
    }
    else
    {
        setShown(true, immediate, true);
        m_pMapSelectionHost->minimize(panelSeconds(immediate));
    }
}

void HUDEditing::askConfirmation(const std::string& text,
                                 Weft::EventDispatcher::CallbackFunctionAbstract* onConfirmed)
{
    // Yes runs the caller's callback, while no merely closes the popup. The last argument also
    // puts the gizmo away.
    showPopup(PK_YesNo, onConfirmed, m_pCallbackPopupDenied, true);
    // One text field serves every confirmation, so its text is replaced at each call.
    m_pConfirmationText->m_text = text;
    setPopupDecorationObject(m_pConfirmationText);
}

void HUDEditing::showPalette(bool immediate)
{
    // The gizmo and the meta panel make way before the palette opens.
    hideGizmo();
    hideMeta(immediate);
    m_pPaletteHost->restore(panelSeconds(immediate));
}

bool HUDEditing::isPaletteShown() const
{
    return m_pPaletteHost->isRestored();
}

void HUDEditing::onPopupDenied(Weft::Event&)
{
    hidePopup();
}

void HUDEditing::onButtonShowInfo(Weft::Event&)
{
    // hidePanels makes the info button visible, so the button can be hidden only after this call.
    hidePanels(false);
    m_pInfoScreen->m_isVisible = true;
    m_pInfoButton->m_isVisible = false;
}

void HUDEditing::onButtonHideInfo(Weft::Event&)
{
    m_pInfoScreen->m_isVisible = false;
    m_pInfoButton->m_isVisible = true;
}

void HUDEditing::showMeta(bool immediate)
{
    hideGizmo();
    HUD::showMeta(immediate);
}

void HUDEditing::hidePanels(bool immediate)
{
    m_pPaletteHost->minimize(panelSeconds(immediate));
    HUD::hidePanels(immediate);
    // Brings back the button that onMetaHideShowTapped may have hidden.
    m_pInfoButton->m_isVisible = true;
}

void HUDEditing::onMetaHideShowTapped(Weft::Event& event)
{
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    // The host's state is read before the base class handles the tap. A host that is minimized and
    // not already on its way back is about to open, so the palette is put away.
    if (m_pMetaHost->isMinimized() && !m_pMetaHost->isRestoring())
        m_pPaletteHost->minimize(m_showHideDuration);
    // Still the state before the tap takes effect: a minimized host is about to open and takes the
    // button's place, otherwise the button returns.
    m_pInfoButton->m_isVisible = !m_pMetaHost->isMinimized();
    hideGizmo();
    HUD::onMetaHideShowTapped(event);
}

HUDPanelMeta::Ptr HUDEditing::createMetaPanel()
{
    return HUDPanelMeta::Ptr(new HUDPanelMetaEditing(this, "meta"));
}

void HUDEditing::showPopup(int kind, Weft::EventDispatcher::CallbackFunctionAbstract* onOkOrYes,
                           Weft::EventDispatcher::CallbackFunctionAbstract* onNo, bool hideHost)
{
    // With hideHost false the gizmo stays for the moment, but the next showGizmo or placeGizmo
    // hides it if the popup is still open.
    if (hideHost)
        hideGizmo();
    HUD::showPopup(kind, onOkOrYes, onNo, hideHost);
}

// Null without a game, or when the layer is absent or no sprite. Both callers test for this and
// then leave out the ring while still handling the handle.
Weft::Sprite* HUDEditing::gizmoCanvas()
{
    Game* game = Game::getInstance();
    return game ? dynamic_cast<Weft::Sprite*>(game->getLayer(s_gizmoCanvasName)) : nullptr;
}

// The gizmo has two parts in different trees, the handle in this HUD and the ring on the game's
// canvas, so both are dealt with here. placeGizmo alone does not make the handle visible again;
// showGizmo does.
void HUDEditing::hideGizmo()
{
    m_pGizmo->m_isVisible = false;
    if (Weft::Sprite* canvas = gizmoCanvas())
        if (Weft::Graphics* graphics = canvas->getGraphics())
            graphics->clear();
}

void HUDEditing::showGizmo(const std::list<Piece*>& selection)
{
    if (isPopupOpen())
    {
        hideGizmo();
        return;
    }
    m_pGizmo->m_isVisible = true;
    // A newly shown gizmo starts at its rest angle, whereas placeGizmo by itself keeps the present
    // one. This call still uses the previous orbit, so placeGizmo has to follow; it also hides the
    // handle again when the selection is empty.
    m_pGizmo->resetRotation();
    placeGizmo(selection);
}

void HUDEditing::placeGizmo(const std::list<Piece*>& selection)
{
    if (selection.empty() || isPopupOpen())
    {
        hideGizmo();
        return;
    }
    const Game* game = Game::getInstance();
    std::vector<Weft::Vector2f> corners;
    corners.reserve(selection.size() * 4);
    for (Piece* piece : selection)
    {
        if (!piece)
            continue;
        const Weft::Rectanglef b = piece->getBounds();
        // All four corners are needed: the box of a rotated piece becomes a tilted rectangle in
        // the game view, and its minimum and maximum corners alone would not bound it.
        const Weft::Vector2f local[4] = {Weft::Vector2f(b.minX, b.minY), Weft::Vector2f(b.maxX, b.maxY),
                                         Weft::Vector2f(b.maxX, b.minY), Weft::Vector2f(b.minX, b.maxY)};
        for (const Weft::Vector2f& corner : local)
        {
            const Weft::Vector2f onStage = piece->localToGlobal(corner);
            corners.push_back(game ? game->globalToLocal(onStage) : onStage);
        }
    }
    Weft::Vector2f centre;
    float radius = 0.0f;
    // If the selection holds nothing but null entries, corners is empty and the result is a circle
    // of radius 0 at the origin.
    minimumEnclosingCircle(corners, centre, radius);
    // For a selection that needs a larger circle the radius stops at s_maxGizmoRadius, and the
    // ring then no longer encloses every corner.
    radius = std::min(std::max(radius, 0.0f), s_maxGizmoRadius);

    m_pGizmo->setOrbitCenter(centre);
    m_pGizmo->setOrbitRadius(radius);
    // Uses the handle's present rotation, so it keeps its angle while the circle moves or grows.
    // It comes last because the two setters only store their values.
    m_pGizmo->placeOnOrbit();

    if (Weft::Sprite* canvas = gizmoCanvas())
    {
        if (Weft::Graphics* graphics = canvas->getGraphics())
        {
            // Without this, the rings of earlier placements would pile up on the canvas.
            graphics->clear();
            graphics->beginFill(s_ringColor);
            // The ring reaches from the circle to s_ringWidth beyond it, so a radius of 50 gives a
            // band from 50 to 54.
            graphics->drawSpokes(centre, s_ringSpokes, radius + s_ringWidth, radius);
            graphics->endFill();
        }
    }
}

void HUDEditing::minimumEnclosingCircle(const std::vector<Weft::Vector2f>& points, Weft::Vector2f& centre,
                                        float& radius)
{
    std::vector<Point> p;
    p.reserve(points.size());
    // Points that are not finite are left out, as a single NaN would spread into the centre and
    // radius.
    for (const Weft::Vector2f& point : points)
        if (Weft::isFinite(point))
            p.push_back(Point{point.x, point.y});
    centre = Weft::Vector2f(0.0f, 0.0f);
    radius = 0.0f;
    if (p.empty())
        return;

    // A fixed shuffle of our own: the result never depends on, nor disturbs, the game's random
    // sequence, and no order of the input is slow on average.
    uint32_t state = 0x9E3779B9u;
    // Works from the back and swaps each place with an index below i, so both indices stay in
    // range. The lowest 8 bits of state are dropped because in a generator of this kind, modulo a
    // power of two, the low bits repeat after short periods.
    for (size_t i = p.size(); i > 1; --i)
    {
        state = state * 1664525u + 1013904223u;
        std::swap(p[i - 1], p[(state >> 8) % i]);
    }

    // Incremental: whenever a point lies outside, the circle is rebuilt with it on the boundary.
    Circle c{p[0].x, p[0].y, 0.0};
    // Before each pass c encloses p[0] to p[i - 1]. For (0, 0), (4, 0), (4, 4) in that order, the
    // second point gives the centre (2, 0) with radius 2. The third lies outside it and leads to
    // (2, 2) with a radius of about 2.83, which also holds (4, 0).
    for (size_t i = 1; i < p.size(); ++i)
    {
        if (holds(c, p[i]))
            continue;
        c = Circle{p[i].x, p[i].y, 0.0};
        // Here p[i] is on the boundary and c holds the earlier points up to j. A point outside
        // must be on the boundary too, so the circle restarts on the diameter between the two.
        for (size_t j = 0; j < i; ++j)
        {
            if (holds(c, p[j]))
                continue;
            c = onDiameter(p[i], p[j]);
            // With p[i] and p[j] both on the boundary, a third point that lies outside fixes the
            // circle completely, so no deeper loop is needed.
            for (size_t k = 0; k < j; ++k)
                if (!holds(c, p[k]))
                    c = throughThree(p[i], p[j], p[k]);
        }
    }
    // Narrowed to float only at the end, so rounding does not build up through the loops.
    centre = Weft::Vector2f(static_cast<float>(c.x), static_cast<float>(c.y));
    radius = static_cast<float>(c.r);
}

} // namespace Gravelkeep
