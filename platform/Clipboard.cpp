// The pasteboard: the SDL clipboard, or an in-memory one for tests and runs without video.
#include "engine/core/Platform.h"

#include <SDL.h>

namespace Weft
{
namespace Platform
{

namespace
{
bool s_useMemoryClipboard = false;
std::string s_memoryClipboard;

// SDL's clipboard needs its video subsystem; without it the in-memory one stands in.
bool usesSystemClipboard()
{
    return !s_useMemoryClipboard && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
} // namespace

void useMemoryClipboard(bool useMemory)
{
    s_useMemoryClipboard = useMemory;
}

void setClipboardText(const char* text)
{
    const char* safeText = text ? text : "";
    if (usesSystemClipboard())
        SDL_SetClipboardText(safeText);
    else
        s_memoryClipboard = safeText;
}

std::string getClipboardText()
{
    if (!usesSystemClipboard())
        return s_memoryClipboard;
    char* text = SDL_GetClipboardText();
    if (!text)
        return std::string();
    std::string result(text);
    SDL_free(text);
    return result;
}

} // namespace Platform
} // namespace Weft
