/*
 * Checks how achievement progress moves between the in-memory table, the player's stored ranks,
 * the game service and the registered listeners. Achievements is used through static calls, so its
 * state outlives a single test; the fixture resets it before and after each one and plugs in a
 * fake service that records reports and holds back the load callback. Progress enters through
 * addProgress, is capped at the goal, and reaches the store when the player flushes it. A
 * service's answer comes back through onAchievementsLoaded, where the higher count wins. Saved
 * progress that a test needs must be stored before the player is created.
 */
#include "game/data/Achievements.h"

#include "engine/app/GameServices.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Platform.h"
#include "game/data/AccomplishmentQueue.h"
#include "game/data/AccomplishmentRankUnlocked.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Universe.h"
#include "platform/SettingsStore.h"
#include "support/RegistryFixture.h"
#include "support/TempDataDir.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Gravelkeep;
using Node = Weft::SharedObject::Node;
using Records = Weft::GameServices::AchievementProgress;

namespace
{

struct Report
{
    std::string identifier;
    int64_t current;
    int64_t total;
    // Lets whole vectors of reports be compared, so a test fixes the number and order of the
    // requests as well as their contents.
    bool operator==(const Report& o) const
    {
        return identifier == o.identifier && current == o.current && total == o.total;
    }
};

// Found by argument lookup when a comparison fails, so the message shows "shots_1 100/100" instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Report& r)
{
    return out << r.identifier << " " << r.current << "/" << r.total;
}

// Records every request; loads are answered by the test.
class FakeGameServices : public Weft::GameServices
{
public:
    // The callback is dropped, so authentication never completes here; the tests start at
    // initialize or onAchievementsLoaded instead.
    int authenticate(AuthenticationCallback, void*) override { return 1; }
    void reportAchievementProgress(const char* identifier, int64_t current, int64_t total, void*) override
    {
        m_reports.push_back({identifier, current, total});
    }
    void loadAchievements(LoadAchievementsCallback callback, void*) override
    {
        ++m_loads;
        // Kept rather than called, which leaves the request open until a test answers it and so
        // allows progress to be added in between.
        m_loadCallback = callback;
    }
    void resetAchievements(void*, ResetAchievementsCallback callback) override
    {
        ++m_resets;
        // Achievements is expected to ask for a reset without waiting for an answer, hence the
        // null callback.
        EXPECT_EQ(nullptr, callback);
    }

    std::vector<Report> m_reports;
    int m_loads = 0;
    int m_resets = 0;
    LoadAchievementsCallback m_loadCallback = nullptr;
};

// The source is a plain function pointer and cannot capture the fixture, so the current fake is
// reached through this pointer. It is valid between SetUp and TearDown.
FakeGameServices* s_pServices = nullptr;
Weft::GameServices* fakeSource()
{
    return s_pServices;
}

// An array of stored records as a service hands them over (new[] throughout).
Records* makeRecords(const std::vector<std::pair<const char*, double>>& entries)
{
    // Nothing in the tests deletes the array or its strings; they belong to whoever receives them.
    // The trailing parts of each record that are not set here keep their own defaults.
    Records* records = new Records[entries.size()];
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // A null name leaves the identifier at its default, which is how a test makes a record
        // that names no achievement.
        if (entries[i].first)
        {
            records[i].identifier = new char[std::strlen(entries[i].first) + 1];
            std::strcpy(records[i].identifier, entries[i].first);
        }
        records[i].fractionComplete = entries[i].second;
    }
    return records;
}

class Listener : public IAchievementEventListener
{
public:
    void onAchievementEvent(int event, void* data) override
    {
        m_events.push_back(event);
        // The tests expect each event to carry a pointer to an int holding 0, so a null pointer
        // would crash here.
        EXPECT_EQ(0, *static_cast<int*>(data));
        // Removes another listener from inside the callback, while the notification is still going
        // through the list.
        if (m_pToRemove)
            Achievements::removeListener(m_pToRemove);
    }
    std::vector<int> m_events;
    IAchievementEventListener* m_pToRemove = nullptr;
};

// Reads a tree back from the store, independently of what the player holds in memory. A name that
// cannot be opened gives an empty node.
Node stored(const std::string& name)
{
    Node node;
    if (Weft::Platform::storeOpenForRead(name))
    {
        node.readFromStore();
        Weft::Platform::storeClose();
    }
    return node;
}

