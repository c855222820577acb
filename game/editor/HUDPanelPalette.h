#pragma once
// The editor's catalogue of things to place: five tabs (drawn beneath the panel background) with
// four pages of castle pieces and one of background pictures. Choosing a piece remembers its code
// as the selected type, collapses the palette and passes the tap on to the edit mode; choosing a
// background changes the game view's picture at once (not an undoable change) and collapses the
// palette. A tap on the open tab while the palette is shown slides the palette out.
#include "engine/core/EventDispatcher.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/SimpleButton.h"
#include "game/editor/PalettePage.h"
#include "game/ui/HUDPanel.h"

#include <cstdint>
#include <string>

namespace Gravelkeep
{

class HUDPanelPalette : public HUDPanel
{
    WEFT_DECLARE_CLASS(HUDPanelPalette)
public:
    // Creation by class name: no children.
    explicit HUDPanelPalette(const std::string& name = s_defaultName);
    HUDPanelPalette(HUD* owner, const std::string& name);
    ~HUDPanelPalette() override;

    void selectTab(HUDPanelTab* tab) override;
    virtual void onItemTapped(Weft::SimpleButton::EventTapped& event);
    virtual void onBackgroundItemTapped(Weft::SimpleButton::EventTapped& event);

    // The tab "<name>-tab" in the next tab place and its page "<name>-page" with its header;
    // onTapped (or the piece handler when null) hears the page's "Tapped".
    PalettePage::Ptr addTabPage(const char* name, int columns,
                                Weft::EventDispatcher::CallbackFunctionAbstract* onTapped, float gap);
    // An item named by the code showing the catalogue's picture of the code.
    void addPieceItem(PalettePage* page, const std::string& code);
    // The code of the last chosen piece; empty until the first choice.
    const std::string& getSelectedType() const { return m_strSelectedType; }

    Weft::DisplayObjectContainer::Ptr m_pTabHost;
    int32_t m_nTabs = 0;
    std::string m_strSelectedType;
    Weft::Callback<HUDPanelPalette, Weft::SimpleButton::EventTapped>::Ptr m_pCallbackItemTapped;
    Weft::Callback<HUDPanelPalette, Weft::SimpleButton::EventTapped>::Ptr m_pCallbackBackgroundItemTapped;
};

} // namespace Gravelkeep
