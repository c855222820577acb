/*
 * Draws the building blocks of interface pictures with cairo: materials, path shapes and whole
 * objects. A material such as wood or gilt takes the current path, fills and shades it, outlines
 * it and leaves the path empty, so a shape needed twice must be built twice. Path methods only add
 * outlines for the caller to paint, and objects combine the two from the back forward. Random
 * detail comes from the caller's Rng, passed by reference, so adding or removing a draw changes
 * everything painted after it with that generator.
 */
#include "interface/Parts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Bake
{
namespace Ui
{

using namespace Paint;

namespace
{
// How much lighter a pressed button is than its rest picture.
constexpr double kPressedLightening = 0.14;

// Corners of a bounding box in the current user coordinates, with the size derived from them.
struct Extents
{
    double x1, y1, x2, y2;
    double w() const { return x2 - x1; }
    double h() const { return y2 - y1; }
};

// Reads the box without using up the path. The materials call it first, while the path is still
// the caller's shape; an empty path gives zeros.
Extents fillExtents(cairo_t* cr)
{
    Extents e{};
    cairo_fill_extents(cr, &e.x1, &e.y1, &e.x2, &e.y2);
    return e;
}

// Runs `inside` clipped to the current path, then puts the path back.
template <typename F>
void clipped(cairo_t* cr, F inside)
{
    // cairo_clip empties the current path, so a copy is taken beforehand. Code run as `inside`
    // therefore starts with no path.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_clip(cr);
    inside();
    // Restoring is what lifts the clip again. It also undoes line widths, sources and transforms
    // set by `inside`, so the copied path goes back under the same transform it was read with.
    cairo_restore(cr);
    // Drops anything `inside` left unfinished, so that it does not join the restored shape.
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

// Shared ending of the solid materials: light along one side, shade along the other, and the
// outline last so that it lies over both bands. It needs the shape still on the context and clears
// it afterwards.
void finishShape(cairo_t* cr, const Swatch& s, double highlight, double shadow, double outline,
                 double outlineAlpha = Palette::outlineAlpha)
{
    lightBand(cr, s.highlight, highlight, 0.85, true);
    lightBand(cr, s.shadow, shadow, 0.85, false);
    strokeOutline(cr, outline, outlineAlpha);
    cairo_new_path(cr);
}

void strokeWithOutline(cairo_t* cr, double width, const Rgb& colour, double outline = 1.5)
{
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, Palette::outline, 0.9);
    cairo_set_line_width(cr, width + 2 * outline);
    cairo_stroke_preserve(cr);
    setColor(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

void Parts::wood(cairo_t* cr, Rng& rng, const Swatch& swatch, bool vertical, double outline)
{
    const Extents e = fillExtents(cr);
    fillBase(cr, swatch, 0.10);
    clipped(cr, [&] {
        const double across = vertical ? e.w() : e.h();
        // The number of grain lines follows the size across the grain, with two as the least: a
        // horizontal board 32 high gets 10.
        grain(cr, rng, e.x1, e.y1, e.w(), e.h(), swatch.detail, 0.6, std::max(2, int(across / 3.2)), !vertical);
    });
    finishShape(cr, swatch, 2.0, 2.5, outline);
}

// Lays mottling over a flat base: dark blots, half as many light ones, then fine specks. The
// counts grow with the area of the bounding box but are clamped, so small pieces still get some
// texture and large ones stay affordable.
void Parts::parchment(cairo_t* cr, Rng& rng, double burn, double outline)
{
    const Swatch& p = Palette::parchment;
    const Extents e = fillExtents(cr);
    fillBase(cr, p, 0.05);
    clipped(cr, [&] {
        const double m = std::min(e.w(), e.h());
        // For example, a 500 by 400 sheet has an area of 200000, which gives 80 dark blots, 40
        // light ones and 285 specks.
        const int blots = std::clamp(int(e.w() * e.h() / 2500), 4, 300);
        for (int i = 0; i < blots; ++i)
            radialGlow(cr, e.x1 + rng.uniform() * e.w(), e.y1 + rng.uniform() * e.h(),
                       6 + rng.range(0.05, 0.22) * m, p.shadow, 0.10, 1.5);
        for (int i = 0; i < blots / 2; ++i)
            radialGlow(cr, e.x1 + rng.uniform() * e.w(), e.y1 + rng.uniform() * e.h(),
                       6 + rng.range(0.05, 0.2) * m, p.highlight, 0.22, 1.5);
        speckle(cr, rng, e.x1, e.y1, e.w(), e.h(), p.detail, p.highlight, 0.18,
                std::clamp(int(e.w() * e.h() / 700), 4, 2000), 0.9);
        if (burn > 0)
        {
            // Burnt edges: nested strokes of the path, half of each falling inside the clip.
            const double widths[] = {std::min(40.0, m * 0.16), std::min(18.0, m * 0.08), std::min(6.0, m * 0.035)};
            const double alphas[] = {0.12, 0.18, 0.45};
            cairo_path_t* path = cairo_copy_path(cr);
            for (int k = 0; k < 3; ++k)
            {
                cairo_new_path(cr);
                cairo_append_path(cr, path);
                setColor(cr, p.detail, alphas[k] * burn);
                cairo_set_line_width(cr, widths[k] * std::sqrt(burn));
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(cr);
            }
            cairo_path_destroy(path);
        }
    });
    strokeOutline(cr, outline, 0.65);
    cairo_new_path(cr);
}

void Parts::gilt(cairo_t* cr, const Swatch& metal, double outline)
{
    const Extents e = fillExtents(cr);
    // The axis leans right by a quarter of the width, so the sheen crosses the metal at a slant
    // instead of in level bands.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(e.x1, e.y1, e.x1 + e.w() * 0.25, e.y2);
    // The stops go from bright to dark and back to bright before the final shadow. This second
    // gleam is what makes the fill look like polished metal and not like a plain shaded surface.
    const auto stop = [&](double t, const Rgb& c) { cairo_pattern_add_color_stop_rgb(pattern, t, c.r, c.g, c.b); };
    stop(0, lighten(metal.highlight, 0.2));
    stop(0.28, metal.base);
    stop(0.5, mix(metal.base, metal.shadow, 0.55));
    stop(0.72, metal.base);
    stop(0.88, metal.highlight);
    stop(1, metal.shadow);
    cairo_set_source(cr, pattern);
    // The path has to survive the fill, because finishShape still needs it for the bands and the
    // outline.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pattern);
    finishShape(cr, metal, 1.2, 1.5, outline);
}

void Parts::cloth(cairo_t* cr, Rng& rng, const Swatch& swatch, double outline)
{
    const Extents e = fillExtents(cr);
    fillBase(cr, swatch, 0.15);
    clipped(cr, [&] {
        // Soft vertical folds.
        const int folds = std::max(2, int(e.w() / 40));
        for (int i = 0; i < folds; ++i)
        {
            const double x = e.x1 + (i + rng.range(0.2, 0.8)) * e.w() / folds;
            const double half = e.w() / folds * rng.range(0.15, 0.35);
            cairo_pattern_t* fold = cairo_pattern_create_linear(x - half, 0, x + half, 0);
            const Rgb& c = (i % 2) ? swatch.highlight : swatch.shadow;
            // The fold is transparent at both ends, so the rectangle that carries it shows no
            // edges. Shadow and highlight folds alternate.
            cairo_pattern_add_color_stop_rgba(fold, 0, c.r, c.g, c.b, 0);
            cairo_pattern_add_color_stop_rgba(fold, 0.5, c.r, c.g, c.b, 0.28);
            cairo_pattern_add_color_stop_rgba(fold, 1, c.r, c.g, c.b, 0);
            cairo_set_source(cr, fold);
            cairo_rectangle(cr, x - half, e.y1, 2 * half, e.h());
            cairo_fill(cr);
            cairo_pattern_destroy(fold);
        }
        speckle(cr, rng, e.x1, e.y1, e.w(), e.h(), swatch.shadow, swatch.highlight, 0.12,
                std::clamp(int(e.w() * e.h() / 300), 4, 1500), 0.7);
    });
    finishShape(cr, swatch, 2.0, 2.5, outline);
}

// Draws mortar lines over the base: a level line under each course and upright joints between the
// blocks, all gathered in one path and stroked once. Specks go on top, and the clip trims whatever
// runs past the shape.
void Parts::stone(cairo_t* cr, Rng& rng, const Swatch& swatch, double outline)
{
    const Extents e = fillExtents(cr);
    fillBase(cr, swatch, 0.10);
    clipped(cr, [&] {
        // Course height is a fifth of the shape, held between 5 and 14. A wall 50 high has courses
        // of 10 with blocks about 18 wide; a wall 100 high has courses of 14.
        const double rowH = std::clamp(e.h() / 5, 5.0, 14.0);
        const double blockW = rowH * 1.8;
        cairo_set_line_width(cr, std::max(0.8, rowH / 9));
        setColor(cr, swatch.detail, 0.75);
        int row = 0;
        // Runs one course past the bottom edge, so a last course that only partly fits still gets
        // its upright joints.
        for (double y = e.y1 + rowH; y < e.y2 + rowH; y += rowH, ++row)
        {
            cairo_move_to(cr, e.x1, y);
            cairo_line_to(cr, e.x2, y);
            // Every second course starts half a block further in, so the joints do not line up
            // from one course to the next.
            const double offset = (row % 2) ? blockW / 2 : 0;
            for (double x = e.x1 + offset + rng.range(0, 2); x < e.x2; x += blockW * rng.range(0.85, 1.15))
            {
                cairo_move_to(cr, x, y - rowH);
                cairo_line_to(cr, x, y);
            }
        }
        cairo_stroke(cr);
        speckle(cr, rng, e.x1, e.y1, e.w(), e.h(), swatch.shadow, swatch.highlight, 0.3,
                std::clamp(int(e.w() * e.h() / 60), 4, 3000), 0.8);
    });
    finishShape(cr, swatch, 1.5, 2.0, outline);
}

// Uses the two light bands the other way round from finishShape, which makes the surface look
// sunken rather than raised. The fill may be translucent, letting what was painted before show
// through. The path is cleared at the end.
void Parts::recess(cairo_t* cr, const Rgb& colour, double alpha, double depth)
{
    setColor(cr, colour, alpha);
    cairo_fill_preserve(cr);
    // The edge facing the light is in shadow, the far edge catches it: the surface sinks.
    lightBand(cr, darken(colour, 0.6), depth, 0.7, true);
    // The lit far edge is narrower and fainter than the shadow, so the hollow does not read as a
    // raised rim.
    lightBand(cr, lighten(colour, 0.35), depth * 0.6, 0.45, false);
    strokeOutline(cr, 1.0, 0.55);
    cairo_new_path(cr);
}

// Walks the four sides clockwise and pushes points in or out by up to `amplitude` at right angles
// to the side. The outline can thus reach that far outside the given rectangle, so leave room for
// it.
void Parts::roughRectPath(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double amplitude)
{
    std::vector<Point> points;
    const auto edge = [&](double x0, double y0, double x1, double y1, double nx, double ny) {
        const double length = std::hypot(x1 - x0, y1 - y0);
        // One point about every 10 units and at least two for a side: a side 95 long is cut into 9
        // steps.
        const int steps = std::max(2, int(length / 10));
        // Stops short of the end point, because the next side begins at that corner and would
        // otherwise add it twice.
        for (int i = 0; i < steps; ++i)
        {
            const double t = double(i) / steps;
            const double d = (rng.uniform() * 2 - 1) * amplitude;
            points.push_back({x0 + (x1 - x0) * t + nx * d, y0 + (y1 - y0) * t + ny * d});
        }
    };
    edge(x, y, x + w, y, 0, 1);
    edge(x + w, y, x + w, y + h, -1, 0);
    edge(x + w, y + h, x, y + h, 0, -1);
    edge(x, y + h, x, y, 1, 0);
    polygonPath(cr, points);
}

// Places twice as many corners as points, alternating between the outer and inner radius, starting
// with an outer one at `rotation`. A star with 5 points has 10 corners, 36 degrees apart.
void Parts::starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation)
{
    std::vector<Point> p;
    for (int i = 0; i < points * 2; ++i)
    {
        const double a = rotation + M_PI * i / points;
        const double r = (i % 2) ? inner : outer;
        p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    polygonPath(cr, p);
}

// Both ends are notched inward by `tail`: with w 100 and tail 10 the notches reach 40 from the
// centre. Keep tail below half the width, or the notches meet in the middle.
void Parts::ribbonPath(cairo_t* cr, double cx, double cy, double w, double h, double tail)
{
    const double l = cx - w / 2, r = cx + w / 2, t = cy - h / 2, b = cy + h / 2;
    polygonPath(cr, {{l, t}, {r, t}, {r - tail, cy}, {r, b}, {l, b}, {l + tail, cy}});
}

void Parts::shieldPath(cairo_t* cr, double cx, double cy, double w, double h)
{
    const double l = cx - w / 2, r = cx + w / 2, t = cy - h / 2, b = cy + h / 2;
    // Opens a new subpath without clearing the path, so a shape already there is painted together
    // with the shield.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, l, t);
    // The control points lie below the corners, so the top edge sags a little. The two curves
    // after it mirror each other and meet in the point at the foot.
    cairo_curve_to(cr, cx - w * 0.2, t + h * 0.06, cx + w * 0.2, t + h * 0.06, r, t);
    cairo_curve_to(cr, r, cy + h * 0.1, cx + w * 0.3, b - h * 0.12, cx, b);
    cairo_curve_to(cr, cx - w * 0.3, b - h * 0.12, l, cy + h * 0.1, l, t);
    cairo_close_path(cr);
}

// Lightens the four tones by the same amount, so the shading keeps its form and only the whole
// face gets brighter.
Swatch Parts::pressed(const Swatch& rest)
{
    return {lighten(rest.base, kPressedLightening), lighten(rest.highlight, kPressedLightening),
            lighten(rest.shadow, kPressedLightening), lighten(rest.detail, kPressedLightening)};
}

// Draws around the origin, so translate to the button's centre first. A pressed plate moves down
// by one unit and takes lighter swatches for both rim and face. The parameter hides the method of
// the same name, hence the qualified calls to Parts::pressed.
void Parts::plate(cairo_t* cr, Rng& rng, double w, double h, const Swatch& face, bool pressed, double radius)
{
    cairo_save(cr);
    if (pressed)
        cairo_translate(cr, 0, 1);
    const Swatch plateFace = pressed ? Parts::pressed(face) : face;
    // The rim is 9 percent of the height within limits: a height of 40 gives 3.6, while 20 would
    // give 1.8 and is raised to 2.5.
    const double rim = std::clamp(h * 0.09, 2.5, 4.5);
    // One unit is left free on each side so that the outline has room inside w by h.
    roundedRectPath(cr, -w / 2 + 1, -h / 2 + 1, w - 2, h - 2, radius);
    gilt(cr, pressed ? Parts::pressed(Palette::gilt) : Palette::gilt);
    const double fx = -w / 2 + 1 + rim, fy = -h / 2 + 1 + rim;
    const double fw = w - 2 - 2 * rim, fh = h - 2 - 2 * rim;
    // Taking the rim off the radius keeps the inner corner parallel to the outer one.
    roundedRectPath(cr, fx, fy, fw, fh, std::max(2.0, radius - rim));
    wood(cr, rng, plateFace, false, 1.0);
    // Wood has cleared the path, so the face is built again to clip the gloss.
    roundedRectPath(cr, fx, fy, fw, fh, std::max(2.0, radius - rim));
    clipped(cr, [&] {
        cairo_pattern_t* gloss = cairo_pattern_create_linear(0, fy, 0, fy + fh * 0.55);
        cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 0.9, 0.32);
        cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 0.9, 0);
        cairo_set_source(cr, gloss);
        // Painting everything is enough here: the clip holds it to the face, and below 55 percent
        // of the height the gradient stays transparent.
        cairo_paint(cr);
        cairo_pattern_destroy(gloss);
    });
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Draws around the origin with the two tails first, so that the main sheet covers their inner
// ends. The insets are fixed units, not shares of the width, and the sheet spans -w/2 + 46 to w/2
// - 46, so w has to be well above 92.
void Parts::clothBanner(cairo_t* cr, Rng& rng, double w, double h, const Swatch& swatch)
{
    for (int side = -1; side <= 1; side += 2)
    {
        // The tail starts 70 in from the edge and the sheet ends 46 in, which hides a strip 24
        // wide under the sheet.
        const double x = side * (w / 2 - 70);
        polygonPath(cr, {{x, -h / 2 + 18}, {side * (w / 2 - 2), -h / 2 + 22}, {side * (w / 2 - 24), 4},
                         {side * (w / 2 - 2), h / 2 - 6}, {x, h / 2 - 10}});
        cloth(cr, rng, swatchFrom(swatch.shadow, 0.3, 0.3));
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -w / 2 + 46, -h / 2 + 6);
    cairo_curve_to(cr, -w / 6, -h / 2 + 14, w / 6, -h / 2 + 14, w / 2 - 46, -h / 2 + 6);
    cairo_line_to(cr, w / 2 - 46, h / 2 - 16);
    cairo_curve_to(cr, w / 6, h / 2 - 8, -w / 6, h / 2 - 8, -w / 2 + 46, h / 2 - 16);
    cairo_close_path(cr);
    cloth(cr, rng, swatch);
}

// Gilds the whole rectangle and lays the board over it, so that only a border as wide as `rim`
// stays visible. Here x and y are the top left corner, not the centre as in plate. A 300 by 200
// board with rim 6 has a wooden field of 288 by 188.
void Parts::framedBoard(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double radius,
                        const Swatch& woodSwatch, double rim)
{
    roundedRectPath(cr, x, y, w, h, radius);
    gilt(cr);
    roundedRectPath(cr, x + rim, y + rim, w - 2 * rim, h - 2 * rim, std::max(1.0, radius - rim));
    wood(cr, rng, woodSwatch, false, 1.0);
}

void Parts::framedParchment(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double radius,
                            double rim)
{
    roundedRectPath(cr, x, y, w, h, radius);
    gilt(cr);
    // The same inset as in framedBoard; the inner radius is held at 1 or more when the rim is
    // wider than the corner.
    roundedRectPath(cr, x + rim, y + rim, w - 2 * rim, h - 2 * rim, std::max(1.0, radius - rim));
    parchment(cr, rng, 0.6, 1.0);
}

// Paints the ribbon before the disc so that its lower ends vanish behind the metal. Without a
// ribbon the first step is an arc, and cairo joins an arc to any point already on the path, so
// call this with an empty path.
void Parts::medal(cairo_t* cr, Rng& rng, double cx, double cy, double r, const Swatch& metal, bool ribbon)
{
    if (ribbon)
    {
        // Two ribbon ends meeting behind the top of the disc, in banner red with a gilt stripe.
        const double top = cy - r * 1.55;
        for (int side = -1; side <= 1; side += 2)
        {
            // With r 100 and the centre at 0, the right band runs from 33 to 95 at the top and
            // from -22 to 47 at its foot. Both bands cross the middle, and their feet at 0.2 to
            // 0.3 r above the centre are inside the disc.
            const double outer = cx + side * r * 0.95, inner = cx + side * r * 0.12;
            std::vector<Point> band = {{outer, top}, {outer - side * r * 0.62, top},
                                       {cx - side * r * 0.22, cy - r * 0.3}, {inner + side * r * 0.35, cy - r * 0.2}};
            polygonPath(cr, band);
            cloth(cr, rng, Palette::bannerRed, 1.2);
            cairo_move_to(cr, outer - side * r * 0.31, top);
            cairo_line_to(cr, cx + side * r * 0.05, cy - r * 0.25);
            setColor(cr, Palette::gilt.highlight, 0.85);
            cairo_set_line_width(cr, r * 0.09);
            cairo_stroke(cr);
        }
    }
    // Disc: a rim, a sunken field and an embossed star.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // Gilds the full disc; the field of 0.78 r painted next leaves the outer 0.22 r as the rim.
    gilt(cr, metal, std::max(1.0, r * 0.06));
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
    // The inner circle sits up and to the left of the centre, which puts the bright spot there.
    cairo_pattern_t* field = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.05, cx, cy, r * 0.8);
    cairo_pattern_add_color_stop_rgb(field, 0, metal.highlight.r, metal.highlight.g, metal.highlight.b);
    cairo_pattern_add_color_stop_rgb(field, 0.6, metal.base.r, metal.base.g, metal.base.b);
    cairo_pattern_add_color_stop_rgb(field, 1, metal.shadow.r, metal.shadow.g, metal.shadow.b);
    cairo_set_source(cr, field);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(field);
    // Shadow on the lit side sinks the field. The star below gets its shadow on the opposite side
    // and so stands out from it.
    lightBand(cr, metal.shadow, std::max(1.0, r * 0.08), 0.8, true);
    strokeOutline(cr, std::max(0.7, r * 0.035), 0.5);
    cairo_new_path(cr);
    starPath(cr, cx, cy + r * 0.03, r * 0.5, r * 0.22, 5);
    fillBase(cr, swatchFrom(lighten(metal.base, 0.15)), 0.15);
    lightBand(cr, metal.shadow, std::max(0.8, r * 0.05), 0.7, false);
    strokeOutline(cr, std::max(0.6, r * 0.03), 0.55);
    cairo_new_path(cr);
}

// Traces one closed outline with five tips, the middle one highest, over a band that takes the
// lower 30 percent of the height. The outer tips lean out by 0.04 w on each side, so a crown of w
// 100 measures 108 from tip to tip.
void Parts::crown(cairo_t* cr, double cx, double cy, double w, double h, const Swatch& metal)
{
    const double l = cx - w / 2, r = cx + w / 2, t = cy - h / 2, b = cy + h / 2;
    const double bandTop = b - h * 0.3;
    std::vector<Point> outline = {{l, b}, {l, bandTop}, {l - w * 0.04, t + h * 0.2}, {cx - w * 0.28, bandTop - h * 0.12},
                                  {cx - w * 0.2, t + h * 0.05}, {cx - w * 0.1, bandTop - h * 0.15}, {cx, t},
                                  {cx + w * 0.1, bandTop - h * 0.15}, {cx + w * 0.2, t + h * 0.05},
                                  {cx + w * 0.28, bandTop - h * 0.12}, {r + w * 0.04, t + h * 0.2}, {r, bandTop}, {r, b}};
    polygonPath(cr, outline);
    gilt(cr, metal, std::max(1.0, w * 0.03));
    // Pearls on the points and jewels on the band.
    const double pearl = std::max(1.2, w * 0.06);
    // These five points repeat the tips of the outline above; move a tip there and its pearl must
    // move too.
    for (const Point& p : {Point{l - w * 0.04, t + h * 0.2}, Point{cx - w * 0.2, t + h * 0.05}, Point{cx, t},
                           Point{cx + w * 0.2, t + h * 0.05}, Point{r + w * 0.04, t + h * 0.2}})
        rivet(cr, p.x, p.y + pearl * 0.3, pearl, rgbHex(0xF4EEDC));
    const Rgb jewels[] = {rgbHex(0xB0282A), rgbHex(0x2A5CB0), rgbHex(0xB0282A)};
    // Three jewels at -0.3 w, 0 and 0.3 w from the centre, halfway up the band.
    for (int i = 0; i < 3; ++i)
        rivet(cr, cx + (i - 1) * w * 0.3, (bandTop + b) / 2, std::max(1.2, w * 0.07), jewels[i]);
}

void Parts::tick(cairo_t* cr, double cx, double cy, double size, const Rgb& colour)
{
    cairo_new_path(cr);
    cairo_move_to(cr, cx - size * 0.34, cy + size * 0.02);
    cairo_line_to(cr, cx - size * 0.1, cy + size * 0.28);
    cairo_line_to(cr, cx + size * 0.36, cy - size * 0.3);
    // Line and outline scale with the size: a tick of 50 is 8.5 thick with a dark edge of 2.5. The
    // outline does not go below 1, so small ticks keep their contrast.
    strokeWithOutline(cr, size * 0.17, colour, std::max(1.0, size * 0.05));
}

// Both arms are in one path, so the dark pass for the two is finished before the colour goes on,
// and no outline cuts across the crossing.
void Parts::cross(cairo_t* cr, double cx, double cy, double size, double width, const Rgb& colour)
{
    const double d = size / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    cairo_move_to(cr, cx + d, cy - d);
    cairo_line_to(cr, cx - d, cy + d);
    strokeWithOutline(cr, width, colour, 1.5);
}

// The shackle is painted first and its legs reach below the body's top edge, so the body hides
// their ends. The given metal colours only the shackle; the body is gilt in any case.
void Parts::padlock(cairo_t* cr, double cx, double cy, double size, const Swatch& metal)
{
    const double bw = size * 0.7, bh = size * 0.5;
    // This is 0.05 of the size above the centre. At size 100 the body runs from -5 to 45 and the
    // arch rises to about -27 before its stroke width.
    const double by = cy - size * 0.5 + size * 0.45;
    // Shackle: a thick arch over the body.
    cairo_new_path(cr);
    // With y pointing down, the angles from pi to 2 pi pass over the top. The arc ends on the
    // right, so the next line continues into the right leg, and the left leg is a piece of its
    // own.
    cairo_arc(cr, cx, by, bw * 0.32, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + bw * 0.32, by + bh * 0.2);
    cairo_move_to(cr, cx - bw * 0.32, by + bh * 0.2);
    cairo_line_to(cr, cx - bw * 0.32, by);
    strokeWithOutline(cr, size * 0.1, metal.highlight, std::max(1.0, size * 0.03));
    roundedRectPath(cr, cx - bw / 2, by, bw, bh, size * 0.08);
    gilt(cr, Palette::gilt, std::max(1.0, size * 0.03));
    cairo_arc(cr, cx, by + bh * 0.4, size * 0.07, 0, 2 * M_PI);
    cairo_move_to(cr, cx - size * 0.03, by + bh * 0.45);
    cairo_line_to(cr, cx - size * 0.05, by + bh * 0.8);
    cairo_line_to(cr, cx + size * 0.05, by + bh * 0.8);
    cairo_line_to(cr, cx + size * 0.03, by + bh * 0.45);
    cairo_close_path(cr);
    setColor(cr, Palette::outline, 0.9);
    cairo_fill(cr);
}

// Builds up an uneven disc of wax, a ring pressed into it and a crown in a lighter mix of the same
// wax. The later parts are sized from r, so they stay inside the rough edge: with r 50 the crown
// is 39 wide and 29 high.
void Parts::waxSeal(cairo_t* cr, Rng& rng, double cx, double cy, double r)
{
    blobPath(cr, cx, cy, roughRadii(rng, r, 0.07, 14));
    const Swatch wax = swatchFrom(rgbHex(0xA3201C), 0.3, 0.45);
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05);
    cairo_pattern_add_color_stop_rgb(body, 0, wax.highlight.r, wax.highlight.g, wax.highlight.b);
    cairo_pattern_add_color_stop_rgb(body, 0.55, wax.base.r, wax.base.g, wax.base.b);
    cairo_pattern_add_color_stop_rgb(body, 1, wax.shadow.r, wax.shadow.g, wax.shadow.b);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    strokeOutline(cr, std::max(1.0, r * 0.05));
    cairo_new_path(cr);
    // The pressed ring and an embossed crown.
    cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * M_PI);
    setColor(cr, wax.shadow, 0.9);
    cairo_set_line_width(cr, std::max(1.0, r * 0.07));
    cairo_stroke(cr);
    // A thin light arc from the left side to just past the top, shifted slightly down and to the
    // right of the dark ring, gives the groove a lit lip.
    cairo_arc(cr, cx + r * 0.03, cy + r * 0.04, r * 0.7, M_PI * 0.9, M_PI * 1.6);
    setColor(cr, wax.highlight, 0.6);
    cairo_set_line_width(cr, std::max(0.8, r * 0.04));
    cairo_stroke(cr);
    crown(cr, cx, cy + r * 0.05, r * 0.78, r * 0.58, swatchFrom(mix(wax.base, wax.highlight, 0.4), 0.35, 0.4));
}

// Works inward from a gilt disc: notches on the rim, a sunken field, then a raised tower with its
// door. The first arc expects an empty path, as in medal.
void Parts::coin(cairo_t* cr, double cx, double cy, double r)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    gilt(cr, Palette::gilt, std::max(1.5, r * 0.04));
    // Milled edge.
    const int notches = 48;
    for (int i = 0; i < notches; ++i)
    {
        const double a = 2 * M_PI * i / notches;
        // The notches stay between 0.86 and 0.95 r, outside the field of 0.8 r that is painted
        // later, so it does not cover them. All 48 are stroked together, 7.5 degrees apart.
        cairo_move_to(cr, cx + std::cos(a) * r * 0.86, cy + std::sin(a) * r * 0.86);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.95, cy + std::sin(a) * r * 0.95);
    }
    setColor(cr, Palette::gilt.shadow, 0.7);
    cairo_set_line_width(cr, std::max(1.0, r * 0.03));
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
    cairo_pattern_t* field = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r * 0.85);
    const Swatch& g = Palette::gilt;
    cairo_pattern_add_color_stop_rgb(field, 0, g.highlight.r, g.highlight.g, g.highlight.b);
    cairo_pattern_add_color_stop_rgb(field, 0.55, g.base.r, g.base.g, g.base.b);
    cairo_pattern_add_color_stop_rgb(field, 1, g.shadow.r, g.shadow.g, g.shadow.b);
    cairo_set_source(cr, field);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(field);
    lightBand(cr, g.shadow, r * 0.07, 0.8, true);
    strokeOutline(cr, std::max(1.0, r * 0.025), 0.6);
    cairo_new_path(cr);
    // Embossed tower.
    const double tw = r * 0.62, th = r * 0.78, tx = cx - tw / 2, ty = cy - th / 2 + r * 0.04;
    std::vector<Point> tower = {{tx, ty + th}, {tx, ty}};
    const int merlons = 3;
    // Three merlons and the two gaps between them make five equal parts. With r 100 the tower is
    // 62 wide and each part 12.4.
    const double mw = tw / (2 * merlons - 1);
    for (int i = 0; i < merlons; ++i)
    {
        const double x0 = tx + 2 * i * mw;
        tower.push_back({x0 + mw, ty});
        // The last merlon has no gap after it; its corner at tx + tw leads straight down the right
        // wall.
        if (i < merlons - 1)
        {
            tower.push_back({x0 + mw, ty + th * 0.15});
            tower.push_back({x0 + 2 * mw, ty + th * 0.15});
            tower.push_back({x0 + 2 * mw, ty});
        }
    }
    tower.push_back({tx + tw, ty + th});
    polygonPath(cr, tower);
    fillBase(cr, swatchFrom(lighten(g.base, 0.12)), 0.15);
    // Shade on the far side and light on the near one, the reverse of the field's band, so the
    // tower looks raised.
    lightBand(cr, g.shadow, r * 0.05, 0.8, false);
    lightBand(cr, g.highlight, r * 0.03, 0.8, true);
    strokeOutline(cr, std::max(1.0, r * 0.025), 0.6);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.1, ty + th);
    cairo_line_to(cr, cx - r * 0.1, ty + th * 0.62);
    // Half a circle over the top joins the two door posts, as wide as the gap between them.
    cairo_arc(cr, cx, ty + th * 0.62, r * 0.1, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + r * 0.1, ty + th);
    cairo_close_path(cr);
    setColor(cr, g.shadow, 0.9);
    cairo_fill(cr);
}

