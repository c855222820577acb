/*
 * Moves a sprite along numbered frames and blends its children between recorded states on stage
 * time. Each update first advances the running tween, then the play head, then the base sprite.
 * Both end in gotoFrame, which applies the keyframe it lands on and may call tweenToFrame; a tween
 * too short to run calls gotoFrame back at once. A start time of 0 or more is the one mark of a
 * running tween, and the current frame stays at the old index until the tween ends or the play
 * head moves it. Listeners run inside these calls and may start another tween or release the clip.
 */
#include "engine/display/MovieClip.h"

#include "engine/core/Property.h"
#include "engine/display/Stage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <sstream>

namespace Weft
{

namespace
{
// A tween of this duration or less jumps at once (2^-23).
const TimeType kMinTweenDuration = 1.1920928955078125e-7;
// The end test allows for rounding of stage time (2^-52).
const TimeType kTweenEndTolerance = 2.220446049250313e-16;

// Without a stage the clock stands at 0.
TimeType stageTime()
{
    const Stage* stage = Stage::getInstance();
    return stage ? stage->getTime() : 0.0;
}

// With no stage this is 0, so a tween started by gotoFrame gets duration 0 and jumps straight to
// its target.
TimeType stageFrameDuration()
{
    const Stage* stage = Stage::getInstance();
    return stage ? stage->getFrameDuration() : 0.0;
}

// Listeners of "TweenFinished" may drop the clip's last reference.
SmartPtr<MovieClip> keepAlive(MovieClip* clip)
{
    // A clip that nobody counts, such as one on the stack, gets an empty pointer: a temporary
    // reference would be its last one when released.
    return clip->getReferenceCount() > 0 ? SmartPtr<MovieClip>(clip) : SmartPtr<MovieClip>();
}

// Callers pass the shared curves; a null one falls back on the default.
const StateTweener* orDefault(const StateTweener* tweener)
{
    return tweener ? tweener : &MovieClip::s_tweenerQuadEaseInOut;
}
} // namespace

const StateTweenerLinear MovieClip::s_tweenerLinear{};
const StateTweenerQuadEaseIn MovieClip::s_tweenerQuadEaseIn{};
const StateTweenerQuadEaseOut MovieClip::s_tweenerQuadEaseOut{};
const StateTweenerQuadEaseInOut MovieClip::s_tweenerQuadEaseInOut{};
const StateTweenerSinEaseOut MovieClip::s_tweenerSinEaseOut{};

WEFT_CLASS(MovieClip, Sprite)
void MovieClip::bindClass(ClassInfo& info)
{
    // Of this class's own members only these are registered. Keyframes and frame tweeners are not,
    // so a clip filled from data can hold labels and a current frame while its frame count is
    // still 0.
    WEFT_MEMBER("MapLabelsToFrameIndices", m_mapLabels);
    WEFT_MEMBER("size_t", m_currentFrame);
    WEFT_MEMBER("bool", m_isPlaying);
    WEFT_MEMBER("bool", m_isLooping);
    WEFT_MEMBER("TimeType", m_tweenDuration);
    WEFT_MEMBER("Number", m_tweenEasing);
}

// Keyframe ---------------------------------------------------------------------------------------

MovieClip::Keyframe::Keyframe(const Sprite* source)
{
    if (!source)
        return;
    setTexture(source->getTexture());
    for (const SmartPtr<DisplayObject>& child : source->getChildren())
        m_mapChildStates[child->getName()] = DisplayObjectState(*child);
}

void MovieClip::Keyframe::setTexture(Texture* texture)
{
    m_pTexture = texture;
    // Set for a null texture too: applying such a keyframe takes the clip's texture away, while a
    // keyframe without the flag leaves the texture as it is.
    m_hasTexture = true;
}

void MovieClip::Keyframe::setTextureByName(const std::string& name)
{
    Renderer* renderer = Renderer::getInstance();
    // The local pointer holds the loaded texture until setTexture has stored its own reference.
    // Without a renderer the keyframe records a null texture.
    const SmartPtr<Texture> texture =
        renderer ? renderer->loadTexture(name, Color(0u), true) : SmartPtr<Texture>();
    setTexture(texture.get());
}

DisplayObjectState& MovieClip::Keyframe::setChildState(const std::string& childName,
                                                       const DisplayObjectState& state)
{
    // The returned reference points into the map and stays valid until this entry is removed, so
    // callers may go on adjusting the state through it.
    DisplayObjectState& stored = m_mapChildStates[childName];
    stored = state;
    return stored;
}

void MovieClip::Keyframe::removeChildState(const std::string& childName)
{
    // A child without an entry is hidden the next time this keyframe is applied.
    m_mapChildStates.erase(childName);
}

bool MovieClip::Keyframe::hasChildState(const std::string& childName) const
{
    return m_mapChildStates.find(childName) != m_mapChildStates.end();
}

MovieClip::Keyframe MovieClip::Keyframe::interpolate(const Keyframe& from, const Keyframe& to,
                                                     const StateTweener* tweener, float t)
{
    Keyframe result;
    if (from.m_hasTexture)
        result.setTexture(from.m_pTexture);
    // A child recorded only in the target is therefore hidden during the tween and appears when
    // the target itself is applied. One recorded only in the start holds still and is hidden at
    // that moment.
    for (const auto& entry : from.m_mapChildStates)
    {
        const auto target = to.m_mapChildStates.find(entry.first);
        result.m_mapChildStates[entry.first] =
            target == to.m_mapChildStates.end()
                ? entry.second
                : DisplayObjectState::interpolate(entry.second, target->second, tweener, t);
    }
    return result;
}

void MovieClip::Keyframe::applyTo(Sprite* clip) const
{
    if (!clip)
        return;
    if (m_hasTexture)
        clip->setTexture(m_pTexture);
    // A copy: the setters a state calls are virtual and may change the list.
    const DisplayObjectVec children = clip->getChildren();
    for (const auto& entry : m_mapChildStates)
    {
        if (DisplayObject* child = clip->getChildByName(entry.first))
        {
            child->m_isKeyframeVisible = true;
            entry.second.applyTo(child);
        }
    }
    // The copied list also keeps a child alive that a setter has just removed. With two children
    // of one name and one entry, the first takes the state and the second is neither changed nor
    // hidden.
    for (const SmartPtr<DisplayObject>& child : children)
        if (!hasChildState(child->getName()))
            child->m_isKeyframeVisible = false;
}

// Clip -------------------------------------------------------------------------------------------

MovieClip::MovieClip(const std::string& name) : Sprite(name)
{
    play();
}

MovieClip::~MovieClip() = default;

void MovieClip::play()
{
    m_isPlaying = true;
}

void MovieClip::stop()
{
    // Halts the play head only: a running tween goes on, since update tests its start time and not
    // this flag.
    m_isPlaying = false;
}

void MovieClip::gotoAndPlay(size_t frame)
{
    gotoFrame(frame);
    m_isPlaying = true;
}

void MovieClip::gotoAndStop(size_t frame)
{
    gotoFrame(frame);
    // Written after the jump, so it overrides what a listener called from there has set. A frame
    // tweener at this frame still starts its tween, which then runs with the play head halted.
    m_isPlaying = false;
}

void MovieClip::setLooping(bool looping)
{
    m_isLooping = looping;
}

void MovieClip::onTweenFinished()
{
    Event event(Event::TweenFinished, this, nullptr);
    event.m_phase = EP_Capture;
    dispatchEvent(event);
}

MovieClip::Keyframe* MovieClip::getKeyframe(size_t frame) const
{
    // npos fails the range test, so a missing tween target gives null without a special case.
    // Growing the vector moves only the owning pointers, so a returned keyframe stays valid until
    // its slot is replaced or emptied.
    return frame < m_numFrames && frame < m_vecKeyframes.size() ? m_vecKeyframes[frame].get() : nullptr;
}

void MovieClip::gotoFrame(size_t frame)
{
    // Set before the lookup: arriving at a frame without keyframe still moves the clip there, and
    // it keeps its present look.
    m_currentFrame = frame;
    const Keyframe* keyframe = getKeyframe(frame);
    if (!keyframe)
        return;
    keyframe->applyTo(this);
    const auto tweener = m_mapFrameTweeners.find(frame);
    if (tweener == m_mapFrameTweeners.end())
        return;
    // With keyframes at 0 and 4, a tweener at 0 and 0.05 s per frame, the tween lasts 4 * 0.05 =
    // 0.2 s, the time the play head needs at one update per frame. The search does not wrap, so
    // the last keyframe starts no tween even in a looping clip.
    for (size_t next = frame + 1; next < m_numFrames; ++next)
    {
        if (getKeyframe(next))
        {
            tweenToFrame(next, tweener->second,
                         static_cast<TimeType>(next - m_currentFrame) * stageFrameDuration());
            // Leave at once: a jump may have dispatched "TweenFinished" and a listener dropped the
            // clip, so no member may be read after the call.
            return;
        }
    }
}

void MovieClip::tweenToFrame(size_t frame, const StateTweener* tweener, TimeType duration)
{
    const SmartPtr<MovieClip> self = keepAlive(this);
    const Keyframe* target = getKeyframe(frame);
    // A running tween is left untouched here and goes on to its own target.
    if (!target)
    {
        onTweenFinished();
        return;
    }
    // From here a tween already running is replaced, and no "TweenFinished" is dispatched for it.
    m_tweenTargetFrame = frame;
    m_pTweener = orDefault(tweener);
    // A NaN duration fails this test as well and jumps.
    if (duration > kMinTweenDuration)
    {
        m_tweenStartTime = stageTime();
        m_tweenDuration = duration;
        // The start is a copy, so later edits to that keyframe do not disturb the tween. The
        // target is looked up again on each update, so edits to it do show.
        if (const Keyframe* current = getKeyframe(m_currentFrame))
            m_tweenFrom = *current;
        else
            m_tweenFrom = Keyframe(this);
        // The start's texture is applied during the tween only if the target sets one too;
        // otherwise the clip's texture is left alone.
        m_tweenFrom.m_hasTexture = target->m_hasTexture;
        return;
    }
    m_tweenStartTime = -1.0;
    m_tweenTargetFrame = npos;
    gotoFrame(frame);
    onTweenFinished();
}

void MovieClip::tweenToLabel(const std::string& label, const StateTweener* tweener, TimeType duration)
{
    const size_t frame = getFrameIndex(label);
    if (frame == npos)
    {
        onTweenFinished();
        return;
    }
    tweenToFrame(frame, tweener, duration);
}

void MovieClip::endTween()
{
    const size_t target = m_tweenTargetFrame;
    // Cleared before gotoFrame, because a frame tweener at the target may start the next tween
    // there, and clearing afterwards would wipe it out. If the target keyframe has been removed,
    // the clip still moves to that frame.
    m_tweenTargetFrame = npos;
    m_tweenStartTime = -1.0;
    gotoFrame(target);
    onTweenFinished();
}

void MovieClip::update()
{
    // Held to the end of update, since members are read and the base update is called after
    // endTween has run listeners.
    const SmartPtr<MovieClip> self = keepAlive(this);
    if (m_tweenStartTime >= 0.0)
    {
        const TimeType elapsed = stageTime() - m_tweenStartTime;
        // A target keyframe removed while the tween runs ends the tween; so does a duration
        // that is no number.
        const Keyframe* target = getKeyframe(m_tweenTargetFrame);
        if (!target || !(elapsed - m_tweenDuration < -kTweenEndTolerance))
        {
            endTween();
        }
        else
        {
            // With a duration of 0.5 and 0.25 elapsed, t is 0.5. The clamp keeps t at 0 if stage
            // time has gone back behind the start.
            const double t = std::min(std::max(elapsed / m_tweenDuration, 0.0), 1.0);
            Keyframe::interpolate(m_tweenFrom, *target, m_pTweener, static_cast<float>(t)).applyTo(this);
        }
    }
    // Comes after the tween, so a keyframe reached here is applied over the blend. A tween ending
    // at frame 4 of a longer playing clip leaves it at frame 5 after the same update. A looping
    // clip of one frame reapplies its keyframe on each update, overwriting changes made to
    // recorded children in between.
    if (m_isPlaying)
    {
        // Written so that a current frame read from data as npos cannot wrap to frame 0.
        if (m_numFrames > 0 && m_currentFrame < m_numFrames - 1)
            gotoFrame(m_currentFrame + 1);
        else if (m_isLooping)
            gotoFrame(0);
        else
            stop();
    }
    Sprite::update();
}

// Labels -----------------------------------------------------------------------------------------

size_t MovieClip::getFrameIndex(const std::string& label) const
{
    const auto found = m_mapLabels.find(label);
    return found == m_mapLabels.end() ? npos : found->second;
}

void MovieClip::setFrameLabel(const std::string& label, size_t frame)
{
    if (!label.empty())
    {
        m_mapLabels[label] = frame;
        return;
    }
    for (auto it = m_mapLabels.begin(); it != m_mapLabels.end(); ++it)
    {
        if (it->second == frame)
        {
            m_mapLabels.erase(it);
            // The erased iterator cannot be advanced, so the loop ends here; further labels of the
            // same frame stay.
            return;
        }
    }
}

std::string MovieClip::getLabelOfFrame(size_t frame) const
{
    for (const auto& entry : m_mapLabels)
        if (entry.second == frame)
            return entry.first;
    return std::string();
}

std::string MovieClip::getCurrentLabel() const
{
    return getLabelOfFrame(m_currentFrame);
}

std::string MovieClip::getTweenTargetLabel() const
{
    // Labels read from data can hold npos, and one of them would otherwise be reported as the
    // target when no tween has one.
    return m_tweenTargetFrame == npos ? std::string() : getLabelOfFrame(m_tweenTargetFrame);
}

// Keyframes --------------------------------------------------------------------------------------

bool MovieClip::hasKeyframe(const std::string& label) const
{
    const size_t frame = getFrameIndex(label);
    return frame != npos && getKeyframe(frame) != nullptr;
}

MovieClip::Keyframe* MovieClip::addKeyframe(size_t frame)
{
    // Tested before frame + 1 is formed, so npos cannot wrap to a size of 0.
    if (frame >= s_maxFrameCount)
        return nullptr;
    // Frames in between become null slots: adding frame 5 to a clip of 3 gives 6 frames, with 3
    // and 4 empty. Nothing is shown yet, even at the current frame; the caller fills the keyframe
    // and it appears at the next arrival.
    if (m_vecKeyframes.size() < frame + 1)
        m_vecKeyframes.resize(frame + 1);
    m_vecKeyframes[frame].reset(new Keyframe());
    m_numFrames = std::max(m_numFrames, frame + 1);
    return m_vecKeyframes[frame].get();
}

void MovieClip::removeKeyframe(size_t frame)
{
    // Only the slot is emptied: the frame count, labels and frame tweener stay, and so does the
    // clip's present look.
    if (frame < m_vecKeyframes.size())
        m_vecKeyframes[frame].reset();
}

void MovieClip::setKeyframe(size_t frame, const Keyframe& keyframe)
{
    if (frame >= s_maxFrameCount)
        return;
    // Copied first: keyframe may be the very one being replaced.
    std::unique_ptr<Keyframe> copy(new Keyframe(keyframe));
    if (m_vecKeyframes.size() < frame + 1)
        m_vecKeyframes.resize(frame + 1);
    m_vecKeyframes[frame] = std::move(copy);
    m_numFrames = std::max(m_numFrames, frame + 1);
    // Going through gotoFrame also starts the tween of a tweener set for this frame. A new clip
    // stands at frame 0, so its first keyframe there shows immediately.
    if (frame == m_currentFrame)
        gotoFrame(frame);
}

void MovieClip::setKeyframe(const std::string& label, const Keyframe& keyframe)
{
    const size_t frame = getFrameIndex(label);
    if (frame != npos)
    {
        setKeyframe(frame, keyframe);
        return;
    }
    // A label read as npos counts as unknown too and is moved to the new frame. The limit is
    // tested before labelling, so a refused keyframe leaves no label behind.
    const size_t last = m_numFrames;
    if (last >= s_maxFrameCount)
        return;
    setFrameLabel(label, last);
    setKeyframe(last, keyframe);
}

MovieClip::Keyframe* MovieClip::getKeyframe(const std::string& label) const
{
    const size_t frame = getFrameIndex(label);
    return frame == npos ? nullptr : getKeyframe(frame);
}

void MovieClip::setFrameTweener(size_t frame, const StateTweener* tweener)
{
    // Takes effect at the next arrival, and only if the frame holds a keyframe, because gotoFrame
    // returns before this lookup otherwise.
    m_mapFrameTweeners[frame] = orDefault(tweener);
}

void MovieClip::setFrameTweener(const std::string& label, const StateTweener* tweener)
{
    const size_t frame = getFrameIndex(label);
    if (frame != npos)
        setFrameTweener(frame, tweener);
}

// Label text form --------------------------------------------------------------------------------

std::istream& operator>>(std::istream& in, MovieClip::MapLabelsToFrameIndices& labels)
{
    // The text {a=0|b=12} gives a frame 0 and b frame 12. A label that is already present, or
    // comes twice, takes the index read last.
    seekToken(in, '{');
    while (in.good())
    {
        if (in.peek() == '}')
            break;
        std::string label;
        readUntil(in, label, "=");
        seekToken(in, '=');
        std::string indexText;
        readUntil(in, indexText, "|}");
        size_t& frame = labels[label];
        frame = 0;
        std::istringstream number(indexText);
        unsigned long long value = 0;
        number >> value;
        // No digits leave 0; overflow sets the largest value, a minus sign wraps: both lie beyond
        // the frame limit.
        if (value >= MovieClip::s_maxFrameCount)
            frame = MovieClip::npos;
        else
            frame = static_cast<size_t>(value);
        if (in.peek() == '|')
            in.get();
    }
    seekToken(in, '}');
    return in;
}

std::ostream& operator<<(std::ostream& out, const MovieClip::MapLabelsToFrameIndices& labels)
{
    out << '{';
    bool first = true;
    for (const auto& entry : labels)
    {
        if (!first)
            out << '|';
        first = false;
        // An npos index is written as the largest size_t, which lies beyond the frame limit and so
        // reads back as npos.
        out << entry.first << '=' << entry.second;
    }
    return out << '}';
}

} // namespace Weft
