/*
 * Keeps two lists per play: one owns the voice, the other holds a plain pointer for the history
 * that tests read. Clearing the history therefore forgets a play without ending its voice.
 */
#include "support/RecordingAudioSystem.h"

namespace WeftTest
{

RecordingAudioSystem::RecordingAudioSystem(const std::string& name) : Weft::AudioSystemNull(name) {}

RecordingAudioSystem::~RecordingAudioSystem() = default;

Weft::AudioSystem::Sound* RecordingAudioSystem::playSound(const std::string& name, bool loop, float volume)
{
    // The owning list stores pointers, so its growth leaves the address of earlier voices
    // unchanged.
    m_voices.emplace_back(new RecordedSound(name, loop, volume));
    m_played.push_back(m_voices.back().get());
    return m_voices.back().get();
}

Weft::AudioSystem::Buffer* RecordingAudioSystem::createBuffer(const std::string& name, size_t capacity,
                                                              double startSeconds, double endSeconds)
{
    // Noted before the base class runs, so the request is listed whatever that call returns.
    m_bufferRequests.push_back(BufferRequest{name, capacity, startSeconds, endSeconds});
    return Weft::AudioSystemNull::createBuffer(name, capacity, startSeconds, endSeconds);
}

std::vector<std::string> RecordingAudioSystem::playedNames() const
{
    std::vector<std::string> names;
    for (const RecordedSound* sound : m_played)
        names.push_back(sound->m_name);
    return names;
}

std::vector<RecordingAudioSystem::RecordedSound*>
RecordingAudioSystem::playedStartingWith(const std::string& prefix) const
{
    std::vector<RecordedSound*> found;
    // A name shorter than the prefix compares unequal, and an empty prefix matches every play.
    for (RecordedSound* sound : m_played)
        if (sound->m_name.compare(0, prefix.size(), prefix) == 0)
            found.push_back(sound);
    return found;
}

std::vector<std::string> RecordingAudioSystem::takePlayed()
{
    std::vector<std::string> names = playedNames();
    clearPlayed();
    return names;
}

} // namespace WeftTest
