#pragma once
// Units and small conversions shared by the synthesis code. Time in seconds, frequency in Hz,
// levels as linear gains unless a name says dB.
#include <cmath>
#include <cstddef>

namespace Bake::Synth
{

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

inline size_t framesOf(double seconds)
{
    return seconds <= 0.0 ? 0 : size_t(std::llround(seconds * kSampleRate));
}

inline double secondsOf(size_t frames)
{
    return double(frames) / kSampleRate;
}

inline double midiToHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

inline double dbToGain(double db)
{
    return std::pow(10.0, db / 20.0);
}

inline double clamp01(double x)
{
    return x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x);
}

inline double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

// Exponential glide from a to b (both > 0) as t runs 0..1: pitch sweeps sound even this way.
inline double expGlide(double a, double b, double t)
{
    return a * std::pow(b / a, clamp01(t));
}

// Smooth 0..1 step (Hermite).
inline double smoothStep(double t)
{
    t = clamp01(t);
    return t * t * (3.0 - 2.0 * t);
}

} // namespace Bake::Synth
