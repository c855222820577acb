/*
 * Lays out, measures, draws, hit-tests and reflects a text field against a renderer that records
 * its calls as text, so no graphics device is needed. A fixture builds a sheet, a font with five
 * known glyph widths and a field that uses them. The tests then set the field's members directly
 * and compare line ranges, sizes or the recorded call list with values worked out by hand. A
 * glyph's advance is its width over the 16 pixel cell, times the text spacing, in units of the
 * font size; most of the expected numbers follow from that.
 */
#include "engine/display/TextField.h"
#include "engine/core/Property.h"
#include "engine/display/Font.h"
#include "engine/render/Texture.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Weft;
using Lines = std::vector<std::string>;

namespace
{

// A 256 by 256 sheet (cells of 16 pixels): "A" 8 wide, "B" 16, the backslash 4, "x" 2, 0xC1 12.
class TextFieldTest : public WeftTest::RendererTest
{
protected:
    void SetUp() override
    {
        // The base part comes first: the tests reach the recording renderer and the registry
        // through it.
        RendererTest::SetUp();
        // The buffer handle is static and outlives a test. With it back at 0 the first render
        // makes the quad again, which the full draw sequence below expects to see as
        // "createVertexBuffer".
        TextField::s_glyphVertexBuffer = 0;
        sheet = new Texture("sheet");
        // No image is loaded, so the sizes are set by hand. 256 pixels over 16 columns give the 16
        // pixel cell that glyph widths are divided by.
        sheet->m_width = sheet->m_height = 256;
        sheet->m_imageWidth = sheet->m_imageHeight = 256;
        font = new Font("font");
        font->setTexture(sheet);
        font->m_charWidths['A'] = 8;
        font->m_charWidths['B'] = 16;
        font->m_charWidths['\\'] = 4;
        font->m_charWidths['x'] = 2;
        // This index is above 127, so a text byte must be taken as unsigned to reach it. 0xC1 is
        // 193 = 12 × 16 + 1, hence row 12, column 1 of the sheet.
        font->m_charWidths[0xC1] = 12;
        field = new TextField("field");
        field->m_pFont = font;
    }
    void TearDown() override
    {
        // The fixture object is destroyed after TearDown, so its references are dropped here by
        // hand, user before used, while the base part is still set up.
        field = nullptr;
        font = nullptr;
        sheet = nullptr;
        RendererTest::TearDown();
    }

    // Runs layoutLines on the field and returns the lines, with the overall size through the
    // optional pointer. A text given here takes the place of m_text; otherwise m_text is laid out.
    std::vector<TextField::Line> layout(const std::string& text, Vector2f* size = nullptr)
    {
        std::vector<TextField::Line> lines;
        Vector2f s;
        field->layoutLines(lines, s, text);
        if (size)
            *size = s;
        return lines;
    }

    Texture::Ptr sheet;
    Font::Ptr font;
    TextField::Ptr field;
};

TEST_F(TextFieldTest, TwoCapitalsMakeOneLineWhoseBoundsFollowTheAlignment)
{
    field->m_text = "AA";
    Vector2f size;
    const auto lines = layout("", &size);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].width, 24);
    EXPECT_FLOAT_EQ(lines[0].height, 24);
    EXPECT_EQ(size, Vector2f(24, 24));

    const struct
    {
        TextField::TextAlignment alignment;
        Rectanglef bounds;
    } cases[] = {{TextField::TA_Left, {0, 0, 24, 24}},
                 {TextField::TA_Centered, {-12, 0, 12, 24}},
                 {TextField::TA_Right, {-24, 0, 0, 24}}};
    // Alignment moves the box along x around the field's origin and leaves its size and y alone:
    // 24 wide gives 0 to 24, -12 to 12 or -24 to 0.
    for (const auto& c : cases)
    {
        field->m_alignment = c.alignment;
        EXPECT_EQ(field->getBounds(), c.bounds) << c.alignment;
    }
}

// Lines are half-open byte ranges that leave the break itself out. A real line feed or carriage
// return takes one byte, so the next line begins at 2 in the third case; the two-character escape
// takes two, so it begins at 3.
TEST_F(TextFieldTest, LineBreaks)
{
    const struct
    {
        std::string text;
        std::vector<std::pair<size_t, size_t>> lines; // begin, end
    } cases[] = {
        {"", {}},
        {"AB", {{0, 2}}},
        {"A\nB", {{0, 1}, {2, 3}}},
        {"A\rB", {{0, 1}, {2, 3}}},
        {"A\\nB", {{0, 1}, {3, 4}}},
        {"A\\rB", {{0, 1}, {3, 4}}},
        {"A\\xB", {{0, 4}}},                  // a backslash before any other character is a glyph
        {"A\\", {{0, 2}}},                    // so is a last one
        {"A\r\nB", {{0, 1}, {2, 2}, {3, 4}}}, // CR LF: an empty line between
        {"A\n", {{0, 1}}},                    // no empty last line
        {"\n\nA", {{0, 0}, {1, 1}, {2, 3}}},
        {"A\\n", {{0, 1}}},
    };
    for (const auto& c : cases)
    {
        field->m_text = c.text;
        const auto lines = layout("");
        std::vector<std::pair<size_t, size_t>> got;
        for (const auto& line : lines)
            got.emplace_back(line.begin, line.end);
        EXPECT_EQ(got, c.lines) << "text '" << c.text << "'";
    }
}

