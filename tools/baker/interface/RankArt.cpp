// Rank screen: the panelled wall and its edge fades, the card pieces, laid out by Layout::Rank.
#include "interface/ArtCatalogue.h"
#include "interface/Letters.h"
#include "interface/Parts.h"
#include "interface/WordTable.h"
#include "table/Layout.h"

#include <algorithm>
#include <cmath>

namespace Bake
{
namespace Ui
{

using namespace Paint;
namespace R = Layout::Rank;

namespace
{

const double screenW = Layout::screen.width, screenH = Layout::screen.height;
const Swatch velvet = swatchFrom(rgbHex(0x24335A), 0.3, 0.35);

// The wall in screen coordinates, wide enough for the faders beyond the screen edges. It is
// drawn from its own generator, so the wall and the faders show the very same planks.
void wall(cairo_t* cr)
{
    // The seed is fixed and the planks below are drawn in the same order for each caller, so the
    // random grain comes out alike in the background and in both faders. A plank skipped because
    // it falls outside a canvas would shift the grain of those after it.
    Rng rng("ranks wall");
    // The wall runs 8 pixels past the outer edge of the faders, so their pictures are covered
    // right up to the rim.
    const double half = R::faderOuterEdge + 8;
    const double plank = 64;
    for (double x = -half; x < half; x += plank)
    {
        // The origin is the centre of the screen. Planks overrun its top and bottom by 4 pixels,
        // so no plank end shows.
        cairo_rectangle(cr, x, -screenH / 2 - 4, plank, screenH + 8);
        Parts::wood(cr, rng, Faces::darkWood, true, 1.4);
    }
    // Rails under the header and behind the description bar.
    for (double y : {R::headerPos.y, R::descriptionBarPos.y})
    {
        // A rail is 60 pixels high and centred on y. The gilt strips are 6 high and straddle its
        // edges: they cover y - 33 to y - 27 and y + 27 to y + 33.
        cairo_rectangle(cr, -half, y - 30, 2 * half, 60);
        Parts::wood(cr, rng, Palette::wood, false, 1.4);
        for (double edge : {y - 33.0, y + 27.0})
        {
            cairo_rectangle(cr, -half, edge, 2 * half, 6);
            Parts::gilt(cr);
        }
    }
}

void ranksBg(Canvas&, Rng& rng, cairo_t* cr)
{
    wall(cr);
    // A velvet stage behind the card that has snapped to the centre, clear of its neighbours.
    const double margin = std::min(12.0, (R::cardSpacing - (R::achieveHeaderPos.x + R::achieveRow.width / 2.0 -
                                                           R::portraitPos.x + R::portrait.width / 2.0)) / 2 - 2);
    // The margin is half the gap between two neighbouring cards less 2 pixels, and at most 12.
    // With cards 400 wide and 420 apart, the gap is 20 and the margin 8, which leaves 4 pixels
    // between the room taken by one stage and the next.
    const double left = R::portraitPos.x - R::portrait.width / 2.0 - margin;
    const double right = R::achieveHeaderPos.x + R::achieveRow.width / 2.0 + margin;
    const double top = R::portraitPos.y - R::portrait.height / 2.0 - 18;
    const double bottom = R::skinPos.y + R::skinFrame.height / 2.0 + 12;
    // The shadow goes down before the stage, which then hides its middle. The shift of 8 right and
    // 10 down leaves it showing mainly on those two sides.
    Parts::groundShadow(cr, (left + right) / 2 + 8, (top + bottom) / 2 + 10, (right - left) * 0.6,
                        (bottom - top) * 0.6, 0.5);
    roundedRectPath(cr, left, top, right - left, bottom - top, 16);
    Parts::gilt(cr);
    // The velvet is inset by 6, so that much of the gilt underneath stays visible as a frame.
    roundedRectPath(cr, left + 6, top + 6, right - left - 12, bottom - top - 12, 11);
    Parts::cloth(cr, rng, velvet, 1.2);
    Parts::cornerFlourishes(cr, left + 12, top + 12, right - left - 24, bottom - top - 24, 22);
}

void fader(Canvas& canvas, Rng&, cairo_t* cr, bool left)
{
    // The fader's outer edge lies at -+faderOuterEdge: its centre is that plus half its width.
    const double w = canvas.width();
    // With a fader 100 wide and an outer edge at 500, the left centre is -450 and the picture
    // covers -500 to -400. The right one mirrors it.
    const double centre = left ? w / 2 - R::faderOuterEdge : R::faderOuterEdge - w / 2;
    // The wall is painted into a group first, so the fade applies once to the finished picture.
    // Fading plank, rail and gilt one by one would let the lower layers show through the upper
    // ones.
    cairo_push_group(cr);
    cairo_save(cr);
    // This moves the wall's x = centre to the middle of the canvas, so the planks line up with
    // those of the background when the fader lies in its place on the screen.
    cairo_translate(cr, -centre, 0);
    wall(cr);
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    // The gradient runs from the outer edge to the inner one, and the mask uses its alpha alone.
    // For a left fader 100 wide, the wall is opaque at x = -50, has alpha 0.85 at x = -5 and is
    // gone at x = 50.
    cairo_pattern_t* mask = cairo_pattern_create_linear(left ? -w / 2 : w / 2, 0, left ? w / 2 : -w / 2, 0);
    cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(mask, 0.45, 0, 0, 0, 0.85);
    cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
}

void header(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::clothBanner(cr, rng, w, h, Palette::bannerRed);
    // The word table lists this name as a banner, which addWordArt passes over, so the word is
    // lettered here. A missing entry gives blank text instead of a null pointer.
    const WordImage* word = findWordImage("ranks_header.png");
    const char* text = word ? word->text : "";
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, text, w - 150, h - 36, 60);
    Ink ink = Ink::gilt();
    ink.halo = 2;
    Letters::lineCentred(cr, Typeface::GaramondBold, size, text, 0, -2, ink);
}

void descriptionBar(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    // The radius shrinks with the inset, so the ends stay half circles. A bar 40 high gets a gilt
    // shape 38 high with radius 19, and the wood, inset by 4, leaves a rim of 3 pixels.
    roundedRectPath(cr, -w / 2 + 1, -h / 2 + 1, w - 2, h - 2, h / 2 - 1);
    Parts::gilt(cr);
    roundedRectPath(cr, -w / 2 + 4, -h / 2 + 4, w - 8, h - 8, h / 2 - 4);
    Parts::wood(cr, rng, Faces::darkWood, false, 1.0);
    roundedRectPath(cr, -w / 2 + 4, -h / 2 + 4, w - 8, h - 8, h / 2 - 4);
    lightBand(cr, Palette::outline, 4, 0.5, true);
    // Drops any outline still on the context, so it cannot join the next shape.
    cairo_new_path(cr);
}

// Builds a pill whose radius is half its inset height, so shapes of different insets keep an even
// rim between them. At h = 30 and inset 3.5 it is 23 high with radius 11.5. The inset must stay
// below half the height.
void grooveShape(cairo_t* cr, double w, double h, double inset)
{
    roundedRectPath(cr, -w / 2 + inset, -h / 2 + inset, w - 2 * inset, h - 2 * inset, h / 2 - inset);
}

void achievementRow(Canvas& canvas, Rng&, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    grooveShape(cr, w, h, 1);
    Parts::gilt(cr);
    // achievementFill uses the same inset of 3.5. Change both together, or the green will overlap
    // the gilt or leave a gap.
    grooveShape(cr, w, h, 3.5);
    Parts::recess(cr, rgbHex(0x2A1D14), 0.95, 3);
}

void achievementFill(Canvas& canvas, Rng&, cairo_t* cr)
{
    // Fills the row's groove exactly; the game crops it from the left by the progress.
    const double w = canvas.width(), h = canvas.height();
    grooveShape(cr, w, h, 3.5);
    cairo_pattern_t* green = cairo_pattern_create_linear(0, -h / 2, 0, h / 2);
    cairo_pattern_add_color_stop_rgba(green, 0, 0.48, 0.78, 0.36, 0.95);
    cairo_pattern_add_color_stop_rgba(green, 0.5, 0.25, 0.56, 0.2, 0.95);
    cairo_pattern_add_color_stop_rgba(green, 1, 0.15, 0.38, 0.12, 0.95);
    cairo_set_source(cr, green);
    // The path is kept after the fill because the light band below follows the same outline.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(green);
    lightBand(cr, rgbHex(0xD8F5B0), 2, 0.6, true);
    cairo_new_path(cr);
}

void infoIcon(Canvas& canvas, Rng&, cairo_t* cr, bool highlight)
{
    const double r = canvas.width() / 2 - 1.5;
    if (highlight)
        radialGlow(cr, 0, 0, r + 1.5, rgbHex(0xFFF2B0), 0.9, 1.2);
    // The highlighted disc is 1.5 smaller, which leaves room for the glow, and the rim is 3 pixels
    // wide either way. At a width of 40 the radii are 18.5 and 15.5 at rest, 17 and 14 when
    // highlighted.
    cairo_arc(cr, 0, 0, r - (highlight ? 1.5 : 0), 0, 2 * M_PI);
    Parts::gilt(cr);
    cairo_arc(cr, 0, 0, r - (highlight ? 4.5 : 3), 0, 2 * M_PI);
    ShadeStyle face;
    face.outlineWidth = 0.8;
    shadedFill(cr, highlight ? swatchFrom(rgbHex(0xF2C84A), 0.35, 0.3) : Faces::blue, face);
    Ink ink = highlight ? Ink::plain(Palette::outline) : Ink::cream();
    ink.outline = highlight ? 0 : 1.2;
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, "i", r, r * 1.2, 40);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, "i", 0, 0, ink);
}

