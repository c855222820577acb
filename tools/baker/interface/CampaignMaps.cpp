// The campaign's own pictures, drawn from the campaign table: a map per continent with its area
// placards' land, a map per area along its castles' road, the placards of the carousel and the
// region maps, the King's reward letters and their seals and medals. Every position a map is
// drawn around comes from the table that also writes "universe.xml".
#include "interface/ArtCatalogue.h"
#include "interface/ChartParts.h"
#include "interface/Letters.h"
#include "interface/Parts.h"
#include "tools/campaign/CampaignTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Bake
{
namespace Ui
{

using namespace Paint;
using Campaign::Land;

namespace
{

// Converts the table's point type to the one the drawing helpers take, with the coordinates
// unchanged.
Point at(Campaign::Point p)
{
    return {p.x, p.y};
}

struct LandLook
{
    Rgb ground;  // wash of the land
    Rgb feature; // leaves, grass or rock of its symbols
};

LandLook lookOf(Land land)
{
    switch (land)
    {
    case Land::Farmland:
        return {rgbHex(0xBFCB84), rgbHex(0x6E9A45)};
    case Land::Forest:
        return {rgbHex(0x98B46E), rgbHex(0x45733A)};
    case Land::Shore:
        return {rgbHex(0xDCC690), rgbHex(0x5E8A48)};
    case Land::Coast:
        return {rgbHex(0xC6CFC2), rgbHex(0x3F6650)};
    case Land::Desert:
        return {rgbHex(0xDDBE7E), rgbHex(0xB48A52)};
    case Land::Volcano:
        return {rgbHex(0xA58E78), rgbHex(0x6A5648)};
    case Land::Snow:
        return {rgbHex(0xE6ECEF), rgbHex(0x4F6E62)};
    case Land::Night:
        return {rgbHex(0x8A92B0), rgbHex(0x3F4F72)};
    }
    // Reached only by a value outside the cases above.
    return {Palette::parchment.base, Palette::wood.base};
}

// Callers pass the land of the continent, not of the area, so an area map shows the same sea as
// the region map it belongs to.
Rgb seaOf(Land continentLand)
{
    switch (continentLand)
    {
    case Land::Volcano:
        return rgbHex(0x5C7A80);
    case Land::Snow:
        return rgbHex(0x5B7DA2);
    default:
        return rgbHex(0x6E9A98);
    }
}

// Joins an area to its continent by comparing the text of the names. If none matches, the first
// row is returned, so the table must not be empty.
const Campaign::ContinentRow& continentOf(const Campaign::AreaRow& area)
{
    for (const Campaign::ContinentRow& continent : Campaign::continents())
        if (std::strcmp(continent.name, area.continent) == 0)
            return continent;
    return Campaign::continents().front();
}

// Places that the scenery keeps clear of: a rectangle (half sizes) around a centre.
struct KeepOut
{
    Point centre;
    double halfW, halfH;
    // The border itself does not count as inside: a half width of 52 around x 100 blocks 48 < x <
    // 152.
    bool contains(double x, double y) const
    {
        return std::fabs(x - centre.x) < halfW && std::fabs(y - centre.y) < halfH;
    }
};

// Tests a single point, not the extent of the symbol drawn there, so any margin has to be part of
// the half sizes.
bool clear(const std::vector<KeepOut>& keepOuts, double x, double y)
{
    for (const KeepOut& k : keepOuts)
        if (k.contains(x, y))
            return false;
    return true;
}

// The screens' fixed furniture: the back and rank buttons in the lower corners.
void addButtonKeepOuts(std::vector<KeepOut>& keepOuts)
{
    // The centres are those at which writeCampaignProof places the two button pictures, so change
    // both together.
    keepOuts.push_back({{-411, 276}, 95, 50});
    keepOuts.push_back({{411, 276}, 95, 50});
}

// One symbol of the land at (x, y), s high.
void symbol(cairo_t* cr, Rng& rng, Land land, double x, double y, double s)
{
    const LandLook look = lookOf(land);
    // One number picks the symbol against cumulative limits. For farmland, below 0.45 is a field,
    // below 0.85 a tree and the rest a cottage: shares of 45, 40 and 15 percent for a uniform pick
    // from 0 to 1.
    const double pick = rng.uniform();
    switch (land)
    {
    case Land::Farmland:
        // The pick is used again for the crop colour: fields come from picks below 0.45, and those
        // below 0.2 get the first colour, so 4 fields in 9 have it.
        if (pick < 0.45)
            Chart::field(cr, rng, x, y - s * 0.2, s * 1.6, s * 0.8,
                         pick < 0.2 ? rgbHex(0xD9C26A) : rgbHex(0x9DB860));
        else if (pick < 0.85)
            Chart::tree(cr, rng, x, y, s, look.feature);
        else
            Chart::cottage(cr, x, y, s * 0.7);
        break;
    case Land::Forest:
        // A second random number, drawn only for these trees, varies the green from tree to tree.
        if (pick < 0.7)
            Chart::tree(cr, rng, x, y, s, mix(look.feature, rgbHex(0x2F5A2A), rng.uniform() * 0.5));
        else if (pick < 0.9)
            Chart::pine(cr, x, y, s, rgbHex(0x3C6B3E), false);
        else
            Chart::hill(cr, x, y, s * 0.8, look.feature);
        break;
    case Land::Shore:
        if (pick < 0.45)
            Chart::palm(cr, x, y, s);
        else if (pick < 0.75)
            Chart::dune(cr, x, y, s * 0.8, look.ground);
        else
            Chart::rock(cr, rng, x, y, s * 0.6, rgbHex(0x9A9790));
        break;
    case Land::Coast:
        if (pick < 0.4)
            Chart::pine(cr, x, y, s, look.feature, false);
        else if (pick < 0.75)
            Chart::rock(cr, rng, x, y, s * 0.7, rgbHex(0x8A9096));
        else
            Chart::mountain(cr, x, y, s * 0.8, rgbHex(0x8E959A), false);
        break;
    case Land::Desert:
        if (pick < 0.6)
            Chart::dune(cr, x, y, s, look.ground);
        else if (pick < 0.85)
            Chart::rock(cr, rng, x, y, s * 0.7, rgbHex(0xB9875A));
        else
            Chart::palm(cr, x, y, s * 0.9);
        break;
    case Land::Volcano:
        // The volcano has the smallest share of this land but is drawn 1.3 times as large.
        if (pick < 0.18)
            Chart::volcano(cr, rng, x, y, s * 1.3);
        else if (pick < 0.6)
            Chart::mountain(cr, x, y, s, look.feature, false);
        else
            Chart::rock(cr, rng, x, y, s * 0.6, rgbHex(0x4A3C34));
        break;
    case Land::Snow:
        if (pick < 0.5)
            Chart::pine(cr, x, y, s, look.feature, true);
        else
            Chart::mountain(cr, x, y, s * 1.1, rgbHex(0x8E9AA6), true);
        break;
    case Land::Night:
        if (pick < 0.4)
            Chart::crystal(cr, rng, x, y, s);
        else if (pick < 0.8)
            Chart::pine(cr, x, y, s, rgbHex(0x2E3F5E), true);
        else
            Chart::mountain(cr, x, y, s, rgbHex(0x5C6684), true);
        break;
    }
}

// Scatters symbols over the region where inside() holds, clear of the keep-outs, drawn top to
// bottom so nearer symbols overlap farther ones.
template <typename Inside>
void scatter(cairo_t* cr, Rng& rng, Land land, int count, double size, const std::vector<KeepOut>& keepOuts,
             Inside inside)
{
    struct Spot
    {
        double x, y, s;
    };
    std::vector<Spot> spots;
    // Random points are tried until count of them are accepted or 12 tries per symbol are used up.
    // 30 symbols allow 360 tries, so a cramped region ends with fewer symbols instead of looping
    // on.
    for (int tries = 0; tries < count * 12 && int(spots.size()) < count; ++tries)
    {
        // The window is fixed in map units around the centre, so this works only at map scale.
        // Separate declarators run in order: x takes the first random number and y the second.
        const double x = rng.range(-490, 490), y = rng.range(-330, 350);
        if (!inside(x, y) || !clear(keepOuts, x, y))
            continue;
        bool crowded = false;
        // Centres keep at least 0.9 of the nominal size between them: 30.6 units for size 34.
        for (const Spot& s : spots)
            crowded = crowded || std::hypot(s.x - x, s.y - y) < size * 0.9;
        if (!crowded)
            spots.push_back({x, y, size * rng.range(0.75, 1.2)});
    }
    // y grows downwards, so ascending y paints the farther symbols first. symbol takes its random
    // numbers in this sorted order, not in the order of sampling.
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.y < b.y; });
    for (const Spot& s : spots)
        symbol(cr, rng, land, s.x, s.y, s.s);
}

// A cloth ribbon across the top with a name on it.
void titleRibbon(cairo_t* cr, Rng& rng, const char* text, double y, double width, const Swatch& cloth)
{
    // The path made here is what Parts::cloth fills, so nothing may touch the path between the two
    // calls.
    Parts::ribbonPath(cr, 0, y, width, 58, 26);
    Parts::cloth(cr, rng, cloth);
    // The text gets the ribbon's width less 90, so a ribbon of 420 leaves 330 for the name.
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, text, width - 90, 40, 40);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, text, 0, y - 1, Ink::gilt());
}

