// The menu theme and its closing phrase (drone, lute and recorder in D dorian), and the horns.
#include "sounds/Kit.h"
#include "sounds/LoopSeam.h"
#include "sounds/Noise.h"
#include "sounds/Oscillator.h"
#include "sounds/PluckedString.h"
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

// 3/4 at 120 crotchets a minute: every beat and bar falls on a whole frame.
constexpr double kBeat = 0.5;
constexpr int kBeatsPerBar = 3;
constexpr int kThemeBars = 24;
constexpr int kEndingBars = 5;
constexpr double kThemeSeconds = kThemeBars * kBeatsPerBar * kBeat;
constexpr double kEndingSeconds = kEndingBars * kBeatsPerBar * kBeat;
// The closing phrase hands over to the theme through a crossfade into the theme's last frames.
constexpr double kHandOver = 0.3;

enum class Instrument
{
    Recorder,
    Lute,
    Drum,
};

struct Note
{
    Instrument instrument;
    double beat;  // start, in beats from the start of the piece
    double beats; // length
    int midi;
    double velocity;
    uint64_t seed; // the note's own randomness: the same note sounds the same wherever it falls
};

// Chord tones, lowest first: the bass, then the notes strummed and broken above it.
struct Chord
{
    char name;
    int tones[5];
};

const Chord kChords[] = {
    {'d', {50, 57, 62, 65, 69}}, // D minor
    {'F', {53, 60, 65, 69, 72}}, // F major
    {'C', {48, 55, 60, 64, 67}}, // C major
    {'a', {45, 52, 57, 60, 64}}, // A minor
    {'G', {43, 50, 55, 59, 62}}, // G major
    {'A', {45, 52, 57, 61, 64}}, // A major, the cadence's raised leading note
};

const Chord& chordOf(char name)
{
    for (const Chord& chord : kChords)
        if (chord.name == name)
            return chord;
    return kChords[0];
}

enum class Accompaniment
{
    Strummed, // bass, strum, strum
    Broken,   // running quavers up and down the chord
    BrokenWide,
};

struct Bar
{
    char chord;
    Accompaniment accompaniment;
    bool drum;
    std::vector<std::pair<int, double>> melody; // (midi, beats); midi 0 rests
};

// A: the tune; B: its answer higher up; A': the tune again, ending on the cadence back to A.
const std::vector<Bar>& themeBars()
{
    using A = Accompaniment;
    static const std::vector<Bar> bars = {
        {'d', A::Strummed, false, {{62, 2}, {64, 1}}},
        {'F', A::Strummed, false, {{65, 1}, {67, 1}, {69, 1}}},
        {'C', A::Strummed, false, {{67, 1.5}, {65, 0.5}, {64, 1}}},
        {'d', A::Strummed, false, {{62, 2}, {57, 1}}},
        {'a', A::Strummed, true, {{69, 2}, {67, 1}}},
        {'d', A::Strummed, true, {{65, 1}, {64, 1}, {62, 1}}},
        {'C', A::Strummed, true, {{64, 1}, {65, 0.5}, {64, 0.5}, {60, 1}}},
        {'d', A::Strummed, true, {{62, 3}}},
        {'F', A::Broken, true, {{65, 1}, {69, 1}, {72, 1}}},
        {'G', A::Broken, true, {{71, 1.5}, {69, 0.5}, {67, 1}}},
        {'d', A::Broken, true, {{69, 2}, {65, 1}}},
        {'C', A::Broken, true, {{67, 3}}},
        {'F', A::Broken, true, {{69, 1}, {67, 1}, {65, 1}}},
        {'C', A::Broken, true, {{64, 1}, {65, 1}, {67, 1}}},
        {'a', A::Broken, true, {{69, 1.5}, {67, 0.5}, {64, 1}}},
        {'d', A::Broken, true, {{62, 2}, {60, 1}}},
        {'d', A::BrokenWide, true, {{62, 2}, {64, 1}}},
        {'F', A::BrokenWide, true, {{65, 1}, {67, 1}, {69, 1}}},
        {'a', A::BrokenWide, true, {{72, 1.5}, {71, 0.5}, {69, 1}}},
        {'C', A::BrokenWide, true, {{67, 1}, {65, 1}, {64, 1}}},
        {'d', A::BrokenWide, true, {{65, 1}, {64, 0.5}, {62, 0.5}, {64, 1}}},
        {'C', A::BrokenWide, true, {{60, 1}, {62, 1}, {64, 1}}},
        {'A', A::BrokenWide, true, {{64, 1.5}, {62, 0.5}, {61, 1}}},
        {'d', A::BrokenWide, true, {{62, 2}, {57, 1}}},
    };
    return bars;
}

