/*
 * Takes a UI host through showing, hiding and its popup, and checks visibility, labels, child
 * order and which callbacks answer a tap. The fixture gives the host a panel that belongs to its
 * show keyframe alone, so the panel's keyframe visibility tells which state the host is in. Timed
 * changes advance by counted steps, and several tests depend on the exact update in which a fade
 * ends. Popup buttons are found by path and tapped, and a log keeps the order of the callbacks.
 */
#include "game/ui/UIHost.h"

#include "engine/display/Sprite.h"
#include "support/UITestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

// Popup callbacks that log their name.
class Answers : public Object
{
public:
    Answers() : Object("answers", true) {}
    void onA(Event&) { log.push_back("a"); }
    void onB(Event&) { log.push_back("b"); }
    void onC(Event&) { log.push_back("c"); }
    void onD(Event&) { log.push_back("d"); }
    // One letter per call, in order, so a callback that runs twice or should not run shows up in
    // the comparison.
    std::vector<std::string> log;
    Callback<Answers>::Ptr a{new Callback<Answers>("onA", this, &Answers::onA)};
    Callback<Answers>::Ptr b{new Callback<Answers>("onB", this, &Answers::onB)};
    Callback<Answers>::Ptr c{new Callback<Answers>("onC", this, &Answers::onC)};
    Callback<Answers>::Ptr d{new Callback<Answers>("onD", this, &Answers::onD)};
};

// Notes whether the host was visible when its "TweenFinished" went out.
class VisibilityAtFinish : public Object
{
public:
    explicit VisibilityAtFinish(UIHost& host) : Object("finish", true), m_host(host)
    {
        host.addEventListener(Event::TweenFinished, callback, false);
    }
    void onFinished(Event&) { seen.push_back(m_host.m_isVisible); }
    // A reference, so the host has to outlive this object.
    UIHost& m_host;
    // One entry per event, which also shows how often the event was raised.
    std::vector<bool> seen;
    Callback<VisibilityAtFinish>::Ptr callback{
        new Callback<VisibilityAtFinish>("onFinished", this, &VisibilityAtFinish::onFinished)};
};

// A host with one child of its own, shown, on the stage.
class UIHostTest : public WeftTest::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        host = new UIHost("host");
        panel = new Sprite("panel");
        panel->setTextureByName("btn_normal.png", true);
        host->addChild(panel);
        // Works on a copy of the keyframe, which takes effect only when it is set again below.
        MovieClip::Keyframe show = *host->getKeyframe(UIHost::s_labelShow);
        // Only the show keyframe gets a state for the panel; under hide it has none and is
        // therefore not visible.
        show.setChildState("panel", DisplayObjectState(*panel));
        host->setKeyframe(UIHost::s_labelShow, show);
        stage().addChild(host);
        // Comes last, once the panel and its keyframe are in place, and leaves the host at "hide".
        host->init();
    }
    void TearDown() override
    {
        panel = nullptr;
        host = nullptr;
        UITest::TearDown();
    }

    // The result is dereferenced at once, so the name must be one of the popup's buttons.
    DisplayObject& button(const char* name) { return *find(host, std::string("popupHost/popup/") + name); }
    void showAndSettle()
    {
        host->setShown(true, true, true);
        // Eight updates also cover the longest transition timed in these tests.
        step(8);
    }

    UIHost::Ptr host;
    Sprite::Ptr panel;
};

