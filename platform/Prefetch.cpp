/*
 * Runs queued tasks on a small pool that grows on demand. run queues a task under the mutex, may
 * add a thread and wakes one; each thread loops, waiting for work and running it unlocked.
 * Destruction drops tasks not yet started and joins the threads once their current task ends.
 */
#include "platform/Prefetch.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

namespace Weft
{
namespace Platform
{
namespace Background
{
namespace
{

// Decoding is the work: a few threads keep the renderer's own threads their cores.
const unsigned kMaxThreads = 4;

class Workers
{
public:
    ~Workers()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_isStopping = true;
            m_tasks.clear();
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    void run(std::function<void()> task)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
            const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
            // Leaves one core free but keeps at least one thread: 8 cores allow 4 threads, 2 cores
            // allow 1, and an unknown count of 0 also allows 1.
            const unsigned wanted = std::min(kMaxThreads, std::max(1u, cores - 1));
            // A thread is added only when queued tasks outnumber idle threads, as with two tasks
            // and one idle thread.
            if (m_threads.size() < wanted && m_tasks.size() > m_nIdle)
                m_threads.emplace_back([this] { loop(); });
        }
        m_wake.notify_one();
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;)
        {
            ++m_nIdle;
            m_wake.wait(lock, [this] { return m_isStopping || !m_tasks.empty(); });
            --m_nIdle;
            if (m_isStopping)
                return;
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            task();
            // Frees what the task captured before the mutex is taken again.
            task = nullptr;
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    unsigned m_nIdle = 0;
    bool m_isStopping = false;
};

Workers& workers()
{
    static Workers s_workers;
    return s_workers;
}

} // namespace

void run(std::function<void()> task)
{
    workers().run(std::move(task));
}

} // namespace Background
} // namespace Platform
} // namespace Weft
