/*
 * Tests how a container of display objects edits its child list, updates, draws, measures and
 * searches its children, and routes touches to them. Leaf boxes made by the fixture write their
 * updates and draws into one shared log, while a recording renderer keeps the calls that drawing
 * makes; most expectations compare such lists in full, so order counts as much as content. The
 * routing tests build a fixed chain of two containers and a leaf, with one recorder listening on
 * the three of them. The later tests read child lists from text, which fills the list without
 * setting parent links, and try to close loops in the tree.
 */
#include "engine/core/Property.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Graphics.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <limits>
#include <sstream>

using namespace Weft;
using Lines = std::vector<std::string>;

namespace
{

// A leaf that is hit inside its box (as an image would be), and logs its updates and draws.
class Box : public DisplayObject
{
public:
    Box(const std::string& name, Lines* log) : DisplayObject(name), m_log(log) {}
    // The point is in the box's own space. Bit 0 of flags asks for a visible object, and either of
    // bits 0 and 1 asks for a touchable one; with flags 0 the box alone decides.
    bool hitTest(const Vector2f& p, uint32_t flags) override
    {
        if ((flags & 3) && !isTouchable())
            return false;
        if ((flags & 1) && !m_isVisible)
            return false;
        // The edges count as inside, so (5,5) hits the default box and (5.1,5) does not.
        return p.x >= bounds.minX && p.x <= bounds.maxX && p.y >= bounds.minY && p.y <= bounds.maxY;
    }
    Rectangle<float> getBounds() override { return bounds; }
    void update() override
    {
        // The base goes first, so the update is counted and a lifespan handled before the log
        // line. The hook comes last, when it may change siblings or the parent's list in the
        // middle of the parent's update.
        DisplayObject::update();
        if (m_log)
            m_log->push_back("update " + getName());
        if (onUpdate)
            onUpdate();
    }
    void draw() override
    {
        std::ostringstream out;
        // Reads the renderer's current colour at the moment of drawing, which is the product of
        // the colours down to this box. This read also shows up as a getColor call in the recorded
        // list.
        out << "draw " << getName() << " " << Renderer::getInstance()->getColor();
        if (m_log)
            m_log->push_back(out.str());
    }
    void onDragEnd() override { ++dragEndCalls; }

    // Not owned; null switches logging off.
    Lines* m_log;
    Rectanglef bounds{-5, -5, 5, 5};
    // Left empty by default, which update() checks, because calling an empty std::function throws.
    std::function<void()> onUpdate;
    int dragEndCalls = 0;
};

// A container that only counts its drag-end hook, so a test can tell how often a routed touch end
// ran through it.
class CountingContainer : public DisplayObjectContainer
{
public:
    using DisplayObjectContainer::DisplayObjectContainer;
    void onDragEnd() override { ++dragEndCalls; }
    int dragEndCalls = 0;
};

// Writes one line for a delivered touch: current target, type, phase number and position. The
// phases print as 0 for capture, 1 at the target and 2 for bubbling.
class TouchRecorder : public Object
{
public:
    explicit TouchRecorder(Lines* out) : Object("recorder", true), m_out(out) {}
    void onTouch(EventTouch& e)
    {
        // The cast gives null for a missing current target or one that is no display object, and
        // the line then says "null" instead of crashing.
        const DisplayObject* current = dynamic_cast<DisplayObject*>(e.m_pCurrentTarget);
        std::ostringstream line;
        line << (current ? current->getName() : "null") << " " << e.m_type << " " << e.m_phase << " "
             << e.m_position;
        m_out->push_back(line.str());
    }
    // The same callback object goes to whichever dispatcher is passed in, so touches heard by
    // several objects land in one list in order of delivery.
    void listen(EventDispatcher& d, const std::string& type) { d.addEventListener(type, callback, false); }

    Lines* m_out;
    Callback<TouchRecorder, EventTouch>::Ptr callback{
        new Callback<TouchRecorder, EventTouch>("onTouch", this, &TouchRecorder::onTouch)};
};

class ContainerTest : public WeftTest::RendererTest
{
protected:
    // Returns a plain pointer while keep holds a strong reference. A test can therefore still ask
    // a box for its parent after a container has let go of it.
    Box* box(const std::string& name)
    {
        Box* b = new Box(name, &log);
        keep.push_back(b);
        return b;
    }
    void TearDown() override
    {
        // The boxes are released before the base fixture is torn down, so none that only keep
        // holds outlives it.
        keep.clear();
        WeftTest::RendererTest::TearDown();
    }

