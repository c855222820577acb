// Monotonic, calendar and raw-tick clocks over clock_gettime, replaceable by a test clock.
#include "engine/core/Platform.h"

#include <time.h>

namespace Weft
{
namespace Platform
{

namespace
{
ClockSource* s_pClockSource = nullptr;

std::uint64_t readNanoseconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(now.tv_nsec);
}
} // namespace

void setClockSource(ClockSource* source)
{
    s_pClockSource = source;
}

std::uint64_t getTicks()
{
    if (s_pClockSource)
        return s_pClockSource->getMonotonicNanoseconds();
    return readNanoseconds(CLOCK_MONOTONIC);
}

double getTimeSeconds()
{
    // Ticks are already whole nanoseconds (a timebase of 1/1).
    return static_cast<double>(getTicks()) / 1e9;
}

double getAbsoluteTime()
{
    if (s_pClockSource)
        return s_pClockSource->getCalendarSeconds();
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace Platform
} // namespace Weft
