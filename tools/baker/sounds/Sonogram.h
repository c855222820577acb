#pragma once
// A picture of a sound for the listening page: time across, log frequency up (50 Hz to 18 kHz),
// level as colour, and beneath it a time axis marked in seconds.
#include "common/ImageIO.h"
#include "sounds/Clip.h"

namespace Bake::Synth
{

class Spectrogram
{
public:
    // height is the spectrogram's; the axis adds kAxisHeight rows below it.
    static Image render(const Clip& clip, int width = 360, int height = 96);
    static constexpr int kAxisHeight = 16;
};

} // namespace Bake::Synth
