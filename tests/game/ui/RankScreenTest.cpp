/*
 * Drives a rank screen on a test stage with simulated touches, stepped frames and a hand-moved
 * clock, then reads back the strip position, textures, selection and sounds. The fixture loads the
 * tuning, builds the screen and empties the sound log before each test. Achievement progress goes
 * in through the static Achievements calls, and the screen takes it up from an explicit rebuild or
 * from a rank event. Drags move the clock between touches, because what a release does depends on
 * how long the finger rested. Expected strip positions are multiples of the card spacing, negative
 * once the strip has moved left.
 */
#include "game/ui/RankScreen.h"

#include "engine/core/Platform.h"
#include "game/data/Achievements.h"
#include "game/data/ConfigGVK.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Gravelkeep;
using namespace Weft;

namespace
{

class RankScreenTest : public GravelkeepTest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A raw pointer that is not deleted here: TearDown lets go of the object through
        // ConfigGVK::releaseInstance().
        m_pConfig = new ConfigGVK("config");
        m_pConfig->loadFromFile(Platform::getResourcePath("config.xml"));
        // Nearly all expected positions are derived from the spacing, and one test divides by it.
        // A failure here returns before build(), and the test body is then skipped.
        ASSERT_GT(spacing(), 0.0f);
        build();
    }
    void TearDown() override
    {
        // The fixture's own reference goes first, while the config and the stage still exist.
        m_pScreen = nullptr;
        ConfigGVK::releaseInstance();
        ScreenTest::TearDown();
    }

    // A new screen on the stage in place of the last one, built with the tuning loaded now.
    void build()
    {
        // Two screens on the stage would both follow the same touches, so the last one has to
        // leave first. The pointer is null on the first call from SetUp.
        if (m_pScreen)
            stage().removeChild(m_pScreen);
        m_pScreen = new RankScreen("rankScreen");
        stage().addChild(m_pScreen);
        m_pScreen->rebuild();
        step();
        // Drops whatever sounded during the build, so that a test's first takePlayed() returns
        // only the sounds it caused.
        m_pAudio->takePlayed();
    }

    float spacing() const { return m_pConfig->m_UI_RANK_CARD_SPACING; }
    RankScreen& screen() { return *m_pScreen; }
    // 0 with the first card in the centre, -spacing() with the second, and so on to the left.
    float stripX() { return m_pScreen->m_pRankContainer->m_position.x; }
    Sprite* card(int rank) { return m_pScreen->m_cards.at(rank); }
    // Rows are numbered through all cards, four to a card: row 21 is on card 21 / 4 = 5.
    DisplayObject* row(int index) { return find(card(index / 4), "achieve_" + std::to_string(index)); }
    DisplayObject* infoIcon(int index)
    {
        const std::string name = "achieve_" + std::to_string(index);
        // The icon has the same name as the row that holds it, so the path repeats the name.
        return find(card(index / 4), name + "/" + name);
    }
    DisplayObject* equipButton(int rank)
    {
        return find(card(rank), "skin_container/unlocked/btn_equip_" + std::to_string(rank));
    }
    DisplayObject* skinTick(int rank) { return find(card(rank), "skin_container/unlocked/check_bg/check"); }

    static void complete(int achievement)
    {
        // Adds the whole goal in one call, which completes an achievement whatever progress it had
        // before.
        Achievements::addProgress(achievement, Achievements::getAchievement(achievement).m_goal);
    }
    static void completeRank(int rank)
    {
        // The ids come from the rank because they differ from the row numbers: row 0 of rank 0
        // shows achievement 6.
        for (int achievement : Achievements::getRank(rank).m_achievements)
            complete(achievement);
    }

    // Frames of stage time with the platform clock moving on by a frame each.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // The clock moves first so that the step already sees the new time.
            m_clock.advanceSeconds(1.0 / 30.0);
            step();
        }
    }
    // A horizontal drag from the point by dx in equal moves, one frame of clock time apart; the
    // finger then rests for restSeconds and lifts.
    void drag(const Vector2f& from, float dx, int moves, double restSeconds)
    {
        touches().begin(from);
        for (int i = 1; i <= moves; ++i)
        {
            m_clock.advanceSeconds(1.0 / 60.0);
            // Each point is worked out from the start, not added to the last one, so rounding does
            // not build up. With dx = -200 and 5 moves the finger goes 40 units left per move.
            touches().move(from + Vector2f(dx * static_cast<float>(i) / static_cast<float>(moves), 0.0f));
        }
        // The rest falls between the last move and the release. With 0 the finger still counts as
        // moving and the strip flings; beyond the idle time it only snaps.
        m_clock.advanceSeconds(restSeconds);
        touches().end(from + Vector2f(dx, 0.0f));
    }
    // Long enough for any fling to die out and the snap to end.
    void settle() { frames(120); }

    // Tests may change values through this pointer, but must do so before build() if the screen is
    // to be built with them.
    ConfigGVK* m_pConfig = nullptr;
    // Null until the first build() and again after TearDown; build() tells a first build by it.
    RankScreen::Ptr m_pScreen;
};

