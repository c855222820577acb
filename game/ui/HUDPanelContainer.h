#pragma once
// A movie clip holding one panel in one of two labelled states, "minimized" (out of sight, faded
// or shrunk) and "restored" (in place). The creator stores both keyframes; the container only
// tweens between them and can chain a minimize to the end of another clip's tween.
#include "engine/core/EventDispatcher.h"
#include "engine/display/MovieClip.h"

#include <string>

namespace Gravelkeep
{

class HUDPanelContainer : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(HUDPanelContainer)
public:
    static const char* const s_labelMinimized;
    static const char* const s_labelRestored;

    explicit HUDPanelContainer(const std::string& name = s_defaultName);
    ~HUDPanelContainer() override;

    // Tweens to the label with the shared quadratic ease-in-out curve; 0 s jumps at once and
    // dispatches "TweenFinished" at once.
    virtual void minimize(double seconds);
    virtual void restore(double seconds);
    // The current frame's label; it changes only when a tween ends.
    virtual bool isMinimized() const;
    virtual bool isRestored() const;
    // A timed tween runs towards that label.
    virtual bool isMinimizing() const;
    virtual bool isRestoring() const;
    // Minimizes at once when other's next tween ends (once).
    virtual void minimizeAfterTweenOf(Weft::MovieClip* other);
    virtual void onOtherContainerRestored(Weft::Event& event);

    void setMinimizedState(const Keyframe& keyframe);
    void setRestoredState(const Keyframe& keyframe);
    // A copy of the "minimized" keyframe (empty when none is stored).
    Keyframe getMinimizedState() const;

    Weft::Callback<HUDPanelContainer>::Ptr m_pCallbackOtherContainerRestored;
};

} // namespace Gravelkeep
