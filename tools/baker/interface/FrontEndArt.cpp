// Front end: main menu, credits, the king's letters and the buttons shared by the screens.
#include "interface/ArtCatalogue.h"
#include "interface/Letters.h"
#include "interface/Parts.h"
#include "table/Layout.h"

#include <cmath>
#include <string>
#include <vector>

namespace Bake
{
namespace Ui
{

using namespace Paint;

namespace
{

// Rolling hills: a silhouette from the left edge to the right, filled down to `bottom`.
void hills(cairo_t* cr, Rng& rng, double left, double right, double base, double amplitude, double bottom,
           const Swatch& swatch, double outlineAlpha)
{
    // Six values are drawn from rng per call, so adding or removing a line of hills changes the
    // random shapes drawn after it.
    const double p1 = rng.uniform() * 6.28, p2 = rng.uniform() * 6.28, p3 = rng.uniform() * 6.28;
    const double f1 = rng.range(1.5, 2.5), f2 = rng.range(3.5, 5.5), f3 = rng.range(8, 12);
    const double span = right - left;
    cairo_new_path(cr);
    cairo_move_to(cr, left, bottom);
    // Going on to right + 4 in steps of 4 makes sure that the last point reaches the right edge
    // even when the span is no multiple of 4.
    for (double x = left; x <= right + 4; x += 4)
    {
        const double t = (x - left) / span * 2 * M_PI;
        // The three weights add up to 1, so y stays between base - amplitude and base + amplitude:
        // base 70 and amplitude 40 give 30 to 110. Across the span t goes from 0 to 2 pi, so f1
        // makes 0.75 to 1.25 waves and f3 makes 4 to 6.
        const double y = base - amplitude * (0.55 * std::sin(t * f1 / 2 + p1) + 0.3 * std::sin(t * f2 / 2 + p2) +
                                             0.15 * std::sin(t * f3 / 2 + p3));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, right + 4, bottom);
    cairo_close_path(cr);
    ShadeStyle style;
    style.outlineAlpha = outlineAlpha;
    style.outlineWidth = outlineAlpha > 0 ? 1.5 : 0;
    style.highlightWidth = 3;
    style.shadowWidth = 0;
    style.gradient = 0.08;
    shadedFill(cr, swatch, style);
}

void verticalGradient(cairo_t* cr, double top, double bottom, std::initializer_list<std::pair<double, Rgb>> stops)
{
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, top, 0, bottom);
    for (const auto& stop : stops)
        cairo_pattern_add_color_stop_rgb(sky, stop.first, stop.second.r, stop.second.g, stop.second.b);
    cairo_set_source(cr, sky);
    // Paints the whole canvas, not just top to bottom: beyond the two ends cairo carries on with
    // the first and last colour.
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
}

void trebuchet(cairo_t* cr, Rng& rng, double x, double ground, double s)
{
    // A small wooden siege engine: A-frame, base, arm and counterweight.
    const auto beam = [&](double x0, double y0, double x1, double y1, double width) {
        // The beam is laid out flat from the origin, then turned onto the line between its two
        // ends, with its width split evenly about that line.
        const double a = std::atan2(y1 - y0, x1 - x0), len = std::hypot(x1 - x0, y1 - y0);
        cairo_save(cr);
        cairo_translate(cr, x0, y0);
        cairo_rotate(cr, a);
        roundedRectPath(cr, 0, -width / 2, len, width, width * 0.3);
        cairo_restore(cr);
        // Filled after the restore: the path keeps its turned position, while the fill works in
        // the picture's own space.
        Parts::wood(cr, rng, Palette::wood, false, 1.2);
    };
    const double axleY = ground - 70 * s;
    beam(x - 60 * s, ground - 6 * s, x + 60 * s, ground - 6 * s, 9 * s);
    beam(x - 42 * s, ground - 6 * s, x, axleY, 8 * s);
    beam(x + 42 * s, ground - 6 * s, x, axleY, 8 * s);
    // The arm passes about 3 * s below the axle, its long end up on the left and its short end
    // down on the right, where the counterweight drawn next covers the tip.
    beam(x - 95 * s, axleY - 45 * s, x + 30 * s, axleY + 18 * s, 7 * s);
    roundedRectPath(cr, x + 18 * s, axleY + 12 * s, 26 * s, 30 * s, 3 * s);
    Parts::wood(cr, rng, Faces::darkWood, false, 1.2);
    rivet(cr, x, axleY, 4 * s, Palette::metal.base);
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_arc(cr, x + side * 45 * s, ground - 6 * s, 11 * s, 0, 2 * M_PI);
        Parts::wood(cr, rng, Faces::darkWood, true, 1.2);
        rivet(cr, x + side * 45 * s, ground - 6 * s, 3 * s, Palette::metal.base);
    }
}

void title(cairo_t* cr, const char* text, double cx, double cy, double maxW, double maxH)
{
    Ink ink = Ink::gilt();
    ink.outline = 3;
    ink.halo = 5;
    ink.haloAlpha = 0.5;
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, text, maxW, maxH, 200);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, text, cx, cy, ink);
}