void checkBox(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    // The width serves for both sides, so the picture has to be square for the box to fill it.
    const double w = canvas.width();
    roundedRectPath(cr, -w / 2 + 1.5, -w / 2 + 1.5, w - 3, w - 3, 5);
    Parts::gilt(cr);
    roundedRectPath(cr, -w / 2 + 4.5, -w / 2 + 4.5, w - 9, w - 9, 3);
    Parts::parchment(cr, rng, 0.4, 0.8);
    roundedRectPath(cr, -w / 2 + 4.5, -w / 2 + 4.5, w - 9, w - 9, 3);
    lightBand(cr, Palette::outline, 2.5, 0.45, true);
    cairo_new_path(cr);
}

void check(Canvas& canvas, Rng&, cairo_t* cr)
{
    Parts::tick(cr, 0, 0, canvas.width() - 4, rgbHex(0x3FAF3A));
}

void skinPreviewBg(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double r = canvas.width() / 2 - 1.5;
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    Parts::gilt(cr);
    cairo_arc(cr, 0, 0, r - 5, 0, 2 * M_PI);
    Parts::parchment(cr, rng, 0.6, 1.0);
    cairo_arc(cr, 0, 0, r - 5, 0, 2 * M_PI);
    lightBand(cr, Palette::outline, 4, 0.4, true);
    cairo_new_path(cr);
}

