/*
 * Checks frame playback, labels, keyframes and timed tweens of a movie clip. A keyframe stores
 * child states by name and optionally a texture; reaching a frame applies its keyframe, and a
 * tween blends from a snapshot towards a target keyframe. Tweens run on the clock of the stage, so
 * tests advance them by updating a stage of 30 frames per second, where one second takes 30
 * updates. The end of a tween is observed through a listener that counts the finish events. The
 * last part covers limits on frame indices, capture, creation from XML and a clip dropped during
 * its own event.
 */
#include "engine/display/MovieClip.h"
#include "engine/core/Property.h"
#include "engine/display/Stage.h"
#include "engine/render/Texture.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>

using namespace Weft;

namespace
{

// Builds a child state from a position and a colour, white unless given, leaving the other fields
// at their defaults.
DisplayObjectState stateAt(float x, float y, Color color = Color(0xFFFFFFFFu))
{
    DisplayObjectState s;
    s.m_position = Vector2f(x, y);
    s.m_color = color;
    return s;
}

// Counts "TweenFinished" on one clip.
class FinishCounter : public Object
{
public:
    explicit FinishCounter(MovieClip& clip) : Object("counter", true)
    {
        // The callback member is ready here although it is declared last, because member
        // initialisers run before the constructor body.
        clip.addEventListener(Event::TweenFinished, callback, false);
    }
    // The event is checked and its target stored before the action runs, so an action may drop the
    // clip without this handler needing it again. The event carries the capture phase and no
    // current target, although it is dispatched on the clip itself.
    void onFinished(Event& e)
    {
        ++count;
        EXPECT_EQ(e.m_type, "TweenFinished");
        EXPECT_EQ(e.m_phase, static_cast<uint32_t>(EP_Capture));
        EXPECT_EQ(e.m_pCurrentTarget, nullptr);
        lastTarget = e.m_pTarget;
        if (action)
            action();
    }
    int count = 0;
    EventDispatcher* lastTarget = nullptr;
    std::function<void()> action;
    Callback<FinishCounter>::Ptr callback{
        new Callback<FinishCounter>("onFinished", this, &FinishCounter::onFinished)};
};

// A stage at 30 frames per second holding one stopped clip with children "a", "b" and "c".
class MovieClipTest : public WeftTest::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        stage = new Stage(Vector2f(100, 100), "stage", 30.0);
        clip = new MovieClip("clip");
        // A new clip starts out playing, and its frame would then advance with each update.
        // Stopping it leaves tweens as the one thing that moves it.
        clip->stop();
        stage->addChild(clip);
        for (const char* name : {"a", "b", "c"})
            clip->addChild(new DisplayObject(name));
    }
    void TearDown() override
    {
        clip = nullptr;
        stage = nullptr;
        RendererTest::TearDown();
    }

    // Dereferences the lookup directly, so the name must belong to a child of the clip.
    DisplayObject& child(const char* name) { return *clip->getChildByName(name); }
    // Advances the stage by n frames of 1/30 second, which moves the clock that tweens read and
    // updates the clips on the stage.
    void updates(int n)
    {
        for (int i = 0; i < n; ++i)
            stage->update();
    }

    Stage::Ptr stage;
    MovieClip::Ptr clip;
};

TEST_F(MovieClipTest, HalfSecondTweenAtThirtyFpsEndsOnTheFifteenthUpdateWithOneEvent)
{
    clip->addKeyframe(0)->setChildState("a", stateAt(0, 0));
    // addKeyframe returns the stored keyframe, so the child state is set in place.
    clip->addKeyframe(1)->setChildState("a", stateAt(30, 0));
    clip->gotoFrame(0);
    FinishCounter finished(*clip);

    // 0.5 seconds at 30 frames per second is 15 updates, and x moves 30 / 15 = 2 per update.
    clip->tweenToFrame(1, &MovieClip::s_tweenerLinear, 0.5);
    EXPECT_TRUE(clip->isTweening());
    EXPECT_EQ(finished.count, 0);
    updates(7);
    EXPECT_FLOAT_EQ(child("a").m_position.x, 14); // 7 of 15 frames
    updates(7);
    EXPECT_TRUE(clip->isTweening());
    EXPECT_EQ(clip->getCurrentFrame(), 0u); // a tween moves the frame only when it ends
    EXPECT_EQ(finished.count, 0);
    updates(1);
    EXPECT_FALSE(clip->isTweening());
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(finished.lastTarget, clip.get());
    EXPECT_EQ(child("a").m_position.x, 30);
    EXPECT_EQ(clip->getCurrentFrame(), 1u);
    EXPECT_EQ(clip->getTweenTargetLabel(), "");
    // Further updates must not announce the finished tween again.
    updates(5);
    EXPECT_EQ(finished.count, 1);
}