void mainMenuBg(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    const double l = -w / 2, r = w / 2, t = -h / 2, b = h / 2;
    // The scene is built from back to front. The gradient ends at y 120, below the lowest point
    // the far hills' crest can have, 70 + 40 = 110, so the plain colour under it stays hidden.
    verticalGradient(cr, t, 120, {{0, rgbHex(0x3A4D7A)}, {0.45, rgbHex(0xB9A3B5)}, {0.75, rgbHex(0xF2C59A)},
                                  {1, rgbHex(0xF8E4C0)}});
    radialGlow(cr, 330, 40, 260, rgbHex(0xFFF1C9), 0.8, 1.6);
    cairo_arc(cr, 330, 40, 38, 0, 2 * M_PI);
    setColor(cr, rgbHex(0xFFF6DC));
    cairo_fill(cr);
    // Aerial perspective: far hills pale and blue, near ones green and darker.
    hills(cr, rng, l, r, 70, 40, b, swatchFrom(rgbHex(0xA9B6C6), 0.15, 0.2), 0);
    hills(cr, rng, l, r, 130, 45, b, swatchFrom(rgbHex(0x8AA088), 0.2, 0.25), 0.25);
    // The keep stands on its own mound.
    ellipsePath(cr, -330, 232, 250, 64);
    {
        ShadeStyle mound;
        mound.outlineAlpha = 0.35;
        mound.highlightWidth = 3;
        mound.shadowWidth = 0;
        mound.gradient = 0.08;
        shadedFill(cr, swatchFrom(rgbHex(0x7C9A68), 0.2, 0.25), mound);
    }
    Parts::castle(cr, rng, -335, 83, 230, 210, false);
    // Painted after castle and mound: this crest lies between y 170 and 230, so it hides the lower
    // part of the mound, which reaches down to 296.
    hills(cr, rng, l, r, 200, 30, b, swatchFrom(rgbHex(0x6C8E4E), 0.25, 0.3), 0.5);
    trebuchet(cr, rng, 380, 262, 1.2);
    hills(cr, rng, l, r, 285, 18, b, swatchFrom(rgbHex(0x4E6E38), 0.25, 0.3), 0.7);
    // The banner behind the button column.
    const double firstButton = Layout::MainMenu::buttonTop;
    // Four spacings below the first button is the fifth. Top, foot and width follow the Layout
    // values, so the banner moves with the buttons.
    const double lastButton = firstButton + 4 * Layout::MainMenu::buttonSpacing;
    const double bannerTop = firstButton - 60, bannerBottom = lastButton + 80;
    const double bannerHalf = Layout::MainMenu::button.width / 2.0 + 28;
    polygonPath(cr, {{-bannerHalf, bannerTop}, {bannerHalf, bannerTop}, {bannerHalf, bannerBottom},
                     {0, bannerBottom - 40}, {-bannerHalf, bannerBottom}});
    Parts::cloth(cr, rng, Palette::bannerRed);
    // At these lines the swallowtail has risen 40 * 9 / bannerHalf px, less than 10 when
    // bannerHalf is above 36, so ending 10 px above the foot keeps them on the cloth.
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_move_to(cr, side * (bannerHalf - 9), bannerTop + 6);
        cairo_line_to(cr, side * (bannerHalf - 9), bannerBottom - 10);
    }
    setColor(cr, Palette::gilt.base, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRectPath(cr, -bannerHalf - 26, bannerTop - 12, 2 * bannerHalf + 52, 16, 8);
    Parts::wood(cr, rng, Faces::darkWood, false);
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_arc(cr, side * (bannerHalf + 30), bannerTop - 4, 11, 0, 2 * M_PI);
        Parts::gilt(cr);
    }
    // The title comes after the vignette to keep its full brightness, and before the noise to
    // share the grain.
    Parts::vignette(cr, w, h, 0.45);
    title(cr, "Gravelkeep", 0, -262, 720, 140);
    noiseTexture(canvas.surface(), rng.next(), 6, 0.05, false);
}

