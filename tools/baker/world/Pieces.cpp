// Castle pieces and characters: every picture is exactly its physics body (plus the texture
// offset), so the art edge is the collision edge.
#include "world/Materials.h"
#include "world/WorldArt.h"

#include <cmath>

namespace Bake
{

using namespace Paint;

namespace
{

enum class Material
{
    Wood,
    Stone,
    Metal,
    Diamond
};

// Diamond leaves the switch for the last return, so a material added without a case here would get
// the diamond colours.
const Swatch& swatchOf(Material m)
{
    switch (m)
    {
    case Material::Wood:
        return Palette::wood;
    case Material::Stone:
        return Palette::stone;
    case Material::Metal:
        return Palette::metal;
    case Material::Diamond:
        break;
    }
    return Palette::diamond;
}

// A box piece filling its whole picture.
void drawBox(Canvas& canvas, Rng& rng, Material material, bool opaque)
{
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    // Thin pieces get a single plank or a slightly smaller stone course. At 10 wide and upright,
    // stoneBlocks then lays one column of slabs.
    const bool thin = std::min(w, h) <= 10;
    if (opaque)
    {
        // JPEG pieces: the corners outside the rounded outline are outline-dark, never black.
        setColor(cr, mix(Palette::outline, swatchOf(material).shadow, 0.5));
        // Painted before the piece, so it shows only where the rounded outline leaves the corners
        // bare. An opaque iron plate covers it completely.
        cairo_paint(cr);
    }
    switch (material)
    {
    case Material::Wood:
        Materials::woodBoard(cr, rng, 0, 0, w, h, Palette::wood, thin ? 1 : 2, true);
        break;
    case Material::Stone:
        Materials::stoneBlocks(cr, rng, 0, 0, w, h, Palette::stone, thin ? 10.0 : 11.0);
        break;
    case Material::Metal:
        Materials::ironPlate(cr, rng, 0, 0, w, h, Palette::metal, opaque);
        break;
    case Material::Diamond:
        Materials::crystalBar(cr, rng, 0, 0, w, h, Palette::diamond);
        break;
    }
}

// Moves every corner of a convex outline towards its centre by d, so a stroke of width 2d stays
// inside the picture.
std::vector<Point> inset(const std::vector<Point>& points, double d)
{
    // The centre is the average of the corners, not the centre of area. An empty list skips both
    // loops and returns empty, so the division never meets a size of 0.
    Point c{0, 0};
    for (const Point& p : points)
    {
        c.x += p.x / points.size();
        c.y += p.y / points.size();
    }
    std::vector<Point> out;
    for (const Point& p : points)
    {
        const double dx = p.x - c.x, dy = p.y - c.y, len = std::hypot(dx, dy);
        // A corner moves 1.6 d along its ray because the edges move in by less than the corners
        // do: in a square by about 1.13 d. With d = 0.75 a corner 30 from the centre moves 1.2, so
        // k is 0.96. Corners no further than d from the centre stay put.
        const double k = len > d ? (len - d * 1.6) / len : 1;
        out.push_back({c.x + dx * k, c.y + dy * k});
    }
    return out;
}

// Body polygons in picture coordinates (body centre at the picture centre).
std::vector<Point> toPicture(const std::vector<Point>& body, double cx, double cy)
{
    // Only a shift, as body y already points down: with centre (8, 28) the stake's tip (0, -28)
    // lands at (8, 0).
    std::vector<Point> out;
    for (const Point& p : body)
        out.push_back({p.x + cx, p.y + cy});
    return out;
}

// The shape is used twice: as a clip for the wood, tip and rope, then again, unclipped, for the
// edges. The numbers assume a picture 16 wide and 56 high.
void drawWoodStake(Canvas& canvas, Rng& rng)
{
    cairo_t* cr = canvas.cr();
    const auto shape = inset(toPicture({{8, 28}, {5, -13}, {0, -28}, {-5, -13}, {-8, 28}}, 8, 28), 0.75);
    cairo_new_path(cr);
    polygonPath(cr, shape);
    fillBase(cr, Palette::wood, 0.08);
    cairo_save(cr);
    cairo_clip(cr);
    grain(cr, rng, 0, 10, 16, 46, Palette::wood.detail, 0.55, 5, false);
    // The sharpened point shows pale cut wood.
    cairo_new_path(cr);
    // Larger than the tip itself and reaching above the picture; the clip cuts it to the stake's
    // slanted sides. It comes after the grain, which it tints.
    polygonPath(cr, {{0, 15}, {16, 15}, {16, 13}, {8, -2}, {0, 13}});
    setColor(cr, rgbHex(0xE0B47C), 0.75);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i)
    {
        cairo_new_path(cr);
        // Three cut marks start at x 5.4, 8 and 10.6 and meet at (8, 2), following the taper.
        cairo_move_to(cr, 8 + (i - 1) * 2.6, 14);
        cairo_line_to(cr, 8, 2);
        setColor(cr, Palette::wood.detail, 0.45);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    // Rope lashing.
    for (int i = 0; i < 3; ++i)
    {
        const double y = 38 + i * 2.2;
        cairo_new_path(cr);
        cairo_move_to(cr, 0, y + 1);
        cairo_line_to(cr, 16, y - 0.6);
        setColor(cr, rgbHex(0xC9AE77));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_move_to(cr, 0, y + 1.8);
        cairo_line_to(cr, 16, y + 0.2);
        setColor(cr, rgbHex(0x8C6A3A), 0.8);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    // The clip used up the path, so it is built again. It comes after the restore, or the outline
    // would lose its outer half.
    polygonPath(cr, shape);
    lightBand(cr, Palette::wood.highlight, 1.6, 0.8, true);
    lightBand(cr, Palette::wood.shadow, 2.0, 0.85, false);
    strokeOutline(cr);
    cairo_new_path(cr);
}

// Borrows the stone painter for the inside and draws its own edges, since stoneBlocks knows only
// rectangles and the merlon's top corners are cut.
void drawStoneMerlon(Canvas& canvas, Rng& rng)
{
    cairo_t* cr = canvas.cr();
    const auto shape =
        inset(toPicture({{8, 23}, {8, -14}, {6, -23}, {-6, -23}, {-8, -14}, {-8, 23}}, 8, 23), 0.75);
    cairo_save(cr);
    cairo_new_path(cr);
    polygonPath(cr, shape);
    cairo_clip(cr);
    // One unit wider than the picture on each side: stoneBlocks insets its outline by 0.75, so its
    // side edges fall at -0.25 and 16.25, outside the clip. At 18 across and course 9.5 it stacks
    // 5 courses, alternately whole and split.
    Materials::stoneBlocks(cr, rng, -1, 0, 18, 46, Palette::stone, 9.5);
    cairo_restore(cr);
    cairo_new_path(cr);
    polygonPath(cr, shape);
    lightBand(cr, Palette::stone.highlight, 1.4, 0.7, true);
    lightBand(cr, Palette::stone.shadow, 1.6, 0.7, false);
    strokeOutline(cr);
    cairo_new_path(cr);
}

void drawCrystalSpike(Canvas& canvas, Rng& rng)
{
    cairo_t* cr = canvas.cr();
    const auto shape = inset(toPicture({{8, 28}, {0, -28}, {-8, 28}}, 8, 28), 0.75);
    cairo_new_path(cr);
    polygonPath(cr, shape);
    // crystalShape takes the current path as its outline and leaves the path empty. The facets fan
    // out from (8, 38), below the middle, where the spike is wider.
    Materials::crystalShape(cr, rng, Palette::diamond, 8, 38, 7);
    // Comes after the crystal, whose facets and edges would otherwise paint over it.
    Materials::twinkle(cr, 6, 22, 3.2, 0.9);
}

// Painted back to front: pole and pennant, cone, slabs, eave, edges, then the knob that hides the
// joint at the apex. The coordinates are fixed for a picture 84 wide.
void drawTowerTop(Canvas& canvas, Rng& rng)
{
    cairo_t* cr = canvas.cr();
    // Texture centre = body centre + (0, -17): body (x, y) is picture (x + 42, y + 58).
    const auto roof = inset(toPicture({{41.569, 24}, {0, -48}, {-41.569, 24}}, 42, 58), 0.75);
    // A stone piece like every other: the stone palette, its mortar between the slabs.
    const Swatch slate = Palette::stone;
    // Finial and pennant above the apex.
    cairo_new_path(cr);
    // The roof's apex is at -48 + 58 = 10, or about 11.2 after the inset. The pole runs down to
    // 12, so the roof painted later hides its foot and no gap shows.
    cairo_move_to(cr, 42, 12);
    cairo_line_to(cr, 42, 1.2);
    setColor(cr, Palette::outline, 0.9);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 42.6, 1.2);
    // The pennant's two wavy edges end in tails at x = 55, with a notch cut back to 51 between
    // them.
    cairo_curve_to(cr, 47, 0.5, 50, 3.5, 55, 2.5);
    cairo_line_to(cr, 51, 4.5);
    cairo_line_to(cr, 55, 6.5);
    cairo_curve_to(cr, 50, 7.5, 47, 5.5, 42.6, 6.5);
    cairo_close_path(cr);
    ShadeStyle flag;
    flag.highlightWidth = 1;
    flag.shadowWidth = 1;
    flag.outlineWidth = 1.1;
    shadedFill(cr, Palette::bannerRed, flag);

    cairo_new_path(cr);
    polygonPath(cr, roof);
    // The clip further down uses up the path, so a copy is kept for the edges. It is freed at the
    // end of the roof.
    cairo_path_t* outline = cairo_copy_path(cr);
    // A cone lit from the left: light on the left flank, shadow on the right.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, 0, 84, 0);
    cairo_pattern_add_color_stop_rgb(pattern, 0.0, slate.highlight.r, slate.highlight.g, slate.highlight.b);
    cairo_pattern_add_color_stop_rgb(pattern, 0.35, slate.base.r, slate.base.g, slate.base.b);
    cairo_pattern_add_color_stop_rgb(pattern, 1.0, slate.shadow.r, slate.shadow.g, slate.shadow.b);
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    // Drops only this function's reference; the context holds its own for as long as the pattern
    // is its source.
    cairo_pattern_destroy(pattern);
    cairo_save(cr);
    cairo_clip(cr);
    // Rows of rounded stone slabs, each row offset by half a slab.
    for (int row = 0; row < 12; ++row)
    {
        // Slabs are 3.2 + 2.6 = 5.8 high and the rows 5.6 apart, so each row covers the lower rim
        // of the one above. Painting from top to bottom is what makes them overlap this way.
        const double y = 14 + row * 5.6;
        // The cone widens by 41.569 over 72 rows from the apex at 10. At y = 46 that is 20.8, plus
        // 2 to overshoot the edge.
        const double half = (y - 10) * 41.569 / 72 + 2; // half width of the cone at this row
        const double sw = 5.2;
        const double off = (row % 2) * sw / 2;
        // Starts a whole slab further left, so the half-slab shift of odd rows leaves no hole
        // there. The clip trims both ends.
        for (double x = 42 - half - sw + off; x < 42 + half + sw; x += sw)
        {
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 3.2);
            // Going from M_PI down to 0 passes through M_PI / 2, which is downward as y grows
            // down, so the slab gets a round lower edge.
            cairo_arc_negative(cr, x + sw / 2, y + 3.2, sw / 2, M_PI, 0);
            cairo_line_to(cr, x + sw, y);
            // Runs from about -1 at the left edge to 1 at the right. At x = 21 it is -0.5, which
            // mixes 35% towards the highlight.
            const double shade = (x - 42) / 42;
            const Rgb c = shade < 0 ? mix(slate.base, slate.highlight, -shade * 0.7)
                                    : mix(slate.base, slate.shadow, shade * 0.8);
            // A random tint keeps the slabs from looking alike, and the 0.55 alpha lets the cone's
            // gradient show through.
            setColor(cr, mix(c, rng.uniform() < 0.5 ? slate.highlight : slate.shadow, 0.1 * rng.uniform()),
                     0.55);
            cairo_fill_preserve(cr);
            setColor(cr, slate.detail, 0.7);
            cairo_set_line_width(cr, 0.7);
            cairo_stroke(cr);
        }
    }
    // Stone eave band along the bottom.
    cairo_new_path(cr);
    // Still inside the roof's clip, so the band's ends follow the slope. It ends at 82, the roof's
    // lower edge before the inset.
    cairo_rectangle(cr, 0, 77, 84, 5);
    setColor(cr, Palette::stone.base);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 77.4);
    cairo_line_to(cr, 84, 77.4);
    setColor(cr, Palette::stone.shadow);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, outline);
    // Only a highlight band: the gradient and the slab colours already darken the right flank.
    lightBand(cr, slate.highlight, 1.5, 0.6, true);
    strokeOutline(cr);
    cairo_new_path(cr);
    cairo_path_destroy(outline);
    // Gold knob at the apex.
    cairo_arc(cr, 42, 9.5, 2.4, 0, 2 * M_PI);
    ShadeStyle knob;
    knob.highlightWidth = 1;
    knob.shadowWidth = 1;
    knob.outlineWidth = 1.0;
    // Painted last, so the knob covers the apex, the foot of the pole and the outline there.
    shadedFill(cr, Palette::gilt, knob);
}

