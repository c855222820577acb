/*
 * Runs the audio bookkeeping with a flag in place of a device. The base class handles the list and
 * the names, and calls back here for the buffer and voice objects it needs.
 */
#include "engine/audio/AudioSystemNull.h"

#include "engine/core/Property.h"

namespace Weft
{

WEFT_CLASS(AudioSystemNull, AudioSystem)
void AudioSystemNull::bindClass(ClassInfo&)
{
}

AudioSystemNull::BufferNull::BufferNull(AudioFile* file, size_t capacity, uint64_t startByte, uint64_t endByte)
    : Buffer(file, capacity, startByte, endByte)
{
}

AudioSystem::Sound* AudioSystemNull::BufferNull::createSound()
{
    return new SoundNull(this);
}

AudioSystemNull::AudioSystemNull(const std::string& name) : AudioSystem(name)
{
    // Must match the name under which AudioFileNull is registered, or no file could be created or
    // found.
    m_audioFileClassName = "AudioFileNull";
    initialize();
}

AudioSystemNull::~AudioSystemNull()
{
    m_isInitialized = false;
    AudioSystem::shutdown(true);
}

void AudioSystemNull::shutdown(bool isDestroying)
{
    m_isInitialized = false;
    AudioSystem::shutdown(isDestroying);
}

AudioSystem::Buffer* AudioSystemNull::createBufferImpl(AudioFile* file, size_t capacity, uint64_t startByte,
                                                       uint64_t endByte)
{
    return new BufferNull(file, capacity, startByte, endByte);
}

} // namespace Weft
