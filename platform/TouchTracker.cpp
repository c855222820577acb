/*
 * Turns mouse and finger input into touches with their own ids and hands them to the sink in
 * groups of one phase. Mouse touches go out at once, while finger touches collect in m_batch until
 * the phase or timestamp changes or something flushes them. The caller therefore has to call flush
 * after the last finger event, or that batch waits. One mouse can act as two fingers: a pinned
 * touch that stays still, and an ordinary one that moves.
 */
#include "platform/TouchTracker.h"

#include <utility>

namespace Weft
{

TouchTracker::TouchTracker(Sink sink) : m_sink(std::move(sink)) {}

uint64_t TouchTracker::nextId()
{
    // 0 means "no touch" to the game; skip it should the counter ever wrap.
    if (m_nextId == 0)
        ++m_nextId;
    return m_nextId++;
}

void TouchTracker::emit(TouchPhase phase, const PlatformTouch& touch)
{
    // Finger touches still waiting happened earlier, so they are sent first to keep the order.
    flush();
    if (m_sink)
        m_sink(phase, std::vector<PlatformTouch>{touch});
}

void TouchTracker::moveTo(PlatformTouch& touch, const Vector2f& point)
{
    touch.previousLocation = touch.location;
    touch.location = point;
}

void TouchTracker::mouseDown(const Vector2f& point, uint32_t clicks, bool pinModifierHeld)
{
    if (m_mouse.isActive || m_isButtonOnPinned)
        return; // a second press without a release: the first one still owns the button
    PlatformTouch touch;
    touch.id = nextId();
    touch.tapCount = clicks > 0 ? clicks : 1;
    touch.location = point;
    touch.previousLocation = point;
    // The modifier pins only when nothing is pinned yet; with a pin in place, the press becomes
    // the second, moving touch.
    if (pinModifierHeld && !m_pinned.isActive)
    {
        m_pinned.isActive = true;
        m_pinned.touch = touch;
        m_isButtonOnPinned = true;
    }
    else
    {
        m_mouse.isActive = true;
        m_mouse.touch = touch;
    }
    emit(TP_Began, touch);
}

void TouchTracker::mouseMove(const Vector2f& point)
{
    if (!m_mouse.isActive)
        return;
    moveTo(m_mouse.touch, point);
    emit(TP_Moved, m_mouse.touch);
}

void TouchTracker::mouseUp(const Vector2f& point)
{
    // Letting go of the button that made the pin does not end the pinned touch;
    // pinModifierReleased does.
    if (m_isButtonOnPinned)
    {
        m_isButtonOnPinned = false;
        return;
    }
    if (!m_mouse.isActive)
        return;
    moveTo(m_mouse.touch, point);
    m_mouse.isActive = false;
    emit(TP_Ended, m_mouse.touch);
}

void TouchTracker::pinModifierReleased()
{
    if (!m_pinned.isActive)
        return;
    m_pinned.isActive = false;
    // If the button is still down, its later release then finds no touch to end and is ignored.
    m_isButtonOnPinned = false;
    m_pinned.touch.previousLocation = m_pinned.touch.location;
    emit(TP_Ended, m_pinned.touch);
}

void TouchTracker::addToBatch(TouchPhase phase, uint32_t timestamp, const PlatformTouch& touch)
{
    // The flush must come before the new phase is stored, because flush sends with m_batchPhase.
    // Two moves at timestamp 40 share one call; a move at 41 sends them first.
    if (!m_batch.empty() && (phase != m_batchPhase || timestamp != m_batchTimestamp))
        flush();
    m_batchPhase = phase;
    m_batchTimestamp = timestamp;
    m_batch.push_back(touch);
}

void TouchTracker::fingerDown(int64_t fingerId, const Vector2f& point, uint32_t timestamp)
{
    if (m_fingers.count(fingerId))
        return;
    PlatformTouch touch;
    touch.id = nextId();
    touch.location = point;
    touch.previousLocation = point;
    m_fingers[fingerId] = touch;
    addToBatch(TP_Began, timestamp, touch);
}

void TouchTracker::fingerMove(int64_t fingerId, const Vector2f& point, uint32_t timestamp)
{
    auto it = m_fingers.find(fingerId);
    if (it == m_fingers.end())
        return; // began before a cancellation, or never seen
    moveTo(it->second, point);
    addToBatch(TP_Moved, timestamp, it->second);
}

void TouchTracker::fingerUp(int64_t fingerId, const Vector2f& point, uint32_t timestamp)
{
    auto it = m_fingers.find(fingerId);
    if (it == m_fingers.end())
        return;
    moveTo(it->second, point);
    // Copied because erasing the entry destroys the touch that the batch still needs.
    const PlatformTouch touch = it->second;
    m_fingers.erase(it);
    addToBatch(TP_Ended, timestamp, touch);
}

void TouchTracker::flush()
{
    if (m_batch.empty())
        return;
    std::vector<PlatformTouch> batch;
    // Emptied before the sink runs, so a sink that calls back into the tracker cannot send the
    // same batch twice.
    batch.swap(m_batch);
    if (m_sink)
        m_sink(m_batchPhase, batch);
}

// Waiting finger events are delivered before the cancellation. All state is cleared before the
// sink is called, and later moves or releases of the cancelled fingers are ignored because their
// ids are gone.
void TouchTracker::cancelAll()
{
    flush();
    std::vector<PlatformTouch> cancelled;
    if (m_pinned.isActive)
        cancelled.push_back(m_pinned.touch);
    if (m_mouse.isActive)
        cancelled.push_back(m_mouse.touch);
    for (auto& finger : m_fingers)
        cancelled.push_back(finger.second);
    m_pinned.isActive = false;
    m_mouse.isActive = false;
    m_isButtonOnPinned = false;
    m_fingers.clear();
    for (PlatformTouch& touch : cancelled)
        touch.previousLocation = touch.location;
    if (!cancelled.empty() && m_sink)
        m_sink(TP_Cancelled, cancelled);
}

size_t TouchTracker::getActiveTouchCount() const
{
    return (m_pinned.isActive ? 1 : 0) + (m_mouse.isActive ? 1 : 0) + m_fingers.size();
}

} // namespace Weft
