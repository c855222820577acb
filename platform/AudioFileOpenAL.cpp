#include "platform/AudioFileOpenAL.h"

#include "engine/core/Platform.h"
#include "engine/core/Property.h"

#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Weft
{

WEFT_CLASS(AudioFileOpenAL, AudioFile)
void AudioFileOpenAL::bindClass(ClassInfo&)
{
}

namespace
{
const char* const kSoundType = "caf";
// Frames decoded per read when channels beyond the first two are dropped.
const sf_count_t kChunkFrames = 4096;

// A sound name is a bare file name: joined with a folder, it stays inside it.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Reads frames of every channel and keeps the first two of each; the frames read.
sf_count_t readFirstTwoChannels(SNDFILE* file, int channels, int16_t* out, sf_count_t frames)
{
    std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(channels));
    sf_count_t done = 0;
    while (done < frames)
    {
        const sf_count_t got = sf_readf_short(file, chunk.data(), std::min(kChunkFrames, frames - done));
        if (got <= 0)
            break;
        for (sf_count_t frame = 0; frame < got; ++frame)
        {
            out[2 * (done + frame)] = chunk[static_cast<size_t>(frame * channels)];
            out[2 * (done + frame) + 1] = chunk[static_cast<size_t>(frame * channels + 1)];
        }
        done += got;
    }
    return done;
}
} // namespace

AudioFileOpenAL::AudioFileOpenAL(const std::string& name) : AudioFile(name)
{
}

float AudioFileOpenAL::getLoadProgress() const
{
    return m_pData ? 1.0f : 0.0f;
}

void AudioFileOpenAL::loadFromFile(const std::string& name)
{
    uint64_t dataSize = 0;
    Format format = m_format;
    double sampleRate = 0.0;
    const std::string path = findSoundPath(name);
    uint8_t* data = path.empty() ? nullptr : readWholeFile(path, dataSize, format, sampleRate);
    setData(data, dataSize, sampleRate, format);
}

std::string AudioFileOpenAL::findSoundPath(const std::string& name)
{
    // The resource lookup refuses names that would leave the resource folder by itself.
    const std::string bundlePath = Platform::getBundleResourcePath(name.c_str(), kSoundType);
    if (!bundlePath.empty())
        return bundlePath;
    const std::string documents = Platform::getDocumentsDirectory();
    if (documents.empty() || !isPlainFileName(name))
        return std::string();
    return documents + "/" + name + "." + kSoundType;
}

uint8_t* AudioFileOpenAL::readWholeFile(const std::string& path, uint64_t& dataSize, Format& format,
                                        double& sampleRate)
{
    // Non-blocking, so that a pipe or device at the path cannot hang the open; only regular
    // files are decoded.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    {
        ::close(fd);
        return nullptr;
    }
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (!file)
    {
        ::close(fd);
        return nullptr;
    }

    uint8_t* data = nullptr;
    const int outChannels = std::min(info.channels, 2);
    const uint64_t bytesPerFrame = static_cast<uint64_t>(outChannels) * sizeof(int16_t);
    if (info.channels >= 1 && info.samplerate >= 1 && info.frames >= 1 &&
        static_cast<uint64_t>(info.frames) <= kMaxDecodedBytes / bytesPerFrame)
    {
        const sf_count_t frames = info.frames;
        int16_t* samples = static_cast<int16_t*>(std::malloc(static_cast<size_t>(frames * bytesPerFrame)));
        if (samples)
        {
            // A file shorter than its header says gives what it holds.
            const sf_count_t got = info.channels <= 2 ? sf_readf_short(file, samples, frames)
                                                      : readFirstTwoChannels(file, info.channels, samples, frames);
            if (got > 0)
            {
                data = reinterpret_cast<uint8_t*>(samples);
                dataSize = static_cast<uint64_t>(got) * bytesPerFrame;
                format = outChannels > 1 ? AF_Stereo16 : AF_Mono16;
                sampleRate = info.samplerate;
            }
            else
            {
                std::free(samples);
            }
        }
    }
    sf_close(file);
    ::close(fd);
    return data;
}

} // namespace Weft
