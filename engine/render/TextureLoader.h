#pragma once
// The asset loader of textures: the image file and its colour key (0: none).
#include "engine/core/AssetLoader.h"
#include "engine/core/Color.h"

#include <string>

namespace Weft
{

class TextureLoader : public AssetLoader
{
    WEFT_DECLARE_CLASS(TextureLoader)
public:
    // Not registered; the file path starts as the name and the colour key as 0.
    explicit TextureLoader(const std::string& name = s_defaultName);

    // Loads the texture from m_strFilePath with m_colorKey (as its atlas sheet's region where the
    // baker packed the image and there is no key); anything but a texture is left alone.
    void load(Asset* asset) override;

    Color m_colorKey;
};

} // namespace Weft
