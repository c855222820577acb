// Fire, the trebuchet, the skin launches (but the kitten), the bomb fuse and the explosions.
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

// Looping recipes render this much extra, and the crossfade folds it over the start and cuts it
// off, so the loop keeps its nominal length.
constexpr double kSeamFade = 0.25; // seconds of crossfade at a loop's seam

Clip sineThump(double startHz, double endHz, double glideSeconds, double decaySeconds, double seconds)
{
    // The oscillator lives outside the lambda so that its phase runs on while the frequency
    // changes every sample. The 2 ms ramp starts the sine from silence instead of with a click.
    Oscillator sine;
    return Kit::generate(seconds, [&](double t) {
        return sine.next(expGlide(startHz, endHz, t / glideSeconds)) * std::min(1.0, t / 0.002) *
               std::exp(-t / decaySeconds);
    });
}

// A crackle of burning wood: a bright snap, sometimes a lower pop.
Clip crackle(Rng& rng, bool pop)
{
    if (pop)
    {
        // The pop's low grain lasts 3 to 10 ms, and the half-level 1 ms grain laid over its start
        // supplies the sharp edge.
        Clip c = Kit::grain(rng, rng.range(0.003, 0.01), Kit::logRange(rng, 350.0, 1200.0), 2.5);
        c.mix(Kit::grain(rng, 0.001, Kit::logRange(rng, 2000.0, 5000.0), 1.0), 0, 0.5);
        return c;
    }
    return Kit::grain(rng, rng.range(0.0003, 0.002), Kit::logRange(rng, 1500.0, 7500.0), rng.range(0.8, 3.0));
}

// Crackles scattered over a loop, partly in little bursts; they wrap round its end.
void scatterCrackles(Rng& rng, Clip& loop, double perSecond, double popsPerSecond, double gain)
{
    // Start times are spread over the clip's current length, so the clip must already be cut to
    // its loop length when it gets here.
    const double seconds = loop.seconds();
    const int count = int(perSecond * seconds);
    for (int i = 0; i < count; ++i)
    {
        double at = rng.uniform() * seconds;
        const int burst = rng.uniform() < 0.2 ? rng.integer(2, 5) : 1;
        // Squaring favours quiet crackles: a draw of 0.5 gives a quarter of the gain, and only
        // draws near 1 come close to full level.
        const double level = gain * std::pow(rng.uniform(), 2.0);
        for (int k = 0; k < burst; ++k)
        {
            loop.mixWrapped(crackle(rng, false), long(framesOf(at)), level * rng.range(0.5, 1.0));
            // Later crackles of a burst follow 8 to 30 ms apart. This can push them past the
            // loop's end, which is why they are mixed wrapped.
            at += rng.range(0.008, 0.03);
        }
    }
    // The fraction is dropped: 3 pops per second over 3.5 s gives 10, not 10.5.
    const int pops = int(popsPerSecond * seconds);
    for (int i = 0; i < pops; ++i)
        loop.mixWrapped(crackle(rng, true), long(framesOf(rng.uniform() * seconds)), gain * rng.range(0.5, 1.2));
}

Clip fireTorch(Rng& rng)
{
    const double seconds = 3.5;
    const size_t loop = framesOf(seconds);
    Noise noise(rng.next());
    Biquad roar(FilterType::LowPass, 420.0, 0.7);
    Biquad breath(FilterType::BandPass, 950.0, 0.8);
    Biquad hiss(FilterType::HighPass, 4500.0, 0.7);
    OnePole flicker(5.0), gust(0.8);
    // Both smoothers start at mid value, so the bed does not have to swell up from zero at its
    // beginning.
    flicker.setValue(0.5);
    gust.setValue(0.5);
    Clip bed = Kit::generate(seconds + kSeamFade, [&](double) {
        // The tanh holds f between 0 and 1, so the flicker factor on the whole mix stays between
        // 0.55 and 1.0 however far the smoothed noise wanders.
        const double f = 0.5 + 0.5 * std::tanh(4.0 * flicker.process(noise.white() * 3.0));
        const double g = 0.7 + 0.6 * gust.process(noise.white() * 2.0);
        return (roar.process(noise.brown()) * 0.9 + breath.process(noise.white()) * 0.25 * f +
                hiss.process(noise.white()) * 0.04) *
               (0.55 + 0.45 * f) * g;
    });
    // Crossfade first, crackles second. In the other order, crackles in the overhang would be
    // faded along with the bed, and wrapping would use the longer, uncut length.
    LoopSeam::crossfade(bed, loop, framesOf(kSeamFade));
    scatterCrackles(rng, bed, 26.0, 3.0, 2.6);
    return bed;
}