uint64_t noteSeed(Instrument instrument, int barForSeeds, double beatInBar, int midi)
{
    return Rng::hash("note " + std::to_string(int(instrument)) + " " + std::to_string(barForSeeds) + " " +
                     std::to_string(int(std::lround(beatInBar * 4))) + " " + std::to_string(midi));
}

// The notes of one bar starting at `startBeat`; seeds come from barForSeeds, so a bar copied
// elsewhere sounds exactly alike.
void addBar(std::vector<Note>& notes, const Bar& bar, double startBeat, int barForSeeds)
{
    double at = 0.0;
    for (const auto& [midi, beats] : bar.melody)
    {
        if (midi > 0)
        {
            const uint64_t seed = noteSeed(Instrument::Recorder, barForSeeds, at, midi);
            const double velocity = 0.85 + 0.15 * Rng(seed).uniform() + (at == 0.0 ? 0.05 : 0.0);
            notes.push_back({Instrument::Recorder, startBeat + at, beats, midi + 12, velocity, seed});
        }
        at += beats;
    }
    const Chord& chord = chordOf(bar.chord);
    auto pluck = [&](double beat, int tone, double velocity) {
        const int midi = chord.tones[tone];
        const uint64_t seed = noteSeed(Instrument::Lute, barForSeeds, beat, midi);
        notes.push_back({Instrument::Lute, startBeat + beat, 2.0, midi, velocity * (0.9 + 0.1 * Rng(seed).uniform()), seed});
    };
    switch (bar.accompaniment)
    {
    case Accompaniment::Strummed:
        pluck(0.0, 0, 0.95);
        for (int k = 0; k < 3; ++k)
            pluck(1.0 + 0.03 * k, 2 + k, 0.5);
        for (int k = 0; k < 2; ++k)
            pluck(2.0 + 0.03 * k, 2 + k, 0.42);
        break;
    case Accompaniment::Broken:
    {
        const int order[] = {0, 1, 2, 3, 4, 3};
        for (int k = 0; k < 6; ++k)
            pluck(0.5 * k, order[k], k == 0 ? 0.95 : 0.6);
        break;
    }
    case Accompaniment::BrokenWide:
    {
        const int order[] = {0, 2, 3, 4, 3, 2};
        for (int k = 0; k < 6; ++k)
            pluck(0.5 * k, order[k], k == 0 ? 0.95 : 0.62);
        break;
    }
    }
    if (bar.drum)
    {
        notes.push_back({Instrument::Drum, startBeat, 1.0, 0, 0.9, noteSeed(Instrument::Drum, barForSeeds, 0.0, 0)});
        notes.push_back({Instrument::Drum, startBeat + 2.0, 1.0, 0, 0.45, noteSeed(Instrument::Drum, barForSeeds, 2.0, 0)});
        if (bar.accompaniment != Accompaniment::Strummed)
            notes.push_back({Instrument::Drum, startBeat + 2.5, 1.0, 0, 0.3, noteSeed(Instrument::Drum, barForSeeds, 2.5, 0)});
    }
}

// Recorder: a near-sine with a little odd-harmonic body, breath, a chiff at the start and a
// vibrato that blooms on long notes. Each note starts from phase 0, so equal notes are equal.
Clip recorder(const Note& note)
{
    const double hz = midiToHz(note.midi);
    const double held = note.beats * kBeat;
    const double seconds = held + 0.12;
    Rng rng(note.seed);
    Noise noise(rng.next());
    Oscillator h1, h2, h3, h4;
    Biquad breath(FilterType::BandPass, 2.0 * hz, 2.0);
    Biquad chiff(FilterType::BandPass, 3.0 * hz, 1.5);
    return Kit::generate(seconds, [&](double t) {
        const double bloom = smoothStep((t - 0.25) / 0.3);
        double f = hz * (1.0 + 0.0035 * bloom * std::sin(kTwoPi * 5.2 * t));
        f *= expGlide(0.99, 1.0, t / 0.03);
        const double attack = 1.0 - std::exp(-t / 0.012);
        const double release = t < held - 0.02 ? 1.0 : std::exp(-(t - held + 0.02) / 0.03);
        const double envelope = attack * release * (1.0 - 0.08 * smoothStep(t / held));
        const double tone = h1.next(f) + 0.07 * h2.next(2 * f) + 0.11 * h3.next(3 * f) + 0.025 * h4.next(4 * f);
        const double air = breath.process(noise.white()) * 0.05 + chiff.process(noise.white()) * 0.5 * std::exp(-t / 0.02);
        return (tone + air) * envelope * note.velocity;
    });
}

