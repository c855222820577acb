#pragma once
// Painterly drawing primitives shared by the art groups: the storybook look of the bundle
// (dark warm outline, flat base, one highlight band from the upper left, one shadow band to the
// lower right, low-contrast grain and speckle). All lengths are pixels of the picture.
#include "common/ImageIO.h"
#include "common/Rng.h"
#include "common/Style.h"

#include <cairo.h>
#include <cstdint>
#include <functional>
#include <vector>

namespace Bake
{

struct Point
{
    double x, y;
};

// An ARGB32 cairo surface with its drawing context, cleared to transparent; freed on destruction.
class Canvas
{
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Straight-alpha copy of the pixels (flushes drawing first).
    Image image() const { return imageFromSurface(m_surface); }

private:
    void release();

    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    int m_width = 0;
    int m_height = 0;
};

namespace Paint
{

// ---- colours ----
Rgb mix(const Rgb& a, const Rgb& b, double t);
Rgb darken(const Rgb& c, double amount);     // toward black, 0..1
Rgb lighten(const Rgb& c, double amount);    // toward white, 0..1
Rgb desaturate(const Rgb& c, double amount); // toward its own grey, 0..1
Swatch desaturate(const Swatch& s, double amount);
// A swatch whose highlight and shadow are the base lightened and darkened (never black).
Swatch swatchFrom(const Rgb& base, double highlight = 0.35, double shadow = 0.38);
void setColor(cairo_t* cr, const Rgb& c, double alpha = 1.0);

// ---- paths (appended to the current path) ----
void polygonPath(cairo_t* cr, const std::vector<Point>& points);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// A closed blob through points at angle i * 2pi / radii.size() and those radii, smoothed.
void blobPath(cairo_t* cr, double cx, double cy, const std::vector<double>& radii);
// Radii for blobPath: mean radius r, each point varied by up to +-roughness * r.
std::vector<double> roughRadii(Rng& rng, double r, double roughness, int count);

// ---- shading of one shape ----
struct ShadeStyle
{
    double highlightWidth = 2.0; // band along the edges facing the light (upper left)
    double shadowWidth = 2.5;    // band along the edges away from it (lower right)
    double highlightAlpha = 0.9;
    double shadowAlpha = 0.9;
    double outlineWidth = Palette::outlineWidth; // 0 draws no outline
    double outlineAlpha = Palette::outlineAlpha;
    double gradient = 0.12; // base lighter upper left, darker lower right by this much
};

// Fills the current path with the swatch's base, its highlight and shadow bands and the
// outline. The path is consumed; drawing state is restored.
void shadedFill(cairo_t* cr, const Swatch& swatch, const ShadeStyle& style = ShadeStyle());
// The steps of shadedFill alone; each keeps the current path.
void fillBase(cairo_t* cr, const Swatch& swatch, double gradient);
void lightBand(cairo_t* cr, const Rgb& colour, double width, double alpha, bool towardLight);
void strokeOutline(cairo_t* cr, double width = Palette::outlineWidth, double alpha = Palette::outlineAlpha);

// Light direction (unit vector pointing from the light into the picture: down and right).
constexpr Point lightDirection{0.6, 0.8};

// ---- texture (drawn inside the current clip; callers clip to their shape) ----
// Wavy lines along x (horizontal) or y, like wood grain.
void grain(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Rgb& colour,
           double alpha, int lines, bool horizontal);
// Small dots, dark and light mixed.
void speckle(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Rgb& dark,
             const Rgb& light, double alpha, int count, double maxRadius);
// Radial glow: innerAlpha at the centre falling to 0 at radius ((1 - d/r)^falloff).
void radialGlow(cairo_t* cr, double cx, double cy, double radius, const Rgb& colour, double innerAlpha,
                double falloff = 2.0);
// Rivet: a small domed stud with its own highlight.
void rivet(cairo_t* cr, double cx, double cy, double radius, const Rgb& colour);

// ---- noise ----
// Smooth value noise, optionally periodic (period in lattice cells; 0 = not periodic).
class Noise
{
public:
    explicit Noise(uint64_t seed);
    // In [0, 1].
    double value(double x, double y, int periodX = 0, int periodY = 0) const;
    // Sum of octaves (each half the size and weight), in [0, 1].
    double fbm(double x, double y, int octaves, int periodX = 0, int periodY = 0) const;

private:
    double lattice(int x, int y) const;
    uint64_t m_seed;
};

// Straight-alpha colour, channels 0..1.
struct Rgba
{
    double r, g, b, a;
};
// Replaces every pixel with shader(x + 0.5, y + 0.5) (pixel centres), for art computed per pixel.
void fillPixels(cairo_surface_t* surface, const std::function<Rgba(double x, double y)>& shader);
// Composites shader's colour over every pixel (source-over, straight alpha in, premultiplied kept).
void overPixels(cairo_surface_t* surface, const std::function<Rgba(double x, double y)>& shader);
double smoothstep(double edge0, double edge1, double x);

// Multiplies the brightness of every covered pixel by 1 + amount * (fbm - 0.5) * 2; the
// pattern has cells of cellSize pixels and repeats across the width when tileX is set
// (the width must then be a multiple of cellSize).
void noiseTexture(cairo_surface_t* surface, uint64_t seed, double cellSize, double amount, bool tileX,
                  int octaves = 3);

} // namespace Paint
} // namespace Bake
