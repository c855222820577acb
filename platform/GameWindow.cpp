/*
 * Owns an SDL window from its hidden creation to its destruction, and turns key events into shakes
 * and edit commands. handleKey tests for the shake key first, then looks up an edit command, and
 * passes the result on to the current application or its stage. Its return value tells the caller
 * whether the key was consumed. The size queries ask SDL on each call, so nothing here has to be
 * updated after a resize.
 */
#include "platform/GameWindow.h"

#include "engine/app/Application.h"
#include "engine/core/Platform.h"
#include "engine/display/Stage.h"
#include "platform/SDLGLContextHandler.h"

namespace Weft
{

std::unique_ptr<GameWindow> GameWindow::create(const std::string& title, int width, int height)
{
    // The EGL configuration is chosen with the window: the context attributes come first.
    SDLGLContextHandler::setWindowAttributes();
    // Stays hidden until makeKeyAndVisible. The high-DPI flag lets the drawable have more pixels
    // than the window has points, which is why getPixelScale exists.
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window)
    {
        Platform::logLine("ERROR: Could not create the window: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<GameWindow>(new GameWindow(window));
}

GameWindow::~GameWindow()
{
    if (m_pWindow)
        SDL_DestroyWindow(m_pWindow);
}

void GameWindow::getBounds(double& x, double& y, double& width, double& height) const
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_pWindow, &w, &h);
    // The bounds are in the window's own space: the origin is its top left.
    x = 0.0;
    y = 0.0;
    width = w;
    height = h;
}

float GameWindow::getPixelScale() const
{
    int windowWidth = 0;
    int windowHeight = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GetWindowSize(m_pWindow, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(m_pWindow, &drawableWidth, &drawableHeight);
    // A zero width would divide by zero or give a scale of 0, so 1 stands in for it.
    if (windowWidth <= 0 || drawableWidth <= 0)
        return 1.0f;
    // Taken from the widths alone: a window 800 points wide with a drawable of 1600 pixels gives
    // 2.
    return static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
}

void GameWindow::setContentSize(int width, int height)
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_pWindow, &w, &h);
    // Sizes that are not positive are ignored, and an unchanged size sends no request to SDL.
    if (width > 0 && height > 0 && (w != width || h != height))
        SDL_SetWindowSize(m_pWindow, width, height);
}

void GameWindow::makeKeyAndVisible()
{
    SDL_ShowWindow(m_pWindow);
    SDL_RaiseWindow(m_pWindow);
}

void GameWindow::motionBegan(Motion) {}

void GameWindow::motionEnded(Motion motion)
{
    if (motion != M_Shake)
        return;
    Platform::logLine("Shake!!");
    Application* application = Application::getInstance();
    // The local pointer holds the stage while onShake runs.
    Stage::Ptr stage = application ? application->getStage() : nullptr;
    if (stage)
        stage->onShake();
}

void GameWindow::motionCancelled(Motion) {}

bool GameWindow::isShakeKey(SDL_Keycode key, Uint16 modifiers)
{
    // Shift and the lock keys are not in the mask, so Shift+S shakes as well, while Ctrl+S does
    // not.
    return key == kShakeKey && (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
}

GameWindow::EditCommand GameWindow::editCommandForKey(SDL_Keycode key, Uint16 modifiers)
{
    if (modifiers & (KMOD_ALT | KMOD_GUI))
        return EC_None;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    // Without Ctrl only the two delete keys count, and Shift turns them off. With Ctrl held they
    // reach the default case below and give no command.
    if (!ctrl)
        return (key == SDLK_DELETE || key == SDLK_BACKSPACE) && !shift ? EC_DeleteSelection : EC_None;
    // SDL key codes ignore Shift, so Ctrl+Shift+Z still arrives as SDLK_z and the modifier alone
    // separates redo from undo.
    switch (key)
    {
    case SDLK_z:
        return shift ? EC_Redo : EC_Undo;
    case SDLK_y:
        return shift ? EC_None : EC_Redo;
    case SDLK_x:
        return shift ? EC_None : EC_Cut;
    case SDLK_c:
        return shift ? EC_None : EC_Copy;
    case SDLK_v:
        return shift ? EC_None : EC_Paste;
    case SDLK_a:
        return shift ? EC_None : EC_SelectAll;
    default:
        return EC_None;
    }
}

void GameWindow::performEditCommand(Application& application, EditCommand command)
{
    // Without a default label, compilers that check enum switches can warn when a new command is
    // not handled here.
    switch (command)
    {
    case EC_Undo:
        application.undo();
        break;
    case EC_Redo:
        application.redo();
        break;
    case EC_Cut:
        application.cut();
        break;
    case EC_Copy:
        application.copy();
        break;
    case EC_Paste:
        application.paste();
        break;
    case EC_DeleteSelection:
        application.deleteSelection();
        break;
    case EC_SelectAll:
        application.selectAll();
        break;
    case EC_None:
        break;
    }
}

bool GameWindow::handleKey(const SDL_KeyboardEvent& key)
{
    const SDL_Keycode code = key.keysym.sym;
    const Uint16 modifiers = key.keysym.mod;
    if (isShakeKey(code, modifiers))
    {
        // Pressing begins the motion and releasing ends it; held-key repeats are no new motion.
        if (key.type == SDL_KEYDOWN && !key.repeat)
            motionBegan(M_Shake);
        else if (key.type == SDL_KEYUP)
            motionEnded(M_Shake);
        // Held-key repeats are consumed too, though they start no motion.
        return true;
    }
    const EditCommand command = editCommandForKey(code, modifiers);
    if (command == EC_None)
        return false;
    // Releases and repeats of a shortcut are consumed without effect, so holding Ctrl+Z undoes one
    // step. Modifiers are read per event: if Ctrl is let go first, the release of Z is no shortcut
    // and returns false above.
    if (key.type == SDL_KEYDOWN && !key.repeat)
    {
        if (Application* application = Application::getInstance())
            performEditCommand(*application, command);
    }
    return true;
}

} // namespace Weft
