#pragma once
// Sound files of the bundle: 16-bit linear PCM in a Core Audio Format container, at 44.1 kHz;
// WAV copies of them for people to listen to.
#include "sounds/Clip.h"

#include <string>

namespace Bake::Synth
{

class CafFile
{
public:
    // Samples are rounded to 16 bits and clamped at full scale. Written under a temporary name and
    // renamed, so a failed bake never leaves half a file. False when the file cannot be written.
    static bool write(const std::string& path, const Clip& clip);
    // The same samples as a WAV file, which browsers play (the listening page's copies).
    static bool writeWav(const std::string& path, const Clip& clip);

private:
    static bool writeAs(const std::string& path, const Clip& clip, int format);
};

} // namespace Bake::Synth
