/*
 * Runs the editor's menu: new, load, save and test, with the questions and the slot grid that come
 * before them. Load and save open the grid, which reports the chosen slot through a selection
 * event. The slot waits in m_pendingSlot while a Yes/No popup is up; the confirming handler takes
 * it, closes popup and grid, and calls the stage. Saving to an unused slot skips the question, and
 * test goes straight to the stage. Confirming, refusing and dismissing all put m_pendingSlot back
 * to -1, which means no slot is chosen.
 */
#include "game/editor/HUDPanelMetaEditing.h"

#include "engine/core/Property.h"
#include "game/data/Tuning.h"
#include "game/editor/HUDEditing.h"
#include "game/editor/HUDPanelUserMapSelection.h"
#include "game/flow/StageGVK.h"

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
    // A pointer to member, because the table is shared while each panel has callbacks of its own;
    // the constructor resolves it against this.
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

// Creates none of the callbacks and adds none of the four menu buttons; the constructor taking an
// owner does both.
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
    // The callbacks are built in the initialiser list, so the members the table points to are
    // ready by now.
    for (const MenuButton& button : s_menuButtons)
        addButton(button.name, button.upImage, button.downImage, button.disabledImage, button.label,
                  this->*(button.callback), button.darkLabel);
}

HUDPanelMetaEditing::~HUDPanelMetaEditing() = default;

std::string HUDPanelMetaEditing::getMainMenuConfirmImage() const
{
    return "MessageConfirmMainMenuEdit.png";
}

// Null without an owner, or when the owner is another kind of HUD.
HUDEditing* HUDPanelMetaEditing::getEditingHUD() const
{
    return dynamic_cast<HUDEditing*>(getOwner());
}

HUDPanelUserMapSelection* HUDPanelMetaEditing::getGrid() const
{
    HUDEditing* hud = getEditingHUD();
    return hud ? hud->getMapSelection() : nullptr;
}

// No always leads to onPopupDenied, whichever question is asked, so a caller supplies only the Yes
// handler and the message image. Without an owner nothing is asked and neither handler runs.
void HUDPanelMetaEditing::askYesNo(Weft::EventDispatcher::CallbackFunctionAbstract* onYes, const char* decoration)
{
    HUD* hud = getOwner();
    if (!hud)
        return;
    hud->showPopup(UIHost::PK_YesNo, onYes, m_pCallbackPopupDenied, true);
    hud->setPopupDecoration(decoration,
                            tuningVector2(Tuning::m_UI_POPUP_MESSAGE_POSITION, Weft::Vector2f(0.0f, -18.0f)));
}

// Only slides the grid away; selection listeners and m_pendingSlot are left to the callers.
void HUDPanelMetaEditing::closeGrid()
{
    if (HUDEditing* hud = getEditingHUD())
        hud->showMapSelection(false, false);
}

// Tries both handlers, as the last opening may have been for loading or for saving, and removes
// only what is attached.
void HUDPanelMetaEditing::removeSelectionListeners()
{
    if (HUDPanelUserMapSelection* grid = getGrid())
    {
        if (grid->hasEventListener(HUDPanelUserMapSelection::s_eventSelection, m_pCallbackLoadSelectionDone))
            grid->removeEventListener(HUDPanelUserMapSelection::s_eventSelection, m_pCallbackLoadSelectionDone);
        if (grid->hasEventListener(HUDPanelUserMapSelection::s_eventSelection, m_pCallbackSaveSelectionDone))
            grid->removeEventListener(HUDPanelUserMapSelection::s_eventSelection, m_pCallbackSaveSelectionDone);
    }
}

// Does nothing unless stage, HUD and grid all exist. The prompt, slots, castles and listener are
// set before the grid slides in, so it appears ready for this choice.
void HUDPanelMetaEditing::openGrid(const char* prompt, bool onlyUsedSlots,
                                   Weft::EventDispatcher::CallbackFunctionAbstract* onSelection)
{
    StageGVK* stage = StageGVK::getInstance();
    HUDEditing* hud = getEditingHUD();
    HUDPanelUserMapSelection* grid = getGrid();
    if (!stage || !hud || !grid)
        return;
    std::vector<uint32_t> used;
    stage->getUserLevelSlotUsage(used, false);
    grid->setPrompt(prompt);
    // Loading can pick used slots only, saving any slot. With slots 0 and 3 used, LOAD enables
    // those two, while SAVE enables all of them; the castles follow the used slots in both cases.
    if (onlyUsedSlots)
        grid->setSlotsEnabled(used);
    else
        grid->enableAllSlots();
    grid->setCastlesVisible(used);
    // One opening, one listener: whatever an earlier opening left goes first.
    removeSelectionListeners();
    grid->addEventListener(HUDPanelUserMapSelection::s_eventSelection, onSelection, false);
    grid->setCloseHandler(m_pCallbackMapSelectionDismissed);
    hud->showMapSelection(true, false);
}

void HUDPanelMetaEditing::onNewTapped(Weft::Event&)
{
    askYesNo(m_pCallbackNewConfirmed, "popupConfirmNew.png");
}

