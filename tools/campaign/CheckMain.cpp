// campaign_check: every castle of the campaign table through the game's own world, headless.
// One line per castle: whether it stands ten seconds without a shot, the shots the search needed
// (and which), how long the castle took to fall, and its shot limits against the search's.
// Exit status 0 when every castle stands, is won within its bronze limit and its gold limit is
// one the search reached; 1 otherwise; 2 for a bad command line.
//
//     campaign_check [--jobs N] [--limits] [name...]
//
// Names select castles whose name or area contains one of them. --limits prints, after the
// report, the limits the search supports as table rows to copy (gold at the best found, silver
// one above, or two for castles of more than 40 pieces, bronze two above silver).
#include "tools/campaign/CampaignTable.h"
#include "tools/campaign/CastleCheck.h"

#include "game/world/StoneType.h"

#include <algorithm>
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

Limits suggestedLimits(const CastleRow& castle, int shots)
{
    const int silver = shots + (pieceCount(castle) > 40 ? 2 : 1);
    return {shots, silver, silver + 2};
}

struct Result
{
    bool ok = false;
    int shots = 0; // 0 when not won
    std::string line;
};

Result checkCastle(const CastleRow& castle)
{
    CheckOptions options;
    std::vector<int> available;
    if (const AreaRow* area = areaOf(castle))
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
    const SearchReport search = types.empty() ? SearchReport() : searchWin(castle.levelText, types, options);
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
    std::snprintf(buffer, sizeof buffer, "; limits %d/%d/%d", castle.shotsForGold, castle.shotsForSilver,
                  castle.shotsForBronze);
    line += buffer;
    const bool honest = search.won && result.shots <= castle.shotsForGold;
    if (search.won && !honest)
        line += " (gold below the search's best)";
    else if (search.won && result.shots < castle.shotsForGold)
        line += " (the search did better than gold)";
    result.ok = stability.stable && honest;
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

Worker startWorker(size_t index)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {-1, -1, index, ""};
    const pid_t pid = fork();
    if (pid == 0)
    {
        close(ends[0]);
        const Result result = checkCastle(castles()[index]);
        const std::string text =
            std::to_string(result.ok) + " " + std::to_string(result.shots) + " " + result.line;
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
    size_t first = worker.text.find(' '),
           second = first == std::string::npos ? first : worker.text.find(' ', first + 1);
    if (second == std::string::npos)
    {
        result.line =
            std::string(castle.continent) + " / " + castle.area + " / " + castle.name + ": CHECK FAILED";
        return result;
    }
    result.ok = worker.text.compare(0, first, "1") == 0;
    result.shots = std::atoi(worker.text.c_str() + first + 1);
    result.line = worker.text.substr(second + 1);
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

} // namespace

int main(int argc, char** argv)
{
    int jobs = int(std::clamp(sysconf(_SC_NPROCESSORS_ONLN) / 2, 1L, 8L));
    bool printLimits = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--jobs" && i + 1 < argc)
            jobs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--limits")
            printLimits = true;
        else if (arg.compare(0, 2, "--") == 0)
        {
            std::fprintf(stderr, "usage: campaign_check [--jobs N] [--limits] [name...]\n");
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
            running.push_back(startWorker(todo[next++]));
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
    if (printLimits)
        for (size_t index : todo)
        {
            const Result& result = results[index];
            if (result.shots > 0)
            {
                const Limits limits = suggestedLimits(castles()[index], result.shots);
                std::printf("%s: %d, %d, %d\n", castles()[index].name, limits.gold, limits.silver,
                            limits.bronze);
            }
        }
    return failures ? 1 : 0;
}