// Saves ranks as an earlier run would have: {0, 40} becomes the text "40" under key "0" of
// "ranks". It must come before makePlayer, because the player takes over stored progress when it
// is constructed.
void storeRanks(const std::vector<std::pair<int, int>>& values)
{
    Node data;
    for (const auto& v : values)
        data.m_children["ranks"].m_values[std::to_string(v.first)] = std::to_string(v.second);
    Weft::Platform::storeBeginWrite();
    data.writeToStore();
    Weft::Platform::storeEndWrite("player-data");
}

class AchievementsTest : public WeftTest::RegistryTest
{
protected:
    void SetUp() override
    {
        WeftTest::RegistryTest::SetUp();
        // The source is cleared before the reset so that the fake does not count it; a test that
        // expects one reset sees exactly its own. The pointer is set before the source goes in, so
        // fakeSource never returns null while installed.
        Achievements::setGameServicesSource(nullptr);
        Achievements::reset(false);
        s_pServices = &m_services;
        Achievements::setGameServicesSource(&fakeSource);
        new Universe("universe");
    }
    void TearDown() override
    {
        // Cut off first, so that the reset below does not reach a fake that is about to be
        // destroyed.
        Achievements::setGameServicesSource(nullptr);
        s_pServices = nullptr;
        Achievements::reset(false);
        // The listener is a member of the fixture while the list of listeners outlives it; left
        // registered, the next test would notify a dead object.
        Achievements::removeListener(&m_listener);
        // Releasing the player can still write pending changes, so it happens while the data
        // directory exists; that member is destroyed after TearDown.
        PlayerInfo::releaseInstance();
        Universe::releaseInstance();
        m_queue.clear();
        WeftTest::RegistryTest::TearDown();
    }

    // The new object registers itself as the singleton, which is why the raw pointer is not kept.
    PlayerInfo& makePlayer()
    {
        new PlayerInfo("playerInfo");
        return *PlayerInfo::getInstance();
    }
    // Adding the full goal completes an achievement whatever its progress was, since the sum is
    // capped.
    void complete(int id) { Achievements::addProgress(id, Achievements::getAchievement(id).m_goal); }
    int64_t progress(int id) { return Achievements::getAchievement(id).m_progress; }
    // Indexing works on a temporary copy, so a missing entry reads as "" and nothing is added to
    // the store.
    std::string storedRank(int id)
    {
        return stored("player-data").m_children["ranks"].m_values[std::to_string(id)];
    }

    WeftTest::TempDataDir m_data;
    AccomplishmentQueue m_queue;
    FakeGameServices m_services;
    Listener m_listener;
};

} // namespace

TEST_F(AchievementsTest, TheTableHoldsTheTwentyFourIdentifiersGoalsAndTexts)
{
    const struct
    {
        int id;
        const char* identifier;
        int64_t goal;
        const char* name;
    } rows[] = {{ACHIEVEMENT_SHOTS_1, "shots_1", 100, "Lobbing Stones"},
                {ACHIEVEMENT_SHOTS_3, "shots_3", 10000, "Lob-otomy"},
                {ACHIEVEMENT_CHARACTERS_3, "characters_3", 500, "Taking Out the Trash"},
                {ACHIEVEMENT_PACK_2_CRUSHED, "pack_2_crushed", 1, "Skull Island Crushed!"},
                {ACHIEVEMENT_ABLAZE, "ablaze", 50, "Burn, Baby!"},
                {ACHIEVEMENT_PLATINUM_1, "platinum_1", 5, "Platinum"},
                {ACHIEVEMENT_NEVER_GIVUP, "never_givup", 1, "Never Give Up"},
                {ACHIEVEMENT_AREA_STONES, "area_stones", 1, "Playing Fair"},
                {ACHIEVEMENT_AMMO_DIST_1, "ammo_dist_1", 10000, "Going the Distance"},
                {ACHIEVEMENT_DIRECT_HIT, "direct_hit", 1, "Direct hit"}};
    for (const auto& r : rows)
    {
        const Achievement a = Achievements::getAchievement(r.id);
        EXPECT_STREQ(r.identifier, a.m_id);
        EXPECT_EQ(r.goal, a.m_goal);
        EXPECT_STREQ(r.name, Achievements::getNameAndDescription(r.id).m_name);
    }
    EXPECT_EQ(24, ACHIEVEMENT_COUNT);
    // 24 is the first index past the table and -1 lies before it; both give an entry with empty
    // texts rather than a null pointer.
    EXPECT_STREQ("", Achievements::getAchievement(24).m_id);
    EXPECT_STREQ("", Achievements::getNameAndDescription(-1).m_description);

    // Every achievement lies in exactly one rank; the skins are 1 to 6 in rank order.
    int seen[ACHIEVEMENT_COUNT] = {};
    // Counts how often each index turns up over the ranks. An achievement left out would count 0
    // and could never help complete a rank; one listed twice would count 2.
    for (int r = 0; r < Achievements::kRankCount; ++r)
    {
        EXPECT_EQ(r + 1, Achievements::getRank(r).m_skin);
        for (int id : Achievements::getRank(r).m_achievements)
            ++seen[id];
    }
    for (int count : seen)
        EXPECT_EQ(1, count);
    // Ranks are numbered from 0, so rank 5 is the one whose skin is 6.
    EXPECT_EQ(5, Achievements::findRankOf(ACHIEVEMENT_PLATINUM_1));
}

