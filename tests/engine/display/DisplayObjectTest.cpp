/*
 * Tests a single display object: its default state and reflected members, the renderer calls it
 * makes, its lifespan, its mappings between spaces and its handling of touches. A probe subclass
 * counts the hooks and supplies settable bounds, and a recording renderer keeps the calls so that
 * their order can be compared. Placement is checked twice over, by the object's own arithmetic and
 * by the matrix it pushes on the renderer. Parents come in only where a mapping, an ancestry test
 * or a weak link needs them, and the last test runs without the renderer fixture.
 */
#include "engine/core/Property.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Graphics.h"
#include "engine/render/ShaderProgram.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Weft;
using Lines = std::vector<std::string>;

namespace
{

// Counts the hooks; optionally marks itself when its lifespan expires.
class Probe : public DisplayObject
{
public:
    explicit Probe(const std::string& name) : DisplayObject(name) {}
    void onLifespanExpired() override
    {
        ++expiredCalls;
        // Read before the optional mark below, so it tells whether the update had already marked
        // the object when it called the hook.
        markedAtExpiry = m_isMarkedForDeletion;
        if (markItselfOnExpiry)
            markForDeletion();
    }
    // Counts the request and then passes it on; without the base call the object would not become
    // marked. The count reveals a second mark that the flag alone would hide.
    void markForDeletion() override
    {
        ++markCalls;
        DisplayObject::markForDeletion();
    }
    void onDragEnd() override { ++dragEndCalls; }
    // Replaces the zero-sized bounds of the base, so the outline tests have a box with distinct
    // edges.
    Rectangle<float> getBounds() override { return bounds; }

    int expiredCalls = 0;
    int markCalls = 0;
    int dragEndCalls = 0;
    bool markedAtExpiry = false;
    // Off by default; when set, the hook marks the object itself, and the update that called it
    // must then not do so again.
    bool markItselfOnExpiry = false;
    Rectanglef bounds{0, 0, 0, 0};
};

class TouchRecorder : public Object
{
public:
    explicit TouchRecorder(Lines* out) : Object("recorder", true), m_out(out) {}
    void onTouch(EventTouch& e)
    {
        // Gives null when there is no current target or it is no display object, and the line then
        // reads "null".
        const DisplayObject* current = dynamic_cast<DisplayObject*>(e.m_pCurrentTarget);
        m_out->push_back(e.m_type + " phase " + std::to_string(e.m_phase) + " at " +
                         (current ? current->getName() : std::string("null")));
    }
    // Registers the one callback for a type; calling it for several types gathers them in the same
    // list in order of arrival.
    void listen(EventDispatcher& d, const std::string& type) { d.addEventListener(type, callback, false); }

