/*
 * Mixes a reverberant tail into a clip in place. Each frame is reduced to one mono input, delayed
 * by the predelay, sent through one Side per output channel and a high-pass, then added to the dry
 * signal. apply() makes a single pass; applyLoop() runs earlier passes whose output is discarded
 * but whose filter state carries over.
 */
#include "sounds/Reverb.h"

#include "sounds/Biquad.h"
#include "sounds/Dsp.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Bake::Synth
{

namespace
{

// Delay lengths in samples at 44.1 kHz; mutually prime-ish so the echoes do not line up.
const int kCombLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int kAllpassLengths[4] = {556, 441, 341, 225};
const int kStereoSpread = 23;

class Comb
{
public:
    explicit Comb(int length) : m_buffer(size_t(length), 0.0) {}
    double process(double x, double feedback, double damp)
    {
        const double out = m_buffer[m_index];
        // One-pole lowpass inside the loop, so highs lose more on each trip. Its gain at zero
        // frequency is 1, which leaves the feedback, at most 0.98, to keep the loop decaying.
        m_store = out * (1.0 - damp) + m_store * damp;
        m_buffer[m_index] = x + m_store * feedback;
        if (++m_index == m_buffer.size())
            m_index = 0;
        return out;
    }

private:
    std::vector<double> m_buffer;
    size_t m_index = 0;
    double m_store = 0.0;
};

class Allpass
{
public:
    explicit Allpass(int length) : m_buffer(size_t(length), 0.0) {}
    double process(double x)
    {
        const double delayed = m_buffer[m_index];
        // An impulse of 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one buffer
        // length apart.
        m_buffer[m_index] = x + delayed * 0.5;
        if (++m_index == m_buffer.size())
            m_index = 0;
        return delayed - x;
    }

private:
    std::vector<double> m_buffer;
    size_t m_index = 0;
};

struct Side
{
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;

    explicit Side(int spread)
    {
        for (int length : kCombLengths)
            combs.emplace_back(length + spread);
        for (int length : kAllpassLengths)
            allpasses.emplace_back(length + spread);
    }
    double process(double x, double feedback, double damp)
    {
        double sum = 0.0;
        for (Comb& comb : combs)
            sum += comb.process(x, feedback, damp);
        for (Allpass& allpass : allpasses)
            sum = allpass.process(sum);
        return sum;
    }
};

} // namespace

void Reverb::apply(Clip& clip) const
{
    run(clip, 0);
}

void Reverb::applyLoop(Clip& clip) const
{
    // Enough turns for the tail (up to several seconds) to settle before the kept pass.
    const double seconds = std::max(clip.seconds(), 0.05);
    // A 3 second clip gets 4 warm passes and then the kept one; the 0.05 second floor limits the
    // count to about 200 and avoids dividing by zero.
    run(clip, std::max(1, int(std::ceil(10.0 / seconds))));
}

void Reverb::run(Clip& clip, int warmPasses) const
{
    const size_t frames = clip.frames();
    if (frames == 0)
        return;
    const double feedback = 0.7 + 0.28 * clamp01(m_settings.roomSize);
    const double damp = 0.4 * clamp01(m_settings.damping);
    const double width = clamp01(m_settings.width);
    // Width 1 gives each channel only its own side's tail; width 0 gives both the same equal
    // blend. The two gains add up to 3 * wet, which is what the mono path uses.
    const double wet1 = m_settings.wet * 3.0 * (width / 2.0 + 0.5);
    const double wet2 = m_settings.wet * 3.0 * ((1.0 - width) / 2.0);
    const double inputGain = 0.015;
    const bool stereo = clip.channels() == 2;

    Side left(0), right(kStereoSpread);
    Biquad lowCutLeft(FilterType::HighPass, m_settings.lowCut, 0.7);
    Biquad lowCutRight(FilterType::HighPass, m_settings.lowCut, 0.7);
    const size_t predelay = framesOf(m_settings.predelay);
    std::vector<double> delayLine(predelay + 1, 0.0);
    size_t delayIndex = 0;

    // The dry input is read from a copy: the clip is overwritten as the kept pass goes.
    std::vector<float> dry[2];
    for (int c = 0; c < clip.channels() && c < 2; ++c)
        dry[c].assign(clip.channel(c), clip.channel(c) + frames);

    // Sides, filters and delay line are created outside this loop so that their ringing survives
    // from one pass to the next.
    for (int pass = 0; pass <= warmPasses; ++pass)
    {
        const bool keep = pass == warmPasses;
        for (size_t i = 0; i < frames; ++i)
        {
            const double in = stereo ? 0.5 * (dry[0][i] + dry[1][i]) : dry[0][i];
            delayLine[delayIndex] = in * inputGain;
            // After the advance the index points at the oldest slot, written predelay frames ago.
            // With no predelay the line has one slot and the value just stored is read back.
            delayIndex = (delayIndex + 1) % delayLine.size();
            const double x = delayLine[delayIndex];
            const double outLeft = lowCutLeft.process(left.process(x, feedback, damp));
            if (!stereo)
            {
                if (keep)
                    clip.channel(0)[i] = float(dry[0][i] + outLeft * (wet1 + wet2));
                continue;
            }
            const double outRight = lowCutRight.process(right.process(x, feedback, damp));
            if (keep)
            {
                clip.channel(0)[i] = float(dry[0][i] + outLeft * wet1 + outRight * wet2);
                clip.channel(1)[i] = float(dry[1][i] + outRight * wet1 + outLeft * wet2);
            }
        }
    }
}

} // namespace Bake::Synth
