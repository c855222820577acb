#pragma once
// Loudness bands of the bundle's sounds: every sound belongs to one group, and its loudness lies
// in its group's band, so sounds that play together keep their balance whatever their recipe.
// Loudness is the RMS of the loudest 300 ms of the sound (all channels), in dB of full scale.
#include "table/BundleTable.h"

namespace Bake
{

enum class SoundGroup
{
    Impacts,  // hits, breaks and explosions
    Voices,   // cries and calls
    Launches, // the trebuchet and the skins' launch sounds
    Loops,    // everything that loops: ambiences, fire, fuse, hums
    Music,    // the theme, its ending and the horns
    Cues,     // short magic and interface cues
};

struct LoudnessBand
{
    const char* name;
    double lowDb, highDb;
    double targetDb() const { return (lowDb + highDb) / 2; }
};

constexpr double kLoudnessWindowSeconds = 0.3;

SoundGroup soundGroupOf(const BundleFile& sound);
const LoudnessBand& loudnessBand(SoundGroup group);

} // namespace Bake
