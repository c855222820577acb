#include "engine/core/EventDispatcher.h"
#include "support/RegistryFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Weft;

namespace
{

class Listener : public Object
{
public:
    explicit Listener(const std::string& name, std::vector<std::string>* log) : Object(name, true), m_log(log)
    {
        callback = new Callback<Listener>("onEvent", this, &Listener::onEvent);
    }
    void onEvent(Event& event)
    {
        m_log->push_back(getName() + ":" + event.m_type);
        if (action)
            action(event);
    }

    std::vector<std::string>* m_log;
    Callback<Listener>::Ptr callback;
    std::function<void(Event&)> action;
};

class TouchEvent : public Event
{
public:
    using Event::Event;
};

class TouchListener : public Object
{
public:
    TouchListener() : Object("touchy", true) {}
    void onTouch(TouchEvent&) { ++calls; }
    int calls = 0;
};

class DoubleTapEvent : public TouchEvent
{
public:
    using TouchEvent::TouchEvent;
};

// One object with two handlers, each callback owned by the object.
class TwoHandlers : public Object
{
public:
    explicit TwoHandlers(std::vector<std::string>* log) : Object("two", true), m_log(log)
    {
        first = new Callback<TwoHandlers>("onFirst", this, &TwoHandlers::onFirst);
        second = new Callback<TwoHandlers>("onSecond", this, &TwoHandlers::onSecond);
    }
    ~TwoHandlers() override { m_log->push_back("two ended"); }
    void onFirst(Event&)
    {
        m_log->push_back("first");
        if (action)
            action();
    }
    void onSecond(Event&) { m_log->push_back("second"); }

    std::vector<std::string>* m_log;
    Callback<TwoHandlers>::Ptr first;
    Callback<TwoHandlers>::Ptr second;
    std::function<void()> action;
};

class Events : public WeftTest::RegistryTest
{
protected:
    Listener* make(const std::string& name)
    {
        Listener* l = new Listener(name, &log);
        listeners.push_back(l);
        return l;
    }
    void dispatch(const std::string& type)
    {
        Event event(type, dispatcher.get(), dispatcher.get());
        dispatcher->dispatchEvent(event);
    }
    void TearDown() override
    {
        // A retained callback and its listener hold each other: removing the listener breaks the cycle.
        if (dispatcher)
            for (const char* type : {"Tapped", "X", "Y"})
                dispatcher->removeEventListeners(type);
        dispatcher = nullptr;
        listeners.clear();
        RegistryTest::TearDown();
    }

