#pragma once
// The audio back end over OpenAL Soft: one device and context, one OpenAL buffer per audio-system
// buffer (the samples are copied into it) and one source per voice. Without a sound device (normal
// on servers) the system stays closed: its buffers and voices are silent placeholders, and every
// call is safe. One open system per process: it makes its context current.
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace Weft
{

class AudioSystemOpenAL : public AudioSystem
{
    WEFT_DECLARE_CLASS(AudioSystemOpenAL)
public:
    class BufferOpenAL : public Buffer
    {
    public:
        // Copies the byte range into a new OpenAL buffer when hasContext (the system is open) and
        // the range holds whole frames of a known format, then frees the file's decoded samples;
        // otherwise the buffer stays silent. A live buffer over the same range of the same file
        // lends its OpenAL buffer instead (freed with the last buffer using it).
        BufferOpenAL(AudioFile* file, size_t capacity, uint64_t startByte, uint64_t endByte, bool hasContext);
        // The voices' sources go before the OpenAL buffer: OpenAL keeps a queued buffer alive.
        ~BufferOpenAL() override;
        Sound* createSound() override;

        // 0 when there is no OpenAL buffer.
        ALuint getBufferId() const { return m_bufferId; }

    private:
        ALuint m_bufferId = 0;
    };

    // One source with its buffer queued once. A voice of a silent buffer has no source: it never
    // plays and reports the zero values of a failed query.
    class SoundOpenAL : public Sound
    {
    public:
        // queueBuffer never queues more copies than this at once.
        static constexpr uint32_t kMaxQueuedCopies = 256;

        explicit SoundOpenAL(BufferOpenAL* buffer);
        ~SoundOpenAL() override;

        void play() override;
        void pause() override;
        void stop() override;
        bool isPlaying() const override;
        void setLooping(bool loop) override;
        bool isLooping() const override;
        void setVolume(float volume) override;
        float getVolume() const override;
        void setPitch(float pitch) override;
        float getPitch() const override;
        void queueBuffer(Buffer* buffer, uint32_t count) override;

        // 0 when there is no source.
        ALuint getSource() const { return m_source; }

    private:
        float getSourceFloat(ALenum parameter) const;

        ALuint m_source = 0;
    };

    // The interruption state that begins an interruption; any other ends it.
    static constexpr uint32_t kInterruptionBegins = 1;

    // Opens the default device at once; decoded files are of the class "AudioFileOpenAL".
    explicit AudioSystemOpenAL(const std::string& name = s_defaultName);
    ~AudioSystemOpenAL() override;

    // Both the device and the context are open.
    bool isInitialized() const override;
    // Opens the default device and a context on it and places the listener; stays closed when
    // either fails. Placeholder buffers made while closed are deleted first.
    void initialize() override;
    // Deletes every buffer (sources, then OpenAL buffers), then the context, then the device.
    void shutdown(bool isDestroying) override;
    // Pauses the device (ALC_SOFT_pause_device); sources keep their state.
    void suspend() override;
    void resume() override;
    Buffer* createBufferImpl(AudioFile* file, size_t capacity, uint64_t startByte, uint64_t endByte) override;
    // Starts decoding the named sound on a background thread unless it is loaded already.
    void prefetchAudioFile(const std::string& name) override;
    void discardPrefetchedAudioFiles() override;

    // The audio-session interruption callback: kInterruptionBegins suspends the audio-system
    // singleton, any other state resumes it.
    static void interruptionListener(void* clientData, uint32_t interruptionState);

    ALCdevice* getDevice() const { return m_pDevice; }
    ALCcontext* getContext() const { return m_pContext; }

private:
    ALCdevice* m_pDevice = nullptr;   // null while closed
    ALCcontext* m_pContext = nullptr; // null while closed
    // Null when the device lacks ALC_SOFT_pause_device.
    LPALCDEVICEPAUSESOFT m_pfnPauseDevice = nullptr;
    LPALCDEVICERESUMESOFT m_pfnResumeDevice = nullptr;
};

} // namespace Weft