// Drags start here, away from the rows and buttons, so that they move the strip without tapping a
// control.
const Vector2f kBackground(0.0f, -250.0f);

TEST_F(RankScreenTest, ChildrenAreNamedAndOrderedForTheLayout)
{
    auto names = [](DisplayObject* object) {
        std::vector<std::string> out;
        // For anything that is not a container the cast gives null and the list stays empty, so
        // the comparison fails instead of the test crashing.
        DisplayObjectContainer* container = dynamic_cast<DisplayObjectContainer*>(object);
        for (int i = 0; container && i < container->getNumChildren(); ++i)
            out.push_back(container->getChildAt(i)->getName());
        return out;
    };
    // The vectors compare in order, so this fixes the stacking as well as the names: the faders
    // and the description come after the strip and lie above it. The fixture's lookups by path
    // depend on the same names.
    EXPECT_EQ((std::vector<std::string>{"rank_container", "header", "left_fader", "right_fader",
                                        "description_bg", "back", "achieve_desc"}),
              names(&screen()));
    EXPECT_EQ((std::vector<std::string>{"rank_0", "rank_1", "rank_2", "rank_3", "rank_4", "rank_5"}),
              names(screen().m_pRankContainer));
    // The last card's rows start at 5 * 4 = 20.
    EXPECT_EQ((std::vector<std::string>{"portrait", "achieve_label", "achieve_20", "achieve_21", "achieve_22",
                                        "achieve_23", "skin_container"}),
              names(card(5)));
    EXPECT_EQ((std::vector<std::string>{"progress", "label", "achieve_21", "check_bg"}), names(row(21)));
    EXPECT_EQ((std::vector<std::string>{"unlocked", "locked"}), names(find(card(5), "skin_container")));
    EXPECT_EQ((std::vector<std::string>{"icon_bg", "check_bg", "frame", "label", "btn_equip_5"}),
              names(find(card(5), "skin_container/unlocked")));
    EXPECT_EQ("Golden Ornate",
              dynamic_cast<TextField*>(find(card(5), "skin_container/unlocked/label"))->m_text);
    EXPECT_EQ("ammo_clusterLarge6.png", textureOf(find(card(5), "skin_container/unlocked/icon_bg/icon")));
    EXPECT_EQ("Playing Fair", dynamic_cast<TextField*>(find(row(22), "label"))->m_text); // achievement 19
    // With six cards the last one is centred after five spacings to the left, which is as far as
    // the strip rests.
    EXPECT_FLOAT_EQ(-5.0f * spacing(), screen().m_minScrollX);
}

