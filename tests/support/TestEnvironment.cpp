// Headless defaults for every test executable, set before any test runs; a value already in the
// environment wins.
#include <cstdlib>

namespace
{
struct TestEnvironment
{
    TestEnvironment()
    {
        setenv("WEFT_RESOURCE_DIR", WEFT_TEST_BUNDLE_DIR, 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};
const TestEnvironment s_environment;
} // namespace
