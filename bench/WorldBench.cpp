// The World's frame step (two substeps, the contact pass after each, the impact sounds) while the
// largest campaign castle collapses, beside a bare Chipmunk space holding copies of the same
// bodies, shapes and joints in the same state, stepped twice by 1/60 s per frame with nothing
// else. Both start from the same moment of the same collapse; each run times kFrames frames.
// The rest of each game frame (display list, drawing) runs untimed so that the castle's pieces
// break, burn and fall as in play.
#include "BenchTable.h"
#include "CallCounter.h"
#include "CastleScene.h"
#include "RegistryScope.h"

#include "game/world/World.h"

#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace
{

using WeftBench::CastleScene;

const int kFrames = 60;

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A bare space with copies of everything in source, in the same state. Static bodies outside
// the space (the ground's) become static bodies of the copy at the same place.
class BareSpace
{
public:
    explicit BareSpace(cpSpace* source) : m_pSpace(cpSpaceNew())
    {
        cpSpaceSetIterations(m_pSpace, cpSpaceGetIterations(source));
        cpSpaceSetDamping(m_pSpace, cpSpaceGetDamping(source));
        cpSpaceSetGravity(m_pSpace, cpSpaceGetGravity(source));
        cpSpaceSetCollisionSlop(m_pSpace, cpSpaceGetCollisionSlop(source));
        cpSpaceSetCollisionBias(m_pSpace, cpSpaceGetCollisionBias(source));
        cpSpaceSetCollisionPersistence(m_pSpace, cpSpaceGetCollisionPersistence(source));
        // The World's spatial hash of the active shapes.
        cpSpaceUseSpatialHash(m_pSpace, 160.0, 2999);
        cpSpaceEachBody(source, &BareSpace::copyBody, this);
        cpSpaceEachShape(source, &BareSpace::copyShape, this);
        cpSpaceEachConstraint(source, &BareSpace::copyConstraint, this);
    }
    ~BareSpace()
    {
        for (cpConstraint* constraint : m_constraints)
        {
            cpSpaceRemoveConstraint(m_pSpace, constraint);
            cpConstraintFree(constraint);
        }
        for (cpShape* shape : m_shapes)
        {
            cpSpaceRemoveShape(m_pSpace, shape);
            cpShapeFree(shape);
        }
        for (const auto& entry : m_bodies)
        {
            if (cpSpaceContainsBody(m_pSpace, entry.second))
                cpSpaceRemoveBody(m_pSpace, entry.second);
            cpBodyFree(entry.second);
        }
        cpSpaceFree(m_pSpace);
    }
    BareSpace(const BareSpace&) = delete;
    BareSpace& operator=(const BareSpace&) = delete;

    void step()
    {
        for (int i = 0; i < Gravelkeep::World::kSubstepCount; ++i)
            cpSpaceStep(m_pSpace, Gravelkeep::World::kSubstepSeconds);
    }
    size_t bodyCount() const { return m_bodies.size(); }
    size_t shapeCount() const { return m_shapes.size(); }
    size_t constraintCount() const { return m_constraints.size(); }
    // Joints of kinds the copy does not know; the game makes none.
    int skippedCount() const { return m_nSkipped; }

private:
    cpBody* copyOf(cpBody* body)
    {
        const auto found = m_bodies.find(body);
        if (found != m_bodies.end())
            return found->second;
        cpBody* copy = nullptr;
        if (cpBodyGetType(body) == CP_BODY_TYPE_STATIC)
        {
            copy = cpBodyNewStatic();
        }
        else
        {
            copy = cpBodyNew(cpBodyGetMass(body), cpBodyGetMoment(body));
            cpBodySetVelocity(copy, cpBodyGetVelocity(body));
            cpBodySetAngularVelocity(copy, cpBodyGetAngularVelocity(body));
        }
        cpBodySetPosition(copy, cpBodyGetPosition(body));
        cpBodySetAngle(copy, cpBodyGetAngle(body));
        if (cpBodyGetType(body) != CP_BODY_TYPE_STATIC)
            cpSpaceAddBody(m_pSpace, copy);
        m_bodies[body] = copy;
        return copy;
    }

    static void copyBody(cpBody* body, void* data) { static_cast<BareSpace*>(data)->copyOf(body); }

    static void copyShape(cpShape* shape, void* data)
    {
        BareSpace& self = *static_cast<BareSpace*>(data);
        cpBody* body = self.copyOf(cpShapeGetBody(shape));
        cpShape* copy = nullptr;
        switch (shape->klass->type)
        {
        case CP_CIRCLE_SHAPE:
            copy = cpCircleShapeNew(body, cpCircleShapeGetRadius(shape), cpCircleShapeGetOffset(shape));
            break;
        case CP_SEGMENT_SHAPE:
            copy = cpSegmentShapeNew(body, cpSegmentShapeGetA(shape), cpSegmentShapeGetB(shape),
                                     cpSegmentShapeGetRadius(shape));
            break;
        default:
        {
            std::vector<cpVect> vertices(static_cast<size_t>(cpPolyShapeGetCount(shape)));
            for (int i = 0; i < cpPolyShapeGetCount(shape); ++i)
                vertices[static_cast<size_t>(i)] = cpPolyShapeGetVert(shape, i);
            copy = cpPolyShapeNewRaw(body, cpPolyShapeGetCount(shape), vertices.data(), cpPolyShapeGetRadius(shape));
            break;
        }
        }
        cpShapeSetFriction(copy, cpShapeGetFriction(shape));
        cpShapeSetElasticity(copy, cpShapeGetElasticity(shape));
        cpShapeSetFilter(copy, cpShapeGetFilter(shape));
        cpShapeSetCollisionType(copy, cpShapeGetCollisionType(shape));
        cpShapeSetSensor(copy, cpShapeGetSensor(shape));
        cpShapeSetSurfaceVelocity(copy, cpShapeGetSurfaceVelocity(shape));
        cpSpaceAddShape(self.m_pSpace, copy);
        self.m_shapes.push_back(copy);
    }

    static void copyConstraint(cpConstraint* constraint, void* data)
    {
        BareSpace& self = *static_cast<BareSpace*>(data);
        cpBody* a = self.copyOf(cpConstraintGetBodyA(constraint));
        cpBody* b = self.copyOf(cpConstraintGetBodyB(constraint));
        cpConstraint* copy = nullptr;
        if (cpConstraintIsPinJoint(constraint))
        {
            copy = cpPinJointNew(a, b, cpPinJointGetAnchorA(constraint), cpPinJointGetAnchorB(constraint));
            cpPinJointSetDist(copy, cpPinJointGetDist(constraint));
        }
        else if (cpConstraintIsPivotJoint(constraint))
        {
            copy = cpPivotJointNew2(a, b, cpPivotJointGetAnchorA(constraint), cpPivotJointGetAnchorB(constraint));
        }
        if (!copy)
        {
            ++self.m_nSkipped;
            return;
        }
        cpConstraintSetMaxForce(copy, cpConstraintGetMaxForce(constraint));
        cpConstraintSetErrorBias(copy, cpConstraintGetErrorBias(constraint));
        cpConstraintSetMaxBias(copy, cpConstraintGetMaxBias(constraint));
        cpConstraintSetCollideBodies(copy, cpConstraintGetCollideBodies(constraint));
        cpSpaceAddConstraint(self.m_pSpace, copy);
        self.m_constraints.push_back(copy);
    }

    cpSpace* m_pSpace;
    std::map<cpBody*, cpBody*> m_bodies; // source to copy, in address order (freed in any order)
    std::vector<cpShape*> m_shapes;
    std::vector<cpConstraint*> m_constraints;
    int m_nSkipped = 0;
};

void BM_WorldUpdateCollapse(benchmark::State& state)
{
    WeftBench::RegistryScope registry;
    CastleScene scene;
    std::string error;
    if (!scene.make(error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    Gravelkeep::World* world = scene.world();
    const int movingAtStart = scene.movingBodyCount();
    double slowest = 0.0;
    for (auto _ : state)
    {
        const double before = threadCpuSeconds();
        world->update();
        slowest = std::max(slowest, threadCpuSeconds() - before);
        state.PauseTiming();
        scene.frameWithoutWorldStep();
        CastleScene::finishGL();
        state.ResumeTiming();
    }
    state.counters["pieces"] = scene.pieceCount();
    state.counters["moving_bodies_at_start"] = movingAtStart;
    state.counters["moving_bodies_at_end"] = scene.movingBodyCount();
    state.counters["slowest_frame_us"] = slowest * 1e6;
    state.SetLabel(scene.castleName());
}
BENCHMARK(BM_WorldUpdateCollapse)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// The bare steps of the World's own space in lockstep with what the World does around them: the
// contact pass after each substep and the impact sounds run untimed, so the simulation is the
// one the World's benchmark times.
void BM_ReferenceChipmunkStepLockstep(benchmark::State& state)
{
    WeftBench::RegistryScope registry;
    CastleScene scene;
    std::string error;
    if (!scene.make(error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    Gravelkeep::World* world = scene.world();
    cpSpace* space = world->getSpace();
    double contactSeconds = 0.0;
    for (auto _ : state)
    {
        for (int i = 0; i < Gravelkeep::World::kSubstepCount; ++i)
        {
            cpSpaceStep(space, Gravelkeep::World::kSubstepSeconds);
            state.PauseTiming();
            const double before = threadCpuSeconds();
            world->processContacts();
            if (i + 1 == Gravelkeep::World::kSubstepCount)
                world->playImpactSounds();
            contactSeconds += threadCpuSeconds() - before;
            if (i + 1 < Gravelkeep::World::kSubstepCount)
                state.ResumeTiming();
        }
        scene.frameWithoutWorldStep();
        CastleScene::finishGL();
        state.ResumeTiming();
    }
    state.counters["contact_pass_us"] = contactSeconds * 1e6 / double(state.iterations());
    state.SetLabel(scene.castleName());
}
BENCHMARK(BM_ReferenceChipmunkStepLockstep)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_ReferenceBareChipmunkStep(benchmark::State& state)
{
    WeftBench::RegistryScope registry;
    CastleScene scene;
    std::string error;
    if (!scene.make(error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    BareSpace bare(scene.world()->getSpace());
    if (bare.skippedCount() > 0)
    {
        state.SkipWithError("the World holds a kind of joint the copy does not know");
        return;
    }
    // Between two timed steps the scene plays its frame on as in the World's benchmark, so that
    // both are timed after the same work (and the same state of the caches).
    for (auto _ : state)
    {
        bare.step();
        state.PauseTiming();
        scene.frame();
        CastleScene::finishGL();
        state.ResumeTiming();
    }
    state.counters["bodies"] = double(bare.bodyCount());
    state.counters["shapes"] = double(bare.shapeCount());
    state.counters["joints"] = double(bare.constraintCount());
    state.SetLabel(scene.castleName());
}
BENCHMARK(BM_ReferenceBareChipmunkStep)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

using WeftBench::BenchTable;
const std::string kWorldName = "BM_WorldUpdateCollapse/iterations:" + std::to_string(kFrames);
const std::string kLockstepName = "BM_ReferenceChipmunkStepLockstep/iterations:" + std::to_string(kFrames);
const std::string kBareName = "BM_ReferenceBareChipmunkStep/iterations:" + std::to_string(kFrames);
const bool s_rows =
    BenchTable::add({"World update of the largest castle collapsing (per frame)", kWorldName, kLockstepName,
                     BenchTable::M_TimePerIteration, 1.2, "at most 1.2 × the bare Chipmunk steps of its space"}) &&
    BenchTable::add({"World update of the largest castle collapsing, against a copy of its space", kWorldName,
                     kBareName, BenchTable::M_TimePerIteration, 0.0,
                     "(for information: the copy's collapse goes its own way)"}) &&
    BenchTable::addCounter(kWorldName, "pieces", "pieces of the largest castle") &&
    BenchTable::addCounter(kWorldName, "moving_bodies_at_start",
                           "bodies moving when the World's timing starts") &&
    BenchTable::addCounter(kWorldName, "moving_bodies_at_end",
                           "bodies still moving when it ends") &&
    BenchTable::addCounter(kWorldName, "slowest_frame_us", "slowest World update of the run, µs") &&
    BenchTable::addCounter(kLockstepName, "contact_pass_us",
                           "of a World frame: µs in the contact passes and impact sounds (timed apart)") &&
    BenchTable::addCounter(kBareName, "bodies", "bodies in the copy of the space");

} // namespace

// Frame by frame: the thread CPU time of each World update of the collapse, then, from a second
// scene of the same collapse, of each frame's bare steps of its space with the contact pass and
// impact sounds untimed (the lockstep reference above). Each iteration plays both; the counters
// are the ratios of their means and of their 99th percentiles (thread CPU time, and in wall-clock
// time, which also holds what a frame waits for), and the settings-store fsync calls
// per frame of the World's run (the World update and the rest of the frame; achievement progress
// must wait for the frame loop, outside both).
namespace
{

struct FrameTimes
{
    std::vector<double> seconds;     // thread CPU time
    std::vector<double> wallSeconds; // what a frame waits for too (a file write)
    uint64_t fsyncs = 0;
    std::string error;
};

FrameTimes timeWorldFrames()
{
    FrameTimes times;
    WeftBench::RegistryScope registry;
    CastleScene scene;
    if (!scene.make(times.error))
        return times;
    Gravelkeep::World* world = scene.world();
    const uint64_t fsyncBefore = WeftBench::CallCounter::fsyncCalls();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        const double before = threadCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        world->update();
        times.wallSeconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count());
        times.seconds.push_back(threadCpuSeconds() - before);
        scene.frameWithoutWorldStep();
        CastleScene::finishGL();
    }
    times.fsyncs = WeftBench::CallCounter::fsyncCalls() - fsyncBefore;
    return times;
}

FrameTimes timeLockstepFrames()
{
    FrameTimes times;
    WeftBench::RegistryScope registry;
    CastleScene scene;
    if (!scene.make(times.error))
        return times;
    Gravelkeep::World* world = scene.world();
    cpSpace* space = world->getSpace();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        double stepping = 0.0;
        double wall = 0.0;
        for (int i = 0; i < Gravelkeep::World::kSubstepCount; ++i)
        {
            const double before = threadCpuSeconds();
            const auto wallBefore = std::chrono::steady_clock::now();
            cpSpaceStep(space, Gravelkeep::World::kSubstepSeconds);
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
            stepping += threadCpuSeconds() - before;
            world->processContacts();
            if (i + 1 == Gravelkeep::World::kSubstepCount)
                world->playImpactSounds();
        }
        times.seconds.push_back(stepping);
        times.wallSeconds.push_back(wall);
        scene.frameWithoutWorldStep();
        CastleScene::finishGL();
    }
    return times;
}

double mean(const std::vector<double>& values)
{
    double sum = 0.0;
    for (double value : values)
        sum += value;
    return values.empty() ? 0.0 : sum / double(values.size());
}

// Nearest rank.
double percentile99(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(0.99 * double(values.size())));
    return values[std::max<size_t>(rank, 1) - 1];
}

void BM_WorldFramesAgainstChipmunk(benchmark::State& state)
{
    double meanRatio = 0.0;
    double p99Ratio = 0.0;
    double fsyncsPerFrame = 0.0;
    double worldP99 = 0.0;
    double bareP99 = 0.0;
    double wallP99Ratio = 0.0;
    for (auto _ : state)
    {
        const FrameTimes world = timeWorldFrames();
        const FrameTimes bare = timeLockstepFrames();
        if (!world.error.empty() || !bare.error.empty())
        {
            state.SkipWithError((world.error.empty() ? bare.error : world.error).c_str());
            return;
        }
        meanRatio = mean(world.seconds) / mean(bare.seconds);
        worldP99 = percentile99(world.seconds);
        bareP99 = percentile99(bare.seconds);
        p99Ratio = worldP99 / bareP99;
        wallP99Ratio = percentile99(world.wallSeconds) / percentile99(bare.wallSeconds);
        fsyncsPerFrame = double(world.fsyncs) / double(world.seconds.size());
    }
    state.counters["mean_ratio"] = meanRatio;
    state.counters["p99_ratio"] = p99Ratio;
    state.counters["world_p99_us"] = worldP99 * 1e6;
    state.counters["bare_p99_us"] = bareP99 * 1e6;
    state.counters["fsync_per_frame"] = fsyncsPerFrame;
    state.counters["wall_p99_ratio"] = wallP99Ratio;
}
BENCHMARK(BM_WorldFramesAgainstChipmunk)->Iterations(1)->Unit(benchmark::kMillisecond);

const std::string kFramesName = "BM_WorldFramesAgainstChipmunk/iterations:1";
// A goal of 0: anything above it is missed.
const double kNone = 1e-9;
const bool s_frameRows =
    BenchTable::addCounter(kFramesName, "mean_ratio",
                           "World update of the largest castle collapsing, mean per frame against the bare "
                           "Chipmunk steps of its space (goal: at most 1.2)",
                           1.2) &&
    BenchTable::addCounter(kFramesName, "p99_ratio",
                           "the same, 99th percentile of the frames against the bare steps' (goal: at most 1.3)",
                           1.3) &&
    BenchTable::addCounter(kFramesName, "world_p99_us", "99th percentile of the World updates, µs") &&
    BenchTable::addCounter(kFramesName, "bare_p99_us", "99th percentile of the bare steps, µs") &&
    BenchTable::addCounter(kFramesName, "wall_p99_ratio",
                           "the 99th percentiles' ratio in wall-clock time (for information: other work on "
                           "the machine blurs it)") &&
    BenchTable::addCounter(kFramesName, "fsync_per_frame",
                           "fsync calls per frame of the collapse, World update and the rest of the frame "
                           "(goal: 0)",
                           kNone);

} // namespace