TEST_F(MovieClipTest, TweensStandStillWhileTheStageIsPaused)
{
    clip->addKeyframe(0)->setChildState("a", stateAt(0, 0));
    clip->addKeyframe(1)->setChildState("a", stateAt(30, 0));
    clip->gotoFrame(0);
    clip->tweenToFrame(1, &MovieClip::s_tweenerLinear, 0.5);
    updates(3);
    stage->setPaused(true);
    // Thirty updates are a full second, twice the length of the tween, so it would have ended had
    // the clock kept running.
    updates(30);
    EXPECT_TRUE(clip->isTweening());
    stage->setPaused(false);
    // Updates the clip and not the stage, so the clock still stands at 3 frames: 30 * 3 / 15 = 6.
    clip->update();
    EXPECT_FLOAT_EQ(child("a").m_position.x, 6);
}

TEST_F(MovieClipTest, ImmediateTweenAppliesAndDispatchesBeforeReturning)
{
    clip->addKeyframe(0);
    MovieClip::Keyframe out;
    out.setChildState("a", stateAt(5, 6));
    // The label is new, so this appends a frame, index 1, and gives it the label.
    clip->setKeyframe("out", out);
    FinishCounter finished(*clip);
    // Runs inside the event, so it proves that the target keyframe is already applied when
    // listeners are called.
    finished.action = [&] { EXPECT_EQ(child("a").m_position, Vector2f(5, 6)); };

    clip->tweenToLabel("out", &MovieClip::s_tweenerQuadEaseInOut, 0.0);
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(clip->getCurrentLabel(), "out");
    EXPECT_FALSE(clip->isTweening());

    // A clip with no frames has nothing to tween to, but both requests still report a finish, so a
    // listener waiting for one is not left hanging. The duration of 1.0 makes no difference.
    MovieClip::Ptr bare = new MovieClip("bare");
    FinishCounter bareFinished(*bare);
    bare->tweenToLabel("out", &MovieClip::s_tweenerQuadEaseInOut, 0.0);
    bare->tweenToFrame(3, &MovieClip::s_tweenerQuadEaseInOut, 1.0);
    EXPECT_EQ(bareFinished.count, 2);
    EXPECT_FALSE(bare->isTweening());
}

TEST_F(MovieClipTest, DurationsOfAtMostTwoToTheMinus23JumpAtOnce)
{
    clip->addKeyframe(0)->setChildState("a", stateAt(0, 0));
    clip->addKeyframe(1)->setChildState("a", stateAt(9, 0));
    const struct
    {
        double duration;
        bool timed;
    } cases[] = {{0.0, false}, {1.1920928955078125e-7, false}, {-1.0, false}, {2.5e-7, true}};
    for (const auto& c : cases)
    {
        clip->gotoFrame(0);
        clip->tweenToFrame(1, &MovieClip::s_tweenerLinear, c.duration);
        EXPECT_EQ(clip->isTweening(), c.timed) << c.duration;
        EXPECT_EQ(clip->getCurrentFrame(), c.timed ? 0u : 1u) << c.duration;
        // One update of 1/30 second is far longer than 2.5e-7, so a timed case has ended before
        // another case could start.
        updates(1);
    }
}

