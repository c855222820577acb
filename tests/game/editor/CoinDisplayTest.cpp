/*
 * Checks a row of coin sprites: setup lays out the given number along a step vector, in creation
 * order or reversed, and setFilled then colours them white or grey by their place in the row.
 * Child order and row position differ when reversed, so the fixture reads positions by child index
 * but finds colours by position.
 */
#include "game/editor/CoinDisplay.h"

#include "support/UITestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

class CoinDisplayTest : public WeftTest::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        coins = new CoinDisplay("coinDisplay");
    }
    void TearDown() override
    {
        coins = nullptr;
        UITest::TearDown();
    }

    std::vector<float> childXs()
    {
        std::vector<float> xs;
        for (int i = 0; i < coins->getNumChildren(); ++i)
            xs.push_back(coins->getChildAt(i)->m_position.x);
        return xs;
    }
    // The colour of the coin at x = 30 * i, whatever its child index.
    Color colorOfCoin(int i)
    {
        // Exact comparison works because the multiples of 30 used here are whole numbers that a
        // float holds exactly. The row must have been set up with a step of 30.
        for (int c = 0; c < coins->getNumChildren(); ++c)
            if (coins->getChildAt(c)->m_position.x == 30.0f * static_cast<float>(i))
                return coins->getChildAt(c)->m_color;
        ADD_FAILURE() << "no coin " << i;
        return Color(0u);
    }

    CoinDisplay::Ptr coins;
};

TEST_F(CoinDisplayTest, ReversedRowDrawsTheLaterCoinsBeneath)
{
    coins->setup(40, Vector2f(30.0f, 0.0f), true);
    ASSERT_EQ(40, coins->getNumChildren());
    const std::vector<float> xs = childXs();
    // Child 0 sits at the far end, 30 * 39 = 1170, and child 39 at 0.
    for (int c = 0; c < 40; ++c)
        EXPECT_EQ(30.0f * static_cast<float>(39 - c), xs[static_cast<size_t>(c)]);
    Sprite* first = dynamic_cast<Sprite*>(coins->getChildAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ("coin.png", first->getTexture()->getName());
    EXPECT_EQ(0.0f, first->m_position.y);
    EXPECT_NE(first->getName(), coins->getChildAt(1)->getName());
}

TEST_F(CoinDisplayTest, PlainRowKeepsCreationOrderAlongTheStep)
{
    coins->setup(3, Vector2f(10.0f, -4.0f), false);
    ASSERT_EQ(3, coins->getNumChildren());
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Vector2f(10.0f * static_cast<float>(c), -4.0f * static_cast<float>(c)),
                  coins->getChildAt(c)->m_position);
}

TEST_F(CoinDisplayTest, CoinsBelowTheFilledCountAreWhiteInEitherOrder)
{
    for (bool reversed : {true, false})
    {
        coins->setup(40, Vector2f(30.0f, 0.0f), reversed);
        coins->setFilled(37, 0.2f);
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(Color(i < 37 ? 0xFFFFFFFFu : 0x33333333u), colorOfCoin(i))
                << i << " reversed " << reversed;
    }
}

TEST_F(CoinDisplayTest, DimFactorGivesTheGreyInAllFourBytes)
{
    // The grey is the dim factor times 255, cut down to a whole number and repeated in each byte,
    // alpha included: 0.2 gives 51, or 0x33, and 0.5 gives 127.5, cut to 0x7F.
    const struct
    {
        float dim;
        uint32_t grey;
    } cases[] = {{0.2f, 0x33333333u}, {1.0f, 0xFFFFFFFFu}, {0.0f, 0x00000000u}, {0.5f, 0x7F7F7F7Fu}};
    coins->setup(2, Vector2f(30.0f, 0.0f), false);
    for (const auto& c : cases)
    {
        coins->setFilled(1, c.dim);
        EXPECT_EQ(Color(0xFFFFFFFFu), colorOfCoin(0)) << c.dim;
        EXPECT_EQ(Color(c.grey), colorOfCoin(1)) << c.dim;
    }
}

TEST_F(CoinDisplayTest, AnyFilledCountIsAccepted)
{
    // Counts outside the row act like its ends: 99 fills all three coins and -5 fills none.
    coins->setup(3, Vector2f(30.0f, 0.0f), true);
    coins->setFilled(99, 0.2f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Color(0xFFFFFFFFu), colorOfCoin(i));
    coins->setFilled(-5, 0.2f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Color(0x33333333u), colorOfCoin(i));
}

TEST_F(CoinDisplayTest, SetupReplacesEveryOldCoin)
{
    coins->setup(5, Vector2f(30.0f, 0.0f), true);
    coins->setFilled(0, 0.2f);
    coins->setup(2, Vector2f(30.0f, 0.0f), false);
    ASSERT_EQ(2, coins->getNumChildren());
    EXPECT_EQ((std::vector<float>{0.0f, 30.0f}), childXs());
    // The coins before this setup were all dimmed; the new ones start white, so no colour carries
    // over.
    EXPECT_EQ(Color(0xFFFFFFFFu), colorOfCoin(0));
    EXPECT_EQ(Color(0xFFFFFFFFu), colorOfCoin(1));
    EXPECT_FALSE(coins->m_isReversed);

    for (int count : {0, -3})
    {
        coins->setup(count, Vector2f(30.0f, 0.0f), true);
        EXPECT_EQ(0, coins->getNumChildren());
        // With no coins in the row, colouring must simply do nothing.
        coins->setFilled(1, 0.2f);
    }
}

} // namespace
