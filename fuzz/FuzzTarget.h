#pragma once
// Every fuzz target defines LLVMFuzzerTestOneInput. Built with clang's libFuzzer (scripts/fuzz) it
// is driven by the fuzzer; in the ordinary build CorpusRunner.cpp feeds it each seed file instead.
// A target reports a broken invariant with fuzzCheck, which aborts so either driver sees a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace GravelkeepFuzz
{
inline void fuzzCheck(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
        std::abort();
    }
}
} // namespace GravelkeepFuzz
