// Play HUD, popups, button plates, victory screens and the right-hand meta panel.
#include "interface/ArtCatalogue.h"
#include "interface/Letters.h"
#include "interface/Parts.h"

#include <cmath>

namespace Bake
{
namespace Ui
{

using namespace Paint;

namespace
{

// Medal slots of the status bar: icon centres (the marks of the HUD sit on them).
constexpr Point hudMedals[] = {{-170, 14}, {-97, 14}, {-26, 14}};
constexpr Point ammoSelectorPos{320, 4};

const Swatch& medalSwatch(int i)
{
    return i == 0 ? Palette::gilt : i == 1 ? Palette::silver : Palette::bronze;
}

void hudGame(Canvas&, Rng& rng, cairo_t* cr)
{
    // The long board (nothing stands above it but the ammunition socket), then the socket.
    Parts::framedBoard(cr, rng, -449, -12, 898, 47, 10, Palette::wood, 3);
    cairo_arc(cr, ammoSelectorPos.x, ammoSelectorPos.y - 2, 34, 0, 2 * M_PI);
    Parts::gilt(cr);
    // Recessed parchment slots for the texts (dark lettering with a light glow reads on them).
    const struct
    {
        double x0, x1;
    } slots[] = {{-442, -256}, {-192, 12}, {18, 148}};
    for (const auto& slot : slots)
    {
        roundedRectPath(cr, slot.x0, -4, slot.x1 - slot.x0, 36, 7);
        Parts::recess(cr, Palette::parchment.base, 1.0, 3);
    }
    for (int i = 0; i < 3; ++i)
        Parts::medal(cr, rng, hudMedals[i].x, hudMedals[i].y, 11, medalSwatch(i), false);
    // The keep's crest between the kill count and the socket.
    Parts::shieldPath(cr, 208, 12, 30, 34);
    ShadeStyle crest;
    shadedFill(cr, Palette::bannerRed, crest);
    Parts::castle(cr, rng, 208, 10, 22, 24, false);
    for (double x : {-440.0, 160.0, 256.0, 392.0, 440.0})
    {
        rivet(cr, x, 2, 2.6, Palette::gilt.base);
        rivet(cr, x, 24, 2.6, Palette::gilt.base);
    }
    // Inner socket, dark so the selected projectile's white glow shows.
    cairo_arc(cr, ammoSelectorPos.x, ammoSelectorPos.y - 2, 29, 0, 2 * M_PI);
    Parts::wood(cr, rng, Faces::darkWood, true, 1.0);
}

void medalUnavailable(Canvas&, Rng&, cairo_t* cr)
{
    cairo_arc(cr, 0, 0, 13, 0, 2 * M_PI);
    setColor(cr, Palette::outline, 0.4);
    cairo_fill(cr);
    Parts::cross(cr, 0, 0, 22, 5, rgbHex(0xD0302A));
}

void practiceEmblem(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    // Drawn at the panel's (-291, 14): the picture's left part stays clear of the shot count and
    // its right part, a plaque from x -196 to 16 of the panel, covers the three medal slots and
    // their marks, which a castle on trial has no use for.
    const double h = canvas.height();
    const double left = -196 + 291, right = 16 + 291;
    Parts::framedBoard(cr, rng, left, -h / 2 + 2, right - left, h - 4, 9, Faces::darkWood, 3);
    // Two wooden practice swords crossed behind a round training shield, at the plaque's left.
    cairo_save(cr);
    cairo_translate(cr, left + 24, 0);
    cairo_scale(cr, 0.62, 0.62);
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_save(cr);
        cairo_rotate(cr, side * 0.95);
        polygonPath(cr, {{-3.5, 12}, {-3.5, -20}, {0, -26}, {3.5, -20}, {3.5, 12}});
        Parts::wood(cr, rng, Faces::lightWood, true, 1.0);
        roundedRectPath(cr, -9, 10, 18, 4.5, 1.5);
        Parts::wood(cr, rng, Faces::darkWood, false, 1.0);
        cairo_restore(cr);
    }
    cairo_arc(cr, 0, 0, 14, 0, 2 * M_PI);
    Parts::gilt(cr, Palette::metal);
    cairo_arc(cr, 0, 0, 11, 0, 2 * M_PI);
    Parts::wood(cr, rng, Palette::wood, true, 1.0);
    rivet(cr, 0, 0, 3.2, Palette::metal.highlight);
    cairo_restore(cr);
    const double textLeft = left + 46, textWidth = right - 10 - textLeft;
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, "PRACTICE", textWidth, h * 0.5, 24);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, "PRACTICE", textLeft + textWidth / 2, 0, Ink::gilt());
}

