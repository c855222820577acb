#pragma once
// A context handler over an SDL GL context of one OpenGL ES version. The frame buffer is the
// window's default one, 8-bit RGBA without depth or stencil; creating and destroying it only
// marks whether the view may draw into it.
#include "platform/OpenGLESContextHandler.h"

#include <SDL.h>

#include <cstdint>

namespace Weft
{

class SDLGLContextHandler : public OpenGLESContextHandler
{
public:
    // Clears the current context when it is this handler's, then deletes the context.
    ~SDLGLContextHandler() override;
    SDLGLContextHandler(const SDLGLContextHandler&) = delete;
    SDLGLContextHandler& operator=(const SDLGLContextHandler&) = delete;

    void createFrameBuffers() override;
    void destroyFrameBuffers() override;
    bool hasFrameBuffers() const override;
    void swapBuffers() override;
    bool resizeFromLayer() override;

    SDL_GLContext getContext() const { return m_context; }
    SDL_Window* getWindow() const { return m_pWindow; }
    // The drawable's size in pixels as the last resize read it.
    int32_t getBackingWidth() const { return m_backingWidth; }
    int32_t getBackingHeight() const { return m_backingHeight; }

    // The frame-buffer status values the failure line reports.
    static constexpr uint32_t kFramebufferComplete = 0x8CD5;
    static constexpr uint32_t kFramebufferIncompleteAttachment = 0x8CD6;        // drawable without size
    static constexpr uint32_t kFramebufferIncompleteMissingAttachment = 0x8CD7; // no frame buffer

    // The window attributes every handler's context needs; set before the window is created.
    static void setWindowAttributes();

protected:
    explicit SDLGLContextHandler(SDL_Window* window);
    // Creates a context of that version for the window, makes it current and creates the frame
    // buffers. False, with no context left, when either step fails.
    bool initContext(int majorVersion, int minorVersion);

private:
    SDL_Window* m_pWindow; // not owned
    SDL_GLContext m_context = nullptr;
    int32_t m_backingWidth = 0;
    int32_t m_backingHeight = 0;
    bool m_hasFrameBuffers = false;
    bool m_isOffscreen = false; // SDL's offscreen video driver: its pbuffer swaps nothing
};

} // namespace Weft
