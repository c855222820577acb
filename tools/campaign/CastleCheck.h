#pragma once
// Runs a campaign castle through the game's own world, headless: whether it stands for ten
// seconds without a shot, and how few shots a search over release timings and ammunition needs
// to kill every character.
//
// The search is greedy: from the castle as the previous shots left it, every candidate shot
// (stone type and release frame) is tried in a forked copy of the process, and the one that
// kills the most characters is kept. Ties go to the first candidate in one line of shots and to
// the shot that breaks the castle most in a second line; the shorter line wins. Copies make a trial cost one shot, not a replay of all the
// shots before it, and leave the parent's world untouched.
#include <string>
#include <vector>

namespace Campaign
{

struct Shot
{
    int stoneType = 0;
    int releaseFrame = 0; // frames of swing before the release (the tap), 30 per second
};

struct StabilityReport
{
    bool stable = true;
    std::string problem; // what moved first when not stable
    double seconds = 0;  // when it happened
};

struct SearchReport
{
    bool won = false;
    std::vector<Shot> shots;    // the shots of the best line found, in order
    int charactersLeft = 0;     // alive after the last shot tried
    double collapseSeconds = 0; // from the first release to the last character's death
};

struct CheckOptions
{
    double standSeconds = 10; // the stability test without a shot
    int maxShots = 8;         // the search gives up after this many
    int settleFrames = 180;   // simulated after each release before the next shot
    int minReleaseFrame = 1;  // the release window tried, in frames after the swing starts
    int maxReleaseFrame = 72; // (the play mode releases by itself after 2.4 s)
};

// The types of a list the search tries, each once: every kind of ammunition the trebuchet loads
// (stones, clusters, bombs, vials, the crow egg and the moonstone); STONE_NONE and unknown
// values are left out.
std::vector<int> searchableStoneTypes(const std::vector<int>& available);

StabilityReport checkStability(const std::string& levelText, const CheckOptions& options);
SearchReport searchWin(const std::string& levelText, const std::vector<int>& stoneTypes,
                       const CheckOptions& options);

} // namespace Campaign
