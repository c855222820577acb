// campaign_check: every castle of the campaign table through the game's own world, headless.
// One line per castle: whether it stands ten seconds without a shot; its first-shot windows (the
// release frames, of 72, whose first shot after the castle stood 3 s kills, the frames that win,
// the widest run of killing frames; the best type's and every type's); the shots the search
// needed (and which); how long the castle took to fall; with --people the noisy player's median
// and 90th percentile; and its shot limits against these.
// Exit status 0 when every castle stands, its first shot kills on enough frames (6; 10 in the
// first area; the first two castles won on 12), it is won, its gold limit is one the search
// reached and, with --people, silver and bronze are no lower than the noisy player's median and
// 90th percentile; 1 otherwise; 2 for a bad command line.
//
//     campaign_check [--jobs N] [--limits] [--windows] [--people [--seed N] [--trials N]] [name...]
//
// Names select castles whose name or area contains one of them. --windows adds each castle's
// table of characters left by release frame and type. --people runs the noisy player (40 trials
// unless given, seed 1 unless given) and prints the medians by area and continent. --limits
// prints, after the report, the limits to copy into the table: gold at the search's best; silver
// one above it (two for castles of more than 40 pieces) and bronze two above silver, or with
// --people silver at least the noisy player's median and bronze at least its 90th percentile.
#include "tools/campaign/CampaignTable.h"
#include "tools/campaign/CastleCheck.h"

#include "game/data/StoneType.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using namespace Campaign;

const char* const kTypeNames[] = {"small stone",  "small cluster", "medium stone",   "medium cluster",
                                  "large stone",  "large cluster", "bomb",           "bomb cluster",
                                  "vortex potion", "fire vial",    "big bomb",       "acid vial",
                                  "crow egg",     "moonstone"};
static_assert(sizeof kTypeNames / sizeof kTypeNames[0] == Gravelkeep::STONE_NONE, "a name per type");

const AreaRow* areaOf(const CastleRow& castle)
{
    for (const AreaRow& area : areas())
        if (std::strcmp(area.name, castle.area) == 0)
            return &area;
    return nullptr;
}

int pieceCount(const CastleRow& castle)
{
    return int(std::count(castle.levelText, castle.levelText + std::strlen(castle.levelText), '|'));
}

struct Limits
{
    int gold, silver, bronze;
};

// Gold at the search's best; silver and bronze above it, and with the noisy player's figures no
// lower than its median and its 90th percentile.
Limits suggestedLimits(const CastleRow& castle, int shots, const PeopleReport* people)
{
    if (!people)
    {
        const int silver = shots + (pieceCount(castle) > 40 ? 2 : 1);
        return {shots, silver, silver + 2};
    }
    const int silver = std::max(shots + 1, int(std::ceil(people->median)));
    return {shots, silver, std::max(silver + 1, people->percentile90)};
}

// What a first shot must offer a person: kills on this many of the 72 release frames, and wins
// on this many for the campaign's first two castles.
constexpr int kMinKillFrames = 6;
constexpr int kMinKillFramesFirstArea = 10;
constexpr int kMinWinFramesFirstCastles = 12;
constexpr size_t kFirstCastles = 2;

struct Mode
{
    bool people = false;  // the noisy player as well
    bool windows = false; // the per-frame table of each castle
    PeopleOptions peopleOptions;
};

struct Result
{
    bool ok = false;
    int shots = 0;        // 0 when not won
    double median = 0;    // the noisy player's, with --people
    int percentile90 = 0;
    int widestType = -1;  // the type with the widest first-shot window
    std::string line;
};