TEST_F(MovieClipTest, FrameTweenerStartsATweenToTheNextKeyframeWheneverItsFrameIsReached)
{
    clip->addKeyframe(0)->setChildState("a", stateAt(0, 0));
    clip->addKeyframe(20)->setChildState("a", stateAt(20, 0));
    // Frame 25 is a place without a tweener to leave from. The tween from frame 0 must aim at the
    // nearer keyframe 20.
    clip->addKeyframe(25);
    clip->setFrameTweener(0, &MovieClip::s_tweenerLinear);
    // The duration follows from the distance between the keyframes: 20 frames at 30 per second,
    // about 0.667 seconds.
    const TimeType expected = 20.0 * stage->getFrameDuration();

    const std::function<void()> ways[] = {
        [&] { clip->gotoFrame(0); },
        [&] { clip->gotoAndStop(0); },
        [&] { clip->gotoAndPlay(0); },
        [&] { clip->tweenToFrame(0, &MovieClip::s_tweenerLinear, 0.0); },
    };
    for (size_t i = 0; i < 4; ++i)
    {
        // Puts back the start time and moves the clip to frame 25, so the tween checked below
        // comes from this way of reaching frame 0 and not from the previous one.
        clip->m_tweenStartTime = -1.0;
        clip->gotoAndStop(25);
        ways[i]();
        EXPECT_TRUE(clip->isTweening()) << i;
        EXPECT_EQ(clip->m_tweenTargetFrame, 20u) << i;
        EXPECT_DOUBLE_EQ(clip->m_tweenDuration, expected) << i;
    }
}

TEST_F(MovieClipTest, FrameTweenersChainAndAFrameWithoutLaterKeyframeStartsNothing)
{
    clip->addKeyframe(0)->setChildState("a", stateAt(0, 0));
    clip->addKeyframe(3)->setChildState("a", stateAt(3, 0));
    clip->addKeyframe(6)->setChildState("a", stateAt(6, 0));
    clip->setFrameTweener(0, &MovieClip::s_tweenerLinear);
    clip->setFrameTweener(3, &MovieClip::s_tweenerLinear);
    clip->setFrameTweener(6, &MovieClip::s_tweenerLinear); // the last keyframe
    FinishCounter finished(*clip);

    // The tweens cover 3 frames each. The first ends on the third update by reaching frame 3, and
    // that frame's own tweener starts the next one in the same update, so the clip is tweening
    // although one finish was counted.
    clip->gotoFrame(0);
    updates(3); // the first tween ends and the second starts
    EXPECT_EQ(finished.count, 1);
    EXPECT_TRUE(clip->isTweening());
    EXPECT_EQ(clip->m_tweenTargetFrame, 6u);
    updates(3);
    EXPECT_EQ(finished.count, 2);
    // Frame 6 has a tweener too, but there is no later keyframe to aim at, so the chain ends here.
    EXPECT_FALSE(clip->isTweening());
    EXPECT_EQ(child("a").m_position.x, 6);
}

TEST_F(MovieClipTest, PlaybackLoopsOrStops)
{
    const struct
    {
        size_t frames;
        bool looping;
        // The frame after each update. A looping clip of 3 frames goes from 2 back to 0, while one
        // that does not loop stays on 2 and stops. With no frames the index remains 0, and looping
        // alone decides whether it keeps playing.
        std::vector<size_t> steps;
        bool playingAfter;
    } cases[] = {
        {3, true, {1, 2, 0, 1, 2, 0}, true},
        {3, false, {1, 2, 2, 2}, false},
        {0, true, {0, 0}, true},
        {0, false, {0}, false},
    };
    for (const auto& c : cases)
    {
        MovieClip::Ptr player = new MovieClip("player");
        // Adding the keyframe with the highest index creates the frames below it as well. Zero is
        // skipped because 0 - 1 would wrap round to the largest size_t.
        if (c.frames)
            player->addKeyframe(c.frames - 1);
        player->setLooping(c.looping);
        EXPECT_TRUE(player->isPlaying());
        std::vector<size_t> steps;
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            // The player is not on a stage and is updated directly: playback counts updates,
            // whereas tweens read the stage clock.
            player->update();
            steps.push_back(player->getCurrentFrame());
        }
        EXPECT_EQ(steps, c.steps) << c.frames << (c.looping ? " looping" : "");
        EXPECT_EQ(player->isPlaying(), c.playingAfter) << c.frames << (c.looping ? " looping" : "");
    }
}