void HUDPanelMetaEditing::onNewConfirmed(Weft::Event&)
{
    // Keeps the panel alive to the end of the handler, should the calls below release the last
    // other reference. A panel with a count of 0 is not held by any Ptr, and a temporary one would
    // destroy it on leaving, hence the test.
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    if (HUD* hud = getOwner())
        hud->hidePopup();
    if (StageGVK* stage = StageGVK::getInstance())
        stage->newUserLevel();
}

void HUDPanelMetaEditing::onLoadTapped(Weft::Event&)
{
    openGrid("MapPromptLoad.png", true, m_pCallbackLoadSelectionDone);
}

void HUDPanelMetaEditing::onSaveTapped(Weft::Event&)
{
    openGrid("MapPromptSave.png", false, m_pCallbackSaveSelectionDone);
}

void HUDPanelMetaEditing::onTestTapped(Weft::Event&)
{
    if (StageGVK* stage = StageGVK::getInstance())
        stage->goToTestMode();
}

void HUDPanelMetaEditing::onLoadSelectionDone(Weft::Event& event)
{
    // One opening gives one choice: with the listener gone, another selection cannot change the
    // pending slot while the question is up.
    if (HUDPanelUserMapSelection* grid = getGrid())
        grid->removeEventListener(HUDPanelUserMapSelection::s_eventSelection, m_pCallbackLoadSelectionDone);
    const auto* selection = dynamic_cast<HUDPanelUserMapSelection::EventSelection*>(&event);
    // An event of another type counts as no choice; its -1 fails the range test below, as does a
    // slot at or above s_userLevelSlotCount.
    m_pendingSlot = selection ? selection->m_slot : -1;
    if (m_pendingSlot < 0 || m_pendingSlot >= StageGVK::s_userLevelSlotCount)
    {
        m_pendingSlot = -1;
        closeGrid();
        return;
    }
    // Loading always asks: the castle being edited would be lost.
    askYesNo(m_pCallbackLoadSelectionConfirmed, "popupConfirmLoad.png");
}

void HUDPanelMetaEditing::onSaveSelectionDone(Weft::Event& event)
{
    if (HUDPanelUserMapSelection* grid = getGrid())
        grid->removeEventListener(HUDPanelUserMapSelection::s_eventSelection, m_pCallbackSaveSelectionDone);
    const auto* selection = dynamic_cast<HUDPanelUserMapSelection::EventSelection*>(&event);
    m_pendingSlot = selection ? selection->m_slot : -1;
    StageGVK* stage = StageGVK::getInstance();
    // Unlike loading, saving needs the stage already here, to learn whether the slot is used;
    // without it the choice ends as for an invalid slot.
    if (m_pendingSlot < 0 || m_pendingSlot >= StageGVK::s_userLevelSlotCount || !stage)
    {
        m_pendingSlot = -1;
        closeGrid();
        return;
    }
    // An unused slot holds nothing to overwrite, so the Yes handler is called directly. It reads
    // the slot from m_pendingSlot and ignores the event, so passing the selection event on is
    // fine.
    if (!stage->isUserLevelSlotUsed(m_pendingSlot))
        onSaveSelectionConfirmed(event);
    else
        askYesNo(m_pCallbackSaveSelectionConfirmed, "popupConfirmSave.png");
}

void HUDPanelMetaEditing::onLoadSelectionConfirmed(Weft::Event&)
{
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    // A Yes without a chosen slot (a popup left over from an earlier choice) loads nothing.
    const int slot = takeConfirmedSlot();
    StageGVK* stage = StageGVK::getInstance();
    // The upper bound was checked when the slot was chosen, so only "no slot" has to be ruled out
    // here.
    if (stage && slot >= 0)
        stage->editUserLevel(StageGVK::userLevelSlotKey(slot));
}

// Reads and clears the slot together, so one choice is carried out once: with slot 3 pending, the
// first call returns 3 and a second returns -1. The member is cleared before the popup and grid
// are closed, so code run by the closing already finds no slot pending.
int HUDPanelMetaEditing::takeConfirmedSlot()
{
    const int slot = m_pendingSlot;
    m_pendingSlot = -1;
    if (HUD* hud = getOwner())
        hud->hidePopup();
    closeGrid();
    return slot;
}

void HUDPanelMetaEditing::onSaveSelectionConfirmed(Weft::Event&)
{
    // Guards the panel's lifetime as in onNewConfirmed, here across the closing of popup and grid
    // as well as the save.
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    const int slot = takeConfirmedSlot();
    StageGVK* stage = StageGVK::getInstance();
    if (stage && slot >= 0)
        stage->saveUserLevel(slot);
}

// Serves the No of all three questions. After NEW there is no slot to forget, and the same steps
// still apply.
void HUDPanelMetaEditing::onPopupDenied(Weft::Event&)
{
    if (HUD* hud = getOwner())
        hud->hidePopup();
    closeGrid();
    m_pendingSlot = -1;
}

void HUDPanelMetaEditing::onMapSelectionDismissed(Weft::Event&)
{
    closeGrid();
    // Needed because no slot was chosen: the selection handlers detach themselves only when they
    // run, so the listener from openGrid may still be attached.
    removeSelectionListeners();
    m_pendingSlot = -1;
}

} // namespace Gravelkeep
