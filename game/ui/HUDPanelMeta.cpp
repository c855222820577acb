/*
 * Builds the side menu that the HUD panels share and runs its way back to the front end. The
 * constructor lays out background, tab and logo, then adds the first button through addButton,
 * which derived panels also use to stack theirs below. A tap on that button asks for a yes/no
 * popup from the owning HUD, and the answer comes back through one of two callbacks: both close
 * the popup, and the confirming one then has the stage show the front end. Buttons are later
 * enabled or disabled by child name, so a name given to addButton is also the key for those calls.
 */
#include "game/ui/HUDPanelMeta.h"

#include "engine/core/Property.h"
#include "engine/display/Sprite.h"
#include "game/data/Tuning.h"
#include "game/flow/StageGVK.h"
#include "game/ui/HUD.h"

namespace Gravelkeep
{

namespace
{
// All four bytes are equal, so the value means the same in whatever order the channels are packed.
const uint32_t s_disabledLabelColor = 0x33333333u;

// The cast yields null for a null lookup result as well as for a child that is not a button, and
// both are passed over. That lets the base class switch buttons that only some derived panels add.
void setButtonEnabled(Weft::DisplayObjectContainer& panel, const char* name, bool enabled)
{
    if (Weft::SimpleButton* button = dynamic_cast<Weft::SimpleButton*>(panel.getChildByName(name)))
        button->setEnabled(enabled);
}
} // namespace

WEFT_CLASS(HUDPanelMeta, HUDPanel)
void HUDPanelMeta::bindClass(Weft::ClassInfo&) {}

HUDPanelMeta::HUDPanelMeta(const std::string& name) : HUDPanel(name) {}

// The callbacks are made in the initializer list because the body already hands one to addButton.
// They hold pointers to virtual methods, so a derived panel that overrides a handler gets the call
// without registering anew.
HUDPanelMeta::HUDPanelMeta(HUD* owner, const std::string& name)
    : HUDPanel(owner, name), m_pHideShowButton(new ButtonHideShow("hide-show")),
      m_pCallbackMainMenuTapped(
          new Weft::Callback<HUDPanelMeta>("onMainMenuTapped", this, &HUDPanelMeta::onMainMenuTapped)),
      m_pCallbackMainMenuConfirmed(
          new Weft::Callback<HUDPanelMeta>("onMainMenuConfirmed", this, &HUDPanelMeta::onMainMenuConfirmed)),
      m_pCallbackPopupDenied(
          new Weft::Callback<HUDPanelMeta>("onPopupDenied", this, &HUDPanelMeta::onPopupDenied))
{
    Weft::Sprite::Ptr background(new Weft::Sprite());
    background->setTextureByName("rightPanelBackground.png", true);
    addChild(background);
    // Read after the texture is set, since the size comes from it; the tab's size below follows
    // the same order.
    const Weft::Vector2f panelSize = background->getTextureWindowSize();

    m_pHideShowButton->setTextureByName("rightPanelTabBackground.png", true);
    // Positions are centres, hence the halves. With a 200 x 600 panel and a 40 x 100 tab the tab
    // goes to (-120, -250): its right edge is at -100 and its top at -300, both matching the
    // panel's edges.
    const Weft::Vector2f tabSize = m_pHideShowButton->getTextureWindowSize();
    // Left of the background, top edges level.
    m_pHideShowButton->setPosition(
        Weft::Vector2f(-(panelSize.x + tabSize.x) / 2.0f, (tabSize.y - panelSize.y) / 2.0f));
    addChild(m_pHideShowButton);

    Weft::Sprite::Ptr logo(new Weft::Sprite("logo"));
    logo->setTextureByName("logo.png", true);
    logo->setPosition(
        tuningVector2(Tuning::m_UI_HUD_PANEL_META_LOGO_POSITION, Weft::Vector2f(8.0f, -240.0f)));
    addChild(logo);

    // Takes row 0. Base constructors run first, so the buttons of a derived panel start at row 1.
    addButton("mainMenu", "btn_normal.png", "btn_down.png", "btn_disabled.png", "MAIN MENU",
              m_pCallbackMainMenuTapped, true);
}

HUDPanelMeta::~HUDPanelMeta() = default;

Weft::ButtonLabeled::Ptr HUDPanelMeta::addButton(const char* name, const char* upImage, const char* downImage,
                                                 const char* disabledImage, const char* label,
                                                 Weft::EventDispatcher::CallbackFunctionAbstract* onTapped,
                                                 bool darkLabel, int row)
{
    // An explicit row does not move the counter to that row. If the second button is given row 5,
    // the counter still goes from 1 to 2, and the next automatic button lands in row 2.
    const int r = row >= 0 ? row : m_nButtons;
    Weft::ButtonLabeled::Ptr button(new Weft::ButtonLabeled(name));
    Keyframe disabled;
    disabled.setTextureByName(disabledImage);
    Keyframe out;
    out.setTextureByName(upImage);
    Keyframe down;
    down.setTextureByName(downImage);
    button->setDisabledKeyframe(disabled);
    button->setOutKeyframe(out);
    button->setDownKeyframe(down);

    Weft::TextField::Ptr disabledLabel(new Weft::TextField("disabled"));
    Weft::TextField::Ptr outLabel(new Weft::TextField("out"));
    Weft::TextField::Ptr downLabel(new Weft::TextField("down"));
    setButtonLabel(disabledLabel, label, darkLabel);
    setButtonLabel(outLabel, label, darkLabel);
    setButtonLabel(downLabel, label, darkLabel);
    // setButtonLabel leaves the colour alone, so this dimming is all that sets the disabled
    // label's look apart from the other two.
    disabledLabel->m_color = Weft::Color(s_disabledLabelColor);
    button->setDisabledLabel(disabledLabel);
    button->setOutLabel(outLabel);
    button->setDownLabel(downLabel);

    button->reset();
    const float x = tuningFloat(Tuning::m_UI_HUD_PANEL_META_BUTTON_OFFSET_X, 7.0f);
    const float y = tuningFloat(Tuning::m_UI_HUD_PANEL_META_BUTTON_OFFSET_Y, -70.0f);
    const float spacing = tuningFloat(Tuning::m_UI_HUD_PANEL_META_BUTTON_SPACING, 47.0f);
    // With an offset of -70 and a spacing of 47, rows 0, 1 and 2 sit at y = -70, -23 and 24.
    button->setPosition(Weft::Vector2f(x, y + static_cast<float>(r) * spacing));

    // A null callback gives a button that shows its states but reports to nobody. The listener is
    // weak, so the caller has to keep the callback alive, as the panels do in their members.
    if (onTapped)
        button->addEventListener(Weft::Event::Tapped, onTapped, false);
    addChild(button);
    ++m_nButtons;
    return button;
}

void HUDPanelMeta::setButtonLabel(Weft::TextField* label, const char* text, bool darkLabel)
{
    if (!label)
        return;
    // Assigning a null character pointer to a string is undefined, so null becomes an empty label.
    label->m_text = text ? text : "";
    label->m_alignment = Weft::TextField::TA_Centered;
    label->setFont(darkLabel ? "Kuenst480BT@24_black_with_light_glow.png"
                             : "Kuenst480BT@24_white_with_dark_glow.png");
    const float size = tuningFloat(Tuning::m_UI_HUD_PANEL_META_BUTTON_LABEL_FONT_SIZE, 24.0f);
    label->m_fontSize = size;
    // Shifts the text left by a fifth and up by half of the font size, so the offset follows the
    // tuned size: 24 gives (-4.8, -12).
    label->setPosition(Weft::Vector2f(size / -5.0f, size * -0.5f));
}

void HUDPanelMeta::setEditButtonsEnabled(bool enabled)
{
    setButtonEnabled(*this, "new", enabled);
    setButtonEnabled(*this, "save", enabled);
    setButtonEnabled(*this, "test", enabled);
}

void HUDPanelMeta::setLoadEnabled(bool enabled)
{
    setButtonEnabled(*this, "load", enabled);
}

// Asked for at each tap, so a derived panel can change the question's picture by overriding this
// alone.
std::string HUDPanelMeta::getMainMenuConfirmImage() const
{
    return "MessageConfirmMainMenuGame.png";
}

// Changes nothing but the popup; leaving the game waits for onMainMenuConfirmed. Without an owner
// there is nowhere to ask, so the tap is dropped.
void HUDPanelMeta::onMainMenuTapped(Weft::Event&)
{
    HUD* owner = getOwner();
    if (!owner)
        return;
    owner->showPopup(UIHost::PK_YesNo, m_pCallbackMainMenuConfirmed, m_pCallbackPopupDenied, true);
    owner->setPopupDecoration(getMainMenuConfirmImage(), tuningVector2(Tuning::m_UI_POPUP_MESSAGE_POSITION,
                                                                       Weft::Vector2f(0.0f, -18.0f)));
}

// The popup is closed first, while the HUD is still the active screen, and the stage is told last,
// so no member of this panel is used after the switch.
void HUDPanelMeta::onMainMenuConfirmed(Weft::Event&)
{
    if (HUD* owner = getOwner())
        owner->hidePopup();
    if (StageGVK* stage = StageGVK::getInstance())
        stage->showFrontEnd(false);
}

void HUDPanelMeta::onPopupDenied(Weft::Event&)
{
    if (HUD* owner = getOwner())
        owner->hidePopup();
}

} // namespace Gravelkeep
