/*
 * Paints one page that stacks a 200-pixel band for each registered font and saves it as a PNG. add
 * copies a sheet with its widths into the entry list, and write walks that list, so the bands
 * follow the order of the add calls. For each band the sheet is converted once to a cairo surface,
 * shown whole as a thumbnail, then cut cell by cell by setLine for the sample text. The tint flag
 * of the entry picks mask or paint in both places.
 */
#include "fonts/FontProof.h"

#include "common/Lettering.h"
#include "common/Style.h"

#include <cairo.h>

namespace Bake
{

namespace
{
constexpr int kWidth = 1240;
constexpr int kBand = 200;
// The thumbnail starts 28 below the top of its band, so it ends at 28 + 160 = 188 of the 200
// available.
constexpr int kThumb = 160;

// The sample lines, as the game's 8-bit text (Windows-1252 bytes).
const char* const kSamples[] = {
    "The quick brown fox jumps over the lazy dog. 0123456789",
    "NEW AMMUNITION AVAILABLE   Burn, Baby!   You Thought That'd Work?",
    "\xC6sir \xE9t\xE9 \xF1 \xFC \xDF \xA9 \xAB quoted \xBB \x93like\x94 this \x96 and \x97 that\x85 \x80" "5",
};
const char* const kLargeSample = "Arcturia   3 of 12   Crushed!";

// Converts straight-alpha RGBA bytes to cairo's ARGB32: native-endian 32-bit words with
// premultiplied colour. The caller owns the surface and must destroy it.
cairo_surface_t* surfaceOf(const Image& image)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            // Premultiplying truncates: a red of 200 at alpha 128 becomes 200 * 128 / 255 = 100.
            const uint32_t a = p[3];
            reinterpret_cast<uint32_t*>(data + size_t(y) * stride)[x] =
                (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
        }
    // The pixels were written without cairo's knowledge, so it has to be told before it draws from
    // them.
    cairo_surface_mark_dirty(surface);
    return surface;
}

// One line of text at `size` stage units per cell, top left at (x, y).
void setLine(cairo_t* cr, cairo_surface_t* sheet, const std::array<uint8_t, 256>& widths, int cell,
             const char* text, double x, double y, double size, bool tintBlack)
{
    // Turns sheet pixels into page pixels: a 32-pixel cell at size 24 gives 0.75, so an advance of
    // 20 moves the pen by 15.
    const double scale = size / cell;
    for (const char* c = text; *c; ++c)
    {
        // Where char is signed, bytes above 127 would otherwise become huge indices.
        const unsigned code = static_cast<unsigned char>(*c);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, scale);
        cairo_rectangle(cr, 0, 0, cell, cell);
        cairo_clip(cr);
        // Shifts the wanted cell to the origin, where the clip hides its neighbours. Code 65 is
        // column 1, row 4, so 32-pixel cells shift by (-32, -128).
        const double sx = -double((code & 15) * cell), sy = -double((code >> 4) * cell);
        if (tintBlack)
        {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_mask_surface(cr, sheet, sx, sy);
        }
        else
        {
            cairo_set_source_surface(cr, sheet, sx, sy);
            cairo_paint(cr);
        }
        // Clips can only shrink, so without the restore the next cell would be clipped away.
        cairo_restore(cr);
        x += widths[code] * scale;
    }
}
} // namespace

void FontProof::add(const std::string& name, const Image& sheet, const std::array<uint8_t, 256>& widths,
                    bool darkInk, bool tintBlack)
{
    m_entries.push_back({name, sheet, widths, darkInk, tintBlack});
}

bool FontProof::write(const std::string& path) const
{
    // Without entries the page would have no height.
    if (m_entries.empty())
        return false;
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kBand * int(m_entries.size()));
    cairo_t* cr = cairo_create(page);
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        const Entry& e = m_entries[i];
        const double top = double(i) * kBand;
        // Dark ink on parchment, light ink on night sky: the surfaces the game sets them on.
        const Rgb ground = e.darkInk || e.tintBlack ? Palette::parchment.base : Palette::nightSkyBottom;
        cairo_set_source_rgb(cr, ground.r, ground.g, ground.b);
        cairo_rectangle(cr, 0, top, kWidth, kBand);
        cairo_fill(cr);

        cairo_surface_t* sheet = surfaceOf(e.sheet);
        const int cell = e.sheet.width / 16;
        cairo_save(cr);
        cairo_translate(cr, 12, top + 28);
        cairo_scale(cr, double(kThumb) / e.sheet.width, double(kThumb) / e.sheet.height);
        if (e.tintBlack)
        {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_mask_surface(cr, sheet, 0, 0);
        }
        else
        {
            cairo_set_source_surface(cr, sheet, 0, 0);
            cairo_paint(cr);
        }
        cairo_restore(cr);

        const Rgb label = e.darkInk || e.tintBlack ? Palette::outline : Palette::parchment.highlight;
        cairo_set_source_rgb(cr, label.r, label.g, label.b);
        // Our own face: the toy font API would load fontconfig just for the labels.
        if (cairo_font_face_t* face = Lettering::cairoFace(Typeface::GaramondBold))
            cairo_set_font_face(cr, face);
        cairo_set_font_size(cr, 13);
        cairo_move_to(cr, 12, top + 18);
        cairo_show_text(cr, (e.name + (e.tintBlack ? "   (drawn tinted black)" : "")).c_str());

        const double x = 190;
        // The samples start 26, 54 and 82 below the top of the band. The loop leaves y at 110,
        // from which the large and the small line are placed.
        double y = top + 26;
        for (const char* sample : kSamples)
        {
            setLine(cr, sheet, e.widths, cell, sample, x, y, 24, e.tintBlack);
            y += 28;
        }
        setLine(cr, sheet, e.widths, cell, kLargeSample, x, y + 4, 40, e.tintBlack);
        setLine(cr, sheet, e.widths, cell, "16 pt: Lobbing Stones  Skull Island Defeated", x + 640, y + 14, 16,
                e.tintBlack);
        cairo_surface_destroy(sheet);
    }
    cairo_destroy(cr);
    // The page has to outlive this call and is freed whatever the result.
    const bool ok = writePng(path, page);
    cairo_surface_destroy(page);
    return ok;
}

} // namespace Bake