    std::vector<std::string> log;
    EventDispatcher::Ptr dispatcher{new EventDispatcher("d")};
    std::vector<Object::Ptr> listeners;
};

TEST_F(Events, WeakListenersRunBeforeRetainedEachInOrderAdded)
{
    Listener* r1 = make("r1");
    Listener* w1 = make("w1");
    Listener* r2 = make("r2");
    Listener* w2 = make("w2");
    dispatcher->addEventListener("Tapped", r1->callback, true);
    dispatcher->addEventListener("Tapped", w1->callback);
    dispatcher->addEventListener("Tapped", r2->callback, true);
    dispatcher->addEventListener("Tapped", w2->callback);
    dispatcher->addEventListener("tapped", w2->callback);
    dispatch("Tapped");
    EXPECT_EQ((std::vector<std::string>{"w1:Tapped", "w2:Tapped", "r1:Tapped", "r2:Tapped"}), log);
}

TEST_F(Events, DuplicatesAreCalledTwiceAndRemovedOneAtATime)
{
    Listener* l = make("l");
    dispatcher->addEventListener("Tapped", l->callback);
    dispatcher->addEventListener("Tapped", l->callback);
    dispatch("Tapped");
    EXPECT_EQ(2u, log.size());
    dispatcher->removeEventListener("Tapped", l->callback);
    EXPECT_TRUE(dispatcher->hasEventListener("Tapped", l->callback));
    dispatcher->removeEventListener("Other", l->callback); // never added under that type: nothing changes
    dispatch("Tapped");
    EXPECT_EQ(3u, log.size());
}

TEST_F(Events, ListenerAddedDuringDispatchWaitsForTheNextOne)
{
    Listener* first = make("first");
    Listener* added = make("added");
    first->action = [&](Event&) { dispatcher->addEventListener("Tapped", added->callback); };
    dispatcher->addEventListener("Tapped", first->callback);
    dispatch("Tapped");
    EXPECT_EQ((std::vector<std::string>{"first:Tapped"}), log);
    first->action = nullptr;
    dispatch("Tapped");
    EXPECT_EQ(3u, log.size());
}

TEST_F(Events, RemovedDuringDispatchStillRunsThenIsGone)
{
    Listener* first = make("first");
    Listener* second = make("second");
    first->action = [&](Event&) { dispatcher->removeEventListener("Tapped", second->callback); };
    dispatcher->addEventListener("Tapped", first->callback);
    dispatcher->addEventListener("Tapped", second->callback);
    dispatch("Tapped");
    EXPECT_EQ((std::vector<std::string>{"first:Tapped", "second:Tapped"}), log);
    dispatch("Tapped");
    EXPECT_EQ(3u, log.size());
}

TEST_F(Events, DeadWeakCallbackIsPurgedAndSkipped)
{
    Listener* l = make("l");
    dispatcher->addEventListener("Tapped", l->callback);
    l->callback = nullptr;
    dispatch("Tapped");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(0u, dispatcher->getListenerCount());
}

TEST_F(Events, RemoveAllOfOneTypeKeepsOthersInOrder)
{
    Listener* a = make("a");
    Listener* b = make("b");
    dispatcher->addEventListener("X", a->callback);
    dispatcher->addEventListener("Y", a->callback, true);
    dispatcher->addEventListener("X", b->callback, true);
    dispatcher->addEventListener("Y", b->callback);
    dispatcher->removeEventListeners("X");
    dispatch("Y");
    EXPECT_EQ((std::vector<std::string>{"b:Y", "a:Y"}), log);
}

TEST_F(Events, RetainedListenerKeepsTargetAliveUntilRemoved)
{
    std::vector<std::string> own;
    Listener* l = new Listener("kept", &own);
    Object::WeakPtr watch(l);
    Callback<Listener>::Ptr callback = l->callback;
    dispatcher->addEventListener("Tapped", callback, true);
    callback = nullptr;
    EXPECT_TRUE(watch); // held through the callback
    Event tapped("Tapped");
    dispatcher->dispatchEvent(tapped);
    EXPECT_EQ(1u, own.size());
    // The listener owns its callback and the retained callback holds the listener: removing releases both.
    dispatcher->removeEventListener("Tapped", static_cast<Listener*>(watch.get())->callback);
    EXPECT_FALSE(watch);
}

TEST_F(Events, HandlerDroppingEverythingDuringDispatchIsSafe)
{
    Listener* l = make("l");
    l->action = [&](Event&) {
        listeners.clear();   // the handler's own object goes
        dispatcher = nullptr; // and the last reference to the dispatcher
    };
    Listener* after = make("after");
    dispatcher->addEventListener("Tapped", l->callback);
    dispatcher->addEventListener("Tapped", after->callback);
    EventDispatcher* raw = dispatcher.get();
    Event tapped("Tapped", raw, raw);
    raw->dispatchEvent(tapped);
    EXPECT_EQ((std::vector<std::string>{"l:Tapped"}), log); // "after" died before its turn
}

TEST_F(Events, ListenerOfAnotherEventClassIsNotCalledAndNullIsIgnored)
{
    SmartPtr<TouchListener> t(new TouchListener());
    Callback<TouchListener, TouchEvent>::Ptr callback(
        new Callback<TouchListener, TouchEvent>("onTouch", t.get(), &TouchListener::onTouch));
    dispatcher->addEventListener("TouchBegin", callback);
    dispatcher->addEventListener("TouchBegin", nullptr);
    dispatch("TouchBegin"); // a plain Event
    EXPECT_EQ(0, t->calls);
    TouchEvent touch("TouchBegin");
    dispatcher->dispatchEvent(touch);
    EXPECT_EQ(1, t->calls);
    EXPECT_STREQ("CallbackFunctionAbstract", callback->getClassName());
    EXPECT_FALSE(callback->isRegistered());
}

// A dispatch started from a handler calls the lists as they are then; the dispatch around it
// keeps calling the lists it started with.
TEST_F(Events, NestedDispatchSeesTheChangesTheOuterOneDoesNot)
{
    Listener* first = make("first");
    Listener* second = make("second");
    Listener* added = make("added");
    bool nested = false;
    first->action = [&](Event&) {
        if (nested)
            return;
        nested = true;
        dispatcher->addEventListener("Tapped", added->callback);
        dispatcher->removeEventListener("Tapped", second->callback);
        dispatch("Tapped");
    };
    dispatcher->addEventListener("Tapped", first->callback);
    dispatcher->addEventListener("Tapped", second->callback);
    dispatch("Tapped");
    EXPECT_EQ((std::vector<std::string>{"first:Tapped", "first:Tapped", "added:Tapped", "second:Tapped"}), log);
    log.clear();
    dispatch("Tapped");
    EXPECT_EQ((std::vector<std::string>{"first:Tapped", "added:Tapped"}), log);
}

// A retained callback that only the dispatcher held, removed by an earlier handler, is still
// called in that dispatch and released when it ends.
TEST_F(Events, RemovedRetainedListenerIsHeldUntilTheDispatchEnds)
{
    std::vector<std::string> own;
    Listener* kept = new Listener("kept", &own);
    Object::WeakPtr watch(kept);
    Callback<Listener>::Ptr retained = kept->callback;
    dispatcher->addEventListener("Tapped", retained, true);
    retained = nullptr;
    Listener* remover = make("remover");
    remover->action = [&](Event&) {
        dispatcher->removeEventListener("Tapped", static_cast<Listener*>(watch.get())->callback);
        EXPECT_TRUE(watch);
    };
    dispatcher->addEventListener("Tapped", remover->callback);
    dispatch("Tapped");
    EXPECT_EQ(1u, own.size());
    EXPECT_FALSE(watch);
    EXPECT_EQ(1u, dispatcher->getListenerCount());
}

// Every handler of a long list removes the listener after it and adds a new one: this dispatch
// calls exactly the listeners it started with, the next one the list as it was left.
TEST_F(Events, ALongListChangedByEveryHandlerKeepsItsSnapshot)
{
    std::vector<Listener*> all;
    for (int i = 0; i < 20; ++i)
        all.push_back(make("l" + std::to_string(i)));
    std::vector<Listener*> extra;
    for (int i = 0; i < 20; ++i)
    {
        extra.push_back(make("x" + std::to_string(i)));
        all[size_t(i)]->action = [this, &all, &extra, i](Event&) {
            if (i + 1 < 20)
                dispatcher->removeEventListener("Tapped", all[size_t(i) + 1]->callback);
            dispatcher->addEventListener("Tapped", extra[size_t(i)]->callback, i % 2 == 0);
        };
    }
    for (size_t i = 0; i < all.size(); ++i)
        dispatcher->addEventListener("Tapped", all[i]->callback, i >= 10);
    dispatch("Tapped");
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i)
        expected.push_back("l" + std::to_string(i) + ":Tapped");
    EXPECT_EQ(expected, log);

