/*
 * Builds the tool bar from a table of places and keeps the selected mode and the look of the two
 * mode buttons in step. The constructor creates every button through addButton, stores the mode
 * buttons and then selects create mode, since selecting restyles the stored buttons. A tap on a
 * mode button reaches the same selection method through a callback the bar holds. The remaining
 * buttons get no listener here; other code finds them through the getters, which look them up by
 * name.
 */
#include "game/editor/HUDEditingButtonDisplay.h"

#include "engine/core/Property.h"
#include "engine/core/References.h"
#include "engine/core/TextForms.h"
#include "game/ui/LayoutState.h"

namespace Gravelkeep
{

namespace
{
// Listed in the order of EditingMode's values, 0 to 2; the array carries no values of its own, so
// the two must stay in step.
const char* const s_editingModeNames[] = {"EM_Unknown", "EM_Create", "EM_Modify"};

// Ties the tints to the image: addButton gives this name to the child sprite and
// decorationKeyframe files the child's state under it.
const char* const s_decorationName = "decoration";
const char* const s_frameSelected = "editor_mode_frame_selected.png";
const char* const s_frameUnselected = "editor_mode_frame_unselected.png";

const Weft::Color s_colorOut(0xFFFFFFFFu);
const Weft::Color s_colorDown(0xFF333333u);
const Weft::Color s_colorDisabled(0x99999999u);

// X and Y from the top left corner of the bar's image; the mode buttons name their slot in
// m_modeIndicators, the others -1.
struct ButtonPlace
{
    const char* name;
    const char* image;
    float x;
    float y;
    // Also picks the callback in the constructor, so it must stay below 2.
    int modeIndicator;
};

const ButtonPlace s_buttonPlaces[] = {
    {"buttonModeCreate", "editor_button_mode_create.png", 47.0f, 21.0f, 0},
    {"buttonModeModify", "editor_button_mode_modify.png", 109.0f, 21.0f, 1},
    {"buttonDelete", "editor_button_delete.png", 170.0f, 23.0f, -1},
    {"buttonSnapToFloor", "editor_button_snap_to_floor.png", 226.0f, 23.0f, -1},
    {"buttonUndo", "editor_button_undo.png", 282.0f, 23.0f, -1},
    {"buttonRedo", "editor_button_redo.png", 340.0f, 23.0f, -1},
    {"buttonZoomIn", "editor_button_zoom_in.png", 391.0f, 11.0f, -1},
    {"buttonZoomOut", "editor_button_zoom_out.png", 391.0f, 33.0f, -1},
};

// The button states differ in colour alone; the rest of the child's layout is the same in each.
Weft::MovieClip::Keyframe decorationKeyframe(Weft::Color color)
{
    Weft::MovieClip::Keyframe keyframe;
    keyframe.setChildState(s_decorationName,
                           layoutState(Weft::Vector2f(0.0f, 0.0f), Weft::Vector2f(1.0f, 1.0f), 0.0f, color));
    return keyframe;
}
} // namespace

WEFT_CLASS(HUDEditingButtonDisplay, Weft::Sprite)
void HUDEditingButtonDisplay::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER("std::vector< SimpleButton::Ptr >", m_buttons);
    WEFT_MEMBER("SimpleButton::Ptr[2]", m_modeIndicators);
    WEFT_MEMBER_DEFAULT("EditingMode", m_selectedMode, EM_Unknown);
}

HUDEditingButtonDisplay::HUDEditingButtonDisplay(const std::string& name)
    : Weft::Sprite(name), m_pCallbackButtonModeCreate(new Weft::Callback<HUDEditingButtonDisplay>(
                              "onButtonModeCreate", this, &HUDEditingButtonDisplay::onButtonModeCreate)),
      m_pCallbackButtonModeModify(new Weft::Callback<HUDEditingButtonDisplay>(
          "onButtonModeModify", this, &HUDEditingButtonDisplay::onButtonModeModify))
{
    // The texture must be set first, because its window size is what the places below are measured
    // against.
    setTextureByName("editor_button_area.png", true);
    const Weft::Vector2f size = getTextureWindowSize();
    Weft::EventDispatcher::CallbackFunctionAbstract* const modeCallbacks[2] = {m_pCallbackButtonModeCreate,
                                                                               m_pCallbackButtonModeModify};
    for (const ButtonPlace& place : s_buttonPlaces)
    {
        const bool isMode = place.modeIndicator >= 0;
        // Moves the origin from the image's top left corner to its centre: were the image 400 by
        // 50, the create button at (47, 21) would land at (-153, -4).
        const Weft::SimpleButton::Ptr button =
            addButton(place.name, place.image, isMode ? modeCallbacks[place.modeIndicator] : nullptr,
                      place.x - size.x / 2.0f, place.y - size.y / 2.0f);
        if (isMode)
            m_modeIndicators[place.modeIndicator] = button;
    }
    // Must follow the loop: setSelectedMode skips null entries, so an earlier call would record
    // the mode but leave both buttons without a frame.
    setSelectedMode(EM_Create);
}

