/*
 * A reset button that asks for confirmation by folding out: the first tap presents it, a second
 * tap restarts the current mode, and the end of the next touch anywhere folds it back. The steps
 * are kept in the listeners registered at the moment, which the handlers swap as they run. The
 * look comes from nested clips, each animating the child inside it: the overall host dims the
 * core, the rotation host swings the foldout, and the flash host makes it pulse. Presenting hides
 * the parent HUD's game panel, and dismissing shows it again.
 */
#include "game/ui/ButtonResetGame.h"

#include "engine/core/Property.h"
#include "engine/display/Stage.h"
#include "game/data/Tuning.h"
#include "game/flow/StageGVK.h"
#include "game/ui/HUDGame.h"
#include "game/ui/LayoutState.h"

namespace Gravelkeep
{

namespace
{
// Both hosts tween with the same duration, so that dimming and turning end together.
const double s_presentSeconds = 0.1;
const double s_dismissSeconds = 0.15;
// The flash: white at frame 0, dimmed at this frame, then again.
const size_t s_flashDimFrame = 15;
const uint32_t s_dimmed = 0x77777777u;
} // namespace

const char* const ButtonResetGame::s_labelPresented = "presented";
const char* const ButtonResetGame::s_labelDismissed = "dismissed";

WEFT_CLASS(ButtonResetGame, Weft::SimpleButton)
void ButtonResetGame::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER("Weft::Sprite::Ptr", m_pFoldout);
}

ButtonResetGame::ButtonResetGame(const std::string& name)
    : Weft::SimpleButton(name), m_pOverallHost(new Weft::MovieClip("overallhost")),
      m_pRotationHost(new Weft::MovieClip("rotationhost")), m_pFlashHost(new Weft::MovieClip("flashhost")),
      m_pFoldout(new Weft::Sprite("foldout")),
      m_pCallbackTappedFirst(new Weft::Callback<ButtonResetGame, Weft::SimpleButton::EventTapped>(
          "onTappedFirst", this, &ButtonResetGame::onTappedFirst)),
      m_pCallbackTouchBeginAnywhere(new Weft::Callback<ButtonResetGame, Weft::EventTouch>(
          "onTouchBeginAnywhere", this, &ButtonResetGame::onTouchBeginAnywhere)),
      m_pCallbackTouchEndAnywhere(new Weft::Callback<ButtonResetGame, Weft::EventTouch>(
          "onTouchEndAnywhereButtonReset", this, &ButtonResetGame::onTouchEndAnywhereButtonReset)),
      m_pCallbackTappedSecond(new Weft::Callback<ButtonResetGame, Weft::SimpleButton::EventTapped>(
          "onTappedSecond", this, &ButtonResetGame::onTappedSecond))
{
    const Weft::Vector2f origin(0.0f, 0.0f);
    const Weft::Vector2f unit(1.0f, 1.0f);

    m_pFoldout->setTextureByName("button_reset_symbolic_foldout.png", true);
    m_pFoldout->m_pivot =
        tuningVector2(Tuning::m_UI_HUD_GAME_RESET_BUTTON_FOLDOUT_PIVOT, Weft::Vector2f(80.0f, 0.0f));
    // The nesting order matters: keyframes name a child of their own clip, so each host must
    // directly contain the child that its keyframes below refer to.
    m_pFlashHost->addChild(m_pFoldout);
    m_pRotationHost->setTextureByName("button_reset_symbolic_core.png", true);
    m_pRotationHost->addChild(m_pFlashHost);
    m_pOverallHost->addChild(m_pRotationHost);
    addChild(m_pOverallHost);

    // Pressing changes nothing visible.
    Keyframe rest;
    rest.setChildState("overallhost", layoutState(origin));
    setOutKeyframe(rest);
    setDownKeyframe(rest);
    setUpKeyframe(rest);

    m_pOverallHost->stop();
    Keyframe overallDismissed;
    // The colour is set on the rotation host, which carries the core's texture.
    overallDismissed.setChildState("rotationhost", layoutState(origin, unit, 0.0f, Weft::Color(s_dimmed)));
    Keyframe overallPresented;
    overallPresented.setChildState("rotationhost", layoutState(origin));
    m_pOverallHost->setKeyframe(s_labelDismissed, overallDismissed);
    m_pOverallHost->setKeyframe(s_labelPresented, overallPresented);

    m_pRotationHost->stop();
    const float hiddenRotation = tuningFloat(Tuning::m_UI_HUD_GAME_RESET_BUTTON_ROTATION_HIDDEN, 90.0f);
    Keyframe rotationDismissed;
    // While dismissed, the flash host is turned by 90 degrees by default, and the foldout inside
    // turns with it; presenting brings it back to 0.
    rotationDismissed.setChildState("flashhost", layoutState(origin, unit, hiddenRotation));
    Keyframe rotationPresented;
    rotationPresented.setChildState("flashhost", layoutState(origin));
    m_pRotationHost->setKeyframe(s_labelDismissed, rotationDismissed);
    m_pRotationHost->setKeyframe(s_labelPresented, rotationPresented);

    Keyframe steady;
    steady.setChildState("foldout", layoutState(origin));
    Keyframe dim;
    dim.setChildState("foldout", layoutState(origin, unit, 0.0f, Weft::Color(s_dimmed)));
    m_pFlashHost->setKeyframe(0, steady);
    m_pFlashHost->setFrameLabel("steady", 0);
    m_pFlashHost->setKeyframe(s_flashDimFrame, dim);
    // The tweener on frame 0 eases the foldout from steady to dimmed over the 15 frames up to the
    // next keyframe; looping then starts over.
    m_pFlashHost->setFrameTweener(static_cast<size_t>(0), &s_tweenerQuadEaseInOut);
    m_pFlashHost->setLooping(true);

    reset();
    // Puts the hosts straight into the dismissed state without a tween. isOutOrFoldingOut reads
    // the overall host's label, so this also fixes the button's logical starting state.
    m_pOverallHost->gotoAndStop(m_pOverallHost->getFrameIndex(s_labelDismissed));
    m_pRotationHost->gotoAndStop(m_pRotationHost->getFrameIndex(s_labelDismissed));
    m_pFlashHost->gotoAndStop(0);
    dismiss();
    addEventListener(Weft::Event::Tapped, m_pCallbackTappedFirst, false);
}

