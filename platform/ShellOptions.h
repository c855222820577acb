#pragma once
// The desktop shell's command line: "--frames N" ends the run after N frames (smoke tests,
// benchmarks); "--help" (or "-h") asks for the usage text. Any other argument is refused.
#include <cstdint>
#include <string>

namespace Weft
{

struct ShellOptions
{
    uint64_t maxFrames = 0; // 0: run until quit
    bool showHelp = false;  // the arguments after a help request are not read

    // False with error set for an argument the shell does not know and for a "--frames"
    // without a whole number of at least 1.
    static bool parse(int argc, const char* const* argv, ShellOptions& options, std::string& error);

    // The usage: options, environment overrides and controls, within 80 columns and 24 lines.
    static const char* usage();
};

} // namespace Weft
