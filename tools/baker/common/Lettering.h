#pragma once
// Glyphs of our free faces through FreeType: single glyph coverage for the bitmap fonts and
// whole lines for lettered pictures, plus cairo font faces for drawing text with cairo.
#include <cairo.h>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace Bake
{

// The faces the bundle letters with, by role (all from Debian font packages).
enum class Typeface
{
    Chancery,       // calligraphic italic: letters, labels (URW Z003)
    RomanBold,      // bold calligraphic roman: upper-case headings, counters (URW P052 Bold)
    GaramondBold,   // bold book serif: placards, results (EB Garamond Bold)
    GaramondRegular,
    GaramondItalic,
};

// Absolute path of the face's font file.
std::string typefacePath(Typeface face);

// 8-bit coverage placed relative to the pen on the baseline: column 0 lies `left` pixels right
// of the pen, row 0 `top` pixels above the baseline (y grows downwards inside the bitmap).
struct GlyphBitmap
{
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;

    bool empty() const { return width == 0 || height == 0; }
};

// Code point of a byte of the game's 8-bit text: Windows-1252 (Latin-1 plus the printable
// 0x80-0x9F block); 0 for control codes and the five unassigned bytes.
uint32_t codePointOfByte(uint8_t byte);

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);

class Lettering
{
public:
    explicit Lettering(Typeface face);
    explicit Lettering(const std::string& fontPath);
    ~Lettering();
    Lettering(const Lettering&) = delete;
    Lettering& operator=(const Lettering&) = delete;

    bool isOpen() const { return m_face != nullptr; }

    // Em size in pixels (fractional allowed) and the stroke, in pixels, that thickens every
    // outline (0 for the face's own weight); thickening widens the advance by the same amount.
    // widthFactor narrows (below 1) or widens the glyphs and their advances.
    void setSize(double emPixels, double embolden = 0, double widthFactor = 1);
    double emPixels() const { return m_emPixels; }

    // Draws a code point with the named glyph of the face instead of its mapped one (for
    // example "one.lnum" for lining figures); false when the face has no such glyph.
    bool setAlternate(uint32_t codePoint, const std::string& glyphName);

    bool hasGlyph(uint32_t codePoint) const;
    // Unhinted advance in pixels; 0 for a missing glyph.
    double advance(uint32_t codePoint) const;
    // Kerning between two glyphs in pixels (0 when the face has none).
    double kerning(uint32_t left, uint32_t right) const;

    // Renders one glyph, its outline scaled by `shrink` about the pen (1 = natural size).
    // False for a missing glyph; a blank glyph (space) gives an empty bitmap and true.
    bool renderGlyph(uint32_t codePoint, GlyphBitmap& out, double shrink = 1.0) const;

    // Coverage of a whole UTF-8 line with kerning, relative to the pen at the line's start.
    GlyphBitmap renderLine(const std::string& utf8) const;
    // Advance width of a UTF-8 line in pixels.
    double measureLine(const std::string& utf8) const;

    // A cairo face of a typeface, shared for the life of the process (do not destroy it).
    static cairo_font_face_t* cairoFace(Typeface face);

private:
    void open(const std::string& fontPath);
    unsigned glyphIndex(uint32_t codePoint) const;
    bool loadOutline(uint32_t codePoint, bool thicken) const;

    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
    double m_emPixels = 0;
    double m_embolden = 0;
    std::map<uint32_t, unsigned> m_alternates;
};

} // namespace Bake
