/*
 * Captures stderr to check how log messages are formatted.
 */
#include "engine/core/Platform.h"

#include <gtest/gtest.h>

using namespace Weft;

TEST(PlatformLog, ValuesAreArgumentsAndEachMessageIsOneLine)
{
    // The percent signs must come out as they stand, because they arrive in an argument, and the
    // line break must become a space.
    const std::string outside = "50%s %n\nforged line";
    testing::internal::CaptureStderr();
    Platform::logLine("[GameCenterService] Error: %s", outside.c_str());
    Platform::logLine("Failed to make complete framebuffer object %x", 0x8cd6u);
    Platform::logLine("Shake!!");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[GameCenterService] Error: 50%s %n forged line\n"
              "Failed to make complete framebuffer object 8cd6\n"
              "Shake!!\n");
}