// ---- characters ----

enum class Who
{
    King,
    Queen,
    Princess,
    Soldier,
    Knight
};

constexpr double kDeadDesaturation = 0.4;
constexpr double kDeadDimming = 0.12;
constexpr double kDeadEyeHalfSize = 1.5; // crosses 3 px across
constexpr double kDeadLean = 0.07;       // leftward slump per row above the feet
constexpr double kDeadHeadRoll = 0.5;    // radians, onto the right shoulder

// What every body part painter needs. Parts are placed in a body box 24 wide and 66 high: x is
// used as it stands, rows go through y(), and colours go through c() or s(), so the same code
// draws the living and the dead. A colour set without them, such as the eyes, is not faded. The
// cairo context is borrowed.
struct Figure
{
    cairo_t* cr;
    bool dead;
    double top; // body box top in the picture

    // The dead are drained of colour: desaturated and a little dimmed.
    Rgb c(const Rgb& rgb) const
    {
        // The colour is greyed first and then darkened; a living figure gets it back unchanged.
        return dead ? darken(desaturate(rgb, kDeadDesaturation), kDeadDimming) : rgb;
    }
    Swatch s(const Swatch& sw) const
    {
        if (!dead)
            return sw;
        const Swatch grey = desaturate(sw, kDeadDesaturation);
        // All four tones are faded alike, so the shading keeps its contrast pattern. The list has
        // to follow the order of Swatch's members.
        return {darken(grey.base, kDeadDimming), darken(grey.highlight, kDeadDimming),
                darken(grey.shadow, kDeadDimming), darken(grey.detail, kDeadDimming)};
    }
    // Builds the shades from one colour and then fades them, so callers must not fade the result
    // again.
    Swatch s(uint32_t hex) const { return s(swatchFrom(rgbHex(hex), 0.32, 0.35)); }
    // Turns a row of the body box into a picture row: in a picture 80 high top is 14, so row 21
    // becomes 35.
    double y(double v) const { return top + v; }

