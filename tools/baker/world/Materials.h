#pragma once
// Surfaces of the four building materials, shared by the castle pieces and the trebuchet.
#include "common/Paint.h"

namespace Bake
{
namespace Materials
{

// Plank(s) along the long side: grain, seams between planks, nail heads at the ends.
void woodBoard(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Swatch& wood, int planks,
               bool nails, double radius = 1.2);
// Hewn blocks in mortar, in courses across the long side (running bond).
void stoneBlocks(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Swatch& stone,
                 double course = 11.0);
// Iron plate with rivets along the long sides and panel seams; square corners when opaque.
void ironPlate(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Swatch& metal, bool opaque);
// Faceted crystal bar: triangles zig-zagging between the long sides.
void crystalBar(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Swatch& crystal);
// Faceted crystal filling the current path (consumed), facets fanned from (cx, cy).
void crystalShape(cairo_t* cr, Rng& rng, const Swatch& crystal, double cx, double cy, int facets);
// A four-pointed twinkle.
void twinkle(cairo_t* cr, double cx, double cy, double size, double alpha);

} // namespace Materials
} // namespace Bake
