/*
 * Builds the event for one touch, either from its separate values or as a copy for another routing
 * phase.
 */
#include "engine/display/EventTouch.h"

namespace Weft
{

EventTouch::EventTouch(const std::string& type, EventDispatcher* target, EventDispatcher* currentTarget,
                       uint64_t touchId, uint32_t tapCount, const Vector2f& position,
                       const Vector2f& previousPosition, uint32_t touchCount, uint32_t touchIndex)
    : Event(type, target, currentTarget), m_touchId(touchId), m_tapCount(tapCount), m_position(position),
      m_previousPosition(previousPosition), m_touchCount(touchCount), m_touchIndex(touchIndex)
{
    // The phase belongs to the base class, so it is assigned here in the body, not in the
    // initializer list.
    m_phase = EP_Capture;
}

EventTouch::EventTouch(const EventTouch& e, EventPhase phase) : EventTouch(e)
{
    m_phase = phase;
}

EventTouch::~EventTouch() = default;

} // namespace Weft
