#pragma once
// A bitmap font: a glyph sheet of 16 by 16 equal cells, one per 8-bit character code (column
// c & 15, row c >> 4, row 0 at texture coordinate 0), and a table of 256 advance widths in pixels
// of the sheet, read from a 256-byte file with no header.
#include "engine/core/Asset.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Weft
{

class Font : public Asset
{
    WEFT_DECLARE_CLASS(Font)
public:
    explicit Font(const std::string& name = s_defaultName);
    ~Font() override;

    // The catalogued font of that name, loaded on first use and retained; null when the asset of
    // that name is not a font or there is no asset manager.
    static Font* get(const std::string& name);

    size_t getMemorySize() const override;
    float getLoadProgress() const override;
    // The sheet, then the widths when metricsPath is not empty.
    virtual void loadFromFiles(const std::string& texturePath, const std::string& metricsPath);

    // The renderer's texture of that path, colour key 0, retained.
    void setTextureByName(const std::string& path);
    void setTexture(Texture* texture);
    SmartPtr<Texture> getTexture() const;
    // Up to 256 bytes from the start of the resource file; a missing file changes nothing.
    void loadMetrics(const std::string& path);

    uint8_t getCharWidth(uint8_t c) const { return m_charWidths[c]; }
    // Storage width >> 4 by storage height >> 4, in pixels; (0, 0) without a texture.
    Vector2<uint32_t> getCellSize() const;
    // Top left texture coordinate of the character's cell.
    static Vector2f getGlyphUV(uint8_t c);
    // The character's advance as a fraction of the cell width; 0 when the cell has no width.
    float getAdvance(uint8_t c) const;

    static constexpr float s_cellUV = 0.0625f; // 1/16 of the sheet

    SmartPtr<Texture> m_pTexture;
    uint8_t m_charWidths[256] = {};
};

} // namespace Weft