// Builds one closed outline: along the outer edge from `from` to `to`, around the head, and back
// along the inner edge. The arrow points towards growing angles, which is clockwise with y down.
// Give `to` above `from`, since cairo_arc otherwise adds full turns, and keep r above half the
// width so that the inner radius stays positive.
void Parts::arcArrow(cairo_t* cr, double cx, double cy, double r, double width, double from, double to,
                     const Swatch& swatch)
{
    const double outer = r + width / 2, inner = r - width / 2;
    const double head = width * 1.05;
    // Dividing a length by r turns it into an angle. With r 50 and width 10 the tip lies 0.38
    // radians past `to`, and the head reaches 10.5 to either side of the centre line against 5 for
    // the shaft.
    const double tipAngle = to + (width * 1.9) / r;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, outer, from, to);
    cairo_line_to(cr, cx + std::cos(to) * (r + head), cy + std::sin(to) * (r + head));
    cairo_line_to(cr, cx + std::cos(tipAngle) * r, cy + std::sin(tipAngle) * r);
    cairo_line_to(cr, cx + std::cos(to) * (r - head), cy + std::sin(to) * (r - head));
    cairo_arc_negative(cr, cx, cy, inner, to, from);
    cairo_close_path(cr);
    ShadeStyle style;
    style.highlightWidth = std::max(1.0, width * 0.18);
    style.shadowWidth = std::max(1.0, width * 0.22);
    shadedFill(cr, swatch, style);
}

