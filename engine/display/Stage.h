#pragma once
// The root of the display list and the game clock: a frame counter advanced once per update
// while not paused, stage time = frames / frame rate. Fires one-shot scheduled callbacks
// (event "Scheduled") and is the entry point of touches, converted from frame-buffer pixels
// into stage coordinates, and of the shake gesture.
#include "engine/core/Singleton.h"
#include "engine/display/CommandHandler.h"
#include "engine/display/DisplayObjectContainer.h"

#include <cstdint>
#include <list>
#include <string>

namespace Weft
{

class Stage : public DisplayObjectContainer, public CommandHandler, public Singleton<Stage, Stage*>
{
    WEFT_DECLARE_CLASS(Stage)
public:
    struct ScheduledCallback
    {
        double time; // stage seconds at which it becomes due
        Weft::WeakPtr<EventDispatcher::CallbackFunctionAbstract> callback; // dead entries are dropped
        uint64_t id; // identity of the entry, so a firing pass removes exactly what it fired
    };

    // Both constructors make the new stage the instance.
    explicit Stage(const std::string& name = s_defaultName);
    Stage(const Vector2f& size, const std::string& name, double frameRate);
    ~Stage() override;

    const Vector2f& getSize() const { return m_size; }
    void setSize(const Vector2f& size) { m_size = size; }
    void setFrameRate(double framesPerSecond) { m_frameRate = framesPerSecond; }
    double getFrameRate() const { return m_frameRate; }
    // Frames / frame rate, in seconds; stands still while paused. A rate of 0 or less counts as 1.
    double getTime() const;
    float getTimeFloat() const;
    // Stage seconds per frame.
    double getFrameDuration() const;
    // Appends an entry due at getTime() + delaySeconds; duplicates are allowed. Null is ignored.
    void schedule(EventDispatcher::CallbackFunctionAbstract* callback, double delaySeconds);
    // Removes the first entry of callback.
    void unschedule(EventDispatcher::CallbackFunctionAbstract* callback);
    void fireScheduledCallbacks();

    uint64_t getFrameCount() const { return m_nFrames; }
    double getTimeStamp() const { return m_timeStamp; }
    const std::list<ScheduledCallback>& getScheduled() const { return m_listScheduled; }

    void update() override;
    // Nothing while rendering is suspended.
    void render() override;
    void onTouchBegin(EventTouch& e) override;
    void onTouchMove(EventTouch& e) override;
    void onTouchEnd(EventTouch& e) override;

    virtual bool isPaused() const;
    virtual void setPaused(bool paused);
    virtual bool isRenderingSuspended() const;
    virtual void setRenderingSuspended(bool suspended);
    // A device shake; nothing here.
    virtual void onShake();

    uint64_t m_nFrames = 0; // updates done while not paused
    Vector2f m_size{100.0f, 100.0f};
    double m_frameRate = 30.0; // frames per second of the stage clock
    double m_timeStamp = 0.0;  // platform clock in seconds at the start of the last update
    bool m_isPaused = false;
    bool m_isRenderingSuspended = false;
    std::list<ScheduledCallback> m_listScheduled; // in the order scheduled

private:
    // The positions unprojected into stage coordinates, the target found under the finger, then
    // the container routing (capture to the stage's listeners, down, bubble).
    void enterTouch(EventTouch& e, void (*route)(Stage&, EventTouch&));
    double effectiveFrameRate() const;

    uint64_t m_nextScheduledId = 1;
};

} // namespace Weft
