#pragma once
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <string>

namespace Weft
{

// One touch ("TouchBegin", "TouchMove", "TouchEnd" or "TouchCancelled"). The positions are in
// frame-buffer pixels as the shell builds the event, in stage space after the stage, and in the
// receiving object's own space after each container level. The target is the object found under
// the finger, or null.
class EventTouch : public Event
{
public:
    EventTouch(const std::string& type, EventDispatcher* target, EventDispatcher* currentTarget,
               uint64_t touchId, uint32_t tapCount, const Vector2f& position,
               const Vector2f& previousPosition, uint32_t touchCount, uint32_t touchIndex);
    // Every field of e, the current target included, with another phase.
    EventTouch(const EventTouch& e, EventPhase phase);
    EventTouch(const EventTouch& e) = default;
    EventTouch& operator=(const EventTouch& e) = default;
    ~EventTouch() override;

    uint64_t m_touchId = 0; // the same for every event of one finger
    uint32_t m_tapCount = 0;
    Vector2f m_position;
    Vector2f m_previousPosition; // in the same space as m_position
    uint32_t m_touchCount = 0;   // touches the platform event carried
    uint32_t m_touchIndex = 0;   // this touch's index among them
};

} // namespace Weft
