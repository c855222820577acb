/*
 * Sorts a sound into a loudness group by its loop flag and its name, then looks up the band for
 * that group, both as plain functions without state.
 */
#include "table/SoundBands.h"

#include <string>

namespace Bake
{

namespace
{
bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}
} // namespace

SoundGroup soundGroupOf(const BundleFile& sound)
{
    const std::string name = sound.name;
    // Looping music falls through to the next test, so it lands in Music and not in Loops.
    if (sound.loop && !startsWith(name, "music_"))
        return SoundGroup::Loops;
    if (startsWith(name, "music_") || name.find("Horn.") != std::string::npos)
        return SoundGroup::Music;
    if (startsWith(name, "impact_") || startsWith(name, "bomb") ||
        name.find("shatter") != std::string::npos || startsWith(name, "potion_thunder"))
        return SoundGroup::Impacts;
    if (startsWith(name, "char_death") || startsWith(name, "crow_call") || startsWith(name, "crow_burst"))
        return SoundGroup::Voices;
    if (startsWith(name, "launchsound") || startsWith(name, "trebuchet_"))
        return SoundGroup::Launches;
    return SoundGroup::Cues;
}

const LoudnessBand& loudnessBand(SoundGroup group)
{
    // Sustained sounds sit well below the one-shots that play over them.
    static const LoudnessBand bands[] = {
        {"impacts", -16, -10}, {"voices", -14, -8}, {"launches", -16, -11},
        {"loops", -24, -17},   {"music", -16, -10}, {"cues", -22, -14},
    };
    // The group's number is the index, so the rows must stand in the order of the SoundGroup
    // values.
    return bands[int(group)];
}

} // namespace Bake
