/*
 * Exercises the editing HUD as a whole: its tree after init, its show and hide layouts, its
 * sliding panels, the coin row, the confirmation popup, and the gizmo placed round selected
 * pieces. Most tests show the HUD at once, act by a call or a tap, and run settle before reading
 * states that change over time. Gizmo tests also need the game view, because orbits are measured
 * in its space and the ring is drawn on one of its layers. The last group checks
 * minimumEnclosingCircle by itself, against hand-made sets, an exhaustive search and a large
 * input.
 */
#include "game/editor/HUDEditing.h"

#include "engine/display/Graphics.h"
#include "game/editor/EditorHUDFixture.h"
#include "game/editor/HUDPanelMetaEditing.h"
#include "game/ui/HUDPanelContainer.h"
#include "game/world/PieceSet.h"
#include "game/world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <random>
#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

class Heard : public Object
{
public:
    Heard() : Object("heard", true) {}
    // Only the number of calls matters here; the confirmation test expects it to stay at zero.
    void onEvent(Event&) { ++count; }
    int count = 0;
    Callback<Heard>::Ptr callback{new Callback<Heard>("onEvent", this, &Heard::onEvent)};
};

// The 1024 by 768 design screen.
const float w = 1024.0f;
const float h = 768.0f;

class HUDEditingTest : public GravelkeepTest::EditorHUDTest
{
protected:
    // A reference cast throws when the child is of another type, so a wrong tree fails the test at
    // this point.
    HUDPanelContainer& host(const char* name) { return dynamic_cast<HUDPanelContainer&>(child(name)); }
    Vector2f positionOf(const char* path) { return child(path).m_position; }
    // The ring is drawn on this layer of the game view, not in the HUD, so its bounds are in game
    // space.
    Sprite& canvas() { return dynamic_cast<Sprite&>(*game->getLayer("EditorCanvasGizmo")); }
    // Hands out a bare pointer to a piece kept by the world's piece set. It is valid until
    // destroyPiece is called on it.
    Piece* addPiece(const char* code, const Vector2f& at, float degrees)
    {
        return World::getInstance()->getPieceSet()->createPiece(code, at, -1, true, degrees).get();
    }
    // A piece's bounds, corner by corner, in the game view's space.
    std::vector<Vector2f> cornersOf(Piece& piece)
    {
        // The bounds are in the piece's own space. Going through the stage and back into the game
        // view applies the piece's position and rotation, so a turned piece gives turned corners
        // and not a larger upright box.
        const Rectanglef b = piece.getBounds();
        std::vector<Vector2f> corners;
        for (const Vector2f& c : {Vector2f(b.minX, b.minY), Vector2f(b.maxX, b.maxY),
                                  Vector2f(b.maxX, b.minY), Vector2f(b.minX, b.maxY)})
            corners.push_back(game->globalToLocal(piece.localToGlobal(c)));
        return corners;
    }
};

TEST_F(HUDEditingTest, InitBuildsTheTreeInDrawingOrderAndLeavesTheHUDHidden)
{
    // Later children are drawn over earlier ones, so this order puts the info screen on top of
    // everything else. The space at the end of "info button " is part of the name, and lookups by
    // path need it too.
    const char* const order[] = {"popupHost",          "gizmoHost",    "coin-display-host",
                                 "buttonDisplay",      "meta-host",    "palette-host",
                                 "map-selection-host", "info button ", "info screen"};
    ASSERT_EQ(9, hud->getNumChildren());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(order[i], hud->getChildAt(i)->getName());
    EXPECT_EQ(hud->getGizmo().get(), find(hud, "gizmoHost/gizmoRotate"));
    EXPECT_EQ(hud->getCoinDisplay(), find(hud, "coin-display-host/coinDisplay"));
    EXPECT_EQ(hud->getPalette().get(), find(hud, "palette-host/palette"));
    EXPECT_EQ(hud->getMapSelection(), find(hud, "map-selection-host/map-selection"));
    EXPECT_NE(nullptr, dynamic_cast<HUDPanelMetaEditing*>(hud->getMetaPanel()));
    EXPECT_NE(nullptr, find(hud, "info screen/info screen close"));
    EXPECT_EQ(Color(0xE5E5E5E5u), hud->getCoinDisplay()->m_color);
    // The gizmo came from its factory, with its declared defaults.
    EXPECT_EQ(40.0f, hud->getGizmo()->m_orbitRadius);

    // The fixture has only called init so far, so this is the state before any setShown.
    EXPECT_FALSE(hud->m_isVisible);
    EXPECT_TRUE(host("palette-host").isMinimized());
    EXPECT_TRUE(host("map-selection-host").isMinimized());
    EXPECT_TRUE(hud->getMetaHost()->isMinimized());
    EXPECT_FALSE(child("info screen").m_isVisible);
}

