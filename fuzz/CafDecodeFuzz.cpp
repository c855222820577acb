// CAF decoding through the audio-file loader: any bytes decode or are refused, and decoded data
// is whole 16-bit frames of the format it reports.
#include "FuzzTarget.h"

#include "platform/AudioFileOpenAL.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using GravelkeepFuzz::fuzzCheck;
using Weft::AudioFile;
using Weft::AudioFileOpenAL;

// Writes the input to a temporary file, because the loader reads from a path, then decodes it and
// checks the result. The process id in the name keeps fuzzers running side by side off each
// other's file. The samples belong to this function, which frees them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("gravelkeep-caf-fuzz-" + std::to_string(getpid()) + ".caf"))
            .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    uint64_t dataSize = 0;
    AudioFile::Format format = AudioFile::AF_Mono16;
    double sampleRate = 0.0;
    uint8_t* samples = AudioFileOpenAL::readWholeFile(path, dataSize, format, sampleRate);
    // Removed before the checks, since a failed one aborts and would leave the file behind.
    std::remove(path.c_str());
    if (!samples)
        return 0;
    // Six bytes are three mono frames but one and a half stereo ones.
    const uint64_t frameBytes = format == AudioFile::AF_Stereo16 ? 4 : 2;
    fuzzCheck(dataSize > 0 && dataSize % frameBytes == 0, "decoded data is not whole frames");
    fuzzCheck(dataSize <= AudioFileOpenAL::kMaxDecodedBytes, "decoded data beyond the cap");
    fuzzCheck(sampleRate > 0.0, "decoded sound without a sample rate");
    std::free(samples);
    return 0;
}
