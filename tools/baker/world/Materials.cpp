/*
 * Paints rectangular pieces of wood, stone, iron and crystal with cairo, plus a free-form crystal
 * and a small star. The rectangle painters share one course: find the long side, build and copy
 * the outline, fill it, clip to it, paint detail in along/across coordinates, drop the clip, then
 * hand the copy to finishEdges for light bands and outline. Nails, rivets and sparkles follow the
 * edges so that nothing covers them. Randomness comes from the caller's Rng in drawing order, so a
 * changed loop count shifts every later number taken from it.
 */
#include "world/Materials.h"

#include <algorithm>
#include <cmath>

namespace Bake
{
namespace Materials
{

using namespace Paint;

namespace
{
constexpr Rgb mortar = rgbHex(0x57544D);

// A dark disc with a pale glint, shifted up and left by 0.3 r towards the light. At r = 1 the
// glint has radius 0.45.
void nail(cairo_t* cr, double cx, double cy, double r)
{
    // cairo_arc draws a line from any current point to its start, so the path has to be empty. The
    // cairo_fill below empties it again for the glint.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, rgbHex(0x3A2A1C), 0.85);
    cairo_fill(cr);
    cairo_arc(cr, cx - r * 0.3, cy - r * 0.3, r * 0.45, 0, 2 * M_PI);
    setColor(cr, rgbHex(0xC9B79A), 0.7);
    cairo_fill(cr);
}
// Back on the surface's own outline, which this consumes: the highlight band toward the light, the
// shadow band away from it (none when its width is 0), then the dark outline.
void finishEdges(cairo_t* cr, cairo_path_t* outline, const Swatch& swatch, double highlightWidth,
                 double highlightAlpha, double shadowWidth, double shadowAlpha,
                 double outlineAlpha = Palette::outlineAlpha)
{
    // The path is not part of what cairo_save and cairo_restore keep, so the outline has to be put
    // back by hand. Callers drop their clip first; under it the outer half of the stroke would be
    // cut off.
    cairo_new_path(cr);
    cairo_append_path(cr, outline);
    // Appending copies the path data, so the outline can be freed here. The caller must not use or
    // free it again.
    cairo_path_destroy(outline);
    // The outline is appended once for all three calls, so lightBand has to leave the path in
    // place for the next one.
    lightBand(cr, swatch.highlight, highlightWidth, highlightAlpha, true);
    if (shadowWidth > 0)
        lightBand(cr, swatch.shadow, shadowWidth, shadowAlpha, false);
    strokeOutline(cr, Palette::outlineWidth, outlineAlpha);
    cairo_new_path(cr);
}
} // namespace

void woodBoard(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Swatch& wood, int planks,
               bool nails, double radius)
{
    // A board 20 wide and 100 high gets across 20 and along 100. A square board counts as lying
    // along x.
    const bool alongX = w >= h;
    const double across = alongX ? h : w;
    const double along = alongX ? w : h;
    cairo_save(cr);
    cairo_new_path(cr);
    // Pulled in by 0.75 on each side, so a stroke up to 1.5 wide, centred on this outline, stays
    // inside the w by h box.
    roundedRectPath(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, radius);
    cairo_path_t* outline = cairo_copy_path(cr);
    fillBase(cr, wood, 0.08);
    cairo_save(cr);
    // The planks below are plain rectangles over the whole box; this clip gives them the rounded
    // corners.
    cairo_clip_preserve(cr);
    // Planks of slightly different tone.
    planks = std::max(1, planks);
    for (int p = 0; p < planks; ++p)
    {
        // Neighbouring planks compute their common edge from the same formula, so there is no gap:
        // across 20 with two planks gives 0 to 10 and 10 to 20.
        const double a0 = across * p / planks, a1 = across * (p + 1) / planks;
        const Rgb tone = mix(wood.base, rng.uniform() < 0.5 ? wood.highlight : wood.shadow, 0.12 * rng.uniform());
        setColor(cr, tone, 0.7);
        cairo_new_path(cr);
        if (alongX)
            cairo_rectangle(cr, x, y + a0, w, a1 - a0);
        else
            cairo_rectangle(cr, x + a0, y, a1 - a0, h);
        cairo_fill(cr);
        // One grain line per 2.6 units of plank width, but at least two: a plank 10 wide gets 3,
        // one 4 wide gets 2 instead of 1.
        const int lines = std::max(2, int((a1 - a0) / 2.6));
        if (alongX)
            grain(cr, rng, x, y + a0, w, a1 - a0, wood.detail, 0.55, lines, true);
        else
            grain(cr, rng, x + a0, y, a1 - a0, h, wood.detail, 0.55, lines, false);
    }
    // Seams wait until all planks are filled, since the next plank's fill would cover half of the
    // line. A single plank has none.
    for (int p = 1; p < planks; ++p)
    {
        const double a = across * p / planks;
        cairo_new_path(cr);
        if (alongX)
        {
            cairo_move_to(cr, x, y + a);
            cairo_line_to(cr, x + w, y + a);
        }
        else
        {
            cairo_move_to(cr, x + a, y);
            cairo_line_to(cr, x + a, y + h);
        }
        setColor(cr, wood.shadow, 0.9);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Band widths follow the thickness up to a cap: 1.6 and 1.92 at across 8, but 2.0 and 2.5 at
    // across 20.
    finishEdges(cr, outline, wood, std::min(2.0, across * 0.2), 0.8, std::min(2.5, across * 0.24), 0.85);
    if (nails)
    {
        const double r = std::clamp(across * 0.09, 0.7, 1.3);
        // Nails sit 4 units from each end; on boards shorter than 40 they move to a tenth of the
        // length.
        const double inset = std::min(4.0, along * 0.1);
        for (int p = 0; p < planks; ++p)
        {
            const double a = across * (p + 0.5) / planks;
            for (const double t : {inset, along - inset})
                nail(cr, alongX ? x + t : x + a, alongX ? y + a : y + t, r);
        }
    }
    cairo_restore(cr);
}

void stoneBlocks(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Swatch& stone, double course)
{
    // A square counts as upright here, unlike in the other painters, so a large enough one gets
    // stacked courses.
    const bool alongX = w > h;
    const double across = alongX ? h : w;
    const double along = alongX ? w : h;
    cairo_save(cr);
    cairo_new_path(cr);
    roundedRectPath(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, 1.5);
    cairo_path_t* outline = cairo_copy_path(cr);
    setColor(cr, mortar);
    // Mortar covers the whole outline first. The joints are simply what the smaller blocks leave
    // uncovered.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Courses run across the long side; a floor has one course of slabs.
    struct Block
    {
        double a0, a1, t0, t1; // across and along extents
    };
    std::vector<Block> blocks;
    // Lengths jittered around `mean` that add up to exactly `total`.
    const auto split = [&](double total, double mean) {
        // The piece count is rounded to the nearest whole, at least 1: a total of 100 with mean
        // 25.3 gives 4 pieces.
        const int n = std::max(1, int(std::lround(total / mean)));
        std::vector<double> lengths(static_cast<size_t>(n));
        double sum = 0;
        for (double& l : lengths)
            sum += (l = 0.75 + 0.5 * rng.uniform());
        // Dividing by the sum of the random weights makes the pieces fill the total, so the last
        // block ends at the edge.
        for (double& l : lengths)
            l *= total / sum;
        return lengths;
    };
    // Upright pieces under 1.2 courses wide also come here, being too narrow to split: across 10
    // with course 10 gives one course of slabs about 23 long.
    if (alongX || across < course * 1.2)
    {
        // Courses of slabs along the length, the joints of neighbouring courses staggered.
        const int nCourses = std::max(1, int(std::lround(across / course)));
        for (int c = 0; c < nCourses; ++c)
        {
            double t = 0;
            // The stagger comes from each course making its own random split; nothing keeps two
            // joints apart.
            for (const double len : split(along, course * 2.3))
            {
                blocks.push_back({across * c / nCourses, across * (c + 1) / nCourses, t, t + len});
                t += len;
            }
        }
    }
    else
    {
        // Courses stacked along the length, alternately one block and two half blocks.
        double t = 0;
        int c = 0;
        for (const double len : split(along, course))
        {
            if (c % 2 == 0)
                blocks.push_back({0, across, t, t + len});
            else
            {
                const double s = across * (0.4 + 0.2 * rng.uniform());
                blocks.push_back({0, s, t, t + len});
                blocks.push_back({s, across, t, t + len});
            }
            t += len;
            ++c;
        }
    }
    ShadeStyle blockStyle;
    blockStyle.highlightWidth = 1.3;
    blockStyle.shadowWidth = 1.5;
    blockStyle.outlineWidth = 0;
    blockStyle.gradient = 0.06;
    for (const Block& b : blocks)
    {
        // The gap is taken off every side of a block, so two neighbours are 1.1 apart.
        const double gap = 0.55;
        const double bx = alongX ? x + b.t0 + gap : x + b.a0 + gap;
        const double by = alongX ? y + b.a0 + gap : y + b.t0 + gap;
        const double bw = (alongX ? b.t1 - b.t0 : b.a1 - b.a0) - 2 * gap;
        const double bh = (alongX ? b.a1 - b.a0 : b.t1 - b.t0) - 2 * gap;
        // Slivers are dropped before any random number is drawn: a block 1.5 wide would shrink to
        // 0.4.
        if (bw <= 0.5 || bh <= 0.5)
            continue;
        const double v = rng.range(-0.09, 0.09);
        Swatch tone = stone;
        // The sign of v picks the function, and both get a positive amount: v = -0.05 darkens by
        // 0.05.
        tone.base = v > 0 ? lighten(stone.base, v) : darken(stone.base, -v);
        tone.base = mix(tone.base, rgbHex(0xA39580), 0.15 * rng.uniform()); // a warmer stone now and then
        cairo_new_path(cr);
        roundedRectPath(cr, bx, by, bw, bh, 1.2);
        // Clips intersect, so without a save and restore per block the second block would find
        // almost nothing left to paint in.
        cairo_save(cr);
        cairo_clip_preserve(cr);
        shadedFill(cr, tone, blockStyle);
        // The amount of speckle grows with area: a 20 by 10 block passes 14 + 1 = 15, and the + 1
        // keeps tiny blocks above 0.
        speckle(cr, rng, bx, by, bw, bh, stone.shadow, stone.highlight, 0.35, int(bw * bh / 14) + 1, 0.55);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    finishEdges(cr, outline, stone, 0.9, 0.5, 1.2, 0.6);
    cairo_restore(cr);
}

void ironPlate(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Swatch& metal, bool opaque)
{
    const bool alongX = w >= h;
    const double across = alongX ? h : w;
    const double along = alongX ? w : h;
    cairo_save(cr);
    cairo_new_path(cr);
    // An opaque plate has to cover its box right into the corners, so its outline is neither inset
    // nor rounded.
    if (opaque)
        cairo_rectangle(cr, x, y, w, h);
    else
        roundedRectPath(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, 1.0);
    cairo_path_t* outline = cairo_copy_path(cr);
    fillBase(cr, metal, 0.1);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Brushed streaks along the plate.
    for (int i = 0; i < int(across * 1.2); ++i)
    {
        const double a = rng.uniform() * across;
        // A streak may start at 80% of the length and run for half of it; the clip cuts off what
        // passes the end.
        const double t0 = rng.uniform() * along * 0.8;
        const double t1 = t0 + along * (0.1 + 0.4 * rng.uniform());
        cairo_new_path(cr);
        if (alongX)
        {
            cairo_move_to(cr, x + t0, y + a);
            cairo_line_to(cr, x + t1, y + a);
        }
        else
        {
            cairo_move_to(cr, x + a, y + t0);
            cairo_line_to(cr, x + a, y + t1);
        }
        setColor(cr, rng.uniform() < 0.5 ? metal.highlight : metal.shadow, 0.18);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    // Panel seams across the plate.
    const double panel = across > 14 ? 40.0 : 48.0;
    // Seams divide the plate evenly: along 100 and across 20 give 2 seams, at 33.3 and 66.7. A
    // plate shorter than one panel gets none.
    const int seams = int(along / panel);
    for (int s = 1; s <= seams; ++s)
    {
        const double t = along * s / (seams + 1);
        // Each seam is a dark line with a light one 0.9 further on, which reads as a groove.
        for (int k = 0; k < 2; ++k)
        {
            cairo_new_path(cr);
            const double o = k ? 0.9 : 0.0;
            if (alongX)
            {
                cairo_move_to(cr, x + t + o, y);
                cairo_line_to(cr, x + t + o, y + h);
            }
            else
            {
                cairo_move_to(cr, x, y + t + o);
                cairo_line_to(cr, x + w, y + t + o);
            }
            setColor(cr, k ? metal.highlight : metal.shadow, k ? 0.5 : 0.9);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
    finishEdges(cr, outline, metal, std::min(1.8, across * 0.16), 0.85, std::min(2.2, across * 0.2), 0.9);
    // Rivets: two rows on a wide plate, one row on a thin one.
    const double r = std::clamp(across * 0.1, 0.8, 1.35);
    const double spacing = 11.0;
    // At least two rivets per row, which also keeps count - 1 below from being zero.
    const int count = std::max(2, int(along / spacing));
    std::vector<double> rows;
    if (across >= 14)
        rows = {3.6, across - 3.6};
    else
        rows = {across / 2};
    for (int i = 0; i < count; ++i)
    {
        // The first rivet is 4 from one end and the last 4 from the other. Along 100 gives 9
        // rivets, 11.5 apart.
        const double t = 4 + (along - 8) * i / (count - 1);
        for (const double a : rows)
            rivet(cr, alongX ? x + t : x + a, alongX ? y + a : y + t, r, metal.detail);
    }
    cairo_restore(cr);
}

void twinkle(cairo_t* cr, double cx, double cy, double size, double alpha)
{
    cairo_save(cr);
    cairo_new_path(cr);
    // Tips lie at the full size from the centre, and the corners between them at 0.18 of it on
    // both axes, which makes the thin star arms.
    const double s = size, t = size * 0.18;
    cairo_move_to(cr, cx, cy - s);
    cairo_line_to(cr, cx + t, cy - t);
    cairo_line_to(cr, cx + s, cy);
    cairo_line_to(cr, cx + t, cy + t);
    cairo_line_to(cr, cx, cy + s);
    cairo_line_to(cr, cx - t, cy + t);
    cairo_line_to(cr, cx - s, cy);
    cairo_line_to(cr, cx - t, cy - t);
    cairo_close_path(cr);
    setColor(cr, {1, 1, 1}, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void crystalBar(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Swatch& crystal)
{
    const bool alongX = w >= h;
    const double across = alongX ? h : w;
    const double along = alongX ? w : h;
    // Turns along/across into picture coordinates, so the facet code below needs no case for the
    // direction.
    const auto pt = [&](double t, double a) { return alongX ? Point{x + t, y + a} : Point{x + a, y + t}; };
    cairo_save(cr);
    cairo_new_path(cr);
    roundedRectPath(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, 0.8);
    cairo_path_t* outline = cairo_copy_path(cr);
    setColor(cr, crystal.base);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Facets: a zig-zag of triangles between the two long sides, alternating light and base.
    const double step = std::max(5.0, across * 0.9);
    const int n = std::max(2, int(std::ceil(along / step)));
    for (int i = 0; i < n; ++i)
    {
        // Each cell reaches 1 unit past both its ends, so neighbours overlap and no gap shows
        // between them.
        const double t0 = along * i / n - 1, t1 = along * (i + 1) / n + 1, tm = (t0 + t1) / 2;
        const double mid = across * (0.35 + 0.3 * rng.uniform());
        const Point a = pt(t0, 0), b = pt(t1, 0), c = pt(t1, across), d = pt(t0, across), m = pt(tm, mid);
        const Rgb shades[4] = {crystal.highlight, crystal.base, mix(crystal.base, crystal.shadow, 0.6),
                               mix(crystal.base, crystal.highlight, 0.4)};
        const Point tri[4][3] = {{a, b, m}, {b, c, m}, {c, d, m}, {d, a, m}};
        for (int k = 0; k < 4; ++k)
        {
            cairo_new_path(cr);
            polygonPath(cr, {tri[k][0], tri[k][1], tri[k][2]});
            // Even cells use shades 0, 2, 2, 0 and odd cells 1, 1, 3, 3, so neighbouring cells
            // never share a shade.
            setColor(cr, shades[(k + i) % 2 == 0 ? k : (k + 1) % 4], 0.85);
            cairo_fill_preserve(cr);
            setColor(cr, crystal.highlight, 0.35);
            cairo_set_line_width(cr, 0.5);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
    finishEdges(cr, outline, crystal, std::min(1.6, across * 0.15), 0.9, std::min(2.0, across * 0.2), 0.8, 0.7);
    const int sparkles = 1 + int(along / 70);
    for (int s = 0; s < sparkles; ++s)
    {
        // Sparkles stay away from the ends and on the upper or left half of the bar, the side
        // towards the light.
        const Point p = pt(along * (0.15 + 0.7 * rng.uniform()), across * (0.25 + 0.2 * rng.uniform()));
        twinkle(cr, p.x, p.y, std::min(3.5, across * 0.35), 0.9);
    }
    cairo_restore(cr);
}

void crystalShape(cairo_t* cr, Rng& rng, const Swatch& crystal, double cx, double cy, int facets)
{
    cairo_save(cr);
    // The caller's path is the shape. It is copied first because the clip below uses it up.
    cairo_path_t* outline = cairo_copy_path(cr);
    double x1, y1, x2, y2;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    setColor(cr, crystal.base);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // The diagonal of the bounding box serves as fan radius, so the wedges reach far out from the
    // centre: a 16 by 56 shape gives about 58. The clip trims the excess.
    const double r = std::hypot(x2 - x1, y2 - y1);
    const double start = rng.uniform() * 0.5;
    for (int i = 0; i < facets; ++i)
    {
        const double a0 = 2 * M_PI * (i + start) / facets, a1 = 2 * M_PI * (i + 1 + start) / facets;
        cairo_new_path(cr);
        polygonPath(cr, {{cx, cy}, {cx + r * std::cos(a0), cy + r * std::sin(a0)}, {cx + r * std::cos(a1), cy + r * std::sin(a1)}});
        // Facets facing the light (upper left) are bright, those away from it deep.
        const double facing = -(std::cos((a0 + a1) / 2) * lightDirection.x + std::sin((a0 + a1) / 2) * lightDirection.y);
        // Facing is positive when the facet's middle direction runs against lightDirection. A
        // value of 0.5 mixes 60% of the way to the highlight.
        const Rgb c = facing > 0 ? mix(crystal.base, crystal.highlight, 0.3 + 0.6 * facing)
                                 : mix(crystal.base, crystal.shadow, -facing * 0.8);
        // Every second facet is pulled 35% back to the base colour, so neighbours with similar
        // facing still differ.
        setColor(cr, i % 2 ? c : mix(c, crystal.base, 0.35), 0.9);
        cairo_fill_preserve(cr);
        setColor(cr, crystal.highlight, 0.4);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // A shadow width of 0 skips the shadow band; the facets already carry the dark side.
    finishEdges(cr, outline, crystal, 1.3, 0.8, 0, 0, 0.7);
    cairo_restore(cr);
}

} // namespace Materials
} // namespace Bake
