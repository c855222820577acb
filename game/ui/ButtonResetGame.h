#pragma once
// The restart button of the in-play HUD, guarded by two taps: the first folds a flashing symbol
// out and slides the game panel away; a second tap on the button restarts the castle; a touch
// anywhere else folds the symbol back in and brings the game panel back.
// Tree: the button > "overallhost" (dims the symbol while folded in) > "rotationhost" (the core
// picture; turns the fold-out) > "flashhost" (makes the fold-out flash) > "foldout".
#include "engine/core/EventDispatcher.h"
#include "engine/display/MovieClip.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"

#include <string>

namespace Gravelkeep
{

class ButtonResetGame : public Weft::SimpleButton
{
    WEFT_DECLARE_CLASS(ButtonResetGame)
public:
    static const char* const s_labelPresented;
    static const char* const s_labelDismissed;

    explicit ButtonResetGame(const std::string& name = s_defaultName);
    ~ButtonResetGame() override;

    // Folds out (0.1 s) and slides the game panel away; nothing when out or folding out.
    virtual void present();
    // Folds in (0.15 s) and brings the game panel back; nothing when in or folding in.
    virtual void dismiss();
    virtual void onTappedFirst(Weft::SimpleButton::EventTapped& event);
    virtual void onTouchBeginAnywhere(Weft::EventTouch& event);
    virtual void onTouchEndAnywhereButtonReset(Weft::EventTouch& event);
    virtual void onTappedSecond(Weft::SimpleButton::EventTapped& event);

    // The fold-out tween has ended.
    bool isPresented() const;

    Weft::MovieClip::Ptr m_pOverallHost;
    Weft::MovieClip::Ptr m_pRotationHost;
    Weft::MovieClip::Ptr m_pFlashHost;
    Weft::Sprite::Ptr m_pFoldout;
    Weft::Callback<ButtonResetGame, Weft::SimpleButton::EventTapped>::Ptr m_pCallbackTappedFirst;
    Weft::Callback<ButtonResetGame, Weft::EventTouch>::Ptr m_pCallbackTouchBeginAnywhere;
    Weft::Callback<ButtonResetGame, Weft::EventTouch>::Ptr m_pCallbackTouchEndAnywhere;
    Weft::Callback<ButtonResetGame, Weft::SimpleButton::EventTapped>::Ptr m_pCallbackTappedSecond;

private:
    // At "presented" or on the way there: what present and dismiss decide on.
    bool isOutOrFoldingOut() const;
};

} // namespace Gravelkeep