    Lines log;
    std::vector<DisplayObject::Ptr> keep;
};

// Joins the child names with single spaces in list order; an empty list gives an empty string.
// Equal names look alike here, so tests with two of them also check pointers.
std::string names(const DisplayObjectContainer& c)
{
    std::string out;
    for (const DisplayObject::Ptr& child : c.getChildren())
        out += (out.empty() ? "" : " ") + child->getName();
    return out;
}

TEST_F(ContainerTest, ChildListOperations)
{
    DisplayObjectContainer::Ptr c = new DisplayObjectContainer("c");
    Box* a = box("a");
    Box* b = box("b");
    Box* x = box("x");
    Box* b2 = box("b");
    c->addChild(a);
    c->addChild(b);
    // Index 0 puts x in front of a and b. The list then has three entries, so index 3 on the next
    // line equals the count and appends, which is the highest index an insert takes.
    c->addChildAt(x, 0);
    c->addChildAt(b2, 3);
    EXPECT_EQ(names(*c), "x a b b");
    EXPECT_EQ(c->getNumChildren(), 4);
    EXPECT_EQ(a->getParent(), c.get());
    EXPECT_EQ(c->getChildAt(1), a);
    EXPECT_EQ(c->getChildIndex(b2), 3);
    EXPECT_EQ(c->getChildByName("b"), b); // the first of two
    // The name must match exactly: neither case nor a trailing blank is forgiven.
    EXPECT_EQ(c->getChildByName("B"), nullptr);
    EXPECT_EQ(c->getChildByName("b "), nullptr);

    // Turns x a b b2 into b2 a b x. Swapping a child with itself must leave it where it is.
    c->swapChildren(x, b2);
    EXPECT_EQ(c->getChildIndex(b2), 0);
    c->swapChildren(a, a);
    EXPECT_EQ(c->getChildIndex(a), 1);

    c->removeChild(a);
    EXPECT_EQ(names(*c), "b b x");
    EXPECT_EQ(a->getParent(), nullptr);
    // Index 0 holds b2 by now, so the remaining "b" is the first one made; the parent check on b2
    // below tells the two apart.
    c->removeChildAt(0);
    EXPECT_EQ(names(*c), "b x");
    EXPECT_EQ(b2->getParent(), nullptr);
}

// The search goes down through nested containers, so root finds leaf two levels below. It does not
// look upwards, and neither the container itself nor null counts as contained.
TEST_F(ContainerTest, ContainsSearchesDescendantsButNotItself)
{
    DisplayObjectContainer::Ptr root = new DisplayObjectContainer("root");
    DisplayObjectContainer::Ptr middle = new DisplayObjectContainer("middle");
    Box* leaf = box("leaf");
    root->addChild(middle);
    middle->addChild(leaf);
    EXPECT_TRUE(root->contains(middle));
    EXPECT_TRUE(root->contains(leaf));
    EXPECT_FALSE(middle->contains(root));
    EXPECT_FALSE(root->contains(root));
    EXPECT_FALSE(root->contains(nullptr));
}

TEST_F(ContainerTest, BadIndicesAndStrangersChangeNothing)
{
    DisplayObjectContainer::Ptr c = new DisplayObjectContainer("c");
    DisplayObjectContainer::Ptr other = new DisplayObjectContainer("other");
    Box* a = box("a");
    Box* stranger = box("stranger");
    c->addChild(a);
    other->addChild(stranger);

    // With one child in c, only index 0 can be removed and only 0 and 1 can be inserted at, so -1,
    // 1 and 2 probe just outside. The lambdas capture by reference and act on the same containers
    // one after another, which works because no action may change them.
    const std::function<void()> actions[] = {
        [&] { c->removeChildAt(-1); },         [&] { c->removeChildAt(1); },
        [&] { c->addChildAt(stranger, -1); },  [&] { c->addChildAt(stranger, 2); },
        [&] { c->removeChild(stranger); },     [&] { c->removeChild(nullptr); },
        [&] { c->swapChildren(a, stranger); }, [&] { c->addChild(nullptr); },
        [&] { c->addChildAt(nullptr, 0); },
    };
    for (size_t i = 0; i < std::size(actions); ++i)
    {
        actions[i]();
        EXPECT_EQ(names(*c), "a") << i;
        // A refused insert must not touch the parent link either: stranger still belongs to other
        // after addChildAt with a bad index.
        EXPECT_EQ(stranger->getParent(), other.get()) << i;
    }
    EXPECT_EQ(c->getChildAt(-1), nullptr);
    EXPECT_EQ(c->getChildAt(1), nullptr);
    EXPECT_EQ(c->getChildIndex(stranger), -1);
}

TEST_F(ContainerTest, RemovingFromAnOldContainerKeepsTheLinkToTheNewOne)
{
    DisplayObjectContainer::Ptr first = new DisplayObjectContainer("first");
    DisplayObjectContainer::Ptr second = new DisplayObjectContainer("second");
    DisplayObject::Ptr child = new DisplayObject("child");
    first->addChild(child);
    // Adding to a second container does not take the child out of the first. Both lists hold it,
    // and the parent link follows the latest addition.
    second->addChild(child);
    EXPECT_EQ(names(*first), "child");
    EXPECT_EQ(names(*second), "child");
    EXPECT_EQ(child->getParent(), second.get());

    // The link names second, so removal from first has to leave it alone. Only the removal from
    // the container it names clears it.
    first->removeChild(child);
    EXPECT_EQ(child->getParent(), second.get());
    second->removeChildAt(0);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(ContainerTest, RemovalReleasesTheChild)
{
    DisplayObjectContainer::Ptr c = new DisplayObjectContainer("c");
    DisplayObject* child = new DisplayObject("child");
    // A weak pointer does not keep the child alive. The container holds the only strong reference,
    // so the pointer turns false as soon as removal drops it.
    Weft::WeakPtr<DisplayObject> watch(child);
    c->addChild(child);
    c->removeChildAt(0);
    EXPECT_FALSE(watch);
}

TEST_F(ContainerTest, UpdateWorksOnACopyAndDropsMarkedChildrenAtTheEnd)
{
    DisplayObjectContainer::Ptr c = new DisplayObjectContainer("c");
    Box* a = box("a");
    // Made without box(), so keep holds no reference and the container is the sole owner. That
    // lets watchB show that dropping a marked child really frees it.
    Box* b = new Box("b", &log);
    Box* late = box("late");
    Box* d = box("d");
    Weft::WeakPtr<DisplayObject> watchB(b);
    c->addChild(a);
    c->addChild(b);
    c->addChild(d);
    a->onUpdate = [&]
    {
        b->markForDeletion(); // later sibling: still updated in this frame
        c->addChild(late);    // first updated next frame
    };
    d->onUpdate = [&] { a->markForDeletion(); }; // earlier sibling: also gone at the end of this update
    // Runs a, b and d from the copy: a marks b and adds late, b still updates, then d marks a. The
    // sweep at the end removes a and b and leaves d and late.
    c->update();
    EXPECT_EQ(log, (Lines{"update a", "update b", "update d"}));
    EXPECT_EQ(names(*c), "d late");
    EXPECT_FALSE(watchB);
    EXPECT_EQ(c->m_nUpdates, 1u);

    log.clear();
    d->onUpdate = nullptr;
    // Here the mark is set before the update starts, so the call returns without reaching the
    // children; clearing the log first makes that visible.
    c->markForDeletion();
    c->update();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(c->m_nUpdates, 1u); // a marked container does not even count
}

TEST_F(ContainerTest, ContainerMarkedByItsLifespanStillUpdatesItsChildren)
{
    DisplayObjectContainer::Ptr c = new DisplayObjectContainer("c");
    // With a lifespan of 1 the container's own part of the first update marks it. The mark is
    // tested on entry only, so the children still get this update, unlike a container marked
    // beforehand.
    c->m_lifespan = 1;
    c->addChild(box("a"));
    c->update();
    EXPECT_TRUE(c->isMarkedForDeletion());
    EXPECT_EQ(log, (Lines{"update a"}));
}

TEST_F(ContainerTest, ChildrenDrawFirstToLastWithColoursMultipliedDownTheTree)
{
    DisplayObjectContainer::Ptr c = new DisplayObjectContainer("c");
    // Half-transparent white over a's grey: alpha 0x80 times 0xFF stays 0x80, and the channels
    // 0xFF times 0x80 give 0x80, hence 0x80808080. Box b is plain white and shows the container's
    // colour unchanged.
    c->m_color = Color(0x80FFFFFFu);
    Box* a = box("a");
    a->m_color = Color(0xFF808080u);
    Box* hidden = box("hidden");
    hidden->m_isVisible = false;
    Box* marked = box("marked");
    Box* b = box("b");
    c->addChild(a);
    c->addChild(hidden);
    c->addChild(marked);
    c->addChild(b);
    marked->markForDeletion();

    renderer().renderDisplayList(c);
    EXPECT_EQ(log, (Lines{"draw a 0x80808080", "draw b 0x80ffffff"}));
    // After the frame the colour is back to white, the colour stack is empty and one matrix is
    // left, so pushes and pops were balanced even with two children skipped.
    EXPECT_EQ(renderer().getColor(), Color(0xFFFFFFFFu));
    EXPECT_TRUE(renderer().getColorStack().empty());
    EXPECT_EQ(renderer().getMatrixDepth(Renderer::MM_ModelView), 1u);
    EXPECT_EQ(renderer().getRenderedFrames(), 1u);

    // Leaves b as the only child and records afresh, so the exact nesting of two objects can be
    // compared.
    renderer().clearCalls();
    c->removeChild(a);
    c->removeChild(hidden);
    c->removeChild(marked);
    c->render();
    // The calls an object makes before it multiplies in its colour. Container and child both have
    // default placement and flags, so the same list serves for both.
    const Lines object = {"useBuiltInShaderProgram 0",
                          "pushMatrix MM_ModelView",
                          "translate (0,0) MM_ModelView",
                          "rotate 0 MM_ModelView",
                          "scale (1,1) MM_ModelView",
                          "setBlendEnabled true",
                          "pushColor",
                          "setAddColor false"};
    Lines expected = object;
    expected.push_back("multiplyColor 0x80ffffff");
    expected.insert(expected.end(), object.begin(), object.end());
    // The child's calls sit wholly inside the container's: its getColor comes from Box::draw, then
    // its matrix, colour and shader end are undone before the container's own.
    expected.insert(expected.end(),
                    {"multiplyColor 0xffffffff", "getColor", "popMatrix MM_ModelView", "popColor",
                     "endRender", "popMatrix MM_ModelView", "popColor", "endRender"});
    EXPECT_EQ(renderer().calls(), expected);
}

TEST_F(ContainerTest, BoundsAreTheUnionOfTheChildrenInTheContainersSpace)
{
    const float inf = std::numeric_limits<float>::infinity();
    DisplayObjectContainer::Ptr c = new DisplayObjectContainer("c");
    // Empty bounds have their minimum at plus infinity and their maximum at minus infinity. A
    // union with them changes nothing, so an empty container needs no special case, and no point
    // lies inside.
    EXPECT_EQ(c->getBounds(), Rectanglef(inf, inf, -inf, -inf));
    EXPECT_FALSE(c->hitTest(Vector2f(0, 0), 3));

    // A plain display object has zero-sized bounds at its origin, so it adds just its position
    // (3,4) to the union.
    DisplayObject::Ptr point = new DisplayObject("point");
    point->m_position = Vector2f(3, 4);
    Box* b = box("b");
    b->m_position = Vector2f(10, 0);
    // Halving x gives -2.5 to 2.5, and moving by 10 gives 7.5 to 12.5; y stays -5 to 5. Joined
    // with the point (3,4) this is x 3 to 12.5 and y -5 to 5.
    b->m_scale = Vector2f(0.5f, 1);
    c->addChild(new DisplayObjectContainer("empty")); // contributes nothing
    c->addChild(point);
    c->addChild(b);
    EXPECT_EQ(c->getBounds(), Rectanglef(3, -5, 12.5f, 5));
    EXPECT_EQ(c->getChildrenBounds(), c->getBounds());
}

TEST_F(ContainerTest, TheTopmostHitChildReceivesTheTouchAndTheSearchDescendsIntoIt)
{
    DisplayObjectContainer::Ptr root = new DisplayObjectContainer("root");
    DisplayObjectContainer::Ptr group = new DisplayObjectContainer("group");
    Box* back = box("back");
    Box* inner = box("inner");
    // The offsets add up: inner's centre lies at x 22, so it covers 17 to 27 in root's space. The
    // probe at 18 becomes -2 in group and -4 in inner, which is inside.
    group->m_position = Vector2f(20, 0);
    inner->m_position = Vector2f(2, 0);
    root->addChild(back);
    root->addChild(group);
    group->addChild(inner);

    EXPECT_EQ(root->getObjectUnderPoint(Vector2f(0, 0)), back);
    EXPECT_EQ(root->getObjectUnderPoint(Vector2f(18, 0)), inner);
    EXPECT_EQ(root->getObjectUnderPoint(Vector2f(100, 0)), nullptr);

    Box* front = box("front");
    // Covers x -2 to 8 and so overlaps back. At 1 both are hit and the later child wins; at -4
    // only back is left.
    front->m_position = Vector2f(3, 0);
    root->addChild(front);
    EXPECT_EQ(root->getObjectUnderPoint(Vector2f(1, 0)), front); // drawn last, found first
    EXPECT_EQ(root->getObjectUnderPoint(Vector2f(-4, 0)), back);
}

TEST_F(ContainerTest, HiddenTransparentMarkedOrUntouchableObjectsAreNeverHitAndBlockTheirChildren)
{
    struct Case
    {
        const char* what;
        std::function<void(DisplayObject&)> change;
        // Whether the leaf is still found; the answer must be the same when the change is made to
        // the leaf or to the group around it.
        bool found;
    };
    // The zero scale row flattens the object to a line. No point can be mapped back into it
    // through such a scale, so the search has to report a miss.
    const Case cases[] = {
        {"as built", [](DisplayObject&) {}, true},
        {"invisible", [](DisplayObject& o) { o.m_isVisible = false; }, false},
        {"keyframe invisible", [](DisplayObject& o) { o.m_isKeyframeVisible = false; }, false},
        {"alpha 0", [](DisplayObject& o) { o.m_color = Color(0x00FFFFFFu); }, false},
        {"marked", [](DisplayObject& o) { o.markForDeletion(); }, false},
        {"untouchable", [](DisplayObject& o) { o.m_isTouchEnabled = false; }, false},
        {"untouchable but draggable",
         [](DisplayObject& o)
         {
             // Either flag makes an object touchable, so dragging alone keeps it in the search.
             o.m_isTouchEnabled = false;
             o.m_isDragEnabled = true;
         },
         true},
        {"zero scale", [](DisplayObject& o) { o.m_scale = Vector2f(0, 1); }, false},
    };
    for (const Case& c : cases)
    {
        for (bool onGroup : {true, false})
        {
            // The tree is rebuilt in each round because the changes are not undone; a reused one
            // would carry the previous case along.
            DisplayObjectContainer::Ptr root = new DisplayObjectContainer("root");
            DisplayObjectContainer::Ptr group = new DisplayObjectContainer("group");
            Box* leaf = box("leaf");
            root->addChild(group);
            group->addChild(leaf);
            // The cast gives both branches a common type, since a container and a Box are
            // unrelated apart from their base.
            c.change(onGroup ? static_cast<DisplayObject&>(*group) : *leaf);
            DisplayObject* found = root->getObjectUnderPoint(Vector2f(1, 1));
            EXPECT_EQ(found, c.found ? leaf : nullptr) << c.what << (onGroup ? " group" : " leaf");
        }
    }
}

// Builds root, then middle at (10,0), then target at (0,5). A touch at (11,6) in root is therefore
// (1,6) in middle and (1,1) in target, so a recorded position also shows in whose space it was
// given.
class RoutingTest : public ContainerTest
{
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        root = new CountingContainer("root");
        middle = new CountingContainer("middle");
        target = box("target");
        middle->m_position = Vector2f(10, 0);
        target->m_position = Vector2f(0, 5);
        root->addChild(middle);
        middle->addChild(target);
        // A braced list needs one element type, hence the casts to the common base.
        for (DisplayObject* o :
             {static_cast<DisplayObject*>(root.get()), static_cast<DisplayObject*>(middle.get()),
              static_cast<DisplayObject*>(target)})
            for (const std::string& type :
                 {Event::TouchBegin, Event::TouchMove, Event::TouchEnd, Event::TouchCancelled})
                recorder.listen(*o, type);
    }
    void TearDown() override
    {
        // Drops the containers before the base clears keep, so the whole tree is gone before the
        // renderer fixture is torn down.
        root = nullptr;
        middle = nullptr;
        ContainerTest::TearDown();
    }
    // The event starts in the capture phase with its position in root's space. Routing derives the
    // position and phase that listeners see, so tests pass it in unprepared.
    EventTouch touch(const std::string& type, EventDispatcher* on)
    {
        return EventTouch(type, on, nullptr, 9, 1, Vector2f(11, 6), Vector2f(10, 6), 1, 0);
    }

    Lines touches;
    TouchRecorder recorder{&touches};
    SmartPtr<CountingContainer> root;
    SmartPtr<CountingContainer> middle;
    // A plain pointer is enough: keep and middle both hold the box.
    Box* target = nullptr;
};

// A container between root and the target hears the touch twice, going down as phase 0 and coming
// back as phase 2, and the target once as phase 1. The way up repeats the positions of the way
// down.
TEST_F(RoutingTest, TouchGoesDownInCaptureReachesTheTargetAndBubblesUp)
{
    EventTouch e = touch(Event::TouchBegin, target);
    root->onTouchBegin(e);
    EXPECT_EQ(touches,
              (Lines{"root TouchBegin 0 (11,6)", "middle TouchBegin 0 (1,6)", "target TouchBegin 1 (1,1)",
                     "middle TouchBegin 2 (1,6)", "root TouchBegin 2 (11,6)"}));
}

TEST_F(RoutingTest, EveryTouchOperationRoutesTheSameWay)
{
    // Member pointers of the listener interface let one loop drive the three calls. The type is
    // held by pointer so that the table copies no strings.
    const std::pair<const std::string*, void (TouchListener::*)(EventTouch&)> operations[] = {
        {&Event::TouchMove, &TouchListener::onTouchMove},
        {&Event::TouchEnd, &TouchListener::onTouchEnd},
        {&Event::TouchCancelled, &TouchListener::onTouchCancelled},
    };
    for (const auto& operation : operations)
    {
        touches.clear();
        EventTouch e = touch(*operation.first, target);
        (root.get()->*operation.second)(e);
        // Stops the test here on a wrong count, because the next line reads index 2.
        ASSERT_EQ(touches.size(), 5u) << *operation.first;
        EXPECT_EQ(touches[2], "target " + *operation.first + " 1 (1,1)");
    }
    // Each container's touch-end hook runs with both of its copies.
    EXPECT_EQ(root->dragEndCalls, 4);
    // End and cancel both run the hook, and a container gets a capture and a bubble copy of
    // either: 2 times 2 is 4. The target gets one copy of either, hence 2.
    EXPECT_EQ(middle->dragEndCalls, 4);
    EXPECT_EQ(target->dragEndCalls, 2);
}

// A null target and one outside the tree are treated alike: root delivers its own capture and
// bubble copies, and middle and target hear nothing in between.
TEST_F(RoutingTest, WithoutATargetInsideOnlyTheContainersOwnListenersHearTheTouch)
{
    DisplayObject::Ptr outsider = new DisplayObject("outsider");
    for (EventDispatcher* on :
         {static_cast<EventDispatcher*>(nullptr), static_cast<EventDispatcher*>(outsider.get())})
    {
        touches.clear();
        EventTouch e = touch(Event::TouchBegin, on);
        root->onTouchBegin(e);
        EXPECT_EQ(touches, (Lines{"root TouchBegin 0 (11,6)", "root TouchBegin 2 (11,6)"}));
    }
}

TEST_F(RoutingTest, AnUntouchableContainerRoutesNothing)
{
    // Blocks the route at middle. The target is touchable itself but lies behind it, so only
    // root's two copies remain.
    middle->m_isTouchEnabled = false;
    EventTouch e = touch(Event::TouchBegin, target);
    root->onTouchBegin(e);
    EXPECT_EQ(touches, (Lines{"root TouchBegin 0 (11,6)", "root TouchBegin 2 (11,6)"}));

    touches.clear();
    root->m_isVisible = false;
    // The same event can be sent again because routing hands out copies. An invisible root is not
    // touchable, so even its own listeners stay silent.
    root->onTouchBegin(e);
    EXPECT_TRUE(touches.empty());
}

// A container that is the target gets a single copy in phase 1 instead of the capture and bubble
// pair, and passes nothing on to its child.
TEST_F(RoutingTest, ATouchOnTheContainerItselfReachesItsListenersOnceAtTarget)
{
    EventTouch e = touch(Event::TouchBegin, middle.get());
    root->onTouchBegin(e);
    EXPECT_EQ(touches,
              (Lines{"root TouchBegin 0 (11,6)", "middle TouchBegin 1 (1,6)", "root TouchBegin 2 (11,6)"}));
}

TEST_F(ContainerTest, ChildListFromDataKeepsOnlyResolvedOtherObjects)
{
    DisplayObject::Ptr a = new DisplayObject("a");
    DisplayObject::Ptr b = new DisplayObject("b");
    TiXmlDocument doc;
    doc.Parse("<object class='DisplayObjectContainer' name='list'><property name='m_vecDisplayObjects'>"
              "[DisplayObject'a'|DisplayObject'missing'|null||Graphics'a'|DisplayObjectContainer'list'|"
              "DisplayObject'b']</property></object>");
    // Taken before loading, so only references added by this list are counted and not those left
    // from elsewhere.
    const size_t pendingBefore = registry().getPendingReferences().getEntries().size();
    DisplayObjectContainer::Ptr c = dynamic_cast<DisplayObjectContainer*>(
        registry().createObject("DisplayObjectContainer", "list", doc.RootElement(), false));
    ASSERT_TRUE(c);
    EXPECT_EQ(names(*c), "a b");
    EXPECT_EQ(a->getParent(), nullptr); // reading fills the list only
    // The count rises by three, as many as the entries that name an object but gave no child:
    // 'missing', Graphics'a', whose class does not match, and the list itself. The null and blank
    // entries name nothing.
    EXPECT_EQ(registry().getPendingReferences().getEntries().size(), pendingBefore + 3);
    const PropertyAbstract* list = c->getClassInfo()->findProperty("m_vecDisplayObjects");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getTypeName(), "DisplayObjectVec");
}

