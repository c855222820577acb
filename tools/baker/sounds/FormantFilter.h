#pragma once
// Vocal tract as five parallel resonances (formants) over a glottal or noise source.
#include "sounds/Biquad.h"

namespace Bake::Synth
{

enum class VoiceType
{
    Male,
    Female,
};

// Centre frequencies (Hz), bandwidths (Hz) and levels (dB) of the first five formants.
struct Formants
{
    double hz[5];
    double bandwidth[5];
    double gainDb[5];

    // Vowel 'a', 'e', 'i', 'o' or 'u' (anything else gives 'a').
    static Formants vowel(char vowel, VoiceType voice);
    // Linear blend, t = 0 gives a, 1 gives b.
    static Formants blend(const Formants& a, const Formants& b, double t);
    // All frequencies times factor: a smaller (factor > 1) or larger tract.
    Formants scaled(double factor) const;
};

class FormantFilter
{
public:
    // bandwidthScale widens every resonance: strained, shouted voices have broader formants.
    void set(const Formants& formants, double bandwidthScale = 1.0);
    double process(double x);

private:
    Biquad m_bands[5];
    double m_gains[5] = {0, 0, 0, 0, 0};
};

} // namespace Bake::Synth
