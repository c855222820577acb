/*
 * Ties an SDL GL context to a window it does not own. initContext must succeed before there is
 * anything to present; it creates the context, makes it current and marks the frame buffer usable.
 * resizeFromLayer then reads the drawable size and checks it against that mark, while swapBuffers
 * presents.
 */
#include "platform/SDLGLContextHandler.h"

#include "engine/core/Platform.h"

#include <GLES2/gl2.h>

namespace Weft
{

SDLGLContextHandler::SDLGLContextHandler(SDL_Window* window) : m_pWindow(window) {}

SDLGLContextHandler::~SDLGLContextHandler()
{
    destroyFrameBuffers();
    if (!m_context)
        return;
    if (SDL_GL_GetCurrentContext() == m_context)
        SDL_GL_MakeCurrent(m_pWindow, nullptr);
    SDL_GL_DeleteContext(m_context);
}

void SDLGLContextHandler::setWindowAttributes()
{
    // SDL keeps these attributes globally and applies them to windows and contexts created later.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool SDLGLContextHandler::initContext(int majorVersion, int minorVersion)
{
    if (!m_pWindow)
        return false;
    setWindowAttributes();
    // Overrides the 2.0 that setWindowAttributes has just set, so the order of these calls
    // matters.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, majorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minorVersion);
    m_context = SDL_GL_CreateContext(m_pWindow);
    if (!m_context)
        return false;
    if (SDL_GL_MakeCurrent(m_pWindow, m_context) != 0)
    {
        SDL_GL_DeleteContext(m_context);
        // Without this the destructor would delete the context a second time.
        m_context = nullptr;
        return false;
    }
    // The display timing paces the frames; presenting must not wait for the display.
    SDL_GL_SetSwapInterval(0);
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null when no video driver is initialised, hence the check before comparing.
    m_isOffscreen = driver && SDL_strcmp(driver, "offscreen") == 0;
    createFrameBuffers();
    return true;
}

void SDLGLContextHandler::createFrameBuffers()
{
    m_hasFrameBuffers = true;
}

void SDLGLContextHandler::destroyFrameBuffers()
{
    m_hasFrameBuffers = false;
}

bool SDLGLContextHandler::hasFrameBuffers() const
{
    return m_hasFrameBuffers;
}

void SDLGLContextHandler::swapBuffers()
{
    if (!m_context)
        return;
    SDL_GL_SwapWindow(m_pWindow);
    // A pbuffer's swap neither shows nor waits for the frame, so unfinished frames would pile up
    // in the driver; wait for it as a window's swap does.
    if (m_isOffscreen)
        glFinish();
}

bool SDLGLContextHandler::resizeFromLayer()
{
    int width = 0;
    int height = 0;
    if (m_pWindow)
        SDL_GL_GetDrawableSize(m_pWindow, &width, &height);
    // Stored even when the check below fails, so the getters can report 0 after a failed resize.
    m_backingWidth = width;
    m_backingHeight = height;

    uint32_t status = kFramebufferComplete;
    // A missing frame buffer takes precedence over an empty drawable: with both, the log shows
    // 8cd7; a 0 × 600 drawable alone gives 8cd6.
    if (!m_hasFrameBuffers)
        status = kFramebufferIncompleteMissingAttachment;
    else if (width <= 0 || height <= 0)
        status = kFramebufferIncompleteAttachment;
    if (status == kFramebufferComplete)
        return true;
    Platform::logLine("Failed to make complete framebuffer object %x", status);
    return false;
}

} // namespace Weft
