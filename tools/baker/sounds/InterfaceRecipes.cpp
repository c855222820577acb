// Menu sounds: the page turning, the soft click of the achievement rows, equipping a skin.
#include "sounds/Kit.h"
#include "sounds/Noise.h"
#include "sounds/Reverb.h"
#include "sounds/SoundRecipe.h"

#include <cmath>

namespace Bake::Synth
{

namespace
{

Clip pageTurn(Rng& rng)
{
    const double seconds = 0.55;
    Clip clip(1, framesOf(seconds + 0.1));
    // The sheet sweeping through the air.
    Noise noise(rng.next());
    Biquad air(FilterType::BandPass, 1800.0, 0.7);
    Biquad body(FilterType::LowPass, 900.0, 0.7);
    size_t i = 0;
    clip.mix(Kit::generate(0.42, [&](double t) {
        const double u = t / 0.42;
        // The generator calls this lambda once per sample in order, so i counts samples. The band
        // moves slowly enough that new coefficients every 32 samples, about 0.7 ms at 44.1 kHz,
        // follow it.
        if (i++ % 32 == 0)
            air.set(FilterType::BandPass, 1200.0 + 1400.0 * std::sin(kPi * u), 0.7);
        return (air.process(noise.white()) + 0.5 * body.process(noise.white())) * std::pow(std::sin(kPi * u), 1.5);
    }),
             0, 0.35);
    // Parchment crinkling as it bends: dense dry crackles around the middle of the turn.
    for (int k = 0; k < 70; ++k)
    {
        const double at = 0.05 + 0.3 * (0.5 + 0.5 * std::sin(kPi * (rng.uniform() - 0.5)));
        clip.mix(Kit::grain(rng, rng.range(0.0004, 0.0025), Kit::logRange(rng, 1800.0, 6500.0), rng.range(0.7, 2.0)),
                 long(framesOf(at)), rng.range(0.05, 0.35));
    }
    // The page settling flat.
    clip.mix(Kit::noiseBurst(rng, Envelope(0.0).to(1.0, 0.004).to(0.0, 0.04, 4.0), FilterType::LowPass, 500.0, 0.8),
             long(framesOf(0.4)), 0.7);
    return clip;
}

Clip softClick(Rng& rng)
{
    // The strike is 0.6 ms wide, which puts 1 / width near 1670 Hz. Its pulse therefore drives the
    // two upper modes less than their listed gains suggest.
    ModalBank bank;
    bank.add(620.0, 0.04, 0.6);
    bank.add(1800.0, 0.03, 1.0);
    bank.add(3050.0, 0.02, 0.45);
    Clip clip = Kit::ring(bank, Kit::mallet(rng, 0.0006, 0.3), 0.09);
    Kit::filter(clip, FilterType::LowPass, 5000.0, 0.7);
    return clip;
}

// Two plates of armour knocking, then a glittering run upwards.
Clip equipSkin(Rng& rng)
{
    Clip clip(1, framesOf(1.4));
    for (int plate = 0; plate < 2; ++plate)
    {
        // A fresh bank per plate keeps the first plate's ringing out of the second. The second
        // plate sits 12 % higher, so its lowest mode is near 582 Hz instead of 520 Hz.
        ModalBank bank;
        const double modes[] = {520.0, 1230.0, 1910.0, 2840.0, 3600.0};
        for (int i = 0; i < 5; ++i)
            bank.add(modes[i] * (plate ? 1.12 : 1.0) * rng.range(0.98, 1.02), rng.range(0.25, 0.5) / (1.0 + 0.3 * i),
                     rng.range(0.5, 1.0) / (1.0 + 0.3 * i));
        Clip clank = Kit::ring(bank, Kit::mallet(rng, 0.0005, 0.8), 0.7);
        clank.mix(Kit::noiseBurst(rng, Envelope::percussive(0.0003, 0.015), FilterType::BandPass, 3500.0, 1.0), 0, 0.4);
        clip.mix(clank, long(framesOf(0.06 * plate)), plate ? 0.55 : 0.8);
    }
    // The last note starts at 0.14 + 5 * 0.055 = 0.415 s and lasts 0.385 s, so the run is over by
    // 0.8 s. The sparkle, 1.1 s long from 0.2 s, ends at 1.3 s, just inside the 1.4 s clip.
    const double run[] = {2637.0, 3136.0, 3951.0, 4699.0, 5274.0, 6272.0};
    for (int k = 0; k < 6; ++k)
        clip.mix(Kit::ping(run[k], 0.35), long(framesOf(0.14 + 0.055 * k)), 0.18);
    clip.mix(Kit::sparkle(rng, 0.7, 4500.0, 9500.0, [](double t) { return 25.0 * (1.0 - t / 0.7); },
                          [](double t) { return 0.08 * (1.0 - t / 0.7); }),
             long(framesOf(0.2)));
    // The reverb comes after all layers are mixed, so clanks, run and sparkle share one room.
    ReverbSettings room;
    room.roomSize = 0.5;
    room.wet = 0.15;
    Reverb(room).apply(clip);
    return clip;
}

} // namespace

std::vector<SoundRecipe> interfaceRecipes()
{
    // The functions are listed, not called, so building this table renders nothing.
    return {
        {"pageTurn", 0.8, pageTurn},
        {"tap_achieve_info", 0.6, softClick},
        {"equip_skin", 0.85, equipSkin},
    };
}

} // namespace Bake::Synth