TEST_F(AchievementsTest, ProgressIsCappedStoredAndReportedOnce)
{
    PlayerInfo& player = makePlayer();
    // 0 + 250 passes the goal of 100, so 100 is kept, and the single report carries the capped
    // count.
    Achievements::addProgress(ACHIEVEMENT_SHOTS_1, 250);
    EXPECT_EQ(100, progress(ACHIEVEMENT_SHOTS_1));
    EXPECT_EQ("", storedRank(ACHIEVEMENT_SHOTS_1)); // kept in memory until flushed
    player.flushAchievementProgress();
    EXPECT_EQ("100", storedRank(ACHIEVEMENT_SHOTS_1));
    EXPECT_EQ((std::vector<Report>{{"shots_1", 100, 100}}), m_services.m_reports);

    // A marker put straight into the player's tree. Adding to a finished achievement must stop
    // before saving; otherwise "100" would replace the "55".
    player.m_pPlayerData->getData().m_children["ranks"].m_values["0"] = "55";
    Achievements::addProgress(ACHIEVEMENT_SHOTS_1, 1);
    EXPECT_EQ("55", player.m_pPlayerData->getData().m_children["ranks"].m_values["0"]); // not written
    EXPECT_EQ(1u, m_services.m_reports.size());

    // Indices outside the table are ignored and send no report.
    Achievements::addProgress(24, 1);
    Achievements::addProgress(-1, 1);
    EXPECT_EQ(1u, m_services.m_reports.size());
    Achievements::addProgress(ACHIEVEMENT_SHOTS_3, INT64_MAX); // cannot overflow
    EXPECT_EQ(10000, progress(ACHIEVEMENT_SHOTS_3));
}

// Having no service must not stop play: progress is still stored, and initialize and reset pass
// over the missing service without touching the fake.
TEST_F(AchievementsTest, WithoutAGameServiceProgressIsStillKeptAndStored)
{
    Achievements::setGameServicesSource(nullptr);
    PlayerInfo& player = makePlayer();
    Achievements::addProgress(ACHIEVEMENT_ABLAZE, 7);
    player.flushAchievementProgress();
    Achievements::initialize();
    Achievements::reset(false);
    EXPECT_EQ("7", storedRank(ACHIEVEMENT_ABLAZE));
    EXPECT_TRUE(m_services.m_reports.empty());
    EXPECT_EQ(0, m_services.m_loads + m_services.m_resets);
}

