// Background tiles: 1024 x 1024 JPEG, seamless left to right, with a 64 px palette thumbnail
// each. A tile spans 2695 world units; the ground top (y 425) lies on its ground row (the
// texture offset written into "config.xml" puts it there): sky and layered scenery above, a
// short band of earth below. Far layers are hazier (mixed towards the horizon colour); every
// feature is drawn at x, x - 1024 and x + 1024 so the tile wraps, and every profile is built
// from whole periods of the tile width. The tile repeats as the camera scrolls, so nothing in it
// may be one of a kind: no sun or moon disc, no lone peak.
#include "table/Layout.h"
#include "world/WorldArt.h"

#include <algorithm>
#include <cmath>

namespace Bake
{

using namespace Paint;

namespace
{

// The drawing of a tile works in these fixed pixels and never reads the canvas's own size. A table
// row that asked for another size would get a cropped or partly empty picture.
constexpr int tileSize = Layout::Background::tileSize;
constexpr double groundRow = Layout::Background::groundRow; // world y 425

// Layer foot lines are given as rows above the ground line.
constexpr double aboveGround(double rows)
{
    return groundRow - rows;
}

// The kind steers three functions: ridgeHeight() picks the share of the height that the land
// takes, makeProfile() the shape of the ridge, and drawLayer() the shading and the features on
// top. A kind without a case in makeProfile() would get a flat ridge at its foot line.
enum class Kind
{
    Hills,     // rolling sine hills
    Mountains, // sharp peaks
    SnowPeaks, // peaks with snow caps
    Dunes,     // smooth asymmetric waves
    Mesas,     // flat-topped buttes
    Conifers,  // a hill line with fir trees on it
    TallPines, // very tall firs
    Broadleaf, // a hill line with round trees
    Jungle,    // dense canopy of blobs and fronds
    Palms,     // a few palm trees on a low line
    Town,      // medieval roofs, towers and a spire
    Sea,       // flat water to a horizon
    Cliffs,    // rock cliffs with grassy tops
    Volcano,   // a range of cones with lava
    DeadTrees, // broken land with bare trees
};

struct Layer
{
    Kind kind;
    double base;   // row of the layer's foot line (its lowest ridge)
    double height; // how far it rises
    uint32_t colour;
    double haze;      // 0 near .. 1 lost in the horizon colour
    // For mountains, volcanoes, mesas and cliffs this counts peaks, and 0 still gives one. For
    // trees and buildings 0 gives none. The shapes of hills, dunes and sea do not use it.
    int count = 0;    // features (trees, buildings, peaks)
    bool lit = false; // lit windows (night towns)
};

// Everything drawScene() needs for one tile. Layers are painted in list order, each over the ones
// before it, so they must run from far to near. The name is both the stem of the file names and
// the seed of the random numbers, so renaming a scene also changes its picture.
struct Scene
{
    const char* name;
    uint32_t skyTop, skyMid, skyHorizon;
    uint32_t horizonGlow; // a low sun's light along the whole horizon; 0 for none
    int stars;
    int clouds;
    uint32_t cloudColour;
    std::vector<Layer> layers;
    uint32_t groundTop, earth, deep;
};

Rgb hex(uint32_t v)
{
    return rgbHex(v);
}

// Calls draw(offset) for the copies of a feature at x that touch the tile.
template <typename F> void wrapped(double x, double halfWidth, F draw)
{
    // The test allows 2 px of slack. A feature at x = 1000 with half width 50 is drawn at 1000 and
    // at -24, while the copy at 2024 is left out. A half width that is too small drops the copy
    // across the seam and leaves a cut edge.
    for (const double off : {-double(tileSize), 0.0, double(tileSize)})
        if (x + off + halfWidth >= -2 && x + off - halfWidth <= tileSize + 2)
            draw(off);
}

// Shortest way between two columns on the repeating tile: 1000 and 20 are 980 apart directly but
// 44 across the seam, so the result is 44.
double wrapDistance(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), tileSize);
    return std::min(d, tileSize - d);
}

struct Profile
{
    std::vector<double> top;     // row of the silhouette at each column 0..1024 (1024 == 0)
    std::vector<double> summits; // columns of the peaks (the volcanoes' craters)
};

// How high the land line of a layer rises; layers that carry trees or houses keep a low line and
// spend their height on the features.
double ridgeHeight(const Layer& layer)
{
    // A Conifers layer of height 220 gets hills of about 66 rows, and drawLayer() then adds trees
    // with h from 66 to 110. Kinds left to the default give the whole height to the ridge.
    switch (layer.kind)
    {
    case Kind::Conifers:
        return layer.height * 0.3;
    case Kind::TallPines:
        return layer.height * 0.08;
    case Kind::Broadleaf:
        return layer.height * 0.45;
    case Kind::Jungle:
        return layer.height * 0.4;
    case Kind::Palms:
        return layer.height * 0.08;
    case Kind::Town:
        return layer.height * 0.3;
    case Kind::DeadTrees:
        return layer.height * 0.5;
    default:
        return layer.height;
    }
}

