// Destroying a stage of N sprites and loading N objects with "reuse existing" on, at three sizes:
// the cost per object must not grow with N. Beside them, a plain array of heap objects.
#include "BenchTable.h"
#include "RegistryScope.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/display/Sprite.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Weft::Sprite;

// Out of line, so that an instruction profiler can be pointed at the teardown alone.
__attribute__((noinline)) void destroyStage(Sprite::Ptr& root)
{
    root = nullptr;
}

void BM_StageTeardown(benchmark::State& state)
{
    WeftBench::RegistryScope registry;
    const int n = int(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        Sprite::Ptr root = new Sprite("stage");
        for (int i = 0; i < n; ++i)
            root->addChild(new Sprite("sprite" + std::to_string(i)));
        state.ResumeTiming();
        destroyStage(root);
    }
    if (Weft::ObjectRegistry::s_pInstance->getObjects().size() != 0)
        state.SkipWithError("objects were left in the registry");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StageTeardown)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// About the size of a sprite with its vector drawing, freed one by one.
struct PlainNode
{
    std::string name;
    float transform[8] = {};
    std::vector<int> commands;
    std::unique_ptr<PlainNode> drawing;
};

void BM_ReferencePlainArrayTeardown(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<std::unique_ptr<PlainNode>> nodes;
        nodes.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
        {
            nodes.emplace_back(new PlainNode());
            nodes.back()->name = "sprite" + std::to_string(i);
            nodes.back()->drawing.reset(new PlainNode());
        }
        state.ResumeTiming();
        nodes.clear();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReferencePlainArrayTeardown)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The heap blocks of one sprite, in the order a sprite allocates them and of about their sizes
// (the sprite, its two touch callbacks and their names, its drawing and the drawing's name...),
// freed one by one, newest first, with no registry: what the machine's caches and the
// allocator make of the same memory.
struct SpriteShapedNode
{
    static constexpr size_t s_blockSizes[] = {344, 152, 32, 152, 32, 144, 40, 48, 48};
    std::unique_ptr<char[]> blocks[sizeof(s_blockSizes) / sizeof(s_blockSizes[0])];
};

void BM_ReferenceSpriteShapedTeardown(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<SpriteShapedNode> nodes(static_cast<size_t>(n));
        for (SpriteShapedNode& node : nodes)
            for (size_t b = 0; b < sizeof(SpriteShapedNode::s_blockSizes) / sizeof(size_t); ++b)
            {
                node.blocks[b].reset(new char[SpriteShapedNode::s_blockSizes[b]]);
                // Written, as constructors write their objects.
                std::memset(node.blocks[b].get(), int(b), SpriteShapedNode::s_blockSizes[b]);
            }
        state.ResumeTiming();
        while (!nodes.empty())
        {
            for (std::unique_ptr<char[]>& block : nodes.back().blocks)
            {
                benchmark::DoNotOptimize(block[0]);
                block.reset();
            }
            nodes.pop_back();
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReferenceSpriteShapedTeardown)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// N objects with distinct names, each created by class name with "reuse existing" on, while the
// ones before it are still alive: every creation first looks for an existing object.
void BM_LoadReuseExisting(benchmark::State& state)
{
    const int n = int(state.range(0));
    TiXmlDocument document;
    TiXmlElement* root = new TiXmlElement("objects");
    document.LinkEndChild(root);
    for (int i = 0; i < n; ++i)
    {
        TiXmlElement* object = new TiXmlElement("object");
        object->SetAttribute("name", ("item" + std::to_string(i)).c_str());
        root->LinkEndChild(object);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            WeftBench::RegistryScope registry;
            std::vector<Weft::Object::Ptr> held;
            held.reserve(size_t(n));
            state.ResumeTiming();
            for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
                held.push_back(
                    Weft::ObjectRegistry::s_pInstance->createObject("Object", e->Attribute("name"), e, true));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoadReuseExisting)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

using WeftBench::BenchTable;
const bool s_rows =
    BenchTable::add({"destroying a stage of 10,000 sprites, per sprite, against 1000", "BM_StageTeardown/10000",
                     "BM_StageTeardown/1000", BenchTable::M_TimePerItem, 1.5, "at most 1.5 × (linear)"}) &&
    BenchTable::add({"destroying a stage of 5000 sprites, per sprite, against 1000", "BM_StageTeardown/5000",
                     "BM_StageTeardown/1000", BenchTable::M_TimePerItem, 1.5, "at most 1.5 × (linear)"}) &&
    BenchTable::add({"destroying a stage of 10,000 sprites, against a plain array", "BM_StageTeardown/10000",
                     "BM_ReferencePlainArrayTeardown/10000", BenchTable::M_TimePerItem, 0.0, "(for information)"}) &&
    BenchTable::add({"the plain array itself, 10,000 against 1000, per object", "BM_ReferencePlainArrayTeardown/10000",
                     "BM_ReferencePlainArrayTeardown/1000", BenchTable::M_TimePerItem, 0.0,
                     "(for information: the memory hierarchy's share)"}) &&
    BenchTable::add({"sprite-shaped heap blocks without a registry, 10,000 against 1000, per sprite",
                     "BM_ReferenceSpriteShapedTeardown/10000", "BM_ReferenceSpriteShapedTeardown/1000",
                     BenchTable::M_TimePerItem, 0.0, "(for information: the caches' and the allocator's share)"}) &&
    BenchTable::add({"10,000 \"reuse existing\" creations, per object, against 1000", "BM_LoadReuseExisting/10000",
                     "BM_LoadReuseExisting/1000", BenchTable::M_TimePerItem, 1.5, "at most 1.5 × (linear)"});

} // namespace