    for (Listener* l : all)
        l->action = nullptr;
    log.clear();
    dispatch("Tapped");
    // Left: l0 (weak), then the weak extras in the order added, then the retained ones.
    expected = {"l0:Tapped"};
    for (int i = 1; i < 20; i += 2)
        expected.push_back("x" + std::to_string(i) + ":Tapped");
    for (int i = 0; i < 20; i += 2)
        expected.push_back("x" + std::to_string(i) + ":Tapped");
    EXPECT_EQ(expected, log);
    for (const char* type : {"Tapped"})
        dispatcher->removeEventListeners(type);
}

// Listeners are matched on the whole type text, byte for byte: texts of every length, texts
// that share their first and last eight bytes, and texts differing only in case.
TEST_F(Events, ListenersAreMatchedOnTheWholeTypeText)
{
    const struct
    {
        const char* listened;
        const char* dispatched;
        bool called;
    } cases[] = {
        {"", "", true},
        {"", "a", false},
        {"a", "a", true},
        {"a", "b", false},
        {"ab", "ba", false},
        {"abc", "abd", false},
        {"abc", "abc", true},
        {"Tapped", "Tapped", true},
        {"Tapped", "tapped", false},
        {"Tapped", "Tappe", false},
        {"Tappedx", "Tappedy", false},
        {"TouchEnd", "TouchEnd", true},
        {"TouchEnd", "TouchEne", false},
        {"TouchBegin", "TouchBeg", false},
        {"TouchBegin:A:TouchEnd", "TouchBegin:B:TouchEnd", false},
        {"TouchBegin:A:TouchEnd", "TouchBegin:A:TouchEnd", true},
        {"TouchBeginTouchEnd", "TouchBeginXTouchEnd", false},
        {"a type text longer than thirty-two bytes, one", "a type text longer than thirty-two bytes, one", true},
        {"a type text longer than thirty-two bytes, one", "a type text longer than thirty-two bytes, owe", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.listened) + " / " + c.dispatched);
        Listener* l = make("l");
        dispatcher->addEventListener(c.listened, l->callback);
        dispatcher->addEventListener(c.listened, l->callback, true);
        log.clear();
        dispatch(c.dispatched);
        EXPECT_EQ(c.called ? 2u : 0u, log.size());
        dispatcher->removeEventListeners(c.listened);
    }
}

