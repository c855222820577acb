// Level editor: tool bar and its icons, rotation handle, coins, palette panel and tabs, the
// illustrated guide and the board of save slots.
#include "interface/ArtCatalogue.h"
#include "interface/Letters.h"
#include "interface/Parts.h"

#include <cmath>

namespace Bake
{
namespace Ui
{

using namespace Paint;

namespace
{

// Icons are light with a dark outline: the tool bar darkens them while pressed and greys them
// while disabled by tinting.
const Rgb iconLight = rgbHex(0xF6ECD2);
const Swatch iconStone = swatchFrom(rgbHex(0xC4C1B8), 0.25, 0.35);

// A stroke of the colour inside a dark outline of the given total extra width.
void strokeIcon(cairo_t* cr, double width, const Rgb& colour, double outline = 3)
{
    // Strokes the current path twice, first wide and dark, then narrower in the colour.
    // cairo_stroke_preserve keeps the path for the second pass and cairo_stroke uses it up, so the
    // caller is left with an empty path. The extra width is split between both sides: 3 shows 1.5
    // px of dark on either side.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, Palette::outline, 0.92);
    cairo_set_line_width(cr, width + outline);
    cairo_stroke_preserve(cr);
    setColor(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void block(cairo_t* cr, Rng& rng, double cx, double cy, double w, double h)
{
    roundedRectPath(cr, cx - w / 2, cy - h / 2, w, h, 2);
    Parts::stone(cr, rng, iconStone, 1.5);
}

// Both bars go into one path before the single strokeIcon call. Stroked one after the other, the
// second bar's dark edge would cut across the first bar's colour.
void plus(cairo_t* cr, double cx, double cy, double size, double width, const Rgb& colour)
{
    cairo_new_path(cr);
    cairo_move_to(cr, cx - size / 2, cy);
    cairo_line_to(cr, cx + size / 2, cy);
    cairo_move_to(cr, cx, cy - size / 2);
    cairo_line_to(cr, cx, cy + size / 2);
    strokeIcon(cr, width, colour);
}

// Builds the path and leaves the filling to the caller. The tip lies size ahead of (x, y) along
// the angle, the base 0.6 * size behind it. cairo fixes points in place as they are added and
// cairo_restore does not touch the path, so the head stays turned after the restore.
void arrowHead(cairo_t* cr, double x, double y, double angle, double size)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    polygonPath(cr, {{size, 0}, {-size * 0.6, -size * 0.8}, {-size * 0.6, size * 0.8}});
    cairo_restore(cr);
}

// The icons, drawn in their 40 by 32 design space around the origin (left-right symmetric
// where the tool bar mirrors them).
void iconCreate(cairo_t* cr, Rng& rng)
{
    block(cr, rng, 0, 6, 26, 14);
    plus(cr, 0, -6, 16, 4.5, rgbHex(0x7FD06A));
}

void iconModify(cairo_t* cr, Rng&)
{
    cairo_new_path(cr);
    cairo_move_to(cr, -11, 0);
    cairo_line_to(cr, 11, 0);
    cairo_move_to(cr, 0, -9);
    cairo_line_to(cr, 0, 9);
    strokeIcon(cr, 3.5, iconLight);
    for (int i = 0; i < 4; ++i)
    {
        const double a = M_PI / 2 * i;
        // Even i give the heads at right and left, odd i those below and above, which sit closer
        // in because the design space is wider than high. Tips reach 12.5 + 5.5 = 18 of 20
        // sideways and 9.5 + 5.5 = 15 of 16 vertically.
        const double r = i % 2 ? 9.5 : 12.5;
        arrowHead(cr, std::cos(a) * r, std::sin(a) * r, a, 5.5);
        ShadeStyle style;
        style.outlineWidth = 1.5;
        style.highlightWidth = 0.8;
        style.shadowWidth = 0.8;
        shadedFill(cr, swatchFrom(iconLight, 0.1, 0.2), style);
    }
}

void iconDelete(cairo_t* cr, Rng& rng)
{
    block(cr, rng, 0, 2, 26, 16);
    Parts::cross(cr, 0, 1, 16, 4, rgbHex(0xD0302A));
}

void iconSnap(cairo_t* cr, Rng& rng)
{
    block(cr, rng, 0, -8, 18, 10);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -1);
    cairo_line_to(cr, 0, 5);
    strokeIcon(cr, 2.5, iconLight);
    // The head's base lies at y 7 - 0.6 * 4.5 = 4.3 and the shaft ends at 5, so the head has to
    // come after the shaft to hide its rounded end.
    arrowHead(cr, 0, 7, M_PI / 2, 4.5);
    ShadeStyle style;
    style.outlineWidth = 1.5;
    shadedFill(cr, swatchFrom(iconLight, 0.1, 0.2), style);
    cairo_new_path(cr);
    cairo_move_to(cr, -15, 13);
    cairo_line_to(cr, 15, 13);
    strokeIcon(cr, 2.5, rgbHex(0x7FAE5A));
}

void iconUndo(cairo_t* cr, Rng&, bool redo)
{
    // Redo curls clockwise over the top to the right; undo is its mirror image.
    cairo_save(cr);
    // One arrow serves both icons: flipping x moves its centre from -2 to 2 and reverses its
    // sweep. The save and restore keep the flip away from later drawing, which matters in the
    // guide, where both icons follow each other.
    if (!redo)
        cairo_scale(cr, -1, 1);
    Parts::arcArrow(cr, -2, 7, 11, 6, M_PI * 0.92, M_PI * 1.72, swatchFrom(iconLight, 0.1, 0.25));
    cairo_restore(cr);
}

void iconZoom(cairo_t* cr, bool in)
{
    // Bold bars with a 2 px outline: legible at the icon's small size.
    cairo_new_path(cr);
    cairo_move_to(cr, -7, 0);
    cairo_line_to(cr, 7, 0);
    if (in)
    {
        cairo_move_to(cr, 0, -7);
        cairo_line_to(cr, 0, 7);
    }
    strokeIcon(cr, 3.6, iconLight, 4);
}

void buttonArea(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::framedBoard(cr, rng, -w / 2 + 1, -h / 2 + 1, w - 2, h - 2, 12, Palette::wood, 3);
    // Sockets at the buttons' places, measured from the picture's top left.
    const auto at = [&](double x, double y) { return Point{x - w / 2, y - h / 2}; };
    const Point modes[] = {at(47, 21), at(109, 21)};
    // One trough holds both modes. It begins 30 px left of the first and ends 30 px right of the
    // second, x 17 to 139 from the picture's left. Its height comes from the board, so the points'
    // y has no effect here.
    roundedRectPath(cr, modes[0].x - 30, -h / 2 + 4, modes[1].x - modes[0].x + 60, h - 8, 8);
    Parts::recess(cr, rgbHex(0x4A3220), 0.9, 2.5);
    for (double x : {170.0, 226.0, 282.0, 340.0})
    {
        const Point p = at(x, 23);
        roundedRectPath(cr, p.x - 24, -h / 2 + 5, 48, h - 10, 7);
        Parts::recess(cr, rgbHex(0x4A3220), 0.9, 2.5);
    }
    const Point zoom = at(391, 22);
    roundedRectPath(cr, zoom.x - 16, -h / 2 + 3, 32, h - 6, 6);
    Parts::recess(cr, rgbHex(0x4A3220), 0.9, 2.5);
}

void modeFrame(Canvas& canvas, Rng&, cairo_t* cr, bool selected)
{
    const double w = canvas.width(), h = canvas.height();
    if (selected)
    {
        // The lit ground is inset 4 px and the frame's hole 5 px, so its rim goes under the frame
        // and no gap shows. For that it must be painted first.
        roundedRectPath(cr, -w / 2 + 4, -h / 2 + 4, w - 8, h - 8, 7);
        setColor(cr, rgbHex(0xFFE9A8), 0.45);
        cairo_fill(cr);
        radialGlow(cr, 0, 0, w / 2, rgbHex(0xFFF4C8), 0.5, 1.5);
    }
    // Under the even-odd rule the inner rectangle becomes a hole, which leaves a gilt ring 4 px
    // wide. With the winding rule, two rectangles drawn the same way round would fill solid and
    // cover the middle.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundedRectPath(cr, -w / 2 + 1, -h / 2 + 1, w - 2, h - 2, 9);
    roundedRectPath(cr, -w / 2 + 5, -h / 2 + 5, w - 10, h - 10, 6);
    Parts::gilt(cr, selected ? Palette::gilt : swatchFrom(rgbHex(0x6E5A3A), 0.25, 0.35));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void gizmo(Canvas&, Rng&, cairo_t* cr)
{
    // A curved double arrow along the orbit (whose centre lies to the left) and the knob.
    const double cx = -36, radius = 40, span = 0.32;
    // The orbit has radius 40 about x -36, so the arc crosses the axis at x 4, the knob's centre.
    // Changing cx or radius means moving the knob as well.
    cairo_new_path(cr);
    cairo_arc(cr, cx, 0, radius, -span, span);
    strokeIcon(cr, 4, iconLight);
    for (int end = -1; end <= 1; end += 2)
    {
        // end takes the values -1 and 1. The heads sit 0.08 rad beyond the arc's ends, and the
        // quarter turn points them along the orbit, away from the knob. At end 1, a is 0.4 and the
        // head stands near (0.8, 15.6), facing mostly down.
        const double a = end * (span + 0.08);
        arrowHead(cr, cx + std::cos(a) * radius, std::sin(a) * radius, a + end * M_PI / 2, 7);
        ShadeStyle style;
        style.outlineWidth = 1.5;
        shadedFill(cr, swatchFrom(iconLight, 0.1, 0.2), style);
    }
    cairo_arc(cr, 4, 0, 10, 0, 2 * M_PI);
    Parts::gilt(cr);
    rivet(cr, 4, 0, 4, Palette::bannerRed.base);
}

void leftPanel(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::framedBoard(cr, rng, -w / 2 + 1, -h / 2 + 1, w - 2, h - 2, 14, Palette::wood, 4);
    // The items' grid area, (-91.5, -118.8) to (69.5, 150), sunk into the board.
    roundedRectPath(cr, -96, -124, 170, 279, 8);
    // The recess runs from (-96, -124) to (74, 155), about 5 px beyond the grid all round. If the
    // grid moves, these numbers must follow.
    Parts::recess(cr, Palette::parchment.base, 1.0, 3);
    for (double y = -130; y <= 130; y += 65)
        rivet(cr, w / 2 - 11, y, 2.6, Palette::gilt.base);
}

// The closed palette's tabs stand 85.5 + 26 units right of a point 89.5 beyond the screen's left
// edge: a tab picture's first columns lie off the screen and are left clear.
constexpr double kTabClearLeft = 5;

void tab(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    // Rounded on the right; the left end slides under the panel. With the palette closed the
    // picture's left edge lies 4 units beyond the screen's: the tab starts inside it.
    cairo_save(cr);
    cairo_rectangle(cr, -w / 2 + kTabClearLeft, -h / 2, w, h);
    cairo_clip(cr);
    // Starting 14 px left of the picture puts the left corners, of radius 13, out of sight. The
    // right edge falls at w / 2 - 1, inside the picture, so that end shows its rounding.
    roundedRectPath(cr, -w / 2 - 14, -h / 2 + 1, w + 13, h - 2, 13);
    Parts::gilt(cr);
    // Same left start, but 3 px smaller at top, right and bottom: the gilt shows as a rim on those
    // three sides and does not close the left end.
    roundedRectPath(cr, -w / 2 - 14, -h / 2 + 4, w + 10, h - 8, 10);
    Parts::wood(cr, rng, Faces::darkWood, false, 1.0);
    cairo_restore(cr);
}

void tabFrame(Canvas& canvas, Rng&, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    cairo_rectangle(cr, -w / 2 + kTabClearLeft, -h / 2, w, h);
    cairo_clip(cr);
    roundedRectPath(cr, -w / 2 - 14, -h / 2 + 1, w + 13, h - 2, 13);
    cairo_set_line_width(cr, 6);
    setColor(cr, rgbHex(0xFFF0A0), 0.45);
    // The path is kept for a second stroke: a wide faint glow, then a narrow bright line over it.
    // The shape and clip repeat those of tab(), so change them together.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, Palette::gilt.highlight);
    cairo_stroke(cr);
}

void tabIcon(Canvas&, Rng& rng, cairo_t* cr, int kind)
{
    // kind is the index in the tabs list of addEditorArt. 4, like any value without a case of its
    // own, gives the backgrounds icon.
    switch (kind)
    {
    case 0: // walls
        roundedRectPath(cr, -5, -12, 10, 24, 1.5);
        Parts::stone(cr, rng, Palette::stone, 1.5);
        break;
    case 1: // floors
        roundedRectPath(cr, -12, -4, 24, 8, 1.5);
        Parts::wood(cr, rng, Palette::wood, false, 1.5);
        break;
    case 2: // characters
        cairo_arc(cr, 0, 3, 8.5, 0, 2 * M_PI);
        {
            // The braces end the style's life inside this case: C++ forbids jumping to a later
            // case label past an initialised local.
            ShadeStyle style;
            style.highlightWidth = 1.5;
            style.shadowWidth = 1.5;
            shadedFill(cr, swatchFrom(rgbHex(0xE6B48A), 0.3, 0.3), style);
        }
        Parts::crown(cr, 0, -8, 16, 10);
        break;
    case 3: // props
        ellipsePath(cr, 0, 0, 9, 12);
        Parts::wood(cr, rng, Palette::wood, true, 1.5);
        for (double y : {-6.0, 6.0})
        {
            cairo_move_to(cr, -8.5, y);
            cairo_line_to(cr, 8.5, y);
        }
        setColor(cr, Palette::metal.shadow);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    default: // backgrounds
        roundedRectPath(cr, -12, -10, 24, 20, 3);
        cairo_save(cr);
        // Clips to the rounded card yet keeps its path for the sky fill below. The hill can then
        // overshoot to x 13 and y 11 and still end at the card's edge.
        cairo_clip_preserve(cr);
        setColor(cr, Palette::daySkyTop);
        cairo_fill(cr);
        cairo_arc(cr, 5, -3, 4, 0, 2 * M_PI);
        setColor(cr, rgbHex(0xFFE08A));
        cairo_fill(cr);
        cairo_move_to(cr, -13, 11);
        cairo_curve_to(cr, -8, -2, -2, 0, 2, 5);
        cairo_curve_to(cr, 6, 1, 10, 0, 13, 4);
        cairo_line_to(cr, 13, 11);
        cairo_close_path(cr);
        setColor(cr, rgbHex(0x6C9A4E));
        cairo_fill(cr);
        // The clip has to go before the outline is drawn, or the outer half of that line would be
        // cut away. The fills have used up the path, so the card is built again.
        cairo_restore(cr);
        roundedRectPath(cr, -12, -10, 24, 20, 3);
        strokeOutline(cr, 1.8, 0.95);
        cairo_new_path(cr);
        break;
    }
}

void roundButton(cairo_t* cr, double r, const Swatch& face)
{
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    Parts::gilt(cr);
    cairo_arc(cr, 0, 0, r - 4, 0, 2 * M_PI);
    ShadeStyle style;
    style.highlightWidth = 3;
    style.shadowWidth = 3;
    shadedFill(cr, face, style);
}

void infoButton(Canvas& canvas, Rng&, cairo_t* cr)
{
    const double r = canvas.width() / 2 - 2;
    roundButton(cr, r, Faces::blue);
    // A drawn question mark: a thick hook over a round dot, each with a dark outline.
    const double stroke = r * 0.2;
    cairo_new_path(cr);
    cairo_arc(cr, 0, -r * 0.28, r * 0.3, M_PI * 1.05, M_PI * 2.3);
    cairo_curve_to(cr, r * 0.1, -r * 0.02, 0, r * 0.02, 0, r * 0.2);
    strokeIcon(cr, stroke, iconLight, r * 0.13);
    cairo_new_path(cr);
    // strokeIcon shows half its extra width on either side, here r * 0.065, so the dark disc is
    // larger by that much and the dot's edge matches the hook's. With r = 20 the radii are 3.78
    // and 2.48.
    cairo_arc(cr, 0, r * 0.5, stroke * 0.62 + r * 0.065, 0, 2 * M_PI);
    setColor(cr, Palette::outline, 0.92);
    cairo_fill(cr);
    cairo_arc(cr, 0, r * 0.5, stroke * 0.62, 0, 2 * M_PI);
    setColor(cr, iconLight);
    cairo_fill(cr);
}

void closeButton(Canvas& canvas, Rng&, cairo_t* cr)
{
    const double r = canvas.width() / 2 - 2;
    roundButton(cr, r, Palette::bannerRed);
    Parts::cross(cr, 0, 0, r * 0.8, r * 0.22, Palette::parchment.highlight);
}

// The guide: six illustrated hints on a framed parchment sheet.
void guide(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::framedParchment(cr, rng, -w / 2 + 2, -h / 2 + 2, w - 4, h - 4, 16, 6);
    Parts::cornerFlourishes(cr, -w / 2 + 12, -h / 2 + 12, w - 24, h - 24, 26);
    const Ink heading = Ink::plain(Palette::bannerRed.shadow);
    const Ink ink = Ink::plain(rgbHex(0x2F1C10));
    const double titleSize = Letters::fitLine(cr, Typeface::Chancery, "How to Build a Castle", 480, 46, 52);
    Letters::lineCentred(cr, Typeface::Chancery, titleSize, "How to Build a Castle", 0, -h / 2 + 52, heading);

    struct Hint
    {
        const char* text;
        // A plain function pointer, so the lambdas below must capture nothing. A drawing works
        // around the origin in icon units, since the loop places it and scales it by 1.6.
        void (*draw)(cairo_t*, Rng&);
    };
    const Hint hints[] = {
        {"Pick a piece on the left, then tap the world to place it.", iconCreate},
        {"Drag a piece to move it: it snaps to its neighbours.", iconModify},
        {"Turn the selected pieces with the round handle.",
         [](cairo_t* c, Rng&) {
             Parts::arcArrow(c, 0, 2, 12, 5, -M_PI * 0.9, M_PI * 0.4, swatchFrom(iconLight, 0.1, 0.25));
             cairo_arc(c, 12 * std::cos(M_PI * 0.4), 2 + 12 * std::sin(M_PI * 0.4), 5, 0, 2 * M_PI);
             Parts::gilt(c);
         }},
        {"Every piece costs a coin from your budget below.",
         [](cairo_t* c, Rng&) { Parts::coin(c, 0, 0, 15); }},
        {"Undo, redo, delete and drop to the ground: the tool bar above.",
         [](cairo_t* c, Rng& r) {
             cairo_save(c);
             cairo_translate(c, -12, 0);
             iconUndo(c, r, false);
             cairo_translate(c, 24, 0);
             iconUndo(c, r, true);
             cairo_restore(c);
         }},
        {"NEW, LOAD, SAVE and TEST wait in the panel on the right.",
         [](cairo_t* c, Rng& r) { Parts::plate(c, r, 40, 18, Palette::bannerRed, false, 5); }},
    };
    // The 50 px margins are taken off before halving, and the right column is then pushed 10 px
    // further. On a sheet 900 px wide, columnW is 400 and the columns start at -400 and 10.
    const double columnW = (w - 100) / 2, rowH = 128;
    for (int i = 0; i < 6; ++i)
    {
        // Hints fill row by row: i = 3 gives column 1 and row 1, so cy is -h / 2 + 278. The loop's
        // 6 must match the length of hints.
        const double left = -w / 2 + 50 + (i % 2) * (columnW + 10);
        const double cy = -h / 2 + 150 + (i / 2) * rowH;
        // The illustration in a small round frame, then the text beside it.
        cairo_arc(cr, left + 40, cy, 38, 0, 2 * M_PI);
        Parts::gilt(cr);
        cairo_arc(cr, left + 40, cy, 33, 0, 2 * M_PI);
        Parts::recess(cr, rgbHex(0x6E4523), 1.0, 3);
        cairo_save(cr);
        cairo_translate(cr, left + 40, cy);
        cairo_scale(cr, 1.6, 1.6);
        hints[i].draw(cr, rng);
        cairo_restore(cr);
        const double textW = columnW - 94;
        // fitBlock and block must be given the same text, width and line step, or the size found
        // here would not suit what is drawn.
        const double size = Letters::fitBlock(cr, Typeface::Chancery, hints[i].text, textW, 90, 1.15, 22);
        Letters::block(cr, Typeface::Chancery, size, hints[i].text, textW, left + 92, cy, 1.15, Align::Left, ink);
    }
}

void slotBoard(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    for (double x = -w / 2; x < w / 2; x += 64)
    {
        cairo_rectangle(cr, x, -h / 2 - 4, 64, h + 8);
        Parts::wood(cr, rng, Faces::darkWood, true, 1.4);
    }
    // The nine slots stand at (30 + 80c, -50 + 80r).
    const double gridL = 30 - 56, gridT = -50 - 56, gridSize = 160 + 112;
    // The slots' centres run from 30 to 190 and from -50 to 110. With 56 px added around them, the
    // board covers x -26 to 246 and y -106 to 166.
    Parts::framedBoard(cr, rng, gridL, gridT, gridSize, gridSize, 16, Palette::wood, 5);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            cairo_arc(cr, 30 + 80 * c, -50 + 80 * r, 38, 0, 2 * M_PI);
            Parts::recess(cr, rgbHex(0x3A2616), 1.0, 3);
        }
    // A notice for the prompt, whose top left is at (-492, -80).
    cairo_save(cr);
    // The turn is about the picture's middle, so the far left end moves most: it drops about 5 px,
    // the right end about half a pixel.
    cairo_rotate(cr, -0.01);
    Parts::roughRectPath(cr, rng, -504, -96, 450, 92, 1.5);
    Parts::parchment(cr, rng, 0.8, 1.2);
    cairo_restore(cr);
    for (double x : {-490.0, -68.0})
        rivet(cr, x, -84, 4, Palette::metal.base);
    // A banner over the grid.
    cairo_save(cr);
    cairo_translate(cr, 110, -160);
    Parts::clothBanner(cr, rng, 380, 72, Palette::bannerRed);
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, "YOUR CASTLES", 250, 36, 40);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, "YOUR CASTLES", 0, -2, Ink::gilt());
    cairo_restore(cr);
    {
        // Darker toward the edges.
        cairo_pattern_t* v = cairo_pattern_create_radial(0, 0, h * 0.3, 0, 0, std::hypot(w, h) * 0.55);
        // Clear out to radius 0.3 * h, then darkening to half opacity a tenth beyond the corners.
        // In a 1024 by 768 picture the shade starts at 230 px, and the corners, 640 px out, reach
        // about 0.43.
        cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(v, 1, 0.05, 0.03, 0.01, 0.5);
        cairo_set_source(cr, v);
        cairo_paint(cr);
        cairo_pattern_destroy(v);
    }
    noiseTexture(canvas.surface(), rng.next(), 6, 0.05, false);
}

void slotButton(Canvas& canvas, Rng& rng, cairo_t* cr, int state)
{
    const double r = canvas.width() / 2 - 2;
    const bool pressed = state == 1, disabled = state == 2;
    // Pressed: the rest button lighter and 1 px lower, like every pressed picture.
    const double dy = pressed ? 1 : 0;
    const Swatch rim = disabled ? desaturate(Palette::gilt, 0.85) : Palette::gilt;
    const Swatch face = disabled ? Faces::grey : Faces::lightWood;
    cairo_arc(cr, 0, dy, r, 0, 2 * M_PI);
    Parts::gilt(cr, pressed ? Parts::pressed(rim) : rim);
    cairo_arc(cr, 0, dy, r - 5, 0, 2 * M_PI);
    Parts::wood(cr, rng, pressed ? Parts::pressed(face) : face, false, 1.0);
    cairo_arc(cr, 0, dy, r - 5, 0, 2 * M_PI);
    lightBand(cr, rgbHex(0xFFFFFF), 3, disabled ? 0.1 : 0.3, true);
    cairo_new_path(cr);
}

void slotCastle(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    Parts::castle(cr, rng, 0, 1, canvas.width() - 4, canvas.height() - 4, false);
}

void coin(Canvas& canvas, Rng&, cairo_t* cr)
{
    Parts::coin(cr, 0, 0, canvas.width() / 2 - 3);
}

Painter with(void (*draw)(Canvas&, Rng&, cairo_t*))
{
    // The canvas is not known until the painter runs, so cr is fetched inside the lambda, which
    // captures just the function pointer. Functions with a further argument, such as kind, need a
    // lambda of their own.
    return [draw](Canvas& canvas, Rng& rng) { draw(canvas, rng, canvas.cr()); };
}

Painter icon(void (*draw)(cairo_t*, Rng&))
{
    return [draw](Canvas& canvas, Rng& rng) { draw(canvas.cr(), rng); };
}

} // namespace

