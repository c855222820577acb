/*
 * Builds the palette from the tables below and reacts to taps on its tabs and items. The
 * constructor makes one tab and page per table entry through addTabPage, then fills the page with
 * items whose names carry the data the tap handlers need. A tapped piece goes from its page to
 * onItemTapped, which stores the name and dispatches the event again from the palette for outside
 * listeners. A tapped background ends in onBackgroundItemTapped, which hands the name to the game.
 */
#include "game/editor/HUDPanelPalette.h"

#include "engine/core/Property.h"
#include "engine/display/Sprite.h"
#include "game/editor/HUDEditing.h"
#include "game/editor/HUDPanelTab.h"
#include "game/editor/PaletteItem.h"
#include "game/world/Game.h"
#include "game/world/PieceSet.h"

#include <vector>

namespace Gravelkeep
{

namespace
{
// Tabs stand right of the palette's origin, one every 63 units down from -156.
const float s_tabX = 85.5f;
const float s_tabFirstY = -156.0f;
// With five tabs the y positions are -156, -93, -30, 33 and 96.
const float s_tabStep = 63.0f;
// The area every page's grid fills, and the top left corner of its header.
const Weft::Rectanglef s_gridArea(-91.5f, -118.8f, 69.5f, 150.0f);
const Weft::Vector2f s_headerCorner(-96.5f, -148.0f);

struct PiecePage
{
    // The stem of several names: "walls" gives "walls-tab", "walls-page", "icon_walls.png" and
    // "header_walls.png".
    const char* name;
    int columns;
    // Each code must be one that PieceSet knows, because addPieceItem takes the item's picture
    // from there.
    std::vector<const char*> codes;
};

const PiecePage s_piecePages[] = {
    {"walls", 4, {"w_w", "w_s", "w_i", "w_d", "ws_w", "ws_s", "ws_i", "ws_d"}},
    {"floors", 1, {"fl_w", "fl_s", "fl_i", "fl_d", "f_w", "f_s", "f_i", "f_d"}},
    {"characters", 2, {"c_k", "c_q", "c_p", "c_n", "c_s"}},
    {"props", 2, {"p_t", "fs_w", "p_c", "fs_s", "p_s", "fs_i", "p_d", "fs_d"}},
};
const float s_piecePageGap = 5.0f;

// Item names are the background picture's file, base + ".jpg"; the item shows base + "_small.jpg".
const char* const s_backgroundBases[] = {
    "bgTile",       "background_forest", "background_dawn", "background_dusk", "background_night",
    "bg_desert1",   "bg_desert2",        "bg_desertNight",  "bg_snow1",        "bg_snow2",
    "bg_snowNight", "bg_island",         "bg_jungle",       "bg_wastes",       "bg_volcano",
    "bg_city",      "bg_city_night",     "bg_coastal",      "bg_tallForrest",  "bg_jungleMountain",
};
const int s_backgroundColumns = 4;
const float s_backgroundGap = 3.0f;
} // namespace

WEFT_CLASS(HUDPanelPalette, HUDPanel)
void HUDPanelPalette::bindClass(Weft::ClassInfo&) {}

HUDPanelPalette::HUDPanelPalette(const std::string& name) : HUDPanel(name) {}

HUDPanelPalette::HUDPanelPalette(HUD* owner, const std::string& name)
    : HUDPanel(owner, name), m_pTabHost(new Weft::DisplayObjectContainer("tab-host")),
      m_pCallbackItemTapped(new Weft::Callback<HUDPanelPalette, Weft::SimpleButton::EventTapped>(
          "onItemTapped", this, &HUDPanelPalette::onItemTapped)),
      m_pCallbackBackgroundItemTapped(new Weft::Callback<HUDPanelPalette, Weft::SimpleButton::EventTapped>(
          "onBackgroundItemTapped", this, &HUDPanelPalette::onBackgroundItemTapped))
{
    // The host goes in before the background sprite, so tabs added to it later still lie beneath
    // the background. Adding the tabs directly to the palette would put them on top.
    addChild(m_pTabHost);
    Weft::Sprite::Ptr background(new Weft::Sprite());
    background->setTextureByName("leftPanel.png", true);
    addChild(background);

    for (const PiecePage& pieces : s_piecePages)
    {
        const PalettePage::Ptr page =
            addTabPage(pieces.name, pieces.columns, m_pCallbackItemTapped, s_piecePageGap);
        for (const char* code : pieces.codes)
            addPieceItem(page, code);
    }
    const PalettePage::Ptr backgrounds =
        addTabPage("backgrounds", s_backgroundColumns, m_pCallbackBackgroundItemTapped, s_backgroundGap);
    for (const char* base : s_backgroundBases)
    {
        // The name keeps the full-size file because onBackgroundItemTapped passes it on as it is;
        // the small picture is for display only.
        PaletteItem::Ptr item(new PaletteItem(std::string(base) + ".jpg"));
        item->setItemImage(std::string(base) + "_small.jpg");
        backgrounds->addItem(item);
    }
}

HUDPanelPalette::~HUDPanelPalette() = default;

// Tabs are placed by the running count m_nTabs, so the order of the calls is the order from top to
// bottom. The third call finds a count of 2 and places its tab at 63 * 2 - 156 = -30.
PalettePage::Ptr HUDPanelPalette::addTabPage(const char* name, int columns,
                                             Weft::EventDispatcher::CallbackFunctionAbstract* onTapped,
                                             float gap)
{
    // A null name becomes an empty stem, since a std::string must not be built from a null
    // pointer.
    const std::string base = name ? name : "";
    Weft::SmartPtr<HUDPanelTab> tab(new HUDPanelTab(this, base + "-tab"));
    tab->getButton()->setTextureByName("tab.png", true);
    tab->setPosition(Weft::Vector2f(s_tabX, s_tabStep * static_cast<float>(m_nTabs) + s_tabFirstY));
    tab->setSelectionFrameImage("tab_selection_frame.png", Weft::Vector2f(0.0f, 0.0f));
    tab->setSelected(false);
    m_pTabHost->addChild(tab);
    tab->setIcon("icon_" + base + ".png");

    PalettePage::Ptr page(new PalettePage(base + "-page"));
    page->setLayout(columns, s_gridArea, Weft::Vector2f(gap, gap));
    Weft::Sprite::Ptr header(new Weft::Sprite("header"));
    header->setTextureByName(("header_" + base + ".png").c_str(), true);
    const Weft::Vector2f headerSize = header->getTextureWindowSize();
    // Half the texture's size as pivot brings the header's top left corner to its position, so the
    // texture has to be set first. A header of 120 by 30 would get the pivot (60, 15).
    header->m_pivot = Weft::Vector2f(headerSize.x / 2.0f, headerSize.y / 2.0f);
    header->setPosition(s_headerCorner);
    page->addChild(header);

    addChild(page);
    page->addEventListener(Weft::Event::Tapped, onTapped ? onTapped : m_pCallbackItemTapped.get(), false);
    ++m_nTabs;
    addTab(tab, page);
    return page;
}

// The code serves as the item's name, and onItemTapped later reads it back from there as the
// selected type.
void HUDPanelPalette::addPieceItem(PalettePage* page, const std::string& code)
{
    if (!page)
        return;
    PieceType type;
    PieceSet::getPieceType(type, code);
    PaletteItem::Ptr item(new PaletteItem(code));
    item->setItemImage(type.m_texture);
    page->addItem(item);
}

void HUDPanelPalette::selectTab(HUDPanelTab* tab)
{
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    HUDEditing* hud = dynamic_cast<HUDEditing*>(getOwner());
    // Only the selected tab of a palette that is shown closes it. If the palette is hidden, a tap
    // on that same tab falls through and shows it again.
    if (hud && tab && tab == getSelectedTab() && hud->isPaletteShown())
    {
        hud->hidePanels(false);
        return;
    }
    if (hud)
        hud->showPalette(false);
    HUDPanel::selectTab(tab);
}

void HUDPanelPalette::onItemTapped(Weft::SimpleButton::EventTapped& event)
{
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    if (!event.m_pButton)
        return;
    m_strSelectedType = event.m_pButton->getName();
    // The other pages' items too: one item of the whole palette is chosen.
    const Weft::DisplayObjectVec children = getChildren();
    // The pages are found among the palette's children by their type; the tab host and the
    // background are passed over.
    for (const Weft::DisplayObject::Ptr& child : children)
        if (PalettePage* page = dynamic_cast<PalettePage*>(child.get()))
            page->deselectAllExcept(event.m_pButton);
    if (HUD* hud = getOwner())
        hud->hidePanels(false);
    // Comes last, so that listeners already find the new code in getSelectedType().
    dispatchEvent(event);
}

// Unlike onItemTapped, this leaves m_strSelectedType and the pieces' selection as they are and
// does not dispatch the event from the palette.
void HUDPanelPalette::onBackgroundItemTapped(Weft::SimpleButton::EventTapped& event)
{
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    if (!event.m_pButton)
        return;
    if (Game* game = Game::getInstance())
        game->setBackgroundTile(event.m_pButton->getName());
    if (HUD* hud = getOwner())
        hud->hidePanels(false);
}

} // namespace Gravelkeep
