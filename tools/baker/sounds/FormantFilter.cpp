/*
 * Shapes a sound into a vowel with five band-pass filters side by side. Formants::vowel() looks up
 * frequencies, bandwidths and levels, blend() and scaled() derive variants, and
 * FormantFilter::set() loads the result into the bands. process() then feeds the same input to
 * each band and sums the weighted outputs.
 */
#include "sounds/FormantFilter.h"

#include "sounds/Dsp.h"

namespace Bake::Synth
{

namespace
{

struct VowelRow
{
    char vowel;
    Formants male, female;
};

// Sung-vowel formants (tenor and alto), a good base for cries and calls.
const VowelRow kVowels[] = {
    {'a',
     {{650, 1080, 2650, 2900, 3250}, {80, 90, 120, 130, 140}, {0, -6, -7, -8, -22}},
     {{800, 1150, 2800, 3500, 4950}, {80, 90, 120, 130, 140}, {0, -4, -20, -36, -60}}},
    {'e',
     {{400, 1700, 2600, 3200, 3580}, {70, 80, 100, 120, 120}, {0, -14, -12, -14, -20}},
     {{400, 1600, 2700, 3300, 4950}, {60, 80, 120, 150, 200}, {0, -24, -30, -35, -60}}},
    {'i',
     {{290, 1870, 2800, 3250, 3540}, {40, 90, 100, 120, 120}, {0, -15, -18, -20, -30}},
     {{350, 1700, 2700, 3700, 4950}, {50, 100, 120, 150, 200}, {0, -20, -30, -36, -60}}},
    {'o',
     {{400, 800, 2600, 2800, 3000}, {40, 80, 100, 120, 120}, {0, -10, -12, -12, -26}},
     {{450, 800, 2830, 3500, 4950}, {70, 80, 100, 130, 135}, {0, -9, -16, -28, -55}}},
    {'u',
     {{350, 600, 2700, 2900, 3300}, {40, 60, 100, 120, 120}, {0, -20, -17, -14, -26}},
     {{325, 700, 2530, 3500, 4950}, {50, 60, 170, 180, 200}, {0, -12, -30, -40, -64}}},
};

} // namespace

Formants Formants::vowel(char vowel, VoiceType voice)
{
    for (const VowelRow& row : kVowels)
        if (row.vowel == vowel)
            return voice == VoiceType::Male ? row.male : row.female;
    // An unlisted letter, capitals included, falls back to the first row, so 'a' must stay at the
    // top of the table.
    return voice == VoiceType::Male ? kVowels[0].male : kVowels[0].female;
}

Formants Formants::blend(const Formants& a, const Formants& b, double t)
{
    Formants out{};
    for (int i = 0; i < 5; ++i)
    {
        out.hz[i] = lerp(a.hz[i], b.hz[i], t);
        out.bandwidth[i] = lerp(a.bandwidth[i], b.bandwidth[i], t);
        // Levels are mixed in dB: halfway between 0 and -20 is -10. lerp() does not clamp, so t
        // outside 0..1 extrapolates.
        out.gainDb[i] = lerp(a.gainDb[i], b.gainDb[i], t);
    }
    return out;
}

Formants Formants::scaled(double factor) const
{
    Formants out = *this;
    for (int i = 0; i < 5; ++i)
    {
        out.hz[i] *= factor;
        // Widening along with the frequency keeps each resonance equally sharp: 650 / 80 and, at
        // factor 1.2, 780 / 96 are both 8.125.
        out.bandwidth[i] *= factor;
    }
    return out;
}

void FormantFilter::set(const Formants& formants, double bandwidthScale)
{
    for (int i = 0; i < 5; ++i)
    {
        const double bandwidth = formants.bandwidth[i] * bandwidthScale;
        // Q is centre over bandwidth, so a bandwidthScale of 2 halves it; the scaled bandwidth
        // must be above 0. The bands keep their state, which lets vowels glide during a sound.
        m_bands[i].set(FilterType::BandPass, formants.hz[i], formants.hz[i] / bandwidth);
        // Alternating signs keep neighbouring resonances from cancelling between their peaks.
        m_gains[i] = dbToGain(formants.gainDb[i]) * (i % 2 ? -1.0 : 1.0);
    }
}

double FormantFilter::process(double x)
{
    double y = 0.0;
    for (int i = 0; i < 5; ++i)
        y += m_gains[i] * m_bands[i].process(x);
    return y;
}

} // namespace Bake::Synth
