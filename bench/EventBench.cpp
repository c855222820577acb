// Dispatching one event to three listeners, beside a list of std::function doing the same calls.
#include "BenchTable.h"
#include "RegistryScope.h"

#include "engine/core/EventDispatcher.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace
{

using Weft::Event;
using Weft::EventDispatcher;

// Stands in as the target of each call in both benchmarks, the dispatcher's and the std::function
// list's, so the two do the same work per listener.
class Listener : public Weft::Object
{
public:
    Listener() : Object("listener", false) {}
    void onTapped(Event& event)
    {
        // The count gives the call an effect that can be checked afterwards, and DoNotOptimize
        // keeps the compiler from dropping the read of the target.
        ++m_calls;
        benchmark::DoNotOptimize(event.m_pTarget);
    }
    // Shared by the three callbacks, which point at one listener, so a single dispatch adds 3.
    uint64_t m_calls = 0;
};

typedef Weft::Callback<Listener> ListenerCallback;

void dispatchToThree(benchmark::State& state, bool retained)
{
    // Declared first and so destroyed last, after the smart pointers below have let go of their
    // objects.
    WeftBench::RegistryScope registry;
    const Weft::SmartPtr<Listener> listener = new Listener();
    const EventDispatcher::Ptr dispatcher = new EventDispatcher("dispatcher");
    // Keeps a pointer to each callback for the whole run, whichever way retained is set.
    std::vector<ListenerCallback::Ptr> callbacks;
    for (int i = 0; i < 3; ++i)
    {
        callbacks.push_back(new ListenerCallback("onTapped", listener.get(), &Listener::onTapped));
        dispatcher->addEventListener(Event::Tapped, callbacks.back(), retained);
    }
    // Listeners of other types on the same dispatcher, as on the stage.
    dispatcher->addEventListener(Event::TouchMove, callbacks[0], retained);
    // Built once and dispatched again in each iteration, so its construction stays out of the
    // timing.
    Event event(Event::Tapped, dispatcher, dispatcher);
    for (auto _ : state)
        dispatcher->dispatchEvent(event);
    // After 1000 iterations the count must be exactly 3000; a call through the TouchMove
    // registration would push it above that.
    if (listener->m_calls != 3 * uint64_t(state.iterations()))
        state.SkipWithError("listeners were not called three times per dispatch");
}

void BM_DispatchToThreeWeakListeners(benchmark::State& state)
{
    dispatchToThree(state, false);
}
BENCHMARK(BM_DispatchToThreeWeakListeners);

void BM_DispatchToThreeRetainedListeners(benchmark::State& state)
{
    dispatchToThree(state, true);
}
BENCHMARK(BM_DispatchToThreeRetainedListeners);

void BM_ReferenceFunctionList(benchmark::State& state)
{
    Listener listener;
    std::vector<std::function<void(Event&)>> list;
    for (int i = 0; i < 3; ++i)
        list.push_back([&listener](Event& e) { listener.onTapped(e); });
    Event event(Event::Tapped);
    for (auto _ : state)
    {
        for (const auto& function : list)
            function(event);
        // Makes the compiler treat the counter's memory as observed, so it can't fold the
        // iterations together.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferenceFunctionList);

// Runs during static initialisation. The benchmark names are plain strings and must be changed
// together with the functions above.
const bool s_rows = WeftBench::BenchTable::add({"dispatching one event to 3 weak listeners",
                                                "BM_DispatchToThreeWeakListeners", "BM_ReferenceFunctionList",
                                                WeftBench::BenchTable::M_TimePerIteration, 2.5,
                                                "at most 2.5 × a std::function list"}) &&
                    WeftBench::BenchTable::add({"dispatching one event to 3 retained listeners",
                                                "BM_DispatchToThreeRetainedListeners", "BM_ReferenceFunctionList",
                                                WeftBench::BenchTable::M_TimePerIteration, 2.5,
                                                "at most 2.5 × a std::function list"});

} // namespace
