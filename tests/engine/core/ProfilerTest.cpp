/*
 * Checks the profiler's starting tree, with time supplied by a test clock, and how its static
 * instance pointer changes as profilers are created and destroyed.
 */
#include "engine/core/Profiler.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

using namespace Weft;

TEST(Profiler, CreatesARootNodeStampedWithThePlatformTicks)
{
    // The clock must be set before the profiler is built, because the constructor stamps the root.
    WeftTest::TestClock clock;
    clock.setTicks(123456789);
    Profiler profiler;
    EXPECT_EQ(Profiler::s_pInstance, &profiler);
    const Profiler::Tree& tree = profiler.getTree();
    ASSERT_NE(tree.m_pRoot, nullptr);
    EXPECT_EQ(tree.m_pCurrent, tree.m_pRoot.get());
    const Profiler::Node& root = *tree.m_pRoot;
    EXPECT_EQ(root.m_name, "ROOT");
    EXPECT_EQ(root.m_pParent, nullptr);
    EXPECT_EQ(root.m_nCalls, 1u);
    EXPECT_EQ(root.m_startTicks, 123456789u);
    EXPECT_EQ(root.m_accumulatedTicks, 0u);
    EXPECT_TRUE(root.m_children.empty());
}

TEST(Profiler, DestroyingClearsTheInstanceOnlyWhenItIsThisProfiler)
{
    {
        Profiler profiler;
    }
    EXPECT_EQ(Profiler::s_pInstance, nullptr);

    Profiler* first = new Profiler();
    Profiler second;
    // The second profiler has taken over the pointer, so destroying the first must leave it.
    delete first;
    EXPECT_EQ(Profiler::s_pInstance, &second);
}