// The stage can still hold either touch listener if the button goes away while presented, and
// their callbacks call into this object. The listeners on the button itself need no such care.
ButtonResetGame::~ButtonResetGame()
{
    if (Weft::Stage* stage = Weft::Stage::getInstance())
    {
        stage->removeEventListener(Weft::Event::TouchBegin, m_pCallbackTouchBeginAnywhere);
        stage->removeEventListener(Weft::Event::TouchEnd, m_pCallbackTouchEndAnywhere);
    }
}

bool ButtonResetGame::isPresented() const
{
    return m_pOverallHost->getCurrentLabel() == s_labelPresented;
}

// During a tween the target decides, not the label last reached. A button on its way out already
// counts as presented and one folding back does not, so present and dismiss can each reverse the
// other halfway.
bool ButtonResetGame::isOutOrFoldingOut() const
{
    if (m_pOverallHost->isTweening())
        return m_pOverallHost->getTweenTargetLabel() == s_labelPresented;
    return isPresented();
}

void ButtonResetGame::present()
{
    // A repeated call would restart the flash and hide the game panel again.
    if (isOutOrFoldingOut())
        return;
    m_pFlashHost->gotoAndPlay(0);
    m_pRotationHost->tweenToLabel(s_labelPresented, &s_tweenerQuadEaseInOut, s_presentSeconds);
    m_pOverallHost->tweenToLabel(s_labelPresented, &s_tweenerQuadEaseInOut, s_presentSeconds);
    // The panel is touched only when the direct parent is a HUDGame; under another parent the
    // button just animates.
    if (HUDGame* hud = dynamic_cast<HUDGame*>(getParent()))
        hud->hideGamePanel(false);
}

void ButtonResetGame::dismiss()
{
    if (!isOutOrFoldingOut())
        return;
    // Returns the foldout to its undimmed frame, so the flash does not go on while it folds back.
    m_pFlashHost->gotoAndStop(0);
    m_pRotationHost->tweenToLabel(s_labelDismissed, &s_tweenerQuadEaseInOut, s_dismissSeconds);
    m_pOverallHost->tweenToLabel(s_labelDismissed, &s_tweenerQuadEaseInOut, s_dismissSeconds);
    if (HUDGame* hud = dynamic_cast<HUDGame*>(getParent()))
        hud->showGamePanel(false);
}

// Swaps the first-tap listener for the second-tap one. The stage is watched for the beginning of a
// touch and not yet for its end, since otherwise the release belonging to this very tap could fold
// the button back at once.
void ButtonResetGame::onTappedFirst(Weft::SimpleButton::EventTapped&)
{
    removeEventListener(Weft::Event::Tapped, m_pCallbackTappedFirst);
    present();
    addEventListener(Weft::Event::Tapped, m_pCallbackTappedSecond, false);
    if (Weft::Stage* stage = Weft::Stage::getInstance())
        stage->addEventListener(Weft::Event::TouchBegin, m_pCallbackTouchBeginAnywhere, false);
}

// A new touch has begun, so its end is now awaited. The begin listener removes itself, which
// leaves one end listener for each presentation.
void ButtonResetGame::onTouchBeginAnywhere(Weft::EventTouch&)
{
    if (Weft::Stage* stage = Weft::Stage::getInstance())
    {
        stage->removeEventListener(Weft::Event::TouchBegin, m_pCallbackTouchBeginAnywhere);
        stage->addEventListener(Weft::Event::TouchEnd, m_pCallbackTouchEndAnywhere, false);
    }
}

// Reached only if the tap is delivered before the stage's touch end, whose handler removes this
// listener. Folding back is left to that handler.
void ButtonResetGame::onTappedSecond(Weft::SimpleButton::EventTapped&)
{
    if (StageGVK* stage = StageGVK::getInstance())
        stage->restartCurrentMode();
}

// Runs for a touch ending anywhere, on the button or off it, and restores the state before the
// first tap: the confirming listener goes, the button folds back and the next tap presents it
// again.
void ButtonResetGame::onTouchEndAnywhereButtonReset(Weft::EventTouch&)
{
    removeEventListener(Weft::Event::Tapped, m_pCallbackTappedSecond);
    if (Weft::Stage* stage = Weft::Stage::getInstance())
        stage->removeEventListener(Weft::Event::TouchEnd, m_pCallbackTouchEndAnywhere);
    dismiss();
    // Never twice: a first tap already waiting is not added again.
    if (!hasEventListener(Weft::Event::Tapped, m_pCallbackTappedFirst))
        addEventListener(Weft::Event::Tapped, m_pCallbackTappedFirst, false);
}

} // namespace Gravelkeep