Clip fuse(Rng& rng)
{
    const double seconds = 2.0;
    const size_t loop = framesOf(seconds);
    Noise noise(rng.next());
    Biquad high(FilterType::HighPass, 2600.0, 0.7);
    Biquad presence(FilterType::Peak, 5500.0, 1.0, 6.0);
    Biquad burn(FilterType::BandPass, 800.0, 0.9);
    OnePole sputter(45.0);
    Clip bed = Kit::generate(seconds + kSeamFade, [&](double) {
        // Sputter scales only the bright part, between 0.1 and 1.0. The low burn stays steady, so
        // the fuse never drops out completely.
        const double s = 0.55 + 0.45 * std::tanh(3.0 * sputter.process(noise.white() * 3.0));
        return presence.process(high.process(noise.white())) * s + burn.process(noise.white()) * 0.12;
    });
    // Sparks are added after the cut for the same reason as the torch's crackles: they wrap at the
    // final loop length. At 70 per second, the 2 s loop gets 140 of them.
    LoopSeam::crossfade(bed, loop, framesOf(kSeamFade));
    // Sparks spitting from the fuse.
    for (int i = 0; i < int(70 * seconds); ++i)
        bed.mixWrapped(Kit::grain(rng, rng.range(0.0002, 0.001), Kit::logRange(rng, 3000.0, 9000.0), 1.5),
                       long(framesOf(rng.uniform() * seconds)), rng.range(0.2, 0.9));
    return bed;
}

// Stick-slip friction of wood on wood: an irregular pulse train ringing the timber.
Clip creak(Rng& rng, double seconds, double lowRate, double highRate, double baseHz)
{
    // Higher modes are both weaker and shorter: the one at ratio 4.1 gets a gain of about 0.24 and
    // a decay of about 30 ms against 60 ms for the lowest.
    ModalBank timber;
    const double ratios[] = {1.0, 1.71, 2.63, 4.1, 6.2};
    for (int i = 0; i < 5; ++i)
        timber.add(baseHz * ratios[i] * rng.range(0.97, 1.03), 0.06 / std::sqrt(ratios[i]), 1.0 / ratios[i]);
    Noise noise(rng.next());
    Clip clip(1, framesOf(seconds + 0.1));
    float* s = clip.channel(0);
    double phase = 0.0;
    for (size_t i = 0; i < clip.frames(); ++i)
    {
        // Past the nominal length u stays at 1, which stops new pulses and closes the envelope.
        // The extra 0.1 s is left for the timber to ring out.
        const double u = clamp01(secondsOf(i) / seconds);
        // The rate sweeps up and eases back: the groan of a loaded joint.
        const double rate = lowRate + (highRate - lowRate) * std::sin(kPi * std::pow(u, 0.7));
        // The power of 0.7 moves the fastest point forward to about 37 % of the length. For rates
        // 35 to 140, pulses reach 140 per second there and then slow down again.
        phase += rate * (1.0 + 0.25 * noise.white()) / kSampleRate;
        double x = 0.0;
        if (phase >= 1.0 && u < 1.0)
        {
            // Subtracting 1 instead of resetting keeps the overshoot, so the pulse rate stays true
            // to the sweep.
            phase -= 1.0;
            x = 0.6 + 0.4 * noise.uniform();
        }
        const double envelope = std::sin(kPi * u);
        s[i] = float(timber.process(x * envelope) + 0.02 * noise.white() * envelope);
    }
    Kit::filter(clip, FilterType::HighPass, 180.0, 0.7);
    return clip;
}

