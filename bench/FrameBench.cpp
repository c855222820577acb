// One whole frame of play while the largest campaign castle collapses, through the OpenGL ES 2
// renderer into a tablet-sized frame buffer: the stage update (mode, clock, display list, and so
// the World's step, the pieces, stones and particles) and the display list's draw, as the game
// application runs it. The frame's CPU side is timed; glFinish runs outside the timing (and
// outside the CPU time counted per frame) so that no frame's rasterising spills into the next.
// Draw calls and texture binds are counted at the GL entry points, against the textured objects
// that were visible in the frame, the different images they show and the GL textures those are
// drawn from.
#include "BenchTable.h"
#include "CallCounter.h"
#include "CastleScene.h"
#include "RegistryScope.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

namespace
{

using WeftBench::CallCounter;
using WeftBench::CastleScene;

const int kFrames = 60;
// A tenth of the 30 frames-per-second frame, in milliseconds.
const double kFrameBudgetMs = 1000.0 / 30.0 / 10.0;
// Consecutive quads of one texture and state are drawn together.
const double kMaxDrawCalls = 40.0;

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_PlayFrameCollapse(benchmark::State& state)
{
    WeftBench::RegistryScope registry;
    CastleScene scene;
    std::string error;
    if (!scene.make(error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    uint64_t draws = 0;
    uint64_t binds = 0;
    double cpu = 0.0;
    CastleScene::Visible visible;
    for (auto _ : state)
    {
        const uint64_t drawsBefore = CallCounter::drawCalls();
        const uint64_t bindsBefore = CallCounter::textureBinds();
        const double cpuBefore = threadCpuSeconds();
        scene.frame();
        cpu += threadCpuSeconds() - cpuBefore;
        draws += CallCounter::drawCalls() - drawsBefore;
        binds += CallCounter::textureBinds() - bindsBefore;
        state.PauseTiming();
        CastleScene::finishGL();
        const CastleScene::Visible shown = scene.countVisibleTextured();
        visible.objects += shown.objects;
        visible.quads += shown.quads;
        visible.images += shown.images;
        visible.textures += shown.textures;
        state.ResumeTiming();
    }
    const double frames = double(state.iterations());
    state.counters["cpu_ms_per_frame"] = cpu * 1e3 / frames;
    state.counters["draw_calls"] = double(draws) / frames;
    state.counters["texture_binds"] = double(binds) / frames;
    state.counters["textured_objects"] = double(visible.objects) / frames;
    state.counters["textured_quads"] = double(visible.quads) / frames;
    state.counters["images"] = double(visible.images) / frames;
    state.counters["gl_textures"] = double(visible.textures) / frames;
    state.counters["draws_per_object"] = visible.objects > 0 ? double(draws) / double(visible.objects) : 0.0;
    state.counters["draws_per_quad"] = visible.quads > 0 ? double(draws) / double(visible.quads) : 0.0;
    state.counters["moving_bodies_at_end"] = scene.movingBodyCount();
    state.SetLabel(scene.castleName());
}
BENCHMARK(BM_PlayFrameCollapse)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

using WeftBench::BenchTable;
const std::string kName = "BM_PlayFrameCollapse/iterations:" + std::to_string(kFrames);
const bool s_rows =
    BenchTable::addCounter(kName, "cpu_ms_per_frame",
                           "frame of play, largest castle collapsing: CPU ms per frame (goal: under 3.33, a tenth of "
                           "the frame)",
                           kFrameBudgetMs) &&
    BenchTable::addCounter(kName, "draw_calls", "frame of play: draw calls per frame (goal: at most 40)",
                           kMaxDrawCalls) &&
    BenchTable::addCounter(kName, "texture_binds", "frame of play: texture binds per frame") &&
    BenchTable::addCounter(kName, "textured_objects",
                           "frame of play: visible textured objects (sprites, text fields, emitters)") &&
    BenchTable::addCounter(kName, "textured_quads",
                           "frame of play: textured quads they draw (sprites, characters of text, particles)") &&
    BenchTable::addCounter(kName, "images", "frame of play: different images shown") &&
    BenchTable::addCounter(kName, "gl_textures",
                           "frame of play: different GL textures they are drawn from (packed images share their "
                           "atlas sheet's)") &&
    BenchTable::addCounter(kName, "draws_per_object",
                           "frame of play: draw calls per visible textured object (goal: at most 1)", 1.0) &&
    BenchTable::addCounter(kName, "draws_per_quad", "frame of play: draw calls per textured quad");

} // namespace
