#pragma once
// Plucked string by the delay-line-and-lowpass (Karplus-Strong) method, tuned with a fractional
// allpass so the pitch is exact.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Bake::Synth
{

class PluckedString
{
public:
    // brightness 0..1 shapes the pluck (dull thumb to bright plectrum); position 0..0.5 is where
    // along the string it is plucked (near the bridge is thinner).
    PluckedString(double hz, double decaySeconds, double brightness, uint64_t seed, double position = 0.2);
    double next();

private:
    std::vector<double> m_line;
    size_t m_index = 0;
    double m_loopGain = 1.0;
    double m_allpassCoefficient = 0.0;
    double m_previous = 0.0;
    double m_allpassIn = 0.0;
    double m_allpassOut = 0.0;
};

} // namespace Bake::Synth
