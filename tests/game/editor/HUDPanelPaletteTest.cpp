/*
 * Drives the editor's piece palette through real taps on the HUD and checks how its tabs, pages
 * and items respond. A tap on a tab slides the palette in or out and picks the visible page; a tap
 * on an item makes a choice and closes the palette again. Pieces are remembered by code and
 * reported to listeners, while backgrounds go straight to the game. The tests therefore open a tab
 * before tapping an item on its page, and let the HUD settle after each tap.
 */
#include "game/editor/HUDPanelPalette.h"

#include "game/editor/EditorHUDFixture.h"
#include "game/editor/HUDPanelTab.h"
#include "game/editor/PaletteItem.h"
#include "game/world/PieceSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

using Taps = WeftTest::TappedButtons;

// The order matters: it is the order of the tabs, of the page children and of the flags that
// pagesVisible() returns, so an index into this array serves for all three.
const char* const s_pageNames[] = {"walls", "floors", "characters", "props", "backgrounds"};

class HUDPanelPaletteTest : public GravelkeepTest::EditorHUDTest
{
protected:
    void SetUp() override
    {
        EditorHUDTest::SetUp();
        // The pointer is taken from the HUD, so the tests work on the palette the editor really
        // uses, wired to its sliding container and to the tool bar.
        palette = hud->getPalette();
        showHUD();
        settle();
    }
    void TearDown() override
    {
        // The fixture's reference goes before the base class takes the HUD down, so that it
        // doesn't keep the palette alive beyond its HUD.
        palette = nullptr;
        EditorHUDTest::TearDown();
    }

    // Names are built from the bare page name, \"walls\" giving \"walls-page\". The cast result is
    // dereferenced unchecked, so a wrong name crashes the test instead of failing it; the same
    // holds for tab() and item().
    PalettePage& page(const std::string& name)
    {
        return *dynamic_cast<PalettePage*>(palette->getChildByName(name + "-page"));
    }
    HUDPanelTab& tab(const std::string& name)
    {
        return *dynamic_cast<HUDPanelTab*>(palette->m_pTabHost->getChildByName(name + "-tab"));
    }
    PaletteItem& item(const std::string& pageName, const std::string& itemName)
    {
        return *dynamic_cast<PaletteItem*>(page(pageName).getChildByName(itemName));
    }
    void tapTab(const std::string& name)
    {
        touches().tap(*tab(name).getButton());
        // Opening and closing are animated, so the helper waits until the slide has come to rest
        // before the test looks at the palette or taps again.
        settle();
    }
    void tapItem(const std::string& pageName, const std::string& itemName)
    {
        touches().tap(*item(pageName, itemName).m_pItem);
        settle();
    }
    // One flag for each page in tab order, so {true, false, false, false, false} means that the
    // walls page alone is showing.
    std::vector<bool> pagesVisible()
    {
        std::vector<bool> visible;
        for (const char* name : s_pageNames)
            visible.push_back(page(name).m_isVisible);
        return visible;
    }
    bool paletteOpen() { return hud->isPaletteShown(); }

    HUDPanelPalette::Ptr palette;
};

