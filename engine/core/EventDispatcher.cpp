#include "engine/core/EventDispatcher.h"

#include "engine/core/Property.h"
#include "engine/core/SameText.h"

#include <algorithm>
#include <cstring>

namespace Weft
{

namespace
{

// Texts of up to 7 bytes are held exactly in their key (bytes and length); a longer text's key
// mixes its length and its first and last 8 bytes, with the top bit set so that it is never a
// short text's key, and an equal key is confirmed on the text.
inline uint64_t typeKey(const std::string& type)
{
    const size_t n = type.size();
    const unsigned char* const text = reinterpret_cast<const unsigned char*>(type.data());
    // Byte by byte, which compilers turn into one load.
    const auto load32 = [](const unsigned char* at) {
        return uint64_t(at[0]) | (uint64_t(at[1]) << 8) | (uint64_t(at[2]) << 16) | (uint64_t(at[3]) << 24);
    };
    if (n >= 8)
    {
        uint64_t first;
        uint64_t last;
        std::memcpy(&first, text, 8);
        std::memcpy(&last, text + n - 8, 8);
        return (first ^ (last * 0x9e3779b97f4a7c15ull) ^ (uint64_t(n) * 0xff51afd7ed558ccdull)) | (uint64_t(1) << 63);
    }
    // Byte i of the text in byte i of the key: the two overlapping words agree where they overlap.
    uint64_t bytes = 0;
    if (n >= 4)
        bytes = load32(text) | (load32(text + n - 4) << (8 * (n - 4)));
    else if (n > 0)
        bytes = uint64_t(text[0]) | (uint64_t(text[n / 2]) << (8 * (n / 2))) | (uint64_t(text[n - 1]) << (8 * (n - 1)));
    return bytes | (uint64_t(n) << 56);
}

inline bool isExactKey(uint64_t key)
{
    return (key >> 63) == 0;
}

} // namespace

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
    stopRetainingAfterDispatch();
    clearRetainedListeners();
    clearWeakListeners();
    ListenerLists* lists = m_pLists;
    m_pLists = nullptr;
    releaseLists(lists);
}

EventDispatcher::ListenerLists& EventDispatcher::writableLists()
{
    if (!m_pLists)
    {
        m_pLists = new ListenerLists();
    }
    else if (m_pLists->holders > 1)
    {
        // A dispatch in progress keeps calling the version it holds.
        ListenerLists* copy = new ListenerLists();
        copy->weak = m_pLists->weak;
        copy->retained = m_pLists->retained;
        --m_pLists->holders;
        m_pLists = copy;
    }
    return *m_pLists;
}

void EventDispatcher::releaseLists(ListenerLists* lists)
{
    if (lists && --lists->holders == 0)
        delete lists;
}

void EventDispatcher::addEventListener(const std::string& type, CallbackFunctionAbstract* callback, bool retain)
{
    if (!callback)
        return;
    if (retain)
    {
        callback->setRetainTarget(true);
        writableLists().retained.push_back(RetainedEntry{type, typeKey(type), callback});
    }
    else
    {
        writableLists().weak.push_back(WeakEntry{type, typeKey(type), callback});
    }
}

void EventDispatcher::removeEventListener(const std::string& type, CallbackFunctionAbstract* callback)
{
    if (!m_pLists)
        return;
    const auto matches = [&](const auto& entry) { return entry.type == type && entry.callback.get() == callback; };
    const auto weak = std::find_if(m_pLists->weak.begin(), m_pLists->weak.end(), matches);
    if (weak != m_pLists->weak.end())
    {
        const size_t index = size_t(weak - m_pLists->weak.begin());
        std::vector<WeakEntry>& list = writableLists().weak;
        list.erase(list.begin() + std::ptrdiff_t(index));
        return;
    }
    const auto retained = std::find_if(m_pLists->retained.begin(), m_pLists->retained.end(), matches);
    if (retained != m_pLists->retained.end())
    {
        const size_t index = size_t(retained - m_pLists->retained.begin());
        std::vector<RetainedEntry>& list = writableLists().retained;
        // Keep the callback alive until its entry is gone.
        const SmartPtr<CallbackFunctionAbstract> held = list[index].callback;
        list.erase(list.begin() + std::ptrdiff_t(index));
        stopRetaining(held);
    }
}

bool EventDispatcher::hasEventListener(const std::string& type, CallbackFunctionAbstract* callback) const
{
    if (!m_pLists)
        return false;
    for (const WeakEntry& entry : m_pLists->weak)
        if (entry.type == type && entry.callback.get() == callback)
            return true;
    for (const RetainedEntry& entry : m_pLists->retained)
        if (entry.type == type && entry.callback.get() == callback)
            return true;
    return false;
}

