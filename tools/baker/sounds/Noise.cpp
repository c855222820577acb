#include "sounds/Noise.h"

namespace Bake::Synth
{

double Noise::pink()
{
    // Paul Kellet's economy filter bank over white noise.
    const double w = white();
    double* b = m_pink;
    b[0] = 0.99886 * b[0] + w * 0.0555179;
    b[1] = 0.99332 * b[1] + w * 0.0750759;
    b[2] = 0.96900 * b[2] + w * 0.1538520;
    b[3] = 0.86650 * b[3] + w * 0.3104856;
    b[4] = 0.55000 * b[4] + w * 0.5329522;
    b[5] = -0.7616 * b[5] - w * 0.0168980;
    const double out = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362;
    b[6] = w * 0.115926;
    return out * 0.2;
}

double Noise::brown()
{
    // The leak keeps the walk from drifting away (corner near 8 Hz).
    m_brown = 0.9988 * m_brown + white() * 0.04;
    return m_brown * 1.6;
}

} // namespace Bake::Synth
