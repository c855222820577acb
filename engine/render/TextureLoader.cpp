#include "engine/render/TextureLoader.h"

#include "engine/core/Property.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAtlas.h"

namespace Weft
{

WEFT_CLASS(TextureLoader, AssetLoader)
void TextureLoader::bindClass(ClassInfo& info)
{
    WEFT_MEMBER("Color", m_colorKey);
}

TextureLoader::TextureLoader(const std::string& name) : AssetLoader(name), m_colorKey(0u) {}

void TextureLoader::load(Asset* asset)
{
    Texture* texture = dynamic_cast<Texture*>(asset);
    if (!texture)
        return;
    // A packed image without a colour key is its sheet's region; anything else its own file.
    if (m_colorKey.value == 0 && TextureAtlas::loadRegion(*texture, m_strFilePath))
        return;
    texture->loadFromFile(m_strFilePath, m_colorKey);
}

} // namespace Weft
