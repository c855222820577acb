#include "tools/campaign/CastleCheck.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/display/Stage.h"
#include "game/data/StoneType.h"
#include "game/world/Bird.h"
#include "game/world/BlackHole.h"
#include "game/world/Game.h"
#include "game/world/LevelText.h"
#include "game/world/Physics.h"
#include "game/world/PieceDecoratorCorrode.h"
#include "game/world/PieceSet.h"
#include "game/world/PotionDissolverEffect.h"
#include "game/world/Stone.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace Campaign
{

namespace
{

using Gravelkeep::Trebuchet;

constexpr double kFramesPerSecond = 30;
constexpr int kLoadFrames = 15; // between loading a stone and starting the swing

// One castle in the game's world: registry, stage and game view, no renderer and no sound.
class HeadlessCastle
{
public:
    explicit HeadlessCastle(const std::string& levelText)
    {
        m_pRegistry = new Weft::ObjectRegistry();
        m_pStage = new Weft::Stage(Weft::Vector2f(1024.0f, 768.0f), "stage", kFramesPerSecond);
        m_pGame = new Gravelkeep::Game("game");
        m_pStage->addChild(m_pGame.get());
        world().loadLevelData(levelText);
    }
    ~HeadlessCastle()
    {
        m_pStage->removeChild(m_pGame.get());
        m_pGame = nullptr;
        m_pStage = nullptr;
        Weft::ObjectRegistry::destroyInstance();
    }
    HeadlessCastle(const HeadlessCastle&) = delete;
    HeadlessCastle& operator=(const HeadlessCastle&) = delete;

    Gravelkeep::World& world() { return *m_pGame->getWorld(); }
    Gravelkeep::PieceSet& pieces() { return *world().getPieceSet(); }
    Trebuchet& trebuchet() { return *world().getTrebuchet(); }
    Gravelkeep::Game& game() { return *m_pGame; }

    void frame()
    {
        m_pStage->update();
        ++m_frames;
    }
    double seconds() const { return m_frames / kFramesPerSecond; }
    int alive() { return pieces().getAliveCharacterCount(nullptr); }

    // Loads the type and starts the swing.
    void swing(int stoneType)
    {
        trebuchet().reset();
        trebuchet().selectStoneType(stoneType);
        for (int i = 0; i < kLoadFrames; ++i)
            frame();
        trebuchet().startSwing();
    }
    // Swings and releases after the given frames; returns the first projectile.
    Gravelkeep::Stone* fire(const Shot& shot)
    {
        swing(shot.stoneType);
        for (int i = 0; i < shot.releaseFrame; ++i)
            frame();
        return trebuchet().release(false);
    }

private:
    Weft::ObjectRegistry* m_pRegistry = nullptr;
    Weft::SmartPtr<Weft::Stage> m_pStage;
    Weft::SmartPtr<Gravelkeep::Game> m_pGame;
    long m_frames = 0;
};

// A box around the castle that a useful shot must reach.
struct Target
{
    float minX, minY, maxX, maxY;
    bool contains(const Weft::Vector2f& p) const
    {
        return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
    }
};

// From the level text itself, before any world exists: the forked throws below each build their
// own empty world.
Target targetOf(const std::string& levelText)
{
    Gravelkeep::LevelTextContent content;
    Gravelkeep::readLevelText(levelText, Gravelkeep::BackgroundRule::Lenient, content);
    Target target{1e9f, 1e9f, -1e9f, 440};
    for (const Gravelkeep::PieceRecord& record : content.m_records)
    {
        // Centres, widened by the longest piece's half length and a stone's reach.
        const float margin = 101 + 60;
        target.minX = std::min(target.minX, record.m_x - margin);
        target.maxX = std::max(target.maxX, record.m_x + margin);
        target.minY = std::min(target.minY, record.m_y - margin);
    }
    return target;
}

// The release frames whose throw, in an empty world, passes through the castle's box.
std::vector<int> usefulFrames(int stoneType, const Target& target, const CheckOptions& options)
{
    std::vector<int> frames;
    for (int f = options.minReleaseFrame; f <= options.maxReleaseFrame; ++f)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            HeadlessCastle empty("");
            Gravelkeep::Stone* stone = empty.fire({stoneType, f});
            Gravelkeep::Stone::WeakPtr followed(stone);
            bool hit = false;
            for (int i = 0; i < 150 && !hit && followed; ++i)
            {
                hit = target.contains(Gravelkeep::Physics::getPosition(followed->getBody()));
                empty.frame();
            }
            _exit(hit ? 0 : 1);
        }
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            frames.push_back(f);
    }
    return frames;
}