void menuPlank(Canvas& canvas, Rng& rng, cairo_t* cr, bool pressed)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::plate(cr, rng, w - 2, h - 2, Palette::wood, pressed, 14);
    for (int side = -1; side <= 1; side += 2)
        for (int row = -1; row <= 1; row += 2)
            rivet(cr, side * (w / 2 - 15), row * (h / 2 - 14) + (pressed ? 1 : 0), 2.6,
                  pressed ? Parts::pressed(Palette::gilt).base : Palette::gilt.base);
}

void rankIcon(Canvas& canvas, Rng&, cairo_t* cr, bool white)
{
    // Shapes are laid out on a picture 48 units wide: at 96 px, s is 2. The line widths in style
    // are plain pixels and do not grow with it.
    const double s = canvas.width() / 48.0;
    const Swatch fill = white ? swatchFrom(rgbHex(0xF8F4EA), 0.1, 0.2) : swatchFrom(rgbHex(0x5A3618), 0.35, 0.3);
    Parts::crown(cr, 0, -10 * s, 30 * s, 18 * s, fill);
    for (int i = 0; i < 2; ++i)
    {
        // Two V-shaped bands, 5 * s thick and 9 * s apart, so 4 * s stays open between them.
        const double y = 4 * s + i * 9 * s;
        polygonPath(cr, {{-17 * s, y}, {0, y + 7 * s}, {17 * s, y}, {17 * s, y + 5 * s}, {0, y + 12 * s},
                         {-17 * s, y + 5 * s}});
        ShadeStyle style;
        style.outlineWidth = 1.6;
        style.outlineAlpha = 0.95;
        style.highlightWidth = 1.2;
        style.shadowWidth = 1.2;
        shadedFill(cr, fill, style);
    }
}

// Paragraphs flowing down from `top`; returns the baseline after the last line.
double flow(cairo_t* cr, Typeface face, double size, const std::string& text, double left, double top,
            double width, const Ink& ink, Align align = Align::Left, double lineStep = 1.3)
{
    double baseline = top + size;
    for (const std::string& line : Letters::wrap(cr, face, size, text, width))
    {
        const double x = align == Align::Centre ? left + width / 2 : left;
        Letters::lineAt(cr, face, size, line, x, baseline, align, ink);
        baseline += size * lineStep;
    }
    // The loop ends one step past the last line, so that step is taken back. With size 20, top
    // 100, the default step and two lines, the baselines are 120 and 146, the loop leaves 172, and
    // 146 is returned. If wrap gives no lines, the result lies above top.
    return baseline - size * lineStep;
}

void credits(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::framedParchment(cr, rng, -w / 2 + 2, -h / 2 + 2, w - 4, h - 4, 14, 6);
    Parts::cornerFlourishes(cr, -w / 2 + 12, -h / 2 + 12, w - 24, h - 24, 22);
    const Ink ink = Ink::plain(rgbHex(0x2F1C10));
    const Ink heading = Ink::plain(Palette::bannerRed.shadow);
    const double left = -w / 2 + 48, width = w - 96;
    // Each block's last baseline plus a gap is the next block's top, so a longer paragraph pushes
    // down those after it. The gap also has to hold the descenders, as a baseline is not the
    // bottom of the text.
    double y = -h / 2 + 20;
    y = flow(cr, Typeface::GaramondBold, 40, "Gravelkeep", left, y, width, heading, Align::Centre) + 12;
    y = flow(cr, Typeface::Chancery, 21,
             "A storybook siege, made by the Gravelkeep authors. Every picture and every sound in the game "
             "is drawn or synthesised by our own asset baker.",
             left, y, width, ink, Align::Centre) + 14;
    y = flow(cr, Typeface::GaramondRegular, 16,
             "Built with Chipmunk2D, TinyXML, SDL2, OpenAL Soft, libsndfile, cairo, FreeType,\nlibpng and libjpeg.",
             left, y, width, ink, Align::Centre) + 18;
    y = flow(cr, Typeface::GaramondBold, 24, "Fonts", left, y, width, heading, Align::Centre) + 6;
    y = flow(cr, Typeface::RomanBold, 16, "EB Garamond", left, y, width, ink) + 4;
    // The string is broken after the last byte of the en dash because a hex escape takes in as
    // many hex digits as follow, and the year would become part of it.
    y = flow(cr, Typeface::GaramondRegular, 15,
             "Copyright \xC2\xA9 2010\xE2\x80\x93" "2012 Georg Duffner. This Font Software is licensed under the "
             "SIL Open Font License, Version 1.1 (https://scripts.sil.org/OFL).",
             left, y, width, ink) + 16;
    // The faces' names carry digits: P052 has lining figures where Garamond's are old-style.
    y = flow(cr, Typeface::RomanBold, 16, "URW Z003 and P052 (URW base35)", left, y, width, ink) + 4;
    y = flow(cr, Typeface::GaramondRegular, 15,
             "Copyright \xC2\xA9 2015 URW Software; \xC2\xA9 2013, 2014 (URW)++ Design & Development. Distributed "
             "under the GNU Affero General Public License, version 3, with this exception: permission is granted "
             "to include these font programs in a PostScript or PDF file that consists of a document that "
             "contains text to be displayed or printed using this font, regardless of the conditions or license "
             "applying to the document itself.",
             left, y, width, ink) + 20;
    flow(cr, Typeface::Chancery, 22, "Thank you for playing!", left, y, width, heading, Align::Centre);
}

