#pragma once
// Voiced excitation: the derivative of a Rosenberg glottal pulse, with the per-cycle irregularity
// (jitter, shimmer), breath and roughness that make a synthetic voice sound alive or strained.
#include "sounds/Noise.h"

#include <cstdint>

namespace Bake::Synth
{

class GlottalSource
{
public:
    explicit GlottalSource(uint64_t seed) : m_noise(seed) {}

    // Random deviation of each period, as a fraction (0.01 = 1 %).
    void setJitter(double fraction) { m_jitter = fraction; }
    // Random deviation of each cycle's amplitude, as a fraction.
    void setShimmer(double fraction) { m_shimmer = fraction; }
    // Open part of each cycle, 0.3 (pressed, bright) to 0.9 (lax, soft).
    void setOpenQuotient(double quotient) { m_openQuotient = quotient; }
    // Aspiration noise level relative to the voicing, gated by the glottal opening.
    void setBreath(double level) { m_breath = level; }
    // Every other cycle weaker by this fraction: a subharmonic growl.
    void setRoughness(double fraction) { m_roughness = fraction; }

    // One sample at the given fundamental, roughly within [-1, 1].
    double next(double hz);

private:
    double flow(double phase) const;

    Noise m_noise;
    double m_jitter = 0.005;
    double m_shimmer = 0.03;
    double m_openQuotient = 0.6;
    double m_breath = 0.05;
    double m_roughness = 0.0;
    double m_phase = 0.0;
    double m_previousFlow = 0.0;
    double m_cycleScale = 1.0;
    double m_cycleGain = 1.0;
    bool m_oddCycle = false;
};

} // namespace Bake::Synth