// How a line of the search chooses among shots that kill as many characters: where a person
// would aim (the middle of the widest run of neighbouring frames that do as well; a shot that
// kills nobody by the damage), or the one that breaks the castle most (more pieces gone, then
// the rest moved further). Neither is always right: a shot that kills nobody may open the castle
// or bury the characters.
enum class TieRule
{
    Aim,
    MostDamage,
};

// What a shot left.
struct Outcome
{
    int alive = -1; // -1: the trial failed
    int pieces = 0;
    double moved = 0; // summed distance of the remaining pieces from where they stood

    bool moreDamageThan(const Outcome& other) const
    {
        if (pieces != other.pieces)
            return pieces < other.pieces;
        return moved > other.moved + 1e-3;
    }
};

typedef std::map<const Gravelkeep::Piece*, Weft::Vector2f> Positions;

Positions positionsOf(Gravelkeep::PieceSet& pieces)
{
    Positions positions;
    for (int i = 0; i < pieces.getPieceCount(); ++i)
        if (Gravelkeep::Piece* piece = pieces.getPiece(i, nullptr))
            positions[piece] = Gravelkeep::Physics::getPosition(piece->getBody());
    return positions;
}

// Whether something still works on the castle after the settling time: a burning piece, acid,
// crows, a black hole or a dissolver's cloud.
bool effectsActive(const Weft::DisplayObject& object)
{
    if (const auto* piece = dynamic_cast<const Gravelkeep::Piece*>(&object); piece && piece->isBurning())
        return true;
    if (dynamic_cast<const Gravelkeep::PieceDecoratorCorrode*>(&object) || dynamic_cast<const Gravelkeep::Bird*>(&object) ||
        dynamic_cast<const Gravelkeep::BlackHole*>(&object) ||
        dynamic_cast<const Gravelkeep::PotionDissolverEffect*>(&object))
        return true;
    if (const auto* container = dynamic_cast<const Weft::DisplayObjectContainer*>(&object))
        for (int i = 0; i < container->getNumChildren(); ++i)
            if (const Weft::DisplayObject* child = container->getChildAt(i); child && effectsActive(*child))
                return true;
    return false;
}

// After a release: the settling time, longer while effects last (or until no character is
// left), then what it left.
Outcome settleAfterRelease(HeadlessCastle& castle, const Positions& before, const CheckOptions& options)
{
    for (int i = 0; i < options.maxSettleFrames && castle.alive() > 0; ++i)
    {
        if (i >= options.settleFrames && !effectsActive(castle.game()))
            break;
        castle.frame();
    }
    Gravelkeep::PieceSet& pieces = castle.pieces();
    Outcome outcome;
    outcome.alive = castle.alive();
    outcome.pieces = pieces.getPieceCount();
    for (int i = 0; i < pieces.getPieceCount(); ++i)
    {
        Gravelkeep::Piece* piece = pieces.getPiece(i, nullptr);
        const auto start = piece ? before.find(piece) : before.end();
        if (start == before.end())
            continue;
        const Weft::Vector2f d = Gravelkeep::Physics::getPosition(piece->getBody()) - start->second;
        outcome.moved += std::sqrt(double(d.x) * d.x + double(d.y) * d.y);
    }
    return outcome;
}

Outcome settle(HeadlessCastle& castle, const Shot& shot, const CheckOptions& options)
{
    const Positions before = positionsOf(castle.pieces());
    castle.fire(shot);
    return settleAfterRelease(castle, before, options);
}

