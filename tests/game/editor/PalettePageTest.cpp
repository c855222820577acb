/*
 * Checks how a palette page lays its items out in a grid, scales them together and keeps one of
 * them chosen. Setting the layout divides the area, less the gaps, into equal cells, puts each
 * item at the centre of its cell row by row, and gives all items the one scale at which the most
 * demanding picture still fits. Items are added before the layout is set, and their positions and
 * scales are read straight afterwards. Taps on an item go through the page, which moves the choice
 * and passes the event on to its own listeners.
 */
#include "game/editor/PalettePage.h"

#include "game/editor/PaletteItem.h"
#include "support/UITestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

using Taps = WeftTest::TappedButtons;

class PalettePageTest : public WeftTest::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        page = new PalettePage("walls-page");
        stage().addChild(page);
    }
    void TearDown() override
    {
        page = nullptr;
        UITest::TearDown();
    }

    // Items with pictures of the given sizes (0 by 0: no picture size), named i0, i1, ...
    void addItems(const std::vector<Vector2f>& sizes)
    {
        for (const Vector2f& size : sizes)
        {
            // The number is the item's index on the page, so a name such as "i2" in a list of taps
            // matches item(2).
            const std::string name = "i" + std::to_string(page->m_vecItems.size());
            PaletteItem::Ptr item(new PaletteItem(name));
            // Only the width decides: an item given a width of zero gets no image and so has no
            // picture size.
            if (size.x > 0.0f)
            {
                renderer().setTextureSize(name + ".png", static_cast<uint32_t>(size.x),
                                          static_cast<uint32_t>(size.y));
                item->setItemImage(name + ".png");
            }
            page->addItem(item);
        }
    }
    PaletteItem& item(size_t i) { return *dynamic_cast<PaletteItem*>(page->m_vecItems[i].get()); }
    void expectNear(const Vector2f& expected, const Vector2f& actual, const std::string& what)
    {
        EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
        EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
    }

    PalettePage::Ptr page;
};

TEST_F(PalettePageTest, StartsWithOneColumnAndNoArea)
{
    EXPECT_EQ(1, page->m_nColumns);
    EXPECT_EQ(Rectangle<float>(0, 0, 0, 0), page->m_gridArea);
    EXPECT_EQ(Vector2f(0, 0), page->m_gap);
    // Laying out an empty page must work although there are no items to derive rows or columns
    // from.
    page->layoutItems();
    EXPECT_EQ(0, page->getNumChildren());
}

TEST_F(PalettePageTest, GridCellsFillRowsFromTheTop)
{
    // The columns used are the smaller of the columns asked for and the items present, so 3 items
    // in 4 columns fill 3. Rows are rounded up: 5 items in 2 columns need 3.
    const struct
    {
        int columns;
        size_t items;
        int usedColumns;
        int rows;
    } cases[] = {{2, 5, 2, 3}, {4, 3, 3, 1}, {1, 4, 1, 4}, {4, 8, 4, 2}};
    // Area 100 by 300 from (-50, -100), gap (10, 6).
    for (const auto& c : cases)
    {
        // Each case needs a fresh page, as items of the case before would take up cells. It is not
        // put on the stage, because the positions are relative to the page.
        page = new PalettePage("page");
        addItems(std::vector<Vector2f>(c.items, Vector2f(10.0f, 10.0f)));
        // The rectangle is given by its edges: left, top, right and bottom.
        page->setLayout(c.columns, Rectangle<float>(-50.0f, -100.0f, 50.0f, 200.0f), Vector2f(10.0f, 6.0f));
        const float cw =
            (100.0f - 10.0f * static_cast<float>(c.usedColumns - 1)) / static_cast<float>(c.usedColumns);
        // In the first case cells are (100 - 10) / 2 = 45 wide and (300 - 12) / 3 = 96 high. Item
        // 3, in column 1 and row 1, then has its centre at (27.5, 50).
        const float ch = (300.0f - 6.0f * static_cast<float>(c.rows - 1)) / static_cast<float>(c.rows);
        for (size_t i = 0; i < c.items; ++i)
        {
            const int col = static_cast<int>(i) % c.usedColumns;
            const int row = static_cast<int>(i) / c.usedColumns;
            expectNear(Vector2f(-50.0f + cw / 2.0f + static_cast<float>(col) * (cw + 10.0f),
                                -100.0f + ch / 2.0f + static_cast<float>(row) * (ch + 6.0f)),
                       item(i).m_position, std::to_string(c.columns) + " columns, item " + std::to_string(i));
        }
    }
}

