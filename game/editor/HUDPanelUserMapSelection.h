#pragma once
// The grid of the nine user-level slots (map0 to map8, three rows of three) over its own
// background, with a prompt above it and a close button. Each opening sets the prompt, the
// enabled slots, the castles shown and the close handler anew; a tapped slot is reported as a
// "Selection" event carrying the slot's index.
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/display/ButtonLabeled.h"
#include "engine/display/Sprite.h"
#include "game/ui/HUDPanel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Gravelkeep
{

class HUDPanelUserMapSelection : public HUDPanel
{
    WEFT_DECLARE_CLASS(HUDPanelUserMapSelection)
public:
    static const char* const s_eventSelection;
    static const int s_slotCount = 9;

    class EventSelection : public Weft::Event
    {
    public:
        EventSelection(HUDPanelUserMapSelection* grid, int slot);
        int m_slot; // 0 to 8
    };

    // Creation by class name: no children.
    explicit HUDPanelUserMapSelection(const std::string& name = s_defaultName);
    HUDPanelUserMapSelection(HUD* owner, const std::string& name);
    ~HUDPanelUserMapSelection() override;

    // The image's top left corner at the prompt's position.
    virtual void setPrompt(const std::string& image);
    // The close button is shown exactly with a callback, which becomes its only "Tapped" listener.
    virtual void setCloseHandler(Weft::EventDispatcher::CallbackFunctionAbstract* callback);
    virtual void enableAllSlots();
    // Slot i enabled exactly when flag i is not 0; slots without a flag are left as they are.
    virtual void setSlotsEnabled(const std::vector<uint32_t>& flags);
    virtual void hideAllCastles();
    virtual void setCastlesVisible(const std::vector<uint32_t>& flags);
    virtual void onMapButtonTapped(Weft::SimpleButton::EventTapped& event);

    Weft::ButtonLabeled* getSlotButton(int slot) const;

    Weft::ButtonLabeled::Ptr m_pButtonClose;
    Weft::Sprite::Ptr m_pPrompt;
    std::vector<Weft::ButtonLabeled::Ptr> m_slotButtons;
    Weft::Callback<HUDPanelUserMapSelection, Weft::SimpleButton::EventTapped>::Ptr m_pCallbackMapButtonTapped;
};

} // namespace Gravelkeep
