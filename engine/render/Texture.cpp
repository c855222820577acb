#include "engine/render/Texture.h"

#include "engine/core/Property.h"

namespace Weft
{

WEFT_CLASS(Texture, Asset)
void Texture::bindClass(ClassInfo&)
{
}

Texture::Texture(const std::string& name) : Asset(name)
{
}

Texture::~Texture() = default;

size_t Texture::getMemorySize() const
{
    return static_cast<uint32_t>(m_width * m_height * 4u);
}

float Texture::getLoadProgress() const
{
    return m_textureName != 0 ? 1.0f : 0.0f;
}

} // namespace Weft
