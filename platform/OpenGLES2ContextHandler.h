#pragma once
// The context handler of OpenGL ES 2.0.
#include "platform/SDLGLContextHandler.h"

#include <memory>

namespace Weft
{

class OpenGLES2ContextHandler : public SDLGLContextHandler
{
public:
    // A handler whose context is current, or null when no ES 2 context can be made current.
    static std::unique_ptr<OpenGLES2ContextHandler> create(SDL_Window* window);

private:
    explicit OpenGLES2ContextHandler(SDL_Window* window) : SDLGLContextHandler(window) {}
};

} // namespace Weft