TEST_F(RankScreenTest, ARankShowsItsPortraitAndSkinOnceItsFourthAchievementCompletes)
{
    // Rank 0: achievements 6, 0, 3 and 18 in rows 0 to 3.
    complete(6);
    complete(0);
    complete(3);
    Achievements::addProgress(1, 250); // rank 1, row 5: a quarter of 1000
    // Three of four achievements do not complete the rank, so the redraw has to be asked for here.
    screen().rebuild();
    EXPECT_EQ("rankimage0_locked.png", textureOf(find(card(0), "portrait")));
    EXPECT_TRUE(find(card(0), "skin_container/locked")->m_isVisible);
    EXPECT_FALSE(find(card(0), "skin_container/unlocked")->m_isVisible);
    for (int j = 0; j < 4; ++j)
    {
        // Rows 0 to 2 are complete; row 3 holds achievement 18, which has no progress yet.
        EXPECT_EQ(j < 3, find(row(j), "check_bg/check")->m_isVisible) << j;
        EXPECT_FLOAT_EQ(j < 3 ? 1.0f : 0.0f, dynamic_cast<BarSprite*>(find(row(j), "progress"))->m_fraction)
            << j;
    }
    EXPECT_FLOAT_EQ(0.25f, dynamic_cast<BarSprite*>(find(row(5), "progress"))->m_fraction);

    complete(18); // the rank's event alone redraws the cards
    EXPECT_EQ("rankimage0.png", textureOf(find(card(0), "portrait")));
    EXPECT_FALSE(find(card(0), "skin_container/locked")->m_isVisible);
    EXPECT_TRUE(find(card(0), "skin_container/unlocked")->m_isVisible);
    EXPECT_TRUE(find(row(3), "check_bg/check")->m_isVisible);
    // Completing the rank unlocks the skin but does not equip it.
    EXPECT_FALSE(skinTick(0)->m_isVisible);
    EXPECT_EQ("rankimage1_locked.png", textureOf(find(card(1), "portrait")));
    // A visible button could still lie under another object, so the hit test at its centre must
    // return the button itself.
    ASSERT_NE(nullptr, objectAt(stagePointOf(equipButton(0))));
    EXPECT_EQ(equipButton(0), objectAt(stagePointOf(equipButton(0))));
}

TEST_F(RankScreenTest, TheEquipButtonEquipsItsSkinAndUnequipsTheEquippedOne)
{
    // Rank r unlocks skin r + 1, which leaves 0 to mean that no skin is equipped.
    completeRank(0); // skin 1
    completeRank(1); // skin 2
    screen().rebuild();

    tap(equipButton(0));
    EXPECT_EQ(1, player().getCurrentSkin());
    EXPECT_TRUE(skinTick(0)->m_isVisible);
    EXPECT_FALSE(skinTick(1)->m_isVisible);
    // takePlayed() also empties the log, so the list at the end of the test holds only the two
    // later taps.
    EXPECT_EQ(std::vector<std::string>{"equip_skin"}, m_pAudio->takePlayed());

    // One skin is worn at a time: equipping the second clears the tick on the first without a
    // separate unequip.
    tap(equipButton(1));
    EXPECT_EQ(2, player().getCurrentSkin());
    EXPECT_FALSE(skinTick(0)->m_isVisible);
    EXPECT_TRUE(skinTick(1)->m_isVisible);

    // The same button again takes the skin off, with the same sound as putting it on.
    tap(equipButton(1));
    EXPECT_EQ(0, player().getCurrentSkin());
    EXPECT_FALSE(skinTick(1)->m_isVisible);
    EXPECT_EQ((std::vector<std::string>{"equip_skin", "equip_skin"}), m_pAudio->takePlayed());
}