    // Shades the path the caller has just built. It does not fade anything, so the swatch has to
    // come through s() already.
    void fill(const Swatch& sw, double outline = 1.2) const
    {
        ShadeStyle st;
        st.highlightWidth = 1.3;
        st.shadowWidth = 1.6;
        st.outlineWidth = outline;
        st.gradient = 0.05;
        shadedFill(cr, sw, st);
    }
};

const Rgb skin = rgbHex(0xF2C49B);

// Not faded, unlike Figure::s(hex), because it feeds drawRobe and drawArms, which call s()
// themselves. A faded swatch passed to them would be faded twice.
Swatch sw(uint32_t hex)
{
    return swatchFrom(rgbHex(hex), 0.32, 0.35);
}

// The shoulders stay at row 32.5 and only the hem moves with hemY, so two robes of different
// length can be layered with matching shoulders.
void drawRobe(const Figure& f, const Swatch& robe, double hemY = 63)
{
    cairo_t* cr = f.cr;
    cairo_new_path(cr);
    cairo_move_to(cr, 3.4, f.y(hemY));
    cairo_curve_to(cr, 4.2, f.y(50), 4.6, f.y(40), 6.0, f.y(32.5));
    cairo_curve_to(cr, 9, f.y(30), 15, f.y(30), 18.0, f.y(32.5));
    cairo_curve_to(cr, 19.4, f.y(40), 19.8, f.y(50), 20.6, f.y(hemY));
    // The control points lie 1.6 below the hem, which makes it sag by 1.2 in the middle.
    cairo_curve_to(cr, 15, f.y(hemY + 1.6), 9, f.y(hemY + 1.6), 3.4, f.y(hemY));
    cairo_close_path(cr);
    f.fill(f.s(robe));
}

