/*
 * Exercises the panel that shows one castle's name, its shot limits, the best result with its
 * medal, and a close and a play button. All of it arrives through a single setInfo call, which may
 * be repeated on the same panel, so each call has to replace the texts, the medal and the button
 * listeners of the one before. The callbacks belong to the caller: the panel keeps links that turn
 * null when a callback dies. Taps go through the stage and are tallied by a small counter object.
 */
#include "game/ui/CastleInfoDisplay.h"

#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace Gravelkeep;
using namespace Weft;

namespace
{

// Counts the taps of each button it is handed as a callback.
class TapCounter : public Object
{
public:
    TapCounter() : Object("counter", true) {}
    void onClose(SimpleButton::EventTapped&) { ++closes; }
    void onPlay(SimpleButton::EventTapped&) { ++plays; }

    int closes = 0;
    int plays = 0;
    // The callbacks are bound to this object, so they are of use only as long as the counter
    // lives.
    Callback<TapCounter, SimpleButton::EventTapped>::Ptr close{
        new Callback<TapCounter, SimpleButton::EventTapped>("onClose", this, &TapCounter::onClose)};
    Callback<TapCounter, SimpleButton::EventTapped>::Ptr play{
        new Callback<TapCounter, SimpleButton::EventTapped>("onPlay", this, &TapCounter::onPlay)};
};

class CastleInfoDisplayTest : public GravelkeepTest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        display = new CastleInfoDisplay("castleInfo");
        stage().addChild(display);
    }
    void TearDown() override
    {
        // The display goes first. The counter is a member and lives until after TearDown, so its
        // callbacks are still there while the panel is in use.
        display = nullptr;
        ScreenTest::TearDown();
    }

    CastleInfoDisplay::Ptr display;
    TapCounter counter;
};

TEST_F(CastleInfoDisplayTest, BuildsItsChildrenInDrawingOrderAtTheirPlaces)
{
    const char* const names[] = {"castleName",       "shotsForGold", "shotsForSilver", "shotsForBronze",
                                 "minShotsDefeated", "earnedMedal",  "buttonClose",    "buttonPlay"};
    // Stops the test on a wrong count, because the loop below reads eight children by index.
    ASSERT_EQ(8, display->getNumChildren());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(names[i], display->getChildAt(i)->getName());
    EXPECT_EQ("campaignMap_infoPanel.png", textureOf(display));
    EXPECT_EQ(Vector2f(-128, -68), display->m_pCastleName->m_position);
    EXPECT_FLOAT_EQ(0.8f, display->m_pCastleName->m_lineHeight);
    EXPECT_EQ(Vector2f(62, 15), display->m_pMinShotsDefeated->m_position);
    EXPECT_FLOAT_EQ(16.0f, display->m_pMinShotsDefeated->m_fontSize);
    EXPECT_EQ(TextField::TA_Centered, display->m_pMinShotsDefeated->m_alignment);
    EXPECT_EQ(Vector2f(95.8462f, -40.3077f), display->m_pEarnedMedal->m_position);
    EXPECT_EQ(Vector2f(-78, 55), display->m_pButtonClose->m_position);
    EXPECT_EQ(Vector2f(62, 55), display->m_pButtonPlay->m_position);
    EXPECT_EQ(Vector2f(1.1f, 1.1f), display->m_pButtonPlay->m_scale);
    EXPECT_EQ("btn_normal.png", textureOf(display->m_pButtonClose));
    // A button's label pictures are children named after its states, such as "out" and "down".
    EXPECT_EQ("textClose_up.png", textureOf(find(display->m_pButtonClose, "out")));
    EXPECT_EQ("text_attack_down.png", textureOf(find(display->m_pButtonPlay, "down")));
}

TEST_F(CastleInfoDisplayTest, ShowsTheBestResultAndTheMedalItEarned)
{
    // Limits gold 2, silver 4, bronze 6.
    struct Case
    {
        int best;
        const char* text;
        const char* medal;
    } const cases[] = {
        {-1, "", ""},
        {0, "0 shots", "medalGold_large.png"},
        {1, "1 shot", "medalGold_large.png"},
        {2, "2 shots", "medalGold_large.png"},
        {3, "3 shots", "medalSilver_large.png"},
        {4, "4 shots", "medalSilver_large.png"},
        {5, "5 shots", "medalBronze_large.png"},
        {6, "6 shots", "medalBronze_large.png"},
        {7, "7 shots", ""},
    };
    for (const Case& c : cases)
    {
        // The same panel serves all cases, so the last one also shows that 7 shots clear the
        // bronze medal left by 6.
        display->setInfo("The Miller's Keep", 2, 4, 6, c.best, nullptr, nullptr);
        EXPECT_EQ(c.text, display->m_pMinShotsDefeated->m_text) << c.best;
        EXPECT_EQ(c.medal, textureOf(display->m_pEarnedMedal)) << c.best;
        EXPECT_EQ("The Miller's Keep", display->getCastleName());
        EXPECT_EQ("2", display->m_pShotsForGold->m_text);
        EXPECT_EQ("4", display->m_pShotsForSilver->m_text);
        EXPECT_EQ("6", display->m_pShotsForBronze->m_text);
    }
}

TEST_F(CastleInfoDisplayTest, TappedButtonsCallTheCallbacksLastHandedIn)
{
    display->setInfo("A", 1, 2, 3, -1, counter.close, counter.play);
    // Handing in the same callbacks again must not add second listeners, or each tap below would
    // count twice.
    display->setInfo("B", 1, 2, 3, -1, counter.close, counter.play);
    EXPECT_EQ(1u, display->m_pButtonClose->getListenerCount());
    EXPECT_EQ(1u, display->m_pButtonPlay->getListenerCount());
    tap(display->m_pButtonClose);
    tap(display->m_pButtonPlay);
    EXPECT_EQ(1, counter.closes);
    EXPECT_EQ(1, counter.plays);

    // Other callbacks move the listener; null leaves the button without one.
    TapCounter other;
    // The close link moves to the other counter, while null takes the play listener away. The play
    // tap that follows therefore reaches nobody and both play counts stay as they were.
    display->setInfo("C", 1, 2, 3, -1, other.close, nullptr);
    tap(display->m_pButtonClose);
    tap(display->m_pButtonPlay);
    EXPECT_EQ(1, counter.closes);
    EXPECT_EQ(1, other.closes);
    EXPECT_EQ(1, counter.plays);
    EXPECT_EQ(0, other.plays);
    EXPECT_FALSE(display->m_pButtonPlay->hasEventListener(Event::Tapped, counter.play));
}

TEST_F(CastleInfoDisplayTest, ACallbackThatDiesClearsItsLinkAndANewOneAttaches)
{
    {
        // The counter and its callbacks die at the end of this block, while the panel is still
        // linked to them.
        TapCounter shortLived;
        display->setInfo("A", 1, 2, 3, -1, shortLived.close, shortLived.play);
    }
    EXPECT_EQ(nullptr, display->m_pCloseCallback.get());
    EXPECT_EQ(nullptr, display->m_pPlayCallback.get());
    // The dead links must not keep the panel from attaching new callbacks.
    display->setInfo("A", 1, 2, 3, -1, counter.close, counter.play);
    tap(display->m_pButtonPlay);
    EXPECT_EQ(1, counter.plays);
}

} // namespace
