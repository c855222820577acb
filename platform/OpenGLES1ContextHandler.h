#pragma once
// The context handler of OpenGL ES 1.1.
#include "platform/SDLGLContextHandler.h"

#include <memory>

namespace Weft
{

class OpenGLES1ContextHandler : public SDLGLContextHandler
{
public:
    // A handler whose context is current, or null when no ES 1 context can be made current.
    static std::unique_ptr<OpenGLES1ContextHandler> create(SDL_Window* window);

private:
    explicit OpenGLES1ContextHandler(SDL_Window* window) : SDLGLContextHandler(window) {}
};

} // namespace Weft
