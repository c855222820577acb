/*
 * Constructs the handler first, then has initContext request version 2.0; on failure the handler
 * is destroyed.
 */
#include "platform/OpenGLES2ContextHandler.h"

namespace Weft
{

std::unique_ptr<OpenGLES2ContextHandler> OpenGLES2ContextHandler::create(SDL_Window* window)
{
    std::unique_ptr<OpenGLES2ContextHandler> handler(new OpenGLES2ContextHandler(window));
    if (!handler->initContext(2, 0))
        return nullptr;
    return handler;
}

} // namespace Weft
