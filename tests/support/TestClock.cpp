#include "support/TestClock.h"

#include <cmath>

namespace WeftTest
{

TestClock::TestClock() : m_nanoseconds(0), m_calendarSeconds(0.0)
{
    Weft::Platform::setClockSource(this);
}

TestClock::~TestClock()
{
    Weft::Platform::setClockSource(nullptr);
}

void TestClock::advanceSeconds(double seconds)
{
    m_nanoseconds += static_cast<std::uint64_t>(std::llround(seconds * 1e9));
    m_calendarSeconds += seconds;
}

} // namespace WeftTest
