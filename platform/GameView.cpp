/*
 * Runs the view's frames and hands platform touches to the stage. The main loop calls
 * runDisplayTiming with the current time, which does a pending layout pass or else draws when the
 * DisplayLink says a frame is due; both ways end in drawView. startAnimation and stopAnimation
 * create and drop the link and the frame buffers, and a start with missing buffers also requests
 * the layout pass that sizes them. Touches take a separate path, delivered as soon as
 * handleTouches is called.
 */
#include "platform/GameView.h"

#include "engine/app/Application.h"
#include "engine/core/AssetManager.h"
#include "engine/core/Platform.h"
#include "engine/display/EventTouch.h"
#include "engine/display/Stage.h"
#include "engine/render/Renderer.h"

namespace Weft
{

GameView::GameView(double x, double y, double width, double height, double frameRate,
                   std::unique_ptr<OpenGLESContextHandler> contextHandler)
    : m_pContextHandler(std::move(contextHandler)),
      m_animationFrameInterval(DisplayLink::frameIntervalForRate(frameRate)),
      m_boundsSize(static_cast<float>(width), static_cast<float>(height))
{
    // Only the size matters: the view fills its window.
    (void)x;
    (void)y;
}

GameView::~GameView()
{
    // Has to come before the reset: destroying the frame buffers goes through the handler.
    stopAnimation();
    m_pContextHandler.reset();
}

void GameView::drawView()
{
    // The tick runs before the swap, so the buffer presented is the one this frame drew.
    if (Application* application = Application::getInstance())
        application->tick();
    if (m_pContextHandler)
        m_pContextHandler->swapBuffers();
    // Counted before the test, so the handler runs as the count goes from 0 to 1; one set after
    // that is not called.
    ++m_nFramesDrawn;
    if (m_nFramesDrawn == 1 && m_firstFrameHandler)
        m_firstFrameHandler();
}

void GameView::layoutSubviews()
{
    // Cleared before drawing, so a layout requested during the tick survives until the next turn.
    m_needsLayout = false;
    if (m_pContextHandler)
        m_pContextHandler->resizeFromLayer();
    drawView();
}

void GameView::startAnimation()
{
    // Checked even while animating, so a repeated call restores missing buffers without restarting
    // the timing.
    if (m_pContextHandler && !m_pContextHandler->hasFrameBuffers())
    {
        m_pContextHandler->createFrameBuffers();
        setNeedsLayout();
    }
    if (!m_isAnimating)
    {
        m_pDisplayLink.reset(new DisplayLink(m_animationFrameInterval, Platform::getTimeSeconds()));
        m_isAnimating = true;
    }
}

void GameView::stopAnimation()
{
    if (m_isAnimating)
    {
        m_pDisplayLink.reset();
        m_isAnimating = false;
    }
    if (m_pContextHandler && m_pContextHandler->hasFrameBuffers())
        m_pContextHandler->destroyFrameBuffers();
}

void GameView::setAnimationFrameInterval(int64_t interval)
{
    if (interval < 1)
        return;
    m_animationFrameInterval = interval;
    if (m_isAnimating)
    {
        // The link gets its interval on construction, so it has to be rebuilt. This also destroys
        // and recreates the frame buffers, which leaves a layout pass pending.
        stopAnimation();
        startAnimation();
    }
}

void GameView::runDisplayTiming(double now)
{
    // The layout pass draws by itself; asking the link as well could draw twice in one turn.
    if (m_needsLayout)
        layoutSubviews();
    else if (m_pDisplayLink && m_pDisplayLink->takeFrame(now))
        drawView();
}

double GameView::secondsUntilNextFrame(double now) const
{
    if (m_needsLayout)
        return 0.0;
    // A negative result means no timing is running.
    return m_pDisplayLink ? m_pDisplayLink->secondsUntilNextFrame(now) : -1.0;
}

Vector2f GameView::getTouchPosition(const Vector2f& pointInView) const
{
    const double scale = m_contentScaleFactor;
    const double height = m_boundsSize.y;
    // With height 600 and scale 2, the point (10, 100) becomes (20, 1000).
    return Vector2f(static_cast<float>(pointInView.x * scale),
                    static_cast<float>((height - pointInView.y) * scale));
}

void GameView::handleTouches(TouchPhase phase, const std::vector<PlatformTouch>& touches)
{
    // Indexed by phase, so the order must match the values from TP_Began to TP_Cancelled.
    static const std::string* const s_types[] = {&Event::TouchBegin, &Event::TouchMove, &Event::TouchEnd,
                                                 &Event::TouchCancelled};
    if (phase < TP_Began || phase > TP_Cancelled)
        return;
    const uint32_t count = static_cast<uint32_t>(touches.size());
    for (uint32_t index = 0; index < count; ++index)
    {
        // A handler may replace the stage: look it up for every touch, and keep it alive.
        Application* application = Application::getInstance();
        Stage::Ptr stage = application ? application->getStage() : nullptr;
        // Returning drops the rest of the batch too; touches already delivered stay delivered.
        if (!stage)
            return;
        // Unprojecting through an empty viewport (a minimised window) gives no position.
        const Renderer* renderer = Renderer::getInstance();
        if (!renderer)
            return;
        const Vector2f viewport = renderer->getViewportSize();
        if (!(viewport.x > 0.0f) || !(viewport.y > 0.0f))
            return;

        const PlatformTouch& touch = touches[index];
        EventTouch event(*s_types[phase], nullptr, nullptr, touch.id, touch.tapCount,
                         getTouchPosition(touch.location), getTouchPosition(touch.previousLocation), count,
                         index);
        switch (phase)
        {
        case TP_Began:
            stage->onTouchBegin(event);
            break;
        case TP_Moved:
            stage->onTouchMove(event);
            break;
        case TP_Ended:
            stage->onTouchEnd(event);
            break;
        case TP_Cancelled:
            stage->onTouchCancelled(event);
            break;
        }
    }
}

void GameView::applicationDidReceiveMemoryWarning()
{
    if (AssetManager* assets = AssetManager::getInstance())
        assets->purge(0);
}

} // namespace Weft