void rigFrame(Canvas& canvas, Rng&, cairo_t* cr, bool locked)
{
    const double w = canvas.width(), h = canvas.height();
    // A translucent field groups the skin's picture, name, tick and button.
    roundedRectPath(cr, -w / 2 + 5, -h / 2 + 5, w - 10, h - 10, 12);
    setColor(cr, locked ? rgbHex(0x1C1C22) : rgbHex(0x101830), locked ? 0.6 : 0.35);
    cairo_fill(cr);
    // With the even-odd rule the two nested outlines fill as a ring, from inset 1 to inset 7, and
    // the field inside keeps its translucency. The field starts at inset 5, so it reaches under
    // the ring and no gap shows.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundedRectPath(cr, -w / 2 + 1, -h / 2 + 1, w - 2, h - 2, 15);
    roundedRectPath(cr, -w / 2 + 7, -h / 2 + 7, w - 14, h - 14, 10);
    Parts::gilt(cr, locked ? desaturate(Palette::gilt, 0.9) : Palette::gilt);
    // The fill rule stays set on the context, so it is put back before the flourishes and the
    // padlock are drawn.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Parts::cornerFlourishes(cr, -w / 2 + 10, -h / 2 + 10, w - 20, h - 20, 18);
    if (!locked)
        return;
    // Locked: a padlock where the skin's picture goes and a note on how to earn it.
    Parts::padlock(cr, R::skinIconPos.x, R::skinIconPos.y, 64, desaturate(Palette::metal, 0.4));
    Ink ink = Ink::cream();
    ink.outline = 1.5;
    const char* note = "Complete all four achievements of this rank to unlock its skin";
    // The note takes the space between the icon's backing and the right edge, 16 pixels clear of
    // both. With w = 400, the icon at -120 and a backing 100 wide, the text starts at -54, is 238
    // wide and is centred on 65.
    const double textLeft = R::skinIconPos.x + R::skinIconBg.width / 2.0 + 16;
    const double width = w / 2 - 16 - textLeft;
    const double size = Letters::fitBlock(cr, Typeface::GaramondBold, note, width, h - 44, 1.15, 24);
    Letters::block(cr, Typeface::GaramondBold, size, note, width, textLeft + width / 2, 0, 1.15, Align::Centre, ink);
}

