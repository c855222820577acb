/*
 * Checks Sprite in two ways: by comparing the text lines that a recording renderer logs while a
 * sprite draws, and by comparing the numbers from its size, hit-test and bounds queries. A typical
 * test builds a sprite, gives it a texture whose size fields were filled by hand, clears the log,
 * renders and compares the calls in order. The tests share one piece of state, the static
 * Sprite::s_vertexBuffer, which has to be zero before a test's first sprite is built, because that
 * construction creates the quad. One fixture starts with no renderer, to cover a sprite that
 * exists before there is anything to draw with.
 */
#include "engine/display/Sprite.h"
#include "engine/core/Property.h"
#include "engine/display/Graphics.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Weft;
using Lines = std::vector<std::string>;

namespace
{

// Builds a texture by hand, with nothing loaded. Callers often pass the result straight to
// setTexture, where the returned pointer dies at the end of the statement, so such tests also rely
// on the sprite keeping its own reference.
Texture::Ptr makeTexture(const std::string& name, uint32_t width, uint32_t height)
{
    Texture::Ptr texture = new Texture(name);
    // Image and texture sizes get the same numbers, so an expected line such as "scale (64,32)"
    // holds whichever pair the sprite reads.
    texture->m_imageWidth = width;
    texture->m_imageHeight = height;
    texture->m_width = width;
    texture->m_height = height;
    return texture;
}

// Counts the virtual texture setter.
class CountingSprite : public Sprite
{
public:
    explicit CountingSprite(const std::string& name) : Sprite(name) {}
    // Counts first, then forwards to the base, so the texture is still stored and getTexture can
    // be checked next to the count.
    void setTexture(Texture* texture) override
    {
        ++setTextureCalls;
        Sprite::setTexture(texture);
    }
    // Tests set this back to zero just before the call they measure, as their own set-up calls
    // count too.
    int setTextureCalls = 0;
};

class SpriteTest : public WeftTest::RendererTest
{
protected:
    // The base runs first because it provides the renderer. With the handle back at zero, the next
    // Sprite built creates its quad in this test's renderer instead of reusing a number issued by
    // an earlier one.
    void SetUp() override
    {
        RendererTest::SetUp();
        // Every test starts as the first sprite of the process would.
        Sprite::s_vertexBuffer = 0;
    }