TEST_F(TextFieldTest, WidthsHeightsAndAnExplicitText)
{
    // A decoy: the sizes below hold only if the explicit text wins over the member.
    field->m_text = "ignored";
    field->m_fontSize = 20;
    field->m_lineHeight = 1.5f;
    field->m_textSpacing = 2;
    Vector2f size;
    // The backslash before "x" is no break, so both are measured as glyphs: 20 × 2 × (0.5 + 0.25 +
    // 0.125) = 35 for the second line.
    const auto lines = layout("AB\nA\\x", &size);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].width, 20 * (2 * (8.0f / 16 + 16.0f / 16))); // 60
    EXPECT_FLOAT_EQ(lines[1].width, 20 * (2 * (8.0f / 16 + 4.0f / 16 + 2.0f / 16)));
    EXPECT_FLOAT_EQ(lines[1].height, 30);
    // The size is the widest line by the sum of the line heights: 60 against 35, and 30 + 30.
    EXPECT_EQ(size, Vector2f(60, 60));
}

// Pins the complete order of renderer calls, since the pushes and pops must nest and each glyph is
// placed by the translations before it.
TEST_F(TextFieldTest, DrawSequenceScalesToTheFontSizeAndStepsGlyphsAndLines)
{
    field->m_text = "AB\nA";
    field->m_fontSize = 20;
    field->m_lineHeight = 1.5f;
    field->m_alignment = TextField::TA_Right;
    field->m_color = Color(0x80808080u);
    renderer().clearCalls();
    field->render();
    // Read after the render, because the handle is still 0 until the first draw makes the buffer.
    const std::string quad = std::to_string(TextField::s_glyphVertexBuffer);
    EXPECT_NE(TextField::s_glyphVertexBuffer, 0u);
    // After the scale by 20, model-view steps are in font sizes: "AB" is 30 wide, so right
    // alignment starts it at -30/20 = -1.5, and "A" alone at -0.5. The texture translation picks
    // the cell: "A" is 65 = 4 × 16 + 1, giving (1/16, 4/16), and "B" lies one column further. The
    // texture matrix is reset before each glyph so that cells do not add up, while the model-view
    // advances do.
    EXPECT_EQ(
        renderer().calls(),
        (Lines{"useBuiltInShaderProgram 0", "pushMatrix MM_ModelView", "translate (0,0) MM_ModelView",
               "rotate 0 MM_ModelView", "scale (1,1) MM_ModelView", "setBlendEnabled true", "pushColor",
               "setAddColor false", "multiplyColor 0x80808080",
               // the field's own draw
               "createVertexBuffer 8", "pushColor", "multiplyColor 0x80808080", "pushMatrix MM_Texture",
               "loadIdentity MM_Texture", "pushMatrix MM_ModelView", "scale (20,20) MM_ModelView",
               "pushMatrix MM_ModelView", "bindTexture sheet 0", "setBlendEnabled true",
               "getTexturedVertexStructure", "bindVertexBuffer " + quad + " structure0",
               // line 0: "AB", 30 wide, right aligned
               "pushMatrix MM_ModelView", "translate (-1.5,0) MM_ModelView", "loadIdentity MM_Texture",
               "translate (0.0625,0.25) MM_Texture", "drawArrays 5 4 0", "translate (0.5,0) MM_ModelView",
               "loadIdentity MM_Texture", "translate (0.125,0.25) MM_Texture", "drawArrays 5 4 0",
               "translate (1,0) MM_ModelView", "popMatrix MM_ModelView",
               // line 1: "A", 30 units (1.5 font sizes) lower
               "pushMatrix MM_ModelView", "translate (-0.5,1.5) MM_ModelView", "loadIdentity MM_Texture",
               "translate (0.0625,0.25) MM_Texture", "drawArrays 5 4 0", "translate (0.5,0) MM_ModelView",
               "popMatrix MM_ModelView",
               // unwinding
               "popMatrix MM_ModelView", "popMatrix MM_ModelView", "popMatrix MM_Texture", "popColor",
               "popMatrix MM_ModelView", "popColor", "endRender"}));

    // The glyph quad is made once.
    renderer().clearCalls();
    field->render();
    EXPECT_TRUE(renderer().callsNamed({"createVertexBuffer"}).empty());
}