// Works out h, the ridge height as a share of the layer's height, for each column. The random
// numbers are all drawn before the column loop and with the same calls for every kind, so changing
// only a layer's kind leaves these draws as they were.
Profile makeProfile(const Layer& layer, Rng& rng)
{
    Profile p;
    p.top.assign(tileSize + 1, layer.base);
    const Noise noise(rng.next());
    const int cells = 16;
    auto rough = [&](int x, double scale) {
        // One noise cell covers 1024 / 16 = 64 columns, so the tile holds a whole number of cells.
        // Subtracting 0.5 lets the roughness lower the ridge as well as raise it.
        return (noise.fbm(double(x) * cells / tileSize, 0.5, 4, cells, 0) - 0.5) * scale;
    };
    // Whole-period sines: phases and weights drawn once.
    double phase[6], weight[6];
    for (int k = 0; k < 6; ++k)
    {
        phase[k] = rng.uniform() * 2 * M_PI;
        weight[k] = rng.range(0.4, 1.0) / (k + 1);
    }
    struct Peak
    {
        double x, h, w, flat;
    };
    std::vector<Peak> peaks;
    // At least one, because the cone width below divides by it.
    const int nPeaks = std::max(1, layer.count);
    for (int i = 0; i < nPeaks; ++i)
    {
        // Each peak keeps to its own slot, which spreads them over the tile: with four peaks the
        // slots are 256 columns wide, and the second peak falls between columns 281.6 and 486.4.
        // The braces also fix the order of the random calls, from left to right.
        peaks.push_back({(i + rng.range(0.1, 0.9)) * tileSize / nPeaks, rng.range(0.5, 1.0),
                         rng.range(60, 160), rng.range(30, 80)});
        p.summits.push_back(peaks.back().x);
    }
    // Cones of a volcano range overlap at their feet.
    const double coneHalfWidth = 0.6 * tileSize / nPeaks;
    for (int x = 0; x <= tileSize; ++x)
    {
        // Sines of whole multiples of u repeat after 1024 columns, so they meet at the seam.
        const double u = 2 * M_PI * x / tileSize;
        double h = 0; // 0..1 of the layer's height
        switch (layer.kind)
        {
        case Kind::Hills:
        case Kind::Conifers:
        case Kind::Broadleaf:
        case Kind::TallPines:
        case Kind::Jungle:
        case Kind::DeadTrees:
        case Kind::Palms:
        case Kind::Town: {
            double s = 0, total = 0;
            for (int k = 0; k < 4; ++k)
            {
                const int f = k == 0 ? 1 : k == 1 ? 2 : k == 2 ? 3 : 5;
                s += weight[k] * std::sin(f * u + phase[k]);
                total += weight[k];
            }
            // Dividing by the sum of the weights keeps the four waves, of 1, 2, 3 and 5 periods
            // per tile, within 0 to 1 whatever weights were drawn. The roughness comes on top of
            // that.
            h = 0.5 + 0.5 * s / total;
            h += rough(x, 0.08);
            break;
        }
        case Kind::Dunes: {
            // Feeding a sine into its own phase makes one flank of each dune steeper than the
            // other, and three such dunes cross the tile. With the second wave h stays between 0.5
            // - 0.35 - 0.15 = 0 and 1.
            const double th = 3 * u + phase[0];
            h = 0.5 + 0.35 * std::sin(th + 0.6 * std::sin(th)) + 0.15 * std::sin(2 * u + phase[1]);
            break;
        }
        case Kind::Mountains:
        case Kind::SnowPeaks:
        case Kind::Volcano: {
            for (const Peak& pk : peaks)
            {
                const double d = wrapDistance(x, pk.x);
                const double w = layer.kind == Kind::Volcano ? coneHalfWidth : pk.w;
                // A volcano's tip is cut off at 88 % of its height, and a dip up to 0.05 deep
                // within 28 columns of the centre forms the crater: a cone of height 1 is capped
                // at 0.88 and sinks to 0.83 in the middle.
                double v = pk.h * std::max(0.0, 1 - d / w);
                if (layer.kind == Kind::Volcano)
                    v = std::min(v, pk.h * 0.88) - (d < 28 ? (28 - d) / 28 * 0.05 : 0); // crater
                // The highest peak wins instead of the sum, so overlapping peaks do not add up
                // beyond the layer's height.
                h = std::max(h, v);
            }
            h += rough(x, layer.kind == Kind::Volcano ? 0.04 : 0.14);
            break;
        }
        case Kind::Mesas: {
            for (const Peak& pk : peaks)
            {
                const double d = wrapDistance(x, pk.x);
                // A flat top with steep sides: with w = 100 and flat = 50 the mesa keeps its full
                // height up to 132 columns from its centre and reaches zero at 150.
                const double v = pk.h * std::clamp((pk.w + pk.flat - d) / 18.0, 0.0, 1.0);
                h = std::max(h, v);
            }
            // A low wave of 0.03 to 0.13 fills the gaps, so the land between mesas is not a
            // straight line.
            h = std::max(h, 0.08 + 0.05 * std::sin(2 * u + phase[0]));
            h += rough(x, 0.03);
            break;
        }
        case Kind::Sea:
            h = 0;
            break;
        case Kind::Cliffs: {
            for (const Peak& pk : peaks)
            {
                const double d = wrapDistance(x, pk.x);
                // The wall drops over the last 10 columns before 1.4 w, and the top sinks by up to
                // a quarter on the way there. With w = 100, the height 130 columns out is 1 - 0.25
                // * 130 / 140, about 0.77 of the peak's.
                const double v =
                    pk.h * std::clamp((pk.w * 1.4 - d) / 10.0, 0.0, 1.0) * (1 - 0.25 * d / (pk.w * 1.4));
                h = std::max(h, v);
            }
            h += h > 0.05 ? rough(x, 0.1) : 0;
            break;
        }
        }
        // Rows grow downwards, so height is subtracted, and the clamp keeps noise from pushing the
        // ridge below its foot line. Conifers with foot row 817, height 220 and h = 0.5 give 817 -
        // 66 * 0.5 = 784.
        p.top[size_t(x)] = layer.base - ridgeHeight(layer) * std::max(0.0, h);
    }
    // Copied, not computed, so that rounding in the sines cannot leave a step between the last
    // column and the first.
    p.top[tileSize] = p.top[0];
    return p;
}

double profileAt(const Profile& p, double x)
{
    // The second fmod brings negative columns into range: -10 becomes 1014. The index stays at
    // 1023 or less, so the next entry, read for the blend, is still inside the 1025 entries.
    x = std::fmod(std::fmod(x, tileSize) + tileSize, tileSize);
    const int i = int(x);
    const double f = x - i;
    return p.top[size_t(i)] * (1 - f) + p.top[size_t(i + 1)] * f;
}

// Leaves the closed land shape as the current path and paints nothing, so the caller can fill it,
// light its outline or clip to it. In the margins profileAt() wraps the column, which continues
// the ridge from the other edge.
void silhouette(cairo_t* cr, const Profile& p, double bottom)
{
    // The ridge runs on beyond both edges of the tile (it repeats), so that the rim light along
    // the path's outline never lights the tile's first or last columns: they must meet.
    const int margin = 24;
    cairo_new_path(cr);
    cairo_move_to(cr, -margin, bottom + margin);
    for (int x = -margin; x <= tileSize + margin; x += 2)
        cairo_line_to(cr, x, profileAt(p, x));
    cairo_line_to(cr, tileSize + margin, bottom + margin);
    cairo_close_path(cr);
}

// Draws a fir with its foot at (x, y). Three tiers overlap from the bottom up, each 0.45 h tall,
// with lower edges 0.15, 0.42 and 0.69 h above the foot. The tip therefore stands at 1.14 h: with
// h = 100 the tree rises 114 rows.
void conifer(cairo_t* cr, double x, double y, double h, const Rgb& c, const Rgb& lit)
{
    const double w = h * 0.36;
    cairo_new_path(cr);
    cairo_rectangle(cr, x - w * 0.07, y - h * 0.2, w * 0.14, h * 0.22);
    setColor(cr, darken(c, 0.25));
    cairo_fill(cr);
    for (int tier = 0; tier < 3; ++tier)
    {
        const double ty = y - h * 0.15 - tier * h * 0.27;
        const double tw = w * (1 - tier * 0.22);
        cairo_new_path(cr);
        cairo_move_to(cr, x - tw / 2, ty);
        cairo_line_to(cr, x, ty - h * 0.45);
        cairo_line_to(cr, x + tw / 2, ty);
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill(cr);
        // The lit left flank.
        cairo_new_path(cr);
        cairo_move_to(cr, x - tw / 2, ty);
        cairo_line_to(cr, x, ty - h * 0.45);
        cairo_line_to(cr, x - tw * 0.1, ty);
        cairo_close_path(cr);
        setColor(cr, lit, 0.5);
        cairo_fill(cr);
    }
}