TEST_F(HUDPanelPaletteTest, TabsBeneathThePanelBackgroundThenThePagesInTabOrder)
{
    // Seven children are the tab host, the background and five pages. The child order is the
    // drawing order, which puts the tabs beneath the background and the pages above it.
    ASSERT_EQ(7, palette->getNumChildren());
    EXPECT_EQ("tab-host", palette->getChildAt(0)->getName());
    Sprite* background = dynamic_cast<Sprite*>(palette->getChildAt(1));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ("leftPanel.png", background->getTexture()->getName());
    EXPECT_EQ(5, palette->m_nTabs);
    ASSERT_EQ(5u, palette->getTabs().size());
    for (int i = 0; i < 5; ++i)
    {
        const std::string name = s_pageNames[i];
        EXPECT_EQ(name + "-page", palette->getChildAt(2 + i)->getName());
        HUDPanelTab& t = tab(name);
        EXPECT_EQ(palette->getTabs()[static_cast<size_t>(i)].first.get(), &t);
        // Tabs stand 63 apart starting at y -156, so the third one, characters, belongs at -30.
        EXPECT_EQ(Vector2f(85.5f, 63.0f * static_cast<float>(i) - 156.0f), t.m_position) << name;
        EXPECT_EQ("tab.png", t.getButton()->getTexture()->getName());
        ASSERT_NE(t.m_pSelectionFrame.get(), nullptr);
        EXPECT_EQ("tab_selection_frame.png", t.m_pSelectionFrame->getTexture()->getName());
        EXPECT_FALSE(t.m_pSelectionFrame->m_isVisible);
        Sprite* icon = dynamic_cast<Sprite*>(t.getButton()->getChildByName("icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ("icon_" + name + ".png", icon->getTexture()->getName());

        Sprite* header = dynamic_cast<Sprite*>(page(name).getChildByName("header"));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ("header_" + name + ".png", header->getTexture()->getName());
        // Its image's top left corner at the header's position.
        EXPECT_EQ(Vector2f(-96.5f, -148.0f), header->m_position);
        // Bounds that start at zero show that the picture hangs from its top left corner and isn't
        // centred on the header's position.
        const Rectanglef bounds = header->getBounds();
        EXPECT_EQ(0.0f, bounds.minX);
        EXPECT_EQ(0.0f, bounds.minY);
    }
    // Every page hidden and no tab drawn selected, though the first counts as selected.
    EXPECT_EQ(std::vector<bool>(5, false), pagesVisible());
    EXPECT_EQ(0, palette->getSelectedTabIndex());
    EXPECT_EQ("", palette->getSelectedType());
}

TEST_F(HUDPanelPaletteTest, PagesHoldTheirItemsInOrder)
{
    const struct
    {
        const char* page;
        std::vector<std::string> items;
    } pages[] = {
        {"walls", {"w_w", "w_s", "w_i", "w_d", "ws_w", "ws_s", "ws_i", "ws_d"}},
        {"floors", {"fl_w", "fl_s", "fl_i", "fl_d", "f_w", "f_s", "f_i", "f_d"}},
        {"characters", {"c_k", "c_q", "c_p", "c_n", "c_s"}},
        {"props", {"p_t", "fs_w", "p_c", "fs_s", "p_s", "fs_i", "p_d", "fs_d"}},
    };
    for (const auto& p : pages)
    {
        PalettePage& pg = page(p.page);
        ASSERT_EQ(p.items.size(), pg.m_vecItems.size()) << p.page;
        for (size_t i = 0; i < p.items.size(); ++i)
        {
            EXPECT_EQ(p.items[i], pg.m_vecItems[i]->getName());
            PieceType type;
            // An item's name doubles as its piece code, so the expected picture is looked up in
            // the piece set instead of being repeated here.
            PieceSet::getPieceType(type, p.items[i]);
            EXPECT_EQ(type.m_texture,
                      dynamic_cast<PaletteItem&>(*pg.m_vecItems[i]).m_pItem->getTexture()->getName());
        }
    }
    PalettePage& backgrounds = page("backgrounds");
    ASSERT_EQ(20u, backgrounds.m_vecItems.size());
    // Background items are named after the full picture, which is what the game is given, but show
    // a smaller one: bg_snow1.jpg is drawn with bg_snow1_small.jpg.
    EXPECT_EQ("bgTile.jpg", backgrounds.m_vecItems[0]->getName());
    EXPECT_EQ("bg_snow1.jpg", backgrounds.m_vecItems[8]->getName());
    EXPECT_EQ("bg_snow1_small.jpg",
              dynamic_cast<PaletteItem&>(*backgrounds.m_vecItems[8]).m_pItem->getTexture()->getName());
    EXPECT_EQ("bg_jungleMountain.jpg", backgrounds.m_vecItems[19]->getName());
}

TEST_F(HUDPanelPaletteTest, PageGridsOverThePanelsArea)
{
    // Cells divide an area 166 by 273.8 whose top left corner is at (-94, -121.3). Walls, in 4
    // columns and 2 rows, get cells of 41.5 by 136.9, so the first centre is (-94 + 20.75, -121.3
    // + 68.45) = (-73.25, -52.85). Backgrounds use an area one unit smaller on each side: 164 / 4
    // = 41 and 271.8 / 5 = 54.36.
    const struct
    {
        const char* page;
        int columns;
        int rows;
        Vector2f firstCentre;
        Vector2f step;
    } layouts[] = {
        {"walls", 4, 2, {-73.25f, -52.85f}, {41.5f, 136.9f}},
        {"floors", 1, 8, {-11.0f, -104.1875f}, {166.0f, 34.225f}},
        {"characters", 2, 3, {-52.5f, -75.6667f}, {83.0f, 91.2667f}},
        {"props", 2, 4, {-52.5f, -87.075f}, {83.0f, 68.45f}},
        {"backgrounds", 4, 5, {-72.5f, -93.12f}, {41.0f, 54.36f}},
    };
    for (const auto& l : layouts)
    {
        const PalettePage& pg = page(l.page);
        // The last row must hold at least one item, or the row count in the table would be too
        // high. Characters have 5 items in 2 columns, and 2 * (3 - 1) = 4 is below 5, so the third
        // row is in use.
        ASSERT_EQ(static_cast<size_t>(l.columns * (l.rows - 1)) < pg.m_vecItems.size(), true) << l.page;
        const Vector2f first = pg.m_vecItems[0]->m_position;
        EXPECT_NEAR(l.firstCentre.x, first.x, 1e-3f) << l.page;
        EXPECT_NEAR(l.firstCentre.y, first.y, 1e-3f) << l.page;
        // A page with one column has no neighbour to the right; its item 1 is already in the
        // second row.
        if (l.columns > 1)
        {
            EXPECT_NEAR(l.step.x, pg.m_vecItems[1]->m_position.x - first.x, 1e-3f) << l.page;
        }
        // Items fill the grid row by row, so the item at index columns is the first of the second
        // row and shares its x with item 0.
        const Vector2f below = pg.m_vecItems[static_cast<size_t>(l.columns)]->m_position;
        EXPECT_NEAR(first.x, below.x, 1e-3f) << l.page;
        EXPECT_NEAR(l.step.y, below.y - first.y, 1e-3f) << l.page;
        // Pictures differ in size, but a page scales them all alike, so pieces keep their
        // proportions to one another.
        const float scale = pg.m_vecItems[0]->m_scale.x;
        for (const SimpleButton::Ptr& it : pg.m_vecItems)
            EXPECT_EQ(scale, it->m_scale.x) << l.page;
    }
}

TEST_F(HUDPanelPaletteTest, TabsSlideThePaletteInSwitchPagesAndSlideItOut)
{
    EXPECT_FALSE(paletteOpen());
    // The meta panel is opened first to show that opening the palette puts it away.
    hud->showMeta(true);

    // The walls tab counts as selected already, yet the first tap opens the palette.
    tapTab("walls");
    EXPECT_TRUE(paletteOpen());
    EXPECT_FALSE(hud->isMetaShown());
    EXPECT_EQ((std::vector<bool>{true, false, false, false, false}), pagesVisible());
    EXPECT_TRUE(tab("walls").isSelected());
    EXPECT_TRUE(tab("walls").m_pSelectionFrame->m_isVisible);

    tapTab("props");
    EXPECT_TRUE(paletteOpen());
    EXPECT_EQ((std::vector<bool>{false, false, false, true, false}), pagesVisible());
    EXPECT_FALSE(tab("walls").isSelected());
    EXPECT_TRUE(tab("props").isSelected());

    // A second tap on the tab whose page is open closes the palette. The container stays in the
    // HUD, merely minimized, and the next tap brings back the same page.
    tapTab("props");
    EXPECT_FALSE(paletteOpen());
    EXPECT_TRUE(hud->getChildByName("palette-host") != nullptr);
    EXPECT_TRUE(dynamic_cast<HUDPanelContainer&>(*hud->getChildByName("palette-host")).isMinimized());

    tapTab("props");
    EXPECT_TRUE(paletteOpen());
    EXPECT_EQ((std::vector<bool>{false, false, false, true, false}), pagesVisible());
}

TEST_F(HUDPanelPaletteTest, ChoosingAPieceRemembersItsCodeAndPassesTheTapOn)
{
    Taps taps;
    // The listener sits on the palette itself, not on the items. Tab taps don't reach it, which is
    // why the list below holds the two piece codes and nothing for the tabs.
    palette->addEventListener(Event::Tapped, taps.callback, false);
    tapTab("walls");
    tapItem("walls", "w_s");
    EXPECT_EQ("w_s", palette->getSelectedType());
    EXPECT_TRUE(item("walls", "w_s").isSelected());
    EXPECT_FALSE(paletteOpen());

    tapTab("characters");
    tapItem("characters", "c_q");
    EXPECT_EQ("c_q", palette->getSelectedType());
    EXPECT_EQ((std::vector<std::string>{"w_s", "c_q"}), taps.buttons);
    EXPECT_FALSE(paletteOpen());
    EXPECT_TRUE(item("characters", "c_q").isSelected());
    // Selection is shared by all pages: choosing c_q has to clear w_s on the walls page, not just
    // its neighbours among the characters.
    for (const char* name : s_pageNames)
    {
        for (const SimpleButton::Ptr& it : page(name).m_vecItems)
        {
            if (it->getName() != "c_q")
            {
                EXPECT_FALSE(dynamic_cast<PaletteItem&>(*it).isSelected()) << it->getName();
            }
        }
    }

    // The choice survives collapsing and opening again.
    tapTab("walls");
    EXPECT_EQ("c_q", palette->getSelectedType());
}

TEST_F(HUDPanelPaletteTest, ChoosingABackgroundChangesThePictureAtOnceAndNothingElse)
{
    Taps taps;
    palette->addEventListener(Event::Tapped, taps.callback, false);
    // Modify is set beforehand so that a switch of the editing mode caused by the choice would
    // show at the end.
    hud->getButtonDisplay()->setSelectedMode(HUDEditingButtonDisplay::EM_Modify);
    tapTab("backgrounds");
    tapItem("backgrounds", "bg_snowNight.jpg");
    EXPECT_EQ("bg_snowNight.jpg", game->getBackgroundTileName());
    EXPECT_FALSE(paletteOpen());
    // A background isn't a piece to be placed, so no code is remembered and no tap is passed on to
    // listeners.
    EXPECT_EQ("", palette->getSelectedType());
    EXPECT_TRUE(taps.buttons.empty());
    EXPECT_EQ(HUDEditingButtonDisplay::EM_Modify, hud->getButtonDisplay()->m_selectedMode);
}

} // namespace
