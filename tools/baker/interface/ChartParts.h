#pragma once
// The ink-on-parchment pieces of the campaign's charts and maps: sea and coast, compass and ships,
// and the small symbols a map draws its land with. Lengths are pixels; symbols stand on (x, y).
#include "common/Paint.h"
#include "common/Rng.h"
#include "common/Style.h"

#include <cairo.h>
#include <functional>
#include <vector>

namespace Bake
{
namespace Ui
{

class Chart
{
public:
    static constexpr Rgb ink = rgbHex(0x4A3520);

    static void compassRose(cairo_t* cr, double cx, double cy, double r, double alpha);
    static void coastline(cairo_t* cr, Rng& rng, double cx, double cy, double r);
    static void ship(cairo_t* cr, double x, double y, double s);
    static void waves(cairo_t* cr, Rng& rng, double w, double h, int count);

    // ---- map symbols, s about their height ----
    static void tree(cairo_t* cr, Rng& rng, double x, double y, double s, const Rgb& leaves);
    static void pine(cairo_t* cr, double x, double y, double s, const Rgb& needles, bool snow);
    static void mountain(cairo_t* cr, double x, double y, double s, const Rgb& rock, bool snow);
    static void hill(cairo_t* cr, double x, double y, double s, const Rgb& grass);
    static void dune(cairo_t* cr, double x, double y, double s, const Rgb& sand);
    static void volcano(cairo_t* cr, Rng& rng, double x, double y, double s);
    static void palm(cairo_t* cr, double x, double y, double s);
    static void cottage(cairo_t* cr, double x, double y, double s);
    static void crystal(cairo_t* cr, Rng& rng, double x, double y, double s);
    static void rock(cairo_t* cr, Rng& rng, double x, double y, double s, const Rgb& colour);
    // A ploughed field: a tilted patch with furrows.
    static void field(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Rgb& colour);
    static void star(cairo_t* cr, double x, double y, double r, double alpha);
    // A dotted road through the points in order (a smooth curve).
    static void road(cairo_t* cr, const std::vector<Point>& points, double width, const Rgb& colour);
    // A dotted line of a ship's course through the points in order.
    static void seaRoute(cairo_t* cr, const std::vector<Point>& points);
    // Land of blobs around the centres: shore rings, coast line and fill, as one landmass; then
    // inside() draws clipped to the land.
    static void landmass(cairo_t* cr, Rng& rng, const std::vector<Point>& centres,
                         const std::vector<double>& radii, const Rgb& land,
                         const std::function<void()>& inside);
};

} // namespace Ui
} // namespace Bake
