/*
 * Collects benchmark results while they are reported and turns them into a Markdown table of
 * engine-to-reference ratios. Rows and counter entries are registered first, then the reporter
 * stores one result per benchmark name, and the writer joins the two by that name. All three
 * stores are static and shared, so writing before the run yields headings without rows. Writing
 * changes none of them, which is why the same table can go to several streams.
 */
#include "BenchTable.h"

#include <cstdio>

namespace WeftBench
{

std::vector<BenchTable::Row>& BenchTable::rows()
{
    // A function-local static is built on first use. Registration happens in static initialisers
    // of other source files, whose order is unspecified, so a namespace-scope vector might not
    // exist yet when the first row arrives.
    static std::vector<Row> s_rows;
    return s_rows;
}

std::vector<BenchTable::CounterEntry>& BenchTable::counters()
{
    static std::vector<CounterEntry> s_counters;
    return s_counters;
}

std::map<std::string, BenchTable::Result>& BenchTable::results()
{
    static std::map<std::string, Result> s_results;
    return s_results;
}

bool BenchTable::add(const Row& row)
{
    rows().push_back(row);
    return true;
}

bool BenchTable::addCounter(const std::string& benchmarkName, const std::string& counterName,
                            const std::string& what, double maxValue)
{
    counters().push_back(CounterEntry{benchmarkName, counterName, what, maxValue});
    return true;
}

void BenchTable::Collector::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs)
    {
        if (run.error_occurred)
            continue;
        // Of the aggregates only the median is kept; mean, deviation and the like would otherwise
        // overwrite it under the same run name.
        const bool isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !isMedian)
            continue;
        const std::string name = run.run_name.str();
        Result& result = results()[name];
        // A median replaces single repetitions; repetitions never replace a median.
        if (result.isMedian && !isMedian)
            continue;
        result.isMedian = isMedian;
        // The adjusted time is per iteration in the run's own unit. Dividing by the unit's
        // multiplier gives seconds: 250 µs / 1e6 = 0.00025.
        result.cpuTime = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        result.itemsPerSecond = 0.0;
        // Emptied first, so that a counter of an earlier repetition cannot linger beside the new
        // values.
        result.counters.clear();
        for (const auto& counter : run.counters)
        {
            result.counters[counter.first] = counter.second.value;
            if (counter.first == "items_per_second")
                result.itemsPerSecond = counter.second.value;
        }
    }
    // The base class still prints the usual console lines, including those of runs skipped above.
    ConsoleReporter::ReportRuns(runs);
}

namespace
{
// Picks the largest unit that keeps the number at 1 or more, down to nanoseconds: 0.00025 s
// becomes "250 µs".
std::string formatTime(double seconds)
{
    char text[64];
    if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
    else if (seconds >= 1e-6)
        std::snprintf(text, sizeof text, "%.3g µs", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.3g ns", seconds * 1e9);
    return text;
}

std::string formatNumber(double value, const char* format)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
} // namespace

bool BenchTable::write(std::ostream& out, const std::string& machine)
{
    bool allMet = true;
    out << "Benchmarks (" << machine << "); medians of the repetitions, CPU time of the benchmark thread.\n\n";
    out << "| path | engine | reference | ratio | goal | met |\n";
    out << "|---|---|---|---|---|---|\n";
    for (const Row& row : rows())
    {
        const auto engine = results().find(row.engine);
        const auto reference = results().find(row.reference);
        // A filter may have left out either side. Such a row is dropped and does not affect the
        // returned verdict.
        if (engine == results().end() || reference == results().end())
            continue;
        double engineValue = engine->second.cpuTime;
        double referenceValue = reference->second.cpuTime;
        if (row.measure == M_TimePerItem)
        {
            engineValue = engine->second.itemsPerSecond > 0 ? 1.0 / engine->second.itemsPerSecond : 0.0;
            referenceValue = reference->second.itemsPerSecond > 0 ? 1.0 / reference->second.itemsPerSecond : 0.0;
        }
        const double ratio = referenceValue > 0 ? engineValue / referenceValue : 0.0;
        const bool hasGoal = row.maxRatio > 0.0;
        const bool met = ratio <= row.maxRatio;
        // A row without a goal cannot turn the verdict false. With a maxRatio of 1.2, 3 ms against
        // 2 ms gives 1.50 and does.
        allMet = allMet && (met || !hasGoal);
        const char* unit = row.measure == M_TimePerItem ? " per item" : "";
        out << "| " << row.path << " | " << formatTime(engineValue) << unit << " | " << formatTime(referenceValue)
            << unit << " | " << formatNumber(ratio, "%.2f") << " | " << row.goal << " | " << (!hasGoal ? "—" : met ? "yes" : "no")
            << " |\n";
    }
    bool header = false;
    for (const CounterEntry& entry : counters())
    {
        const auto found = results().find(entry.benchmarkName);
        if (found == results().end())
            continue;
        const auto counter = found->second.counters.find(entry.counterName);
        if (counter == found->second.counters.end())
            continue;
        // The heading waits for the first counter that was measured, so a run without one prints
        // no empty second table.
        if (!header)
        {
            out << "\n| counted | value | met |\n|---|---|---|\n";
            header = true;
        }
        const bool hasGoal = entry.maxValue > 0.0;
        const bool met = counter->second <= entry.maxValue;
        allMet = allMet && (met || !hasGoal);
        out << "| " << entry.what << " | " << formatNumber(counter->second, "%.2f") << " | "
            << (!hasGoal ? "—" : met ? "yes" : "no") << " |\n";
    }
    return allMet;
}

} // namespace WeftBench
