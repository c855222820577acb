#pragma once
// Turns the desktop's pointer input into touches. The left mouse button is one touch, with a
// fresh id per press. A press with the pin modifier held starts a touch that stays where it
// went down, past the button's release, until the modifier is released: the next press is a
// second, simultaneous touch. Fingers of a touch screen are touches with a stable id each;
// consecutive finger changes of one kind and timestamp form one batch. Ids are never 0.
#include "platform/PlatformTouch.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace Weft
{

class TouchTracker
{
public:
    using Sink = std::function<void(TouchPhase, const std::vector<PlatformTouch>&)>;

    explicit TouchTracker(Sink sink);

    // Positions in window points.
    void mouseDown(const Vector2f& point, uint32_t clicks, bool pinModifierHeld);
    void mouseMove(const Vector2f& point);
    void mouseUp(const Vector2f& point);
    void pinModifierReleased();

    void fingerDown(int64_t fingerId, const Vector2f& point, uint32_t timestamp);
    void fingerMove(int64_t fingerId, const Vector2f& point, uint32_t timestamp);
    void fingerUp(int64_t fingerId, const Vector2f& point, uint32_t timestamp);
    // Hands on the finger batch being gathered.
    void flush();

    // Ends every active touch as cancelled, in one batch.
    void cancelAll();
    size_t getActiveTouchCount() const;

private:
    struct Active
    {
        bool isActive = false;
        PlatformTouch touch;
    };

    uint64_t nextId();
    void emit(TouchPhase phase, const PlatformTouch& touch);
    void addToBatch(TouchPhase phase, uint32_t timestamp, const PlatformTouch& touch);
    static void moveTo(PlatformTouch& touch, const Vector2f& point);

    Sink m_sink;
    uint64_t m_nextId = 1;
    Active m_mouse;                  // follows the pointer while the button is down
    Active m_pinned;                 // stays put until the modifier is released
    bool m_isButtonOnPinned = false; // the press that made the pinned touch is still down
    std::map<int64_t, PlatformTouch> m_fingers;
    TouchPhase m_batchPhase = TP_Began;
    uint32_t m_batchTimestamp = 0;
    std::vector<PlatformTouch> m_batch;
};

} // namespace Weft
