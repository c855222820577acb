/*
 * Posts tasks that append to a local list, drains the queue and compares the list, to check run
 * order, posting from inside a task and cancelling by owner.
 */
#include "platform/MainQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Weft::Platform::MainQueue;

namespace
{

TEST(MainQueue, TasksRunAtTheNextDrainInOrderAndWhatTheyPostWaitsForTheOneAfter)
{
    std::vector<std::string> ran;
    const int owner = 0;
    MainQueue::post(&owner, [&]() {
        ran.push_back("first");
        MainQueue::post(&owner, [&]() { ran.push_back("posted by first"); });
    });
    MainQueue::post(&owner, [&]() { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty());

    // Counts the tasks this drain ran: the one posted by "first" is left over, so the second drain
    // returns 1.
    EXPECT_EQ(2u, MainQueue::drain());
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), ran);
    EXPECT_EQ(1u, MainQueue::drain());
    EXPECT_EQ("posted by first", ran.back());
    EXPECT_EQ(0u, MainQueue::getPendingCount());
}

TEST(MainQueue, CancelDropsOnlyThatOwnersTasksAlsoFromARunningDrain)
{
    std::vector<std::string> ran;
    // Owners are told apart by address, so two constants with equal values are still different
    // owners.
    const int gone = 0;
    const int staying = 0;
    MainQueue::post(&staying, [&]() {
        ran.push_back("staying");
        MainQueue::cancel(&gone); // its owner went away during this turn
    });
    MainQueue::post(&gone, [&]() { ran.push_back("gone"); });
    MainQueue::post(&staying, [&]() { ran.push_back("staying again"); });

    MainQueue::drain();
    EXPECT_EQ((std::vector<std::string>{"staying", "staying again"}), ran);
}

} // namespace