TEST_F(AchievementsTest, LoadedFractionsRoundHalvesUpAndNeverLowerProgress)
{
    makePlayer();
    // Each row gives the local count, the fraction the service returns for a goal of 5, and the
    // outcome. For 2 and 0.5 the service's 2.5 becomes 3, beats 2 and needs no report. For 4 and
    // 0.5 the local 4 beats 3, so the service is told. A fraction of -0.5 cannot pull 1 down, and
    // 7.0 would be 35 but ends at 5.
    const struct
    {
        int64_t before;
        double fraction;
        int64_t after;
        int64_t reported;
        std::vector<Report> reports;
    } cases[] = {
        {2, 0.5, 3, 3, {}},                     // 2.5 rounds to 3
        {4, 0.5, 4, 4, {{"platinum_1", 4, 5}}}, // the higher count wins and is reported
        {0, NAN, 0, 0, {}},                     // not a number: 0
        {1, -0.5, 1, 1, {{"platinum_1", 1, 5}}},
        {0, 7.0, 5, 5, {}}, // capped at the goal
    };
    for (const auto& c : cases)
    {
        // With no source the starting count is not reported, so the service's known count begins
        // at 0 in each round.
        Achievements::setGameServicesSource(nullptr);
        Achievements::reset(false);
        Achievements::addProgress(ACHIEVEMENT_PLATINUM_1, c.before);
        Achievements::setGameServicesSource(&fakeSource);
        m_services.m_reports.clear();
        // The unknown name and the missing name come first, to show that such records are skipped
        // and the valid one after them still counts.
        Achievements::onAchievementsLoaded(
            makeRecords({{"nothing_like_it", 1.0}, {nullptr, 1.0}, {"platinum_1", c.fraction}}), 3, nullptr);
        const Achievement a = Achievements::getAchievement(ACHIEVEMENT_PLATINUM_1);
        EXPECT_EQ(c.after, a.m_progress) << c.fraction;
        EXPECT_EQ(c.reported, a.m_reported) << c.fraction;
        EXPECT_EQ(c.reports, m_services.m_reports) << c.fraction;
        // No flush is called here: merging a loaded answer writes the result to the store by
        // itself.
        EXPECT_EQ(std::to_string(c.after), storedRank(ACHIEVEMENT_PLATINUM_1));
    }
}

// A null array with a count of 0 stands for a load that failed. The 12 gathered without a service
// is above the 0 it was told, so it is sent now, and listeners still hear that loading has ended.
TEST_F(AchievementsTest, AFailedLoadStillReportsWhatTheServiceHasNotSeen)
{
    makePlayer();
    Achievements::addListener(&m_listener);
    Achievements::setGameServicesSource(nullptr);
    Achievements::addProgress(ACHIEVEMENT_SHOTS_2, 12);
    Achievements::setGameServicesSource(&fakeSource);
    Achievements::onAchievementsLoaded(nullptr, 0, nullptr);
    EXPECT_EQ((std::vector<Report>{{"shots_2", 12, 1000}}), m_services.m_reports);
    EXPECT_EQ((std::vector<int>{IAchievementEventListener::AE_Loaded}), m_listener.m_events);
}

TEST_F(AchievementsTest, ProgressAddedBeforeTheServiceAnswersIsNotOverwrittenByItsStaleCount)
{
    makePlayer();
    Achievements::initialize();
    ASSERT_EQ(1, m_services.m_loads);
    Achievements::addProgress(ACHIEVEMENT_SHOTS_1, 10);
    m_services.m_reports.clear();
    // The answer, 0.05 of 100, is 5 and was true before the 10 were added. Taking it over would
    // lose progress; instead 10 stays, is stored and is reported again.
    m_services.m_loadCallback(makeRecords({{"shots_1", 0.05}}), 1, nullptr);
    EXPECT_EQ(10, progress(ACHIEVEMENT_SHOTS_1));
    EXPECT_EQ("10", storedRank(ACHIEVEMENT_SHOTS_1));
    EXPECT_EQ((std::vector<Report>{{"shots_1", 10, 100}}), m_services.m_reports);
}

// Opening the player is enough to bring stored counts into the table. Without that, adding 1 to
// the stored 40 would save 1 instead of 41.
TEST_F(AchievementsTest, StoredProgressCountsAsSoonAsThePlayerProgressOpens)
{
    storeRanks({{ACHIEVEMENT_SHOTS_1, 40}, {ACHIEVEMENT_ABLAZE, 80}});
    makePlayer(); // no authentication, no initialize
    EXPECT_EQ(40, progress(ACHIEVEMENT_SHOTS_1));
    EXPECT_EQ(50, progress(ACHIEVEMENT_ABLAZE)); // capped at the goal
    Achievements::addProgress(ACHIEVEMENT_SHOTS_1, 1);
    PlayerInfo::getInstance()->flushAchievementProgress();
    EXPECT_EQ("41", storedRank(ACHIEVEMENT_SHOTS_1));
}