TEST_F(RankScreenTest, ATapSelectsAnAchievementAndADragFromItDoesNot)
{
    // The selection is kept as a row number, not as an achievement id: row 1 shows achievement 0.
    tap(row(1));
    EXPECT_EQ(1, screen().m_selectedAchievement);
    EXPECT_EQ("Throw 100 shots.    0/100", screen().m_pAchieveDesc->m_text);
    EXPECT_EQ("icon_info_highlight.png", textureOf(infoIcon(1)));
    EXPECT_EQ(std::vector<std::string>{"tap_achieve_info"}, m_pAudio->takePlayed());

    // The icon inside a row selects just as the row does, and the highlight moves over from the
    // old row.
    tap(infoIcon(2));
    EXPECT_EQ(2, screen().m_selectedAchievement);
    EXPECT_EQ("icon_achiev_info.png", textureOf(infoIcon(1)));
    EXPECT_EQ("icon_info_highlight.png", textureOf(infoIcon(2)));
    EXPECT_EQ(std::vector<std::string>{"tap_achieve_info"}, m_pAudio->takePlayed());

    // Up to 3 units the touch may still be a tap and the strip stays; beyond, it scrolls.
    const Vector2f start = stagePointOf(row(3));
    touches().begin(start);
    touches().move(start + Vector2f(-2.0f, 0.0f));
    EXPECT_FLOAT_EQ(0.0f, stripX());
    // Once past the limit the strip follows the whole distance: it goes to -40, not to -37.
    touches().move(start + Vector2f(-40.0f, 0.0f));
    EXPECT_FLOAT_EQ(-40.0f, stripX());
    // The row has moved with the strip, so its point is asked for again. The finger lifts over the
    // row it pressed, and still nothing is selected because the touch became a drag.
    touches().end(stagePointOf(row(3)));
    EXPECT_EQ(2, screen().m_selectedAchievement);
    EXPECT_TRUE(m_pAudio->takePlayed().empty());
}

TEST_F(RankScreenTest, ACancelledTouchEndsTheDragAndSelectsNothing)
{
    const Vector2f start = stagePointOf(row(1));
    touches().begin(start);
    touches().move(start + Vector2f(-40.0f, 0.0f));
    // A long rest, so that speed left from the move cannot carry the strip on after the cancel.
    m_clock.advanceSeconds(1.0);
    // The row has moved by the same 40 units, so the touch is over it when cancelled; an ordinary
    // end there must not be mistaken for this case.
    touches().cancel(start + Vector2f(-40.0f, 0.0f));
    EXPECT_FALSE(screen().m_isTouching);
    settle();
    // 40 units is less than half a card, so the strip snaps back to the first one even after a
    // cancel.
    EXPECT_FLOAT_EQ(0.0f, stripX());
    EXPECT_EQ(0, screen().m_selectedAchievement); // still the card's first, as shown
    EXPECT_TRUE(m_pAudio->takePlayed().empty());
}

TEST_F(RankScreenTest, DescriptionsAddProgressOrCastleCounts)
{
    Achievements::addProgress(ACHIEVEMENT_SHOTS_1, 40);
    // The arguments are continent, area, castle and shots. Both castles count as defeated but only
    // one has gold, which gives 2/5 and 1/5 below; the 5 are three castles in the first area and
    // two in the second.
    crush(0, 0, 0, 1); // gold
    crush(0, 0, 1, 5); // bronze
    const struct
    {
        // The row number, as in "achieve_4". Rows about shots add progress, rows about castles add
        // a count, even 0/0 for a continent without castles, and row 3 adds nothing.
        int index;
        const char* text;
    } cases[] = {
        {1, "Throw 100 shots.    40/100"},
        {0, "Defeat all castles in Arcturia.    2/5 Castles Defeated"},
        {4, "Crush all castles in Arcturia.    1/5 Gold Medals"},
        {8, "Defeat all castles in Skull Island.    0/1 Castles Defeated"},
        {16, "Defeat all castles in Orvel Isles.    0/0 Castles Defeated"},
        {3, "Throw a stone over a castle without hitting anything."},
    };
    for (const auto& c : cases)
    {
        screen().showAchievementInfo(c.index);
        EXPECT_EQ(c.text, screen().m_pAchieveDesc->m_text) << c.index;
    }
    // 24 is the first number past the last row, 6 * 4 - 1 = 23. Numbers out of range leave the
    // selection on row 3, the last case above.
    for (int outside : {-1, 24, 1000})
    {
        screen().showAchievementInfo(outside);
        EXPECT_EQ(3, screen().m_selectedAchievement);
    }
}

