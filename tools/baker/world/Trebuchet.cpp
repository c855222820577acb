// The trebuchet in seven machine sets (0 plain, 1-6 skins) and the sling rope. Geometry follows
// the bodies: the arm picture puts its axle on the arm body's origin and reaches the sling and
// counterweight hooks, the counterweight ring sits where the arm's hook joins it, and the frames
// put the axle and the ground on the rows the machine's placement gives them.
#include "world/Materials.h"
#include "world/WorldArt.h"

#include <cmath>

namespace Bake
{

using namespace Paint;

namespace
{

// The build picks the drawing routine in beam and also changes shapes elsewhere: Logs turns a
// round fitting into rope lashing and a spoked wheel into a slice of trunk, and Gilded gives
// fittings a centre in the accent colour. The switch in beam has no default, so a value added here
// draws no beam body until it gets a case there.
enum class Build
{
    Timber, // sawn wood with iron fittings
    Logs,   // rough bark-covered logs with rope lashings
    Iron,   // riveted iron beams
    Gilded  // gold-leafed beams
};

// Filled by position in themeOf and again in wheel, so the field order matters. Swapping two of
// the trailing bools would still compile and would quietly give a set the decorations of another.
struct Theme
{
    Build build;
    // The main colour whatever the beams are made of: the iron of sets 3 and 4 and the gold of set
    // 6 go through this swatch too.
    Swatch timber;  // beams
    // With Logs this is the colour of the rope, which is why drawArm switches its hooks to
    // Palette::metal there.
    Swatch fitting; // bolts, caps, bands
    Swatch accent;  // trim, decorations
    // Unlike spikes and paw prints, the line is not tested against the beam's length, so short
    // pieces have to be drawn with the flag off, as wheel does for its spokes.
    bool trim;      // a gold line along the beams
    bool spikes;    // spikes along the beams and wheels
    // Drives the cat faces, ears and paw prints. The yarn basket hangs on set number 2 in
    // drawBallast instead, so the flag alone does not bring it.
    bool kitten;    // ears, paws and pastel paint
    // Drives the cog shapes in fitting and wheel. The gauge belongs to set number 3 in
    // drawBallast, so another geared set would need its own case there.
    bool gears;     // cog wheels and gauges
};

// Swatch values are listed as base, highlight, shadow, detail, the same order in which
// drawRearFrame rebuilds one. A number outside 1 to 6, which includes 0, falls to the default and
// gets plain timber with iron fittings.
Theme themeOf(int set)
{
    const Swatch iron = Palette::metal;
    const Swatch brass{rgbHex(0xC89B3C), rgbHex(0xF0D07A), rgbHex(0x7E5C1A), rgbHex(0x7E5C1A)};
    switch (set)
    {
    case 1:
        return {Build::Logs,
                {rgbHex(0x7A5534), rgbHex(0xA27A52), rgbHex(0x4A321E), rgbHex(0x5A3D24)},
                swatchFrom(rgbHex(0xC9AE77)),
                swatchFrom(rgbHex(0x5E8C2E)),
                false,
                false,
                false,
                false};
    case 2:
        return {Build::Timber,
                {rgbHex(0xF2B8C8), rgbHex(0xFFE0EA), rgbHex(0xC98398), rgbHex(0xE39CB2)},
                swatchFrom(rgbHex(0xA8DCC4)),
                swatchFrom(rgbHex(0xFFF1B8)),
                false,
                false,
                true,
                false};
    case 3:
        return {Build::Iron, {rgbHex(0x48525A), rgbHex(0x84929C), rgbHex(0x262C31), brass.highlight},
                brass,       brass,
                false,       false,
                false,       true};
    case 4:
        return {Build::Iron,
                {rgbHex(0x2E3236), rgbHex(0x60686F), rgbHex(0x16191B), rgbHex(0x8A949C)},
                {rgbHex(0x50575E), rgbHex(0x9AA4AC), rgbHex(0x24282C), rgbHex(0x9AA4AC)},
                swatchFrom(rgbHex(0x8E2B22)),
                false,
                true,
                false,
                false};
    case 5:
        return {Build::Timber, {rgbHex(0x8A5430), rgbHex(0xB57A4A), rgbHex(0x56321A), rgbHex(0x6E4226)},
                Palette::gilt, Palette::gilt,
                true,          false,
                false,         false};
    case 6:
        return {Build::Gilded, Palette::gilt, Palette::gilt, swatchFrom(rgbHex(0xB8283A), 0.4, 0.35),
                true,          false,         false,         false};
    default:
        return {Build::Timber, Palette::wood, iron, Palette::bannerRed, false, false, false, false};
    }
}

// Scales the light and shadow bands with the part while the outline stays constant, so small and
// large parts look inked with the same pen. A size of 14 gives bands of 2.1 and 2.52; below about
// 6.7 both sit at their minimum, and from 20 up both sit at their maximum.
ShadeStyle partStyle(double size)
{
    ShadeStyle st;
    st.highlightWidth = std::clamp(size * 0.15, 1.0, 3.0);
    st.shadowWidth = std::clamp(size * 0.18, 1.2, 3.5);
    st.outlineWidth = Palette::outlineWidth;
    return st;
}

// A straight beam of thickness t from a to b in the theme's build.
void beam(cairo_t* cr, Rng& rng, const Theme& th, Point a, Point b, double t)
{
    // From here to the final restore the beam lies along the x axis from 0 to len with its centre
    // line at y = 0, so the cases below need no angles. The outer save and restore keep this frame
    // from leaking into the caller's drawing.
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    cairo_save(cr);
    cairo_translate(cr, a.x, a.y);
    cairo_rotate(cr, std::atan2(b.y - a.y, b.x - a.x));
    const double y = -t / 2;
    switch (th.build)
    {
    case Build::Timber:
        Materials::woodBoard(cr, rng, 0, y, len, t, th.timber, 1, false, 1.5);
        break;
    case Build::Iron:
        Materials::ironPlate(cr, rng, 0, y, len, t, th.timber, false);
        break;
    case Build::Gilded: {
        cairo_new_path(cr);
        roundedRectPath(cr, 0.75, y + 0.75, len - 1.5, t - 1.5, 2);
        fillBase(cr, th.timber, 0.12);
        // The clip keeps the scrollwork inside the gold face. It also uses up the current path, so
        // the same rounded rectangle is built again after the restore for the light bands and the
        // outline.
        cairo_save(cr);
        cairo_clip(cr);
        // Scrollwork: a running wave with curls.
        cairo_new_path(cr);
        // The wave has a period of 10 pi, about 31.4 px, and swings 0.22 t to either side of the
        // centre line. The exact test for x == 2 is sound because the loop starts at that very
        // value.
        for (double x = 2; x < len; x += 1.5)
        {
            const double v = std::sin(x / 5.0) * t * 0.22;
            if (x == 2)
                cairo_move_to(cr, x, v);
            else
                cairo_line_to(cr, x, v);
        }
        setColor(cr, th.timber.shadow, 0.7);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        // The step is one full period of the wave, so the curls keep the same place on it. At x =
        // 8 the sine is sin(1.6), close to 1, so the wave is at its lowest point in the picture
        // and the dot sits in the hollow above it.
        for (double x = 8; x < len - 4; x += 5 * M_PI * 2)
        {
            cairo_new_path(cr);
            cairo_arc(cr, x, -t * 0.08, t * 0.16, 0, 2 * M_PI);
            setColor(cr, th.timber.highlight, 0.8);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        cairo_new_path(cr);
        roundedRectPath(cr, 0.75, y + 0.75, len - 1.5, t - 1.5, 2);
        lightBand(cr, th.timber.highlight, std::min(2.5, t * 0.2), 0.9, true);
        lightBand(cr, th.timber.shadow, std::min(3.0, t * 0.22), 0.9, false);
        strokeOutline(cr);
        cairo_new_path(cr);
        break;
    }
    case Build::Logs: {
        // Round log: bark with rough edges, pale cut ends.
        cairo_new_path(cr);
        cairo_move_to(cr, 1, y + 1.5);
        // Both long edges are jittered by up to 1.2 px, inwards from a margin of 0.8, so the bark
        // stays within the thickness t. The lower edge runs back from right to left, which keeps
        // the outline a simple loop that closes without crossing itself.
        for (double x = 1; x <= len - 1; x += 4)
            cairo_line_to(cr, x, y + 0.8 + rng.uniform() * 1.2);
        cairo_line_to(cr, len - 1, y + t - 1.5);
        for (double x = len - 1; x >= 1; x -= 4)
            cairo_line_to(cr, x, y + t - 0.8 - rng.uniform() * 1.2);
        cairo_close_path(cr);
        // The edge is random, so calling the generator again would give a different outline. The
        // copy keeps this one for the bands and the ink after the clip has used up the path, and
        // it must be freed with cairo_path_destroy.
        cairo_path_t* path = cairo_copy_path(cr);
        fillBase(cr, th.timber, 0.1);
        cairo_save(cr);
        cairo_clip(cr);
        // One grain stroke for each 5 px of length, so a beam of 100 gets 20. The strokes may run
        // past the end or the edge, and the clip trims them.
        for (int i = 0; i < int(len / 5); ++i)
        {
            const double x = rng.uniform() * len, yy = y + rng.uniform() * t;
            cairo_new_path(cr);
            cairo_move_to(cr, x, yy);
            cairo_line_to(cr, x + 3 + rng.uniform() * 6, yy + rng.range(-0.5, 0.5));
            setColor(cr, th.timber.shadow, 0.6);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
        const ShadeStyle st = partStyle(t);
        lightBand(cr, th.timber.highlight, st.highlightWidth, 0.8, true);
        lightBand(cr, th.timber.shadow, st.shadowWidth, 0.85, false);
        strokeOutline(cr);
        cairo_new_path(cr);
        // The cut ends are drawn after the bark and its outline so that they lie on top. Each
        // ellipse is centred on the beam's end and therefore sticks out by 0.2 t, which makes a
        // log slightly longer than the distance from a to b.
        for (const double x : {0.0, len})
        {
            cairo_new_path(cr);
            ellipsePath(cr, x, 0, t * 0.2, t * 0.45);
            ShadeStyle end = partStyle(t * 0.5);
            shadedFill(cr, swatchFrom(rgbHex(0xD9B27C), 0.3, 0.3), end);
        }
        break;
    }
    }
    if (th.trim)
    {
        // Two strokes make one raised line: a dark one 1.4 wide, then a thin bright one 0.3 px
        // higher that leaves the dark showing mostly below. The path needs no reset between them
        // because cairo_stroke clears it.
        for (const double e : {y + 2.6, y + t - 2.6})
        {
            cairo_new_path(cr);
            cairo_move_to(cr, 3, e);
            cairo_line_to(cr, len - 3, e);
            setColor(cr, th.accent.shadow, 0.9);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            cairo_move_to(cr, 3, e - 0.3);
            cairo_line_to(cr, len - 3, e - 0.3);
            setColor(cr, th.accent.highlight, 0.9);
            cairo_set_line_width(cr, 0.6);
            cairo_stroke(cr);
        }
    }
    // The spikes stand on the negative y side of the local frame, which is the upper side for a
    // beam given from left to right. The order of a and b therefore decides where they point.
    // Their bases reach 0.5 px into the beam so that no gap shows.
    if (th.spikes && len > 30)
    {
        for (double x = 10; x < len - 8; x += 18)
        {
            cairo_new_path(cr);
            polygonPath(cr, {{x - 3, y + 0.5}, {x, y - 5.5}, {x + 3, y + 0.5}});
            ShadeStyle sp = partStyle(4);
            sp.outlineWidth = 1.0;
            shadedFill(cr, th.fitting, sp);
        }
    }
    if (th.kitten && len > 40)
    {
        // Paw prints painted along the beam.
        for (double x = len * 0.3; x < len - 10; x += len * 0.4)
        {
            const double py = 0;
            // Prints shrink on beams thinner than 14 and never grow beyond full size: a beam 8
            // thick gets a scale of about 0.57.
            const double s = std::min(1.0, t / 14);
            cairo_new_path(cr);
            ellipsePath(cr, x, py + 1.2 * s, 2.4 * s, 2.0 * s);
            for (int k = -1; k <= 1; ++k)
            {
                // A new sub-path for each toe keeps cairo from joining it to the previous shape
                // with a line, so the pad and three toes can be filled in one call.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + k * 2.2 * s, py - 2.2 * s - (k == 0 ? 0.6 * s : 0), 1.0 * s, 0, 2 * M_PI);
            }
            setColor(cr, th.fitting.shadow, 0.75);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// Round fitting (bolt head, cap, lashing) at a joint.
void fitting(cairo_t* cr, const Theme& th, double cx, double cy, double r)
{
    // Lashing replaces the whole fitting, so the cog, cat face, boss and spikes below do not apply
    // to logs. Here r is the half height of the turns, while the three together are only 0.65 r
    // wide to each side, a fact drawBallast uses to wrap a tall crate.
    if (th.build == Build::Logs)
    {
        // Rope lashing: a few turns.
        for (int i = -1; i <= 1; ++i)
        {
            cairo_new_path(cr);
            ellipsePath(cr, cx + i * r * 0.35, cy, r * 0.3, r);
            setColor(cr, Palette::outline, 0.8);
            cairo_set_line_width(cr, 2.2);
            // The same ellipse is stroked twice, first wide and dark, then at half the width in
            // the rope colour, which leaves a dark rim on both sides. The preserve call keeps the
            // path for the second stroke.
            cairo_stroke_preserve(cr);
            setColor(cr, th.fitting.base);
            cairo_set_line_width(cr, 1.1);
            cairo_stroke(cr);
        }
        return;
    }
    cairo_new_path(cr);
    if (th.gears)
    {
        // A little brass cog.
        const int teeth = 8;
        // Sixteen steps alternate between gaps at 0.78 r and teeth at r. Each step adds two
        // points, half a step before and after its angle, so one step ends at the angle where the
        // next begins and the flanks of the teeth run straight out from the centre.
        for (int i = 0; i < teeth * 2; ++i)
        {
            const double a = M_PI * i / teeth;
            const double rr = i % 2 ? r : r * 0.78;
            const double a0 = a - M_PI / teeth / 2, a1 = a + M_PI / teeth / 2;
            if (i == 0)
                cairo_move_to(cr, cx + std::cos(a0) * rr, cy + std::sin(a0) * rr);
            else
                cairo_line_to(cr, cx + std::cos(a0) * rr, cy + std::sin(a0) * rr);
            cairo_line_to(cr, cx + std::cos(a1) * rr, cy + std::sin(a1) * rr);
        }
        cairo_close_path(cr);
    }
    else
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    shadedFill(cr, th.fitting, partStyle(r * 2));
    if (th.kitten)
    {
        // A cat face on the cap.
        for (const double s : {-1.0, 1.0})
        {
            cairo_new_path(cr);
            polygonPath(cr, {{cx + s * r * 0.85, cy - r * 0.2},
                             {cx + s * r * 0.8, cy - r * 1.35},
                             {cx + s * r * 0.2, cy - r * 0.8}});
            shadedFill(cr, th.fitting, partStyle(r));
            cairo_new_path(cr);
            cairo_arc(cr, cx + s * r * 0.35, cy - r * 0.1, r * 0.12, 0, 2 * M_PI);
            setColor(cr, Palette::outline);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy - r * 0.05, r * 0.6, 0, 2 * M_PI);
        shadedFill(cr, th.fitting, partStyle(r));
        for (const double s : {-1.0, 1.0})
        {
            cairo_new_path(cr);
            cairo_arc(cr, cx + s * r * 0.28, cy - r * 0.12, r * 0.1, 0, 2 * M_PI);
            setColor(cr, Palette::outline);
            cairo_fill(cr);
        }
        // The face takes the place of the central boss. Leaving here also skips the spikes, which
        // costs nothing as themeOf has no set with both flags.
        return;
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.42, 0, 2 * M_PI);
    if (th.build == Build::Gilded)
        shadedFill(cr, th.accent, partStyle(r));
    else
        shadedFill(cr, th.build == Build::Iron ? th.fitting : Palette::metal, partStyle(r));
    if (th.spikes)
        for (int i = 0; i < 6; ++i)
        {
            // Six spikes 60 degrees apart. Their bases start at 0.9 r, inside the disc, so they
            // join it without a gap, and the tips reach 1.45 r: a fitting of radius 10 takes up
            // 14.5 px from its centre.
            const double a = M_PI / 3 * i + 0.3;
            cairo_new_path(cr);
            polygonPath(cr, {{cx + std::cos(a - 0.3) * r * 0.9, cy + std::sin(a - 0.3) * r * 0.9},
                             {cx + std::cos(a) * r * 1.45, cy + std::sin(a) * r * 1.45},
                             {cx + std::cos(a + 0.3) * r * 0.9, cy + std::sin(a + 0.3) * r * 0.9}});
            ShadeStyle sp = partStyle(3);
            sp.outlineWidth = 1.0;
            shadedFill(cr, th.fitting, sp);
        }
}

void wheel(cairo_t* cr, Rng& rng, const Theme& th, double cx, double cy, double r)
{
    cairo_save(cr);
    if (th.build == Build::Logs)
    {
        // A slice of tree trunk.
        cairo_new_path(cr);
        blobPath(cr, cx, cy, roughRadii(rng, r, 0.03, 14));
        shadedFill(cr, th.timber, partStyle(r));
        cairo_new_path(cr);
        // Leaves about 3 px of the darker blob showing around the pale wood as bark.
        cairo_arc(cr, cx, cy, r - 3, 0, 2 * M_PI);
        setColor(cr, rgbHex(0xD9B27C));
        cairo_fill(cr);
        // The rings stop short of the bark: for the radius of 19 used by the front frame they fall
        // at 3, 6, 9 and 12. Their centre is shifted slightly so that they do not look machined.
        for (double rr = 3; rr < r - 4; rr += 3)
        {
            cairo_new_path(cr);
            cairo_arc(cr, cx + 0.5, cy + 0.3, rr, 0, 2 * M_PI);
            setColor(cr, rgbHex(0xA67C4C), 0.8);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
        fitting(cr, th, cx, cy, 3.5);
        cairo_restore(cr);
        return;
    }
    const Swatch& rim = th.build == Build::Iron ? th.timber : th.timber;
    // Rim.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    // The inner circle runs the opposite way to the outer one. Under cairo's default winding rule
    // the two cancel inside it, which leaves a rim 5 px wide; drawn the same way round, the wheel
    // would fill as a solid disc.
    cairo_arc_negative(cr, cx, cy, r - 5, 2 * M_PI, 0);
    shadedFill(cr, rim, partStyle(8));
    // Iron tyre (or gold band).
    cairo_new_path(cr);
    // A stroke 1.4 wide centred 0.8 inside the edge ends 0.1 px short of r, so the tyre does not
    // make the wheel larger.
    cairo_arc(cr, cx, cy, r - 0.8, 0, 2 * M_PI);
    setColor(cr, th.build == Build::Gilded ? th.accent.base : th.fitting.shadow, 0.9);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Spokes.
    const int spokes = 6;
    // Six spokes repeat every 60 degrees, so a random turn within that range covers all the
    // positions that look different.
    const double turn = rng.uniform() * M_PI / 3;
    for (int i = 0; i < spokes; ++i)
    {
        const double a = turn + M_PI * 2 * i / spokes;
        // The spokes use the theme with its decorations off. The trim in particular is not limited
        // by length, and on a spoke 4.5 thick its two lines would fall within half a pixel of the
        // centre and hide the wood.
        beam(cr, rng, {th.build, th.timber, th.fitting, th.accent, false, false, false, false},
             {cx + std::cos(a) * 3, cy + std::sin(a) * 3},
             {cx + std::cos(a) * (r - 4), cy + std::sin(a) * (r - 4)}, 4.5);
    }
    if (th.gears)
    {
        // Cog teeth around the rim.
        for (int i = 0; i < 16; ++i)
        {
            const double a = M_PI * 2 * i / 16;
            cairo_new_path(cr);
            // The transform is active only while the tooth's path is built. Cairo keeps the
            // finished path where it was placed, so after the restore the fill works in the
            // picture's own directions and not in the tooth's. The tooth reaches from r - 1.5 to r
            // + 2.
            cairo_save(cr);
            cairo_translate(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
            cairo_rotate(cr, a);
            cairo_rectangle(cr, -1.5, -2.2, 3.5, 4.4);
            cairo_restore(cr);
            shadedFill(cr, th.fitting, partStyle(3));
        }
    }
    if (th.spikes)
        for (int i = 0; i < 10; ++i)
        {
            const double a = M_PI * 2 * i / 10 + 0.2;
            cairo_new_path(cr);
            polygonPath(cr, {{cx + std::cos(a - 0.12) * r, cy + std::sin(a - 0.12) * r},
                             {cx + std::cos(a) * (r + 5), cy + std::sin(a) * (r + 5)},
                             {cx + std::cos(a + 0.12) * r, cy + std::sin(a + 0.12) * r}});
            ShadeStyle sp = partStyle(3);
            sp.outlineWidth = 1.0;
            shadedFill(cr, th.fitting, sp);
        }
    // Drawn last among the parts so that the hub covers the inner ends of the spokes, which start
    // 3 px from the centre.
    fitting(cr, th, cx, cy, 5);
    cairo_restore(cr);
}

// ---- arm ----
// The game centres the arm picture on the body point (-75, 0) and draws it at scale 0.7; the body
// turns on its origin, the sling hangs from (-220, 0) and the counterweight from (47.5, 0). The
// picture is wide enough to reach both hooks with a few pixels to spare.
constexpr double kArmScale = 0.7;
// The body coordinate that falls on the middle of the picture, column 212.
constexpr double kArmCentre = -75;
constexpr int kArmWidth = 424;
constexpr int kArmHeight = 24;
// Turns a body coordinate along the arm into a picture column. The axle at 0 gives 212 + 75 / 0.7,
// about 319.1; the sling hook at -220 gives about 4.9 and the counterweight hook at 47.5 gives
// 387. Dividing by the scale undoes the shrinking the game applies when drawing.
constexpr double armPixel(double bodyX)
{
    return kArmWidth / 2.0 + (bodyX - kArmCentre) / kArmScale;
}
constexpr double kArmAxle = armPixel(0);
constexpr double kArmSlingHook = armPixel(-220);
constexpr double kArmCounterweightHook = armPixel(47.5);
// Room at the sling end is tight. The hook ring has a radius of 3.4 and half of its dark stroke
// adds 1.3, so it needs 4.7 px and has about 4.86. A change of scale, centre or width has to be
// checked against that as well as against this limit of 4.
static_assert(kArmSlingHook >= 4 && kArmCounterweightHook <= kArmWidth - 4,
              "the hooks lie inside the picture");

// Draws a straight beam through a tapered clip, then adds the outline, bands, hooks and hub on top
// in that order. The columns of the axle and hooks come from the constants above, so the joints
// follow if the body's measurements change.
void drawArm(Canvas& canvas, Rng& rng, int set)
{
    cairo_t* cr = canvas.cr();
    const Theme th = themeOf(set);
    const double mid = kArmHeight / 2.0;
    const double left = kArmSlingHook - 3, right = kArmCounterweightHook + 4.5;
    // Tapered beam: thick at the axle, slimmer towards the sling.
    const std::vector<Point> outline = {{left, 8.0},   {kArmAxle, 2.2},  {right, 4.0},
                                        {right, 20.0}, {kArmAxle, 21.8}, {left, 16.0}};
    // Gives the row of the beam's upper edge at column x, not a thickness: 8.0 at the sling end,
    // 2.2 at the axle and 4.0 at the right end, matching the upper points of the outline. The two
    // have to be changed together.
    const auto halfThickness = [&](double x) {
        return x < kArmAxle ? 2.2 + (8.0 - 2.2) * (kArmAxle - x) / (kArmAxle - left)
                            : 2.2 + 1.8 * (x - kArmAxle) / (right - kArmAxle);
    };
    cairo_save(cr);
    cairo_new_path(cr);
    polygonPath(cr, outline);
    cairo_clip(cr);
    // The beam spans the full picture and is 21 thick, slightly more than the 19.6 of the outline
    // at the axle, so the clip cuts its sides and ends everywhere. That removes the beam's own
    // outline, and the tapered one is inked after the restore, where the clip cannot halve the
    // stroke.
    beam(cr, rng, th, {0, mid}, {double(kArmWidth), mid}, 21);
    cairo_restore(cr);
    cairo_new_path(cr);
    polygonPath(cr, outline);
    strokeOutline(cr);
    cairo_new_path(cr);
    // Bands binding the beam, between the sling and the axle and between the axle and the hook.
    const double bands[] = {left + (kArmAxle - left) * 0.25, left + (kArmAxle - left) * 0.55,
                            left + (kArmAxle - left) * 0.82, (kArmAxle + kArmCounterweightHook) / 2};
    for (const double x : bands)
    {
        if (th.build == Build::Logs)
        {
            fitting(cr, th, x, mid, 7);
            continue;
        }
        cairo_new_path(cr);
        // Half the band's height: from the middle row to the upper edge, plus 0.6 so that it grips
        // over the side. The first band lies a quarter of the way to the axle, where the edge is
        // at row 6.55, so half is 6.05 and the band is about 12 high.
        const double half = mid - halfThickness(x) + 0.6;
        roundedRectPath(cr, x - 3, mid - half, 6, 2 * half, 1);
        shadedFill(cr, th.fitting, partStyle(6));
        Paint::rivet(cr, x, mid, 1.2, th.fitting.highlight);
    }
    // The sling hook at the tip and the counterweight hook near the other end.
    for (const double x : {kArmSlingHook, kArmCounterweightHook})
    {
        cairo_new_path(cr);
        cairo_arc(cr, x, mid, 3.4, 0, 2 * M_PI);
        setColor(cr, Palette::outline, 0.9);
        cairo_set_line_width(cr, 2.6);
        cairo_stroke_preserve(cr);
        setColor(cr, th.build == Build::Logs ? Palette::metal.base : th.fitting.highlight);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Axle hub.
    fitting(cr, th, kArmAxle, mid, 8.5);
}

// ---- counterweight: 82 x 96, ring at (41, 6.5) ----
void drawBallast(Canvas& canvas, Rng& rng, int set)
{
    cairo_t* cr = canvas.cr();
    const Theme th = themeOf(set);
    // The box is symmetric about column 41, the ring's column, so the weight appears to hang
    // straight. The sets share these limits, and the contents drawn first poke out above a front
    // that starts at y0 + 6 in most of them.
    const double x0 = 4, x1 = 78, y0 = 22, y1 = 94;
    // Chains from the ring to the box's top corners.
    for (const double x : {x0 + 6, x1 - 6})
    {
        cairo_new_path(cr);
        cairo_move_to(cr, 41, 8);
        cairo_line_to(cr, x, y0 + 2);
        setColor(cr, Palette::outline, 0.85);
        cairo_set_line_width(cr, 3.2);
        cairo_stroke_preserve(cr);
        setColor(cr, th.build == Build::Logs ? th.fitting.base : Palette::metal.highlight);
        cairo_set_line_width(cr, 1.4);
        // The dashes apply to the bright stroke alone; the solid dark stroke beneath shows through
        // the gaps and makes the line read as links. Cairo copies the array, so the temporary
        // vector need only last for the call.
        cairo_set_dash(cr, std::vector<double>{3, 1.5}.data(), 2, 0);
        cairo_stroke(cr);
        // The dash pattern stays in the drawing state, so without this reset the ring and later
        // outlines would be broken up as well.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 41, 6.5, 4.2, 0, 2 * M_PI);
    setColor(cr, Palette::outline, 0.9);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke_preserve(cr);
    setColor(cr, th.build == Build::Logs ? th.fitting.base : th.fitting.highlight);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    switch (set)
    {
    case 2: {
        // A wicker basket of yarn balls.
        static const uint32_t yarns[] = {0xF2A0B8, 0xA8DCC4, 0xFFE08A, 0xB8C8F2};
        // Balls of radius 9 stand 14 apart, so they overlap into a heap. They come before the
        // basket, whose rim at row 28 hides their lower halves.
        for (int i = 0; i < 4; ++i)
        {
            cairo_new_path(cr);
            const double cx = 20 + i * 14 + rng.range(-2, 2), cy = y0 + 4 + rng.range(-2, 2);
            cairo_arc(cr, cx, cy, 9, 0, 2 * M_PI);
            shadedFill(cr, swatchFrom(rgbHex(yarns[i])), partStyle(12));
            for (int k = 0; k < 3; ++k)
            {
                cairo_new_path(cr);
                cairo_arc(cr, cx - 2 + k * 2, cy + 1, 6, M_PI * 1.1, M_PI * 1.9);
                setColor(cr, darken(rgbHex(yarns[i]), 0.3), 0.7);
                cairo_set_line_width(cr, 0.8);
                cairo_stroke(cr);
            }
        }
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y0 + 6);
        cairo_line_to(cr, x1, y0 + 6);
        cairo_line_to(cr, x1 - 5, y1);
        cairo_line_to(cr, x0 + 5, y1);
        cairo_close_path(cr);
        cairo_path_t* path = cairo_copy_path(cr);
        fillBase(cr, th.timber, 0.1);
        cairo_save(cr);
        cairo_clip(cr);
        // Rows are 6 apart, so the remainder by 12 flips between the two halves and shifts every
        // other row by half a stitch. Row 31 leaves 7 and starts at column 5; row 37 leaves 1 and
        // starts at column 1. Changing the row step would break this test.
        for (double y = y0 + 9; y < y1; y += 6)
            for (double x = x0 - 3 + (int(y) % 12 < 6 ? 0 : 4); x < x1 + 4; x += 8)
            {
                cairo_new_path(cr);
                ellipsePath(cr, x, y, 4.2, 2.4);
                setColor(cr, th.timber.highlight, 0.6);
                cairo_fill_preserve(cr);
                setColor(cr, th.timber.shadow, 0.8);
                cairo_set_line_width(cr, 0.7);
                cairo_stroke(cr);
            }
        cairo_restore(cr);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
        lightBand(cr, th.timber.highlight, 2.5, 0.7, true);
        lightBand(cr, th.timber.shadow, 3, 0.8, false);
        strokeOutline(cr);
        cairo_new_path(cr);
        fitting(cr, th, 41, 62, 9);
        break;
    }
    case 3: {
        // Brass-banded cast-iron weight with a gauge.
        cairo_new_path(cr);
        roundedRectPath(cr, x0, y0, x1 - x0, y1 - y0, 8);
        Materials::ironPlate(cr, rng, x0, y0, x1 - x0, y1 - y0, th.timber, false);
        for (const double y : {y0 + 8.0, y1 - 10.0})
        {
            cairo_new_path(cr);
            roundedRectPath(cr, x0 - 1, y - 3, x1 - x0 + 2, 6, 2);
            shadedFill(cr, th.fitting, partStyle(6));
        }
        cairo_new_path(cr);
        cairo_arc(cr, 41, 56, 12, 0, 2 * M_PI);
        shadedFill(cr, th.fitting, partStyle(20));
        cairo_new_path(cr);
        cairo_arc(cr, 41, 56, 8.5, 0, 2 * M_PI);
        shadedFill(cr, swatchFrom(rgbHex(0xF1EEE6)), partStyle(8));
        cairo_new_path(cr);
        cairo_move_to(cr, 41, 56);
        // The needle is about 7.1 px long, which keeps its tip inside the dial's radius of 8.5.
        cairo_line_to(cr, 46, 51);
        setColor(cr, rgbHex(0x8E2B22));
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        break;
    }
    case 5:
    case 6: {
        // A treasure chest with coins heaped on top.
        for (int i = 0; i < 14; ++i)
        {
            cairo_new_path(cr);
            ellipsePath(cr, x0 + 6 + rng.uniform() * (x1 - x0 - 12), y0 + 3 + rng.uniform() * 5, 5, 2.6);
            ShadeStyle coin = partStyle(4);
            coin.outlineWidth = 1.0;
            shadedFill(cr, Palette::gilt, coin);
        }
        cairo_new_path(cr);
        roundedRectPath(cr, x0, y0 + 6, x1 - x0, y1 - y0 - 6, 3);
        // A beam centred on row 61 and 66 thick fills rows 28 to 94, the same area as the wooden
        // front, so the straps, lock and gems fit both chests.
        if (set == 6)
            beam(cr, rng, th, {x0, (y0 + 6 + y1) / 2}, {x1, (y0 + 6 + y1) / 2}, y1 - y0 - 6);
        else
            Materials::woodBoard(cr, rng, x0, y0 + 6, x1 - x0, y1 - y0 - 6, th.timber, 4, false, 3);
        for (const double x : {x0 + 9.0, x1 - 9.0})
        {
            cairo_new_path(cr);
            roundedRectPath(cr, x - 3, y0 + 6, 6, y1 - y0 - 6, 1);
            shadedFill(cr, Palette::gilt, partStyle(6));
        }
        cairo_new_path(cr);
        roundedRectPath(cr, 34, 48, 14, 16, 2);
        shadedFill(cr, Palette::gilt, partStyle(14));
        cairo_new_path(cr);
        cairo_arc(cr, 41, 54, 2.2, 0, 2 * M_PI);
        setColor(cr, set == 6 ? th.accent.base : Palette::outline);
        cairo_fill(cr);
        if (set == 6)
            for (const Point& p : {Point{20, 75}, Point{62, 75}, Point{20, 40}, Point{62, 40}})
            {
                cairo_new_path(cr);
                polygonPath(cr, {{p.x, p.y - 4}, {p.x + 3.5, p.y}, {p.x, p.y + 4}, {p.x - 3.5, p.y}});
                shadedFill(cr, th.accent, partStyle(6));
            }
        break;
    }
    default: {
        // A timber crate (logs, plain wood or black iron) heaped with rocks.
        for (int i = 0; i < 5; ++i)
        {
            cairo_new_path(cr);
            const double cx = x0 + 9 + i * 15 + rng.range(-2, 2), cy = y0 + 4 + rng.range(-1.5, 1.5);
            blobPath(cr, cx, cy, roughRadii(rng, 8, 0.12, 8));
            shadedFill(cr, Palette::stone, partStyle(12));
        }
        if (th.build == Build::Iron)
        {
            Materials::ironPlate(cr, rng, x0, y0 + 6, x1 - x0, y1 - y0 - 6, th.timber, false);
        }
        else if (th.build == Build::Logs)
        {
            for (int i = 0; i < 6; ++i)
            {
                // The spacing equals the thickness of the logs, so they stack without gaps; the
                // first covers rows 28 to 40 and so begins at the same rim as the other crates.
                const double y = y0 + 12 + i * 12;
                beam(cr, rng, th, {x0, y}, {x1, y}, 12);
            }
            for (const double x : {x0 + 8.0, x1 - 8.0})
                fitting(cr, th, x, 58, 36);
        }
        else
        {
            Materials::woodBoard(cr, rng, x0, y0 + 6, x1 - x0, y1 - y0 - 6, th.timber, 4, true, 2);
            // Iron corner straps.
            for (const double y : {y0 + 10.0, y1 - 6.0})
            {
                cairo_new_path(cr);
                roundedRectPath(cr, x0 - 0.5, y - 3, x1 - x0 + 1, 6, 1);
                shadedFill(cr, th.fitting, partStyle(6));
                for (double x = x0 + 6; x < x1; x += 14)
                    Paint::rivet(cr, x, y, 1.1, Palette::metal.detail);
            }
        }
        if (th.spikes)
            for (double y = y0 + 14; y < y1 - 4; y += 16)
                for (const double x : {x0 + 1.0, x1 - 1.0})
                {
                    // The sign points each spike away from the middle column. The tips end at
                    // columns 1.5 and 80.5, just inside the picture's width of 82.
                    const double s = x < 41 ? -1 : 1;
                    cairo_new_path(cr);
                    polygonPath(cr, {{x, y - 3.5}, {x + s * 3.5, y}, {x, y + 3.5}});
                    ShadeStyle sp = partStyle(3);
                    sp.outlineWidth = 1.0;
                    shadedFill(cr, th.fitting, sp);
                }
        break;
    }
    }
}

// ---- rear frame: 256 square, axle at (128, 10.4), ground at row 193 ----
void drawRearFrame(Canvas& canvas, Rng& rng, int set)
{
    cairo_t* cr = canvas.cr();
    // A local copy, so the darkening below affects this frame alone. Just the timber is changed;
    // the fittings keep the colour they have on the front frame.
    Theme th = themeOf(set);
    // The rear frame stands farther back: a little darker.
    th.timber = {darken(th.timber.base, 0.18), darken(th.timber.highlight, 0.18),
                 darken(th.timber.shadow, 0.15), darken(th.timber.detail, 0.18)};
    const Point axle{128, 10.4};
    const double ground = 193;
    // Wider-set legs than the front frame and an X brace, so the rear shows behind it.
    beam(cr, rng, th, {40, 112}, {216, ground - 10}, 8);
    beam(cr, rng, th, {216, 112}, {40, ground - 10}, 8);
    beam(cr, rng, th, {axle.x - 6, axle.y + 2}, {14, ground - 4}, 14);
    beam(cr, rng, th, {axle.x + 6, axle.y + 2}, {242, ground - 4}, 14);
    beam(cr, rng, th, {44, 110}, {212, 110}, 10);
    // The centre line is half the thickness above the ground, so the sill's lower edge rests
    // exactly on row 193. The two figures have to change together, or the frame floats or sinks.
    beam(cr, rng, th, {4, ground - 5.5}, {252, ground - 5.5}, 11);
    // The legs start about 6.3 px from the axle, so a cap of radius 7.5 hides where they meet.
    fitting(cr, th, axle.x, axle.y, 7.5);
    for (const double x : {16.0, 240.0})
        fitting(cr, th, x, ground - 6, 4);
}

// ---- front frame: 256 square, axle at (128, 33.9), ground at row 216 ----
void drawFrontFrame(Canvas& canvas, Rng& rng, int set)
{
    cairo_t* cr = canvas.cr();
    const Theme th = themeOf(set);
    const Point axle{128, 33.9};
    const double ground = 216.2;
    // The wheels stand on the ground row, which puts their centres at 197.2. The legs and the
    // lower beam are placed from this radius too, so a new wheel size moves them along with it.
    const double wheelR = 19;
    beam(cr, rng, th, {axle.x - 5, axle.y + 4}, {40, ground - wheelR - 4}, 15);
    beam(cr, rng, th, {axle.x + 5, axle.y + 4}, {216, ground - wheelR - 4}, 15);
    beam(cr, rng, th, {60, 150}, {196, 150}, 11);
    beam(cr, rng, th, {12, ground - wheelR - 2}, {244, ground - wheelR - 2}, 13);
    // The ears go on before the axle cap, which then covers their inner corners and makes them
    // seem to grow from behind it.
    if (th.kitten)
    {
        // Cat ears on the uprights' tops.
        for (const double s : {-1.0, 1.0})
        {
            cairo_new_path(cr);
            polygonPath(cr, {{axle.x + s * 4, axle.y - 8},
                             {axle.x + s * 15, axle.y - 22},
                             {axle.x + s * 16, axle.y - 4}});
            shadedFill(cr, th.timber, partStyle(10));
            cairo_new_path(cr);
            polygonPath(cr, {{axle.x + s * 7, axle.y - 8},
                             {axle.x + s * 14, axle.y - 17},
                             {axle.x + s * 14.5, axle.y - 7}});
            setColor(cr, th.accent.base);
            cairo_fill(cr);
        }
    }
    // The wheels follow the beams so that they stand in front of the lower one. Both draw from the
    // same generator in turn, so each gets its own spoke angle or bark shape.
    for (const double x : {48.0, 208.0})
        wheel(cr, rng, th, x, ground - wheelR, wheelR);
    fitting(cr, th, axle.x, axle.y, 10);
    for (const double x : {60.0, 196.0, 128.0})
        fitting(cr, th, x, x == 128.0 ? 150 : 150, 4);
}

// Uses no random numbers, hence the unnamed parameter, which is there to match the other drawing
// functions. Random detail would have to agree at both ends of the strip or a seam would show
// where it repeats.
void drawRope(Canvas& canvas, Rng&)
{
    cairo_t* cr = canvas.cr();
    const Swatch rope{rgbHex(0xC9AE77), rgbHex(0xE8D3A2), rgbHex(0x8C6A3A), rgbHex(0x8C6A3A)};
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0.8, 128, 4.4);
    fillBase(cr, rope, 0.0);
    cairo_save(cr);
    cairo_clip(cr);
    // Twisted strands: diagonal lays every 4 px; 128 is a multiple, so the strip repeats cleanly.
    for (double x = -8; x < 136; x += 4)
    {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 0.8);
        cairo_line_to(cr, x + 3.2, 5.2);
        setColor(cr, rope.shadow, 0.8);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_move_to(cr, x + 1.2, 0.8);
        cairo_line_to(cr, x + 3.0, 3.3);
        setColor(cr, rope.highlight, 0.8);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Inked after the clip is lifted, because these lines lie partly outside the filled band. With
    // a width of 1.1 they take up rows 0.05 to 1.15 and 4.85 to 5.95, so the rope needs 6 rows in
    // all.
    for (const double y : {0.6, 5.4})
    {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 128, y);
        setColor(cr, Palette::outline, Palette::outlineAlpha);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }
}

} // namespace

// Appends 29 jobs, four pictures for each of the seven sets and one rope shared by them. Each job
// pairs a file name with a drawing function that looks up its theme from the set number, so the
// sets do not depend on one another or on the order in which they are drawn.
void addTrebuchetJobs(std::vector<ArtJob>& jobs)
{
    for (int set = 0; set <= 6; ++set)
    {
        // Set 0 has no number in its names: it gives trebuchet_arm.png, where set 3 gives
        // trebuchet_arm3.png.
        const std::string n = set ? std::to_string(set) : "";
        // The lambdas take the set number by value because the jobs are stored in the list and can
        // outlive the loop variable; a reference would be left dangling.
        jobs.push_back(
            drawJob("trebuchet_arm" + n + ".png", [set](Canvas& c, Rng& rng) { drawArm(c, rng, set); }));
        // The single l is part of the picture's file name, so respelling it would rename the
        // output.
        jobs.push_back(drawJob("trebuchet_balast" + n + ".png",
                               [set](Canvas& c, Rng& rng) { drawBallast(c, rng, set); }));
        jobs.push_back(drawJob("trebuchet_background" + n + ".png",
                               [set](Canvas& c, Rng& rng) { drawRearFrame(c, rng, set); }));
        jobs.push_back(drawJob("trebuchet_foreground" + n + ".png",
                               [set](Canvas& c, Rng& rng) { drawFrontFrame(c, rng, set); }));
    }
    jobs.push_back(drawJob("rope.png", drawRope));
}

} // namespace Bake
