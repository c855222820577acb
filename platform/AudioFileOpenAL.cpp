#include "platform/AudioFileOpenAL.h"

#include "engine/core/Platform.h"
#include "engine/core/Property.h"
#include "platform/Prefetch.h"

#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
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
// Frames decoded per read.
const sf_count_t kChunkFrames = 4096;

// A sound name is a bare file name: joined with a folder, it stays inside it.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void reportUnreadable(const std::string& path, const char* reason)
{
    Platform::logLine("ERROR: Could not read the sound file '%s': %s.", path.c_str(), reason);
}

int16_t toSample(short sample)
{
    return sample;
}

// Floating-point samples at full scale ±1, kept at their level (not scaled to the file's peak).
int16_t toSample(float sample)
{
    if (std::isnan(sample))
        return 0;
    const float scaled = std::min(std::max(sample, -1.0f), 1.0f) * 32767.0f;
    return static_cast<int16_t>(std::lrint(scaled));
}

sf_count_t readFrames(SNDFILE* file, short* out, sf_count_t frames)
{
    return sf_readf_short(file, out, frames);
}

sf_count_t readFrames(SNDFILE* file, float* out, sf_count_t frames)
{
    return sf_readf_float(file, out, frames);
}

// Interleaved 16-bit frames of the first one or two channels, in a buffer from malloc that
// grows with what is decoded (a header's length is never trusted for the allocation).
class DecodedSamples
{
public:
    explicit DecodedSamples(int channels) : m_channels(channels) {}
    ~DecodedSamples() { std::free(m_pData); }

    // Room for frames (within the decoding limit); false when the buffer cannot grow.
    bool reserveFrames(uint64_t frames)
    {
        const uint64_t bytes = frames * static_cast<uint64_t>(m_channels) * sizeof(int16_t);
        if (bytes <= m_capacityBytes)
            return true;
        const uint64_t grown =
            std::min<uint64_t>(std::max(bytes, 2 * m_capacityBytes), AudioFileOpenAL::kMaxDecodedBytes);
        void* data = std::realloc(m_pData, static_cast<size_t>(grown));
        if (!data)
            return false;
        m_pData = static_cast<int16_t*>(data);
        m_capacityBytes = grown;
        return true;
    }
    int16_t* frame(uint64_t index) { return m_pData + index * static_cast<uint64_t>(m_channels); }
    // The buffer, trimmed to frames; the caller owns it.
    uint8_t* release(uint64_t frames)
    {
        const size_t bytes = static_cast<size_t>(frames * static_cast<uint64_t>(m_channels) * sizeof(int16_t));
        void* trimmed = std::realloc(m_pData, bytes);
        uint8_t* data = static_cast<uint8_t*>(trimmed ? trimmed : m_pData);
        m_pData = nullptr;
        return data;
    }

private:
    int m_channels;
    int16_t* m_pData = nullptr;
    uint64_t m_capacityBytes = 0;
};

enum DecodeResult
{
    DR_Decoded,
    DR_TooLong,
    DR_NoMemory,
};

// Reads every frame, keeping the first two channels; frames receives the number decoded.
template <class Sample>
DecodeResult decodeAll(SNDFILE* file, int channels, DecodedSamples& out, uint64_t& frames)
{
    const int outChannels = std::min(channels, 2);
    std::vector<Sample> chunk(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(channels));
    frames = 0;
    for (;;)
    {
        const sf_count_t got = readFrames(file, chunk.data(), kChunkFrames);
        if (got <= 0)
            return DR_Decoded;
        const uint64_t total = frames + static_cast<uint64_t>(got);
        if (total * static_cast<uint64_t>(outChannels) * sizeof(int16_t) > AudioFileOpenAL::kMaxDecodedBytes)
            return DR_TooLong;
        if (!out.reserveFrames(total))
            return DR_NoMemory;
        for (sf_count_t i = 0; i < got; ++i)
        {
            int16_t* target = out.frame(frames + static_cast<uint64_t>(i));
            for (int channel = 0; channel < outChannels; ++channel)
                target[channel] = toSample(chunk[static_cast<size_t>(i * channels + channel)]);
        }
        frames += static_cast<uint64_t>(got);
    }
}

// One readWholeFile, its buffer owned until taken.
struct Decoded
{
    struct Free
    {
        void operator()(uint8_t* data) const { std::free(data); }
    };
    std::unique_ptr<uint8_t, Free> data;
    uint64_t dataSize = 0;
    AudioFile::Format format = AudioFile::AF_Mono16;
    double sampleRate = 0.0;
};

