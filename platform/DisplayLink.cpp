/*
 * Paces engine frames against a single stored deadline: the loop asks how long is left, then
 * claims the frame once the time it passes in has reached that deadline.
 */
#include "platform/DisplayLink.h"

#include <algorithm>

namespace Weft
{

DisplayLink::DisplayLink(int64_t frameInterval, double startSeconds)
    : m_frameInterval(std::min(std::max<int64_t>(frameInterval, 1), kMaxFrameInterval)), m_nextFrameTime(0.0)
{
    m_nextFrameTime = startSeconds + getPeriod();
}

int64_t DisplayLink::frameIntervalForRate(double framesPerSecond)
{
    if (!(framesPerSecond > 0.0))
        return 1;
    const double interval = kDisplayFramesPerSecond / framesPerSecond;
    // Tested before the cast, since a huge or infinite quotient would not fit int64_t.
    if (!(interval < static_cast<double>(kMaxFrameInterval)))
        return kMaxFrameInterval;
    return std::max<int64_t>(static_cast<int64_t>(interval), 1);
}

double DisplayLink::getPeriod() const
{
    return static_cast<double>(m_frameInterval) / kDisplayFramesPerSecond;
}

bool DisplayLink::takeFrame(double now)
{
    if (now < m_nextFrameTime)
        return false;
    // With interval 2, a frame due at 1.0 and taken at 1.01 leaves 1.033 due; taken at 1.5, it
    // leaves 1.533.
    m_nextFrameTime += getPeriod();
    if (m_nextFrameTime <= now)
        m_nextFrameTime = now + getPeriod();
    return true;
}

double DisplayLink::secondsUntilNextFrame(double now) const
{
    return now < m_nextFrameTime ? m_nextFrameTime - now : 0.0;
}

} // namespace Weft
