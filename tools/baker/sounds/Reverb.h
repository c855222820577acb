#pragma once
// A small stereo room: eight damped feedback combs into four allpasses per side, with the right
// side's delays offset so the two decorrelate.
#include "sounds/Clip.h"

namespace Bake::Synth
{

struct ReverbSettings
{
    double roomSize = 0.5;  // 0..1, longer tail as it grows (feedback 0.7..0.98)
    double damping = 0.5;   // 0..1, darker tail as it grows
    double wet = 0.3;       // level of the reverberation added to the dry signal
    double width = 1.0;     // 0 mono tail .. 1 full stereo
    double predelay = 0.0;  // seconds before the tail starts
    double lowCut = 120.0;  // Hz; keeps the tail from muddying the bass
};

class Reverb
{
public:
    explicit Reverb(const ReverbSettings& settings) : m_settings(settings) {}

    // Adds the reverberation to the clip; whatever rings past the end is lost, so pad first.
    void apply(Clip& clip) const;
    // For loop content: the clip is fed round several times first, so the tail of its end rings
    // on into its start and the result stays seamless.
    void applyLoop(Clip& clip) const;

private:
    void run(Clip& clip, int warmPasses) const;

    ReverbSettings m_settings;
};

} // namespace Bake::Synth
