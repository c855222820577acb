#include "platform/AudioSystemOpenAL.h"

#include "engine/core/Property.h"
#include "platform/AudioFileOpenAL.h"

#include <algorithm>
#include <climits>
#include <map>
#include <tuple>

namespace Weft
{

WEFT_CLASS(AudioSystemOpenAL, AudioSystem)
void AudioSystemOpenAL::bindClass(ClassInfo&)
{
}

namespace
{
const char* const kPauseDeviceExtension = "ALC_SOFT_pause_device";

// The OpenAL format of a decoded file's layout; AL_NONE for a value outside the enumeration.
ALenum openALFormat(AudioFile::Format format)
{
    switch (format)
    {
    case AudioFile::AF_Mono8:
        return AL_FORMAT_MONO8;
    case AudioFile::AF_Mono16:
        return AL_FORMAT_MONO16;
    case AudioFile::AF_Stereo8:
        return AL_FORMAT_STEREO8;
    case AudioFile::AF_Stereo16:
        return AL_FORMAT_STEREO16;
    }
    return AL_NONE;
}

// OpenAL buffers by the file and byte range they hold: a second buffer over the same samples (a
// duplicate manifest entry, the menu music made again at each return to the menus) shares the
// first one's copy instead of making another.
struct SharedRange
{
    const AudioFile* file;
    uint64_t startByte;
    uint64_t endByte;
    bool operator<(const SharedRange& other) const
    {
        return std::tie(file, startByte, endByte) < std::tie(other.file, other.startByte, other.endByte);
    }
};
struct SharedBuffer
{
    ALuint id;
    size_t users;
};
std::map<SharedRange, SharedBuffer>& sharedBuffers()
{
    static std::map<SharedRange, SharedBuffer> buffers;
    return buffers;
}
} // namespace

// BufferOpenAL ------------------------------------------------------------------------------------

AudioSystemOpenAL::BufferOpenAL::BufferOpenAL(AudioFile* file, size_t capacity, uint64_t startByte, uint64_t endByte,
                                              bool hasContext)
    : Buffer(file, capacity, startByte, endByte)
{
    if (!hasContext || !file)
        return;
    const SharedRange range{file, m_startByte, m_endByte};
    const auto shared = sharedBuffers().find(range);
    if (shared != sharedBuffers().end())
    {
        m_bufferId = shared->second.id;
        ++shared->second.users;
        return;
    }
    // A file whose samples went to an earlier buffer decodes again for this one.
    AudioFileOpenAL* decoded = dynamic_cast<AudioFileOpenAL*>(file);
    if (decoded)
        decoded->ensureSamples();
    if (!file->getData())
        return;
    const ALenum format = openALFormat(file->getFormat());
    const uint32_t bytesPerFrame = AudioFile::getBytesPerFrame(file->getFormat());
    const double sampleRate = file->getSampleRate();
    if (format == AL_NONE || bytesPerFrame == 0 || !(sampleRate >= 1.0 && sampleRate <= INT_MAX))
        return;
    // OpenAL takes whole frames only, and a size that fits its integer.
    uint64_t size = std::min<uint64_t>(m_endByte - m_startByte, INT_MAX);
    size -= size % bytesPerFrame;
    if (size == 0)
        return;

    alGetError();
    alGenBuffers(1, &m_bufferId);
    if (alGetError() != AL_NO_ERROR)
    {
        m_bufferId = 0;
        return;
    }
    // OpenAL Soft has no static-buffer extension: the samples are copied.
    alBufferData(m_bufferId, format, file->getData() + m_startByte, static_cast<ALsizei>(size),
                 static_cast<ALsizei>(sampleRate));
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &m_bufferId);
        m_bufferId = 0;
        return;
    }
    sharedBuffers()[range] = SharedBuffer{m_bufferId, 1};
    // OpenAL holds its own copy now.
    if (decoded)
        decoded->releaseSamples();
}

AudioSystemOpenAL::BufferOpenAL::~BufferOpenAL()
{
    deleteSounds();
    if (m_bufferId != 0)
    {
        const auto shared = sharedBuffers().find(SharedRange{m_pAudioFile.get(), m_startByte, m_endByte});
        const bool isShared = shared != sharedBuffers().end() && shared->second.id == m_bufferId;
        if (isShared && --shared->second.users > 0)
        {
            m_bufferId = 0;
            return;
        }
        if (isShared)
            sharedBuffers().erase(shared);
        alDeleteBuffers(1, &m_bufferId);
    }
    m_bufferId = 0;
}

AudioSystem::Sound* AudioSystemOpenAL::BufferOpenAL::createSound()
{
    return new SoundOpenAL(this);
}

// SoundOpenAL -------------------------------------------------------------------------------------

AudioSystemOpenAL::SoundOpenAL::SoundOpenAL(BufferOpenAL* buffer) : Sound(buffer)
{
    const ALuint bufferId = buffer ? buffer->getBufferId() : 0;
    if (bufferId == 0)
        return;
    alGetError();
    alGenSources(1, &m_source);
    if (alGetError() != AL_NO_ERROR)
    {
        // Out of sources: this voice stays silent.
        m_source = 0;
        return;
    }
    alSourceQueueBuffers(m_source, 1, &bufferId);
}

AudioSystemOpenAL::SoundOpenAL::~SoundOpenAL()
{
    if (m_source != 0)
        alDeleteSources(1, &m_source);
}

void AudioSystemOpenAL::SoundOpenAL::play()
{
    if (m_source != 0)
        alSourcePlay(m_source);
}

void AudioSystemOpenAL::SoundOpenAL::pause()
{
    if (m_source != 0)
        alSourcePause(m_source);
}

void AudioSystemOpenAL::SoundOpenAL::stop()
{
    if (m_source != 0)
        alSourceStop(m_source);
}