    Lines* m_out;
    Callback<TouchRecorder, EventTouch>::Ptr callback{
        new Callback<TouchRecorder, EventTouch>("onTouch", this, &TouchRecorder::onTouch)};
};

// Builds an event at the origin that starts in the capture phase. The target may be null, as the
// move in the touch test shows.
EventTouch touch(const std::string& type, EventDispatcher* target)
{
    return EventTouch(type, target, nullptr, 7, 1, Vector2f(0, 0), Vector2f(0, 0), 1, 0);
}

class DisplayObjectTest : public WeftTest::RendererTest
{
};

TEST_F(DisplayObjectTest, NewObjectHasTheDocumentedState)
{
    DisplayObject d("d");
    EXPECT_EQ(d.m_position, Vector2f(0, 0));
    EXPECT_EQ(d.m_rotationDegrees, 0.0f);
    EXPECT_EQ(d.m_scale, Vector2f(1, 1));
    // Zero means no lifespan, not one that has already run out.
    EXPECT_EQ(d.m_lifespan, 0u);
    EXPECT_EQ(d.m_nUpdates, 0u);
    EXPECT_EQ(d.m_color, Color(0xFFFFFFFFu));
    EXPECT_EQ(d.m_dragScale, Vector2f(1, 1));
    EXPECT_EQ(d.getParent(), nullptr);
    EXPECT_FALSE(d.m_pShaderProgram);
    EXPECT_TRUE(d.m_isTouchEnabled && d.m_isVisible && d.m_isKeyframeVisible && d.m_hasAlpha);
    EXPECT_FALSE(d.m_isMarkedForDeletion || d.m_isDragEnabled || d.m_doAddColor || d.isDragging());
    // Stops here if a callback is missing, because the next lines dereference both.
    ASSERT_TRUE(d.m_pCallbackTouchMoveAnywhere && d.m_pCallbackTouchEndAnywhere);
    EXPECT_EQ(d.m_pCallbackTouchMoveAnywhere->getName(), "onTouchMoveAnywhere");
    EXPECT_EQ(d.m_pCallbackTouchEndAnywhere->getName(), "onTouchEndAnywhere");
    EXPECT_FALSE(d.m_pCallbackTouchMoveAnywhere->isRegistered());
    EXPECT_TRUE(d.isRegistered());
    EXPECT_STREQ(d.getClassName(), "DisplayObject");
    EXPECT_EQ(d.getBounds(), Rectanglef(0, 0, 0, 0));
    // The bounds are a single point at the origin, yet that very point is no hit: a plain object
    // has no area to touch, even with no flags asking for more.
    EXPECT_FALSE(d.hitTest(Vector2f(0, 0), 0));
}

TEST_F(DisplayObjectTest, ReflectedMembersInDeclarationOrderWithTheirDefaults)
{
    struct Row
    {
        const char* member;
        const char* type;
        const char* defaultText;
    };
    // Blanks in type texts are dropped by the declarations.
    const Row rows[] = {
        {"m_position", "Vector2D", "(0,0)"},
        {"m_rotationDegrees", "Number", "0"},
        {"m_scale", "Vector2D", "(1,1)"},
        {"m_lifespan", "size_t", "0"},
        {"m_nUpdates", "size_t", "0"},
        {"m_color", "Color", "0xffffffff"},
        {"m_isTouchEnabled", "bool", "true"},
        {"m_isMarkedForDeletion", "bool", "false"},
        {"m_isVisible", "bool", "true"},
        {"m_isKeyframeVisible", "bool", "true"},
        {"m_hasAlpha", "bool", "true"},
        {"m_isDragEnabled", "bool", "false"},
        {"m_doAddColor", "bool", "false"},
        {"m_dragScale", "Vector2D", "(1,1)"},
        {"m_pParent", "Weft::WeakPtr<DisplayObjectContainer>", "null"},
        {"m_pShaderProgram", "Weft::SmartPtr<ShaderProgram>", "null"},
    };
    // The loop compares by index, so the table has to follow the order of the declarations, and a
    // reflected member added to the class needs a row at the same place.
    const ClassInfo* info = DisplayObject::getClassInfoStatic();
    EXPECT_EQ(info->getName(), "DisplayObject");
    EXPECT_EQ(info->getParent(), EventDispatcher::getClassInfoStatic());
    // Ends the test on a differing count before the loop can ask for a property that does not
    // exist.
    ASSERT_EQ(info->getPropertyCount(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const PropertyAbstract* p = info->getProperty(i);
        EXPECT_EQ(p->getMemberName(), rows[i].member);
        EXPECT_EQ(p->getTypeName(), rows[i].type) << rows[i].member;
        EXPECT_EQ(p->getDefaultAsString(), rows[i].defaultText) << rows[i].member;
    }
}

TEST_F(DisplayObjectTest, FactoryLoadsMembersAndRefusesItselfAsParent)
{
    DisplayObjectContainer::Ptr box = new DisplayObjectContainer("box");
    TiXmlDocument doc;
    // The first property is written without the member prefix and still fills m_position. The last
    // one names the object being loaded.
    doc.Parse("<object class='DisplayObjectContainer' name='self'>"
              "<property name='position'>(3,4)</property>"
              "<property name='m_isVisible'>false</property>"
              "<property name='m_color'>0x80ff0000</property>"
              "<property name='m_pParent'>DisplayObjectContainer'self'</property>"
              "</object>");
    DisplayObject::Ptr self = dynamic_cast<DisplayObject*>(
        registry().createObject("DisplayObjectContainer", "self", doc.RootElement(), false));
    ASSERT_TRUE(self);
    EXPECT_EQ(self->m_position, Vector2f(3, 4));
    EXPECT_FALSE(self->m_isVisible);
    EXPECT_EQ(self->m_color, Color(0x80FF0000u));
    // An object that was its own parent would make a walk up the parents endless, so the link
    // stays null while the other members load normally.
    EXPECT_EQ(self->getParent(), nullptr);

    self->getClassInfo()->findProperty("m_pParent")->setValueFromString(self, "DisplayObjectContainer'box'");
    EXPECT_EQ(self->getParent(), box.get());
    EXPECT_EQ(box->getNumChildren(), 0); // a parent link read from text adds no child
}

// Expects translate, rotate and scale in that order, as another order would place the object
// differently. The colour is pushed before it is multiplied, so that popping brings back the
// colour from before.
TEST_F(DisplayObjectTest, RenderPushesTransformBlendingAndColourDrawsThenPops)
{
    DisplayObject d("d");
    d.m_position = Vector2f(10, 20);
    d.m_rotationDegrees = 30;
    d.m_scale = Vector2f(2, 3);
    d.m_hasAlpha = false;
    d.m_doAddColor = true;
    d.m_color = Color(0x80FFFFFFu);
    d.render();
    EXPECT_EQ(renderer().calls(),
              (Lines{"useBuiltInShaderProgram 0", "pushMatrix MM_ModelView", "translate (10,20) MM_ModelView",
                     "rotate 30 MM_ModelView", "scale (2,3) MM_ModelView", "setBlendEnabled false",
                     "pushColor", "setAddColor true", "multiplyColor 0x80ffffff", "popMatrix MM_ModelView",
                     "popColor", "endRender"}));
    // The stacks are as deep as before the call, so whatever is drawn next starts from a clean
    // state.
    EXPECT_TRUE(renderer().getColorStack().empty());
    EXPECT_EQ(renderer().getMatrixDepth(Renderer::MM_ModelView), 1u);
}

TEST_F(DisplayObjectTest, OwnShaderProgramIsMadeCurrentInsteadOfTheBuiltInOne)
{
    DisplayObject d("d");
    d.m_pShaderProgram = new ShaderProgram("glow");
    // Makes the switch to the program report failure; rendering must go on to the transform all
    // the same.
    renderer().setUseShaderProgramResult(false); // the result is ignored
    d.render();
    // Guards the two indexed reads that follow.
    ASSERT_GE(renderer().calls().size(), 2u);
    EXPECT_EQ(renderer().calls()[0], "useShaderProgram glow");
    EXPECT_EQ(renderer().calls()[1], "pushMatrix MM_ModelView");
}

TEST_F(DisplayObjectTest, RenderabilityAndTouchabilityFollowTheFlags)
{
    struct Case
    {
        const char* what;
        std::function<void(Probe&)> change;
        bool renderable;
        bool touchable;
    };
    // Alpha 0 hides an object and an alpha of 1 is enough to show it, even in black. Switching
    // touch off leaves drawing alone, whereas the hiding flags and the mark rule out both.
    const Case cases[] = {
        {"default", [](Probe&) {}, true, true},
        {"alpha 0", [](Probe& p) { p.m_color = Color(0x00FFFFFFu); }, false, false},
        {"alpha 1", [](Probe& p) { p.m_color = Color(0x01000000u); }, true, true},
        {"invisible", [](Probe& p) { p.m_isVisible = false; }, false, false},
        {"keyframe invisible", [](Probe& p) { p.m_isKeyframeVisible = false; }, false, false},
        {"marked", [](Probe& p) { p.markForDeletion(); }, false, false},
        {"touch disabled", [](Probe& p) { p.m_isTouchEnabled = false; }, true, false},
        {"touch disabled, drag enabled",
         [](Probe& p)
         {
             p.m_isTouchEnabled = false;
             // Being draggable makes the object touchable again although touch itself stays off.
             p.m_isDragEnabled = true;
         },
         true, true},
    };
    for (const Case& c : cases)
    {
        // A new probe for each row, since the changes are not undone.
        Probe p("p");
        c.change(p);
        EXPECT_EQ(p.isRenderable(), c.renderable) << c.what;
        EXPECT_EQ(p.isTouchable(), c.touchable) << c.what;
        renderer().clearCalls();
        p.render();
        // An object that is not renderable makes no renderer call at all, not even a balanced push
        // and pop.
        EXPECT_EQ(renderer().calls().empty(), !c.renderable) << c.what;
    }
}

TEST_F(DisplayObjectTest, LifespanCountsUpdatesAndMarksOnceAtTheLastOne)
{
    // Keeps the lifespan of 0: a hundred updates are counted, and neither the hook nor the mark
    // follows.
    Probe never("never");
    for (int i = 0; i < 100; ++i)
        never.update();
    EXPECT_EQ(never.m_nUpdates, 100u);
    EXPECT_EQ(never.expiredCalls, 0);
    EXPECT_FALSE(never.isMarkedForDeletion());

    Probe one("one");
    // Runs out at the first update. The two later ones raise the count to 3, past the lifespan,
    // without calling the hook or marking again.
    one.m_lifespan = 1;
    one.update();
    EXPECT_EQ(one.expiredCalls, 1);
    EXPECT_FALSE(one.markedAtExpiry); // the hook runs before the mark
    EXPECT_TRUE(one.isMarkedForDeletion());
    one.update();
    one.update();
    EXPECT_EQ(one.m_nUpdates, 3u); // a marked object still counts its updates
    EXPECT_EQ(one.expiredCalls, 1);
    EXPECT_EQ(one.markCalls, 1);

    Probe three("three");
    three.m_lifespan = 3;
    // The hook marks the probe at the third update. The update then finds the mark set and leaves
    // it, so markCalls stays at 1 rather than 2.
    three.markItselfOnExpiry = true;
    three.update();
    three.update();
    // Two of three updates are done, so the object must still be unmarked; this catches a count
    // that is off by one.
    EXPECT_FALSE(three.isMarkedForDeletion());
    three.update();
    EXPECT_EQ(three.expiredCalls, 1);
    EXPECT_EQ(three.markCalls, 1); // marked by its hook, not again by the update
}

TEST_F(DisplayObjectTest, PlacementAgreesWithTheTransformPushedOnTheRenderer)
{
    struct Case
    {
        Vector2f position;
        float degrees;
        Vector2f scale;
        Vector2f point;
    };
    // Covers uneven and mirrored scales and angles beyond a full turn. In the second row (1,0)
    // turned by 90 degrees is (0,1), and adding (10,-5) gives (10,-4). No scale is zero, because
    // the way back divides by it.
    const Case cases[] = {
        {{0, 0}, 0, {1, 1}, {3, 4}},      {{10, -5}, 90, {1, 1}, {1, 0}},   {{1, 2}, 45, {2, 0.5f}, {-3, 7}},
        {{-7, 3}, -120, {-1, 3}, {2, 2}}, {{0, 0}, 720.5f, {1, 1}, {5, 0}},
    };
    for (const Case& c : cases)
    {
        DisplayObject d("d");
        d.m_position = c.position;
        d.m_rotationDegrees = c.degrees;
        d.m_scale = c.scale;
        // The transform is applied on top of the current matrix, so it has to start from identity;
        // otherwise the previous case would still be in it.
        renderer().loadIdentity(Renderer::MM_ModelView);
        d.pushTransform();
        const Matrix4f m = renderer().getModelViewMatrix();
        // The last component of 1 makes the translation take effect; z is 0 because the stage is
        // flat.
        const float v[4] = {c.point.x, c.point.y, 0, 1};
        float drawn[4];
        multiplyVector4Matrix4(m.m, v, drawn);
        const Vector2f mapped = d.localToParent(c.point);
        EXPECT_NEAR(mapped.x, drawn[0], 1e-4f) << c.degrees;
        EXPECT_NEAR(mapped.y, drawn[1], 1e-4f) << c.degrees;
        // Going back must undo the steps in reverse, which shows in the rows that combine uneven
        // scale with rotation.
        const Vector2f back = d.parentToLocal(mapped);
        EXPECT_NEAR(back.x, c.point.x, 1e-4f) << c.degrees;
        EXPECT_NEAR(back.y, c.point.y, 1e-4f) << c.degrees;
    }

    // Positive degrees turn the x axis onto the y axis: clockwise on the y-down stage.
    DisplayObject quarter("quarter");
    quarter.m_rotationDegrees = 90;
    const Vector2f p = quarter.localToParent(Vector2f(1, 0));
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
}

TEST_F(DisplayObjectTest, GlobalTransformsSkipTheRootAndStopAtAMarkedObject)
{
    DisplayObjectContainer::Ptr root = new DisplayObjectContainer("root");
    DisplayObjectContainer::Ptr middle = new DisplayObjectContainer("middle");
    DisplayObject::Ptr leaf = new DisplayObject("leaf");
    // Gives root a large offset and a turn that would be obvious in the results if its own
    // placement were applied.
    root->m_position = Vector2f(100, 100);
    root->m_rotationDegrees = 45;
    middle->m_position = Vector2f(10, 0);
    middle->m_rotationDegrees = 90;
    leaf->m_position = Vector2f(5, 0);
    leaf->m_rotationDegrees = 15;
    root->addChild(middle);
    middle->addChild(leaf);

    const Vector2f global = leaf->localToGlobal(Vector2f(1, 0));
    // Leaf: (5 + cos 15°, sin 15°); middle turns that by 90° and adds (10, 0).
    EXPECT_NEAR(global.x, 10.0f - std::sin(15.0f / 180.0f * 3.1415927f), 1e-5f);
    // The quarter turn of middle sends (x, y) to (-y, x), so the leaf's 5 + cos 15 ends up as y
    // and its sine is taken from x.
    EXPECT_NEAR(global.y, 5.0f + std::cos(15.0f / 180.0f * 3.1415927f), 1e-5f);
    const Vector2f local = leaf->globalToLocal(global);
    EXPECT_NEAR(local.x, 1.0f, 1e-5f);
    EXPECT_NEAR(local.y, 0.0f, 1e-5f);
    EXPECT_EQ(root->localToGlobal(Vector2f(3, 4)), Vector2f(3, 4));
    EXPECT_EQ(root->globalToLocal(Vector2f(3, 4)), Vector2f(3, 4));
    // Adds the leaf's 15 and middle's 90 to the 10 passed in; root's 45 is left out, just as for
    // points.
    EXPECT_FLOAT_EQ(leaf->localToGlobalRotation(10), 115.0f);
    EXPECT_FLOAT_EQ(leaf->globalToLocalRotation(115), 10.0f);

    // Marking also clears the parent link. The leaf then counts as a root, so even its own (5,0)
    // and 15 degrees are skipped.
    leaf->markForDeletion();
    EXPECT_EQ(leaf->getParent(), nullptr);
    EXPECT_EQ(leaf->localToGlobal(Vector2f(1, 0)), Vector2f(1, 0));
    EXPECT_FLOAT_EQ(leaf->localToGlobalRotation(10), 10.0f);
}

TEST_F(DisplayObjectTest, BoundsToParentMapsTheFourCorners)
{
    const float inf = std::numeric_limits<float>::infinity();
    DisplayObject d("d");
    d.m_position = Vector2f(10, 20);
    d.m_rotationDegrees = 90;
    d.m_scale = Vector2f(2, 1);

    struct Case
    {
        Rectanglef in;
        Rectanglef out;
    };
    // In the last row the corner (1,2) scales to (2,2), turns to (-2,2) and lands at (8,22), while
    // (0,0) lands at (10,20); the box is spanned anew around the four results. Infinite edges have
    // to bypass this arithmetic, which could turn them into NaN.
    const Case cases[] = {
        {{inf, inf, -inf, -inf}, {inf, inf, -inf, -inf}}, // empty stays empty
        {{inf, 0, 1, 1}, {inf, 0, 1, 1}},                 // one infinite edge is enough
        {{0, 0, 0, 0}, {10, 20, 10, 20}},                 // a point: the position
        {{0, 0, 1, 2}, {8, 20, 10, 22}},                  // x scaled by 2, then turned onto y
    };
    for (const Case& c : cases)
    {
        const Rectanglef r = d.localBoundsToParent(c.in);
        const float got[4] = {r.minX, r.minY, r.maxX, r.maxY};
        const float want[4] = {c.out.minX, c.out.minY, c.out.maxX, c.out.maxY};
        // Equality is tried first because the difference of two equal infinities is NaN, which
        // fails the tolerance test.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(got[i] == want[i] || std::fabs(got[i] - want[i]) < 1e-5f)
                << got[i] << " vs " << want[i];
    }
}

TEST_F(DisplayObjectTest, DescendantTestHonoursTheDepth)
{
    DisplayObjectContainer::Ptr root = new DisplayObjectContainer("root");
    DisplayObjectContainer::Ptr middle = new DisplayObjectContainer("middle");
    DisplayObject::Ptr leaf = new DisplayObject("leaf");
    root->addChild(middle);
    middle->addChild(leaf);
    struct Case
    {
        const DisplayObjectContainer* ancestor;
        // The number of parent links that may be followed: 1 reaches the parent, 2 the
        // grandparent, 0 nothing, and -1 sets no limit.
        int depth;
        bool expected;
    };
    const Case cases[] = {{middle, 1, true}, {root, 1, false}, {root, 2, true},
                          {root, -1, true},  {root, 0, false}, {nullptr, 5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(leaf->isDescendantOf(c.ancestor, c.depth), c.expected) << c.depth;
    // An object is not its own descendant, whatever the depth.
    EXPECT_FALSE(root->isDescendantOf(root, 5));
}

TEST_F(DisplayObjectTest, ParentLinkIsWeakAndClearable)
{
    DisplayObject::Ptr child = new DisplayObject("child");
    {
        // This scope holds the only strong reference to the parent. When it ends the parent dies,
        // and the child's weak link must read as null instead of dangling.
        DisplayObjectContainer::Ptr parent = new DisplayObjectContainer("parent");
        child->setParent(parent);
        EXPECT_EQ(child->getParent(), parent.get());
        child->clearParent();
        EXPECT_EQ(child->getParent(), nullptr);
        // Set again after the clearing, so the end of the scope has a link to invalidate.
        child->setParent(parent);
    }
    EXPECT_EQ(child->getParent(), nullptr); // the parent died
    child->setParent(nullptr);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(DisplayObjectTest, TouchesReachTheListenersAtTargetWhenThisIsTheTarget)
{
    Lines log;
    TouchRecorder recorder(&log);
    Probe p("p");
    for (const std::string& type :
         {Event::TouchBegin, Event::TouchMove, Event::TouchEnd, Event::TouchCancelled})
        recorder.listen(p, type);

    EventTouch begin = touch(Event::TouchBegin, &p);
    p.onTouchBegin(begin);
    // A null target still reaches the listeners here, and the phase set by hand is kept as 2. The
    // events that name p as their target are raised to phase 1 instead.
    EventTouch move = touch(Event::TouchMove, nullptr);
    move.m_phase = EP_Bubble;
    p.onTouchMove(move);
    EventTouch end = touch(Event::TouchEnd, &p);
    p.onTouchEnd(end);
    EventTouch cancelled = touch(Event::TouchCancelled, &p);
    p.onTouchCancelled(cancelled);
    EXPECT_EQ(log, (Lines{"TouchBegin phase 1 at p", "TouchMove phase 2 at p", "TouchEnd phase 1 at p",
                          "TouchCancelled phase 1 at p"}));
    // The touch end and the cancelled touch ran the hook once each.
    EXPECT_EQ(p.dragEndCalls, 2);               // every touch end while not dragging
    EXPECT_EQ(begin.m_pCurrentTarget, nullptr); // copies are dispatched, the event is untouched
    EXPECT_EQ(begin.m_phase, static_cast<uint32_t>(EP_Capture));

    log.clear();
    // With touch off an end is dropped before both the listeners and the hook, so the count stays
    // at 2. The events can be reused because sending left them unchanged.
    p.m_isTouchEnabled = false;
    p.onTouchBegin(begin);
    p.onTouchEnd(end);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(p.dragEndCalls, 2);
}

TEST_F(DisplayObjectTest, DebugOutlineOvershootsTheBoxCorners)
{
    Probe p("p");
    p.bounds = Rectanglef(0, 0, 10, 20);
    Graphics g("g");
    p.drawDebugBounds(g, 2.0f, 0);
    // Four edges of two points each: right, left, top, bottom. With an overshoot of 2, the right
    // edge at x 10 runs from y -2 to 22 rather than 0 to 20, so the lines cross at the corners.
    const std::vector<Vector2f> expected = {{10, -2}, {10, 22}, {0, -2},  {0, 22},
                                            {-2, 0},  {12, 0},  {-2, 20}, {12, 20}};
    ASSERT_EQ(g.getCommands().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(g.getCommands()[i].point, expected[i]) << i;

    // Commands pile up in a Graphics, so each part of the test draws into a new one to keep its
    // count separate.
    Graphics hidden("hidden");
    p.m_isVisible = false;
    p.drawDebugBounds(hidden, 2.0f, 0);
    EXPECT_TRUE(hidden.getCommands().empty());
    p.drawDebugBounds(hidden, 2.0f, 1); // bit 0: outline invisible objects too
    EXPECT_EQ(hidden.getCommands().size(), 8u);

    renderer().clearCalls();
    Graphics transformed("transformed");
    // Bit 0 does not help in the transformed variant: an object that is not renderable is turned
    // away before the matrix is pushed.
    p.drawDebugBoundsTransformed(transformed, 1.0f, 1); // not renderable: nothing
    EXPECT_TRUE(renderer().calls().empty());
    p.m_isVisible = true;
    p.drawDebugBoundsTransformed(transformed, 1.0f, 0);
    EXPECT_EQ(renderer().calls(),
              (Lines{"pushMatrix MM_ModelView", "translate (0,0) MM_ModelView", "rotate 0 MM_ModelView",
                     "scale (1,1) MM_ModelView", "popMatrix MM_ModelView"}));
    EXPECT_EQ(transformed.getCommands().size(), 8u);
}

// Uses no fixture, so no recording renderer is set up. Outlines are stored as commands in the
// Graphics and need no renderer, so the 8 points of one box still arrive, while rendering and
// drawing must simply return.
TEST(DisplayObjectWithoutRenderer, DrawingAndDebugOutlinesDoNothing)
{
    DisplayObject d("d");
    Graphics g("g");
    d.render();
    d.drawDebugBoundsTransformed(g, 1.0f, 0);
    g.draw();
    EXPECT_EQ(g.getCommands().size(), 8u);
}

} // namespace
