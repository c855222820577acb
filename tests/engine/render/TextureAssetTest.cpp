// Texture and loader parts that need no GL: the colour-key pass, the asset figures of a texture
// that was never uploaded, the loader's reflected member, the figures of a sheet region (on a
// sheet whose GL name is made up) and reading the atlas description.
#include "engine/core/Property.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureLoader.h"
#include "support/TempResourceDir.h"
#include "support/RegistryFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace Weft;

namespace
{

class TextureAsset : public WeftTest::RegistryTest
{
};

typedef std::vector<uint8_t> Pixels;

TEST(ColorKey, KeysExactlyThePixelsOfTheKeysColourWhateverTheirAlpha)
{
    // Four pixels: magenta opaque, magenta half alpha, near magenta, black.
    const Pixels decoded = {255, 0, 255, 255, 255, 0, 255, 128, 254, 0, 255, 255, 0, 0, 0, 255};
    const struct
    {
        // The top byte is alpha, followed by red, green and blue, while the pixels are stored as
        // red, green, blue, alpha. 0xFFFF00FF thus means 255, 0, 255, and a matching pixel has all
        // four bytes cleared. The third pixel misses by one in red and stays, so there is no
        // tolerance.
        uint32_t key;
        Pixels expected;
    } cases[] = {
        {0x00000000u, decoded}, // 0: no key, not even for black
        {0xFFFF00FFu, {0, 0, 0, 0, 0, 0, 0, 0, 254, 0, 255, 255, 0, 0, 0, 255}},
        {0x01FF00FFu, {0, 0, 0, 0, 0, 0, 0, 0, 254, 0, 255, 255, 0, 0, 0, 255}}, // alpha not compared
        {0xFF000000u, {255, 0, 255, 255, 255, 0, 255, 128, 254, 0, 255, 255, 0, 0, 0, 0}}, // black keys black
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        // The pass works in place, so each case gets its own copy and decoded stays intact for the
        // next.
        Pixels pixels = decoded;
        // The count is in pixels: 4 here for a buffer of 16 bytes.
        Texture::applyColorKey(pixels.data(), 4, Color(c.key));
        EXPECT_EQ(pixels, c.expected);
    }
}

TEST(ColorKey, NothingHappensForANullBufferOrNoPixels)
{
    Texture::applyColorKey(nullptr, 4, Color(0xFFFF00FFu));
    Pixels pixels = {255, 0, 255, 255};
    // The one pixel matches the key, so it would be cleared if a count of zero were not respected.
    Texture::applyColorKey(pixels.data(), 0, Color(0xFFFF00FFu));
    EXPECT_EQ(pixels, (Pixels{255, 0, 255, 255}));
}

TEST_F(TextureAsset, NewTextureIsEmptyAndNotLoaded)
{
    Texture texture("t");
    EXPECT_EQ(texture.m_textureName, 0u);
    EXPECT_EQ(texture.m_width, 0u);
    EXPECT_EQ(texture.m_imageHeight, 0u);
    EXPECT_EQ(texture.getLoadProgress(), 0.0f);
    EXPECT_FALSE(texture.isLoaded());
    EXPECT_EQ(texture.getMemorySize(), 0u);
    // Set by hand, without any upload. The size follows from the fields at four bytes a pixel: 128
    // * 64 * 4 = 32768.
    texture.m_width = 128;
    texture.m_height = 64;
    EXPECT_EQ(texture.getMemorySize(), 32768u);
    EXPECT_EQ(texture.getClassInfo()->getParent(), Asset::getClassInfoStatic());
    EXPECT_TRUE(registry().getFactories().count("Texture"));
}

TEST_F(TextureAsset, LoaderReadsItsFileAndColourKeyFromTheCatalogueAndIsNotRegistered)
{
    // The object name given to the factory is also the path of the file to load.
    const SmartPtr<TextureLoader> loader = SmartPtr<TextureLoader>::dynamicCast(
        registry().createObject("TextureLoader", "castle.png", nullptr, false));
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->isRegistered());
    EXPECT_EQ(loader->getFilePath(), "castle.png");
    // Without an entry of its own the key is 0, which applyColorKey takes as no key at all.
    EXPECT_EQ(loader->m_colorKey, Color(0u));
    const PropertyAbstract* key = TextureLoader::getClassInfoStatic()->findProperty("m_colorKey");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->getTypeName(), "Color");
    key->setValueFromString(loader.get(), "0xffff00ff");
    EXPECT_EQ(loader->m_colorKey, Color(0xFFFF00FFu));
}

TEST_F(TextureAsset, LoaderLeavesAnythingButATextureAlone)
{
    TextureLoader loader("x.png");
    // There is nothing to compare afterwards; the test holds if a null target is tolerated.
    loader.load(nullptr);
}

