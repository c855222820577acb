#pragma once

namespace Weft
{

class EventTouch;

// The four touch operations; a cancelled touch usually takes the touch-end path.
class TouchListener
{
public:
    virtual ~TouchListener() = default;
    virtual void onTouchBegin(EventTouch& e) = 0;
    virtual void onTouchMove(EventTouch& e) = 0;
    virtual void onTouchEnd(EventTouch& e) = 0;
    virtual void onTouchCancelled(EventTouch& e) = 0;
};

} // namespace Weft
