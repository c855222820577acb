#pragma once
// A ".caf" sound decoded whole into interleaved native 16-bit PCM through libsndfile. The sound is
// looked up in the resource folder first, then in the documents folder.
#include "engine/audio/AudioFile.h"

#include <cstdint>
#include <string>

namespace Weft
{

class AudioFileOpenAL : public AudioFile
{
    WEFT_DECLARE_CLASS(AudioFileOpenAL)
public:
    // Decoded data beyond this many bytes is refused: sound files come from outside.
    static constexpr uint64_t kMaxDecodedBytes = 1ull << 30;

    explicit AudioFileOpenAL(const std::string& name = s_defaultName);

    // 1 once the sound has decoded (also after its samples were released), else 0.
    float getLoadProgress() const override;
    // Decodes the sound name (without ".caf"); a sound that cannot be found or read leaves no data.
    void loadFromFile(const std::string& name) override;
    // Frees the decoded samples once OpenAL holds its own copy; the size, rate and format stay.
    void releaseSamples();
    bool areSamplesReleased() const { return m_areSamplesReleased; }
    // The decoded samples, decoding the sound again after releaseSamples; false when there are
    // none (it never decoded, or no longer decodes to the same data).
    bool ensureSamples();

    // The file of the sound name: name.caf in the resource folder when it is there, else in the
    // documents folder. Empty when the name could leave either folder (absolute, with "/" or "..").
    static std::string findSoundPath(const std::string& name);

    // Decodes the regular file at path into a buffer from malloc (the caller frees it) of 16-bit
    // samples: one channel gives AF_Mono16, two or more AF_Stereo16 (the first two channels).
    // Floating-point samples are taken at full scale ±1 and clipped there. Null, outputs
    // untouched, when the file cannot be opened or holds no frames; every such case but a
    // missing file writes one error line naming the file and the reason.
    static uint8_t* readWholeFile(const std::string& path, uint64_t& dataSize, Format& format, double& sampleRate);

    // Starts readWholeFile of the sound name on a background thread; the next loadFromFile of
    // the name takes its result. A name already pending is not started again.
    static void prefetch(const std::string& name);
    // Frees the prefetched decodes that no loadFromFile has taken.
    static void discardPrefetched();

private:
    std::string m_soundName; // what loadFromFile decoded
    bool m_areSamplesReleased = false;
};

} // namespace Weft