void ammoSelectorBg(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::framedBoard(cr, rng, -w / 2 + 1, -h / 2 + 1, w - 2, h - 2, 14, Palette::wood, 4);
    cairo_arc(cr, 0, 0, h / 2 - 8, 0, 2 * M_PI);
    Parts::recess(cr, rgbHex(0x3A2A1C), 1.0, 3);
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            rivet(cr, sx * (w / 2 - 10), sy * (h / 2 - 10), 2.5, Palette::gilt.base);
}

// The palette's cells with the default tuning: eight in rows of three from the top left, and the
// dismiss cell apart at the bottom right (over the selector itself).
constexpr Point kPaletteFirstCell{-108, -113};
constexpr double kPaletteCellSpacing = 75;
constexpr Point kPaletteDismissCell{67, 79};
constexpr double kPaletteButtonRadius = 30; // "ammoPaletteButton.png"; drawn at 0.9, the dismiss at 1

void ammoPaletteBg(Canvas&, Rng& rng, cairo_t* cr)
{
    // One board holds every hole inside its gilt rim, with wood all round each.
    const double rim = 4, wood = 8;
    const double cellHole = kPaletteButtonRadius * 0.9 + 2, dismissHole = kPaletteButtonRadius + 2;
    const double left = kPaletteFirstCell.x - cellHole - wood - rim;
    const double top = kPaletteFirstCell.y - cellHole - wood - rim;
    const double right = kPaletteDismissCell.x + dismissHole + wood + rim;
    const double bottom = kPaletteDismissCell.y + dismissHole + wood + rim;
    Parts::framedBoard(cr, rng, left, top, right - left, bottom - top, 16, Palette::wood, rim);
    for (int i = 0; i < 8; ++i)
    {
        cairo_arc(cr, kPaletteFirstCell.x + kPaletteCellSpacing * (i % 3),
                  kPaletteFirstCell.y + kPaletteCellSpacing * (i / 3), cellHole, 0, 2 * M_PI);
        Parts::recess(cr, rgbHex(0x4A3220), 0.85, 2.5);
    }
    cairo_arc(cr, kPaletteDismissCell.x, kPaletteDismissCell.y, dismissHole, 0, 2 * M_PI);
    Parts::recess(cr, rgbHex(0x2E2014), 0.9, 2.5);
}

void paletteButton(Canvas&, Rng& rng, cairo_t* cr, bool dark)
{
    cairo_arc(cr, 0, 0, 30, 0, 2 * M_PI);
    Parts::gilt(cr);
    cairo_arc(cr, 0, 0, 25.5, 0, 2 * M_PI);
    if (dark)
        Parts::wood(cr, rng, Faces::darkWood, false, 1.0);
    else
        Parts::parchment(cr, rng, 0.5, 1.0);
    cairo_arc(cr, 0, 0, 25.5, 0, 2 * M_PI);
    lightBand(cr, Palette::outline, 3, 0.35, true);
    cairo_new_path(cr);
}

void resetCore(Canvas&, Rng&, cairo_t* cr)
{
    cairo_arc(cr, 0, 0, 30, 0, 2 * M_PI);
    Parts::gilt(cr);
    cairo_arc(cr, 0, 0, 25.5, 0, 2 * M_PI);
    ShadeStyle face;
    face.highlightWidth = 3;
    face.shadowWidth = 3;
    shadedFill(cr, Palette::bannerRed, face);
    Parts::arcArrow(cr, 0, 0, 14, 6.5, M_PI * 0.75, M_PI * 2.35, swatchFrom(Palette::parchment.highlight, 0.2, 0.25));
}

void resetFoldout(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    // A tongue of red cloth: square where it leaves the button, swallowtail at its end.
    polygonPath(cr, {{-w / 2, -h / 2 + 4}, {w / 2 - 1, -h / 2 + 4}, {w / 2 - 12, 0}, {w / 2 - 1, h / 2 - 4},
                     {-w / 2, h / 2 - 4}});
    Parts::cloth(cr, rng, Palette::bannerRed);
    for (double y : {-h / 2 + 7.0, h / 2 - 7.0})
    {
        cairo_move_to(cr, -w / 2, y);
        cairo_line_to(cr, w / 2 - 8, y);
    }
    setColor(cr, Palette::gilt.highlight, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    Ink ink = Ink::cream();
    ink.outline = 2;
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, "RESTART", w - 26, h - 16, 24);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, "RESTART", -4, 0, ink);
}