TEST_F(MovieClipTest, ChildrenDuringATweenFollowTheirEntries)
{
    // a: both keyframes; b: only the snapshot; c: only the target
    MovieClip::Keyframe from;
    from.setChildState("a", stateAt(0, 0));
    from.setChildState("b", stateAt(7, 7));
    MovieClip::Keyframe to;
    to.setChildState("a", stateAt(10, 0));
    to.setChildState("c", stateAt(3, 3));
    clip->setKeyframe(0, from);
    clip->setKeyframe(1, to);
    clip->addChild(new DisplayObject("d")); // in neither
    clip->gotoFrame(0);

    clip->tweenToFrame(1, &MovieClip::s_tweenerLinear, 1.0);
    updates(15);
    // Halfway through the 30 updates, "a" is at 10 * 0.5 = 5. "b" stays visible where the snapshot
    // has it, while "c" stays hidden because the snapshot holds no state to blend from.
    EXPECT_FLOAT_EQ(child("a").m_position.x, 5);
    EXPECT_TRUE(child("a").m_isKeyframeVisible);
    EXPECT_TRUE(child("b").m_isKeyframeVisible);
    EXPECT_EQ(child("b").m_position, Vector2f(7, 7));
    EXPECT_FALSE(child("c").m_isKeyframeVisible);
    EXPECT_FALSE(child("d").m_isKeyframeVisible);
    updates(15);
    // At the end the target keyframe alone decides: "b" has no entry in it and disappears, and "c"
    // appears at its stored position.
    EXPECT_FALSE(child("b").m_isKeyframeVisible);
    EXPECT_TRUE(child("c").m_isKeyframeVisible);
    EXPECT_EQ(child("c").m_position, Vector2f(3, 3));
    EXPECT_FALSE(child("d").m_isKeyframeVisible);
}

TEST_F(MovieClipTest, ColourFollowsTheLinearBlendWhilePositionFollowsTheCurve)
{
    clip->addKeyframe(0)->setChildState("a", stateAt(0, 0, Color(0xFFFFFFFFu)));
    clip->addKeyframe(1)->setChildState("a", stateAt(10, 0, Color(0x00000000u)));
    clip->gotoFrame(0);
    clip->tweenToFrame(1, &MovieClip::s_tweenerQuadEaseIn, 1.0);
    updates(15);
    // At half time the quadratic curve gives 0.5 * 0.5 = 0.25, so x is 2.5. The colour is still
    // blended with the plain 0.5.
    EXPECT_FLOAT_EQ(child("a").m_position.x, 2.5f);
    EXPECT_EQ(child("a").m_color, Color(0xFFFFFFFFu).lerp(Color(0u), 0.5f));
}

TEST_F(MovieClipTest, InterruptingATweenRestartsFromTheCurrentFramesKeyframeOrFromTheChildren)
{
    for (const bool currentHasKeyframe : {true, false})
    {
        MovieClip::Ptr m = new MovieClip("m");
        m->stop();
        stage->addChild(m);
        m->addChild(new DisplayObject("a"));
        // Adding frame 1 first leaves frame 0 in place without a keyframe, which is the state the
        // second pass needs.
        m->addKeyframe(1)->setChildState("a", stateAt(30, 0));
        m->addKeyframe(2)->setChildState("a", stateAt(0, 30));
        if (currentHasKeyframe)
            m->addKeyframe(0)->setChildState("a", stateAt(0, 0));
        m->gotoFrame(0);
        m->tweenToFrame(1, &MovieClip::s_tweenerLinear, 1.0);
        updates(15); // a at (15, 0)
        ASSERT_FLOAT_EQ(m->getChildByName("a")->m_position.x, 15);
        // The current frame is still 0, because a running tween does not move it. With a keyframe
        // there, the new tween starts from (0, 0) and not from where the child is, so halfway to
        // (0, 30) is (0, 15). Without one, the children are captured at (15, 0), and halfway is
        // (7.5, 15).
        m->tweenToFrame(2, &MovieClip::s_tweenerLinear, 1.0);
        updates(15);
        const Vector2f p = m->getChildByName("a")->m_position;
        if (currentHasKeyframe)
        {
            EXPECT_FLOAT_EQ(p.x, 0);
            EXPECT_FLOAT_EQ(p.y, 15);
        }
        else
        {
            EXPECT_FLOAT_EQ(p.x, 7.5f);
            EXPECT_FLOAT_EQ(p.y, 15);
        }
        // Takes this clip off the stage so that it is not updated along with the clip of the next
        // pass.
        stage->removeChild(m);
    }
}

