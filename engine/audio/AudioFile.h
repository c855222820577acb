#pragma once
// A sound file decoded whole into interleaved PCM in memory. The back end's subclass decodes it.
#include "engine/core/Asset.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Weft
{

class AudioFile : public Asset
{
    WEFT_DECLARE_CLASS(AudioFile)
public:
    enum Format : int32_t
    {
        AF_Mono8 = 0,
        AF_Mono16 = 1,
        AF_Stereo8 = 2,
        AF_Stereo16 = 3,
    };

    explicit AudioFile(const std::string& name = s_defaultName);
    // Frees the decoded data.
    ~AudioFile() override;

    // The bytes of decoded data held (0 once a back end has released them).
    size_t getMemorySize() const override;

    // Decodes the named sound into the fields below, replacing what they held.
    virtual void loadFromFile(const std::string& name) = 0;

    const uint8_t* getData() const { return m_pData; }
    uint64_t getDataSize() const { return m_dataSize; }
    double getSampleRate() const { return m_sampleRate; }
    Format getFormat() const { return m_format; }

    // Bytes of one frame (all channels of one sample) of format; 0 for a value outside the enumeration.
    static uint32_t getBytesPerFrame(Format format);

protected:
    // Takes ownership of data (from the C allocator; null for none), freeing what was held.
    void setData(uint8_t* data, uint64_t dataSize, double sampleRate, Format format);

    uint8_t* m_pData = nullptr; // interleaved PCM from malloc; null until loaded
    uint64_t m_dataSize = 0;    // bytes at m_pData
    double m_sampleRate = 0.0;  // frames per second
    Format m_format = AF_Stereo16;
};

} // namespace Weft