TEST_F(PalettePageTest, FifthOfFiveItemsInTwoColumnsOpensTheThirdRow)
{
    addItems(std::vector<Vector2f>(5, Vector2f(10.0f, 10.0f)));
    page->setLayout(2, Rectangle<float>(0.0f, 0.0f, 100.0f, 300.0f), Vector2f(10.0f, 10.0f));
    // Index 4 falls in column 0 and row 2. Cells are 45 by 93.33, so the centre is at x = 22.5 and
    // y = 2 * 103.33 + 46.67 = 253.33.
    expectNear(Vector2f(22.5f, 2.0f * (280.0f / 3.0f + 10.0f) + 140.0f / 3.0f), item(4).m_position, "fifth");
}

TEST_F(PalettePageTest, EveryItemTakesTheOneScaleAtWhichTheLargestFits)
{
    const struct
    {
        const char* name;
        std::vector<Vector2f> pictures;
        float scale;
    } cases[] = {
        // Cells of 36.5 by 131.9: fit factors 0.365, 0.73 and 3.65.
        {"shrinks by the strongest shrink",
         {{100, 150}, {50, 50}, {10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}},
         0.365f},
        // Fit factors 3.65 and 18.25: enlarged until the first one touches its cell.
        {"enlarges by the smallest enlargement",
         {{10, 10}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}},
         3.65f},
        // Pictures without a size take no part.
        {"skips pictures without size",
         {{0, 0}, {73, 10}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
         0.5f},
    };
    for (const auto& c : cases)
    {
        page = new PalettePage("page");
        addItems(c.pictures);
        // The area is 161 by 268.8. Four columns give cells (161 - 15) / 4 = 36.5 wide, and two
        // rows give (268.8 - 5) / 2 = 131.9 high. Width is the tighter side for the deciding
        // pictures: 36.5 / 100 = 0.365, 36.5 / 10 = 3.65 and 36.5 / 73 = 0.5.
        page->setLayout(4, Rectangle<float>(-91.5f, -118.8f, 69.5f, 150.0f), Vector2f(5.0f, 5.0f));
        for (size_t i = 0; i < c.pictures.size(); ++i)
        {
            EXPECT_NEAR(c.scale, item(i).m_scale.x, 1e-5f) << c.name << ", item " << i;
            // One factor serves both axes, so pictures keep their proportions.
            EXPECT_EQ(item(i).m_scale.x, item(i).m_scale.y) << c.name;
        }
    }
}

TEST_F(PalettePageTest, ItemsWithoutAnyPictureSizeKeepTheirScale)
{
    addItems({{0, 0}, {0, 0}});
    page->setLayout(2, Rectangle<float>(0.0f, 0.0f, 100.0f, 100.0f), Vector2f(0.0f, 0.0f));
    for (size_t i = 0; i < 2; ++i)
    {
        // With no picture to measure there is no fit factor, so the scale stays at 1 while the
        // items are still placed in their cells.
        EXPECT_EQ(Vector2f(1.0f, 1.0f), item(i).m_scale);
        EXPECT_TRUE(std::isfinite(item(i).m_position.x));
    }
}

TEST_F(PalettePageTest, TapChoosesOneItemAndPassesTheEventOn)
{
    addItems({{40, 40}, {40, 40}, {40, 40}});
    page->setLayout(3, Rectangle<float>(-150.0f, -50.0f, 150.0f, 50.0f), Vector2f(5.0f, 5.0f));
    Taps taps;
    page->addEventListener(Event::Tapped, taps.callback, false);

    touches().tap(*item(1).m_pItem);
    // The listener sits on the page and not on the item, so hearing "i1" shows that the page hands
    // the event on.
    EXPECT_EQ(std::vector<std::string>{"i1"}, taps.buttons);
    EXPECT_TRUE(item(1).isSelected());

    touches().tap(*item(2).m_pItem);
    // Choosing another item releases the one chosen before.
    EXPECT_FALSE(item(1).isSelected());
    EXPECT_TRUE(item(2).isSelected());

    // A repeated tap on the chosen item is still reported, which gives "i2" twice, but the choice
    // does not change.
    touches().tap(*item(2).m_pItem);
    EXPECT_EQ((std::vector<std::string>{"i1", "i2", "i2"}), taps.buttons);
    EXPECT_FALSE(item(0).isSelected());
    EXPECT_FALSE(item(1).isSelected());
    EXPECT_TRUE(item(2).isSelected());
}

} // namespace
