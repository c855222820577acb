// Projectiles and the six skin ammunition sets. A stone picture is its circle's diameter, so
// the art fills the body; the same pictures serve as icons.
#include "world/Materials.h"
#include "world/WorldArt.h"

#include <cmath>

namespace Bake
{

using namespace Paint;

namespace
{

ShadeStyle smallStyle(double r)
{
    ShadeStyle st;
    st.highlightWidth = std::max(1.0, r * 0.22);
    st.shadowWidth = std::max(1.2, r * 0.28);
    st.outlineWidth = r < 9 ? 1.1 : 1.4;
    st.gradient = 0.1;
    return st;
}

// Paints in layers: base fill, then speckles and cracks clipped to the blob, then light bands and
// outline over the texture. The random outline, speckles and cracks draw from one generator in
// sequence, so adding or removing a draw changes what comes after it, including later stones of
// the same cluster.
void rock(cairo_t* cr, Rng& rng, double cx, double cy, double r, const Swatch& stone)
{
    cairo_save(cr);
    cairo_new_path(cr);
    blobPath(cr, cx, cy, roughRadii(rng, r * 0.86, 0.1, 9));
    // The outline is random, so it can't be rebuilt later by calling blobPath again. The copy
    // keeps it past cairo_clip, which consumes the current path, and past the crack strokes.
    cairo_path_t* path = cairo_copy_path(cr);
    fillBase(cr, stone, 0.1);
    cairo_save(cr);
    cairo_clip(cr);
    // The count grows with r squared, like the area, so the density stays even across sizes: 32 at
    // r = 8 and 128 at r = 16.
    speckle(cr, rng, cx - r, cy - r, 2 * r, 2 * r, stone.shadow, stone.highlight, 0.4, int(r * r * 0.5),
            std::max(0.5, r * 0.07));
    // A crack or two.
    for (int i = 0; i < (r > 10 ? 2 : 1); ++i)
    {
        // The crack starts at distance r, outside the blob's nominal 0.86 r, so the clip trims it
        // at the edge. It runs in to 0.4 r with a jitter of up to 1 unit on both axes, then bends
        // by 0.6 radians to end at 0.2 r.
        const double a = rng.range(0, 2 * M_PI);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.4 + rng.range(-1, 1),
                      cy + std::sin(a) * r * 0.4 + rng.range(-1, 1));
        cairo_line_to(cr, cx + std::cos(a + 0.6) * r * 0.2, cy + std::sin(a + 0.6) * r * 0.2);
        setColor(cr, stone.shadow, 0.6);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }
    // Drops the clip, so the bands and outline that follow are not cut at the blob's edge. Cairo
    // does not keep the path in its saved state, so the restore doesn't bring the outline back and
    // it has to be appended again.
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    // The path from cairo_copy_path belongs to the caller and must be destroyed here, after its
    // last use.
    cairo_path_destroy(path);
    const ShadeStyle st = smallStyle(r);
    lightBand(cr, stone.highlight, st.highlightWidth, 0.85, true);
    lightBand(cr, stone.shadow, st.shadowWidth, 0.85, false);
    strokeOutline(cr, st.outlineWidth);
    // Clears the outline by hand because cairo_restore leaves the current path alone; otherwise it
    // could join the next shape drawn on this context.
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Follows the same copy, clip and re-append steps as rock, with a lumpier outline (0.14 over 11
// points against 0.1 over 9) and denser, larger speckles.
void dirtClod(cairo_t* cr, Rng& rng, double cx, double cy, double r)
{
    const Swatch dirt{rgbHex(0x7D5634), rgbHex(0xA77D55), rgbHex(0x4E331E), rgbHex(0x5E3F24)};
    cairo_save(cr);
    cairo_new_path(cr);
    blobPath(cr, cx, cy, roughRadii(rng, r * 0.84, 0.14, 11));
    cairo_path_t* path = cairo_copy_path(cr);
    fillBase(cr, dirt, 0.08);
    cairo_save(cr);
    cairo_clip(cr);
    speckle(cr, rng, cx - r, cy - r, 2 * r, 2 * r, dirt.shadow, rgbHex(0xB49A7A), 0.55, int(r * r * 0.6),
            std::max(0.5, r * 0.09));
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    const ShadeStyle st = smallStyle(r);
    lightBand(cr, dirt.highlight, st.highlightWidth, 0.7, true);
    lightBand(cr, dirt.shadow, st.shadowWidth, 0.8, false);
    strokeOutline(cr, st.outlineWidth);
    // A tuft of grass on top.
    const double top = cy - r * 0.78;
    // The index serves as the lean: -1 bends left, 0 stands straight and 1 bends right. Blades
    // root at cy - 0.66 r, inside the clod, and their tips end at cy - r, which is the top edge of
    // the picture when a single clod fills it.
    for (int i = -1; i <= 1; ++i)
    {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + i * r * 0.18, top + r * 0.12);
        cairo_curve_to(cr, cx + i * r * 0.22, top - r * 0.1, cx + i * r * 0.35, top - r * 0.18,
                       cx + i * r * 0.42, top - r * 0.22);
        setColor(cr, rgbHex(0x5E8C2E));
        cairo_set_line_width(cr, std::max(0.9, r * 0.1));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Paints back to front: body, stripes, tail, ears, head, face. The order matters because the head
// has to cover the ear bases and part of the body. The fur colour is the one random choice made in
// this function.
void kitten(cairo_t* cr, Rng& rng, double cx, double cy, double r)
{
    // Fur colours: ginger, grey or cream, chosen per kitten.
    static const uint32_t furs[] = {0xE39A4C, 0xA4A4AE, 0xEBD3AE};
    // The bounds are indices into furs, so they must change together with the array.
    const uint32_t fur = furs[rng.integer(0, 2)];
    const Swatch coat = swatchFrom(rgbHex(fur), 0.35, 0.33);
    const ShadeStyle st = smallStyle(r);
    cairo_save(cr);
    // Curled body.
    cairo_new_path(cr);
    ellipsePath(cr, cx + r * 0.08, cy + r * 0.1, r * 0.86, r * 0.76);
    shadedFill(cr, coat, st);
    // Stripes.
    cairo_save(cr);
    cairo_new_path(cr);
    // The clip ellipse shares the body's centre but is 0.06 r smaller on both axes, which keeps
    // the stripes off the body's outline.
    ellipsePath(cr, cx + r * 0.08, cy + r * 0.1, r * 0.8, r * 0.7);
    cairo_clip(cr);
    for (int i = 0; i < 3; ++i)
    {
        cairo_new_path(cr);
        // The arcs share a centre right of the body's middle and grow in radius through 0.35, 0.6
        // and 0.85 r. The angles cover their left side, so the stripes bow to the left.
        cairo_arc(cr, cx + r * 0.5, cy + r * 0.1, r * (0.35 + 0.25 * i), M_PI * 0.6, M_PI * 1.4);
        setColor(cr, coat.shadow, 0.5);
        cairo_set_line_width(cr, std::max(0.7, r * 0.1));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Tail around the front.
    cairo_new_path(cr);
    // Cairo's y axis points down, so angles between 0 and pi lie below the centre and the tail
    // runs along the lower front.
    cairo_arc(cr, cx + r * 0.1, cy + r * 0.05, r * 0.62, M_PI * 0.15, M_PI * 0.85);
    setColor(cr, Palette::outline, 0.8);
    cairo_set_line_width(cr, std::max(1.6, r * 0.3));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Stroking one path twice gives a thick line with a border: first wide and dark, then narrower
    // in fur colour. At r = 16 the widths are 4.8 and 2.88, leaving about 1 unit of dark on both
    // sides. The path must be preserved for the second stroke.
    cairo_stroke_preserve(cr);
    setColor(cr, coat.base);
    cairo_set_line_width(cr, std::max(0.8, r * 0.18));
    cairo_stroke(cr);
    // Head tucked in at the upper left, with ears and closed eyes.
    const double hx = cx - r * 0.32, hy = cy - r * 0.22, hr = r * 0.5;
    for (const double side : {-1.0, 1.0})
    {
        cairo_new_path(cr);
        polygonPath(cr, {{hx + side * hr * 0.85, hy - hr * 0.2},
                         {hx + side * hr * 0.75, hy - hr * 1.25},
                         {hx + side * hr * 0.15, hy - hr * 0.75}});
        ShadeStyle ear = st;
        // Fixed thin bands replace the scaled ones, which would swamp a shape this small: at r =
        // 16 the normal highlight is 3.52 wide while the head's radius is 8.
        ear.highlightWidth = 0.6;
        ear.shadowWidth = 0.6;
        ear.outlineWidth = st.outlineWidth * 0.8;
        shadedFill(cr, coat, ear);
    }
    cairo_new_path(cr);
    cairo_arc(cr, hx, hy, hr, 0, 2 * M_PI);
    shadedFill(cr, coat, st);
    for (const double side : {-1.0, 1.0})
    {
        cairo_new_path(cr);
        // This range of angles is the lower part of a circle, so the lids curve downwards like
        // closed eyes.
        cairo_arc(cr, hx + side * hr * 0.38, hy + hr * 0.05, hr * 0.22, M_PI * 0.1, M_PI * 0.9);
        setColor(cr, Palette::outline, 0.9);
        cairo_set_line_width(cr, std::max(0.5, r * 0.06));
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, hx, hy + hr * 0.35, std::max(0.5, hr * 0.12), 0, 2 * M_PI);
    setColor(cr, rgbHex(0xE07A8A));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The coins are painted first so that the sack's neck hides their lower part. The tie and the coin
// mark come last, over the finished sack.
void coinSack(cairo_t* cr, Rng& rng, double cx, double cy, double r)
{
    const Swatch burlap{rgbHex(0xC9A66E), rgbHex(0xE8CC96), rgbHex(0x8A6A3C), rgbHex(0x9C7A48)};
    const ShadeStyle st = smallStyle(r);
    cairo_save(cr);
    // Coins peeking out of the open neck.
    for (int i = 0; i < 3; ++i)
    {
        cairo_new_path(cr);
        // The middle coin sits 0.08 r higher than its neighbours, and being second in the loop it
        // is overlapped by the right one.
        ellipsePath(cr, cx + (i - 1) * r * 0.26, cy - r * 0.7 - (i == 1 ? r * 0.08 : 0), r * 0.2, r * 0.12);
        ShadeStyle coin = st;
        coin.highlightWidth = 0.6;
        coin.shadowWidth = 0.6;
        coin.outlineWidth = 0.8;
        shadedFill(cr, Palette::gilt, coin);
    }
    // The sack: a round body gathered at the neck.
    cairo_new_path(cr);
    // The outline runs from the left of the neck down around the body, up the right side, and then
    // through the two flared corners of the mouth. The body's control points lie at a full r to
    // the side, but the curve itself bulges to only about 0.78 r.
    cairo_move_to(cr, cx - r * 0.25, cy - r * 0.55);
    cairo_curve_to(cr, cx - r * 1.0, cy - r * 0.3, cx - r * 1.0, cy + r * 0.9, cx, cy + r * 0.9);
    cairo_curve_to(cr, cx + r * 1.0, cy + r * 0.9, cx + r * 1.0, cy - r * 0.3, cx + r * 0.25, cy - r * 0.55);
    cairo_curve_to(cr, cx + r * 0.45, cy - r * 0.75, cx + r * 0.35, cy - r * 0.9, cx + r * 0.15,
                   cy - r * 0.75);
    cairo_line_to(cr, cx - r * 0.15, cy - r * 0.75);
    cairo_curve_to(cr, cx - r * 0.35, cy - r * 0.9, cx - r * 0.45, cy - r * 0.75, cx - r * 0.25,
                   cy - r * 0.55);
    cairo_close_path(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    fillBase(cr, burlap, 0.08);
    cairo_save(cr);
    cairo_clip(cr);
    speckle(cr, rng, cx - r, cy - r, 2 * r, 2 * r, burlap.detail, burlap.highlight, 0.3, int(r * r * 0.4),
            std::max(0.4, r * 0.05));
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    lightBand(cr, burlap.highlight, st.highlightWidth, 0.8, true);
    lightBand(cr, burlap.shadow, st.shadowWidth, 0.85, false);
    strokeOutline(cr, st.outlineWidth);
    // Tie at the neck.
    cairo_new_path(cr);
    // Lies just below the points at cy - 0.55 r where body and mouth meet, and its thickness
    // covers that pinch.
    cairo_move_to(cr, cx - r * 0.32, cy - r * 0.52);
    cairo_line_to(cr, cx + r * 0.32, cy - r * 0.52);
    setColor(cr, rgbHex(0x8C2E24));
    cairo_set_line_width(cr, std::max(1.0, r * 0.14));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Coin mark on the front.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + r * 0.22, r * 0.3, 0, 2 * M_PI);
    ShadeStyle mark = st;
    mark.highlightWidth = 0.7;
    mark.shadowWidth = 0.7;
    mark.outlineWidth = 0.8;
    shadedFill(cr, Palette::gilt, mark);
    // The cross is left out on small sacks: at r = 8 the disc has a radius of 2.4, too little room
    // for strokes 0.8 wide inside its shading and outline. Its arms of 0.17 r and 0.14 r stay well
    // within the disc's 0.3 r.
    if (r >= 10)
    {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy + r * 0.05);
        cairo_line_to(cr, cx, cy + r * 0.39);
        cairo_move_to(cr, cx - r * 0.14, cy + r * 0.22);
        cairo_line_to(cr, cx + r * 0.14, cy + r * 0.22);
        setColor(cr, Palette::gilt.shadow);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Spikes go down first and the ball covers their bases. The base corners lie at 0.9 of the ball's
// radius, so no gap shows where a spike meets the ball; tips end at 0.95 r.
void morningstar(cairo_t* cr, Rng& rng, double cx, double cy, double r)
{
    const Swatch iron{rgbHex(0x4C535B), rgbHex(0x8C98A2), rgbHex(0x262B30), rgbHex(0x8C98A2)};
    const ShadeStyle st = smallStyle(r);
    const double core = r * 0.64;
    const int spikes = r < 10 ? 8 : 10;
    // The spikes repeat after 45 degrees (8 spikes) or 36 degrees (10 spikes), so half a turn of
    // range already covers every distinct orientation.
    const double turn = rng.uniform() * M_PI;
    cairo_save(cr);
    for (int i = 0; i < spikes; ++i)
    {
        const double a = turn + 2 * M_PI * i / spikes;
        // Half the angle a spike's base spans, in radians. Ten spikes stand 0.628 apart and their
        // bases span 0.64, so they just meet around the ball; eight leave small gaps.
        const double w = 0.32;
        cairo_new_path(cr);
        polygonPath(cr, {{cx + std::cos(a - w) * core * 0.9, cy + std::sin(a - w) * core * 0.9},
                         {cx + std::cos(a) * r * 0.95, cy + std::sin(a) * r * 0.95},
                         {cx + std::cos(a + w) * core * 0.9, cy + std::sin(a + w) * core * 0.9}});
        ShadeStyle spike = st;
        spike.highlightWidth = 0.6;
        spike.shadowWidth = 0.7;
        spike.outlineWidth = st.outlineWidth * 0.85;
        shadedFill(cr, iron, spike);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, core, 0, 2 * M_PI);
    shadedFill(cr, iron, st);
    cairo_new_path(cr);
    cairo_arc(cr, cx - core * 0.35, cy - core * 0.38, core * 0.22, 0, 2 * M_PI);
    setColor(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Victorian trinkets: a brass pocket watch, a porcelain teapot, a porcelain cup on a brass saucer.
void victorian(cairo_t* cr, Rng& rng, double cx, double cy, double r, int which)
{
    (void)rng;
    const Swatch brass{rgbHex(0xC89B3C), rgbHex(0xF0D07A), rgbHex(0x7E5C1A), rgbHex(0x7E5C1A)};
    const Swatch porcelain{rgbHex(0xF1EEE6), rgbHex(0xFFFFFF), rgbHex(0xB9B5AC), rgbHex(0x3E62A8)};
    const ShadeStyle st = smallStyle(r);
    cairo_save(cr);
    // Any value other than 0 or 1 draws the cup. No random numbers are drawn in any of the
    // branches, so a trinket looks the same each time at a given size.
    if (which == 0)
    {
        // Pocket watch: bow, brass case, white face, two hands.
        cairo_new_path(cr);
        // The case painted next reaches up to cy - 0.74 r and hides the lower part of this ring,
        // which spans cy - 0.98 r to cy - 0.66 r.
        cairo_arc(cr, cx, cy - r * 0.82, r * 0.16, 0, 2 * M_PI);
        setColor(cr, brass.shadow);
        cairo_set_line_width(cr, std::max(0.8, r * 0.1));
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy + r * 0.08, r * 0.82, 0, 2 * M_PI);
        shadedFill(cr, brass, st);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy + r * 0.08, r * 0.58, 0, 2 * M_PI);
        ShadeStyle face = st;
        face.highlightWidth = 0.5;
        face.shadowWidth = std::max(0.8, r * 0.12);
        face.outlineWidth = 0.7;
        shadedFill(cr, porcelain, face);
        cairo_new_path(cr);
        // Both hands start at the case's centre, which sits 0.08 r below cy to leave room for the
        // bow. They are two subpaths of one stroke; the upright hand is 0.43 r long and the other
        // about 0.32 r.
        cairo_move_to(cr, cx, cy + r * 0.08);
        cairo_line_to(cr, cx, cy - r * 0.35);
        cairo_move_to(cr, cx, cy + r * 0.08);
        cairo_line_to(cr, cx + r * 0.3, cy + r * 0.2);
        setColor(cr, Palette::outline);
        cairo_set_line_width(cr, std::max(0.6, r * 0.08));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    else if (which == 1)
    {
        // Teapot: spout, handle, round porcelain body with a blue band, brass lid knob.
        cairo_new_path(cr);
        // The spout starts inside the body's ellipse, so it must be painted before the body for
        // its root to be covered. Spout and handle both use a wide dark stroke with a narrower
        // coloured one over it.
        cairo_move_to(cr, cx + r * 0.55, cy + r * 0.1);
        cairo_curve_to(cr, cx + r * 0.8, cy - r * 0.05, cx + r * 0.85, cy - r * 0.35, cx + r * 0.98,
                       cy - r * 0.45);
        setColor(cr, Palette::outline, 0.85);
        cairo_set_line_width(cr, std::max(1.8, r * 0.3));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        setColor(cr, porcelain.base);
        cairo_set_line_width(cr, std::max(0.8, r * 0.17));
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, cx - r * 0.72, cy + r * 0.1, r * 0.28, M_PI * 0.5, M_PI * 1.5);
        setColor(cr, Palette::outline, 0.85);
        cairo_set_line_width(cr, std::max(1.6, r * 0.22));
        cairo_stroke_preserve(cr);
        setColor(cr, brass.base);
        cairo_set_line_width(cr, std::max(0.7, r * 0.1));
        cairo_stroke(cr);
        cairo_new_path(cr);
        ellipsePath(cr, cx, cy + r * 0.15, r * 0.7, r * 0.62);
        shadedFill(cr, porcelain, st);
        cairo_save(cr);
        cairo_new_path(cr);
        // Smaller than the body by 0.08 r across and 0.07 r down, so the band follows the round
        // sides yet stops short of the shaded edge and outline.
        ellipsePath(cr, cx, cy + r * 0.15, r * 0.62, r * 0.55);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, cx - r, cy + r * 0.05, 2 * r, r * 0.18);
        setColor(cr, porcelain.detail, 0.85);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        ellipsePath(cr, cx, cy - r * 0.45, r * 0.42, r * 0.14);
        // The lid is only 0.28 r high, so it takes the bands of a half-size item. At r = 16 the
        // highlight is 1.76 wide instead of 3.52, against a lid 4.48 high.
        shadedFill(cr, brass, smallStyle(r * 0.5));
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy - r * 0.62, std::max(0.8, r * 0.12), 0, 2 * M_PI);
        shadedFill(cr, brass, smallStyle(r * 0.4));
    }
    else
    {
        // Cup on a brass saucer.
        cairo_new_path(cr);
        ellipsePath(cr, cx, cy + r * 0.6, r * 0.9, r * 0.22);
        shadedFill(cr, brass, st);
        cairo_new_path(cr);
        cairo_arc(cr, cx + r * 0.62, cy - r * 0.05, r * 0.25, -M_PI * 0.5, M_PI * 0.5);
        setColor(cr, Palette::outline, 0.85);
        cairo_set_line_width(cr, std::max(1.5, r * 0.2));
        cairo_stroke_preserve(cr);
        setColor(cr, porcelain.base);
        cairo_set_line_width(cr, std::max(0.7, r * 0.09));
        cairo_stroke(cr);
        cairo_new_path(cr);
        // The cup's foot ends at cy + 0.52 r, below the saucer's top edge at cy + 0.38 r. Painting
        // it after the saucer makes it stand in the dish instead of behind it.
        cairo_move_to(cr, cx - r * 0.65, cy - r * 0.45);
        cairo_line_to(cr, cx + r * 0.65, cy - r * 0.45);
        cairo_curve_to(cr, cx + r * 0.6, cy + r * 0.3, cx + r * 0.35, cy + r * 0.5, cx, cy + r * 0.52);
        cairo_curve_to(cr, cx - r * 0.35, cy + r * 0.5, cx - r * 0.6, cy + r * 0.3, cx - r * 0.65,
                       cy - r * 0.45);
        cairo_close_path(cr);
        shadedFill(cr, porcelain, st);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy + r * 0.02, r * 0.16, 0, 2 * M_PI);
        setColor(cr, porcelain.detail, 0.85);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void goldenOrb(cairo_t* cr, Rng& rng, double cx, double cy, double r)
{
    const ShadeStyle st = smallStyle(r);
    const double rr = r * 0.86;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
    shadedFill(cr, Palette::gilt, st);
    cairo_save(cr);
    cairo_new_path(cr);
    // Pulled in by 0.8 so that the bands, which touch the orb's full radius, don't paint over its
    // outline.
    cairo_arc(cr, cx, cy, rr - 0.8, 0, 2 * M_PI);
    cairo_clip(cr);
    // Ornamental bands: an equator and a meridian, beaded.
    for (int k = 0; k < 2; ++k)
    {
        cairo_new_path(cr);
        if (k == 0)
            ellipsePath(cr, cx, cy, rr, rr * 0.32);
        else
            ellipsePath(cr, cx, cy, rr * 0.32, rr);
        setColor(cr, Palette::gilt.shadow, 0.9);
        cairo_set_line_width(cr, std::max(1.0, r * 0.14));
        // The dark stroke keeps its path so a thin light line can run along its middle, giving the
        // band a raised look.
        cairo_stroke_preserve(cr);
        setColor(cr, Palette::gilt.highlight, 0.9);
        cairo_set_line_width(cr, std::max(0.4, r * 0.05));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Gem at the crossing.
    cairo_new_path(cr);
    polygonPath(cr, {{cx, cy - r * 0.24}, {cx + r * 0.2, cy}, {cx, cy + r * 0.24}, {cx - r * 0.2, cy}});
    // Picks blue or red with equal odds, independently for each orb, so a cluster can mix both.
    const bool blue = rng.uniform() < 0.5;
    ShadeStyle gem = smallStyle(r * 0.5);
    gem.outlineWidth = 0.8;
    shadedFill(cr, swatchFrom(blue ? rgbHex(0x3F6FD0) : rgbHex(0xC8283A), 0.45, 0.35), gem);
    cairo_new_path(cr);
    cairo_arc(cr, cx - rr * 0.42, cy - rr * 0.45, rr * 0.16, 0, 2 * M_PI);
    setColor(cr, {1, 1, 1}, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
}

// One item of a set at (cx, cy) and radius r; index varies the Victorian trinkets.
void item(cairo_t* cr, Rng& rng, int set, double cx, double cy, double r, int index)
{
    switch (set)
    {
    case 1:
        dirtClod(cr, rng, cx, cy, r);
        break;
    case 2:
        kitten(cr, rng, cx, cy, r);
        break;
    case 3:
        coinSack(cr, rng, cx, cy, r);
        break;
    case 4:
        morningstar(cr, rng, cx, cy, r);
        break;
    case 5:
        victorian(cr, rng, cx, cy, r, index % 3);
        break;
    case 6:
        goldenOrb(cr, rng, cx, cy, r);
        break;
    default:
        rock(cr, rng, cx, cy, r, Palette::stone);
        break;
    }
}

// Three items bundled with a rope band, filling the circle of radius R.
void cluster(Canvas& canvas, Rng& rng, int set)
{
    cairo_t* cr = canvas.cr();
    const double cx = canvas.width() / 2.0, cy = canvas.height() / 2.0, R = canvas.width() / 2.0;
    const double ri = R * 0.5;
    // Centres sit at d from the middle, so an item's far side reaches d + ri = R, the edge of the
    // picture. With R = 16, both ri and d are 8.
    const double d = R - ri;
    // Bottom two first, the top one over them.
    const double angles[3] = {M_PI * 0.83, M_PI * 0.17, -M_PI * 0.5};
    for (int i = 0; i < 3; ++i)
        item(cr, rng, set, cx + std::cos(angles[i]) * d, cy + std::sin(angles[i]) * d * 0.95 + R * 0.03, ri,
             i);
    // A rope net over the bundle, gathered in a knot on top.
    cairo_save(cr);
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i)
    {
        // Without a new subpath, cairo_arc would join the end of the previous circle to the start
        // of this one with a straight line, and the clip would take in that extra area.
        cairo_new_sub_path(cr);
        // Repeats the placement used for the items above, so the two must change together. The
        // 0.84 factor keeps the rope slightly inside the nominal circles, and the clip leaves the
        // gaps between items free of rope.
        cairo_arc(cr, cx + std::cos(angles[i]) * d, cy + std::sin(angles[i]) * d * 0.95 + R * 0.03, ri * 0.84,
                  0, 2 * M_PI);
    }
    // Keeps any overlap of the circles inside the clip; the even-odd rule would cut a hole there.
    // The enclosing save and restore limits the setting to the rope.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    // The first terms repeat the height of the top item's centre; the last lifts the knot 0.55 of
    // that item's radius above it. For R = 16 it sits about 11.5 above the middle.
    const double knotX = cx, knotY = cy - d * 0.95 + R * 0.03 - ri * 0.55;
    const int strands = 4;
    for (int k = 0; k < strands; ++k)
    {
        // Strands fan out from the knot and wrap down around the stones.
        const double t = (k + 0.5) / strands;
        const double bx = cx - R + 2 * R * t;
        cairo_new_path(cr);
        cairo_move_to(cr, knotX, knotY);
        cairo_curve_to(cr, knotX + (bx - knotX) * 0.9, cy - R * 0.2, bx, cy + R * 0.4, cx + (bx - cx) * 0.5,
                       cy + R);
        setColor(cr, Palette::outline, 0.55);
        cairo_set_line_width(cr, std::max(1.3, R * 0.07));
        cairo_stroke_preserve(cr);
        setColor(cr, rgbHex(0xD9BF86), 0.95);
        cairo_set_line_width(cr, std::max(0.6, R * 0.035));
        cairo_stroke(cr);
    }
    for (int k = 1; k <= 1; ++k)
    {
        cairo_new_path(cr);
        ellipsePath(cr, cx, cy + R * 0.12, R * 0.9, R * 0.3);
        setColor(cr, Palette::outline, 0.55);
        cairo_set_line_width(cr, std::max(1.3, R * 0.07));
        cairo_stroke_preserve(cr);
        setColor(cr, rgbHex(0xD9BF86), 0.95);
        cairo_set_line_width(cr, std::max(0.6, R * 0.035));
        cairo_stroke(cr);
    }
    // Ends the clip so the knot is drawn whole, even where it passes the edge of the circles.
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, knotX, knotY + 0.5, std::max(1.5, R * 0.1), 0, 2 * M_PI);
    ShadeStyle knot;
    knot.highlightWidth = 0.7;
    knot.shadowWidth = 0.7;
    knot.outlineWidth = 1.0;
    shadedFill(cr, swatchFrom(rgbHex(0xC9AE77), 0.3, 0.35), knot);
}

// Fills the picture with one item. The radius also serves as both centre coordinates, so the
// canvas is taken to be square. Size is read from the canvas, and the index derived from it
// affects the Victorian set alone.
void single(Canvas& canvas, Rng& rng, int set)
{
    const double r = canvas.width() / 2.0;
    // Victorian singles: watch small, teapot medium, cup large.
    const int index = r < 10 ? 0 : r < 15 ? 1 : 2;
    item(canvas.cr(), rng, set, r, r, r, index);
}

// fuseTop is an absolute y, not a length. The fuse is painted first with its root 1 unit inside
// the ball, then the ball and collar cover the joint. There is no save and restore here, so the
// line settings it makes stay in force for the caller.
void bombBall(cairo_t* cr, double cx, double cy, double r, double fuseTop)
{
    const Swatch iron{rgbHex(0x3F454C), rgbHex(0x7F8A94), rgbHex(0x22262B), rgbHex(0x7F8A94)};
    // Fuse: a cord curling up from the collar.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r + 1);
    // The control points rise 40% and 60% of the way from the ball's top to fuseTop while swinging
    // right. For the single bomb the ball's top is 7.4 and fuseTop 1.2, which puts them at about y
    // = 4.9 and 3.7.
    cairo_curve_to(cr, cx + r * 0.05, cy - r - (cy - r - fuseTop) * 0.4, cx + r * 0.35,
                   cy - r - (cy - r - fuseTop) * 0.6, cx + r * 0.12, fuseTop);
    setColor(cr, Palette::outline, 0.9);
    cairo_set_line_width(cr, std::max(1.8, r * 0.24));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, rgbHex(0xC9AE77));
    cairo_set_line_width(cr, std::max(0.8, r * 0.11));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    shadedFill(cr, iron, smallStyle(r));
    // Collar.
    cairo_new_path(cr);
    roundedRectPath(cr, cx - r * 0.32, cy - r * 1.08, r * 0.64, r * 0.32, 0.6);
    ShadeStyle collar = smallStyle(r * 0.4);
    collar.outlineWidth = 0.9;
    shadedFill(cr, Palette::metal, collar);
    cairo_new_path(cr);
    ellipsePath(cr, cx - r * 0.38, cy - r * 0.36, r * 0.24, r * 0.16);
    setColor(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
}

// The fuse is about 2 wide with a round cap, so its ink ends about 1 unit above the given tip of
// 1.2, just inside the picture's top edge at 0.
void drawBomb(Canvas& canvas, Rng&)
{
    // Ball of diameter 18 on the body centre; the fuse reaches 15 above it.
    bombBall(canvas.cr(), 16, 16, 8.6, 1.2);
}

void drawClusterBomb(Canvas& canvas, Rng&)
{
    cairo_t* cr = canvas.cr();
    const double cx = 20, cy = 21, R = 18;
    // Balls are placed with 1 unit to spare inside R: 9.8 + 7.2 = 17.
    const double ri = 7.2, d = R - ri - 1;
    const double angles[3] = {M_PI * 0.8, M_PI * 0.2, -M_PI * 0.5};
    for (int i = 0; i < 3; ++i)
    {
        const double x = cx + std::cos(angles[i]) * d, y = cy + std::sin(angles[i]) * d * 0.9;
        // Each fuse rises 4.5 above its own ball. The top ball comes last, centred near y = 12.2,
        // so its fuse tip lands at about 0.5, close to the top edge. The rope is drawn after the
        // loop because it must lie over all three balls.
        bombBall(cr, x, y, ri, y - ri - 4.5);
    }
    cairo_new_path(cr);
    ellipsePath(cr, cx, cy + 2, d * 1.05, d * 0.55);
    setColor(cr, Palette::outline, 0.85);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke_preserve(cr);
    setColor(cr, rgbHex(0xC9AE77));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
}

// Flask outline: round belly and a neck with a lip; returns with the path set.
void flaskPath(cairo_t* cr, double cx, double bellyY, double r, double neckW, double neckTop)
{
    // Half the angle that the neck's opening takes out of the belly circle, found so that the
    // neck's straight sides meet the circle exactly. With a neck of 7 and r = 11.3 it is about
    // 0.315 radians, and the sides join about 10.7 above the belly's centre. The cap at 0.95 keeps
    // asin within its domain and the opening short of half the circle.
    const double a = std::asin(std::min(0.95, neckW / 2 / r));
    cairo_new_path(cr);
    cairo_move_to(cr, cx - neckW / 2, neckTop);
    cairo_line_to(cr, cx - neckW / 2, bellyY - r * std::cos(a));
    // Runs with falling angle from the left joint, down the left side, under the belly and up to
    // the right joint. The ordinary cairo_arc would take the short way across the opening instead.
    cairo_arc_negative(cr, cx, bellyY, r, -M_PI / 2 - a, -M_PI / 2 + a - 2 * M_PI);
    cairo_line_to(cr, cx + neckW / 2, neckTop);
    cairo_close_path(cr);
}

// Reflections on the upper left of the glass. They belong after whatever is inside the flask,
// otherwise the contents would paint over them.
void glassHighlights(cairo_t* cr, double cx, double bellyY, double r)
{
    cairo_new_path(cr);
    cairo_arc(cr, cx, bellyY, r * 0.7, M_PI * 1.05, M_PI * 1.4);
    setColor(cr, {1, 1, 1}, 0.75);
    cairo_set_line_width(cr, std::max(1.2, r * 0.14));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx - r * 0.2, bellyY - r * 0.62, r * 0.08, 0, 2 * M_PI);
    setColor(cr, {1, 1, 1}, 0.8);
    cairo_fill(cr);
}

// The top is the cork's upper edge. Callers make it wider than the neck and let it reach past the
// neck's top, so it hides the open mouth: in the violet potion it spans 0.6 to 4.6 over a neck
// starting at 3.5.
void cork(cairo_t* cr, double cx, double top, double w, double h)
{
    cairo_new_path(cr);
    roundedRectPath(cr, cx - w / 2, top, w, h, 1.0);
    ShadeStyle st;
    st.highlightWidth = 0.8;
    st.shadowWidth = 1.0;
    st.outlineWidth = 1.0;
    shadedFill(cr, swatchFrom(rgbHex(0xB5834E), 0.3, 0.35), st);
}

// A glass flask filled with liquid (liquidTop: the surface y; below the belly top fills all).
void flask(cairo_t* cr, double cx, double bellyY, double r, double neckW, double neckTop,
           const Swatch& liquid, double liquidAlpha, double liquidTop)
{
    flaskPath(cr, cx, bellyY, r, neckW, neckTop);
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, rgbHex(0xE6F4F2), 0.28);
    cairo_fill_preserve(cr);
    // The value acts as a switch here: above zero the liquid is painted, and its size is not used
    // as an opacity. At zero the liquid swatch and surface height are ignored.
    if (liquidAlpha > 0)
    {
        cairo_save(cr);
        cairo_clip(cr);
        cairo_new_path(cr);
        // The rectangle reaches 2 units beyond the belly at the sides and bottom, so the clip
        // gives the liquid the shape of the glass and only the top edge shows as a straight
        // surface.
        cairo_rectangle(cr, cx - r - 2, liquidTop, 2 * r + 4, bellyY + r + 2 - liquidTop);
        fillBase(cr, liquid, 0.15);
        lightBand(cr, liquid.shadow, r * 0.2, 0.8, false);
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    lightBand(cr, rgbHex(0xFFFFFF), 1.2, 0.5, true);
    strokeOutline(cr, 1.3);
    cairo_new_path(cr);
}

void drawPotion(Canvas& canvas, Rng&)
{
    cairo_t* cr = canvas.cr();
    const double cx = 16, by = 20, r = 11.3; // belly on the body centre, 4 below the picture centre
    const Swatch violet{rgbHex(0x7A3FC8), rgbHex(0xB58AF0), rgbHex(0x45207E), rgbHex(0xD9C4FF)};
    // The surface at y = 8 lies above the point where neck and belly join, at about 9.3, so the
    // belly is full and the liquid stands a little way up the neck.
    flask(cr, cx, by, r, 7, 3.5, violet, 1, 8);
    // The vortex inside: a spiral of light strokes.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, by, r - 1, 0, 2 * M_PI);
    cairo_clip(cr);
    for (int arm = 0; arm < 3; ++arm)
    {
        cairo_new_path(cr);
        for (double t = 0; t <= 1.0; t += 0.04)
        {
            // The three arms start 120 degrees apart and turn through 4.2 radians, about two
            // thirds of a circle, while the radius grows from 1 to r - 1. Heights are flattened by
            // 0.9 to suggest a tilted swirl.
            const double a = arm * 2 * M_PI / 3 + t * 4.2;
            const double rr = 1 + t * (r - 2);
            const double x = cx + std::cos(a) * rr, y = by + std::sin(a) * rr * 0.9;
            // The exact comparison works because t starts as a literal 0 and only grows, so just
            // the first point begins the line.
            if (t == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        setColor(cr, violet.detail, 0.7);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    radialGlow(cr, cx, by, 4, {1, 1, 1}, 0.8);
    cairo_restore(cr);
    glassHighlights(cr, cx, by, r);
    cork(cr, cx, 0.6, 8.5, 4.0);
}

void drawPotionFire(Canvas& canvas, Rng&)
{
    cairo_t* cr = canvas.cr();
    const double cx = 16, by = 24, r = 14.2; // neck top at 20 above the body centre
    const Swatch red{rgbHex(0xC8321E), rgbHex(0xF07A3A), rgbHex(0x7A1A10), rgbHex(0xFFD45A)};
    // The surface at y = 12 sits just below the joint of neck and belly at about 10.4, so here the
    // neck stays empty.
    flask(cr, cx, by, r, 8, 5.5, red, 1, 12);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, by, r - 1, 0, 2 * M_PI);
    cairo_clip(cr);
    // A flame painted in the liquid.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, by - 9);
    // The right side swings wider near the tip than the left, whose last control points are closer
    // in, which makes the flame lean. The smaller yellow flame repeats the shape inside it and
    // must be painted second.
    cairo_curve_to(cr, cx + 3, by - 4, cx + 7, by - 1, cx + 6, by + 4);
    cairo_curve_to(cr, cx + 5, by + 9, cx - 5, by + 9, cx - 6, by + 4);
    cairo_curve_to(cr, cx - 7, by - 1, cx - 2, by - 3, cx, by - 9);
    cairo_close_path(cr);
    setColor(cr, rgbHex(0xFF9A2E), 0.9);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, by - 3);
    cairo_curve_to(cr, cx + 2, by, cx + 4, by + 2, cx + 3, by + 5);
    cairo_curve_to(cr, cx + 2, by + 7.5, cx - 2, by + 7.5, cx - 3, by + 5);
    cairo_curve_to(cr, cx - 4, by + 2, cx - 1, by, cx, by - 3);
    cairo_close_path(cr);
    setColor(cr, rgbHex(0xFFE27A), 0.95);
    cairo_fill(cr);
    cairo_restore(cr);
    glassHighlights(cr, cx, by, r);
    cork(cr, cx, 1.5, 9.5, 5.0);
}

// Draws the empty glass without highlights or cork, so liquid can be added before those go on. The
// swatch just fills the parameter. Callers repeat the centre and radius 16, 24 and 12.3 for the
// highlights, so these must change together.
void drawDissolverVial(cairo_t* cr)
{
    const double cx = 16, by = 24, r = 12.3;
    flask(cr, cx, by, r, 7, 7, Palette::stone, 0, 0);
}

void drawLiquid(cairo_t* cr, double cx, double cy, double scale)
{
    // A disc of green acid with a flat surface a third of the way down.
    const Swatch acid{rgbHex(0x5FC83A), rgbHex(0xB4F07A), rgbHex(0x2E7A1E), rgbHex(0xD8FFB0)};
    const double r = 7.6 * scale;
    // At scale 1 the disc is 15.2 high and the surface lies 5 below its top. Multiplying both by
    // scale keeps the fill level the same at any size.
    const double surface = cy - r + 5.0 * scale;
    cairo_save(cr);
    cairo_new_path(cr);
    // Clipping to the area below the surface before filling the whole disc is what cuts its top
    // off flat.
    cairo_rectangle(cr, cx - r - 1, surface, 2 * r + 2, 2 * r + 2);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillBase(cr, acid, 0.12);
    lightBand(cr, acid.shadow, 2 * scale, 0.8, false);
    cairo_new_path(cr);
    cairo_restore(cr);
    // The level surface, lighter, and a few bubbles.
    const double half = std::sqrt(std::max(0.0, r * r - (surface - cy) * (surface - cy)));
    cairo_new_path(cr);
    ellipsePath(cr, cx, surface + 0.6 * scale, half, 1.2 * scale);
    setColor(cr, acid.highlight, 0.95);
    cairo_fill(cr);
    for (const Point& b : {Point{-2.5, 3.5}, Point{1.8, 1.5}, Point{0.5, 5.5}})
    {
        cairo_new_path(cr);
        cairo_arc(cr, cx + b.x * scale, cy + b.y * scale, 0.9 * scale, 0, 2 * M_PI);
        setColor(cr, acid.detail, 0.8);
        cairo_fill(cr);
    }
}

void drawDissolver(Canvas& canvas, Rng&)
{
    drawDissolverVial(canvas.cr());
    glassHighlights(canvas.cr(), 16, 24, 12.3);
    cork(canvas.cr(), 16, 3.5, 8.5, 4.5);
}

void drawDissolverLiquid(Canvas& canvas, Rng&)
{
    drawLiquid(canvas.cr(), 8, 8, 1.0);
}

void drawDissolverWithLiquid(Canvas& canvas, Rng&)
{
    // The icon: the vial with its liquid child as the game places it ((0, 5) at scale 0.8).
    drawDissolverVial(canvas.cr());
    // At scale 0.8 the disc has a radius of 6.08 and ends at about y = 35.1, inside the vial's
    // bottom at 36.3. It goes between glass and highlights so the reflections stay on top.
    drawLiquid(canvas.cr(), 16, 24 + 5, 0.8);
    glassHighlights(canvas.cr(), 16, 24, 12.3);
    cork(canvas.cr(), 16, 3.5, 8.5, 4.5);
}

void drawCrowEgg(Canvas& canvas, Rng& rng)
{
    cairo_t* cr = canvas.cr();
    const Swatch shell{rgbHex(0x3E3748), rgbHex(0x766C88), rgbHex(0x221D2A), rgbHex(0xA89CB8)};
    cairo_new_path(cr);
    // Egg: wider below, narrower on top.
    cairo_move_to(cr, 16, 1.2);
    // Four curves, with the left half mirroring the right about x = 16. The widest point is at y =
    // 19.5, below mid-height, which makes the egg heavier at the bottom.
    cairo_curve_to(cr, 24, 1.2, 28.5, 13, 28.5, 19.5);
    cairo_curve_to(cr, 28.5, 27, 23, 30.8, 16, 30.8);
    cairo_curve_to(cr, 9, 30.8, 3.5, 27, 3.5, 19.5);
    cairo_curve_to(cr, 3.5, 13, 8, 1.2, 16, 1.2);
    cairo_close_path(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    fillBase(cr, shell, 0.12);
    cairo_save(cr);
    cairo_clip(cr);
    speckle(cr, rng, 2, 1, 28, 30, rgbHex(0x15121A), shell.detail, 0.75, 55, 1.1);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    lightBand(cr, shell.highlight, 3, 0.8, true);
    lightBand(cr, shell.shadow, 3, 0.8, false);
    strokeOutline(cr, 1.5);
    cairo_new_path(cr);
    ellipsePath(cr, 11.5, 10, 2.4, 3.6);
    setColor(cr, {1, 1, 1}, 0.35);
    cairo_fill(cr);
}

// Both pictures have the stone at the same size on their centre; the glowing one is larger, for
// the halo around it.
void moonstone(const Canvas& canvas, bool glowing)
{
    cairo_t* cr = canvas.cr();
    const double cx = canvas.width() / 2.0, cy = canvas.height() / 2.0;
    const double r = 17.4; // drawn at 0.9: about the body's radius 16
    const Swatch moon{rgbHex(0xB3C1CE), rgbHex(0xE6EEF5), rgbHex(0x72838F), rgbHex(0x9FC6EE)};
    if (glowing)
    {
        // Both halos are painted before the stone, so they show only around it. The outer one
        // stops 0.5 short of the nearest picture edge, so it isn't cut off; the inner, brighter
        // one reaches 6 beyond the stone's radius.
        radialGlow(cr, cx, cy, std::min(cx, cy) - 0.5, rgbHex(0xBFE6FF), 0.95, 1.1);
        radialGlow(cr, cx, cy, r + 6, rgbHex(0xF4FBFF), 0.9, 1.3);
    }
    cairo_new_path(cr);
    // A generator with a fixed seed, separate from the job's own, gives both pictures the same
    // sequence of numbers. The speckles have a second one, so changes to the outline's draws don't
    // disturb them.
    Rng shape("moonstone outline"); // both pictures share the outline
    blobPath(cr, cx, cy, roughRadii(shape, r * 0.95, 0.05, 10));
    cairo_path_t* path = cairo_copy_path(cr);
    // The glowing stone uses lighter base and shadow colours and a white highlight, but keeps the
    // detail colour.
    const Swatch s =
        glowing ? Swatch{lighten(moon.base, 0.45), {1, 1, 1}, lighten(moon.base, 0.1), moon.detail} : moon;
    fillBase(cr, s, 0.1);
    cairo_save(cr);
    cairo_clip(cr);
    // Milky sheen drifting inside the stone.
    radialGlow(cr, cx - 4, cy - 3, r * 0.9, glowing ? rgbHex(0xF4FBFF) : moon.detail, glowing ? 0.85 : 0.55,
               1.6);
    radialGlow(cr, cx + 6, cy + 6, r * 0.5, rgbHex(0xC9B8F0), 0.3, 1.5);
    Rng grain("moonstone speckle");
    speckle(cr, grain, cx - r, cy - r, 2 * r, 2 * r, moon.shadow, {1, 1, 1}, 0.25, 70, 0.8);
    // A faint crescent worn into the face.
    cairo_new_path(cr);
    cairo_arc(cr, cx + 2, cy + 1, 6.5, M_PI * 0.55, M_PI * 1.45);
    // Returns along a smaller circle shifted to the right, so the closed shape is a thin sickle.
    // It is thickest at the left, from cx - 4.5 to cx - 1.4, about 3 units.
    cairo_arc_negative(cr, cx + 4.2, cy + 1, 5.6, M_PI * 1.35, M_PI * 0.65);
    cairo_close_path(cr);
    setColor(cr, glowing ? rgbHex(0x8FD8FF) : moon.shadow, glowing ? 0.8 : 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    lightBand(cr, s.highlight, 3, 0.8, true);
    lightBand(cr, s.shadow, 3.5, 0.7, false);
    // A fainter outline keeps the dark edge from standing hard against the halo.
    strokeOutline(cr, 1.6, glowing ? 0.45 : Palette::outlineAlpha);
    cairo_new_path(cr);
    ellipsePath(cr, cx - 7, cy - 8, 3.2, 2.2);
    setColor(cr, {1, 1, 1}, 0.6);
    cairo_fill(cr);
    if (glowing)
    {
        Materials::twinkle(cr, cx + 9, cy - 10, 4, 0.95);
        Materials::twinkle(cr, cx - 10, cy + 9, 2.6, 0.8);
    }
}

void drawMoonstone(Canvas& canvas, Rng&)
{
    moonstone(canvas, false);
}

void drawMoonstoneGlowing(Canvas& canvas, Rng&)
{
    moonstone(canvas, true);
}

} // namespace

// Queues 42 ammunition pictures, six for each of the sets 0 to 6, and then ten special ones. Sizes
// are not given here: the painters for the sets read theirs from the canvas they receive.
void addProjectileJobs(std::vector<ArtJob>& jobs)
{
    // The order carries meaning: odd positions are clusters, which the parity test below relies
    // on. Keep single and cluster names alternating.
    static const char* const plain[6] = {"ammo_rockSmall",     "ammo_clusterSmall", "ammo_rockMed",
                                         "ammo_clusterMedium", "ammo_rockLarge",    "ammo_clusterLarge"};
    // The upper limit has to agree with the cases in item; a higher set number would still produce
    // files, but filled with plain rocks.
    for (int set = 0; set <= 6; ++set)
        for (int type = 0; type < 6; ++type)
        {
            // Set 0 has no number in its name: type 0 gives ammo_rockSmall.png for set 0 and
            // ammo_rockSmall3.png for set 3.
            const std::string name = std::string(plain[type]) + (set ? std::to_string(set) : "") + ".png";
            const bool isCluster = type % 2 == 1;
            // Captures by value because the job is stored in the vector and can run after these
            // loop variables are gone.
            jobs.push_back(drawJob(name, [set, isCluster](Canvas& c, Rng& rng) {
                if (isCluster)
                    cluster(c, rng, set);
                else
                    single(c, rng, set);
            }));
        }
    jobs.push_back(drawJob("ammo_bomb.png", drawBomb));
    jobs.push_back(drawJob("ammo_clusterBomb.png", drawClusterBomb));
    jobs.push_back(drawJob("ammo_potion.png", drawPotion));
    jobs.push_back(drawJob("PotionFire.png", drawPotionFire));
    jobs.push_back(drawJob("PotionDissolver.png", drawDissolver));
    jobs.push_back(drawJob("PotionDissolver_Liquid.png", drawDissolverLiquid));
    jobs.push_back(drawJob("PotionDissolver_with_Liquid.png", drawDissolverWithLiquid));
    jobs.push_back(drawJob("ammo_murder_of_crows.png", drawCrowEgg));
    jobs.push_back(drawJob("ammo_moonstone.png", drawMoonstone));
    jobs.push_back(drawJob("ammo_moonstone_glowing.png", drawMoonstoneGlowing));
}

} // namespace Bake
