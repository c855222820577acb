#pragma once
// An image asset drawn at its source image's size over power-of-two GL storage.
#include "engine/core/Asset.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Weft
{

class Texture : public Asset
{
    WEFT_DECLARE_CLASS(Texture)
public:
    explicit Texture(const std::string& name = s_defaultName);
    ~Texture() override;

    size_t getMemorySize() const override;
    float getLoadProgress() const override;

    uint32_t m_textureName = 0; // GL texture name; 0 while no GL texture exists
    uint32_t m_width = 0;       // storage size in texels (powers of two)
    uint32_t m_height = 0;
    uint32_t m_imageWidth = 0; // source image size in pixels: the size at which it is drawn
    uint32_t m_imageHeight = 0;
};

} // namespace Weft
