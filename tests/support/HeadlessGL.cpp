/*
 * Makes an OpenGL ES context that needs no window or display server and reads back what was drawn
 * into it. The first successful ensure fills s_context, which the other methods read, so it has to
 * come before any drawing or reading. The context is kept until the process ends.
 */
#include "support/HeadlessGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstddef>

namespace WeftTest
{

namespace
{
struct Context
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    int version = 0;
    int width = 0;
    int height = 0;
};
Context s_context;

// Each failure returns before s_context is written, so a later ensure starts again from nothing.
bool create(int esVersion, int width, int height)
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return false;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        return false;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       esVersion == 1 ? EGL_OPENGL_ES_BIT : EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return false;
    // eglCreateContext makes a context for the API bound at that moment, so this has to come
    // first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, esVersion, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (context == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE || !eglMakeCurrent(display, surface, surface, context))
        return false;
    s_context = Context{display, context, surface, esVersion, width, height};
    glViewport(0, 0, width, height);
    return true;
}
} // namespace

bool HeadlessGL::ensure(int esVersion, int width, int height)
{
    // An existing context is never resized or replaced: after 2, 1024, 768 a call with 2, 512, 512
    // returns false. With equal values it is only made current again.
    if (s_context.context != EGL_NO_CONTEXT)
        return s_context.version == esVersion && s_context.width == width && s_context.height == height &&
               eglMakeCurrent(s_context.display, s_context.surface, s_context.surface, s_context.context);
    return create(esVersion, width, height);
}

int HeadlessGL::width()
{
    return s_context.width;
}

int HeadlessGL::height()
{
    return s_context.height;
}

std::vector<uint8_t> HeadlessGL::readPixels()
{
    // Four bytes per pixel, so 1024 x 768 takes 3,145,728 bytes. Rows of that kind need no padding
    // under GL's default pack alignment of 4.
    std::vector<uint8_t> pixels(std::size_t(s_context.width) * s_context.height * 4);
    glFinish();
    glReadPixels(0, 0, s_context.width, s_context.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

uint32_t HeadlessGL::pixel(int x, int y)
{
    // Stays zero if GL refuses the read, and the result is then 0.
    uint8_t rgba[4] = {0, 0, 0, 0};
    glFinish();
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Red ends up in the top byte and alpha in the lowest: 255, 128, 0, 255 gives 0xFF8000FF.
    return (uint32_t(rgba[0]) << 24) | (uint32_t(rgba[1]) << 16) | (uint32_t(rgba[2]) << 8) | rgba[3];
}

} // namespace WeftTest