// A parchment scroll with rolled ends filling the picture.
void scroll(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::roughRectPath(cr, rng, -w / 2 + 18, -h / 2 + 16, w - 36, h - 30, 2.0);
    Parts::parchment(cr, rng, 0.8, 1.2);
    for (int side = -1; side <= 1; side += 2)
    {
        const double x = side * (w / 2 - 14);
        roundedRectPath(cr, x - 10, -h / 2 + 4, 20, h - 8, 10);
        cairo_pattern_t* roll = cairo_pattern_create_linear(x - 10, 0, x + 10, 0);
        const Swatch& p = Palette::parchment;
        cairo_pattern_add_color_stop_rgb(roll, 0, p.shadow.r, p.shadow.g, p.shadow.b);
        cairo_pattern_add_color_stop_rgb(roll, 0.35, p.highlight.r, p.highlight.g, p.highlight.b);
        cairo_pattern_add_color_stop_rgb(roll, 1, p.detail.r, p.detail.g, p.detail.b);
        cairo_set_source(cr, roll);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(roll);
        strokeOutline(cr);
        cairo_new_path(cr);
    }
}

void titleRibbon(Canvas&, Rng& rng, cairo_t* cr, double cy, double w, const char* title)
{
    // Folded tails behind, then the band.
    for (int side = -1; side <= 1; side += 2)
    {
        const double x = side * (w / 2 - 6);
        polygonPath(cr, {{x, cy - 10}, {x + side * 40, cy - 8}, {x + side * 30, cy + 6}, {x + side * 40, cy + 20},
                         {x, cy + 18}});
        Parts::cloth(cr, rng, swatchFrom(Palette::bannerRed.shadow, 0.3, 0.3));
    }
    roundedRectPath(cr, -w / 2, cy - 17, w, 32, 3);
    Parts::cloth(cr, rng, Palette::bannerRed);
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, title, w - 24, 22, 30);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, title, 0, cy - 1, Ink::gilt());
}

void laurel(cairo_t* cr, double cx, double cy, double radius, double side)
{
    // Leaves along an arc beside the medal, pointing up the branch.
    const Swatch leaf = swatchFrom(rgbHex(0x5E8A3A), 0.3, 0.35);
    for (int i = 0; i < 8; ++i)
    {
        const double a = M_PI * (0.66 + 0.085 * i);
        const double x = cx - side * std::cos(a) * radius, y = cy + std::sin(a) * radius;
        for (int flip = -1; flip <= 1; flip += 2)
        {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // Tangent upward along the branch, leaves splayed either side of it.
            const double tangent = std::atan2(std::cos(a), side * std::sin(a));
            cairo_rotate(cr, tangent + flip * 0.5);
            ellipsePath(cr, 6, 0, 7, 2.8);
            cairo_restore(cr);
            ShadeStyle style;
            style.outlineWidth = 1.0;
            style.highlightWidth = 1;
            style.shadowWidth = 1;
            shadedFill(cr, leaf, style);
        }
    }
}

void victoryFull(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    scroll(canvas, rng, cr);
    // Laurels frame the medal (its disc about (0, -17)), ending above the shot count's line.
    laurel(cr, 0, -24, 30, -1);
    laurel(cr, 0, -24, 30, 1);
    titleRibbon(canvas, rng, cr, -80, 250, "VICTORY!");
}

void victoryMediocre(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    scroll(canvas, rng, cr);
    titleRibbon(canvas, rng, cr, -80, 290, "CASTLE CRUSHED");
    Ink ink = Ink::quill();
    const char* message = "It took too many shots for a medal.\nTry again?";
    const double size = Letters::fitBlock(cr, Typeface::Chancery, message, 400, 52, 1.1, 26);
    Letters::block(cr, Typeface::Chancery, size, message, 400, 0, -22, 1.1, Align::Centre, ink);
}

void largeMedal(Canvas&, Rng& rng, cairo_t* cr, const Swatch& metal)
{
    // High in the picture: drawn at 0.8 at the victory screen's (0, -15), the disc ends above the
    // shot count's line.
    Parts::medal(cr, rng, 0, -2, 24, metal, true);
}

void buttonPlate(Canvas& canvas, Rng& rng, cairo_t* cr, const Swatch& face, bool pressed, bool disabled)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::plate(cr, rng, w - 2, h - 2, face, pressed);
    if (disabled)
    {
        // Greyed over everything, rim included, and dark: a disabled label is drawn faint (its
        // light glow at a fifth), and only a dark plate lets it read.
        roundedRectPath(cr, -w / 2, -h / 2, w, h, 10);
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        setColor(cr, rgbHex(0x4A4742), 0.8);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
}

void popupBg(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::framedParchment(cr, rng, -w / 2 + 2, -h / 2 + 2, w - 4, h - 4, 12, 5);
    Parts::cornerFlourishes(cr, -w / 2 + 9, -h / 2 + 9, w - 18, h - 18, 18);
}

