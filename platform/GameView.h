#pragma once
// The one view of the application: runs one engine frame and presents it at every frame of its
// display timing, and turns platform touches into stage touches in frame-buffer pixels with
// the origin at the bottom left.
#include "platform/DisplayLink.h"
#include "platform/OpenGLESContextHandler.h"
#include "platform/PlatformTouch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Weft
{

class GameView
{
public:
    // frame: position and size in points. The handler may be null (no GL context could be
    // made); the view then only ticks, and the first tick ends the process.
    GameView(double x, double y, double width, double height, double frameRate,
             std::unique_ptr<OpenGLESContextHandler> contextHandler);
    // Stops the display timing, then releases the handler.
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    // One engine frame (the application's tick), then the present.
    void drawView();
    // Sizes the colour buffer from the window (a failure is logged and drawn over), then draws.
    void layoutSubviews();
    // Asks for a layout pass at the main loop's next turn.
    void setNeedsLayout() { m_needsLayout = true; }
    // Called once, right after the first frame has been presented.
    void setFirstFrameHandler(std::function<void()> handler) { m_firstFrameHandler = std::move(handler); }
    bool needsLayout() const { return m_needsLayout; }

    // Creates missing frame buffers (and asks for a layout pass), then starts the display timing.
    void startAnimation();
    // Stops the display timing; destroys the frame buffers when there are any.
    void stopAnimation();
    bool isAnimating() const { return m_isAnimating; }
    int64_t getAnimationFrameInterval() const { return m_animationFrameInterval; }
    // Ignores values below 1; while animating, restarts the timing with the new interval.
    void setAnimationFrameInterval(int64_t interval);

    // The main loop's turn: the pending layout pass, then the frame when the timing is due.
    void runDisplayTiming(double now);
    // How long the main loop may wait for events before the next frame is due (0: now).
    double secondsUntilNextFrame(double now) const;

    // (x × s, (H − y) × s) for a point in the view: frame-buffer pixels, origin bottom left.
    Vector2f getTouchPosition(const Vector2f& pointInView) const;
    // One stage touch per platform touch, in order; dropped without an application, a stage,
    // or a renderer viewport with area.
    void handleTouches(TouchPhase phase, const std::vector<PlatformTouch>& touches);
    void touchesBegan(const std::vector<PlatformTouch>& touches) { handleTouches(TP_Began, touches); }
    void touchesMoved(const std::vector<PlatformTouch>& touches) { handleTouches(TP_Moved, touches); }
    void touchesEnded(const std::vector<PlatformTouch>& touches) { handleTouches(TP_Ended, touches); }
    void touchesCancelled(const std::vector<PlatformTouch>& touches) { handleTouches(TP_Cancelled, touches); }

    // Purges every asset only the asset manager still holds.
    void applicationDidReceiveMemoryWarning();

    void setContentScaleFactor(float scale) { m_contentScaleFactor = scale; }
    float getContentScaleFactor() const { return m_contentScaleFactor; }
    // Width and height of the bounds, in points.
    Vector2f getBoundsSize() const { return m_boundsSize; }
    void setBoundsSize(const Vector2f& size) { m_boundsSize = size; }
    OpenGLESContextHandler* getContextHandler() const { return m_pContextHandler.get(); }
    // Null while not animating.
    const DisplayLink* getDisplayLink() const { return m_pDisplayLink.get(); }
    uint64_t getFramesDrawn() const { return m_nFramesDrawn; }

private:
    std::unique_ptr<OpenGLESContextHandler> m_pContextHandler;
    std::unique_ptr<DisplayLink> m_pDisplayLink; // exists while animating
    bool m_isAnimating = false;
    int64_t m_animationFrameInterval;
    bool m_needsLayout = false;
    Vector2f m_boundsSize;
    float m_contentScaleFactor = 1.0f;
    uint64_t m_nFramesDrawn = 0;
    std::function<void()> m_firstFrameHandler;
};

} // namespace Weft
