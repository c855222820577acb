// The castle check's measures of what a person meets, on tiny castles whose answers are known: a
// king no throw can reach, and a king standing in the open where a family of throws arrives.
#include "tools/campaign/CastleCheck.h"

#include "game/data/StoneType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using namespace Campaign;

// A window of release frames around the small stone's long throws, to keep the test short.
CheckOptions narrowOptions()
{
    CheckOptions options;
    options.minReleaseFrame = 24;
    options.maxReleaseFrame = 44;
    options.maxShots = 3;
    return options;
}

const char* const kOutOfReach = "1~c_k:4650,392@0|";
const char* const kInTheOpen = "1~c_k:500,392@0|";

} // namespace

TEST(CastleCheck, MedianAndNinetiethPercentileOfShotCounts)
{
    struct Case
    {
        std::vector<int> values;
        double median;
        int percentile90;
    } cases[] = {
        {{3}, 3, 3},
        {{1, 2}, 1.5, 2},
        {{4, 1, 3, 2}, 2.5, 4},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 9}, 1, 1},
        {{1, 1, 1, 1, 1, 1, 1, 1, 9, 9}, 1, 9},
        {{}, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(medianOf(c.values), c.median) << c.values.size();
        EXPECT_EQ(percentile90Of(c.values), c.percentile90) << c.values.size();
    }
}

TEST(CastleCheck, ReleaseErrorsAreSeededNormalFramesOfTheGivenSpread)
{
    EXPECT_EQ(releaseErrors(7, 3, 10, 1.5), releaseErrors(7, 3, 10, 1.5));
    EXPECT_NE(releaseErrors(7, 3, 10, 1.5), releaseErrors(8, 3, 10, 1.5));
    EXPECT_NE(releaseErrors(7, 3, 10, 1.5), releaseErrors(7, 4, 10, 1.5));
    EXPECT_EQ(releaseErrors(7, 3, 10, 0), std::vector<int>(10, 0));

    double sum = 0, squares = 0;
    int n = 0;
    for (int trial = 0; trial < 400; ++trial)
        for (int e : releaseErrors(1, trial, 10, 1.5))
        {
            sum += e;
            squares += double(e) * e;
            ++n;
        }
    const double mean = sum / n;
    // Rounding a normal of spread 1.5 to whole frames adds about 1/12 to the variance.
    EXPECT_NEAR(mean, 0, 0.1);
    EXPECT_NEAR(std::sqrt(squares / n - mean * mean), std::sqrt(1.5 * 1.5 + 1.0 / 12), 0.1);
}

TEST(CastleCheck, AKingNoThrowReachesHasNoWindowAndIsNeverWon)
{
    const CheckOptions options = narrowOptions();
    const WindowReport windows = firstShotWindows(kOutOfReach, {Gravelkeep::STONE_SMALL}, options);
    ASSERT_EQ(windows.types.size(), 1u);
    EXPECT_EQ(windows.characters, 1);
    const TypeWindow& small = windows.types[0];
    EXPECT_EQ(small.alive, std::vector<int>(21, 1));
    EXPECT_EQ(small.killFrames, 0);
    EXPECT_EQ(small.winFrames, 0);
    EXPECT_EQ(small.widestRun, 0);

    const SearchReport exact = searchWin(kOutOfReach, {Gravelkeep::STONE_SMALL}, options, &windows);
    EXPECT_FALSE(exact.won);
    PeopleOptions people;
    people.trials = 5;
    const PeopleReport noisy = noisyPlayer(kOutOfReach, exact, options, people);
    EXPECT_EQ(noisy.shots, std::vector<int>(5, people.maxShots + 1));
}

TEST(CastleCheck, AKingInTheOpenFallsToARunOfFramesAndAPlayerWithoutErrorPlaysTheSearchsLine)
{
    const CheckOptions options = narrowOptions();
    const WindowReport windows = firstShotWindows(kInTheOpen, {Gravelkeep::STONE_SMALL}, options);
    ASSERT_EQ(windows.types.size(), 1u);
    const TypeWindow& small = windows.types[0];
    ASSERT_EQ(small.alive.size(), 21u);
    // One character: every kill is a win, and the window's figures agree with its frames.
    int kills = 0, run = 0, widest = 0;
    for (int alive : small.alive)
    {
        ASSERT_TRUE(alive == 0 || alive == 1);
        kills += alive == 0;
        run = alive == 0 ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    EXPECT_GT(kills, 0);
    EXPECT_EQ(small.killFrames, kills);
    EXPECT_EQ(small.winFrames, kills);
    EXPECT_EQ(small.widestRun, widest);
    EXPECT_EQ(windows.widest(), &small);

    // The search wins with one shot, aimed inside the widest run and not at its edge.
    const SearchReport exact = searchWin(kInTheOpen, {Gravelkeep::STONE_SMALL}, options, &windows);
    ASSERT_TRUE(exact.won);
    ASSERT_EQ(exact.shots.size(), 1u);
    const size_t aimed = size_t(exact.shots[0].releaseFrame - options.minReleaseFrame);
    ASSERT_LT(aimed, small.alive.size());
    EXPECT_EQ(small.alive[aimed], 0);
    if (widest >= 3)
    {
        EXPECT_TRUE(aimed > 0 && aimed + 1 < small.alive.size() && small.alive[aimed - 1] == 0 &&
                    small.alive[aimed + 1] == 0);
    }

    // Released exactly where it aims, every trial wins as the search does.
    PeopleOptions exactPlayer;
    exactPlayer.trials = 4;
    exactPlayer.sigmaFrames = 0;
    const PeopleReport noErrors = noisyPlayer(kInTheOpen, exact, options, exactPlayer);
    EXPECT_EQ(noErrors.shots, std::vector<int>(4, 1));
    EXPECT_DOUBLE_EQ(noErrors.median, 1);

    // Wild releases need more shots, never fewer than the search.
    PeopleOptions wild = exactPlayer;
    wild.trials = 12;
    wild.sigmaFrames = 6;
    const PeopleReport noisy = noisyPlayer(kInTheOpen, exact, options, wild);
    EXPECT_GE(noisy.median, 1);
    EXPECT_GE(noisy.percentile90, noisy.median);
    EXPECT_GT(noisy.percentile90, 1);
}
