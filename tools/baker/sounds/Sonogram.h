#pragma once
// A picture of a sound for the listening page: time across, log frequency up (50 Hz to 18 kHz),
// level as colour.
#include "common/ImageIO.h"
#include "sounds/Clip.h"

namespace Bake::Synth
{

class Spectrogram
{
public:
    static Image render(const Clip& clip, int width = 360, int height = 96);
};

} // namespace Bake::Synth
