// bake_world: every picture of the 'world' rows, then the contact sheet of all of them.
#include "world/WorldArt.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace Bake
{

// The returned job copies the name and the draw function, because it runs after this call has
// returned and on another thread. Canvas and Rng are built inside each run, so jobs share neither
// pixels nor random state.
ArtJob drawJob(const std::string& name, std::function<void(Canvas&, Rng&)> draw)
{
    return {name, [name, draw](const ArtSink& sink) {
                Canvas canvas = sink.canvasFor(name);
                Rng rng(name);
                draw(canvas, rng);
                return sink.write(name, canvas);
            }};
}

bool bakeGroup(const Context& context)
{
    std::vector<ArtJob> jobs;
    addBackgroundJobs(jobs); // the largest first, so the threads finish together
    addEffectJobs(jobs);
    addTutorialJobs(jobs);
    addTrebuchetJobs(jobs);
    addPieceJobs(jobs);
    addProjectileJobs(jobs);

    const ArtSink sink(context);
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    // hardware_concurrency() may return 0 when the count is unknown, and the max turns that into
    // one thread; 16 cores give 8.
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The atomic next++ hands each index to one thread only, and a failed job does not
            // stop the rest.
            for (size_t i = next++; i < jobs.size(); i = next++)
                if (!jobs[i].run(sink))
                {
                    std::fprintf(stderr, "world: job '%s' failed\n", jobs[i].name.c_str());
                    ok = false;
                }
        });
    // The threads use jobs, sink, next and ok by reference, so all must end before the checks
    // below read the results.
    for (std::thread& thread : pool)
        thread.join();

    // Every row must have been written by some job.
    std::vector<std::string> paths;
    for (const BundleFile& file : bundleGroup("world"))
    {
        const std::string path = context.bundlePath(file.name);
        if (!sink.wasWritten(file.name))
        {
            std::fprintf(stderr, "world: nothing wrote '%s'\n", file.name);
            ok = false;
        }
        paths.push_back(path);
    }
    if (!writeContactSheet(context.proofPath("contact_world.png"), paths))
    {
        std::fprintf(stderr, "world: could not write the contact sheet\n");
        ok = false;
    }
    return ok;
}

} // namespace Bake