TEST_F(UIHostTest, InitLeavesTheHostHiddenInvisibleWithThePopupBuilt)
{
    EXPECT_FALSE(host->m_isVisible);
    EXPECT_EQ(host->getCurrentLabel(), "hide");
    EXPECT_FALSE(panel->m_isKeyframeVisible);
    MovieClip* popup = host->getPopup();
    ASSERT_EQ(popup->getNumChildren(), 3);
    EXPECT_EQ(popup->getChildAt(0)->getName(), "OK");
    EXPECT_EQ(popup->getChildAt(1)->getName(), "Yes");
    EXPECT_EQ(popup->getChildAt(2)->getName(), "No");
    // OK sits alone in the middle, while Yes and No lie 50 units to each side; the three share a
    // row because they are not shown together.
    EXPECT_EQ(popup->getChildAt(0)->m_position, Vector2f(0, 35));
    EXPECT_EQ(popup->getChildAt(1)->m_position, Vector2f(-50, 35));
    EXPECT_EQ(popup->getChildAt(2)->m_position, Vector2f(50, 35));
    EXPECT_TRUE(host->getPopupHost()->isMinimized());
    EXPECT_EQ(popup->m_color.value, 0u);
    EXPECT_FALSE(host->isPopupOpen());
}

TEST_F(UIHostTest, ImmediateHideRaisesTweenFinishedWhileVisibleThenTurnsInvisible)
{
    host->setShown(true, true, true);
    // Created after the host is shown, so only the event of the hide is recorded.
    VisibilityAtFinish finish(*host);
    host->setShown(false, true, true);
    // Listeners must still find the host visible; it turns invisible after they have run.
    EXPECT_EQ(finish.seen, std::vector<bool>{true});
    EXPECT_FALSE(host->m_isVisible);
}

TEST_F(UIHostTest, ShowDuringATimedHideKeepsTheHostVisible)
{
    showAndSettle();
    host->setShown(false, false, true);
    // Stops partway through the hide, which needs eight updates.
    step(3);
    host->setShown(true, false, false);
    // Well past the point where the hide would have ended, so a leftover end of the hide would
    // have made the host invisible by now.
    step(10);
    EXPECT_TRUE(host->m_isVisible);
    EXPECT_EQ(host->getCurrentLabel(), "show");
}

TEST_F(UIHostTest, TimedHideTurnsInvisibleOnlyAtItsEnd)
{
    showAndSettle();
    host->setShown(false, false, true);
    // One update short of the end.
    step(7);
    EXPECT_TRUE(host->m_isVisible);
    step();
    EXPECT_FALSE(host->m_isVisible);
}

TEST_F(UIHostTest, SecondShowPopupReplacesTheFirstPairOfCallbacks)
{
    showAndSettle();
    Answers answers;
    host->showPopup(UIHost::PK_YesNo, answers.a, answers.b, false);
    host->showPopup(UIHost::PK_YesNo, answers.c, answers.d, false);
    step(8);
    touches().tap(button("Yes"));
    // The first tap does not close the popup, so No can still be tapped. Callbacks left from the
    // first call would add "a" and "b" to the log.
    touches().tap(button("No"));
    EXPECT_EQ(answers.log, (std::vector<std::string>{"c", "d"}));
}

TEST_F(UIHostTest, OkPopupShowsOnlyOkAndNoWithoutListener)
{
    showAndSettle();
    Answers answers;
    host->showPopup(UIHost::PK_Ok, answers.a, nullptr, false);
    step(8);
    EXPECT_TRUE(button("OK").m_isVisible);
    EXPECT_FALSE(button("Yes").m_isVisible);
    EXPECT_FALSE(button("No").m_isVisible);
    // With no second callback, nothing is attached to the No button, not even an empty listener.
    EXPECT_EQ(button("No").getListenerCount(), 0u);
    touches().tap(button("OK"));
    EXPECT_EQ(answers.log, std::vector<std::string>{"a"});
}

TEST_F(UIHostTest, YesOfATwoButtonPopupCallsTheOkCallback)
{
    showAndSettle();
    Answers answers;
    host->showPopup(UIHost::PK_YesNo, answers.a, answers.b, false);
    step(8);
    EXPECT_FALSE(button("OK").m_isVisible);
    // The first callback answers both OK and Yes; the kind of popup only decides which button is
    // shown.
    touches().tap(button("Yes"));
    EXPECT_EQ(answers.log, std::vector<std::string>{"a"});
}