void showHideArrows(Canvas&, Rng&, cairo_t* cr)
{
    // Points left: tapping the folded panel brings it in from the right.
    for (double x : {-4.0, 4.0})
    {
        cairo_new_path(cr);
        cairo_move_to(cr, x + 3.5, -7);
        cairo_line_to(cr, x - 3.5, 0);
        cairo_line_to(cr, x + 3.5, 7);
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, Palette::outline, 0.9);
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        setColor(cr, Palette::gilt.highlight);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void rightPanel(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    // The right edge lies on the screen edge: the board runs off it.
    roundedRectPath(cr, -w / 2, -h / 2, w + 20, h, 14);
    Parts::gilt(cr);
    roundedRectPath(cr, -w / 2 + 4, -h / 2 + 4, w + 12, h - 8, 11);
    Parts::wood(cr, rng, Faces::darkWood, true, 1.0);
    // A lighter inlay behind the button column (rows from y -70, 47 apart).
    roundedRectPath(cr, -w / 2 + 16, -100, w - 32, 262, 10);
    Parts::recess(cr, Palette::wood.base, 0.9, 3);
    Parts::cornerFlourishes(cr, -w / 2 + 10, -h / 2 + 10, w - 20, h - 20, 16);
    // A carved rosette low on the panel.
    Parts::starPath(cr, 7, 196, 16, 7, 8);
    Parts::gilt(cr);
    rivet(cr, 7, 196, 4, Palette::bannerRed.highlight);
}

void rightPanelTab(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    // Rounded on the left; the right edge meets the panel.
    roundedRectPath(cr, -w / 2, -h / 2, w + 14, h, 12);
    Parts::gilt(cr);
    roundedRectPath(cr, -w / 2 + 4, -h / 2 + 4, w + 6, h - 8, 9);
    Parts::wood(cr, rng, Faces::darkWood, true, 1.0);
}

void logo(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::castle(cr, rng, 0, -h / 2 + 28, 74, 54, false);
    Ink ink = Ink::gilt();
    ink.halo = 2;
    ink.haloAlpha = 0.45;
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, "Gravelkeep", w - 12, 40, 60);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, "Gravelkeep", 0, h / 2 - 26, ink);
}

Painter with(void (*draw)(Canvas&, Rng&, cairo_t*))
{
    return [draw](Canvas& canvas, Rng& rng) { draw(canvas, rng, canvas.cr()); };
}

} // namespace

void addHudArt(ArtCatalogue& catalogue)
{
    catalogue.add("hudGame.png", with(hudGame));
    catalogue.add("MedalUnavailable.png", with(medalUnavailable));
    catalogue.add("orvelGamesOverlay.png", with(practiceEmblem));
    catalogue.add("ammoSelectorBg.png", with(ammoSelectorBg));
    catalogue.add("ammoPaletteBg.png", with(ammoPaletteBg));
    catalogue.add("ammoPaletteButton.png", [](Canvas& c, Rng& r) { paletteButton(c, r, c.cr(), false); });
    catalogue.add("ammoPaletteButtonDark.png", [](Canvas& c, Rng& r) { paletteButton(c, r, c.cr(), true); });
    catalogue.add("button_reset_symbolic_core.png", with(resetCore));
    catalogue.add("button_reset_symbolic_foldout.png", with(resetFoldout));
    catalogue.add("VictoryScreen_full.png", with(victoryFull));
    catalogue.add("VictoryScreen_mediocre.png", with(victoryMediocre));
    catalogue.add("medalGold_large.png", [](Canvas& c, Rng& r) { largeMedal(c, r, c.cr(), Palette::gilt); });
    catalogue.add("medalSilver_large.png", [](Canvas& c, Rng& r) { largeMedal(c, r, c.cr(), Palette::silver); });
    catalogue.add("medalBronze_large.png", [](Canvas& c, Rng& r) { largeMedal(c, r, c.cr(), Palette::bronze); });

    const struct
    {
        const char* name;
        Swatch face;
        bool pressed, disabled;
    } plates[] = {
        {"btn_normal.png", Faces::lightWood, false, false},
        {"btn_down.png", Faces::lightWood, true, false},
        {"btn_disabled.png", Faces::grey, false, true},
        {"btn_test_up.png", Palette::bannerRed, false, false},
        {"btn_test_down.png", Palette::bannerRed, true, false},
        {"btn_test_disabled.png", desaturate(Palette::bannerRed, 0.7), false, true},
        {"btn_edit_up.png", Faces::blue, false, false},
        {"btn_edit_down.png", Faces::blue, true, false},
    };
    for (const auto& plate : plates)
        catalogue.add(plate.name, [plate](Canvas& c, Rng& r) {
            buttonPlate(c, r, c.cr(), plate.face, plate.pressed, plate.disabled);
        });

    catalogue.add("popup_bg.png", with(popupBg));
    catalogue.add("showHideArrows.png", with(showHideArrows));
    catalogue.add("rightPanelBackground.png", with(rightPanel));
    catalogue.add("rightPanelTabBackground.png", with(rightPanelTab));
    catalogue.add("logo.png", with(logo));
}

} // namespace Ui
} // namespace Bake