Clip armStart(Rng& rng)
{
    const double seconds = 1.5;
    Clip clip(1, framesOf(seconds + 0.3));
    // The catch lets go: a short knock of the beam.
    ModalBank beam;
    beam.add(140.0, 0.18, 1.0);
    beam.add(310.0, 0.1, 0.6);
    beam.add(560.0, 0.06, 0.4);
    clip.mix(Kit::ring(beam, Kit::mallet(rng, 0.002, 0.4), 0.4), 0, 0.5);
    // The creaks overlap: the first runs from 0.05 s to 1.05 s including its tail, and the second,
    // higher in pitch, enters at 0.75 s.
    clip.mix(creak(rng, 0.9, 35.0, 140.0, 330.0), long(framesOf(0.05)), 0.9);
    clip.mix(creak(rng, 0.5, 60.0, 110.0, 470.0), long(framesOf(0.75)), 0.6);

    // The rope taking the strain: a tightening band of noise and fibres cracking.
    Noise noise(rng.next());
    Biquad strain(FilterType::BandPass, 600.0, 5.0);
    OnePole swell(3.0);
    size_t i = 0;
    clip.mix(Kit::generate(seconds, [&](double t) {
                 if (i++ % 32 == 0)
                     strain.set(FilterType::BandPass, expGlide(550.0, 1500.0, t / seconds), 5.0);
                 const double envelope = std::sin(kPi * clamp01(t / seconds)) * (0.7 + 0.3 * swell.process(noise.white() * 4));
                 return strain.process(noise.white()) * envelope;
             }),
             0, 0.22);
    for (int k = 0; k < 22; ++k)
    {
        // The square root crowds the cracks toward the end as the strain grows: a draw of 0.25
        // already lands at 0.75 s, so about three quarters fall in the second half.
        const double at = seconds * std::sqrt(rng.uniform());
        clip.mix(Kit::grain(rng, 0.0005, Kit::logRange(rng, 2500.0, 6000.0), 2.0), long(framesOf(at)),
                 rng.range(0.05, 0.15));
    }
    return clip;
}

Clip release(Rng& rng)
{
    const double seconds = 1.3;
    Clip clip(1, framesOf(seconds));
    // The arm and sling cutting the air: a band of noise sweeping up and down.
    Noise noise(rng.next());
    Biquad band(FilterType::BandPass, 400.0, 1.4);
    Biquad low(FilterType::LowPass, 500.0, 0.7);
    size_t i = 0;
    clip.mix(Kit::generate(0.55, [&](double t) {
        const double u = t / 0.55;
        // With the power of 0.8 the band peaks at 1950 Hz about 0.23 s in, slightly before the
        // loudness peaks at 0.275 s.
        if (i++ % 32 == 0)
            band.set(FilterType::BandPass, 350.0 + 1600.0 * std::sin(kPi * std::pow(u, 0.8)), 1.4);
        const double envelope = std::pow(std::sin(kPi * u), 2.0);
        return (band.process(noise.white()) + 0.6 * low.process(noise.white())) * envelope;
    }),
             0, 1.8);
    // The sling snapping open.
    clip.mix(Kit::noiseBurst(rng, Envelope::percussive(0.0005, 0.012), FilterType::BandPass, 2200.0, 1.5),
             long(framesOf(0.14)), 0.5);
    // The arm hits the stop beam: a heavy wooden thunk, the frame rattling after.
    const long thunk = long(framesOf(0.34));
    ModalBank beam;
    const double modes[] = {96.0, 162.0, 243.0, 388.0, 610.0};
    for (int k = 0; k < 5; ++k)
        beam.add(modes[k], 0.3 / (1.0 + 0.4 * k), 1.0 / (1.0 + 0.5 * k));
    clip.mix(Kit::ring(beam, Kit::mallet(rng, 0.003, 0.5), 0.9), thunk, 1.4);
    clip.mix(sineThump(80.0, 50.0, 0.1, 0.08, 0.5), thunk, 0.8);
    // Four rattles follow the thunk, 50 ms apart from 0.04 s on, each at 70 % of the level before:
    // 0.25, 0.175, 0.12 and 0.09.
    for (int k = 0; k < 4; ++k)
    {
        ModalBank rattle;
        rattle.add(Kit::logRange(rng, 250.0, 700.0), 0.06, 1.0);
        rattle.add(Kit::logRange(rng, 800.0, 1600.0), 0.04, 0.5);
        clip.mix(Kit::ring(rattle, Kit::mallet(rng, 0.001), 0.1), thunk + long(framesOf(0.04 + 0.05 * k)),
                 0.25 * std::pow(0.7, k));
    }
    return clip;
}

