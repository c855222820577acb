/*
 * Checks how the three kinds of accomplishment present themselves in the front end: a crushed area
 * leads back to the region screen, while a crushed continent and a new rank put a letter on the
 * reward screen. Most tests walk to an area first, then build a reward by hand and call present()
 * on it. They read the result from the front end's state and from the children of the shared
 * reward container. A refused reward returns false and leaves the area screen as it was. The
 * letter fields of the first continent are filled in during set-up, with gaps that some tests
 * depend on.
 */
#include "game/data/AccomplishmentAreaCrushed.h"
#include "game/data/AccomplishmentContinentCrushed.h"
#include "game/data/AccomplishmentRankUnlocked.h"

#include "engine/core/Property.h"
#include "engine/display/TextField.h"
#include "game/flow/FrontEnd.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Gravelkeep;
using namespace Weft;

namespace
{

class AccomplishmentTest : public GravelkeepTest::FrontEndTest
{
protected:
    // The base set-up has to run first, because it provides the continents changed here. Silver
    // gets no picture and Bronze no decoration on purpose: the tests use Silver for a reward that
    // draws nothing and Bronze for a letter without decoration.
    void SetUp() override
    {
        FrontEndTest::SetUp();
        Continent* arcturia = continent(0);
        arcturia->m_rewardScreenTexture[Accomplishment::Bronze] = "letter_bronze.jpg";
        arcturia->m_rewardScreenTexture[Accomplishment::Gold] = "letter_gold.jpg";
        arcturia->m_rewardScreenDecorationTexture[Accomplishment::Gold] = "crown.png";
        arcturia->m_rewardScreenDecorationPosition[Accomplishment::Gold] = Vector2f(150, -40);
        arcturia->m_rewardScreenLetterTextFirstCrush = "first crush";
        arcturia->m_rewardScreenLetterTextFirstUnlock = "first unlock";
        arcturia->m_rewardScreenLetterTextUpgrade = "upgrade";
        arcturia->m_rewardScreenLetterTextPosition = Vector2f(-300, -200);
    }

    // From the menu through the carousel and the region screen to an area, as a player goes.
    void openArea(const std::string& name)
    {
        // The steps between the taps let each screen arrive before the next button is used. A
        // failed ASSERT leaves this helper alone, so the calling test goes on from the wrong
        // screen and reports further failures.
        frontEnd().show(true, false);
        step(300);
        tap(frontEnd().m_pContinentScreen->m_pGoButton);
        step(15);
        tap(find(frontEnd().m_pRegionScreen, "placardContainer/" + name));
        step(10);
        ASSERT_EQ(FrontEnd::FS_AreaScreen, frontEnd().getCurrentState());
    }
    // With false the container is handed over as it stands. The tests depend on this, since they
    // add a child through one call and still find it through the next.
    Sprite* rewards() { return frontEnd().getRewardContainer(false); }
    DisplayObject* reward(const std::string& name) { return rewards()->getChildByName(name); }
    // The names come in child order, and the tests compare that order too: text, then decoration
    // if there is one, then the button on top.
    std::vector<std::string> rewardNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < rewards()->getNumChildren(); ++i)
            names.push_back(rewards()->getChildAt(i)->getName());
        return names;
    }
    static AccomplishmentContinentCrushed::Ptr continentReward(size_t c, Accomplishment::Medal medal,
                                                               bool firstCrush, bool firstUnlock)
    {
        // The fields are set directly, without a range check, so tests can also build rewards for
        // continents that do not exist. The returned pointer is often the sole owner, and a reward
        // used in one expression is released at its end unless present() made something hold it.
        AccomplishmentContinentCrushed::Ptr reward(new AccomplishmentContinentCrushed(""));
        reward->m_iContinent = c;
        reward->m_minMedal = medal;
        reward->m_wasFirstCrush = firstCrush;
        reward->m_wasFirstNextContinentUnlock = firstUnlock;
        return reward;
    }
    static AccomplishmentRankUnlocked::Ptr rankReward(uint32_t rank)
    {
        AccomplishmentRankUnlocked::Ptr reward(new AccomplishmentRankUnlocked(""));
        // Any number is accepted here. Whether the rank exists is decided later, by present().
        reward->m_iRank = rank;
        return reward;
    }
};

