/*
 * Checks how a font finds its sheet texture and its 256 character widths, and how it derives cell
 * size, glyph coordinates, advance, memory size and load progress from them. The fixture writes a
 * catalogue and a width file, registers a texture with the recording renderer, then creates the
 * asset manager through which Font::get works. Other tests build a Font directly and call its
 * loading methods, with no catalogue lookup. Because the renderer logs its calls, a cached lookup
 * shows up as an empty log.
 */
#include "engine/display/Font.h"
#include "engine/core/AssetManager.h"
#include "engine/core/Property.h"
#include "engine/display/FontLoader.h"
#include "engine/render/Texture.h"
#include "support/RecordingRenderer.h"
#include "support/TempResourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Weft;
using Lines = std::vector<std::string>;

namespace
{

// Byte i holds first + i cut to eight bits, so the values wrap: widthBytes(300, 1) has 255 at
// index 254 and 0 at index 255.
std::string widthBytes(size_t count, unsigned char first)
{
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>(static_cast<unsigned char>(first + i)));
    return bytes;
}

// A resource folder with one catalogued font: "sheet.png" (a 512 by 512 texture from the
// recording renderer) and its width file "sheet.widths".
class FontTest : public WeftTest::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        resources.writeFile("assets.xml",
                            "<?xml version=\"1.0\"?>\n<assets>\n"
                            "  <object class=\"Font\" name=\"sheet.png\">\n"
                            "    <property name=\"m_fontMetricsFlePath\">sheet.widths</property>\n"
                            "  </object>\n</assets>\n");
        resources.writeFile("sheet.widths", widthBytes(256, 0));
        sheet = new Texture("sheet.png");
        sheet->m_width = sheet->m_height = 512;
        sheet->m_textureName = 7;
        renderer().setTexture("sheet.png", sheet);
        // The pointer is not kept here: tests reach the manager through getInstance(), and
        // TearDown lets it go through releaseInstance(). The files and the texture are in place
        // before it is created.
        new AssetManager("assetManager");
    }
    void TearDown() override
    {
        // Goes in the reverse order of SetUp: first the manager with the assets it retains, then
        // the sheet, then the renderer fixture.
        AssetManager::releaseInstance();
        sheet = nullptr;
        RendererTest::TearDown();
    }

    WeftTest::TempResourceDir resources;
    Texture::Ptr sheet;
};

TEST_F(FontTest, GetLoadsTheCataloguedFontOnceAndRetainsIt)
{
    renderer().clearCalls();
    Font* font = Font::get("sheet.png");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getTexture(), sheet.get());
    EXPECT_EQ(renderer().calls(), (Lines{"loadTexture sheet.png 0x00000000 true"}));
    EXPECT_EQ(font->getCharWidth(0), 0);
    EXPECT_EQ(font->getCharWidth(65), 65);
    EXPECT_EQ(font->getCharWidth(255), 255);
    const auto& retained = AssetManager::getInstance()->getRetainedAssets();
    EXPECT_NE(std::find(retained.begin(), retained.end(), font), retained.end());

    // The same pointer together with an empty log shows that the second request was answered
    // without another texture load.
    renderer().clearCalls();
    EXPECT_EQ(Font::get("sheet.png"), font);
    EXPECT_TRUE(renderer().calls().empty());
}

TEST_F(FontTest, UncataloguedNameGivesAFontWithoutSheetOrWidths)
{
    // A loader made by class name: the sheet path is the name, and there is no width file.
    Font::Ptr elsewhere = Font::get("missing.png");
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_EQ(elsewhere->getTexture(), nullptr);
    EXPECT_EQ(elsewhere->getCharWidth(65), 0);
}

// A plain TEST, so no fixture creates a manager. It relies on FontTest::TearDown having released
// the instance of earlier tests.
TEST(FontWithoutAssets, GetWithoutAnAssetManagerGivesNull)
{
    EXPECT_EQ(Font::get("sheet.png"), nullptr);
}

TEST_F(FontTest, LoaderMembersAndCatalogueEntry)
{
    const ClassInfo* info = FontLoader::getClassInfoStatic();
    ASSERT_EQ(info->getOwnProperties().size(), 1u);
    // The catalogue written in SetUp uses this exact spelling as its property name, so the two
    // have to change together.
    EXPECT_EQ(info->getOwnProperties()[0]->getMemberName(), "m_fontMetricsFlePath");
    EXPECT_EQ(info->getOwnProperties()[0]->getTypeName(), "std::string");
    auto* loader =
        dynamic_cast<FontLoader*>(AssetManager::getInstance()->getLoader(ObjectID("Font", "sheet.png")));
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->getFilePath(), "sheet.png");
    EXPECT_EQ(loader->m_fontMetricsFlePath, "sheet.widths");
    EXPECT_EQ(Font::getClassInfoStatic()->getParent(), Asset::getClassInfoStatic());
}

