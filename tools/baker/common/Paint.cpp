/*
 * Draws shaded and textured shapes on cairo image surfaces, with gradients that are bright at the
 * upper left. The path functions only append to the current path; fillBase, lightBand and
 * strokeOutline paint that path and keep it, so they can be stacked, and shadedFill runs them in
 * order and then clears it. Grain, speckles, glows and rivets build paths of their own and should
 * not be called while a path is still wanted. The pixel passes and noiseTexture bypass the context
 * and edit the surface memory as premultiplied ARGB32, between a flush and a dirty mark.
 */
#include "common/Paint.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Bake
{

// Sizes below 1 become 1, and the stored width and height get the same clamp so that they match
// the surface. cairo_create reads m_surface, so that member must be declared before m_cr.
Canvas::Canvas(int width, int height)
    : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height))),
      m_cr(cairo_create(m_surface)), m_width(std::max(1, width)), m_height(std::max(1, height))
{
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas()
{
    release();
}

// The source is left with null pointers, so its destructor releases nothing. It keeps its width
// and height, which therefore do not tell whether it still owns a surface.
Canvas::Canvas(Canvas&& other) noexcept
    : m_surface(std::exchange(other.m_surface, nullptr)), m_cr(std::exchange(other.m_cr, nullptr)),
      m_width(other.m_width), m_height(other.m_height)
{
}

Canvas& Canvas::operator=(Canvas&& other) noexcept
{
    // Without this test a self-move would release the surface and then keep the null pointers.
    if (this != &other)
    {
        release();
        m_surface = std::exchange(other.m_surface, nullptr);
        m_cr = std::exchange(other.m_cr, nullptr);
        m_width = other.m_width;
        m_height = other.m_height;
    }
    return *this;
}

// Nulling both pointers makes a second call do nothing, as when a moved-from canvas is destroyed.
void Canvas::release()
{
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface)
        cairo_surface_destroy(m_surface);
    m_cr = nullptr;
    m_surface = nullptr;
}