Clip dirtPlop(Rng& rng)
{
    Clip clip(1, framesOf(0.6));
    clip.mix(sineThump(120.0, 60.0, 0.08, 0.05, 0.4), 0, 1.0);
    Noise noise(rng.next());
    Biquad mud(FilterType::LowPass, 650.0, 0.9);
    clip.mix(Kit::generate(0.3, [&](double t) { return mud.process(noise.white()) * std::exp(-t / 0.05); }), 0, 0.9);
    // The wet plop: a bubble whose pitch rises as it closes.
    Oscillator bubble;
    // Most of the rise is heard early: by the time the glide ends at 60 ms, the decay has brought
    // the level down to about 18 %.
    clip.mix(Kit::generate(0.15, [&](double t) {
                 return bubble.next(expGlide(190.0, 520.0, t / 0.06)) * std::min(1.0, t / 0.002) * std::exp(-t / 0.035);
             }),
             long(framesOf(0.02)), 0.7);
    for (int i = 0; i < 7; ++i)
        clip.mix(Kit::grain(rng, rng.range(0.002, 0.006), Kit::logRange(rng, 350.0, 900.0), 1.2),
                 long(framesOf(rng.range(0.06, 0.32))), rng.range(0.1, 0.3));
    return clip;
}

// A small struck disc of metal: coins, chain links.
Clip clink(Rng& rng, double lowHz, double highHz, double decay)
{
    ModalBank disc;
    const double hz = Kit::logRange(rng, lowHz, highHz);
    const double ratios[] = {1.0, 1.53, 2.06, 2.41, 3.1};
    // The random spread in tuning, decay and gain makes each call a different disc. Higher
    // partials are shorter and weaker on average.
    for (int i = 0; i < 5; ++i)
        disc.add(hz * ratios[i] * rng.range(0.99, 1.01), decay * rng.range(0.6, 1.2) / std::sqrt(ratios[i]),
                 rng.range(0.3, 1.0) / ratios[i]);
    return Kit::ring(disc, Kit::mallet(rng, 0.0002, 0.5), decay * 1.3);
}

Clip coinJingle(Rng& rng)
{
    Clip clip(1, framesOf(1.0));
    // The bag lands first.
    clip.mix(Kit::noiseBurst(rng, Envelope::percussive(0.002, 0.05), FilterType::LowPass, 400.0, 0.7), 0, 0.4);
    for (int i = 0; i < 16; ++i)
    {
        // The power of 1.8 packs the coins together at the start: a draw of 0.5 lands at about
        // 0.14 s, so half of them fall before that.
        const double at = 0.5 * std::pow(rng.uniform(), 1.8);
        clip.mix(clink(rng, 2400.0, 4800.0, 0.35), long(framesOf(at)), rng.range(0.3, 1.0) * std::exp(-at / 0.4));
    }
    return clip;
}

Clip chainRattle(Rng& rng)
{
    Clip clip(1, framesOf(1.0));
    // The ball's own clank, then the links.
    ModalBank ball;
    for (int i = 0; i < 6; ++i)
        ball.add(Kit::logRange(rng, 500.0, 3500.0), rng.range(0.12, 0.3), rng.range(0.4, 1.0));
    clip.mix(Kit::ring(ball, Kit::mallet(rng, 0.0005, 1.0), 0.4), 0, 0.7);
    double at = 0.01;
    while (at < 0.7)
    {
        // Density falls from 1 at the start to about 0.07 at 0.7 s. It stays positive because the
        // loop ends before 0.75 s.
        const double density = 1.0 - at / 0.75;
        clip.mix(clink(rng, 1500.0, 3400.0, 0.08), long(framesOf(at)), rng.range(0.2, 0.8) * density);
        // The floor of 0.25 limits how far the gaps stretch: 8 to 40 ms at the start becomes at
        // most 32 to 160 ms. Each step moves forward by at least 8 ms, so the loop ends.
        at += rng.range(0.008, 0.04) / std::max(0.25, density);
    }
    Noise noise(rng.next());
    Biquad scrape(FilterType::BandPass, 1300.0, 2.0);
    clip.mix(Kit::generate(0.7, [&](double t) { return scrape.process(noise.white()) * std::exp(-t / 0.25); }), 0, 0.08);
    return clip;
}