TEST_F(MovieClipTest, TimedTweenShowsTheSnapshotTextureOnlyWhenTheTargetSetsOne)
{
    Texture::Ptr first = new Texture("first");
    Texture::Ptr second = new Texture("second");
    clip->addKeyframe(0)->setTexture(first);
    clip->addKeyframe(1)->setTexture(second);
    clip->addKeyframe(2);
    clip->gotoFrame(0);
    // The snapshot is the keyframe of frame 0, so its texture shows for the whole tween and the
    // target's replaces it on the last update.
    clip->tweenToFrame(1, &MovieClip::s_tweenerLinear, 1.0);
    updates(5);
    EXPECT_EQ(clip->getTexture(), first.get());
    updates(25);
    EXPECT_EQ(clip->getTexture(), second.get());
    // Frame 2 sets no texture: neither the snapshot's nor its own shows.
    clip->setTexture(nullptr);
    // The clip is now on frame 1, whose keyframe holds the second texture. Having been cleared
    // just before, the clip would show a texture here only if the tween put one there.
    clip->tweenToFrame(2, &MovieClip::s_tweenerLinear, 1.0);
    updates(5);
    EXPECT_EQ(clip->getTexture(), nullptr);
    updates(25);
    EXPECT_FALSE(clip->isTweening());
    EXPECT_EQ(clip->getTexture(), nullptr);
}

TEST_F(MovieClipTest, TweenWhoseTargetKeyframeIsRemovedEndsAtTheNextUpdate)
{
    clip->addKeyframe(0)->setChildState("a", stateAt(0, 0));
    clip->addKeyframe(1)->setChildState("a", stateAt(30, 0));
    clip->gotoFrame(0);
    FinishCounter finished(*clip);
    clip->tweenToFrame(1, &MovieClip::s_tweenerLinear, 1.0);
    updates(3);
    // Removing a keyframe empties the frame but does not take it out, so the count stays 2 and
    // higher indices and labels keep their meaning. The tween must look its target up again and
    // cope with finding nothing.
    clip->removeKeyframe(1);
    EXPECT_EQ(clip->getNumFrames(), 2u);
    updates(1);
    EXPECT_FALSE(clip->isTweening());
    EXPECT_EQ(finished.count, 1);
    // The clip still moves to the target frame and reports the finish, though there is no state to
    // apply.
    EXPECT_EQ(clip->getCurrentFrame(), 1u);
}

TEST_F(MovieClipTest, TweenToAFrameWithoutKeyframeOnlyDispatchesAndLeavesARunningTween)
{
    clip->addKeyframe(0);
    clip->addKeyframe(2)->setChildState("a", stateAt(10, 0));
    clip->gotoFrame(0);
    clip->tweenToFrame(2, &MovieClip::s_tweenerLinear, 1.0);
    FinishCounter finished(*clip);
    // Frame 1 exists but has no keyframe, and frame 9 lies past the end. Both are reported as
    // finished at once, and the tween to frame 2 goes on.
    clip->tweenToFrame(1, &MovieClip::s_tweenerLinear, 1.0);
    clip->tweenToFrame(9, &MovieClip::s_tweenerLinear, 1.0);
    EXPECT_EQ(finished.count, 2);
    EXPECT_TRUE(clip->isTweening());
    EXPECT_EQ(clip->getTweenTargetLabel(), "");
    // The target label is looked up when asked for and not stored when the tween starts, so a
    // label added later is found.
    clip->setFrameLabel("end", 2);
    EXPECT_EQ(clip->getTweenTargetLabel(), "end");
}