TEST_F(ContainerTest, ChildListReadFromTextIsAppendedWithoutParentLinks)
{
    DisplayObject::Ptr a = new DisplayObject("a");
    DisplayObject::Ptr b = new DisplayObject("b");
    DisplayObjectContainer::Ptr c = new DisplayObjectContainer("c");
    const PropertyAbstract* list = c->getClassInfo()->findProperty("m_vecDisplayObjects");
    list->setValueFromString(c, "[DisplayObject'a'|DisplayObject'missing'|null|DisplayObjectContainer'c'|"
                                "DisplayObject'b']");
    EXPECT_EQ(names(*c), "a b");
    EXPECT_EQ(a->getParent(), nullptr);
    // A second read adds to the list instead of replacing it, and a duplicate is accepted: a b
    // becomes a b a.
    list->setValueFromString(c, "[DisplayObject'a']");
    EXPECT_EQ(names(*c), "a b a");
    EXPECT_EQ(list->getValueAsString(c), "[DisplayObject'a'|DisplayObject'b'|DisplayObject'a']");

    // Every walk over the list copes with what was read.
    c->update();
    renderer().renderDisplayList(c);
    // Plain display objects are not hit even at their own origin, and their zero-sized bounds at
    // (0,0) make the union a single point.
    EXPECT_FALSE(c->hitTest(Vector2f(0, 0), 3));
    EXPECT_EQ(c->getObjectUnderPoint(Vector2f(0, 0)), nullptr);
    EXPECT_EQ(c->getBounds(), Rectanglef(0, 0, 0, 0));
}

