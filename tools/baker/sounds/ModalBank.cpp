#include "sounds/ModalBank.h"

#include "sounds/Dsp.h"

#include <cmath>

namespace Bake::Synth
{

void ModalBank::add(double hz, double decaySeconds, double gain)
{
    if (hz <= 0.0 || hz > 0.45 * kSampleRate || decaySeconds <= 0.0)
        return;
    const double w = kTwoPi * hz / kSampleRate;
    // 60 dB is a factor of 1000: r^(T60 * rate) = 1/1000.
    const double r = std::exp(-std::log(1000.0) / (decaySeconds * kSampleRate));
    Mode mode{};
    mode.a1 = 2.0 * r * std::cos(w);
    mode.a2 = -r * r;
    // The resonator's impulse response is r^n sin((n+1)w) / sin(w).
    mode.gain = gain * std::sin(w);
    m_modes.push_back(mode);
}

double ModalBank::process(double x)
{
    double sum = 0.0;
    for (Mode& m : m_modes)
    {
        const double y = m.a1 * m.y1 + m.a2 * m.y2 + m.gain * x;
        m.y2 = m.y1;
        m.y1 = y;
        sum += y;
    }
    return sum;
}

} // namespace Bake::Synth
