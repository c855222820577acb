// Voices by formant synthesis: the characters' death cries, the kitten launch, and the crows
// with their wings.
#include "sounds/FormantFilter.h"
#include "sounds/GlottalSource.h"
#include "sounds/Kit.h"
#include "sounds/Noise.h"
#include "sounds/Reverb.h"
#include "sounds/SoundRecipe.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Bake::Synth
{

namespace
{

// A point of a contour: at a fraction of the utterance, a value.
using Contour = std::vector<std::pair<double, double>>;

// Piecewise lookup: the ends hold their value, so a position before the first or after the last
// point is legal. The contour needs at least one point, and its points must be in rising order,
// because the search stops at the first one at or beyond u.
double contourAt(const Contour& contour, double u)
{
    if (u <= contour.front().first)
        return contour.front().second;
    for (size_t i = 1; i < contour.size(); ++i)
        if (u <= contour[i].first)
        {
            // Here u lies strictly above the previous point and not above this one, so the divisor
            // is positive. With {0.0, 150}, {0.18, 215} and u = 0.09, t is 0.5.
            const double t = (u - contour[i - 1].first) / (contour[i].first - contour[i - 1].first);
            // Pitch and formant moves sound even on a log scale.
            return expGlide(contour[i - 1].second, contour[i].second, smoothStep(t));
        }
    return contour.back().second;
}

// One voiced utterance: a pitch contour, a vowel path and a loudness shape.
struct Utterance
{
    VoiceType voice = VoiceType::Male;
    double seconds = 0.8;
    Contour pitch;            // Hz
    // One letter per stop on the path; repeating a letter holds it. "aaao" stays on a for two
    // thirds of the utterance and then moves to o. It needs at least one letter, since speak()
    // indexes into it.
    std::string vowels = "a"; // spread evenly over the utterance
    double tract = 1.0;       // formant scale (> 1 smaller head)
    double bandwidth = 1.3;   // formant widening
    // Seconds of linear rise. speak() divides by attack and release, so both must stay above zero.
    double attack = 0.03;
    double release = 0.25;
    double jitter = 0.01, shimmer = 0.06, breath = 0.1, roughness = 0.15;
    // Share of each glottal cycle in which the folds are open, passed to the source as it is.
    double openQuotient = 0.5;
    double vibratoHz = 0.0, vibratoDepth = 0.0; // depth as a fraction of the pitch
    double tremble = 0.0;     // growing wobble of a failing voice, fraction of the pitch
    double drive = 1.0;       // saturation after the tract: harsher when larger
};

// Sample by sample, the source sounds at the contour's pitch, the tract colours it, the envelope
// shapes it and tanh saturates it. Two draws on rng seed the source and the wobble noise, in that
// order; adding, dropping or swapping draws changes this sound and whatever is rendered after it
// from the same generator.
Clip speak(Rng& rng, const Utterance& u)
{
    GlottalSource source(rng.next());
    source.setJitter(u.jitter);
    source.setShimmer(u.shimmer);
    source.setBreath(u.breath);
    source.setRoughness(u.roughness);
    source.setOpenQuotient(u.openQuotient);
    Noise noise(rng.next());
    OnePole wobble(9.0);
    FormantFilter tract;
    const size_t frames = framesOf(u.seconds);
    // The loop leaves the last 50 ms unwritten, so a 0.9 s utterance gives a 0.95 s clip. Callers
    // that place sounds relative to the clip's end have to count this in.
    Clip clip(1, frames + framesOf(0.05));
    float* s = clip.channel(0);
    const int vowelCount = int(u.vowels.size());
    double vibratoPhase = 0.0;
    // Scales full input back to full output after the tanh: with drive 2, tanh(2) is 0.964 and
    // norm 1.037. Drive must not be zero.
    const double norm = 1.0 / std::tanh(u.drive);
    for (size_t i = 0; i < frames; ++i)
    {
        const double t = secondsOf(i);
        const double progress = double(i) / double(frames);
        // Formants move slowly enough to be refreshed every 32 samples instead of at each one.
        // Sample 0 qualifies, so the tract is set before it processes anything.
        if (i % 32 == 0)
        {
            // Where along the vowel path: piecewise blends between neighbouring vowels.
            const double at = progress * (vowelCount - 1);
            // With "aaao" and progress 0.5, at is 1.5: the blend is halfway from letter 1 to
            // letter 2. A single letter gives at = 0, and the clamp on nextIndex blends it with
            // itself.
            const int index = std::min(vowelCount - 1, int(at));
            const int nextIndex = std::min(vowelCount - 1, index + 1);
            const Formants a = Formants::vowel(u.vowels[size_t(index)], u.voice);
            const Formants b = Formants::vowel(u.vowels[size_t(nextIndex)], u.voice);
            tract.set(Formants::blend(a, b, smoothStep(at - index)).scaled(u.tract), u.bandwidth);
        }
        // Phase is accumulated in cycles, and the sine below turns it into radians.
        vibratoPhase += u.vibratoHz / kSampleRate;
        double hz = contourAt(u.pitch, progress);
        hz *= 1.0 + u.vibratoDepth * std::sin(kTwoPi * vibratoPhase);
        // The squared progress keeps the start steady: halfway through, the wobble has a quarter
        // of its final depth.
        hz *= 1.0 + u.tremble * progress * progress * wobble.process(noise.white() * 6.0);
        // The release counts back from the end of the utterance and reaches zero there. With
        // release 0.25 and 0.125 s left, the gain is 0.5 to the power 1.5, about 0.35.
        const double envelope =
            std::min(1.0, t / u.attack) * std::pow(clamp01((u.seconds - t) / u.release), 1.5);
        // The envelope comes before the saturation, so loud stretches distort more and the fading
        // end turns cleaner.
        const double y = tract.process(source.next(hz)) * envelope;
        s[i] = float(std::tanh(u.drive * y) * norm);
    }
    return clip;
}

// Breath at the end of a cry, through a softened 'h'.
Clip exhale(Rng& rng, double seconds, double hz)
{
    Envelope e(0.0);
    // The fall takes what the 50 ms rise leaves, so seconds must exceed 0.05.
    e.to(1.0, 0.05).to(0.0, seconds - 0.05, 3.0);
    return Kit::noiseBurst(rng, e, FilterType::BandPass, hz, 0.9);
}

// The clip is lengthened before the reverb runs, giving the echoes half a second to die away in.
// What stays near silent is cut later by finishOneShot().
Clip withRoom(Clip clip, double wet)
{
    clip.resize(clip.frames() + framesOf(0.5));
    ReverbSettings room;
    room.roomSize = 0.35;
    room.damping = 0.6;
    room.wet = wet;
    Reverb(room).apply(clip);
    return clip;
}

// Shared settings come first, then those of the voice, then those of the take, so a later
// assignment wins. Takes run from 1 to 4, with 4 landing in default.
Clip deathCry(Rng& rng, bool male, int take)
{
    Utterance u;
    u.voice = male ? VoiceType::Male : VoiceType::Female;
    u.vibratoHz = 6.5;
    u.vibratoDepth = 0.015;
    u.tremble = 0.09;
    u.drive = 2.0;
    Clip clip;
    if (male)
    {
        switch (take)
        {
        case 1: // "Aaargh", rising then falling away
            u.seconds = 0.9;
            u.pitch = {{0.0, 150}, {0.18, 215}, {0.6, 175}, {1.0, 105}};
            u.vowels = "aaao";
            u.roughness = 0.3;
            break;
        case 2: // a short "ugh!"
            u.seconds = 0.42;
            u.pitch = {{0.0, 135}, {0.3, 165}, {1.0, 95}};
            u.vowels = "ooa";
            u.roughness = 0.4;
            u.breath = 0.18;
            u.release = 0.2;
            break;
        case 3: // "waaah", long and falling
            u.seconds = 0.85;
            u.pitch = {{0.0, 170}, {0.25, 235}, {0.7, 190}, {1.0, 130}};
            u.vowels = "uaao";
            u.roughness = 0.2;
            break;
        default: // two gasps, "ah-ah"
        {
            u.seconds = 0.34;
            u.pitch = {{0.0, 160}, {0.3, 200}, {1.0, 150}};
            u.vowels = "ea";
            u.roughness = 0.3;
            u.release = 0.12;
            clip = speak(rng, u);
            Utterance second = u;
            second.seconds = 0.5;
            second.pitch = {{0.0, 175}, {0.2, 190}, {1.0, 100}};
            second.vowels = "aao";
            const Clip tail = speak(rng, second);
            // The first gasp's clip lasts 0.34 + 0.05 = 0.39 s, so starting at 0.4 s keeps the two
            // apart.
            const size_t at = framesOf(0.4);
            clip.resize(at + tail.frames());
            clip.mix(tail, long(at));
            break;
        }
        }
    }
    else
    {
        u.openQuotient = 0.55;
        u.breath = 0.14;
        u.roughness = 0.12;
        u.bandwidth = 1.5;
        switch (take)
        {
        case 1: // a scream "aaah!"
            u.seconds = 0.9;
            u.pitch = {{0.0, 380}, {0.15, 540}, {0.65, 470}, {1.0, 300}};
            u.vowels = "aaae";
            break;
        case 2: // shrill "eek"
            u.seconds = 0.5;
            u.pitch = {{0.0, 500}, {0.25, 640}, {1.0, 430}};
            u.vowels = "iie";
            u.release = 0.18;
            break;
        case 3: // "oh-oh", dropping
            u.seconds = 0.8;
            u.pitch = {{0.0, 300}, {0.3, 390}, {0.55, 330}, {1.0, 230}};
            u.vowels = "oaao";
            break;
        default: // "aah... uh", trailing into breath
            u.seconds = 0.85;
            u.pitch = {{0.0, 360}, {0.2, 470}, {0.7, 320}, {1.0, 210}};
            u.vowels = "aaou";
            u.tremble = 0.1;
            break;
        }
    }
    // Only the two-gasp take has filled the clip by now; the others have just described their
    // utterance.
    if (clip.frames() == 0)
        clip = speak(rng, u);
    // An intake before and a gasp of breath after.
    const double end = clip.seconds() - 0.1;
    // The end must be measured before this resize. In a 0.95 s clip the breath starts at 0.85 s,
    // under the last of the voice, and its 0.3 s finish at 1.15 s, inside the new length of 1.3 s.
    clip.resize(clip.frames() + framesOf(0.35));
    clip.mix(exhale(rng, 0.3, male ? 1400.0 : 2000.0), long(framesOf(end)), 0.05);
    return withRoom(clip, 0.12);
}

Clip kittenMew(Rng& rng)
{
    Utterance u;
    u.voice = VoiceType::Female;
    u.seconds = 0.55;
    u.pitch = {{0.0, 720}, {0.3, 980}, {0.7, 850}, {1.0, 600}};
    u.vowels = "iaau";
    // Formants 1.6 times higher suit the tiny head; pitch alone would sound like a person singing
    // high.
    u.tract = 1.6;
    u.bandwidth = 1.6;
    u.attack = 0.05;
    u.release = 0.2;
    u.jitter = 0.006;
    u.shimmer = 0.04;
    u.breath = 0.12;
    u.roughness = 0.0;
    u.openQuotient = 0.7;
    u.vibratoHz = 7.0;
    u.vibratoDepth = 0.015;
    u.drive = 1.2;
    return withRoom(speak(rng, u), 0.08);
}

// One caw: a harsh, noisy tone with a high tract, abrupt onset and a rattle.
Clip caw(Rng& rng, double seconds, double hz, double harshness, double fall = 0.85)
{
    Utterance u;
    u.voice = VoiceType::Male;
    u.seconds = seconds;
    u.pitch = {{0.0, hz * 0.92}, {0.2, hz}, {1.0, hz * fall}};
    u.vowels = "aao";
    u.tract = 1.65;
    u.bandwidth = 2.6;
    u.attack = 0.012;
    u.release = 0.09;
    // Harshness runs from 0.15 to 1 in the calls below and raises noise, irregularity and
    // saturation together: at 1, jitter is 0.06 and drive 4.5.
    u.jitter = 0.03 + 0.03 * harshness;
    u.shimmer = 0.2 + 0.2 * harshness;
    u.breath = 0.35 + 0.25 * harshness;
    u.roughness = 0.4 + 0.3 * harshness;
    u.openQuotient = 0.4;
    u.drive = 2.5 + 2.0 * harshness;
    Clip clip = speak(rng, u);
    // The rattle of the syrinx: fast irregular amplitude flutter.
    Noise noise(rng.next());
    OnePole flutter(70.0);
    float* s = clip.channel(0);
    for (size_t i = 0; i < clip.frames(); ++i)
        s[i] = float(s[i] * (0.75 + 0.5 * flutter.process(noise.white() * 3.0)));
    Kit::filter(clip, FilterType::HighPass, 450.0, 0.7);
    Kit::filter(clip, FilterType::Peak, 1500.0, 1.2, 5.0);
    return clip;
}

// The calls below fill this by position, so the field order matters. Times are in seconds from the
// start of the call.
struct CawPlan
{
    double at, seconds, hz, harshness, gain;
};

Clip caws(Rng& rng, const std::vector<CawPlan>& plan, double wet)
{
    // The last entry sets the length, so the plan must not be empty and its last caw must end
    // last. A caw at 0.38 s lasting 0.25 s gives 0.73 s; the spare 0.1 s covers speak()'s 50 ms
    // tail.
    Clip clip(1, framesOf(plan.back().at + plan.back().seconds + 0.1));
    // Each caw is detuned by up to 3 percent, so 560 Hz lands between about 543 and 577.
    for (const CawPlan& p : plan)
        clip.mix(caw(rng, p.seconds, p.hz * rng.range(0.97, 1.03), p.harshness), long(framesOf(p.at)), p.gain);
    return withRoom(clip, wet);
}

Clip crowCall(Rng& rng, int number)
{
    switch (number)
    {
    case 1: return caws(rng, {{0.0, 0.32, 560, 0.5, 1.0}}, 0.2);
    case 2: return caws(rng, {{0.0, 0.27, 580, 0.5, 1.0}, {0.38, 0.25, 550, 0.5, 0.85}}, 0.2);
    case 3: return caws(rng, {{0.0, 0.42, 520, 0.55, 1.0}}, 0.22);
    case 4: return caws(rng, {{0.0, 0.24, 620, 0.6, 1.0}, {0.33, 0.3, 600, 0.6, 0.9}}, 0.2);
    case 5: // a calm, low "krruk" and a softer answer
        return caws(rng, {{0.0, 0.24, 390, 0.2, 1.0}, {0.34, 0.18, 360, 0.15, 0.6}}, 0.15);
    case 6: // agitated: three quick harsh caws
        return caws(rng, {{0.0, 0.2, 660, 0.9, 1.0}, {0.25, 0.19, 690, 0.9, 0.95}, {0.5, 0.22, 640, 1.0, 1.0}}, 0.18);
    default: // agitated: four, rising in alarm
        return caws(rng,
                    {{0.0, 0.16, 640, 0.9, 0.9},
                     {0.2, 0.16, 680, 0.95, 0.95},
                     {0.4, 0.17, 720, 1.0, 1.0},
                     {0.61, 0.2, 700, 1.0, 1.0}},
                    0.18);
    }
}

// One downstroke of a wing: a soft whump of air with a feathery edge.
Clip wingBeat(Rng& rng, double gain)
{
    Clip beat = Kit::noiseBurst(rng, Envelope(0.0).to(1.0, 0.015, 2.0).to(0.0, 0.06, 4.0), FilterType::BandPass,
                                Kit::logRange(rng, 550.0, 850.0), 0.8);
    // The bright edge enters 5 ms after the body at a quarter of its level.
    beat.mix(Kit::noiseBurst(rng, Envelope(0.0).to(1.0, 0.01).to(0.0, 0.03, 4.0), FilterType::HighPass, 3000.0, 0.7),
             long(framesOf(0.005)), 0.25);
    beat.scale(gain);
    return beat;
}

Clip crowFlaps(Rng& rng)
{
    // Gains fall 1, 0.8, 0.64, 0.51. The fourth beat starts by 0.39 s at the latest and lasts
    // 0.075 s, so 0.6 s holds them all.
    Clip clip(1, framesOf(0.6));
    double at = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        clip.mix(wingBeat(rng, std::pow(0.8, i)), long(framesOf(at)));
        at += rng.range(0.1, 0.13);
    }
    return clip;
}

// Feathers bursting out in a soft fluttering poof, and a squawk of surprise.
Clip crowBurst(Rng& rng)
{
    Clip clip(1, framesOf(0.9));
    Noise noise(rng.next());
    Biquad soft(FilterType::LowPass, 2200.0, 0.7);
    OnePole flutter(35.0);
    // The filters and noise are captured by reference, so their state carries from sample to
    // sample. The flutter factor does not drop below 0.6, which keeps the poof from breaking into
    // separate puffs.
    clip.mix(Kit::generate(0.45, [&](double t) {
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t / 0.11);
        return soft.process(noise.white()) * envelope * (0.6 + 0.8 * std::fabs(flutter.process(noise.white() * 4.0)));
    }));
    for (int i = 0; i < 3; ++i)
        clip.mix(wingBeat(rng, 0.5 * std::pow(0.7, i)), long(framesOf(0.05 + 0.08 * i)));
    clip.mix(caw(rng, 0.22, 720, 1.0, 0.75), long(framesOf(0.04)), 0.8);
    return withRoom(clip, 0.15);
}

} // namespace

// Each name must equal a bundle file's name without its extension: bakeGroup() matches on it and
// reports a mismatch from either side.
std::vector<SoundRecipe> voiceRecipes()
{
    std::vector<SoundRecipe> recipes;
    for (int take = 1; take <= 4; ++take)
    {
        // take is captured by value because the recipe runs long after this loop has ended.
        recipes.push_back({"char_deathMale" + std::to_string(take), 0.9, [take](Rng& rng) { return deathCry(rng, true, take); }});
        recipes.push_back({"char_deathFemale" + std::to_string(take), 0.9, [take](Rng& rng) { return deathCry(rng, false, take); }});
    }
    for (int number = 1; number <= 7; ++number)
        recipes.push_back({"crow_call0" + std::to_string(number), 0.85, [number](Rng& rng) { return crowCall(rng, number); }});
    recipes.push_back({"crow_flaps", 0.8, crowFlaps});
    recipes.push_back({"crow_burst", 0.85, crowBurst});
    recipes.push_back({"launchsound2", 0.85, kittenMew});
    return recipes;
}

} // namespace Bake::Synth
