// Potions, the black hole, the moonstone and the crow egg.
#include "sounds/Kit.h"
#include "sounds/LoopSeam.h"
#include "sounds/Noise.h"
#include "sounds/Oscillator.h"
#include "sounds/Reverb.h"
#include "sounds/SoundRecipe.h"

#include <cmath>

namespace Bake::Synth
{

namespace
{

// Builds magic and breaking sounds by layering filtered noise, gliding tones and struck modes.
// magicRecipes hands out a table that pairs each name with a function; that function draws its
// variation from the Rng it is given and returns a finished Clip. One-shots are mixed dry, and
// except for fizzle and eggShatter they go through withReverb as their last step. The loops
// (vortex, rumble, attraction) skip it, since an added tail would change their length. Their
// modulation runs in whole cycles per loop, and their noise is rendered kSeamFade seconds too long
// so that LoopSeam::crossfade has material to blend.
constexpr double kSeamFade = 0.3; // seconds of crossfade at a loop's seam

Clip withReverb(Clip clip, double roomSize, double wet, double tail)
{
    // The clip must grow before the reverb runs, or the echoes of its last moments would have no
    // frames to ring in. The tail is in seconds.
    clip.resize(clip.frames() + framesOf(tail));
    ReverbSettings settings;
    settings.roomSize = roomSize;
    settings.damping = 0.4;
    settings.wet = wet;
    Reverb(settings).apply(clip);
    return clip;
}

Clip fizzle(Rng& rng)
{
    const double seconds = 0.9;
    Noise noise(rng.next());
    Biquad band(FilterType::BandPass, 6000.0, 0.7);
    // Smoothed noise, rectified and squared below, becomes a random gain: mostly low with sudden
    // peaks, so the hiss sputters over a steady floor of 0.3.
    OnePole fizz(60.0);
    Clip clip = Kit::generate(seconds, [&](double t) {
        const double bubbling = std::pow(std::fabs(fizz.process(noise.white() * 3.0)), 2.0);
        return band.process(noise.white()) * std::min(1.0, t / 0.02) * std::exp(-t / 0.3) * (0.3 + bubbling);
    });
    // Tiny bubbles bursting: short rising chirps.
    for (int i = 0; i < 26; ++i)
    {
        // The power above 1 crowds the bubbles toward the start: a draw of 0.5 gives 0.6 * 0.406 =
        // 0.24 s, not 0.3 s. The latest one ends by 0.6 + 3 * 0.02 = 0.66 s, inside the 0.9 s
        // clip.
        const double at = 0.6 * std::pow(rng.uniform(), 1.3);
        const double hz = Kit::logRange(rng, 2500.0, 6500.0);
        const double life = rng.range(0.008, 0.02);
        Oscillator bubble;
        clip.mix(Kit::generate(life * 3.0, [&](double t) {
                     // The pitch climbs by 60% of hz per lifetime, reaching 2.8 times hz after the
                     // three lifetimes rendered, when the level is down to e^-3, about 5%.
                     return bubble.next(hz * (1.0 + 0.6 * t / life)) * std::exp(-t / life);
                 }),
                 long(framesOf(at)), rng.range(0.05, 0.2) * std::exp(-at / 0.4));
    }
    return clip;
}

// Shards of glass: two or three bright partials each, short and scattered.
Clip shard(Rng& rng, double lowHz, double highHz)
{
    ModalBank piece;
    const double hz = Kit::logRange(rng, lowHz, highHz);
    piece.add(hz, rng.range(0.05, 0.3), 1.0);
    piece.add(hz * rng.range(1.6, 2.9), rng.range(0.03, 0.15), 0.5);
    // With highHz at 8000 this partial can reach 33600 Hz. ModalBank::add drops modes above 0.45
    // of the sample rate, so the highest shards ring with fewer partials.
    piece.add(hz * rng.range(3.1, 4.2), rng.range(0.02, 0.08), 0.25);
    return Kit::ring(piece, Kit::mallet(rng, 0.00015, 0.6), 0.35);
}

Clip glassBreak(Rng& rng, double seconds, int shards, double lowHz, double highHz)
{
    // The extra 0.4 s leaves room for the last shard: for seconds = 0.75 it lands by 0.70 s and
    // rings 0.35 s, ending by 1.05 s of 1.15 s.
    Clip clip(1, framesOf(seconds + 0.4));
    clip.mix(Kit::noiseBurst(rng, Envelope::percussive(0.0002, 0.008, 3.0), FilterType::HighPass, 2000.0, 0.7), 0, 1.0);
    clip.mix(Kit::noiseBurst(rng, Envelope::percussive(0.001, 0.03), FilterType::BandPass, 900.0, 1.2), 0, 0.5);
    // The first third uses integer division: 34 shards give 11 within the first 40 ms, and the
    // other 23 are spread from 0.05 to 0.70 s, denser early on.
    for (int i = 0; i < shards; ++i)
    {
        // A dense first break, then pieces landing and tinkling.
        const double at = i < shards / 3 ? rng.range(0.0, 0.04) : 0.05 + (seconds - 0.1) * std::pow(rng.uniform(), 1.7);
        clip.mix(shard(rng, lowHz, highHz), long(framesOf(at)), rng.range(0.2, 0.6) * std::exp(-at / (0.45 * seconds)));
    }
    clip.mix(Kit::noiseBurst(rng, Envelope(0.0).to(1.0, 0.002).to(0.0, 0.12, 4.0), FilterType::HighPass, 3500.0, 0.7), 0,
             0.3);
    return clip;
}

Clip shatter(Rng& rng)
{
    return withReverb(glassBreak(rng, 0.75, 34, 2500.0, 8000.0), 0.4, 0.12, 0.3);
}

// Detuned voices gliding upward with a flutter, sparkles thickening over them.
Clip spellAppearance(Rng& rng)
{
    const double seconds = 2.2;
    Clip clip(1, framesOf(seconds));
    const double ratios[] = {1.0, 1.414, 1.5, 2.12, 3.0};
    for (int v = 0; v < 5; ++v)
    {
        // Random starting phases keep the five voices from lining up at the first frame.
        Oscillator tone(Wave::Sine, rng.uniform()), modulator(Wave::Sine, rng.uniform());
        const double base = 210.0 * ratios[v] * rng.range(0.99, 1.01);
        const double flutter = rng.range(4.5, 7.0);
        clip.mix(Kit::generate(seconds, [&](double t) {
                     const double u = t / seconds;
                     const double hz = base * expGlide(1.0, 4.0, std::pow(u, 1.3));
                     const double vibrato = 1.0 + 0.012 * std::sin(kTwoPi * flutter * t);
                     // Fades in over the first 35% (0.77 s), then falls to zero at the end. A
                     // fractional power of a negative number is NaN, so the divisor of t must stay
                     // the length given to Kit::generate.
                     const double envelope = smoothStep(u / 0.35) * std::pow(1.0 - u, 0.8);
                     // Frequency modulation: the modulator runs at 1.5 times the pitch and swings
                     // it by 0.8 * 0.3 = 24%, which adds weak sidebands around the plain sine.
                     return tone.next(hz * vibrato + 0.8 * hz * modulator.next(hz * 1.5) * 0.3) * envelope;
                 }),
                 0, 0.22);
    }
    clip.mix(Kit::sparkle(rng, seconds - 0.3, 3000.0, 9000.0, [&](double t) { return 10.0 + 40.0 * t / seconds; },
                          [&](double t) { return 0.1 * std::sin(kPi * t / (seconds - 0.3)); }));
    // A whispering breath sweeping up underneath.
    Noise noise(rng.next());
    Biquad whisper(FilterType::BandPass, 800.0, 4.0);
    // Counts frames across calls, so it must live outside the lambda. The filter is retuned once
    // in 32 frames, which follows the slow sweep without working out coefficients for each sample.
    size_t i = 0;
    clip.mix(Kit::generate(seconds, [&](double t) {
        if (i++ % 32 == 0)
            whisper.set(FilterType::BandPass, expGlide(700.0, 4000.0, t / seconds), 4.0);
        return whisper.process(noise.white()) * std::sin(kPi * t / seconds);
    }),
             0, 0.15);
    return withReverb(clip, 0.85, 0.3, 1.2);
}

Clip spark(Rng& rng)
{
    Clip clip(1, framesOf(0.35));
    clip.mix(Kit::ping(4200.0 * rng.range(0.98, 1.02), 0.14), 0, 1.0);
    // 6300 is 1.5 times 4200, a fifth above the first ping, though each of the two is shifted by
    // its own random amount of up to 2%.
    clip.mix(Kit::ping(6300.0 * rng.range(0.98, 1.02), 0.1), long(framesOf(0.035)), 0.6);
    clip.mix(Kit::ping(5200.0, 0.08), long(framesOf(0.07)), 0.3);
    return withReverb(clip, 0.5, 0.15, 0.2);
}

Clip expand(Rng& rng)
{
    const double seconds = 2.8;
    Clip clip(1, framesOf(seconds));
    Noise noise(rng.next());
    Biquad band(FilterType::BandPass, 300.0, 1.2);
    size_t i = 0;
    // Whoosh: a swelling band of air sweeping up.
    clip.mix(Kit::generate(0.7, [&](double t) {
        const double u = t / 0.7;
        if (i++ % 32 == 0)
            band.set(FilterType::BandPass, expGlide(250.0, 3200.0, u), 1.2);
        // This shape peaks at u = 0.75, about 0.53 s in, so the whoosh is near its loudest as the
        // deep swell enters at 0.45 s.
        return band.process(noise.white()) * std::pow(u, 1.5) * std::pow(1.0 - u, 0.5) * 1.6;
    }));
    // The deep swell: a sub tone and its low partials, slow to rise and slower to go.
    Oscillator sub, second, third;
    Biquad rumble(FilterType::LowPass, 120.0, 0.8);
    clip.mix(Kit::generate(seconds - 0.45, [&](double t) {
                 const double hz = expGlide(56.0, 38.0, t / 1.6);
                 // The constant 2.35 is this layer's length, seconds - 0.45. It brings the level
                 // to zero over the last 0.4 s, so it has to change together with seconds.
                 const double envelope = smoothStep(t / 0.3) * std::exp(-t / 0.9) * clamp01((2.35 - t) / 0.4);
                 return (sub.next(hz) + 0.35 * second.next(2.0 * hz) + 0.12 * third.next(3.0 * hz) +
                         1.5 * rumble.process(noise.brown())) *
                        envelope;
             }),
             long(framesOf(0.45)), 0.9);
    return withReverb(clip, 0.8, 0.2, 1.0);
}

// Swirling wind: resonant bands circling up and down on periods that fit the loop.
Clip vortex(Rng& rng)
{
    const double seconds = 4.0;
    Noise noise(rng.next());
    Biquad swirlA, swirlB;
    Biquad low(FilterType::LowPass, 300.0, 0.7);
    // Kit::loopHz fits a rate to whole cycles in the loop: here 2, 3 and 1 cycles in 4 s. The
    // surplus after 4 s therefore has the same sweep position and level as the opening it is
    // blended with.
    const double turnA = Kit::loopHz(0.5, seconds), turnB = Kit::loopHz(0.75, seconds), gust = Kit::loopHz(0.25, seconds);
    size_t i = 0;
    Clip bed = Kit::generate(seconds + kSeamFade, [&](double t) {
        const double a = 0.5 + 0.5 * std::sin(kTwoPi * turnA * t);
        const double b = 0.5 + 0.5 * std::sin(kTwoPi * turnB * t + 1.3);
        if (i++ % 32 == 0)
        {
            swirlA.set(FilterType::BandPass, expGlide(320.0, 1500.0, a), 3.5);
            swirlB.set(FilterType::BandPass, expGlide(500.0, 2300.0, b), 5.0);
        }
        // Both swirling bands filter the same pink sample, so they sound like two colours of one
        // wind; the low layer draws its own brown noise.
        const double w = noise.pink();
        const double level = 0.75 + 0.25 * std::sin(kTwoPi * gust * t);
        return (swirlA.process(w) * (0.6 + 0.4 * a) + swirlB.process(w) * 0.6 * b + 0.5 * low.process(noise.brown())) *
               level;
    });
    LoopSeam::crossfade(bed, framesOf(seconds), framesOf(kSeamFade));
    return bed;
}

Clip rumble(Rng& rng)
{
    const double seconds = 3.0;
    Noise noise(rng.next());
    Biquad low(FilterType::LowPass, 110.0, 0.9);
    Biquad sub(FilterType::LowPass, 55.0, 1.2);
    // 0.33 Hz would make 0.99 cycles in 3 s, so it becomes one full cycle, 1/3 Hz. The quick rate
    // already fits with three.
    const double slow = Kit::loopHz(0.33, seconds), quick = Kit::loopHz(1.0, seconds);
    Oscillator drone(Wave::Sine);
    const double droneHz = Kit::loopHz(38.0, seconds);
    Clip bed = Kit::generate(seconds + kSeamFade, [&](double t) {
        const double b = noise.brown();
        const double level = 0.8 + 0.12 * std::sin(kTwoPi * slow * t) + 0.08 * std::sin(kTwoPi * quick * t);
        // tanh rounds off the peaks of the brown noise and keeps them within 1. The level factor
        // never exceeds 0.8 + 0.12 + 0.08 = 1, so the bound still holds.
        return std::tanh(0.5 * (low.process(b) * 1.4 + sub.process(b) * 1.2)) * level;
    });
    LoopSeam::crossfade(bed, framesOf(seconds), framesOf(kSeamFade));
    // The tone is periodic in the loop already; it goes on after the seam is made.
    float* s = bed.channel(0);
    for (size_t k = 0; k < bed.frames(); ++k)
        s[k] = float(s[k] + 0.12 * drone.next(droneHz) * (1.0 + 0.3 * std::sin(kTwoPi * slow * secondsOf(k))));
    return bed;
}

Clip thunder(Rng& rng)
{
    const double seconds = 2.4;
    Clip clip(1, framesOf(seconds));
    Noise noise(rng.next());
    // The crack: a few ragged snaps, then the clap.
    for (int k = 0; k < 5; ++k)
    {
        Clip snap = Kit::noiseBurst(rng, Envelope::percussive(0.0003, rng.range(0.005, 0.02), 3.0), FilterType::HighPass,
                                    800.0, 0.7);
        clip.mix(snap, long(framesOf(rng.range(0.0, 0.07))), rng.range(0.4, 0.9));
    }
    Biquad clap(FilterType::LowPass, 6000.0, 0.7);
    size_t i = 0;
    clip.mix(Kit::generate(0.8, [&](double t) {
                 // The clap darkens as it dies: when the cutoff's 0.35 s glide ends, the envelope
                 // is down to e^-2.5, about 8%.
                 if (i++ % 32 == 0)
                     clap.set(FilterType::LowPass, expGlide(6000.0, 350.0, t / 0.35), 0.7);
                 return clap.process(noise.white()) * std::min(1.0, t / 0.004) * std::exp(-t / 0.14);
             }),
             long(framesOf(0.04)), 1.2);
    // The roll: swells of low rumble, each weaker.
    Biquad roll(FilterType::LowPass, 220.0, 0.8);
    const double swells[] = {0.25, 0.65, 1.1, 1.55};
    clip.mix(Kit::generate(seconds, [&](double t) {
        double envelope = 0.0;
        for (int k = 0; k < 4; ++k)
        {
            // Each swell is a bell curve around its centre, wider and weaker than the last: widths
            // run from 0.18 to 0.42 s and weights from 1 to 0.65^3 = 0.27.
            const double d = (t - swells[k]) / (0.18 + 0.08 * k);
            envelope += std::pow(0.65, k) * std::exp(-d * d);
        }
        // A decaying floor fills the gap before the first swell. At t = 0.25 the envelope is about
        // 1 + 0.06 from the second swell + 0.22 from this term = 1.28.
        envelope += 0.3 * std::exp(-t / 0.8);
        return roll.process(noise.brown() * 2.0) * envelope * clamp01((seconds - t) / 0.6);
    }),
             0, 1.3);
    Oscillator boom;
    clip.mix(Kit::generate(1.4, [&](double t) {
        return boom.next(expGlide(48.0, 28.0, t)) * std::min(1.0, t / 0.01) * std::exp(-t / 0.5);
    }),
             long(framesOf(0.04)), 0.6);
    // Saturation follows the mixing so that crack, roll and boom are squeezed together, and
    // precedes the reverb so that the echoes are not distorted themselves.
    Kit::saturate(clip, 1.5);
    return withReverb(clip, 0.85, 0.2, 0.6);
}

// A mains-like hum whose partials all fit the loop a whole number of times: seamless by itself.
Clip attraction(Rng& rng)
{
    const double seconds = 2.0;
    Clip clip(1, framesOf(seconds));
    struct Partial
    {
        double hz, gain;
    };
    // The close pairs beat against each other: 110 and 110.5 Hz once per 2 s loop, 2200 and 2201.5
    // Hz three times. Both counts are whole, so the beating also joins up.
    const Partial partials[] = {{110.0, 1.0},  {110.5, 0.6}, {220.0, 0.3},  {330.0, 0.45}, {440.0, 0.12},
                                {550.0, 0.25}, {770.0, 0.12}, {2200.0, 0.05}, {2201.5, 0.04}, {3300.0, 0.025}};
    const double pulse = Kit::loopHz(2.0, seconds);
    float* s = clip.channel(0);
    for (const Partial& p : partials)
    {
        Oscillator tone(Wave::Sine, rng.uniform());
        const double hz = Kit::loopHz(p.hz, seconds);
        for (size_t i = 0; i < clip.frames(); ++i)
            s[i] = float(s[i] + tone.next(hz) * p.gain);
    }
    for (size_t i = 0; i < clip.frames(); ++i)
        s[i] = float(s[i] * (0.85 + 0.15 * std::sin(kTwoPi * pulse * secondsOf(i))));
    // A faint electric fizz riding on the pulse.
    Noise noise(rng.next());
    Biquad band(FilterType::BandPass, 3000.0, 2.0);
    // Unlike the partials, noise never repeats, so this layer needs its own surplus and crossfade
    // before it joins the hum.
    Clip fizz = Kit::generate(seconds + kSeamFade, [&](double t) {
        return band.process(noise.white()) * (0.5 + 0.5 * std::sin(kTwoPi * pulse * t));
    });
    LoopSeam::crossfade(fizz, clip.frames(), framesOf(kSeamFade));
    clip.mix(fizz, 0, 0.15);
    return clip;
}

Clip moonstoneFizzle(Rng& rng)
{
    const double seconds = 1.2;
    // Sparkles thin out from a rate of 35 to none while their level falls with the square of the
    // time left.
    Clip clip = Kit::sparkle(rng, seconds, 2500.0, 9000.0, [&](double t) { return 35.0 * (1.0 - t / seconds); },
                             [&](double t) { return std::pow(1.0 - t / seconds, 2.0); });
    Noise noise(rng.next());
    Biquad hiss(FilterType::BandPass, 7000.0, 0.8);
    Oscillator fall;
    clip.mix(Kit::generate(seconds, [&](double t) {
        const double u = t / seconds;
        return hiss.process(noise.white()) * 0.15 * std::pow(1.0 - u, 2.0) +
               fall.next(expGlide(1800.0, 900.0, u)) * 0.06 * (1.0 - u) * std::min(1.0, t / 0.05);
    }));
    return withReverb(clip, 0.6, 0.2, 0.5);
}

Clip eggShatter(Rng& rng)
{
    Clip clip(1, framesOf(0.5));
    // The shell cracks in a few sharp ticks, each ringing a thin shell.
    double at = 0.0;
    for (int k = 0; k < 4; ++k)
    {
        // A fresh bank for each tick gives it three new random modes, so no two cracks ring alike.
        ModalBank shell;
        for (int m = 0; m < 3; ++m)
            shell.add(Kit::logRange(rng, 1500.0, 4500.0), rng.range(0.015, 0.04), rng.range(0.4, 1.0));
        Clip tick = Kit::ring(shell, Kit::mallet(rng, 0.0002, 1.0), 0.06);
        tick.mix(Kit::grain(rng, 0.0004, Kit::logRange(rng, 3000.0, 6000.0), 1.0), 0, 1.5);
        clip.mix(tick, long(framesOf(at)), rng.range(0.5, 1.0));
        // Gaps of 6 to 18 ms put the fourth tick 18 to 54 ms after the first, close enough to hear
        // as one crunch.
        at += rng.range(0.006, 0.018);
    }
    // Crumbs of shell.
    for (int k = 0; k < 20; ++k)
    {
        // Crumbs fall between 0.03 and 0.23 s, mostly early: a draw of 0.5 lands at 0.10 s, where
        // the decay below scales its gain by about 0.43.
        const double t = 0.03 + 0.2 * std::pow(rng.uniform(), 1.5);
        clip.mix(Kit::grain(rng, rng.range(0.0003, 0.0015), Kit::logRange(rng, 2000.0, 7000.0), 1.5),
                 long(framesOf(t)), rng.range(0.1, 0.4) * std::exp(-t / 0.12));
    }
    // The soft wet inside: it gives the crack its body (and the sound the loudness of a hit).
    clip.mix(Kit::noiseBurst(rng, Envelope(0.0).to(1.0, 0.004).to(0.0, 0.16, 3.0), FilterType::LowPass, 600.0,
                             1.0),
             long(framesOf(0.01)), 1.6);
    return clip;
}

} // namespace

std::vector<SoundRecipe> magicRecipes()
{
    // Each row gives the sound's name, its level and the function that renders it. The functions
    // are visible only in this file, so a new sound must be listed here to be reached.
    return {
        {"potion_fizzle", 0.7, fizzle},
        {"potion_shatter", 0.9, shatter},
        {"Magic_Spell_Appearance2", 0.8, spellAppearance},
        {"potion_spark", 0.7, spark},
        {"potion_expand", 0.9, expand},
        {"potion_vortex_loop", 0.6, vortex},
        {"potion_rumble", 0.6, rumble},
        {"potion_thunder", 0.95, thunder},
        {"moonstone_attraction", 0.6, attraction},
        {"moonstone_fizzle", 0.8, moonstoneFizzle},
        {"egg_shatter", 0.85, eggShatter},
    };
}

} // namespace Bake::Synth
