/*
 * Turns update calls into stage time, fires the callbacks that have become due, and hands updates,
 * rendering and touches on to the container base. One update stamps the platform clock, advances
 * the frame count, runs the due callbacks and then the container's update, so callbacks act first
 * in a frame. Time is derived from the frame count and rate, not stored. The three touch handlers
 * share one path that converts positions, finds the target and routes a new event.
 */
#include "engine/display/Stage.h"

#include "engine/core/Platform.h"
#include "engine/core/Property.h"
#include "engine/render/Renderer.h"

#include <cmath>
#include <vector>

namespace Weft
{

WEFT_CLASS(Stage, DisplayObjectContainer)
void Stage::bindClass(ClassInfo& info)
{
    WEFT_ACCESSOR("getTimeFloat", getTimeFloat);
}

Stage::Stage(const std::string& name) : DisplayObjectContainer(name)
{
}

Stage::Stage(const Vector2f& size, const std::string& name, double frameRate)
    : DisplayObjectContainer(name), m_size(size), m_frameRate(frameRate)
{
}

Stage::~Stage()
{
    m_listScheduled.clear();
}

double Stage::effectiveFrameRate() const
{
    return m_frameRate > 0.0 ? m_frameRate : 1.0;
}

double Stage::getTime() const
{
    // Changing the rate rescales all elapsed time: 300 frames are 10 s at rate 30 but 5 s at 60,
    // while scheduled entries keep their absolute due times.
    return static_cast<double>(m_nFrames) / effectiveFrameRate();
}

float Stage::getTimeFloat() const
{
    return static_cast<float>(getTime());
}

double Stage::getFrameDuration() const
{
    return 1.0 / effectiveFrameRate();
}

void Stage::schedule(EventDispatcher::CallbackFunctionAbstract* callback, double delaySeconds)
{
    if (!callback)
        return;
    // With 60 frames at rate 30, a delay of 0.5 gives 2.0 + 0.5 = 2.5, due at frame 75.
    m_listScheduled.push_back(ScheduledCallback{getTime() + delaySeconds, callback, m_nextScheduledId++});
}

void Stage::unschedule(EventDispatcher::CallbackFunctionAbstract* callback)
{
    for (auto it = m_listScheduled.begin(); it != m_listScheduled.end(); ++it)
    {
        if (it->callback.get() == callback)
        {
            m_listScheduled.erase(it);
            return;
        }
    }
}

void Stage::fireScheduledCallbacks()
{
    // Read once, so firing and removal judge by the same time even if a callback changes the frame
    // rate.
    const double now = getTime();
    Event event(Event::Scheduled, nullptr, nullptr);
    event.m_phase = EP_Capture;

    // Callbacks schedule and unschedule while the pass runs: walk a copy.
    const std::vector<ScheduledCallback> pass(m_listScheduled.begin(), m_listScheduled.end());
    for (const ScheduledCallback& entry : pass)
    {
        // The copy holds weak pointers too: a callback destroyed earlier in the pass reads null
        // here, while one merely unscheduled still fires.
        EventDispatcher::CallbackFunctionAbstract* callback = entry.callback.get();
        if (!callback || entry.time > now)
            continue;
        SmartPtr<EventDispatcher::CallbackFunctionAbstract> keep;
        // Holding a reference keeps the callback alive if it drops its last other one while
        // running. A count of 0 means no counted owner, so no temporary hold is taken that would
        // fall back to 0.
        if (callback->getReferenceCount() > 0)
            keep = callback;
        callback->invoke(event);
    }

    // Drop exactly the entries of this pass that fired or died, by identity: an entry scheduled
    // during the pass for the same callback and time stays for the next update.
    std::vector<uint64_t> done;
    for (const ScheduledCallback& entry : pass)
        if (!entry.callback || entry.time <= now)
            done.push_back(entry.id);
    m_listScheduled.remove_if(
        [&](const ScheduledCallback& entry)
        {
            for (uint64_t id : done)
                if (entry.id == id)
                    return true;
            return false;
        });
}

void Stage::update()
{
    // Stamped before the pause test, so it keeps moving while the frame count stands still.
    m_timeStamp = Platform::getTimeSeconds();
    if (m_isPaused)
        return;
    ++m_nFrames;
    fireScheduledCallbacks();
    DisplayObjectContainer::update();
}

void Stage::render()
{
    if (m_isRenderingSuspended)
        return;
    DisplayObjectContainer::render();
}

void Stage::enterTouch(EventTouch& e, void (*route)(Stage&, EventTouch&))
{
    if (!m_isTouchEnabled)
        return;
    // Without a renderer the positions are taken as stage coordinates.
    Renderer* renderer = Renderer::getInstance();
    const Vector2f p = renderer ? renderer->unproject(e.m_position) : e.m_position;
    // An empty viewport unprojects to NaN: such a touch would move dragged objects to NaN.
    if (!isFinite(p))
        return;
    // Held for the whole routing, so a handler may remove the target from the display list.
    const SmartPtr<DisplayObject> target = getObjectUnderPoint(p);
    const Vector2f pp = renderer ? renderer->unproject(e.m_previousPosition) : e.m_previousPosition;
    if (!isFinite(pp))
        return;
    EventTouch stageEvent(e.m_type, target.get(), nullptr, e.m_touchId, e.m_tapCount, p, pp, e.m_touchCount,
                          e.m_touchIndex);
    route(*this, stageEvent);
}

void Stage::onTouchBegin(EventTouch& e)
{
    // The qualified call bypasses virtual dispatch; a plain onTouchBegin would come back to this
    // override and recurse without end.
    enterTouch(e, [](Stage& self, EventTouch& t) { self.DisplayObjectContainer::onTouchBegin(t); });
}

void Stage::onTouchMove(EventTouch& e)
{
    enterTouch(e, [](Stage& self, EventTouch& t) { self.DisplayObjectContainer::onTouchMove(t); });
}

void Stage::onTouchEnd(EventTouch& e)
{
    enterTouch(e, [](Stage& self, EventTouch& t) { self.DisplayObjectContainer::onTouchEnd(t); });
}

bool Stage::isPaused() const
{
    return m_isPaused;
}

void Stage::setPaused(bool paused)
{
    m_isPaused = paused;
}

bool Stage::isRenderingSuspended() const
{
    return m_isRenderingSuspended;
}

void Stage::setRenderingSuspended(bool suspended)
{
    m_isRenderingSuspended = suspended;
}

void Stage::onShake()
{
}

} // namespace Weft