// Draws either a ruin or a whole castle, standing on a ground line slightly above the bottom of
// the w by h box. The ruin branch returns early, so changes to the towers, door or pennant do not
// affect it. Parts are painted from the back forward in both.
void Parts::castle(cairo_t* cr, Rng& rng, double cx, double cy, double w, double h, bool crushed)
{
    const Swatch stoneSwatch = crushed ? desaturate(Palette::stone, 0.3) : Palette::stone;
    const double ground = cy + h / 2 - h * 0.06;
    groundShadow(cr, cx, ground, w * 0.48, h * 0.07, 0.4);
    if (crushed)
    {
        // The keep's walls broken off jaggedly, a tower stump, a heap of rubble and smoke.
        const double keepL = cx - w * 0.26, keepR = cx + w * 0.2;
        polygonPath(cr, {{keepL, ground}, {keepL, ground - h * 0.36}, {keepL + w * 0.07, ground - h * 0.3},
                         {keepL + w * 0.12, ground - h * 0.42}, {keepL + w * 0.2, ground - h * 0.26},
                         {keepL + w * 0.3, ground - h * 0.34}, {keepR, ground - h * 0.22}, {keepR, ground}});
        stone(cr, rng, stoneSwatch, 1.2);
        polygonPath(cr, {{cx + w * 0.2, ground}, {cx + w * 0.2, ground - h * 0.48}, {cx + w * 0.27, ground - h * 0.42},
                         {cx + w * 0.33, ground - h * 0.52}, {cx + w * 0.42, ground - h * 0.4}, {cx + w * 0.42, ground}});
        stone(cr, rng, stoneSwatch, 1.2);
        // The heap comes after keep and stump so that it buries their feet. It uses a darker mix
        // of the stone to stand apart from them.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - w * 0.47, ground);
        cairo_curve_to(cr, cx - w * 0.36, ground - h * 0.2, cx - w * 0.1, ground - h * 0.18, cx, ground - h * 0.12);
        cairo_curve_to(cr, cx + w * 0.15, ground - h * 0.16, cx + w * 0.38, ground - h * 0.16, cx + w * 0.47, ground);
        cairo_close_path(cr);
        stone(cr, rng, swatchFrom(mix(stoneSwatch.base, stoneSwatch.shadow, 0.35), 0.3, 0.3), 1.2);
        for (int i = 0; i < 7; ++i)
        {
            const double bx = cx + rng.range(-0.4, 0.4) * w, by = ground - rng.range(0.03, 0.12) * h;
            const double bw = w * rng.range(0.09, 0.14), bh = h * rng.range(0.06, 0.09);
            cairo_save(cr);
            cairo_translate(cr, bx, by);
            cairo_rotate(cr, rng.range(-0.7, 0.7));
            cairo_rectangle(cr, -bw / 2, -bh / 2, bw, bh);
            // The block is traced while rotated, and the transform is then restored before
            // shading. cairo keeps the path as already transformed, so the block stays tilted
            // while its shading is done in upright coordinates.
            cairo_restore(cr);
            ShadeStyle style;
            style.outlineWidth = 1.0;
            style.highlightWidth = 1;
            style.shadowWidth = 1.2;
            shadedFill(cr, stoneSwatch, style);
        }
        // Four puffs that rise, drift right, widen and thin out: from the first to the last the
        // height goes from 0.5 to 0.86 h, the size from 0.13 to 0.205 w and the alpha from 0.7 to
        // 0.34.
        for (int i = 0; i < 4; ++i)
            radialGlow(cr, cx - w * 0.05 + i * w * 0.07, ground - h * (0.5 + 0.12 * i), w * (0.13 + 0.025 * i),
                       rgbHex(0x4A4640), 0.7 - 0.12 * i, 1.1);
        return;
    }
    // Keep between two towers, crenellated, with a door and a pennant.
    const double keepW = w * 0.44, keepH = h * 0.5;
    // Traces a wall with battlements and fills it with stone. Merlons and gaps are equally wide,
    // as on the coin: 3 merlons on a wall 44 wide give five parts of 8.8. The height of a gap is
    // limited by both the wall's width and the castle's height, so narrow towers do not get deep
    // slots.
    const auto crenellated = [&](double x, double top, double width, double bottom, int merlons) {
        std::vector<Point> p = {{x, bottom}, {x, top}};
        const double mw = width / (2 * merlons - 1), mh = std::min(width * 0.2, h * 0.08);
        for (int i = 0; i < merlons; ++i)
        {
            p.push_back({x + (2 * i + 1) * mw, top});
            if (i < merlons - 1)
            {
                p.push_back({x + (2 * i + 1) * mw, top + mh});
                p.push_back({x + (2 * i + 2) * mw, top + mh});
                p.push_back({x + (2 * i + 2) * mw, top});
            }
        }
        p.push_back({x + width, bottom});
        polygonPath(cr, p);
        stone(cr, rng, stoneSwatch, 1.2);
    };
    // The keep goes first because the towers overlap its sides.
    crenellated(cx - keepW / 2, ground - keepH, keepW, ground, 3);
    const double towerW = w * 0.24, towerH = h * 0.68;
    for (int side = -1; side <= 1; side += 2)
    {
        // With w 100 the keep ends 22 from the centre and a tower covers 16 to 40, so they overlap
        // by 6 and no gap opens between them.
        const double tx = cx + side * (keepW / 2 + towerW * 0.25) - towerW / 2;
        crenellated(tx, ground - towerH, towerW, ground, 2);
        // Pointed red roof.
        polygonPath(cr, {{tx - towerW * 0.1, ground - towerH}, {tx + towerW / 2, ground - towerH - h * 0.24},
                         {tx + towerW * 1.1, ground - towerH}});
        ShadeStyle roof;
        roof.outlineWidth = 1.2;
        roof.highlightWidth = 1.2;
        roof.shadowWidth = 1.5;
        shadedFill(cr, Palette::bannerRed, roof);
        roundedRectPath(cr, tx + towerW * 0.35, ground - towerH * 0.7, towerW * 0.3, towerH * 0.16, towerW * 0.15);
        setColor(cr, Palette::outline, 0.85);
        cairo_fill(cr);
    }
    // Door.
    cairo_move_to(cr, cx - keepW * 0.16, ground);
    cairo_line_to(cr, cx - keepW * 0.16, ground - keepH * 0.32);
    // The arch's radius equals half the door's width, so it meets both posts without a step.
    cairo_arc(cr, cx, ground - keepH * 0.32, keepW * 0.16, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + keepW * 0.16, ground);
    cairo_close_path(cr);
    ShadeStyle door;
    door.outlineWidth = 1.0;
    shadedFill(cr, Palette::wood, door);
    // Pennant on the keep.
    const double poleX = cx, poleTop = ground - keepH - h * 0.3;
    // The pole starts at the top of the keep and rises 0.3 h; the flag is painted after it and
    // lies over its upper end.
    cairo_move_to(cr, poleX, ground - keepH);
    cairo_line_to(cr, poleX, poleTop);
    setColor(cr, Palette::outline, 0.9);
    cairo_set_line_width(cr, std::max(1.0, w * 0.02));
    cairo_stroke(cr);
    polygonPath(cr, {{poleX, poleTop}, {poleX + w * 0.22, poleTop + h * 0.05}, {poleX, poleTop + h * 0.11}});
    ShadeStyle flag;
    flag.outlineWidth = 1.0;
    flag.highlightWidth = 1;
    flag.shadowWidth = 1;
    shadedFill(cr, Palette::gilt, flag);
}