TEST_F(AccomplishmentTest, KindsRankAboveContinentsAboveAreasAndAllMayBeDropped)
{
    const AccomplishmentAreaCrushed area("");
    const AccomplishmentContinentCrushed letter("");
    const AccomplishmentRankUnlocked rank("");
    // The values matter by their order: with 900, 1000 and 1500 a rank stands above a continent
    // and a continent above an area.
    EXPECT_EQ(900, area.getPriority());
    EXPECT_EQ(1000, letter.getPriority());
    EXPECT_EQ(1500, rank.getPriority());
    EXPECT_TRUE(area.isDiscardable() && letter.isDiscardable() && rank.isDiscardable());
    EXPECT_STREQ("Accomplishment",
                 AccomplishmentRankUnlocked::getClassInfoStatic()->getParent()->getName().c_str());
    EXPECT_FALSE(area.getName().empty()); // a generated name
}

TEST_F(AccomplishmentTest, TheReflectedFieldsReadFromText)
{
    // The object is made by class name, as data would do it, and goes straight into a counted
    // pointer that releases it at the end. The cast yields null if the registry made another
    // class, which the ASSERT catches.
    Object* made = registry().createObject("AccomplishmentContinentCrushed", "made", nullptr, false);
    AccomplishmentContinentCrushed::Ptr reward(dynamic_cast<AccomplishmentContinentCrushed*>(made));
    ASSERT_TRUE(reward);
    EXPECT_EQ(Accomplishment::None, reward->m_minMedal);
    const ClassInfo* info = AccomplishmentContinentCrushed::getClassInfoStatic();
    const struct
    {
        const char* member;
        const char* type;
        const char* text;
    } cases[] = {{"m_iContinent", "size_t", "2"},
                 {"m_minMedal", "Medal", "Silver"},
                 {"m_wasFirstCrush", "bool", "true"},
                 {"m_wasFirstNextContinentUnlock", "bool", "true"}};
    // Each text is written through the property and read back, so both directions must agree. The
    // medal travels by its name, "Silver", and not by its number.
    for (const auto& c : cases)
    {
        const PropertyAbstract* property = info->findProperty(c.member);
        ASSERT_NE(nullptr, property) << c.member;
        EXPECT_EQ(c.type, property->getTypeName());
        property->setValueFromString(reward.get(), c.text);
        EXPECT_EQ(c.text, property->getValueAsString(reward.get()));
    }
    const PropertyAbstract* area = AccomplishmentAreaCrushed::getClassInfoStatic()->findProperty("m_iArea");
    ASSERT_NE(nullptr, area);
    EXPECT_EQ("size_t", area->getTypeName());
    // The rank is not a reflected field, so it cannot be set through a property as the others are;
    // rankReward assigns it in code.
    EXPECT_EQ(nullptr, AccomplishmentRankUnlocked::getClassInfoStatic()->findProperty("m_iRank"));
}

TEST_F(AccomplishmentTest, AFinishedAreaReturnsToTheRegionScreen)
{
    openArea("Meadow");
    AccomplishmentAreaCrushed::Ptr area(new AccomplishmentAreaCrushed(""));
    EXPECT_TRUE(area->present(m_pFrontEnd));
    EXPECT_EQ(FrontEnd::FS_RegionScreen, frontEnd().getCurrentState());
    // The state changes at once while the area screen is still folding away, so both hold right
    // after the call.
    EXPECT_TRUE(frontEnd().m_pAreaScreenHost->isMinimizing());
    // Without a front end there is nothing to show, and the call answers false.
    EXPECT_FALSE(area->present(nullptr));
}

TEST_F(AccomplishmentTest, TheContinentLetterIsChosenByWhatTheCrushAchieved)
{
    // A first unlock outranks a first crush: when both are true the unlock text is used. The
    // upgrade text is left for a crush that was neither.
    const struct
    {
        bool firstCrush;
        bool firstUnlock;
        const char* text;
    } cases[] = {{true, true, "first unlock"},
                 {false, true, "first unlock"},
                 {true, false, "first crush"},
                 {false, false, "upgrade"}};
    for (const auto& c : cases)
    {
        openArea("Meadow");
        EXPECT_TRUE(
            continentReward(0, Accomplishment::Bronze, c.firstCrush, c.firstUnlock)->present(m_pFrontEnd));
        EXPECT_EQ(FrontEnd::FS_ContinentRewardScreen, frontEnd().getCurrentState());
        EXPECT_EQ("letter_bronze.jpg", textureOf(rewards()));
        EXPECT_EQ((std::vector<std::string>{"letterText", "continueButton"}), rewardNames()); // no decoration
        const TextField* text = dynamic_cast<const TextField*>(reward("letterText"));
        ASSERT_NE(nullptr, text);
        EXPECT_EQ(c.text, text->m_text);
        // Going back to the menu gives the next case the same start, because openArea walks the
        // whole way from there.
        frontEnd().gotoState(FrontEnd::FS_MainMenu);
        step(30);
    }
}

