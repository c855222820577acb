/*
 * Folds a clip's overhang into its start to make a loop, and measures how well a finished loop
 * joins. Both work on each channel separately; the measurement returns the worst channel, so one
 * clicking side is enough to raise it.
 */
#include "sounds/LoopSeam.h"

#include "sounds/Dsp.h"

#include <algorithm>
#include <cmath>

namespace Bake::Synth
{

void LoopSeam::crossfade(Clip& clip, size_t loopFrames, size_t fadeFrames, bool equalPower)
{
    // With the fade no longer than the loop, frames read past loopFrames are never ones already
    // overwritten.
    fadeFrames = std::min(fadeFrames, loopFrames);
    if (clip.frames() < loopFrames + fadeFrames)
        clip.resize(loopFrames + fadeFrames);
    for (int c = 0; c < clip.channels(); ++c)
    {
        float* s = clip.channel(c);
        for (size_t i = 0; i < fadeFrames; ++i)
        {
            const double t = double(i) / double(fadeFrames);
            double in = t, out = 1.0 - t;
            if (equalPower)
            {
                in = std::sin(0.5 * kPi * t);
                // Sine and cosine squared add up to 1, so the summed power of unrelated signals
                // stays level.
                out = std::cos(0.5 * kPi * t);
            }
            s[i] = float(s[i] * in + s[loopFrames + i] * out);
        }
    }
    clip.resize(loopFrames);
}

double LoopSeam::seamRatio(const Clip& clip, size_t window)
{
    const size_t frames = clip.frames();
    if (frames < 4)
        return 0.0;
    // Four frames still leave a window of one step, and the head and tail steps do not overlap.
    window = std::min(window, frames / 2 - 1);
    double worst = 0.0;
    for (int c = 0; c < clip.channels(); ++c)
    {
        const float* s = clip.channel(c);
        double sum = 0.0;
        for (size_t i = 1; i <= window; ++i)
        {
            const double head = s[i] - s[i - 1];
            const double tail = s[frames - i] - s[frames - i - 1];
            sum += head * head + tail * tail;
        }
        const double typical = std::sqrt(sum / double(2 * window));
        const double jump = std::fabs(double(s[0]) - s[frames - 1]);
        // A floor of a few 16-bit steps: near-silent seams are never clicks.
        worst = std::max(worst, jump / std::max(typical, 4.0 / 32768.0));
    }
    return worst;
}

} // namespace Bake::Synth