TEST_F(ContainerTest, TheContainerOrAnAncestorIsNeverTakenAsAChild)
{
    enum Way
    {
        AddChild,
        AddChildAt,
        ReadList
    };
    // Ancestry through both links (addChild), through child lists only (read from text) and
    // through a parent link only (read from text).
    enum Tree
    {
        Linked,
        ListsOnly,
        ParentLinkOnly
    };
    // Five trees with three ways of adding give 15 rounds. An accepted candidate would close a
    // loop that recursive walks could not leave and strong references could not free.
    const struct
    {
        const char* name;
        Tree tree;
        int up; // 0: the container itself, 1: its parent, 2: its grandparent
    } cases[] = {
        {"itself", Linked, 0},
        {"parent", Linked, 1},
        {"grandparent", Linked, 2},
        {"grandparent through lists", ListsOnly, 2},
        {"parent through the parent link", ParentLinkOnly, 1},
    };
    int row = 0;
    for (const auto& c : cases)
    {
        for (Way way : {AddChild, AddChildAt, ReadList})
        {
            SCOPED_TRACE(std::string(c.name) + " way " + std::to_string(way));
            // Text references are resolved by name, so names have to differ between rounds.
            const std::string suffix = std::to_string(row++);
            DisplayObjectContainer::Ptr top = new DisplayObjectContainer("top" + suffix);
            DisplayObjectContainer::Ptr middle = new DisplayObjectContainer("middle" + suffix);
            DisplayObjectContainer::Ptr bottom = new DisplayObjectContainer("bottom" + suffix);
            // The three containers share one class description, so properties looked up through
            // top also serve for middle and bottom.
            const PropertyAbstract* list = top->getClassInfo()->findProperty("m_vecDisplayObjects");
            const PropertyAbstract* parentLink = top->getClassInfo()->findProperty("m_pParent");
            ASSERT_NE(list, nullptr);
            ASSERT_NE(parentLink, nullptr);
            if (c.tree == Linked)
            {
                top->addChild(middle);
                middle->addChild(bottom);
            }
            else if (c.tree == ListsOnly)
            {
                // No parent link is set here, so bottom cannot find top by walking upwards; the
                // only trace of the ancestry is in the child lists below top.
                list->setValueFromString(top, "[" + middle->getReferenceString() + "]");
                list->setValueFromString(middle, "[" + bottom->getReferenceString() + "]");
            }
            else
            {
                // The reverse case: middle does not list bottom, so a search through child lists
                // finds nothing and only the parent link gives middle away.
                parentLink->setValueFromString(bottom, middle->getReferenceString());
            }
            DisplayObjectContainer* candidate = c.up == 0 ? bottom.get() : c.up == 1 ? middle.get() : top.get();

            // Captures just the attempt, so output from building the tree cannot mix with the
            // warning compared below.
            testing::internal::CaptureStderr();
            if (way == AddChild)
                bottom->addChild(candidate);
            else if (way == AddChildAt)
                bottom->addChildAt(candidate, 0);
            else
                list->setValueFromString(bottom, "[" + candidate->getReferenceString() + "]");
            const std::string warning = testing::internal::GetCapturedStderr();

            EXPECT_EQ(bottom->getNumChildren(), 0);
            EXPECT_EQ(warning, "WARNING: " + bottom->getReferenceString() + " cannot take " +
                                   candidate->getReferenceString() +
                                   " as a child: it is the container or one of its ancestors.\n");
            // Every walk over the tree ends.
            top->update();
            renderer().renderDisplayList(top);
            EXPECT_FALSE(top->contains(top));
            // The three objects have default placement, so the point must come back unchanged once
            // the walk up the parents ends.
            EXPECT_EQ(bottom->localToGlobal(Vector2f(1, 2)), Vector2f(1, 2));
            middle->removeChild(bottom); // no loop of strong references is left behind
            top->removeChild(middle);
        }
    }

    // A descendant's sibling, or a container held elsewhere too, is no ancestor.
    DisplayObjectContainer::Ptr a = new DisplayObjectContainer("a");
    DisplayObjectContainer::Ptr b = new DisplayObjectContainer("b");
    DisplayObjectContainer::Ptr c = new DisplayObjectContainer("c");
    a->addChild(b);
    a->addChild(c);
    // Puts c into the lists of both a and b. That makes c no ancestor of b, so the addition is
    // accepted and the parent link moves from a to b.
    b->addChild(c);
    EXPECT_EQ(names(*b), "c");
    EXPECT_EQ(c->getParent(), b.get());
}

