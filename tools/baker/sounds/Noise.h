#pragma once
// Noise sources, all drawn from a seeded generator so every bake gives the same bytes.
#include "common/Rng.h"

#include <cstdint>

namespace Bake::Synth
{

class Noise
{
public:
    explicit Noise(uint64_t seed) : m_rng(seed) {}

    // Flat spectrum, uniform in [-1, 1).
    double white() { return 2.0 * m_rng.uniform() - 1.0; }
    // -3 dB per octave, roughly within [-1, 1].
    double pink();
    // -6 dB per octave (leaky integral of white), roughly within [-1, 1].
    double brown();
    // Uniform in [0, 1), for events driven by the same stream.
    double uniform() { return m_rng.uniform(); }

private:
    Rng m_rng;
    double m_pink[7] = {0, 0, 0, 0, 0, 0, 0};
    double m_brown = 0.0;
};

} // namespace Bake::Synth
