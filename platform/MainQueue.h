#pragma once
// Work handed to the main loop: it runs at the loop's next turn, never inside the call that
// posts it. Main thread only.
#include <cstddef>
#include <functional>

namespace Weft
{
namespace Platform
{

class MainQueue
{
public:
    using Task = std::function<void()>;

    // owner identifies the poster, so that it can cancel what it posted when it goes away.
    static void post(const void* owner, Task task);
    // Drops every task of owner that has not run yet, also during a drain.
    static void cancel(const void* owner);
    // Runs, in order, the tasks posted before this call; tasks they post wait for the next
    // drain. Returns how many ran.
    static size_t drain();
    static size_t getPendingCount();
};

} // namespace Platform
} // namespace Weft
