// Ambient loops behind the castles: day, night, beach, desert, burning valley and town. Beds are
// rendered past the loop and crossfaded over its start; events wrap round the seam; the room is
// applied round the loop, so every layer joins without a seam.
#include "sounds/FormantFilter.h"
#include "sounds/GlottalSource.h"
#include "sounds/Kit.h"
#include "sounds/LoopSeam.h"
#include "sounds/Noise.h"
#include "sounds/Oscillator.h"
#include "sounds/Reverb.h"
#include "sounds/SoundRecipe.h"

#include <cmath>
#include <vector>

namespace Bake::Synth
{

namespace
{

constexpr double kSeamFade = 0.5; // seconds of crossfade at the seam of a bed

// A slow random shape that repeats exactly every loopSeconds: a few sines of whole cycles.
class LoopShape
{
public:
    // Each partial is a little over half as fast as the one before and has 0.8 of its gain. For a
    // 16 second loop and 0.35 Hz they start near 0.35, 0.19, 0.11 and 0.06 Hz, are scattered by up
    // to a fifth, and are then fitted to whole cycles. Two random numbers are drawn per partial,
    // so changing their count alters what the shared generator gives afterwards.
    LoopShape(Rng& rng, double loopSeconds, double fastestHz, int partials = 4)
    {
        for (int i = 0; i < partials; ++i)
        {
            const double hz = Kit::loopHz(fastestHz * std::pow(0.55, i) * rng.range(0.8, 1.2), loopSeconds);
            m_parts.push_back({hz, rng.uniform(), std::pow(0.8, i)});
        }
    }
    // Roughly within [-1, 1].
    double at(double t) const
    {
        // At least one partial is needed, or the division below is zero by zero.
        double sum = 0.0, norm = 0.0;
        for (const Part& p : m_parts)
        {
            sum += p.gain * std::sin(kTwoPi * (p.hz * t + p.phase));
            norm += p.gain;
        }
        // The sines seldom peak together, so the mean is widened by 1.6. The result can then pass
        // 1 in size, up to 1.6, and callers that need a 0 to 1 range clamp it.
        return sum / norm * 1.6;
    }

private:
    struct Part
    {
        double hz, phase, gain;
    };
    std::vector<Part> m_parts;
};

// A bed for a 16 second loop is 16.5 seconds long. The extra half second is what closeBed fades
// over the start, so a bed made here has to go through closeBed with the same length.
Clip stereoBed(double seconds)
{
    return Clip(2, framesOf(seconds + kSeamFade));
}

void closeBed(Clip& bed, double seconds)
{
    LoopSeam::crossfade(bed, framesOf(seconds), framesOf(kSeamFade));
}

// Wind: noise through a band that opens as each gust rises; the two sides lag a little apart.
Clip wind(Rng& rng, double seconds, double lowHz, double highHz, double gustiness, double gustHz, double hiss)
{
    Clip bed = stereoBed(seconds);
    // The shape repeats after the loop length, so the overrun of the bed carries the same gusts as
    // its start and the crossfade does not change the loudness of the wind.
    const LoopShape gusts(rng, seconds, gustHz);
    for (int c = 0; c < 2; ++c)
    {
        // Each side has its own noise, which keeps the wind wide. The gusts are shared, and the
        // second side follows 0.35 seconds later. Times before zero do no harm, because the shape
        // is periodic.
        Noise noise(rng.next());
        Biquad band, air(FilterType::HighPass, 3500.0, 0.7);
        float* s = bed.channel(c);
        const double lag = c * 0.35;
        for (size_t i = 0; i < bed.frames(); ++i)
        {
            const double t = secondsOf(i);
            const double g = clamp01(0.5 + 0.5 * gusts.at(t - lag));
            // Gustiness is the share of the level that the gusts control. At 0.6 the wind falls to
            // 0.4 in a lull, has 0.55 at g = 0.5 and reaches 1 at the peak.
            const double level = (1.0 - gustiness) + gustiness * g * g;
            // The band is retuned once in 32 samples, which is often enough for slow gusts and
            // much cheaper than doing it per sample. Frame 0 is included, so the filter is set
            // before its first use.
            if (i % 32 == 0)
                band.set(FilterType::BandPass, expGlide(lowHz, highHz, g), 0.6);
            s[i] = float((band.process(noise.pink()) * 2.0 + hiss * air.process(noise.white()) * g * g) * level);
        }
    }
    closeBed(bed, seconds);
    return bed;
}

// Birds: short sine songs with fast pitch movement.
Clip birdNote(double seconds, double fromHz, double toHz, double warble, double warbleHz)
{
    // The oscillators keep their phase from sample to sample, so the pitch can move fast without
    // clicks.
    Oscillator tone, overtone;
    return Kit::generate(seconds, [&](double t) {
        const double u = t / seconds;
        const double hz = expGlide(fromHz, toHz, u) * (1.0 + warble * std::sin(kTwoPi * warbleHz * t));
        // The envelope is zero at both ends, and the power below 1 gives a quick rise and a broad
        // top. Time must stay within the note: past its end the sine turns negative and its
        // fractional power is not a number.
        const double envelope = std::pow(std::sin(kPi * u), 0.7);
        return (tone.next(hz) + 0.08 * overtone.next(2.0 * hz)) * envelope;
    });
}

Clip birdPhrase(Rng& rng, int kind)
{
    // The clip must hold the longest phrase. That is the trill: 18 notes at 17 a second end after
    // about 1.02 seconds.
    Clip clip(1, framesOf(1.6));
    double at = 0.0;
    switch (kind)
    {
    case 0: // falling chirps
    {
        const int count = rng.integer(3, 6);
        const double top = rng.range(4200.0, 5600.0);
        for (int i = 0; i < count; ++i)
        {
            clip.mix(birdNote(rng.range(0.04, 0.07), top, top * 0.6, 0.02, 90.0), long(framesOf(at)), 1.0);
            at += rng.range(0.09, 0.13);
        }
        break;
    }
    case 1: // a trill
    {
        const int count = rng.integer(10, 18);
        const double hz = rng.range(3500.0, 4800.0);
        for (int i = 0; i < count; ++i)
        {
            // The notes last 22 ms and start about 59 ms apart, so they stay separate. The gain
            // swells from 0.5 to 1 in the middle of the trill and sinks back.
            clip.mix(birdNote(0.022, hz * 1.08, hz * 0.95, 0.0, 1.0), long(framesOf(at)), 0.5 + 0.5 * std::sin(kPi * i / count));
            at += 1.0 / 17.0;
        }
        break;
    }
    case 2: // two whistled notes, "tee-oo"
    {
        const double hz = rng.range(2800.0, 3400.0);
        clip.mix(birdNote(0.16, hz, hz * 1.04, 0.004, 30.0), 0, 0.9);
        // The first note ends at 0.16 and this one runs from 0.22 to 0.42, so the repeat at 0.5,
        // made about half the time, also follows a short gap.
        clip.mix(birdNote(0.2, hz * 0.83, hz * 0.78, 0.004, 30.0), long(framesOf(0.22)), 0.9);
        if (rng.uniform() < 0.5)
            clip.mix(birdNote(0.16, hz, hz * 1.04, 0.004, 30.0), long(framesOf(0.5)), 0.8);
        break;
    }
    default: // a warbling run
    {
        const double hz = rng.range(2600.0, 3600.0);
        clip.mix(birdNote(0.6, hz, hz * rng.range(1.1, 1.35), 0.12, rng.range(18.0, 26.0)), 0, 0.8);
        break;
    }
    }
    return clip;
}

// Scatters phrases over the loop; distant ones are quieter and duller.
template <class Phrase>
void scatter(Rng& rng, Clip& loop, int count, double minGain, double maxGain, Phrase phrase)
{
    const double seconds = loop.seconds();
    for (int i = 0; i < count; ++i)
    {
        // Each phrase gets its own slot and starts somewhere in the middle 80 percent of it, so
        // they neither bunch up nor keep time. With 13 phrases in 16 seconds the first starts
        // between 0.12 and 1.11 seconds. The last may run past the end, and mixWrapped carries it
        // on at the start.
        const double at = seconds * (i + rng.range(0.1, 0.9)) / count;
        Clip sound = phrase(rng, i);
        // One number sets both loudness and dullness: 0 gives maxGain and a 12000 Hz cutoff, 1
        // gives minGain and 3000 Hz.
        const double distance = rng.uniform();
        Kit::filter(sound, FilterType::LowPass, expGlide(12000.0, 3000.0, distance), 0.7);
        loop.mixWrapped(sound, long(framesOf(at)), lerp(maxGain, minGain, distance), rng.range(-0.8, 0.8));
    }
}

// Called last in each loop, once the layers are mixed, so they share one room and their echoes
// also run round the seam.
void outdoors(Clip& loop, double roomSize, double wet)
{
    ReverbSettings settings;
    settings.roomSize = roomSize;
    settings.damping = 0.55;
    settings.wet = wet;
    settings.width = 1.0;
    Reverb(settings).applyLoop(loop);
}

Clip day(Rng& rng)
{
    const double seconds = 16.0;
    Clip loop = wind(rng, seconds, 250.0, 900.0, 0.6, 0.35, 0.05);
    // The wind is turned down before the birds are added, so the gains given to scatter are not
    // reduced with it.
    loop.scale(0.22);
    // The kinds come in turn with a random step of 0 or 1 added. The same kind can sound twice
    // running, but not three times.
    scatter(rng, loop, 13, 0.06, 0.22, [](Rng& r, int i) { return birdPhrase(r, (i + r.integer(0, 1)) % 4); });
    outdoors(loop, 0.7, 0.12);
    return loop;
}

// One cricket: a chirp of a few carrier pulses, repeated at its own steady rate.
Clip cricketChirp(double hz, int pulses)
{
    // Pulses of 13 ms start 30 ms apart. Four of them end at 0.103 seconds, well inside the clip.
    Clip clip(1, framesOf(0.2));
    for (int p = 0; p < pulses; ++p)
    {
        Oscillator tone;
        clip.mix(Kit::generate(0.013, [&](double t) { return tone.next(hz) * std::sin(kPi * t / 0.013); }),
                 long(framesOf(p * 0.03)), 1.0);
    }
    return clip;
}

// A tawny owl, far off: "hoo ... hoo-oo-oo".
Clip owl(Rng& rng)
{
    Clip clip(1, framesOf(2.2));
    auto hoot = [&](double seconds, double hz, double waver) {
        Oscillator tone, second;
        Noise noise(rng.next());
        Biquad breath(FilterType::BandPass, hz, 3.0);
        return Kit::generate(seconds, [&](double t) {
            const double u = t / seconds;
            const double f = hz * (1.0 - 0.04 * u) * (1.0 + 0.01 * std::sin(kTwoPi * 9.0 * t));
            // A waver of 0 leaves the hoot steady. At 0.5 the level dips to half 11 times a
            // second, which breaks the long last hoot into "hoo-oo-oo".
            const double envelope = std::pow(std::sin(kPi * u), 0.8) * (1.0 - waver + waver * (0.5 + 0.5 * std::cos(kTwoPi * 11.0 * t)));
            return (tone.next(f) + 0.12 * second.next(2 * f) + 0.15 * breath.process(noise.white())) * envelope;
        });
    };
    clip.mix(hoot(0.32, 420.0, 0.0), 0, 1.0);
    clip.mix(hoot(0.12, 410.0, 0.0), long(framesOf(0.9)), 0.6);
    clip.mix(hoot(0.75, 400.0, 0.5), long(framesOf(1.1)), 0.9);
    return clip;
}

Clip night(Rng& rng)
{
    const double seconds = 14.0;
    Clip loop = wind(rng, seconds, 200.0, 600.0, 0.5, 0.25, 0.02);
    loop.scale(0.16);
    // Crickets near and far, each at a rate that fits the loop exactly.
    for (int k = 0; k < 7; ++k)
    {
        // The first three crickets are near. The other four are quieter and lose their top end.
        const bool near = k < 3;
        const double hz = rng.range(4100.0, 4900.0);
        const int pulses = rng.integer(3, 4);
        // The drawn period is adjusted so that a whole number of chirps fills the loop. A draw of
        // 0.6 seconds gives 14 / 0.6 = 23.3, rounded to 23, and a period of about 0.609, so the
        // beat does not stumble at the seam.
        const double period = seconds / std::round(seconds / rng.range(0.45, 0.8));
        const double pan = rng.range(-0.9, 0.9);
        const double gain = near ? rng.range(0.1, 0.16) : rng.range(0.03, 0.06);
        Clip chirp = cricketChirp(hz, pulses);
        if (!near)
            Kit::filter(chirp, FilterType::LowPass, 5000.0, 0.7);
        const double offset = rng.uniform() * period;
        // The run covers one loop length from the cricket's own offset, and starts past the end
        // wrap round. The tiny allowance stops a rounding error from adding one more chirp on top
        // of the first.
        for (double t = offset; t < seconds + offset - 1e-9; t += period)
            loop.mixWrapped(chirp, long(framesOf(t)), gain * rng.range(0.8, 1.0), pan);
    }
    loop.mixWrapped(owl(rng), long(framesOf(seconds * 0.55)), 0.12, rng.range(-0.6, 0.6));
    outdoors(loop, 0.8, 0.18);
    return loop;
}

// One wave: the swell, the break and the long hiss of the wash running back.
Clip wave(Rng& rng, double scale)
{
    const double seconds = 7.0;
    Clip clip(2, framesOf(seconds));
    const double breakAt = rng.range(1.2, 1.8);
    for (int c = 0; c < 2; ++c)
    {
        Noise noise(rng.next());
        Biquad body;
        Biquad hiss(FilterType::HighPass, 2500.0, 0.7);
        OnePole fizz(25.0);
        float* s = clip.channel(c);
        for (size_t i = 0; i < clip.frames(); ++i)
        {
            const double t = secondsOf(i);
            const double rise = smoothStep(t / breakAt);
            const double wash = t < breakAt ? 0.0 : std::exp(-(t - breakAt) / 1.6);
            // The two halves meet at the break: the swell has risen to 1 there, and 0.35 + 0.65
            // also makes 1. The cutoff below joins in the same way, at 1800 Hz from both sides.
            // Change these numbers in pairs, or the break will click or jump.
            const double level = t < breakAt ? rise * rise : 0.35 + 0.65 * wash;
            if (i % 32 == 0)
                body.set(FilterType::LowPass, t < breakAt ? 300.0 + 1500.0 * rise * rise : 400.0 + 1400.0 * wash, 0.7);
            // Smoothed noise, folded to positive values, makes the hiss flicker like bursting
            // bubbles. It never drops below 0.6.
            const double bubbles = 0.6 + 0.8 * std::fabs(fizz.process(noise.white() * 3.0));
            // The foam arrives over a few tenths of a second, not all at once.
            const double foam = wash * smoothStep((t - breakAt + 0.1) / 0.35);
            const double x = body.process(noise.pink()) * 2.5 + hiss.process(noise.white()) * 0.5 * foam * bubbles;
            // The wash settles at 0.35 and not at silence, so the last two seconds are faded out
            // to let the wave end cleanly.
            s[i] = float(x * level * clamp01((seconds - t) / 2.0) * scale);
        }
    }
    return clip;
}

Clip gullCall(Rng& rng)
{
    Clip clip(1, framesOf(1.8));
    const int notes = rng.integer(3, 5);
    double at = 0.0;
    for (int n = 0; n < notes; ++n)
    {
        const double seconds = n == 0 ? 0.38 : rng.range(0.18, 0.26);
        const double top = rng.range(1200.0, 1450.0);
        GlottalSource source(rng.next());
        source.setJitter(0.02);
        source.setShimmer(0.1);
        source.setBreath(0.2);
        source.setRoughness(0.2);
        source.setOpenQuotient(0.45);
        FormantFilter tract;
        // The formants of a woman's "a" are moved up by 2.1, as in a much shorter throat, which
        // makes the voice a bird's.
        tract.set(Formants::vowel('a', VoiceType::Female).scaled(2.1), 2.0);
        clip.mix(Kit::generate(seconds, [&](double t) {
                     const double u = t / seconds;
                     // The pitch climbs to the top in the first 30 percent of a note and sinks
                     // back to 0.7 of it. The source runs at 0.55 of this curve, so a top of 1300
                     // sounds at 715 Hz.
                     const double hz = u < 0.3 ? expGlide(top * 0.7, top, u / 0.3) : expGlide(top, top * 0.7, (u - 0.3) / 0.7);
                     return std::tanh(2.0 * tract.process(source.next(hz * 0.55))) * std::pow(std::sin(kPi * u), 0.6);
                 }),
                 long(framesOf(at)), n == 0 ? 1.0 : 0.8);
        at += seconds + rng.range(0.06, 0.12);
    }
    Kit::filter(clip, FilterType::HighPass, 600.0, 0.7);
    return clip;
}

Clip beach(Rng& rng)
{
    const double seconds = 14.0;
    // The distant surf never stops.
    Clip loop = wind(rng, seconds, 150.0, 500.0, 0.3, 0.2, 0.03);
    loop.scale(0.3);
    // Waves last 7 seconds, so each starts before the last has died away. The third begins at 9.6
    // or a little later and runs past the 14 second end, so its wash wraps round and covers the
    // first swell.
    const double starts[] = {0.0, 4.9, 9.6};
    for (int k = 0; k < 3; ++k)
        loop.mixWrapped(wave(rng, rng.range(0.8, 1.0)), long(framesOf(starts[k] + rng.range(0.0, 0.4))), 0.35);
    loop.mixWrapped(gullCall(rng), long(framesOf(3.2)), 0.16, -0.5);
    loop.mixWrapped(gullCall(rng), long(framesOf(10.4)), 0.1, 0.6);
    outdoors(loop, 0.7, 0.1);
    return loop;
}

Clip desert(Rng& rng)
{
    const double seconds = 12.0;
    Clip loop = wind(rng, seconds, 280.0, 1300.0, 0.9, 0.4, 0.3);
    // Wind whistling through the rocks as the gusts peak.
    const LoopShape gusts(rng, seconds, 0.4);
    Clip whistle = stereoBed(seconds);
    for (int c = 0; c < 2; ++c)
    {
        Noise noise(rng.next());
        Biquad narrow;
        float* s = whistle.channel(c);
        for (size_t i = 0; i < whistle.frames(); ++i)
        {
            const double g = clamp01(0.5 + 0.5 * gusts.at(secondsOf(i) - 0.2 * c));
            if (i % 32 == 0)
                narrow.set(FilterType::BandPass, 650.0 + 500.0 * g, 30.0);
            // The narrow band turns white noise into a pitch that slides from 650 to 1150 Hz with
            // g. The cube keeps the whistle to the peaks: at g = 0.5 it has an eighth of its full
            // strength.
            s[i] = float(narrow.process(noise.white()) * std::pow(g, 3.0));
        }
    }
    // The whistle is closed on its own before it is mixed in, because the wind bed already had its
    // seam joined in wind().
    closeBed(whistle, seconds);
    loop.mix(whistle, 0, 1.2);
    outdoors(loop, 0.5, 0.08);
    return loop;
}

Clip burningValley(Rng& rng)
{
    const double seconds = 12.0;
    Clip loop = stereoBed(seconds);
    const LoopShape surge(rng, seconds, 0.6);
    for (int c = 0; c < 2; ++c)
    {
        Noise noise(rng.next());
        Biquad roar(FilterType::LowPass, 320.0, 0.7), body(FilterType::BandPass, 700.0, 0.8);
        OnePole flicker(4.0);
        float* s = loop.channel(c);
        for (size_t i = 0; i < loop.frames(); ++i)
        {
            // No clamp is needed: even at the shape's extremes of -1.6 and 1.6 the level stays
            // between 0.09 and 1.21.
            const double g = 0.65 + 0.35 * surge.at(secondsOf(i) - 0.3 * c);
            // The flicker acts on the middle band alone, so the flames lick unevenly over a roar
            // that follows just the surge.
            const double f = 0.7 + 0.6 * flicker.process(noise.white() * 3.0);
            s[i] = float((roar.process(noise.brown()) * 1.2 + body.process(noise.white()) * 0.12 * f) * g);
        }
    }
    // The bed is closed before the crackles, rumbles and crash go in. They wrap round the seam by
    // themselves and must not be crossfaded.
    closeBed(loop, seconds);
    // Far-off crackles, dulled by distance.
    for (int k = 0; k < int(9 * seconds); ++k)
    {
        // There are 108 grains, about 9 a second. Their times are drawn freely over the whole
        // loop, so unlike the phrases of scatter they cluster and leave gaps, as a fire does.
        Clip snap = Kit::grain(rng, rng.range(0.0005, 0.003), Kit::logRange(rng, 900.0, 3000.0), 1.5);
        loop.mixWrapped(snap, long(framesOf(rng.uniform() * seconds)), rng.range(0.05, 0.3), rng.range(-0.9, 0.9));
    }
    // Low rumbles rolling through the valley, and one distant crash of falling timber.
    for (int k = 0; k < 3; ++k)
    {
        const double length = rng.range(2.0, 3.0);
        Noise noise(rng.next());
        Biquad low(FilterType::LowPass, 70.0, 1.0);
        Clip rumble = Kit::generate(length, [&](double t) { return low.process(noise.brown()) * std::pow(std::sin(kPi * t / length), 2.0); });
        // Each rumble starts in its own 4 second third of the loop, the first between 0.4 and 2.4
        // seconds. The last can run past the end and wrap.
        loop.mixWrapped(rumble, long(framesOf(seconds * (k + rng.range(0.1, 0.6)) / 3.0)), 3.0, rng.range(-0.4, 0.4));
    }
    Clip crash = Kit::noiseBurst(rng, Envelope(0.0).to(1.0, 0.01).to(0.0, 1.2, 5.0), FilterType::LowPass, 500.0, 0.8);
    loop.mixWrapped(crash, long(framesOf(seconds * 0.7)), 0.5, 0.3);
    outdoors(loop, 0.85, 0.2);
    return loop;
}

// Town murmur: many distant voices, each speaking syllables with its own pitch and pauses.
Clip murmur(Rng& rng, double seconds)
{
    Clip bed = stereoBed(seconds);
    const char vowels[] = {'a', 'e', 'i', 'o', 'u'};
    for (int v = 0; v < 12; ++v)
    {
        // Voices 0, 3, 6 and 9 are women and the other eight are men.
        const bool male = v % 3 != 0;
        GlottalSource source(rng.next());
        source.setJitter(0.02);
        source.setBreath(0.08);
        FormantFilter tract;
        Noise noise(rng.next());
        OnePole intonation(1.5), syllable(30.0);
        const double base = male ? rng.range(100.0, 140.0) : rng.range(190.0, 240.0);
        const VoiceType type = male ? VoiceType::Male : VoiceType::Female;
        // A voice is as long as the bed with its overrun. Speech does not repeat with the loop, so
        // the voices are summed first and one crossfade at the end hides the seam of them all.
        Clip voice(1, bed.frames());
        float* s = voice.channel(0);
        // Starting at zero makes the first sample choose a vowel, so the tract is set before it is
        // used.
        double nextSyllable = 0.0;
        bool speaking = true;
        double talkUntil = rng.range(1.0, 3.0);
        double target = 1.0;
        for (size_t i = 0; i < voice.frames(); ++i)
        {
            const double t = secondsOf(i);
            // This only flips the state. The loudness changes at the next syllable, up to a
            // quarter of a second later, so a voice does not stop in the middle of a syllable.
            if (t >= talkUntil)
            {
                speaking = !speaking;
                talkUntil = t + (speaking ? rng.range(1.0, 3.5) : rng.range(0.4, 2.0));
            }
            if (t >= nextSyllable)
            {
                nextSyllable = t + rng.range(0.12, 0.25);
                target = speaking ? rng.range(0.4, 1.0) : 0.0;
                tract.set(Formants::vowel(vowels[rng.integer(0, 4)], type), 1.4);
            }
            // Slow, smoothed noise lets the pitch drift round the speaker's base, so the voices do
            // not drone.
            const double hz = base * (1.0 + 0.15 * intonation.process(noise.white() * 8.0));
            // The target jumps at each syllable, and the smoothing filter turns the jump into a
            // short ramp that does not click.
            s[i] = float(tract.process(source.next(hz)) * syllable.process(target));
        }
        Kit::filter(voice, FilterType::LowPass, 1400.0, 0.7);
        bed.mix(voice, 0, rng.range(0.5, 1.0), rng.range(-0.9, 0.9));
    }
    closeBed(bed, seconds);
    return bed;
}

// A cart rolling past: iron-shod wheels knocking over cobbles, the axle creaking, left to right.
Clip cart(Rng& rng)
{
    const double seconds = 8.0;
    Clip clip(2, framesOf(seconds));
    Noise noise(rng.next());
    Biquad low(FilterType::LowPass, 180.0, 0.8);
    Clip rumble = Kit::generate(seconds, [&](double t) { return low.process(noise.brown()) * std::pow(std::sin(kPi * t / seconds), 2.0); });
    // The last knock starts before 7.7 seconds and rings for 0.15, so it fits in the clip.
    for (double t = 0.1; t < seconds - 0.3; t += rng.range(0.09, 0.18))
    {
        // This is the curve the rumble follows, so wheels and rumble swell together and peak at 4
        // seconds. At 2 seconds the knocks have half their strength and sit at pan -0.4.
        const double near = std::pow(std::sin(kPi * t / seconds), 2.0);
        ModalBank wheel;
        wheel.add(Kit::logRange(rng, 160.0, 260.0), 0.08, 1.0);
        wheel.add(Kit::logRange(rng, 400.0, 800.0), 0.05, 0.6);
        wheel.add(Kit::logRange(rng, 1200.0, 2500.0), 0.02, 0.3);
        Clip knock = Kit::ring(wheel, Kit::mallet(rng, 0.0015, 0.5), 0.15);
        clip.mix(knock, long(framesOf(t)), 0.5 * near * rng.range(0.5, 1.0), -0.8 + 1.6 * t / seconds);
    }
    clip.mix(rumble, 0, 1.5, 0.0);
    return clip;
}

// A church bell, tolled: hum, prime, minor third, fifth, nominal and above, each ringing long.
Clip bell(Rng& rng)
{
    ModalBank bank;
    const double strike = 520.0;
    const double ratios[] = {0.5, 1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0};
    const double decays[] = {6.0, 4.5, 3.5, 3.0, 2.6, 1.6, 1.2, 0.8};
    const double gains[] = {0.5, 0.8, 0.6, 0.3, 1.0, 0.3, 0.25, 0.15};
    // The three tables are read by the same index and must keep eight entries each.
    for (int i = 0; i < 8; ++i)
    {
        bank.add(strike * ratios[i], decays[i], gains[i]);
        // A weaker twin 0.5 to 1.5 Hz above each partial beats against it, which gives the slow
        // throb of a real bell.
        bank.add(strike * ratios[i] + rng.range(0.5, 1.5), decays[i] * 0.9, gains[i] * 0.4);
    }
    Clip clip = Kit::ring(bank, Kit::mallet(rng, 0.002, 0.2), 6.0);
    Kit::filter(clip, FilterType::LowPass, 2500.0, 0.7);
    return clip;
}

Clip town(Rng& rng)
{
    const double seconds = 16.0;
    Clip loop = murmur(rng, seconds);
    loop.scale(0.5);
    // The breeze has the same length as the murmur and its seam is already joined, so the two can
    // simply be added.
    Clip breeze = wind(rng, seconds, 200.0, 500.0, 0.4, 0.3, 0.0);
    loop.mix(breeze, 0, 0.08);
    loop.mixWrapped(cart(rng), long(framesOf(2.0)), 0.5);
    const Clip toll = bell(rng);
    // One rendered bell serves for the three strokes, at 9, 11.3 and 13.6 seconds. They ring for 6
    // seconds, so they overlap, and the last one fades out about 3.6 seconds into the next round.
    for (int k = 0; k < 3; ++k)
        loop.mixWrapped(toll, long(framesOf(9.0 + 2.3 * k)), 0.4, -0.3);
    outdoors(loop, 0.85, 0.25);
    return loop;
}

} // namespace

// The length of a loop, from 12 to 16 seconds, is set inside its function. A function draws from
// one generator in sequence, so an added or removed draw changes the layers that follow it in that
// loop.
std::vector<SoundRecipe> ambienceRecipes()
{
    return {
        {"sound_ambience_day", 0.45, day},
        {"sound_ambience_night", 0.4, night},
        {"Beach", 0.5, beach},
        {"Desert", 0.5, desert},
        {"BurningValley", 0.5, burningValley},
        {"ambient_city", 0.45, town},
    };
}

} // namespace Bake::Synth
