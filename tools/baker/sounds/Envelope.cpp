/*
 * Builds level curves as a chain of timed segments and reads them at any moment. to() appends a
 * segment where the previous one ends, and hold() and both presets are made from it; at() finds
 * the segment covering a time and interpolates.
 */
#include "sounds/Envelope.h"

#include <cmath>

namespace Bake::Synth
{

Envelope Envelope::adsr(double attack, double decay, double sustain, double hold, double release)
{
    Envelope e(0.0);
    e.to(1.0, attack, 2.0).to(sustain, decay, 4.0).hold(hold).to(0.0, release, 4.0);
    return e;
}

Envelope Envelope::percussive(double attack, double decay, double curve)
{
    Envelope e(0.0);
    e.to(1.0, attack).to(0.0, decay, curve);
    return e;
}

Envelope& Envelope::to(double level, double duration, double curve)
{
    const double from = m_segments.empty() ? m_start : m_segments.back().to;
    // Start time and level come from the chain before this push. A zero or negative duration
    // becomes an instant jump, which at() steps over.
    m_segments.push_back({this->duration(), duration > 0.0 ? duration : 0.0, from, level, curve});
    return *this;
}

Envelope& Envelope::hold(double duration)
{
    const double level = m_segments.empty() ? m_start : m_segments.back().to;
    return to(level, duration);
}

double Envelope::duration() const
{
    return m_segments.empty() ? 0.0 : m_segments.back().startTime + m_segments.back().duration;
}

double Envelope::at(double seconds) const
{
    if (m_segments.empty())
        return m_start;
    if (seconds <= 0.0)
        return m_segments.front().duration > 0.0 ? m_start : m_segments.front().to;
    for (const Segment& s : m_segments)
    {
        if (seconds >= s.startTime + s.duration)
            continue;
        const double u = s.duration > 0.0 ? (seconds - s.startTime) / s.duration : 1.0;
        // Dividing by the value at u = 1 makes the curve end exactly on its target. Curve 4 is 88%
        // there at half time; near 0 the divisor vanishes, so the line is used.
        double shape = u;
        if (std::fabs(s.curve) > 1e-6)
            shape = (1.0 - std::exp(-s.curve * u)) / (1.0 - std::exp(-s.curve));
        return s.from + (s.to - s.from) * shape;
    }
    // Past the end the last level holds.
    return m_segments.back().to;
}

} // namespace Bake::Synth
