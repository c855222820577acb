/*
 * Produces one sample per call from a phase counted in cycles: next() shapes the current phase
 * into the chosen wave, then advances it, so the first sample falls on the starting phase. The
 * jumps of saw and square are smoothed by polyBlep().
 */
#include "sounds/Oscillator.h"

#include "sounds/Dsp.h"

#include <algorithm>
#include <cmath>

namespace Bake::Synth
{

namespace
{

// Correction around a unit step at phase 0 for an increment of dt cycles per sample.
double polyBlep(double t, double dt)
{
    if (dt <= 0.0)
        return 0.0;
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt)
    {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

void Oscillator::setPulseWidth(double width)
{
    m_pulseWidth = std::max(0.05, std::min(0.95, width));
}

double Oscillator::next(double hz)
{
    // The cap at half a cycle keeps polyBlep()'s two windows, after and before the step, from
    // overlapping.
    const double dt = std::min(0.5, std::fabs(hz) / kSampleRate);
    double value = 0.0;
    switch (m_wave)
    {
    case Wave::Sine:
        value = std::sin(kTwoPi * m_phase);
        break;
    case Wave::Triangle:
        value = m_phase < 0.5 ? 4.0 * m_phase - 1.0 : 3.0 - 4.0 * m_phase;
        break;
    case Wave::Saw:
        value = 2.0 * m_phase - 1.0 - polyBlep(m_phase, dt);
        break;
    case Wave::Square:
    {
        value = m_phase < m_pulseWidth ? 1.0 : -1.0;
        value += polyBlep(m_phase, dt);
        double shifted = m_phase - m_pulseWidth;
        // Wrapping puts samples just before the falling edge near 1, where polyBlep() expects
        // them: phase 0.49 with width 0.5 gives 0.99.
        if (shifted < 0.0)
            shifted += 1.0;
        value -= polyBlep(shifted, dt);
        // Keep the mean at zero whatever the width.
        value -= 2.0 * m_pulseWidth - 1.0;
        break;
    }
    }
    m_phase += hz / kSampleRate;
    m_phase -= std::floor(m_phase);
    return value;
}

} // namespace Bake::Synth
