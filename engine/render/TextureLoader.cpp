#include "engine/render/TextureLoader.h"

#include "engine/core/Property.h"
#include "engine/render/Texture.h"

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
    if (Texture* texture = dynamic_cast<Texture*>(asset))
        texture->loadFromFile(m_strFilePath, m_colorKey);
}

} // namespace Weft