void backButton(Canvas& canvas, Rng& rng, cairo_t* cr, bool pressed)
{
    const double w = canvas.width(), h = canvas.height();
    const double dy = pressed ? 1 : 0;
    // A signpost board pointing left.
    const auto sign = [&](double inset) {
        // Moves the outline in by inset, for the smaller face inside the rim. The point moves 1.6
        // times as far, because with the plain inset the rim would be thinner along the slanted
        // edges: inset 4 shifts the tip by 6.4 px.
        const double l = -w / 2 + 2 + inset * 1.6, r = w / 2 - 2 - inset, t = -h / 2 + 8 + inset + dy,
                     b = h / 2 - 8 - inset + dy;
        polygonPath(cr, {{l, (t + b) / 2}, {l + (b - t) * 0.55, t}, {r - 6, t}, {r, t + 6}, {r, b - 6}, {r - 6, b},
                         {l + (b - t) * 0.55, b}});
    };
    sign(0);
    Parts::gilt(cr, pressed ? Parts::pressed(Palette::gilt) : Palette::gilt);
    sign(4);
    Parts::wood(cr, rng, pressed ? Parts::pressed(Palette::wood) : Palette::wood, false, 1.0);
    const Ink ink = pressed ? Ink::giltPressed() : Ink::gilt();
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, "BACK", w * 0.55, h * 0.42, 40);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, "BACK", 12, dy, ink);
}

void rankButton(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::plate(cr, rng, w - 4, h - 14, Palette::wood, false, 12);
    // Inside the plate's face with room to spare on every side.
    Parts::crown(cr, -w / 2 + 34, 0, 26, 16);
    // On a button 160 px wide the label may take 80 px, x -24 to 56, while the crown, 26 px wide
    // about x -46, ends at -33.
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, "RANKS", w * 0.5, h * 0.42, 40);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, "RANKS", 16, 0, Ink::gilt());
}

// lean: the quill's tilt in radians, negative to the left.
void inkPot(cairo_t* cr, Rng& rng, double x, double y, double lean)
{
    Parts::groundShadow(cr, x + 6, y + 30, 36, 10, 0.45);
    polygonPath(cr, {{x - 26, y + 30}, {x - 30, y}, {x - 14, y - 14}, {x + 14, y - 14}, {x + 30, y}, {x + 26, y + 30}});
    ShadeStyle glass;
    glass.highlightWidth = 4;
    glass.shadowWidth = 4;
    shadedFill(cr, swatchFrom(rgbHex(0x2D3A4A), 0.4, 0.35), glass);
    roundedRectPath(cr, x - 12, y - 22, 24, 10, 3);
    Parts::gilt(cr, Palette::bronze);
    // The quill leaning out of it.
    cairo_save(cr);
    // The origin moves to the quill's foot, inside the collar, so lean turns it about that point.
    // With 0.3 the tip goes from (4, -170) to about (54, -161).
    cairo_translate(cr, x, y - 20);
    cairo_rotate(cr, lean);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -14, -60, -6, -120, 4, -170);
    cairo_curve_to(cr, 18, -120, 14, -60, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    Parts::cloth(cr, rng, swatchFrom(rgbHex(0xEFEBE0), 0.15, 0.3), 1.2);
}

