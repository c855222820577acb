/*
 * Sends one awkward text, an empty one and a null through the clipboard, once each with the memory
 * clipboard forced, without video, and with SDL video running.
 */
#include "engine/core/Platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace Weft;

namespace
{
const char kLevelText[] = "3~12:100,-20@45|7:0,0@0|\n\t\xc3\xa9";

void expectRoundTrip()
{
    Platform::setClipboardText(kLevelText);
    EXPECT_EQ(Platform::getClipboardText(), kLevelText);
    Platform::setClipboardText("");
    EXPECT_EQ(Platform::getClipboardText(), "");
    // Null must clear the clipboard just as an empty string does.
    Platform::setClipboardText(nullptr);
    EXPECT_EQ(Platform::getClipboardText(), "");
}
} // namespace

TEST(Clipboard, MemoryClipboardKeepsTheTextExactly)
{
    Platform::useMemoryClipboard(true);
    expectRoundTrip();
    // Switched back so the later tests get the platform's own choice.
    Platform::useMemoryClipboard(false);
}

TEST(Clipboard, WithoutVideoTheMemoryClipboardStandsIn)
{
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    expectRoundTrip();
}

TEST(Clipboard, SystemClipboardRoundTripsWithVideo)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video driver: " << SDL_GetError();
    expectRoundTrip();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
