#pragma once
// Counts calls at the entry points: every OpenGL ES 2 function the engine calls, and the file
// system calls that make a settings write durable (fsync, rename). The counting definitions live
// in this executable, so they take the place of the libraries' symbols for every caller in it
// and forward to the next definition.
#include <cstdint>

namespace WeftBench
{

class CallCounter
{
public:
    static uint64_t glCalls();
    // Of them: glDrawArrays and glDrawElements, and glBindTexture.
    static uint64_t drawCalls();
    static uint64_t textureBinds();
    static uint64_t fsyncCalls();
    static uint64_t renameCalls();
};

} // namespace WeftBench
