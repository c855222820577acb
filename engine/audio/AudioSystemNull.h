#pragma once
// The silent back end: the whole bookkeeping of the audio system (names, buffers, pools, voices,
// mute state) without a device or decoding. Its voices remember whether they play and loop, so
// code that asks them gets consistent answers. Also the test double of the audio system.
#include "engine/audio/AudioSystem.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Weft
{

class AudioSystemNull : public AudioSystem
{
    WEFT_DECLARE_CLASS(AudioSystemNull)
public:
    class BufferNull : public Buffer
    {
    public:
        BufferNull(AudioFile* file, size_t capacity, uint64_t startByte, uint64_t endByte);
        Sound* createSound() override;
    };

    // Plays until paused or stopped: nothing ends it.
    class SoundNull : public Sound
    {
    public:
        explicit SoundNull(Buffer* buffer) : Sound(buffer) {}

        void play() override { m_isPlaying = true; }
        void pause() override { m_isPlaying = false; }
        void stop() override { m_isPlaying = false; }
        bool isPlaying() const override { return m_isPlaying; }
        void setLooping(bool loop) override { m_isLooping = loop; }
        bool isLooping() const override { return m_isLooping; }
        void setVolume(float) override {}
        float getVolume() const override { return 1.0f; }
        void setPitch(float) override {}
        float getPitch() const override { return 1.0f; }
        void queueBuffer(Buffer*, uint32_t) override {}

    private:
        bool m_isPlaying = false;
        bool m_isLooping = false;
    };

    // Open at once; decoded files are of the class "AudioFileNull".
    explicit AudioSystemNull(const std::string& name = s_defaultName);
    ~AudioSystemNull() override;

    bool isInitialized() const override { return m_isInitialized; }
    void initialize() override { m_isInitialized = true; }
    void shutdown(bool isDestroying) override;
    void suspend() override {}
    void resume() override {}
    Buffer* createBufferImpl(AudioFile* file, size_t capacity, uint64_t startByte, uint64_t endByte) override;

private:
    bool m_isInitialized = false;
};

} // namespace Weft