TEST_F(AccomplishmentTest, TheGoldLetterWearsItsDecorationAndTheContinueButton)
{
    openArea("Meadow");
    ASSERT_TRUE(continentReward(0, Accomplishment::Gold, false, false)->present(m_pFrontEnd));
    // The screen needs a moment to come up before the button can be found under a stage point, as
    // the last check does.
    step(2);
    EXPECT_EQ((std::vector<std::string>{"letterText", "decoration", "continueButton"}), rewardNames());
    const TextField* text = dynamic_cast<const TextField*>(reward("letterText"));
    EXPECT_EQ(Vector2f(-300, -200), text->m_position);
    EXPECT_FLOAT_EQ(30.0f, text->m_fontSize);
    EXPECT_EQ(Color(0xFF000000u), text->m_color);
    EXPECT_EQ(TextField::TA_Left, text->m_alignment);
    EXPECT_FLOAT_EQ(-1.0f, text->m_rotationDegrees);
    EXPECT_EQ("crown.png", textureOf(reward("decoration")));
    EXPECT_EQ(Vector2f(150, -40), reward("decoration")->m_position);
    DisplayObject* button = reward("continueButton");
    EXPECT_NE(nullptr, dynamic_cast<SimpleButton*>(button));
    EXPECT_EQ("button_goForth.png", textureOf(button));
    EXPECT_EQ(Vector2f(222, 127), button->m_position);
    EXPECT_FLOAT_EQ(0.87f, button->m_scale.x);
    EXPECT_FLOAT_EQ(0.87f, button->m_scale.y);
    // Looking up the object at the button's own place proves more than its presence: a text or
    // decoration lying over it would be returned instead.
    EXPECT_EQ(button, objectAt(stagePointOf(button))); // the letter is up and takes the tap
}

TEST_F(AccomplishmentTest, AMedalWithoutAPictureDrawsNothingButStillShowsTheRewardScreen)
{
    openArea("Meadow");
    rewards()->addChild(new Sprite("earlier"));
    Continent* arcturia = continent(0);
    // The upgrade text is the one used when neither first flag is set, so clearing it gives the
    // Bronze reward further down a picture but no text.
    arcturia->m_rewardScreenLetterTextUpgrade.clear();
    EXPECT_TRUE(continentReward(0, Accomplishment::Silver, false, false)->present(m_pFrontEnd));
    EXPECT_EQ(FrontEnd::FS_ContinentRewardScreen, frontEnd().getCurrentState());
    // Without a picture the container is not even emptied, so the earlier child stays. The reward
    // still counts as presented and the screen still changes.
    EXPECT_EQ(std::vector<std::string>{"earlier"}, rewardNames());

    // A picture without a letter text: only the continue button joins it.
    frontEnd().gotoState(FrontEnd::FS_MainMenu);
    openArea("Meadow");
    EXPECT_TRUE(continentReward(0, Accomplishment::Bronze, false, false)->present(m_pFrontEnd));
    // This time the earlier child is gone: a medal with a picture clears the container before it
    // adds its own parts.
    EXPECT_EQ(std::vector<std::string>{"continueButton"}, rewardNames());
}

TEST_F(AccomplishmentTest, AContinentOutsideTheCampaignIsNotPresented)
{
    openArea("Meadow");
    // 3 is the smallest index tried, and -1 turns into the largest size_t. A check that added one
    // to it would wrap round to 0 and let it through.
    for (size_t c : {size_t(3), size_t(1000), static_cast<size_t>(-1)})
    {
        EXPECT_FALSE(continentReward(c, Accomplishment::Bronze, true, false)->present(m_pFrontEnd)) << c;
        EXPECT_EQ(FrontEnd::FS_AreaScreen, frontEnd().getCurrentState());
    }
}

