#pragma once
// A block of audio being synthesised: float samples, one vector per channel, 44.1 kHz.
#include <cstddef>
#include <vector>

namespace Bake::Synth
{

class Clip
{
public:
    Clip() = default;
    Clip(int channels, size_t frames);

    int channels() const { return int(m_samples.size()); }
    size_t frames() const { return m_samples.empty() ? 0 : m_samples[0].size(); }
    double seconds() const;

    float* channel(int c) { return m_samples[size_t(c)].data(); }
    const float* channel(int c) const { return m_samples[size_t(c)].data(); }

    void resize(size_t frames);
    void scale(double gain);

    // Adds source starting at frame offset (negative offsets skip its head). A mono source going
    // into a stereo clip is placed with a constant-power pan (-1 left, 0 centre, 1 right); a stereo
    // source keeps its channels, pan acting as balance. Frames beyond the end are dropped.
    void mix(const Clip& source, long offset = 0, double gain = 1.0, double pan = 0.0);
    // The same, but frames beyond either end wrap round: for content of seamless loops.
    void mixWrapped(const Clip& source, long offset = 0, double gain = 1.0, double pan = 0.0);

    double peak() const;
    double rms() const;
    // The mono sum (mean) of all channels.
    Clip mono() const;

private:
    void mixImpl(const Clip& source, long offset, double gain, double pan, bool wrap);

    std::vector<std::vector<float>> m_samples;
};

} // namespace Bake::Synth