// Draws a round tree with its foot at (x, y). r is the crown's radius, not the tree's height: the
// crown's centre sits 1.6 r above the foot, so the tree is about 2.6 r tall. The trunk reaches up
// into the crown and must be painted before it.
void broadleaf(cairo_t* cr, Rng& rng, double x, double y, double r, const Rgb& c, const Rgb& lit)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, x - r * 0.12, y - r * 1.2, r * 0.24, r * 1.25);
    setColor(cr, darken(c, 0.35));
    cairo_fill(cr);
    cairo_new_path(cr);
    blobPath(cr, x, y - r * 1.6, roughRadii(rng, r, 0.15, 9));
    setColor(cr, c);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, x - r * 0.3, y - r * 1.9, r * 0.5, 0, 2 * M_PI);
    setColor(cr, lit, 0.35);
    cairo_fill(cr);
}

void palm(cairo_t* cr, Rng& rng, double x, double y, double h, const Rgb& trunk, const Rgb& leaf)
{
    const double lean = rng.range(-0.3, 0.3) * h;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + lean * 0.2, y - h * 0.4, x + lean * 0.7, y - h * 0.8, x + lean, y - h);
    setColor(cr, trunk);
    cairo_set_line_width(cr, h * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    const double tx = x + lean, ty = y - h;
    for (int i = 0; i < 9; ++i)
    {
        // Nine fronds fan out from just below level on the left to just below level on the right.
        // The middle one, i = 4, points straight up at -pi / 2 before its small random turn.
        const double a = -M_PI * 1.08 + M_PI * 1.16 * (i + 0.5) / 9 + rng.range(-0.1, 0.1);
        const double len = h * rng.range(0.38, 0.5);
        // The added 0.35 len makes the fronds droop: those at the sides end below the top of the
        // trunk, while one pointing straight up ends 0.6 - 0.35 = 0.25 len above it.
        const double ex = tx + std::cos(a) * len, ey = ty + std::sin(a) * len * 0.6 + len * 0.35;
        cairo_new_path(cr);
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, tx + std::cos(a) * len * 0.5, ty - len * 0.3, ex, ey - len * 0.2, ex, ey);
        cairo_curve_to(cr, ex - std::cos(a) * len * 0.1, ey - len * 0.5, tx + std::cos(a) * len * 0.4,
                       ty - len * 0.45, tx, ty + 4);
        cairo_close_path(cr);
        setColor(cr, leaf);
        cairo_fill(cr);
    }
}

// Draws a bare tree by recursion: each branch ends in two shorter ones, one turned to each side,
// until the depth runs out. Starting at depth 3 gives 1 + 2 + 4 + 8 = 15 strokes. The shape comes
// from the generator, so a caller that wants the same tree twice must pass the same state twice.
void deadTree(cairo_t* cr, Rng& rng, double x, double y, double h, const Rgb& c)
{
    std::function<void(double, double, double, double, int)> branch = [&](double bx, double by, double a,
                                                                          double len, int depth) {
        const double ex = bx + std::cos(a) * len, ey = by + std::sin(a) * len;
        cairo_new_path(cr);
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, ex, ey);
        setColor(cr, c);
        cairo_set_line_width(cr, std::max(1.0, len * 0.12));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        if (depth > 0)
            for (int k = 0; k < 2; ++k)
                branch(ex, ey, a + rng.range(0.3, 0.7) * (k ? 1 : -1), len * rng.range(0.55, 0.75),
                       depth - 1);
    };
    // Angles near -pi / 2 point up, since y grows downwards.
    branch(x, y, -M_PI / 2 + rng.range(-0.15, 0.15), h * 0.45, 3);
}

// Draws a building with the middle of its foot at (x, y). Style 0 is a house, 1 a tower and 2 a
// church, whose spire is taller than its walls: walls of 105 rows carry a spire of 115.5. The
// walls run 4 rows below y, which helps to close the gap on sloping ground.
void building(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Rgb& wall, const Rgb& roof,
              bool lit, int style)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, x - w / 2, y - h, w, h + 4);
    setColor(cr, wall);
    cairo_fill(cr);
    // Roof: pointed gable, a cone on towers, a tall spire on the church.
    cairo_new_path(cr);
    const double roofH = style == 2 ? h * 1.1 : style == 1 ? w * 0.9 : w * 0.45;
    cairo_move_to(cr, x - w / 2 - 2, y - h);
    cairo_line_to(cr, x, y - h - roofH);
    cairo_line_to(cr, x + w / 2 + 2, y - h);
    cairo_close_path(cr);
    setColor(cr, roof);
    cairo_fill(cr);
    // Windows.
    const double ww = std::max(2.0, w * 0.12);
    // The limits keep windows clear of the roof and the foot: walls of 40 rows get them 6, 17 and
    // 28 rows from the top. Across, a width of 50 puts them 10, 25 and 40 from the left.
    for (double wy = y - h + 6; wy < y - 6; wy += 11)
        for (double wx = x - w / 2 + w * 0.2; wx < x + w / 2 - ww; wx += w * 0.3)
        {
            // Only lit towns draw a random number here; by day all windows get the same dim
            // colour.
            const bool on = lit ? rng.uniform() < 0.55 : true;
            cairo_new_path(cr);
            cairo_rectangle(cr, wx, wy, ww, 4.5);
            setColor(cr, lit ? (on ? hex(0xF4D070) : darken(wall, 0.3)) : darken(wall, 0.3), lit ? 1.0 : 0.5);
            cairo_fill(cr);
        }
}

// Overlapping round puffs (centres relative to (x, y), each with its radius) in the flat style:
// base colour, a lit crescent to the upper left, a shadowed underside and an outline around the
// whole shape.
struct Puff
{
    double x, y, r;
};