TEST_F(TextureAsset, ARegionMapsTextureCoordinatesOntoItsRectangleOfTheSheet)
{
    const Texture::Ptr sheet = new Texture("sheet.png");
    sheet->m_textureName = 7; // made up: no GL call touches it here
    // Image size and texture size agree, so the sheet has no padding. Both are powers of two,
    // which makes the fractions below exact in float and lets them be compared with EXPECT_EQ.
    sheet->m_width = sheet->m_imageWidth = 64;
    sheet->m_height = sheet->m_imageHeight = 32;
    const float inf = INFINITY;
    const struct
    {
        const char* what;
        // Corners are given as minimum and maximum, with the maximum just outside: {8, 4, 24, 12}
        // is 16 by 8 pixels. rect counts from the corner of the sheet, ink from the corner of the
        // image.
        Rectangle<uint32_t> rect, ink;
        // Ink that reaches the image's edges gives infinite bounds. Otherwise it is moved onto the
        // sheet and widened by a texel: x from 2 to 10 becomes 10 to 18, then 9 to 19, divided by
        // 64. Without ink the minimum lies above the maximum, so no point is inside.
        Rectangle<float> bounds; // what getInkBounds gives, on the sheet
    } cases[] = {
        {"ink to every edge", {8, 4, 24, 12}, {0, 0, 16, 8}, {-inf, -inf, inf, inf}},
        {"ink inside: a texel kept around it", {8, 4, 24, 12}, {2, 3, 10, 5}, {9 / 64.0f, 6 / 32.0f, 19 / 64.0f, 10 / 32.0f}},
        {"no ink", {8, 4, 24, 12}, {}, {1, 1, 0, 0}},
        {"at the sheet's corner", {0, 0, 64, 32}, {0, 0, 64, 32}, {-inf, -inf, inf, inf}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Texture region("a.png");
        ASSERT_TRUE(region.useSheetRegion(sheet.get(), c.rect, c.ink, "a.png"));
        EXPECT_EQ(region.getSheet(), sheet.get());
        EXPECT_EQ(region.m_textureName, 7u);
        EXPECT_EQ(region.m_imageWidth, c.rect.width());
        EXPECT_EQ(region.m_imageHeight, c.rect.height());
        // For the 16 by 8 region both scales are 0.25, and the offset is 8 / 64 and 4 / 32, so
        // 0.125 each.
        EXPECT_EQ(region.getTexCoordScale(), Vector2f(c.rect.width() / 64.0f, c.rect.height() / 32.0f));
        EXPECT_EQ(region.getTexCoordOffset(), Vector2f(c.rect.minX / 64.0f, c.rect.minY / 32.0f));
        EXPECT_FALSE(region.isPadded());
        // A region covering the whole sheet has scale 1 and offset 0 and needs no transform.
        EXPECT_EQ(region.hasTexCoordTransform(), c.rect.width() != 64u || c.rect.height() != 32u);
        EXPECT_EQ(region.getMemorySize(), size_t(c.rect.width()) * c.rect.height() * 4);
        Rectangle<float> bounds;
        ASSERT_TRUE(region.getInkBounds(bounds));
        EXPECT_EQ(bounds, c.bounds);
    }
    // Has to come before inner is made, because a region holds a reference to its sheet as long as
    // it lives.
    EXPECT_EQ(sheet->getReferenceCount(), 1) << "the regions let go of the sheet";

    // Refused, leaving the texture as it was.
    Texture inner("b.png");
    // A valid region, needed below to show that regions can't be nested. The empty ink is accepted
    // here.
    ASSERT_TRUE(inner.useSheetRegion(sheet.get(), {0, 0, 4, 4}, {}, "b.png"));
    Texture emptySheet("empty.png");
    const struct
    {
        const char* what;
        Texture* sheet;
        // Each rectangle breaks a single limit: 65 is past the width of 64, 33 past the height of
        // 32, and 4 to 4 has no width. The one for inner would fit into its 4 by 4 pixels, so it
        // is refused only for being a region.
        Rectangle<uint32_t> rect;
    } refused[] = {
        {"no sheet", nullptr, {0, 0, 4, 4}},
        {"past the right edge", sheet.get(), {60, 0, 65, 4}},
        {"past the bottom", sheet.get(), {0, 30, 4, 33}},
        {"empty", sheet.get(), {4, 4, 4, 8}},
        {"a sheet without a GL texture", &emptySheet, {0, 0, 1, 1}},
        {"a region as the sheet", &inner, {0, 0, 1, 1}},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.what);
        Texture region("c.png");
        EXPECT_FALSE(region.useSheetRegion(c.sheet, c.rect, {}, "c.png"));
        EXPECT_EQ(region.getSheet(), nullptr);
        EXPECT_EQ(region.m_textureName, 0u);
        EXPECT_EQ(region.m_imageWidth, 0u);
    }
    // Takes the made-up name back before the sheet is destroyed, so that it ends as a texture
    // without a GL object.
    sheet->m_textureName = 0;
}

