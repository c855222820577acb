#pragma once
// What the reward letters share: the letter text and the continue button on the front end's
// reward container, and the front end that a dismissal drives.
#include "engine/core/EventDispatcher.h"
#include "engine/core/Vector2.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"

#include <string>

namespace Gravelkeep
{

class FrontEnd;

class RewardLetter
{
public:
    // "letterText": the calligraphic face at m_UI_GO_FORTH_TEXT_SIZE, black, left-aligned, turned
    // by -1 degree.
    static void addText(Weft::Sprite* container, const std::string& text, const Weft::Vector2f& position);
    // "continueButton" on "button_goForth.png". The button retains the callback, and through it
    // the callback's accomplishment, until the listener is removed or the button dies.
    static void addContinueButton(Weft::Sprite* container,
                                  Weft::EventDispatcher::CallbackFunctionAbstract* callback);
    // The same for a letter's accomplishment: its callback "onContinentRewardScreenDismissed"
    // (made again when an earlier button took it) goes to the button, and only a weak link stays
    // behind for taking the listener off again. The chain button -> callback -> accomplishment
    // thus holds no cycle: the accomplishment dies with the button or after its dismissal.
    template <class A>
    static void
    addContinueButton(Weft::Sprite* container, A* accomplishment,
                      typename Weft::Callback<A, Weft::SimpleButton::EventTapped>::Ptr& owned,
                      typename Weft::Callback<A, Weft::SimpleButton::EventTapped>::WeakPtr& attached)
    {
        if (!owned)
            owned = new Weft::Callback<A, Weft::SimpleButton::EventTapped>(
                "onContinentRewardScreenDismissed", accomplishment, &A::onContinentRewardScreenDismissed);
        attached = owned;
        addContinueButton(container, owned.get());
        owned = nullptr;
    }
    // Takes the callback off the reward container's "continueButton", when both are there.
    static void removeContinueListener(FrontEnd* frontEnd,
                                       Weft::EventDispatcher::CallbackFunctionAbstract* callback);
    // The game stage's front end; null without a stage.
    static FrontEnd* stageFrontEnd();
};

} // namespace Gravelkeep
