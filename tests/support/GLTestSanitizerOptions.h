#pragma once
// Included by exactly one source of each test executable that makes GL contexts. Mesa's threads
// can be half torn down when the leak checker stops the world at exit, which crashes the checker
// itself (not the test); leaks are checked by every executable that makes no GL context.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
#endif
