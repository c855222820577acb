/*
 * Paints the splash, the bar segment and the frame as separate cairo surfaces, and composes them
 * into one loading screen picture. The splash is built back to front, from sky to hills,
 * silhouettes, title and bar track, since each fill covers what lies under it. Layout positions
 * pass through pixelX and pixelY in both barTrack and drawLoadingScreen, so the track, the bar and
 * the frame's opening line up. The shape helpers share the caller's cairo context: some only add
 * to its current path, and line settings they make can stay in force for later strokes.
 */
#include "boot/BootArt.h"

#include "common/Lettering.h"
#include "common/Rng.h"
#include "common/Style.h"
#include "table/Layout.h"

#include <cmath>
#include <vector>

namespace Bake
{

namespace
{
namespace Boot = Layout::Boot;

constexpr double kPi = 3.14159265358979323846;

// Screen pixel of a design-space point (origin at the screen centre).
double pixelX(double x)
{
    return x + Layout::screen.width / 2.0;
}
double pixelY(double y)
{
    // The sign of y is kept, so design-space y grows downwards just as image rows do.
    return y + Layout::screen.height / 2.0;
}

void setRgb(cairo_t* cr, const Rgb& c, double alpha = 1)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void addStop(cairo_pattern_t* p, double at, const Rgb& c, double alpha = 1)
{
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, alpha);
}

// Only adds the outline to the current path; the caller fills, strokes or clips it. The radius
// must not exceed half of w or h, or the corner arcs overlap.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Without a new sub-path, cairo_arc would draw a line from the current point to the first
    // corner. The straight sides come from that same joining between one arc and the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// A rolling skyline: a sum of seeded sines around `base`, filled down to the bottom.
void hillLayer(cairo_t* cr, Rng& rng, double base, double amplitude, const Rgb& colour)
{
    const int waves = 4;
    double freq[waves], phase[waves], amp[waves];
    for (int k = 0; k < waves; ++k)
    {
        // Whole numbers of periods across the width keep the skyline smooth at both edges.
        freq[k] = double(rng.integer(1, 3) + 2 * k);
        phase[k] = rng.range(0, 2 * kPi);
        // Higher waves are weaker. The four amplitudes add up to about 1.92 times `amplitude`, so
        // a layer with amplitude 12 never strays more than about 23 pixels from its base.
        amp[k] = amplitude / (1 + k * 1.3);
    }
    const double width = Layout::screen.width;
    // The outline starts at the bottom left corner, follows the skyline and ends at the bottom
    // right, so the fill hides everything painted earlier below the skyline.
    cairo_move_to(cr, 0, Layout::screen.height);
    // The last sample falls on the right edge only when the screen width is a multiple of 4;
    // otherwise the closing side would slant.
    for (int x = 0; x <= Layout::screen.width; x += 4)
    {
        double y = base;
        for (int k = 0; k < waves; ++k)
            y += amp[k] * std::sin(2 * kPi * freq[k] * x / width + phase[k]);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, width, Layout::screen.height);
    cairo_close_path(cr);
    setRgb(cr, colour);
    cairo_fill(cr);
}

// Adds the body and its top to the current path without filling, so the caller can paint several
// parts with one fill. Rectangles and roof run in the same direction, so overlaps stay solid under
// cairo's default winding rule.
void tower(cairo_t* cr, double x, double ground, double width, double height, bool roof)
{
    const double top = ground - height;
    cairo_rectangle(cr, x - width / 2, top, width, height);
    if (roof)
    {
        cairo_move_to(cr, x - width / 2 - 4, top);
        cairo_line_to(cr, x, top - width * 1.1);
        cairo_line_to(cr, x + width / 2 + 4, top);
        cairo_close_path(cr);
    }
    else
    {
        // Merlons.
        const int count = 4;
        // Four merlons and the three gaps between them share the width. At width 44 a step is
        // about 6.3, so merlons start at 0, 12.6, 25.1 and 37.7 and the last one ends flush with
        // the wall.
        const double step = width / (2 * count - 1);
        for (int i = 0; i < count; ++i)
            cairo_rectangle(cr, x - width / 2 + 2 * i * step, top - step, step, step);
    }
}

void castleSilhouette(cairo_t* cr, double x, double ground, const Rgb& colour)
{
    // Walls reach well below the ground line: the hill in front hides their foot.
    const double foot = 60;
    setRgb(cr, colour);
    cairo_rectangle(cr, x - 70, ground - 60, 140, 60 + foot); // curtain wall
    const int merlons = 9;
    for (int i = 0; i < merlons; ++i)
        cairo_rectangle(cr, x - 70 + i * 140.0 / merlons + 2, ground - 68, 140.0 / merlons - 6, 8);
    // `foot` is added to both the ground and the height, so it only lengthens the tower downwards:
    // this top stays at ground - 100.
    tower(cr, x - 78, ground + foot, 30, 100 + foot, true);
    tower(cr, x + 78, ground + foot, 30, 92 + foot, true);
    tower(cr, x, ground + foot, 44, 130 + foot, false); // keep
    cairo_fill(cr);
    // Flag on the keep.
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x, ground - 140);
    cairo_line_to(cr, x, ground - 170);
    cairo_stroke(cr);
    setRgb(cr, Palette::bannerRed.base);
    cairo_move_to(cr, x, ground - 170);
    cairo_line_to(cr, x + 22, ground - 163);
    cairo_line_to(cr, x, ground - 156);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The trebuchet is made of thick strokes plus two small fills, all in one colour. `ground` is the
// height its legs stand on, and the other heights are measured from it or from the axle.
void trebuchetSilhouette(cairo_t* cr, double x, double ground, const Rgb& colour)
{
    setRgb(cr, colour);
    // This cap is not restored, so strokes made later on the same context, such as the rule under
    // the title, also get round ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7);
    const double axleY = ground - 110;
    cairo_move_to(cr, x - 50, ground);
    cairo_line_to(cr, x, axleY);
    cairo_line_to(cr, x + 50, ground);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 8);
    cairo_move_to(cr, x - 70, ground - 3);
    cairo_line_to(cr, x + 70, ground - 3);
    cairo_stroke(cr);
    // The arm cocked back, its counterweight hanging from the short end.
    cairo_set_line_width(cr, 6);
    // The arm passes within about 3 pixels of the axle point, and the disc of radius 6 drawn last
    // covers the joint.
    cairo_move_to(cr, x + 42, axleY + 28);
    cairo_line_to(cr, x - 120, axleY - 70);
    cairo_stroke(cr);
    cairo_rectangle(cr, x + 30, axleY + 34, 26, 30);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, x - 120, axleY - 70);
    cairo_curve_to(cr, x - 130, axleY - 20, x - 90, ground - 20, x - 60, ground - 14);
    cairo_stroke(cr);
    cairo_arc(cr, x, axleY, 6, 0, 2 * kPi);
    cairo_fill(cr);
}

