/*
 * Fills a delay line about one period long with a filtered noise burst, then lets next()
 * recirculate it through an averaging lowpass, a loss gain and a tuning allpass. The constructor
 * does all the shaping of the pluck.
 */
#include "sounds/PluckedString.h"

#include "sounds/Biquad.h"
#include "sounds/Dsp.h"
#include "sounds/Noise.h"

#include <algorithm>
#include <cmath>

namespace Bake::Synth
{

PluckedString::PluckedString(double hz, double decaySeconds, double brightness, uint64_t seed, double position)
{
    hz = std::max(20.0, std::min(hz, 4000.0));
    // The averaging lowpass adds half a sample; the allpass supplies the rest of the fraction.
    const double period = kSampleRate / hz - 0.5;
    // The 0.1 margin keeps the fraction between 0.1 and 1.1, so the allpass coefficient stays
    // clear of 1. At 44.1 kHz, 441 Hz gives a period of 99.5, a length of 99, a fraction of 0.5
    // and a coefficient of 1/3.
    size_t length = size_t(std::floor(period - 0.1));
    length = std::max<size_t>(length, 2);
    const double fraction = period - double(length);
    m_allpassCoefficient = (1.0 - fraction) / (1.0 + fraction);
    // Down to a thousandth (-60 dB) after decaySeconds, at about hz trips round the loop per
    // second.
    m_loopGain = std::pow(0.001, 1.0 / (std::max(decaySeconds, 0.05) * hz));

    Noise noise(seed);
    OnePole tone(200.0 + 9000.0 * clamp01(brightness));
    std::vector<double> burst(length);
    double mean = 0.0;
    for (double& s : burst)
    {
        s = tone.process(noise.white());
        mean += s;
    }
    // A constant offset would pass the averaging lowpass undiminished and linger, so it is
    // removed.
    mean /= double(length);
    // Plucking at a fraction of the length cancels the harmonics that have a node there.
    const size_t offset = std::max<size_t>(1, size_t(double(length) * std::max(0.02, std::min(position, 0.5))));
    m_line.resize(length);
    double peak = 1e-9;
    for (size_t i = 0; i < length; ++i)
    {
        const double back = i >= offset ? burst[i - offset] - mean : 0.0;
        m_line[i] = (burst[i] - mean) - back;
        peak = std::max(peak, std::fabs(m_line[i]));
    }
    for (double& s : m_line)
        s /= peak;
}

double PluckedString::next()
{
    const double out = m_line[m_index];
    const double averaged = 0.5 * (out + m_previous) * m_loopGain;
    m_previous = out;
    const double tuned = m_allpassCoefficient * averaged + m_allpassIn - m_allpassCoefficient * m_allpassOut;
    m_allpassIn = averaged;
    m_allpassOut = tuned;
    m_line[m_index] = tuned;
    if (++m_index == m_line.size())
        m_index = 0;
    return out;
}

} // namespace Bake::Synth
