/*
 * Splits a string into lines of byte ranges and draws them as textured quads, one per byte.
 * Bounds, hit tests and drawing each run the layout afresh, so changes to the text, font or sizes
 * need no invalidation. Drawing sets up the renderer state once, places each line by its
 * alignment, then lets the character loop pick glyphs with the texture matrix and move the pen
 * with the model-view matrix. Layout works in local units, the character loop in glyph cells.
 */
#include "engine/display/TextField.h"

#include "engine/core/Property.h"
#include "engine/core/TextForms.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace Weft
{

namespace
{
const uint32_t kTriangleStrip = 5; // GL_TRIANGLE_STRIP
} // namespace

// The order must match the enumerators' values 0 to 2, since both stream operators translate
// through this table.
const char* const TextField::s_alignmentNames[3] = {"TA_Left", "TA_Centered", "TA_Right"};

uint32_t TextField::s_glyphVertexBuffer = 0;
namespace
{
uint64_t s_glyphVertexBufferRenderer = 0; // the serial of the renderer that made it
} // namespace

WEFT_CLASS(TextField, DisplayObject)
void TextField::bindClass(ClassInfo& info)
{
    WEFT_MEMBER("std::string", m_text);
    WEFT_MEMBER("Number", m_fontSize);
    WEFT_MEMBER("Number", m_textSpacing);
    WEFT_MEMBER("Number", m_lineHeight);
    WEFT_MEMBER("TextAlignment", m_alignment);
    WEFT_MEMBER("Font::Ptr", m_pFont);
}

std::istream& operator>>(std::istream& in, TextField::TextAlignment& alignment)
{
    return readEnumByName(in, alignment, TextField::s_alignmentNames);
}

std::ostream& operator<<(std::ostream& out, TextField::TextAlignment alignment)
{
    return writeEnumByName(out, alignment, TextField::s_alignmentNames);
}

TextField::TextField(const std::string& name) : DisplayObject(name)
{
    m_isTouchEnabled = false;
}

TextField::~TextField() = default;

void TextField::setFont(const std::string& fontName)
{
    // An unknown name replaces the current font with null, after which the field has no lines,
    // zero-size bounds and draws nothing.
    m_pFont = Font::get(fontName);
}

void TextField::layoutLines(std::vector<Line>& lines, Vector2f& size, const std::string& text)
{
    lines.clear();
    size = Vector2f(0.0f, 0.0f);
    if (!m_pFont)
        return;
    // When text is empty the line positions refer to m_text, so a caller must apply them to the
    // string that was really laid out.
    const std::string& source = text.empty() ? m_text : text;
    const size_t length = source.size();
    size_t p = 0;
    while (p < length)
    {
        // For "ab", byte 10, "cd" the first line is [0, 2) and the next starts at 3. Two breaks in
        // a row give an empty line that still has height; a break at the very end adds no line.
        Line line;
        line.begin = line.end = p;
        line.height = m_lineHeight * m_fontSize;
        size_t next = length;
        for (size_t i = p; i < length; ++i)
        {
            // Unsigned, so that bytes above 127 do not become negative character codes.
            const unsigned char c = static_cast<unsigned char>(source[i]);
            if (c == 10 || c == 13)
            {
                next = i + 1;
                break;
            }
            // A backslash that ends the text or precedes another character is measured and drawn
            // like any other byte.
            if (c == '\\' && i + 1 < length && (source[i + 1] == 'n' || source[i + 1] == 'r'))
            {
                next = i + 2;
                break;
            }
            // An advance of 0.5 at font size 24 and spacing 1 adds 12 local units. The end moves
            // only past measured characters, which keeps the break out of the line.
            line.width += m_fontSize * (m_textSpacing * m_pFont->getAdvance(c));
            line.end = i + 1;
        }
        lines.push_back(line);
        size.x = std::max(size.x, line.width);
        size.y += line.height;
        p = next;
    }
}

Rectangle<float> TextField::getBounds()
{
    std::vector<Line> lines;
    Vector2f size;
    layoutLines(lines, size, m_text);
    const float w = size.x;
    const float h = size.y;
    switch (m_alignment)
    {
    case TA_Centered:
        return Rectangle<float>(-w / 2.0f, 0.0f, w - w / 2.0f, h);
    case TA_Right:
        return Rectangle<float>(-w, 0.0f, 0.0f, h);
    default:
        return Rectangle<float>(0.0f, 0.0f, w, h);
    }
}

bool TextField::hitTest(const Vector2f& p, uint32_t flags)
{
    if ((flags & HT_TouchSearch) && !isTouchable())
        return false;
    if ((flags & HT_VisibleOnly) && !m_isVisible)
        return false;
    const Rectangle<float> b = getBounds();
    // The whole rectangle counts, gaps between glyphs included, and its edges are inside.
    return b.minX <= p.x && p.x <= b.maxX && b.minY <= p.y && p.y <= b.maxY;
}

void TextField::draw()
{
    Renderer* renderer = Renderer::getInstance();
    // Nothing to draw from without a loaded sheet; a zero size would divide by zero below.
    if (!renderer || !m_pFont || !m_pFont->getTexture() || m_fontSize == 0.0f)
        return;
    {
        const Vector2f quad[8] = {
            Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f),
            Vector2f(1.0f, 0.0f), Vector2f(Font::s_cellUV, 0.0f),
            Vector2f(0.0f, 1.0f), Vector2f(0.0f, Font::s_cellUV),
            Vector2f(1.0f, 1.0f), Vector2f(Font::s_cellUV, Font::s_cellUV),
        };
        renderer->keepVertexBuffer(s_glyphVertexBuffer, s_glyphVertexBufferRenderer, quad, 8);
    }

    renderer->pushColor();
    renderer->multiplyColor(m_color);
    // Every push from here on is matched by a pop at the end; a return in between would leave the
    // renderer's stacks unbalanced for whatever is drawn next.
    renderer->pushMatrix(Renderer::MM_Texture);
    renderer->loadIdentity(Renderer::MM_Texture);
    renderer->pushMatrix(Renderer::MM_ModelView);
    // From here one model-view unit is one glyph cell, which is why the line offsets below are
    // divided by the font size.
    renderer->scale(Vector2f(m_fontSize, m_fontSize), Renderer::MM_ModelView);
    renderer->pushMatrix(Renderer::MM_ModelView);
    renderer->bindTexture(m_pFont->getTexture(), 0);
    renderer->setBlendEnabled(true);
    renderer->bindVertexBuffer(s_glyphVertexBuffer, renderer->getTexturedVertexStructure());

    std::vector<Line> lines;
    Vector2f size;
    layoutLines(lines, size, m_text);
    for (size_t k = 0; k < lines.size(); ++k)
    {
        const Line& line = lines[k];
        float x = 0.0f;
        if (m_alignment == TA_Centered)
            x = -line.width / 2.0f;
        else if (m_alignment == TA_Right)
            x = -line.width;
        // Drawing the characters moves the model-view along the line; the pop returns it to the
        // field's origin for the next one.
        renderer->pushMatrix(Renderer::MM_ModelView);
        renderer->translate(Vector2f(x / m_fontSize, static_cast<float>(k) * line.height / m_fontSize),
                            Renderer::MM_ModelView);
        drawChars(m_text.data() + line.begin, m_text.data() + line.end);
        renderer->popMatrix(Renderer::MM_ModelView);
    }

    renderer->popMatrix(Renderer::MM_ModelView);
    renderer->popMatrix(Renderer::MM_ModelView);
    renderer->popMatrix(Renderer::MM_Texture);
    renderer->popColor();
}