TEST_F(RankScreenTest, AContinentTheCampaignLacksShowsTheDescriptionAlone)
{
    // Puts an empty universe in place of the one the screen was built with. The player is released
    // before the universe and created again after it.
    PlayerInfo::releaseInstance();
    Universe::releaseInstance();
    new Universe("universe");
    new PlayerInfo("playerInfo");
    // With the campaign loaded this row ends in a count such as 1/5 Gold Medals; with no continent
    // to count, that part is left out.
    screen().showAchievementInfo(4);
    EXPECT_EQ("Crush all castles in Arcturia.", screen().m_pAchieveDesc->m_text);
}

TEST_F(RankScreenTest, AQuickReleaseFlingsTheStripAndARestedOneDoesNot)
{
    // A quick 200-unit drag to the left released at once flings; drags released after resting
    // beyond the idle time only snap to the nearest card.
    drag(kBackground, -200.0f, 5, 0.0);
    // No frame has run since the release, so the strip is still where the finger left it.
    EXPECT_FLOAT_EQ(-200.0f, stripX());
    frames(3);
    EXPECT_LT(stripX(), -200.0f); // still moving with the finger's speed
    settle();
    const float flung = stripX();
    EXPECT_LE(flung, -spacing());
    // No remainder means that the strip rests exactly on a card. fmod keeps the sign of its first
    // argument, so the result may be -0, which compares equal to 0.
    EXPECT_FLOAT_EQ(0.0f, std::fmod(flung, spacing()));

    // A fresh screen starts at 0 again; otherwise the flung position would be added to the next
    // drag.
    build();
    // One on each side of half a card: with a spacing of 420 these are -189 and -252, while half
    // is -210.
    const float lessThanHalf = -0.45f * spacing(), moreThanHalf = -0.6f * spacing();
    drag(kBackground, lessThanHalf, 5, m_pConfig->m_UI_RANK_TOUCH_MOVE_IDLE_TIME + 0.05);
    settle();
    EXPECT_FLOAT_EQ(0.0f, stripX()); // the nearest card to less than half a card

    build();
    drag(kBackground, moreThanHalf, 5, m_pConfig->m_UI_RANK_TOUCH_MOVE_IDLE_TIME + 0.05);
    frames(2); // the snap starts, then eases
    // After two frames the strip must have left the release point without having reached the card,
    // which shows that the snap eases and does not jump.
    EXPECT_GT(stripX(), -spacing());
    EXPECT_LT(stripX(), moreThanHalf);
    settle();
    EXPECT_FLOAT_EQ(-spacing(), stripX());
}

TEST_F(RankScreenTest, DraggingBeyondAnEndMeetsResistanceAndSpringsBack)
{
    const float s = spacing();
    touches().begin(kBackground);
    touches().move(kBackground + Vector2f(2.0f * s, 0.0f));
    EXPECT_FLOAT_EQ(0.8f * s, stripX()); // 2 of 2.5 spacings of resistance
    // 10 / 2.5 would give 4 spacings, so the limit of one applies.
    touches().move(kBackground + Vector2f(10.0f * s, 0.0f));
    EXPECT_FLOAT_EQ(s, stripX()); // never more than one spacing
    // The rest rules out a fling, so only the pull back to the end moves the strip.
    m_clock.advanceSeconds(1.0);
    touches().end(kBackground + Vector2f(10.0f * s, 0.0f));
    settle();
    EXPECT_NEAR(0.0f, stripX(), 0.001f); // pulled back by a share of the overshoot each frame

    // Five spacings bring the last card to the centre, which is the other end of the strip.
    drag(kBackground, -5.0f * s, 10, 1.0);
    settle();
    EXPECT_FLOAT_EQ(-5.0f * s, stripX());
    touches().begin(kBackground);
    touches().move(kBackground + Vector2f(-s, 0.0f));
    // One spacing too far counts as 1 / 2.5 = 0.4 spacings, the same resistance as at the first
    // card.
    EXPECT_FLOAT_EQ(-5.4f * s, stripX());
    m_clock.advanceSeconds(1.0);
    touches().end(kBackground + Vector2f(-s, 0.0f));
    settle();
    EXPECT_NEAR(-5.0f * s, stripX(), 0.001f);
}