void equipButton(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::plate(cr, rng, w - 2, h - 2, Faces::green, false, 11);
    // The label is written here and has no entry in the word table. The fit and the lettering must
    // name the same text.
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, "EQUIP", w - 40, h - 18, 40);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, "EQUIP", 0, -0.5, Ink::gilt());
}

// Adapts a plain drawing function to the catalogue's Painter by taking the cairo context from the
// canvas. The function pointer is captured by value, so the painter can outlive this call.
// Functions with an extra flag are bound by their own lambdas in addRankArt.
Painter with(void (*draw)(Canvas&, Rng&, cairo_t*))
{
    return [draw](Canvas& canvas, Rng& rng) { draw(canvas, rng, canvas.cr()); };
}

} // namespace

void addRankArt(ArtCatalogue& catalogue)
{
    catalogue.add("ranks_bg.png", with(ranksBg));
    catalogue.add("ranks_header.png", with(header));
    catalogue.add("ranks_fade0.png", [](Canvas& c, Rng& r) { fader(c, r, c.cr(), true); });
    catalogue.add("ranks_fade1.png", [](Canvas& c, Rng& r) { fader(c, r, c.cr(), false); });
    catalogue.add("ach_bgbar.png", with(descriptionBar));
    catalogue.add("rank_achbg.png", with(achievementRow));
    catalogue.add("rank_achbg_green.png", with(achievementFill));
    catalogue.add("icon_achiev_info.png", [](Canvas& c, Rng& r) { infoIcon(c, r, c.cr(), false); });
    catalogue.add("icon_info_highlight.png", [](Canvas& c, Rng& r) { infoIcon(c, r, c.cr(), true); });
    catalogue.add("rank_checkbg.png", with(checkBox));
    catalogue.add("rank_check.png", with(check));
    catalogue.add("skinprevbg.png", with(skinPreviewBg));
    catalogue.add("rank_rigoutline.png", [](Canvas& c, Rng& r) { rigFrame(c, r, c.cr(), false); });
    catalogue.add("rank_rigoutline_locked.png", [](Canvas& c, Rng& r) { rigFrame(c, r, c.cr(), true); });
    catalogue.add("but_equip.png", with(equipButton));
}

} // namespace Ui
} // namespace Bake
