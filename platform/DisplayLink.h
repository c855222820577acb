#pragma once
// The display timing of the desktop: one frame every interval frames of a 60 Hz display,
// measured on the platform's monotonic clock. A frame that comes late is not made up for.
#include <cstdint>

namespace Weft
{

class DisplayLink
{
public:
    static constexpr double kDisplayFramesPerSecond = 60.0;
    // Larger intervals (a rate below one frame a minute) are taken as this.
    static constexpr int64_t kMaxFrameInterval = 3600;

    // The first frame is due one period after startSeconds. Intervals below 1 count as 1.
    DisplayLink(int64_t frameInterval, double startSeconds);

    // Display frames per engine frame for a desired engine rate: 60 / rate truncated, at least 1.
    // A rate of 0, below 0 or not a number is taken as 60.
    static int64_t frameIntervalForRate(double framesPerSecond);

    int64_t getFrameInterval() const { return m_frameInterval; }
    // Seconds between frames.
    double getPeriod() const;
    double getNextFrameTime() const { return m_nextFrameTime; }
    // True when a frame is due at now; the next one is then due one period later, or one period
    // after now when the frames fell behind (no catch-up frames).
    bool takeFrame(double now);
    // 0 when a frame is due.
    double secondsUntilNextFrame(double now) const;

private:
    int64_t m_frameInterval;
    double m_nextFrameTime;
};

} // namespace Weft
