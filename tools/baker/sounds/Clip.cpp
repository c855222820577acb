/*
 * Holds the buffer arithmetic for sounds under construction: sizing, gain, mixing and level
 * measurement. Both mix variants run through mixImpl(), which adds into the existing samples, so
 * layers build up over repeated calls. Sums are not limited here and may pass 1.0; peak() tells a
 * caller how far to scale() down.
 */
#include "sounds/Clip.h"

#include "sounds/Dsp.h"

#include <algorithm>
#include <cmath>

namespace Bake::Synth
{

// Asks for at least one channel, unlike the default constructor, which leaves none; resize() on
// such a clip has nothing to grow.
Clip::Clip(int channels, size_t frames) : m_samples(size_t(std::max(channels, 1)), std::vector<float>(frames, 0.0f))
{
}

double Clip::seconds() const
{
    return secondsOf(frames());
}

void Clip::resize(size_t frames)
{
    for (std::vector<float>& samples : m_samples)
        samples.resize(frames, 0.0f);
}

void Clip::scale(double gain)
{
    for (std::vector<float>& samples : m_samples)
        for (float& s : samples)
            s = float(s * gain);
}

void Clip::mix(const Clip& source, long offset, double gain, double pan)
{
    mixImpl(source, offset, gain, pan, false);
}

void Clip::mixWrapped(const Clip& source, long offset, double gain, double pan)
{
    mixImpl(source, offset, gain, pan, true);
}

void Clip::mixImpl(const Clip& source, long offset, double gain, double pan, bool wrap)
{
    const long length = long(frames());
    // Also protects the code below: a zero length would break the modulo, and a source without
    // channels would give index -1.
    if (length == 0 || source.frames() == 0)
        return;
    pan = std::max(-1.0, std::min(1.0, pan));
    for (int c = 0; c < channels(); ++c)
    {
        double channelGain = gain;
        int from = 0;
        if (channels() == 2 && source.channels() == 1)
        {
            // Constant power: the angle runs 0..pi/2 from hard left to hard right.
            const double angle = (pan + 1.0) * kPi / 4.0;
            // The factor sqrt(2) brings the centre back to unity: cos(pi/4) * 1.414 = 1 on both
            // sides, while hard left gives 1.414 and 0.
            channelGain *= std::sqrt(2.0) * (c == 0 ? std::cos(angle) : std::sin(angle));
        }
        else if (channels() == 2 && source.channels() == 2)
        {
            from = c;
            // Balance lowers the far side and never boosts the near one: pan 0.5 gives left 0.5,
            // right 1.0.
            channelGain *= c == 0 ? std::min(1.0, 1.0 - pan) : std::min(1.0, 1.0 + pan);
        }
        else
        {
            from = std::min(c, source.channels() - 1);
        }
        const float* in = source.channel(from);
        float* out = channel(c);
        for (long i = 0; i < long(source.frames()); ++i)
        {
            long at = offset + i;
            if (wrap)
                at = ((at % length) + length) % length;
            else if (at < 0)
                continue;
            else if (at >= length)
                break;
            out[at] = float(out[at] + in[i] * channelGain);
        }
    }
}

double Clip::peak() const
{
    double result = 0.0;
    for (const std::vector<float>& samples : m_samples)
        for (float s : samples)
            result = std::max(result, double(std::fabs(s)));
    return result;
}

double Clip::rms() const
{
    double sum = 0.0;
    size_t count = 0;
    for (const std::vector<float>& samples : m_samples)
    {
        for (float s : samples)
            sum += double(s) * s;
        count += samples.size();
    }
    // Channels are pooled: one at constant 1 beside a silent one gives 0.707.
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

Clip Clip::mono() const
{
    Clip result(1, frames());
    float* out = result.channel(0);
    for (int c = 0; c < channels(); ++c)
    {
        const float* in = channel(c);
        for (size_t i = 0; i < frames(); ++i)
            out[i] += in[i] / float(channels());
    }
    return result;
}

} // namespace Bake::Synth
