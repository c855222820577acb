// Web links: only http and https addresses reach the browser, through SDL (no shell).
#include "engine/core/Platform.h"

#include <SDL.h>

#include <cctype>
#include <cstring>

namespace Weft
{
namespace Platform
{

namespace
{
void openWithSDL(const std::string& address)
{
    SDL_OpenURL(address.c_str());
}

URLOpener s_urlOpener = &openWithSDL;

// Characters RFC 3986 allows in a URI: nothing a program down the line could take for a
// separator, quote or option.
bool isURLCharacter(unsigned char c)
{
    if (std::isalnum(c) && c < 0x80)
        return true;
    return c != 0 && std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}
} // namespace

bool isOpenableURL(const std::string& address)
{
    size_t hostStart = 0;
    if (startsWithNoCase(address, "http://"))
        hostStart = 7;
    else if (startsWithNoCase(address, "https://"))
        hostStart = 8;
    else
        return false;

    for (unsigned char c : address)
    {
        if (!isURLCharacter(c))
            return false;
    }
    const size_t hostEnd = address.find_first_of("/?#", hostStart);
    const size_t hostLength = (hostEnd == std::string::npos ? address.size() : hostEnd) - hostStart;
    return hostLength > 0;
}

void setURLOpener(URLOpener opener)
{
    s_urlOpener = opener ? opener : &openWithSDL;
}

void openURL(const std::string& address)
{
    if (isOpenableURL(address))
        s_urlOpener(address);
}

} // namespace Platform
} // namespace Weft