TEST(TextureAtlasDescription, ReadsTheRegionsInsideTheirSheetsAndLeavesTheRestOut)
{
    WeftTest::TempResourceDir dir;
    // A valid ink rectangle for the 4 by 4 images, so that an entry using it is left out only for
    // the flaw it is meant to have.
    const std::string ink = " inkX=\"0\" inkY=\"0\" inkWidth=\"2\" inkHeight=\"2\"";
    dir.writeFile(TextureAtlas::kDescriptionFile,
                  "<atlas>\n"
                  "<sheet file=\"s.png\" width=\"32\" height=\"16\">\n"
                  "<image name=\"in.png\" x=\"2\" y=\"3\" width=\"4\" height=\"5\" inkX=\"1\" inkY=\"1\""
                  " inkWidth=\"2\" inkHeight=\"3\"/>\n"
                  "<image name=\"corner.png\" x=\"28\" y=\"12\" width=\"4\" height=\"4\"" + ink + "/>\n"
                  "<image name=\"wide.png\" x=\"30\" y=\"0\" width=\"4\" height=\"4\"" + ink + "/>\n"
                  "<image name=\"negative.png\" x=\"-1\" y=\"0\" width=\"4\" height=\"4\"" + ink + "/>\n"
                  "<image name=\"inkOut.png\" x=\"0\" y=\"0\" width=\"4\" height=\"4\" inkX=\"3\" inkY=\"0\""
                  " inkWidth=\"2\" inkHeight=\"1\"/>\n"
                  "<image name=\"noInk.png\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>\n"
                  "<image name=\"blank.png\" x=\"8\" y=\"0\" width=\"4\" height=\"4\" inkX=\"0\" inkY=\"0\""
                  " inkWidth=\"0\" inkHeight=\"0\"/>\n"
                  "<image x=\"0\" y=\"0\" width=\"4\" height=\"4\"" + ink + "/>\n"
                  "<image name=\"s.png\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"" + ink + "/>\n"
                  "</sheet>\n"
                  "<sheet width=\"32\" height=\"16\"><image name=\"orphan.png\" x=\"0\" y=\"0\" width=\"4\""
                  " height=\"4\"" + ink + "/></sheet>\n"
                  "</atlas>\n");
    const struct
    {
        const char* name;
        bool found;
        // The file gives a position and a size, the region holds corners: in.png at 2, 3 with size
        // 4 by 5 ends at 6, 8. corner.png ends exactly at 32, 16 and still fits, whereas wide.png
        // would end at 34. blank.png states an ink size of zero and is accepted, unlike noInk.png,
        // which states none.
        Rectangle<uint32_t> rect, ink;
    } cases[] = {
        {"in.png", true, {2, 3, 6, 8}, {1, 1, 3, 4}},
        {"corner.png", true, {28, 12, 32, 16}, {0, 0, 2, 2}},
        {"blank.png", true, {8, 0, 12, 4}, {}},
        {"wide.png", false, {}, {}},     // past the sheet's right edge
        {"negative.png", false, {}, {}}, // before its left edge
        {"inkOut.png", false, {}, {}},   // ink outside the image
        {"noInk.png", false, {}, {}},    // no ink rectangle at all
        {"s.png", false, {}, {}},        // a sheet is never its own region
        {"orphan.png", false, {}, {}},   // its sheet has no file
        {"other.png", false, {}, {}},
    };
    // Comes after the file is written and before the first lookup, so that the lookups start from
    // this description.
    TextureAtlas::reset();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextureAtlas::Region region;
        // Asserted, because the checks below read a region that is filled in only when the name
        // was found.
        ASSERT_EQ(TextureAtlas::findRegion(c.name, region), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(region.sheet, "s.png");
        EXPECT_EQ(region.sheetWidth, 32u);
        EXPECT_EQ(region.sheetHeight, 16u);
        EXPECT_EQ(region.rect, c.rect);
        EXPECT_EQ(region.ink, c.ink);
    }
    // Leaves no regions of this sheet behind for later tests.
    TextureAtlas::reset();
}

TEST(TextureAtlasDescription, WithoutOneOrWithOneThatDoesNotParseNothingIsPacked)
{
    TextureAtlas::Region region;
    {
        // An empty directory of its own, gone at the end of the block before the next one is set
        // up.
        WeftTest::TempResourceDir dir;
        EXPECT_FALSE(TextureAtlas::findRegion("a.png", region));
    }
    WeftTest::TempResourceDir dir;
    // The text breaks off inside the sheet tag, so it isn't well-formed XML. The lookup reports
    // nothing found, just as it does without a file.
    dir.writeFile(TextureAtlas::kDescriptionFile, "<atlas><sheet file=\"s.png\"");
    EXPECT_FALSE(TextureAtlas::findRegion("a.png", region));
    TextureAtlas::reset();
}

} // namespace
