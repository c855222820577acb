/*
 * Checks what a full-screen background sends to the renderer: the order of calls, the matrices in
 * force at the draw and the effect of an optional tracked layer. A recording renderer logs calls
 * as text and also keeps both matrices, so a test compares either the log or points mapped through
 * the matrices. The fixture gives the background and its parent odd transforms that must not show
 * in the result. Its render() helper clears the log before drawing, so the log then holds a single
 * frame.
 */
#include "engine/core/Property.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Graphics.h"
#include "engine/display/SpriteBackground.h"
#include "engine/display/Stage.h"
#include "engine/render/Texture.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Weft;
using Lines = std::vector<std::string>;

namespace
{

// Keeps the model-view and texture matrices of the last draw.
class MatrixCapturingRenderer : public WeftTest::RecordingRenderer
{
public:
    // The matrices must be read inside the draw, since the background pops both right after it.
    // The base call comes first, so "drawArrays" is logged ahead of the two reads, which are
    // logged too and turn up in the expected sequence.
    void drawArrays(uint32_t primitiveMode, uint32_t count, uint32_t first) override
    {
        RecordingRenderer::drawArrays(primitiveMode, count, first);
        modelView = getModelViewMatrix();
        texture = getTextureMatrix();
        ++draws;
    }
    // The quad's vertices and texture coordinates are both (x, y) in [-1, 1].
    Vector2f screen(const Vector2f& v) const
    {
        // Column-major layout: 0 and 1 hold the x axis, 4 and 5 the y axis, 12 and 13 the
        // translation.
        return Vector2f(modelView[0] * v.x + modelView[4] * v.y + modelView[12],
                        modelView[1] * v.x + modelView[5] * v.y + modelView[13]);
    }
    Vector2f texCoord(const Vector2f& v) const
    {
        return Vector2f(texture[0] * v.x + texture[4] * v.y + texture[12],
                        texture[1] * v.x + texture[5] * v.y + texture[13]);
    }
    // The stage x (from the view's centre) at which the texture coordinate u shows.
    float screenXOfTexCoord(float u) const
    {
        // Solves u = texture[0] * v + texture[12] for the vertex x. The y terms are left out, so
        // this holds only without rotation, and texture[0] must not be zero. With texture[0] = 4/3
        // and no translation, u = 1 gives v = 0.75, and 0.75 * 682.667 = 512.
        const float v = (u - texture[12]) / texture[0];
        return modelView[0] * v + modelView[12];
    }

    Matrix4f modelView;
    Matrix4f texture;
    // Counts from SetUp on; render() clears the log but not this, so a test that expects 1 must
    // render once.
    int draws = 0;
};

// A 1024 by 768 stage, the background "background" with texture "sky" inside a transformed
// parent, and the game layer "game" it may track.
class SpriteBackgroundTest : public WeftTest::RegistryTest
{
protected:
    void SetUp() override
    {
        WeftTest::RegistryTest::SetUp();
        // Must exist before the background gets its texture, because setTexture makes renderer
        // calls. This pointer does not own the renderer: TearDown lets it go through
        // releaseInstance, after the scene objects have been dropped.
        m_pRenderer = new MatrixCapturingRenderer();
        stage = new Stage(Vector2f(1024, 768), "stage", 30);
        sky = new Texture("sky");
        game = new DisplayObjectContainer("game");
        parent = new DisplayObjectContainer("parent");
        parent->m_position = Vector2f(300, -40);
        parent->m_rotationDegrees = 30;
        parent->m_scale = Vector2f(3, 2);
        background = new SpriteBackground("background");
        background->m_position = Vector2f(11, 12);
        background->m_rotationDegrees = 45;
        background->m_scale = Vector2f(5, 5);
        background->m_color = Color(0x80FF0000u);
        parent->addChild(background);
        background->setTexture(sky);
    }
    void TearDown() override
    {
        background = nullptr;
        parent = nullptr;
        game = nullptr;
        sky = nullptr;
        stage = nullptr;
        m_pRenderer = nullptr;
        Renderer::releaseInstance();
        WeftTest::RegistryTest::TearDown();
    }

