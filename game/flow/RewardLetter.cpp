/*
 * Builds the text and the continue button that a reward letter puts on a container, and takes the
 * button's tap listener off again. Adding and removing meet only through the child name
 * "continueButton": the button is created under it and later looked up by it, so no pointer to the
 * button is kept here and the name must stay the same in both places.
 */
#include "game/flow/RewardLetter.h"

#include "engine/display/SimpleButton.h"
#include "engine/display/TextField.h"
#include "game/data/Tuning.h"
#include "game/flow/FrontEnd.h"
#include "game/flow/StageGVK.h"

namespace Gravelkeep
{

void RewardLetter::addText(Weft::Sprite* container, const std::string& text, const Weft::Vector2f& position)
{
    Weft::TextField* letter = new Weft::TextField("letterText");
    letter->m_position = position;
    letter->setFont("Kuenst480BT@24.png");
    letter->m_fontSize = tuningFloat(Tuning::m_UI_GO_FORTH_TEXT_SIZE, 30.0f);
    letter->m_color = Weft::Color(0xFF000000u);
    letter->m_alignment = Weft::TextField::TA_Left;
    letter->m_text = text;
    letter->m_rotationDegrees = -1.0f;
    container->addChild(letter);
}

void RewardLetter::addContinueButton(Weft::Sprite* container,
                                     Weft::EventDispatcher::CallbackFunctionAbstract* callback)
{
    Weft::SimpleButton* button = new Weft::SimpleButton("continueButton");
    button->setTextureByName("button_goForth.png", false);
    const float scale = tuningFloat(Tuning::m_UI_GO_FORTH_BUTTON_SCALE, 0.87f);
    // One factor for both axes keeps the image's proportions.
    button->m_scale = Weft::Vector2f(scale, scale);
    button->m_position = tuningVector2(Tuning::m_UI_GO_FORTH_BUTTON_POS, Weft::Vector2f(222.0f, 127.0f));
    button->addEventListener(Weft::Event::Tapped, callback, true);
    container->addChild(button);
}

void RewardLetter::removeContinueListener(FrontEnd* frontEnd,
                                          Weft::EventDispatcher::CallbackFunctionAbstract* callback)
{
    Weft::Sprite* container = frontEnd ? frontEnd->getRewardContainer(false) : nullptr;
    if (!container || !callback)
        return;
    // The cast gives null for a missing child as well as for one of another type, so a call before
    // the button exists does nothing.
    if (Weft::SimpleButton* button =
            dynamic_cast<Weft::SimpleButton*>(container->getChildByName("continueButton")))
        button->removeEventListener(Weft::Event::Tapped, callback);
}

FrontEnd* RewardLetter::stageFrontEnd()
{
    // The pointer is borrowed; the stage keeps its own reference to the front end.
    if (StageGVK* stage = StageGVK::getInstance())
        return stage->m_pFrontEnd;
    return nullptr;
}

} // namespace Gravelkeep