TEST_F(AchievementsTest, InitialisingMergesCapsUnlocksCompleteRanksAndAsksTheService)
{
    // Achievements 6, 0, 3 and 18 make up the first rank and are stored at their goals; the 5000
    // lies above its goal of 1000 and is cut down when merged.
    storeRanks({{6, 1}, {0, 100}, {3, 100}, {18, 1}, {ACHIEVEMENT_SHOTS_2, 5000}});
    PlayerInfo& player = makePlayer();
    Achievements::addListener(&m_listener);
    Achievements::initialize();
    EXPECT_EQ(1000, progress(ACHIEVEMENT_SHOTS_2));
    EXPECT_TRUE(player.isSkinUnlocked(1));
    EXPECT_FALSE(player.isSkinUnlocked(2));
    EXPECT_TRUE(m_queue.getPending().empty()); // no letter for a rank found complete at start
    // Loaded is announced by initialize itself: the fake has not answered yet, so this event
    // covers the stored progress.
    EXPECT_EQ((std::vector<int>{IAchievementEventListener::AE_Loaded}), m_listener.m_events);
    EXPECT_EQ(1, m_services.m_loads);
    EXPECT_EQ(&Achievements::onAchievementsLoaded, m_services.m_loadCallback);
}

TEST_F(AchievementsTest, CompletingTheLastOfARankUnlocksItsSkinAndQueuesThePromotion)
{
    PlayerInfo& player = makePlayer();
    Achievements::addListener(&m_listener);
    complete(6);
    complete(0);
    complete(3);
    // Three of the four are done, and progress alone neither unlocks the skin nor sends an event.
    EXPECT_FALSE(player.isSkinUnlocked(1));
    EXPECT_TRUE(m_listener.m_events.empty());
    complete(18);
    EXPECT_TRUE(player.isSkinUnlocked(1));
    EXPECT_EQ("", stored("player-data").m_children["skins"].m_values["skin_1"]); // with the progress
    player.flushAchievementProgress();
    EXPECT_EQ("1", stored("player-data").m_children["skins"].m_values["skin_1"]);
    ASSERT_EQ(1u, m_queue.getPending().size());
    const auto* letter = dynamic_cast<AccomplishmentRankUnlocked*>(m_queue.getPending()[0].get());
    ASSERT_NE(nullptr, letter);
    EXPECT_EQ(0u, letter->m_iRank);
    EXPECT_EQ((std::vector<int>{IAchievementEventListener::AE_RankCompleted}), m_listener.m_events);

    // Adding to finished achievements must not complete the rank again, or the player would get a
    // second letter.
    complete(18);
    complete(0);
    EXPECT_EQ(1u, m_queue.getPending().size());
    EXPECT_EQ(1u, m_listener.m_events.size());
}

bool countFileWrite(Weft::Platform::SettingsStore::WriteStep step, void* count)
{
    // The hook is told about steps of a write; counting just the rename makes one finished file
    // count once.
    if (step == Weft::Platform::SettingsStore::WS_Renamed)
        ++*static_cast<int*>(count);
    return true;
}

