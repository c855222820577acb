/*
 * Keeps posted tasks in one first-in, first-out queue, each stamped with a rising sequence number.
 * A drain notes the next number at its start and stops at the first entry that has reached it, so
 * tasks posted meanwhile stay queued.
 */
#include "platform/MainQueue.h"

#include <cstdint>
#include <deque>
#include <utility>

namespace Weft
{
namespace Platform
{

namespace
{
struct Entry
{
    uint64_t sequence;
    const void* owner;
    MainQueue::Task task;
};

std::deque<Entry>& entries()
{
    static std::deque<Entry> s_entries;
    return s_entries;
}

uint64_t s_nextSequence = 0;
} // namespace

void MainQueue::post(const void* owner, Task task)
{
    if (task)
        entries().push_back(Entry{s_nextSequence++, owner, std::move(task)});
}

void MainQueue::cancel(const void* owner)
{
    std::deque<Entry>& queue = entries();
    for (auto it = queue.begin(); it != queue.end();)
        it = it->owner == owner ? queue.erase(it) : it + 1;
}

size_t MainQueue::drain()
{
    // Tasks post and cancel while this runs: take one at a time from the front.
    const uint64_t end = s_nextSequence;
    size_t count = 0;
    std::deque<Entry>& queue = entries();
    while (!queue.empty() && queue.front().sequence < end)
    {
        // The task leaves the queue before it runs, since it may itself post or cancel and so
        // change the queue.
        Task task = std::move(queue.front().task);
        queue.pop_front();
        task();
        ++count;
    }
    return count;
}

size_t MainQueue::getPendingCount()
{
    return entries().size();
}

} // namespace Platform
} // namespace Weft