void addEditorArt(ArtCatalogue& catalogue)
{
    catalogue.add("editor_button_area.png", with(buttonArea));
    catalogue.add("editor_button_mode_create.png", icon(iconCreate));
    catalogue.add("editor_button_mode_modify.png", icon(iconModify));
    catalogue.add("editor_button_delete.png", icon(iconDelete));
    catalogue.add("editor_button_snap_to_floor.png", icon(iconSnap));
    catalogue.add("editor_button_undo.png", [](Canvas& c, Rng& r) { iconUndo(c.cr(), r, false); });
    catalogue.add("editor_button_redo.png", [](Canvas& c, Rng& r) { iconUndo(c.cr(), r, true); });
    catalogue.add("editor_button_zoom_in.png", [](Canvas& c, Rng&) { iconZoom(c.cr(), true); });
    catalogue.add("editor_button_zoom_out.png", [](Canvas& c, Rng&) { iconZoom(c.cr(), false); });
    catalogue.add("editor_mode_frame_selected.png", [](Canvas& c, Rng& r) { modeFrame(c, r, c.cr(), true); });
    catalogue.add("editor_mode_frame_unselected.png", [](Canvas& c, Rng& r) { modeFrame(c, r, c.cr(), false); });
    catalogue.add("editor_gizmo_rotate.png", with(gizmo));
    catalogue.add("coin.png", with(coin));
    catalogue.add("leftPanel.png", with(leftPanel));
    catalogue.add("tab.png", with(tab));
    catalogue.add("tab_selection_frame.png", with(tabFrame));
    const char* tabs[] = {"icon_walls.png", "icon_floors.png", "icon_characters.png", "icon_props.png",
                          "icon_backgrounds.png"};
    // The position in tabs is the kind that tabIcon switches on, so the list and the cases must
    // agree in order. kind is captured by value: a reference would dangle once the loop is over.
    for (int kind = 0; kind < 5; ++kind)
        catalogue.add(tabs[kind], [kind](Canvas& c, Rng& r) { tabIcon(c, r, c.cr(), kind); });
    catalogue.add("button_info.png", with(infoButton));
    catalogue.add("editor_guide.png", with(guide));
    catalogue.add("deletePiece.png", with(closeButton));
    catalogue.add("userMaps_bg.jpg", with(slotBoard));
    catalogue.add("mapButton_up.png", [](Canvas& c, Rng& r) { slotButton(c, r, c.cr(), 0); });
    catalogue.add("mapButton_down.png", [](Canvas& c, Rng& r) { slotButton(c, r, c.cr(), 1); });
    catalogue.add("mapButton_disabled.png", [](Canvas& c, Rng& r) { slotButton(c, r, c.cr(), 2); });
    catalogue.add("mapButtonCastle_enabled.png", with(slotCastle));
}

} // namespace Ui
} // namespace Bake