TEST_F(AchievementsTest, TheFrameLoopWritesPendingProgressAtMostOncePerSecond)
{
    WeftTest::TestClock clock;
    clock.advanceSeconds(100.0);
    PlayerInfo& player = makePlayer();
    int writes = 0;
    // The hook keeps a pointer to the local counter, so it has to be taken out before the test
    // ends.
    Weft::Platform::SettingsStore::getInstance().setWriteStepHook(&countFileWrite, &writes);
    const double start = Weft::Platform::getTimeSeconds();
    player.flushAchievementProgressIfDue(start); // nothing pending
    EXPECT_EQ(0, writes);

    Achievements::addProgress(ACHIEVEMENT_SHOTS_1, 1);
    player.flushAchievementProgressIfDue(start); // the first write since start-up goes at once
    EXPECT_EQ(1, writes);
    EXPECT_EQ("1", storedRank(ACHIEVEMENT_SHOTS_1));

    // Progress added at 0.2 and 0.5 waits, still waits at 0.95, and goes out in one write at 1.05.
    // The next wait runs from there: 3.1 is 2.05 seconds later and writes at once, 4.0 is only 0.9
    // after that, and 4.15 is 1.05 after it. With the first, five additions are stored by four
    // writes.
    const struct
    {
        double after; // seconds after the first write
        bool addsProgress;
        int writes;
    } frames[] = {
        {0.2, true, 1}, {0.5, true, 1}, {0.95, false, 1}, {1.05, false, 2}, // then nothing pending
        {1.5, false, 2}, {3.0, false, 2}, {3.1, true, 3}, // long after the last write: at once
        {3.5, true, 3}, {4.0, false, 3}, {4.15, false, 4},
    };
    double now = start;
    for (const auto& frame : frames)
    {
        // Moves the clock by the difference to the previous frame, so rounding aside it lands on
        // start + after.
        clock.advanceSeconds(start + frame.after - now);
        now = start + frame.after;
        if (frame.addsProgress)
            Achievements::addProgress(ACHIEVEMENT_SHOTS_1, 1);
        player.flushAchievementProgressIfDue(Weft::Platform::getTimeSeconds());
        EXPECT_EQ(frame.writes, writes) << frame.after;
    }
    EXPECT_EQ("5", storedRank(ACHIEVEMENT_SHOTS_1));
    EXPECT_FALSE(player.hasUnsavedAchievementProgress());
    Weft::Platform::SettingsStore::getInstance().setWriteStepHook(nullptr, nullptr);
}

TEST_F(AchievementsTest, ResetClearsMemoryAndTheServiceButLeavesTheStoreUnlessAsked)
{
    PlayerInfo& player = makePlayer();
    Achievements::addListener(&m_listener);
    Achievements::addProgress(ACHIEVEMENT_ABLAZE, 9);
    player.flushAchievementProgress();
    // Reset without the store clears the count and what the service was told, yet the saved 9
    // survives; with true, 0 is written over it at once.
    Achievements::reset(false);
    EXPECT_EQ(0, progress(ACHIEVEMENT_ABLAZE));
    EXPECT_EQ(0, Achievements::getAchievement(ACHIEVEMENT_ABLAZE).m_reported);
    EXPECT_EQ("9", storedRank(ACHIEVEMENT_ABLAZE));
    EXPECT_EQ(1, m_services.m_resets);
    Achievements::reset(true);
    EXPECT_EQ("0", storedRank(ACHIEVEMENT_ABLAZE));
    EXPECT_EQ((std::vector<int>{IAchievementEventListener::AE_Reset, IAchievementEventListener::AE_Reset}),
              m_listener.m_events);
}

TEST_F(AchievementsTest, RemovedListenersAreNeverCalledEvenDuringANotification)
{
    Listener first, second;
    // The second listener is removed after the notification has begun but before its turn. It must
    // be skipped without the third one being missed.
    first.m_pToRemove = &second; // a screen that closes another while being told
    Achievements::addListener(&first);
    Achievements::addListener(&second);
    Achievements::addListener(&m_listener);
    Achievements::notifyListeners(IAchievementEventListener::AE_Loaded);
    EXPECT_EQ(1u, first.m_events.size());
    EXPECT_TRUE(second.m_events.empty());
    EXPECT_EQ(1u, m_listener.m_events.size());

    // Both listeners are locals, so they must be off the list before the test returns; the second
    // was already removed by the first.
    Achievements::removeListener(&first);
    Achievements::notifyListeners(IAchievementEventListener::AE_Reset);
    EXPECT_EQ(1u, first.m_events.size());
    EXPECT_EQ(2u, m_listener.m_events.size());
}

TEST_F(AchievementsTest, UnlockingThroughTheInterfaceReportsFullProgress)
{
    // The fake does not override unlockAchievement, so the base class version runs and turns an
    // unlock into a report of 1 out of 1.
    Weft::GameServices& services = m_services;
    services.unlockAchievement("architect", nullptr);
    EXPECT_EQ((std::vector<Report>{{"architect", 1, 1}}), m_services.m_reports);
}
