#pragma once
// The behaviour the game stage delegates to: exactly one mode is current; the stage enters and
// exits it, updates it once per frame and hands it every touch (a copy in stage coordinates whose
// target is the deepest object under the finger, or the stage) and the shake gesture.
#include "engine/core/Object.h"
#include "engine/display/TouchListener.h"

namespace Gravelkeep
{

class StageGVK;

class InteractionMode : public Weft::Object, public Weft::TouchListener
{
    WEFT_DECLARE_CLASS(InteractionMode)
public:
    // Registered under a generated name.
    explicit InteractionMode(StageGVK* owner);
    ~InteractionMode() override;

    // The mode becomes current: the world view and the level text of the switch are in place.
    virtual void enter() = 0;
    // The mode stops being current, before a new world view is built.
    virtual void exit() = 0;
    // exit, then enter, without the stage's world rebuild.
    virtual void reset();
    virtual void update();
    virtual void onShake();
    // Forgets the undo history (the edit mode).
    virtual void resetHistory();

    StageGVK* getStage() const { return m_pStage; }

protected:
    StageGVK* m_pStage; // not owned: the stage owns the modes
};

} // namespace Gravelkeep