    MatrixCapturingRenderer& renderer() { return *m_pRenderer; }
    void render()
    {
        renderer().clearCalls();
        background->render();
    }

    Stage::Ptr stage;
    Texture::Ptr sky;
    DisplayObjectContainer::Ptr game;
    DisplayObjectContainer::Ptr parent;
    SpriteBackground::Ptr background;

private:
    MatrixCapturingRenderer* m_pRenderer = nullptr;
};

TEST_F(SpriteBackgroundTest, ClassAndReflectedMembers)
{
    EXPECT_STREQ(background->getClassName(), "SpriteBackground");
    EXPECT_EQ(background->getClassInfo()->getParent(), Sprite::getClassInfoStatic());
    struct Row
    {
        const char* member;
        const char* type;
        const char* value;
    };
    const Row rows[] = {
        {"m_pTrackingObject", "DisplayObject::WeakPtr", "null"},
        {"m_textureOffset", "Vector2D", "(0,0)"},
        {"m_textureScale", "Vector2D", "(1,1)"},
    };
    const auto& own = background->getClassInfo()->getOwnProperties();
    ASSERT_EQ(own.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        EXPECT_EQ(own[i]->getMemberName(), rows[i].member);
        EXPECT_EQ(own[i]->getTypeName(), rows[i].type);
        EXPECT_EQ(own[i]->getValueAsString(background.get()), rows[i].value) << rows[i].member;
        EXPECT_EQ(own[i]->getDefaultAsString(), "");
    }
    // The tracking link reads the reference text form.
    own[0]->setValueFromString(background.get(), "DisplayObjectContainer'game'");
    EXPECT_EQ(background->m_pTrackingObject.get(), game.get());

    Object* created = registry().createObject("SpriteBackground", "made", nullptr, false);
    SpriteBackground::Ptr made = dynamic_cast<SpriteBackground*>(created);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->m_textureScale, Vector2f(1, 1));
}

TEST_F(SpriteBackgroundTest, RenderSequenceIgnoresEveryTransformAndColour)
{
    render(); // makes the shared quad on the first draw in the process
    ASSERT_NE(SpriteBackground::s_vertexBuffer, 0u);
    render();
    // Built after the first draw, because it reads the buffer name which that draw creates. With a
    // half width of 512 and a half height of 384, the quad scales by 512 * 4/3 = 682.667 and 384,
    // the texture by 4/3 and 384 / 512 = 0.75. The background's colour is multiplied in, then
    // replaced by white for the draw.
    const Lines expected = {
        // The display object's begin of rendering, with only a push for the transform.
        "useBuiltInShaderProgram 0",
        "pushMatrix MM_ModelView",
        "setBlendEnabled true",
        "pushColor",
        "setAddColor false",
        "multiplyColor 0x80ff0000",
        // The draw.
        "pushMatrix MM_ModelView",
        "loadIdentity MM_ModelView",
        "scale (682.667,384) MM_ModelView",
        "bindTexture sky 0",
        "pushMatrix MM_Texture",
        "loadIdentity MM_Texture",
        "translate (-0,-0) MM_Texture",
        "scale (1.33333,0.75) MM_Texture",
        "setColor 0xffffffff",
        "getTexturedVertexStructure",
        "bindVertexBuffer " + std::to_string(SpriteBackground::s_vertexBuffer) + " structure0",
        "drawArrays 5 4 0",
        "getModelViewMatrix", // the capturing renderer's own reads
        "getTextureMatrix",
        "popMatrix MM_Texture",
        "popMatrix MM_ModelView",
        // The end of rendering.
        "popMatrix MM_ModelView",
        "popColor",
        "endRender",
    };
    EXPECT_EQ(renderer().calls(), expected);
    // A depth of 1 is the base level, so the two model-view pushes and the one texture push were
    // all undone.
    EXPECT_EQ(renderer().getMatrixDepth(Renderer::MM_ModelView), 1u);
    EXPECT_EQ(renderer().getMatrixDepth(Renderer::MM_Texture), 1u);
    EXPECT_TRUE(renderer().getColorStack().empty());
}

