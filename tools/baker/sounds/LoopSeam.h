#pragma once
// Making loops join: content rendered past the loop length is folded back over the start.
#include "sounds/Clip.h"

#include <cstddef>

namespace Bake::Synth
{

class LoopSeam
{
public:
    // clip holds at least loopFrames + fadeFrames frames. Its start fades in while the material
    // just past loopFrames fades out over it; the clip is then cut to loopFrames. The first frame
    // thus continues the last one exactly as the render did. equalPower suits uncorrelated
    // material (noise beds), equal gain suits identical material.
    static void crossfade(Clip& clip, size_t loopFrames, size_t fadeFrames, bool equalPower = true);

    // The jump from the last frame to the first, against the typical step between neighbouring
    // frames near the seam (root mean square of the steps over `window` frames each side).
    // Values up to about 3 sound like the material itself; a click stands far above.
    static double seamRatio(const Clip& clip, size_t window = 512);
};

} // namespace Bake::Synth