// The general object drawing multiplies the colour in once and the field's own draw does so again.
// A half-transparent field therefore shows its glyphs at about a quarter opacity: 0.5 × 0.5.
TEST_F(TextFieldTest, ColourActsTwiceOnTheGlyphs)
{
    field->m_text = "A";
    field->m_color = Color(0x80FFFFFFu);
    renderer().clearCalls();
    field->render();
    EXPECT_EQ(renderer().callsNamed({"multiplyColor"}),
              (Lines{"multiplyColor 0x80ffffff", "multiplyColor 0x80ffffff"}));
    EXPECT_EQ(renderer().getColor(), Color(0xFFFFFFFFu)); // restored
}

// The glyph is 12/16 = 0.75 font sizes wide, so centring moves the line back by half of that,
// 0.375. A byte read as signed would pick another cell than row 12.
TEST_F(TextFieldTest, CentredLinesAndUpperHalfCharacters)
{
    field->m_text = "\xC1";
    field->m_alignment = TextField::TA_Centered;
    renderer().clearCalls();
    field->render();
    const Lines translates = renderer().callsNamed({"translate"});
    // the object's own placement, the line's centring, the glyph cell (column 1, row 12), the advance
    EXPECT_EQ(translates, (Lines{"translate (0,0) MM_ModelView", "translate (-0.375,0) MM_ModelView",
                                 "translate (0.0625,0.75) MM_Texture", "translate (0.75,0) MM_ModelView"}));
}

TEST_F(TextFieldTest, WithoutFontOrSheetNothingIsLaidOutOrDrawn)
{
    field->m_text = "AB\nA";
    // What is left when the field adds nothing: the placement, blending and colour calls of the
    // object itself, still balanced by their pops.
    const Lines emptyDraw = {"useBuiltInShaderProgram 0",
                             "pushMatrix MM_ModelView",
                             "translate (0,0) MM_ModelView",
                             "rotate 0 MM_ModelView",
                             "scale (1,1) MM_ModelView",
                             "setBlendEnabled true",
                             "pushColor",
                             "setAddColor false",
                             "multiplyColor 0xffffffff",
                             "popMatrix MM_ModelView",
                             "popColor",
                             "endRender"};

    field->m_pFont = nullptr;
    EXPECT_TRUE(layout("").empty());
    // Bounds collapse to zero although m_text still holds two lines.
    EXPECT_EQ(field->getBounds(), Rectanglef(0, 0, 0, 0));
    renderer().clearCalls();
    field->render();
    EXPECT_EQ(renderer().calls(), emptyDraw);

    // A font whose sheet did not load has cells of width 0: advances are 0, never NaN.
    Font::Ptr unloaded = new Font("unloaded");
    unloaded->m_charWidths['A'] = 8;
    field->m_pFont = unloaded;
    Vector2f size;
    const auto lines = layout("", &size);
    // Line splitting does not depend on glyph sizes: both lines exist and keep their height, 2 ×
    // 24 = 48, with width 0.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].width, 0.0f);
    EXPECT_EQ(size, Vector2f(0, 48));
    renderer().clearCalls();
    field->render();
    EXPECT_EQ(renderer().calls(), emptyDraw);

    // A second way to a zero cell: the sheet is there but has no size, so a plain division of
    // width by cell would not give a finite number.
    Texture::Ptr empty = new Texture("empty"); // storage 0 by 0
    unloaded->setTexture(empty);
    EXPECT_EQ(layout("")[0].width, 0.0f);
    renderer().clearCalls();
    field->render();
    // Just the translations are looked at, as a NaN advance would show up in their text; whether
    // glyphs are drawn is left open.
    for (const std::string& call : renderer().callsNamed({"translate"}))
        EXPECT_EQ(call.find("nan"), std::string::npos) << call;
}

// The far edges belong to the box, so (24, 24) hits and x = 24.5 misses. Touch and visibility
// count only when the matching flag is passed; with flags 0 a hidden field is still hit.
TEST_F(TextFieldTest, HitTestUsesTheBoundsAndNeedsTouchForTouchTests)
{
    field->m_text = "AA";
    EXPECT_FALSE(field->m_isTouchEnabled);
    EXPECT_TRUE(field->hitTest(Vector2f(24, 24), 0));
    EXPECT_FALSE(field->hitTest(Vector2f(24.5f, 10), 0));
    EXPECT_FALSE(field->hitTest(Vector2f(5, 5), DisplayObject::HT_TouchSearch));
    field->m_isTouchEnabled = true;
    EXPECT_TRUE(field->hitTest(Vector2f(5, 5), DisplayObject::HT_TouchSearch));
    field->m_isVisible = false;
    EXPECT_FALSE(field->hitTest(Vector2f(5, 5), DisplayObject::HT_VisibleOnly));
    EXPECT_TRUE(field->hitTest(Vector2f(5, 5), 0));
}

