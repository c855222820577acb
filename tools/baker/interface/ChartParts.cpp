/*
 * Draws the scenery and markings of an illustrated map onto a cairo context supplied by the
 * caller. Each drawing routine builds a path, sets a colour and then fills or strokes, and shapes
 * painted later cover earlier ones, so the order of steps decides what stays visible. The small
 * local helpers handle shared ink outlines and smooth curves. Routines that take an Rng advance
 * its sequence, so changing the number or order of draws alters whatever is drawn afterwards from
 * the same generator. Some routines restore the context when done, while others leave their colour
 * and line settings on it.
 */
#include "interface/ChartParts.h"

#include "interface/Parts.h"

#include <cmath>

namespace Bake
{
namespace Ui
{

using namespace Paint;

// Paints from back to front: rays reaching 2.4 times r, then two circles, then the eight points
// over both. Allow for the rays, not just r, when placing it near an edge.
void Chart::compassRose(cairo_t* cr, double cx, double cy, double r, double alpha)
{
    cairo_save(cr);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, Chart::ink, alpha * 0.6);
    for (int i = 0; i < 32; ++i)
    {
        // A step of pi/16 spreads the 32 rays over a full turn. They share one stroke, so the
        // translucent ink does not build up where they meet at the centre.
        const double a = M_PI * i / 16;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * r * 2.4, cy + std::sin(a) * r * 2.4);
    }
    cairo_stroke(cr);
    for (double k : {1.0, 0.72})
    {
        cairo_arc(cr, cx, cy, r * k, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    // Eight points, the cardinal ones long, shaded half dark and half light.
    for (int i = 0; i < 8; ++i)
    {
        // Subtracting pi/2 makes i = 0 point up, because y grows downwards. Even i then gives up,
        // right, down and left at 0.95r, and odd i gives the diagonals at 0.55r.
        const double a = M_PI * i / 4 - M_PI / 2;
        const double len = (i % 2) ? r * 0.55 : r * 0.95, half = r * 0.09;
        const double tipX = cx + std::cos(a) * len, tipY = cy + std::sin(a) * len;
        // This offset is perpendicular to the point's direction. For i = 0 it is (0.09r, 0), so
        // the dark half lies right of the axis and the light half left.
        const double nx = -std::sin(a) * half, ny = std::cos(a) * half;
        polygonPath(cr, {{cx, cy}, {cx + nx, cy + ny}, {tipX, tipY}});
        setColor(cr, Chart::ink, alpha * 0.8);
        cairo_fill(cr);
        polygonPath(cr, {{cx, cy}, {cx - nx, cy - ny}, {tipX, tipY}});
        // Only the upward point gets the red half, which marks it as the chart's top direction.
        setColor(cr, i == 0 ? Palette::bannerRed.base : Palette::parchment.highlight, alpha);
        cairo_fill_preserve(cr);
        setColor(cr, Chart::ink, alpha * 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void Chart::coastline(cairo_t* cr, Rng& rng, double cx, double cy, double r)
{
    blobPath(cr, cx, cy, roughRadii(rng, r, 0.35, 18));
    // Copied now because the stroke below consumes the current path, and the rings must repeat
    // exactly this random outline. The copy belongs to this function and is destroyed after the
    // loop.
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, rgbHex(0xD9C28E), 0.9);
    cairo_fill_preserve(cr);
    setColor(cr, Chart::ink, 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Shore hatching: a few rings just outside the coast.
    for (int k = 1; k <= 3; ++k)
    {
        cairo_save(cr);
        // Moving the centre to the origin, scaling and moving back enlarges the outline about (cx,
        // cy) instead of the context origin. The factors are 1.06, 1.12 and 1.18.
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1 + 0.06 * k, 1 + 0.06 * k);
        cairo_translate(cr, -cx, -cy);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        // Restoring before the stroke undoes the scaling but keeps the path, which is not part of
        // cairo's saved state. The ring therefore grows while its line stays 1 unit wide.
        cairo_restore(cr);
        setColor(cr, Chart::ink, 0.25 / k);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_path_destroy(path);
    // Little hills.
    for (int i = 0; i < 4; ++i)
    {
        // With offsets up to 0.4r and 0.3r, a hill's anchor is at most 0.5r from the centre. The
        // hills themselves have a fixed 14-unit width that does not follow r.
        const double hx = cx + rng.range(-0.4, 0.4) * r, hy = cy + rng.range(-0.3, 0.3) * r;
        cairo_move_to(cr, hx - 7, hy + 3);
        cairo_curve_to(cr, hx - 3, hy - 6, hx + 3, hy - 6, hx + 7, hy + 3);
    }
    setColor(cr, Chart::ink, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// The point (x, y) is the middle of the deck line. At s = 1 the hull spans 44 units and the mast
// rises 34. s must not be zero, since cairo puts the context into an error state for a scale that
// cannot be inverted.
void Chart::ship(cairo_t* cr, double x, double y, double s)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, -22, 0);
    cairo_curve_to(cr, -14, 10, 14, 10, 22, 0);
    cairo_close_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -34);
    cairo_move_to(cr, 2, -32);
    cairo_curve_to(cr, 16, -26, 16, -10, 2, -6);
    cairo_move_to(cr, -2, -28);
    cairo_curve_to(cr, -14, -22, -14, -10, -2, -8);
    // The path survives the restore, so the outline keeps its scaled size while the 1.4 line width
    // below is independent of s.
    cairo_restore(cr);
    setColor(cr, Chart::ink, 0.75);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// Positions are centred on the context origin, so the caller must first translate to the middle of
// the area. Only the left end of a wave is kept within w by h: each runs 24 units to the right and
// can pass the edge. A count of zero or less draws nothing.
void Chart::waves(cairo_t* cr, Rng& rng, double w, double h, int count)
{
    setColor(cr, Chart::ink, 0.3);
    cairo_set_line_width(cr, 1.1);
    for (int i = 0; i < count; ++i)
    {
        const double x = rng.range(-w / 2, w / 2), y = rng.range(-h / 2, h / 2);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 4, y - 4, x + 8, y - 4, x + 12, y);
        cairo_curve_to(cr, x + 16, y - 4, x + 20, y - 4, x + 24, y);
    }
    cairo_stroke(cr);
}

namespace
{

// Consumes the current path. The colour, width, round joins and round caps stay set on the context
// afterwards, so later strokes inherit them unless they set their own.
void inkStroke(cairo_t* cr, double width, double alpha)
{
    setColor(cr, Chart::ink, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Fills the path with a flat colour and outlines it in ink.
void inked(cairo_t* cr, const Rgb& colour, double alpha = 1.0, double outline = 1.2)
{
    setColor(cr, colour, alpha);
    cairo_fill_preserve(cr);
    inkStroke(cr, outline, 0.85);
}

} // namespace

// (x, y) is the foot of the trunk and s roughly the full height. The crown is painted second to
// hide the trunk's top: with s = 100 the trunk ends 45 above the foot, while the crown's nominal
// circle reaches down to 29.
void Chart::tree(cairo_t* cr, Rng& rng, double x, double y, double s, const Rgb& leaves)
{
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - s * 0.45);
    // The lower limit keeps the trunk visible on very small trees; it applies below s = 12.
    inkStroke(cr, std::max(1.2, s * 0.1), 0.85);
    blobPath(cr, x, y - s * 0.62, roughRadii(rng, s * 0.33, 0.15, 9));
    inked(cr, leaves);
    cairo_arc(cr, x - s * 0.1, y - s * 0.72, s * 0.12, 0, 2 * M_PI);
    setColor(cr, lighten(leaves, 0.3), 0.8);
    cairo_fill(cr);
}

// Stacks three tiers from the bottom up, each narrower and overlapping the one below. For s = 100
// they span heights 10 to 50, 35 to 75 and 60 to 100, with half widths 32, 25 and 18.
void Chart::pine(cairo_t* cr, double x, double y, double s, const Rgb& needles, bool snow)
{
    for (int k = 0; k < 3; ++k)
    {
        const double top = y - s * (0.45 + 0.25 * k), half = s * (0.32 - 0.07 * k);
        polygonPath(cr, {{x - half, top + s * 0.35}, {x, top - s * 0.05}, {x + half, top + s * 0.35}});
        inked(cr, needles);
        if (snow)
        {
            // The cap shares the tier's apex and is drawn inside the loop, so the next tier covers
            // part of it just as it covers the needles.
            polygonPath(
                cr,
                {{x - half * 0.45, top + s * 0.1}, {x, top - s * 0.05}, {x + half * 0.45, top + s * 0.1}});
            setColor(cr, rgbHex(0xF4F8FA));
            cairo_fill(cr);
        }
    }
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - s * 0.12);
    inkStroke(cr, std::max(1.2, s * 0.08), 0.85);
}

// (x, y) is the middle of the base and s the height. The peak sits slightly left of centre, and
// the shaded face must start from that same peak to line up.
void Chart::mountain(cairo_t* cr, double x, double y, double s, const Rgb& rock, bool snow)
{
    const double w = s * 0.75;
    polygonPath(cr, {{x - w, y}, {x - w * 0.1, y - s}, {x + w, y}});
    inked(cr, rock);
    // Shade on the side away from the light.
    polygonPath(cr, {{x - w * 0.1, y - s}, {x + w, y}, {x + w * 0.15, y}});
    setColor(cr, darken(rock, 0.3), 0.6);
    cairo_fill(cr);
    if (snow)
    {
        // The outer corners follow the slopes: at height 0.66s the right slope is at about x +
        // 0.27w. Changing the base triangle means recomputing these. The two inner points make the
        // lower edge jagged.
        polygonPath(cr, {{x - w * 0.38, y - s * 0.62},
                         {x - w * 0.1, y - s},
                         {x + w * 0.27, y - s * 0.66},
                         {x + w * 0.05, y - s * 0.58},
                         {x - w * 0.15, y - s * 0.68}});
        setColor(cr, rgbHex(0xF6FAFC));
        cairo_fill_preserve(cr);
        inkStroke(cr, 0.8, 0.5);
    }
}

void Chart::hill(cairo_t* cr, double x, double y, double s, const Rgb& grass)
{
    cairo_move_to(cr, x - s, y);
    cairo_curve_to(cr, x - s * 0.6, y - s * 0.7, x + s * 0.6, y - s * 0.7, x + s, y);
    cairo_close_path(cr);
    setColor(cr, grass, 0.75);
    cairo_fill_preserve(cr);
    // Drops the closed shape kept by the fill and retraces only the curve, so no ink line is drawn
    // along the base and the hill blends into the ground.
    cairo_new_path(cr);
    cairo_move_to(cr, x - s, y);
    cairo_curve_to(cr, x - s * 0.6, y - s * 0.7, x + s * 0.6, y - s * 0.7, x + s, y);
    inkStroke(cr, 1.3, 0.75);
    for (int i = 0; i < 3; ++i)
    {
        const double hx = x + s * (0.15 + 0.18 * i);
        cairo_move_to(cr, hx, y - s * (0.42 - 0.1 * i));
        cairo_line_to(cr, hx + s * 0.12, y - s * (0.3 - 0.1 * i));
    }
    inkStroke(cr, 0.9, 0.5);
}

// As with the hill, the closed shape is only filled, and the crest is traced again as an open
// curve to leave the base without ink. The second curve is a ridge line, stroked together with the
// crest.
void Chart::dune(cairo_t* cr, double x, double y, double s, const Rgb& sand)
{
    cairo_move_to(cr, x - s, y);
    cairo_curve_to(cr, x - s * 0.5, y - s * 0.45, x + s * 0.1, y - s * 0.5, x + s, y);
    cairo_close_path(cr);
    setColor(cr, darken(sand, 0.08), 0.8);
    cairo_fill(cr);
    cairo_move_to(cr, x - s, y);
    cairo_curve_to(cr, x - s * 0.5, y - s * 0.45, x + s * 0.1, y - s * 0.5, x + s, y);
    cairo_move_to(cr, x - s * 0.2, y - s * 0.36);
    cairo_curve_to(cr, x, y - s * 0.2, x + s * 0.3, y - s * 0.1, x + s * 0.5, y - s * 0.02);
    inkStroke(cr, 1.1, 0.6);
}

// The smoke needs far more room than the cone: the last puff is centred 2.09s above the base with
// radius 0.26s, so it reaches about 2.35s.
void Chart::volcano(cairo_t* cr, Rng& rng, double x, double y, double s)
{
    const double w = s * 0.9;
    polygonPath(cr, {{x - w, y}, {x - w * 0.22, y - s}, {x + w * 0.22, y - s}, {x + w, y}});
    inked(cr, rgbHex(0x6A5648));
    polygonPath(cr, {{x + w * 0.22, y - s}, {x + w, y}, {x + w * 0.25, y}});
    setColor(cr, rgbHex(0x3E3029), 0.55);
    cairo_fill(cr);
    // Glowing mouth and a lava run down the flank.
    ellipsePath(cr, x, y - s, w * 0.22, s * 0.06);
    inked(cr, rgbHex(0xE2572A));
    cairo_move_to(cr, x - w * 0.05, y - s);
    cairo_curve_to(cr, x - w * 0.2, y - s * 0.6, x + w * 0.05, y - s * 0.45, x - w * 0.1, y - s * 0.05);
    setColor(cr, rgbHex(0xE8702F), 0.9);
    cairo_set_line_width(cr, std::max(1.5, s * 0.06));
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i)
    {
        // Puffs climb by 0.28s and lean right by 0.1s each, with random sideways jitter. They also
        // grow and fade, with fill opacity going from 0.55 to 0.25.
        const double px = x + rng.range(-0.15, 0.25) * w + i * s * 0.1, py = y - s * (1.25 + 0.28 * i);
        cairo_arc(cr, px, py, s * (0.14 + 0.04 * i), 0, 2 * M_PI);
        setColor(cr, rgbHex(0x8A8078), 0.55 - 0.1 * i);
        cairo_fill_preserve(cr);
        inkStroke(cr, 0.8, 0.3);
    }
}

void Chart::palm(cairo_t* cr, double x, double y, double s)
{
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + s * 0.05, y - s * 0.4, x + s * 0.15, y - s * 0.7, x + s * 0.1, y - s * 0.85);
    inkStroke(cr, std::max(1.5, s * 0.09), 0.85);
    const Rgb frond = rgbHex(0x4F7A3A);
    for (int i = 0; i < 5; ++i)
    {
        // The five angles run from 189 to about 347 degrees, which is the upper half of the circle
        // because y grows downwards.
        const double a = M_PI * (1.05 + 0.22 * i);
        // The extra 0.12s lowers each tip so the fronds droop. For i = 0 the tip is about 0.07s
        // below the crown, although its angle points slightly upwards.
        const double ex = x + s * 0.1 + std::cos(a) * s * 0.45,
                     ey = y - s * 0.85 + std::sin(a) * s * 0.3 + s * 0.12;
        cairo_move_to(cr, x + s * 0.1, y - s * 0.85);
        cairo_curve_to(cr, x + s * 0.1 + std::cos(a) * s * 0.2, y - s * 0.85 + std::sin(a) * s * 0.35, ex,
                       ey - s * 0.1, ex, ey);
        setColor(cr, frond, 0.95);
        cairo_set_line_width(cr, std::max(1.5, s * 0.1));
        cairo_stroke(cr);
    }
}

void Chart::cottage(cairo_t* cr, double x, double y, double s)
{
    cairo_rectangle(cr, x - s * 0.4, y - s * 0.5, s * 0.8, s * 0.5);
    inked(cr, rgbHex(0xE6D7B4), 1.0, 1.0);
    // The roof overhangs the walls by 0.1s on both sides and starts 0.02s below their top, which
    // hides the seam.
    polygonPath(cr, {{x - s * 0.5, y - s * 0.48}, {x, y - s * 0.95}, {x + s * 0.5, y - s * 0.48}});
    inked(cr, Palette::bannerRed.base, 1.0, 1.0);
    cairo_rectangle(cr, x - s * 0.08, y - s * 0.26, s * 0.16, s * 0.26);
    setColor(cr, Chart::ink, 0.8);
    cairo_fill(cr);
}

void Chart::crystal(cairo_t* cr, Rng& rng, double x, double y, double s)
{
    const Swatch& d = Palette::diamond;
    for (int i = -1; i <= 1; ++i)
    {
        // The middle column always has full height and takes no random number, so a cluster uses
        // exactly two. Columns are 0.24s wide but 0.22s apart, so neighbours overlap slightly.
        const double h = s * (i == 0 ? 1.0 : rng.range(0.5, 0.7)), cx = x + i * s * 0.22, half = s * 0.12;
        polygonPath(cr, {{cx - half, y},
                         {cx - half, y - h * 0.8},
                         {cx, y - h},
                         {cx + half, y - h * 0.8},
                         {cx + half, y}});
        inked(cr, i == 0 ? d.base : d.shadow, 0.95, 1.0);
        polygonPath(cr, {{cx - half, y - h * 0.8}, {cx, y - h}, {cx, y}, {cx - half, y}});
        setColor(cr, d.highlight, 0.6);
        cairo_fill(cr);
    }
}

void Chart::rock(cairo_t* cr, Rng& rng, double x, double y, double s, const Rgb& colour)
{
    // The random x ranges do not overlap, so the corners stay in left-to-right order and the
    // outline cannot cross itself. Braced lists evaluate in order, which keeps the six draws
    // repeatable for a given generator state.
    polygonPath(cr, {{x - s * 0.5, y},
                     {x - s * rng.range(0.3, 0.45), y - s * rng.range(0.35, 0.5)},
                     {x + s * rng.range(-0.05, 0.1), y - s * rng.range(0.5, 0.65)},
                     {x + s * rng.range(0.3, 0.45), y - s * rng.range(0.25, 0.4)},
                     {x + s * 0.5, y}});
    inked(cr, colour, 1.0, 1.0);
}

void Chart::field(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Rgb& colour)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Tilts the field about its centre by up to 0.35 radians, roughly 20 degrees. The restore at
    // the end removes both this and the line settings.
    cairo_rotate(cr, rng.range(-0.35, 0.35));
    const double skew = w * 0.18;
    polygonPath(
        cr, {{-w / 2 + skew, -h / 2}, {w / 2 + skew, -h / 2}, {w / 2 - skew, h / 2}, {-w / 2 - skew, h / 2}});
    setColor(cr, colour, 0.7);
    cairo_fill_preserve(cr);
    inkStroke(cr, 1.0, 0.55);
    // Gives five furrows, at t = -0.35, -0.175, 0, 0.175 and 0.35. The limit of 0.4 leaves slack
    // so that rounding in the repeated addition cannot drop the last one.
    for (double t = -0.35; t < 0.4; t += 0.175)
    {
        cairo_move_to(cr, -w / 2 + skew - t * 2 * skew + w * 0.05, h * t);
        cairo_line_to(cr, w / 2 + skew - t * 2 * skew - w * 0.05, h * t);
    }
    inkStroke(cr, 0.7, 0.35);
    cairo_restore(cr);
}

void Chart::star(cairo_t* cr, double x, double y, double r, double alpha)
{
    Parts::starPath(cr, x, y, r, r * 0.4, 4);
    setColor(cr, rgbHex(0xF8F0C8), alpha);
    cairo_fill(cr);
}

namespace
{

// Catmull-Rom through the points, as cubic pieces.
void smoothPath(cairo_t* cr, const std::vector<Point>& points)
{
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        // The ends have no outer neighbour, so the end point is used twice. For (0,0), (60,0),
        // (120,60) the first piece gets control points (10,0) and (40,-10).
        const Point p0 = points[i ? i - 1 : 0], p1 = points[i], p2 = points[i + 1];
        const Point p3 = points[i + 2 < points.size() ? i + 2 : i + 1];
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
}

} // namespace

void Chart::seaRoute(cairo_t* cr, const std::vector<Point>& points)
{
    if (points.size() < 2)
        return;
    cairo_save(cr);
    smoothPath(cr, points);
    // Round caps add half the 2.4 line width at both ends, so the marks come out about 4.4 long
    // with gaps of 4.6.
    const double dashes[] = {2, 7};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, Chart::ink, 0.7);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Strokes the same curve three times: a wide ink casing, the coloured surface, then a dashed
// centre line. A width of 6 gives a casing of 9, showing 1.5 on either side. width must be
// positive, because cairo rejects a dash pattern that is all zeros.
void Chart::road(cairo_t* cr, const std::vector<Point>& points, double width, const Rgb& colour)
{
    if (points.size() < 2)
        return;
    // Each stroke consumes the path, so it is rebuilt before every pass.
    const auto path = [&] { smoothPath(cr, points); };
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    path();
    setColor(cr, Chart::ink, 0.45);
    cairo_set_line_width(cr, width + 3);
    cairo_stroke(cr);
    path();
    setColor(cr, colour, 0.95);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    path();
    const double dashes[] = {width * 0.9, width * 1.6};
    cairo_set_dash(cr, dashes, 2, 0);
    setColor(cr, Chart::ink, 0.55);
    cairo_set_line_width(cr, std::max(1.0, width * 0.22));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// radii must hold at least as many entries as centres, as it is indexed without a check. inside
// must hold a callable, because calling an empty std::function throws.
void Chart::landmass(cairo_t* cr, Rng& rng, const std::vector<Point>& centres,
                     const std::vector<double>& radii, const Rgb& land, const std::function<void()>& inside)
{
    // The random outlines are generated once and reused, so rings, coast and land all follow the
    // same shape.
    std::vector<std::vector<double>> shapes;
    for (size_t i = 0; i < centres.size(); ++i)
        shapes.push_back(roughRadii(rng, radii[i], 0.22, 22));
    const auto blobs = [&](double grow) {
        for (size_t i = 0; i < centres.size(); ++i)
        {
            std::vector<double> r = shapes[i];
            // Adding a constant to the radii moves the outline out by the same distance whatever
            // the blob's size, unlike scaling. The rings use 21, 14 and 7 units.
            for (double& v : r)
                v += grow;
            blobPath(cr, centres[i].x, centres[i].y, r);
        }
    };
    // Shore rings outside the coast, then the coast line, then the land over the inner halves of
    // the lines (the union leaves only the outer coast showing).
    for (int k = 3; k >= 1; --k)
    {
        blobs(7.0 * k);
        setColor(cr, Chart::ink, 0.2 / k);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
    blobs(0);
    setColor(cr, Chart::ink, 0.9);
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    blobs(0);
    // Full opacity matters here: it hides the ring and coast lines that cross the interior where
    // blobs overlap. About 1.6 units of the 3.2-wide coast stroke remain outside.
    setColor(cr, land, 1.0);
    cairo_fill_preserve(cr);
    // The save must come before the clip, since restoring is what lifts it again. The callback can
    // then draw past the coast and be cut off there, and its colour and line settings do not reach
    // the caller.
    cairo_save(cr);
    cairo_clip(cr);
    inside();
    cairo_restore(cr);
}

} // namespace Ui
} // namespace Bake