// Groups the lands as seaOf does. The three cloths are those of the continent name banners in
// addCampaignArt, so a map's title matches its banner.
Swatch clothOf(Land continentLand)
{
    switch (continentLand)
    {
    case Land::Volcano:
        return swatchFrom(rgbHex(0x3B3F4A), 0.3, 0.35);
    case Land::Snow:
        return Faces::blue;
    default:
        return Palette::bannerRed;
    }
}

// The chart's wooden frame.
void frame(Canvas& canvas, Rng& rng, cairo_t* cr)
{
    const double w = canvas.width(), h = canvas.height();
    // The outer rectangle reaches 2 units past the canvas so that no gap shows along its edge.
    cairo_rectangle(cr, -w / 2 - 2, -h / 2 - 2, w + 4, h + 4);
    // Wound against the outer rectangle and left open by the even-odd rule. On a canvas of 1024 by
    // 768 the opening is 996 by 740.
    cairo_rectangle(cr, w / 2 - 14, -h / 2 + 14, -(w - 28), h - 28);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Parts::wood(cr, rng, Faces::darkWood, false, 1.5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_rectangle(cr, -w / 2 + 14, -h / 2 + 14, w - 28, h - 28);
    strokeOutline(cr, 3, 0.9);
    cairo_new_path(cr);
}

// The continent's land: a blob around every area placard and between neighbours, tinted by
// each area's land. Drawn at `scale` around the origin (1 on its map, smaller on its placard).
void continentLand(cairo_t* cr, Rng& rng, const Campaign::ContinentRow& continent, double scale, bool scenery)
{
    // The order of this list decides which areas count as neighbours, both for the linking blobs
    // and for the road.
    const std::vector<const Campaign::AreaRow*> areas = Campaign::areasOf(continent);
    std::vector<Point> centres;
    std::vector<double> radii;
    for (size_t i = 0; i < areas.size(); ++i)
    {
        centres.push_back({areas[i]->placard.x * scale, areas[i]->placard.y * scale});
        // Isles get smaller blobs and no links between them. Other continents get one more blob
        // half way to the next placard: placards at (-200, 0) and (100, 80) add one at (-50, 40).
        radii.push_back((continent.isles ? 155 : 175) * scale);
        if (i + 1 < areas.size() && !continent.isles)
        {
            centres.push_back({(areas[i]->placard.x + areas[i + 1]->placard.x) / 2 * scale,
                               (areas[i]->placard.y + areas[i + 1]->placard.y) / 2 * scale});
            radii.push_back(135 * scale);
        }
    }
    // Each area's own ground fades in around its placard.
    Chart::landmass(cr, rng, centres, radii, lookOf(continent.land).ground, [&] {
        // A glow radius of 230 exceeds the blob radius of 175, so the tints of neighbouring areas
        // run into each other instead of meeting at a hard edge.
        for (const Campaign::AreaRow* area : areas)
            radialGlow(cr, area->placard.x * scale, area->placard.y * scale, 230 * scale,
                       lookOf(area->land).ground, 0.85, 1.2);
    });
    // The small charts end here. The code below uses unscaled map units, so scenery goes with a
    // scale of 1 only.
    if (!scenery)
        return;
    std::vector<KeepOut> keepOuts;
    for (const Campaign::AreaRow* area : areas)
        keepOuts.push_back({at(area->placard), 125, 75});
    addButtonKeepOuts(keepOuts);
    keepOuts.push_back({{0, -318}, 260, 50}); // the title
    // Each area scatters its own symbols, so the spacing test sees only those of the same area.
    // The nearest-placard rule is what divides the land between the areas.
    for (const Campaign::AreaRow* area : areas)
    {
        const Point p = at(area->placard);
        // The limits of 140 and 165 are below the blob radii of 155 and 175, which holds symbols
        // back from the shore. A point equally near to two placards is open to both areas.
        scatter(cr, rng, area->land, 30, 34, keepOuts, [&](double x, double y) {
            // Near its own placard, nearer to it than to any other area's.
            if (std::hypot(x - p.x, y - p.y) > (continent.isles ? 140 : 165))
                return false;
            for (const Campaign::AreaRow* other : areas)
                if (other != area &&
                    std::hypot(x - other->placard.x, y - other->placard.y) < std::hypot(x - p.x, y - p.y))
                    return false;
            return true;
        });
    }
    // The road from area to area, placard to placard; between isles a dotted sea route.
    std::vector<Point> stops;
    // The stops lie 40 below the placard centres, so the route passes through the lower part of
    // each placard's place.
    for (const Campaign::AreaRow* area : areas)
        stops.push_back({area->placard.x, area->placard.y + 40});
    if (continent.isles)
        Chart::seaRoute(cr, stops);
    else
        Chart::road(cr, stops, 5, rgbHex(0xE7D6A6));
}

// The middle of a continent's placards, to centre its land in a small chart.
Point landCentre(const Campaign::ContinentRow& continent)
{
    Point sum{0, 0};
    const std::vector<const Campaign::AreaRow*> areas = Campaign::areasOf(continent);
    for (const Campaign::AreaRow* area : areas)
        sum = {sum.x + area->placard.x, sum.y + area->placard.y};
    // Placards at x -200, 0 and 80 average to -40. Without areas the zero sum is returned, which
    // avoids a division by zero.
    return areas.empty() ? sum : Point{sum.x / areas.size(), sum.y / areas.size()};
}

void regionMap(Canvas& canvas, Rng& rng, const Campaign::ContinentRow& continent)
{
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    Parts::parchment(cr, rng, 1.3, 0);
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    setColor(cr, seaOf(continent.land), 0.34);
    cairo_fill(cr);
    Chart::waves(cr, rng, w - 60, h - 60, 60);
    Chart::compassRose(cr, -400, -205, 52, 0.7);
    Chart::ship(cr, 400, -215, 1.2);
    Chart::ship(cr, -330, 250, 0.9);
    // The land goes over the waves, and the title and frame go over the land. The scale of 1 is
    // what allows scenery here.
    continentLand(cr, rng, continent, 1.0, true);
    // The ribbon is 420 wide and centred at y -318. continentLand keeps scenery out of 520 by 100
    // units around the same point.
    titleRibbon(cr, rng, continent.displayName, -318, 420, clothOf(continent.land));
    frame(canvas, rng, cr);
    noiseTexture(canvas.surface(), rng.next(), 6, 0.05, false);
}

void continentPlacard(Canvas& canvas, Rng& rng, const Campaign::ContinentRow& continent, bool locked)
{
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    Parts::framedBoard(cr, rng, -w / 2 + 2, -h / 2 + 2, w - 4, h - 4, 10, Faces::darkWood, 5);
    // A small chart of the continent inside the board.
    const double iw = w - 34, ih = h - 34;
    roundedRectPath(cr, -iw / 2, -ih / 2, iw, ih, 5);
    cairo_save(cr);
    // The path survives the clip so that the parchment can fill the same rounded rectangle. The
    // clip then holds the waves, land, flags and grey veil inside the board until the restore.
    cairo_clip_preserve(cr);
    Parts::parchment(cr, rng, 0.5, 0);
    cairo_rectangle(cr, -iw / 2, -ih / 2, iw, ih);
    setColor(cr, seaOf(continent.land), 0.38);
    cairo_fill(cr);
    Chart::waves(cr, rng, iw - 10, ih - 10, 10);
    const Point centre = landCentre(continent);
    const double scale = 0.2;
    // Brings the middle of the land to the middle of the board: a centre of (-40, 50) shifts the
    // chart by (8, -10).
    cairo_translate(cr, -centre.x * scale, -centre.y * scale);
    continentLand(cr, rng, continent, scale, false);
    for (const Campaign::AreaRow* area : Campaign::areasOf(continent))
    {
        const double x = area->placard.x * scale, y = area->placard.y * scale;
        // One flag per area, in the cloth colour of the continent: a pole from 8 below the
        // placard's point to 12 above it, with a pennant 12 wide at its top.
        cairo_move_to(cr, x, y + 8);
        cairo_line_to(cr, x, y - 12);
        setColor(cr, Chart::ink, 0.9);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        polygonPath(cr, {{x, y - 12}, {x + 12, y - 8}, {x, y - 4}});
        setColor(cr, clothOf(continent.land).base);
        cairo_fill(cr);
    }
    // Takes the shift back so that the veil is centred on the board again. The clip is still in
    // force.
    cairo_translate(cr, centre.x * scale, centre.y * scale);
    if (locked)
    {
        cairo_rectangle(cr, -iw / 2, -ih / 2, iw, ih);
        setColor(cr, rgbHex(0x4A4640), 0.55);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The path has to be made again, and the stroke has to follow the restore: inside the clip the
    // outer half of the line would be cut off.
    roundedRectPath(cr, -iw / 2, -ih / 2, iw, ih, 5);
    strokeOutline(cr, 1.5, 0.9);
    cairo_new_path(cr);
    if (locked)
    {
        // Chains across the chart and a padlock where they cross.
        for (int side = -1; side <= 1; side += 2)
        {
            // t runs from -0.5 to 0.48, which makes 15 links per chain. side flips the slope, so
            // the two chains cross at the centre.
            for (double t = -0.5; t <= 0.5; t += 0.07)
            {
                const double x = t * iw, y = side * t * ih;
                ellipsePath(cr, x, y, 7, 4.5);
                setColor(cr, Palette::metal.shadow, 0.95);
                cairo_set_line_width(cr, 2.6);
                // Keeping the ellipse lets the thinner bright stroke run along the middle of the
                // dark one, so each link gets a dark rim.
                cairo_stroke_preserve(cr);
                setColor(cr, Palette::metal.highlight, 0.9);
                cairo_set_line_width(cr, 1.0);
                cairo_stroke(cr);
            }
        }
        Parts::padlock(cr, 0, 4, 46);
    }
}

void areaPlacard(Canvas& canvas, Rng& rng, const Campaign::AreaRow& area)
{
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    // Rope loops at the top corners, then the framed board.
    for (int side = -1; side <= 1; side += 2)
    {
        // cairo_arc joins its start to a current point if there is one. The stroke at the end of
        // each turn clears the path, so the second loop starts unconnected.
        cairo_arc(cr, side * (w / 2 - 26), -h / 2 + 9, 6, 0, 2 * M_PI);
        setColor(cr, rgbHex(0xB08A54));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    Parts::framedBoard(cr, rng, -w / 2 + 3, -h / 2 + 10, w - 6, h - 13, 8, Palette::wood, 4);
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, area.displayName, w - 34, 28, 28);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, area.displayName, 0, -18, Ink::gilt());
    // The recess the crushed-castles count is written into.
    roundedRectPath(cr, -58, 13, 100, 29, 6);
    Parts::recess(cr, rgbHex(0x5A3A1E), 0.8);
    // A small sign of its land at the left of the count.
    cairo_save(cr);
    roundedRectPath(cr, -w / 2 + 12, 8, 34, 36, 5);
    setColor(cr, lookOf(area.land).ground);
    // The one path serves the fill and then the clip, which cuts the symbol off at the edge of its
    // tile.
    cairo_fill_preserve(cr);
    cairo_clip_preserve(cr);
    // The tile starts at -w / 2 + 12 and is 34 wide, so its middle is at -w / 2 + 29.
    symbol(cr, rng, area.land, -w / 2 + 29, 40, 24);
    cairo_restore(cr);
    // The path is not part of the state that cairo saves and restores, so the outline needs it
    // once more.
    roundedRectPath(cr, -w / 2 + 12, 8, 34, 36, 5);
    strokeOutline(cr, 1.2, 0.8);
    cairo_new_path(cr);
}

// Layers the map from the tinted ground through sea or night sky, road and scenery to the title
// and frame. Castles, buttons and title are entered as keep-outs before the scenery is scattered.
void areaMap(Canvas& canvas, Rng& rng, const Campaign::AreaRow& area)
{
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const LandLook look = lookOf(area.land);
    const Campaign::ContinentRow& continent = continentOf(area);
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    Parts::parchment(cr, rng, 1.3, 0);
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    setColor(cr, look.ground, 0.62);
    cairo_fill(cr);
    std::vector<KeepOut> keepOuts;
    const std::vector<const Campaign::CastleRow*> castles = Campaign::castlesOf(area);
    for (const Campaign::CastleRow* castle : castles)
        keepOuts.push_back({at(castle->icon), 52, 48});
    addButtonKeepOuts(keepOuts);
    keepOuts.push_back({{0, -318}, 260, 50});
    // Shores and nights: sea along the bottom edge, or a dark sky wash over the whole map.
    const bool coast = area.land == Land::Shore || area.land == Land::Coast;
    // Scenery stops at the same sine curve as the water but 12 units above it: at x 0, symbols end
    // at y 250 and the sea begins at 262, which leaves a bare strip of beach.
    const auto onLand = [&](double x, double y) { return !coast || y < 250 - 30 * std::sin(x / 140.0); };
    if (coast)
    {
        cairo_move_to(cr, -w / 2, h / 2);
        // The shore is a chain of short lines, one every 16 units. It must use the same period and
        // height as onLand, or the strip of beach would vary in width.
        for (double x = -w / 2; x <= w / 2; x += 16)
            cairo_line_to(cr, x, 262 - 30 * std::sin(x / 140.0));
        cairo_line_to(cr, w / 2, h / 2);
        cairo_close_path(cr);
        setColor(cr, seaOf(continent.land), 0.75);
        // The path is kept so that the same curve can be inked as the shoreline.
        cairo_fill_preserve(cr);
        setColor(cr, Chart::ink, 0.8);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_save(cr);
        // Moves the origin down into the water, since the waves are laid out around it.
        cairo_translate(cr, 0, 320);
        Chart::waves(cr, rng, w - 60, 70, 18);
        cairo_restore(cr);
    }
    if (area.land == Land::Night)
    {
        // The stars go down before the road and the scenery, which may cover some of them.
        for (int i = 0; i < 40; ++i)
            Chart::star(cr, rng.range(-490, 490), rng.range(-360, 360), rng.range(2, 5), rng.range(0.4, 0.9));
        cairo_arc(cr, 390, -240, 34, 0, 2 * M_PI);
        setColor(cr, rgbHex(0xF4EEC8), 0.9);
        cairo_fill(cr);
    }
    // Clearings under the castle icons, then the road through them in order.
    for (const Campaign::CastleRow* castle : castles)
        Parts::groundShadow(cr, castle->icon.x, castle->icon.y + 22, 44, 14, 0.3);
    std::vector<Point> stops;
    // The road enters at x -520 and leaves at 520, beyond the scenery window of -490 to 490, near
    // the height of the first and last castle. The empty test matters because front and back need
    // at least one castle.
    stops.push_back({-520, castles.empty() ? 0.0 : castles.front()->icon.y + 30});
    for (const Campaign::CastleRow* castle : castles)
        stops.push_back({castle->icon.x, castle->icon.y + 26});
    stops.push_back({520, castles.empty() ? 0.0 : castles.back()->icon.y + 30});
    Chart::road(cr, stops, 7, rgbHex(0xE9DAB0));
    // At most 70 symbols of size 40, with their centres at least 36 apart.
    scatter(cr, rng, area.land, 70, 40, keepOuts, onLand);
    titleRibbon(cr, rng, area.displayName, -318, 400, clothOf(continent.land));
    frame(canvas, rng, cr);
    noiseTexture(canvas.surface(), rng.next(), 6, 0.05, false);
}

void rewardLetter(Canvas& canvas, Rng& rng, const Campaign::ContinentRow& continent)
{
    cairo_t* cr = canvas.cr();
    // Text from the letter's text position; the medal or seal at its decoration position, the
    // go-forth seal below it.
    Parts::letterDesk(cr, rng, canvas.width(), canvas.height(), -462, -330, 930, 690);
    Parts::cornerFlourishes(cr, -440, -310, 886, 650, 34);
    cairo_save(cr);
    // y points down, so the negative angle turns the sheet's contents one degree anticlockwise.
    // Name, rule and chart tilt together until the outer restore, while the desk and flourishes
    // drawn before stay straight.
    cairo_rotate(cr, -M_PI / 180);
    const Ink ink = Ink::plain(rgbHex(0x2F1C10));
    const double size = Letters::fitLine(cr, Typeface::Chancery, continent.displayName, 360, 44, 48);
    Letters::lineCentred(cr, Typeface::Chancery, size, continent.displayName, 0, -268, ink);
    cairo_move_to(cr, -180, -240);
    cairo_line_to(cr, 180, -240);
    setColor(cr, Palette::parchment.detail, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // A small chart of the continent in the lower right corner of the letter.
    cairo_save(cr);
    cairo_translate(cr, 300, 250);
    ellipsePath(cr, 0, 0, 120, 70);
    // Clips to the oval and keeps it as the path for the sea wash. The clip also trims land that
    // reaches past the oval.
    cairo_clip_preserve(cr);
    setColor(cr, seaOf(continent.land), 0.3);
    cairo_fill(cr);
    const Point centre = landCentre(continent);
    // The factor has to equal the scale passed to continentLand, or the land would not sit in the
    // middle of the oval.
    cairo_translate(cr, -centre.x * 0.2, -centre.y * 0.2);
    continentLand(cr, rng, continent, 0.2, false);
    // Drops the clip and the shifted origin but not the tilt. The outline is therefore given at
    // (300, 250) instead of (0, 0), and its full width shows.
    cairo_restore(cr);
    ellipsePath(cr, 300, 250, 120, 70);
    setColor(cr, Chart::ink, 0.5);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Follows the outer restore so that the shading is square to the canvas and not to the tilted
    // text.
    Parts::vignette(cr, canvas.width(), canvas.height(), 0.55);
    noiseTexture(canvas.surface(), rng.next(), 5, 0.05, false);
}

void rewardDecoration(Canvas& canvas, Rng& rng, int medal)
{
    cairo_t* cr = canvas.cr();
    // The other sizes derive from r: a canvas 200 wide gives 60, and the ribbon tails then reach
    // down to 1.55 * 60 = 93.
    const double r = canvas.width() * 0.3;
    if (medal == 0)
    {
        // No medal: the King's seal on two ribbon tails.
        for (int side = -1; side <= 1; side += 2)
        {
            // side mirrors the five corners about the vertical axis. The seal is drawn after both
            // tails and covers their upper ends.
            polygonPath(cr, {{side * r * 0.2, 0},
                             {side * r * 0.75, r * 1.45},
                             {side * r * 0.45, r * 1.3},
                             {side * r * 0.3, r * 1.55},
                             {side * r * -0.15, r * 0.2}});
            Parts::cloth(cr, rng, Palette::bannerRed, 1.2);
        }
        Parts::waxSeal(cr, rng, 0, -r * 0.15, r * 1.05);
        return;
    }
    // medal is the index: 1 bronze, 2 silver, 3 gilt. Entry 0 is null and never read, because that
    // case has returned above. Larger values have no entry, so kMedalCount may be at most 4 unless
    // the array grows.
    const Swatch* metals[] = {nullptr, &Palette::bronze, &Palette::silver, &Palette::gilt};
    Parts::medal(cr, rng, 0, r * 0.55, r, *metals[medal], true);
}

// Packs RGBA bytes into cairo's premultiplied words, as the helper of the same name in the font
// proof does. A pixel with alpha 0 becomes 0 whatever its colour. The caller destroys the surface.
cairo_surface_t* surfaceOf(const Image& image)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            const uint32_t a = p[3];
            const uint32_t pixel =
                (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
            *reinterpret_cast<uint32_t*>(data + size_t(y) * stride + size_t(x) * 4) = pixel;
        }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Draws a bundle picture centred on (x, y) at a scale; false when it cannot be read.
bool place(cairo_t* cr, const std::string& path, double x, double y, double scale)
{
    Image image;
    // Fails before anything is drawn, so the context is left as it was.
    if (!readImage(path, image))
        return false;
    cairo_surface_t* surface = surfaceOf(image);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // The offset puts the centre of the picture on the origin: one of 100 by 60 is set at (-50,
    // -30), before scaling.
    cairo_set_source_surface(cr, surface, -image.width / 2.0, -image.height / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
    // The restore has put back the earlier source, so the context no longer needs this surface.
    cairo_surface_destroy(surface);
    return true;
}

} // namespace

// Reads the pictures back from bundleDir, so they have to be baked before this is called.
bool writeCampaignProof(const std::string& bundleDir, const std::string& path)
{
    // Every region and area screen at half size, three to a row, with its placards or castle
    // icons where the campaign file puts them.
    struct Screen
    {
        std::string map;
        std::vector<std::pair<std::string, Campaign::Point>> pictures;
        double pictureScale;
    };
    std::vector<Screen> screens;
    for (const Campaign::ContinentRow& continent : Campaign::continents())
    {
        Screen screen{Campaign::regionMapTexture(continent), {}, 1.0};
        for (const Campaign::AreaRow* area : Campaign::areasOf(continent))
            screen.pictures.push_back({Campaign::areaPlacardTexture(*area), area->placard});
        screens.push_back(screen);
    }
    for (const Campaign::AreaRow& area : Campaign::areas())
    {
        // Castle icons are shown at 0.75 of their size, while the area placards above keep theirs.
        Screen screen{Campaign::areaMapTexture(area), {}, 0.75};
        for (const Campaign::CastleRow* castle : Campaign::castlesOf(area))
            screen.pictures.push_back({"campaignMap_castle.png", castle->icon});
        screens.push_back(screen);
    }
    const int columns = 3, cellW = Campaign::kMapSize.width / 2, cellH = Campaign::kMapSize.height / 2;
    // Rounds up: 7 screens give (7 + 2) / 3 = 3 rows.
    const int rows = int(screens.size() + columns - 1) / columns;
    Canvas sheet(columns * cellW, rows * cellH);
    cairo_t* cr = sheet.cr();
    bool ok = true;
    for (size_t i = 0; i < screens.size(); ++i)
    {
        cairo_save(cr);
        // Puts the origin at the middle of the cell: with cells of 512 by 384, screen 4 is column
        // 1, row 1, centred at (768, 576). With the scale of 0.5, table positions can be used as
        // they are.
        cairo_translate(cr, (i % columns) * cellW + cellW / 2.0, (i / columns) * cellH + cellH / 2.0);
        cairo_scale(cr, 0.5, 0.5);
        // place stands before the && so that it still runs after a failure: one unreadable picture
        // does not keep the rest off the sheet, and ok remembers it.
        ok = place(cr, bundleDir + "/" + screens[i].map, 0, 0, 1.0) && ok;
        for (const auto& picture : screens[i].pictures)
            ok = place(cr, bundleDir + "/" + picture.first, picture.second.x, picture.second.y,
                       screens[i].pictureScale) &&
                 ok;
        // The results for the two buttons are ignored, so a missing button picture does not fail
        // the proof.
        place(cr, bundleDir + "/button_regionBack.png", -411, 276, 1.0);
        place(cr, bundleDir + "/but_rank.png", 411, 276, 1.0);
        cairo_restore(cr);
    }
    // Because && stops early, the page is written only when each map, placard and castle icon
    // could be read.
    return ok && writePng(path, sheet.surface());
}

void addCampaignMaps(ArtCatalogue& catalogue)
{
    for (const Campaign::ContinentRow& continent : Campaign::continents())
    {
        // The painters run after this loop and keep only a pointer to the row, so the table must
        // stay alive and must not move its rows while the catalogue is in use.
        const Campaign::ContinentRow* row = &continent;
        catalogue.add(Campaign::regionMapTexture(continent),
                      [row](Canvas& c, Rng& r) { regionMap(c, r, *row); });
        // Both states are registered as pictures of their own. locked is captured by value, so
        // each painter keeps its own setting.
        for (bool locked : {false, true})
            catalogue.add(Campaign::continentPlacardTexture(continent, locked),
                          [row, locked](Canvas& c, Rng& r) { continentPlacard(c, r, *row, locked); });
        catalogue.add(Campaign::rewardLetterTexture(continent),
                      [row](Canvas& c, Rng& r) { rewardLetter(c, r, *row); });
    }
    // Starts at 0, the picture with the seal instead of a medal.
    for (int medal = 0; medal < Campaign::kMedalCount; ++medal)
        catalogue.add(Campaign::rewardDecorationTexture(medal),
                      [medal](Canvas& c, Rng& r) { rewardDecoration(c, r, medal); });
    for (const Campaign::AreaRow& area : Campaign::areas())
    {
        // The reference names the row in the table, so this address stays good after the loop,
        // unlike that of a copied loop variable.
        const Campaign::AreaRow* row = &area;
        catalogue.add(Campaign::areaMapTexture(area), [row](Canvas& c, Rng& r) { areaMap(c, r, *row); });
        catalogue.add(Campaign::areaPlacardTexture(area),
                      [row](Canvas& c, Rng& r) { areaPlacard(c, r, *row); });
    }
}

} // namespace Ui
} // namespace Bake