TEST_F(FontTest, MetricsReadUpTo256BytesAndLeaveTheRestWhenShortOrMissing)
{
    resources.writeFile("short.widths", widthBytes(3, 100));
    resources.writeFile("long.widths", widthBytes(300, 1));
    const std::string outside = resources.getOutsidePath() + "/outside.widths";
    // Writing a file below "sub" makes that folder exist, so the last case opens a directory and
    // not a missing path.
    resources.writeFile("sub/dummy", "");
    const struct
    {
        const char* path;
        unsigned char w0, w2, w3, w255;
    } cases[] = {
        {"short.widths", 100, 102, 9, 9}, {"long.widths", 1, 3, 4, 0}, // byte 255 holds 256 & 255 = 0
        {"missing.widths", 9, 9, 9, 9},   {"../outside.widths", 9, 9, 9, 9}, {"sub", 9, 9, 9, 9}, // a folder
    };
    for (const auto& c : cases)
    {
        Font font("f");
        // A new font has widths of 0, which a file could also supply. Filling with 9 tells
        // untouched entries apart: after the three bytes 100, 101, 102, index 3 still holds 9.
        for (uint8_t& w : font.m_charWidths)
            w = 9;
        font.loadMetrics(c.path);
        EXPECT_EQ(font.getCharWidth(0), c.w0) << c.path;
        EXPECT_EQ(font.getCharWidth(2), c.w2) << c.path;
        EXPECT_EQ(font.getCharWidth(3), c.w3) << c.path;
        EXPECT_EQ(font.getCharWidth(255), c.w255) << c.path;
    }
}

TEST_F(FontTest, EmptyMetricsPathKeepsTheWidths)
{
    Font font("f");
    // Byte 65 of sheet.widths is 65, so a surviving 5 shows that an empty path reads no width file
    // at all.
    font.m_charWidths[65] = 5;
    font.loadFromFiles("sheet.png", "");
    EXPECT_EQ(font.getTexture(), sheet.get());
    EXPECT_EQ(font.getCharWidth(65), 5);
}

TEST_F(FontTest, CellSizeGlyphCoordinatesAndAdvance)
{
    Font font("f");
    // Without a texture the cell size is 0, and the advance has to come out as 0 and not as a
    // division by it.
    EXPECT_EQ(font.getCellSize().x, 0u);
    EXPECT_EQ(font.getAdvance(65), 0.0f);
    font.m_charWidths[65] = 16;
    font.setTexture(sheet);
    EXPECT_EQ(font.getCellSize().x, 32u);
    EXPECT_EQ(font.getCellSize().y, 32u);
    // The sheet is a grid of 16 by 16 cells, so a cell is 512 / 16 = 32 wide, and a width of 16
    // advances 16 / 32 = 0.5 of a cell.
    EXPECT_EQ(font.getAdvance(65), 0.5f);

    const struct
    {
        // Held as unsigned so that a failure message prints a number; a uint8_t would be streamed
        // as a character.
        unsigned c;
        Vector2f uv;
    } cases[] = {
        {0, {0, 0}}, {65, {0.0625f, 0.25f}}, {15, {0.9375f, 0}}, {128, {0, 0.5f}}, {255, {0.9375f, 0.9375f}}};
    // The low four bits give the column and the high four the row, in sixteenths: 65 = 4 * 16 + 1
    // gives (1/16, 4/16) = (0.0625, 0.25).
    for (const auto& c : cases)
        EXPECT_EQ(Font::getGlyphUV(static_cast<uint8_t>(c.c)), c.uv) << c.c;
}

TEST_F(FontTest, MemorySizeAndLoadProgressFollowTheTexture)
{
    Font font("f");
    EXPECT_EQ(font.getMemorySize(), sizeof(Font));
    EXPECT_EQ(font.getLoadProgress(), 0.0f);
    font.setTexture(sheet);
    // The sheet counts as four bytes per pixel on top of the object itself, 1048576 bytes for 512
    // by 512.
    EXPECT_EQ(font.getMemorySize(), sizeof(Font) + 512u * 512u * 4u);
    EXPECT_EQ(font.getLoadProgress(), 1.0f);
}

} // namespace