void title(cairo_t* cr)
{
    // Without the face, both the lettering and the rule below it are left out, and the rest of the
    // splash is still drawn.
    cairo_font_face_t* face = Lettering::cairoFace(Typeface::RomanBold);
    if (!face)
        return;
    const char* text = "Gravelkeep";
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, 124);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    // Centres the visible ink, not the advance width. With an ink width of 600 and a bearing of 8,
    // the pen starts 308 left of the centre and the ink starts 300 left of it.
    const double x = Layout::screen.width / 2.0 - extents.width / 2 - extents.x_bearing;
    const double baseline = 232;

    // Soft shadow, then the dark outline, then the gilt face.
    cairo_save(cr);
    cairo_move_to(cr, x + 4, baseline + 5);
    cairo_text_path(cr, text);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);

    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text);
    setRgb(cr, Palette::outline, Palette::outlineAlpha);
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke straddles the letter edge, 3 pixels to each side. Keeping the path lets the gilt
    // fill cover the inner half, so only the outer 3 pixels remain as outline.
    cairo_stroke_preserve(cr);
    // y_bearing is negative for ink above the baseline, so the gradient runs from the top of the
    // ink to the baseline. The descender of the p lies past the last stop and keeps the shadow
    // colour.
    cairo_pattern_t* gilt = cairo_pattern_create_linear(0, baseline + extents.y_bearing, 0, baseline);
    addStop(gilt, 0, Palette::gilt.highlight);
    addStop(gilt, 0.55, Palette::gilt.base);
    addStop(gilt, 1, Palette::gilt.shadow);
    cairo_set_source(cr, gilt);
    cairo_fill(cr);
    cairo_pattern_destroy(gilt);

    // A gilt rule with a lozenge under the title.
    const double cy = baseline + 34, cx = Layout::screen.width / 2.0;
    setRgb(cr, Palette::outline, Palette::outlineAlpha);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, cx - 230, cy);
    cairo_line_to(cr, cx + 230, cy);
    cairo_stroke(cr);
    setRgb(cr, Palette::gilt.base);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, cx - 230, cy);
    cairo_line_to(cr, cx + 230, cy);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 14, cy);
    cairo_line_to(cr, cx, cy - 9);
    cairo_line_to(cr, cx + 14, cy);
    cairo_line_to(cr, cx, cy + 9);
    cairo_close_path(cr);
    setRgb(cr, Palette::gilt.highlight);
    cairo_fill_preserve(cr);
    setRgb(cr, Palette::outline, Palette::outlineAlpha);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The dark well behind the frame's opening, so an unfilled bar reads as empty.