// Paints many circles as one cloud. The outline must go first, at double width: the fill, clipped
// to the circles, then covers its inner half and the arcs where circles overlap, so just an outer
// edge of the single width stays.
void flatPuffs(cairo_t* cr, double x, double y, const std::vector<Puff>& puffs, const Rgb& colour)
{
    double r = 0;
    for (const Puff& puff : puffs)
        r = std::max(r, puff.r);
    const auto shape = [&](double dx, double dy) {
        cairo_new_path(cr);
        for (const Puff& puff : puffs)
        {
            // Starts each circle afresh; without it cairo would join the circle to the end of the
            // one before by a line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + puff.x + dx, y + puff.y + dy, puff.r, 0, 2 * M_PI);
        }
    };
    const Rgb outline = mix(Palette::outline, colour, 0.45);
    shape(0, 0);
    setColor(cr, outline, Palette::outlineAlpha);
    cairo_set_line_width(cr, 2 * Palette::outlineWidth);
    cairo_stroke(cr);
    cairo_save(cr);
    shape(0, 0);
    cairo_clip(cr);
    // The whole shape gets the shadow colour, then the same shape moved up by 0.4 r gets the base
    // colour. What this leaves uncovered at the bottom is the shaded underside.
    setColor(cr, darken(colour, 0.18));
    cairo_paint(cr);
    shape(0, -r * 0.4);
    setColor(cr, colour);
    cairo_fill(cr);
    // The lit crescent: the cloud less itself moved down and right.
    cairo_push_group(cr);
    shape(0, 0);
    setColor(cr, lighten(colour, 0.3));
    cairo_fill(cr);
    // Erases inside the group only, so the cloud beneath stays whole. Ending the group restores
    // the drawing state, and with it the normal operator.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    shape(r * 0.18, r * 0.22);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

void drawClouds(cairo_t* cr, Rng& rng, int count, const Rgb& colour, double maxRow)
{
    for (int i = 0; i < count; ++i)
    {
        const double x = rng.uniform() * tileSize, y = rng.range(60, maxRow);
        const double w = rng.range(60, 150);
        const int puffs = rng.integer(4, 7);
        // Bigger, higher puffs in the middle give the cloud its dome; drawn edges first.
        std::vector<Puff> shape;
        for (int k = 0; k < puffs; ++k)
        {
            // t runs from -1 to 1 across the cloud, and dome from 0 at the ends to 1 in the
            // middle. With five puffs the domes are 0, 0.75, 1, 0.75 and 0, and the radii lie
            // between 0.13 w and 0.24 w before the random factor.
            const double t = -1 + 2.0 * k / (puffs - 1), dome = 1 - t * t;
            shape.push_back({t * w / 2 + rng.range(-w * 0.05, w * 0.05),
                             -dome * w * 0.14 + rng.range(-w * 0.03, w * 0.03),
                             w * (0.13 + 0.11 * dome) * rng.range(0.9, 1.1)});
        }
        // The shape is fixed before this call, so a cloud cut by one edge of the tile continues
        // unchanged at the other.
        wrapped(x, w, [&](double off) { flatPuffs(cr, x + off, y, shape, colour); });
    }
}

// Paints one layer over what is already there, in a fixed order: land shape, rim light, slope
// shading, surface details clipped to the land, then features on the ridge. Water has a short path
// of its own and returns early. The numbers come from the scene's one generator, so drawing more
// or fewer of them here also alters the layers that follow and the ground.
void drawLayer(cairo_t* cr, Rng& rng, const Scene& scene, const Layer& layer)
{
    const Rgb horizon = hex(scene.skyHorizon);
    // Haze 0 keeps the layer's own colour and 0.5 goes half way to the horizon's. The lit and deep
    // shades are mixed by the same share, so far layers lose contrast as well.
    const Rgb base = mix(hex(layer.colour), horizon, layer.haze);
    const Rgb lit = mix(lighten(hex(layer.colour), 0.25), horizon, layer.haze);
    const Rgb deep = mix(darken(hex(layer.colour), 0.2), horizon, layer.haze);
    const Profile p = makeProfile(layer, rng);
    // The land reaches 12 rows below the ground line, and drawGround() paints over that part
    // later, which leaves no gap.
    const double bottom = groundRow + 12;

    if (layer.kind == Kind::Sea)
    {
        cairo_new_path(cr);
        cairo_rectangle(cr, -1, layer.base, tileSize + 2, bottom - layer.base);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, layer.base, 0, groundRow);
        cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
        cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // Glints on the water.
        for (int i = 0; i < 140; ++i)
        {
            // The power of 1.5 crowds the glints towards the horizon: a draw of 0.5 lands 0.35 of
            // the way down. Their width grows with the distance below it, by a factor from about
            // 0.53 to 1.33 on a sea 52 rows high, which gives depth.
            const double y = layer.base + 2 + std::pow(rng.uniform(), 1.5) * (groundRow - layer.base - 4);
            const double x = rng.uniform() * tileSize, w = rng.range(6, 26) * (0.5 + (y - layer.base) / 60);
            wrapped(x, w, [&](double off) {
                cairo_new_path(cr);
                cairo_move_to(cr, x + off - w / 2, y);
                cairo_line_to(cr, x + off + w / 2, y);
                setColor(cr, {1, 1, 1}, 0.35);
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
            });
        }
        return;
    }

    silhouette(cr, p, bottom);
    // The highest point of the ridge sets the top of the gradient, so the lightest colour lies at
    // the summit whatever heights were drawn. The snow and the strata are measured from it too.
    double minTop = bottom;
    for (const double t : p.top)
        minTop = std::min(minTop, t);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, minTop, 0, layer.base + 4);
    cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cr, g);
    // The path is kept because the rim light runs along it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // Sunlit rim along the ridge.
    lightBand(cr, lighten(base, 0.3), 3, 0.35 * (1 - layer.haze * 0.5), true);
    cairo_new_path(cr);
    if (layer.kind == Kind::Mountains || layer.kind == Kind::SnowPeaks || layer.kind == Kind::Volcano ||
        layer.kind == Kind::Mesas || layer.kind == Kind::Dunes || layer.kind == Kind::Cliffs)
    {
        // Slopes falling away to the right face away from the light: shade them.
        for (int x = 0; x < tileSize; ++x)
        {
            // Rows grow downwards, so a positive slope falls to the right. Measuring over 20
            // columns evens out small bumps. A drop of 7 rows gives half the shade, and 14 or more
            // the full 0.45.
            const double slope = profileAt(p, x + 10) - profileAt(p, x - 10);
            const double shade = std::clamp(slope / 14.0, 0.0, 1.0);
            if (shade <= 0.02)
                continue;
            cairo_new_path(cr);
            cairo_rectangle(cr, x, p.top[size_t(x)], 1, bottom - p.top[size_t(x)]);
            setColor(cr, deep, 0.45 * shade);
            cairo_fill(cr);
        }
    }

    if (layer.kind == Kind::SnowPeaks || layer.kind == Kind::Volcano || layer.kind == Kind::Mesas ||
        layer.kind == Kind::Cliffs || layer.kind == Kind::Mountains)
    {
        // The clip lets the details run past the edges of the land and still show only on it.
        cairo_save(cr);
        silhouette(cr, p, bottom);
        cairo_clip(cr);
        const double span = layer.base - minTop;
        if (layer.kind == Kind::SnowPeaks)
        {
            // Snow above a ragged line.
            cairo_new_path(cr);
            // The snow spans from above the highest summit to a line about 0.42 of the way down,
            // give or take 0.15. As the line is measured from the highest summit, lower peaks
            // carry less snow or none.
            cairo_move_to(cr, -1, minTop - 2);
            for (int x = 0; x <= tileSize; x += 4)
                cairo_line_to(cr, x,
                              minTop + span * (0.42 + 0.1 * std::sin(x * 0.11) + 0.05 * std::sin(x * 0.31)));
            cairo_line_to(cr, tileSize + 1, minTop - 2);
            cairo_close_path(cr);
            setColor(cr, mix(hex(0xF4F8FC), horizon, layer.haze * 0.6));
            cairo_fill(cr);
        }
        else if (layer.kind == Kind::Mesas || layer.kind == Kind::Cliffs)
        {
            // Strata.
            for (double y = minTop + 8; y < layer.base; y += 9 + rng.uniform() * 6)
            {
                cairo_new_path(cr);
                cairo_move_to(cr, -1, y);
                for (int x = 0; x <= tileSize; x += 16)
                    cairo_line_to(cr, x, y + 1.5 * std::sin(x * 2 * M_PI * 8 / tileSize + y));
                setColor(cr, deep, 0.35);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
            if (layer.kind == Kind::Cliffs)
            {
                // Grass on the cliff tops.
                cairo_new_path(cr);
                // The strip follows the ridge to the right one row above it and comes back seven
                // rows below; the clip cuts off what lies above the land. The low ground between
                // the cliffs gets the same strip.
                cairo_move_to(cr, -1, p.top[0] - 1);
                for (int x = 0; x <= tileSize; x += 2)
                    cairo_line_to(cr, x, p.top[size_t(x)] - 1);
                for (int x = tileSize; x >= 0; x -= 2)
                    cairo_line_to(cr, x, p.top[size_t(x)] + 7);
                cairo_close_path(cr);
                setColor(cr, mix(hex(0x6A9848), horizon, layer.haze));
                cairo_fill(cr);
            }
        }
        else if (layer.kind == Kind::Volcano)
        {
            // Lava streams down the flanks of every cone.
            for (const double cx : p.summits)
                for (int i = 0; i < 4; ++i)
                {
                    // Four streams per cone, going left and right in turn. The points follow the
                    // ridge at their column, tend to lie deeper below it with each step, and stop
                    // at the foot line.
                    const double sx = cx + rng.range(-14, 14);
                    const double dir = i % 2 ? 1 : -1;
                    std::vector<Point> stream{{sx, profileAt(p, sx) + 4}};
                    double x = sx;
                    for (int k = 0; k < 10; ++k)
                    {
                        x += dir * rng.range(5, 13);
                        stream.push_back(
                            {x, std::min(profileAt(p, x) + 4 + k * rng.range(1, 3.5), layer.base)});
                    }
                    const double width = rng.range(2, 3.5);
                    // The points are fixed by now and are only moved here. A stream ends at most
                    // 14 + 10 * 13 = 144 columns from the centre, within the half width of 160.
                    wrapped(cx, 160, [&](double off) {
                        cairo_new_path(cr);
                        for (const Point& q : stream)
                            cairo_line_to(cr, q.x + off, q.y);
                        setColor(cr, hex(0xFF7A22), 0.85);
                        cairo_set_line_width(cr, width);
                        cairo_stroke(cr);
                    });
                }
        }
        cairo_restore(cr);
        // Done after the restore, because the glow and the ash rise above the ridge, where the
        // clip would hide them.
        if (layer.kind == Kind::Volcano)
            for (const double cx : p.summits)
            {
                const double top = profileAt(p, cx);
                // A glowing crater and a flat, outlined plume of ash drifting right.
                std::vector<Puff> plume;
                // The squared term bends the plume: the puffs drift 0, 3, 12, 27 and 48 to the
                // right, apart from the random part, while each sits 26 rows higher than the last
                // and the radius grows from 11 to 31.
                for (int i = 0; i < 5; ++i)
                    plume.push_back({i * i * 3.0 + rng.range(-4, 4), -16.0 - i * 26, 11.0 + i * 5});
                wrapped(cx, 120, [&](double off) {
                    radialGlow(cr, cx + off, top, 60, hex(0xFF8A3A), 0.5, 1.6);
                    radialGlow(cr, cx + off, top + 3, 20, hex(0xFFD080), 0.8, 1.5);
                    flatPuffs(cr, cx + off, top, plume, mix(hex(0x4A3A38), base, 0.3));
                });
            }
    }

    // Features standing on the ridge.
    const Rgb featureLit = lighten(base, 0.18);
    switch (layer.kind)
    {
    case Kind::Conifers:
    case Kind::TallPines: {
        const bool tall = layer.kind == Kind::TallPines;
        const int n = layer.count;
        for (int i = 0; i < n; ++i)
        {
            // One tree per slot spreads them over the width; with count 0 the loop, and so the
            // division, is skipped.
            const double x = (i + rng.range(0, 1)) * tileSize / n;
            // Tall pines take 0.7 to 1 of the layer's height, as their ridge is low, and other
            // firs 0.3 to 0.5.
            const double h =
                tall ? rng.range(0.7, 1.0) * layer.height : rng.range(0.6, 1.0) * layer.height * 0.5;
            const double y = profileAt(p, x) + 3;
            wrapped(x, h * 0.3, [&](double off) { conifer(cr, x + off, y, h, base, featureLit); });
        }
        break;
    }
    case Kind::Broadleaf: {
        for (int i = 0; i < layer.count; ++i)
        {
            const double x = (i + rng.range(0, 1)) * tileSize / layer.count;
            const double r = rng.range(0.1, 0.18) * layer.height;
            const double y = profileAt(p, x) + 2;
            Rng shape(uint64_t(i * 7919 + layer.count));
            wrapped(x, r * 1.3, [&](double off) { broadleaf(cr, shape, x + off, y, r, base, featureLit); });
        }
        break;
    }
    case Kind::Jungle: {
        for (int i = 0; i < layer.count; ++i)
        {
            const double x = rng.uniform() * tileSize;
            // The radius scales with the layer: at height 240 the blobs measure 28 to 68. With the
            // centre half a radius below the ridge, about half a radius rises above it.
            const double r = rng.range(14, 34) * layer.height / 120;
            const double y = profileAt(p, x) + r * 0.5;
            const Rgb c = mix(base, rng.uniform() < 0.5 ? featureLit : deep, rng.uniform() * 0.6);
            wrapped(x, r, [&](double off) {
                cairo_new_path(cr);
                cairo_arc(cr, x + off, y, r, 0, 2 * M_PI);
                setColor(cr, c);
                cairo_fill(cr);
                cairo_new_path(cr);
                cairo_arc(cr, x + off - r * 0.3, y - r * 0.3, r * 0.45, 0, 2 * M_PI);
                setColor(cr, featureLit, 0.3);
                cairo_fill(cr);
            });
        }
        break;
    }
    case Kind::Palms: {
        for (int i = 0; i < layer.count; ++i)
        {
            const double x = (i + rng.range(0.1, 0.9)) * tileSize / layer.count;
            const double h = rng.range(0.6, 1.0) * layer.height;
            const double y = profileAt(p, x) + 2;
            // Each palm has its own generator, seeded by its index, and each copy starts from the
            // same state, so the two parts of a palm on the seam match. It also keeps the scene's
            // generator independent of how many copies are drawn.
            Rng shape(uint64_t(i * 104729 + 17));
            wrapped(x, h * 0.6, [&](double off) {
                Rng copy = shape;
                palm(cr, copy, x + off, y, h, mix(hex(0x8A6A48), base, 0.5), base);
            });
        }
        break;
    }
    case Kind::DeadTrees: {
        for (int i = 0; i < layer.count; ++i)
        {
            const double x = (i + rng.range(0.1, 0.9)) * tileSize / layer.count;
            // The size does not follow the layer's height, which here shapes only the land.
            const double h = rng.range(40, 80);
            const double y = profileAt(p, x) + 2;
            Rng shape(uint64_t(i * 15485863 + 3));
            wrapped(x, h * 0.6, [&](double off) {
                Rng copy = shape;
                deadTree(cr, copy, x + off, y, h, deep);
            });
        }
        break;
    }
    case Kind::Town: {
        // Night towns take the layer's colour. By day walls and roofs have fixed colours, and of
        // the layer only the haze counts.
        const Rgb wall = layer.lit ? base : mix(hex(0xC8B8A0), horizon, layer.haze);
        const Rgb roof = layer.lit ? darken(base, 0.2) : mix(hex(0x9A5A48), horizon, layer.haze);
        for (int i = 0; i < layer.count; ++i)
        {
            const double x = (i + rng.range(0.2, 0.8)) * tileSize / layer.count;
            // The church test comes first: of 18 buildings, numbers 4 and 13 are churches, 1, 5, 9
            // and 17 are towers, and the other twelve are houses.
            const int style = i % 9 == 4 ? 2 : i % 4 == 1 ? 1 : 0;
            const double w = style == 1 ? rng.range(26, 36) : style == 2 ? 30 : rng.range(38, 62);
            const double h = style == 0 ? rng.range(36, 66) : style == 1 ? rng.range(90, 130) : 105;
            const double y = profileAt(p, x) + 6;
            // The product is unsigned and wraps at 32 bits before it is widened, which is well
            // defined: index 2 gives 1013904226 + 5. The odd factor keeps the seeds distinct.
            Rng shape(uint64_t(i * 2654435761u + 5));
            wrapped(x, w, [&](double off) {
                Rng copy = shape;
                building(cr, copy, x + off, y, w, h, wall, roof, layer.lit, style);
            });
        }
        break;
    }
    default:
        break;
    }
}

