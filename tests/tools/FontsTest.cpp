// The baked bitmap fonts: sheet geometry, advance tables, ink kept inside its cell, colours.
#include "common/ImageIO.h"
#include "table/BundleTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Loads the bundle's font sheets once for the suite and checks their pixels and advance bytes
// against each other. SetUpTestSuite fills the shared s_fonts, and the tests only read it. A sheet
// is a grid of 16 by 16 cells indexed by character code, and the cell size comes from the sheet's
// width alone. A font that fails to load still gets an entry, with an empty sheet and a cell of 0,
// which the geometry test rejects. Parts of the file name decide which colour rules apply.
struct Font
{
    std::string name;
    Bake::Image sheet;
    std::vector<uint8_t> widths;
    int cell = 0;

    // The low four bits of the code pick the column and the high four the row: 'H' is 72, so
    // column 8, row 4, and with 32 px cells its corner is at (256, 128). Nothing is
    // bounds-checked, so x and y must stay below cell and code within 0 to 255. The result points
    // at four bytes, alpha last.
    const uint8_t* pixel(int code, int x, int y) const
    {
        const int px = (code & 15) * cell + x, py = (code >> 4) * cell + y;
        return &sheet.rgba[(size_t(py) * sheet.width + px) * 4];
    }
    // Any alpha above zero counts, so a faint glow is ink too.
    bool hasInk(int code) const
    {
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                if (pixel(code, x, y)[3] != 0)
                    return true;
        return false;
    }
    bool nameHas(const char* part) const { return name.find(part) != std::string::npos; }
};

std::string bundlePath(const std::string& name)
{
    const char* dir = std::getenv("WEFT_RESOURCE_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

class Fonts : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The vector is static, so a repeated run of the suite would otherwise append the fonts
        // again and break the count of six.
        s_fonts.clear();
        for (const Bake::BundleFile& file : Bake::bundleGroup("fonts"))
        {
            if (file.kind != Bake::FileKind::Png || !file.metricsFile)
                continue;
            Font font;
            font.name = file.name;
            // A failed read leaves an empty image, so the cell below becomes 0.
            if (!Bake::readPng(bundlePath(file.name), font.sheet))
                font.sheet = Bake::Image();
            // Binary mode keeps the advance bytes untranslated; a file that cannot be opened gives
            // an empty table.
            std::ifstream in(bundlePath(file.metricsFile), std::ios::binary);
            font.widths.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            font.cell = font.sheet.width / 16;
            s_fonts.push_back(font);
        }
    }
    static std::vector<Font> s_fonts;
};
std::vector<Font> Fonts::s_fonts;

TEST_F(Fonts, SheetsAreSquarePowersOfTwoWithA256ByteWidthFile)
{
    ASSERT_EQ(s_fonts.size(), 6u);
    for (const Font& font : s_fonts)
    {
        SCOPED_TRACE(font.name);
        EXPECT_EQ(font.sheet.width, font.sheet.height);
        EXPECT_GE(font.sheet.width, 256);
        // A power of two shares no bit with the number below it: 256 & 255 is 0, but 384 & 383 is
        // 256.
        EXPECT_EQ(font.sheet.width & (font.sheet.width - 1), 0) << "texture storage would stretch the cells";
        EXPECT_EQ(font.widths.size(), 256u);
    }
}

TEST_F(Fonts, PrintableAsciiAdvancesAndControlCodesDoNot)
{
    for (const Font& font : s_fonts)
    {
        SCOPED_TRACE(font.name);
        // Stops here on a short table, since the loop indexes up to 255.
        ASSERT_EQ(font.widths.size(), 256u);
        for (int code = 0; code < 256; ++code)
        {
            if (code >= 32 && code <= 126)
            {
                EXPECT_GT(font.widths[size_t(code)], 0) << "code " << code;
            }
            if (code < 32 || code == 127)
            {
                EXPECT_EQ(font.widths[size_t(code)], 0) << "code " << code;
            }
            // Advancing more than a cell would open gaps between letters.
            EXPECT_LE(font.widths[size_t(code)], font.cell) << "code " << code;
        }
    }
}

TEST_F(Fonts, GlyphInkGlowIncludedStaysInsideItsCell)
{
    for (const Font& font : s_fonts)
    {
        SCOPED_TRACE(font.name);
        // With a cell of 0 the loops below would check nothing and pass.
        ASSERT_GT(font.cell, 2);
        // The outermost ring of every cell stays clear, so filtering never pulls in a neighbour.
        for (int code = 0; code < 256; ++code)
            for (int i = 0; i < font.cell; ++i)
            {
                const int last = font.cell - 1;
                // One step of i covers all four edges: top, bottom, left and right.
                for (const auto& at : {std::make_pair(i, 0), std::make_pair(i, last), std::make_pair(0, i),
                                       std::make_pair(last, i)})
                    ASSERT_EQ(font.pixel(code, at.first, at.second)[3], 0)
                        << "code " << code << " at (" << at.first << ", " << at.second << ")";
            }
    }
}

