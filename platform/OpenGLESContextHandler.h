#pragma once
// What the GL view asks of the context handler that owns the GL context and the frame buffer
// every frame is drawn into.
namespace Weft
{

class OpenGLESContextHandler
{
public:
    virtual ~OpenGLESContextHandler() = default;

    virtual void createFrameBuffers() = 0;
    virtual void destroyFrameBuffers() = 0;
    virtual bool hasFrameBuffers() const = 0;
    // Presents the colour buffer.
    virtual void swapBuffers() = 0;
    // Sizes the colour buffer from the window's drawable; true when the frame buffer is
    // complete. Logs the failure otherwise.
    virtual bool resizeFromLayer() = 0;
};

} // namespace Weft