TEST_F(HUDEditingTest, ShowAndHideLayouts)
{
    // The origin is the middle of the screen with y growing downwards, and half the height is 384.
    // The coin row therefore moves from y 340 to 420, past the bottom edge, and the button bar
    // from -360 to -408, past the top one.
    const struct
    {
        const char* child;
        Vector2f shown;
        Vector2f hidden; // x NAN: not in the hide layout
        Vector2f scale;
    } layout[] = {
        {"coin-display-host", {0, h / 2 - 44}, {0, h / 2 + 36}, {0.2f, 0.2f}},
        {"palette-host", {0, 0}, {-80, 0}, {1, 1}},
        {"map-selection-host", {0, 0}, {0, 0}, {1, 1}},
        {"buttonDisplay", {0, -h / 2 + 24}, {0, -h / 2 - 24}, {1, 1}},
        {"gizmoHost", {0, 0}, {0, 0}, {1, 1}},
        {"info button ", {w / 2 - 40, h / 2 - 40}, {NAN, 0}, {1, 1}},
        {"info screen", {0, 0}, {NAN, 0}, {1, 1}},
    };
    showHUD();
    EXPECT_TRUE(hud->m_isVisible);
    for (const auto& l : layout)
    {
        EXPECT_EQ(l.shown, positionOf(l.child)) << l.child;
        EXPECT_EQ(l.scale, child(l.child).m_scale) << l.child;
        EXPECT_TRUE(child(l.child).m_isKeyframeVisible) << l.child;
    }
    // The base's entry survives the extension.
    EXPECT_TRUE(hud->getMetaHost()->m_isKeyframeVisible);

    // Positions are read straight after this call with no frame stepped, so the layout must be
    // applied at once.
    hud->setShown(false, true, false);
    for (const auto& l : layout)
    {
        // NAN equals nothing, itself included, so the marker has to be found with isnan and the
        // row left before any position is compared. Only these two children are switched off by
        // the hide layout; the others stay visible and are moved or keep their place.
        if (std::isnan(l.hidden.x))
        {
            EXPECT_FALSE(child(l.child).m_isKeyframeVisible) << l.child;
            continue;
        }
        EXPECT_EQ(l.hidden, positionOf(l.child)) << l.child;
        EXPECT_TRUE(child(l.child).m_isKeyframeVisible) << l.child;
    }
}

TEST_F(HUDEditingTest, PanelsSlideBetweenTheirTwoPlaces)
{
    showHUD();
    // Put away, the palette is at x -601.5, beyond the left edge at -512; open, it is at -410.5.
    // Its height, -224, stays the same, so the slide is purely horizontal.
    EXPECT_EQ(Vector2f(-w / 2 - 89.5f, -h / 2 + 160), positionOf("palette-host/palette"));
    hud->showPalette(true);
    EXPECT_TRUE(hud->isPaletteShown());
    EXPECT_EQ(Vector2f(-w / 2 + 101.5f, -h / 2 + 160), positionOf("palette-host/palette"));

    EXPECT_EQ(Vector2f(0, -320), positionOf("map-selection-host/map-selection"));
    // Put away, the screen-sized grid is transparent and catches no touch.
    EXPECT_FALSE(child("map-selection-host/map-selection").isRenderable());
    hud->showMapSelection(true, true);
    EXPECT_EQ(Vector2f(0, 0), positionOf("map-selection-host/map-selection"));
    EXPECT_TRUE(child("map-selection-host/map-selection").isRenderable());
}

