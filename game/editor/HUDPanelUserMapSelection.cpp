/*
 * Lays out the level slots as buttons in a grid and turns a tap on one into an event with its
 * index. The order of m_slotButtons ties everything together: the index in that list is the slot
 * number in the enabling flags, the castle flags and the reported selection. Each slot carries a
 * castle sprite, found again by its name, whose visibility is set apart from the button's enabled
 * state. A tap runs from the button through onMapButtonTapped to the grid's own "Selection"
 * listeners.
 */
#include "game/editor/HUDPanelUserMapSelection.h"

#include "engine/core/Property.h"
#include "game/data/Tuning.h"
#include "game/ui/LayoutState.h"

namespace Gravelkeep
{

namespace
{
// Shared by the sprite, the child states in the keyframes and castleOf; they must all use the same
// name.
const char* const s_castleName = "castle";
const int s_gridColumns = 3;

Weft::DisplayObject* castleOf(Weft::ButtonLabeled* slot)
{
    return slot ? slot->getChildByName(s_castleName) : nullptr;
}

Weft::Sprite::Ptr labelSprite(const char* name, const std::string& image)
{
    Weft::Sprite::Ptr label(new Weft::Sprite(name));
    label->setTextureByName(image.c_str(), true);
    return label;
}
} // namespace

const char* const HUDPanelUserMapSelection::s_eventSelection = "Selection";

WEFT_CLASS(HUDPanelUserMapSelection, HUDPanel)
void HUDPanelUserMapSelection::bindClass(Weft::ClassInfo&) {}

HUDPanelUserMapSelection::EventSelection::EventSelection(HUDPanelUserMapSelection* grid, int slot)
    : Weft::Event(s_eventSelection, grid, nullptr), m_slot(slot)
{
    m_phase = Weft::EP_Capture;
}

// With no buttons in the list, the slot methods loop over nothing and getSlotButton returns null.
HUDPanelUserMapSelection::HUDPanelUserMapSelection(const std::string& name) : HUDPanel(name) {}

HUDPanelUserMapSelection::HUDPanelUserMapSelection(HUD* owner, const std::string& name)
    : HUDPanel(owner, name), m_pButtonClose(new Weft::ButtonLabeled("close")),
      m_pPrompt(new Weft::Sprite("prompt")),
      m_pCallbackMapButtonTapped(
          new Weft::Callback<HUDPanelUserMapSelection, Weft::SimpleButton::EventTapped>(
              "onMapButtonTapped", this, &HUDPanelUserMapSelection::onMapButtonTapped))
{
    setTextureByName("userMaps_bg.jpg", true);

    const float spacing = tuningFloat(Tuning::m_UI_EDITOR_MAP_SELECTION_GRID_SPACING, 80.0f);
    const Weft::Vector2f offset =
        tuningVector2(Tuning::m_UI_EDITOR_MAP_SELECTION_GRID_OFFSET, Weft::Vector2f(30.0f, -50.0f));
    for (int k = 0; k < s_slotCount; ++k)
    {
        // Slots fill the grid row by row. Slot 5 is in row 1, column 2, which with a spacing of 80
        // and an offset of (30, -50) gives the position (190, 30).
        const int r = k / s_gridColumns;
        const int c = k % s_gridColumns;
        Weft::ButtonLabeled::Ptr slot(new Weft::ButtonLabeled("map" + std::to_string(k)));
        slot->setPosition(Weft::Vector2f(spacing * static_cast<float>(c) + offset.x,
                                         spacing * static_cast<float>(r) + offset.y));
        Weft::Sprite::Ptr castle = labelSprite(s_castleName, "mapButtonCastle_enabled.png");
        slot->addChild(castle);

        // The castle's plain state, taken before any dimming. The out and down keyframes repeat it
        // so that a slot leaving its disabled look gets the castle's normal colour back.
        const Weft::DisplayObjectState castleAsIs(*castle);
        Keyframe disabled;
        disabled.setTextureByName("mapButton_disabled.png");
        Weft::DisplayObjectState dimmedCastle = castleAsIs;
        dimmedCastle.m_color = Weft::Color(0x66666666u);
        disabled.setChildState(s_castleName, dimmedCastle);
        Keyframe out;
        out.setTextureByName("mapButton_up.png");
        out.setChildState(s_castleName, castleAsIs);
        Keyframe down;
        down.setTextureByName("mapButton_down.png");
        down.setChildState(s_castleName, castleAsIs);
        slot->setDisabledKeyframe(disabled);
        slot->setOutKeyframe(out);
        slot->setDownKeyframe(down);

        // Players see numbers from 1 while slots count from 0: "map0" shows the numeral 1, and
        // "map8" the numeral 9.
        const std::string numeral = "numeralOldEnglishText60_" + std::to_string(k + 1) + ".png";
        // Each button state has its own label sprite, so the disabled colour does not touch the
        // other two.
        Weft::Sprite::Ptr disabledLabel = labelSprite("disabled", numeral);
        disabledLabel->m_color = Weft::Color(0x33333333u);
        slot->setDisabledLabel(disabledLabel);
        slot->setOutLabel(labelSprite("out", numeral));
        slot->setDownLabel(labelSprite("down", numeral));

        // Follows the keyframes and labels, so that the button starts out with the ones set above.
        slot->reset();
        slot->addEventListener(Weft::Event::Tapped, m_pCallbackMapButtonTapped, false);
        addChild(slot);
        // Appended in order of k, which makes the list index equal to the slot number.
        m_slotButtons.push_back(slot);
    }

    Keyframe closeOut;
    closeOut.setTextureByName("btn_normal.png");
    Keyframe closeDown;
    closeDown.setTextureByName("btn_down.png");
    m_pButtonClose->setOutKeyframe(closeOut);
    m_pButtonClose->setDownKeyframe(closeDown);
    m_pButtonClose->setOutLabel(labelSprite("out", "textClose_up.png"));
    m_pButtonClose->setDownLabel(labelSprite("down", "textClose_down.png"));
    m_pButtonClose->reset();
    m_pButtonClose->setPosition(tuningVector2(Tuning::m_UI_EDITOR_MAP_SELECTION_CLOSE_BUTTON_POSITION,
                                              Weft::Vector2f(-446.0f, 343.0f)));
    // Stays hidden until setCloseHandler supplies a callback.
    m_pButtonClose->m_isVisible = false;
    addChild(m_pButtonClose);

    m_pPrompt->setPosition(
        tuningVector2(Tuning::m_UI_EDITOR_MAP_SELECTION_PROMPT_POSITION, Weft::Vector2f(-492.0f, -80.0f)));
    addChild(m_pPrompt);
}

HUDPanelUserMapSelection::~HUDPanelUserMapSelection() = default;

// The sign is tested before the cast, since -1 as a size_t would be a huge number. An index
// outside the list gives null.
Weft::ButtonLabeled* HUDPanelUserMapSelection::getSlotButton(int slot) const
{
    return slot >= 0 && static_cast<size_t>(slot) < m_slotButtons.size()
               ? m_slotButtons[static_cast<size_t>(slot)].get()
               : nullptr;
}

void HUDPanelUserMapSelection::setPrompt(const std::string& image)
{
    if (!m_pPrompt)
        return;
    m_pPrompt->setTextureByName(image.c_str(), true);
    // Measured anew for each prompt, because the images may differ in size and the pivot has to
    // fit the current one.
    const Weft::Vector2f size = m_pPrompt->getTextureWindowSize();
    m_pPrompt->m_pivot = Weft::Vector2f(size.x / 2.0f, size.y / 2.0f);
}

void HUDPanelUserMapSelection::setCloseHandler(Weft::EventDispatcher::CallbackFunctionAbstract* callback)
{
    if (!m_pButtonClose)
        return;
    m_pButtonClose->m_isVisible = callback != nullptr;
    // The earlier listener goes first; otherwise each opening of the grid would add another, and
    // one tap would run them all. A null callback leaves the button hidden and without a listener.
    m_pButtonClose->removeEventListeners(Weft::Event::Tapped);
    if (callback)
        m_pButtonClose->addEventListener(Weft::Event::Tapped, callback, false);
}

void HUDPanelUserMapSelection::enableAllSlots()
{
    for (const Weft::ButtonLabeled::Ptr& slot : m_slotButtons)
        slot->setEnabled(true);
}

void HUDPanelUserMapSelection::setSlotsEnabled(const std::vector<uint32_t>& flags)
{
    // Stops at the shorter of the two lists. The flags {1, 0, 2} enable slots 0 and 2, disable
    // slot 1 and leave slots 3 to 8 alone.
    for (size_t i = 0; i < m_slotButtons.size() && i < flags.size(); ++i)
        m_slotButtons[i]->setEnabled(flags[i] != 0);
}

// Gives a known start before setCastlesVisible, which does not touch slots beyond the end of its
// flags.
void HUDPanelUserMapSelection::hideAllCastles()
{
    for (const Weft::ButtonLabeled::Ptr& slot : m_slotButtons)
        if (Weft::DisplayObject* castle = castleOf(slot))
            castle->m_isVisible = false;
}

void HUDPanelUserMapSelection::setCastlesVisible(const std::vector<uint32_t>& flags)
{
    for (size_t i = 0; i < m_slotButtons.size() && i < flags.size(); ++i)
        if (Weft::DisplayObject* castle = castleOf(m_slotButtons[i]))
            castle->m_isVisible = flags[i] != 0;
}

void HUDPanelUserMapSelection::onMapButtonTapped(Weft::SimpleButton::EventTapped& event)
{
    // A listener may close and release the grid during the dispatch; self keeps it alive until the
    // handler returns.
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    // The slot is the button's place in the grid's own list; anything else is no slot.
    for (size_t slot = 0; slot < m_slotButtons.size(); ++slot)
        if (m_slotButtons[slot].get() == event.m_pButton)
        {
            // The event lives on the stack for this one dispatch, so a listener must copy the slot
            // number rather than keep the event's address.
            EventSelection selection(this, static_cast<int>(slot));
            dispatchEvent(selection);
            return;
        }
}

} // namespace Gravelkeep
