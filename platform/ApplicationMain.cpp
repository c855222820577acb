// The platform's main entry: starts SDL's video, makes the application delegate, launches and
// runs the main loop. The delegate stays until the application is destroyed.
#include "engine/app/ApplicationDelegate.h"
#include "engine/core/Platform.h"
#include "platform/ShellOptions.h"
#include "platform/WeftAppDelegate.h"

#include <SDL.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace Weft
{
namespace Platform
{

namespace
{
WeftAppDelegate* s_pDelegate = nullptr;
bool s_isVideoStarted = false;

const char* const kLaunchImage = "Default.png";

// A resource folder that is missing, empty or cannot be listed would only give black frames.
bool checkResourceFolder()
{
    const std::string folder = getResourceDirectory();
    struct stat status;
    if (::stat(folder.c_str(), &status) != 0)
    {
        logLine("ERROR: The resource folder '%s' cannot be used: %s.", folder.c_str(), std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(status.st_mode))
    {
        logLine("ERROR: The resource folder '%s' cannot be used: it is not a folder.", folder.c_str());
        return false;
    }
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
    {
        logLine("ERROR: The resource folder '%s' cannot be used: %s.", folder.c_str(), std::strerror(errno));
        return false;
    }
    bool hasEntries = false;
    while (const dirent* entry = ::readdir(listing))
    {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        {
            hasEntries = true;
            break;
        }
    }
    ::closedir(listing);
    if (!hasEntries)
        logLine("ERROR: The resource folder '%s' cannot be used: it is empty.", folder.c_str());
    return hasEntries;
}

bool startVideo()
{
    if (s_isVideoStarted)
        return true;
    // Mesa's ES contexts come through EGL, also under X11.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Touches arrive once: as fingers from touch screens, as the mouse from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        logLine("ERROR: Could not start the video system: %s", SDL_GetError());
        return false;
    }
    s_isVideoStarted = true;
    return true;
}
} // namespace

int answerCommandLine(int argc, char** argv)
{
    ShellOptions options;
    std::string error;
    if (!ShellOptions::parse(argc, argv, options, error))
    {
        logLine("ERROR: %s.", error.c_str());
        return 2;
    }
    if (options.showHelp)
    {
        std::fputs(ShellOptions::usage(), stdout);
        std::fflush(stdout);
        return 0;
    }
    return -1;
}

int applicationMain(int argc, char** argv, const char* delegateClassName)
{
    // Refused arguments and help requests normally never get here (main answers them first).
    const int answered = answerCommandLine(argc, argv);
    if (answered >= 0)
        return answered;
    ShellOptions options;
    std::string error;
    ShellOptions::parse(argc, argv, options, error);
    if (!delegateClassName || std::strcmp(delegateClassName, "WeftAppDelegate") != 0)
    {
        logLine("ERROR: There is no application delegate class '%s'.",
                delegateClassName ? delegateClassName : "");
        return 1;
    }
    if (!checkResourceFolder())
        return 1;
    // The bundle's launch image is the first picture shown: it decodes while the window opens.
    prefetchImages({kLaunchImage});
    if (!startVideo())
        return 1;
    delete s_pDelegate;
    s_pDelegate = new WeftAppDelegate();
    if (!s_pDelegate->didFinishLaunching())
        return 1;
    return s_pDelegate->runMainLoop(options.maxFrames);
}

void releaseApplicationShell()
{
    delete s_pDelegate;
    s_pDelegate = nullptr;
    if (s_isVideoStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        s_isVideoStarted = false;
    }
}

} // namespace Platform
} // namespace Weft
