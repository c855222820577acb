/*
 * Checks which key and modifier combinations count as edit commands and which as the shake key.
 * Both functions are static and take plain SDL values, so no window has to be opened.
 */
#include "platform/GameWindow.h"

#include <gtest/gtest.h>

using Weft::GameWindow;

namespace
{

TEST(GameWindowKeys, EditShortcutsMapToTheirCommands)
{
    // Either Ctrl key works, and Num Lock and Caps Lock make no difference. Alt or the GUI key
    // beside Ctrl cancels the command. Shift turns Ctrl+Z into redo but leaves Ctrl+X without a
    // meaning, and Delete works only with no such modifier held.
    struct Case
    {
        SDL_Keycode key;
        Uint16 modifiers;
        GameWindow::EditCommand command;
    } const cases[] = {
        {SDLK_z, KMOD_LCTRL, GameWindow::EC_Undo},
        {SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, GameWindow::EC_Redo},
        {SDLK_y, KMOD_LCTRL, GameWindow::EC_Redo},
        {SDLK_x, KMOD_LCTRL, GameWindow::EC_Cut},
        {SDLK_c, KMOD_LCTRL | KMOD_NUM, GameWindow::EC_Copy},
        {SDLK_v, KMOD_LCTRL | KMOD_CAPS, GameWindow::EC_Paste},
        {SDLK_a, KMOD_LCTRL, GameWindow::EC_SelectAll},
        {SDLK_DELETE, KMOD_NONE, GameWindow::EC_DeleteSelection},
        {SDLK_BACKSPACE, KMOD_NONE, GameWindow::EC_DeleteSelection},
        {SDLK_z, KMOD_NONE, GameWindow::EC_None},
        {SDLK_z, KMOD_LCTRL | KMOD_LALT, GameWindow::EC_None},
        {SDLK_c, KMOD_LGUI | KMOD_LCTRL, GameWindow::EC_None},
        {SDLK_x, KMOD_LCTRL | KMOD_LSHIFT, GameWindow::EC_None},
        {SDLK_DELETE, KMOD_LCTRL, GameWindow::EC_None},
        {SDLK_DELETE, KMOD_LSHIFT, GameWindow::EC_None},
        {SDLK_q, KMOD_LCTRL, GameWindow::EC_None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.command, GameWindow::editCommandForKey(c.key, c.modifiers))
            << c.key << " " << c.modifiers;
}

TEST(GameWindowKeys, ShakeKeyIsTheLetterWithoutCommandModifiers)
{
    // Shift may be held, but Ctrl and Alt may not, so Ctrl+S stays free for other uses.
    EXPECT_TRUE(GameWindow::isShakeKey(SDLK_s, KMOD_NONE));
    EXPECT_TRUE(GameWindow::isShakeKey(SDLK_s, KMOD_LSHIFT)); // while pinning a touch
    EXPECT_FALSE(GameWindow::isShakeKey(SDLK_s, KMOD_LCTRL));
    EXPECT_FALSE(GameWindow::isShakeKey(SDLK_s, KMOD_RALT));
    EXPECT_FALSE(GameWindow::isShakeKey(SDLK_d, KMOD_NONE));
}

} // namespace