// Runs after all the layers, so that the earth covers their feet and the tile gets a level ground
// line at row 832.
void drawGround(cairo_t* cr, Rng& rng, const Scene& scene)
{
    const Rgb top = hex(scene.groundTop), earth = hex(scene.earth), deep = hex(scene.deep);
    // Earth from the ground line down, darker with depth.
    cairo_new_path(cr);
    cairo_rectangle(cr, -1, groundRow, tileSize + 2, tileSize - groundRow + 1);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, groundRow, 0, tileSize);
    cairo_pattern_add_color_stop_rgb(g, 0, earth.r, earth.g, earth.b);
    cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Strata: gentle whole-period waves.
    for (int i = 0; i < 7; ++i)
    {
        const double y0 = groundRow + 40 + i * 55 + rng.range(-10, 10);
        const double amp = rng.range(3, 9), ph = rng.uniform() * 2 * M_PI;
        // A whole number of waves, so each line leaves the right edge at the height where it
        // enters on the left.
        const int f = rng.integer(1, 4);
        cairo_new_path(cr);
        cairo_move_to(cr, -1, y0 + amp * std::sin(ph));
        for (int x = 0; x <= tileSize; x += 8)
            cairo_line_to(cr, x, y0 + amp * std::sin(2 * M_PI * f * x / tileSize + ph));
        setColor(cr, rng.uniform() < 0.5 ? darken(earth, 0.2) : lighten(earth, 0.08), 0.4);
        cairo_set_line_width(cr, rng.range(4, 12));
        cairo_stroke(cr);
    }
    // Buried stones.
    for (int i = 0; i < 70; ++i)
    {
        const double x = rng.uniform() * tileSize, y = rng.range(groundRow + 30, tileSize - 6);
        const double r = rng.range(3, 10);
        // Drawn once per stone, so the copy across the seam has the same outline.
        std::vector<double> radii = roughRadii(rng, r, 0.2, 7);
        wrapped(x, r * 1.3, [&](double off) {
            cairo_new_path(cr);
            blobPath(cr, x + off, y, radii);
            setColor(cr, mix(earth, hex(0x9A9790), 0.45), 0.8);
            cairo_fill_preserve(cr);
            lightBand(cr, lighten(earth, 0.3), 1.5, 0.5, true);
            cairo_new_path(cr);
        });
    }
    // Top soil band (grass, sand, snow or ash): a flat top on the ground line.
    cairo_new_path(cr);
    cairo_move_to(cr, -1, groundRow);
    cairo_line_to(cr, tileSize + 1, groundRow);
    // Goes back along the lower edge, 9 to 19 rows below the ground line. Waves of 9 and 23 whole
    // periods meet at the seam.
    for (int x = tileSize; x >= 0; x -= 8)
        cairo_line_to(cr, x,
                      groundRow + 14 + 3 * std::sin(2 * M_PI * 9 * x / tileSize) +
                          2 * std::sin(2 * M_PI * 23 * x / tileSize));
    cairo_close_path(cr);
    setColor(cr, top);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, -1, groundRow, tileSize + 2, 3);
    setColor(cr, lighten(top, 0.15));
    cairo_fill(cr);
}