Clip lute(const Note& note)
{
    const double hz = midiToHz(note.midi);
    PluckedString string(hz, 2.2 - 0.01 * (note.midi - 45), 0.35 + 0.35 * note.velocity, note.seed, 0.17);
    const double seconds = 2.6;
    return Kit::generate(seconds, [&](double t) {
        return string.next() * note.velocity * clamp01((seconds - t) / 0.4);
    });
}

// A tabor: a small drum with a snare across its head.
Clip tabor(const Note& note)
{
    Rng rng(note.seed);
    ModalBank head;
    const double ratios[] = {1.0, 1.59, 2.14, 2.3, 2.65, 2.92};
    for (int i = 0; i < 6; ++i)
        head.add(105.0 * ratios[i], 0.28 / ratios[i], 1.0 / (1.0 + i));
    Clip clip = Kit::ring(head, Kit::mallet(rng, 0.004, 0.4), 0.5);
    clip.mix(Kit::noiseBurst(rng, Envelope::percussive(0.001, 0.09), FilterType::BandPass, 2600.0, 0.8), 0, 0.25);
    clip.scale(note.velocity);
    return clip;
}

struct Buses
{
    Clip recorder, lute, drum;
    explicit Buses(size_t frames) : recorder(1, frames), lute(1, frames), drum(1, frames) {}
};

void renderNotes(const std::vector<Note>& notes, Buses& buses, bool wrap)
{
    for (const Note& note : notes)
    {
        const long at = long(framesOf(note.beat * kBeat));
        Clip sound;
        Clip* bus = nullptr;
        switch (note.instrument)
        {
        case Instrument::Recorder: sound = recorder(note), bus = &buses.recorder; break;
        case Instrument::Lute: sound = lute(note), bus = &buses.lute; break;
        case Instrument::Drum: sound = tabor(note), bus = &buses.drum; break;
        }
        if (wrap)
            bus->mixWrapped(sound, at);
        else
            bus->mix(sound, at);
    }
}

// The drone: D2, D3 and A3 on buzzing saws, detuned apart in the two channels. Frequencies are
// whole numbers of cycles in the theme, so it repeats exactly; `endAt` sets the phases so that a
// closing phrase of that length ends where the theme begins.
Clip drone(double seconds, double endAt)
{
    Clip clip(2, framesOf(seconds));
    const double notes[] = {midiToHz(38), midiToHz(50), midiToHz(57)};
    const double gains[] = {0.5, 1.0, 0.6};
    const double detune[2] = {-0.9, 0.9}; // cents apart, left and right
    for (int c = 0; c < 2; ++c)
    {
        float* s = clip.channel(c);
        for (int n = 0; n < 3; ++n)
        {
            const double hz = Kit::loopHz(notes[n] * std::pow(2.0, detune[c] / 1200.0), kThemeSeconds);
            double phase = -hz * endAt;
            phase -= std::floor(phase);
            Oscillator saw(Wave::Saw, phase);
            for (size_t i = 0; i < clip.frames(); ++i)
                s[i] = float(s[i] + saw.next(hz) * gains[n]);
        }
    }
    return clip;
}

void shapeDrone(Clip& clip, bool loop)
{
    auto apply = loop ? Kit::filterLoop : Kit::filter;
    apply(clip, FilterType::LowPass, 1900.0, 0.7, 0.0);
    apply(clip, FilterType::Peak, 950.0, 1.5, 6.0);
    apply(clip, FilterType::LowShelf, 180.0, 0.7, -4.0);
}

// The buses into one stereo mix: lute left of centre, recorder right, drone wide, drum near centre.
Clip mixDown(Buses& buses, Clip& droneBus, bool loop)
{
    auto apply = loop ? Kit::filterLoop : Kit::filter;
    apply(buses.lute, FilterType::Peak, 220.0, 1.2, 4.0);
    apply(buses.lute, FilterType::LowPass, 4200.0, 0.7, 0.0);
    apply(buses.recorder, FilterType::HighPass, 200.0, 0.7, 0.0);
    Clip mix(2, buses.lute.frames());
    mix.mix(buses.lute, 0, 0.5, -0.35);
    mix.mix(buses.recorder, 0, 0.42, 0.25);
    mix.mix(buses.drum, 0, 0.45, 0.1);
    shapeDrone(droneBus, loop);
    mix.mix(droneBus, 0, 0.05);
    return mix;
}

