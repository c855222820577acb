#pragma once
// One run of a program of ours without a display (SDL's offscreen driver), for the start-up and
// memory benchmarks: the time from the fork to a line on its standard error stream, and the peak
// resident memory of the whole run.
#include <string>
#include <vector>

namespace WeftBench
{

struct HeadlessRun
{
    bool reached = false; // the marker line arrived (always false without a marker)
    double seconds = 0.0; // from the fork to the marker
    double peakMB = 0.0;  // resident, the whole run
    int exitStatus = -1;  // -1 when it did not exit normally
    std::string error;    // why it could not be run
};

// Runs the program with the arguments and this process's environment, less the variables named
// in dropped ("NAME="), with SDL_VIDEODRIVER=offscreen; its standard output is discarded. With
// a marker, it is asked to quit with SIGTERM as soon as that line appears on its standard error.
HeadlessRun runHeadless(const std::string& executable, const std::vector<std::string>& arguments,
                        const char* marker, const std::vector<std::string>& dropped = {});

} // namespace WeftBench
