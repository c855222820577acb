/*
 * Checks how a panel pairs tabs with pages and keeps one selected index. Adding a tab hides all
 * pages, and activating one marks it, raises it among its siblings and shows its page alone. The
 * index starts at the first tab and becomes -1 for a tab that was never added. The panel here has
 * no owner and is not on a stage, so each result is read directly after the call.
 */
#include "game/ui/HUDPanel.h"

#include "engine/display/Sprite.h"
#include "game/editor/HUDPanelTab.h"
#include "support/RegistryFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

// A panel with three tabs in a tab host and their pages.
class HUDPanelTest : public WeftTest::RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        panel = new HUDPanel(nullptr, "panel");
        tabHost = new Sprite("tab-host");
        panel->addChild(tabHost);
        for (int i = 0; i < 3; ++i)
        {
            tabs.push_back(new HUDPanelTab("tab" + std::to_string(i)));
            pages.push_back(new Sprite("page" + std::to_string(i)));
            tabHost->addChild(tabs.back());
            panel->addChild(pages.back());
            panel->addTab(tabs.back(), pages.back());
        }
    }
    void TearDown() override
    {
        tabs.clear();
        pages.clear();
        tabHost = nullptr;
        panel = nullptr;
        RegistryTest::TearDown();
    }

    std::vector<bool> pagesVisible() const
    {
        std::vector<bool> visible;
        for (const Sprite::Ptr& page : pages)
            visible.push_back(page->m_isVisible);
        return visible;
    }

    HUDPanel::Ptr panel;
    Sprite::Ptr tabHost;
    std::vector<HUDPanelTab::Ptr> tabs;
    std::vector<Sprite::Ptr> pages;
};

TEST_F(HUDPanelTest, AddTabHidesEveryPageAndKeepsTheSelection)
{
    // A page is opened first, because otherwise the hiding done by addTab could not be seen.
    panel->activateTab(tabs[1]);
    EXPECT_EQ(pagesVisible(), (std::vector<bool>{false, true, false}));
    Sprite::Ptr extraPage(new Sprite("extra"));
    HUDPanelTab::Ptr extraTab(new HUDPanelTab("extra-tab"));
    panel->addTab(extraTab, extraPage);
    EXPECT_EQ(pagesVisible(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(extraPage->m_isVisible);
    // The second tab stays selected although its page is now hidden, so a caller has to activate a
    // tab again after adding one.
    EXPECT_EQ(panel->getSelectedTab(), tabs[1].get());
}

TEST_F(HUDPanelTest, FirstTabCountsAsSelectedFromTheStart)
{
    // Index 0 counts as selected before any activation, while its page is still hidden. Activating
    // that tab must therefore do its full work even though the index does not change.
    EXPECT_EQ(panel->getSelectedTab(), tabs[0].get());
    panel->activateTab(tabs[0]);
    EXPECT_TRUE(tabs[0]->isSelected());
    // The tab that already counted as selected keeps its place in the host instead of moving to
    // the top.
    EXPECT_EQ(tabHost->getChildIndex(tabs[0]), 0);
    EXPECT_EQ(pagesVisible(), (std::vector<bool>{true, false, false}));
}

TEST_F(HUDPanelTest, ActivatingAnotherTabUnselectsTheOldOneAndDrawsTheNewAbove)
{
    panel->activateTab(tabs[2]);
    panel->selectTab(tabs[0]);
    EXPECT_TRUE(tabs[0]->isSelected());
    EXPECT_FALSE(tabs[2]->isSelected());
    // A higher child index is drawn later, so the chosen tab covers the edge of its neighbours.
    // Only the order of the two is checked, not their exact places.
    EXPECT_GT(tabHost->getChildIndex(tabs[0]), tabHost->getChildIndex(tabs[2]));
    EXPECT_EQ(pagesVisible(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(panel->getSelectedTabIndex(), 0);
}

TEST_F(HUDPanelTest, ATabNotInTheListOnlyHidesThePages)
{
    panel->activateTab(tabs[1]);
    HUDPanelTab::Ptr stranger(new HUDPanelTab("stranger"));
    // The old page is hidden and the index becomes -1, but the unknown tab is not marked as
    // selected. A null tab is accepted in the same way.
    panel->activateTab(stranger);
    EXPECT_EQ(panel->getSelectedTabIndex(), -1);
    EXPECT_EQ(panel->getSelectedTab(), nullptr);
    EXPECT_FALSE(stranger->isSelected());
    EXPECT_EQ(pagesVisible(), (std::vector<bool>{false, false, false}));
    panel->activateTab(nullptr);
    EXPECT_EQ(panel->getSelectedTabIndex(), -1);

    // The panel recovers from -1, where there is no old tab to unselect.
    panel->activateTab(tabs[2]);
    EXPECT_TRUE(tabs[2]->isSelected());
    EXPECT_EQ(pagesVisible(), (std::vector<bool>{false, false, true}));
}

TEST_F(HUDPanelTest, PanelWithoutTabsActivatesNothing)
{
    HUDPanel::Ptr empty(new HUDPanel("empty"));
    EXPECT_EQ(empty->getSelectedTab(), nullptr);
    // The tab belongs to another panel, so it is unknown here and the index ends at -1.
    empty->activateTab(tabs[0]);
    EXPECT_EQ(empty->getSelectedTabIndex(), -1);
    EXPECT_EQ(empty->getOwner(), nullptr);
}

} // namespace