TEST_F(ContainerTest, DebugOutlineIsTheContainersThenEachChildsTransformed)
{
    DisplayObjectContainer::Ptr c = new DisplayObjectContainer("c");
    Box* a = box("a");
    a->m_position = Vector2f(10, 0);
    Box* hidden = box("hidden");
    // Not outlined, yet still part of the container's bounds: its -5 to 5 joins a's 5 to 15, which
    // gives the range -5 to 15 used below.
    hidden->m_isVisible = false;
    c->addChild(a);
    c->addChild(hidden);
    Graphics g("g");
    c->drawDebugBounds(g, 1.0f, 0);
    ASSERT_EQ(g.getCommands().size(), 16u); // the container's box and a's; the hidden child is not renderable
    EXPECT_EQ(g.getCommands()[0].point, Vector2f(15, -6)); // the container's right edge (bounds -5..15)
    EXPECT_EQ(g.getCommands()[8].point, Vector2f(5, -6));  // a's own right edge, in a's space
    // One pair of calls only: the container's own box is drawn without a transform, a's inside
    // one, and the hidden child is skipped before it pushes anything.
    EXPECT_EQ(renderer().callsNamed({"pushMatrix", "popMatrix"}),
              (Lines{"pushMatrix MM_ModelView", "popMatrix MM_ModelView"}));

    Graphics none("none");
    // A marked container adds no outline, even with bit 0 set, which would let an invisible object
    // through.
    c->markForDeletion();
    c->drawDebugBounds(none, 1.0f, 1);
    EXPECT_TRUE(none.getCommands().empty());
}

} // namespace