TEST_F(SpriteBackgroundTest, QuadCoversTheStageHeightAndFourThirdsOfItsWidth)
{
    // Whatever the transforms of the background and its parent.
    renderer().translate(Vector2f(99, 99), Renderer::MM_ModelView);
    render();
    ASSERT_EQ(renderer().draws, 1);
    const Vector2f low = renderer().screen(Vector2f(-1, -1));
    const Vector2f high = renderer().screen(Vector2f(1, 1));
    EXPECT_FLOAT_EQ(low.x, -682.6666f);
    EXPECT_FLOAT_EQ(low.y, -384.0f);
    EXPECT_FLOAT_EQ(high.x, 682.6666f);
    EXPECT_FLOAT_EQ(high.y, 384.0f);
    // The width factor is the float one step below the one nearest 4/3.
    uint32_t bits = 0;
    // Compares exact bits, since EXPECT_FLOAT_EQ accepts neighbours a few steps away. The float
    // nearest 4/3 is 0x3FAAAAAB. memcpy reads the bits without breaking the aliasing rules.
    std::memcpy(&bits, &SpriteBackground::s_widthFactor, sizeof(bits));
    EXPECT_EQ(bits, 0x3FAAAAAAu);
}

// The quad's corner maps 682.667 units to 1.33333 and 384 units to 0.75. Both are 1/512 per unit,
// so neither axis is stretched against the other.
TEST_F(SpriteBackgroundTest, UntrackedTextureCoordinatesKeepTexelsSquare)
{
    render();
    // (2k / w) x across the screen on both axes: 1 at the visible edge x = 512.
    EXPECT_FLOAT_EQ(renderer().texCoord(Vector2f(1, 1)).x, 1.3333333f);
    EXPECT_FLOAT_EQ(renderer().texCoord(Vector2f(1, 1)).y, 0.75f);
    EXPECT_FLOAT_EQ(renderer().screenXOfTexCoord(1.0f), 512.0f);
    EXPECT_FLOAT_EQ(renderer().screenXOfTexCoord(-1.0f), -512.0f);
}

// The texture's x scale is 0.19 * 4/3 = 0.25333. Moving the layer by 100 translates the texture by
// -0.19 * 100 / 512 = -0.0371, and 0.0371 / 0.25333 * 682.667 = 100 units on the stage. Doubling
// the layer's scale halves the texture scale, so one repeat widens from about 2695 to 5389 units.
TEST_F(SpriteBackgroundTest, TrackedLayerScrollsAndZoomsTheBackdrop)
{
    background->setTrackingObject(game);
    background->m_textureScale = Vector2f(0.19f, 0.19f);
    render();
    const float before = renderer().screenXOfTexCoord(0.0f);
    const float repeatBefore = renderer().screenXOfTexCoord(1.0f) - before;

    game->m_position = Vector2f(100, 0);
    render();
    EXPECT_NEAR(renderer().screenXOfTexCoord(0.0f) - before, 100.0f, 1e-3);

    game->m_scale = Vector2f(2, 2);
    game->m_position = Vector2f(0, 0);
    render();
    EXPECT_NEAR(renderer().screenXOfTexCoord(1.0f) - renderer().screenXOfTexCoord(0.0f), 2 * repeatBefore,
                1e-3);
    // One repeat spans w / (2 * scale.x) units of the tracked space.
    EXPECT_NEAR(repeatBefore, 1024.0f / (2 * 0.19f), 1e-2);
}