namespace Paint
{

// t is not limited to 0..1: values outside overshoot the two colours, and setColor clamps the
// result when it is used.
Rgb mix(const Rgb& a, const Rgb& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb darken(const Rgb& c, double amount)
{
    return mix(c, {0, 0, 0}, amount);
}

Rgb lighten(const Rgb& c, double amount)
{
    return mix(c, {1, 1, 1}, amount);
}

Rgb desaturate(const Rgb& c, double amount)
{
    // The weights add up to 1, so greys stay as they are; pure green tends towards 0.59.
    const double grey = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    return mix(c, {grey, grey, grey}, amount);
}

Swatch desaturate(const Swatch& s, double amount)
{
    return {desaturate(s.base, amount), desaturate(s.highlight, amount), desaturate(s.shadow, amount),
            desaturate(s.detail, amount)};
}

Swatch swatchFrom(const Rgb& base, double highlight, double shadow)
{
    // Shadows stay the material's colour: darken a little more saturated than plain black mixing.
    const Rgb dark = darken(base, shadow);
    // With a base channel of 0.5, highlight 0.2 and shadow 0.4, the highlight is 0.6, the shadow
    // 0.3 and the detail, darkened half as much, 0.4.
    return {base, lighten(base, highlight), dark, darken(base, shadow * 0.5)};
}

void setColor(cairo_t* cr, const Rgb& c, double alpha)
{
    cairo_set_source_rgba(cr, std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0),
                          std::clamp(alpha, 0.0, 1.0));
}

void polygonPath(cairo_t* cr, const std::vector<Point>& points)
{
    if (points.empty())
        return;
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // Limits the radius to half the shorter side so that the corner arcs cannot overlap: a 20 by
    // 10 box asked for radius 8 gets 5.
    const double r = std::max(0.0, std::min(radius, std::min(w, h) / 2));
    if (r <= 0)
    {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // Without a new sub-path cairo would join the previous current point to the first arc with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    if (rx <= 0 || ry <= 0)
        return;
    // The path is a unit circle under a scaled matrix. Restoring the matrix keeps the points but
    // not the scale, so a later stroke has an even width. A radius of zero has to be refused
    // above, because cairo puts the context into an error state on a scale of 0.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Spreads the radii evenly around the centre, the first one straight up and the rest clockwise on
// a surface whose y grows downwards. Fewer than three radii add nothing to the path.
void blobPath(cairo_t* cr, double cx, double cy, const std::vector<double>& radii)
{
    const size_t n = radii.size();
    if (n < 3)
        return;
    std::vector<Point> p(n);
    for (size_t i = 0; i < n; ++i)
    {
        const double a = 2 * M_PI * double(i) / double(n) - M_PI / 2;
        p[i] = {cx + std::cos(a) * radii[i], cy + std::sin(a) * radii[i]};
    }
    // Catmull-Rom through the points, as cubic Beziers.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i)
    {
        // The indices wrap around, so the last segment ends at p[0] with a matching tangent. A
        // control point lies a sixth of the distance between the neighbours on either side away
        // from its end point, which makes adjoining segments meet without a corner.
        const Point& p0 = p[(i + n - 1) % n];
        const Point& p1 = p[i];
        const Point& p2 = p[(i + 1) % n];
        const Point& p3 = p[(i + 2) % n];
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

// Returns at least three radii, the least blobPath accepts. A draw of 0.5 gives r itself; with r
// 10 and roughness 0.2, a draw of 0.75 gives 11.
std::vector<double> roughRadii(Rng& rng, double r, double roughness, int count)
{
    std::vector<double> radii(size_t(std::max(3, count)));
    for (double& v : radii)
        v = r * (1 + roughness * (rng.uniform() * 2 - 1));
    return radii;
}

void fillBase(cairo_t* cr, const Swatch& swatch, double gradient)
{
    double x1, y1, x2, y2;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    // An empty or flat path has no diagonal to run a gradient along, so it gets the plain colour.
    if (gradient <= 0 || x2 <= x1 || y2 <= y1)
    {
        setColor(cr, swatch.base);
        cairo_fill_preserve(cr);
        return;
    }
    // The gradient follows the diagonal of the path's own bounds, so the tones stretch with the
    // shape, and the untouched base colour lies in the middle.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x1, y1, x2, y2);
    const Rgb light = lighten(swatch.base, gradient);
    const Rgb dark = darken(swatch.base, gradient);
    cairo_pattern_add_color_stop_rgb(pattern, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(pattern, 0.5, swatch.base.r, swatch.base.g, swatch.base.b);
    cairo_pattern_add_color_stop_rgb(pattern, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pattern);
}

// Paints a soft rim along one side of the current path. The shape is clipped to itself, and a
// large rectangle with a shifted copy of the shape cut out of it is filled, so only the strip that
// the copy no longer covers receives colour.
void lightBand(cairo_t* cr, const Rgb& colour, double width, double alpha, bool towardLight)
{
    if (width <= 0 || alpha <= 0)
        return;
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    // Clips before the even-odd rule is set, so the clip follows the caller's fill rule.
    cairo_clip_preserve(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    const double margin = width * 2 + 2;
    // Several nested bands: the edge gets the full alpha, the inner rim less, a soft falloff.
    const int steps = std::max(2, int(std::ceil(width * 2)));
    // The layers multiply: with alpha 0.5 and width 1 there are 2 steps of about 0.293, and 1 -
    // 0.707 * 0.707 gives 0.5 at the edge. The 0.999 cap matters because a full alpha would make
    // every single layer opaque and remove the falloff.
    const double stepAlpha = 1 - std::pow(1 - std::min(alpha, 0.999), 1.0 / steps);
    setColor(cr, colour, stepAlpha);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // A shift along lightDirection uncovers the edge behind it; the negative sign uncovers the
    // edge that the vector points to.
    const double sign = towardLight ? 1 : -1;
    for (int i = 1; i <= steps; ++i)
    {
        const double d = width * i / steps * sign;
        cairo_new_path(cr);
        cairo_rectangle(cr, x1 - margin, y1 - margin, x2 - x1 + 2 * margin, y2 - y1 + 2 * margin);
        cairo_save(cr);
        // The copied path is in user coordinates, so appending it under this translation moves it.
        // The matrix is restored before the next step, so shifts do not add up.
        cairo_translate(cr, d * lightDirection.x, d * lightDirection.y);
        cairo_append_path(cr, path);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // cairo_restore does not bring back a path, and the fills have used it up, so it is rebuilt
    // here for the next painting step.
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

// The stroke is centred on the path, so half its width falls outside the shape.
void strokeOutline(cairo_t* cr, double width, double alpha)
{
    if (width <= 0 || alpha <= 0)
        return;
    cairo_save(cr);
    setColor(cr, Palette::outline, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
}

// The order counts: the bands tint the base, and the outline goes last to cover their edges.
// lightBand drops its clip before returning, otherwise the outer half of the stroke would be cut
// off.
void shadedFill(cairo_t* cr, const Swatch& swatch, const ShadeStyle& style)
{
    cairo_save(cr);
    fillBase(cr, swatch, style.gradient);
    lightBand(cr, swatch.highlight, style.highlightWidth, style.highlightAlpha, true);
    lightBand(cr, swatch.shadow, style.shadowWidth, style.shadowAlpha, false);
    strokeOutline(cr, style.outlineWidth, style.outlineAlpha);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Nothing is clipped here: uninterrupted lines run 2 units past both ends, so a caller that needs
// a hard edge sets its own clip. The number and order of the random draws shape the picture, so an
// added draw changes everything after it.
void grain(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Rgb& colour, double alpha,
           int lines, bool horizontal)
{
    if (lines <= 0)
        return;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double across = horizontal ? h : w;
    const double along = horizontal ? w : h;
    for (int i = 0; i < lines; ++i)
    {
        const double base = (i + 0.2 + 0.6 * rng.uniform()) * across / lines;
        const double amplitude = across / lines * (0.15 + 0.35 * rng.uniform());
        const double wave = 2 * M_PI / (along * (0.3 + 0.7 * rng.uniform()));
        const double phase = rng.uniform() * 2 * M_PI;
        // Grain lines start and stop inside the board now and then.
        const double start = rng.uniform() < 0.3 ? rng.uniform() * along * 0.5 : -2;
        // A late start lies in the first half and an early end in the second, so the line does not
        // run backwards.
        const double end = rng.uniform() < 0.3 ? along * (0.5 + 0.5 * rng.uniform()) : along + 2;
        cairo_new_path(cr);
        for (double t = start; t <= end; t += 2)
        {
            const double off = base + amplitude * std::sin(t * wave + phase);
            const double px = horizontal ? x + t : x + off;
            const double py = horizontal ? y + off : y + t;
            if (t == start)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
        setColor(cr, colour, alpha * (0.6 + 0.4 * rng.uniform()));
        cairo_set_line_width(cr, 0.5 + 0.6 * rng.uniform());
        cairo_stroke(cr);
    }
    // A knot or two on long boards.
    if (along > 60)
    {
        // The number grows with length: a board of 300 gets 1 + int(draw * 2.5), so one to three
        // knots for draws below 1.
        const int knots = 1 + int(rng.uniform() * along / 120);
        for (int k = 0; k < knots; ++k)
        {
            const double t = along * (0.15 + 0.7 * rng.uniform());
            const double off = across * (0.3 + 0.4 * rng.uniform());
            const double r = std::min(across * 0.22, 3.0);
            // Knots are stretched by 1.6 along the grain, whichever way it runs.
            ellipsePath(cr, horizontal ? x + t : x + off, horizontal ? y + off : y + t, horizontal ? r * 1.6 : r,
                        horizontal ? r : r * 1.6);
            setColor(cr, colour, alpha * 0.8);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// Only the dot centres are kept within the rectangle; a dot near the border can reach maxRadius
// beyond it.
void speckle(cairo_t* cr, Rng& rng, double x, double y, double w, double h, const Rgb& dark, const Rgb& light,
             double alpha, int count, double maxRadius)
{
    cairo_save(cr);
    for (int i = 0; i < count; ++i)
    {
        const double px = x + rng.uniform() * w;
        const double py = y + rng.uniform() * h;
        const double r = maxRadius * (0.3 + 0.7 * rng.uniform());
        setColor(cr, rng.uniform() < 0.5 ? dark : light, alpha * (0.5 + 0.5 * rng.uniform()));
        cairo_new_path(cr);
        cairo_arc(cr, px, py, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void radialGlow(cairo_t* cr, double cx, double cy, double radius, const Rgb& colour, double innerAlpha,
                double falloff)
{
    if (radius <= 0)
        return;
    cairo_save(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    // cairo blends linearly between stops, so the power curve is sampled at 13 points. With
    // falloff 2 the alpha halfway out is a quarter of innerAlpha.
    const int stops = 12;
    for (int i = 0; i <= stops; ++i)
    {
        const double t = double(i) / stops;
        const double a = innerAlpha * std::pow(1 - t, falloff);
        cairo_pattern_add_color_stop_rgba(pattern, t, colour.r, colour.g, colour.b, a);
    }
    cairo_set_source(cr, pattern);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

void rivet(cairo_t* cr, double cx, double cy, double radius, const Rgb& colour)
{
    cairo_save(cr);
    cairo_new_path(cr);
    // The dark disc is offset down and to the right, so a crescent of it still shows as a cast
    // shadow after the rivet is painted on top.
    cairo_arc(cr, cx + radius * 0.35, cy + radius * 0.45, radius, 0, 2 * M_PI);
    setColor(cr, darken(colour, 0.6), 0.5);
    cairo_fill(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, 0, cx, cy, radius);
    const Rgb hi = lighten(colour, 0.5);
    const Rgb lo = darken(colour, 0.35);
    cairo_pattern_add_color_stop_rgb(pattern, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(pattern, 0.5, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(pattern, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, pattern);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

Noise::Noise(uint64_t seed) : m_seed(seed) {}

// Hashes the seed and the grid point into a repeatable value. The casts through uint32_t give
// negative coordinates a well-defined pattern. The top 53 bits, as many as a double holds exactly,
// are scaled by 2^-53 into 0 up to but not including 1.
double Noise::lattice(int x, int y) const
{
    uint64_t h = m_seed ^ (uint64_t(uint32_t(x)) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(uint32_t(y)) * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return double(h >> 11) * (1.0 / 9007199254740992.0);
}

double Noise::value(double x, double y, int periodX, int periodY) const
{
    // floor, not truncation, keeps cells even across zero: -0.25 lies in cell -1 with a fraction
    // of 0.75.
    const double fx = std::floor(x), fy = std::floor(y);
    int x0 = int(fx), y0 = int(fy);
    int x1 = x0 + 1, y1 = y0 + 1;
    // Wraps negatives as well: with period 4, -1 becomes 3 and 4 becomes 0. The fractions below
    // use the unwrapped cell, so wrapping does not disturb them.
    const auto wrap = [](int v, int period) { return period > 0 ? ((v % period) + period) % period : v; };
    x0 = wrap(x0, periodX);
    x1 = wrap(x1, periodX);
    y0 = wrap(y0, periodY);
    y1 = wrap(y1, periodY);
    const double tx = x - fx, ty = y - fy;
    // The easing is flat at both ends, which hides creases along the grid lines.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = lattice(x0, y0) + (lattice(x1, y0) - lattice(x0, y0)) * sx;
    const double b = lattice(x0, y1) + (lattice(x1, y1) - lattice(x0, y1)) * sx;
    return a + (b - a) * sy;
}

double Noise::fbm(double x, double y, int octaves, int periodX, int periodY) const
{
    double sum = 0, weight = 1, total = 0, scale = 1;
    for (int o = 0; o < std::max(1, octaves); ++o)
    {
        // The period doubles with the frequency (4, 8, 16), so every octave repeats over the same
        // distance. The offsets keep the octaves' grid points from lining up at the origin.
        sum += weight * value(x * scale + o * 17.31, y * scale + o * 5.77, periodX ? periodX * int(scale) : 0,
                              periodY ? periodY * int(scale) : 0);
        total += weight;
        weight *= 0.5;
        scale *= 2;
    }
    // Dividing by the summed weights, 1.75 for three octaves, keeps the result in the range of a
    // single octave.
    return sum / total;
}

double smoothstep(double edge0, double edge1, double x)
{
    // Equal edges would divide by zero, so they act as a hard step. Reversed edges give a falling
    // ramp: from 10 to 0, x = 2 yields 0.896.
    if (edge1 == edge0)
        return x < edge0 ? 0 : 1;
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

namespace
{
// Calls the shader at pixel centres and takes straight-alpha colour from it. Without `over` the
// result replaces the pixel, so an alpha of 0 erases it. Rows are reached through the stride,
// which may exceed the pixel width.
void pixelPass(cairo_surface_t* surface, const std::function<Rgba(double, double)>& shader, bool over)
{
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y)
    {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x)
        {
            const Rgba c = shader(x + 0.5, y + 0.5);
            const double a = std::clamp(c.a, 0.0, 1.0);
            double pr = std::clamp(c.r, 0.0, 1.0) * a, pg = std::clamp(c.g, 0.0, 1.0) * a,
                   pb = std::clamp(c.b, 0.0, 1.0) * a, pa = a;
            // The stored pixel is already premultiplied, so it is only scaled by what the new
            // colour lets through: half-transparent red over opaque blue gives alpha 255, red 128
            // and blue 128.
            if (over)
            {
                const uint32_t p = row[x];
                const double k = 1 - a;
                pa += ((p >> 24) & 0xff) / 255.0 * k;
                pr += ((p >> 16) & 0xff) / 255.0 * k;
                pg += ((p >> 8) & 0xff) / 255.0 * k;
                pb += (p & 0xff) / 255.0 * k;
            }
            const auto q = [](double v) { return uint32_t(std::clamp(v * 255 + 0.5, 0.0, 255.0)); };
            const uint32_t qa = q(pa);
            // A premultiplied channel must not exceed its alpha, so each is capped after rounding.
            row[x] = (qa << 24) | (std::min(q(pr), qa) << 16) | (std::min(q(pg), qa) << 8) | std::min(q(pb), qa);
        }
    }
    cairo_surface_mark_dirty(surface);
}
} // namespace

void fillPixels(cairo_surface_t* surface, const std::function<Rgba(double x, double y)>& shader)
{
    pixelPass(surface, shader, false);
}

void overPixels(cairo_surface_t* surface, const std::function<Rgba(double x, double y)>& shader)
{
    pixelPass(surface, shader, true);
}

void noiseTexture(cairo_surface_t* surface, uint64_t seed, double cellSize, double amount, bool tileX, int octaves)
{
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const Noise noise(seed);
    // Tiling needs a whole number of cells: a width of 100 with cellSize 30 gives 3 cells of 33.3,
    // and the column after the last would match the first. cellSize must be above zero.
    const int period = tileX ? std::max(1, int(std::lround(w / cellSize))) : 0;
    const double cell = tileX ? double(w) / period : cellSize;
    for (int y = 0; y < h; ++y)
    {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x)
        {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 0)
                continue;
            // Noise of 0.5 leaves a pixel alone; an amount of 0.2 scales it between 0.8 and 1.2.
            // The channels are premultiplied, so brightening stops at the pixel's alpha, which
            // itself is kept.
            const double f = 1 + amount * (noise.fbm(x / cell, y / cell, octaves, period, 0) - 0.5) * 2;
            const auto channel = [&](int shift) {
                const double v = double((p >> shift) & 0xff) * f;
                return uint32_t(std::clamp(v + 0.5, 0.0, double(a)));
            };
            row[x] = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace Paint
} // namespace Bake
