// The FreeType lettering helper: byte and UTF-8 decoding, glyphs, lines, a missing font file.
#include "common/Lettering.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The table walks the edges of each range. Control bytes and 0x7F give 0, the value for a byte
// that has nothing to draw. In 0x80 to 0x9F the encoding has its own characters, with holes at
// 0x81 and 0x9D that also give 0. From 0xA0 up a byte is its own code point.
TEST(Lettering, BytesDecodeAsWindows1252)
{
    const struct
    {
        uint8_t byte;
        uint32_t codePoint;
    } cases[] = {
        {0x00, 0}, {0x0A, 0}, {0x1F, 0}, {0x20, 0x20}, {0x41, 'A'}, {0x7E, '~'}, {0x7F, 0},
        {0x80, 0x20AC}, {0x81, 0}, {0x85, 0x2026}, {0x93, 0x201C}, {0x96, 0x2013}, {0x9D, 0}, {0x9F, 0x0178},
        {0xA0, 0xA0}, {0xA9, 0xA9}, {0xE9, 0xE9}, {0xFF, 0xFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bake::codePointOfByte(c.byte), c.codePoint) << "byte " << int(c.byte);
}

// Each byte that cannot be decoded becomes one U+FFFD, so the two bytes of a cut-off euro sign
// give two marks. Decoding then resumes at the very next byte, which is why the '(' after a lone
// lead byte survives.
TEST(Lettering, Utf8DecodesAndMarksMalformedBytes)
{
    const struct
    {
        const char* text;
        std::vector<uint32_t> codePoints;
    } cases[] = {
        {"", {}},
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC!", {0x20AC, '!'}},
        {"\xF0\x9F\x8F\xB0", {0x1F3F0}},
        {"\x80", {0xFFFD}},                 // stray continuation byte
        {"\xE2\x82", {0xFFFD, 0xFFFD}},     // cut short at the end
        {"\xC3(", {0xFFFD, '('}},           // lead byte without its continuation
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bake::decodeUtf8(c.text), c.codePoints) << c.text;
}

TEST(Lettering, EveryTypefaceOpensAndDrawsLetters)
{
    for (Bake::Typeface face : {Bake::Typeface::Chancery, Bake::Typeface::RomanBold, Bake::Typeface::GaramondBold,
                                Bake::Typeface::GaramondRegular, Bake::Typeface::GaramondItalic})
    {
        Bake::Lettering lettering(face);
        // Fatal, so a font that fails to open ends the test with its path instead of a string of
        // glyph failures.
        ASSERT_TRUE(lettering.isOpen()) << Bake::typefacePath(face);
        lettering.setSize(24);
        Bake::GlyphBitmap glyph;
        ASSERT_TRUE(lettering.renderGlyph('H', glyph));
        EXPECT_FALSE(glyph.empty());
        EXPECT_GT(glyph.top, 0) << "capitals stand on the baseline";
        EXPECT_GT(lettering.advance('H'), 0);
        EXPECT_NE(Bake::Lettering::cairoFace(face), nullptr);
    }
}

TEST(Lettering, ShrinkingAndThickeningChangeTheInk)
{
    Bake::Lettering lettering(Bake::Typeface::RomanBold);
    lettering.setSize(40);
    Bake::GlyphBitmap full, half;
    ASSERT_TRUE(lettering.renderGlyph('M', full));
    // The third argument squeezes the glyph: at 0.5 the M is half as wide, give or take 2 pixels
    // for rounding at its edges.
    ASSERT_TRUE(lettering.renderGlyph('M', half, 0.5));
    EXPECT_NEAR(half.width, full.width / 2.0, 2);
    // Read before the next setSize, which replaces the size and thickness that advance works from.
    const double plainAdvance = lettering.advance('M');
    lettering.setSize(40, 2);
    Bake::GlyphBitmap bold;
    ASSERT_TRUE(lettering.renderGlyph('M', bold));
    EXPECT_GT(bold.width, full.width);
    // A thickness of 2 widens the advance by exactly 2, so thickened letters keep their spacing.
    EXPECT_DOUBLE_EQ(lettering.advance('M'), plainAdvance + 2);
}

TEST(Lettering, LinesAdvanceByTheirGlyphsAndKerning)
{
    Bake::Lettering lettering(Bake::Typeface::GaramondRegular);
    lettering.setSize(32);
    EXPECT_DOUBLE_EQ(lettering.measureLine("AV"),
                     lettering.advance('A') + lettering.kerning('A', 'V') + lettering.advance('V'));
    EXPECT_TRUE(lettering.renderLine("").empty());
    // Spaces move the pen but leave no ink, so a line of them yields an empty bitmap.
    EXPECT_TRUE(lettering.renderLine("   ").empty());
    const Bake::GlyphBitmap word = lettering.renderLine("Keep");
    ASSERT_FALSE(word.empty());
    EXPECT_LE(word.width, int(lettering.measureLine("Keep")) + 4);
    // The bounds take 4 pixels of slack for overhanging ink. This lower one fails if the final
    // letter is left out of the line.
    EXPECT_GT(word.width, int(lettering.measureLine("Kee")) - 4);
    // One coverage entry per pixel, with no padding at the row ends.
    EXPECT_EQ(word.coverage.size(), size_t(word.width) * word.height);
}

TEST(Lettering, AlternateGlyphsReplaceTheMappedOnes)
{
    Bake::Lettering lettering(Bake::Typeface::GaramondRegular);
    lettering.setSize(40);
    Bake::GlyphBitmap oldStyle, lining;
    ASSERT_TRUE(lettering.renderGlyph('1', oldStyle));
    ASSERT_TRUE(lettering.setAlternate('1', "one.lnum"));
    // The same character is asked for as before, so only the alternate set in between can change
    // the result.
    ASSERT_TRUE(lettering.renderGlyph('1', lining));
    // Lining figures stand as tall as capitals.
    EXPECT_GT(lining.top, oldStyle.top);
    EXPECT_FALSE(lettering.setAlternate('2', "no.such.glyph"));
}

TEST(Lettering, AMissingFontFileDrawsNothingAndDoesNotCrash)
{
    Bake::Lettering lettering(std::string("/nonexistent/font.otf"));
    EXPECT_FALSE(lettering.isOpen());
    // Every call from here on runs without an open face and has to report failure, zero or an
    // empty bitmap.
    lettering.setSize(24);
    Bake::GlyphBitmap glyph;
    EXPECT_FALSE(lettering.renderGlyph('A', glyph));
    EXPECT_FALSE(lettering.hasGlyph('A'));
    EXPECT_EQ(lettering.advance('A'), 0);
    EXPECT_TRUE(lettering.renderLine("Abc").empty());
    EXPECT_FALSE(lettering.setAlternate('1', "one.lnum"));
}

} // namespace