TEST_F(UIHostTest, ACallbackDestroyedWhileThePopupIsUpIsNeverCalled)
{
    showAndSettle();
    {
        // The callbacks go away at the end of this block, while the popup that was given one of
        // them is still fading in.
        Answers answers;
        host->showPopup(UIHost::PK_Ok, answers.a, nullptr, false);
    }
    step(8);
    // Must neither crash nor call anything.
    touches().tap(button("OK"));
    Answers later;
    // The popup takes a new callback after the old one is gone, and no steps are needed before the
    // tap because it is already up.
    host->showPopup(UIHost::PK_Ok, later.b, nullptr, false);
    touches().tap(button("OK"));
    EXPECT_EQ(later.log, std::vector<std::string>{"b"});
}

TEST_F(UIHostTest, PopupMovesAboveTheLayerAndHideHostHidesTheChildren)
{
    showAndSettle();
    Answers answers;
    host->showPopup(UIHost::PK_Ok, answers.a, nullptr, true);
    // The last child lies on top, so the popup covers everything else in the host.
    EXPECT_EQ(host->getChildAt(host->getNumChildren() - 1), host->getPopupHost());
    step(8);
    EXPECT_EQ(host->getCurrentLabel(), "hide");
    // The popup is a child of the host, so the host itself must stay visible while its other
    // children are hidden.
    EXPECT_TRUE(host->m_isVisible);
    EXPECT_FALSE(panel->m_isKeyframeVisible);
}

TEST_F(UIHostTest, HidePopupShowsTheHostEvenWhenThePopupDidNotHideIt)
{
    Answers answers;
    host->showPopup(UIHost::PK_Ok, answers.a, nullptr, false);
    // The host was never shown, and opening a popup without hiding the host does not change that.
    EXPECT_FALSE(host->m_isVisible);
    host->hidePopup();
    EXPECT_TRUE(host->m_isVisible);
    step(8);
    EXPECT_EQ(host->getCurrentLabel(), "show");
    EXPECT_TRUE(panel->m_isKeyframeVisible);
}

TEST_F(UIHostTest, PopupIsOpenFromTheFadeInUntilTheFadeOutEnds)
{
    Answers answers;
    host->showPopup(UIHost::PK_Ok, answers.a, nullptr, false);
    // Open from the call itself, before the first update of the fade.
    EXPECT_TRUE(host->isPopupOpen());
    step(7); // the 0.2 s fade (a float, just over 0.2) ends in the seventh update
    EXPECT_TRUE(host->getPopupHost()->isRestored());
    host->hidePopup();
    // Five updates into a fade of seven, the popup still counts as open; the two below complete
    // it.
    step(5);
    EXPECT_TRUE(host->isPopupOpen());
    step(2);
    EXPECT_FALSE(host->isPopupOpen());
}

TEST_F(UIHostTest, DecorationSetTwiceLeavesOneDecoration)
{
    host->setPopupDecoration("MessageConfirmMainMenuGame.png", Vector2f(0, -18));
    Sprite::Ptr own(new Sprite("decoration"));
    // An object supplied by the test replaces the picture, and the next call replaces that object
    // in turn, so both ways share one place.
    host->setPopupDecorationObject(own);
    host->setPopupDecoration("MessageConfirmMainMenuEdit.png", Vector2f(1, 2));
    int decorations = 0;
    for (const DisplayObject::Ptr& child : host->getPopup()->getChildren())
        decorations += child->getName() == "decoration";
    EXPECT_EQ(decorations, 1);
    // A new decoration goes in as the last child, above the buttons.
    DisplayObject* last = host->getPopup()->getChildAt(host->getPopup()->getNumChildren() - 1);
    EXPECT_EQ(last->m_position, Vector2f(1, 2));
    // Null removes the decoration and puts nothing in its place.
    host->setPopupDecorationObject(nullptr);
    EXPECT_EQ(host->getPopup()->getChildByName("decoration"), nullptr);
}

} // namespace
