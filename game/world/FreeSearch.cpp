/*
 * Remembers the latest free and the latest blocked value tested, with -1 for an end not yet seen;
 * while one end is missing the step doubles, and once both exist their midpoint replaces the end
 * it agrees with.
 */
#include "game/world/FreeSearch.h"

#include <cmath>

namespace Gravelkeep
{

namespace
{

bool closeEnough(const FreeSearchRule& rule, float freeEnd, float blockedEnd)
{
    if (rule.closeness == FreeSearchRule::Reach)
        return blockedEnd + rule.tolerance >= freeEnd;
    return !(std::fabs(blockedEnd - freeEnd) > rule.tolerance);
}

} // namespace

bool findFreeValue(const FreeSearchRule& rule, const std::function<bool(float t)>& blocked, float& out)
{
    const float step = rule.firstStep;
    // The negated comparisons also refuse NaN.
    if (!blocked || !(step > 0.0f) || !std::isfinite(step) || !(rule.tolerance > 0.0f))
        return false;
    float t = 0.0f;
    float freeEnd = -1.0f;    // no free value yet
    float blockedEnd = -1.0f; // no blocked value yet
    for (int tests = 0; tests < rule.maxTests; ++tests)
    {
        if (freeEnd >= 0.0f && (blockedEnd >= 0.0f || rule.stopIfFree) &&
            closeEnough(rule, freeEnd, blockedEnd))
            break;
        float next;
        if (blocked(t))
        {
            blockedEnd = t;
            // With a first step of 1, values below 5 blocked and a Gap tolerance of 1, the tests
            // run 0, 1, 2, 4, 8, 6, 5 and the answer is 5.
            next = freeEnd >= 0.0f ? (freeEnd + t) / 2.0f : (t == 0.0f ? step : 2.0f * t);
        }
        else
        {
            freeEnd = t;
            if (blockedEnd >= 0.0f)
                next = (blockedEnd + t) / 2.0f;
            else if (t != 0.0f)
                next = 2.0f * t;
            else if (rule.stopIfFree)
                break;
            else
                next = step;
        }
        if (next == t || !std::isfinite(next))
            break;
        t = next;
    }
    if (freeEnd < 0.0f)
        return false;
    // This value was itself tested free; it is not an untested midpoint.
    out = freeEnd;
    return true;
}

} // namespace Gravelkeep
