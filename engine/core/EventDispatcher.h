#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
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

    protected:
        // Calls the handler as invoke does, leaving the target's lifetime to the caller.
        typedef void (*Call)(CallbackFunctionAbstract& self, Event& event);

        // Set by the class that binds the handler; without them a dispatch calls invoke.
        Call m_pCall = nullptr;
        Object* m_pCallTarget = nullptr;

    private:
        friend class EventDispatcher;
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
            if (m_pTarget && m_method)
            {
                m_pCall = &CallbackFunction::call;
                m_pCallTarget = m_pTarget;
            }
        }

        void invoke(Event& event) override
        {
            if (!m_pTarget || !m_method)
                return;
            // Keep the handler's object alive while it runs: handlers may drop its last reference.
            const SmartPtr<C> keepAlive(m_pTarget->getReferenceCount() > 0 ? m_pTarget : nullptr);
            call(*this, event);
        }

        void setRetainTarget(bool retain) override { m_pRetainedTarget = retain ? m_pTarget : nullptr; }

    private:
        static void call(CallbackFunctionAbstract& self, Event& event)
        {
            CallbackFunction& bound = static_cast<CallbackFunction&>(self);
            E* typed;
            // The event's own class is the common case and needs no search of the hierarchy.
            if (std::is_same<E, Event>::value || typeid(event) == typeid(E))
                typed = static_cast<E*>(&event);
            else if (!(typed = dynamic_cast<E*>(&event)))
                return;
            (bound.m_pTarget->*bound.m_method)(*typed);
        }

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

    size_t getListenerCount() const { return m_pLists ? m_pLists->weak.size() + m_pLists->retained.size() : 0; }

private:
    struct WeakEntry
    {
        std::string type;
        uint64_t key; // of the type text, compared first
        Weft::WeakPtr<CallbackFunctionAbstract> callback;
    };
    struct RetainedEntry
    {
        std::string type;
        uint64_t key; // of the type text, compared first
        SmartPtr<CallbackFunctionAbstract> callback;
    };
    // One version of both listener lists, shared by the dispatcher and every dispatch that
    // started while it was current. A dispatch calls the listeners of the version it started
    // with; a change while a dispatch holds the version is made to a copy, which becomes the
    // dispatcher's own. So a dispatch never pays for a copy unless a handler changes the lists.
    struct ListenerLists
    {
        uint32_t holders = 1;
        std::vector<WeakEntry> weak;
        std::vector<RetainedEntry> retained;
    };

    // Keeps the object of a handler alive while it runs, and across the handlers after it that
    // belong to the same object: retained once for a run of them, and let go after a call that
    // left it with no other holder, as a reference of the call's own would have been.
    class HeldTarget
    {
    public:
        HeldTarget() = default;
        HeldTarget(const HeldTarget&) = delete;
        HeldTarget& operator=(const HeldTarget&) = delete;
        ~HeldTarget() { let(); }

        void hold(Object* target)
        {
            if (target == m_pTarget)
                return;
            let();
            if (target->getReferenceCount() > 0)
            {
                target->retain();
                m_pTarget = target;
            }
        }
        void letIfOnlyHolder()
        {
            if (m_pTarget && m_pTarget->getReferenceCount() == 1)
                let();
        }
        void let()
        {
            Object* const target = m_pTarget;
            m_pTarget = nullptr;
            if (target)
                target->release();
        }

    private:
        Object* m_pTarget = nullptr;
    };

    // One handler call of a dispatch.
    static void call(CallbackFunctionAbstract& callback, Event& event, HeldTarget& held);

    // The current version, made when there is none and copied first when a dispatch holds it.
    ListenerLists& writableLists();
    static void releaseLists(ListenerLists* lists);
    // A retained listener removed while a dispatch runs may still be called by it: its target
    // is let go only when the outermost dispatch ends (unless it is retained here again by then).
    void stopRetaining(const SmartPtr<CallbackFunctionAbstract>& callback);
    void stopRetainingAfterDispatch();

    // Null until the first listener is added.
    ListenerLists* m_pLists = nullptr;
    uint32_t m_dispatchDepth = 0;
    std::vector<SmartPtr<CallbackFunctionAbstract>> m_stopRetainingAfterDispatch;
};

// Shorthand for a handler's callback object.
template <class C, class E = Event>
using Callback = EventDispatcher::CallbackFunction<C, E>;

} // namespace Weft
