// Rank portraits: six chunky busts in arched gilt frames, and their greyed, locked silhouettes.
#include "interface/ArtCatalogue.h"
#include "interface/Parts.h"

#include <cmath>
#include <string>

namespace Bake
{
namespace Ui
{

using namespace Paint;

namespace
{

// Shared by the ears, the head and the neck, so the three match in every unlocked bust.
const Swatch skin = swatchFrom(rgbHex(0xE6B48A), 0.3, 0.3);
// Serves the collars and also the noble's feather, so a change of tint shows in both.
const Swatch ermine = swatchFrom(rgbHex(0xF3EFE6), 0.1, 0.22);

// Draws shapes in full colour, or (locked) as one flat grey silhouette with no features.
struct Brush
{
    cairo_t* cr;
    // Held by reference, so the cloth pieces of one bust draw on the same stream in call order;
    // adding or moving one can change the texture of those after it. A locked bust never touches
    // it.
    Rng& rng;
    // Checked here for colour, and by the bust functions to skip details that would only clutter a
    // silhouette.
    bool locked;

    // Fills the current path and leaves it empty, so the caller can start the next shape with a
    // bare arc or rectangle. When locked, both arguments are ignored.
    void fill(const Swatch& swatch, double outline = 1.6)
    {
        if (locked)
        {
            // Each shape gets this same grey whatever its swatch, so overlapping pieces merge into
            // one figure with only thin outlines between them.
            setColor(cr, rgbHex(0x55565C));
            cairo_fill_preserve(cr);
            strokeOutline(cr, 1.2, 0.35);
            // The fill above keeps the path for the outline, so it has to be dropped here or it
            // would join the next shape.
            cairo_new_path(cr);
            return;
        }
        ShadeStyle style;
        style.outlineWidth = outline;
        style.highlightWidth = 3;
        style.shadowWidth = 3.5;
        shadedFill(cr, swatch, style);
    }
    // Locked, this goes through fill, which ignores the swatch and needs no random numbers;
    // otherwise the woven material is used with the same 1.6 outline as fill's default.
    void cloth(const Swatch& swatch)
    {
        if (locked)
            fill(swatch);
        else
            Parts::cloth(cr, rng, swatch, 1.6);
    }
    void metal(const Swatch& swatch)
    {
        if (locked)
            fill(swatch);
        else
            Parts::gilt(cr, swatch, 1.6);
    }
};

// Backdrop of each rank's portrait.
struct Look
{
    Rgb backTop, backBottom;
};

// Leaves a closed arch path centred on the origin, without painting it. The inset cancels out of
// the arc's centre, which stays at y -30, so arches of different insets are concentric. Inset 9
// gives sides at -91 and 91, a base at 121 and a top at -121.
void arch(cairo_t* cr, double inset)
{
    const double l = -100 + inset, r = 100 - inset, b = 130 - inset, radius = r;
    cairo_new_path(cr);
    cairo_move_to(cr, l, b);
    cairo_line_to(cr, l, -130 + radius + inset);
    // With y growing downward, going from pi to two pi passes over the top, from the left side to
    // the right.
    cairo_arc(cr, 0, -130 + radius + inset, radius, M_PI, 2 * M_PI);
    cairo_line_to(cr, r, b);
    cairo_close_path(cr);
}

// Draws the ears and head, then the features unless locked. Hats, hair and beards must come after
// this call, because the head disc would cover them.
void face(Brush& b)
{
    cairo_t* cr = b.cr;
    for (int side = -1; side <= 1; side += 2)
    {
        // The ears go first: each spans 27 to 43 pixels from the middle, and the head of radius 36
        // then hides the inner part.
        cairo_arc(cr, side * 35, -14, 8, 0, 2 * M_PI);
        b.fill(skin);
    }
    cairo_arc(cr, 0, -18, 36, 0, 2 * M_PI);
    b.fill(skin);
    // A silhouette needs the head and ears for its outline, but no eyes, nose or mouth.
    if (b.locked)
        return;
    for (int side = -1; side <= 1; side += 2)
    {
        radialGlow(cr, side * 19, -2, 10, rgbHex(0xE0766A), 0.45, 1.5);
        cairo_arc(cr, side * 12, -18, 3.4, 0, 2 * M_PI);
        setColor(cr, Palette::outline);
        cairo_fill(cr);
        // The glint is shifted left and up in both eyes rather than mirrored, to agree with light
        // from the upper left.
        cairo_arc(cr, side * 12 - 1, -19.2, 1.1, 0, 2 * M_PI);
        setColor(cr, rgbHex(0xFFFFFF));
        cairo_fill(cr);
        cairo_move_to(cr, side * 6, -27);
        cairo_curve_to(cr, side * 9, -30, side * 15, -30, side * 18, -27);
        setColor(cr, Palette::outline, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, -2, -12);
    cairo_curve_to(cr, -4, -6, 2, -4, 4, -8);
    setColor(cr, skin.shadow, 0.9);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    cairo_move_to(cr, -10, 2);
    cairo_curve_to(cr, -5, 8, 5, 8, 10, 2);
    setColor(cr, Palette::outline, 0.85);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Draws the neck and shoulders that the rest of the bust is layered on, so it comes first in every
// rank.
void body(Brush& b, const Swatch& coat)
{
    cairo_t* cr = b.cr;
    // The neck reaches down to y 36, and the coat drawn next covers its lower end.
    cairo_rectangle(cr, -9, 8, 18, 28);
    b.fill(skin);
    cairo_new_path(cr);
    // The coat runs past the frame opening, to 96 against 91 at the sides and 132 against 121
    // below, so the clip set in portrait cuts it and no hem shows.
    cairo_move_to(cr, -96, 132);
    cairo_curve_to(cr, -94, 70, -70, 44, -30, 34);
    cairo_curve_to(cr, -10, 42, 10, 42, 30, 34);
    cairo_curve_to(cr, 70, 44, 94, 70, 96, 132);
    cairo_close_path(cr);
    b.cloth(coat);
}

// The y argument is a reference height: the collar's middle dips from y + 2 to y + 30 and its tips
// lie at y + 22.
void ermineCollar(Brush& b, double y)
{
    cairo_t* cr = b.cr;
    cairo_new_path(cr);
    cairo_move_to(cr, -74, y + 22);
    cairo_curve_to(cr, -60, y - 4, -30, y - 10, 0, y + 2);
    cairo_curve_to(cr, 30, y - 10, 60, y - 4, 74, y + 22);
    cairo_curve_to(cr, 40, y + 14, 20, y + 26, 0, y + 30);
    cairo_curve_to(cr, -20, y + 26, -40, y + 14, -74, y + 22);
    cairo_close_path(cr);
    b.fill(ermine);
    if (b.locked)
        return;
    for (int i = -3; i <= 3; ++i)
    {
        // Seven tails, 19 pixels apart, rise by 1.5 pixels per step from the middle: the centre
        // one sits at y + 12, the outermost, at x -57 and 57, at y + 7.5.
        const double x = i * 19, yy = y + 12 + std::abs(i) * -1.5;
        polygonPath(cr, {{x - 2, yy - 3}, {x + 2, yy - 3}, {x, yy + 5}});
        setColor(cr, Palette::outline, 0.9);
        cairo_fill(cr);
    }
}

// Hangs a chain whose ends are at height y. It lies wholly within the chest, so a silhouette loses
// nothing by skipping it.
void goldChain(Brush& b, double y)
{
    if (b.locked)
        return;
    cairo_t* cr = b.cr;
    for (int i = 0; i < 13; ++i)
    {
        // t runs from -1 to 1, and 1 - t * t makes the sag: links 0 and 12 sit at x -40 and 40 at
        // height y, link 6 at x 0 and y + 24.
        const double t = (i - 6) / 6.0;
        rivet(cr, t * 40, y + 24 * (1 - t * t), 3, Palette::gilt.base);
    }
    // With radius 10 the medal's top is at y + 26, so it touches the lowest link.
    Parts::medal(cr, b.rng, 0, y + 36, 10, Palette::gilt, false);
}

void peasant(Brush& b)
{
    cairo_t* cr = b.cr;
    body(b, swatchFrom(rgbHex(0x7A5A3A), 0.3, 0.35));
    if (!b.locked)
    {
        // Patches with stitches.
        for (const Point& p : {Point{-48, 86}, Point{40, 100}})
        {
            // The patches lie inside the coat, so they are left out when locked; drawn there,
            // their outlines would show on the grey.
            cairo_rectangle(cr, p.x - 11, p.y - 9, 22, 18);
            b.fill(swatchFrom(rgbHex(0x9C7D52), 0.25, 0.3), 1.2);
        }
        cairo_move_to(cr, -16, 38);
        cairo_line_to(cr, 0, 70);
        cairo_line_to(cr, 16, 38);
        setColor(cr, Palette::outline, 0.7);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    face(b);
    // A floppy cloth cap.
    cairo_new_path(cr);
    // The cap comes after the face so that it covers the top of the head.
    cairo_move_to(cr, -40, -24);
    cairo_curve_to(cr, -44, -64, 30, -72, 40, -30);
    cairo_curve_to(cr, 52, -40, 62, -20, 56, -6);
    cairo_curve_to(cr, 46, -22, 30, -32, -40, -24);
    cairo_close_path(cr);
    b.cloth(swatchFrom(rgbHex(0x8E6B3C), 0.3, 0.35));
}

void farmer(Brush& b)
{
    cairo_t* cr = b.cr;
    body(b, swatchFrom(rgbHex(0xC9B27A), 0.25, 0.35));
    if (!b.locked)
        for (int side = -1; side <= 1; side += 2)
        {
            cairo_move_to(cr, side * 26, 40);
            // The straps end at 132, level with the coat's lower edge, and are cut by the same
            // clip.
            cairo_line_to(cr, side * 34, 132);
            setColor(cr, rgbHex(0x5A3A1E));
            cairo_set_line_width(cr, 9);
            cairo_stroke(cr);
            // The strap leans outward by 8 pixels over its length, which puts its centre near x 29
            // at y 70, under the button.
            rivet(cr, side * 29, 70, 3.5, Palette::metal.highlight);
        }
    face(b);
    if (!b.locked)
    {
        // A wheat stalk in the corner of the mouth.
        cairo_move_to(cr, 8, 4);
        cairo_line_to(cr, 40, -6);
        setColor(cr, rgbHex(0xB08A30));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i)
        {
            ellipsePath(cr, 38 + i * 4, -7 - i * 1.2, 3, 1.6);
            setColor(cr, rgbHex(0xE0B850));
            cairo_fill(cr);
        }
    }
    // Straw hat: wide brim, round crown, red band.
    ellipsePath(cr, 0, -44, 66, 13);
    b.fill(swatchFrom(rgbHex(0xE3C36E), 0.3, 0.35));
    cairo_new_path(cr);
    // The crown's base is on the brim's centre line, so it hides the back of the brim and leaves
    // the front half showing.
    cairo_move_to(cr, -30, -44);
    cairo_curve_to(cr, -32, -90, 32, -90, 30, -44);
    cairo_close_path(cr);
    b.fill(swatchFrom(rgbHex(0xE3C36E), 0.3, 0.35));
    cairo_rectangle(cr, -30, -56, 60, 9);
    b.fill(Palette::bannerRed, 1.2);
}

void merchant(Brush& b)
{
    cairo_t* cr = b.cr;
    body(b, swatchFrom(rgbHex(0x2F6B5E), 0.3, 0.35));
    // Fur collar.
    for (int i = -4; i <= 4; ++i)
    {
        // Nine discs of radius 12 set 16 pixels apart overlap into one roll; each step outward
        // drops 2 pixels, from y 44 to 52 at the ends.
        cairo_arc(cr, i * 16, 44 + std::abs(i) * 2.0, 12, 0, 2 * M_PI);
        b.fill(swatchFrom(rgbHex(0x7A5230), 0.3, 0.35), 1.2);
    }
    goldChain(b, 50);
    face(b);
    if (!b.locked)
    {
        // Curled moustache.
        for (int side = -1; side <= 1; side += 2)
        {
            cairo_move_to(cr, 0, -4);
            cairo_curve_to(cr, side * 10, -10, side * 20, -2, side * 22, -10);
            cairo_curve_to(cr, side * 18, 2, side * 8, 0, 0, -1);
            cairo_close_path(cr);
            b.fill(swatchFrom(rgbHex(0x2A1A10), 0.3, 0.2), 1.0);
        }
    }
    // Chaperon: a padded roll with a cloth crown.
    cairo_new_path(cr);
    cairo_move_to(cr, -30, -58);
    cairo_curve_to(cr, -40, -100, 40, -104, 30, -58);
    cairo_close_path(cr);
    b.cloth(swatchFrom(rgbHex(0x7A2434), 0.3, 0.35));
    // The roll spans y -65 to -35 and is drawn second to cover the crown's flat base at -58.
    ellipsePath(cr, 0, -50, 44, 15);
    b.cloth(swatchFrom(rgbHex(0x8E2B3E), 0.3, 0.35));
}

void knight(Brush& b)
{
    cairo_t* cr = b.cr;
    body(b, Palette::metal);
    // Tabard with a gilt cross.
    cairo_new_path(cr);
    cairo_move_to(cr, -40, 132);
    cairo_line_to(cr, -30, 46);
    cairo_curve_to(cr, -10, 52, 10, 52, 30, 46);
    cairo_line_to(cr, 40, 132);
    cairo_close_path(cr);
    b.cloth(Palette::bannerRed);
    // Both bars go into one path and are filled together, so the cross is shaded as a single piece
    // of metal.
    cairo_rectangle(cr, -6, 60, 12, 60);
    cairo_rectangle(cr, -22, 76, 44, 12);
    b.fill(Palette::gilt, 1.2);
    for (int side = -1; side <= 1; side += 2)
    {
        ellipsePath(cr, side * 66, 62, 30, 22);
        b.metal(Palette::metal);
        if (!b.locked)
            rivet(cr, side * 66, 58, 3, Palette::metal.detail);
    }
    face(b);
    // Helmet around the face, then the plume.
    cairo_new_path(cr);
    // Eight pixels wider than the head and nearly concentric with it. The remaining points trace
    // back up inside the cheeks, leaving the face open between x -30 and 30.
    cairo_arc(cr, 0, -20, 44, M_PI, 2 * M_PI);
    cairo_line_to(cr, 44, 8);
    cairo_line_to(cr, 30, 12);
    cairo_line_to(cr, 30, -30);
    cairo_curve_to(cr, 20, -40, -20, -40, -30, -30);
    cairo_line_to(cr, -30, 12);
    cairo_line_to(cr, -44, 8);
    cairo_close_path(cr);
    b.metal(Palette::metal);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -62);
    cairo_curve_to(cr, 10, -100, 50, -104, 70, -80);
    cairo_curve_to(cr, 46, -88, 24, -80, 10, -58);
    cairo_close_path(cr);
    b.cloth(Palette::bannerRed);
}

void noble(Brush& b)
{
    cairo_t* cr = b.cr;
    body(b, swatchFrom(rgbHex(0x5B3A78), 0.3, 0.35));
    ermineCollar(b, 36);
    goldChain(b, 60);
    face(b);
    if (!b.locked)
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 3; ++i)
            {
                // The curls step 3 pixels outward and 14 down, from (36, -30) to (42, -2), and
                // cover the ears.
                cairo_arc(cr, side * (36 + i * 3), -30 + i * 14, 9, 0, 2 * M_PI);
                b.fill(swatchFrom(rgbHex(0xD8B04A), 0.3, 0.3), 1.2);
            }
    // A tilted beret with a white feather.
    cairo_save(cr);
    cairo_translate(cr, -6, -52);
    cairo_rotate(cr, -0.18);
    ellipsePath(cr, 0, 0, 48, 17);
    // Cairo keeps the path outside the saved state, so the ellipse stays tilted while the cloth is
    // painted in upright coordinates. The negative angle lifts the right side by about 9 pixels.
    cairo_restore(cr);
    b.cloth(swatchFrom(rgbHex(0x6E4590), 0.3, 0.35));
    cairo_new_path(cr);
    cairo_move_to(cr, 20, -60);
    cairo_curve_to(cr, 50, -80, 70, -100, 62, -118);
    cairo_curve_to(cr, 54, -96, 40, -76, 24, -56);
    cairo_close_path(cr);
    b.fill(ermine, 1.2);
}

void king(Brush& b)
{
    cairo_t* cr = b.cr;
    body(b, Palette::bannerRed);
    ermineCollar(b, 34);
    goldChain(b, 56);
    face(b);
    // White beard and hair.
    const Swatch white = swatchFrom(rgbHex(0xE9E6DE), 0.1, 0.25);
    cairo_new_path(cr);
    // The upper edge dips to y 12 in the middle, below the mouth, so the smile drawn by face stays
    // visible. The lower edge hangs over the ermine.
    cairo_move_to(cr, -34, -10);
    cairo_curve_to(cr, -36, 30, -14, 44, 0, 46);
    cairo_curve_to(cr, 14, 44, 36, 30, 34, -10);
    cairo_curve_to(cr, 24, 6, 14, 12, 0, 12);
    cairo_curve_to(cr, -14, 12, -24, 6, -34, -10);
    cairo_close_path(cr);
    b.fill(white, 1.4);
    if (!b.locked)
    {
        cairo_move_to(cr, -12, 4);
        cairo_curve_to(cr, -5, 0, 5, 0, 12, 4);
        setColor(cr, Palette::outline, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    if (b.locked)
    {
        // Parts::crown takes no locked flag and would paint in full colour, so a plain polygon of
        // similar size stands in and goes through fill, which turns it grey.
        polygonPath(cr, {{-34, -48}, {-38, -84}, {-18, -62}, {0, -92}, {18, -62}, {38, -84}, {34, -48}});
        b.fill(Palette::gilt);
    }
    else
        Parts::crown(cr, 0, -66, 72, 44);
}

// Paints from back to front around the origin: gilt arch, backdrop, clipped bust, edge shading,
// padlock. The rank must be 0 to 5, as it indexes looks before the switch is reached.
void portrait(Canvas&, Rng& rng, cairo_t* cr, int rank, bool locked)
{
    // The order must match the cases of the switch below.
    static const Look looks[] = {
        {rgbHex(0xC8D8A8), rgbHex(0x8FAE6A)}, // peasant: fields
        {rgbHex(0xF2DC94), rgbHex(0xC9A24E)}, // farmer: wheat
        {rgbHex(0xB8D4D0), rgbHex(0x6E9A98)}, // merchant: harbour
        {rgbHex(0xB8C4D8), rgbHex(0x6F7C96)}, // knight: steel sky
        {rgbHex(0xD8C4E0), rgbHex(0x8E6AA0)}, // noble: lilac
        {rgbHex(0xE8A890), rgbHex(0x8E2B22)}, // king: velvet
    };
    const Look& look = looks[rank];
    // Frame and backdrop.
    arch(cr, 1);
    Parts::gilt(cr, locked ? desaturate(Palette::gilt, 0.85) : Palette::gilt, 1.8);
    // The gilt call used up the first path. The backdrop covers the middle of the gilt, leaving a
    // rim 8 pixels wide.
    arch(cr, 9);
    // Filling consumes the path, but the same opening is needed again for the clip and for the
    // edge shading. The copy is owned here and destroyed below.
    cairo_path_t* inside = cairo_copy_path(cr);
    cairo_pattern_t* back = cairo_pattern_create_linear(0, -120, 0, 120);
    const Rgb top = locked ? rgbHex(0x9A9A9E) : look.backTop, bottom = locked ? rgbHex(0x6E6E74) : look.backBottom;
    cairo_pattern_add_color_stop_rgb(back, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(back, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, back);
    cairo_fill(cr);
    cairo_pattern_destroy(back);
    // The bust, clipped to the frame's opening.
    cairo_save(cr);
    cairo_append_path(cr, inside);
    cairo_clip(cr);
    radialGlow(cr, -30, -60, 120, rgbHex(0xFFFFFF), locked ? 0.15 : 0.35, 1.5);
    Brush brush{cr, rng, locked};
    switch (rank)
    {
    case 0: peasant(brush); break;
    case 1: farmer(brush); break;
    case 2: merchant(brush); break;
    case 3: knight(brush); break;
    case 4: noble(brush); break;
    default: king(brush); break;
    }
    // Lifts the clip, so the edge line and the padlock are not cut at the opening.
    cairo_restore(cr);
    // Restoring does not clear the path, so anything left by the bust is dropped before the
    // opening is added again.
    cairo_new_path(cr);
    cairo_append_path(cr, inside);
    lightBand(cr, Palette::outline, 5, 0.35, true);
    strokeOutline(cr, 1.5, 0.8);
    cairo_new_path(cr);
    cairo_path_destroy(inside);
    // Comes last so that it lies over both bust and frame.
    if (locked)
        Parts::padlock(cr, 0, 96, 40, desaturate(Palette::metal, 0.5));
}

} // namespace

void addPortraitArt(ArtCatalogue& catalogue)
{
    // Registers two pictures per rank, rankimage0.png and rankimage0_locked.png up to number 5.
    for (int rank = 0; rank < 6; ++rank)
    {
        const std::string base = "rankimage" + std::to_string(rank);
        // The rank is captured by value, so each painter keeps its own number after the loop has
        // moved on.
        catalogue.add(base + ".png", [rank](Canvas& c, Rng& r) { portrait(c, r, c.cr(), rank, false); });
        catalogue.add(base + "_locked.png", [rank](Canvas& c, Rng& r) { portrait(c, r, c.cr(), rank, true); });
    }
}

} // namespace Ui
} // namespace Bake
