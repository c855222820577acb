#pragma once
// The tab on the left edge of the right-hand meta panel: a button whose arrows turn by half a
// turn between the panel's two states. It has no state keyframes, so pressing it keeps its look;
// its own texture is given by the panel that owns it.
#include "engine/display/SimpleButton.h"

#include <string>

namespace Gravelkeep
{

class ButtonHideShow : public Weft::SimpleButton
{
    WEFT_DECLARE_CLASS(ButtonHideShow)
public:
    explicit ButtonHideShow(const std::string& name = s_defaultName);
    ~ButtonHideShow() override;

    // Tweens the arrows to "restored" (turned by -180 degrees) or "minimized".
    void setRestored(bool restored, float seconds);
};

} // namespace Gravelkeep
