#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstdint>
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
            const SmartPtr<C> keepAlive(m_pTarget->getReferenceCount() > 0 ? m_pTarget : nullptr);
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

    size_t getListenerCount() const { return m_pLists ? m_pLists->weak.size() + m_pLists->retained.size() : 0; }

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
