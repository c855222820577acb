#pragma once
// One touch as the desktop shell hands it to the GL view, in the view's points (origin top left).
#include "engine/core/Vector2.h"

#include <cstdint>

namespace Weft
{

enum TouchPhase : int32_t
{
    TP_Began = 0,
    TP_Moved = 1,
    TP_Ended = 2,
    TP_Cancelled = 3,
};

struct PlatformTouch
{
    uint64_t id = 0; // the same for the whole life of the touch; never 0
    uint32_t tapCount = 1;
    Vector2f location; // points
    Vector2f previousLocation;
};

} // namespace Weft
