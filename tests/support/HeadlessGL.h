#pragma once
// One EGL surfaceless context with a pbuffer per test process, on Mesa's software renderer.
// GL tests of one API version live in their own executable (static vertex buffers live for the process).
#include <cstdint>
#include <vector>

namespace WeftTest
{

class HeadlessGL
{
public:
    // Makes (once) and binds a context of that major version (2 or 1) with a width x height
    // RGBA8 pbuffer. False when no context can be made.
    static bool ensure(int esVersion, int width, int height);
    static int width();
    static int height();
    // The colour buffer, bottom row first, 4 bytes per pixel (RGBA).
    static std::vector<uint8_t> readPixels();
    // RGBA of one pixel, origin bottom left.
    static uint32_t pixel(int x, int y);
};

} // namespace WeftTest
