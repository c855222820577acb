/*
 * Holds a glyph sheet texture and a table of character widths, and derives cell sizes, texture
 * coordinates and advances from them. Loading sets the sheet first and then, if a path is given,
 * the widths.
 */
#include "engine/display/Font.h"

#include "engine/core/AssetManager.h"
#include "engine/core/Platform.h"
#include "engine/core/Property.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <fstream>

namespace Weft
{

WEFT_CLASS(Font, Asset)
void Font::bindClass(ClassInfo&) {}

Font::Font(const std::string& name) : Asset(name) {}

Font::~Font() = default;

Font* Font::get(const std::string& name)
{
    AssetManager* manager = AssetManager::getInstance();
    if (!manager)
        return nullptr;
    // The cast turns an asset of another type into null.
    return dynamic_cast<Font*>(manager->getAsset(ObjectID("Font", name), true));
}

size_t Font::getMemorySize() const
{
    return sizeof(Font) + (m_pTexture ? m_pTexture->getMemorySize() : 0);
}

float Font::getLoadProgress() const
{
    return m_pTexture ? m_pTexture->getLoadProgress() : 0.0f;
}

void Font::loadFromFiles(const std::string& texturePath, const std::string& metricsPath)
{
    setTextureByName(texturePath);
    if (!metricsPath.empty())
        loadMetrics(metricsPath);
}

void Font::setTextureByName(const std::string& path)
{
    Renderer* renderer = Renderer::getInstance();
    // The temporary smart pointer lives until the full call ends, so setTexture takes its own
    // reference in time. Without a renderer the current texture is replaced by null.
    setTexture(renderer ? renderer->loadTexture(path, Color(0u), true).get() : nullptr);
}

void Font::setTexture(Texture* texture)
{
    m_pTexture = texture;
}

SmartPtr<Texture> Font::getTexture() const
{
    return m_pTexture;
}

void Font::loadMetrics(const std::string& path)
{
    // Resolved inside the resource folder, regular files only.
    const std::string resolved = Platform::getResourcePath(path);
    if (resolved.empty())
        return;
    std::ifstream in(resolved, std::ios::binary);
    if (!in)
        return;
    char bytes[sizeof(m_charWidths)];
    in.read(bytes, sizeof(bytes));
    // A short file fails the read but still reports its true count, so only the widths it covers
    // change.
    const std::streamsize count = in.gcount();
    for (std::streamsize i = 0; i < count && i < static_cast<std::streamsize>(sizeof(bytes)); ++i)
        m_charWidths[i] = static_cast<uint8_t>(bytes[i]);
}

Vector2<uint32_t> Font::getCellSize() const
{
    if (!m_pTexture)
        return Vector2<uint32_t>(0, 0);
    // Glyph cells divide the image; padded storage holds it in its corner.
    if (m_pTexture->isPadded())
        return Vector2<uint32_t>(m_pTexture->m_imageWidth >> 4, m_pTexture->m_imageHeight >> 4);
    return Vector2<uint32_t>(m_pTexture->m_width >> 4, m_pTexture->m_height >> 4);
}

Vector2f Font::getGlyphUV(uint8_t c)
{
    // Code 65 is column 1, row 4, giving (0.0625, 0.25).
    return Vector2f(static_cast<float>(c & 15) * s_cellUV, static_cast<float>(c >> 4) * s_cellUV);
}

float Font::getAdvance(uint8_t c) const
{
    // A width of 8 in a 16-pixel cell gives 0.5.
    const float cellWidth = static_cast<float>(getCellSize().x);
    return cellWidth > 0.0f ? static_cast<float>(getCharWidth(c)) / cellWidth : 0.0f;
}

} // namespace Weft