void TextField::drawChars(const char* begin, const char* end)
{
    // Relies on the caller having bound the sheet and the glyph quad and pushed both matrices, as
    // it overwrites the texture matrix and leaves the model-view at the end of the line.
    Renderer* renderer = Renderer::getInstance();
    if (!renderer || !m_pFont || !begin || !end)
        return;
    const float cellWidth = static_cast<float>(m_pFont->getCellSize().x);
    for (const char* p = begin; p < end; ++p)
    {
        const uint8_t c = static_cast<uint8_t>(*p);
        // Reset for each glyph, otherwise the cell offsets would add up.
        renderer->loadIdentity(Renderer::MM_Texture);
        renderer->translate(Font::getGlyphUV(c), Renderer::MM_Texture);
        renderer->drawArrays(kTriangleStrip, 4, 0);
        // A character 16 wide in a cell of 32 advances 0.5 cells. This must agree with the advance
        // used in the layout, or centred and right-aligned lines drift from their bounds. A cell
        // width of 0 gives no advance instead of a division by zero.
        const float advance =
            cellWidth > 0.0f ? static_cast<float>(m_pFont->getCharWidth(c)) / cellWidth : 0.0f;
        renderer->translate(Vector2f(advance * m_textSpacing, 0.0f), Renderer::MM_ModelView);
    }
}

} // namespace Weft
