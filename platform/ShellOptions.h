#pragma once
// The desktop shell's command line: "--frames N" ends the run after N frames (smoke tests,
// benchmarks). Other arguments are left to the platform, which ignores them.
#include <cstdint>
#include <string>

namespace Weft
{

struct ShellOptions
{
    uint64_t maxFrames = 0; // 0: run until quit

    // False with error set for a "--frames" without a whole number of at least 1.
    static bool parse(int argc, const char* const* argv, ShellOptions& options, std::string& error);
};

} // namespace Weft
