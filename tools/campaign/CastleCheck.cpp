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

    // Loads the type, swings and releases after the given frames; returns the first projectile.
    Gravelkeep::Stone* fire(const Shot& shot)
    {
        trebuchet().reset();
        trebuchet().selectStoneType(shot.stoneType);
        for (int i = 0; i < kLoadFrames; ++i)
            frame();
        trebuchet().startSwing();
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

// Characters still alive after the shot and the settling time, from a forked copy; -1 when the
// copy failed.
int tryShot(HeadlessCastle& castle, const Shot& shot, const CheckOptions& options)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        castle.fire(shot);
        for (int i = 0; i < options.settleFrames && castle.alive() > 0; ++i)
            castle.frame();
        const int alive = castle.alive();
        const ssize_t written = write(pipeEnds[1], &alive, sizeof alive);
        _exit(written == sizeof alive ? 0 : 1);
    }
    close(pipeEnds[1]);
    int alive = -1;
    if (child < 0 || read(pipeEnds[0], &alive, sizeof alive) != sizeof alive)
        alive = -1;
    close(pipeEnds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return alive;
}

} // namespace

std::vector<int> searchableStoneTypes(const std::vector<int>& available)
{
    std::vector<int> out;
    for (int type : available)
        if (type >= Gravelkeep::STONE_SMALL && type <= Gravelkeep::STONE_LARGE_CLUSTER &&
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

SearchReport searchWin(const std::string& levelText, const std::vector<int>& stoneTypes,
                       const CheckOptions& options)
{
    SearchReport report;
    const Target target = targetOf(levelText);
    std::vector<Shot> candidates;
    for (int type : stoneTypes)
        for (int frame : usefulFrames(type, target, options))
            candidates.push_back({type, frame});
    HeadlessCastle castle(levelText);
    report.charactersLeft = castle.alive();
    double firstRelease = -1;
    for (int n = 0; n < options.maxShots && report.charactersLeft > 0; ++n)
    {
        Shot best;
        int bestAlive = report.charactersLeft + 1;
        for (const Shot& shot : candidates)
        {
            const int alive = tryShot(castle, shot, options);
            if (alive >= 0 && alive < bestAlive)
            {
                best = shot;
                bestAlive = alive;
            }
            if (bestAlive == 0)
                break;
        }
        if (bestAlive > report.charactersLeft)
            break; // no candidate could be tried
        // The same shot in this process: the same world, the same result.
        castle.fire(best);
        if (firstRelease < 0)
            firstRelease = castle.seconds();
        report.shots.push_back(best);
        for (int i = 0; i < options.settleFrames && castle.alive() > 0; ++i)
            castle.frame();
        report.charactersLeft = castle.alive();
        report.collapseSeconds = castle.seconds() - firstRelease;
    }
    report.won = report.charactersLeft == 0;
    return report;
}

} // namespace Campaign
