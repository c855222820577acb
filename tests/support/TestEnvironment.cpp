// Headless defaults for every test executable, set before any test runs; a value already in the
// environment wins.
#include <cstdlib>
#include <string>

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
        // Mesa's software rasteriser without worker threads: the leak checker's stop-the-world at
        // exit can crash on threads that are still being torn down.
        setenv("LP_NUM_THREADS", "0", 0);
        // Never the real user data: a fresh folder per test process unless one is given.
        if (!std::getenv("WEFT_USER_DATA_DIR"))
        {
            std::string folder = "/tmp/weft-test-data-XXXXXX";
            if (mkdtemp(folder.data()))
                setenv("WEFT_USER_DATA_DIR", folder.c_str(), 1);
        }
    }
};
const TestEnvironment s_environment;
} // namespace
