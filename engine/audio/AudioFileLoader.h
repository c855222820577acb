#pragma once
// Fills an audio file from the sound of its file path (a sound name, without the ".caf").
#include "engine/core/AssetLoader.h"

#include <string>

namespace Weft
{

class AudioFileLoader : public AssetLoader
{
    WEFT_DECLARE_CLASS(AudioFileLoader)
public:
    // Not registered; the file path starts as the name.
    explicit AudioFileLoader(const std::string& name = s_defaultName);

    // Decodes into asset when it is an audio file; anything else is left alone.
    void load(Asset* asset) override;
};

} // namespace Weft