void EventDispatcher::removeEventListeners(const std::string& type)
{
    if (!m_pLists)
        return;
    const auto ofType = [&](const auto& entry) { return entry.type == type; };
    if (std::any_of(m_pLists->weak.begin(), m_pLists->weak.end(), ofType))
    {
        std::vector<WeakEntry>& list = writableLists().weak;
        list.erase(std::remove_if(list.begin(), list.end(), ofType), list.end());
    }
    if (!std::any_of(m_pLists->retained.begin(), m_pLists->retained.end(), ofType))
        return;
    // Take the matching entries out first: releasing a callback may run arbitrary destructors.
    std::vector<RetainedEntry>& list = writableLists().retained;
    std::vector<RetainedEntry> removed;
    std::vector<RetainedEntry> kept;
    for (RetainedEntry& entry : list)
        (entry.type == type ? removed : kept).push_back(std::move(entry));
    list.swap(kept);
    for (RetainedEntry& entry : removed)
        stopRetaining(entry.callback);
}

void EventDispatcher::stopRetaining(const SmartPtr<CallbackFunctionAbstract>& callback)
{
    if (m_dispatchDepth > 0)
        m_stopRetainingAfterDispatch.push_back(callback);
    else
        callback->setRetainTarget(false);
}

void EventDispatcher::stopRetainingAfterDispatch()
{
    std::vector<SmartPtr<CallbackFunctionAbstract>> pending;
    pending.swap(m_stopRetainingAfterDispatch);
    for (const SmartPtr<CallbackFunctionAbstract>& callback : pending)
    {
        const bool retainedAgain =
            m_pLists && std::any_of(m_pLists->retained.begin(), m_pLists->retained.end(),
                                    [&](const RetainedEntry& entry) { return entry.callback == callback; });
        if (!retainedAgain)
            callback->setRetainTarget(false);
    }
}

void EventDispatcher::purgeDeadListeners()
{
    if (!m_pLists)
        return;
    // Most dispatches find nothing to purge: then nothing is copied or moved.
    const auto dead = std::find_if(m_pLists->weak.begin(), m_pLists->weak.end(),
                                   [](const WeakEntry& entry) { return !entry.callback; });
    if (dead == m_pLists->weak.end())
        return;
    std::vector<WeakEntry>& list = writableLists().weak;
    list.erase(std::remove_if(list.begin(), list.end(), [](const WeakEntry& entry) { return !entry.callback; }),
               list.end());
}

inline void EventDispatcher::call(CallbackFunctionAbstract& callback, Event& event, HeldTarget& held)
{
    if (!callback.m_pCall)
    {
        held.let();
        callback.invoke(event);
        return;
    }
    held.hold(callback.m_pCallTarget);
    callback.m_pCall(callback, event);
}

void EventDispatcher::dispatchEvent(Event& event)
{
    ListenerLists* const lists = m_pLists;
    if (!lists || (lists->weak.empty() && lists->retained.empty()))
        return;

    // A handler may drop the last reference to this dispatcher: hold it (when anything holds it at all).
    const SmartPtr<EventDispatcher> keepSelf(getReferenceCount() > 0 ? this : nullptr);

    // The lists as they stand now, whatever the handlers add or remove meanwhile: weak entries
    // whose callback dies during the dispatch read null and are skipped, removed retained
    // entries stay held by this version until it is released.
    ++lists->holders;
    ++m_dispatchDepth;
    struct Hold
    {
        EventDispatcher* dispatcher;
        ListenerLists* lists;
        // The object of the last handler called, kept alive across the calls that follow
        // while they are to the same object.
        HeldTarget target;
        bool sawDeadListener;
        ~Hold()
        {
            target.let();
            releaseLists(lists);
            if (--dispatcher->m_dispatchDepth != 0)
                return;
            if (!dispatcher->m_stopRetainingAfterDispatch.empty())
                dispatcher->stopRetainingAfterDispatch();
            // Purged once no dispatch holds the lists, so in place without a copy.
            if (sawDeadListener)
                dispatcher->purgeDeadListeners();
        }
    } hold{this, lists, HeldTarget(), false};

    const std::string& type = event.m_type;
    const uint64_t key = typeKey(type);
    const bool exact = isExactKey(key);
    for (const WeakEntry& entry : lists->weak)
    {
        CallbackFunctionAbstract* const callback = entry.callback.get();
        if (!callback)
        {
            hold.sawDeadListener = true;
            continue;
        }
        if (entry.key != key || !(exact || sameText(entry.type, type)))
            continue;
        {
            const SmartPtr<CallbackFunctionAbstract> keepCallback(callback->getReferenceCount() > 0 ? callback : nullptr);
            call(*callback, event, hold.target);
        }
        hold.target.letIfOnlyHolder();
    }
    // Held by this version of the lists for the whole dispatch.
    for (const RetainedEntry& entry : lists->retained)
    {
        if (entry.key != key || !(exact || sameText(entry.type, type)))
            continue;
        call(*entry.callback, event, hold.target);
        hold.target.letIfOnlyHolder();
    }
}

void EventDispatcher::clearRetainedListeners()
{
    if (!m_pLists || m_pLists->retained.empty())
        return;
    std::vector<RetainedEntry> released;
    released.swap(writableLists().retained);
}

void EventDispatcher::clearWeakListeners()
{
    if (!m_pLists || m_pLists->weak.empty())
        return;
    std::vector<WeakEntry> unlinked;
    unlinked.swap(writableLists().weak);
}

} // namespace Weft
