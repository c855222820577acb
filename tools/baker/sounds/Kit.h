#pragma once
// Building blocks the recipes share: generators, strikes, grains and whole-clip processing.
#include "common/Rng.h"
#include "sounds/Biquad.h"
#include "sounds/Clip.h"
#include "sounds/Dsp.h"
#include "sounds/Envelope.h"
#include "sounds/ModalBank.h"

#include <algorithm>

namespace Bake::Synth::Kit
{

// A mono clip of the given length filled by f(t) with t in seconds. Its last 3 ms fade out, so a
// layer whose envelope has not quite reached zero still stops without a click.
template <class F>
Clip generate(double seconds, F f)
{
    Clip clip(1, framesOf(seconds));
    float* s = clip.channel(0);
    const size_t frames = clip.frames();
    const size_t fade = std::min(frames / 4, framesOf(0.003));
    for (size_t i = 0; i < frames; ++i)
    {
        const double gain = i + fade >= frames && fade ? double(frames - 1 - i) / double(fade) : 1.0;
        s[i] = float(f(secondsOf(i)) * gain);
    }
    return clip;
}

// Log-uniform draw: frequencies and durations spread evenly across octaves.
double logRange(Rng& rng, double lo, double hi);

// An excitation for struck objects: a raised-cosine pulse `width` seconds wide (wider is softer)
// plus `noise` of white noise (relative to the pulse's peak) decaying over the same width.
// Its area is 1, so it rings low modes like a unit impulse.
Clip mallet(Rng& rng, double width, double noise = 0.0);
// The bank's response to the excitation over `seconds`.
Clip ring(ModalBank& bank, const Clip& excitation, double seconds);

// Filtered noise shaped by an envelope; the clip lasts as long as the envelope.
Clip noiseBurst(Rng& rng, const Envelope& envelope, FilterType type, double hz, double q);

// One short bright ping (a single decaying partial pair, slightly detuned), for sparkles.
Clip ping(double hz, double decaySeconds, double gain = 1.0);
// Random pings between lowHz and highHz; `rate(t)` is the mean number per second at time t and
// each ping's gain is `level(t)`.
template <class Rate, class Level>
Clip sparkle(Rng& rng, double seconds, double lowHz, double highHz, Rate rate, Level level)
{
    Clip clip(1, framesOf(seconds + 0.4));
    const double step = 0.005;
    for (double t = 0.0; t < seconds; t += step)
    {
        if (rng.uniform() < rate(t) * step)
        {
            const Clip p = ping(logRange(rng, lowHz, highHz), rng.range(0.06, 0.25), level(t) * rng.range(0.4, 1.0));
            clip.mix(p, long(framesOf(t + rng.range(0.0, step))));
        }
    }
    return clip;
}

// A crackle grain: `width` seconds of noise through a resonant band, as in fire, grit and paper.
Clip grain(Rng& rng, double width, double hz, double q);

// Filters every channel with a fresh section.
void filter(Clip& clip, FilterType type, double hz, double q, double gainDb = 0.0);
// The same for loop content: the section runs round the clip once before the kept pass.
void filterLoop(Clip& clip, FilterType type, double hz, double q, double gainDb = 0.0);
void fadeIn(Clip& clip, double seconds);
void fadeOut(Clip& clip, double seconds);
// tanh drive, rescaled so a full-scale input stays at full scale.
void saturate(Clip& clip, double drive);

// A frequency nudged to fit a whole number of cycles into a loop of loopSeconds.
double loopHz(double hz, double loopSeconds);

} // namespace Bake::Synth::Kit
