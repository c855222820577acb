/*
 * Saves a clip as 16-bit PCM through libsndfile. The two public writers differ just in the
 * container they pass to writeAs(), which interleaves the float channels, writes a temporary file
 * and renames it once the data is complete. Failures go to stderr and come back as false.
 */
#include "sounds/CafFile.h"

#include "sounds/Dsp.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Bake::Synth
{

bool CafFile::write(const std::string& path, const Clip& clip)
{
    return writeAs(path, clip, SF_FORMAT_CAF | SF_FORMAT_PCM_16);
}

bool CafFile::writeWav(const std::string& path, const Clip& clip)
{
    return writeAs(path, clip, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

bool CafFile::writeAs(const std::string& path, const Clip& clip, int format)
{
    const int channels = clip.channels();
    const size_t frames = clip.frames();
    std::vector<int16_t> interleaved(frames * size_t(channels));
    for (int c = 0; c < channels; ++c)
    {
        const float* in = clip.channel(c);
        for (size_t i = 0; i < frames; ++i)
        {
            const double s = std::max(-1.0, std::min(1.0, double(in[i])));
            // Frame 3 of the right channel in a stereo clip lands at index 7. Scaling by 32767
            // keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
            interleaved[i * size_t(channels) + size_t(c)] = int16_t(std::lround(s * 32767.0));
        }
    }

    const std::string temp = path + ".tmp";
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(temp.c_str(), SFM_WRITE, &info);
    if (!file)
    {
        std::fprintf(stderr, "cannot write %s: %s\n", temp.c_str(), sf_strerror(nullptr));
        return false;
    }
    const sf_count_t written = sf_writef_short(file, interleaved.data(), sf_count_t(frames));
    // Closing can still fail while finishing the file, so its result counts as much as the frame
    // count.
    const bool closed = sf_close(file) == 0;
    std::error_code error;
    if (written != sf_count_t(frames) || !closed)
    {
        std::fprintf(stderr, "cannot write %s\n", temp.c_str());
        std::filesystem::remove(temp, error);
        return false;
    }
    std::filesystem::rename(temp, path, error);
    if (error)
    {
        std::fprintf(stderr, "cannot rename %s: %s\n", temp.c_str(), error.message().c_str());
        // The message is printed first because this call overwrites error.
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

} // namespace Bake::Synth