// The outcomes of one type released at each of frames (ascending), from forked copies; alive -1
// where a copy failed. One copy loads and swings once and forks a thrower at each release frame:
// the same states as separate throws, without repeating the load and the swing.
std::vector<Outcome> tryReleases(HeadlessCastle& castle, int stoneType, const std::vector<int>& frames,
                                 const CheckOptions& options)
{
    struct Record
    {
        size_t index;
        Outcome outcome;
    };
    static_assert(sizeof(Record) <= PIPE_BUF, "one write per record stays whole");
    std::vector<Outcome> outcomes(frames.size());
    int ends[2];
    if (frames.empty() || pipe(ends) != 0)
        return outcomes;
    const pid_t swinger = fork();
    if (swinger == 0)
    {
        close(ends[0]);
        const Positions before = positionsOf(castle.pieces());
        castle.swing(stoneType);
        int at = 0;
        for (size_t k = 0; k < frames.size(); ++k)
        {
            for (; at < frames[k]; ++at)
                castle.frame();
            const pid_t thrower = fork();
            if (thrower == 0)
            {
                castle.trebuchet().release(false);
                const Record record{k, settleAfterRelease(castle, before, options)};
                const ssize_t written = write(ends[1], &record, sizeof record);
                _exit(written == sizeof record ? 0 : 1);
            }
            if (thrower > 0)
                waitpid(thrower, nullptr, 0);
        }
        _exit(0);
    }
    close(ends[1]);
    Record record;
    while (swinger > 0 && read(ends[0], &record, sizeof record) == sizeof record)
        if (record.index < outcomes.size())
            outcomes[record.index] = record.outcome;
    close(ends[0]);
    if (swinger > 0)
        waitpid(swinger, nullptr, 0);
    return outcomes;
}

} // namespace

std::vector<int> searchableStoneTypes(const std::vector<int>& available)
{
    std::vector<int> out;
    for (int type : available)
        if (type >= Gravelkeep::STONE_SMALL && type < Gravelkeep::STONE_NONE &&
            std::find(out.begin(), out.end(), type) == out.end())
            out.push_back(type);
    return out;
}

StabilityReport checkStability(const std::string& levelText, const CheckOptions& options)
{
    StabilityReport report;
    HeadlessCastle castle(levelText);
    const int characters = castle.alive();
    const int pieceCount = castle.pieces().getPieceCount();
    const int frames = int(options.standSeconds * kFramesPerSecond);
    for (int i = 0; i < frames && report.stable; ++i)
    {
        castle.frame();
        if (castle.alive() != characters)
            report = {false, "a character died", castle.seconds()};
        else if (castle.pieces().getPieceCount() != pieceCount)
            report = {false, "a piece left the world", castle.seconds()};
    }
    return report;
}

