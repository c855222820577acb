/*
 * Checks findFreeValue() against obstacles with one known edge, where the callback answers whether
 * a value is blocked. The table covers both directions, both kinds of tolerance and the inputs
 * that must fail; the last test covers a tolerance too fine for floats.
 */
#include "game/world/FreeSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Gravelkeep;

// Blocked below an edge (searching out of an obstacle) or beyond it (searching up to one).
TEST(FreeSearch, FindsTheFreeEndOfTheEdgeWithinTheTolerance)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The upper bound is the edge plus the tolerance: 37.3 + 0.5 = 37.8 for the first case, 37.3 +
    // 0.01 = 37.31 for the second. Searching up to an obstacle, the answer lies just below the
    // edge instead.
    const struct
    {
        const char* what;
        FreeSearchRule rule;
        float edge;
        bool blockedBelow;
        bool found;
        float low, high; // the answer lies within
    } cases[] = {
        {"out of, reach", {0.5f, 0.5f, 256, true, FreeSearchRule::Reach}, 37.3f, true, true, 37.3f, 37.8f},
        {"out of, gap", {16.0f, 0.01f, 200, true, FreeSearchRule::Gap}, 37.3f, true, true, 37.3f, 37.31f},
        {"free at 0 stops", {16.0f, 0.01f, 200, true, FreeSearchRule::Gap}, 37.3f, false, true, 0.0f, 0.0f},
        {"up to", {16.0f, 0.01f, 200, false, FreeSearchRule::Gap}, 37.3f, false, true, 37.29f, 37.3f},
        {"never free", {0.5f, 0.5f, 256, true, FreeSearchRule::Reach}, inf, true, false, 0.0f, 0.0f},
        {"no first step", {0.0f, 0.5f, 256, true, FreeSearchRule::Reach}, 1.0f, true, false, 0.0f, 0.0f},
        {"no tolerance", {1.0f, 0.0f, 256, true, FreeSearchRule::Reach}, 1.0f, true, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        int tests = 0;
        // A value no search returns here, so a failed search can be seen to leave the output
        // alone.
        float out = -7.0f;
        const bool found = findFreeValue(
            c.rule,
            [&](float t) {
                ++tests;
                return c.blockedBelow ? t < c.edge : t >= c.edge;
            },
            out);
        EXPECT_EQ(c.found, found) << c.what;
        EXPECT_LE(tests, c.rule.maxTests) << c.what;
        if (!c.found)
        {
            EXPECT_EQ(-7.0f, out) << c.what;
            continue;
        }
        EXPECT_GE(out, c.low) << c.what;
        EXPECT_LE(out, c.high) << c.what;
    }
}

TEST(FreeSearch, StopsWhenHalvingNoLongerChangesTheValue)
{
    // A tolerance far below the spacing of floats near the edge: the midpoints stop moving.
    int tests = 0;
    float out = 0.0f;
    ASSERT_TRUE(findFreeValue(
        {1.0f, 1e-30f, 100000, true, FreeSearchRule::Gap},
        [&](float t) {
            ++tests;
            return t < 1000.5f;
        },
        out));
    EXPECT_GE(out, 1000.5f);
    // Steps that stayed at 1 would need about a thousand tests to reach 1000.5, so this limit also
    // requires the steps to grow.
    EXPECT_LT(tests, 100);
}