ReverbSettings hall()
{
    ReverbSettings settings;
    settings.roomSize = 0.72;
    settings.damping = 0.45;
    settings.wet = 0.22;
    settings.predelay = 0.02;
    return settings;
}

// Both pieces share one gain, set by the theme's peak, so the hand-over keeps its level.
constexpr double kMusicPeak = 0.7;

Clip themeUnscaled()
{
    std::vector<Note> notes;
    const std::vector<Bar>& bars = themeBars();
    for (int b = 0; b < kThemeBars; ++b)
        addBar(notes, bars[size_t(b)], b * kBeatsPerBar, b);
    Buses buses(framesOf(kThemeSeconds));
    renderNotes(notes, buses, true);
    Clip droneBus = drone(kThemeSeconds, 0.0);
    Clip mix = mixDown(buses, droneBus, true);
    Reverb(hall()).applyLoop(mix);
    return mix;
}

Clip theme()
{
    Clip mix = themeUnscaled();
    mix.scale(kMusicPeak / mix.peak());
    return mix;
}

Clip ending()
{
    using A = Accompaniment;
    const std::vector<Bar> phrase = {
        {'d', A::Strummed, false, {{0, 3}}},
        {'F', A::BrokenWide, true, {{69, 1}, {67, 1}, {65, 1}}},
        {'C', A::BrokenWide, true, {{64, 1.5}, {62, 0.5}, {60, 1}}},
        {'A', A::BrokenWide, true, {{64, 2}, {61, 1}}},
    };
    std::vector<Note> notes;
    for (int b = 0; b < int(phrase.size()); ++b)
        addBar(notes, phrase[size_t(b)], b * kBeatsPerBar, 100 + b);
    // The last bar is the theme's own last bar, seeds and all: it leads into the theme's first.
    addBar(notes, themeBars().back(), (kEndingBars - 1) * kBeatsPerBar, kThemeBars - 1);

    Buses buses(framesOf(kEndingSeconds));
    renderNotes(notes, buses, false);
    Clip droneBus = drone(kEndingSeconds, kEndingSeconds);
    // The drone swells in under the opening chord.
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < droneBus.frames(); ++i)
            droneBus.channel(c)[i] = float(droneBus.channel(c)[i] * smoothStep(secondsOf(i) / 1.2));
    Clip mix = mixDown(buses, droneBus, false);
    Reverb(hall()).apply(mix);
    // The opening pluck would otherwise start the file on a step.
    Kit::fadeIn(mix, 0.004);

    // Hand over: the last moments fade into the theme's own last moments, which run on into its start.
    const Clip themeMix = themeUnscaled();
    const size_t fade = framesOf(kHandOver);
    const size_t from = mix.frames() - fade;
    const size_t themeFrom = themeMix.frames() - fade;
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < fade; ++i)
        {
            const double t = double(i + 1) / double(fade);
            mix.channel(c)[from + i] = float(mix.channel(c)[from + i] * (1.0 - t) + themeMix.channel(c)[themeFrom + i] * t);
        }
    mix.scale(kMusicPeak / themeMix.peak());
    return mix;
}

// Brass: a saw pair through a lowpass that opens with the loudness, a lip scoop into each note
// and a vibrato once it is held.
struct HornNote
{
    double at, seconds;
    int midi;
    double velocity;
    double sag = 0.0; // semitones the pitch drops over the last part of the note
};

