#pragma once
// The right-hand menu of every HUD of the play, test and edit modes: background, arrow tab, logo,
// the "MAIN MENU" button with its confirmation popup, and labelled buttons in rows below.
#include "engine/core/EventDispatcher.h"
#include "engine/display/ButtonLabeled.h"
#include "engine/display/TextField.h"
#include "game/ui/ButtonHideShow.h"
#include "game/ui/HUDPanel.h"

#include <cstdint>
#include <string>

namespace Gravelkeep
{

class HUDPanelMeta : public HUDPanel
{
    WEFT_DECLARE_CLASS(HUDPanelMeta)
public:
    // Creation by class name: no children, no callbacks.
    explicit HUDPanelMeta(const std::string& name = s_defaultName);
    HUDPanelMeta(HUD* owner, const std::string& name);
    ~HUDPanelMeta() override;

    // The children "new", "save" and "test", where the panel has them.
    virtual void setEditButtonsEnabled(bool enabled);
    // The child "load", where the panel has it.
    virtual void setLoadEnabled(bool enabled);
    virtual std::string getMainMenuConfirmImage() const;
    virtual void onMainMenuTapped(Weft::Event& event);
    virtual void onMainMenuConfirmed(Weft::Event& event);
    virtual void onPopupDenied(Weft::Event& event);

    // A labelled button at row (the next row when row < 0) with state plates from the three images
    // and onTapped as its weak "Tapped" listener; counts towards the rows either way.
    Weft::ButtonLabeled::Ptr addButton(const char* name, const char* upImage, const char* downImage,
                                       const char* disabledImage, const char* label,
                                       Weft::EventDispatcher::CallbackFunctionAbstract* onTapped,
                                       bool darkLabel, int row = -1);
    static void setButtonLabel(Weft::TextField* label, const char* text, bool darkLabel);

    ButtonHideShow* getHideShowButton() const { return m_pHideShowButton.get(); }

    int32_t m_nButtons = 0;
    ButtonHideShow::Ptr m_pHideShowButton;
    Weft::Callback<HUDPanelMeta>::Ptr m_pCallbackMainMenuTapped;
    Weft::Callback<HUDPanelMeta>::Ptr m_pCallbackMainMenuConfirmed;
    Weft::Callback<HUDPanelMeta>::Ptr m_pCallbackPopupDenied;
};

} // namespace Gravelkeep
