// A settings save followed by releasing the object, beside a hand-written durable file write.
#include "BenchTable.h"
#include "CallCounter.h"
#include "RegistryScope.h"

#include "engine/core/SharedObject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{

using Weft::SharedObject;

// A tree the size of the player's progress: twenty values and two children of five.
void fillTree(SharedObject::Node& root, int generation)
{
    // With generation 0 the values run 0, 7, 14 up to 133; another generation shifts all twenty.
    for (int i = 0; i < 20; ++i)
        root.setValue("value_" + std::to_string(i), i * 7 + generation);
    for (const char* child : {"skins", "ammo"})
    {
        SharedObject::Node& node = root.resetChild(child);
        for (int i = 0; i < 5; ++i)
            node.setValue("entry_" + std::to_string(i), i);
    }
}

// Times the whole cycle of a small change: get the object, set one value, flush, release. The
// counters then tell how many durable writes each cycle cost.
void BM_SettingsSaveThenRelease(benchmark::State& state)
{
    // The inner block writes the full tree once and drops its pointer before the loop starts. The
    // baselines are read after it, so this first save is not counted.
    WeftBench::RegistryScope registry;
    {
        SharedObject::Ptr first = SharedObject::getLocal("bench-progress");
        fillTree(first->getData(), 0);
        first->flush();
    }
    const uint64_t fsyncBefore = WeftBench::CallCounter::fsyncCalls();
    const uint64_t renameBefore = WeftBench::CallCounter::renameCalls();
    // The tree was saved with value_0 at 0, so starting at 1 and counting up gives each save a
    // value that differs from the one before.
    int generation = 1;
    for (auto _ : state)
    {
        SharedObject::Ptr settings = SharedObject::getLocal("bench-progress");
        settings->getData().setValue("value_0", generation++);
        settings->flush();
        // Lets go of the pointer inside the timed loop, so whatever the release costs is part of
        // the result.
        settings = nullptr;
    }
    const double n = double(state.iterations());
    // An average over the loop: 1000 calls in 500 iterations give 2.
    state.counters["fsync_per_save"] = double(WeftBench::CallCounter::fsyncCalls() - fsyncBefore) / n;
    state.counters["rename_per_save"] = double(WeftBench::CallCounter::renameCalls() - renameBefore) / n;
}
BENCHMARK(BM_SettingsSaveThenRelease)->Unit(benchmark::kMicrosecond);

// Expects a slash in the path, as "/tmp/bench-reference.txt" gives "/tmp"; without one the whole
// path would come back.
std::string folderOf(const std::string& path)
{
    return path.substr(0, path.find_last_of('/'));
}

// Read the file, then write the new bytes beside it, fsync, rename over it, fsync the folder.
void BM_ReferenceDurableWrite(benchmark::State& state)
{
    const char* data = std::getenv("WEFT_USER_DATA_DIR");
    const std::string path = std::string(data ? data : "/tmp") + "/bench-reference.txt";
    const std::string temporary = path + ".tmp";
    std::string bytes;
    // Thirty lines, to match the twenty values and two times five entries of fillTree.
    for (int i = 0; i < 30; ++i)
        bytes += "value_" + std::to_string(i) + " = \"" + std::to_string(i * 7) + "\"\n";
    // The unnamed stream is closed at the end of this statement, so the bytes have left its buffer
    // before the loop first reads the file.
    std::ofstream(path) << bytes;
    const uint64_t fsyncBefore = WeftBench::CallCounter::fsyncCalls();
    const uint64_t renameBefore = WeftBench::CallCounter::renameCalls();
    for (auto _ : state)
    {
        std::ifstream in(path);
        const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Keeps the read from being optimised away, as nothing else uses the old contents.
        benchmark::DoNotOptimize(old.data());
        // The temporary file sits in the same folder as the target because rename can't move a
        // file across file systems. O_TRUNC clears what an interrupted run may have left there.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // A short write counts as a failure too. The fsync comes before the rename so that the
        // final name doesn't point at data that has not reached the disk.
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || ::fsync(fd) != 0)
            state.SkipWithError("could not write the reference file");
        ::close(fd);
        std::rename(temporary.c_str(), path.c_str());
        // The rename changes the folder's entry, not the file, so the folder needs its own fsync.
        // That makes two fsyncs and one rename per iteration.
        const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(folder);
        ::close(folder);
    }
    const double n = double(state.iterations());
    state.counters["fsync_per_save"] = double(WeftBench::CallCounter::fsyncCalls() - fsyncBefore) / n;
    state.counters["rename_per_save"] = double(WeftBench::CallCounter::renameCalls() - renameBefore) / n;
}
BENCHMARK(BM_ReferenceDurableWrite)->Unit(benchmark::kMicrosecond);

// The counter names here must match the keys set in state.counters above, letter for letter.
const bool s_rows =
    WeftBench::BenchTable::add({"a settings save followed by releasing the object", "BM_SettingsSaveThenRelease",
                                "BM_ReferenceDurableWrite", WeftBench::BenchTable::M_TimePerIteration, 0.0,
                                "(for information; the goal is one durable write per save: the counts below)"}) &&
    WeftBench::BenchTable::addCounter("BM_SettingsSaveThenRelease", "fsync_per_save",
                                      "fsync per settings save and release") &&
    WeftBench::BenchTable::addCounter("BM_SettingsSaveThenRelease", "rename_per_save",
                                      "rename per settings save and release") &&
    WeftBench::BenchTable::addCounter("BM_ReferenceDurableWrite", "fsync_per_save",
                                      "fsync per reference write") &&
    WeftBench::BenchTable::addCounter("BM_ReferenceDurableWrite", "rename_per_save",
                                      "rename per reference write");

} // namespace