void introBackground(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    // The letter's text starts at (-219, -60) and its last line ends near y 350; the go-forth
    // seal lies at (222, 127). The paper's torn foot shows above the screen's bottom edge.
    Parts::letterDesk(cr, rng, canvas.width(), canvas.height(), -300, -340, 640, 712);
    // The sheet runs from x -300 to 340, so its middle is x 20; crown, title and rule are centred
    // there.
    Parts::crown(cr, 20, -240, 96, 58);
    const Ink ink = Ink::plain(rgbHex(0x2F1C10));
    cairo_save(cr);
    // Tilts title and rule together by one degree about the picture's middle: the rule rises about
    // 6 px from left to right.
    cairo_rotate(cr, -M_PI / 180);
    const double size = Letters::fitLine(cr, Typeface::Chancery, "A Royal Decree", 420, 50, 56);
    Letters::lineCentred(cr, Typeface::Chancery, size, "A Royal Decree", 20, -160, ink);
    cairo_move_to(cr, -160, -118);
    cairo_line_to(cr, 200, -118);
    setColor(cr, Palette::parchment.detail, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    // On the desk right of the letter, away from the back button at the bottom left.
    inkPot(cr, rng, 430, 300, 0.3);
    Parts::vignette(cr, canvas.width(), canvas.height(), 0.55);
    noiseTexture(canvas.surface(), rng.next(), 5, 0.05, false);
}

void endBackground(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    // Letters start at (-414, -223); a decoration stands at (224, 25), the seal at (222, 127).
    Parts::letterDesk(cr, rng, canvas.width(), canvas.height(), -462, -330, 930, 690);
    Parts::crown(cr, 0, -292, 64, 38);
    // The flourishes keep 22 px from the sheet's sides and 20 px from its top and bottom.
    Parts::cornerFlourishes(cr, -440, -310, 886, 650, 34);
    Parts::vignette(cr, canvas.width(), canvas.height(), 0.55);
    noiseTexture(canvas.surface(), rng.next(), 5, 0.05, false);
}

void goForth(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::ribbonPath(cr, 14, 0, w - 32, h * 0.56, 16);
    Parts::cloth(cr, rng, Palette::bannerRed);
    // These lines run 4 px inside the ribbon's edges, which lie 0.28 * h above and below the
    // middle. The seal is drawn after them to cover their left ends.
    for (double y : {-h * 0.28 + 4, h * 0.28 - 4})
    {
        cairo_move_to(cr, -w / 2 + 50, y);
        cairo_line_to(cr, w / 2 - 30, y);
    }
    setColor(cr, Palette::gilt.highlight, 0.85);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Parts::waxSeal(cr, rng, -w / 2 + 38, 0, h / 2 - 4);
    // With this width and centre the label begins no further left than -w / 2 + 89, clear of the
    // seal's right edge at -w / 2 + 34 + h / 2 while h is under 110.
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, "GO FORTH!", w - 110, h * 0.36, 60);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, "GO FORTH!", 34, 0, Ink::gilt());
}

Painter with(void (*draw)(Canvas&, Rng&, cairo_t*))
{
    // cr is fetched when the painter runs, because there is no canvas before that; the function
    // pointer is all the lambda keeps.
    return [draw](Canvas& canvas, Rng& rng) { draw(canvas, rng, canvas.cr()); };
}

} // namespace

void addFrontEndArt(ArtCatalogue& catalogue)
{
    // The up and down pictures of a button come from one function, with pressed fixed in a lambda,
    // so a change of shape reaches both.
    catalogue.add("mainMenu_bg.jpg", with(mainMenuBg));
    catalogue.add("button_mainMenu_up.png", [](Canvas& c, Rng& r) { menuPlank(c, r, c.cr(), false); });
    catalogue.add("button_mainMenu_down.png", [](Canvas& c, Rng& r) { menuPlank(c, r, c.cr(), true); });
    catalogue.add("icon_rank_brown.png", [](Canvas& c, Rng& r) { rankIcon(c, r, c.cr(), false); });
    catalogue.add("icon_rank_white.png", [](Canvas& c, Rng& r) { rankIcon(c, r, c.cr(), true); });
    catalogue.add("credits.png", with(credits));
    catalogue.add("button_regionBack.png", [](Canvas& c, Rng& r) { backButton(c, r, c.cr(), false); });
    catalogue.add("button_regionBack_down.png", [](Canvas& c, Rng& r) { backButton(c, r, c.cr(), true); });
    catalogue.add("but_rank.png", with(rankButton));
    catalogue.add("introScreenBackground.jpg", with(introBackground));
    catalogue.add("button_goForth.png", with(goForth));
    catalogue.add("endScreenBackground.jpg", with(endBackground));
}

} // namespace Ui
} // namespace Bake
