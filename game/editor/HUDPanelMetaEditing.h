#pragma once
// The editor's right-hand menu: MAIN MENU, then NEW, LOAD, SAVE and TEST. LOAD and SAVE open the
// HUD's grid of user-level slots; a chosen slot waits in m_pendingSlot for its confirmation.
// "No" in its popups reaches the base's "onPopupDenied" callback.
#include "engine/core/EventDispatcher.h"
#include "game/ui/HUDPanelMeta.h"

#include <string>

namespace Gravelkeep
{

class HUDPanelMetaEditing : public HUDPanelMeta
{
    WEFT_DECLARE_CLASS(HUDPanelMetaEditing)
public:
    // Creation by class name: no children, no callbacks.
    explicit HUDPanelMetaEditing(const std::string& name = s_defaultName);
    HUDPanelMetaEditing(HUD* owner, const std::string& name);
    ~HUDPanelMetaEditing() override;

    std::string getMainMenuConfirmImage() const override;

    // The menu's actions act once the game stage keeps the user levels; until then they do nothing.
    virtual void onNewTapped(Weft::Event& event);
    virtual void onLoadTapped(Weft::Event& event);
    virtual void onSaveTapped(Weft::Event& event);
    virtual void onTestTapped(Weft::Event& event);
    virtual void onNewConfirmed(Weft::Event& event);
    virtual void onLoadSelectionDone(Weft::Event& event);
    virtual void onSaveSelectionDone(Weft::Event& event);
    virtual void onLoadSelectionConfirmed(Weft::Event& event);
    virtual void onSaveSelectionConfirmed(Weft::Event& event);
    virtual void onMapSelectionDismissed(Weft::Event& event);

    int m_pendingSlot = -1; // the slot waiting for confirmation; -1 when none
    Weft::Callback<HUDPanelMetaEditing>::Ptr m_pCallbackNewTapped;
    Weft::Callback<HUDPanelMetaEditing>::Ptr m_pCallbackLoadTapped;
    Weft::Callback<HUDPanelMetaEditing>::Ptr m_pCallbackSaveTapped;
    Weft::Callback<HUDPanelMetaEditing>::Ptr m_pCallbackTestTapped;
    Weft::Callback<HUDPanelMetaEditing>::Ptr m_pCallbackNewConfirmed;
    Weft::Callback<HUDPanelMetaEditing>::Ptr m_pCallbackLoadSelectionDone;
    Weft::Callback<HUDPanelMetaEditing>::Ptr m_pCallbackSaveSelectionDone;
    Weft::Callback<HUDPanelMetaEditing>::Ptr m_pCallbackLoadSelectionConfirmed;
    Weft::Callback<HUDPanelMetaEditing>::Ptr m_pCallbackSaveSelectionConfirmed;
    Weft::Callback<HUDPanelMetaEditing>::Ptr m_pCallbackMapSelectionDismissed;
};

} // namespace Gravelkeep