TEST_F(MovieClipTest, SetKeyframeByLabel)
{
    // A clip without frames shows the new keyframe at once.
    MovieClip::Keyframe down;
    down.setChildState("a", stateAt(1, 1));
    // With no frames yet, the new one gets index 0, which is already the current frame, so its
    // state is applied straight away.
    clip->setKeyframe("down", down);
    EXPECT_EQ(clip->getFrameIndex("down"), 0u);
    EXPECT_EQ(child("a").m_position, Vector2f(1, 1));

    // Later ones append a frame and leave the current frame alone.
    MovieClip::Keyframe up;
    up.setChildState("a", stateAt(2, 2));
    clip->setKeyframe("up", up);
    EXPECT_EQ(clip->getFrameIndex("up"), 1u);
    EXPECT_EQ(clip->getNumFrames(), 2u);
    EXPECT_EQ(child("a").m_position, Vector2f(1, 1));

    // Replacing the current frame's keyframe shows it at once, even from its own copy.
    MovieClip::Keyframe* stored = clip->getKeyframe("down");
    ASSERT_NE(stored, nullptr);
    stored->setChildState("a", stateAt(4, 4));
    // The argument refers to the very keyframe being replaced, so setKeyframe has to work when
    // source and destination are the same object.
    clip->setKeyframe("down", *stored);
    EXPECT_EQ(child("a").m_position, Vector2f(4, 4));
    EXPECT_TRUE(clip->hasKeyframe("down"));
    EXPECT_FALSE(clip->hasKeyframe("missing"));
    EXPECT_EQ(clip->getKeyframe("missing"), nullptr);
}

TEST_F(MovieClipTest, LabelQueries)
{
    clip->setFrameLabel("zeta", 4);
    clip->setFrameLabel("alpha", 4);
    clip->setFrameLabel("mid", 4);
    clip->setFrameLabel("other", 2);
    // Three labels name frame 4, and the one that sorts first is returned, whatever the order in
    // which they were set.
    EXPECT_EQ(clip->getLabelOfFrame(4), "alpha");
    EXPECT_EQ(clip->getLabelOfFrame(3), "");
    // An empty label removes the label that getLabelOfFrame reports, here "alpha". The other two
    // names of the frame remain.
    clip->setFrameLabel("", 4);
    EXPECT_EQ(clip->getFrameIndex("alpha"), MovieClip::npos);
    EXPECT_EQ(clip->getLabelOfFrame(4), "mid");
    EXPECT_EQ(clip->getFrameIndex("zeta"), 4u);
    clip->setFrameLabel("", 7); // no label there
    EXPECT_EQ(clip->getLabels().size(), 3u);
    clip->setFrameLabel("other", 4); // moved
    EXPECT_EQ(clip->getLabelOfFrame(2), "");
    // The clip has no keyframes at all: labels and the current frame may name an index beyond the
    // existing frames.
    clip->gotoFrame(4);
    EXPECT_EQ(clip->getCurrentLabel(), "mid");
}

TEST_F(MovieClipTest, LabelTextForms)
{
    PropertyAbstract* labels = MovieClip::getClassInfoStatic()->findProperty("m_mapLabels");
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->getTypeName(), "MapLabelsToFrameIndices");

    clip->setFrameLabel("down", 1);
    clip->setFrameLabel("out", 0);
    clip->setFrameLabel("up", 2);
    // The text lists the labels in sorted order, not in the order they were added, so equal label
    // sets give equal text.
    EXPECT_EQ(labels->getValueAsString(clip), "{down=1|out=0|up=2}");

    const size_t npos = MovieClip::npos;
    const struct
    {
        const char* text;
        // The reader is lenient. A frame that is not a number or is absent gives 0, the last of
        // two equal names wins, and the closing brace may be missing.
        std::map<std::string, size_t> expected;
    } cases[] = {
        {"{}", {}},
        {"{a=3|b=x}", {{"a", 3}, {"b", 0}}},
        {"  {a=3}", {{"a", 3}}},
        {"{two words=5|a=1|a=2}", {{"two words", 5}, {"a", 2}}},
        {"{a=65535}", {{"a", 65535}}},
        // frames from data stay below the limit: beyond it the label names no frame
        {"{a=65536|b=4294967295|c=99999999999999999999999|d=-1}",
         {{"a", npos}, {"b", npos}, {"c", npos}, {"d", npos}}},
        {"{a=1", {{"a", 1}}},
        {"{a", {{"a", 0}}},
        {"", {}},
    };
    for (const auto& c : cases)
    {
        MovieClip::Ptr m = new MovieClip("m");
        labels->setValueFromString(m, c.text);
        // Copied into a std::map so that the comparison does not depend on the container the clip
        // uses.
        const std::map<std::string, size_t> read(m->getLabels().begin(), m->getLabels().end());
        EXPECT_EQ(read, c.expected) << c.text;
    }

    // Reading adds to the labels present.
    labels->setValueFromString(clip, "{up=7|new=3}");
    EXPECT_EQ(labels->getValueAsString(clip), "{down=1|new=3|out=0|up=7}");
}

