#pragma once
// Struck objects as a bank of decaying resonant modes (two-pole resonators in parallel).
#include <vector>

namespace Bake::Synth
{

class ModalBank
{
public:
    // A mode at hz that falls by 60 dB in decaySeconds; an impulse of 1 rings it at amplitude gain.
    // Modes above 0.45 of the sample rate are left out.
    void add(double hz, double decaySeconds, double gain);
    double process(double x);

private:
    struct Mode
    {
        double a1, a2, gain;
        double y1 = 0.0, y2 = 0.0;
    };
    std::vector<Mode> m_modes;
};

} // namespace Bake::Synth
