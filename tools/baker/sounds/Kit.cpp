/*
 * Renders short mono strikes, noise bursts, pings and grains, and reshapes finished clips in
 * place. The random generators draw from the caller's Rng, so the order of calls affects the
 * result. A strike takes two steps: a mallet pulse is made, then ring feeds it through a bank of
 * modes. Filters, fades and saturation keep a clip's length and work channel by channel.
 */
#include "sounds/Kit.h"

#include "sounds/Noise.h"

#include <algorithm>
#include <cmath>

namespace Bake::Synth::Kit
{

double logRange(Rng& rng, double lo, double hi)
{
    // Both bounds must be above zero. Between 100 and 400, a draw of 0.5 gives 200, the middle in
    // octaves.
    return lo * std::pow(hi / lo, rng.uniform());
}

Clip mallet(Rng& rng, double width, double noise)
{
    Noise source(rng.next());
    // Two frames at least, because the position below divides by frames - 1.
    const size_t frames = std::max<size_t>(2, framesOf(width));
    Clip clip(1, frames);
    float* s = clip.channel(0);
    // Unit area: modes well below 1 / width then ring at the gains they were given.
    const double area = 0.5 * double(frames - 1);
    for (size_t i = 0; i < frames; ++i)
    {
        const double u = double(i) / double(frames - 1);
        const double pulse = 0.5 - 0.5 * std::cos(kTwoPi * u);
        s[i] = float((pulse + noise * source.white() * (1.0 - u)) / area);
    }
    return clip;
}

Clip ring(ModalBank& bank, const Clip& excitation, double seconds)
{
    // Only the first excitation channel is read, and whatever lies past the requested length is
    // dropped. The bank's state advances, so pass a fresh one for each independent strike.
    Clip clip(1, framesOf(seconds));
    float* s = clip.channel(0);
    const float* in = excitation.channel(0);
    for (size_t i = 0; i < clip.frames(); ++i)
        s[i] = float(bank.process(i < excitation.frames() ? in[i] : 0.0));
    return clip;
}

Clip noiseBurst(Rng& rng, const Envelope& envelope, FilterType type, double hz, double q)
{
    Noise noise(rng.next());
    Biquad band(type, hz, q);
    return generate(envelope.duration(), [&](double t) { return band.process(noise.white()) * envelope.at(t); });
}

Clip ping(double hz, double decaySeconds, double gain)
{
    ModalBank bank;
    bank.add(hz, decaySeconds, gain);
    bank.add(hz * 1.0037, decaySeconds * 0.8, gain * 0.5);
    bank.add(hz * 2.71, decaySeconds * 0.3, gain * 0.15);
    Clip impulse(1, 1);
    impulse.channel(0)[0] = 1.0f;
    return ring(bank, impulse, decaySeconds * 1.1);
}

Clip grain(Rng& rng, double width, double hz, double q)
{
    Noise noise(rng.next());
    Biquad band(FilterType::BandPass, hz, q);
    const size_t burst = std::max<size_t>(1, framesOf(width));
    // Room for the resonance to ring out after the burst.
    const size_t frames = burst + framesOf(std::min(0.05, 4.0 * q / hz + 0.002));
    Clip clip(1, frames);
    float* s = clip.channel(0);
    for (size_t i = 0; i < frames; ++i)
    {
        const double x = i < burst ? noise.white() * (1.0 - double(i) / double(burst)) : 0.0;
        s[i] = float(band.process(x));
    }
    return clip;
}

void filter(Clip& clip, FilterType type, double hz, double q, double gainDb)
{
    for (int c = 0; c < clip.channels(); ++c)
    {
        // Built inside the loop so that no filter memory leaks from one channel into the next.
        Biquad section(type, hz, q, gainDb);
        float* s = clip.channel(c);
        for (size_t i = 0; i < clip.frames(); ++i)
            s[i] = float(section.process(s[i]));
    }
}

void filterLoop(Clip& clip, FilterType type, double hz, double q, double gainDb)
{
    for (int c = 0; c < clip.channels(); ++c)
    {
        Biquad section(type, hz, q, gainDb);
        float* s = clip.channel(c);
        // This pass discards its output and only fills the filter memory, so the kept pass starts
        // as if the loop had already been playing.
        for (size_t i = 0; i < clip.frames(); ++i)
            section.process(s[i]);
        for (size_t i = 0; i < clip.frames(); ++i)
            s[i] = float(section.process(s[i]));
    }
}

void fadeIn(Clip& clip, double seconds)
{
    const size_t frames = std::min(clip.frames(), framesOf(seconds));
    for (int c = 0; c < clip.channels(); ++c)
        for (size_t i = 0; i < frames; ++i)
            clip.channel(c)[i] = float(clip.channel(c)[i] * double(i) / double(frames));
}

void fadeOut(Clip& clip, double seconds)
{
    // A clip shorter than the fade is faded over its whole length, and the last frame lands
    // exactly on zero.
    const size_t frames = std::min(clip.frames(), framesOf(seconds));
    const size_t start = clip.frames() - frames;
    for (int c = 0; c < clip.channels(); ++c)
        for (size_t i = 0; i < frames; ++i)
            clip.channel(c)[start + i] = float(clip.channel(c)[start + i] * double(frames - 1 - i) / double(frames));
}

void saturate(Clip& clip, double drive)
{
    // Drive must not be zero. At drive 2, an input of 0.5 becomes about 0.79 while 1.0 stays 1.0.
    const double norm = 1.0 / std::tanh(drive);
    for (int c = 0; c < clip.channels(); ++c)
        for (size_t i = 0; i < clip.frames(); ++i)
            clip.channel(c)[i] = float(std::tanh(drive * clip.channel(c)[i]) * norm);
}

double loopHz(double hz, double loopSeconds)
{
    // At least one cycle is kept. For 100.3 Hz over 2 s, 200.6 cycles round to 201, giving 100.5
    // Hz.
    const double cycles = std::max(1.0, std::round(hz * loopSeconds));
    return cycles / loopSeconds;
}

} // namespace Bake::Synth::Kit
