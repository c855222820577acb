// Particles and effect pictures, the 33-frame explosion and the crows. Art that the code tints
// is light or white; particle pictures are square.
#include "world/Materials.h"
#include "world/WorldArt.h"

#include <cmath>
#include <cstdio>

namespace Bake
{

using namespace Paint;

namespace
{

// A soft, lumpy puff: alpha from distance and noise, light from the upper left.
void puff(Canvas& canvas, uint64_t seed, const Rgb& light, const Rgb& dark, double lumpiness, double density)
{
    // The half width serves both axes, so the puff is centred and round only on a square canvas.
    const double R = canvas.width() / 2.0;
    const Noise noise(seed);
    fillPixels(canvas.surface(), [&](double x, double y) -> Rgba {
        const double dx = (x - R) / R, dy = (y - R) / R;
        const double d = std::sqrt(dx * dx + dy * dy);
        const double n = noise.fbm(x / 9.0, y / 9.0, 3);
        // Noise pushes the rim in and out around 0.8 of the half size. With lumpiness 0.45, n =
        // 0.5 leaves it at 0.8 and n = 0.75 moves it to 0.98.
        const double edge = 0.8 + lumpiness * (n - 0.5) * 1.6;
        // The larger bound comes first, so coverage falls with distance: none at edge, full inside
        // 0.35 of it.
        const double a = smoothstep(edge, edge * 0.35, d) * density * (0.75 + 0.5 * n);
        // (0.6, 0.8) is a unit vector towards the lower right, and moving along it darkens. With n
        // = 0.5 the centre gets 0.55, the upper left rim 1.05 (clamped to 1) and the opposite rim
        // 0.05.
        const double lit = std::clamp(0.55 - (dx * 0.6 + dy * 0.8) * 0.5 + (n - 0.5) * 0.4, 0.0, 1.0);
        const Rgb c = mix(dark, light, lit);
        // With density 0.9 and n near 1 the alpha product reaches 1.125, hence the cap.
        return {c.r, c.g, c.b, std::min(1.0, a)};
    });
}

void drawSmoke(Canvas& c, Rng& rng)
{
    // The one number drawn here seeds the noise; after that, every pixel depends only on its
    // position.
    puff(c, rng.next(), rgbHex(0xF4F4F2), rgbHex(0xB8B8B6), 0.45, 0.9);
}

void drawDust(Canvas& c, Rng& rng)
{
    puff(c, rng.next(), rgbHex(0xFBF8F2), rgbHex(0xD8D0C2), 0.35, 0.85);
}

// Flame tongue pointing up, white-yellow core to orange rim, soft edges.
void drawFlame(Canvas& canvas, Rng& rng)
{
    const Noise noise(rng.next());
    fillPixels(canvas.surface(), [&](double x, double y) -> Rgba {
        // v is 0 at y = 38 and negative above it. The lower half closes at v = 0.5 and the upper
        // at v = -1.15, close to the top of the picture. Both halves are 0.6 wide at v = 0, so
        // they meet without a step. The max calls keep negative values out of sqrt and pow, which
        // would give NaN.
        const double u = (x - 32) / 32, v = (y - 38) / 32; // base of the flame low in the picture
        // Teardrop: round below, pointed above.
        const double width = v > 0 ? std::sqrt(std::max(0.0, 1 - v * v / 0.25)) * 0.6
                                   : 0.6 * std::pow(std::max(0.0, 1 + v / 1.15), 1.4);
        const double n = noise.fbm(x / 7.0, y / 7.0, 3);
        const double w = width * (0.85 + 0.3 * n);
        // Where the flame has no width, 2 stands in for the ratio. It avoids a division by zero
        // and lies past the 1.0 limit below, so the pixel turns out transparent.
        const double d = w > 0 ? std::fabs(u) / w : 2;
        // The second factor fades the base out between v = 0.3 and 0.52, which softens the round
        // bottom.
        const double a = smoothstep(1.0, 0.55, d) * smoothstep(0.52, 0.3, v);
        // Heat drops from the axis to the sides and towards both ends. On the axis at v = 0 with n
        // = 0.5 it is 1.4, clamped to 1; at the side, where d = 1, it is only 0.2.
        const double heat = std::clamp((1 - d) * 1.2 + (v > 0 ? -v * 0.5 : 0.3 * v + 0.2) + (n - 0.5) * 0.3, 0.0, 1.0);
        // Two colour ramps share 0xFFD84A at heat 0.6, so no seam shows. Heat 0.3 lies halfway
        // between the orange rim and that yellow.
        const Rgb c = heat > 0.6 ? mix(rgbHex(0xFFD84A), rgbHex(0xFFF8D8), (heat - 0.6) / 0.4)
                                 : mix(rgbHex(0xF2541A), rgbHex(0xFFD84A), heat / 0.6);
        return {c.r, c.g, c.b, a};
    });
}

void drawBlood(Canvas& canvas, Rng& rng)
{
    cairo_t* cr = canvas.cr();
    const Swatch blood{rgbHex(0xB01C22), rgbHex(0xE0505A), rgbHex(0x6A0C12), rgbHex(0x6A0C12)};
    ShadeStyle st;
    st.highlightWidth = 1.5;
    st.shadowWidth = 1.5;
    st.outlineWidth = 0;
    // Cairo builds on one current path, so each shape starts by emptying it; otherwise leftovers
    // of the previous shape would be filled again.
    cairo_new_path(cr);
    blobPath(cr, 16, 16, roughRadii(rng, 9, 0.25, 10));
    shadedFill(cr, blood, st);
    for (int i = 0; i < 6; ++i)
    {
        // Angle, distance and then size are drawn from rng in this order. Reordering the draws
        // changes the splatter.
        const double a = rng.range(0, 2 * M_PI), d = rng.range(10, 14);
        cairo_new_path(cr);
        cairo_arc(cr, 16 + std::cos(a) * d, 16 + std::sin(a) * d, rng.range(1, 2.2), 0, 2 * M_PI);
        shadedFill(cr, blood, st);
    }
    // The gleam goes on last, up and left of the centre at (16, 16), and is translucent so the
    // blood colour shows through.
    cairo_new_path(cr);
    ellipsePath(cr, 13, 12.5, 2.5, 1.6);
    setColor(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
}

// Kinds 0 to 2 pick flesh, wood and stone; any other value falls through to metal. Metal takes
// nothing from rng, so its shape is fixed.
void drawChunk(Canvas& canvas, Rng& rng, int kind)
{
    cairo_t* cr = canvas.cr();
    ShadeStyle st;
    st.highlightWidth = 1.6;
    st.shadowWidth = 2.0;
    st.outlineWidth = 1.3;
    switch (kind)
    {
    case 0: // flesh
    {
        const Swatch meat{rgbHex(0xC8505A), rgbHex(0xF0909A), rgbHex(0x7A2028), rgbHex(0x7A2028)};
        cairo_new_path(cr);
        blobPath(cr, 16, 16, roughRadii(rng, 10, 0.22, 9));
        shadedFill(cr, meat, st);
        cairo_new_path(cr);
        ellipsePath(cr, 19, 18, 4, 2.5);
        setColor(cr, rgbHex(0xF4E6DA), 0.9);
        cairo_fill(cr);
        break;
    }
    case 1: // wood splinter
    {
        // The splinter is laid out along x around the origin, then moved to the centre and turned
        // by 0.6 radians, about 34 degrees, with its right end up.
        cairo_save(cr);
        cairo_translate(cr, 16, 16);
        cairo_rotate(cr, -0.6);
        cairo_new_path(cr);
        polygonPath(cr, {{-13, -2}, {-4, -4.5}, {9, -3.5}, {14, -1}, {10, 1}, {12, 3.5}, {-2, 4.5}, {-11, 3}, {-9, 0.5}});
        // cairo_clip consumes the current path, so a copy is kept for the bands and outline. The
        // copy is in user coordinates and must be appended under this same transform, or the edge
        // would shift away from the fill.
        cairo_path_t* path = cairo_copy_path(cr);
        fillBase(cr, Palette::wood, 0.08);
        // This inner save exists only to undo the clip. Were the clip still active, the outer half
        // of the outline stroke would be cut off.
        cairo_save(cr);
        cairo_clip(cr);
        // The grain area runs from -14 to 14 and from -5 to 5, just enough to cover the polygon;
        // the clip trims the excess.
        grain(cr, rng, -14, -5, 28, 10, Palette::wood.detail, 0.7, 3, true);
        cairo_restore(cr);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        // The caller owns a copied path and must free it; appending has already copied its points.
        cairo_path_destroy(path);
        lightBand(cr, Palette::wood.highlight, 1.2, 0.8, true);
        lightBand(cr, Palette::wood.shadow, 1.5, 0.8, false);
        strokeOutline(cr, 1.2);
        cairo_new_path(cr);
        cairo_restore(cr);
        break;
    }
    case 2: // stone rubble
        // The stones overlap, and later ones cover earlier ones, so the upper stone at (17, 11)
        // ends up in front.
        for (const Point& p : {Point{12, 18}, Point{21, 20}, Point{17, 11}})
        {
            cairo_new_path(cr);
            std::vector<double> radii = roughRadii(rng, 6.2, 0.3, 6);
            std::vector<Point> corners;
            for (size_t i = 0; i < radii.size(); ++i)
            {
                // Corners are spaced evenly and then pushed forward by up to 0.4 radians. With six
                // corners the spacing is about 1.05, so they keep their order and the outline
                // cannot cross itself.
                const double a = 2 * M_PI * i / radii.size() + rng.uniform() * 0.4;
                corners.push_back({p.x + std::cos(a) * radii[i], p.y + std::sin(a) * radii[i]});
            }
            polygonPath(cr, corners);
            shadedFill(cr, Palette::stone, st);
        }
        break;
    default: // bent metal shard
    {
        cairo_new_path(cr);
        polygonPath(cr, {{4, 12}, {15, 6}, {27, 9}, {28, 15}, {20, 16}, {25, 24}, {12, 26}, {6, 19}});
        shadedFill(cr, Palette::metal, st);
        cairo_new_path(cr);
        // The crease starts and ends just inside the shard's edges, so it does not poke through
        // the outline.
        cairo_move_to(cr, 15, 7);
        cairo_line_to(cr, 17, 24);
        setColor(cr, Palette::metal.shadow, 0.8);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        rivet(cr, 10, 17, 1.6, Palette::metal.detail);
        rivet(cr, 22, 12, 1.6, Palette::metal.detail);
        break;
    }
    }
}

void drawSpark(Canvas& canvas, Rng&)
{
    fillPixels(canvas.surface(), [](double x, double y) -> Rgba {
        // The different scales, 8 across and 32 along, make a tall thin streak centred at (8, 32).
        const double u = (x - 8) / 8, v = (y - 32) / 32;
        const double across = std::exp(-u * u * 9);
        // Past the ends 1 - v * v is negative, and a negative base with exponent 1.5 gives NaN,
        // hence the max.
        const double along = std::pow(std::max(0.0, 1 - v * v), 1.5);
        const double core = std::exp(-u * u * 40) * along;
        // At the centre the wide glow gives 0.8 and the narrow core adds 0.4, so the sum of 1.2 is
        // capped.
        return {1, 1, 1, std::min(1.0, across * along * 0.8 + core * 0.4)};
    });
}

void drawRing(Canvas& canvas, Rng&)
{
    fillPixels(canvas.surface(), [](double x, double y) -> Rgba {
        const double d = std::hypot(x - 32, y - 32);
        // The ring peaks at radius 24 and drops to about 0.37 at 5 units either side.
        const double k = (d - 24) / 5.0;
        // At radius 31.5 the bell curve alone would still be about 0.1 and leave a visible cut at
        // the picture's border; the fade brings it to zero there.
        const double a = std::exp(-k * k) * smoothstep(31.5, 28, d);
        return {1, 1, 1, a};
    });
}

void drawSkull(Canvas& canvas, Rng&)
{
    cairo_t* cr = canvas.cr();
    const Swatch bone{rgbHex(0xEFE8D8), rgbHex(0xFFFFFF), rgbHex(0xB8AE98), rgbHex(0x5A4E3E)};
    ShadeStyle st;
    st.highlightWidth = 3;
    st.shadowWidth = 4;
    st.outlineWidth = 2.2;
    // Jaw, then the cranium over it.
    cairo_new_path(cr);
    roundedRectPath(cr, 20, 36, 24, 20, 6);
    shadedFill(cr, bone, st);
    cairo_new_path(cr);
    // The outline is mirrored about x = 32, so a point moved on one side needs its partner moved
    // too. Its lower edge at y = 44 hides the top 8 units of the jaw.
    cairo_move_to(cr, 32, 5);
    cairo_curve_to(cr, 48, 5, 57, 16, 57, 28);
    cairo_curve_to(cr, 57, 37, 51, 42, 45, 44);
    cairo_line_to(cr, 19, 44);
    cairo_curve_to(cr, 13, 42, 7, 37, 7, 28);
    cairo_curve_to(cr, 7, 16, 16, 5, 32, 5);
    cairo_close_path(cr);
    shadedFill(cr, bone, st);
    for (const double x : {21.5, 42.5})
    {
        cairo_new_path(cr);
        ellipsePath(cr, x, 29, 7, 7.5);
        setColor(cr, bone.detail);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    polygonPath(cr, {{32, 35}, {35.5, 41.5}, {28.5, 41.5}});
    setColor(cr, bone.detail);
    cairo_fill(cr);
    // The tooth gaps run from x = 23 to 41, centred on 32, and stay between the cranium's edge at
    // 44 and the jaw's bottom at 56.
    for (int i = 0; i < 5; ++i)
    {
        const double x = 23 + i * 4.5;
        cairo_new_path(cr);
        cairo_move_to(cr, x, 46);
        cairo_line_to(cr, x, 53);
        setColor(cr, bone.detail, 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    ellipsePath(cr, 22, 14, 6, 3);
    setColor(cr, {1, 1, 1}, 0.5);
    cairo_fill(cr);
}

// Spiral brightness at polar (d, angle) for arms winding logarithmically.
double spiral(double d, double angle, double twist, int arms)
{
    // The floor of 0.02 keeps log away from zero, where the cosine would become NaN. A whole
    // number of arms makes the value agree on both sides of the jump in atan2 from pi to -pi. With
    // d = 1 and 3 arms, angle 0 gives 1 and angle pi / 3 gives 0.
    return 0.5 + 0.5 * std::cos(arms * (angle + twist * std::log(std::max(d, 0.02))));
}

void drawGalaxy(Canvas& canvas, Rng& rng)
{
    const Noise noise(rng.next());
    fillPixels(canvas.surface(), [&](double x, double y) -> Rgba {
        const double dx = (x - 128) / 128, dy = (y - 128) / 128;
        const double d = std::hypot(dx, dy), ang = std::atan2(dy, dx);
        const double n = noise.fbm(x / 16.0, y / 16.0, 3);
        const double s = spiral(d, ang, 3.2, 3);
        // The power narrows the arms: a spiral value of 0.5 shrinks to about 0.18, while 1 stays
        // 1. Noise then makes them patchy, with n = 0.5 leaving them unchanged.
        const double arm = std::pow(s, 2.5) * (0.6 + 0.8 * n);
        // The fade reaches zero at the inscribed circle, so the corners, where d goes up to 1.41,
        // stay transparent.
        const double fall = smoothstep(1.0, 0.2, d);
        const double core = std::exp(-d * d * 30);
        // The 0.12 leaves a faint haze between the arms. The core is added after the fade and can
        // push the sum over 1.
        const double a = std::clamp((arm * 0.85 + 0.12) * fall + core, 0.0, 1.0);
        const Rgb c = mix(mix(rgbHex(0x5A3FC8), rgbHex(0xB8A0FF), arm), rgbHex(0xFFFFFF), std::min(1.0, core * 1.5 + arm * 0.25));
        return {c.r, c.g, c.b, a};
    });
}

void drawGalaxyBlack(Canvas& canvas, Rng& rng)
{
    const Noise noise(rng.next());
    fillPixels(canvas.surface(), [&](double x, double y) -> Rgba {
        const double dx = (x - 128) / 128, dy = (y - 128) / 128;
        const double d = std::hypot(dx, dy), ang = std::atan2(dy, dx);
        const double n = noise.fbm(x / 14.0, y / 14.0, 3);
        const double s = spiral(d, ang, 4.0, 4);
        // Opaque black heart, a rim of swirling violet streaks thinning outwards.
        const double disc = smoothstep(0.5, 0.4, d);
        // The two steps confine the streaks to a band: nothing up to 0.3, full strength between
        // 0.45 and 0.5, nothing from 0.98 outwards.
        const double rim = std::pow(s, 2.0) * (0.5 + 0.8 * n) * smoothstep(0.98, 0.5, d) * smoothstep(0.3, 0.45, d);
        // The last term is a haze that bridges the edge of the disc. At d = 0.5 the disc has just
        // ended, yet the haze still gives about 0.37, so no gap opens between heart and streaks.
        const double a = std::clamp(disc + rim * 0.9 + 0.4 * smoothstep(0.75, 0.45, d), 0.0, 1.0);
        const Rgb streak = mix(rgbHex(0x2A1848), rgbHex(0x9A70E8), std::min(1.0, rim * 1.4));
        // Black is blended in last, so within 0.4 of the centre it covers whatever the streaks
        // contributed.
        const Rgb c = mix(streak, rgbHex(0x000000), disc);
        return {c.r, c.g, c.b, a};
    });
}

void drawMagicSpark(Canvas& canvas, Rng&)
{
    cairo_t* cr = canvas.cr();
    radialGlow(cr, 16, 16, 15, {1, 1, 1}, 0.65, 2.2);
    Materials::twinkle(cr, 16, 16, 15, 1.0);
    // The second, smaller twinkle shares the centre but is turned by 45 degrees, so it does not
    // merely repeat the first. The save and restore keep the turn from leaking out.
    cairo_save(cr);
    cairo_translate(cr, 16, 16);
    cairo_rotate(cr, M_PI / 4);
    Materials::twinkle(cr, 0, 0, 8, 0.8);
    cairo_restore(cr);
}

void drawGlow(Canvas& canvas, Rng&)
{
    fillPixels(canvas.surface(), [](double x, double y) -> Rgba {
        const double d = std::hypot(x - 16, y - 16) / 16;
        // Beyond the circle 1 - d is negative, and squaring would make it positive again: a corner
        // at d = 1.41 would glow at about 0.17. The max prevents that. Halfway out, alpha is 0.25.
        const double a = std::pow(std::max(0.0, 1 - d), 2.0);
        return {1, 1, 1, a};
    });
}

// Shared by the feather and the crow's plumage, so a change here recolours both alike.
const Swatch crowInk{rgbHex(0x25262E), rgbHex(0x4E5670), rgbHex(0x15161B), rgbHex(0x8A8F9C)};

void drawFeather(Canvas& canvas, Rng& rng)
{
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    // From here the shaft runs along local x, and the whole feather is tilted as one.
    cairo_translate(cr, 16, 16);
    cairo_rotate(cr, -0.7);
    cairo_new_path(cr);
    cairo_move_to(cr, -13, 0);
    cairo_curve_to(cr, -6, -6, 6, -6.5, 13, -1);
    cairo_curve_to(cr, 6, 3.5, -6, 4, -13, 0);
    cairo_close_path(cr);
    ShadeStyle st;
    st.highlightWidth = 1.5;
    st.shadowWidth = 1.5;
    st.outlineWidth = 1.0;
    shadedFill(cr, crowInk, st);
    // Barbs.
    for (int i = 0; i < 9; ++i)
    {
        const double x = -9 + i * 2.4;
        // Each pass strokes two separate lines, one on either side of the shaft, with random
        // length so the vane looks uneven.
        cairo_new_path(cr);
        cairo_move_to(cr, x, -0.3);
        cairo_line_to(cr, x + 2.2, -3.5 + rng.uniform());
        cairo_move_to(cr, x, 0.3);
        cairo_line_to(cr, x + 2, 2.8 - rng.uniform());
        setColor(cr, crowInk.highlight, 0.55);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // The shaft begins 2 units before the vane does, which leaves a bare quill, and ends exactly
    // at the vane's tip.
    cairo_move_to(cr, -15, 0.6);
    cairo_curve_to(cr, -5, -0.5, 5, -0.8, 13, -1);
    setColor(cr, crowInk.detail, 0.9);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A flying bird silhouette "m" at (x, y), wingspan s, in white.
void birdMark(cairo_t* cr, double x, double y, double s, double tilt, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    cairo_new_path(cr);
    // All offsets are fractions of s, so the shape scales as a whole. Two curves run along the top
    // from left tip to right tip, and two return underneath. For s = 10 the tips are at x = -5 and
    // 5, and the body reaches down to y = 3.
    cairo_move_to(cr, -s / 2, -s * 0.12);
    cairo_curve_to(cr, -s * 0.3, -s * 0.32, -s * 0.1, -s * 0.22, 0, s * 0.05);
    cairo_curve_to(cr, s * 0.1, -s * 0.22, s * 0.3, -s * 0.32, s / 2, -s * 0.12);
    cairo_curve_to(cr, s * 0.3, -s * 0.02, s * 0.12, s * 0.05, 0, s * 0.3);
    cairo_curve_to(cr, -s * 0.12, s * 0.05, -s * 0.3, -s * 0.02, -s / 2, -s * 0.12);
    cairo_close_path(cr);
    setColor(cr, {1, 1, 1}, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawCrowsEmerging(Canvas& canvas, Rng& rng)
{
    cairo_t* cr = canvas.cr();
    radialGlow(cr, 32, 32, 30, {1, 1, 1}, 0.35, 1.5);
    // Birds along a spiral, small near the centre and larger outside.
    for (int i = 0; i < 11; ++i)
    {
        // The half step keeps t strictly between 0 and 1. The sixth bird has t = 0.5, which puts
        // it 16 units from the centre with a wingspan of 12.
        const double t = (i + 0.5) / 11;
        // The spiral makes 1.3 turns in total, and the small random angle breaks its regularity.
        const double a = t * 2.6 * M_PI + rng.range(-0.2, 0.2);
        const double d = 5 + t * 22;
        // Adding a quarter turn lays the wings across the radius, with each bird's upper side
        // facing outwards.
        birdMark(cr, 32 + std::cos(a) * d, 32 + std::sin(a) * d, 7 + 10 * t, a + M_PI / 2, 0.85 + 0.15 * t);
    }
}

void drawEggshell(Canvas& canvas, Rng& rng)
{
    cairo_t* cr = canvas.cr();
    // Outside of the shell (dark, speckled) and its pale inner face along the broken edge.
    cairo_new_path(cr);
    cairo_move_to(cr, 4, 14);
    cairo_curve_to(cr, 6, 6, 20, 3, 28, 10);
    cairo_line_to(cr, 25, 13);
    cairo_line_to(cr, 27, 17);
    cairo_line_to(cr, 22, 18);
    cairo_line_to(cr, 20, 23);
    cairo_line_to(cr, 15, 20);
    cairo_line_to(cr, 10, 25);
    cairo_line_to(cr, 8, 19);
    cairo_close_path(cr);
    // Kept for the outline, because the clip below uses up the current path.
    cairo_path_t* path = cairo_copy_path(cr);
    const Swatch shell{rgbHex(0x4A4256), rgbHex(0x7A7090), rgbHex(0x2A2432), rgbHex(0xA89CB8)};
    fillBase(cr, shell, 0.1);
    cairo_save(cr);
    cairo_clip(cr);
    speckle(cr, rng, 2, 2, 28, 24, rgbHex(0x15121A), shell.detail, 0.8, 22, 0.9);
    // Inner face.
    cairo_new_path(cr);
    // These points retrace the shell's broken edge, so both lists must be changed together or the
    // pale face will no longer meet the jagged rim. The closing curve marks where the inside
    // disappears behind the outer surface.
    cairo_move_to(cr, 28, 10);
    cairo_line_to(cr, 25, 13);
    cairo_line_to(cr, 27, 17);
    cairo_line_to(cr, 22, 18);
    cairo_line_to(cr, 20, 23);
    cairo_line_to(cr, 15, 20);
    cairo_line_to(cr, 10, 25);
    cairo_line_to(cr, 8, 19);
    cairo_line_to(cr, 8, 16);
    cairo_curve_to(cr, 14, 16, 22, 14, 28, 10);
    cairo_close_path(cr);
    setColor(cr, rgbHex(0xE9E2EE));
    cairo_fill(cr);
    // The clip must be gone before the outline is stroked, or only the half of the line inside the
    // shell would remain.
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    strokeOutline(cr, 1.2);
    cairo_new_path(cr);
}

// Explosion frame n of 33: a flash, a churning fireball, then smoke thinning to a remnant.
void drawExplosion(Canvas& canvas, int frame)
{
    // Frames count from 1, so frame 1 gives t = 0, frame 17 gives 0.5 and frame 33 gives 1.
    const double t = (frame - 1) / 32.0;
    // The seeds are constant, so all frames sample the same two noise fields. With a different
    // seed per frame the cloud would jump instead of evolving.
    const Noise noise(Rng::hash("explosion"));
    const Noise detail(Rng::hash("explosion detail"));
    // Growth is fast and then levels off: 0.3 at the start, about 0.69 at t = 0.1, and close to
    // 0.92 at the end.
    const double radius = 0.3 + 0.62 * (1 - std::exp(-t * 10)); // of the half size
    // Heat falls from 1.15 through about 0.31 at t = 0.5 to 0.09 at the end, which is what turns
    // fire into smoke further down.
    const double heat = 1.15 * std::exp(-t * 2.6);
    const double smokeFade = t < 0.5 ? 1 : 1 - (t - 0.5) / 0.5 * 0.4; // frame 33 keeps a remnant
    fillPixels(canvas.surface(), [&](double x, double y) -> Rgba {
        const double dx = (x - 64) / 64, dy = (y - 64) / 64;
        const double d = std::hypot(dx, dy);
        // Noise drifts outward with time, so the billows churn from frame to frame.
        const double grow = 1 + t * 1.5;
        // grow goes from 1 to 2.5 and stretches the coarse pattern about the centre. The finer m
        // keeps its scale and only slides, so small detail does not swell along with the billows.
        const double n = noise.fbm(dx * 3.5 / grow + 11, dy * 3.5 / grow + 7 + t * 0.8, 4);
        const double m = detail.fbm(dx * 7 + t * 3, dy * 7 - t * 2, 3);
        // With n = 0.5 the rim lies at 0.78 of the radius; n = 0.75 moves it out to 0.98.
        const double edge = radius * (0.78 + 0.5 * (n - 0.5) * 1.6);
        const double body = smoothstep(edge, edge * 0.72, d);
        if (body <= 0)
            return {0, 0, 0, 0};
        // Temperature: hottest in the middle and early on, broken up by the billows.
        const double depth = std::clamp(1 - d / std::max(edge, 1e-3), 0.0, 1.0);
        // The noise is scaled by heat, so it cannot relight old smoke. With m = 0.5 the centre is
        // clamped at 1.2 in the first frame, about 0.45 at t = 0.5 and 0.12 in the last, below the
        // 0.3 where smoke begins.
        const double temp = std::clamp(heat * (0.35 + 1.1 * depth) + (m - 0.5) * 0.5 * heat, 0.0, 1.2);
        Rgb c;
        // Each band starts with the colour that the band below ends on, so the fire has no seams.
        // A value of 0.7 lies halfway between 0xFF9A2A and 0xFFE680.
        if (temp > 0.85)
            c = mix(rgbHex(0xFFE680), rgbHex(0xFFFBE8), std::min(1.0, (temp - 0.85) / 0.3));
        else if (temp > 0.55)
            c = mix(rgbHex(0xFF9A2A), rgbHex(0xFFE680), (temp - 0.55) / 0.3);
        else if (temp > 0.3)
            c = mix(rgbHex(0xB8341A), rgbHex(0xFF9A2A), (temp - 0.3) / 0.25);
        else
        {
            // Smoke, darker where it was hot, greying as it cools.
            const Rgb smoke = mix(rgbHex(0x3E3834), rgbHex(0x8A847E), std::min(1.0, t * 1.2) * (0.5 + 0.7 * m));
            // Warm smoke keeps a red glow: the blend is 0.7 just under temperature 0.3 and reaches
            // zero at 0.09.
            c = mix(smoke, rgbHex(0xB8341A), std::max(0.0, temp / 0.3 - 0.3));
        }
        double a = body;
        // Only smoke is thinned; burning parts keep the full body alpha.
        if (temp < 0.3)
        {
            // Smoke thins into wisps as the frames go on.
            const double holes = smoothstep(0.2 + t * 0.3, 0.5 + t * 0.25, n + (m - 0.5) * 0.4);
            // The factor in brackets never goes below 0.6. In the last frame, where smokeFade is
            // also 0.6, solid parts of the cloud keep between 0.36 and 0.6 of their alpha.
            a *= smokeFade * (0.6 + 0.4 * holes);
        }
        return {c.r, c.g, c.b, std::clamp(a, 0.0, 1.0)};
    });
}

// ---- crows: 32 x 24, facing +x ----
enum class CrowPose
{
    Soaring,
    FlapUp,
    FlapDown,
    Roosting,
    Peck0,
    Peck1
};

// Shades whatever path is current, so the caller has to build the shape first.
void crowPart(cairo_t* cr, double outline = 1.1)
{
    ShadeStyle st;
    st.highlightWidth = 1.2;
    st.shadowWidth = 1.2;
    st.outlineWidth = outline;
    st.gradient = 0.05;
    shadedFill(cr, crowInk, st);
}

// Parts are painted from back to front: far wing, tail, legs, body, head, beak, eye, near wing.
// The order decides what covers what. The generator is unused, so a pose looks the same on each
// run.
void drawCrow(Canvas& canvas, Rng&, CrowPose pose)
{
    cairo_t* cr = canvas.cr();
    const bool perched = pose == CrowPose::Roosting || pose == CrowPose::Peck0 || pose == CrowPose::Peck1;
    // Head position and beak direction by pose.
    double hx = 23, hy = 10.5, beak = 0.1;
    // The defaults above serve the three flying poses. beak is an angle in radians, and since y
    // points down, larger values tip it towards the ground: 1.2 is about 69 degrees.
    if (pose == CrowPose::Roosting)
    {
        hx = 20;
        hy = 6;
        beak = 0.05;
    }
    else if (pose == CrowPose::Peck0)
    {
        hx = 23;
        hy = 13.5;
        beak = 0.7;
    }
    else if (pose == CrowPose::Peck1)
    {
        hx = 23.5;
        hy = 16.5;
        beak = 1.2;
    }
    // Far wing (flying poses) behind the body.
    auto wing = [&](double dy, double shade) {
        // dy shifts the wing vertically. Perched poses have no wing shape and would leave the path
        // empty, so wing is called only for flying ones.
        cairo_new_path(cr);
        switch (pose)
        {
        case CrowPose::Soaring:
            polygonPath(cr, {{11, 11 + dy}, {19, 10 + dy}, {13, 5 + dy}, {3, 3.5 + dy}, {7, 7 + dy}});
            break;
        case CrowPose::FlapUp:
            polygonPath(cr, {{12, 11 + dy}, {19, 10.5 + dy}, {14, 3 + dy}, {9, 0.8 + dy}, {10, 6 + dy}});
            break;
        case CrowPose::FlapDown:
            polygonPath(cr, {{11, 12 + dy}, {19, 12.5 + dy}, {14, 18 + dy}, {8, 23 + dy}, {10, 17 + dy}});
            break;
        default:
            break;
        }
        // A positive shade marks the far wing, filled flat and darker so that it recedes; zero
        // gives the near wing the same shading as the body.
        if (shade > 0)
        {
            setColor(cr, darken(crowInk.base, shade));
            // The fill has to preserve the path because the outline is stroked from it.
            cairo_fill_preserve(cr);
            strokeOutline(cr, 1.0);
            cairo_new_path(cr);
        }
        else
            crowPart(cr);
    };
    if (!perched)
        wing(-1.2, 0.4);
    // Tail.
    cairo_new_path(cr);
    if (pose == CrowPose::Roosting)
        polygonPath(cr, {{11, 15}, {4, 22.5}, {8.5, 23}, {14, 17}});
    else if (perched)
        polygonPath(cr, {{10, 11}, {2, 7}, {2.5, 11.5}, {10, 14}});
    else
        polygonPath(cr, {{9, 11.5}, {1.5, 10}, {1.5, 15}, {9, 14}});
    crowPart(cr);
    // Legs when perched.
    if (perched)
    {
        // Legs come before the body, which then hides their upper ends. The short last segment is
        // the foot, pointing forwards.
        for (const double x : {13.5, 16.5})
        {
            cairo_new_path(cr);
            cairo_move_to(cr, x, 17);
            cairo_line_to(cr, x, 22.5);
            cairo_line_to(cr, x + 2, 23);
            setColor(cr, rgbHex(0x3A3530));
            cairo_set_line_width(cr, 1.1);
            cairo_stroke(cr);
        }
    }
    // Body.
    cairo_new_path(cr);
    if (pose == CrowPose::Roosting)
    {
        // Cairo stores path points already transformed, so the tilt can be undone before shading:
        // the ellipse stays tilted while crowPart works in upright coordinates. The negative angle
        // raises the chest.
        cairo_save(cr);
        cairo_translate(cr, 15, 12.5);
        cairo_rotate(cr, -0.9);
        ellipsePath(cr, 0, 0, 7.5, 5);
        cairo_restore(cr);
    }
    else if (perched)
    {
        cairo_save(cr);
        cairo_translate(cr, 15, 13);
        // A positive angle lowers the front of the body, more so in the deeper peck to follow the
        // head down.
        cairo_rotate(cr, pose == CrowPose::Peck1 ? 0.35 : 0.15);
        ellipsePath(cr, 0, 0, 8, 4.8);
        cairo_restore(cr);
    }
    else
        ellipsePath(cr, 15, 12.5, 8, 4.2);
    crowPart(cr);
    // Folded wing line when perched.
    if (perched)
    {
        cairo_new_path(cr);
        cairo_move_to(cr, 18, pose == CrowPose::Roosting ? 9 : 11);
        cairo_curve_to(cr, 14, 12, 11, 14, 8, pose == CrowPose::Roosting ? 19 : 13.5);
        setColor(cr, crowInk.highlight, 0.8);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
    // Head, beak, eye.
    cairo_new_path(cr);
    cairo_arc(cr, hx, hy, 3.7, 0, 2 * M_PI);
    crowPart(cr);
    cairo_save(cr);
    // The beak turns about a point inside the head circle of radius 3.7, so its root stays
    // attached at each angle.
    cairo_translate(cr, hx + 2.5, hy + 0.3);
    cairo_rotate(cr, beak);
    cairo_new_path(cr);
    polygonPath(cr, {{0, -1.6}, {6.2, 0.2}, {0, 1.6}});
    ShadeStyle bk;
    bk.highlightWidth = 0.6;
    bk.shadowWidth = 0.6;
    bk.outlineWidth = 0.9;
    shadedFill(cr, swatchFrom(rgbHex(0x4A4A52), 0.4, 0.4), bk);
    cairo_restore(cr);
    cairo_new_path(cr);
    // The eye is placed relative to the head and outside the beak's rotation, so it moves with the
    // head but does not swing round when the bird pecks.
    cairo_arc(cr, hx + 1.0, hy - 0.8, 0.9, 0, 2 * M_PI);
    setColor(cr, rgbHex(0xD8DCE6));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, hx + 1.2, hy - 0.8, 0.45, 0, 2 * M_PI);
    setColor(cr, rgbHex(0x101014));
    cairo_fill(cr);
    // Near wing over the body.
    if (!perched)
        wing(0, 0);
}

} // namespace

// Appends to the list and leaves entries already there alone. Each entry pairs an output name with
// the function that paints it.
void addEffectJobs(std::vector<ArtJob>& jobs)
{
    for (int frame = 1; frame <= 33; ++frame)
    {
        // The longest name here takes 18 characters plus the terminator, so it fits in the buffer.
        char name[32];
        std::snprintf(name, sizeof name, "explosion_%04d.png", frame);
        // frame is captured by value, because the loop variable changes and is gone once the loop
        // ends.
        jobs.push_back(drawJob(name, [frame](Canvas& c, Rng&) { drawExplosion(c, frame); }));
    }
    jobs.push_back(drawJob("galaxy_swirl.png", drawGalaxy));
    jobs.push_back(drawJob("galaxy_swirl_black.png", drawGalaxyBlack));
    jobs.push_back(drawJob("particle_smoke.png", drawSmoke));
    jobs.push_back(drawJob("flame_particle.png", drawFlame));
    jobs.push_back(drawJob("particle_blood.png", drawBlood));
    // The wrappers bind the chunk kind, since a drawing function receives only the canvas and the
    // generator.
    jobs.push_back(drawJob("chunk_flesh.png", [](Canvas& c, Rng& r) { drawChunk(c, r, 0); }));
    jobs.push_back(drawJob("chunk_wood.png", [](Canvas& c, Rng& r) { drawChunk(c, r, 1); }));
    jobs.push_back(drawJob("chunk_stone.png", [](Canvas& c, Rng& r) { drawChunk(c, r, 2); }));
    jobs.push_back(drawJob("chunk_metal.png", [](Canvas& c, Rng& r) { drawChunk(c, r, 3); }));
    jobs.push_back(drawJob("DustCloud.png", drawDust));
    jobs.push_back(drawJob("Spark.png", drawSpark));
    jobs.push_back(drawJob("BigBombRing.png", drawRing));
    jobs.push_back(drawJob("skull.png", drawSkull));
    jobs.push_back(drawJob("magic_spark.png", drawMagicSpark));
    jobs.push_back(drawJob("glowWhite32.png", drawGlow));
    jobs.push_back(drawJob("crow_feather.png", drawFeather));
    jobs.push_back(drawJob("particle_crows_emerging.png", drawCrowsEmerging));
    jobs.push_back(drawJob("particle_eggshell.png", drawEggshell));
    struct Crow
    {
        const char* name;
        CrowPose pose;
    };
    static const Crow crows[] = {{"crow_soaring.png", CrowPose::Soaring},   {"crow_flap0.png", CrowPose::FlapUp},
                                 {"crow_flap1.png", CrowPose::FlapDown},    {"crow_roosting.png", CrowPose::Roosting},
                                 {"crow_pecking0.png", CrowPose::Peck0},    {"crow_pecking1.png", CrowPose::Peck1}};
    for (const Crow& crow : crows)
    {
        // The pose is copied so that the lambda holds its own value and not a reference to the
        // loop variable.
        const CrowPose pose = crow.pose;
        jobs.push_back(drawJob(crow.name, [pose](Canvas& c, Rng& r) { drawCrow(c, r, pose); }));
    }
}

} // namespace Bake
