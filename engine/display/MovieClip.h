#pragma once
// A sprite with a timeline. A frame may hold a keyframe: an optional texture for the clip and a
// recorded state for each child, found by the child's object name. The clip moves between frames
// by playing (one frame per update, wrapping or stopping at the end) and by timed tweens on stage
// time, which carry the children from a snapshot to a target keyframe through an easing curve and
// dispatch "TweenFinished" when they end. Labels name frames; npos stands for "no frame".
#include "engine/display/DisplayObjectState.h"
#include "engine/display/Sprite.h"

#include <cstddef>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Weft
{

class MovieClip : public Sprite
{
    WEFT_DECLARE_CLASS(MovieClip)
public:
    static constexpr size_t npos = static_cast<size_t>(-1);
    // Frames are indices below this. Keyframe slots are allocated up to the highest frame used,
    // and label frames come from data: a larger index would ask for gigabytes.
    static constexpr size_t s_maxFrameCount = 65536;

    // One frame's record; copies share the texture reference.
    class Keyframe
    {
    public:
        typedef std::map<std::string, DisplayObjectState> MapChildStates;

        // With a source: its texture (the flag set even when it has none) and every child's
        // current state under the child's name (a later child of the same name wins).
        explicit Keyframe(const Sprite* source = nullptr);

        void setTexture(Texture* texture);
        // The renderer's texture of that name, colour key 0, retained.
        void setTextureByName(const std::string& name);
        DisplayObjectState& setChildState(const std::string& childName, const DisplayObjectState& state);
        void removeChildState(const std::string& childName);
        bool hasChildState(const std::string& childName) const;

        // from's texture (when it sets one) and, per entry of from, the blend with to's entry of
        // the same name or from's state alone; entries only to has are left out.
        static Keyframe interpolate(const Keyframe& from, const Keyframe& to, const StateTweener* tweener,
                                    float t);
        // The texture when the flag is set; each entry's state on the first child of that name,
        // made keyframe-visible; every child whose name has no entry hidden. Entries naming no
        // child are skipped.
        void applyTo(Sprite* clip) const;

        SmartPtr<Texture> m_pTexture;
        bool m_hasTexture = false;
        MapChildStates m_mapChildStates;
    };

    // Label text to frame index; text form {label=frame|...} in label order.
    class MapLabelsToFrameIndices : public std::map<std::string, size_t>
    {
    };

    // The shared curves; clips point at them and never own them.
    static const StateTweenerLinear s_tweenerLinear;
    static const StateTweenerQuadEaseIn s_tweenerQuadEaseIn;
    static const StateTweenerQuadEaseOut s_tweenerQuadEaseOut;
    static const StateTweenerQuadEaseInOut s_tweenerQuadEaseInOut;
    static const StateTweenerSinEaseOut s_tweenerSinEaseOut;

    explicit MovieClip(const std::string& name = s_defaultName);
    ~MovieClip() override;

    virtual void play();
    virtual void stop();
    virtual void gotoAndPlay(size_t frame);
    virtual void gotoAndStop(size_t frame);
    virtual void setLooping(bool looping);
    // Dispatches "TweenFinished" on the clip.
    virtual void onTweenFinished();

    void update() override;

    size_t getCurrentFrame() const { return m_currentFrame; }
    size_t getNumFrames() const { return m_numFrames; }
    bool isPlaying() const { return m_isPlaying; }
    bool isLooping() const { return m_isLooping; }
    bool isTweening() const { return m_tweenStartTime >= 0.0; }

    // Sets the current frame and applies its keyframe, if any; a frame tweener there starts a
    // tween to the next keyframe above it. A running tween is not stopped.
    void gotoFrame(size_t frame);
    // To a frame without keyframe: only "TweenFinished". A duration of 2^-23 or less jumps at
    // once and dispatches "TweenFinished" before returning.
    void tweenToFrame(size_t frame, const StateTweener* tweener, TimeType duration);
    // A label the clip does not have: only "TweenFinished".
    void tweenToLabel(const std::string& label, const StateTweener* tweener, TimeType duration);

    // npos for a label the clip does not have.
    size_t getFrameIndex(const std::string& label) const;
    // A non-empty label is set (or moved) to the frame; an empty one removes the first label, in
    // label order, of that frame.
    void setFrameLabel(const std::string& label, size_t frame);
    // The first label in label order naming the frame; empty when none does.
    std::string getLabelOfFrame(size_t frame) const;
    std::string getCurrentLabel() const;
    std::string getTweenTargetLabel() const;
    const MapLabelsToFrameIndices& getLabels() const { return m_mapLabels; }

    bool hasKeyframe(const std::string& label) const;
    // A new empty keyframe at the frame (any old one deleted), still owned by the clip. Null for a
    // frame at or beyond s_maxFrameCount.
    Keyframe* addKeyframe(size_t frame);
    void removeKeyframe(size_t frame);
    // Stores a copy; shown at once when the frame is the current one. Frames at or beyond
    // s_maxFrameCount are refused.
    void setKeyframe(size_t frame, const Keyframe& keyframe);
    // At the label's frame, or, for a label the clip does not have, as a new last frame so labelled.
    void setKeyframe(const std::string& label, const Keyframe& keyframe);
    // The keyframe at a frame, or null.
    Keyframe* getKeyframe(size_t frame) const;
    Keyframe* getKeyframe(const std::string& label) const;
    // The tweener used when the timeline arrives at the frame (registered or replaced).
    void setFrameTweener(size_t frame, const StateTweener* tweener);
    void setFrameTweener(const std::string& label, const StateTweener* tweener);

    MapLabelsToFrameIndices m_mapLabels;
    size_t m_currentFrame = 0;
    bool m_isPlaying = true;
    bool m_isLooping = true;
    TimeType m_tweenDuration = 0.0;                        // seconds
    float m_tweenEasing = 0.0f;                            // kept with the object; nothing reads it
    std::vector<std::unique_ptr<Keyframe>> m_vecKeyframes; // exactly m_numFrames slots; null: none
    std::map<size_t, const StateTweener*> m_mapFrameTweeners;
    double m_tweenStartTime = -1.0; // stage seconds; negative: no tween
    Keyframe m_tweenFrom;
    size_t m_numFrames = 0; // never shrinks
    size_t m_tweenTargetFrame = npos;
    const StateTweener* m_pTweener = &s_tweenerQuadEaseInOut;

private:
    void endTween();
};

// The label text form. Reading adds to the labels present; an index that is no number gives frame
// 0, one at or beyond MovieClip::s_maxFrameCount gives npos (a label of no frame).
std::istream& operator>>(std::istream& in, MovieClip::MapLabelsToFrameIndices& labels);
std::ostream& operator<<(std::ostream& out, const MovieClip::MapLabelsToFrameIndices& labels);

} // namespace Weft
