#pragma once
// What the application reads from the platform shell that runs it, and the entry into the
// platform's main loop. The shell's delegate installs itself as the instance when it is made.
#include "engine/core/Singleton.h"
#include "engine/core/Vector2.h"

#include <string>

namespace Weft
{

class ApplicationDelegate : public Singleton<ApplicationDelegate>
{
public:
    virtual ~ApplicationDelegate();

    // The renderer class whose GL context could be made at launch; empty when none could.
    virtual std::string getSelectedRendererClass() const = 0;
    // The GL view's bounds in points; (0, 0) while there is no view.
    virtual Vector2f getGameViewSize() const = 0;
    // Pixels per point of the main screen.
    virtual float getScreenScale() const = 0;
    // The main screen's bounds in points.
    virtual Vector2f getScreenSize() const = 0;
    // The tablet user-interface idiom.
    virtual bool isPad() const = 0;
    // Has no effect on this platform.
    virtual void showConsole(bool show) = 0;
    // Ends the main loop after the frame in progress; the loop then returns status. Nothing
    // happens without a main loop.
    virtual void endMainLoop(int status);

protected:
    ApplicationDelegate() = default;
};

namespace Platform
{

// Answers what the command line asks before any application exists: the usage text for a help
// request (status 0), one error line for an argument the shell refuses (status 2). Returns -1
// when the game is to start; nothing is printed then.
int answerCommandLine(int argc, char** argv);
// Runs the platform main loop with a delegate of the named class ("WeftAppDelegate") until it
// ends; returns the exit status. The delegate with its window and GL context outlives the
// loop, so the application can still drop its renderer while the context exists; the
// application's destruction ends them with releaseApplicationShell.
int applicationMain(int argc, char** argv, const char* delegateClassName);
// Nothing when no shell is running.
void releaseApplicationShell();

} // namespace Platform

} // namespace Weft
