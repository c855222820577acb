#pragma once
// Runs a campaign castle through the game's own world, headless: whether it stands for ten
// seconds without a shot, which release frames of a first shot kill, how few shots a search over
// release timings and ammunition needs to kill every character, and how many a player who
// releases a little early or late needs.
//
// Every shot is tried in a forked copy of the process: a trial costs one shot, not a replay of
// all the shots before it, and leaves the parent's world untouched.
//
// The search is greedy: from the castle as the previous shots left it, every candidate shot
// (stone type and release frame) is tried and the one that kills the most characters is kept.
// Ties go, in one line of shots, to the release with the widest run of neighbouring frames that do
// as well (where a person would aim), and in a second line to the shot that breaks the castle
// most; the shorter line wins.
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
    double standSeconds = 10;   // the stability test without a shot
    int firstShotStandFrames = 90; // the castle stands 3 s before the first shot, as for a person
    int maxShots = 8;           // the search gives up after this many
    int settleFrames = 180;     // simulated after each release before the next shot
    int maxSettleFrames = 450;  // while something still burns, corrodes or flies: up to 15 s
    int minReleaseFrame = 1;    // the release window tried, in frames after the swing starts
    int maxReleaseFrame = 72;   // (the play mode releases by itself after 2.4 s)
};

// The first shot of one type at every release frame of the window.
struct TypeWindow
{
    int stoneType = 0;
    std::vector<int> alive; // characters left, by release frame (index 0 is minReleaseFrame); -1 failed
    std::vector<int> pieces;    // pieces left, by release frame
    std::vector<double> moved;  // how far the rest moved, by release frame
    int killFrames = 0;     // frames whose shot kills at least one character
    int winFrames = 0;      // frames whose shot kills them all
    int widestRun = 0;      // the longest run of consecutive killing frames
};

struct WindowReport
{
    int characters = 0; // alive before the shot
    std::vector<TypeWindow> types;
    // The type with the widest run of killing frames (then the most killing frames), or null.
    const TypeWindow* widest() const;
};

// The player who aims where the search would and misses by a normal error in frames.
struct PeopleOptions
{
    int trials = 40;
    unsigned seed = 1;
    double sigmaFrames = 1.5; // 50 ms at 30 frames a second
    int maxShots = 15;        // a trial that has not won by then counts as maxShots + 1
    int reaimSpread = 6;      // re-aiming tries the line's types this many frames around its frames
};

struct PeopleReport
{
    std::vector<int> shots; // per trial, maxShots + 1 when not won
    double median = 0;
    int percentile90 = 0;
};

// The types of a list the search tries, each once: every kind of ammunition the trebuchet loads
// (stones, clusters, bombs, vials, the crow egg and the moonstone); STONE_NONE and unknown
// values are left out.
std::vector<int> searchableStoneTypes(const std::vector<int>& available);

StabilityReport checkStability(const std::string& levelText, const CheckOptions& options);
WindowReport firstShotWindows(const std::string& levelText, const std::vector<int>& stoneTypes,
                              const CheckOptions& options);
// windows: the first shots already tried (from firstShotWindows with the same types), or null.
SearchReport searchWin(const std::string& levelText, const std::vector<int>& stoneTypes,
                       const CheckOptions& options, const WindowReport* windows = nullptr);
// The noisy player's trials against the castle; exact is the search's line for it (a castle the
// search did not win counts every trial as not won).
PeopleReport noisyPlayer(const std::string& levelText, const SearchReport& exact, const CheckOptions& options,
                         const PeopleOptions& people);

// The rounded normal errors, in frames, of one trial's shots (the same for a seed and trial).
std::vector<int> releaseErrors(unsigned seed, int trial, int shots, double sigmaFrames);
// The median and the 90th percentile (nearest rank) of shot counts.
double medianOf(std::vector<int> values);
int percentile90Of(std::vector<int> values);

} // namespace Campaign