TEST_F(AccomplishmentTest, PromotionAndKingLettersReadExactly)
{
    // The whole text is compared, line breaks included, because the breaks are part of the
    // letter's layout. Rank 0 uses the common promotion form, while rank 5 has a letter of its
    // own.
    const std::string promotion = "Siege Master,\n"
                                  "\n"
                                  "Your prowess with the implements\n"
                                  "and stratagem of war have pleased\n"
                                  "your King!\n"
                                  "\n"
                                  "You have been forthwith\n"
                                  "granted immediate promotion to the\n"
                                  "rank of \"Peasant.\"\n"
                                  "\n"
                                  "You are now free to equip\n"
                                  "the \"Dirt Clods\" skin from the\n"
                                  "\"Ranks\" screen.\n"
                                  "\n"
                                  "- King";
    const std::string king = "Siege Master,\n"
                             "\n"
                             "Your skills have inspired an uprising\n"
                             "among my once-loyal subjects!\n"
                             "They are gathered outside my castle\n"
                             "fortress with pitchforks and torches.\n"
                             "\n"
                             "They demand I appoint you as ruler\n"
                             "of our nation. Therefore my last act\n"
                             "as your noble leader is to appoint you...\n"
                             "as KING!\n"
                             "\n"
                             "- (Former) King";
    EXPECT_EQ(promotion, AccomplishmentRankUnlocked::composeLetter(0));
    EXPECT_EQ(king, AccomplishmentRankUnlocked::composeLetter(5));
    const struct
    {
        uint32_t rank;
        const char* rankLine;
        const char* skinLine;
    } cases[] = {{1, "rank of \"Farmer.\"", "the \"Kittens\" skin from the"},
                 {2, "rank of \"Merchant.\"", "the \"Moneybags\" skin from the"},
                 {3, "rank of \"Knight.\"", "the \"Morningstar\" skin from the"},
                 {4, "rank of \"Noble.\"", "the \"Victorian\" skin from the"}};
    for (const auto& c : cases)
    {
        const std::string letter = AccomplishmentRankUnlocked::composeLetter(c.rank);
        // The line breaks on both sides make the match cover a full line, so extra words before or
        // after the rank or skin name would fail.
        EXPECT_NE(std::string::npos, letter.find(std::string("\n") + c.rankLine + "\n")) << letter;
        EXPECT_NE(std::string::npos, letter.find(std::string("\n") + c.skinLine + "\n")) << letter;
    }
    // Rank 5 is the last with a letter; the next number gives an empty text.
    EXPECT_EQ("", AccomplishmentRankUnlocked::composeLetter(6));
}

TEST_F(AccomplishmentTest, TheRankLetterShowsOnTheEndScreenWithTheRanksPortrait)
{
    openArea("Meadow");
    // The earlier child must not appear in the names below, which shows that a rank letter also
    // empties the container first.
    rewards()->addChild(new Sprite("earlier"));
    ASSERT_TRUE(rankReward(3)->present(m_pFrontEnd));
    EXPECT_EQ(FrontEnd::FS_ContinentRewardScreen, frontEnd().getCurrentState());
    EXPECT_EQ("endScreenBackground.jpg", textureOf(rewards()));
    EXPECT_EQ((std::vector<std::string>{"letterText", "decoration", "continueButton"}), rewardNames());
    const TextField* text = dynamic_cast<const TextField*>(reward("letterText"));
    EXPECT_EQ(AccomplishmentRankUnlocked::composeLetter(3), text->m_text);
    EXPECT_EQ(Vector2f(-414, -223), text->m_position);
    EXPECT_FLOAT_EQ(-1.0f, text->m_rotationDegrees);
    // The picture name carries the rank number, so rank 3 gives "rankimage3.png".
    EXPECT_EQ("rankimage3.png", textureOf(reward("decoration")));
    EXPECT_EQ(Vector2f(224, 25), reward("decoration")->m_position);
}

TEST_F(AccomplishmentTest, ARankOutsideTheTableIsNotPresented)
{
    openArea("Meadow");
    // 6 is the first number past the table and 0xFFFFFFFF the largest possible. The rank is
    // checked before anything is drawn, so the container stays empty and the screen does not
    // change.
    for (uint32_t rank : {6u, 7u, 0xFFFFFFFFu})
    {
        EXPECT_FALSE(rankReward(rank)->present(m_pFrontEnd)) << rank;
        EXPECT_EQ(FrontEnd::FS_AreaScreen, frontEnd().getCurrentState());
        EXPECT_TRUE(rewardNames().empty());
    }
}

TEST_F(AccomplishmentTest, ALetterLivesAsLongAsItsButtonAndNoLonger)
{
    openArea("Meadow");
    // A weak pointer watches the letter without keeping it alive, so it turns empty when the last
    // owner lets go.
    AccomplishmentRankUnlocked::WeakPtr watched;
    {
        AccomplishmentRankUnlocked::Ptr letter = rankReward(0);
        watched = letter;
        ASSERT_TRUE(letter->present(m_pFrontEnd));
    } // the stage has let go of it
    ASSERT_TRUE(watched);
    // The local pointer went with the block above, so the one reference left is the one held
    // through the continue button. A second would keep the letter alive after its screen is gone,
    // and none would leave the button without its letter.
    EXPECT_EQ(1u, watched->getReferenceCount());

    // The next letter empties the container: the button goes, and with it the first letter.
    ASSERT_TRUE(continentReward(0, Accomplishment::Bronze, true, false)->present(m_pFrontEnd));
    EXPECT_FALSE(watched);
}

} // namespace