// Paints from back to front: sky, stars, glow, clouds, layers, ground and grain. Stars, clouds,
// layers and ground share one generator, so their order also decides which random numbers each
// gets, and a new star count alters the clouds and the land too.
void drawScene(Canvas& canvas, const Scene& scene)
{
    cairo_t* cr = canvas.cr();
    Rng rng(scene.name);
    // Sky.
    {
        const Rgb a = hex(scene.skyTop), b = hex(scene.skyMid), c = hex(scene.skyHorizon);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, groundRow);
        cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(g, 0.55, b.r, b.g, b.b);
        // The horizon colour is reached at 0.92, about row 765, and held to the ground line, so
        // hazy layers fade into an even colour.
        cairo_pattern_add_color_stop_rgb(g, 0.92, c.r, c.g, c.b);
        cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
        cairo_rectangle(cr, 0, 0, tileSize, groundRow + 20);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    for (int i = 0; i < scene.stars; ++i)
    {
        // The power of 1.4 puts more stars high up: a draw of 0.5 gives row 236 of the 624 in use.
        const double x = rng.uniform() * tileSize, y = std::pow(rng.uniform(), 1.4) * groundRow * 0.75;
        const double r = rng.range(0.6, 1.7);
        wrapped(x, 4, [&](double off) {
            radialGlow(cr, x + off, y, r * 3, {1, 1, 1}, 0.35, 2);
            cairo_new_path(cr);
            cairo_arc(cr, x + off, y, r * 0.6, 0, 2 * M_PI);
            setColor(cr, hex(0xF4F0E0), 0.9);
            cairo_fill(cr);
        });
    }
    if (scene.horizonGlow)
    {
        // Low sunlight along the whole horizon, fading upwards: the same in every column.
        const Rgb c = hex(scene.horizonGlow);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, groundRow - 320, 0, groundRow);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0.45);
        cairo_rectangle(cr, 0, groundRow - 320, tileSize, 320);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    drawClouds(cr, rng, scene.clouds, hex(scene.cloudColour), groundRow * 0.6);
    for (const Layer& layer : scene.layers)
        drawLayer(cr, rng, scene, layer);
    drawGround(cr, rng, scene);
    // Low-contrast grain, repeating across the width like everything else.
    noiseTexture(canvas.surface(), Rng::hash(scene.name), 8, 0.018, true, 2);
}

