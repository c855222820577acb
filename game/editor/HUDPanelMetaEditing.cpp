#include "game/editor/HUDPanelMetaEditing.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

namespace
{
typedef Weft::Callback<HUDPanelMetaEditing> Handler;

struct MenuButton
{
    const char* name;
    const char* upImage;
    const char* downImage;
    const char* disabledImage;
    const char* label;
    Handler::Ptr HUDPanelMetaEditing::*callback;
    bool darkLabel;
};

// Rows 1 to 4, below MAIN MENU.
const MenuButton s_menuButtons[] = {
    {"new", "btn_normal.png", "btn_down.png", "btn_disabled.png", "NEW",
     &HUDPanelMetaEditing::m_pCallbackNewTapped, true},
    {"load", "btn_normal.png", "btn_down.png", "btn_disabled.png", "LOAD",
     &HUDPanelMetaEditing::m_pCallbackLoadTapped, true},
    {"save", "btn_normal.png", "btn_down.png", "btn_disabled.png", "SAVE",
     &HUDPanelMetaEditing::m_pCallbackSaveTapped, true},
    {"test", "btn_test_up.png", "btn_test_down.png", "btn_test_disabled.png", "TEST",
     &HUDPanelMetaEditing::m_pCallbackTestTapped, false},
};
} // namespace

WEFT_CLASS(HUDPanelMetaEditing, HUDPanelMeta)
void HUDPanelMetaEditing::bindClass(Weft::ClassInfo&) {}

HUDPanelMetaEditing::HUDPanelMetaEditing(const std::string& name) : HUDPanelMeta(name) {}

HUDPanelMetaEditing::HUDPanelMetaEditing(HUD* owner, const std::string& name)
    : HUDPanelMeta(owner, name),
      m_pCallbackNewTapped(new Handler("onNewTapped", this, &HUDPanelMetaEditing::onNewTapped)),
      m_pCallbackLoadTapped(new Handler("onLoadTapped", this, &HUDPanelMetaEditing::onLoadTapped)),
      m_pCallbackSaveTapped(new Handler("onSaveTapped", this, &HUDPanelMetaEditing::onSaveTapped)),
      m_pCallbackTestTapped(new Handler("onTestTapped", this, &HUDPanelMetaEditing::onTestTapped)),
      m_pCallbackNewConfirmed(new Handler("onNewConfirmed", this, &HUDPanelMetaEditing::onNewConfirmed)),
      m_pCallbackLoadSelectionDone(
          new Handler("onLoadSelectionDone", this, &HUDPanelMetaEditing::onLoadSelectionDone)),
      m_pCallbackSaveSelectionDone(
          new Handler("onSaveSelectionDone", this, &HUDPanelMetaEditing::onSaveSelectionDone)),
      m_pCallbackLoadSelectionConfirmed(
          new Handler("onLoadSelectionConfirmed", this, &HUDPanelMetaEditing::onLoadSelectionConfirmed)),
      m_pCallbackSaveSelectionConfirmed(
          new Handler("onSaveSelectionConfirmed", this, &HUDPanelMetaEditing::onSaveSelectionConfirmed)),
      m_pCallbackMapSelectionDismissed(
          new Handler("onMapSelectionDismissed", this, &HUDPanelMetaEditing::onMapSelectionDismissed))
{
    for (const MenuButton& button : s_menuButtons)
        addButton(button.name, button.upImage, button.downImage, button.disabledImage, button.label,
                  this->*(button.callback), button.darkLabel);
}

HUDPanelMetaEditing::~HUDPanelMetaEditing() = default;

std::string HUDPanelMetaEditing::getMainMenuConfirmImage() const
{
    return "MessageConfirmMainMenuEdit.png";
}

void HUDPanelMetaEditing::onNewTapped(Weft::Event&) {}
void HUDPanelMetaEditing::onLoadTapped(Weft::Event&) {}
void HUDPanelMetaEditing::onSaveTapped(Weft::Event&) {}
void HUDPanelMetaEditing::onTestTapped(Weft::Event&) {}
void HUDPanelMetaEditing::onNewConfirmed(Weft::Event&) {}
void HUDPanelMetaEditing::onLoadSelectionDone(Weft::Event&) {}
void HUDPanelMetaEditing::onSaveSelectionDone(Weft::Event&) {}
void HUDPanelMetaEditing::onLoadSelectionConfirmed(Weft::Event&) {}
void HUDPanelMetaEditing::onSaveSelectionConfirmed(Weft::Event&) {}
void HUDPanelMetaEditing::onMapSelectionDismissed(Weft::Event&) {}

} // namespace Gravelkeep