Clip horn(Rng& rng, const HornNote& note, double brightness, double detuneCents)
{
    const double hz = midiToHz(note.midi) * std::pow(2.0, detuneCents / 1200.0);
    const double seconds = note.seconds + 0.15;
    Oscillator a(Wave::Saw, rng.uniform()), b(Wave::Saw, rng.uniform());
    Biquad tone, bell(FilterType::Peak, 1100.0, 1.0, 4.0), low(FilterType::HighPass, 80.0, 0.7);
    Noise noise(rng.next());
    Biquad breath(FilterType::BandPass, 1500.0, 1.0);
    Envelope level(0.0);
    level.to(1.08, 0.045, 2.5).to(0.88, 0.12, 3.0).hold(std::max(0.0, note.seconds - 0.165)).to(0.0, 0.15, 4.0);
    size_t i = 0;
    return Kit::generate(seconds, [&](double t) {
        double f = hz * expGlide(0.94, 1.0, t / 0.05);
        f *= 1.0 + 0.004 * smoothStep((t - 0.3) / 0.3) * std::sin(kTwoPi * 5.0 * t);
        if (note.sag > 0.0)
            f *= std::pow(2.0, -note.sag / 12.0 * smoothStep((t - 0.45 * note.seconds) / (0.55 * note.seconds)));
        const double e = level.at(t) * note.velocity;
        if (i++ % 16 == 0)
            tone.set(FilterType::LowPass, f * (1.2 + 6.0 * e * brightness), 0.9);
        const double buzz = a.next(f) + 0.7 * b.next(f * 1.0015);
        const double puff = breath.process(noise.white()) * 0.3 * std::exp(-t / 0.03);
        return std::tanh(1.5 * low.process(bell.process(tone.process(buzz))) * e) + puff * note.velocity;
    });
}

Clip hornPiece(Rng& rng, const std::vector<HornNote>& notes, double brightness, double detuneCents, double wet)
{
    double end = 0.0;
    for (const HornNote& n : notes)
        end = std::max(end, n.at + n.seconds + 0.2);
    Clip clip(1, framesOf(end + 1.8));
    for (const HornNote& n : notes)
    {
        clip.mix(horn(rng, n, brightness, 0.0), long(framesOf(n.at)), 0.5);
        // A second player, a shade out: thickness, or for the sad horn a sour edge.
        clip.mix(horn(rng, n, brightness, detuneCents), long(framesOf(n.at + 0.008)), 0.4);
    }
    ReverbSettings valley;
    valley.roomSize = 0.85;
    valley.damping = 0.5;
    valley.wet = wet;
    valley.predelay = 0.03;
    Reverb(valley).apply(clip);
    return clip;
}

Clip battleHorn(Rng& rng)
{
    return hornPiece(rng, {{0.0, 0.26, 57, 0.8}, {0.3, 0.26, 62, 0.85}, {0.6, 1.5, 69, 1.0}, {0.6, 1.5, 57, 0.55}}, 0.6,
                     6.0, 0.3);
}

Clip timpani(Rng& rng, double hz, double velocity)
{
    ModalBank head;
    const double ratios[] = {1.0, 1.5, 1.99, 2.44};
    for (int i = 0; i < 4; ++i)
        head.add(hz * ratios[i], 1.2 / (1.0 + i), 1.0 / (1.0 + i));
    Clip clip = Kit::ring(head, Kit::mallet(rng, 0.006, 0.3), 1.6);
    clip.scale(velocity);
    return clip;
}

Clip winHorn(Rng& rng)
{
    const double q = 0.14;
    Clip clip = hornPiece(rng,
                          {{0 * q, 0.12, 74, 0.85},
                           {1 * q, 0.12, 74, 0.85},
                           {2 * q, 0.12, 74, 0.85},
                           {3 * q, 0.4, 81, 1.0},
                           {3 * q, 0.4, 78, 0.7},
                           {6 * q, 0.12, 78, 0.85},
                           {7 * q, 0.12, 81, 0.9},
                           {8 * q, 1.4, 86, 1.0},
                           {8 * q, 1.4, 81, 0.75},
                           {8 * q, 1.4, 78, 0.65},
                           {8 * q, 1.4, 62, 0.6}},
                          0.85, 5.0, 0.25);
    clip.mix(timpani(rng, midiToHz(38), 0.8), 0, 0.5);
    clip.mix(timpani(rng, midiToHz(45), 0.6), long(framesOf(3 * q)), 0.45);
    clip.mix(timpani(rng, midiToHz(38), 1.0), long(framesOf(8 * q)), 0.6);
    return clip;
}

Clip endHorn(Rng& rng)
{
    // Dull, short and sagging flat, the second player well out of tune.
    return hornPiece(rng, {{0.0, 0.22, 62, 0.7}, {0.28, 0.75, 61, 0.75, 1.5}}, 0.3, -28.0, 0.2);
}

} // namespace

std::vector<SoundRecipe> musicRecipes()
{
    return {
        {"music_mainMenu", kMusicPeak, [](Rng&) { return theme(); }, true},
        {"music_mainMenu_ending", kMusicPeak, [](Rng&) { return ending(); }, true},
        {"BattleHorn", 0.9, battleHorn},
        {"WinHorn", 0.9, winHorn},
        {"EndHorn", 0.9, endHorn},
    };
}

} // namespace Bake::Synth
