#pragma once
// The editor's right-hand menu: MAIN MENU, then NEW, LOAD, SAVE and TEST. LOAD and SAVE open the
// HUD's grid of user-level slots; a chosen slot waits in m_pendingSlot for its confirmation.
// "No" in its popups reaches the base's "onPopupDenied" callback.
#include "engine/core/EventDispatcher.h"
#include "game/ui/HUDPanelMeta.h"

#include <string>

namespace Gravelkeep
{

class HUDEditing;
class HUDPanelUserMapSelection;

class HUDPanelMetaEditing : public HUDPanelMeta
{
    WEFT_DECLARE_CLASS(HUDPanelMetaEditing)
public:
    // Creation by class name: no children, no callbacks.
    explicit HUDPanelMetaEditing(const std::string& name = s_defaultName);
    HUDPanelMetaEditing(HUD* owner, const std::string& name);
    ~HUDPanelMetaEditing() override;

    std::string getMainMenuConfirmImage() const override;
    // Closes the popup and the slot grid; nothing waits for confirmation any more.
    void onPopupDenied(Weft::Event& event) override;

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

    HUDEditing* getEditingHUD() const;
    HUDPanelUserMapSelection* getGrid() const;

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

private:
    // A Yes/No popup over the hidden HUD; No reaches onPopupDenied.
    void askYesNo(Weft::EventDispatcher::CallbackFunctionAbstract* onYes, const char* decoration);
    // The grid with the prompt, its slots (all, or only the used ones), the used slots' castles,
    // the one "Selection" listener and the close button.
    void openGrid(const char* prompt, bool onlyUsedSlots, Weft::EventDispatcher::CallbackFunctionAbstract* onSelection);
    void closeGrid();
    // The chosen slot (-1 when none), forgotten, with the popup and the grid put away.
    int takeConfirmedSlot();
    void removeSelectionListeners();
};

} // namespace Gravelkeep