Clip steamWhistle(Rng& rng)
{
    const double seconds = 0.9;
    Clip clip(1, framesOf(seconds + 0.1));
    Oscillator tone, octave, twelfth;
    Noise noise(rng.next());
    Biquad breath(FilterType::BandPass, 1250.0, 8.0);
    size_t i = 0;
    clip.mix(Kit::generate(0.62, [&](double t) {
        // After an 80 ms scoop up to pitch, a 6 Hz vibrato moves the tone by about 7.5 Hz either
        // way.
        double hz = t < 0.08 ? expGlide(900.0, 1250.0, t / 0.08) : 1250.0 * (1.0 + 0.006 * std::sin(kTwoPi * 6.0 * t));
        // As the steam runs out the pitch sags by 12 %, from about 1250 Hz to 1100 Hz at the end.
        if (t > 0.45)
            hz *= expGlide(1.0, 0.88, (t - 0.45) / 0.17);
        // The narrow breath band has to follow the tone, or the hiss would stay at the old pitch
        // during the scoop and the sag.
        if (i++ % 64 == 0)
            breath.set(FilterType::BandPass, hz, 8.0);
        // Fading starts at 0.42 s, where the clamped term drops below 1. The clamp also keeps the
        // base of the power from going negative.
        const double envelope = std::min(1.0, t / 0.04) * std::pow(clamp01((0.62 - t) / 0.2), 1.5);
        return (tone.next(hz) + 0.15 * octave.next(2 * hz) + 0.05 * twelfth.next(3 * hz) +
                0.9 * breath.process(noise.white())) *
               envelope;
    }),
             0, 0.6);
    // Steam puffs: the first with the whistle, a smaller one after.
    clip.mix(Kit::noiseBurst(rng, Envelope(0.0).to(1.0, 0.01).to(0.0, 0.4, 4.0), FilterType::HighPass, 2500.0, 0.7), 0,
             0.45);
    clip.mix(Kit::noiseBurst(rng, Envelope(0.0).to(1.0, 0.01).to(0.0, 0.25, 4.0), FilterType::HighPass, 2200.0, 0.7),
             long(framesOf(0.5)), 0.25);
    return clip;
}

// A little golden bell: hum, prime and bright upper partials.
Clip bell(Rng& rng, double hz, double decay)
{
    ModalBank b;
    const double ratios[] = {0.5, 1.0, 1.19, 1.5, 2.0, 2.74, 3.98};
    const double gains[] = {0.3, 1.0, 0.3, 0.25, 0.5, 0.2, 0.1};
    for (int i = 0; i < 7; ++i)
    {
        // The lowest partial keeps the full decay, while the one at ratio 3.98 gets a little under
        // half of it.
        b.add(hz * ratios[i], decay / std::sqrt(ratios[i] + 0.5), gains[i]);
        // A weaker twin 0.8 to 2.5 Hz above each partial makes it beat about that many times per
        // second, giving the bell its shimmer.
        b.add(hz * ratios[i] + rng.range(0.8, 2.5), decay * 0.8 / std::sqrt(ratios[i] + 0.5), gains[i] * 0.3);
    }
    return Kit::ring(b, Kit::mallet(rng, 0.0003, 0.3), decay * 1.2);
}

Clip goldenChime(Rng& rng)
{
    Clip clip(1, framesOf(1.8));
    // A rising C major chord. Each note starts 75 ms after the one before and decays faster, and
    // the top note is mixed lower than the rest.
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
    for (int i = 0; i < 4; ++i)
        clip.mix(bell(rng, notes[i], 1.2 - 0.15 * i), long(framesOf(0.075 * i)), i == 3 ? 0.5 : 0.8);
    clip.mix(Kit::sparkle(rng, 0.8, 4000.0, 9000.0, [](double t) { return 30.0 * (1.0 - t / 0.8); },
                          [](double t) { return 0.12 * (1.0 - t / 0.8); }),
             long(framesOf(0.2)));
    ReverbSettings room;
    room.roomSize = 0.6;
    room.wet = 0.2;
    Reverb(room).apply(clip);
    return clip;
}