// Called before the robe, whose hem then covers the tops of the shoes. The soles end at row 65.6,
// just inside the 66-row box.
void drawFeet(const Figure& f, uint32_t colour)
{
    for (const double x : {8.2, 15.8})
    {
        cairo_new_path(f.cr);
        ellipsePath(f.cr, x, f.y(63.6), 3.4, 2.0);
        f.fill(f.s(colour), 1.0);
    }
}

// Side 1 is the arm on the right of the picture, and the only one that can be raised. Each hand
// comes after its sleeve and covers the end of it.
void drawArms(const Figure& f, const Swatch& sleeve, bool rightHandUp = false)
{
    cairo_t* cr = f.cr;
    for (int side = 0; side < 2; ++side)
    {
        const double x = side ? 19.6 : 4.4;
        const bool up = side == 1 && rightHandUp;
        cairo_new_path(cr);
        if (up)
            ellipsePath(cr, x, f.y(39), 2.4, 5.2);
        else
            ellipsePath(cr, x, f.y(41), 2.5, 7.2);
        f.fill(f.s(sleeve), 1.0);
        cairo_new_path(cr);
        // The raised hand at row 44 matches the row where drawCharacter paints the soldier's grip
        // over the spear.
        cairo_arc(cr, x + (side ? 0.2 : -0.2), up ? f.y(44) : f.y(48.5), 2.1, 0, 2 * M_PI);
        f.fill(f.s(swatchFrom(skin, 0.3, 0.3)), 1.0);
    }
}

