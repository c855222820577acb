/*
 * Bakes a face into a grid of 16 by 16 glyph cells and records the advance of each code. bake
 * opens the faces as locals and lends them to the helpers through m_main and m_fallback, so those
 * helpers work only while a bake runs. bakeWith finds one em, pen and baseline shared by the
 * cells, shrinks single glyphs that still stick out, and hands each bitmap to composeCell, which
 * adds the glow and writes the pixels. On failure the reason is in m_error and the sheet may be
 * partly drawn.
 */
#include "fonts/FontSheet.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Bake
{

namespace
{
// Codes the em size is fitted to; the rest shrink one by one if they do not fit.
constexpr int kFitFirst = 33, kFitLast = 126;

// Clamping first keeps a value slightly above 1 from wrapping round to a small byte.
uint8_t toByte(double v)
{
    return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}
} // namespace

// Integer division: 512 / 16 gives 32-pixel cells. Any remainder stays as an unused strip at the
// right and bottom.
FontSheet::FontSheet(int sheetSize) : m_size(sheetSize), m_cell(sheetSize / kCells) {}

// The fallback may lack the code as well, so bakeWith asks hasGlyph again on the face returned
// here.
const Lettering* FontSheet::faceOf(uint32_t codePoint) const
{
    const bool digit = codePoint >= '0' && codePoint <= '9';
    if (m_fallback && ((digit && m_digitsFromFallback) || !m_main->hasGlyph(codePoint)))
        return m_fallback;
    return m_main;
}

// Emboldening is a fraction of the em and is recomputed for each size: 0.035 of an em of 40 is
// 1.4.
void FontSheet::setEm(double em, const FontStyle& style)
{
    m_main->setSize(em, style.embolden * em, style.widthFactor);
    if (m_fallback)
        m_fallback->setSize(em, style.fallbackEmbolden * em);
}

// Joins the ink boxes of the fitted codes at the size last given to setEm. False when none of them
// has ink.
bool FontSheet::measure(Box& box) const
{
    // The box starts inside out, so the first inked glyph replaces all four edges.
    box = {1 << 20, -(1 << 20), -(1 << 20), 1 << 20};
    bool any = false;
    for (int code = kFitFirst; code <= kFitLast; ++code)
    {
        GlyphBitmap glyph;
        if (!faceOf(uint32_t(code))->renderGlyph(uint32_t(code), glyph) || glyph.empty())
            continue;
        any = true;
        box.left = std::min(box.left, glyph.left);
        box.right = std::max(box.right, glyph.left + glyph.width);
        box.top = std::max(box.top, glyph.top);
        box.bottom = std::min(box.bottom, glyph.top - glyph.height);
    }
    return any;
}

bool FontSheet::bake(const FontStyle& style)
{
    m_error.clear();
    // A code that gets no glyph keeps width 0 and a transparent cell.
    m_widths.fill(0);
    m_sheet.width = m_sheet.height = m_size;
    m_sheet.rgba.assign(size_t(m_size) * m_size * 4, 0);

    Lettering face(style.face);
    Lettering fallback(style.fallback);
    if (!face.isOpen() || (style.hasFallback && !fallback.isOpen()))
    {
        m_error = "cannot open the font files";
        return false;
    }
    m_main = &face;
    m_fallback = style.hasFallback ? &fallback : nullptr;
    m_digitsFromFallback = false;
    if (m_fallback && style.fallbackDigits)
    {
        static const char* const lining[10] = {"zero.lnum", "one.lnum", "two.lnum", "three.lnum", "four.lnum",
                                               "five.lnum", "six.lnum", "seven.lnum", "eight.lnum", "nine.lnum"};
        // Digits are redirected before any measuring, so the fit already works with the alternate
        // shapes.
        m_digitsFromFallback = true;
        for (int d = 0; d < 10; ++d)
            fallback.setAlternate(uint32_t('0' + d), lining[d]);
    }
    const bool ok = bakeWith(style);
    // The faces die with this call, so the pointers must not outlive it.
    m_main = m_fallback = nullptr;
    return ok;
}

bool FontSheet::bakeWith(const FontStyle& style)
{
    // Ink, glow included, must stay in [lo, hi) on both axes of a cell.
    const int lo = kGutter + style.glowReach();
    // With 32-pixel cells, a gutter of 1 and a glow reach of 3, lo is 4, hi is 28 and the room is
    // 24 pixels.
    const int hi = m_cell - kGutter - style.glowReach();
    const double room = hi - lo;
    if (room < 4)
    {
        m_error = "cell too small for the glow";
        return false;
    }

    // Estimate the em from a large rendering, then step down until every fitted glyph is inside.
    const double probe = 100;
    setEm(probe, style);
    Box box;
    if (!measure(box))
    {
        m_error = "face has no printable glyphs";
        return false;
    }
    // Scales the probe linearly. A box 80 wide and 110 tall with 24 pixels of room gives 100 * 24
    // / 110, about 21.8. Only ink left of the pen adds to the width.
    double em = probe * std::min(room / (box.right - std::min(0, box.left)), room / (box.top - box.bottom));
    bool fits = false;
    for (int attempt = 0; attempt < 100 && !fits; ++attempt)
    {
        setEm(em, style);
        measure(box);
        // With lo = 4, a leftmost ink of -2 puts the pen at column 6, and a top of 17 puts the
        // baseline at row 21. Left and top then fit by construction, so only right and bottom are
        // tested.
        m_penX = lo - std::min(0, box.left);
        m_baseline = lo + box.top;
        fits = m_penX + box.right <= hi && m_baseline - box.bottom <= hi;
        if (!fits)
            em *= 0.98;
    }
    if (!fits)
    {
        m_error = "glyphs do not fit their cells";
        return false;
    }
    m_emPixels = em;

    for (int code = 0; code < 256; ++code)
    {
        const uint32_t codePoint = codePointOfByte(uint8_t(code));
        const Lettering* face = codePoint ? faceOf(codePoint) : nullptr;
        if (!face || !face->hasGlyph(codePoint))
            continue;
        // Outliers (accented capitals, wide swashes) shrink about the pen until they fit.
        double shrink = 1;
        GlyphBitmap glyph;
        bool placed = false;
        for (int attempt = 0; attempt < 80 && !placed; ++attempt)
        {
            // A failed rendering leaves the glyph unplaced, which fails the whole bake below.
            if (!face->renderGlyph(codePoint, glyph, shrink))
                break;
            const int x0 = m_penX + glyph.left, y0 = m_baseline - glyph.top;
            // A blank glyph has nothing to fit but still gets an advance.
            placed = glyph.empty() ||
                     (x0 >= lo && x0 + glyph.width <= hi && y0 >= lo && y0 + glyph.height <= hi);
            if (!placed)
                shrink *= 0.97;
        }
        if (!placed)
        {
            m_error = "glyph " + std::to_string(code) + " does not fit its cell";
            return false;
        }
        // The advance shrinks with the glyph to keep the spacing in proportion. The lower clamp
        // reserves 0 for codes without a glyph.
        const long advance = std::lround(face->advance(codePoint) * shrink);
        m_widths[size_t(code)] = uint8_t(std::clamp<long>(advance, 1, 255));
        composeCell(code, glyph, style);
    }
    return true;
}

void FontSheet::composeCell(int code, const GlyphBitmap& glyph, const FontStyle& style)
{
    const int n = m_cell;
    std::vector<double> ink(size_t(n) * n, 0.0);
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
        {
            const int cx = m_penX + glyph.left + x, cy = m_baseline - glyph.top + y;
            if (cx >= 0 && cx < n && cy >= 0 && cy < n)
                ink[size_t(cy) * n + cx] = glyph.coverage[size_t(y) * glyph.width + x] / 255.0;
        }

    std::vector<double> glow(size_t(n) * n, 0.0);
    if (style.hasGlow)
    {
        // Spread: the largest coverage within the radius.
        const int r = style.glowSpread;
        std::vector<double> spread(ink);
        if (r > 0)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                {
                    double v = 0;
                    for (int dy = -r; dy <= r; ++dy)
                        for (int dx = -r; dx <= r; ++dx)
                        {
                            const int sx = x + dx, sy = y + dy;
                            // The added r rounds the disc out: with r = 1 the limit is 2, so
                            // diagonal neighbours count too.
                            if (dx * dx + dy * dy <= r * r + r && sx >= 0 && sx < n && sy >= 0 && sy < n)
                                v = std::max(v, ink[size_t(sy) * n + sx]);
                        }
                    spread[size_t(y) * n + x] = v;
                }
        // Separable Gaussian, cut at 2.5 sigma, weights summing to 1.
        const int radius = int(std::ceil(2.5 * style.glowBlur));
        std::vector<double> kernel(size_t(2 * radius + 1), 1.0);
        double sum = 0;
        for (int i = -radius; i <= radius; ++i)
        {
            // A blur of 0 gives radius 0 and a single weight of 1, which copies the spread and
            // avoids dividing by zero.
            const double w = style.glowBlur > 0 ? std::exp(-(i * i) / (2 * style.glowBlur * style.glowBlur)) : 1;
            kernel[size_t(i + radius)] = w;
            sum += w;
        }
        for (double& w : kernel)
            w /= sum;
        std::vector<double> row(size_t(n) * n, 0.0);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
            {
                double v = 0;
                for (int i = -radius; i <= radius; ++i)
                    if (x + i >= 0 && x + i < n)
                        v += kernel[size_t(i + radius)] * spread[size_t(y) * n + x + i];
                row[size_t(y) * n + x] = v;
            }
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
            {
                double v = 0;
                for (int i = -radius; i <= radius; ++i)
                    if (y + i >= 0 && y + i < n)
                        v += kernel[size_t(i + radius)] * row[size_t(y + i) * n + x];
                // A little gain keeps the glow solid next to the stroke.
                glow[size_t(y) * n + x] = std::min(1.0, v * 1.5) * style.glowOpacity;
            }
    }

    // Code 65 with n = 32 starts at (32, 128).
    const int originX = (code & 15) * n, originY = (code >> 4) * n;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const double a = ink[size_t(y) * n + x];
            // The glow fills only what the ink leaves open: ink 0.6 over glow 0.5 gives g = 0.2
            // and alpha 0.8.
            const double g = glow[size_t(y) * n + x] * (1 - a);
            const double alpha = a + g;
            // This also prevents a division by zero below.
            if (alpha <= 0)
                continue;
            uint8_t* p = &m_sheet.rgba[(size_t(originY + y) * m_size + originX + x) * 4];
            // Straight alpha: the glyph over its glow.
            p[0] = toByte((a * style.ink.r + g * style.glow.r) / alpha);
            p[1] = toByte((a * style.ink.g + g * style.glow.g) / alpha);
            p[2] = toByte((a * style.ink.b + g * style.glow.b) / alpha);
            p[3] = toByte(alpha);
        }
}

} // namespace Bake
