// Runs every benchmark (or those the usual --benchmark_filter selects) and writes the table of
// engine-to-reference ratios to the file named by --table=<path> (default: bench-table.md in the
// working folder) as well as to the standard output.
#include "BenchTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/utsname.h>
#include <thread>

int main(int argc, char** argv)
{
    // Headless and never the real user data; a value already in the environment wins.
    setenv("WEFT_RESOURCE_DIR", WEFT_BENCH_BUNDLE_DIR, 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    if (!std::getenv("WEFT_USER_DATA_DIR"))
    {
        std::string folder = "/tmp/weft-bench-data-XXXXXX";
        if (mkdtemp(folder.data()))
            setenv("WEFT_USER_DATA_DIR", folder.c_str(), 1);
    }

    std::string tablePath = "bench-table.md";
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--table=", 8) == 0)
            tablePath = argv[i] + 8;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    WeftBench::BenchTable::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    utsname system{};
    uname(&system);
    const std::string machine = std::string(system.machine) + ", " +
                                std::to_string(std::thread::hardware_concurrency()) + " hardware threads, " +
                                system.sysname + " " + system.release;
    std::ofstream file(tablePath, std::ios::trunc);
    WeftBench::BenchTable::write(file, machine);
    std::cout << "\n";
    const bool met = WeftBench::BenchTable::write(std::cout, machine);
    std::cout << "\ntable: " << tablePath << (met ? "" : "\nsome goals are not met") << std::endl;
    return 0;
}