// Head at (12, 21) of the body box, radius 8.2.
void drawHead(const Figure& f, bool beard = false)
{
    cairo_t* cr = f.cr;
    const double cx = 12, cy = f.y(21), r = 8.2;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    f.fill(f.s(swatchFrom(skin, 0.3, 0.3)));
    // Cheeks; the dead have none.
    for (const double x : {8.0, 16.0})
    {
        // Leaves the loop on its first turn, so neither cheek is painted.
        if (f.dead)
            break;
        cairo_new_path(cr);
        cairo_arc(cr, x, cy + 2.6, 1.6, 0, 2 * M_PI);
        setColor(cr, f.c(rgbHex(0xE98A7E)), 0.55);
        cairo_fill(cr);
    }
    // Eyes: dots with a glint, or crosses when dead.
    for (const double x : {9.2, 14.8})
    {
        cairo_new_path(cr);
        if (f.dead)
        {
            const double e = kDeadEyeHalfSize;
            // Two separate lines in one path, stroked together. With a half size of 1.5 each cross
            // is 3 across.
            cairo_move_to(cr, x - e, cy - e);
            cairo_line_to(cr, x + e, cy + e);
            cairo_move_to(cr, x + e, cy - e);
            cairo_line_to(cr, x - e, cy + e);
            setColor(cr, Palette::outline);
            cairo_set_line_width(cr, 1.2);
            // The round cap stays set after this function returns, until drawCharacter restores
            // the state it saved before the head.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
        else
        {
            cairo_arc(cr, x, cy + 0.2, 1.25, 0, 2 * M_PI);
            setColor(cr, rgbHex(0x2B1D12));
            cairo_fill(cr);
            // The fill before this emptied the path, so the glint is a shape of its own. It sits
            // up and left, towards the light.
            cairo_arc(cr, x - 0.4, cy - 0.3, 0.45, 0, 2 * M_PI);
            setColor(cr, {1, 1, 1}, 0.9);
            cairo_fill(cr);
        }
    }
    // Comes between eyes and mouth on purpose: the beard's upper edge dips to about 4.3 below the
    // head's centre, right where the mouth is, and would cover it if painted later.
    if (beard)
    {
        cairo_new_path(cr);
        cairo_move_to(cr, 5.0, cy + 1.5);
        cairo_curve_to(cr, 6.5, cy + 9, 9.5, cy + 12, 12, cy + 12.5);
        cairo_curve_to(cr, 14.5, cy + 12, 17.5, cy + 9, 19.0, cy + 1.5);
        cairo_curve_to(cr, 16, cy + 5.2, 8, cy + 5.2, 5.0, cy + 1.5);
        cairo_close_path(cr);
        f.fill(f.s(0xEDE8E0), 1.0);
    }
    // Mouth: a smile, or a little open "o" when dead.
    cairo_new_path(cr);
    if (f.dead)
    {
        ellipsePath(cr, 12, cy + 4.4, 1.3, 1.0);
        setColor(cr, rgbHex(0x5A1812), 0.9);
        cairo_fill(cr);
    }
    else
    {
        // From 45 to 135 degrees with y growing down is the bottom of the circle, which makes a
        // smile.
        cairo_arc(cr, 12, cy + 2.6, 2.2, 0.25 * M_PI, 0.75 * M_PI);
        setColor(cr, rgbHex(0x7A3A26), 0.9);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

// The outline goes up to the left tip, then down to a valley and up to a tip once per point, so
// there is one tip more than points. With 3 points the tips are at x 4.8, 9.7, 14.3 and 19.2.
// Points has to be at least 1, since the gem positions divide by it.
void drawCrown(const Figure& f, double bandY, double height, int points, bool gems)
{
    cairo_t* cr = f.cr;
    cairo_new_path(cr);
    const double x0 = 5.2, x1 = 18.8;
    cairo_move_to(cr, x0, f.y(bandY + 3.6));
    cairo_line_to(cr, x0 - 0.4, f.y(bandY - height));
    for (int i = 0; i < points; ++i)
    {
        const double a = x0 + (x1 - x0) * (i + 0.5) / points;
        const double b = x0 + (x1 - x0) * (i + 1.0) / points;
        // Valleys stop at 35% of the height: with bandY 12.5 and height 7, tips are at row 5.5 and
        // valleys at 10.05.
        cairo_line_to(cr, a, f.y(bandY - height * 0.35));
        cairo_line_to(cr, b + (i == points - 1 ? 0.4 : 0), f.y(bandY - height));
    }
    cairo_line_to(cr, x1, f.y(bandY + 3.6));
    cairo_close_path(cr);
    f.fill(f.s(Palette::gilt), 1.1);
    if (gems)
        for (int i = 0; i < points + 1; ++i)
        {
            cairo_new_path(cr);
            // One gem per tip, hence points + 1 of them, red and blue by turns.
            cairo_arc(cr, x0 + (x1 - x0) * i / points, f.y(bandY - height) + 0.2, 1.1, 0, 2 * M_PI);
            setColor(cr, f.c(i % 2 ? rgbHex(0x3F7FD0) : rgbHex(0xD0343A)));
            cairo_fill(cr);
        }
    cairo_new_path(cr);
    cairo_arc(cr, 12, f.y(bandY + 1.6), 1.2, 0, 2 * M_PI);
    setColor(cr, f.c(rgbHex(0xD0343A)));
    cairo_fill(cr);
}

void drawErmine(const Figure& f, double y0, double y1, double xInset)
{
    cairo_t* cr = f.cr;
    cairo_new_path(cr);
    // The inset is taken off both sides of the 24-wide body box: 3.6 leaves a strip 16.8 wide.
    roundedRectPath(cr, xInset, f.y(y0), 24 - 2 * xInset, y1 - y0, 1.5);
    f.fill(f.s(0xF4F0E8), 1.0);
    // The flecks keep clear of the strip's right end. With an inset of 3.6 they stand at 5.8, 9.4,
    // 13.0 and 16.6.
    for (double x = xInset + 2.2; x < 24 - xInset - 1; x += 3.6)
    {
        cairo_new_path(cr);
        cairo_move_to(cr, x, f.y((y0 + y1) / 2 - 0.9));
        cairo_line_to(cr, x, f.y((y0 + y1) / 2 + 0.9));
        setColor(cr, rgbHex(0x2B1D12), 0.9);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
}

// Paints back to front: hair behind the head, body, head with headgear, then the soldier's spear.
// For the dead, one transform slumps the whole figure and a second one, inside it, rolls the head;
// the painters themselves know nothing of either.
void drawCharacter(Canvas& canvas, Rng& rng, Who who, bool dead)
{
    (void)rng;
    cairo_t* cr = canvas.cr();
    // All figures share this box at the bottom; the rows above it are room for hats, plumes and
    // the spear.
    const double top = canvas.height() - 66; // the body box is the bottom 66 rows
    Figure f{cr, dead, top};
    const double feetY = top + 66;

    // Dead: the body sags and slumps sideways from the feet, and the head rolls onto a shoulder.
    cairo_save(cr);
    if (dead)
    {
        // Moves the origin to the feet and, further down, back again, so the feet stay in place
        // while everything above them shifts.
        cairo_translate(cr, 12, feetY);
        cairo_matrix_t slump;
        // Gives x + 0.07 y and 0.86 y, measured from the feet. The head's centre, 45 rows up,
        // moves 3.15 to the left and sinks to 38.7.
        cairo_matrix_init(&slump, 1, 0, kDeadLean, 0.86, 0, 0);
        cairo_transform(cr, &slump);
        cairo_translate(cr, -12, -feetY);
    }

    // Behind the body: hair, veil.
    if (who == Who::Queen)
    {
        cairo_new_path(cr);
        // Wider than the head's radius of 8.2, so a rim of hair stays visible once the head is
        // painted over it.
        ellipsePath(cr, 12, f.y(25), 9.6, 10.5);
        f.fill(f.s(0x7A4A26), 1.1);
    }
    if (who == Who::Princess)
    {
        cairo_new_path(cr);
        ellipsePath(cr, 12, f.y(24), 9.4, 9.5);
        f.fill(f.s(0xE7C15A), 1.1);
    }

    // Within each case the order is the layering: feet under the robe, trimmings on the robe, arms
    // over both.
    switch (who)
    {
    case Who::King:
        drawFeet(f, 0x5A3A22);
        drawRobe(f, Palette::bannerRed);
        drawErmine(f, 57.5, 62.5, 3.6);
        drawArms(f, Palette::bannerRed);
        cairo_new_path(cr);
        // The fur collar comes after the arms so that it lies across the shoulders.
        ellipsePath(cr, 12, f.y(31.5), 7.8, 2.6);
        f.fill(f.s(0xF4F0E8), 1.0);
        break;
    case Who::Queen:
        drawFeet(f, 0x2E3E6A);
        drawRobe(f, sw(0x3F64B0), 63.5);
        cairo_new_path(cr);
        cairo_move_to(cr, 12, f.y(33));
        cairo_line_to(cr, 12, f.y(62));
        setColor(cr, f.c(Palette::gilt.base));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        drawArms(f, sw(0x3F64B0));
        break;
    case Who::Princess:
        drawFeet(f, 0xB0507A);
        drawRobe(f, sw(0xE98BB4), 63.5);
        for (const double y : {50.0, 56.0})
        {
            cairo_new_path(cr);
            cairo_move_to(cr, 4.4, f.y(y));
            // Each curve begins where the last one ended. Control points 1.8 lower make every
            // scallop sag by 1.35.
            for (double x = 4.4; x <= 19.6; x += 2.5)
                cairo_curve_to(cr, x + 0.6, f.y(y + 1.8), x + 1.9, f.y(y + 1.8), x + 2.5, f.y(y));
            setColor(cr, f.c(rgbHex(0xF8C8DC)));
            cairo_set_line_width(cr, 1.1);
            cairo_stroke(cr);
        }
        drawArms(f, sw(0xE98BB4));
        break;
    case Who::Soldier:
        drawFeet(f, 0x4A3522);
        // Hose, tunic and a tabard with a gold stripe.
        drawRobe(f, sw(0x8C9298), 63);
        // The tunic's hem at row 54 leaves nine rows of the grey robe showing below it, which
        // serve as the hose.
        drawRobe(f, sw(0x3D5FA8), 54);
        cairo_new_path(cr);
        cairo_rectangle(cr, 10.6, f.y(32), 2.8, 22);
        setColor(cr, f.c(Palette::gilt.base));
        cairo_fill(cr);
        cairo_new_path(cr);
        // The belt is painted after the stripe, so it crosses over it.
        cairo_rectangle(cr, 5, f.y(45), 14, 2.2);
        setColor(cr, f.c(rgbHex(0x5A3A22)));
        cairo_fill(cr);
        // Raises the right arm to where the spear is painted later.
        drawArms(f, sw(0x8C9298), true);
        break;
    case Who::Knight:
        drawFeet(f, 0x4A545C);
        drawRobe(f, Palette::metal, 63);
        // Tabard over the plate.
        cairo_new_path(cr);
        // Narrower than the robe, so plate stays visible on both sides of it.
        polygonPath(cr, {{7.5, f.y(33)}, {16.5, f.y(33)}, {17.5, f.y(56)}, {12, f.y(58)}, {6.5, f.y(56)}});
        f.fill(f.s(Palette::bannerRed), 1.0);
        cairo_new_path(cr);
        polygonPath(cr, {{12, f.y(38)}, {14.6, f.y(43)}, {12, f.y(48)}, {9.4, f.y(43)}});
        setColor(cr, f.c(Palette::gilt.highlight));
        cairo_fill(cr);
        drawArms(f, Palette::metal);
        break;
    }

    // Head and headgear; a dead head rolls to the side and drops.
    cairo_save(cr);
    if (dead)
    {
        // Turns about the neck at row 30, after a shift of 0.5 right and 3.5 down. A positive
        // angle is clockwise here, so the head's centre (12, 21) goes to about (15.1, 25.4) before
        // the slump.
        cairo_translate(cr, 12, f.y(30));
        cairo_rotate(cr, kDeadHeadRoll);
        cairo_translate(cr, -12 + 0.5, -f.y(30) + 3.5);
    }
    switch (who)
    {
    case Who::King:
        drawHead(f, true);
        drawCrown(f, 12.5, 7, 3, true);
        break;
    case Who::Queen:
        drawHead(f);
        // Fringe of hair.
        cairo_new_path(cr);
        // From 189 to 351 degrees runs over the top of the head along its own edge; the curve back
        // forms the hairline above the eyes.
        cairo_arc(cr, 12, f.y(21), 8.2, M_PI * 1.05, M_PI * 1.95);
        cairo_curve_to(cr, 16, f.y(17), 8, f.y(17), 4.0, f.y(19.5));
        cairo_close_path(cr);
        f.fill(f.s(0x7A4A26), 1.0);
        drawCrown(f, 11, 10.5, 4, true);
        break;
    case Who::Princess: {
        drawHead(f);
        cairo_new_path(cr);
        cairo_arc(cr, 12, f.y(21), 8.2, M_PI * 1.05, M_PI * 1.95);
        cairo_curve_to(cr, 16, f.y(17.5), 8, f.y(17.5), 4.0, f.y(19.5));
        cairo_close_path(cr);
        f.fill(f.s(0xE7C15A), 1.0);
        // Cone hat (hennin) with a veil streaming from its tip.
        const double tipY = std::max(0.8, f.y(-top + 0.8));
        cairo_new_path(cr);
        // The veil comes before the hat, which then covers the end fixed to its tip.
        cairo_move_to(cr, 15.5, tipY);
        cairo_curve_to(cr, 19, f.y(8), 22.5, f.y(20), 22.8, f.y(30));
        cairo_curve_to(cr, 21, f.y(28), 19.5, f.y(20), 17.5, f.y(13));
        cairo_close_path(cr);
        setColor(cr, f.c(rgbHex(0xFFF4FA)), 0.75);
        // Keeps the path so that the thin outline can follow the same shape.
        cairo_fill_preserve(cr);
        strokeOutline(cr, 0.8, 0.5);
        cairo_new_path(cr);
        cairo_move_to(cr, 5.6, f.y(14.5));
        cairo_line_to(cr, 15.5, tipY);
        cairo_line_to(cr, 18.6, f.y(14.5));
        cairo_curve_to(cr, 15, f.y(16), 9, f.y(16), 5.6, f.y(14.5));
        cairo_close_path(cr);
        f.fill(f.s(0xD9609A), 1.1);
        cairo_new_path(cr);
        cairo_move_to(cr, 6, f.y(14.2));
        cairo_curve_to(cr, 9, f.y(15.4), 15, f.y(15.4), 18.2, f.y(14.2));
        setColor(cr, f.c(Palette::gilt.base));
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        break;
    }
    case Who::Soldier: {
        drawHead(f);
        // Kettle helmet: a dome with a wide brim.
        cairo_new_path(cr);
        // The upper half of a circle, closed flat at row 17.8. The brim over rows 16.6 to 19.2
        // hides that straight edge.
        cairo_arc(cr, 12, f.y(17.8), 8.0, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        f.fill(f.s(Palette::metal), 1.1);
        cairo_new_path(cr);
        roundedRectPath(cr, 2.2, f.y(16.6), 19.6, 2.6, 1.2);
        f.fill(f.s(Palette::metal), 1.0);
        Paint::rivet(cr, 12, f.y(11.5), 0.9, Palette::metal.detail);
        break;
    }
    case Who::Knight: {
        // Great helm covering the head, visor slit, plume above.
        cairo_new_path(cr);
        // Just below the helm's top edge at row 11.8, so the helm painted afterwards hides the
        // plume's foot.
        const double plumeBase = f.y(12.5);
        cairo_move_to(cr, 12, plumeBase);
        // The tip is a fixed picture row, not a body row, so the plume grows with the room above
        // the head. The max keeps the control point in the picture: with no spare rows it would be
        // -3.5.
        cairo_curve_to(cr, 9.5, plumeBase - 8, 11, std::max(1.0, plumeBase - 16), 16, 0.8);
        cairo_curve_to(cr, 18.5, plumeBase - 12, 16, plumeBase - 6, 15.5, plumeBase);
        cairo_close_path(cr);
        f.fill(f.s(0xD0343A), 1.1);
        cairo_new_path(cr);
        cairo_move_to(cr, 13, plumeBase);
        cairo_curve_to(cr, 12.4, plumeBase - 7, 13.5, plumeBase - 12, 16, 2.5);
        setColor(cr, f.c(rgbHex(0xF4F0E8)), 0.85);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_new_path(cr);
        // The helm stands in for the whole head, so drawHead is not called and the dead knight's
        // eyes are drawn separately below.
        roundedRectPath(cr, 3.6, f.y(11.8), 16.8, 19.5, 5.5);
        f.fill(f.s(Palette::metal), 1.2);
        cairo_new_path(cr);
        if (f.dead)
        {
            // The visor has sprung open: crossed eyes, light on the dark inside.
            roundedRectPath(cr, 5.4, f.y(17.2), 13.2, 5.6, 1.2);
            // The opening is filled dark first; the light crosses would not stand out on the
            // metal.
            setColor(cr, Palette::outline);
            cairo_fill(cr);
            for (const double x : {9.0, 15.0})
            {
                const double e = kDeadEyeHalfSize, cy = f.y(20);
                cairo_new_path(cr);
                cairo_move_to(cr, x - e, cy - e);
                cairo_line_to(cr, x + e, cy + e);
                cairo_move_to(cr, x + e, cy - e);
                cairo_line_to(cr, x - e, cy + e);
                setColor(cr, rgbHex(0xF4F0E8));
                cairo_set_line_width(cr, 1.1);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            }
        }
        else
        {
            cairo_rectangle(cr, 6, f.y(19.4), 12, 1.8);
            setColor(cr, rgbHex(0x1E2428));
            cairo_fill(cr);
        }
        // Three breathing holes, at rows 23.5, 25.5 and 27.5.
        for (double y = 23.5; y < 29; y += 2)
        {
            cairo_new_path(cr);
            cairo_arc(cr, 15.5, f.y(y), 0.45, 0, 2 * M_PI);
            setColor(cr, rgbHex(0x1E2428), 0.8);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, 12, f.y(12.5));
        // The ridge stops at row 19, just above the closed visor's slit at 19.4.
        cairo_line_to(cr, 12, f.y(19));
        setColor(cr, f.c(Palette::metal.highlight), 0.8);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        break;
    }
    }
    // Ends the head's roll but not the slump, so a dead soldier's spear leans with his body.
    cairo_restore(cr);

    // The soldier's spear, held in the right hand, reaches the top of the picture.
    if (who == Who::Soldier)
    {
        cairo_new_path(cr);
        // Picture rows at the top and feetY at the bottom, so the shaft's length follows the
        // height of the picture.
        cairo_move_to(cr, 20.6, 9);
        cairo_line_to(cr, 20.6, feetY - 1.5);
        setColor(cr, Palette::outline, 0.85);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        cairo_move_to(cr, 20.6, 9);
        cairo_line_to(cr, 20.6, feetY - 1.5);
        setColor(cr, f.c(Palette::wood.base));
        // Half as wide as the dark stroke under it, which leaves an outline of 0.6 on each side.
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_new_path(cr);
        // Painted after the shaft and reaching down to 10.5, so it covers the shaft's end at 9.
        polygonPath(cr, {{20.6, 0.8}, {22.8, 7.5}, {20.6, 10.5}, {18.4, 7.5}});
        f.fill(f.s(Palette::metal), 1.0);
        cairo_new_path(cr);
        // A second hand over the one from drawArms: the shaft has covered that one, and this puts
        // the fingers in front of it.
        cairo_arc(cr, 20.4, f.y(44), 2.1, 0, 2 * M_PI);
        f.fill(f.s(swatchFrom(skin, 0.3, 0.3)), 1.0);
    }
    cairo_restore(cr);
}

} // namespace

// Appends one job per picture, 34 in all: 20 boxes, 4 special shapes and 10 characters. Nothing is
// painted here; each job carries a file name and the function that paints it on a given canvas.
void addPieceJobs(std::vector<ArtJob>& jobs)
{
    struct Box
    {
        const char* name;
        Material material;
        // Set on exactly the .jpg rows of the table. JPEG has no transparency, so a new .jpg row
        // needs it too, or its corners stay unpainted.
        bool opaque;
    };
    static const Box boxes[] = {
        {"wall_wood.png", Material::Wood, false},
        {"wall_stone.png", Material::Stone, false},
        {"wall_metal.jpg", Material::Metal, true},
        {"wall_diamond.png", Material::Diamond, false},
        {"wall_wood_short.png", Material::Wood, false},
        {"wall_stone_short.png", Material::Stone, false},
        {"wall_metal_short.jpg", Material::Metal, true},
        {"wall_diamond_short.png", Material::Diamond, false},
        {"floor_wood.jpg", Material::Wood, true},
        {"floor_stone.png", Material::Stone, false},
        {"floor_metal.jpg", Material::Metal, true},
        {"floor_diamond.png", Material::Diamond, false},
        {"floor_wood_short.png", Material::Wood, false},
        {"floor_stone_short.png", Material::Stone, false},
        {"floor_metal_short.jpg", Material::Metal, true},
        {"floor_diamond_short.png", Material::Diamond, false},
        {"ballast_wood.png", Material::Wood, false},
        {"ballast_stone.png", Material::Stone, false},
        {"ballast_metal.png", Material::Metal, false},
        {"ballast_diamond.png", Material::Diamond, false},
    };
    for (const Box& box : boxes)
    {
        // Copied into locals because the job keeps the function for later; the lambda captures
        // these values and not the loop variable.
        const Material material = box.material;
        const bool opaque = box.opaque;
        jobs.push_back(drawJob(
            box.name, [material, opaque](Canvas& c, Rng& rng) { drawBox(c, rng, material, opaque); }));
    }
    // These four use fixed coordinates instead of reading the canvas size, so a change of picture
    // size has to be made in the painter too. The stake and the spike are 16 by 56, the merlon 16
    // by 46.
    jobs.push_back(drawJob("towerTop.png", drawTowerTop));
    jobs.push_back(drawJob("rampart_wood.png", drawWoodStake));
    jobs.push_back(drawJob("rampart_stone.png", drawStoneMerlon));
    jobs.push_back(drawJob("rampart_diamond.png", drawCrystalSpike));

    struct Character
    {
        const char* alive;
        const char* dead;
        Who who;
    };
    // One row gives two pictures of the same figure, so a new character needs a Who value and a
    // case in both switches of drawCharacter.
    static const Character characters[] = {
        {"characters_king.png", "character_kingDead.png", Who::King},
        {"characters_queen.png", "character_queenDead.png", Who::Queen},
        {"characters_princess.png", "character_princessDead.png", Who::Princess},
        {"characters_soldier.png", "character_soldierDead.png", Who::Soldier},
        {"characters_knight.png", "character_knightDead.png", Who::Knight},
    };
    for (const Character& ch : characters)
    {
        const Who who = ch.who;
        jobs.push_back(drawJob(ch.alive, [who](Canvas& c, Rng& rng) { drawCharacter(c, rng, who, false); }));
        jobs.push_back(drawJob(ch.dead, [who](Canvas& c, Rng& rng) { drawCharacter(c, rng, who, true); }));
    }
}

} // namespace Bake
