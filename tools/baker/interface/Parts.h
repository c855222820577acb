#pragma once
// The pieces the interface pictures are built from: materials that fill a path (wood,
// parchment, gilt, cloth), boards, plates, frames and small emblems. Lengths are pixels;
// light comes from the upper left as everywhere in the bundle.
#include "common/Paint.h"
#include "common/Rng.h"
#include "common/Style.h"

#include <cairo.h>
#include <cmath>

namespace Bake
{
namespace Ui
{

// Faces of button plates.
namespace Faces
{
constexpr Swatch lightWood{rgbHex(0xC08D55), rgbHex(0xE2B67F), rgbHex(0x80562F), rgbHex(0x9C6D3C)};
constexpr Swatch darkWood{rgbHex(0x6E4523), rgbHex(0x8E5F34), rgbHex(0x45290F), rgbHex(0x57361A)};
constexpr Swatch pressedWood{rgbHex(0x9C6C3D), rgbHex(0xBE8C57), rgbHex(0x6A4423), rgbHex(0x80552E)};
constexpr Swatch grey{rgbHex(0x8E8A83), rgbHex(0xAEAAA2), rgbHex(0x625F5A), rgbHex(0x77736D)};
constexpr Swatch blue{rgbHex(0x34507A), rgbHex(0x5676A3), rgbHex(0x1F3250), rgbHex(0x2A4266)};
constexpr Swatch green{rgbHex(0x3F7A3A), rgbHex(0x66A85C), rgbHex(0x22491F), rgbHex(0x2F5E2B)};
} // namespace Faces

class Parts
{
public:
    // ---- materials: each fills the current path and consumes it ----
    static void wood(cairo_t* cr, Rng& rng, const Swatch& swatch = Palette::wood, bool vertical = false,
                     double outline = Palette::outlineWidth);
    static void parchment(cairo_t* cr, Rng& rng, double burn = 1.0, double outline = 1.2);
    static void gilt(cairo_t* cr, const Swatch& metal = Palette::gilt, double outline = Palette::outlineWidth);
    static void cloth(cairo_t* cr, Rng& rng, const Swatch& swatch, double outline = Palette::outlineWidth);
    static void stone(cairo_t* cr, Rng& rng, const Swatch& swatch = Palette::stone,
                      double outline = Palette::outlineWidth);
    // A recess: darker fill with an inner shadow along the top-left edge.
    static void recess(cairo_t* cr, const Rgb& colour, double alpha, double depth = 3);

    // ---- paths ----
    // A rectangle whose edges wander by up to `amplitude` pixels (torn parchment).
    static void roughRectPath(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double amplitude);
    static void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
                         double rotation = -M_PI / 2);
    // A banner with forked tails, centred, tails `tail` pixels long.
    static void ribbonPath(cairo_t* cr, double cx, double cy, double w, double h, double tail);
    static void shieldPath(cairo_t* cr, double cx, double cy, double w, double h);

    // The colours of a pressed button: its rest colours, lighter.
    static Swatch pressed(const Swatch& rest);

    // ---- composed pieces ----
    // A button plate filling w by h around the origin: gilt rim and a face of the swatch. Pressed,
    // it is the rest plate lighter and 1 px lower (the rule of every pressed picture).
    static void plate(cairo_t* cr, Rng& rng, double w, double h, const Swatch& face, bool pressed,
                      double radius = 9);
    // A cloth banner filling w by h around the origin: a curved band over folded tails.
    static void clothBanner(cairo_t* cr, Rng& rng, double w, double h, const Swatch& cloth);
    // A wooden board with a gilt rim.
    static void framedBoard(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double radius,
                            const Swatch& woodSwatch = Palette::wood, double rim = 4);
    // A parchment sheet inside a thin gilt frame.
    static void framedParchment(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double radius,
                                double rim = 4);
    static void medal(cairo_t* cr, Rng& rng, double cx, double cy, double r, const Swatch& metal, bool ribbon);
    static void crown(cairo_t* cr, double cx, double cy, double w, double h, const Swatch& metal = Palette::gilt);
    static void tick(cairo_t* cr, double cx, double cy, double size, const Rgb& colour);
    static void cross(cairo_t* cr, double cx, double cy, double size, double width, const Rgb& colour);
    static void padlock(cairo_t* cr, double cx, double cy, double size, const Swatch& metal = Palette::metal);
    static void waxSeal(cairo_t* cr, Rng& rng, double cx, double cy, double r);
    static void coin(cairo_t* cr, double cx, double cy, double r);
    // A thick arc with an arrow head at its end angle (angles in radians, clockwise on screen).
    static void arcArrow(cairo_t* cr, double cx, double cy, double r, double width, double from, double to,
                         const Swatch& swatch);
    // Small stone keep with towers and a pennant, or its rubble.
    static void castle(cairo_t* cr, Rng& rng, double cx, double cy, double w, double h, bool crushed);
    // A soft dark ellipse under a piece.
    static void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.35);
    // A desk of dark planks filling w by h around the origin, with a parchment letter (x, y, lw by lh)
    // on it, tilted like the letter's text.
    static void letterDesk(cairo_t* cr, Rng& rng, double w, double h, double x, double y, double lw, double lh);
    // Darkens a w by h picture toward its edges.
    static void vignette(cairo_t* cr, double w, double h, double strength);
    // Gilt corner flourishes inside a rectangle.
    static void cornerFlourishes(cairo_t* cr, double x, double y, double w, double h, double size);
};

} // namespace Ui
} // namespace Bake