Decoded decodeFile(const std::string& path)
{
    Decoded decoded;
    decoded.data.reset(
        AudioFileOpenAL::readWholeFile(path, decoded.dataSize, decoded.format, decoded.sampleRate));
    return decoded;
}

Platform::Prefetch<Decoded>& prefetched()
{
    static Platform::Prefetch<Decoded> s_prefetched;
    return s_prefetched;
}

bool isFloatingPoint(int format)
{
    const int subtype = format & SF_FORMAT_SUBMASK;
    return subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
}
} // namespace

AudioFileOpenAL::AudioFileOpenAL(const std::string& name) : AudioFile(name)
{
}

float AudioFileOpenAL::getLoadProgress() const
{
    return m_pData || m_areSamplesReleased ? 1.0f : 0.0f;
}

void AudioFileOpenAL::releaseSamples()
{
    if (!m_pData)
        return;
    std::free(m_pData);
    m_pData = nullptr;
    m_areSamplesReleased = true;
}

bool AudioFileOpenAL::ensureSamples()
{
    if (m_pData || !m_areSamplesReleased)
        return m_pData != nullptr;
    uint64_t dataSize = 0;
    Format format = m_format;
    double sampleRate = 0.0;
    const std::string path = findSoundPath(m_soundName);
    uint8_t* data = path.empty() ? nullptr : readWholeFile(path, dataSize, format, sampleRate);
    // Byte ranges of earlier buffers were measured on the first decoding: only the same data will do.
    if (!data || dataSize != m_dataSize || format != m_format || sampleRate != m_sampleRate)
    {
        std::free(data);
        return false;
    }
    m_pData = data;
    m_areSamplesReleased = false;
    return true;
}

void AudioFileOpenAL::loadFromFile(const std::string& name)
{
    m_soundName = name;
    m_areSamplesReleased = false;
    uint64_t dataSize = 0;
    Format format = m_format;
    double sampleRate = 0.0;
    const std::string path = findSoundPath(name);
    Decoded decoded;
    if (!path.empty() && !prefetched().take(path, decoded))
        decoded = decodeFile(path);
    if (decoded.data)
    {
        dataSize = decoded.dataSize;
        format = decoded.format;
        sampleRate = decoded.sampleRate;
    }
    setData(decoded.data.release(), dataSize, sampleRate, format);
}

void AudioFileOpenAL::prefetch(const std::string& name)
{
    const std::string path = findSoundPath(name);
    if (!path.empty())
        prefetched().start(path, [path] { return decodeFile(path); });
}

void AudioFileOpenAL::discardPrefetched()
{
    prefetched().discard();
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
    // files are decoded. A file that is not there is no error: the caller looks in two folders.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        if (errno != ENOENT)
            reportUnreadable(path, std::strerror(errno));
        return nullptr;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    {
        reportUnreadable(path, "it is not a regular file");
        ::close(fd);
        return nullptr;
    }
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (!file)
    {
        reportUnreadable(path, sf_strerror(nullptr));
        ::close(fd);
        return nullptr;
    }

    uint8_t* data = nullptr;
    if (info.channels < 1 || info.samplerate < 1)
    {
        reportUnreadable(path, "it has no channels or no sample rate");
    }
    else
    {
        const int outChannels = std::min(info.channels, 2);
        DecodedSamples samples(outChannels);
        uint64_t frames = 0;
        const DecodeResult result = isFloatingPoint(info.format)
                                        ? decodeAll<float>(file, info.channels, samples, frames)
                                        : decodeAll<short>(file, info.channels, samples, frames);
        if (result == DR_TooLong)
            reportUnreadable(path, "it decodes to more than 1 GiB of samples");
        else if (result == DR_NoMemory)
            reportUnreadable(path, "there is not enough memory to decode it");
        else if (frames == 0)
            reportUnreadable(path, sf_error(file) != SF_ERR_NO_ERROR ? sf_strerror(file) : "it holds no sound");
        else
        {
            // A file shorter than its header says gives what it holds.
            data = samples.release(frames);
            dataSize = frames * static_cast<uint64_t>(outChannels) * sizeof(int16_t);
            format = outChannels > 1 ? AF_Stereo16 : AF_Mono16;
            sampleRate = info.samplerate;
        }
    }
    sf_close(file);
    ::close(fd);
    return data;
}

} // namespace Weft
