#pragma once
// The silent audio system that remembers every sound asked of it: name, loop flag, volume, pitch
// last set, and whether the voice was stopped. Every play gets its own voice, which lives as
// long as the audio system, so callers may keep and use the returned pointer.
#include "engine/audio/AudioSystemNull.h"

#include <memory>
#include <string>
#include <vector>

namespace WeftTest
{

class RecordingAudioSystem : public Weft::AudioSystemNull
{
public:
    class RecordedSound : public Weft::AudioSystem::Sound
    {
    public:
        RecordedSound(const std::string& name, bool loop, float volume)
            : Sound(nullptr), m_name(name), m_isLooping(loop), m_volume(volume)
        {}
        void play() override { m_isPlaying = true; }
        void pause() override { m_isPlaying = false; }
        void stop() override
        {
            m_isPlaying = false;
            m_wasStopped = true;
        }
        bool isPlaying() const override { return m_isPlaying; }
        void setLooping(bool loop) override { m_isLooping = loop; }
        bool isLooping() const override { return m_isLooping; }
        void setVolume(float volume) override { m_volume = volume; }
        float getVolume() const override { return m_volume; }
        void setPitch(float pitch) override { m_pitch = pitch; }
        float getPitch() const override { return m_pitch; }
        void queueBuffer(Weft::AudioSystem::Buffer*, uint32_t count) override { m_nQueued += count; }

        std::string m_name;
        bool m_isLooping;
        float m_volume;
        float m_pitch = 1.0f;
        bool m_isPlaying = true;
        bool m_wasStopped = false;
        uint32_t m_nQueued = 0;
    };

    struct BufferRequest
    {
        std::string name;
        size_t capacity;
        double startSeconds;
        double endSeconds;
    };

    explicit RecordingAudioSystem(const std::string& name = "audio");
    ~RecordingAudioSystem() override;

    Sound* playSound(const std::string& name, bool loop, float volume) override;
    Buffer* createBuffer(const std::string& name, size_t capacity, double startSeconds,
                         double endSeconds) override;

    // The plays since the last clearPlayed, in order.
    const std::vector<RecordedSound*>& played() const { return m_played; }
    std::vector<std::string> playedNames() const;
    // The plays of names starting with prefix.
    std::vector<RecordedSound*> playedStartingWith(const std::string& prefix) const;
    const std::vector<BufferRequest>& bufferRequests() const { return m_bufferRequests; }
    // Forgets the list; the voices stay valid.
    void clearPlayed() { m_played.clear(); }
    // The names played since the last call (or clearPlayed), and forgets them.
    std::vector<std::string> takePlayed();

private:
    std::vector<std::unique_ptr<RecordedSound>> m_voices;
    std::vector<RecordedSound*> m_played;
    std::vector<BufferRequest> m_bufferRequests;
};

} // namespace WeftTest