std::string windowTable(const WindowReport& windows, const CheckOptions& options)
{
    std::string table = "    frame";
    char buffer[64];
    for (const TypeWindow& type : windows.types)
    {
        std::snprintf(buffer, sizeof buffer, " | %14.14s", kTypeNames[type.stoneType]);
        table += buffer;
    }
    table += "   (characters left of " + std::to_string(windows.characters) + "; * kills)\n";
    for (int f = options.minReleaseFrame; f <= options.maxReleaseFrame; ++f)
    {
        std::snprintf(buffer, sizeof buffer, "    %5d", f);
        table += buffer;
        for (const TypeWindow& type : windows.types)
        {
            const int alive = type.alive[size_t(f - options.minReleaseFrame)];
            if (alive < 0)
                std::snprintf(buffer, sizeof buffer, " | %14s", "failed");
            else
                std::snprintf(buffer, sizeof buffer, " | %13d%s", alive, alive < windows.characters ? "*" : " ");
            table += buffer;
        }
        table += "\n";
    }
    return table;
}

Result checkCastle(size_t index, const Mode& mode)
{
    const CastleRow& castle = castles()[index];
    CheckOptions options;
    std::vector<int> available;
    const AreaRow* area = areaOf(castle);
    if (area)
        for (const char* type : area->availableStoneTypes)
            available.push_back(Gravelkeep::stoneTypeFromString(type));
    const std::vector<int> types = searchableStoneTypes(available);

    Result result;
    char buffer[512];
    std::string line = std::string(castle.continent) + " / " + castle.area + " / " + castle.name + ": ";
    const StabilityReport stability = checkStability(castle.levelText, options);
    if (stability.stable)
        std::snprintf(buffer, sizeof buffer, "stands %.0f s", options.standSeconds);
    else
        std::snprintf(buffer, sizeof buffer, "NOT STABLE (%s at %.1f s)", stability.problem.c_str(),
                      stability.seconds);
    line += buffer;

    const WindowReport windows = firstShotWindows(castle.levelText, types, options);
    bool windowsOk = false;
    if (const TypeWindow* widest = windows.widest())
    {
        result.widestType = widest->stoneType;
        int kills = 0, wins = 0;
        std::string each;
        for (const TypeWindow& type : windows.types)
        {
            kills = std::max(kills, type.killFrames);
            wins = std::max(wins, type.winFrames);
            std::snprintf(buffer, sizeof buffer, "%s%s %d/%d/%d", each.empty() ? "" : ", ", kTypeNames[type.stoneType],
                          type.killFrames, type.winFrames, type.widestRun);
            each += buffer;
        }
        const bool firstArea = area == &areas().front();
        const int minKills = firstArea ? kMinKillFramesFirstArea : kMinKillFrames;
        const int minWins = index < kFirstCastles ? kMinWinFramesFirstCastles : 0;
        windowsOk = kills >= minKills && wins >= minWins;
        std::snprintf(buffer, sizeof buffer,
                      "; first shot kills on %d of 72 frames, wins on %d, widest run %d (%s)%s (kills/wins/run: %s)",
                      kills, wins, widest->widestRun, kTypeNames[widest->stoneType],
                      windowsOk ? "" : " WINDOW TOO NARROW", each.c_str());
        line += buffer;
    }

    const SearchReport search = types.empty() ? SearchReport() : searchWin(castle.levelText, types, options, &windows);
    if (search.won)
    {
        std::string how;
        for (const Shot& shot : search.shots)
        {
            std::snprintf(buffer, sizeof buffer, "%s%s at frame %d", how.empty() ? "" : ", ",
                          kTypeNames[shot.stoneType], shot.releaseFrame);
            how += buffer;
        }
        std::snprintf(buffer, sizeof buffer, "; won in %zu shot%s (%s), falls in %.1f s", search.shots.size(),
                      search.shots.size() == 1 ? "" : "s", how.c_str(), search.collapseSeconds);
        result.shots = int(search.shots.size());
    }
    else if (types.empty())
        std::snprintf(buffer, sizeof buffer, "; NOT SEARCHED (the area offers no ammunition)");
    else
        std::snprintf(buffer, sizeof buffer, "; NOT WON (%d alive after %zu shots)", search.charactersLeft,
                      search.shots.size());
    line += buffer;

    bool peopleOk = true;
    if (mode.people && search.won)
    {
        const PeopleReport people = noisyPlayer(castle.levelText, search, options, mode.peopleOptions);
        result.median = people.median;
        result.percentile90 = people.percentile90;
        peopleOk = castle.shotsForSilver >= people.median && castle.shotsForBronze >= people.percentile90;
        std::snprintf(buffer, sizeof buffer, "; noisy player (%d trials): median %.1f, 90th percentile %d%s",
                      int(people.shots.size()), people.median, people.percentile90,
                      peopleOk ? "" : " (silver or bronze below the noisy player's)");
        line += buffer;
    }

    std::snprintf(buffer, sizeof buffer, "; limits %d/%d/%d", castle.shotsForGold, castle.shotsForSilver,
                  castle.shotsForBronze);
    line += buffer;
    const bool honest = search.won && result.shots <= castle.shotsForGold;
    if (search.won && !honest)
        line += " (gold below the search's best)";
    else if (search.won && result.shots < castle.shotsForGold)
        line += " (the search did better than gold)";
    result.ok = stability.stable && honest && windowsOk && peopleOk;
    if (mode.windows)
        line += "\n" + windowTable(windows, options);
    result.line = line;
    return result;
}

