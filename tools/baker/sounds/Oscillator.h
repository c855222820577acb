#pragma once
// Phase-accumulating oscillator; saw and square are band-limited with polyBLEP steps so pitched
// tones stay clean up high.
#include <cstdint>

namespace Bake::Synth
{

enum class Wave
{
    Sine,
    Triangle,
    Saw,
    Square, // pulse of adjustable width
};

class Oscillator
{
public:
    explicit Oscillator(Wave wave = Wave::Sine, double phase = 0.0) : m_wave(wave), m_phase(phase) {}

    // One sample in [-1, 1] at the given frequency, then the phase advances.
    double next(double hz);
    // Square only: fraction of the period spent high, 0.05..0.95.
    void setPulseWidth(double width);
    // Phase in cycles, 0..1.
    double phase() const { return m_phase; }
    void setPhase(double phase) { m_phase = phase; }

private:
    Wave m_wave;
    double m_phase;
    double m_pulseWidth = 0.5;
};

} // namespace Bake::Synth
