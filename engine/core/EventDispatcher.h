#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <type_traits>
#include <vector>

namespace Weft
{

// Listener lists keyed by event type text: weak listeners are called before retained ones,
// each in the order added.
class EventDispatcher : public Object
{
    WEFT_DECLARE_CLASS(EventDispatcher)
public:
    // Binds one member function of one object; created unregistered, named after the handler.
    class CallbackFunctionAbstract : public Object
    {
        WEFT_DECLARE_CLASS(CallbackFunctionAbstract)
    public:
        explicit CallbackFunctionAbstract(const std::string& name);
        ~CallbackFunctionAbstract() override;
        virtual void invoke(Event& event) = 0;
        virtual void setRetainTarget(bool retain) = 0;
    };

    template <class C, class E = Event>
    class CallbackFunction : public CallbackFunctionAbstract
    {
    public:
        typedef void (C::*Method)(E&);
        typedef SmartPtr<CallbackFunction> Ptr;

        CallbackFunction(const std::string& name, C* target, Method method)
            : CallbackFunctionAbstract(name), m_pTarget(target), m_method(method)
        {
        }

        void invoke(Event& event) override
        {
            E* typed = dynamic_cast<E*>(&event);
            if (!typed || !m_pTarget || !m_method)
                return;
            // Keep the handler's object alive while it runs: handlers may drop its last reference.
            SmartPtr<C> keepAlive;
            if (m_pTarget->getReferenceCount() > 0)
                keepAlive = m_pTarget;
            (m_pTarget->*m_method)(*typed);
        }

        void setRetainTarget(bool retain) override { m_pRetainedTarget = retain ? m_pTarget : nullptr; }

    private:
        C* m_pTarget;
        SmartPtr<C> m_pRetainedTarget;
        Method m_method;
    };

    explicit EventDispatcher(const std::string& name = s_defaultName);
    ~EventDispatcher() override;

    void addEventListener(const std::string& type, CallbackFunctionAbstract* callback, bool retain = false);
    void removeEventListener(const std::string& type, CallbackFunctionAbstract* callback);
    bool hasEventListener(const std::string& type, CallbackFunctionAbstract* callback) const;
    void removeEventListeners(const std::string& type);
    void dispatchEvent(Event& event);
    void purgeDeadListeners();
    void clearRetainedListeners();
    void clearWeakListeners();

    size_t getListenerCount() const { return m_weakListeners.size() + m_retainedListeners.size(); }

private:
    struct WeakEntry
    {
        std::string type;
        Weft::WeakPtr<CallbackFunctionAbstract> callback;
    };
    struct RetainedEntry
    {
        std::string type;
        SmartPtr<CallbackFunctionAbstract> callback;
    };

    std::vector<WeakEntry> m_weakListeners;
    std::vector<RetainedEntry> m_retainedListeners;
};

// Shorthand for a handler's callback object.
template <class C, class E = Event>
using Callback = EventDispatcher::CallbackFunction<C, E>;

} // namespace Weft
