#include "platform/Prefetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using Weft::Platform::Prefetch;

TEST(Prefetch, EachStartedPieceRunsOnceAndIsTakenWhateverItsState)
{
    // More pieces than background threads: some are taken done, some running, some not started.
    Prefetch<std::string> prefetch;
    std::atomic<int> runs[40] = {};
    for (int i = 0; i < 40; ++i)
        prefetch.start("key" + std::to_string(i), [i, &runs] {
            ++runs[i];
            std::this_thread::sleep_for(std::chrono::milliseconds(i % 3));
            return "result" + std::to_string(i);
        });
    for (int i = 0; i < 40; ++i)
    {
        std::string result;
        ASSERT_TRUE(prefetch.take("key" + std::to_string(i), result)) << i;
        EXPECT_EQ(result, "result" + std::to_string(i));
    }
    EXPECT_TRUE(prefetch.isEmpty());
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(runs[i].load(), 1) << i;
}

TEST(Prefetch, APendingKeyIsNotStartedTwiceAndATakenOneIsGone)
{
    Prefetch<int> prefetch;
    std::atomic<int> runs{0};
    prefetch.start("a", [&runs] { return ++runs, 1; });
    prefetch.start("a", [&runs] { return ++runs, 2; });
    int result = 0;
    ASSERT_TRUE(prefetch.take("a", result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_FALSE(prefetch.take("a", result));
    EXPECT_FALSE(prefetch.take("never started", result));
    // Started again once taken.
    prefetch.start("a", [&runs] { return ++runs, 3; });
    ASSERT_TRUE(prefetch.take("a", result));
    EXPECT_EQ(result, 3);
}

TEST(Prefetch, DiscardedPiecesAreForgottenAndThoseNotStartedNeverRun)
{
    Prefetch<int> prefetch;
    std::atomic<bool> release{false};
    // As many as there can be background threads: they hold every one of them until released,
    // so the later pieces wait in the queue.
    const auto slow = [&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    };
    for (int i = 0; i < 4; ++i)
        prefetch.start("slow" + std::to_string(i), slow);
    std::atomic<int> waitingRuns{0};
    for (int i = 0; i < 4; ++i)
        prefetch.start("waiting" + std::to_string(i), [&waitingRuns] { return ++waitingRuns; });
    prefetch.discard();
    EXPECT_TRUE(prefetch.isEmpty());
    int result = 0;
    EXPECT_FALSE(prefetch.take("waiting0", result));
    release = true;
    // Later work on the same threads runs after the discarded pieces were skipped.
    prefetch.start("after", [] { return 7; });
    ASSERT_TRUE(prefetch.take("after", result));
    EXPECT_EQ(result, 7);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(waitingRuns.load(), 0);
}