TEST_F(MovieClipTest, LabelFramesFromDataCannotAskForHugeKeyframeVectors)
{
    PropertyAbstract* labels = MovieClip::getClassInfoStatic()->findProperty("m_mapLabels");
    ASSERT_NE(labels, nullptr);
    // Both values exceed the limit, so the labels exist but name no frame. Used as indices, they
    // would make the keyframe vector grow to billions of entries.
    labels->setValueFromString(clip, "{down=4294967295|up=18446744073709551615}");
    MovieClip::Keyframe keyframe;
    keyframe.setChildState("a", stateAt(1, 2));
    // A label that names no frame is treated like a new one: a frame is appended and the label now
    // points to it, giving 0 and then 1.
    clip->setKeyframe("down", keyframe);
    clip->setKeyframe("up", keyframe);
    EXPECT_EQ(clip->getNumFrames(), 2u);
    EXPECT_EQ(clip->getFrameIndex("down"), 0u);
    EXPECT_EQ(clip->getFrameIndex("up"), 1u);
    EXPECT_TRUE(clip->hasKeyframe("up"));

    // Frames in code are bounded the same way.
    EXPECT_EQ(clip->addKeyframe(MovieClip::npos), nullptr);
    EXPECT_EQ(clip->addKeyframe(MovieClip::s_maxFrameCount), nullptr);
    clip->setKeyframe(MovieClip::npos, keyframe);
    EXPECT_EQ(clip->getNumFrames(), 2u);
    // The limit is a count, so the highest valid index is one less, and a keyframe there brings
    // the clip to exactly that count.
    EXPECT_NE(clip->addKeyframe(MovieClip::s_maxFrameCount - 1), nullptr);
    EXPECT_EQ(clip->getNumFrames(), MovieClip::s_maxFrameCount);

    // A playing clip at the last possible frame wraps or stops without overflow.
    clip->m_currentFrame = MovieClip::npos;
    clip->setLooping(false);
    clip->play();
    // The current frame is the largest size_t here, and adding 1 to it would wrap to 0 and look
    // like a valid next frame. The clip has to stop where it is instead.
    clip->update();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->getCurrentFrame(), MovieClip::npos);
}

TEST_F(MovieClipTest, KeyframeCaptureAndApply)
{
    Texture::Ptr texture = new Texture("t");
    Sprite source("source");
    MovieClip::Keyframe untextured(&source);
    // The flag is set although the pointer is null: a captured keyframe records that the sprite
    // had no texture, which differs from a keyframe that says nothing about textures.
    EXPECT_TRUE(untextured.m_hasTexture);
    EXPECT_EQ(untextured.m_pTexture, nullptr);

    source.setTexture(texture);
    DisplayObject::Ptr first = new DisplayObject("twin");
    first->m_position = Vector2f(1, 0);
    DisplayObject::Ptr second = new DisplayObject("twin");
    second->m_position = Vector2f(2, 0);
    source.addChild(first);
    source.addChild(second);
    MovieClip::Keyframe captured(&source);
    EXPECT_EQ(captured.m_pTexture, texture.get());
    // States are stored by child name, so two children called "twin" share one entry.
    ASSERT_EQ(captured.m_mapChildStates.size(), 1u);
    EXPECT_EQ(captured.m_mapChildStates["twin"].m_position, Vector2f(2, 0)); // the later child wins

    // Applying: the first child of the name gets the state; the second keeps its visibility;
    // entries naming no child are skipped.
    MovieClip target("target");
    DisplayObject::Ptr t1 = new DisplayObject("twin");
    DisplayObject::Ptr t2 = new DisplayObject("twin");
    DisplayObject::Ptr other = new DisplayObject("other");
    target.addChild(t1);
    target.addChild(t2);
    target.addChild(other);
    // Hidden beforehand, so that being visible afterwards shows that applying the keyframe set the
    // flag.
    t1->m_isKeyframeVisible = false;
    captured.setChildState("ghost", stateAt(9, 9));
    captured.applyTo(&target);
    EXPECT_EQ(target.getTexture(), texture.get());
    EXPECT_TRUE(t1->m_isKeyframeVisible);
    EXPECT_EQ(t1->m_position, Vector2f(2, 0));
    // The second "twin" is not hidden, since its name has an entry, but it does not receive the
    // position. "other" has no entry and is hidden.
    EXPECT_TRUE(t2->m_isKeyframeVisible);
    EXPECT_EQ(t2->m_position, Vector2f(0, 0));
    EXPECT_FALSE(other->m_isKeyframeVisible);

    EXPECT_TRUE(captured.hasChildState("ghost"));
    captured.removeChildState("ghost");
    EXPECT_FALSE(captured.hasChildState("ghost"));
}

