// Impacts by material: earth, wood, stone, metal and diamond, two or three takes each.
#include "sounds/Kit.h"
#include "sounds/Noise.h"
#include "sounds/Oscillator.h"
#include "sounds/SoundRecipe.h"

#include <cmath>

namespace Bake::Synth
{

namespace
{

// A low sine whose pitch drops as it dies: the body of every heavy thud.
Clip thump(double startHz, double endHz, double glideSeconds, double decaySeconds, double seconds)
{
    Oscillator sine;
    return Kit::generate(seconds, [&](double t) {
        const double hz = expGlide(startHz, endHz, t / glideSeconds);
        const double envelope = std::min(1.0, t / 0.002) * std::exp(-t / decaySeconds);
        return sine.next(hz) * envelope;
    });
}

Clip ground(Rng& rng, int take)
{
    const double seconds = 0.55;
    Clip clip(1, framesOf(seconds));
    const double pitch = 80.0 + 12.0 * take + rng.range(-4.0, 4.0);
    clip.mix(thump(pitch, 42.0, 0.12, 0.075 + 0.01 * take, seconds));

    // Loose soil: low noise, dulled.
    Noise noise(rng.next());
    Biquad soil(FilterType::LowPass, 500.0 + 150.0 * take, 0.8);
    Biquad soil2(FilterType::LowPass, 900.0, 0.6);
    clip.mix(Kit::generate(seconds, [&](double t) {
                 const double envelope = std::min(1.0, t / 0.003) * std::exp(-t / (0.06 + 0.02 * take));
                 return soil2.process(soil.process(noise.white())) * envelope;
             }),
             0, 1.1);

    // Scattered crumbs falling back.
    const int crumbs = 8 + rng.integer(0, 6);
    for (int i = 0; i < crumbs; ++i)
    {
        const double at = 0.03 + 0.25 * std::pow(rng.uniform(), 1.5);
        clip.mix(Kit::grain(rng, rng.range(0.001, 0.004), Kit::logRange(rng, 700.0, 2200.0), 1.5),
                 long(framesOf(at)), 0.06 * std::exp(-at / 0.15));
    }
    Kit::filter(clip, FilterType::LowPass, 2400.0, 0.7);
    return clip;
}

// A hollow box of wood: a cavity mode below a handful of plank modes.
Clip wood(Rng& rng, int take)
{
    const double base = take == 1 ? 205.0 : 258.0;
    ModalBank bank;
    bank.add(base * 0.52, 0.16, 0.9);   // the air inside
    const double ratios[] = {1.0, 1.58, 2.27, 3.08, 4.41, 5.93};
    const double decays[] = {0.26, 0.18, 0.12, 0.08, 0.05, 0.035};
    const double gains[] = {1.0, 0.75, 0.5, 0.36, 0.24, 0.15};
    for (int i = 0; i < 6; ++i)
        bank.add(base * ratios[i] * rng.range(0.98, 1.02), decays[i] * rng.range(0.85, 1.15), gains[i]);
    Clip clip = Kit::ring(bank, Kit::mallet(rng, 0.0012, 0.3), 0.7);
    // The contact click on the surface.
    clip.mix(Kit::noiseBurst(rng, Envelope::percussive(0.0003, 0.006), FilterType::BandPass, 2800.0, 0.9), 0, 0.5);
    Kit::filter(clip, FilterType::LowPass, 5000.0, 0.7);
    return clip;
}

Clip stone(Rng& rng, int take)
{
    const double seconds = 0.8;
    Clip clip(1, framesOf(seconds));
    clip.mix(thump(75.0 - 8.0 * take, 48.0, 0.1, 0.09, seconds), 0, 1.0);

    // Short, bright, inharmonic: a block of stone rings only briefly.
    ModalBank bank;
    for (int i = 0; i < 6; ++i)
        bank.add(Kit::logRange(rng, 320.0, 2400.0), rng.range(0.04, 0.12), rng.range(0.3, 0.7));
    clip.mix(Kit::ring(bank, Kit::mallet(rng, 0.0015, 0.6), seconds), 0, 0.3);

    // Grit: a crunch of grains thinning out.
    const int grains = 60 + rng.integer(0, 30);
    for (int i = 0; i < grains; ++i)
    {
        const double at = 0.28 * std::pow(rng.uniform(), 2.2);
        clip.mix(Kit::grain(rng, rng.range(0.0005, 0.003), Kit::logRange(rng, 1200.0, 5500.0), 1.2),
                 long(framesOf(at)), rng.range(0.05, 0.25) * std::exp(-at / 0.08));
    }
    // A crumbly noise layer under the grains.
    Noise noise(rng.next());
    Biquad band(FilterType::BandPass, 1800.0, 0.7);
    double held = 0.0;
    clip.mix(Kit::generate(0.3, [&](double t) {
                 if (noise.uniform() < 0.02)
                     held = noise.uniform();
                 return band.process(noise.white()) * held * std::exp(-t / 0.07);
             }),
             0, 0.5);
    // Pebbles settling after the blow.
    for (int i = 0; i < 3; ++i)
    {
        ModalBank pebble;
        pebble.add(Kit::logRange(rng, 1800.0, 4200.0), 0.04, 1.0);
        pebble.add(Kit::logRange(rng, 2500.0, 6000.0), 0.03, 0.6);
        clip.mix(Kit::ring(pebble, Kit::mallet(rng, 0.0003), 0.06), long(framesOf(rng.range(0.15, 0.45))),
                 rng.range(0.04, 0.1));
    }
    return clip;
}

// Inharmonic plate and bar modes with slow beating pairs for the ring-out.
Clip metal(Rng& rng, int take)
{
    const double seconds = 2.4;
    const double base = take == 1 ? 415.0 : 298.0;
    ModalBank bank;
    const double bar[] = {1.0, 2.756, 5.404, 8.933};
    for (int i = 0; i < 4; ++i)
    {
        const double hz = base * bar[i] * rng.range(0.99, 1.01);
        const double decay = 2.3 * std::pow(bar[i], -0.55);
        const double gain = 0.9 / std::sqrt(bar[i]);
        bank.add(hz, decay, gain);
        // A twin a hair away beats slowly against it.
        bank.add(hz + rng.range(0.4, 1.6), decay * 0.9, gain * 0.6);
    }
    for (int i = 0; i < 10; ++i)
    {
        const double ratio = Kit::logRange(rng, 1.3, 22.0);
        bank.add(base * ratio, 1.8 * std::pow(ratio, -0.6) * rng.range(0.7, 1.2), rng.range(0.15, 0.5) / std::sqrt(ratio));
    }
    Clip clip = Kit::ring(bank, Kit::mallet(rng, 0.0004, 1.0), seconds);
    // The clank of the blow itself.
    clip.mix(Kit::noiseBurst(rng, Envelope::percussive(0.0002, 0.02), FilterType::BandPass, 3800.0, 1.2), 0, 0.8);
    clip.mix(thump(140.0, 90.0, 0.05, 0.03, 0.2), 0, 0.35);
    Kit::saturate(clip, 1.4);
    return clip;
}

// Crystal: few, bright, long partials, kept under 10 kHz for pitches up to 2.
Clip diamond(Rng& rng)
{
    const double base = 1850.0;
    ModalBank bank;
    const double ratios[] = {1.0, 2.41, 4.29, 5.1};
    const double decays[] = {0.9, 0.6, 0.32, 0.18};
    const double gains[] = {1.0, 0.6, 0.35, 0.15};
    for (int i = 0; i < 4; ++i)
    {
        bank.add(base * ratios[i], decays[i], gains[i]);
        bank.add(base * ratios[i] + rng.range(2.0, 5.0), decays[i] * 0.85, gains[i] * 0.45);
    }
    Clip clip = Kit::ring(bank, Kit::mallet(rng, 0.00015, 0.5), 1.1);
    clip.mix(Kit::noiseBurst(rng, Envelope::percussive(0.0001, 0.003), FilterType::HighPass, 4000.0, 0.7), 0, 0.3);
    return clip;
}

} // namespace

std::vector<SoundRecipe> impactRecipes()
{
    std::vector<SoundRecipe> recipes;
    for (int take = 1; take <= 3; ++take)
        recipes.push_back({"impact_ground" + std::to_string(take), 0.9, [take](Rng& rng) { return ground(rng, take); }});
    for (int take = 1; take <= 2; ++take)
    {
        recipes.push_back({"impact_wood" + std::to_string(take), 0.9, [take](Rng& rng) { return wood(rng, take); }});
        recipes.push_back({"impact_stone" + std::to_string(take), 0.9, [take](Rng& rng) { return stone(rng, take); }});
        recipes.push_back({"impact_metal" + std::to_string(take), 0.85, [take](Rng& rng) { return metal(rng, take); }});
    }
    recipes.push_back({"impact_diamond1", 0.8, diamond});
    return recipes;
}

} // namespace Bake::Synth
