/*
 * Builds the front end's main menu and passes its button taps on to the stage. Two sibling
 * containers share the screen, the main buttons and the credits, and the credits handlers swap
 * them by visibility. Starting a new campaign branches on progress: with none it starts at once,
 * otherwise the parent, which must be a UIHost, shows a yes/no popup whose answer returns through
 * two more callbacks. The same progress test decides the order of the top two buttons, which
 * updateContinueButton arranges once both exist.
 */
#include "game/ui/MainMenu.h"

#include "engine/core/Platform.h"
#include "engine/core/Property.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Tuning.h"
#include "game/flow/StageGVK.h"
#include "game/ui/ScreenKit.h"
#include "game/ui/UIHost.h"

#include <algorithm>

namespace Gravelkeep
{

namespace
{
constexpr int kPopupYesNo = 2;

// A missing player record counts as no progress, so "continue" is then disabled and a new campaign
// starts without a question.
bool hasProgress()
{
    const PlayerInfo* player = PlayerInfo::getInstance();
    return player && player->countCastlesCrushed(nullptr) != 0;
}
} // namespace

std::string MainMenu::s_copyrightAddress = "https://gravelkeep.example.com/";

WEFT_CLASS(MainMenu, Weft::MovieClip)
void MainMenu::bindClass(Weft::ClassInfo&) {}

// The callbacks are created in the initializer list because the body registers most of them as
// listeners; the two popup answers are kept for onNewGameTapped.
MainMenu::MainMenu(const std::string& name)
    : Weft::MovieClip(name), m_pBackground(new Weft::Sprite("background")),
      m_pMainContainer(new Weft::MovieClip("main-container")),
      m_pCreditsScreen(new Weft::Sprite("credits-screen")),
      m_pCallbackNewGameTapped(new TappedCallback("onNewGameTapped", this, &MainMenu::onNewGameTapped)),
      m_pCallbackContinueTapped(new TappedCallback("onContinueTapped", this, &MainMenu::onContinueTapped)),
      m_pCallbackEditTapped(new TappedCallback("onEditTapped", this, &MainMenu::onEditTapped)),
      m_pCallbackRankTapped(new TappedCallback("onRankTapped", this, &MainMenu::onRankTapped)),
      m_pCallbackCreditsTapped(new TappedCallback("onCreditsTapped", this, &MainMenu::onCreditsTapped)),
      m_pCallbackCopyrightTapped(new TappedCallback("onCopyrightTapped", this, &MainMenu::onCopyrightTapped)),
      m_pCallbackCreditsBackTapped(
          new TappedCallback("onCreditsBackTapped", this, &MainMenu::onCreditsBackTapped)),
      m_pCallbackNewGameConfirmed(
          new TappedCallback("onNewGameConfirmed", this, &MainMenu::onNewGameConfirmed)),
      m_pCallbackPopupDenied(new TappedCallback("onPopupDenied", this, &MainMenu::onPopupDenied))
{
    stop();
    m_pBackground->setTextureByName("mainMenu_bg.jpg", false);
    addChild(m_pBackground);
    addChild(m_pMainContainer);
    m_pCreditsScreen->m_position = tuningVector2(Tuning::m_UI_POS_CREDITS, Weft::Vector2f(0.0f, 60.0f));
    // Hidden and still without a texture; onCreditsTapped sets the picture when the credits are
    // first opened.
    m_pCreditsScreen->m_isVisible = false;
    addChild(m_pCreditsScreen);

    Weft::SimpleButton* creditsBack =
        ScreenKit::createBackButton("credits-back", tuningVector2(Tuning::m_UI_CREDITS_BACK_BUTTON_POSITION,
                                                                  Weft::Vector2f(-411.0f, 275.0f)));
    creditsBack->addEventListener(Weft::Event::Tapped, m_pCallbackCreditsBackTapped, false);
    // As a child of the credits sprite, the back button appears and disappears with it and is
    // placed relative to it.
    m_pCreditsScreen->addChild(creditsBack);

    Weft::SimpleButton* copyright = new Weft::SimpleButton("copyright");
    copyright->setTextureByName("MainMenuCopyright.png", false);
    copyright->m_position =
        tuningVector2(Tuning::m_UI_MAIN_MENU_COPYRIGHT_POSITION, Weft::Vector2f(0.0f, 334.0f));
    copyright->addEventListener(Weft::Event::Tapped, m_pCallbackCopyrightTapped, false);
    // Sits among the main buttons, so it is hidden along with them while the credits are open. It
    // is added directly and does not count in m_buttonCount, which leaves place 0 for "newGame".
    m_pMainContainer->addChild(copyright);

    // The up plate also serves as the disabled plate, so a disabled button is recognised by its
    // dimmed label.
    const char* const up = "button_mainMenu_up.png";
    const char* const down = "button_mainMenu_down.png";
    // The order of these calls is the order on screen, as each passes -1 for the next free place.
    // "newGame" and "continue" have to come first, because updateContinueButton swaps their places
    // and expects them to be the top two.
    createMenuButton("newGame", up, down, up, "text_NewGame_up.png", "text_NewGame_down.png",
                     m_pCallbackNewGameTapped, -1);
    createMenuButton("continue", up, down, up, "text_Continue_up.png", "text_Continue_down.png",
                     m_pCallbackContinueTapped, -1);
    createMenuButton("rank", up, down, up, "icon_rank_brown.png", "icon_rank_white.png",
                     m_pCallbackRankTapped, -1);
    createMenuButton("edit", up, down, up, "text_Create_up.png", "text_Create_down.png",
                     m_pCallbackEditTapped, -1);
    createMenuButton("credits", up, down, up, "text_Credits_up.png", "text_Credits_down.png",
                     m_pCallbackCreditsTapped, -1);
    // Has to follow the creation of both buttons; earlier it would find one missing and return
    // without doing anything.
    updateContinueButton();
}

MainMenu::~MainMenu() = default;

void MainMenu::setCopyrightAddress(const std::string& address)
{
    s_copyrightAddress = address;
}

const std::string& MainMenu::getCopyrightAddress()
{
    return s_copyrightAddress;
}

// Assembles plates and labels for the three button states, places the button in its column and
// adds it to the main container, so it is hidden with that container.
Weft::ButtonLabeled* MainMenu::createMenuButton(const std::string& name, const char* textureUp,
                                                const char* textureDown, const char* textureDisabled,
                                                const char* labelUp, const char* labelDown,
                                                TappedCallback* listener, int index)
{
    // The count rises by one for explicit indices too, so mixing both kinds can put two buttons in
    // one place: an explicit 3 on an empty menu makes the next automatic index 1, and two more
    // automatic buttons later index 3 is used again.
    if (index < 0)
        index = m_buttonCount;
    // With a top offset of -40 and a spacing of 65, index 0 is at y = -40, index 1 at 25 and index
    // 4 at 220.
    const float y = tuningFloat(Tuning::m_UI_MAIN_MENU_BUTTON_TOP_OFFSET, -40.0f) +
                    static_cast<float>(index) * tuningFloat(Tuning::m_UI_MAIN_MENU_BUTTON_SPACING, 65.0f);
    Weft::ButtonLabeled* button = new Weft::ButtonLabeled(name);
    const float scale = tuningFloat(Tuning::m_UI_MAIN_MENU_BUTTON_SCALE, 1.0f);
    button->m_scale = Weft::Vector2f(scale, scale);

    Weft::MovieClip::Keyframe disabled;
    disabled.setTextureByName(textureDisabled);
    button->setDisabledKeyframe(disabled);
    Weft::MovieClip::Keyframe out;
    out.setTextureByName(textureUp);
    button->setOutKeyframe(out);
    Weft::MovieClip::Keyframe pressed;
    pressed.setTextureByName(textureDown);
    button->setDownKeyframe(pressed);

    Weft::Sprite* disabledLabel = new Weft::Sprite("disabled");
    // The disabled state reuses the up label's picture, so no separate image is needed; the colour
    // below dims it.
    disabledLabel->setTextureByName(labelUp, false);
    disabledLabel->m_color = Weft::Color(0x33333333u);
    button->setDisabledLabel(disabledLabel);
    Weft::Sprite* outLabel = new Weft::Sprite("out");
    outLabel->setTextureByName(labelUp, false);
    button->setOutLabel(outLabel);
    Weft::Sprite* downLabel = new Weft::Sprite("down");
    downLabel->setTextureByName(labelDown, false);
    button->setDownLabel(downLabel);

    button->reset();
    button->m_position = Weft::Vector2f(0.0f, y);
    if (listener)
        button->addEventListener(Weft::Event::Tapped, listener, false);
    m_pMainContainer->addChild(button);
    ++m_buttonCount;
    return button;
}

// Works on the present positions of the two buttons, not on fixed places. The constructor's call
// reflects progress at creation; a later change becomes visible at the next call.
void MainMenu::updateContinueButton()
{
    auto* continueButton = dynamic_cast<Weft::SimpleButton*>(m_pMainContainer->getChildByName("continue"));
    Weft::DisplayObject* newGame = m_pMainContainer->getChildByName("newGame");
    if (!continueButton || !newGame)
        return;
    const bool progress = hasProgress();
    continueButton->setEnabled(progress);
    // Sorting the two heights first makes repeated calls harmless. From -40 and 25, progress puts
    // "continue" at -40 and "newGame" at 25; a second call finds the same pair and changes
    // nothing, where a plain swap would undo the first.
    const float upper = std::min(continueButton->m_position.y, newGame->m_position.y);
    const float lower = std::max(continueButton->m_position.y, newGame->m_position.y);
    continueButton->m_position.y = progress ? upper : lower;
    newGame->m_position.y = progress ? lower : upper;
}

void MainMenu::onNewGameTapped(Weft::SimpleButton::EventTapped&)
{
    if (!hasProgress())
    {
        if (StageGVK* stage = StageGVK::getInstance())
            stage->startNewCampaign();
        return;
    }
    // The parent is looked up at each use, so the menu keeps no pointer to its host. If the parent
    // is no UIHost, the tap is dropped and not taken as consent.
    UIHost* host = dynamic_cast<UIHost*>(getParent());
    if (!host)
        return;
    host->showPopup(kPopupYesNo, m_pCallbackNewGameConfirmed, m_pCallbackPopupDenied, false);
    host->setPopupDecoration("MessageConfirmNewGame.png", tuningVector2(Tuning::m_UI_POPUP_MESSAGE_POSITION,
                                                                        Weft::Vector2f(0.0f, -18.0f)));
}

// Closes the question before the stage moves on. The campaign starts even if no host is found,
// since the answer has already been given.
void MainMenu::onNewGameConfirmed(Weft::SimpleButton::EventTapped&)
{
    if (UIHost* host = dynamic_cast<UIHost*>(getParent()))
        host->hidePopup();
    if (StageGVK* stage = StageGVK::getInstance())
        stage->startNewCampaign();
}

void MainMenu::onPopupDenied(Weft::SimpleButton::EventTapped&)
{
    if (UIHost* host = dynamic_cast<UIHost*>(getParent()))
        host->hidePopup();
}

void MainMenu::onContinueTapped(Weft::SimpleButton::EventTapped&)
{
    if (StageGVK* stage = StageGVK::getInstance())
        stage->continueCampaign();
}

void MainMenu::onEditTapped(Weft::SimpleButton::EventTapped&)
{
    if (StageGVK* stage = StageGVK::getInstance())
        stage->newUserLevel();
}

void MainMenu::onRankTapped(Weft::SimpleButton::EventTapped&)
{
    if (StageGVK* stage = StageGVK::getInstance())
        stage->showRankScreen();
}

void MainMenu::onCreditsTapped(Weft::SimpleButton::EventTapped&)
{
    ScreenKit::playPageTurn();
    m_pMainContainer->m_isVisible = false;
    // Set on each visit, before the sprite is made visible.
    m_pCreditsScreen->setTextureByName("credits.png", false);
    m_pCreditsScreen->m_isVisible = true;
}

// Reverses the visibility switch alone; the credits sprite keeps its texture.
void MainMenu::onCreditsBackTapped(Weft::SimpleButton::EventTapped&)
{
    ScreenKit::playPageTurn();
    m_pMainContainer->m_isVisible = true;
    m_pCreditsScreen->m_isVisible = false;
}

// The address is read at the moment of the tap and shared by all menus, so a change through
// setCopyrightAddress applies to an existing menu too.
void MainMenu::onCopyrightTapped(Weft::SimpleButton::EventTapped&)
{
    // The platform opens only http and https addresses, without a shell.
    Weft::Platform::openURL(s_copyrightAddress);
}

} // namespace Gravelkeep