// Runs one castle in a child process; its result comes back as "ok shots line" through a pipe.
struct Worker
{
    pid_t pid;
    int fd;
    size_t index;
    std::string text;
};

Worker startWorker(size_t index, const Mode& mode)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {-1, -1, index, ""};
    const pid_t pid = fork();
    if (pid == 0)
    {
        close(ends[0]);
        const Result result = checkCastle(index, mode);
        char head[128];
        std::snprintf(head, sizeof head, "%d %d %.1f %d %d ", int(result.ok), result.shots, result.median,
                      result.percentile90, result.widestType);
        const std::string text = head + result.line;
        const ssize_t written = write(ends[1], text.data(), text.size());
        _exit(written == ssize_t(text.size()) ? 0 : 1);
    }
    close(ends[1]);
    return {pid, ends[0], index, ""};
}

Result finishWorker(Worker& worker)
{
    char buffer[4096];
    ssize_t n;
    while ((n = read(worker.fd, buffer, sizeof buffer)) > 0)
        worker.text.append(buffer, size_t(n));
    close(worker.fd);
    Result result;
    const CastleRow& castle = castles()[worker.index];
    int ok = 0, consumed = 0;
    if (std::sscanf(worker.text.c_str(), "%d %d %lf %d %d %n", &ok, &result.shots, &result.median,
                    &result.percentile90, &result.widestType, &consumed) < 5 || consumed <= 0)
    {
        result.line =
            std::string(castle.continent) + " / " + castle.area + " / " + castle.name + ": CHECK FAILED";
        return result;
    }
    result.ok = ok == 1;
    result.line = worker.text.substr(size_t(consumed));
    return result;
}

bool selected(const CastleRow& castle, const std::vector<std::string>& names)
{
    if (names.empty())
        return true;
    for (const std::string& name : names)
        if (std::strstr(castle.name, name.c_str()) || std::strstr(castle.area, name.c_str()))
            return true;
    return false;
}

// Per area after the first: on how many castles its new type gives the widest first-shot window.
void printNaturalAnswers(const std::vector<size_t>& todo, std::map<size_t, Result>& results)
{
    for (size_t a = 1; a < areas().size(); ++a)
    {
        const AreaRow& area = areas()[a];
        const int newType = Gravelkeep::stoneTypeFromString(area.newStoneType);
        int checked = 0, natural = 0;
        for (size_t index : todo)
            if (std::strcmp(castles()[index].area, area.name) == 0 && results.count(index))
            {
                ++checked;
                natural += results[index].widestType == newType;
            }
        if (checked)
            std::printf("natural answer: %s's %s gives the widest window on %d of %d castles\n", area.displayName,
                        kTypeNames[newType], natural, checked);
    }
}