void barTrack(cairo_t* cr)
{
    // The well reaches 2 pixels past the opening on each side, under the frame, so no seam of sky
    // shows between them.
    const double w = Boot::frameOpening.width + 4, h = Boot::frameOpening.height + 4;
    const double x = pixelX(Boot::framePos.x) - w / 2, y = pixelY(Boot::framePos.y) - h / 2;
    cairo_rectangle(cr, x, y, w, h);
    cairo_pattern_t* well = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(well, 0, 0.07, 0.045, 0.025);
    cairo_pattern_add_color_stop_rgb(well, 1, 0.16, 0.11, 0.06);
    cairo_set_source(cr, well);
    cairo_fill(cr);
    cairo_pattern_destroy(well);
}
} // namespace

cairo_surface_t* drawSplash()
{
    // The hills, the title and the track are placed by Layout::screen, not by this size, so the
    // picture lines up only while the two sizes agree.
    const int width = Boot::splash.width, height = Boot::splash.height;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // The clouds and then the hills draw from this one generator in turn, so an added, removed or
    // moved draw also changes the shapes that follow.
    Rng rng("Default.png");

    // Dawn sky.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 560);
    addStop(sky, 0, rgbHex(0x2E3F6B));
    addStop(sky, 0.45, rgbHex(0x7C8FB5));
    addStop(sky, 0.8, rgbHex(0xF0B98A));
    addStop(sky, 1, rgbHex(0xF7D9A8));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // The colour is the same at both stops and only the alpha falls, from 0.9 at the centre to
    // 0.45 at 150 pixels and nothing from 300 on. The hills painted later cover the lower part of
    // the glow.
    cairo_pattern_t* sun = cairo_pattern_create_radial(700, 480, 0, 700, 480, 300);
    cairo_pattern_add_color_stop_rgba(sun, 0, 1, 0.95, 0.79, 0.9);
    cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.95, 0.79, 0);
    cairo_set_source(cr, sun);
    cairo_paint(cr);
    cairo_pattern_destroy(sun);

    // Thin clouds, above the title and between it and the hills, never behind it.
    for (int i = 0; i < 7; ++i)
    {
        // The vertical radius is at most 18, so the first two clouds end by y 98 and the others
        // begin at y 300 or lower, clear of the lozenge under the title, which ends at 275.
        const double cx = rng.range(0, width), cy = i < 2 ? rng.range(40, 80) : rng.range(318, 400);
        const double w = rng.range(90, 220), h = rng.range(8, 18);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, w, h);
        // The unit circle becomes an ellipse with radii w and h. The path keeps that shape after
        // the restore, which only takes the scale off later drawing.
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1, 0.9, 0.82, rng.range(0.12, 0.25));
        cairo_fill(cr);
    }

    // Hills: far layers lighter and bluer.
    hillLayer(cr, rng, 470, 26, rgbHex(0xA9A6C4));
    hillLayer(cr, rng, 505, 22, rgbHex(0x8A8FAE));
    castleSilhouette(cr, 770, 520, rgbHex(0x4A5563));
    // This skyline strays at most about 31 pixels from 545, so it never drops below y 576. The
    // castle's foot reaches 520 + 60 = 580 and is therefore covered whatever the random draws are.
    hillLayer(cr, rng, 545, 16, rgbHex(0x5F6E6A));
    hillLayer(cr, rng, 618, 12, rgbHex(0x3F4A35));
    trebuchetSilhouette(cr, 200, 622, rgbHex(0x262A20));
    cairo_rectangle(cr, 0, 660, width, height - 660);
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, 640, 0, height);
    addStop(ground, 0, rgbHex(0x34301F), 0);
    addStop(ground, 0.25, rgbHex(0x2F2A1E));
    addStop(ground, 1, rgbHex(0x1E1A12));
    cairo_set_source(cr, ground);
    cairo_fill(cr);
    cairo_pattern_destroy(ground);

    title(cr);
    barTrack(cr);

    // Vignette.
    cairo_pattern_t* vignette = cairo_pattern_create_radial(width / 2.0, height / 2.0, 300, width / 2.0,
                                                            height / 2.0, 700);
    cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0, 0, 0.4);
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    cairo_pattern_destroy(vignette);

    // Destroying the context drops only its own reference; the surface lives on and passes to the
    // caller.
    cairo_destroy(cr);
    return surface;
}