namespace
{

// The release frames to try for one type.
struct Candidates
{
    int stoneType;
    std::vector<int> frames; // ascending
};

// Of shots that leave as many characters, the one a person would aim at: the most frames on
// either side that do at least as well within the run of consecutive frames tried.
int aimMargin(const Candidates& type, const std::vector<Outcome>& outcomes, size_t k)
{
    const auto asGood = [&](size_t j) { return outcomes[j].alive >= 0 && outcomes[j].alive <= outcomes[k].alive; };
    int left = 0, right = 0;
    for (size_t j = k; j > 0 && type.frames[j - 1] == type.frames[j] - 1 && asGood(j - 1); --j)
        ++left;
    for (size_t j = k; j + 1 < outcomes.size() && type.frames[j + 1] == type.frames[j] + 1 && asGood(j + 1); ++j)
        ++right;
    return std::min(left, right) * 1000 + left + right;
}

struct Choice
{
    Shot shot;
    Outcome outcome; // alive -1 when nothing could be tried
};

// The best of every candidate's outcome by the rule.
Choice choose(const std::vector<Candidates>& candidates, const std::vector<std::vector<Outcome>>& outcomes,
              int aliveBefore, TieRule rule)
{
    Choice best;
    int bestMargin = -1;
    for (size_t t = 0; t < candidates.size(); ++t)
        for (size_t k = 0; k < outcomes[t].size(); ++k)
        {
            const Outcome& o = outcomes[t][k];
            if (o.alive < 0)
                continue;
            bool better = best.outcome.alive < 0 || o.alive < best.outcome.alive;
            int margin = -1;
            if (!better && o.alive == best.outcome.alive)
            {
                if (rule == TieRule::Aim && o.alive < aliveBefore)
                {
                    margin = aimMargin(candidates[t], outcomes[t], k);
                    better = margin > bestMargin;
                }
                else
                    better = o.moreDamageThan(best.outcome);
            }
            if (better)
            {
                best = {{candidates[t].stoneType, candidates[t].frames[k]}, o};
                bestMargin = margin >= 0 ? margin : aimMargin(candidates[t], outcomes[t], k);
            }
        }
    return best;
}

std::vector<int> windowFrames(const CheckOptions& options)
{
    std::vector<int> frames;
    for (int f = options.minReleaseFrame; f <= options.maxReleaseFrame; ++f)
        frames.push_back(f);
    return frames;
}

// A castle as a person meets it: built, then standing until the first shot.
struct StoodCastle : HeadlessCastle
{
    StoodCastle(const std::string& levelText, const CheckOptions& options) : HeadlessCastle(levelText)
    {
        for (int i = 0; i < options.firstShotStandFrames; ++i)
            frame();
    }
};

// One greedy line: from the castle as the previous shots left it, the best candidate by the rule.
// The first shot's outcomes come from the windows. blankShot: a shot of the line killed nobody,
// so the tie rule chose it.
SearchReport searchLine(const std::string& levelText, const std::vector<Candidates>& candidates,
                        const WindowReport& windows, const CheckOptions& options, TieRule rule, bool& blankShot)
{
    SearchReport report;
    StoodCastle castle(levelText, options);
    report.charactersLeft = castle.alive();
    blankShot = false;
    double firstRelease = -1;
    const std::vector<int> allFrames = windowFrames(options);
    for (int n = 0; n < options.maxShots && report.charactersLeft > 0; ++n)
    {
        std::vector<Candidates> tried = candidates;
        std::vector<std::vector<Outcome>> outcomes;
        for (size_t t = 0; t < candidates.size(); ++t)
        {
            if (n == 0 && t < windows.types.size())
            {
                const TypeWindow& window = windows.types[t];
                tried[t].frames = allFrames;
                std::vector<Outcome> first(window.alive.size());
                for (size_t k = 0; k < first.size(); ++k)
                    first[k] = {window.alive[k], window.pieces[k], window.moved[k]};
                outcomes.push_back(first);
            }
            else
                outcomes.push_back(tryReleases(castle, tried[t].stoneType, tried[t].frames, options));
        }
        const Choice best = choose(tried, outcomes, report.charactersLeft, rule);
        if (best.outcome.alive < 0)
            break; // no candidate could be tried
        blankShot = blankShot || best.outcome.alive == report.charactersLeft;
        // The same shot in this process: the same world, the same result.
        if (firstRelease < 0)
            firstRelease = castle.seconds() + (kLoadFrames + best.shot.releaseFrame) / kFramesPerSecond;
        settle(castle, best.shot, options);
        report.shots.push_back(best.shot);
        report.charactersLeft = castle.alive();
        report.collapseSeconds = castle.seconds() - firstRelease;
    }
    report.won = report.charactersLeft == 0;
    return report;
}

bool betterLine(const SearchReport& a, const SearchReport& b)
{
    if (a.won != b.won)
        return a.won;
    if (a.won)
        return a.shots.size() < b.shots.size();
    return a.charactersLeft < b.charactersLeft;
}

// The longest run of consecutive true values.
int widestRunOf(const std::vector<bool>& values)
{
    int widest = 0, run = 0;
    for (bool value : values)
    {
        run = value ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    return widest;
}

} // namespace

const TypeWindow* WindowReport::widest() const
{
    const TypeWindow* best = nullptr;
    for (const TypeWindow& type : types)
        if (!best || type.widestRun > best->widestRun ||
            (type.widestRun == best->widestRun && type.killFrames > best->killFrames))
            best = &type;
    return best;
}

WindowReport firstShotWindows(const std::string& levelText, const std::vector<int>& stoneTypes,
                              const CheckOptions& options)
{
    WindowReport report;
    StoodCastle castle(levelText, options);
    report.characters = castle.alive();
    const std::vector<int> frames = windowFrames(options);
    for (int type : stoneTypes)
    {
        TypeWindow window;
        window.stoneType = type;
        std::vector<bool> kills;
        for (const Outcome& outcome : tryReleases(castle, type, frames, options))
        {
            window.alive.push_back(outcome.alive);
            window.pieces.push_back(outcome.pieces);
            window.moved.push_back(outcome.moved);
            kills.push_back(outcome.alive >= 0 && outcome.alive < report.characters);
            window.killFrames += kills.back();
            window.winFrames += outcome.alive == 0;
        }
        window.widestRun = widestRunOf(kills);
        report.types.push_back(window);
    }
    return report;
}

SearchReport searchWin(const std::string& levelText, const std::vector<int>& stoneTypes,
                       const CheckOptions& options, const WindowReport* windows)
{
    const WindowReport own = windows ? WindowReport() : firstShotWindows(levelText, stoneTypes, options);
    const WindowReport& first = windows ? *windows : own;
    const Target target = targetOf(levelText);
    std::vector<Candidates> candidates;
    for (int type : stoneTypes)
        candidates.push_back({type, usefulFrames(type, target, options)});
    bool blankShot = false;
    const SearchReport aimed = searchLine(levelText, candidates, first, options, TieRule::Aim, blankShot);
    // The second line differs only where a shot killed nobody.
    if (aimed.won && !blankShot)
        return aimed;
    // It counts only when shorter, so it stops where it would no longer be.
    CheckOptions shorter = options;
    if (aimed.won)
        shorter.maxShots = int(aimed.shots.size()) - 1;
    const SearchReport damage = searchLine(levelText, candidates, first, shorter, TieRule::MostDamage, blankShot);
    return betterLine(damage, aimed) ? damage : aimed;
}

// The noisy player ----------------------------------------------------------------------------

std::vector<int> releaseErrors(unsigned seed, int trial, int shots, double sigmaFrames)
{
    // Box-Muller over the standard engine: the same numbers with every standard library.
    std::mt19937 engine(seed * 2654435761u + unsigned(trial) * 40503u + 1u);
    std::vector<int> errors;
    for (int n = 0; n < shots; ++n)
    {
        const double u1 = (double(engine()) + 0.5) / 4294967296.0;
        const double u2 = (double(engine()) + 0.5) / 4294967296.0;
        const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979323846 * u2);
        errors.push_back(int(std::lround(z * sigmaFrames)));
    }
    return errors;
}

