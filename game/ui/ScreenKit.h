#pragma once
// The pieces every front-end screen is made of: the back button, one-child keyframes for the
// hosts' minimized and restored states, and the page-turn sound.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/display/MovieClip.h"
#include "engine/display/SimpleButton.h"
#include "game/ui/LayoutState.h"

#include <string>

namespace Gravelkeep
{

class ScreenKit
{
public:
    // "back": rests on "button_regionBack.png", pressed "button_regionBack_down.png", at
    // m_UI_POS_BACK_BUTTON unless another position is given.
    static Weft::SimpleButton* createBackButton(const std::string& name = "back");
    static Weft::SimpleButton* createBackButton(const std::string& name, const Weft::Vector2f& position);
    // A keyframe holding one child's state: position, the same scale on both axes, rotation in
    // degrees, colour.
    static Weft::MovieClip::Keyframe single(const std::string& child, const Weft::Vector2f& position,
                                            float scale, float rotationDegrees, Weft::Color color);
    // "pageTurn", once, at full volume; nothing without an audio system.
    static void playPageTurn();
};

} // namespace Gravelkeep
