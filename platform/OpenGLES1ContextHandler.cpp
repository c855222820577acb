/*
 * Constructs the handler first, then has initContext request version 1.1; on failure the handler
 * is destroyed.
 */
#include "platform/OpenGLES1ContextHandler.h"

namespace Weft
{

std::unique_ptr<OpenGLES1ContextHandler> OpenGLES1ContextHandler::create(SDL_Window* window)
{
    std::unique_ptr<OpenGLES1ContextHandler> handler(new OpenGLES1ContextHandler(window));
    if (!handler->initContext(1, 1))
        return nullptr;
    return handler;
}

} // namespace Weft
