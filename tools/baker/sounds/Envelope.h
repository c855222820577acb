#pragma once
// Piecewise envelope: segments from level to level over a duration, each linear or curved.
#include <vector>

namespace Bake::Synth
{

class Envelope
{
public:
    // Starts at the given level at time 0.
    explicit Envelope(double startLevel = 0.0) : m_start(startLevel) {}

    // Attack to 1, decay to the sustain level, hold it, release to 0.
    static Envelope adsr(double attack, double decay, double sustain, double hold, double release);
    // Quick rise, then exponential-looking fall to silence over decay seconds.
    static Envelope percussive(double attack, double decay, double curve = 5.0);

    // Appends a segment. curve 0 is a straight line; positive curves move fast then settle (natural
    // decays and attacks), negative ones start slow.
    Envelope& to(double level, double duration, double curve = 0.0);
    // Holds the current level.
    Envelope& hold(double duration);

    double at(double seconds) const;
    double duration() const;

private:
    struct Segment
    {
        double startTime, duration, from, to, curve;
    };
    double m_start;
    std::vector<Segment> m_segments;
};

} // namespace Bake::Synth
