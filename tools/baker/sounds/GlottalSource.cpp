/*
 * Runs a phase through repeated glottal pulses and outputs the pulse's slope plus noise that grows
 * with its opening. Phase, previous flow and cycle gain carry over between calls, so each voice
 * needs its own instance, called once per sample in order.
 */
#include "sounds/GlottalSource.h"

#include "sounds/Dsp.h"

#include <algorithm>
#include <cmath>

namespace Bake::Synth
{

double GlottalSource::flow(double phase) const
{
    const double rise = 0.6 * m_openQuotient;
    const double fall = 0.4 * m_openQuotient;
    if (phase < rise)
        return 0.5 * (1.0 - std::cos(kPi * phase / rise));
    if (phase < rise + fall)
        return std::cos(0.5 * kPi * (phase - rise) / fall);
    return 0.0;
}

double GlottalSource::next(double hz)
{
    const double step = std::max(hz, 1.0) * m_cycleScale / kSampleRate;
    m_phase += step;
    if (m_phase >= 1.0)
    {
        m_phase -= std::floor(m_phase);
        m_cycleScale = 1.0 + m_jitter * m_noise.white();
        m_oddCycle = !m_oddCycle;
        // With roughness 0.3 and no shimmer, gains alternate between 1.0 and 0.7, so the waveform
        // repeats every two cycles.
        m_cycleGain = (1.0 + m_shimmer * m_noise.white()) * (m_oddCycle ? 1.0 - m_roughness : 1.0);
    }
    const double g = flow(m_phase);
    // Normalised by the phase step so the level does not follow the pitch.
    const double derivative = (g - m_previousFlow) / step;
    m_previousFlow = g;
    const double voiced = derivative * m_cycleGain * 0.12;
    const double aspiration = m_breath * m_noise.white() * (0.25 + g);
    return voiced + aspiration;
}

} // namespace Bake::Synth
