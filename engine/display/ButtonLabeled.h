#pragma once
// A button with one label child per state, shown only while that state's keyframe is applied.
#include "engine/display/SimpleButton.h"

#include <string>

namespace Weft
{

class ButtonLabeled : public SimpleButton
{
    WEFT_DECLARE_CLASS(ButtonLabeled)
public:
    explicit ButtonLabeled(const std::string& name = s_defaultName);

    virtual void setDisabledLabel(DisplayObject* label);
    virtual void setOutLabel(DisplayObject* label);
    virtual void setDownLabel(DisplayObject* label);
    virtual void setUpLabel(DisplayObject* label);
    // Adds the label as the last child and records its current state in the state's keyframe (a
    // state without keyframe gets one naming only the label). The label stays hidden until that
    // keyframe is next applied.
    virtual void setStateLabel(const std::string& state, DisplayObject* label);
};

} // namespace Weft
