// Campaign screens: the continent chart and its placards, area-map castles and medals, and the
// castle information panel.
#include "interface/ArtCatalogue.h"
#include "interface/Letters.h"
#include "interface/Parts.h"
#include "interface/WordTable.h"

#include <cmath>

namespace Bake
{
namespace Ui
{

using namespace Paint;

namespace
{

const Rgb chartInk = rgbHex(0x4A3520);

void compassRose(cairo_t* cr, double cx, double cy, double r, double alpha)
{
    cairo_save(cr);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, chartInk, alpha * 0.6);
    for (int i = 0; i < 32; ++i)
    {
        const double a = M_PI * i / 16;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * r * 2.4, cy + std::sin(a) * r * 2.4);
    }
    cairo_stroke(cr);
    for (double k : {1.0, 0.72})
    {
        cairo_arc(cr, cx, cy, r * k, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    // Eight points, the cardinal ones long, shaded half dark and half light.
    for (int i = 0; i < 8; ++i)
    {
        const double a = M_PI * i / 4 - M_PI / 2;
        const double len = (i % 2) ? r * 0.55 : r * 0.95, half = r * 0.09;
        const double tipX = cx + std::cos(a) * len, tipY = cy + std::sin(a) * len;
        const double nx = -std::sin(a) * half, ny = std::cos(a) * half;
        polygonPath(cr, {{cx, cy}, {cx + nx, cy + ny}, {tipX, tipY}});
        setColor(cr, chartInk, alpha * 0.8);
        cairo_fill(cr);
        polygonPath(cr, {{cx, cy}, {cx - nx, cy - ny}, {tipX, tipY}});
        setColor(cr, i == 0 ? Palette::bannerRed.base : Palette::parchment.highlight, alpha);
        cairo_fill_preserve(cr);
        setColor(cr, chartInk, alpha * 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void coastline(cairo_t* cr, Rng& rng, double cx, double cy, double r)
{
    blobPath(cr, cx, cy, roughRadii(rng, r, 0.35, 18));
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, rgbHex(0xD9C28E), 0.9);
    cairo_fill_preserve(cr);
    setColor(cr, chartInk, 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Shore hatching: a few rings just outside the coast.
    for (int k = 1; k <= 3; ++k)
    {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1 + 0.06 * k, 1 + 0.06 * k);
        cairo_translate(cr, -cx, -cy);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_restore(cr);
        setColor(cr, chartInk, 0.25 / k);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_path_destroy(path);
    // Little hills.
    for (int i = 0; i < 4; ++i)
    {
        const double hx = cx + rng.range(-0.4, 0.4) * r, hy = cy + rng.range(-0.3, 0.3) * r;
        cairo_move_to(cr, hx - 7, hy + 3);
        cairo_curve_to(cr, hx - 3, hy - 6, hx + 3, hy - 6, hx + 7, hy + 3);
    }
    setColor(cr, chartInk, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void ship(cairo_t* cr, double x, double y, double s)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, -22, 0);
    cairo_curve_to(cr, -14, 10, 14, 10, 22, 0);
    cairo_close_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -34);
    cairo_move_to(cr, 2, -32);
    cairo_curve_to(cr, 16, -26, 16, -10, 2, -6);
    cairo_move_to(cr, -2, -28);
    cairo_curve_to(cr, -14, -22, -14, -10, -2, -8);
    cairo_restore(cr);
    setColor(cr, chartInk, 0.75);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

void waves(cairo_t* cr, Rng& rng, double w, double h, int count)
{
    setColor(cr, chartInk, 0.3);
    cairo_set_line_width(cr, 1.1);
    for (int i = 0; i < count; ++i)
    {
        const double x = rng.range(-w / 2, w / 2), y = rng.range(-h / 2, h / 2);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 4, y - 4, x + 8, y - 4, x + 12, y);
        cairo_curve_to(cr, x + 16, y - 4, x + 20, y - 4, x + 24, y);
    }
    cairo_stroke(cr);
}

void continentChart(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    Parts::parchment(cr, rng, 1.4, 0);
    // Sea wash over the chart.
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    setColor(cr, rgbHex(0x6E9A98), 0.32);
    cairo_fill(cr);
    waves(cr, rng, w - 40, h - 40, 70);
    compassRose(cr, 0, -8, 210, 0.45);
    coastline(cr, rng, -400, -250, 70);
    coastline(cr, rng, 420, -190, 55);
    coastline(cr, rng, 380, 120, 40);
    coastline(cr, rng, -430, 90, 45);
    ship(cr, -300, -40, 1.3);
    ship(cr, 300, -300, 1.0);
    // The ledge along the bottom carries the go button, the hint and the back and rank buttons.
    cairo_rectangle(cr, -w / 2 - 4, 200, w + 8, h / 2 - 196);
    Parts::wood(cr, rng, Faces::darkWood, false, 1.5);
    cairo_rectangle(cr, -w / 2 - 4, 196, w + 8, 7);
    Parts::gilt(cr);
    // Frame.
    cairo_rectangle(cr, -w / 2 - 2, -h / 2 - 2, w + 4, h + 4);
    cairo_rectangle(cr, w / 2 - 14, -h / 2 + 14, -(w - 28), h - 28);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Parts::wood(cr, rng, Faces::darkWood, false, 1.5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_rectangle(cr, -w / 2 + 14, -h / 2 + 14, w - 28, h - 28);
    strokeOutline(cr, 3, 0.9);
    cairo_new_path(cr);
    noiseTexture(canvas.surface(), rng.next(), 6, 0.05, false);
}

void placardBacking(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    // Two posts, then the framed board hanging between them.
    for (int side = -1; side <= 1; side += 2)
    {
        roundedRectPath(cr, side * (w / 2 - 16) - 5, -h / 2 + 2, 10, h - 4, 3);
        Parts::wood(cr, rng, Faces::darkWood, true, 1.2);
    }
    Parts::framedBoard(cr, rng, -w / 2 + 3, -h / 2 + 10, w - 6, h - 26, 8, Palette::wood, 4);
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            rivet(cr, sx * (w / 2 - 12), sy * (h / 2 - 22) - 8, 2.4, Palette::gilt.base);
}

void nameBanner(Canvas& canvas, Rng& rng, cairo_t* cr, const char* text, const Swatch& cloth)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::clothBanner(cr, rng, w, h, cloth);
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, text, w - 130, h - 34, 60);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, text, 0, -1, Ink::gilt());
}

void smallMedal(Canvas& canvas, Rng& rng, cairo_t* cr, const Swatch& metal)
{
    Parts::medal(cr, rng, 0, 0, canvas.width() / 2 - 2.5, metal, false);
}

void castleIcon(Canvas& canvas, Rng& rng, cairo_t* cr, bool crushed)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::castle(cr, rng, 0, 2, w * 0.9, h * 0.86, crushed);
}

void infoPanel(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::framedParchment(cr, rng, -w / 2 + 2, -h / 2 + 2, w - 4, h - 4, 12, 5);
    // The castle name runs from (-128, -68); the earned medal hangs at the top right.
    cairo_move_to(cr, -142, -38);
    cairo_line_to(cr, 44, -38);
    cairo_move_to(cr, -142, 34);
    cairo_line_to(cr, 142, 34);
    setColor(cr, Palette::parchment.detail, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const double size = Letters::fitLine(cr, Typeface::Chancery, "Medal targets", 120, 12, 16);
    Letters::lineAt(cr, Typeface::Chancery, size, "Medal targets", -126, -20, Align::Left,
                    Ink::plain(rgbHex(0x5A4028)));
    // Target texts start at x -100, -52 and -2 (size 24 from y -12): a medal left of each.
    const Swatch* metals[] = {&Palette::gilt, &Palette::silver, &Palette::bronze};
    const double xs[] = {-113, -65, -15};
    for (int i = 0; i < 3; ++i)
        Parts::medal(cr, rng, xs[i], 1, 9.5, *metals[i], false);
    Parts::cornerFlourishes(cr, -w / 2 + 9, -h / 2 + 9, w - 18, h - 18, 14);
}

Painter with(void (*draw)(Canvas&, Rng&, cairo_t*))
{
    return [draw](Canvas& canvas, Rng& rng) { draw(canvas, rng, canvas.cr()); };
}

} // namespace

void addCampaignArt(ArtCatalogue& catalogue)
{
    catalogue.add("ContinentScreen.jpg", with(continentChart));
    catalogue.add("placardBackingRegion.png", with(placardBacking));
    const struct
    {
        const char* name;
        Swatch cloth;
    } banners[] = {
        {"continentName_placardRegionA.png", Palette::bannerRed},
        {"continentName_placardRegionB.png", swatchFrom(rgbHex(0x3B3F4A), 0.3, 0.35)},
        {"continentName_placardRegionC.png", Faces::blue},
    };
    for (const auto& banner : banners)
    {
        const WordImage* word = findWordImage(banner.name);
        const char* text = word ? word->text : "";
        catalogue.add(banner.name, [text, banner](Canvas& c, Rng& r) { nameBanner(c, r, c.cr(), text, banner.cloth); });
    }
    catalogue.add("interface_medalGold.png", [](Canvas& c, Rng& r) { smallMedal(c, r, c.cr(), Palette::gilt); });
    catalogue.add("interface_medalSilver.png", [](Canvas& c, Rng& r) { smallMedal(c, r, c.cr(), Palette::silver); });
    catalogue.add("interface_medalBronze.png", [](Canvas& c, Rng& r) { smallMedal(c, r, c.cr(), Palette::bronze); });
    catalogue.add("campaignMap_castle.png", [](Canvas& c, Rng& r) { castleIcon(c, r, c.cr(), false); });
    catalogue.add("campaignMap_castleCrushed.png", [](Canvas& c, Rng& r) { castleIcon(c, r, c.cr(), true); });
    catalogue.add("campaignMap_infoPanel.png", with(infoPanel));
}

} // namespace Ui
} // namespace Bake
