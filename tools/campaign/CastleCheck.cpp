#include "tools/campaign/CastleCheck.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/display/Stage.h"
#include "game/world/Game.h"
#include "game/world/LevelText.h"
#include "game/world/Physics.h"
#include "game/world/PieceSet.h"
#include "game/world/Stone.h"
#include "game/world/StoneType.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <map>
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
    int8_t background = 0;
    size_t start = 0;
    Gravelkeep::splitLevelText(levelText, background, start);
    std::vector<Gravelkeep::PieceRecord> records;
    Gravelkeep::parsePieceRecords(levelText.c_str() + start, records, {Gravelkeep::kLevelTextOriginX, 0});
    Target target{1e9f, 1e9f, -1e9f, 440};
    for (const Gravelkeep::PieceRecord& record : records)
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

// How a line of the search chooses among shots that kill as many characters: the first candidate
// tried, or the one that breaks the castle most (more pieces gone, then the rest moved further).
// Neither is always right: a shot that kills nobody may open the castle or bury the characters.
enum class TieRule
{
    FirstTried,
    MostDamage,
};

// What a shot left.
struct Outcome
{
    int alive = -1; // -1: the trial failed
    int pieces = 0;
    double moved = 0; // summed distance of the remaining pieces from where they stood

    bool betterThan(const Outcome& other, TieRule rule) const
    {
        if (alive != other.alive)
            return alive < other.alive;
        if (rule == TieRule::FirstTried)
            return false;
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

// After a release: the settling time (or until no character is left), then what it left.
Outcome settleAfterRelease(HeadlessCastle& castle, const Positions& before, const CheckOptions& options)
{
    for (int i = 0; i < options.settleFrames && castle.alive() > 0; ++i)
        castle.frame();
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
    std::vector<int> frames;
};

// One greedy line: from the castle as the previous shots left it, the best candidate by the rule
// (candidates in order, the first that leaves no character ends the comparison). blankShot: a
// shot of the line killed nobody, so the tie rule chose it.
SearchReport searchLine(const std::string& levelText, const std::vector<Candidates>& candidates,
                        const CheckOptions& options, TieRule rule, bool& blankShot)
{
    SearchReport report;
    HeadlessCastle castle(levelText);
    report.charactersLeft = castle.alive();
    blankShot = false;
    double firstRelease = -1;
    for (int n = 0; n < options.maxShots && report.charactersLeft > 0; ++n)
    {
        Shot best;
        Outcome bestOutcome;
        for (const Candidates& type : candidates)
        {
            const std::vector<Outcome> outcomes = tryReleases(castle, type.stoneType, type.frames, options);
            for (size_t k = 0; k < outcomes.size() && bestOutcome.alive != 0; ++k)
                if (outcomes[k].alive >= 0 &&
                    (bestOutcome.alive < 0 || outcomes[k].betterThan(bestOutcome, rule)))
                {
                    best = {type.stoneType, type.frames[k]};
                    bestOutcome = outcomes[k];
                }
            if (bestOutcome.alive == 0)
                break;
        }
        if (bestOutcome.alive < 0)
            break; // no candidate could be tried
        blankShot = blankShot || bestOutcome.alive == report.charactersLeft;
        // The same shot in this process: the same world, the same result.
        if (firstRelease < 0)
            firstRelease = castle.seconds() + (kLoadFrames + best.releaseFrame) / kFramesPerSecond;
        settle(castle, best, options);
        report.shots.push_back(best);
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

} // namespace

SearchReport searchWin(const std::string& levelText, const std::vector<int>& stoneTypes,
                       const CheckOptions& options)
{
    const Target target = targetOf(levelText);
    std::vector<Candidates> candidates;
    for (int type : stoneTypes)
        candidates.push_back({type, usefulFrames(type, target, options)});
    bool blankShot = false;
    const SearchReport first = searchLine(levelText, candidates, options, TieRule::FirstTried, blankShot);
    // The second line differs only where a shot killed nobody.
    if (first.won && !blankShot)
        return first;
    // It counts only when shorter, so it stops where it would no longer be.
    CheckOptions shorter = options;
    if (first.won)
        shorter.maxShots = int(first.shots.size()) - 1;
    const SearchReport damage = searchLine(levelText, candidates, shorter, TieRule::MostDamage, blankShot);
    return betterLine(damage, first) ? damage : first;
}

} // namespace Campaign