TEST_F(HUDEditingTest, SlotGridShowsOverTheHiddenLayoutAndLeavesWithTheHUDBack)
{
    showHUD();
    hud->showMapSelection(true, false);
    // The second argument was false, so the change takes time: the host is still on its way here
    // and has arrived only after settle.
    EXPECT_TRUE(host("map-selection-host").isRestoring());
    settle();
    // The HUD stays visible although it has moved to its hide layout. The grid is one of its
    // children and would vanish with it otherwise.
    EXPECT_TRUE(hud->m_isVisible);
    EXPECT_EQ(UIHost::s_labelHide, hud->getCurrentLabel());
    EXPECT_TRUE(host("map-selection-host").isRestored());

    // Switched off by hand so that the next check proves closing the grid turns the HUD on again.
    hud->m_isVisible = false;
    hud->showMapSelection(false, false);
    EXPECT_TRUE(hud->m_isVisible);
    // Before any frame has run, the show layout is only the target of the tween; it becomes the
    // current label after settle.
    EXPECT_EQ(UIHost::s_labelShow, hud->getTweenTargetLabel());
    settle();
    EXPECT_EQ(UIHost::s_labelShow, hud->getCurrentLabel());
    EXPECT_TRUE(host("map-selection-host").isMinimized());
}

TEST_F(HUDEditingTest, CoinRowIsCentredAndDimsTheSpentCoins)
{
    hud->setCoinCount(40);
    CoinDisplay& coins = *hud->getCoinDisplay();
    ASSERT_EQ(40, coins.getNumChildren());
    EXPECT_TRUE(coins.m_isReversed);
    const Rectanglef bounds = coins.getBounds();
    // The row is moved left by half its own width, which centres it on its host.
    EXPECT_EQ(-(bounds.maxX - bounds.minX) / 2.0f, coins.m_position.x);
    EXPECT_EQ(0.0f, coins.m_position.y);
    // The row is reversed, so the first child is the rightmost coin. Forty coins 30 apart span 39
    // * 30 = 1170 from first to last.
    EXPECT_EQ(1170.0f, coins.getChildAt(0)->m_position.x);

    hud->setCoinsRemaining(37);
    for (int c = 0; c < 40; ++c)
    {
        // With 37 coins left, those at 0 to 1080 stay bright and the three at 1110, 1140 and 1170
        // are dimmed. Spending therefore starts at the right end, which is where the first
        // children are.
        const bool spent = coins.getChildAt(c)->m_position.x >= 1110.0f;
        EXPECT_EQ(Color(spent ? 0x33333333u : 0xFFFFFFFFu), coins.getChildAt(c)->m_color) << c;
    }
}

TEST_F(HUDEditingTest, InfoButtonOpensTheGuideAndItsCloseButtonShutsIt)
{
    showHUD();
    hud->showPalette(true);
    touches().tap(child("info button "));
    settle();
    EXPECT_TRUE(child("info screen").m_isVisible);
    EXPECT_FALSE(child("info button ").m_isVisible);
    // The guide and the palette aren't open together: opening one has put the other away.
    EXPECT_FALSE(hud->isPaletteShown());

    touches().tap(child("info screen/info screen close"));
    // Closing takes effect with the tap itself, so no settle is needed before these checks.
    EXPECT_FALSE(child("info screen").m_isVisible);
    EXPECT_TRUE(child("info button ").m_isVisible);
}

TEST_F(HUDEditingTest, MetaArrowClosesThePaletteAndHidesTheInfoButtonUntilTheMetaPanelCloses)
{
    showHUD();
    hud->showPalette(true);
    // The same arrow opens and closes the panel, so one reference serves both taps.
    DisplayObject& arrow = *hud->getMetaPanel()->getHideShowButton();
    touches().tap(arrow);
    settle();
    EXPECT_FALSE(hud->isPaletteShown());
    EXPECT_TRUE(hud->isMetaShown());
    EXPECT_FALSE(child("info button ").m_isVisible);

    touches().tap(arrow);
    settle();
    EXPECT_FALSE(hud->isMetaShown());
    EXPECT_TRUE(child("info button ").m_isVisible);

    // Opening the palette closes the meta panel.
    hud->showMeta(true);
    // The argument chooses between at once and over time, not between open and closed. With false
    // the palette still opens, once settle has run.
    hud->showPalette(false);
    settle();
    EXPECT_FALSE(hud->isMetaShown());
    EXPECT_TRUE(hud->isPaletteShown());
}

