#pragma once
// Fills a font from its catalogue entry: the file path names the glyph sheet image, and
// m_fontMetricsFlePath the 256-byte width file.
#include "engine/core/AssetLoader.h"

#include <string>

namespace Weft
{

class FontLoader : public AssetLoader
{
    WEFT_DECLARE_CLASS(FontLoader)
public:
    // Not registered; the file path starts as the name.
    explicit FontLoader(const std::string& name = s_defaultName);

    // Anything but a font is left alone.
    void load(Asset* asset) override;

    std::string m_fontMetricsFlePath; // empty: the widths stay as they are
};

} // namespace Weft
