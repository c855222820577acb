#pragma once
// A hand-driven clock replacing the platform clocks while it exists.
#include "engine/core/Platform.h"

#include <cstdint>

namespace WeftTest
{

class TestClock : public Weft::Platform::ClockSource
{
public:
    // Both clocks start at 0.
    TestClock();
    ~TestClock() override;
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    // Moves the monotonic and the calendar clock forward together.
    void advanceSeconds(double seconds);
    void setTicks(std::uint64_t nanoseconds) { m_nanoseconds = nanoseconds; }
    void setCalendarSeconds(double seconds) { m_calendarSeconds = seconds; }

    std::uint64_t getMonotonicNanoseconds() override { return m_nanoseconds; }
    double getCalendarSeconds() override { return m_calendarSeconds; }

private:
    std::uint64_t m_nanoseconds;
    double m_calendarSeconds;
};

} // namespace WeftTest
