#pragma once
// The silent back end's audio file: decodes nothing, holds no data and counts as loaded at once.
#include "engine/audio/AudioFile.h"

#include <string>

namespace Weft
{

class AudioFileNull : public AudioFile
{
    WEFT_DECLARE_CLASS(AudioFileNull)
public:
    explicit AudioFileNull(const std::string& name = s_defaultName);

    float getLoadProgress() const override { return 1.0f; }
    void loadFromFile(const std::string&) override {}
};

} // namespace Weft