TEST_F(Fonts, EveryVisibleGlyphHasInkAndEveryInkedCellAnAdvance)
{
    for (const Font& font : s_fonts)
    {
        SCOPED_TRACE(font.name);
        ASSERT_EQ(font.widths.size(), 256u);
        for (int code = 33; code <= 126; ++code)
            EXPECT_TRUE(font.hasInk(code)) << "code " << code;
        // The reverse check also covers codes outside ASCII: an inked glyph with no advance would
        // be overprinted by the next one.
        for (int code = 0; code < 256; ++code)
            if (font.hasInk(code))
            {
                EXPECT_GT(font.widths[size_t(code)], 0) << "code " << code;
            }
        EXPECT_FALSE(font.hasInk(' '));
    }
}

TEST_F(Fonts, UnglowedSheetIsPureWhiteSoTheGameCanTintIt)
{
    for (const Font& font : s_fonts)
    {
        if (font.nameHas("_glow"))
            continue;
        SCOPED_TRACE(font.name);
        // Fully transparent pixels may hold any colour; partly transparent ones must be white too,
        // so soft edges live in alpha alone.
        for (size_t i = 0; i < font.sheet.rgba.size(); i += 4)
            if (font.sheet.rgba[i + 3] != 0)
            {
                ASSERT_TRUE(font.sheet.rgba[i] == 255 && font.sheet.rgba[i + 1] == 255 &&
                            font.sheet.rgba[i + 2] == 255)
                    << "pixel " << i / 4;
            }
    }
}

TEST_F(Fonts, GlyphAndGlowColoursFollowTheSheetName)
{
    for (const Font& font : s_fonts)
    {
        if (!font.nameHas("_glow"))
            continue;
        SCOPED_TRACE(font.name);
        const bool blackGlyphs = font.nameHas("_black_"), lightGlow = font.nameHas("_light_glow");
        // The stroke of the capital H: its most opaque, and the halo: faint pixels around it.
        int core = 0, halo = 0, coreMatches = 0, haloMatches = 0;
        for (int y = 0; y < font.cell; ++y)
            for (int x = 0; x < font.cell; ++x)
            {
                const uint8_t* p = font.pixel('H', x, y);
                const int luminance = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
                // Alpha from 128 to 254 falls in neither group.
                if (p[3] == 255)
                {
                    ++core;
                    // Glyph pixels, or the fully opaque glow just around them.
                    coreMatches += blackGlyphs ? luminance < 60 : luminance > 200;
                }
                else if (p[3] > 0 && p[3] < 128)
                {
                    ++halo;
                    haloMatches += lightGlow ? luminance > 180 : luminance < 80;
                }
            }
        EXPECT_GT(core, 0);
        EXPECT_GT(halo, 0);
        EXPECT_GT(coreMatches, 0);
        EXPECT_EQ(haloMatches, halo) << "the glow's tone";
    }
}

// Stems of the lower-case letters are at least 2 px thick: the median run of ink across them.
TEST_F(Fonts, LowerCaseStrokesAreAtLeastTwoPixelsThick)
{
    for (const Font& font : s_fonts)
    {
        SCOPED_TRACE(font.name);
        const bool blackGlyphs = font.nameHas("_black_");
        // Testing tone as well as alpha keeps an opaque glow of the opposite tone from thickening
        // the stroke.
        const auto isInk = [&](int code, int x, int y) {
            const uint8_t* p = font.pixel(code, x, y);
            const int luminance = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
            return p[3] >= 128 && (blackGlyphs ? luminance < 90 : luminance > 170);
        };
        std::vector<int> runs;
        for (int code = 'a'; code <= 'z'; ++code)
            for (int y = 0; y < font.cell; ++y)
                for (int x = 0, run = 0; x <= font.cell; ++x)
                {
                    // x runs one step past the cell so that a run reaching the right edge is still
                    // recorded; the bound is tested first, so the neighbouring cell is never read.
                    if (x < font.cell && isInk(code, x, y))
                        ++run;
                    else if (run > 0)
                    {
                        runs.push_back(run);
                        run = 0;
                    }
                }
        ASSERT_FALSE(runs.empty());
        // Only the middle element needs its sorted place. For an even count it is the upper of the
        // two: runs 1, 1, 2, 2 give 2.
        std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
        EXPECT_GE(runs[runs.size() / 2], 2);
    }
}

} // namespace
