#include "AppTestSupport.h"

#include "engine/core/Property.h"

#include <SDL.h>

namespace WeftTest
{

WEFT_CLASS(AppTestRenderer, RecordingRenderer)
void AppTestRenderer::bindClass(Weft::ClassInfo&) {}

SDLVideoScope::SDLVideoScope()
{
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    m_isReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

SDLVideoScope::~SDLVideoScope()
{
    if (m_isReady)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const char* const kTestAppConfig = "<appConfig>\n"
                                   "  <desiredFramesPerSecond>30</desiredFramesPerSecond>\n"
                                   "  <rendererClass>AppTestRenderer</rendererClass>\n"
                                   "</appConfig>\n";

} // namespace WeftTest

#if defined(__SANITIZE_ADDRESS__)
// Mesa's EGL driver keeps allocations in its globals and is unloaded when SDL's video stops or
// the process ends, before the leak check runs. Only a full stack shows they are Mesa's.
extern "C" const char* __asan_default_options()
{
    // No leak check at exit: Mesa's half torn-down threads can crash the checker itself.
    return "fast_unwind_on_malloc=0:detect_leaks=0";
}
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libEGL_mesa.so\n";
}
#endif
