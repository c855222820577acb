/*
 * Drives the touch tracker with mouse and finger events and compares the batches it hands to its
 * callback, each flattened to one line of text. Mouse events show up as batches of one touch,
 * while finger events gather until the kind or timestamp changes or flush() is called. For this
 * reason the finger tests flush before they compare. Both sources draw their ids from one
 * sequence, which the expected lines rely on.
 */
#include "platform/TouchTracker.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace Weft;

namespace
{

// Every batch as one line: phase, then "id@x,y<-x,y*taps" per touch.
class TouchTrackerTest : public ::testing::Test
{
protected:
    TouchTrackerTest()
        : m_tracker([this](TouchPhase phase, const std::vector<PlatformTouch>& touches) {
              // Indexed by the numeric value of the phase, so the names must stay in the order of
              // the TouchPhase enumerators.
              static const char* const names[] = {"began", "moved", "ended", "cancelled"};
              std::ostringstream out;
              out << names[phase];
              for (const PlatformTouch& t : touches)
              {
                  out << " " << t.id << "@" << t.location.x << "," << t.location.y << "<-"
                      << t.previousLocation.x << "," << t.previousLocation.y << "*" << t.tapCount;
                  // Gets one entry per touch per batch, so an id appears again when its touch
                  // moves or ends.
                  m_ids.push_back(t.id);
              }
              m_batches.push_back(out.str());
          })
    {}

    // Both vectors are declared before the tracker because its callback writes to them: they are
    // built before it and destroyed after it.
    std::vector<std::string> m_batches;
    std::vector<uint64_t> m_ids;
    TouchTracker m_tracker;
};

TEST_F(TouchTrackerTest, MousePressIsOneTouchWithAFreshNonZeroIdPerPress)
{
    m_tracker.mouseDown({10, 20}, 1, false);
    // The previous location is that of the last event reported: this move shows 10,20 and the
    // release after it shows 15,25.
    m_tracker.mouseMove({15, 25});
    m_tracker.mouseUp({16, 26});
    m_tracker.mouseMove({30, 30}); // button up: no touch
    m_tracker.mouseDown({40, 40}, 2, false);
    m_tracker.mouseUp({40, 40});

    const std::vector<std::string> expected = {
        "began 1@10,20<-10,20*1", "moved 1@15,25<-10,20*1", "ended 1@16,26<-15,25*1",
        "began 2@40,40<-40,40*2", "ended 2@40,40<-40,40*2",
    };
    EXPECT_EQ(expected, m_batches);
    EXPECT_EQ(0u, m_tracker.getActiveTouchCount());
}

TEST_F(TouchTrackerTest, PinnedTouchStaysUntilTheModifierIsReleasedAndASecondPressJoinsIt)
{
    // The last argument pins the touch: neither the move nor the release below produces a batch
    // for it.
    m_tracker.mouseDown({100, 100}, 1, true);
    m_tracker.mouseMove({120, 120}); // the pinned touch does not follow
    m_tracker.mouseUp({120, 120});
    EXPECT_EQ(1u, m_tracker.getActiveTouchCount());

    m_tracker.mouseDown({300, 200}, 1, true); // still holding the modifier: a second, moving touch
    m_tracker.mouseMove({310, 200});
    EXPECT_EQ(2u, m_tracker.getActiveTouchCount());
    // Ends only the pinned touch, at the 100,100 where it was pressed. The second one goes on and
    // ends with its own mouse release.
    m_tracker.pinModifierReleased();
    m_tracker.mouseUp({320, 200});

    const std::vector<std::string> expected = {
        "began 1@100,100<-100,100*1", "began 2@300,200<-300,200*1", "moved 2@310,200<-300,200*1",
        "ended 1@100,100<-100,100*1", "ended 2@320,200<-310,200*1",
    };
    EXPECT_EQ(expected, m_batches);
}

TEST_F(TouchTrackerTest, FingersOfOneKindAndTimestampFormOneBatch)
{
    m_tracker.fingerDown(501, {1, 1}, 10);
    m_tracker.fingerDown(502, {2, 2}, 10);
    // A new kind of event closes the batch of the two downs, which is then handed on with both
    // touches in it.
    m_tracker.fingerMove(501, {3, 3}, 11);
    m_tracker.fingerMove(502, {4, 4}, 12); // another timestamp: its own batch
    m_tracker.fingerUp(501, {3, 3}, 13);
    m_tracker.fingerUp(502, {5, 5}, 13);
    // No later event arrives to close the batch of the two releases, so without this call the last
    // expected line would be missing.
    m_tracker.flush();

    const std::vector<std::string> expected = {
        "began 1@1,1<-1,1*1 2@2,2<-2,2*1",
        "moved 1@3,3<-1,1*1",
        "moved 2@4,4<-2,2*1",
        "ended 1@3,3<-3,3*1 2@5,5<-4,4*1",
    };
    EXPECT_EQ(expected, m_batches);
}

TEST_F(TouchTrackerTest, UnknownFingersAndRepeatedDownsAreIgnored)
{
    m_tracker.fingerMove(7, {1, 1}, 1);
    m_tracker.fingerUp(7, {1, 1}, 2);
    m_tracker.fingerDown(8, {1, 1}, 3);
    // Finger 8 is already down, so this neither starts a second touch nor moves the first one to
    // 9,9.
    m_tracker.fingerDown(8, {9, 9}, 4);
    m_tracker.flush();
    EXPECT_EQ(std::vector<std::string>{"began 1@1,1<-1,1*1"}, m_batches);
}

TEST_F(TouchTrackerTest, CancellingEndsEveryActiveTouchInOneBatchAndLaterEventsOfThemAreIgnored)
{
    // Sets up three sorts of touch at once: a pinned one whose button is already up, a held mouse
    // button and a finger.
    m_tracker.mouseDown({5, 5}, 1, true);
    m_tracker.mouseUp({5, 5});
    m_tracker.mouseDown({6, 6}, 1, false);
    m_tracker.fingerDown(1, {7, 7}, 1); // still gathering: handed on before the cancellation
    m_tracker.cancelAll();
    // The tracker has forgotten all three touches by now, so none of these calls may add a line
    // after the cancellation.
    m_tracker.mouseMove({8, 8});
    m_tracker.mouseUp({8, 8});
    m_tracker.fingerUp(1, {7, 7}, 2);
    m_tracker.pinModifierReleased();
    m_tracker.flush();

    const std::vector<std::string> expected = {
        "began 1@5,5<-5,5*1",
        "began 2@6,6<-6,6*1",
        "began 3@7,7<-7,7*1",
        "cancelled 1@5,5<-5,5*1 2@6,6<-6,6*1 3@7,7<-7,7*1",
    };
    EXPECT_EQ(expected, m_batches);
    EXPECT_EQ(0u, m_tracker.getActiveTouchCount());
}

TEST_F(TouchTrackerTest, MouseAndFingerIdsNeverCollide)
{
    m_tracker.mouseDown({0, 0}, 1, false);
    m_tracker.fingerDown(1, {0, 0}, 1);
    m_tracker.flush();
    m_tracker.mouseUp({0, 0});
    // One entry each for the mouse press, the finger press and the mouse release, in that order;
    // the first two are therefore the ids of different touches.
    ASSERT_EQ(3u, m_ids.size());
    EXPECT_NE(m_ids[0], m_ids[1]);
    for (uint64_t id : m_ids)
        EXPECT_NE(0u, id);
}

} // namespace