// The table of tiles. Values match the fields of Scene and Layer by position, so a field added in
// the middle of either would shift the entries. Within a scene the foot lines step down towards
// the ground line from the first layer to the last.
std::vector<Scene> scenes()
{
    using K = Kind;
    const uint32_t grass = 0x6E9A40, dirt = 0x7A5A3A, deepDirt = 0x3E2C1E;
    return {
        {"background_dawn",
         0xA8C4E4,
         0xE8C8C0,
         0xF8D0A8,
         0xFFB060,
         0,
         7,
         0xF8D4D0,
         {{K::Hills, aboveGround(32), 180, 0xA898B8, 0.55},
          {K::Hills, aboveGround(14), 120, 0x7E8C80, 0.3, 0},
          {K::Broadleaf, aboveGround(3), 80, 0x5E7E48, 0.12, 9}},
         grass,
         dirt,
         deepDirt},
        {"bgTile",
         0x7CB8E4,
         0xB0D6F0,
         0xE8F3FA,
         0,
         0,
         9,
         0xFFFFFF,
         {{K::Mountains, aboveGround(32), 260, 0x8EA8C4, 0.45, 6},
          {K::Hills, aboveGround(17), 120, 0x7EA862, 0.25},
          {K::Broadleaf, aboveGround(3), 72, 0x5E9444, 0.05, 7}},
         grass,
         dirt,
         deepDirt},
        {"background_forest",
         0x86BCE0,
         0xB8DAEE,
         0xE4F0F0,
         0,
         0,
         6,
         0xFFFFFF,
         {{K::Hills, aboveGround(32), 160, 0x7E9CA8, 0.5},
          {K::Conifers, aboveGround(15), 220, 0x4E7456, 0.3, 40},
          {K::Conifers, aboveGround(2), 240, 0x2E5432, 0.05, 28}},
         0x557E34,
         0x5E4630,
         0x30241A},
        {"background_dusk",
         0x4A3A78,
         0xB86A88,
         0xF6A45A,
         0xFFB060,
         14,
         6,
         0xC47A8A,
         {{K::Hills, aboveGround(29), 200, 0x7A5A80, 0.4},
          {K::Hills, aboveGround(13), 120, 0x4E3A5A, 0.15},
          {K::Broadleaf, aboveGround(2), 72, 0x3A2C40, 0.0, 8}},
         0x4A5A34,
         0x4E3A2A,
         0x2A1E16},
        {"background_night",
         0x18223F,
         0x2A3860,
         0x3A4D7A,
         0,
         160,
         3,
         0x3A4868,
         {{K::Hills, aboveGround(29), 200, 0x2E3E62, 0.35},
          {K::Hills, aboveGround(13), 120, 0x223052, 0.1},
          {K::Conifers, aboveGround(2), 140, 0x18223A, 0.0, 18}},
         0x2E4A34,
         0x3A2E24,
         0x1E1812},
        {"bg_desert1",
         0x7CB4E0,
         0xC8DCE8,
         0xF4E4C4,
         0,
         0,
         3,
         0xFFFFFF,
         {{K::Dunes, aboveGround(27), 140, 0xE0C090, 0.45},
          {K::Dunes, aboveGround(13), 110, 0xD6A866, 0.2},
          {K::Dunes, aboveGround(1), 60, 0xC99650, 0.0}},
         0xD8B070,
         0xB88A54,
         0x6E5030},
        {"bg_desert2",
         0x78B0DC,
         0xC4D8E4,
         0xF2DEC0,
         0,
         0,
         4,
         0xFFFFFF,
         {{K::Mesas, aboveGround(25), 300, 0xD49A78, 0.45, 4},
          {K::Mesas, aboveGround(11), 180, 0xB8704A, 0.15, 3},
          {K::Dunes, aboveGround(1), 52, 0xC99650, 0.0}},
         0xD0A068,
         0xA87A4C,
         0x5E4228},
        {"bg_desertNight",
         0x141C38,
         0x283058,
         0x4A4A78,
         0,
         200,
         0,
         0,
         {{K::Dunes, aboveGround(25), 140, 0x4A4870, 0.3},
          {K::Mesas, aboveGround(11), 160, 0x34325A, 0.1, 2},
          {K::Dunes, aboveGround(1), 52, 0x2A2848, 0.0}},
         0x4A4258,
         0x3A3040,
         0x1C1820},
        {"bg_snow1",
         0x9CC4E6,
         0xCCE0F0,
         0xF0F6FA,
         0,
         0,
         5,
         0xFFFFFF,
         {{K::Hills, aboveGround(29), 180, 0xD0DCEA, 0.4},
          {K::Conifers, aboveGround(13), 140, 0x4A6A70, 0.35, 22},
          {K::Hills, aboveGround(2), 56, 0xEEF3F8, 0.0}},
         0xF2F6FA,
         0x6A5E58,
         0x383030},
        {"bg_snow2",
         0x88B8E2,
         0xC0DAEE,
         0xEEF4FA,
         0,
         0,
         4,
         0xFFFFFF,
         {{K::SnowPeaks, aboveGround(31), 360, 0x7A8CA6, 0.35, 5},
          {K::SnowPeaks, aboveGround(15), 260, 0x6A7A92, 0.12, 4},
          {K::Hills, aboveGround(2), 52, 0xEEF3F8, 0.0}},
         0xF2F6FA,
         0x6A5E58,
         0x383030},
        {"bg_snowNight",
         0x141E3C,
         0x28365E,
         0x48608E,
         0,
         180,
         2,
         0x48587A,
         {{K::SnowPeaks, aboveGround(29), 320, 0x4A5A80, 0.3, 5},
          {K::Hills, aboveGround(13), 120, 0x6A7CA6, 0.1},
          {K::Conifers, aboveGround(2), 120, 0x1E2A40, 0.0, 14}},
         0xB8C8E0,
         0x3A3440,
         0x1E1A22},
        {"bg_island",
         0x58A8E0,
         0x9ACEF0,
         0xDCF0F8,
         0,
         0,
         6,
         0xFFFFFF,
         {{K::Sea, aboveGround(52), 0, 0x3AA0C8, 0.1},
          {K::Mountains, aboveGround(51), 120, 0x6A9AA8, 0.5, 2},
          {K::Palms, aboveGround(1), 150, 0x3E7A3A, 0.0, 4}},
         0xE8D09A,
         0xC8A86E,
         0x7A6040},
        {"bg_jungle",
         0x8CC0C8,
         0xBEDCD0,
         0xE4F0DC,
         0,
         0,
         5,
         0xF4FFF4,
         {{K::Hills, aboveGround(31), 220, 0x7EA890, 0.45},
          {K::Jungle, aboveGround(15), 240, 0x4E8A50, 0.2, 90},
          {K::Jungle, aboveGround(1), 180, 0x2E6A3A, 0.0, 70}},
         0x4E7A30,
         0x4A3A26,
         0x261C12},
        {"bg_wastes",
         0xB0A890,
         0xD4C8A8,
         0xE8DCC0,
         0,
         0,
         3,
         0xE0D4B8,
         {{K::Mesas, aboveGround(27), 200, 0x9A8468, 0.25, 6},
          {K::DeadTrees, aboveGround(11), 80, 0x7A6A54, 0.15, 7},
          {K::Hills, aboveGround(1), 40, 0x8A7A5A, 0.0}},
         0x8A7A5A,
         0x6A5A44,
         0x3A3024},
        {"bg_volcano",
         0x3A1E22,
         0x8A3A2A,
         0xE0703A,
         0,
         0,
         4,
         0x5A3A34,
         {{K::Volcano, aboveGround(25), 300, 0x4A2E2A, 0.25, 3},
          {K::Hills, aboveGround(11), 120, 0x3A2624, 0.08},
          {K::DeadTrees, aboveGround(1), 48, 0x2A1C1A, 0.0, 5}},
         0x4A3A34,
         0x3A2A24,
         0x1A1210},
        {"bg_city",
         0x80B8E2,
         0xB8D8EE,
         0xE8F2F8,
         0,
         0,
         6,
         0xFFFFFF,
         {{K::Hills, aboveGround(31), 160, 0x8CA8B8, 0.5},
          {K::Town, aboveGround(13), 80, 0xA89C90, 0.2, 18},
          {K::Hills, aboveGround(2), 44, 0x6A9848, 0.0}},
         grass,
         dirt,
         deepDirt},
        {"bg_city_night",
         0x141C38,
         0x26325A,
         0x3E5080,
         0,
         140,
         2,
         0x3A4868,
         {{K::Hills, aboveGround(29), 160, 0x2A3858, 0.3},
          {K::Town, aboveGround(13), 80, 0x222A44, 0.05, 18, true},
          {K::Hills, aboveGround(2), 44, 0x1E2A34, 0.0}},
         0x2E4234,
         0x3A2E24,
         0x1E1812},
        {"bg_coastal",
         0x6CB0E0,
         0xA8D2EE,
         0xE0F0F8,
         0,
         0,
         7,
         0xFFFFFF,
         {{K::Sea, aboveGround(57), 0, 0x4A90B8, 0.1},
          {K::Cliffs, aboveGround(13), 230, 0x9A8C74, 0.12, 3},
          {K::Hills, aboveGround(2), 48, 0x6A9848, 0.0}},
         grass,
         dirt,
         deepDirt},
        {"bg_tallForrest",
         0x90C0DC,
         0xBCD8E4,
         0xDCECE4,
         0,
         0,
         3,
         0xFFFFFF,
         {{K::TallPines, aboveGround(21), 260, 0x5E8070, 0.45, 30},
          {K::TallPines, aboveGround(10), 330, 0x3E6450, 0.2, 20},
          {K::TallPines, aboveGround(1), 300, 0x24442E, 0.0, 9}},
         0x4A6E30,
         0x4E3A28,
         0x261C14},
        {"bg_jungleMountain",
         0x86BCD0,
         0xB8D8D4,
         0xE0EEDC,
         0,
         0,
         5,
         0xF4FFF4,
         {{K::Mountains, aboveGround(29), 380, 0x5A8A70, 0.4, 4},
          {K::Jungle, aboveGround(13), 220, 0x4A8450, 0.18, 80},
          {K::Jungle, aboveGround(1), 160, 0x2A6236, 0.0, 60}},
         0x4E7A30,
         0x4A3A26,
         0x261C12},
    };
}