TEST_F(MovieClipTest, KeyframeTextureByNameIsLoadedRetained)
{
    Texture::Ptr texture = new Texture("face.png");
    renderer().setTexture("face.png", texture);
    renderer().clearCalls();
    MovieClip::Keyframe keyframe;
    keyframe.setTextureByName("face.png");
    // Setting a texture by name loads it through the renderer at once, and also marks the keyframe
    // as one that sets a texture.
    EXPECT_TRUE(keyframe.m_hasTexture);
    EXPECT_EQ(keyframe.m_pTexture, texture.get());
    EXPECT_EQ(renderer().calls(), (std::vector<std::string>{"loadTexture face.png 0x00000000 true"}));
}

TEST_F(MovieClipTest, CreatedFromXmlGetsLabelsAndFlagsButNoKeyframes)
{
    TiXmlDocument document;
    // Property names in the file leave out the "m_" prefix of the members they set.
    document.Parse("<object class='MovieClip' name='loaded'>"
                   "<property name='mapLabels'>{in=2|out=0}</property>"
                   "<property name='isLooping'>false</property>"
                   "<property name='currentFrame'>2</property>"
                   "</object>");
    MovieClip::Ptr loaded = dynamic_cast<MovieClip*>(
        registry().createObject("MovieClip", "loaded", document.RootElement(), false));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getFrameIndex("in"), 2u);
    EXPECT_FALSE(loaded->isLooping());
    EXPECT_TRUE(loaded->isPlaying());
    // The frame index is stored as read, although the clip has no frames yet. Keyframes are not
    // among the properties listed below, so code has to add them afterwards.
    EXPECT_EQ(loaded->getCurrentFrame(), 2u);
    EXPECT_EQ(loaded->getNumFrames(), 0u);
    EXPECT_EQ(loaded->m_pTweener, &MovieClip::s_tweenerQuadEaseInOut);

    const Weft::ClassInfo* info = MovieClip::getClassInfoStatic();
    std::vector<std::string> own;
    for (const PropertyAbstract* p : info->getOwnProperties())
        own.push_back(p->getMemberName() + " " + p->getTypeName());
    EXPECT_EQ(own, (std::vector<std::string>{"m_mapLabels MapLabelsToFrameIndices", "m_currentFrame size_t",
                                             "m_isPlaying bool", "m_isLooping bool",
                                             "m_tweenDuration TimeType", "m_tweenEasing Number"}));
}

TEST_F(MovieClipTest, ListenerDroppingTheClipAtTheEndOfATweenIsSafe)
{
    // The action clears the fixture's pointer, so the test works through a plain one and does not
    // touch it after the updates.
    MovieClip* raw = clip.get();
    raw->addKeyframe(0);
    raw->addKeyframe(1);
    raw->gotoFrame(0);
    FinishCounter finished(*raw);
    // Runs in the middle of the clip's own update and gives up both the stage's reference and the
    // fixture's. The clip must therefore keep itself alive until that update returns.
    finished.action = [&] {
        stage->removeChild(raw);
        clip = nullptr;
    };
    raw->tweenToFrame(1, &MovieClip::s_tweenerLinear, 0.1);
    // 0.1 seconds is 3 updates, so the event comes in the last of them. The count is read from the
    // counter, which outlives the clip.
    updates(3);
    EXPECT_EQ(finished.count, 1);
}

} // namespace
