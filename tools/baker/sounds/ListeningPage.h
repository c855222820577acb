#pragma once
// The page a person uses to review the baked sounds: every file with what it should sound like,
// a player for it, its length and level, and a spectrogram with a time axis.
#include <string>
#include <vector>

namespace Bake::Synth
{

struct ListeningEntry
{
    std::string fileName;      // bundle file name
    std::string description;   // what it should sound like
    std::string pictureName;   // spectrogram, relative to the page
    std::string copyName;      // WAV copy the page plays, relative to the page
    int channels = 1;
    bool loop = false;
    double seconds = 0.0;
    double peakDb = 0.0;
    double rmsDb = 0.0;
};

class ListeningPage
{
public:
    // bundleLink: the bundle folder as seen from the page (relative when possible).
    static bool write(const std::string& path, const std::string& bundleLink,
                      const std::vector<ListeningEntry>& entries);
};

} // namespace Bake::Synth