bool AudioSystemOpenAL::SoundOpenAL::isPlaying() const
{
    ALint state = AL_INITIAL;
    if (m_source != 0)
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioSystemOpenAL::SoundOpenAL::setLooping(bool loop)
{
    if (m_source != 0)
        alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool AudioSystemOpenAL::SoundOpenAL::isLooping() const
{
    ALint looping = AL_FALSE;
    if (m_source != 0)
        alGetSourcei(m_source, AL_LOOPING, &looping);
    return looping == AL_TRUE;
}

void AudioSystemOpenAL::SoundOpenAL::setVolume(float volume)
{
    if (m_source != 0)
        alSourcef(m_source, AL_GAIN, volume);
}

float AudioSystemOpenAL::SoundOpenAL::getVolume() const
{
    return getSourceFloat(AL_GAIN);
}

void AudioSystemOpenAL::SoundOpenAL::setPitch(float pitch)
{
    if (m_source != 0)
        alSourcef(m_source, AL_PITCH, pitch);
}

float AudioSystemOpenAL::SoundOpenAL::getPitch() const
{
    return getSourceFloat(AL_PITCH);
}

void AudioSystemOpenAL::SoundOpenAL::queueBuffer(Buffer* buffer, uint32_t count)
{
    const BufferOpenAL* other = dynamic_cast<const BufferOpenAL*>(buffer);
    if (m_source == 0 || !other || other->getBufferId() == 0)
        return;
    const ALuint bufferId = other->getBufferId();
    for (uint32_t copy = 0; copy < std::min(count, kMaxQueuedCopies); ++copy)
        alSourceQueueBuffers(m_source, 1, &bufferId);
}

float AudioSystemOpenAL::SoundOpenAL::getSourceFloat(ALenum parameter) const
{
    if (m_source == 0)
        return 0.0f;
    alGetError();
    ALfloat value = 0.0f;
    alGetSourcef(m_source, parameter, &value);
    return alGetError() == AL_NO_ERROR ? value : 0.0f;
}

// AudioSystemOpenAL -------------------------------------------------------------------------------

AudioSystemOpenAL::AudioSystemOpenAL(const std::string& name) : AudioSystem(name)
{
    m_audioFileClassName = "AudioFileOpenAL";
    initialize();
}

AudioSystemOpenAL::~AudioSystemOpenAL()
{
    AudioSystemOpenAL::shutdown(true);
}

bool AudioSystemOpenAL::isInitialized() const
{
    return m_pDevice && m_pContext;
}

void AudioSystemOpenAL::initialize()
{
    if (isInitialized())
        return;
    // Buffers made while closed have no OpenAL data; sounds get real ones again on demand.
    if (!m_buffers.empty() || m_pDevice)
        shutdown(false);

    // The platform audio session (ambient category, interruption listener) has no desktop
    // counterpart: nothing to set up.
    m_pDevice = alcOpenDevice(nullptr);
    if (!m_pDevice)
        return;
    m_pContext = alcCreateContext(m_pDevice, nullptr);
    if (!m_pContext || alcMakeContextCurrent(m_pContext) != ALC_TRUE)
    {
        shutdown(false);
        return;
    }
    alListener3f(AL_POSITION, 0.0f, 0.0f, 1.0f);
    if (alcIsExtensionPresent(m_pDevice, kPauseDeviceExtension) == ALC_TRUE)
    {
        m_pfnPauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(m_pDevice, "alcDevicePauseSOFT"));
        m_pfnResumeDevice =
            reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(m_pDevice, "alcDeviceResumeSOFT"));
    }
}

void AudioSystemOpenAL::shutdown(bool isDestroying)
{
    // Sources and OpenAL buffers need the context that made them.
    while (!m_buffers.empty())
        destroyBuffer(m_buffers.front());
    if (m_pContext)
    {
        // A context still current must not be destroyed.
        if (alcGetCurrentContext() == m_pContext)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_pContext);
        m_pContext = nullptr;
    }
    if (m_pDevice)
    {
        alcCloseDevice(m_pDevice);
        m_pDevice = nullptr;
    }
    m_pfnPauseDevice = nullptr;
    m_pfnResumeDevice = nullptr;
    AudioSystem::shutdown(isDestroying);
}

void AudioSystemOpenAL::suspend()
{
    if (!isInitialized())
        return;
    // The context stays current, so calls made during the interruption still reach it and never
    // leave ids unset; the paused device is what goes quiet.
    alcSuspendContext(m_pContext);
    if (m_pfnPauseDevice)
        m_pfnPauseDevice(m_pDevice);
}

void AudioSystemOpenAL::resume()
{
    if (!isInitialized())
        return;
    alcMakeContextCurrent(m_pContext);
    alcProcessContext(m_pContext);
    if (m_pfnResumeDevice)
        m_pfnResumeDevice(m_pDevice);
}

void AudioSystemOpenAL::prefetchAudioFile(const std::string& name)
{
    if (!findAudioFile(name))
        AudioFileOpenAL::prefetch(name);
}

void AudioSystemOpenAL::discardPrefetchedAudioFiles()
{
    AudioFileOpenAL::discardPrefetched();
}

AudioSystem::Buffer* AudioSystemOpenAL::createBufferImpl(AudioFile* file, size_t capacity, uint64_t startByte,
                                                         uint64_t endByte)
{
    return new BufferOpenAL(file, capacity, startByte, endByte, isInitialized());
}

void AudioSystemOpenAL::interruptionListener(void*, uint32_t interruptionState)
{
    AudioSystem* system = AudioSystem::getInstance();
    if (!system)
        return;
    if (interruptionState == kInterruptionBegins)
        system->suspend();
    else
        system->resume();
}

} // namespace Weft
