#pragma once
#include <functional>

namespace Gravelkeep
{

// How one free-space search steps and when it stops.
struct FreeSearchRule
{
    // The ends count as close enough when |free - blocked| <= tolerance (Gap), or when the
    // blocked end plus the tolerance reaches the free one (Reach, for a search that starts blocked).
    enum Closeness
    {
        Gap,
        Reach,
    };

    float firstStep; // the first value tested after 0; doubled while the state at 0 holds
    float tolerance; // of the answer; positive
    int maxTests;    // float midpoints can stop shrinking before the tolerance is met
    // Free at 0 answers 0; otherwise the search goes outward to the first blocked value.
    bool stopIfFree;
    Closeness closeness;
};

// Searches t >= 0 for the edge between the state at 0 and its opposite: doubling from the first
// step while the state of 0 holds, then halving the interval between the last free and the first
// blocked value found, until the ends are close enough, the tests run out, a halving no longer
// changes t or doubling passes every number. True with the free end in out when a free value was
// found; false with out untouched otherwise.
bool findFreeValue(const FreeSearchRule& rule, const std::function<bool(float t)>& blocked, float& out);

} // namespace Gravelkeep