TEST_F(RankScreenTest, OnlyCardsNearTheCentreAreVisible)
{
    frames(1);
    std::vector<bool> visible;
    for (int r = 0; r < 6; ++r)
        visible.push_back(card(r)->m_isVisible);
    // At the first card there is no left neighbour, so only two cards show.
    EXPECT_EQ((std::vector<bool>{true, true, false, false, false, false}), visible);

    // Three spacings centre card 3, which leaves it and its neighbours 2 and 4 visible.
    drag(kBackground, -3.0f * spacing(), 6, 1.0);
    settle();
    visible.clear();
    for (int r = 0; r < 6; ++r)
        visible.push_back(card(r)->m_isVisible);
    EXPECT_EQ((std::vector<bool>{false, false, true, true, true, false}), visible);
}

TEST_F(RankScreenTest, ShowingAgainKeepsTheStripAndTheSelectionUpToDate)
{
    drag(kBackground, -spacing(), 6, 1.0);
    settle();
    ASSERT_FLOAT_EQ(-spacing(), stripX());
    tap(row(5));
    const std::string before = screen().m_pAchieveDesc->m_text;
    // This achievement is in row 1 on the first card, so the description of row 5 must not change.
    Achievements::addProgress(ACHIEVEMENT_SHOTS_1, 10);

    screen().rebuild();
    frames(1);
    EXPECT_FLOAT_EQ(-spacing(), stripX());
    EXPECT_EQ(5, screen().m_selectedAchievement);
    EXPECT_EQ(before, screen().m_pAchieveDesc->m_text);
    EXPECT_EQ("icon_info_highlight.png", textureOf(infoIcon(5)));

    // The progress of an achievement on the card shown is read again.
    drag(kBackground, spacing(), 6, 1.0);
    settle();
    tap(row(1));
    // The second 10 shots, added after the tap: the description can only reach 20/100 if rebuild()
    // writes it anew.
    Achievements::addProgress(ACHIEVEMENT_SHOTS_1, 10);
    screen().rebuild();
    frames(1);
    EXPECT_EQ("Throw 100 shots.    20/100", screen().m_pAchieveDesc->m_text);
    EXPECT_EQ("icon_info_highlight.png", textureOf(infoIcon(1)));
}

TEST_F(RankScreenTest, TheBarUnderTheStripDescribesTheCardOnShow)
{
    // Shown with nothing tapped yet: the first achievement of the first card.
    EXPECT_EQ(0, screen().m_selectedAchievement);
    EXPECT_FALSE(screen().m_pAchieveDesc->m_text.empty());
    EXPECT_EQ("icon_info_highlight.png", textureOf(infoIcon(0)));
    EXPECT_TRUE(m_pAudio->takePlayed().empty());

    // A swipe to the next card: its first achievement, the other icon back to rest.
    tap(row(2));
    const std::string onFirstCard = screen().m_pAchieveDesc->m_text;
    drag(kBackground, -spacing(), 6, 1.0);
    settle();
    ASSERT_FLOAT_EQ(-spacing(), stripX());
    // Card 1 starts at row 1 * 4 = 4.
    EXPECT_EQ(4, screen().m_selectedAchievement);
    EXPECT_NE(onFirstCard, screen().m_pAchieveDesc->m_text);
    EXPECT_EQ("icon_achiev_info.png", textureOf(infoIcon(2)));
    EXPECT_EQ("icon_info_highlight.png", textureOf(infoIcon(4)));

    // A drag that springs back to the same card keeps the achievement chosen there.
    tap(row(6));
    // Too short to reach the next card, so the card on show never changes and row 6 stays
    // selected.
    drag(kBackground, -100.0f, 5, 1.0);
    settle();
    ASSERT_FLOAT_EQ(-spacing(), stripX());
    EXPECT_EQ(6, screen().m_selectedAchievement);
}