    // Draws the object and returns the matching part of the log in call order. Blend and colour
    // calls such as setBlendEnabled and multiplyColor are not in the list, so expected sequences
    // cover programs, matrices and geometry.
    Lines rendered(DisplayObject& object)
    {
        renderer().clearCalls();
        object.render();
        return renderer().callsNamed(
            {"useBuiltInShaderProgram", "useShaderProgram", "pushMatrix", "popMatrix", "translate", "rotate",
             "scale", "bindTexture", "bindVertexBuffer", "drawArrays", "createVertexBuffer", "begin", "end"});
    }
};

// The image gets its own matrix nested in the sprite's: the sprite moves to (10,20), then the
// pivot (3,4) is added inside its rotation and scale, so the image is placed at (13,24) here. The
// image size is applied last, as a scale of the shared quad.
TEST_F(SpriteTest, TexturedSpriteDrawsTheSharedQuadAtImageSizeOnItsPivotInsideItsTransform)
{
    Sprite sprite("s");
    // Read before any draw: the constructor alone must have made the quad. The handle is also
    // spliced into the expected bind line below, so a zero stops the test here.
    const uint32_t quad = Sprite::s_vertexBuffer;
    ASSERT_NE(quad, 0u);
    sprite.m_position = Vector2f(10, 20);
    sprite.m_pivot = Vector2f(3, 4);
    sprite.setTexture(makeTexture("tex", 64, 32));

    // Clearing after construction keeps the quad's creation out of the list. The whole log is
    // compared, so an extra or reordered call fails too.
    renderer().clearCalls();
    sprite.render();
    EXPECT_EQ(renderer().calls(),
              (Lines{"useBuiltInShaderProgram 0", "pushMatrix MM_ModelView", "translate (10,20) MM_ModelView",
                     "rotate 0 MM_ModelView", "scale (1,1) MM_ModelView", "setBlendEnabled true", "pushColor",
                     "setAddColor false", "multiplyColor 0xffffffff",
                     // the image
                     "pushMatrix MM_ModelView", "translate (3,4) MM_ModelView", "scale (64,32) MM_ModelView",
                     "bindTexture tex 0", "getTexturedVertexStructure",
                     "bindVertexBuffer " + std::to_string(quad) + " structure0", "drawArrays 5 4 0",
                     "popMatrix MM_ModelView",
                     // the sprite's own end
                     "popMatrix MM_ModelView", "popColor", "endRender"}));
}

// The parent has no texture, so the one bind and draw pair in the log must come from the child.
TEST_F(SpriteTest, ChildrenDrawAfterTheImageAndWithoutTextureNothingIsDrawnForTheImage)
{
    Sprite parent("parent");
    Sprite::Ptr child = new Sprite("child");
    child->setTexture(makeTexture("childTex", 2, 2));
    parent.addChild(child);

    const Lines calls = rendered(parent);
    const Lines draws = {"bindTexture childTex 0", "drawArrays 5 4 0"};
    // Keeps every bind, whatever the texture. If the parent bound a null texture for its missing
    // image, "bindTexture null 0" would show up here as an extra line and fail the comparison.
    Lines seen;
    for (const std::string& call : calls)
        if (call.rfind("bindTexture", 0) == 0 || call.rfind("drawArrays", 0) == 0)
            seen.push_back(call);
    EXPECT_EQ(seen, draws);
}

// The sprite's program has to be selected twice: once before the transform and again between the
// vector fill and the image. Both ways of choosing a program are run, since each logs a different
// line.
TEST_F(SpriteTest, VectorDrawingComesFirstAndTheImageGetsItsProgramBack)
{
    ShaderProgram::Ptr program = new ShaderProgram("own");
    const struct
    {
        // A null program means the built-in one; reselect is the line the log shows when that
        // choice is selected.
        ShaderProgram* program;
        std::string reselect;
    } cases[] = {{nullptr, "useBuiltInShaderProgram 0"}, {program.get(), "useShaderProgram own"}};
    for (const auto& c : cases)
    {
        Sprite sprite("s");
        sprite.m_pShaderProgram = c.program;
        sprite.setTexture(makeTexture("tex", 4, 4));
        // This fill yields the three lines in the middle of the expected list: the null texture
        // bind, begin and end.
        sprite.getGraphics()->beginFill(Color(0xFF0000FFu));
        sprite.getGraphics()->drawRect(0, 0, 1, 1);
        const Lines calls = rendered(sprite);
        // own program, transform, immediate-mode fill, program again, then the image
        const Lines expected = {c.reselect,
                                "pushMatrix MM_ModelView",
                                "translate (0,0) MM_ModelView",
                                "rotate 0 MM_ModelView",
                                "scale (1,1) MM_ModelView",
                                "bindTexture null 0",
                                "begin 5",
                                "end",
                                c.reselect,
                                "pushMatrix MM_ModelView",
                                "translate (0,0) MM_ModelView",
                                "scale (4,4) MM_ModelView",
                                "bindTexture tex 0",
                                "bindVertexBuffer " + std::to_string(Sprite::s_vertexBuffer) + " structure0",
                                "drawArrays 5 4 0",
                                "popMatrix MM_ModelView",
                                "popMatrix MM_ModelView"};
        EXPECT_EQ(calls, expected) << (c.program ? "own program" : "built-in program");
    }
}

// The log is cleared before the sprites are built, as construction is what is measured. The first
// finds a zero handle and creates the buffer; the second finds it set and creates nothing.
TEST_F(SpriteTest, SpritesShareOneQuadMadeByTheFirstConstruction)
{
    renderer().clearCalls();
    Sprite a("a");
    Sprite b("b");
    EXPECT_EQ(renderer().callsNamed({"createVertexBuffer"}), (Lines{"createVertexBuffer 8"}));
    EXPECT_NE(Sprite::s_vertexBuffer, 0u);
}

// Sets up the registry but no renderer, so the test decides when one appears.
class SpriteWithoutRendererTest : public WeftTest::RegistryTest
{
};

TEST_F(SpriteWithoutRendererTest, SpriteMadeBeforeTheRendererGetsItsQuadAtTheFirstDraw)
{
    // This fixture does not reset the handle, so the test does. Left non-zero by an earlier
    // sprite, it would make the sprite skip creating its quad.
    Sprite::s_vertexBuffer = 0;
    ASSERT_EQ(Renderer::getInstance(), nullptr);
    {
        Sprite sprite("early");
        sprite.setTexture(makeTexture("tex", 8, 8));
        sprite.render(); // no renderer: nothing happens
        EXPECT_EQ(Sprite::s_vertexBuffer, 0u);

        // Nothing hands this object to the sprite: constructing it is enough to make it the
        // current renderer. It is ended through releaseInstance, not by delete.
        auto* recording = new WeftTest::RecordingRenderer();
        sprite.render();
        // Creation has to come before the bind, and the bind has to use the new handle. The result
        // is a separate list, taken while the renderer still exists.
        const Lines created = recording->callsNamed({"createVertexBuffer", "bindVertexBuffer"});
        ASSERT_EQ(created.size(), 2u);
        EXPECT_EQ(created[0], "createVertexBuffer 8");
        EXPECT_EQ(created[1], "bindVertexBuffer " + std::to_string(Sprite::s_vertexBuffer) + " structure0");
        EXPECT_NE(Sprite::s_vertexBuffer, 0u);
        // Released inside the block, so the sprite's destructor also runs with no renderer
        // present.
        Renderer::releaseInstance();
    }
}

// The window holds left, top, right and bottom as fractions of the image. For 64 by 32 and {0.25,
// 0.5, 0.75, 1}, the window is half the width and half the height, (32,16); a scale of (1,2) then
// gives (32,32). The window size itself ignores the scale.
TEST_F(SpriteTest, TextureWindowSizeAndScaledSize)
{
    const struct
    {
        uint32_t width, height;
        Rectanglef window;
        Vector2f scale;
        Vector2f windowSize;
        Vector2f scaledSize;
    } cases[] = {
        {64, 32, {0, 0, 1, 1}, {1, 1}, {64, 32}, {64, 32}},
        {64, 32, {0, 0, 1, 1}, {2, 0.5f}, {64, 32}, {128, 16}},
        {64, 32, {0, 0, 0.5f, 1}, {1, 1}, {32, 32}, {32, 32}},
        {64, 32, {0.25f, 0.5f, 0.75f, 1}, {1, 2}, {32, 16}, {32, 32}},
        {0, 0, {0, 0, 1, 1}, {1, 1}, {0, 0}, {0, 0}}, // an image that did not load
    };
    for (const auto& c : cases)
    {
        Sprite sprite("s");
        sprite.setTexture(makeTexture("tex", c.width, c.height));
        sprite.m_textureWindow = c.window;
        sprite.m_scale = c.scale;
        EXPECT_EQ(sprite.getTextureWindowSize(), c.windowSize) << c.width << " window " << c.window;
        EXPECT_EQ(sprite.getScaledSize(), c.scaledSize) << c.width << " window " << c.window;
    }
    // With no texture both sizes are zero, and the scale of 3 changes nothing.
    Sprite bare("bare");
    bare.m_scale = Vector2f(3, 3);
    EXPECT_EQ(bare.getTextureWindowSize(), Vector2f(0, 0));
    EXPECT_EQ(bare.getScaledSize(), Vector2f(0, 0));
}

// The rectangle is centred on the pivot. A 20 by 10 image at pivot (100,0) reaches 10 to each side
// and 5 up and down, so x runs from 90 to 110 and y from -5 to 5.
TEST_F(SpriteTest, HitTestCoversTheWindowRectangleAroundThePivotEdgesIncluded)
{
    Sprite sprite("s");
    sprite.setTexture(makeTexture("tex", 20, 10));
    sprite.m_pivot = Vector2f(100, 0);
    const struct
    {
        Rectanglef window;
        Vector2f point;
        bool hit;
    } cases[] = {
        {{0, 0, 1, 1}, {90, -5}, true},      // corner
        {{0, 0, 1, 1}, {110, 5}, true},      // opposite corner
        {{0, 0, 1, 1}, {110.01f, 0}, false}, // just outside
        {{0, 0, 1, 1}, {0, 0}, false},       // the origin is not the pivot
        {{0, 0, 0.5f, 1}, {95, 0}, true},    // half the width: 95 to 105
        {{0, 0, 0.5f, 1}, {106, 0}, false},
    };
    for (const auto& c : cases)
    {
        // Only the window changes between cases. Halving its width shrinks the area evenly around
        // the pivot, so 95 is still inside and 106 no longer is.
        sprite.m_textureWindow = c.window;
        EXPECT_EQ(sprite.hitTest(c.point, 0), c.hit) << c.point << " window " << c.window;
    }
}

// Three separate areas are laid out: the image from -5 to 5 around the origin, the child from 49
// to 51 in x, and the line's box from (0,100) to (10,110). Each point can hit just one of them,
// and (30,30) hits none.
TEST_F(SpriteTest, HitTestFlagsAndTheFallbacksToChildrenAndGraphics)
{
    Sprite sprite("s");
    sprite.setTexture(makeTexture("tex", 10, 10));
    Sprite::Ptr child = new Sprite("child");
    child->m_position = Vector2f(50, 0);
    child->setTexture(makeTexture("childTex", 2, 2));
    sprite.addChild(child);
    sprite.getGraphics()->moveTo(0, 100);
    sprite.getGraphics()->lineTo(10, 110);

    EXPECT_TRUE(sprite.hitTest(Vector2f(0, 0), DisplayObject::HT_TouchSearch));
    EXPECT_TRUE(sprite.hitTest(Vector2f(50.5f, 0), DisplayObject::HT_TouchSearch)); // the child
    EXPECT_TRUE(sprite.hitTest(Vector2f(5, 105), DisplayObject::HT_TouchSearch));   // the drawing's box
    EXPECT_FALSE(sprite.hitTest(Vector2f(30, 30), DisplayObject::HT_TouchSearch));

    // Touchability and visibility count only when the caller asks for them; with flags 0 the same
    // point still hits. Touch is switched back on before visibility goes off, so each refusal has
    // a single cause.
    sprite.m_isTouchEnabled = false;
    EXPECT_FALSE(sprite.hitTest(Vector2f(0, 0), DisplayObject::HT_TouchableOnly));
    EXPECT_TRUE(sprite.hitTest(Vector2f(0, 0), 0));
    sprite.m_isTouchEnabled = true;
    sprite.m_isVisible = false;
    EXPECT_FALSE(sprite.hitTest(Vector2f(0, 0), DisplayObject::HT_VisibleOnly));
    EXPECT_TRUE(sprite.hitTest(Vector2f(0, 0), 0));
}

TEST_F(SpriteTest, BoundsJoinChildrenDrawingAndImage)
{
    const float inf = std::numeric_limits<float>::infinity();
    Sprite sprite("s");
    // An empty sprite reports an inverted infinite box. Joining by minimum and maximum then leaves
    // the other box as it is, so empty objects do not drag the bounds towards the origin.
    EXPECT_EQ(sprite.getBounds(), Rectanglef(inf, inf, -inf, -inf));

    sprite.setTexture(makeTexture("tex", 20, 10));
    sprite.m_pivot = Vector2f(10, 5);
    EXPECT_EQ(sprite.getBounds(), Rectanglef(0, 0, 20, 10));
    // Half the width around pivot x 10 is 5 to 15; the height stays 0 to 10.
    sprite.m_textureWindow = Rectanglef(0, 0, 0.5f, 1);
    EXPECT_EQ(sprite.getBounds(), Rectanglef(5, 0, 15, 10));

    // The line's box is (-3,2) to (4,12). Joined with the image's (5,0) to (15,10), the smallest
    // left and top and the largest right and bottom give (-3,0,15,12).
    sprite.getGraphics()->moveTo(-3, 2);
    sprite.getGraphics()->lineTo(4, 12);
    EXPECT_EQ(sprite.getBounds(), Rectanglef(-3, 0, 15, 12));

    // The child's box is moved into the parent's space before joining: 2 by 2 at (100,0) becomes
    // (99,-1) to (101,1), which extends the top and the right edge.
    Sprite::Ptr child = new Sprite("child");
    child->m_position = Vector2f(100, 0);
    child->setTexture(makeTexture("childTex", 2, 2));
    sprite.addChild(child);
    EXPECT_EQ(sprite.getBounds(), Rectanglef(-3, -1, 101, 12));
}

TEST_F(SpriteTest, SetTextureByNameGoesThroughTheVirtualSetter)
{
    Texture::Ptr texture = makeTexture("face.png", 4, 4);
    // Makes the recording renderer answer a load of this name with the texture, so the pointer can
    // be compared afterwards.
    renderer().setTexture("face.png", texture);
    CountingSprite sprite("s");

    renderer().clearCalls();
    sprite.setTextureByName("face.png", true);
    EXPECT_EQ(sprite.getTexture(), texture.get());
    EXPECT_EQ(renderer().callsNamed({"loadTexture"}), (Lines{"loadTexture face.png 0x00000000 true"}));

    for (const char* cleared : {static_cast<const char*>(nullptr), ""})
    {
        // A texture is set first so that clearing has something to remove, and the counter is
        // zeroed after it. The one call left to count is made by setTextureByName itself, which
        // shows that a subclass overriding the setter also hears about clearing.
        sprite.setTexture(texture);
        sprite.setTextureCalls = 0;
        sprite.setTextureByName(cleared, false);
        EXPECT_EQ(sprite.getTexture(), nullptr);
        EXPECT_EQ(sprite.setTextureCalls, 1);
    }
}

TEST_F(SpriteTest, ReflectedMembersAndTheirTextForms)
{
    const ClassInfo* info = Sprite::getClassInfoStatic();
    EXPECT_EQ(info->getParent(), DisplayObjectContainer::getClassInfoStatic());
    const auto& own = info->getOwnProperties();
    // An assert, since the loop below indexes the three expected strings by this size. The
    // comparison also fixes the order of the properties.
    ASSERT_EQ(own.size(), 3u);
    const Lines expected = {"m_pivot Vector2D", "m_pTexture SmartPtr<Texture>", "m_textureWindow Rect"};
    for (size_t i = 0; i < own.size(); ++i)
        EXPECT_EQ(own[i]->getMemberName() + " " + own[i]->getTypeName(), expected[i]);

    // Has to stay alive until the end: the property text names this texture, and the lookup must
    // return this very object.
    Texture::Ptr texture = makeTexture("registered", 4, 4);
    Object* created = registry().createObject("Sprite", "made", nullptr, false);
    // The cast gives null if the registry made some other type, and the next assert stops before
    // it is used.
    Sprite::Ptr sprite = dynamic_cast<Sprite*>(created);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->m_textureWindow, Rectanglef(0, 0, 1, 1));
    ASSERT_NE(sprite->getGraphics(), nullptr);
    info->findProperty("m_pTexture")->setValueFromString(sprite, "Texture'registered'");
    info->findProperty("m_pivot")->setValueFromString(sprite, "(1,2)");
    EXPECT_EQ(sprite->getTexture(), texture.get());
    EXPECT_EQ(sprite->m_pivot, Vector2f(1, 2));
}

} // namespace
