/*
 * Stacks the play mode's panels in separate containers, so that each can be opened, closed or
 * faded apart from the whole HUD's show and hide. The constructor creates the panels, init
 * attaches them, and the base init then calls back into layoutPanels, which fills the keyframes
 * that later tweens run between. The game panel and the meta panel alternate on taps of the meta
 * tab, and the rank screen takes the meta panel's place by visibility. The result buttons fade the
 * victory screen and hand control to the stage.
 */
#include "game/ui/HUDGame.h"

#include "engine/core/Property.h"
#include "engine/display/ButtonLabeled.h"
#include "engine/display/TextField.h"
#include "game/data/Tuning.h"
#include "game/flow/InteractionModePlay.h"
#include "game/flow/StageGVK.h"
#include "game/ui/DesignScreen.h"
#include "game/ui/HUDPanelMetaGame.h"
#include "game/ui/LayoutState.h"

namespace Gravelkeep
{

namespace
{
const char* const s_panelGameHostName = "panelGameHost";
const char* const s_panelGameName = "panelGame";
const char* const s_victoryScreenHostName = "victoryScreenHost";
const char* const s_victoryScreenName = "victoryScreen";
const char* const s_buttonResetName = "buttonReset";
const char* const s_rankScreenHostName = "panelRankScreen";
const char* const s_rankScreenName = "rankScreen";
const char* const s_metaHostName = "meta-host";
// The reset button's size: it sits half of it in from the left and bottom edges.
const float s_resetButtonSize = 64.0f;
const float s_victoryScreenScale = 1.3f;
const uint32_t s_victoryScreenColor = 0xCCCCCCCCu; // 80 % opaque over the game

// The size comes from the tuning value, or 1 without it. The two label sprites belong to the
// button's up and down looks, and reset runs last, once keyframes and labels are set.
Weft::ButtonLabeled::Ptr victoryButton(const char* name, const Weft::Vector2f& position, const char* upLabel,
                                       const char* downLabel)
{
    Weft::ButtonLabeled::Ptr button(new Weft::ButtonLabeled(name));
    const float scale = tuningFloat(Tuning::m_UI_OVERALL_BUTTON_SCALE, 1.0f);
    button->m_scale = Weft::Vector2f(scale, scale);
    button->setPosition(position);
    Weft::MovieClip::Keyframe out;
    out.setTextureByName("btn_normal.png");
    Weft::MovieClip::Keyframe down;
    down.setTextureByName("btn_down.png");
    button->setOutKeyframe(out);
    button->setDownKeyframe(down);
    Weft::Sprite::Ptr outLabel(new Weft::Sprite("out"));
    outLabel->setTextureByName(upLabel, true);
    Weft::Sprite::Ptr downLabelSprite(new Weft::Sprite("down"));
    downLabelSprite->setTextureByName(downLabel, true);
    button->setOutLabel(outLabel);
    button->setDownLabel(downLabelSprite);
    button->reset();
    return button;
}

// Only exactly one shot is singular: 1 gives "1 SHOT", 0 gives "0 SHOTS".
std::string shotsText(int shots)
{
    return std::to_string(shots) + " SHOT" + (shots == 1 ? "" : "S");
}
} // namespace

WEFT_CLASS(HUDGame, HUD)
void HUDGame::bindClass(Weft::ClassInfo&) {}

HUDGame::HUDGame(const std::string& name)
    : HUD(name), m_pPanelGameHost(new HUDPanelContainer(s_panelGameHostName)),
      m_pPanelGame(new HUDPanelGame(this, s_panelGameName)),
      m_pVictoryScreenHost(new HUDPanelContainer(s_victoryScreenHostName)),
      m_pVictoryScreen(new Weft::Sprite(s_victoryScreenName)),
      m_pRankScreenHost(new HUDPanelContainer(s_rankScreenHostName)),
      m_pRankScreen(new RankScreen(s_rankScreenName)),
      m_pCallbackVictoryScreenContinue(new Weft::Callback<HUDGame, Weft::SimpleButton::EventTapped>(
          "onVictoryScreenContinue", this, &HUDGame::onVictoryScreenContinue)),
      m_pCallbackVictoryScreenReset(new Weft::Callback<HUDGame, Weft::SimpleButton::EventTapped>(
          "onVictoryScreenReset", this, &HUDGame::onVictoryScreenReset)),
      m_pCallbackRankScreenBack(new Weft::Callback<HUDGame, Weft::SimpleButton::EventTapped>(
          "onRankScreenBackBtnTapped", this, &HUDGame::onRankScreenBackBtnTapped))
{}

HUDGame::~HUDGame() = default;

HUDPanelMeta::Ptr HUDGame::createMetaPanel()
{
    return new HUDPanelMetaGame(this, "meta");
}

double HUDGame::panelSeconds(bool immediate) const
{
    return immediate ? 0.0 : static_cast<double>(m_showHideDuration);
}

void HUDGame::init()
{
    // The children are attached before HUD::init because that call reaches this class's
    // layoutPanels, which measures the game panel, and then hides the HUD. The order of adding is
    // also the drawing order, back to front, so the victory and rank screens lie over the game
    // panel and the meta host, added by the base, comes last.
    m_pButtonReset = new ButtonResetGame(s_buttonResetName);
    addChild(m_pButtonReset);
    m_pPanelGameHost->addChild(m_pPanelGame);
    addChild(m_pPanelGameHost);
    m_pVictoryScreenHost->addChild(m_pVictoryScreen);
    addChild(m_pVictoryScreenHost);
    m_pRankScreenHost->addChild(m_pRankScreen);
    addChild(m_pRankScreenHost);
    if (Weft::DisplayObject* back = m_pRankScreen->getChildByName("back"))
        back->addEventListener(Weft::Event::Tapped, m_pCallbackRankScreenBack, false);
    buildVictoryScreen();
    HUD::init();
    // Hiding runs hidePanels, which collapses the meta and game panels. It does not minimize the
    // victory and rank hosts, so both are put into their closed state here.
    setShown(false, true, true);
    m_pVictoryScreenHost->minimize(0.0);
    m_pRankScreenHost->minimize(0.0);
}

void HUDGame::buildVictoryScreen()
{
    // The child names given here are the keys by which showVictoryScreen finds the parts again;
    // renaming one makes that method return without showing anything. The medal gets no picture
    // yet, since it depends on the result.
    Weft::Sprite::Ptr medal(new Weft::Sprite("medal"));
    medal->setPosition(
        tuningVector2(Tuning::m_UI_VICTORY_SCREEN_MEDAL_POSITION, Weft::Vector2f(0.0f, -15.0f)));
    const float medalScale = tuningFloat(Tuning::m_UI_VICTORY_SCREEN_MEDAL_SCALE, 0.8f);
    medal->m_scale = Weft::Vector2f(medalScale, medalScale);
    m_pVictoryScreen->addChild(medal);

    Weft::TextField::Ptr shots(new Weft::TextField("shotsCrushed"));
    shots->setPosition(tuningVector2(Tuning::m_UI_HUD_GAME_VICTORY_SCREEN_TEXT_SHOTS_CRUSHED_POSITION,
                                     Weft::Vector2f(25.0f, 1.0f)));
    shots->setFont("AdobeGaramondPro@24Bold_black_with_dark_glow.png");
    shots->m_fontSize = tuningFloat(Tuning::m_UI_HUD_GAME_VICTORY_SCREEN_TEXT_SHOTS_CRUSHED_FONT_SIZE, 40.0f);
    shots->m_alignment = Weft::TextField::TA_Centered;
    m_pVictoryScreen->addChild(shots);

    Weft::ButtonLabeled::Ptr proceed = victoryButton(
        "continue",
        tuningVector2(Tuning::m_UI_VICTORY_SCREEN_BUTTON_CONTINUE_POSITION, Weft::Vector2f(59.0f, 41.0f)),
        "textOK_up.png", "textOK_down.png");
    proceed->addEventListener(Weft::Event::Tapped, m_pCallbackVictoryScreenContinue, false);
    m_pVictoryScreen->addChild(proceed);

    Weft::ButtonLabeled::Ptr replay = victoryButton(
        "reset",
        tuningVector2(Tuning::m_UI_VICTORY_SCREEN_BUTTON_RESET_POSITION, Weft::Vector2f(-59.0f, 41.0f)),
        "TextReplayUp.png", "TextReplayDown.png");
    replay->addEventListener(Weft::Event::Tapped, m_pCallbackVictoryScreenReset, false);
    m_pVictoryScreen->addChild(replay);
}

void HUDGame::setShown(bool show, bool immediate, bool hideWhenDone)
{
    // The base goes first: when hiding it calls hidePanels, which also closes the game panel. When
    // showing, only the game panel is reopened, and the meta panel stays as it was.
    HUD::setShown(show, immediate, hideWhenDone);
    if (show)
        m_pPanelGameHost->restore(panelSeconds(immediate));
}

void HUDGame::layoutPanels()
{
    // Must come first: the base creates the show and hide keyframes that are dereferenced further
    // down without a null check.
    HUD::layoutPanels();
    const Weft::Vector2f screen = designScreenSize();
    const float panelHeight = m_pPanelGame->getTextureWindowSize().y;
    const Weft::Vector2f origin(0.0f, 0.0f);
    const Weft::Vector2f unit(1.0f, 1.0f);

    // The panel sits flush with the bottom edge or just below it. With a screen height of 768 and
    // a panel height of 100, its centre is at 384 - 50 = 334 restored and 384 + 50 = 434
    // minimized.
    Keyframe panelMinimized;
    panelMinimized.setChildState(s_panelGameName,
                                 layoutState(Weft::Vector2f(0.0f, screen.y / 2.0f + panelHeight / 2.0f)));
    Keyframe panelRestored;
    panelRestored.setChildState(s_panelGameName,
                                layoutState(Weft::Vector2f(0.0f, screen.y / 2.0f - panelHeight / 2.0f)));
    m_pPanelGameHost->setMinimizedState(panelMinimized);
    m_pPanelGameHost->setRestoredState(panelRestored);

    // Position and scale are the same in both states, so the tween changes nothing but the colour
    // and the screen fades in place.
    const Weft::Vector2f victoryScale(s_victoryScreenScale, s_victoryScreenScale);
    Keyframe victoryMinimized;
    victoryMinimized.setChildState(s_victoryScreenName,
                                   layoutState(origin, victoryScale, 0.0f, Weft::Color(0u)));
    Keyframe victoryRestored;
    victoryRestored.setChildState(s_victoryScreenName,
                                  layoutState(origin, victoryScale, 0.0f, Weft::Color(s_victoryScreenColor)));
    m_pVictoryScreenHost->setMinimizedState(victoryMinimized);
    m_pVictoryScreenHost->setRestoredState(victoryRestored);

    Keyframe rankMinimized;
    rankMinimized.setChildState(s_rankScreenName,
                                layoutState(origin, Weft::Vector2f(0.01f, 0.01f), -10.0f, Weft::Color(0u)));
    Keyframe rankRestored;
    rankRestored.setChildState(s_rankScreenName, layoutState(origin));
    m_pRankScreenHost->setMinimizedState(rankMinimized);
    m_pRankScreenHost->setRestoredState(rankRestored);

    const float resetScale = tuningFloat(Tuning::m_UI_HUD_GAME_RESET_BUTTON_SCALE, 1.0f);
    // The button's centre for a 1024 x 768 screen is ((64 - 1024) / 2, (768 - 64) / 2) = (-480,
    // 352). The hide keyframe adds 64 to y, giving 416, which at scale 1 puts the top edge exactly
    // on the screen's bottom edge at 384.
    const Weft::Vector2f resetShown((s_resetButtonSize - screen.x) / 2.0f,
                                    (screen.y - s_resetButtonSize) / 2.0f);
    Keyframe show = *getKeyframe(s_labelShow);
    show.setChildState(s_panelGameHostName, layoutState(origin));
    show.setChildState(s_victoryScreenHostName, layoutState(origin));
    show.setChildState(s_rankScreenHostName, layoutState(origin));
    show.setChildState(s_buttonResetName, layoutState(resetShown, Weft::Vector2f(resetScale, resetScale)));
    setKeyframe(s_labelShow, show);
    Keyframe hide = *getKeyframe(s_labelHide);
    // Moves the host down by one panel height, so even a restored panel ends up below the edge.
    hide.setChildState(s_panelGameHostName, layoutState(Weft::Vector2f(0.0f, panelHeight)));
    hide.setChildState(s_victoryScreenHostName, layoutState(origin));
    hide.setChildState(s_rankScreenHostName, layoutState(origin));
    hide.setChildState(s_buttonResetName,
                       layoutState(Weft::Vector2f(resetShown.x, resetShown.y + s_resetButtonSize),
                                   Weft::Vector2f(resetScale, resetScale)));
    setKeyframe(s_labelHide, hide);
}

void HUDGame::hidePanels(bool immediate)
{
    HUD::hidePanels(immediate);
    m_pPanelGame->closeAmmoPalette();
    m_pPanelGameHost->minimize(panelSeconds(immediate));
    // The rank screen is switched off by visibility, without a tween. The victory screen is left
    // alone here.
    m_pRankScreenHost->m_isVisible = false;
}

void HUDGame::onMetaHideShowTapped(Weft::Event& event)
{
    // Both conditions repeat the base's test and must be evaluated before the base is called,
    // because the base starts the tween they ask about. A tap that the base ignores while the
    // panel travels therefore moves the game panel neither way.
    if (m_pMetaHost->isMinimized() && !m_pMetaHost->isRestoring())
    {
        m_pPanelGame->closeAmmoPalette();
        m_pPanelGameHost->minimize(m_showHideDuration);
    }
    else if (!m_pMetaHost->isMinimized() && !m_pMetaHost->isMinimizing())
    {
        m_pPanelGameHost->restore(m_showHideDuration);
    }
    HUD::onMetaHideShowTapped(event);
}

void HUDGame::showGamePanel(bool immediate)
{
    m_pPanelGameHost->restore(panelSeconds(immediate));
}

void HUDGame::hideGamePanel(bool immediate)
{
    m_pPanelGameHost->minimize(panelSeconds(immediate));
}

void HUDGame::showVictoryScreen(int shots, const LevelInfo* level)
{
    // A running tween counts in both directions, so a call during the fade-out is dropped too.
    if (!level || m_pVictoryScreenHost->isTweening() || m_pVictoryScreenHost->isRestored())
        return;
    Weft::Sprite* medal = dynamic_cast<Weft::Sprite*>(m_pVictoryScreen->getChildByName("medal"));
    Weft::TextField* text = dynamic_cast<Weft::TextField*>(m_pVictoryScreen->getChildByName("shotsCrushed"));
    Weft::DisplayObject* proceed = m_pVictoryScreen->getChildByName("continue");
    Weft::DisplayObject* replay = m_pVictoryScreen->getChildByName("reset");
    if (!medal || !text || !proceed || !replay)
        return;
    const Weft::Vector2f continuePosition =
        tuningVector2(Tuning::m_UI_VICTORY_SCREEN_BUTTON_CONTINUE_POSITION, Weft::Vector2f(59.0f, 41.0f));
    const Accomplishment::Medal earned = level->getMedalLimits().medalFor(shots);
    if (earned == Accomplishment::None)
    {
        m_pVictoryScreen->setTextureByName("VictoryScreen_mediocre.png", true);
        medal->m_isVisible = false;
        text->m_isVisible = false;
        proceed->m_isVisible = true;
        replay->m_isVisible = true;
        // An earlier medal win may have centred this button, so its tuned place beside the replay
        // button is restored.
        proceed->setPosition(continuePosition);
    }
    else
    {
        m_pVictoryScreen->setTextureByName("VictoryScreen_full.png", true);
        medal->m_isVisible = true;
        text->m_isVisible = true;
        proceed->m_isVisible = true;
        replay->m_isVisible = false;
        // None is already ruled out, so whatever is neither gold nor silver is bronze.
        const char* picture = earned == Accomplishment::Gold     ? "medalGold_large.png"
                              : earned == Accomplishment::Silver ? "medalSilver_large.png"
                                                                 : "medalBronze_large.png";
        medal->setTextureByName(picture, true);
        text->m_text = "CASTLE CRUSHED IN " + shotsText(shots);
        // With the replay button hidden, the remaining button moves to the middle and keeps its
        // tuned height, for example from (59, 41) to (0, 41).
        proceed->setPosition(Weft::Vector2f(0.0f, continuePosition.y));
    }
    m_pVictoryScreenHost->restore(s_victoryScreenSeconds);
}

void HUDGame::hideVictoryScreen()
{
    m_pVictoryScreenHost->minimize(0.0);
}

void HUDGame::showRankScreen()
{
    StageGVK* stage = StageGVK::getInstance();
    // The cast gives null when there is no stage or another kind of mode is running, and the
    // request is then ignored.
    InteractionModePlay* play = stage ? dynamic_cast<InteractionModePlay*>(stage->getCurrentMode()) : nullptr;
    if (!play || play->hasWon())
        return;
    // Collapsed before it is made invisible, so the meta panel is closed when hideRankScreen makes
    // its host visible again.
    m_pMetaHost->minimize(0.0);
    m_pMetaHost->m_isVisible = false;
    m_pRankScreenHost->m_isVisible = true;
    m_pRankScreenHost->restore(0.0);
    m_pRankScreen->rebuild();
}

void HUDGame::hideRankScreen()
{
    // Visibility alone closes the screen; its container keeps the restored state. The game panel
    // is reopened because opening the meta panel, where the ranks button sits, had sent it away.
    m_pRankScreenHost->m_isVisible = false;
    m_pMetaHost->m_isVisible = true;
    showGamePanel(true);
}

void HUDGame::onVictoryScreenContinue(Weft::SimpleButton::EventTapped&)
{
    // The fade-out starts before the stage is told to change. Without a stage the button just
    // closes the screen.
    m_pVictoryScreenHost->minimize(s_victoryScreenSeconds);
    if (StageGVK* stage = StageGVK::getInstance())
        stage->showFrontEnd(false);
}

void HUDGame::onVictoryScreenReset(Weft::SimpleButton::EventTapped&)
{
    m_pVictoryScreenHost->minimize(s_victoryScreenSeconds);
    if (StageGVK* stage = StageGVK::getInstance())
        stage->restartCurrentMode();
}

void HUDGame::onRankScreenBackBtnTapped(Weft::SimpleButton::EventTapped&)
{
    hideRankScreen();
}

} // namespace Gravelkeep