// Draws a unit circle with a fading gradient and lets the scale stretch both into an ellipse, so
// the shadow fades evenly in each direction. Start with an empty path, because the arc is added to
// what is there.
void Parts::groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha)
{
    // A scale of zero cannot be inverted and would put the cairo context into a lasting error
    // state, after which it ignores further drawing.
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* shade = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(shade, 0, Palette::outline.r, Palette::outline.g, Palette::outline.b, alpha);
    cairo_pattern_add_color_stop_rgba(shade, 1, Palette::outline.r, Palette::outline.g, Palette::outline.b, 0);
    cairo_set_source(cr, shade);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
}

// Draws around the origin: floor boards, a spare sheet, a shadow, then the letter whose top left
// corner is at x and y. The turns are about the desk's centre, so a sheet far from it also shifts
// a little.
void Parts::letterDesk(cairo_t* cr, Rng& rng, double w, double h, double x, double y, double lw, double lh)
{
    // Boards are 96 high and the last may run past the bottom: a desk 600 high takes 7. The 4
    // units added at each side push the boards' end outlines beyond the edge.
    for (double py = -h / 2; py < h / 2; py += 96)
    {
        cairo_rectangle(cr, -w / 2 - 4, py, w + 8, 96);
        wood(cr, rng, Faces::darkWood, false, 1.5);
    }
    cairo_save(cr);
    cairo_rotate(cr, -M_PI / 180);
    // A second sheet peeking out underneath, its foot no lower than the letter's.
    cairo_save(cr);
    // Adds to the outer turn of -1 degree, so the lower sheet ends up at +0.5 degrees and shows
    // beside the letter.
    cairo_rotate(cr, 1.5 * M_PI / 180);
    roughRectPath(cr, rng, x + 14, y + 4, lw, lh, 2);
    parchment(cr, rng, 1.2, 1.2);
    cairo_restore(cr);
    // Comes between the two sheets so that the letter casts it on both the spare sheet and the
    // desk. Radii of 0.56 of the sheet, more than half, let it reach past the edges.
    groundShadow(cr, x + lw / 2 + 10, y + lh / 2 + 12, lw * 0.56, lh * 0.56, 0.35);
    roughRectPath(cr, rng, x, y, lw, lh, 2.5);
    parchment(cr, rng, 1.0, 1.2);
    cairo_restore(cr);
}

