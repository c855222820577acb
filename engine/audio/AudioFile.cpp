/*
 * Owns one block of decoded PCM with the rate and layout needed to read it, and replaces them
 * together so that they never describe different sounds.
 */
#include "engine/audio/AudioFile.h"

#include "engine/core/Property.h"

#include <cstdlib>

namespace Weft
{

WEFT_CLASS_NO_FACTORY(AudioFile, Asset)
void AudioFile::bindClass(ClassInfo&)
{
}

AudioFile::AudioFile(const std::string& name) : Asset(name)
{
}

AudioFile::~AudioFile()
{
    std::free(m_pData);
}

size_t AudioFile::getMemorySize() const
{
    return m_pData ? static_cast<size_t>(m_dataSize) : 0;
}

uint32_t AudioFile::getBytesPerFrame(Format format)
{
    switch (format)
    {
    case AF_Mono8:
        return 1;
    case AF_Mono16:
    case AF_Stereo8:
        return 2;
    case AF_Stereo16:
        return 4;
    }
    return 0;
}

void AudioFile::setData(uint8_t* data, uint64_t dataSize, double sampleRate, Format format)
{
    // The new block must not be the one already held: that is freed before the pointer is stored.
    std::free(m_pData);
    m_pData = data;
    m_dataSize = data ? dataSize : 0;
    m_sampleRate = data ? sampleRate : 0.0;
    m_format = format;
}

} // namespace Weft
