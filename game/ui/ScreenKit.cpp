/*
 * Small factories that give screens the same back button, keyframe shape and page-turn sound.
 * Nothing is kept between calls: the short form of createBackButton only looks up the tuned
 * position and leaves the building to the longer one.
 */
#include "game/ui/ScreenKit.h"

#include "engine/audio/AudioSystem.h"
#include "game/data/Tuning.h"

namespace Gravelkeep
{

Weft::SimpleButton* ScreenKit::createBackButton(const std::string& name)
{
    return createBackButton(name,
                            tuningVector2(Tuning::m_UI_POS_BACK_BUTTON, Weft::Vector2f(-411.0f, 276.0f)));
}

Weft::SimpleButton* ScreenKit::createBackButton(const std::string& name, const Weft::Vector2f& position)
{
    // A new button on every call, returned as a raw pointer, so the caller must put it in a smart
    // pointer or a parent to keep and later release it.
    Weft::SimpleButton* back = new Weft::SimpleButton(name);
    Weft::MovieClip::Keyframe out;
    out.setTextureByName("button_regionBack.png");
    Weft::MovieClip::Keyframe down;
    down.setTextureByName("button_regionBack_down.png");
    back->setOutKeyframe(out);
    back->setDownKeyframe(down);
    back->reset();
    back->m_position = position;
    return back;
}

Weft::MovieClip::Keyframe ScreenKit::single(const std::string& child, const Weft::Vector2f& position,
                                            float scale, float rotationDegrees, Weft::Color color)
{
    Weft::MovieClip::Keyframe keyframe;
    keyframe.setChildState(child,
                           layoutState(position, Weft::Vector2f(scale, scale), rotationDegrees, color));
    return keyframe;
}

void ScreenKit::playPageTurn()
{
    if (Weft::AudioSystem* audio = Weft::AudioSystem::getInstance())
        audio->playSound("pageTurn", false, 1.0f);
}

} // namespace Gravelkeep
