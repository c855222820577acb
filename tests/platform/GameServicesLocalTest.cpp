/*
 * Drives the local sign-in and achievement service through its public calls and checks the
 * callbacks, the log text and the store file it leaves. Work is queued on MainQueue and takes
 * effect on a drain, so a typical test makes its calls, checks that nothing was heard yet, drains,
 * and then compares. The callbacks are plain functions that write to the record behind s_pHeard,
 * which the fixture points at its own member for one test at a time. The store lives in a
 * temporary folder owned by the fixture, so tests can plant, read or block it. The last test needs
 * no fixture and feeds store texts straight to the parser.
 */
#include "platform/GameServices_Local.h"
#include "platform/MainQueue.h"
#include "support/TempDataDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace Weft;
using Platform::MainQueue;
using ::testing::HasSubstr;

namespace
{

// One string per callback in order of arrival, so comparing a single vector checks count, order
// and arguments together.
struct Heard
{
    std::vector<std::string> calls;
};
// The callbacks use this without a null check, so it must be set whenever the queue can run one of
// them.
Heard* s_pHeard = nullptr;

void onAuthenticated(int state, void* context)
{
    // A null context adds nothing: state 2 with a context reads "auth 2 ctx", state 3 without one
    // reads "auth 3".
    s_pHeard->calls.push_back("auth " + std::to_string(state) + (context ? " ctx" : ""));
}

// The callback owns the array and frees it, after the loop has read it. Two records give "load 2
// ctx a=1 b=0.7"; no records with a null array give "load 0 null", where the loop does not run and
// deleting null does nothing.
void onLoaded(GameServices::AchievementProgress* records, int count, void* context)
{
    std::ostringstream out;
    out << "load " << count << (records ? "" : " null") << (context ? " ctx" : "");
    for (int i = 0; i < count; ++i)
        out << " " << records[i].identifier << "=" << records[i].fractionComplete
            << (records[i].reservedText ? "+text" : "");
    delete[] records;
    s_pHeard->calls.push_back(out.str());
}

// The context comes first here, while the other two callbacks take it last.
void onReset(void* context, bool failed)
{
    s_pHeard->calls.push_back(std::string("reset ") + (failed ? "failed" : "ok") + (context ? " ctx" : ""));
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> folderEntries(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str()))
    {
        while (dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order, so the names are sorted to make the comparison stable. A folder
    // that cannot be opened gives an empty list.
    std::sort(names.begin(), names.end());
    return names;
}

class GameServicesLocalTest : public ::testing::Test
{
protected:
    void SetUp() override { s_pHeard = &m_heard; }
    void TearDown() override
    {
        // The drain has to come before the pointer is cleared, or a callback still queued would
        // write through null. It also keeps leftover work from running in the next test.
        MainQueue::drain();
        s_pHeard = nullptr;
    }

    // The main loop's next turn; returns what it logged.
    static std::string drain()
    {
        ::testing::internal::CaptureStderr();
        // Google Test allows one stderr capture at a time, so a test has to end its own capture
        // before it calls this helper.
        MainQueue::drain();
        return ::testing::internal::GetCapturedStderr();
    }

    std::string storePath() const { return m_data.getPath() + "/achievements.progress"; }

    WeftTest::TempDataDir m_data;
    Heard m_heard;
    // Only the address is used: the callbacks check whether the context they get is null and never
    // read it.
    int m_context = 0;
};

TEST_F(GameServicesLocalTest, AuthenticationSignsTheLocalPlayerInOnTheNextTurnOnly)
{
    GameServices_Local services;
    EXPECT_EQ(storePath(), services.getStorePath());

    ::testing::internal::CaptureStderr();
    // The return values seen in these tests are 1 when the call starts a sign-in, 2 while one is
    // running, 3 once signed in and 0 after a failure.
    EXPECT_EQ(1, services.authenticate(&onAuthenticated, &m_context));
    EXPECT_EQ("[GameCenterService] Authenticating...\n", ::testing::internal::GetCapturedStderr());
    EXPECT_TRUE(m_heard.calls.empty()); // never inside the call
    // While it runs: nothing new starts and this callback is ignored.
    EXPECT_EQ(2, services.authenticate(&onAuthenticated, nullptr));

    EXPECT_EQ("[GameCenterService] Player Authenticated\n", drain());
    // The second call passed a null context, so its callback would have shown up as an extra "auth
    // 2" entry.
    EXPECT_EQ(std::vector<std::string>{"auth 2 ctx"}, m_heard.calls);
    EXPECT_EQ(GameServices_Local::S_Authenticated, services.getState());
    EXPECT_EQ(3, services.authenticate(&onAuthenticated, nullptr));
    // Once signed in, a further call queues nothing: there is no log line and no second callback.
    EXPECT_EQ("", drain());
    EXPECT_EQ(1u, m_heard.calls.size());
}

TEST_F(GameServicesLocalTest, WithoutAUserDataFolderAuthenticationFails)
{
    GameServices_Local services("");
    EXPECT_EQ(1, services.authenticate(&onAuthenticated, nullptr));
    EXPECT_EQ("[GameCenterService] Could not authenticate, disabling GameCenter.\n"
              "[GameCenterService] Error: there is no user data folder for the local player\n",
              drain());
    EXPECT_EQ(std::vector<std::string>{"auth 3"}, m_heard.calls);
    // The failure lasts: a later call returns 0 and does not start another attempt.
    EXPECT_EQ(0, services.authenticate(&onAuthenticated, nullptr));
}

TEST_F(GameServicesLocalTest, ReportsTheReachedShareOfTheTotalAndLogsOnTheNextTurn)
{
    // The share is current / total in percent, capped at 100: 7 of 10 gives 70 and 12 of 10 gives
    // 100. A null logLine marks input to be ignored, such as a zero or negative current or total,
    // a null identifier, or one with a line break, which would split its line in the store.
    struct Case
    {
        const char* identifier;
        std::int64_t current;
        std::int64_t total;
        const char* logLine; // null: nothing reported
    } const cases[] = {
        {"seven", 7, 10, "Achievement 'seven' Progress: 70.000000%\n"},
        {"over", 12, 10, "Achievement 'over' Progress: 100.000000%\n"},
        {"third", 1, 3, "Achievement 'third' Progress: 33.333333%\n"},
        {"none", 0, 10, nullptr},
        {"zeroTotal", 5, 0, nullptr},
        {"negative", -3, 10, nullptr},
        {"negativeTotal", 3, -1, nullptr},
        {nullptr, 5, 10, nullptr},
        {"line\nbreak", 5, 10, nullptr},
        {"", 5, 10, nullptr},
    };
    GameServices_Local services;
    std::string expectedLog;
    for (const Case& c : cases)
    {
        services.reportAchievementProgress(c.identifier, c.current, c.total, nullptr);
        if (c.logLine)
            expectedLog += c.logLine;
    }
    // All reports are queued before this one drain, so the log must also keep the order of the
    // calls.
    EXPECT_EQ(expectedLog, drain());
    // The doubles are compared exactly, so a third is written as a division followed by a
    // multiplication. Ignored cases must be absent from the map.
    const std::map<std::string, double> expected = {
        {"over", 100.0}, {"seven", 70.0}, {"third", 1.0 / 3.0 * 100.0}};
    EXPECT_EQ(expected, services.getProgress());
}

TEST_F(GameServicesLocalTest, UnlockReportsFullProgress)
{
    GameServices_Local services;
    services.unlockAchievement("done", nullptr);
    EXPECT_EQ("Achievement 'done' Progress: 100.000000%\n", drain());
}

TEST_F(GameServicesLocalTest, ProgressIsStoredAtomicallyAndLoadedByTheNextRun)
{
    {
        // The inner scope destroys this service before the next one is built, so the second can
        // know the progress only from the file.
        GameServices_Local services;
        services.reportAchievementProgress("b", 7, 10, nullptr);
        services.reportAchievementProgress("a", 1, 1, nullptr);
        services.reportAchievementProgress("b", 3, 10, nullptr); // the store keeps the highest
        drain();
        // After the header comes one "percent identifier" line per achievement, sorted by
        // identifier. "b" was reported at 70 and then at 30, and keeps 70.
        EXPECT_EQ("gravelkeep-achievements 1\n100 a\n70 b\n", readFile(storePath()));
        // No temporary file is left beside it.
        EXPECT_EQ(std::vector<std::string>{"achievements.progress"}, folderEntries(m_data.getPath()));
    }
    GameServices_Local services;
    services.loadAchievements(&onLoaded, &m_context);
    EXPECT_TRUE(m_heard.calls.empty());
    drain();
    // The file holds percent and a record holds a fraction, so 70 comes back as 0.7.
    EXPECT_EQ(std::vector<std::string>{"load 2 ctx a=1 b=0.7"}, m_heard.calls);
}

TEST_F(GameServicesLocalTest, LoadWithNothingStoredGivesNoRecordsAndWithoutACallbackDoesNothing)
{
    GameServices_Local services;
    services.loadAchievements(nullptr, &m_context);
    // Counted before the second load is queued, so that the zero speaks for the call without a
    // callback alone.
    EXPECT_EQ(0u, MainQueue::getPendingCount());
    services.loadAchievements(&onLoaded, nullptr);
    drain();
    EXPECT_EQ(std::vector<std::string>{"load 0 null"}, m_heard.calls);
}

TEST_F(GameServicesLocalTest, ResetClearsTheStoreAndCallsBackOnTheNextTurn)
{
    GameServices_Local services;
    services.reportAchievementProgress("a", 1, 2, nullptr);
    drain();
    services.resetAchievements(&m_context, &onReset);
    EXPECT_TRUE(m_heard.calls.empty());
    EXPECT_EQ("", drain());
    EXPECT_EQ(std::vector<std::string>{"reset ok ctx"}, m_heard.calls);
    // A reset leaves a valid store with only its header; the file is not deleted.
    EXPECT_EQ("gravelkeep-achievements 1\n", readFile(storePath()));

    // Without a callback it still resets.
    services.reportAchievementProgress("a", 1, 2, nullptr);
    drain();
    services.resetAchievements(nullptr, nullptr);
    drain();
    EXPECT_EQ("gravelkeep-achievements 1\n", readFile(storePath()));
}

TEST_F(GameServicesLocalTest, AStoreThatDoesNotParseIsMovedAsideAndTheServiceStartsEmpty)
{
    {
        // The file must be there before the service is built, because the store is read during
        // construction, where the warning is expected.
        std::ofstream out(storePath());
        out << "not a store\n";
    }
    ::testing::internal::CaptureStderr();
    GameServices_Local services;
    EXPECT_EQ("WARNING: The achievement store '" + storePath() + "' could not be read; it was moved to '" +
                  storePath() + ".unreadable'.\n",
              ::testing::internal::GetCapturedStderr());
    EXPECT_EQ("not a store\n", readFile(storePath() + ".unreadable"));

    services.loadAchievements(&onLoaded, nullptr);
    drain();
    EXPECT_EQ(std::vector<std::string>{"load 0 null"}, m_heard.calls);
    // The bad file has been moved away, so its path is free and saving works again.
    services.reportAchievementProgress("a", 1, 1, nullptr);
    drain();
    EXPECT_EQ("gravelkeep-achievements 1\n100 a\n", readFile(storePath()));
}

TEST_F(GameServicesLocalTest, AStoreThatCannotBeReadIsNeverWrittenOver)
{
    // A folder at the store's path exists but cannot be read as a file. Unlike a store that does
    // not parse, it stays where it is, and load, report and reset each log their own error.
    ASSERT_EQ(0, ::mkdir(storePath().c_str(), 0755));
    GameServices_Local services;
    services.loadAchievements(&onLoaded, nullptr);
    services.reportAchievementProgress("a", 1, 1, nullptr);
    services.resetAchievements(nullptr, &onReset);
    const std::string log = drain();

    const std::string why = "'" + storePath() + "' is not a regular file";
    EXPECT_THAT(log, HasSubstr("Error loading achievements: " + why + "\n"));
    EXPECT_THAT(log, HasSubstr("Error unlocking achievement: " + why + "\n"));
    EXPECT_THAT(log, HasSubstr("Could not reset achievements due to " + why + "\n"));
    // The load still calls back, with no records, and the reset reports its failure, so a caller
    // is not left waiting.
    EXPECT_EQ((std::vector<std::string>{"load 0 null", "reset failed"}), m_heard.calls);
    struct stat info
    {
    };
    ASSERT_EQ(0, ::stat(storePath().c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(GameServicesLocalTest, AServiceThatIsGoneDeliversNothing)
{
    {
        // The scope ends with three requests still queued. They must leave the queue with the
        // service, or a later drain would run them on a destroyed object.
        GameServices_Local services;
        services.authenticate(&onAuthenticated, nullptr);
        services.loadAchievements(&onLoaded, nullptr);
        services.reportAchievementProgress("a", 1, 1, nullptr);
    }
    EXPECT_EQ(0u, MainQueue::getPendingCount());
    EXPECT_EQ("", drain());
    EXPECT_TRUE(m_heard.calls.empty());
}

TEST(GameServicesLocalStore, OnlyAWholeWellFormedStoreParses)
{
    // The header must carry version 1 and a percentage must lie in 0 to 100, so 101, -1 and nan
    // are refused. One bad line, such as a blank one or one with a second word after the
    // identifier, rejects the whole text. A missing final line break is accepted.
    struct Case
    {
        const char* text;
        bool parses;
        size_t entries;
    } const cases[] = {
        {"gravelkeep-achievements 1\n100 a\n70 b\n", true, 2},
        {"gravelkeep-achievements 1\n", true, 0},
        {"gravelkeep-achievements 1\n12.5 x", true, 1},
        {"", false, 0},
        {"gravelkeep-achievements 2\n100 a\n", false, 0},
        {"gravelkeep-achievements 1\n101 a\n", false, 0},
        {"gravelkeep-achievements 1\n-1 a\n", false, 0},
        {"gravelkeep-achievements 1\nnan a\n", false, 0},
        {"gravelkeep-achievements 1\n12x a\n", false, 0},
        {"gravelkeep-achievements 1\n50\n", false, 0},
        {"gravelkeep-achievements 1\n50 \n", false, 0},
        {"gravelkeep-achievements 1\n50 a b\n", false, 0},
        {"gravelkeep-achievements 1\n\n", false, 0},
    };
    for (const Case& c : cases)
    {
        // A refused text must leave the map as it was, with its one "kept" entry. An accepted text
        // replaces the contents: two parsed entries give size 2, not 3.
        std::map<std::string, double> out = {{"kept", 1.0}};
        EXPECT_EQ(c.parses, GameServices_Local::parseStore(c.text, out)) << c.text;
        EXPECT_EQ(c.parses ? c.entries : 1u, out.size()) << c.text;
    }
}

} // namespace
