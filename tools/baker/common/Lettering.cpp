/*
 * Turns text into 8-bit coverage bitmaps and pixel measurements with FreeType, and hands out
 * shared cairo faces for the same font files. A Lettering opens one font file and maps code points
 * to glyph indices through its table of alternates before the font's own character map. Loading,
 * measuring and rendering go through the face's single glyph slot, so each load overwrites the
 * previous outline and one object serves one thread at a time. The line functions decode UTF-8 and
 * then move a fractional pen along the baseline. The cairo faces come from a separate FreeType
 * library behind a mutex.
 */
#include "common/Lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace Bake
{

std::string typefacePath(Typeface face)
{
    switch (face)
    {
    case Typeface::Chancery:
        return "/usr/share/fonts/opentype/urw-base35/Z003-MediumItalic.otf";
    case Typeface::RomanBold:
        return "/usr/share/fonts/opentype/urw-base35/P052-Bold.otf";
    case Typeface::GaramondBold:
        return "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Bold.otf";
    case Typeface::GaramondRegular:
        return "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf";
    case Typeface::GaramondItalic:
        return "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Italic.otf";
    }
    return std::string();
}

// Outside 0x80-0x9F a byte equals its Unicode code point, so only that block needs the table: 0x80
// gives 0x20AC, while 0xE9 comes back unchanged. glyphIndex treats the 0 result as a missing glyph
// without asking FreeType.
uint32_t codePointOfByte(uint8_t byte)
{
    // Windows-1252 0x80-0x9F; 0 marks the unassigned bytes.
    static const uint16_t block80[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (byte < 0x20 || byte == 0x7F)
        return 0;
    if (byte >= 0x80 && byte < 0xA0)
        return block80[byte - 0x80];
    return byte;
}

std::vector<uint32_t> decodeUtf8(const std::string& text)
{
    std::vector<uint32_t> out;
    const size_t n = text.size();
    for (size_t i = 0; i < n;)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The leading bits give the number of continuation bytes: 0xE2 >> 4 is 14, so two follow.
        // A stray continuation byte, or 0xF8 and above, fits no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut short by the end of the text fails here, before the loop could read past
        // it.
        bool ok = extra >= 0 && i + size_t(extra) < n;
        for (int k = 1; ok && k <= extra; ++k)
        {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            ok = (cc & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok)
        {
            // Only the lead byte is consumed, so the next one is tried afresh: 0xC3 followed by
            // 'A' gives U+FFFD and then 'A'.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

Lettering::Lettering(Typeface face)
{
    open(typefacePath(face));
}

Lettering::Lettering(const std::string& fontPath)
{
    open(fontPath);
}

// Either failure leaves m_face null, which isOpen() and the guards in the other methods test. A
// library that did start is kept for the destructor. The initial size makes the object usable
// before the first setSize call.
void Lettering::open(const std::string& fontPath)
{
    if (FT_Init_FreeType(&m_library) != 0)
    {
        m_library = nullptr;
        return;
    }
    if (FT_New_Face(m_library, fontPath.c_str(), 0, &m_face) != 0)
        m_face = nullptr;
    if (m_face)
        setSize(24);
}

Lettering::~Lettering()
{
    // The face goes first: FT_Done_FreeType also discards the faces of its library, which would
    // leave m_face dangling.
    if (m_face)
        FT_Done_Face(m_face);
    if (m_library)
        FT_Done_FreeType(m_library);
}

void Lettering::setSize(double emPixels, double embolden, double widthFactor)
{
    m_emPixels = emPixels;
    m_embolden = std::max(0.0, embolden);
    // FreeType wants 1/64 points, and at 72 dpi a point is a pixel: an em of 20.5 becomes 1312.
    // Only the horizontal size carries widthFactor, so 0.9 gives 1181 across and still 1312 in
    // height.
    if (m_face)
        FT_Set_Char_Size(m_face, FT_F26Dot6(std::lround(emPixels * widthFactor * 64)),
                         FT_F26Dot6(std::lround(emPixels * 64)), 72, 72);
}

// Alternates are stored as glyph indices, which do not depend on size, so they survive setSize. A
// later call for the same code point replaces the entry; a failed one leaves it as it was.
bool Lettering::setAlternate(uint32_t codePoint, const std::string& glyphName)
{
    if (!m_face || !FT_HAS_GLYPH_NAMES(m_face))
        return false;
    std::string name(glyphName);
    const FT_UInt index = FT_Get_Name_Index(m_face, &name[0]);
    // Index 0 is the font's missing-glyph shape, so it means that the name was not found.
    if (index == 0)
        return false;
    m_alternates[codePoint] = index;
    return true;
}

unsigned Lettering::glyphIndex(uint32_t codePoint) const
{
    if (!m_face || codePoint == 0)
        return 0;
    const auto alternate = m_alternates.find(codePoint);
    return alternate != m_alternates.end() ? alternate->second : FT_Get_Char_Index(m_face, codePoint);
}

bool Lettering::hasGlyph(uint32_t codePoint) const
{
    return glyphIndex(codePoint) != 0;
}

// Loads the unhinted outline into the glyph slot, thickened when asked.
bool Lettering::loadOutline(uint32_t codePoint, bool thicken) const
{
    const FT_UInt index = glyphIndex(codePoint);
    if (index == 0 || FT_Load_Glyph(m_face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    if (m_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    if (thicken && m_embolden > 0)
    {
        // The strength is in 1/64 pixels, so a stroke of 0.5 becomes 32. This changes the outline
        // points only, not the slot's advance, which is why advance() adds m_embolden itself.
        const FT_Pos strength = FT_Pos(std::lround(m_embolden * 64));
        FT_Outline_EmboldenXY(&m_face->glyph->outline, strength, strength);
    }
    return true;
}

namespace
{

// Copies the pixels out because the next load reuses the slot's buffer, and packs the rows to the
// glyph width without the pitch padding.
GlyphBitmap copyBitmap(FT_GlyphSlot slot)
{
    GlyphBitmap out;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = int(bitmap.width);
    out.height = int(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.assign(size_t(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y)
    {
        // A negative pitch means the bottom row is stored first: with 3 rows and a pitch of -8,
        // row 0 starts at (0 - 3 + 1) * -8 = 16 bytes.
        const unsigned char* row = bitmap.buffer + (bitmap.pitch >= 0 ? y * bitmap.pitch
                                                                      : (y - out.height + 1) * bitmap.pitch);
        std::copy(row, row + out.width, out.coverage.begin() + size_t(y) * out.width);
    }
    return out;
}
} // namespace

double Lettering::advance(uint32_t codePoint) const
{
    if (!m_face || !loadOutline(codePoint, false))
        return 0;
    // linearHoriAdvance is 16.16 fixed point, so 655360 is 10 pixels.
    return m_face->glyph->linearHoriAdvance / 65536.0 + m_embolden;
}

// Looks up both sides through glyphIndex, so an alternate glyph is kerned by its own shape. The
// unfitted result keeps fractions of a pixel: -96 is -1.5.
double Lettering::kerning(uint32_t left, uint32_t right) const
{
    if (!m_face || !FT_HAS_KERNING(m_face))
        return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(m_face, glyphIndex(left), glyphIndex(right),
                       FT_KERNING_UNFITTED, &delta) != 0)
        return 0;
    return delta.x / 64.0;
}

bool Lettering::renderGlyph(uint32_t codePoint, GlyphBitmap& out, double shrink) const
{
    out = GlyphBitmap();
    if (!m_face || !loadOutline(codePoint, true))
        return false;
    FT_Outline& outline = m_face->glyph->outline;
    if (shrink != 1.0)
    {
        // loadOutline has already thickened the outline, so the stroke shrinks with the letter. A
        // shrink of 0.75 becomes 49152 in 16.16.
        const FT_Fixed s = FT_Fixed(std::lround(shrink * 65536));
        FT_Matrix matrix{s, 0, 0, s};
        FT_Outline_Transform(&outline, &matrix);
    }
    if (outline.n_points == 0)
        return true; // blank glyph
    if (FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    out = copyBitmap(m_face->glyph);
    return true;
}

// Uses the same pen arithmetic as renderLine; change both together, or measured and drawn widths
// drift apart.
double Lettering::measureLine(const std::string& utf8) const
{
    const std::vector<uint32_t> text = decodeUtf8(utf8);
    double pen = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (i > 0)
            pen += kerning(text[i - 1], text[i]);
        pen += advance(text[i]);
    }
    return pen;
}

GlyphBitmap Lettering::renderLine(const std::string& utf8) const
{
    struct Placed
    {
        GlyphBitmap glyph;
        int x;
    };
    std::vector<Placed> placed;
    const std::vector<uint32_t> text = decodeUtf8(utf8);
    double pen = 0;
    for (size_t i = 0; m_face && i < text.size(); ++i)
    {
        if (i > 0)
            pen += kerning(text[i - 1], text[i]);
        // Must come before loadOutline: advance() loads the plain outline into the same slot and
        // would wipe out the thickened one.
        const double step = advance(text[i]);
        if (loadOutline(text[i], true) && m_face->glyph->outline.n_points > 0)
        {
            // Whole pixels by placement, the fraction inside the outline: sharp and even spacing.
            const double whole = std::floor(pen);
            // A pen at 12.4 gives column 12 and an outline shift of 26/64 pixel.
            FT_Outline_Translate(&m_face->glyph->outline, FT_Pos(std::lround((pen - whole) * 64)), 0);
            if (FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL) == 0)
                placed.push_back({copyBitmap(m_face->glyph), int(whole)});
        }
        pen += step;
    }
    GlyphBitmap line;
    if (placed.empty())
        return line;
    // Bounds of the inked glyphs, with heights counted upwards from the baseline. If no bitmap has
    // pixels, the start values stay crossed and the maxX <= minX test returns an empty line.
    int minX = 1 << 30, maxX = -(1 << 30), maxTop = -(1 << 30), minBottom = 1 << 30;
    for (const Placed& p : placed)
    {
        if (p.glyph.empty())
            continue;
        minX = std::min(minX, p.x + p.glyph.left);
        maxX = std::max(maxX, p.x + p.glyph.left + p.glyph.width);
        maxTop = std::max(maxTop, p.glyph.top);
        minBottom = std::min(minBottom, p.glyph.top - p.glyph.height);
    }
    if (maxX <= minX)
        return line;
    line.left = minX;
    line.top = maxTop;
    line.width = maxX - minX;
    line.height = maxTop - minBottom;
    line.coverage.assign(size_t(line.width) * line.height, 0);
    for (const Placed& p : placed)
        for (int y = 0; y < p.glyph.height; ++y)
            for (int x = 0; x < p.glyph.width; ++x)
            {
                const int lx = p.x + p.glyph.left + x - minX;
                // Rows count down from the highest glyph: a top of 10 on a line with maxTop 14
                // starts in row 4.
                const int ly = maxTop - p.glyph.top + y;
                uint8_t& dst = line.coverage[size_t(ly) * line.width + lx];
                // Joined strokes overlap: the union, not the sum, keeps seams invisible.
                dst = std::max(dst, p.glyph.coverage[size_t(y) * p.glyph.width + x]);
            }
    return line;
}

// Only successes are cached, so a face that failed to open is tried again on the next call.
cairo_font_face_t* Lettering::cairoFace(Typeface face)
{
    // FreeType objects and cairo faces live as long as the process: cairo keeps using them.
    // Groups letter from several threads: the first fill of the cache is guarded.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    static FT_Library library = nullptr;
    static std::map<Typeface, cairo_font_face_t*> faces;
    auto found = faces.find(face);
    if (found != faces.end())
        return found->second;
    if (!library && FT_Init_FreeType(&library) != 0)
        return nullptr;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(library, typefacePath(face).c_str(), 0, &ftFace) != 0)
        return nullptr;
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(ftFace, FT_LOAD_NO_HINTING);
    faces[face] = cairoFace;
    return cairoFace;
}

} // namespace Bake