// The thumbnail: a square around the horizon, where the scene's character shows.
Image thumbnail(const Canvas& tile, int size)
{
    Canvas small(size, size);
    cairo_t* cr = small.cr();
    const double crop = 512, top = groundRow - crop * 0.72;
    cairo_scale(cr, size / crop, size / crop);
    // The scale is set first, so these offsets count in tile pixels. The filter belongs to the
    // source and must be set after it.
    cairo_set_source_surface(cr, tile.surface(), -256, -top);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    return small.image();
}

} // namespace

// Adds one job per scene, and each job makes the tile and its thumbnail. The lambda copies the
// scene, because the list lives only as long as this loop.
void addBackgroundJobs(std::vector<ArtJob>& jobs)
{
    for (const Scene& scene : scenes())
        jobs.push_back({std::string(scene.name) + ".jpg", [scene](const ArtSink& sink) {
                            const std::string name = std::string(scene.name) + ".jpg";
                            const std::string smallName = std::string(scene.name) + "_small.jpg";
                            Canvas tile = sink.canvasFor(name);
                            drawScene(tile, scene);
                            // These sizes stay when the thumbnail has no row. Only the width is
                            // passed on, as the thumbnail is square.
                            int w = 64, h = 64;
                            sink.sizeOf(smallName, w, h);
                            // If the tile is refused, the thumbnail is neither drawn nor written
                            // and the job returns false.
                            return sink.write(name, tile) && sink.write(smallName, thumbnail(tile, w));
                        }});
}

} // namespace Bake