// The noisy player's medians by area and continent, in campaign order.
void printDifficulty(const std::vector<size_t>& todo, std::map<size_t, Result>& results)
{
    for (const ContinentRow& continent : continents())
    {
        std::vector<double> continentMedians;
        for (const AreaRow* area : areasOf(continent))
        {
            std::string medians;
            std::vector<double> areaMedians;
            bool falls = false;
            for (size_t index : todo)
                if (std::strcmp(castles()[index].area, area->name) == 0 && results.count(index))
                {
                    const double median = results[index].median;
                    falls = falls || (!areaMedians.empty() && median < areaMedians.back());
                    areaMedians.push_back(median);
                    char buffer[32];
                    std::snprintf(buffer, sizeof buffer, "%s%.1f", medians.empty() ? "" : " ", median);
                    medians += buffer;
                }
            if (areaMedians.empty())
                continue;
            std::vector<int> halves;
            for (double m : areaMedians)
                halves.push_back(int(std::lround(m * 2)));
            std::printf("noisy player's medians: %s: %s (area median %.1f)%s\n", area->displayName, medians.c_str(),
                        medianOf(halves) / 2, falls ? " FALLS WITHIN THE AREA" : "");
            continentMedians.insert(continentMedians.end(), areaMedians.begin(), areaMedians.end());
        }
        if (!continentMedians.empty())
        {
            std::vector<int> halves;
            for (double m : continentMedians)
                halves.push_back(int(std::lround(m * 2)));
            std::printf("noisy player's median: %s %.1f\n", continent.displayName, medianOf(halves) / 2);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    int jobs = int(std::clamp(sysconf(_SC_NPROCESSORS_ONLN) / 2, 1L, 8L));
    bool printLimits = false;
    Mode mode;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--jobs" && i + 1 < argc)
            jobs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--limits")
            printLimits = true;
        else if (arg == "--people")
            mode.people = true;
        else if (arg == "--windows")
            mode.windows = true;
        else if (arg == "--seed" && i + 1 < argc)
            mode.peopleOptions.seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--trials" && i + 1 < argc)
            mode.peopleOptions.trials = std::clamp(std::atoi(argv[++i]), 1, 1000);
        else if (arg.compare(0, 2, "--") == 0)
        {
            std::fprintf(stderr, "usage: campaign_check [--jobs N] [--limits] [--windows] [--people [--seed N] "
                                 "[--trials N]] [name...]\n");
            return 2;
        }
        else
            names.push_back(arg);
    }
    std::vector<size_t> todo;
    for (size_t i = 0; i < castles().size(); ++i)
        if (selected(castles()[i], names))
            todo.push_back(i);

    const auto start = std::chrono::steady_clock::now();
    std::map<size_t, Result> results;
    std::vector<Worker> running;
    size_t next = 0, printed = 0;
    while (printed < todo.size())
    {
        while (next < todo.size() && int(running.size()) < jobs)
            running.push_back(startWorker(todo[next++], mode));
        // Whichever finishes first has its whole result in its pipe; results print in order.
        const pid_t done = wait(nullptr);
        if (done < 0)
            break;
        const auto it =
            std::find_if(running.begin(), running.end(), [done](const Worker& w) { return w.pid == done; });
        if (it == running.end())
            continue;
        results[it->index] = finishWorker(*it);
        running.erase(it);
        while (printed < todo.size() && results.count(todo[printed]))
        {
            std::printf("%s\n", results[todo[printed]].line.c_str());
            std::fflush(stdout);
            ++printed;
        }
    }
    int failures = int(todo.size() - results.size()); // workers lost
    for (const auto& entry : results)
        failures += !entry.second.ok;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu castles checked in %.0f s: %d failed\n", todo.size(), seconds, failures);
    printNaturalAnswers(todo, results);
    if (mode.people)
        printDifficulty(todo, results);
    if (printLimits)
        for (size_t index : todo)
        {
            const Result& result = results[index];
            if (result.shots > 0)
            {
                PeopleReport people;
                people.median = result.median;
                people.percentile90 = result.percentile90;
                const Limits limits =
                    suggestedLimits(castles()[index], result.shots, mode.people ? &people : nullptr);
                std::printf("%s: %d, %d, %d\n", castles()[index].name, limits.gold, limits.silver,
                            limits.bronze);
            }
        }
    return failures ? 1 : 0;
}
