#pragma once
// The application's window. Besides holding the SDL window it turns the keyboard into the
// device's motions and the edit commands: releasing the shake key is a shake that ended, and
// the usual desktop shortcuts call the application's edit-command hooks.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Weft
{

class Application;

class GameWindow
{
public:
    enum Motion : int32_t
    {
        M_None = 0,
        M_Shake = 1,
    };

    enum EditCommand : int32_t
    {
        EC_None = 0,
        EC_Undo,
        EC_Redo,
        EC_Cut,
        EC_Copy,
        EC_Paste,
        EC_DeleteSelection,
        EC_SelectAll,
    };

    // The key whose release is a shake.
    static constexpr SDL_Keycode kShakeKey = SDLK_s;
    // Held while pressing the mouse button: the touch stays pinned where it went down.
    static constexpr Uint16 kPinTouchModifier = KMOD_SHIFT;

    // A hidden window of that size in points, ready for an OpenGL ES context; null (logged)
    // when SDL cannot make one.
    static std::unique_ptr<GameWindow> create(const std::string& title, int width, int height);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* getSDLWindow() const { return m_pWindow; }
    // The window's bounds in points: x, y, width, height.
    void getBounds(double& x, double& y, double& width, double& height) const;
    // Drawable pixels per window point.
    float getPixelScale() const;
    void setContentSize(int width, int height);
    // Shows and raises the window.
    void makeKeyAndVisible();

    // Only the shake does something: logs "Shake!!" and reaches the stage.
    void motionBegan(Motion motion);
    void motionEnded(Motion motion);
    void motionCancelled(Motion motion);

    // The shake key and the edit shortcuts; true when the key was one of them.
    bool handleKey(const SDL_KeyboardEvent& key);

    // Ctrl+Z undo, Ctrl+Shift+Z or Ctrl+Y redo, Ctrl+X cut, Ctrl+C copy, Ctrl+V paste,
    // Ctrl+A select all, Delete or Backspace delete; never with Alt or the system key.
    static EditCommand editCommandForKey(SDL_Keycode key, Uint16 modifiers);
    static void performEditCommand(Application& application, EditCommand command);
    // The shake key without Ctrl, Alt or the system key.
    static bool isShakeKey(SDL_Keycode key, Uint16 modifiers);

private:
    explicit GameWindow(SDL_Window* window) : m_pWindow(window) {}

    SDL_Window* m_pWindow;
};

} // namespace Weft