TEST_F(HUDEditingTest, ConfirmationShowsItsTextAndNoClosesIt)
{
    showHUD();
    Heard yes;
    hud->askConfirmation("Undo everything?", yes.callback);
    settle();
    EXPECT_TRUE(hud->isPopupOpen());
    // The message is carried by the popup's child named "decoration", which has to be a TextField
    // for this cast to succeed.
    TextField* text = dynamic_cast<TextField*>(hud->getPopup()->getChildByName("decoration"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ("Undo everything?", text->m_text);
    EXPECT_EQ(TextField::TA_Centered, text->m_alignment);
    EXPECT_EQ(Vector2f(0, -40), text->m_position);
    EXPECT_EQ(20.0f, text->m_fontSize);

    touches().tap(*hud->getPopup()->getChildByName("No"));
    settle();
    EXPECT_FALSE(hud->isPopupOpen());
    // Declining closes the popup without calling the callback given for yes.
    EXPECT_EQ(0, yes.count);
}

TEST_F(HUDEditingTest, GizmoOrbitsOneBoxAtHalfItsDiagonal)
{
    showHUD();
    // Turning a box changes neither its diagonal nor its centre, so both angles must satisfy the
    // same formula. A radius taken from an upright box round the turned piece would come out too
    // large at 30 degrees.
    for (float degrees : {0.0f, 30.0f})
    {
        Piece* piece = addPiece("fl_w", Vector2f(300.0f, 100.0f), degrees);
        ASSERT_NE(piece, nullptr);
        const Rectanglef b = piece->getBounds();
        const Vector2f centre =
            game->globalToLocal(piece->localToGlobal(Vector2f((b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2)));
        hud->showGizmo({piece});
        GizmoButtonRotate& gizmo = *hud->getGizmo();
        EXPECT_TRUE(gizmo.m_isVisible);
        // Showing the gizmo also brings it back to its resting angle.
        EXPECT_EQ(45.0f, gizmo.m_rotationDegrees);
        EXPECT_NEAR(centre.x, gizmo.m_orbitCenter.x, 1e-3f) << degrees;
        EXPECT_NEAR(centre.y, gizmo.m_orbitCenter.y, 1e-3f) << degrees;
        const float a = b.maxX - b.minX;
        const float bh = b.maxY - b.minY;
        EXPECT_NEAR(std::sqrt(a * a + bh * bh) / 2.0f, gizmo.m_orbitRadius, 1e-3f) << degrees;
        // On the orbit at 45 degrees, in the HUD (which lies over the stage like the game view).
        const float r = gizmo.m_orbitRadius / std::sqrt(2.0f);
        const Vector2f expected = game->localToGlobal(Vector2f(centre.x + r, centre.y + r));
        EXPECT_NEAR(expected.x, gizmo.m_position.x, 1e-2f);
        EXPECT_NEAR(expected.y, gizmo.m_position.y, 1e-2f);
        // The ring is drawn round the orbit in the game view.
        const Rectanglef ring = canvas().getGraphics()->getBounds();
        // The drawing reaches 4 units beyond the orbit on either side. The tolerance is wider than
        // above because these are the bounds of a drawn curve.
        EXPECT_NEAR(centre.x - gizmo.m_orbitRadius - 4.0f, ring.minX, 0.05f);
        EXPECT_NEAR(centre.x + gizmo.m_orbitRadius + 4.0f, ring.maxX, 0.05f);
        // Removed before the next pass, which places another piece on the same spot.
        World::getInstance()->getPieceSet()->destroyPiece(piece);
    }
}

TEST_F(HUDEditingTest, GizmoRadiusIsClampedAroundTheTrueCentre)
{
    Piece* left = addPiece("w_w", Vector2f(-400.0f, 0.0f), 0.0f);
    Piece* right = addPiece("w_w", Vector2f(700.0f, 40.0f), 0.0f);
    hud->showGizmo({left, right});
    std::vector<Vector2f> corners = cornersOf(*left);
    for (const Vector2f& c : cornersOf(*right))
        corners.push_back(c);
    Vector2f centre;
    float radius = 0.0f;
    HUDEditing::minimumEnclosingCircle(corners, centre, radius);
    // Makes sure the limit is really exceeded. The pieces stand about 1100 apart, so their circle
    // needs a radius of roughly 550 or more, and without this check a smaller layout could pass
    // without testing the clamp.
    ASSERT_GT(radius, 400.0f);
    EXPECT_EQ(400.0f, hud->getGizmo()->m_orbitRadius);
    // Compared exactly: limiting the radius must not move the centre at all.
    EXPECT_EQ(centre, hud->getGizmo()->m_orbitCenter);
}

TEST_F(HUDEditingTest, EmptySelectionHidesTheGizmoAndErasesItsRing)
{
    Piece* piece = addPiece("c_k", Vector2f(0.0f, 0.0f), 0.0f);
    hud->showGizmo({piece});
    ASSERT_TRUE(hud->getGizmo()->m_isVisible);
    const Rectanglef drawn = canvas().getGraphics()->getBounds();
    // The ring has to be there first, or finding it gone later would prove nothing.
    ASSERT_LT(drawn.minX, drawn.maxX);

    hud->placeGizmo({});
    EXPECT_FALSE(hud->getGizmo()->m_isVisible);
    const Rectanglef erased = canvas().getGraphics()->getBounds();
    // Written as a negated comparison so that empty bounds pass whether they are stored as zero
    // width or with minimum above maximum.
    EXPECT_FALSE(erased.minX < erased.maxX);

    // Without a game view only the gizmo goes.
    hud->showGizmo({piece});
    // The view leaves the stage and the test drops its reference before hideGizmo, which then has
    // no canvas to erase and must still hide the handle.
    stage().removeChild(game);
    World::getInstance()->getPieceSet()->destroyPiece(piece);
    game = nullptr;
    hud->hideGizmo();
    EXPECT_FALSE(hud->getGizmo()->m_isVisible);
}

// The smallest circle by trying every circle through two or three of the points.
void bruteForceCircle(const std::vector<Vector2f>& points, double& cx, double& cy, double& cr)
{
    struct Point
    {
        double x, y;
    };
    std::vector<Point> p;
    for (const Vector2f& q : points)
        p.push_back(Point{q.x, q.y});
    // An infinite start lets the first circle that holds every point win. With no points nothing
    // is considered and the infinity remains, so callers pass at least one.
    cr = INFINITY;
    // Keeps a candidate only if it is smaller than the best so far and contains every point. The
    // small relative and absolute allowance stops rounding from rejecting a circle through its own
    // defining points.
    auto consider = [&](double x, double y, double r) {
        if (r >= cr)
            return;
        for (const Point& q : p)
            if (std::hypot(q.x - x, q.y - y) > r * (1 + 1e-9) + 1e-6)
                return;
        cx = x;
        cy = y;
        cr = r;
    };
    for (size_t i = 0; i < p.size(); ++i)
    {
        // Radius zero can win only when the points coincide, within that allowance.
        consider(p[i].x, p[i].y, 0.0);
        for (size_t j = i + 1; j < p.size(); ++j)
        {
            // The circle with these two points as its diameter.
            consider((p[i].x + p[j].x) / 2.0, (p[i].y + p[j].y) / 2.0,
                     std::hypot(p[i].x - p[j].x, p[i].y - p[j].y) / 2.0);
            for (size_t k = j + 1; k < p.size(); ++k)
            {
                const double ax = p[i].x, ay = p[i].y, bx = p[j].x - ax, by = p[j].y - ay, qx = p[k].x - ax,
                             qy = p[k].y - ay;
                // Works relative to the first point, where d is twice the cross product of the
                // other two. For (0, 0), (4, 0) and (2, 3) it is 24, giving a centre of (2, 5/6)
                // and a radius of 13/6. Near zero the points are collinear or repeated and have no
                // such circle; a pair or a single point covers them.
                const double d = 2.0 * (bx * qy - by * qx);
                if (std::fabs(d) < 1e-12)
                    continue;
                const double b2 = bx * bx + by * by, q2 = qx * qx + qy * qy;
                const double ux = (qy * b2 - by * q2) / d, uy = (bx * q2 - qx * b2) / d;
                consider(ax + ux, ay + uy, std::hypot(ux, uy));
            }
        }
    }
}

TEST(MinimumEnclosingCircle, SpecialPointSets)
{
    const struct
    {
        const char* name;
        std::vector<Vector2f> points;
        Vector2f centre;
        float radius;
    } cases[] = {
        {"no points", {}, {0, 0}, 0},
        {"one point", {{3, -4}}, {3, -4}, 0},
        {"coincident points", {{2, 2}, {2, 2}, {2, 2}}, {2, 2}, 0},
        {"two points", {{0, 0}, {6, 8}}, {3, 4}, 5},
        {"collinear points", {{0, 0}, {1, 1}, {5, 5}, {3, 3}}, {2.5f, 2.5f}, 5.0f * std::sqrt(2.0f) / 2.0f},
        {"collinear with repeats", {{-2, 0}, {4, 0}, {4, 0}, {1, 0}, {-2, 0}}, {1, 0}, 3},
        {"obtuse triangle on its long side", {{0, 0}, {10, 0}, {5, 1}}, {5, 0}, 5},
        {"square corners", {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}}, {0, 0}, std::sqrt(2.0f)},
        {"acute triangle", {{0, 0}, {4, 0}, {2, 3}}, {2, 5.0f / 6.0f}, 13.0f / 6.0f},
        {"non-finite points left out", {{NAN, 0}, {0, 0}, {INFINITY, 1}, {2, 0}}, {1, 0}, 1},
    };
    for (const auto& c : cases)
    {
        // Values no row expects, so the function has to write both results even for an empty list.
        Vector2f centre(99, 99);
        float radius = -1;
        HUDEditing::minimumEnclosingCircle(c.points, centre, radius);
        EXPECT_NEAR(c.centre.x, centre.x, 1e-5f) << c.name;
        EXPECT_NEAR(c.centre.y, centre.y, 1e-5f) << c.name;
        EXPECT_NEAR(c.radius, radius, 1e-5f) << c.name;
    }
}

TEST(MinimumEnclosingCircle, MatchesTheBruteForceCircleOnRandomSets)
{
    // The fixed seed repeats the same sets on each run with a given standard library, so a failing
    // set number can be looked up again.
    std::mt19937 random(20240607u);
    std::uniform_int_distribution<int> count(2, 14);
    std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
    std::uniform_int_distribution<int> grid(-3, 3);
    for (int set = 0; set < 400; ++set)
    {
        std::vector<Vector2f> points(static_cast<size_t>(count(random)));
        // Every fourth set on a small grid: repeats and collinear runs.
        const bool onGrid = set % 4 == 0;
        // Grid coordinates are multiples of 10 from -30 to 30. With only 49 places for up to 14
        // points, repeats and straight runs are common.
        for (Vector2f& p : points)
            p = onGrid ? Vector2f(static_cast<float>(grid(random)) * 10.0f,
                                  static_cast<float>(grid(random)) * 10.0f)
                       : Vector2f(coordinate(random), coordinate(random));
        double cx = 0, cy = 0, cr = 0;
        bruteForceCircle(points, cx, cy, cr);
        Vector2f centre;
        float radius = 0;
        HUDEditing::minimumEnclosingCircle(points, centre, radius);
        // Grows with the radius but never falls below 1e-4. The centre is allowed ten times as
        // much, as it is less sharply fixed than the radius.
        const float tolerance = 1e-4f * std::max(1.0f, static_cast<float>(cr));
        ASSERT_NEAR(cr, radius, tolerance) << "set " << set;
        ASSERT_NEAR(cx, centre.x, 10 * tolerance) << "set " << set;
        ASSERT_NEAR(cy, centre.y, 10 * tolerance) << "set " << set;
        // Containment is checked directly too, independently of the exhaustive search.
        for (const Vector2f& p : points)
            ASSERT_LE(std::hypot(p.x - centre.x, p.y - centre.y), radius + tolerance) << "set " << set;
    }
}

TEST(MinimumEnclosingCircle, HundredThousandPointsOnACircle)
{
    // Every point on the boundary: a cubic search would not finish.
    std::vector<Vector2f> points;
    for (int i = 0; i < 100000; ++i)
    {
        // The angle stops one step short of a full turn, so the first point isn't repeated.
        // Rounding to float shifts points slightly off the true circle, which is why the results
        // are compared within 1e-3.
        const double a = i * 2.0 * M_PI / 100000.0;
        points.emplace_back(static_cast<float>(5.0 + 100.0 * std::cos(a)),
                            static_cast<float>(-7.0 + 100.0 * std::sin(a)));
    }
    Vector2f centre;
    float radius = 0;
    HUDEditing::minimumEnclosingCircle(points, centre, radius);
    EXPECT_NEAR(5.0f, centre.x, 1e-3f);
    EXPECT_NEAR(-7.0f, centre.y, 1e-3f);
    EXPECT_NEAR(100.0f, radius, 1e-3f);
}

} // namespace