HUDEditingButtonDisplay::~HUDEditingButtonDisplay() = default;

Weft::SimpleButton::Ptr
HUDEditingButtonDisplay::addButton(const std::string& name, const std::string& image,
                                   Weft::EventDispatcher::CallbackFunctionAbstract* onTapped, float x,
                                   float y)
{
    Weft::SimpleButton::Ptr button(new Weft::SimpleButton(name));
    Weft::Sprite::Ptr decoration(new Weft::Sprite(s_decorationName));
    decoration->setTextureByName(image.c_str(), true);
    button->addChild(decoration);
    button->setOutKeyframe(decorationKeyframe(s_colorOut));
    button->setDownKeyframe(decorationKeyframe(s_colorDown));
    button->setDisabledKeyframe(decorationKeyframe(s_colorDisabled));
    button->setPosition(Weft::Vector2f(x, y));
    // A weak listener does not keep its callback alive; the mode callbacks last because the bar
    // holds them in its own Ptr members.
    if (onTapped)
        button->addEventListener(Weft::Event::Tapped, onTapped, false);
    addChild(button);
    m_buttons.push_back(button);
    return button;
}

void HUDEditingButtonDisplay::setSelectedMode(EditingMode mode)
{
    // EM_Unknown has no button: its slot would be 0 - 1 = -1, and both buttons would end up
    // unselected.
    if (mode != EM_Create && mode != EM_Modify)
        return;
    const float mirror = mode == EM_Create ? -1.0f : 1.0f;
    for (int i = 0; i < 2; ++i)
    {
        Weft::SimpleButton* button = m_modeIndicators[i].get();
        if (!button)
            continue;
        // Modes count from 1 and slots from 0. For EM_Modify, 2 - 1 = 1, so slot 0 gets the
        // unselected frame and slot 1 the selected one.
        button->setTextureByName(i == mode - 1 ? s_frameSelected : s_frameUnselected, true);
        button->m_scale = Weft::Vector2f(mirror, 1.0f);
    }
    m_selectedMode = mode;
}

void HUDEditingButtonDisplay::onButtonModeCreate(Weft::Event&)
{
    if (m_selectedMode != EM_Create)
        setSelectedMode(EM_Create);
}

void HUDEditingButtonDisplay::onButtonModeModify(Weft::Event&)
{
    if (m_selectedMode != EM_Modify)
        setSelectedMode(EM_Modify);
}

// The names passed in must match those in s_buttonPlaces; after a change on one side only, the
// getter returns null.
Weft::SimpleButton* HUDEditingButtonDisplay::getButton(const char* name) const
{
    return dynamic_cast<Weft::SimpleButton*>(getChildByName(name));
}

Weft::SimpleButton* HUDEditingButtonDisplay::getButtonDelete() const
{
    return getButton("buttonDelete");
}

Weft::SimpleButton* HUDEditingButtonDisplay::getButtonUndo() const
{
    return getButton("buttonUndo");
}

Weft::SimpleButton* HUDEditingButtonDisplay::getButtonRedo() const
{
    return getButton("buttonRedo");
}

Weft::SimpleButton* HUDEditingButtonDisplay::getButtonSnapToFloor() const
{
    return getButton("buttonSnapToFloor");
}

Weft::SimpleButton* HUDEditingButtonDisplay::getButtonZoomIn() const
{
    return getButton("buttonZoomIn");
}

Weft::SimpleButton* HUDEditingButtonDisplay::getButtonZoomOut() const
{
    return getButton("buttonZoomOut");
}

std::istream& operator>>(std::istream& in, HUDEditingButtonDisplay::EditingMode& mode)
{
    return Weft::readEnumByName(in, mode, s_editingModeNames);
}

std::ostream& operator<<(std::ostream& out, HUDEditingButtonDisplay::EditingMode mode)
{
    return Weft::writeEnumByName(out, mode, s_editingModeNames);
}

} // namespace Gravelkeep