// Darkens towards the corners, centred on the origin, over everything the current clip allows. A
// picture of 800 by 600 stays clear up to 210 from the centre and would reach full strength at
// 550; its corners, at 500, get about 85 percent.
void Parts::vignette(cairo_t* cr, double w, double h, double strength)
{
    cairo_pattern_t* v = cairo_pattern_create_radial(0, 0, std::min(w, h) * 0.35, 0, 0, std::hypot(w, h) * 0.55);
    cairo_pattern_add_color_stop_rgba(v, 0, 0.1, 0.06, 0.03, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.1, 0.06, 0.03, strength);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

// Draws one corner ornament and mirrors it into the other three. Its curls reach 1.1 times `size`
// along each side, so a size of 20 needs a frame of at least 44 each way to keep them apart.
void Parts::cornerFlourishes(cairo_t* cr, double x, double y, double w, double h, double size)
{
    for (int corner = 0; corner < 4; ++corner)
    {
        // Corners count from the top left: odd numbers are on the right, 2 and 3 at the bottom. A
        // scale of -1 turns the drawing inward from that corner.
        const double sx = (corner % 2) ? -1 : 1, sy = (corner / 2) ? -1 : 1;
        const double ox = (corner % 2) ? x + w : x, oy = (corner / 2) ? y + h : y;
        cairo_save(cr);
        cairo_translate(cr, ox, oy);
        cairo_scale(cr, sx, sy);
        cairo_new_path(cr);
        cairo_move_to(cr, size * 0.15, size * 1.1);
        cairo_curve_to(cr, size * 0.15, size * 0.4, size * 0.4, size * 0.15, size * 1.1, size * 0.15);
        cairo_move_to(cr, size * 0.35, size * 0.7);
        cairo_curve_to(cr, size * 0.35, size * 0.45, size * 0.45, size * 0.35, size * 0.7, size * 0.35);
        // The curves keep their mirrored place after the restore, and the stroke is then made in
        // the caller's own coordinates.
        cairo_restore(cr);
        strokeWithOutline(cr, std::max(1.2, size * 0.1), Palette::gilt.base, 1.0);
        // The stroke has used up the path, so the dot starts fresh under the same mirroring and is
        // not linked to the curls.
        cairo_save(cr);
        cairo_translate(cr, ox, oy);
        cairo_scale(cr, sx, sy);
        cairo_arc(cr, size * 0.3, size * 0.3, std::max(1.2, size * 0.09), 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, Palette::gilt.highlight);
        cairo_fill(cr);
    }
}

} // namespace Ui
} // namespace Bake
