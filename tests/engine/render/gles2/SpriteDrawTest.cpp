// Sprites, bar sprites and text fields drawn by the OpenGL ES 2 renderer, checked by readback.
#include "engine/display/BarSprite.h"
#include "engine/display/Font.h"
#include "engine/display/Graphics.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/render/common/GLRendererFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace WeftRenderTest
{
namespace
{

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kEmpty{0, 0, 0, 0}; // the cleared buffer: alpha 0

class SpriteDrawTest : public GLRendererTest<2>
{
protected:
    // The test images' folder, made once the renderer has read its shaders from the bundle.
    void SetUp() override
    {
        GLRendererTest<2>::SetUp();
        m_dir.reset(new WeftTest::TempResourceDir());
    }
    void TearDown() override
    {
        GLRendererTest<2>::TearDown();
        m_dir.reset();
    }

    // A 16 by 16 image of red, green, blue and white quadrants.
    Weft::Texture::Ptr quadrants()
    {
        const Rgba colours[4] = {kRed, kGreen, kBlue, kWhite};
        writeImage(*m_dir, "quadrants.png", 16, 16, quadrantImage(16, 16, colours));
        return renderer().loadTexture("quadrants.png", Weft::Color(0u), false);
    }

    void draw(Weft::DisplayObject* root)
    {
        renderer().setViewport(Weft::Rectangle<int>(0, 0, kSize, kSize));
        renderer().clear(Weft::Color(0xFF000000u));
        setStageProjection();
        renderer().renderDisplayList(root);
    }

    std::unique_ptr<WeftTest::TempResourceDir> m_dir;
};

TEST_F(SpriteDrawTest, ImageCoversItsSizeAroundThePivotWithItsTopRowUp)
{
    Weft::Sprite::Ptr sprite = new Weft::Sprite("sprite");
    sprite->setTexture(quadrants());
    ASSERT_TRUE(sprite->getTexture());
    sprite->m_pivot = Weft::Vector2f(8, 0); // the image spans x 0 to 16, y -8 to 8
    draw(sprite);
    EXPECT_TRUE(pixelNear(pixelX(3), pixelY(-5), kRed, 1));
    EXPECT_TRUE(pixelNear(pixelX(13), pixelY(-5), kGreen, 1));
    EXPECT_TRUE(pixelNear(pixelX(3), pixelY(5), kBlue, 1));
    EXPECT_TRUE(pixelNear(pixelX(13), pixelY(5), kWhite, 1));
    EXPECT_TRUE(pixelNear(pixelX(-3), pixelY(0), kEmpty, 0));
    EXPECT_TRUE(pixelNear(pixelX(19), pixelY(0), kEmpty, 0));
}

TEST_F(SpriteDrawTest, ImageAfterVectorDrawingIsStillTextured)
{
    Weft::Sprite::Ptr sprite = new Weft::Sprite("sprite");
    sprite->setTexture(quadrants());
    sprite->getGraphics()->beginFill(Weft::Color(0xFF808080u));
    sprite->getGraphics()->drawRect(-30, -30, -20, -20);
    draw(sprite);
    EXPECT_TRUE(pixelNear(pixelX(-25), pixelY(-25), {128, 128, 128, 255}, 1)); // the fill
    // The image keeps its texture, under the last colour the drawing set (a flat quad would
    // be grey all over).
    EXPECT_TRUE(pixelNear(pixelX(-5), pixelY(-5), {128, 0, 0, 255}, 1));
    EXPECT_TRUE(pixelNear(pixelX(5), pixelY(-5), {0, 128, 0, 255}, 1));
    EXPECT_TRUE(pixelNear(pixelX(-5), pixelY(5), {0, 0, 128, 255}, 1));
}

TEST_F(SpriteDrawTest, BarShowsTheLeftPartOfItsImageInTheLeftPartOfItsPlace)
{
    Weft::BarSprite::Ptr bar = new Weft::BarSprite("bar");
    bar->setTexture(quadrants());
    bar->m_pivot = Weft::Vector2f(8, 8); // the image spans 0 to 16 on both axes
    bar->m_fraction = 0.25f;
    draw(bar);
    // x 0 to 4: the left quarter of the image (red above, blue below); the rest is empty.
    EXPECT_TRUE(pixelNear(pixelX(2), pixelY(3), kRed, 1));
    EXPECT_TRUE(pixelNear(pixelX(2), pixelY(12), kBlue, 1));
    EXPECT_TRUE(pixelNear(pixelX(6), pixelY(3), kEmpty, 0));
    EXPECT_TRUE(pixelNear(pixelX(12), pixelY(12), kEmpty, 0));

    bar->m_fraction = 0.0f;
    draw(bar);
    EXPECT_TRUE(pixelNear(pixelX(2), pixelY(3), kEmpty, 0));

    bar->m_fraction = 1.0f;
    draw(bar);
    EXPECT_TRUE(pixelNear(pixelX(12), pixelY(3), kGreen, 1));
    EXPECT_TRUE(pixelNear(pixelX(12), pixelY(12), kWhite, 1));
}

// A 256 by 256 sheet (cells of 16 pixels) whose "A" cell is opaque white and "B" cell opaque
// green; "A" advances 16 pixels (a whole cell), "B" 8.
class TextDrawTest : public SpriteDrawTest
{
protected:
    void SetUp() override
    {
        SpriteDrawTest::SetUp();
        if (IsSkipped())
            return;
        ImageBytes sheet(256 * 256 * 4, 0);
        const auto fillCell = [&sheet](unsigned c, Rgba colour) {
            const unsigned x0 = (c & 15) * 16, y0 = (c >> 4) * 16;
            for (unsigned y = y0; y < y0 + 16; ++y)
                for (unsigned x = x0; x < x0 + 16; ++x)
                {
                    uint8_t* p = &sheet[(y * 256 + x) * 4];
                    p[0] = uint8_t(colour.r);
                    p[1] = uint8_t(colour.g);
                    p[2] = uint8_t(colour.b);
                    p[3] = uint8_t(colour.a);
                }
        };
        fillCell('A', kWhite);
        fillCell('B', kGreen);
        writeImage(*m_dir, "sheet.png", 256, 256, sheet);
        std::string widths(256, '\0');
        widths['A'] = 16;
        widths['B'] = 8;
        m_dir->writeFile("sheet.widths", widths);
        m_font = new Weft::Font("sheet");
        m_font->loadFromFiles("sheet.png", "sheet.widths");
        ASSERT_TRUE(m_font->getTexture());
        m_field = new Weft::TextField("text");
        m_field->m_pFont = m_font;
        m_field->m_fontSize = 8; // half a texel per unit: each cell 8 by 8 on the stage
    }
    void TearDown() override
    {
        m_field = nullptr;
        m_font = nullptr;
        SpriteDrawTest::TearDown();
    }

    Weft::Font::Ptr m_font;
    Weft::TextField::Ptr m_field;
};

TEST_F(TextDrawTest, GlyphsStepByTheirAdvanceAndLinesByTheLineHeight)
{
    m_field->m_text = "AB\nA";
    m_field->m_lineHeight = 1.5f;
    draw(m_field);
    // Line 0 from x 0: "A" covers 0 to 8, "B" starts at 8 (A's full advance) and covers 8 to 16.
    EXPECT_TRUE(pixelNear(pixelX(4), pixelY(4), kWhite, 1));
    EXPECT_TRUE(pixelNear(pixelX(12), pixelY(4), kGreen, 1));
    EXPECT_TRUE(pixelNear(pixelX(20), pixelY(4), kEmpty, 0));
    // Line 1 starts 12 units lower (1.5 font sizes): y 12 to 20.
    EXPECT_TRUE(pixelNear(pixelX(4), pixelY(10), kEmpty, 0));
    EXPECT_TRUE(pixelNear(pixelX(4), pixelY(16), kWhite, 1));
    EXPECT_TRUE(pixelNear(pixelX(12), pixelY(16), kEmpty, 0));
}

TEST_F(TextDrawTest, RightAlignedLinesEndAtTheOrigin)
{
    m_field->m_text = "AB";
    m_field->m_alignment = Weft::TextField::TA_Right; // width 12: from -12 to 0, B drawn over -4 to 4
    draw(m_field);
    EXPECT_TRUE(pixelNear(pixelX(-10), pixelY(4), kWhite, 1));
    EXPECT_TRUE(pixelNear(pixelX(-2), pixelY(4), kGreen, 1));
    EXPECT_TRUE(pixelNear(pixelX(-14), pixelY(4), kEmpty, 0));
}

TEST_F(TextDrawTest, ColourActsTwiceSoHalfAlphaGivesAQuarter)
{
    m_field->m_text = "A";
    m_field->m_color = Weft::Color(0x80808080u); // half-transparent white, premultiplied
    draw(m_field);
    EXPECT_TRUE(pixelNear(pixelX(4), pixelY(4), {64, 64, 64, 64}, 2));
}

TEST_F(TextDrawTest, FieldWithoutFontDrawsNothing)
{
    m_field->m_text = "AB";
    m_field->m_pFont = nullptr;
    draw(m_field);
    EXPECT_TRUE(pixelNear(pixelX(4), pixelY(4), kEmpty, 0));
}

} // namespace
} // namespace WeftRenderTest
