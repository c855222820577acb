#pragma once
// The comparisons a benchmark run is judged by: each row sets one engine benchmark beside its
// in-process reference and states the goal for their ratio. Rows register from static
// initialisers; after the run, the collecting reporter turns the medians into a table.
#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace WeftBench
{

class BenchTable
{
public:
    // What a row compares: the CPU time per iteration (lower is better) or the time per item, the
    // inverse of items per second (for runs of different sizes).
    enum Measure
    {
        M_TimePerIteration,
        M_TimePerItem,
    };

    struct Row
    {
        std::string path;      // what is measured, as a reader names it
        std::string engine;    // benchmark name of the engine's side
        std::string reference; // benchmark name of the reference
        Measure measure;
        double maxRatio;  // goal: engine / reference at most this; 0 for a row shown for information
        std::string goal; // the goal in words
    };

    // Registers a row; returns true so that it can initialise a static.
    static bool add(const Row& row);
    // Benchmark name and counter name whose median value is listed beside the table; with a
    // maxValue above 0, the value's goal is at most that (what states it in words).
    static bool addCounter(const std::string& benchmarkName, const std::string& counterName,
                           const std::string& what, double maxValue = 0.0);

    // Keeps the median of every benchmark that ran (or the single run without repetitions).
    class Collector : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns(const std::vector<Run>& runs) override;
    };

    // The table in Markdown; false when a goal of a row whose benchmarks both ran, or of a counter
    // that was measured, is not met.
    static bool write(std::ostream& out, const std::string& machine);

private:
    struct Result
    {
        double cpuTime = 0.0;        // per iteration, in the run's time unit, as seconds
        double itemsPerSecond = 0.0; // 0 when the benchmark counts no items
        std::map<std::string, double> counters;
        bool isMedian = false;
    };
    static std::vector<Row>& rows();
    struct CounterEntry
    {
        std::string benchmarkName;
        std::string counterName;
        std::string what;
        double maxValue;
    };
    static std::vector<CounterEntry>& counters();
    static std::map<std::string, Result>& results();
};

} // namespace WeftBench
