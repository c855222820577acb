#pragma once
// One bitmap font: a square sheet of 16 by 16 equal cells (code c at column c & 15, row c >> 4,
// row 0 at the top) and the advance of every code in sheet pixels.
#include "common/ImageIO.h"
#include "fonts/FontStyle.h"

#include <array>
#include <cstdint>
#include <string>

namespace Bake
{

class FontSheet
{
public:
    static constexpr int kCells = 16;
    static constexpr int kGutter = 1; // empty pixels on every side of a cell: no filtering bleed

    explicit FontSheet(int sheetSize = 512);

    // Renders every code the face has; false when the face cannot be opened or a glyph cannot be
    // made to fit its cell.
    bool bake(const FontStyle& style);

    const Image& sheet() const { return m_sheet; }
    const std::array<uint8_t, 256>& widths() const { return m_widths; }
    int cellSize() const { return m_cell; }
    double emPixels() const { return m_emPixels; }
    const std::string& error() const { return m_error; }

private:
    struct Box
    {
        int left, right, top, bottom; // ink relative to the pen: x right, y up (bottom < top)
    };
    // The face that draws a code: the fallback for what the main face lacks.
    bool bakeWith(const FontStyle& style);
    const Lettering* faceOf(uint32_t codePoint) const;
    void setEm(double em, const FontStyle& style);
    bool measure(Box& box) const;
    void composeCell(int code, const GlyphBitmap& glyph, const FontStyle& style);

    Lettering* m_main = nullptr;
    Lettering* m_fallback = nullptr; // null without one
    bool m_digitsFromFallback = false;
    int m_size;
    int m_cell;
    int m_penX = 0;     // pen position inside each cell
    int m_baseline = 0; // baseline row inside each cell
    double m_emPixels = 0;
    Image m_sheet;
    std::array<uint8_t, 256> m_widths{};
    std::string m_error;
};

} // namespace Bake