TEST_F(SpriteBackgroundTest, TextureMatrixFollowsOffsetAndScaleComponents)
{
    struct Case
    {
        Vector2f offset;
        Vector2f textureScale;
        Vector2f position;
        Vector2f scale;
        Lines expected;
    };
    // tx = offset.x + ts.x * ((1 / hw) * (p.x / s.x)), likewise ty with ts.y, both over hw = 512;
    // then scale by (k * 4/3, (hh / hw) * k) with k = ts.x / s.x.
    const Case cases[] = {
        {{0, 0},
         {1, 1},
         {256, 128},
         {1, 1},
         {"translate (-0.5,-0.25) MM_Texture", "scale (1.33333,0.75) MM_Texture"}},
        {{0.5f, 0.25f},
         {2, 4},
         {256, 128},
         {2, 2},
         {"translate (-1,-0.75) MM_Texture", "scale (1.33333,0.75) MM_Texture"}},
        {{0, 0},
         {1, 1},
         {0, 0},
         {0.5f, 4},
         {"translate (-0,-0) MM_Texture", "scale (2.66667,1.5) MM_Texture"}},
    };
    // In the second case tx = 0.5 + 2 * (256 / 2) / 512 = 1 and ty = 0.25 + 4 * (128 / 2) / 512 =
    // 0.75, both sent negated. There k = 2 / 2 = 1, and the y factor 4 has no part in the scale.
    // In the third k = 1 / 0.5 = 2, and the layer's y scale is left out likewise.
    background->setTrackingObject(game);
    for (const Case& c : cases)
    {
        background->m_textureOffset = c.offset;
        background->m_textureScale = c.textureScale;
        game->m_position = c.position;
        game->m_scale = c.scale;
        render();
        const Lines got = renderer().callsNamed({"translate", "scale"});
        ASSERT_EQ(got.size(), 3u);
        // The first entry is the quad's model-view scale, so the comparison starts after it.
        EXPECT_EQ(Lines(got.begin() + 1, got.end()), c.expected);
    }
}

// A live layer at (256, 128) would give (-0.5, -0.25). The background's link is weak, so dropping
// the last owner empties it and the draw falls back to no offset.
TEST_F(SpriteBackgroundTest, ADeadTrackedObjectDrawsAsUntracked)
{
    game->m_position = Vector2f(256, 128);
    background->setTrackingObject(game);
    game = nullptr;
    EXPECT_FALSE(background->m_pTrackingObject);
    render();
    EXPECT_EQ(renderer().callsNamed({"translate"}), Lines{"translate (-0,-0) MM_Texture"});
    background->setTrackingObject(nullptr);
    EXPECT_FALSE(background->m_pTrackingObject);
}

TEST_F(SpriteBackgroundTest, SettingATextureSwitchesItToRepeat)
{
    Texture::Ptr tiles = new Texture("tiles");
    tiles->m_textureName = 7;
    renderer().clearCalls();
    background->setTexture(tiles);
    EXPECT_EQ(background->getTexture(), tiles.get());
    // The wrap change binds the texture's GL name, then rebinds what the renderer has recorded.
    const Lines binds = renderer().callsNamed({"bindTextureName"});
    ASSERT_FALSE(binds.empty());
    EXPECT_EQ(binds.front(), "bindTextureName 7 0");

    // By name through the same override.
    renderer().setTexture("rocks", tiles);
    renderer().clearCalls();
    background->setTextureByName("rocks", true);
    EXPECT_EQ(renderer().callsNamed({"bindTextureName"}).front(), "bindTextureName 7 0");

    // Null clears the image and changes no texture.
    renderer().clearCalls();
    background->setTexture(nullptr);
    EXPECT_EQ(background->getTexture(), nullptr);
    EXPECT_TRUE(renderer().callsNamed({"bindTextureName"}).empty());
    tiles->m_textureName = 0; // no GL texture to delete
}

// A missing texture does not skip the draw: null is bound explicitly and the quad is still sent.
TEST_F(SpriteBackgroundTest, WithoutTextureTheQuadIsDrawnWithNoTextureBound)
{
    background->setTexture(nullptr);
    render();
    EXPECT_EQ(renderer().callsNamed({"bindTexture"}), Lines{"bindTexture null 0"});
    EXPECT_EQ(renderer().draws, 1);
}

// The child has a texture and the graphics a filled rectangle, so rendering either would show up
// as another draw or as begin and end calls. The single shader call is the background's own.
TEST_F(SpriteBackgroundTest, NeitherChildrenNorTheVectorDrawingAreDrawn)
{
    Sprite::Ptr child = new Sprite("child");
    child->setTexture(sky);
    background->addChild(child);
    background->getGraphics()->beginFill(Color(0xFF00FF00u));
    background->getGraphics()->drawRect(0, 0, 10, 10);
    render();
    EXPECT_EQ(renderer().draws, 1);
    EXPECT_EQ(renderer().callsNamed({"begin", "end", "useBuiltInShaderProgram"}),
              Lines{"useBuiltInShaderProgram 0"});
}

} // namespace
