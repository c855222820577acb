/*
 * Passes the sheet path and the metrics path of a catalogue entry to the font; the metrics path
 * defaults to empty, which skips the widths.
 */
#include "engine/display/FontLoader.h"

#include "engine/core/Property.h"
#include "engine/display/Font.h"

namespace Weft
{

WEFT_CLASS(FontLoader, AssetLoader)
void FontLoader::bindClass(ClassInfo& info)
{
    WEFT_MEMBER_DEFAULT("std::string", m_fontMetricsFlePath, std::string());
}

FontLoader::FontLoader(const std::string& name) : AssetLoader(name) {}

void FontLoader::load(Asset* asset)
{
    if (Font* font = dynamic_cast<Font*>(asset))
        font->loadFromFiles(m_strFilePath, m_fontMetricsFlePath);
}

} // namespace Weft
