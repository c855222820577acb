/*
 * Turns a label into a child of the button plus an entry in one state's keyframe; the four named
 * setters differ just in the state name they pass to setStateLabel.
 */
#include "engine/display/ButtonLabeled.h"

#include "engine/core/Property.h"

namespace Weft
{

WEFT_CLASS(ButtonLabeled, SimpleButton)
void ButtonLabeled::bindClass(ClassInfo&) {}

ButtonLabeled::ButtonLabeled(const std::string& name) : SimpleButton(name) {}

void ButtonLabeled::setDisabledLabel(DisplayObject* label)
{
    setStateLabel(s_labelDisabled, label);
}

void ButtonLabeled::setOutLabel(DisplayObject* label)
{
    setStateLabel(s_labelOut, label);
}

void ButtonLabeled::setDownLabel(DisplayObject* label)
{
    setStateLabel(s_labelDown, label);
}

void ButtonLabeled::setUpLabel(DisplayObject* label)
{
    setStateLabel(s_labelUp, label);
}

void ButtonLabeled::setStateLabel(const std::string& state, DisplayObject* label)
{
    if (!label)
        return;
    addChild(label);
    const Keyframe* existing = getKeyframe(state);
    // Edits a copy of the state's keyframe, so child states recorded there earlier are kept when
    // setKeyframe stores it under the same name.
    Keyframe keyframe = existing ? *existing : Keyframe();
    keyframe.setChildState(label->getName(), DisplayObjectState(*label));
    setKeyframe(state, keyframe);
    label->m_isKeyframeVisible = false;
}

} // namespace Weft