// Explosions: a crack, a falling boom, a roaring cloud, debris raining down.
Clip bomb(Rng& rng, int take)
{
    const double seconds = 2.0;
    Clip clip(1, framesOf(seconds + 0.5));
    Noise noise(rng.next());

    Clip crack = Kit::noiseBurst(rng, Envelope::percussive(0.0003, 0.02, 3.0), FilterType::HighPass, 300.0, 0.7);
    // The crack is driven hard on its own first, which thickens it without distorting the boom and
    // roar that are mixed later.
    Kit::saturate(crack, 4.0);
    clip.mix(crack, 0, 0.9);

    Oscillator boom;
    // The glide aims at 38 % of the start: 72 Hz falls toward about 27 Hz, and 60 Hz toward about
    // 23 Hz.
    const double startHz = take == 1 ? 72.0 : 60.0;
    clip.mix(Kit::generate(1.6, [&](double t) {
                 return boom.next(expGlide(startHz, startHz * 0.38, t / 0.6)) * std::min(1.0, t / 0.004) *
                        std::exp(-t / 0.35);
             }),
             0, 1.0);

    Biquad cloud(FilterType::LowPass, 3000.0, 0.8);
    size_t i = 0;
    Clip roar = Kit::generate(seconds, [&](double t) {
        if (i++ % 32 == 0)
            cloud.set(FilterType::LowPass, expGlide(3500.0, 140.0, t / 0.9), 0.8);
        // The two decays start at a sum of 1.0: a fast part for the blast and a slow quarter for
        // the lingering cloud. The last factor brings the roar to zero over the final 0.5 s.
        return cloud.process(noise.white() * 0.6 + noise.brown()) * std::min(1.0, t / 0.003) *
               (0.75 * std::exp(-t / 0.3) + 0.25 * std::exp(-t / 1.0)) * clamp01((seconds - t) / 0.5);
    });
    clip.mix(roar, 0, 1.1);
    // Saturation binds crack, boom and roar into one blast. It has to come before the debris,
    // which would otherwise be squashed along with them.
    Kit::saturate(clip, 2.0);

    // Debris: stones and splinters landing, thinning out.
    const int pieces = take == 1 ? 38 : 50;
    for (int k = 0; k < pieces; ++k)
    {
        // Pieces land between 0.2 s and 1.7 s, more of them early: a draw of 0.5 gives about 0.69
        // s.
        const double at = 0.2 + 1.5 * std::pow(rng.uniform(), 1.6);
        ModalBank piece;
        piece.add(Kit::logRange(rng, 600.0, 3200.0), rng.range(0.03, 0.1), 1.0);
        piece.add(Kit::logRange(rng, 1500.0, 5000.0), rng.range(0.02, 0.06), 0.5);
        clip.mix(Kit::ring(piece, Kit::mallet(rng, 0.0006, 0.8), 0.12), long(framesOf(at)),
                 0.12 * rng.range(0.3, 1.0) * std::exp(-(at - 0.2) / 0.9));
    }
    Biquad dust(FilterType::BandPass, 3000.0, 0.6);
    clip.mix(Kit::generate(1.5, [&](double t) { return dust.process(noise.white()) * std::sin(kPi * t / 1.5) * 0.04; }),
             long(framesOf(0.2)));
    // Applied last so that the debris and dust get the same space as the blast. The dry layers end
    // by 2.0 s, which leaves the clip's last half second for the tail.
    ReverbSettings outdoors;
    outdoors.roomSize = 0.75;
    outdoors.damping = 0.6;
    outdoors.wet = 0.18;
    Reverb(outdoors).apply(clip);
    return clip;
}

} // namespace

std::vector<SoundRecipe> machineRecipes()
{
    // Most entries name a function that takes only the Rng. The bombs need a take number as well,
    // so small lambdas fix it.
    return {
        {"Fire_Torch_Loop1", 0.35, fireTorch},
        {"trebuchet_armStart", 0.85, armStart},
        {"trebuchet_release", 0.9, release},
        {"launchsound1", 0.85, dirtPlop},
        {"launchsound3", 0.8, coinJingle},
        {"launchsound4", 0.8, chainRattle},
        {"launchsound5", 0.8, steamWhistle},
        {"launchsound6", 0.8, goldenChime},
        {"sound_bombFuse", 0.45, fuse},
        {"bomb1", 0.95, [](Rng& rng) { return bomb(rng, 1); }},
        {"bomb2", 0.95, [](Rng& rng) { return bomb(rng, 2); }},
    };
}

} // namespace Bake::Synth
