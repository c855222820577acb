#pragma once
// Second-order filter section (the usual cookbook designs), transposed direct form II in double.
// Coefficients may be changed between samples for sweeps; the state is kept.

namespace Bake::Synth
{

enum class FilterType
{
    LowPass,
    HighPass,
    BandPass, // 0 dB at the centre
    Notch,
    Peak,
    LowShelf,
    HighShelf,
    AllPass,
};

class Biquad
{
public:
    Biquad() = default;
    Biquad(FilterType type, double hz, double q, double gainDb = 0.0) { set(type, hz, q, gainDb); }

    // hz is clamped into the audible band below Nyquist; q > 0.
    void set(FilterType type, double hz, double q, double gainDb = 0.0);
    double process(double x)
    {
        const double y = m_b0 * x + m_z1;
        m_z1 = m_b1 * x - m_a1 * y + m_z2;
        m_z2 = m_b2 * x - m_a2 * y;
        return y;
    }
    void reset() { m_z1 = m_z2 = 0.0; }

private:
    double m_b0 = 1.0, m_b1 = 0.0, m_b2 = 0.0, m_a1 = 0.0, m_a2 = 0.0;
    double m_z1 = 0.0, m_z2 = 0.0;
};

// One-pole smoother / low-pass, for control signals and gentle tone shaping.
class OnePole
{
public:
    OnePole() = default;
    explicit OnePole(double hz) { setCutoff(hz); }
    void setCutoff(double hz);
    double process(double x)
    {
        m_y += m_a * (x - m_y);
        return m_y;
    }
    void setValue(double y) { m_y = y; }

private:
    double m_a = 1.0;
    double m_y = 0.0;
};

} // namespace Bake::Synth