TEST_F(RankScreenTest, TouchesAnywhereOnTheStageMoveTheStripEvenWhileHidden)
{
    // The strip listens to touches on the stage itself, so being invisible does not stop it.
    screen().m_isVisible = false;
    drag(kBackground, -100.0f, 4, 1.0);
    // Read before any frame runs, so the snap has not started.
    EXPECT_FLOAT_EQ(-100.0f, stripX());
}

TEST_F(RankScreenTest, ZeroSpacingOrSnapTimeDividesByNothing)
{
    const struct
    {
        float spacing;
        float snapTime;
        // Without spacing all positions coincide at 0. With 420, a drag of 250 is past the half at
        // 210 and goes on to the next card.
        float expected; // where the strip rests after a rested 250-unit drag to the left
    } cases[] = {{0.0f, 0.0f, 0.0f}, {420.0f, 0.0f, -420.0f}};
    for (const auto& c : cases)
    {
        // The tuning is changed before build() so that the new screen is laid out with it.
        m_pConfig->m_UI_RANK_CARD_SPACING = c.spacing;
        m_pConfig->m_UI_RANK_SNAP_TIME = c.snapTime;
        build();
        drag(kBackground, -250.0f, 5, 1.0);
        // Checked straight after the release, before a frame could replace a NaN or an infinity.
        EXPECT_TRUE(std::isfinite(stripX())) << c.spacing;
        frames(1); // a snap time of 0 lands at once
        EXPECT_FLOAT_EQ(c.expected, stripX()) << c.spacing;
        settle();
        EXPECT_FLOAT_EQ(c.expected, stripX()) << c.spacing;
    }
}

TEST_F(RankScreenTest, ControlNamesOutsideTheCardsDoNothing)
{
    // Rank 0 is unlocked so that there is a skin to equip; otherwise the skin would stay 0
    // whatever the names did.
    completeRank(0);
    screen().rebuild();
    const int shown = screen().m_selectedAchievement;
    // Past the last card, without a number, with trailing text, too large for an int, then the
    // same kinds of fault for rows, where 23 is the last.
    for (const char* name : {"btn_equip_6", "btn_equip_", "btn_equip_1x", "btn_equip_99999999999",
                             "achieve_label", "achieve_24", "achieve_-1", "achieve_"})
    {
        // The sprite is never put on the stage, so the events are made by hand and passed straight
        // to the handlers.
        Sprite::Ptr rogue(new Sprite(name));
        EventTouch begin(Event::TouchBegin, rogue, rogue, 1, 1, Vector2f(), Vector2f(), 1, 0);
        EventTouch end(Event::TouchEnd, rogue, rogue, 1, 1, Vector2f(), Vector2f(), 1, 0);
        screen().onButtonTouchBegin(begin);
        screen().onButtonTouchEnd(end);
        EXPECT_EQ(shown, screen().m_selectedAchievement) << name;
        EXPECT_EQ(0, player().getCurrentSkin()) << name;
    }
    EXPECT_TRUE(m_pAudio->takePlayed().empty());
}

TEST_F(RankScreenTest, ADestroyedScreenHearsNoMoreAchievementEvents)
{
    RankScreen::Ptr other(new RankScreen("other"));
    // The second screen was never on the stage, so this drops the reference that kept it. A
    // listener it left behind would be called by the events that follow.
    other = nullptr;
    completeRank(2); // the rank event reaches only the live screen
    // The card goes back to its locked portrait without a rebuild() from the test, so the live
    // screen has heard the reset as well.
    Achievements::reset(false);
    EXPECT_EQ("rankimage2_locked.png", textureOf(find(card(2), "portrait")));
}

} // namespace
