/*
 * Copies the rendered frame out of the headless GL surface into a top-row-first RGBA buffer, then
 * saves it as a PNG or measures it. The measurements read a fixed grid of sample points instead of
 * every pixel, and reach the buffer through a bounds-checked lookup that returns packed 0xRRGGBB.
 * World-style positions are taken relative to the middle of the screen, with y growing downwards.
 * A shot holds its own copy of the pixels, so one grabbed earlier can be compared with a later
 * one.
 */
#include "playthrough/Screenshot.h"

#include "common/ImageIO.h"
#include "engine/core/Platform.h"
#include "support/HeadlessGL.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace Playthrough
{

namespace
{
// Per channel: the same picture through the renderer's texture path may round a step apart.
const int kTolerance = 12;
// 32 by 24 gives 768 samples, so the cost of a measurement doesn't grow with the size of the
// screen or picture.
const int kSamplesAcross = 32;
const int kSamplesDown = 24;
} // namespace

Screenshot Screenshot::grab()
{
    Screenshot shot;
    shot.m_width = WeftTest::HeadlessGL::width();
    shot.m_height = WeftTest::HeadlessGL::height();
    const std::vector<uint8_t> bottomFirst = WeftTest::HeadlessGL::readPixels();
    const size_t row = size_t(shot.m_width) * 4;
    shot.m_rgba.resize(bottomFirst.size());
    // The rows arrive bottom first, so they are copied in reverse: at height 600, y = 0 takes
    // source row 599.
    for (int y = 0; y < shot.m_height; ++y)
        std::copy(bottomFirst.begin() + (shot.m_height - 1 - y) * row,
                  bottomFirst.begin() + (shot.m_height - y) * row, shot.m_rgba.begin() + y * row);
    return shot;
}

uint32_t Screenshot::rgb(int x, int y) const
{
    // Off-screen reads give 0, which a caller can't tell from a black pixel.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const uint8_t* p = &m_rgba[(size_t(y) * m_width + x) * 4];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

uint32_t Screenshot::rgbAt(const Weft::Vector2f& p) const
{
    // Floor, not a plain cast, which rounds towards zero: at width 800, x = -400.5 becomes -0.5,
    // and a cast would read column 0 instead of falling off-screen.
    return rgb(int(std::floor(p.x + m_width * 0.5f)), int(std::floor(p.y + m_height * 0.5f)));
}

bool Screenshot::alike(uint32_t a, uint32_t b)
{
    // Blue, green and red are each tested alone: a difference of 12 passes, 13 in one channel
    // fails.
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > kTolerance)
            return false;
    return true;
}

bool Screenshot::writePng(const std::string& path) const
{
    // Checked before opening, so an empty shot neither creates nor truncates a file.
    if (m_width <= 0 || m_height <= 0)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    // The player sees an opaque screen, whatever blending left in the surface's alpha: RGB rows.
    std::vector<uint8_t> row(size_t(m_width) * 3);
    // With no error handler installed, libpng reports a failure by jumping back here with a
    // non-zero value, which leads to the else branch. The row buffer is built before this point so
    // that the jump doesn't skip its destructor.
    if (ok && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, m_width, m_height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Screenshots are written often and looked at rarely: fast over small.
        png_set_compression_level(png, 1);
        png_write_info(png, info);
        for (int y = 0; y < m_height; ++y)
        {
            const uint8_t* source = &m_rgba[size_t(y) * m_width * 4];
            for (int x = 0; x < m_width; ++x)
                std::copy(source + x * 4, source + x * 4 + 3, row.begin() + x * 3);
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    else
    {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    // The file is closed first, whatever ok says, and a failed final flush also counts as failure.
    // A failed write can leave a partial file behind.
    return std::fclose(file) == 0 && ok;
}

// Counts exact colours without the tolerance, so slight shading adds to the total. The result runs
// from 1 to 768; an empty shot gives 1, as all its samples read 0.
size_t Screenshot::countColours() const
{
    std::set<uint32_t> colours;
    // Samples sit mid-cell: at width 800 the columns run from 12 to 787.
    for (int j = 0; j < kSamplesDown; ++j)
        for (int i = 0; i < kSamplesAcross; ++i)
            colours.insert(rgb((2 * i + 1) * m_width / (2 * kSamplesAcross),
                               (2 * j + 1) * m_height / (2 * kSamplesDown)));
    return colours.size();
}

// Returns the matching share of the compared samples, or -1 when the picture can't be read. 0
// means that nothing matched or that no sample could be compared.
double Screenshot::likeness(const std::string& pictureName, const Weft::Vector2f& centre, float scale) const
{
    Bake::Image picture;
    if (!Bake::readImage(Weft::Platform::getResourcePath(pictureName), picture) || picture.width <= 0 ||
        picture.height <= 0)
        return -1.0;
    // Top left corner of the drawn picture in screen pixels: width 800, centre.x 0 and a 100 wide
    // picture at scale 2 give 400 - 100 = 300.
    const float left = centre.x + m_width * 0.5f - picture.width * 0.5f * scale;
    const float top = centre.y + m_height * 0.5f - picture.height * 0.5f * scale;
    int compared = 0;
    int matching = 0;
    for (int j = 0; j < kSamplesDown; ++j)
        for (int i = 0; i < kSamplesAcross; ++i)
        {
            const int px = (2 * i + 1) * picture.width / (2 * kSamplesAcross);
            const int py = (2 * j + 1) * picture.height / (2 * kSamplesDown);
            const uint8_t* p = &picture.rgba[(size_t(py) * picture.width + px) * 4];
            // The half step aims at the middle of the scaled texel: with left 300 and scale 2, px
            // = 1 lands on 303.
            const int sx = int(std::floor(left + (px + 0.5f) * scale));
            const int sy = int(std::floor(top + (py + 0.5f) * scale));
            // Texels that aren't fully opaque would show the background mixed in, so they are left
            // out of both counts, as are those off-screen.
            if (p[3] != 255 || sx < 0 || sy < 0 || sx >= m_width || sy >= m_height)
                continue;
            const uint32_t seen = rgb(sx, sy);
            ++compared;
            if (std::abs(int(seen >> 16) - p[0]) <= kTolerance &&
                std::abs(int((seen >> 8) & 0xFF) - p[1]) <= kTolerance &&
                std::abs(int(seen & 0xFF) - p[2]) <= kTolerance)
                ++matching;
        }
    return compared ? double(matching) / compared : 0.0;
}

// Returns the changed share, 0 to 1, of a rectangle given by its centre and full size. Each shot
// maps the point using its own dimensions.
double Screenshot::changedFrom(const Screenshot& before, const Weft::Vector2f& centre,
                               const Weft::Vector2f& size) const
{
    int changed = 0;
    for (int j = 0; j < kSamplesDown; ++j)
        for (int i = 0; i < kSamplesAcross; ++i)
        {
            const Weft::Vector2f p(centre.x + size.x * ((i + 0.5f) / kSamplesAcross - 0.5f),
                                   centre.y + size.y * ((j + 0.5f) / kSamplesDown - 0.5f));
            // A point outside both shots reads 0 in each and counts as unchanged, yet stays in the
            // divisor, so a rectangle partly off-screen scores lower.
            if (!alike(rgbAt(p), before.rgbAt(p)))
                ++changed;
        }
    return double(changed) / (kSamplesAcross * kSamplesDown);
}

} // namespace Playthrough