double medianOf(std::vector<int> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

int percentile90Of(std::vector<int> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = (values.size() * 9 + 9) / 10; // nearest rank, 1-based
    return values[std::min(values.size(), std::max<size_t>(rank, 1)) - 1];
}

namespace
{

struct TrialResult
{
    int trial;
    int shots;
};
static_assert(sizeof(TrialResult) <= PIPE_BUF, "one write per record stays whole");

struct NoisyPlay
{
    const SearchReport& exact;
    const CheckOptions& options;
    const PeopleOptions& people;
    std::vector<std::vector<int>> errors; // by trial, then shot
    std::vector<Candidates> reaim;        // the line's types, around its frames
    int out;                              // where results go
};

// The re-aim after the first shot: each type of the exact line, at frames around its frames.
std::vector<Candidates> reaimCandidates(const SearchReport& exact, const CheckOptions& options, int spread)
{
    std::vector<Candidates> candidates;
    for (const Shot& shot : exact.shots)
    {
        auto it = std::find_if(candidates.begin(), candidates.end(),
                               [&](const Candidates& c) { return c.stoneType == shot.stoneType; });
        if (it == candidates.end())
            it = candidates.insert(candidates.end(), {shot.stoneType, {}});
        for (int f = shot.releaseFrame - spread; f <= shot.releaseFrame + spread; ++f)
            if (f >= options.minReleaseFrame && f <= options.maxReleaseFrame)
                it->frames.push_back(f);
    }
    for (Candidates& c : candidates)
    {
        std::sort(c.frames.begin(), c.frames.end());
        c.frames.erase(std::unique(c.frames.begin(), c.frames.end()), c.frames.end());
    }
    return candidates;
}

void report(const NoisyPlay& play, const std::vector<int>& trials, int shots)
{
    for (int trial : trials)
    {
        const TrialResult result{trial, shots};
        if (write(play.out, &result, sizeof result) != sizeof result)
            _exit(1);
    }
}

// The trials that reached this castle state after n shots: aim, then every distinct noisy release
// in a copy of its own that carries on with the trials that made it.
void playFrom(HeadlessCastle& castle, int n, const std::vector<int>& trials, const NoisyPlay& play)
{
    const int alive = castle.alive();
    if (alive == 0)
        return report(play, trials, n);
    if (n >= play.people.maxShots)
        return report(play, trials, play.people.maxShots + 1);
    Shot aim = play.exact.shots.front();
    if (n > 0)
    {
        std::vector<std::vector<Outcome>> outcomes;
        for (const Candidates& type : play.reaim)
            outcomes.push_back(tryReleases(castle, type.stoneType, type.frames, play.options));
        const Choice best = choose(play.reaim, outcomes, alive, TieRule::Aim);
        if (best.outcome.alive < 0)
            return report(play, trials, play.people.maxShots + 1);
        aim = best.shot;
    }
    std::map<int, std::vector<int>> byFrame;
    for (int trial : trials)
    {
        const int frame = aim.releaseFrame + play.errors[size_t(trial)][size_t(n)];
        byFrame[std::clamp(frame, play.options.minReleaseFrame, play.options.maxReleaseFrame)].push_back(trial);
    }
    for (const auto& [frame, group] : byFrame)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            settle(castle, {aim.stoneType, frame}, play.options);
            playFrom(castle, n + 1, group, play);
            _exit(0);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            report(play, group, play.people.maxShots + 1);
    }
}

} // namespace