TEST_F(TextFieldTest, ReflectedMembersAlignmentTextFormAndFontReference)
{
    const ClassInfo* info = TextField::getClassInfoStatic();
    EXPECT_EQ(info->getParent(), DisplayObject::getClassInfoStatic());
    // The own list leaves out what DisplayObject registers, and its order is part of the check.
    Lines own;
    for (const PropertyAbstract* p : info->getOwnProperties())
        own.push_back(p->getMemberName() + " " + p->getTypeName());
    EXPECT_EQ(own, (Lines{"m_text std::string", "m_fontSize Number", "m_textSpacing Number",
                          "m_lineHeight Number", "m_alignment TextAlignment", "m_pFont Font::Ptr"}));

    PropertyAbstract* alignment = info->findProperty("m_alignment");
    ASSERT_NE(alignment, nullptr);
    // The order of the cases matters. Surrounding blanks are accepted, but an unknown name or
    // wrong case leaves the member as it was, so the last two expect the TA_Right set by the
    // fourth.
    const struct
    {
        const char* text;
        TextField::TextAlignment expected;
        bool warns;
    } cases[] = {{"TA_Right", TextField::TA_Right, false}, {"TA_Centered", TextField::TA_Centered, false},
                 {"TA_Left", TextField::TA_Left, false},   {"  TA_Right  ", TextField::TA_Right, false},
                 {"Right", TextField::TA_Right, true},     {"ta_left", TextField::TA_Right, true}};
    for (const auto& c : cases)
    {
        testing::internal::CaptureStderr();
        alignment->setValueFromString(field, c.text);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(field->m_alignment, c.expected) << c.text;
        EXPECT_EQ(!err.empty(), c.warns) << c.text;
        if (c.warns)
        {
            // Finding the prefix at position 0 means the message starts with it; the rest may
            // vary.
            EXPECT_EQ(err.rfind("WARNING: While loading from stream: Unrecognized Enumerant '", 0), 0u)
                << err;
        }
        EXPECT_EQ(alignment->getValueAsString(field), TextField::s_alignmentNames[field->m_alignment]);
    }
    // A value outside the enumerators must give empty text and a warning, not an index past the
    // table of names.
    field->m_alignment = static_cast<TextField::TextAlignment>(7);
    testing::internal::CaptureStderr();
    EXPECT_EQ(alignment->getValueAsString(field), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind(
                  "WARNING: While saving to stream: Invalid enumerant value '7'", 0),
              0u);

    PropertyAbstract* fontRef = info->findProperty("m_pFont");
    ASSERT_NE(fontRef, nullptr);
    EXPECT_EQ(fontRef->getValueAsString(field), "Font'font'");
    fontRef->setValueFromString(field, "null"); // leaves the member
    EXPECT_EQ(field->m_pFont, font.get());
    // Unlike "null", a well-formed reference to an unknown object clears the member.
    fontRef->setValueFromString(field, "Font'nowhere'");
    EXPECT_EQ(field->m_pFont, nullptr);
    // The fixture's own reference has kept the font alive meanwhile, so its name can be found
    // again.
    fontRef->setValueFromString(field, "Font'font'");
    EXPECT_EQ(field->m_pFont, font.get());

    // Made by class name through the registry, the way the reflection data is used to create
    // objects. The defaults checked here are the ones the earlier layout tests count on: size 24,
    // spacing 1, line height 1, left aligned.
    TextField::Ptr made =
        dynamic_cast<TextField*>(registry().createObject("TextField", "made", nullptr, false));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->m_fontSize, 24.0f);
    EXPECT_EQ(made->m_textSpacing, 1.0f);
    EXPECT_EQ(made->m_lineHeight, 1.0f);
    EXPECT_EQ(made->m_alignment, TextField::TA_Left);
    EXPECT_FALSE(made->m_isTouchEnabled);
}

TEST_F(TextFieldTest, SetFontWithoutCatalogueGivesNoFont)
{
    // The field comes with a font from SetUp, so a failed lookup is seen to drop the old font
    // instead of keeping it.
    field->setFont("anything.png");
    EXPECT_EQ(field->m_pFont, nullptr);
}

} // namespace