cairo_surface_t* drawBarSegment()
{
    const int width = Boot::barSegmentWidth, height = Boot::barSegmentHeight;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Only a vertical gradient: every column equal, so any x scale looks the same.
    cairo_pattern_t* gilt = cairo_pattern_create_linear(0, 0, 0, height);
    addStop(gilt, 0, Palette::gilt.shadow);
    addStop(gilt, 1.0 / height, Palette::gilt.highlight);
    addStop(gilt, 0.4, Palette::gilt.base);
    addStop(gilt, 1 - 1.5 / height, Palette::gilt.shadow);
    addStop(gilt, 1, rgbHex(0x5A450F));
    cairo_set_source(cr, gilt);
    cairo_paint(cr);
    cairo_pattern_destroy(gilt);
    cairo_destroy(cr);
    return surface;
}

cairo_surface_t* drawLoadingFrame()
{
    const int width = Boot::frame.width, height = Boot::frame.height;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    Rng rng("loading_frame.png");

    // Wood board with grain.
    roundedRect(cr, 1, 1, width - 2, height - 2, 12);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, 0, height);
    addStop(wood, 0, Palette::wood.highlight);
    addStop(wood, 0.35, Palette::wood.base);
    addStop(wood, 1, Palette::wood.shadow);
    cairo_set_source(cr, wood);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wood);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    setRgb(cr, Palette::wood.detail, 0.55);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < 9; ++i)
    {
        // Each grain line starts and ends at the same height and bends by up to 3 pixels through
        // its control points.
        const double y = rng.range(3, height - 3);
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, width * 0.3, y + rng.range(-3, 3), width * 0.7, y + rng.range(-3, 3), width, y);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    setRgb(cr, Palette::outline, Palette::outlineAlpha);
    cairo_set_line_width(cr, Palette::outlineWidth);
    cairo_stroke(cr);

    // Gilt inlay.
    roundedRect(cr, 4.5, 4.5, width - 9, height - 9, 9);
    setRgb(cr, Palette::gilt.base);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    // Rivets at both ends.
    for (double x : {10.0, width - 10.0})
    {
        cairo_arc(cr, x, height / 2.0, 3, 0, 2 * kPi);
        setRgb(cr, Palette::metal.detail);
        cairo_fill_preserve(cr);
        setRgb(cr, Palette::metal.shadow);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }

    // The opening: cut clear, centred, with a dark rim outside it.
    const double ow = Boot::frameOpening.width, oh = Boot::frameOpening.height;
    const double ox = (width - ow) / 2, oy = (height - oh) / 2;
    // The rim is filled as a whole, 1.5 pixels larger than the opening on each side. The clearing
    // below removes its middle and leaves a ring.
    roundedRect(cr, ox - 1.5, oy - 1.5, ow + 3, oh + 3, 5);
    setRgb(cr, Palette::outline);
    cairo_fill(cr);
    roundedRect(cr, ox, oy, ow, oh, 4);
    // CLEAR wipes colour and alpha inside the path whatever the source is, which makes the hole
    // the bar shows through. The operator stays set on the context, so it goes back to OVER for
    // anything drawn after it.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    cairo_destroy(cr);
    return surface;
}

cairo_surface_t* drawLoadingScreen(cairo_surface_t* splash, cairo_surface_t* segment, cairo_surface_t* frame,
                                   double fraction)
{
    cairo_surface_t* screen =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Layout::screen.width, Layout::screen.height);
    cairo_t* cr = cairo_create(screen);
    cairo_set_source_surface(cr, splash, 0, 0);
    cairo_paint(cr);
    // The bar: its image centred on the pivot, scaled in x about the sprite's position.
    const double scaleX = fraction * Boot::barMaxScaleX;
    // A zero scale cannot be inverted and would put the cairo context in an error state, which
    // would also lose the frame. An empty bar is therefore skipped.
    if (scaleX > 0)
    {
        cairo_save(cr);
        cairo_translate(cr, pixelX(Boot::barX), pixelY(Boot::barY));
        cairo_scale(cr, scaleX, 1);
        // This offset is scaled as well, so the pivot decides which point stays still. For a
        // segment 10 wide with barPivot.x 5, the left edge stays at barX and a scale of 20
        // stretches the bar 200 pixels to the right.
        cairo_translate(cr, Boot::barPivot.x - Boot::barSegmentWidth / 2.0,
                        Boot::barPivot.y - Boot::barSegmentHeight / 2.0);
        cairo_set_source_surface(cr, segment, 0, 0);
        // The filter belongs to the source pattern, so it has to be set after
        // cairo_set_source_surface, which installs a new one.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // The frame comes last and hides the bar except through its opening. Half its size is
    // subtracted because framePos is its centre, the same point barTrack centres the well on.
    cairo_set_source_surface(cr, frame, pixelX(Boot::framePos.x) - Boot::frame.width / 2.0,
                             pixelY(Boot::framePos.y) - Boot::frame.height / 2.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return screen;
}

} // namespace Bake