PeopleReport noisyPlayer(const std::string& levelText, const SearchReport& exact, const CheckOptions& options,
                         const PeopleOptions& people)
{
    PeopleReport result;
    result.shots.assign(size_t(std::max(people.trials, 0)), people.maxShots + 1);
    int ends[2];
    if (!exact.won || exact.shots.empty() || people.trials <= 0 || pipe(ends) != 0)
        return result;
    NoisyPlay play{exact, options, people, {}, reaimCandidates(exact, options, people.reaimSpread), ends[1]};
    std::vector<int> trials;
    for (int t = 0; t < people.trials; ++t)
    {
        play.errors.push_back(releaseErrors(people.seed, t, people.maxShots, people.sigmaFrames));
        trials.push_back(t);
    }
    const pid_t player = fork();
    if (player == 0)
    {
        close(ends[0]);
        StoodCastle castle(levelText, options);
        playFrom(castle, 0, trials, play);
        _exit(0);
    }
    close(ends[1]);
    TrialResult record;
    while (player > 0 && read(ends[0], &record, sizeof record) == sizeof record)
        if (record.trial >= 0 && record.trial < people.trials)
            result.shots[size_t(record.trial)] = record.shots;
    close(ends[0]);
    if (player > 0)
        waitpid(player, nullptr, 0);
    result.median = medianOf(result.shots);
    result.percentile90 = percentile90Of(result.shots);
    return result;
}

} // namespace Campaign
