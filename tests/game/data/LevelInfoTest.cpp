#include "game/data/LevelInfo.h"

#include <gtest/gtest.h>

using namespace Gravelkeep;

namespace
{
typedef Accomplishment::Medal Medal;
const Medal kMedals[] = {Accomplishment::None, Accomplishment::Bronze, Accomplishment::Silver,
                         Accomplishment::Gold};
} // namespace

// Limits 2, 4, 6 as the campaign orders them, and gold 3 above silver 2 where each medal still
// keeps its own limit.
TEST(MedalLimits, EachMedalHoldsWithinItsOwnLimitAndTheResultShowsTheHighest)
{
    const struct
    {
        MedalLimits limits;
        int shots;
        bool holds[4]; // None, Bronze, Silver, Gold
        Medal shown;
    } cases[] = {
        {{2, 4, 6}, -1, {false, false, false, false}, Accomplishment::None},
        {{2, 4, 6}, 0, {true, true, true, true}, Accomplishment::Gold},
        {{2, 4, 6}, 2, {true, true, true, true}, Accomplishment::Gold},
        {{2, 4, 6}, 3, {true, true, true, false}, Accomplishment::Silver},
        {{2, 4, 6}, 4, {true, true, true, false}, Accomplishment::Silver},
        {{2, 4, 6}, 6, {true, true, false, false}, Accomplishment::Bronze},
        {{2, 4, 6}, 7, {true, false, false, false}, Accomplishment::None},
        {{3, 2, 5}, 3, {true, true, false, true}, Accomplishment::Gold},
        {{3, 4, 2}, 3, {true, false, true, true}, Accomplishment::None}, // beyond bronze: no medal shown
    };
    for (const auto& c : cases)
    {
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(c.holds[m], c.limits.holds(kMedals[m], c.shots)) << c.shots << " medal " << m;
        EXPECT_EQ(c.shown, c.limits.medalFor(c.shots)) << c.shots;
    }
    EXPECT_FALSE((MedalLimits{2, 4, 6}.holds(Medal(9), 0))); // names no medal
}
