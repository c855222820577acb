// Campaign screens: the continent chart and its placards, area-map castles and medals, and the
// castle information panel.
#include "interface/ArtCatalogue.h"
#include "interface/ChartParts.h"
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

// Paints from back to front, since later steps cover earlier ones. The steps draw on one rng in
// turn, so adding or moving a step changes the random numbers that later ones receive.
void continentChart(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    Parts::parchment(cr, rng, 1.4, 0);
    // Sea wash over the chart.
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    setColor(cr, rgbHex(0x6E9A98), 0.32);
    cairo_fill(cr);
    Chart::waves(cr, rng, w - 40, h - 40, 70);
    Chart::compassRose(cr, 0, -8, 210, 0.45);
    Chart::coastline(cr, rng, -400, -250, 70);
    Chart::coastline(cr, rng, 420, -190, 55);
    Chart::coastline(cr, rng, 380, 120, 40);
    Chart::coastline(cr, rng, -430, 90, 45);
    Chart::ship(cr, -300, -40, 1.3);
    Chart::ship(cr, 300, -300, 1.0);
    // The ledge along the bottom carries the go button, the hint and the back and rank buttons.
    cairo_rectangle(cr, -w / 2 - 4, 200, w + 8, h / 2 - 196);
    // The ledge runs 4 units past the canvas: from y 200, a height of h / 2 - 196 ends at h / 2 +
    // 4. Its edges on the left, right and bottom therefore stay out of sight.
    Parts::wood(cr, rng, Faces::darkWood, false, 1.5);
    cairo_rectangle(cr, -w / 2 - 4, 196, w + 8, 7);
    Parts::gilt(cr);
    // Frame.
    cairo_rectangle(cr, -w / 2 - 2, -h / 2 - 2, w + 4, h + 4);
    // The negative width makes the inner rectangle wind against the outer one. With the even-odd
    // rule the middle stays open and only a 14-unit border gets the wood.
    cairo_rectangle(cr, w / 2 - 14, -h / 2 + 14, -(w - 28), h - 28);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Parts::wood(cr, rng, Faces::darkWood, false, 1.5);
    // The fill rule is context state and would otherwise carry over to later fills.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_rectangle(cr, -w / 2 + 14, -h / 2 + 14, w - 28, h - 28);
    strokeOutline(cr, 3, 0.9);
    cairo_new_path(cr);
    // The grain goes on last so that it lies over everything, the frame included.
    noiseTexture(canvas.surface(), rng.next(), 6, 0.05, false);
}

void placardBacking(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    // Two posts, then the framed board hanging between them.
    for (int side = -1; side <= 1; side += 2)
    {
        // On a canvas 200 wide the posts are centred at x -84 and 84.
        roundedRectPath(cr, side * (w / 2 - 16) - 5, -h / 2 + 2, 10, h - 4, 3);
        Parts::wood(cr, rng, Faces::darkWood, true, 1.2);
    }
    Parts::framedBoard(cr, rng, -w / 2 + 3, -h / 2 + 10, w - 6, h - 26, 8, Palette::wood, 4);
    // The -8 lifts both rows of rivets: the upper row lies 4 below the top of the board, the lower
    // row 14 above its bottom.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            rivet(cr, sx * (w / 2 - 12), sy * (h / 2 - 22) - 8, 2.4, Palette::gilt.base);
}

void nameBanner(Canvas& canvas, Rng& rng, cairo_t* cr, const char* text, const Swatch& cloth)
{
    const double w = canvas.width(), h = canvas.height();
    Parts::clothBanner(cr, rng, w, h, cloth);
    // The text is fitted to the banner less 130 units in width and 34 in height, which keeps it
    // off the edges.
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, text, w - 130, h - 34, 60);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, text, 0, -1, Ink::gilt());
}

void smallMedal(Canvas& canvas, Rng& rng, cairo_t* cr, const Swatch& metal)
{
    // The radius stays 2.5 inside the canvas edge: a 40-pixel picture gives 17.5.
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
    // Both rules are in one path, so this one stroke draws them. The upper one stops at x 44 to
    // leave the corner of the earned medal free.
    setColor(cr, Palette::parchment.detail, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const double size = Letters::fitLine(cr, Typeface::Chancery, "Medal targets", 120, 12, 16);
    Letters::lineAt(cr, Typeface::Chancery, size, "Medal targets", -126, -20, Align::Left,
                    Ink::plain(rgbHex(0x5A4028)));
    // Target texts start at x -100, -52 and -2 (size 24 from y -12): a medal left of each.
    const Swatch* metals[] = {&Palette::gilt, &Palette::silver, &Palette::bronze};
    // Each centre lies 13 left of its text: -100 - 13 = -113, -52 - 13 = -65 and -2 - 13 = -15. A
    // radius of 9.5 leaves a gap of 3.5.
    const double xs[] = {-113, -65, -15};
    for (int i = 0; i < 3; ++i)
        Parts::medal(cr, rng, xs[i], 1, 9.5, *metals[i], false);
    Parts::cornerFlourishes(cr, -w / 2 + 9, -h / 2 + 9, w - 18, h - 18, 14);
}

// Wraps a plain drawing function as a Painter and fetches the cairo context from the canvas at
// each call. Functions with further arguments need a lambda of their own, as for the medals and
// castles below.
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
        // The lookup happens at registration, not when the banner is painted, and a null result is
        // handled before text is read.
        const WordImage* word = findWordImage(banner.name);
        const char* text = word ? word->text : "";
        // banner is captured by copy because the array ends with this function. text is only a
        // pointer, so the string it came from has to live as long as the catalogue.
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