// A handler that drops the last reference to its own object ends the object when it returns:
// the object's next handler is not called, and the next object's handler sees it gone.
TEST_F(Events, ObjectDroppedByItsHandlerEndsBeforeTheNextHandler)
{
    for (const bool retained : {false, true})
    {
        SCOPED_TRACE(retained ? "retained" : "weak");
        log.clear();
        TwoHandlers* two = new TwoHandlers(&log);
        Object::Ptr own(two);
        Object::WeakPtr watch(two);
        two->action = [&] { own = nullptr; };
        Listener* after = make("after");
        after->action = [&](Event&) { EXPECT_FALSE(watch); };
        dispatcher->addEventListener("Tapped", two->first);
        dispatcher->addEventListener("Tapped", two->second);
        dispatcher->addEventListener("Tapped", after->callback, retained);
        dispatch("Tapped");
        EXPECT_EQ((std::vector<std::string>{"first", "two ended", "after:Tapped"}), log);
        EXPECT_FALSE(watch);
        dispatcher->removeEventListeners("Tapped");
    }
}

// Handlers of one object in a row, then another object's, then the first object's again: each
// object lives through its handlers, whoever drops it, and ends once the last holder lets go.
TEST_F(Events, ObjectsOfHandlersInARowLiveThroughTheirCalls)
{
    TwoHandlers* two = new TwoHandlers(&log);
    Object::Ptr own(two);
    Object::WeakPtr watch(two);
    Listener* other = make("other");
    Object::WeakPtr watchOther(other);
    other->action = [&](Event&) {
        own = nullptr; // only this dispatch holds the first object now
        listeners.clear(); // and the handler's own object goes
        EXPECT_TRUE(watch);
    };
    two->action = [&] { EXPECT_FALSE(watchOther); };
    dispatcher->addEventListener("Tapped", two->second);
    dispatcher->addEventListener("Tapped", other->callback);
    dispatcher->addEventListener("Tapped", two->first, true);
    dispatch("Tapped");
    EXPECT_EQ((std::vector<std::string>{"second", "other:Tapped", "first"}), log);
    EXPECT_TRUE(watch); // the retained callback holds it
    dispatcher->removeEventListeners("Tapped");
    EXPECT_FALSE(watch);
}

TEST_F(Events, ListenerOfAnEventClassGetsEventsDerivedFromIt)
{
    SmartPtr<TouchListener> t(new TouchListener());
    Callback<TouchListener, TouchEvent>::Ptr callback(
        new Callback<TouchListener, TouchEvent>("onTouch", t.get(), &TouchListener::onTouch));
    dispatcher->addEventListener("TouchEnd", callback);
    DoubleTapEvent doubleTap("TouchEnd");
    dispatcher->dispatchEvent(doubleTap);
    callback->invoke(doubleTap);
    Event plain("TouchEnd");
    callback->invoke(plain);
    EXPECT_EQ(2, t->calls);
}

} // namespace
