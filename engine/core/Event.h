#pragma once
#include <cstdint>
#include <string>

namespace Weft
{

class EventDispatcher;

enum EventPhase : uint32_t
{
    EP_Capture = 0,
    EP_AtTarget = 1,
    EP_Bubble = 2,
};

// Built by the sender and kept for the duration of the dispatch. Polymorphic so that a listener
// bound to a derived event class is never handed an event of another class.
class Event
{
public:
    explicit Event(const std::string& type, EventDispatcher* target = nullptr, EventDispatcher* currentTarget = nullptr)
        : m_type(type), m_pTarget(target), m_pCurrentTarget(currentTarget)
    {
    }
    virtual ~Event() = default;

    uint32_t m_phase = EP_Capture;
    std::string m_type;
    EventDispatcher* m_pTarget = nullptr;
    EventDispatcher* m_pCurrentTarget = nullptr;

    // The engine's event type texts.
    static const std::string Tapped;
    static const std::string Scheduled;
    static const std::string TweenFinished;
    static const std::string TouchBegin;
    static const std::string TouchMove;
    static const std::string TouchEnd;
    static const std::string TouchCancelled;
};

} // namespace Weft
