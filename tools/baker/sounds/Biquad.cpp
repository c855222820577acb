/*
 * Turns filter settings into the coefficients that the per-sample process() methods in the header
 * run on. Biquad::set() works out numerator and denominator terms for the chosen type, then scales
 * them for a five-coefficient loop; OnePole::setCutoff() derives a single smoothing factor.
 * Neither touches the running state, so a sound can be retuned while it plays.
 */
#include "sounds/Biquad.h"

#include "sounds/Dsp.h"

#include <algorithm>
#include <cmath>

namespace Bake::Synth
{

void Biquad::set(FilterType type, double hz, double q, double gainDb)
{
    // The ceiling is 0.49 * 44100 = 21609 Hz. Keeping w0 strictly between 0 and pi, with q above
    // 0, makes alpha positive and so a0 too, which the final division relies on.
    hz = std::max(5.0, std::min(hz, 0.49 * kSampleRate));
    q = std::max(q, 0.05);
    const double w0 = kTwoPi * hz / kSampleRate;
    const double cosW = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    // Square root of the linear gain, since Peak applies it once in b and once in a: 12 dB gives a
    // near 2 and a centre gain near 4.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double sqrtA2Alpha = 2.0 * std::sqrt(a) * alpha;
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type)
    {
    case FilterType::LowPass:
        b0 = (1.0 - cosW) / 2.0, b1 = 1.0 - cosW, b2 = b0;
        a0 = 1.0 + alpha, a1 = -2.0 * cosW, a2 = 1.0 - alpha;
        break;
    case FilterType::HighPass:
        b0 = (1.0 + cosW) / 2.0, b1 = -(1.0 + cosW), b2 = b0;
        a0 = 1.0 + alpha, a1 = -2.0 * cosW, a2 = 1.0 - alpha;
        break;
    case FilterType::BandPass:
        b0 = alpha, b1 = 0.0, b2 = -alpha;
        a0 = 1.0 + alpha, a1 = -2.0 * cosW, a2 = 1.0 - alpha;
        break;
    case FilterType::Notch:
        b0 = 1.0, b1 = -2.0 * cosW, b2 = 1.0;
        a0 = 1.0 + alpha, a1 = -2.0 * cosW, a2 = 1.0 - alpha;
        break;
    case FilterType::Peak:
        b0 = 1.0 + alpha * a, b1 = -2.0 * cosW, b2 = 1.0 - alpha * a;
        a0 = 1.0 + alpha / a, a1 = -2.0 * cosW, a2 = 1.0 - alpha / a;
        break;
    case FilterType::LowShelf:
        b0 = a * ((a + 1) - (a - 1) * cosW + sqrtA2Alpha);
        b1 = 2 * a * ((a - 1) - (a + 1) * cosW);
        b2 = a * ((a + 1) - (a - 1) * cosW - sqrtA2Alpha);
        a0 = (a + 1) + (a - 1) * cosW + sqrtA2Alpha;
        a1 = -2 * ((a - 1) + (a + 1) * cosW);
        a2 = (a + 1) + (a - 1) * cosW - sqrtA2Alpha;
        break;
    case FilterType::HighShelf:
        b0 = a * ((a + 1) + (a - 1) * cosW + sqrtA2Alpha);
        b1 = -2 * a * ((a - 1) + (a + 1) * cosW);
        b2 = a * ((a + 1) + (a - 1) * cosW - sqrtA2Alpha);
        a0 = (a + 1) - (a - 1) * cosW + sqrtA2Alpha;
        a1 = 2 * ((a - 1) - (a + 1) * cosW);
        a2 = (a + 1) - (a - 1) * cosW - sqrtA2Alpha;
        break;
    case FilterType::AllPass:
        // The numerator is the denominator mirrored, so levels stay and phase alone shifts.
        b0 = 1.0 - alpha, b1 = -2.0 * cosW, b2 = 1.0 + alpha;
        a0 = 1.0 + alpha, a1 = -2.0 * cosW, a2 = 1.0 - alpha;
        break;
    }
    m_b0 = b0 / a0, m_b1 = b1 / a0, m_b2 = b2 / a0, m_a1 = a1 / a0, m_a2 = a2 / a0;
}

void OnePole::setCutoff(double hz)
{
    // Stays above 0 and never exceeds 1, so the smoother cannot overshoot; 1000 Hz gives about
    // 0.133.
    m_a = 1.0 - std::exp(-kTwoPi * std::max(hz, 0.01) / kSampleRate);
}

} // namespace Bake::Synth
