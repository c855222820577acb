#pragma once
// Bitmap text laid out in lines and drawn glyph by glyph from a font's sheet. Lines break at a
// byte 10 or 13 and at the two-character sequences backslash-n and backslash-r; every line is
// m_lineHeight font sizes high and aligned left of, centred on or right of x 0. One glyph cell
// is m_fontSize local units square. The field's colour acts twice on its glyphs (once by the
// display object's render step, once more by the field's own draw).
#include "engine/display/DisplayObject.h"
#include "engine/display/Font.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace Weft
{

class TextField : public DisplayObject
{
    WEFT_DECLARE_CLASS(TextField)
public:
    enum TextAlignment : int32_t
    {
        TA_Left = 0,     // lines start at x 0
        TA_Centered = 1, // lines centred on x 0
        TA_Right = 2,    // lines end at x 0
    };
    static const char* const s_alignmentNames[3];

    struct Line
    {
        size_t begin = 0; // positions in the text; end is one past the last drawn character
        size_t end = 0;
        float width = 0.0f; // local units
        float height = 0.0f;
    };

    // Not touch-enabled unless told to.
    explicit TextField(const std::string& name = s_defaultName);
    ~TextField() override;

    // The catalogued font of that name; null when there is none.
    void setFont(const std::string& fontName);

    bool hitTest(const Vector2f& localPoint, uint32_t flags) override;
    // {0, 0, W, H} left aligned, {-W/2, 0, W - W/2, H} centred, {-W, 0, 0, H} right aligned,
    // W the widest line and H the lines' total height.
    Rectangle<float> getBounds() override;
    void draw() override;
    // Lays out text, or m_text when text is empty. Without a font there are no lines.
    virtual void layoutLines(std::vector<Line>& lines, Vector2f& size, const std::string& text);
    // Draws [begin, end) of one line, each glyph advancing the model-view.
    virtual void drawChars(const char* begin, const char* end);

    // The shared glyph quad: the unit square with the texture coordinates of one cell; made at
    // the first text draw, 0 until then.
    static uint32_t s_glyphVertexBuffer;

    std::string m_text;         // bytes as character codes
    float m_fontSize = 24.0f;   // side of a glyph cell, local units
    float m_textSpacing = 1.0f; // factor on every advance
    float m_lineHeight = 1.0f;  // line step in font sizes
    TextAlignment m_alignment = TA_Left;
    Font::Ptr m_pFont;
};

// The enumerant names "TA_Left", "TA_Centered", "TA_Right".
std::istream& operator>>(std::istream& in, TextField::TextAlignment& alignment);
std::ostream& operator<<(std::ostream& out, TextField::TextAlignment alignment);

} // namespace Weft
