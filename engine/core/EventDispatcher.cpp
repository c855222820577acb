#include "engine/core/EventDispatcher.h"

#include "engine/core/Property.h"

#include <algorithm>

namespace Weft
{

const std::string Event::Tapped = "Tapped";
const std::string Event::Scheduled = "Scheduled";
const std::string Event::TweenFinished = "TweenFinished";
const std::string Event::TouchBegin = "TouchBegin";
const std::string Event::TouchMove = "TouchMove";
const std::string Event::TouchEnd = "TouchEnd";
const std::string Event::TouchCancelled = "TouchCancelled";

WEFT_CLASS(EventDispatcher, Object)
void EventDispatcher::bindClass(ClassInfo&)
{
}

WEFT_CLASS_DESCRIPTOR_NAMED(EventDispatcher::CallbackFunctionAbstract, "CallbackFunctionAbstract", Object)
static const ClassInfo* const s_callbackClassInfo = EventDispatcher::CallbackFunctionAbstract::getClassInfoStatic();
void EventDispatcher::CallbackFunctionAbstract::bindClass(ClassInfo&)
{
}

EventDispatcher::CallbackFunctionAbstract::CallbackFunctionAbstract(const std::string& name) : Object(name, false)
{
}

EventDispatcher::CallbackFunctionAbstract::~CallbackFunctionAbstract() = default;

EventDispatcher::EventDispatcher(const std::string& name) : Object(name, true)
{
}

EventDispatcher::~EventDispatcher()
{
    clearRetainedListeners();
    clearWeakListeners();
}

void EventDispatcher::addEventListener(const std::string& type, CallbackFunctionAbstract* callback, bool retain)
{
    if (!callback)
        return;
    if (retain)
    {
        callback->setRetainTarget(true);
        m_retainedListeners.push_back(RetainedEntry{type, callback});
    }
    else
    {
        m_weakListeners.push_back(WeakEntry{type, callback});
    }
}

void EventDispatcher::removeEventListener(const std::string& type, CallbackFunctionAbstract* callback)
{
    for (auto it = m_weakListeners.begin(); it != m_weakListeners.end(); ++it)
    {
        if (it->type == type && it->callback.get() == callback)
        {
            m_weakListeners.erase(it);
            return;
        }
    }
    for (auto it = m_retainedListeners.begin(); it != m_retainedListeners.end(); ++it)
    {
        if (it->type == type && it->callback.get() == callback)
        {
            // Keep the callback alive until its entry is gone.
            SmartPtr<CallbackFunctionAbstract> held = it->callback;
            held->setRetainTarget(false);
            m_retainedListeners.erase(it);
            return;
        }
    }
}

bool EventDispatcher::hasEventListener(const std::string& type, CallbackFunctionAbstract* callback) const
{
    for (const WeakEntry& entry : m_weakListeners)
        if (entry.type == type && entry.callback.get() == callback)
            return true;
    for (const RetainedEntry& entry : m_retainedListeners)
        if (entry.type == type && entry.callback.get() == callback)
            return true;
    return false;
}

void EventDispatcher::removeEventListeners(const std::string& type)
{
    m_weakListeners.erase(std::remove_if(m_weakListeners.begin(), m_weakListeners.end(),
                                         [&](const WeakEntry& entry) { return entry.type == type; }),
                          m_weakListeners.end());
    // Take the matching entries out first: releasing a callback may run arbitrary destructors.
    std::vector<RetainedEntry> removed;
    std::vector<RetainedEntry> kept;
    for (RetainedEntry& entry : m_retainedListeners)
        (entry.type == type ? removed : kept).push_back(std::move(entry));
    m_retainedListeners.swap(kept);
    for (RetainedEntry& entry : removed)
        entry.callback->setRetainTarget(false);
}

void EventDispatcher::purgeDeadListeners()
{
    m_weakListeners.erase(std::remove_if(m_weakListeners.begin(), m_weakListeners.end(),
                                         [](const WeakEntry& entry) { return !entry.callback; }),
                          m_weakListeners.end());
}

void EventDispatcher::dispatchEvent(Event& event)
{
    purgeDeadListeners();
    if (m_weakListeners.empty() && m_retainedListeners.empty())
        return;

    // A handler may drop the last reference to this dispatcher: hold it (when anything holds it at all).
    SmartPtr<EventDispatcher> keepSelf;
    if (getReferenceCount() > 0)
        keepSelf = this;

    // Copies: handlers add and remove listeners while this dispatch runs.
    const std::vector<WeakEntry> weakCopy = m_weakListeners;
    const std::vector<RetainedEntry> retainedCopy = m_retainedListeners;

    for (const WeakEntry& entry : weakCopy)
    {
        CallbackFunctionAbstract* callback = entry.callback.get();
        if (!callback || entry.type != event.m_type)
            continue;
        SmartPtr<CallbackFunctionAbstract> keepCallback;
        if (callback->getReferenceCount() > 0)
            keepCallback = callback;
        callback->invoke(event);
    }
    for (const RetainedEntry& entry : retainedCopy)
        if (entry.type == event.m_type)
            entry.callback->invoke(event);
}

void EventDispatcher::clearRetainedListeners()
{
    std::vector<RetainedEntry> released;
    released.swap(m_retainedListeners);
}

void EventDispatcher::clearWeakListeners()
{
    std::vector<WeakEntry> unlinked;
    unlinked.swap(m_weakListeners);
}

} // namespace Weft
