/*
 * Checks a renderer from three sides: its public fields that mirror GL's state, what glGet and
 * similar queries report, and the pixels read back after drawing. A test body starts on the
 * renderer the fixture has just made over GL's defaults, so no test depends on another's state.
 * Drawing tests write PNG files to a temporary resource folder, load them as textures, hang quads
 * or sprites under a root container and hand it to renderDisplayList. The tests of joined draws
 * also count m_nDrawCalls, and several draw the scene a second time without joining and compare
 * the two pictures. A test added here must also be named in the registration list at the end.
 */
#pragma once
// The behaviour both GL back ends share, as one typed test suite: each back end's executable
// includes this file once and instantiates the suite for its API version.
#include "engine/core/AssetManager.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/common/GLRendererFixture.h"
#include "support/TempResourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace WeftRenderTest
{

// Typed suites take types as parameters, not numbers, so the API version is wrapped in a type of
// its own.
template <int Version> struct EsApi
{
    // Read at compile time as the fixture's template argument, and in tests through TypeParam. The
    // member has no definition outside the class, so use it as a plain value; binding it to a
    // reference, as EXPECT_EQ does, would need one.
    static const int kVersion = Version;
};

// The base class depends on the template parameter, so its members are not found by unqualified
// name in the templates here. The test bodies therefore reach the renderer and the helpers through
// this->.
template <class Api> class SharedRenderer : public GLRendererTest<Api::kVersion>
{
protected:
    using GLRendererTest<Api::kVersion>::integer;

    // Writes a 4 by 4 image whose four colours fill 2 by 2 texels each, then loads it by name with
    // a zero colour key and without having the asset manager retain it, so the caller's Ptr must
    // keep it. Give each image its own name: loadTexture returns a texture already loaded under a
    // name instead of reading the file again.
    Weft::Texture::Ptr loadQuadrants(const WeftTest::TempResourceDir& dir, const std::string& name,
                                     const Rgba (&colours)[4])
    {
        // The file has to exist before the load in the next statement: a missing file gives an
        // empty texture, not a null one that a test would notice at once.
        writeImage(dir, name, 4, 4, quadrantImage(4, 4, colours));
        return this->renderer().loadTexture(name, Weft::Color(0u), false);
    }
};

TYPED_TEST_SUITE_P(SharedRenderer);

// One drawing serves all the probes, so a failure names the part of the scene that differs. The
// tolerance of 1 leaves room for rounding in the blend: red of the coloured quad is 128 + 32 × 127
// / 255 = 143.9, expected as 144.
TYPED_TEST_P(SharedRenderer, DrawsTheReferenceScene)
{
    WeftTest::TempResourceDir dir;
    drawReferenceScene(this->renderer(), dir);
    // Probe points are stage points with y down, while pixels are counted from the bottom: (-20,
    // -20) is read at pixel (12, 52).
    for (const Probe& probe : kSceneProbes)
        EXPECT_TRUE(pixelNear(pixelX(probe.x), pixelY(probe.y), probe.expected, 1)) << probe.what;
}

// The clear colour is read as alpha, red, green, blue from the top byte down, and its alpha is
// dropped: 0xFF336699 leaves (0x33, 0x66, 0x99, 0). The last case shows that the dropped alpha
// does not scale the rest, since 0x00FFFFFF still clears to full white.
TYPED_TEST_P(SharedRenderer, ClearTakesRedGreenAndBlueWithAlphaZero)
{
    const struct
    {
        uint32_t colour;
        Rgba expected;
    } cases[] = {
        {0xFF000000u, {0, 0, 0, 0}},
        {0xFF336699u, {0x33, 0x66, 0x99, 0}},
        {0x00FFFFFFu, {255, 255, 255, 0}},
    };
    for (const auto& c : cases)
    {
        this->renderer().clear(Weft::Color(c.colour));
        // No tolerance: a clear involves no blending or filtering, so the exact bytes must come
        // back.
        EXPECT_TRUE(pixelNear(5, 5, c.expected, 0)) << std::hex << c.colour;
    }
}

TYPED_TEST_P(SharedRenderer, ViewportIsStoredAndSentToGL)
{
    // Larger than the 64 by 64 surface on purpose. GL keeps such a viewport, limited just by its
    // own maximum size, so the query below gives back the numbers that were sent.
    this->renderer().setViewport(Weft::Rectangle<int>(0, 0, 640, 960));
    EXPECT_EQ(this->renderer().getViewportSize(), Weft::Vector2f(640, 960));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 640, 960}));

    // The rectangle holds edges, not a size: from 10 to 50 and from 20 to 60 is 40 by 40 at (10,
    // 20). An origin away from zero tells the two readings apart.
    this->renderer().setViewport(Weft::Rectangle<int>(10, 20, 50, 60));
    EXPECT_EQ(this->renderer().getViewportSize(), Weft::Vector2f(40, 40));
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{10, 20, 40, 40}));

    // An inverted rectangle is an empty viewport, not a GL error.
    this->renderer().setViewport(Weft::Rectangle<int>(30, 30, 10, 10));
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The edges give 10 - 30 = -20 on each axis. Passed on as it is, glViewport would raise
    // GL_INVALID_VALUE and keep the former 40 by 40, and the error would also fail the check in
    // TearDown.
    EXPECT_EQ(viewport[2], 0);
    EXPECT_EQ(viewport[3], 0);
}

// Sets GL's blend switch directly, so that it disagrees with the renderer's mirror. Whether the
// switch then moves shows whether a call to setBlendEnabled reached GL.
TYPED_TEST_P(SharedRenderer, BlendingIsOnAtFirstAndOnlySentWhenItChanges)
{
    // The fixture turns blending off just before it makes the renderer, so finding it on shows
    // that making the renderer sent it.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(this->renderer().m_isBlendEnabled);
    // ES 2 keeps separate blend factors for colour and alpha and so has other query names than ES
    // 1. One and one minus source alpha are the factors for premultiplied colours.
    const bool es2 = TypeParam::kVersion == 2;
    EXPECT_EQ(this->integer(es2 ? GL_BLEND_SRC_RGB : GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(this->integer(es2 ? GL_BLEND_DST_RGB : GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);

    // Changed behind the renderer's back: a request that matches the mirror sends nothing.
    glDisable(GL_BLEND);
    this->renderer().setBlendEnabled(true);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glEnable(GL_BLEND);
    // The mirror goes from true to false here, so this request is sent. GL was switched on just
    // before to make the change visible.
    this->renderer().setBlendEnabled(false);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glEnable(GL_BLEND);
    // The mirror already says false, so blending stays on in GL although it was asked to be off.
    this->renderer().setBlendEnabled(false);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    this->renderer().setBlendEnabled(true);
    EXPECT_TRUE(this->renderer().m_isBlendEnabled);
}

// Follows one vertex list through begin, vertex and end. The list outlives end, so a second end
// draws it again, and the next begin is what empties it.
TYPED_TEST_P(SharedRenderer, ImmediateModeDrawsItsListAtEveryEnd)
{
    Weft::RendererGL& r = this->renderer();
    this->setStageProjection();
    r.clear(Weft::Color(0xFF000000u));
    r.bindTexture(nullptr, 0);
    r.setColor(Weft::Color(0x80800000u)); // premultiplied half red

    r.begin(GL_TRIANGLE_STRIP);
    // Kept to show that an end with an empty list leaves the vertex source alone as well as the
    // pixels.
    const void* source = r.m_pClientVertices;
    r.end(); // nothing to draw, nothing changed
    EXPECT_EQ(r.m_pClientVertices, source);
    EXPECT_TRUE(pixelNear(32, 32, {0, 0, 0, 0}, 0));

    // Strip order, giving a 16 by 16 square about the stage origin, which lies at pixel (32, 32).
    // The probe at (2, 2) is well outside it.
    for (const Weft::Vector2f& p :
         {Weft::Vector2f(-8, -8), Weft::Vector2f(8, -8), Weft::Vector2f(-8, 8), Weft::Vector2f(8, 8)})
        r.vertex(p);
    r.end();
    // Over the cleared (0, 0, 0, 0) the premultiplied source comes out unchanged.
    EXPECT_TRUE(pixelNear(32, 32, {128, 0, 0, 128}, 1));
    r.end(); // the same list again, blended over the first
    // The second pass adds to what is left of the first: 128 + 128 × 127 / 255 = 191.75, so 192 in
    // red and in alpha.
    EXPECT_TRUE(pixelNear(32, 32, {192, 0, 0, 192}, 1));
    EXPECT_TRUE(pixelNear(2, 2, {0, 0, 0, 0}, 0));

    // The list keeps its allocation from frame to frame: begin clears the vertices but must leave
    // the capacity as it was, so that immediate drawing does not allocate again each time.
    const size_t room = r.m_immediateVertices.capacity();
    EXPECT_GE(room, Weft::RendererGL::kImmediateReserve);
    r.begin(GL_TRIANGLES);
    EXPECT_TRUE(r.m_immediateVertices.empty());
    EXPECT_EQ(r.m_immediateVertices.capacity(), room);
    // The format is back at 0 right after begin. A vertex with texture coordinates turns it to 1,
    // as the next test shows.
    EXPECT_EQ(r.m_vertexFormat, 0u);
}

// The image is one flat green, so the result does not hang on filtering or on which texel is hit.
// It shows that the texture is sampled at all: without it the square would be drawn in the
// renderer's white.
TYPED_TEST_P(SharedRenderer, TexturedImmediateListsDrawTheTexture)
{
    WeftTest::TempResourceDir dir;
    const Rgba green[4] = {{0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}};
    const Weft::Texture::Ptr texture = this->loadQuadrants(dir, "green.png", green);
    Weft::RendererGL& r = this->renderer();
    this->setStageProjection();
    r.clear(Weft::Color(0xFF000000u));
    r.bindTexture(texture, 0);
    r.useBuiltInShaderProgram(0);
    r.begin(GL_TRIANGLE_STRIP);
    // Each position comes with its texture coordinate, and t grows downwards with the stage's y,
    // so the upper left corner (-8, -8) takes (0, 0).
    r.vertex(Weft::Vector2f(-8, -8), Weft::Vector2f(0, 0));
    r.vertex(Weft::Vector2f(8, -8), Weft::Vector2f(1, 0));
    r.vertex(Weft::Vector2f(-8, 8), Weft::Vector2f(0, 1));
    r.vertex(Weft::Vector2f(8, 8), Weft::Vector2f(1, 1));
    EXPECT_EQ(r.m_vertexFormat, 1u);
    r.end();
    EXPECT_TRUE(pixelNear(32, 32, {0, 255, 0, 255}, 1));
    // Pixel 20 is stage x = -12, outside the square's edge at -8, so the cleared zeros must still
    // be there.
    EXPECT_TRUE(pixelNear(20, 32, {0, 0, 0, 0}, 0));
}

// m_appliedColor must follow getColor through multiply and pop alike. If it lagged behind, the
// next draw would use a colour that the stack has already left.
TYPED_TEST_P(SharedRenderer, ColourStackMultipliesAndRestores)
{
    Weft::RendererGL& r = this->renderer();
    EXPECT_EQ(r.getColor(), Weft::Color(0xFFFFFFFFu));
    EXPECT_EQ(r.m_appliedColor, Weft::Color(0xFFFFFFFFu));
    r.setColor(Weft::Color(0x80402010u));
    // White must be an exact identity. Scaling by 256 in place of 255 would lose a step here: 0x80
    // × 255 / 256 rounds down to 0x7F.
    r.multiplyColor(Weft::Color(0xFFFFFFFFu));
    EXPECT_EQ(r.getColor(), Weft::Color(0x80402010u));
    r.pushColor();
    // Multiplying by zero cannot be undone by arithmetic, so the pop below has to bring back the
    // pushed copy.
    r.multiplyColor(Weft::Color(0u));
    EXPECT_EQ(r.getColor(), Weft::Color(0u));
    EXPECT_EQ(r.m_appliedColor, Weft::Color(0u));
    r.popColor();
    EXPECT_EQ(r.getColor(), Weft::Color(0x80402010u));
    EXPECT_EQ(r.m_appliedColor, Weft::Color(0x80402010u));
    // Nothing pushed: the colour stays.
    r.popColor();
    EXPECT_EQ(r.getColor(), Weft::Color(0x80402010u));
    EXPECT_TRUE(r.m_colorStack.empty());
}

// A name stands for one texture for as long as that texture is loaded, so a second request gives
// back the same object and ignores its own colour key. The image is all magenta and the second
// request keys on magenta, so a reload would have cleared the whole of it.
TYPED_TEST_P(SharedRenderer, LoadTextureGivesTheLoadedTextureOfANameWhateverTheKey)
{
    WeftTest::TempResourceDir dir;
    const Rgba magenta[4] = {{255, 0, 255, 255}, {255, 0, 255, 255}, {255, 0, 255, 255}, {255, 0, 255, 255}};
    writeImage(dir, "m.png", 4, 4, quadrantImage(4, 4, magenta));
    Weft::RendererGL& r = this->renderer();
    const Weft::Texture::Ptr first = r.loadTexture("m.png", Weft::Color(0u), true);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isLoaded());
    // The last argument asks the asset manager to retain the texture. Asking twice still leaves
    // one entry, as the second count below shows.
    EXPECT_EQ(Weft::AssetManager::getInstance()->getRetainedAssets().size(), 1u);
    const uint32_t name = first->m_textureName;
    const Weft::Texture::Ptr again = r.loadTexture("m.png", Weft::Color(0xFFFF00FFu), true);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->m_textureName, name); // not reloaded, so not keyed
    EXPECT_EQ(Weft::AssetManager::getInstance()->getRetainedAssets().size(), 1u);

    // A file that is not there gives a loaded texture without an image, not a null pointer.
    // Callers tell the two apart by an image width of 0.
    const Weft::Texture::Ptr missing = r.loadTexture("missing.png", Weft::Color(0u), false);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isLoaded());
    EXPECT_EQ(missing->m_imageWidth, 0u);

    Weft::AssetManager::releaseInstance();
    // Cleared along with the instance, so that the fixture is not left pointing at a released
    // manager.
    this->m_pAssets = nullptr;
    // Without an asset manager the result is null, even though the texture of that name is still
    // held by this test.
    EXPECT_FALSE(r.loadTexture("m.png", Weft::Color(0u), false));
}

// Separates the storage size (m_width, m_height) from the image size (m_imageWidth,
// m_imageHeight). The two differ when storage is padded to the next power of two: 100 by 60 goes
// into 128 by 64, and 3 by 17 into 4 by 32, while 64 by 64 and 1 by 1 stay as they are.
TYPED_TEST_P(SharedRenderer, TextureStorageIsTheImagesOwnSizeWhereTheContextTakesItElsePadded)
{
    WeftTest::TempResourceDir dir;
    const struct
    {
        uint32_t width, height, paddedWidth, paddedHeight;
    } cases[] = {{100, 60, 128, 64}, {64, 64, 64, 64}, {1, 1, 1, 1}, {3, 17, 4, 32}};
    for (Weft::Renderer::TextureSizes sizes :
         {Weft::Renderer::TS_AnySize, Weft::Renderer::TS_AnySizeClamped, Weft::Renderer::TS_PowerOfTwo})
    {
        // Written straight into the field, so one context runs through all three kinds of size
        // support, whichever it reported itself.
        this->renderer().m_textureSizes = sizes;
        // TS_AnySizeClamped does not pad here, because a texture clamps until it is told to
        // repeat.
        const bool padded = sizes == Weft::Renderer::TS_PowerOfTwo;
        for (const auto& c : cases)
        {
            const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
            SCOPED_TRACE(name + " with sizes " + std::to_string(sizes));
            // The content does not matter in this test, so all bytes are the same.
            writeImage(dir, name, c.width, c.height, ImageBytes(size_t(4) * c.width * c.height, 200));
            // Loaded directly and not through loadTexture, so the same file name is read afresh
            // under each size setting.
            Weft::Texture texture("t");
            texture.loadFromFile(name, Weft::Color(0u));
            const uint32_t storageWidth = padded ? c.paddedWidth : c.width;
            const uint32_t storageHeight = padded ? c.paddedHeight : c.height;
            EXPECT_NE(texture.m_textureName, 0u);
            EXPECT_TRUE(glIsTexture(texture.m_textureName));
            EXPECT_EQ(texture.m_width, storageWidth);
            EXPECT_EQ(texture.m_height, storageHeight);
            EXPECT_EQ(texture.m_imageWidth, c.width);
            EXPECT_EQ(texture.m_imageHeight, c.height);
            // Memory is counted for the storage, not the image, at 4 bytes a texel: the padded 100
            // by 60 image takes 128 × 64 × 4 = 32768.
            EXPECT_EQ(texture.getMemorySize(), size_t(storageWidth) * storageHeight * 4);
            EXPECT_EQ(texture.getLoadProgress(), 1.0f);
            // The scale maps 0 to 1 onto the image's part of the storage: 100 / 128 = 0.78125 and
            // 60 / 64 = 0.9375. Exact comparison holds because both sides come from the same
            // division, and unpadded storage gives 1.
            EXPECT_EQ(texture.getTexCoordScale(), Weft::Vector2f(float(c.width) / float(storageWidth),
                                                                 float(c.height) / float(storageHeight)));
        }
    }
}

// Padding cannot serve a repeating texture, because GL wraps at the edge of the storage and would
// show the padding between tiles. Where the image's own size cannot repeat, it is stretched over
// the whole power-of-two storage instead.
TYPED_TEST_P(SharedRenderer, RepeatingTexturesAreStretchedWhereTheirOwnSizeCannotRepeat)
{
    WeftTest::TempResourceDir dir;
    writeImage(dir, "tile.png", 100, 60, ImageBytes(size_t(4) * 100 * 60, 200));
    writeImage(dir, "square.png", 32, 16, ImageBytes(size_t(4) * 32 * 16, 200));
    // The 100 by 60 tile keeps its size just where any size may repeat. The 32 by 16 image is made
    // of powers of two already, so it needs no stretching even under TS_AnySizeClamped.
    const struct
    {
        Weft::Renderer::TextureSizes sizes;
        const char* file;
        uint32_t storageWidth, storageHeight;
    } cases[] = {
        {Weft::Renderer::TS_AnySize, "tile.png", 100, 60},
        {Weft::Renderer::TS_AnySizeClamped, "tile.png", 128, 64},
        {Weft::Renderer::TS_PowerOfTwo, "tile.png", 128, 64},
        {Weft::Renderer::TS_AnySizeClamped, "square.png", 32, 16},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " with sizes " + std::to_string(c.sizes));
        this->renderer().m_textureSizes = c.sizes;
        Weft::Texture texture("t");
        texture.loadFromFile(c.file, Weft::Color(0u));
        // Switched after the load, so the storage may have to be made anew: under
        // TS_AnySizeClamped the load gives 100 by 60, and this call turns that into 128 by 64.
        texture.setClampToEdge(false);
        EXPECT_EQ(texture.m_width, c.storageWidth);
        EXPECT_EQ(texture.m_height, c.storageHeight);
        // The first letter of the file name tells the two images apart. The image size stays that
        // of the file even when the storage is stretched.
        EXPECT_EQ(texture.m_imageWidth, c.file[0] == 't' ? 100u : 32u);
        EXPECT_FALSE(texture.isPadded()); // stretched or its own size: 0 to 1 spans the storage
        glBindTexture(GL_TEXTURE_2D, texture.m_textureName);
        GLint mode = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &mode);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(mode, GL_REPEAT);
    }
}

// Draws the same scene from storage of the image's own size and from padded storage, and compares
// the two pictures byte by byte. Both vertex paths are covered: one quad draws from a static
// buffer, the other from client memory, and each must have its texture coordinates scaled by 6 / 8
// and 10 / 16.
TYPED_TEST_P(SharedRenderer, PaddedStorageDrawsTheImageAsItsOwnSizeDoes)
{
    // 6 by 10, so both axes are padded (to 8 by 16); drawn magnified, turned and coloured.
    WeftTest::TempResourceDir dir;
    const Rgba colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
    writeImage(dir, "odd.png", 6, 10, quadrantImage(6, 10, colours));
    Weft::RendererGL& r = this->renderer();
    std::vector<uint8_t> shots[2];
    for (int padded = 0; padded < 2; ++padded)
    {
        r.m_textureSizes = padded ? Weft::Renderer::TS_PowerOfTwo : Weft::Renderer::TS_AnySize;
        const Weft::Texture::Ptr texture = new Weft::Texture("odd");
        texture->loadFromFile("odd.png", Weft::Color(0u));
        // If the setting did not take effect, both passes would draw alike and the comparison
        // would prove nothing.
        ASSERT_EQ(texture->isPadded(), padded == 1);
        this->setStageProjection();
        r.clear(Weft::Color(0xFF102030u));
        const Weft::DisplayObjectContainer::Ptr root = new Weft::DisplayObjectContainer("root");
        Quad* plain = new Quad("plain", texture, 12, true);
        plain->m_position = Weft::Vector2f(-14, -10);
        root->addChild(plain);
        Quad* turned = new Quad("turned", texture, 12);
        turned->m_position = Weft::Vector2f(14, 12);
        turned->m_rotationDegrees = 30;
        turned->m_color = Weft::Color(0xC0C0C0C0u);
        root->addChild(turned);
        r.renderDisplayList(root);
        // The same outside a display list, where nothing is collected.
        plain->m_position = Weft::Vector2f(-14, 18);
        // render draws under the model-view as it stands, so the matrix is put to identity for the
        // quad's position to count from the stage origin.
        r.loadIdentity(Weft::Renderer::MM_ModelView);
        plain->render();
        shots[padded] = WeftTest::HeadlessGL::readPixels();
        // The renderer's record of bound textures holds a reference, so unbinding lets this pass's
        // texture go at the end of the loop body.
        r.bindTexture(nullptr, 0);
    }
    ASSERT_EQ(shots[0].size(), shots[1].size());
    int worst = 0;
    for (size_t i = 0; i < shots[0].size(); ++i)
        worst = std::max(worst, std::abs(int(shots[0][i]) - int(shots[1][i])));
    // One step of rounding is allowed, as the scaled coordinates need not filter to quite the same
    // value.
    EXPECT_LE(worst, 1);
    // The padding never shows: the quad's bottom-right corner is the image's half white (over a
    // clear alpha of 0).
    EXPECT_TRUE(pixelNear(pixelX(-14 + 10.5f), pixelY(-10 + 10.5f), {136, 144, 152, 128}, 2));
}

// Joining quads into one draw may change the number of draw calls but not the picture. The scene
// is drawn through renderDisplayList, which collects, and then through render on the root, which
// does not.
TYPED_TEST_P(SharedRenderer, QuadsSharingTextureAndStateDrawTogetherWithTheSamePixels)
{
    WeftTest::TempResourceDir dir;
    const Rgba colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
    const Rgba others[4] = {{255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}, {40, 40, 40, 200}};
    Weft::RendererGL& r = this->renderer();
    const Weft::Texture::Ptr texture = this->loadQuadrants(dir, "a.png", colours);
    const Weft::Texture::Ptr other = this->loadQuadrants(dir, "b.png", others);
    const Weft::DisplayObjectContainer::Ptr root = new Weft::DisplayObjectContainer("root");
    // Draw order and what ends a run: three quads of one texture (moved, turned, scaled,
    // coloured), a flat quad, two of another texture, one of the first from client memory (no
    // copy to collect from: drawn alone), one more of the first.
    struct Placed
    {
        Weft::Texture* texture;
        float x, y, degrees, scale;
        uint32_t colour;
        bool buffer;
    } placed[] = {
        {texture.get(), -20, -20, 0, 1, 0xFFFFFFFFu, true},  {texture.get(), -4, -20, 45, 1, 0xFFFFFFFFu, true},
        {texture.get(), 14, -18, 10, 1.5f, 0x80808080u, true}, {nullptr, 0, 0, 0, 0.25f, 0xFF336699u, false},
        {other.get(), -18, 6, 0, 1, 0xFFFFFFFFu, true},      {other.get(), 2, 8, 80, 0.75f, 0xC0C0C0C0u, true},
        {texture.get(), 18, 6, 0, 1, 0xFFFFFFFFu, false},    {texture.get(), -10, 22, 20, 1, 0xFF808080u, true},
    };
    for (const Placed& p : placed)
    {
        // The root holds the quads it is given, so they live until the root goes at the end of the
        // test. That is while the renderer still exists, which the buffer quads need to delete
        // their buffers.
        Quad* quad = new Quad("q", p.texture, 6, p.buffer);
        quad->m_position = Weft::Vector2f(p.x, p.y);
        quad->m_rotationDegrees = p.degrees;
        quad->m_scale = Weft::Vector2f(p.scale, p.scale);
        quad->m_color = Weft::Color(p.colour);
        root->addChild(quad);
    }
    this->setStageProjection();
    r.clear(Weft::Color(0xFF000000u));
    // The counter runs on from draw to draw, so the test works with differences. The last quad
    // overlaps no other, yet it is not drawn with the first run, because a flat quad and a
    // client-memory quad stand between them.
    const uint64_t before = r.m_nDrawCalls;
    r.renderDisplayList(root);
    // One run of three, the flat quad, the run of two, the client-memory quad, the last one.
    EXPECT_EQ(r.m_nDrawCalls - before, 5u);
    // Read before the next clear, which wipes the colour buffer that both pictures share.
    const std::vector<uint8_t> collected = WeftTest::HeadlessGL::readPixels();

    // Drawn one by one, outside a display list.
    r.clear(Weft::Color(0xFF000000u));
    const uint64_t alone = r.m_nDrawCalls;
    r.loadIdentity(Weft::Renderer::MM_ModelView);
    root->render();
    // Eight quads, one draw each: outside a display list nothing is joined, even between
    // neighbours of one texture.
    EXPECT_EQ(r.m_nDrawCalls - alone, 8u);
    const std::vector<uint8_t> single = WeftTest::HeadlessGL::readPixels();
    ASSERT_EQ(collected.size(), single.size());
    int worst = 0;
    for (size_t i = 0; i < single.size(); ++i)
        worst = std::max(worst, std::abs(int(collected[i]) - int(single[i])));
    EXPECT_LE(worst, 1);
    // Drawn at all: the first quad's top left is red.
    EXPECT_TRUE(pixelNear(pixelX(-23), pixelY(-23), {255, 0, 0, 255}, 1));
}

// An image listed in the atlas loads as a region of the sheet: its own name and size, but the
// sheet's GL texture. Quads of different images can then share one draw. The picture has to match
// the one drawn from the separate files, where nothing beside the image can leak in.
TYPED_TEST_P(SharedRenderer, PackedImagesAreRegionsOfTheirSheetDrawnAsTheirOwnFilesAndInOneRun)
{
    // Two images and the sheet the baker would pack them on: each 2 texels in from the last, its
    // edge texels repeated around it.
    WeftTest::TempResourceDir dir;
    const Rgba colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
    const Rgba others[4] = {{255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}, {40, 40, 40, 200}};
    // With their 2-texel borders, a.png fills columns 0 to 9 of the sheet and b.png columns 10 to
    // 18. The regions meet without overlapping, so a border that is missing or too narrow would
    // let one image show in the other.
    const struct
    {
        const char* name;
        uint32_t x, y, width, height;
        ImageBytes bytes;
    } images[] = {{"a.png", 2, 2, 6, 10, quadrantImage(6, 10, colours)},
                  {"b.png", 12, 2, 5, 7, quadrantImage(5, 7, others)}};
    const int sheetWidth = 32, sheetHeight = 16;
    ImageBytes sheet(size_t(4) * sheetWidth * sheetHeight, 0);
    std::string xml = "<atlas><sheet file=\"sheet.png\" width=\"32\" height=\"16\">";
    for (const auto& image : images)
    {
        writeImage(dir, image.name, image.width, image.height, image.bytes);
        const int w = int(image.width), h = int(image.height);
        for (int dy = -2; dy < h + 2; ++dy)
            for (int dx = -2; dx < w + 2; ++dx)
            {
                // Clamps a border position to the nearest texel inside the image: for a width of
                // 6, dx = -2 reads column 0 and dx = 7 reads column 5. Filtering at the image's
                // edge then meets its own colour, as clamping does in a separate file.
                const int sx = std::min(std::max(dx, 0), w - 1), sy = std::min(std::max(dy, 0), h - 1);
                // Byte offset in the sheet, whose rows are 32 texels of 4 bytes. For a.png, dx =
                // dy = -2 lands on offset 0.
                const size_t to = size_t(4) * size_t((int(image.y) + dy) * sheetWidth + int(image.x) + dx);
                std::copy_n(&image.bytes[size_t(4) * size_t(sy * w + sx)], 4, &sheet[to]);
            }
        // The position is that of the image itself, without its border. The ink rectangle spans
        // the whole image here, so no margin of it counts as transparent.
        xml += "<image name=\"" + std::string(image.name) + "\" x=\"" + std::to_string(image.x) + "\" y=\"" +
               std::to_string(image.y) + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
               "\" inkX=\"0\" inkY=\"0\" inkWidth=\"" + std::to_string(w) + "\" inkHeight=\"" + std::to_string(h) +
               "\"/>";
    }
    writeImage(dir, "sheet.png", sheetWidth, sheetHeight, sheet);
    dir.writeFile(Weft::TextureAtlas::kDescriptionFile, xml + "</sheet></atlas>");
    // Comes after the description and the sheet are written and before the first load, so that the
    // loads below look the names up in this folder's atlas.
    Weft::TextureAtlas::reset();

    Weft::RendererGL& r = this->renderer();
    const Weft::Texture::Ptr a = r.loadTexture("a.png", Weft::Color(0u), false);
    const Weft::Texture::Ptr b = r.loadTexture("b.png", Weft::Color(0u), false);
    ASSERT_TRUE(a && b);
    // Both images are regions of one sheet and so share its GL name, while name and image size
    // stay those of the single image.
    ASSERT_TRUE(a->getSheet());
    EXPECT_EQ(a->getSheet(), b->getSheet());
    EXPECT_EQ(a->m_textureName, b->m_textureName);
    EXPECT_EQ(a->getName(), "a.png");
    EXPECT_EQ(a->m_imageWidth, 6u);
    EXPECT_EQ(b->m_imageHeight, 7u);
    // The same images from their own files.
    const Weft::Texture::Ptr ownA = new Weft::Texture("ownA");
    const Weft::Texture::Ptr ownB = new Weft::Texture("ownB");
    // loadFromFile reads the named file itself even though the atlas lists that name, which gives
    // the reference to compare with.
    ownA->loadFromFile("a.png", Weft::Color(0u));
    ownB->loadFromFile("b.png", Weft::Color(0u));

    // Moved, turned, magnified and coloured, the two interleaved and apart, then one drawn
    // outside a display list (from its own transform, not a run).
    const auto draw = [&](Weft::Texture* first, Weft::Texture* second, uint64_t& draws) {
        this->setStageProjection();
        r.clear(Weft::Color(0xFF102030u));
        const Weft::DisplayObjectContainer::Ptr root = new Weft::DisplayObjectContainer("root");
        const struct
        {
            Weft::Texture* texture;
            float x, y, degrees, scale;
            uint32_t colour;
        } placed[] = {{first, -18, -18, 0, 1, 0xFFFFFFFFu},
                      {second, 4, -18, 30, 1.5f, 0xC0C0C0C0u},
                      {first, 18, 2, 70, 1.25f, 0xFFFFFFFFu},
                      {second, -16, 10, 0, 1, 0xFFFFFFFFu}};
        for (const auto& p : placed)
        {
            Quad* quad = new Quad("q", p.texture, 6, true);
            quad->m_position = Weft::Vector2f(p.x, p.y);
            quad->m_rotationDegrees = p.degrees;
            quad->m_scale = Weft::Vector2f(p.scale, p.scale);
            quad->m_color = Weft::Color(p.colour);
            root->addChild(quad);
        }
        const uint64_t before = r.m_nDrawCalls;
        r.renderDisplayList(root);
        draws = r.m_nDrawCalls - before;
        // A local object, never added to a container. Its destructor deletes its buffer when the
        // lambda returns, while the renderer is still there.
        Quad alone("alone", second, 5, true);
        alone.m_position = Weft::Vector2f(8, 22);
        alone.m_rotationDegrees = 15;
        r.loadIdentity(Weft::Renderer::MM_ModelView);
        alone.render();
        r.bindTexture(nullptr, 0);
        return WeftTest::HeadlessGL::readPixels();
    };
    uint64_t regionDraws = 0, ownDraws = 0;
    const std::vector<uint8_t> fromSheet = draw(a.get(), b.get(), regionDraws);
    const std::vector<uint8_t> fromFiles = draw(ownA.get(), ownB.get(), ownDraws);
    // The four quads alternate between the two images. On the sheet they all share one texture and
    // make one draw. From separate files there are two textures, and it takes two draws, not four,
    // because the later quads join the earlier run of their texture.
    EXPECT_EQ(regionDraws, 1u);
    EXPECT_EQ(ownDraws, 2u);
    ASSERT_EQ(fromSheet.size(), fromFiles.size());
    int worst = 0;
    for (size_t i = 0; i < fromSheet.size(); ++i)
        worst = std::max(worst, std::abs(int(fromSheet[i]) - int(fromFiles[i])));
    EXPECT_LE(worst, 1);
    // Drawn at all, and no neighbour on the sheet bleeds in: the first quad's corners are its own.
    EXPECT_TRUE(pixelNear(pixelX(-23.5f), pixelY(-23.5f), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(pixelNear(pixelX(-12.5f), pixelY(-23.5f), {0, 255, 0, 255}, 1));

    // A colour key, or repeating, takes the image's own file; the other region stays drawable.
    Weft::Texture keyed("keyed");
    // Keying rewrites the texels of one image, which a sheet shared with others cannot take, so
    // the loader goes to the image's own file.
    Weft::TextureLoader loader("a.png");
    loader.m_colorKey = Weft::Color(0xFFFF0000u);
    loader.load(&keyed);
    EXPECT_FALSE(keyed.getSheet());
    EXPECT_EQ(keyed.m_imageWidth, 6u);
    // Kept because b is about to get a GL texture of its own, while a must go on using the sheet.
    const uint32_t sheetName = a->m_textureName;
    // GL repeats a whole texture, never a part of it, so a region would tile the entire sheet. The
    // image moves to its own 5 by 7 file, and its coordinate offset falls back to zero.
    b->setClampToEdge(false);
    EXPECT_FALSE(b->getSheet());
    EXPECT_NE(b->m_textureName, sheetName);
    EXPECT_EQ(b->m_imageWidth, 5u);
    EXPECT_EQ(b->getTexCoordOffset(), Weft::Vector2f(0.0f, 0.0f));
    glBindTexture(GL_TEXTURE_2D, b->m_textureName);
    GLint mode = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &mode);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(mode, GL_REPEAT);
    // b has left the sheet, but a still draws from it, so the GL texture must not have been
    // deleted.
    EXPECT_TRUE(glIsTexture(sheetName));
    // The atlas is reached through static calls and not through an object of this test, so it is
    // reset here to keep this folder's sheet out of later tests.
    Weft::TextureAtlas::reset();
}

// The sprites' shared quad buffer is made per renderer: a renderer made after another (its
// own copy of the buffers it made) still draws sprites of one texture in one run.
TYPED_TEST_P(SharedRenderer, SpritesOfOneTextureDrawInOneRunUnderEveryRendererMadeInTurn)
{
    const Rgba colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int made = 0; made < 2; ++made)
    {
        // Made while the bundle's shaders are the resource folder's.
        if (made > 0)
            this->makeRenderer();
        // Made anew in each round, after the renderer, and gone again at the end of the round.
        WeftTest::TempResourceDir dir;
        Weft::RendererGL& r = this->renderer();
        // The asset manager stays while the renderer is replaced, so each round uses a file name
        // of its own and is sure to load its texture under the current renderer.
        const Weft::Texture::Ptr texture = this->loadQuadrants(dir, "s" + std::to_string(made) + ".png", colours);
        const Weft::DisplayObjectContainer::Ptr root = new Weft::DisplayObjectContainer("root");
        // Three sprites at x = -16, 0 and 16. Nothing lies between them in draw order, so a single
        // draw is expected.
        for (int i = 0; i < 3; ++i)
        {
            Weft::Sprite* sprite = new Weft::Sprite("sprite");
            sprite->setTexture(texture.get());
            sprite->m_position = Weft::Vector2f(-16.0f + 16.0f * float(i), 0.0f);
            root->addChild(sprite);
        }
        this->setStageProjection();
        r.clear(Weft::Color(0xFF000000u));
        const uint64_t before = r.m_nDrawCalls;
        r.renderDisplayList(root);
        EXPECT_EQ(r.m_nDrawCalls - before, 1u) << "renderer " << made;
        // The middle sprite's top-left quadrant is red.
        EXPECT_TRUE(pixelNear(pixelX(-1.0f), pixelY(-1.0f), {255, 0, 0, 255}, 2)) << "renderer " << made;
        // Drops the reference in the renderer's record, so the texture does not live on into the
        // next round, where this renderer is ended.
        r.bindTexture(nullptr, 0);
    }
}

// A quad that joins an earlier run is drawn before the quads it skips, which is invisible just
// when it covers none of them. Each case draws three quads, the third in the first one's texture
// and the second in another: 2 draws if the third may join, 3 if it may not.
TYPED_TEST_P(SharedRenderer, QuadsJoinAnEarlierRunOfTheirTextureOnlyPastQuadsTheyDoNotOverlap)
{
    WeftTest::TempResourceDir dir;
    const Rgba colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
    const Rgba others[4] = {{255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}, {40, 40, 40, 200}};
    // 8 by 8 with ink only in its middle 4 by 4: a quad of it overlapping another only with its
    // transparent margin leaves that one's pixels alone.
    ImageBytes ring(4 * 64, 0);
    // Opaque magenta in the middle: of the four bytes of a texel only green, c = 1, is zero. On a
    // quad of side 12 a texel is 1.5 units wide, so the ink reaches 3 units from the centre and
    // the quad 6.
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            for (int c = 0; c < 4; ++c)
                ring[size_t(4 * (y * 8 + x) + c)] = c == 1 ? 0 : 255;
    writeImage(dir, "ring.png", 8, 8, ring);
    Weft::RendererGL& r = this->renderer();
    const Weft::Texture::Ptr a = this->loadQuadrants(dir, "a.png", colours);
    const Weft::Texture::Ptr b = this->loadQuadrants(dir, "b.png", others);
    const Weft::Texture::Ptr margin = r.loadTexture("ring.png", Weft::Color(0u), false);
    struct Placed
    {
        Weft::Texture* texture;
        float x, y, degrees;
    };
    // Quads reach 6 units from their centre. In the touching case the second ends at x = 6 and the
    // third begins there, which already keeps them apart. Turned by 45 degrees, a quad's box
    // reaches 8.5: at (12, 12) the boxes overlap, but the centres are 17 apart along the diagonal
    // where the quads need just 12. At (8, 8) the distance is 11.3 and they do overlap.
    const struct
    {
        const char* what;
        std::vector<Placed> quads;
        uint64_t draws;
    } cases[] = {
        {"apart: the third joins the first", {{a.get(), -20, -20, 0}, {b.get(), 0, 0, 0}, {a.get(), 20, 20, 0}}, 2},
        {"the third overlaps the second", {{a.get(), -20, -20, 0}, {b.get(), 0, 0, 0}, {a.get(), 6, 6, 0}}, 3},
        {"touching counts as overlapping", {{a.get(), -20, -20, 0}, {b.get(), 0, 0, 0}, {a.get(), 12, 0, 0}}, 3},
        {"turned apart", {{a.get(), -20, -20, 45}, {b.get(), 0, 0, 30}, {a.get(), 20, 20, 60}}, 2},
        // Diamonds whose boxes overlap while they themselves stand apart, then overlap.
        {"turned, only the boxes overlap", {{a.get(), -20, -20, 0}, {b.get(), 0, 0, 45}, {a.get(), 12, 12, 45}}, 2},
        {"turned and overlapping", {{a.get(), -20, -20, 0}, {b.get(), 0, 0, 45}, {a.get(), 8, 8, 45}}, 3},
        {"only a transparent margin overlaps",
         {{margin.get(), -20, -20, 0}, {b.get(), 0, 0, 0}, {margin.get(), 12, 12, 0}}, 2},
        {"the ink overlaps", {{margin.get(), -20, -20, 0}, {b.get(), 0, 0, 0}, {margin.get(), 5, 5, 0}}, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Weft::DisplayObjectContainer::Ptr root = new Weft::DisplayObjectContainer("root");
        for (const Placed& p : c.quads)
        {
            Quad* quad = new Quad("q", p.texture, 6, true);
            quad->m_position = Weft::Vector2f(p.x, p.y);
            quad->m_rotationDegrees = p.degrees;
            root->addChild(quad);
        }
        this->setStageProjection();
        r.clear(Weft::Color(0xFF000000u));
        const uint64_t before = r.m_nDrawCalls;
        r.renderDisplayList(root);
        EXPECT_EQ(r.m_nDrawCalls - before, c.draws);
        const std::vector<uint8_t> collected = WeftTest::HeadlessGL::readPixels();
        r.clear(Weft::Color(0xFF000000u));
        r.loadIdentity(Weft::Renderer::MM_ModelView);
        root->render();
        const std::vector<uint8_t> single = WeftTest::HeadlessGL::readPixels();
        // Compared without tolerance: if a quad wrongly jumped over one it covers, the pixels
        // where they meet would change.
        EXPECT_EQ(collected, single);
    }
}

// A failed load still ends in a state that can be drawn and asked about: there is a GL name, the
// progress is 1 and isLoaded is true. The image size of 0 is the sign of failure.
TYPED_TEST_P(SharedRenderer, AnUnreadableImageStillMakesAnEmptyLoadedTexture)
{
    WeftTest::TempResourceDir dir;
    dir.writeFile("broken.png", "not an image");
    Weft::Texture texture("t");
    EXPECT_EQ(texture.getLoadProgress(), 0.0f);
    texture.loadFromFile("broken.png", Weft::Color(0xFFFF00FFu));
    EXPECT_NE(texture.m_textureName, 0u);
    EXPECT_EQ(texture.getLoadProgress(), 1.0f);
    EXPECT_TRUE(texture.isLoaded());
    EXPECT_EQ(texture.m_imageWidth, 0u);
    EXPECT_EQ(texture.m_imageHeight, 0u);
    EXPECT_EQ(texture.m_width, 0u);

    // After a good load the storage size stays when the file goes bad.
    writeImage(dir, "good.png", 8, 8, ImageBytes(4 * 64, 255));
    texture.loadFromFile("good.png", Weft::Color(0u));
    texture.loadFromFile("nothing here.png", Weft::Color(0u));
    // The storage still says 8 by 8 while the image size has dropped to 0, so code that wants to
    // know whether an image was read must look at the image size.
    EXPECT_EQ(texture.m_width, 8u);
    EXPECT_EQ(texture.m_height, 8u);
    EXPECT_EQ(texture.m_imageWidth, 0u);
}

TYPED_TEST_P(SharedRenderer, LoadingAgainReplacesTheGLTexture)
{
    WeftTest::TempResourceDir dir;
    writeImage(dir, "a.png", 4, 4, ImageBytes(4 * 16, 255));
    // As many texels as a.png, 16, but in another shape, so a load that kept the old dimensions
    // would show. All sides are powers of two, so the storage sizes are the same on any context.
    writeImage(dir, "b.png", 8, 2, ImageBytes(4 * 16, 255));
    Weft::Texture texture("t");
    texture.loadFromFile("a.png", Weft::Color(0u));
    const uint32_t first = texture.m_textureName;
    texture.loadFromFile("b.png", Weft::Color(0u));
    // GL may give the deleted name out again; otherwise the first one must be gone.
    if (texture.m_textureName != first)
    {
        EXPECT_FALSE(glIsTexture(first));
    }
    EXPECT_EQ(texture.m_width, 8u);
    EXPECT_EQ(texture.m_imageHeight, 2u);
}

TYPED_TEST_P(SharedRenderer, TexturesClampUnlessSwitchedToRepeat)
{
    WeftTest::TempResourceDir dir;
    writeImage(dir, "a.png", 4, 4, ImageBytes(4 * 16, 255));
    Weft::Texture texture("t");
    texture.loadFromFile("a.png", Weft::Color(0u));
    // Wrapping is a property of the GL texture, so it has to be bound to be asked. The name is
    // read at each call, which keeps the answer right even if switching the mode gives the texture
    // a new one.
    const auto wrap = [&](GLenum axis) {
        glBindTexture(GL_TEXTURE_2D, texture.m_textureName);
        GLint mode = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, axis, &mode);
        glBindTexture(GL_TEXTURE_2D, 0);
        return mode;
    };
    EXPECT_EQ(wrap(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(wrap(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    texture.setClampToEdge(false);
    EXPECT_EQ(wrap(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(wrap(GL_TEXTURE_WRAP_T), GL_REPEAT);
    texture.setClampToEdge(true);
    EXPECT_EQ(wrap(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
}

// Loading a texture or changing its wrapping has to bind it in GL. The renderer skips a bind that
// matches its record, so such work must leave the recorded texture bound, or the next draw would
// show the wrong image.
TYPED_TEST_P(SharedRenderer, UploadsAndWrapChangesLeaveTheRecordedTextureBound)
{
    WeftTest::TempResourceDir dir;
    const Rgba red[4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    const Rgba blue[4] = {{0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}};
    Weft::RendererGL& r = this->renderer();
    const Weft::Texture::Ptr shown = this->loadQuadrants(dir, "red.png", red);
    r.bindTexture(shown, 0);
    ASSERT_EQ(GLuint(this->integer(GL_TEXTURE_BINDING_2D)), shown->m_textureName);

    // Another texture is loaded and switched to repeat while the red one is recorded.
    const Weft::Texture::Ptr other = this->loadQuadrants(dir, "blue.png", blue);
    other->setClampToEdge(false);
    // Both halves are needed: the record still names the red texture, and GL agrees with the
    // record.
    EXPECT_EQ(r.getBoundTexture(0), shown.get());
    EXPECT_EQ(GLuint(this->integer(GL_TEXTURE_BINDING_2D)), shown->m_textureName);

    // The recorded texture itself is reloaded: its new name is what GL has bound.
    shown->loadFromFile("blue.png", Weft::Color(0u));
    EXPECT_EQ(GLuint(this->integer(GL_TEXTURE_BINDING_2D)), shown->m_textureName);

    // And a draw through the skipped bind shows the right image.
    this->setStageProjection();
    // The quad asks for the texture that is already recorded, so its bind is skipped and GL's own
    // binding decides what is drawn. Blue shows that this is the reloaded image and not the former
    // red one.
    r.clear(Weft::Color(0xFF000000u));
    const Weft::DisplayObjectContainer::Ptr root = new Weft::DisplayObjectContainer("root");
    root->addChild(new Quad("q", shown, 8));
    r.renderDisplayList(root);
    EXPECT_TRUE(pixelNear(32, 32, {0, 0, 255, 255}, 1));
}

// The record holds a reference to a bound texture, so together with this test's own Ptr there are
// at least two. A bind to a unit that does not exist changes nothing and reads back as null.
TYPED_TEST_P(SharedRenderer, TextureUnitsRecordWhatWasBound)
{
    WeftTest::TempResourceDir dir;
    const Rgba red[4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    Weft::RendererGL& r = this->renderer();
    const Weft::Texture::Ptr texture = this->loadQuadrants(dir, "red.png", red);
    EXPECT_FALSE(r.hasBoundTexture());
    r.bindTexture(texture, 0);
    EXPECT_TRUE(r.hasBoundTexture());
    EXPECT_EQ(r.getBoundTexture(0), texture.get());
    EXPECT_GE(texture->getReferenceCount(), 2u); // the record holds it
    r.bindTexture(texture, 8);                   // no such unit
    EXPECT_EQ(r.getBoundTexture(8), nullptr);
    r.bindTexture(nullptr, 0);
    EXPECT_FALSE(r.hasBoundTexture());
    glActiveTexture(GL_TEXTURE0);
}

// The renderer remembers its vertex source and layout and skips a request that matches. The test
// changes GL's buffer binding directly as a marker: if the marker survives a call nothing was
// sent, and if it is overwritten the call reached GL.
TYPED_TEST_P(SharedRenderer, VertexSourcesAreOnlyChangedWhenTheyDiffer)
{
    Weft::RendererGL& r = this->renderer();
    // Nothing is drawn in this test; the array serves for its address.
    const float quad[16] = {};
    const Weft::Vector2f points[] = {{0, 0}, {1, 0}, {0, 1}};
    uint32_t buffer = r.createVertexBuffer(points, 3);
    ASSERT_NE(buffer, 0u);

    r.setTexturedVertexPointer(quad);
    // A client pointer needs buffer 0 to be bound, since GL takes the pointer as an offset into
    // whatever buffer is bound.
    EXPECT_EQ(this->integer(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(r.m_pClientVertices, quad);
    // The same address and layout again: nothing is sent.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    r.setTexturedVertexPointer(quad);
    EXPECT_EQ(GLuint(this->integer(GL_ARRAY_BUFFER_BINDING)), buffer);
    // Another layout at the same address is applied.
    r.setVertexPointer(quad, r.getUntexturedVertexStructure());
    // The address matches but the layout does not, so the source is sent again and the marker is
    // replaced by 0.
    EXPECT_EQ(this->integer(GL_ARRAY_BUFFER_BINDING), 0);

    // The buffer that was bound before the client pointer is bound again.
    r.bindVertexBuffer(buffer, r.getUntexturedVertexStructure());
    EXPECT_EQ(GLuint(this->integer(GL_ARRAY_BUFFER_BINDING)), buffer);
    EXPECT_EQ(r.m_pClientVertices, nullptr);
    EXPECT_EQ(r.m_boundVertexBuffer, buffer);
    // The marker the other way round: with GL at 0, asking for the recorded buffer again must
    // leave it at 0.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    r.bindVertexBuffer(buffer, r.getUntexturedVertexStructure());
    EXPECT_EQ(this->integer(GL_ARRAY_BUFFER_BINDING), 0);

    // A deleted buffer's name may come back for a new buffer, which must then be bound.
    r.deleteBuffer(buffer);
    // deleteBuffer takes the variable by reference and sets it to 0, so the caller is not left
    // with a dead name.
    EXPECT_EQ(buffer, 0u);
    uint32_t next = r.createVertexBuffer(std::vector<Weft::Vector2f>(points, points + 3));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // If the deletion left the old name in the record and GL gave that name out again, this bind
    // would look like a repeat and be skipped, and draws would read from no buffer.
    r.bindVertexBuffer(next, r.getUntexturedVertexStructure());
    EXPECT_EQ(GLuint(this->integer(GL_ARRAY_BUFFER_BINDING)), next);
    r.deleteBuffer(next);
}

// createVertexBuffer counts vertices and createBuffer counts bytes: two points of two floats make
// 16 bytes, while the 12 below is taken as it is.
TYPED_TEST_P(SharedRenderer, BuffersHoldTheirBytes)
{
    Weft::RendererGL& r = this->renderer();
    const Weft::Vector2f points[] = {{1, 2}, {3, 4}};
    uint32_t a = r.createVertexBuffer(points, 2);
    // A new buffer is left bound, which the size queries rely on, as they ask about the bound
    // buffer.
    EXPECT_EQ(this->integer(GL_ARRAY_BUFFER_BINDING), GLint(a));
    GLint size = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 16);
    uint32_t b = r.createBuffer(points, 12);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 12);
    EXPECT_NE(a, b);
    r.deleteBuffer(a);
    r.deleteBuffer(b);
    EXPECT_FALSE(glIsBuffer(b));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

TYPED_TEST_P(SharedRenderer, RenderingADisplayListCountsTheFrameAndResetsTheModelView)
{
    Weft::RendererGL& r = this->renderer();
    r.translate(Weft::Vector2f(5, 5), Weft::Renderer::MM_ModelView);
    // Even a null list counts as a frame and puts the model-view back to identity, so the
    // translation above does not carry over.
    r.renderDisplayList(nullptr);
    EXPECT_EQ(r.m_nRenderedFrames, 1u);
    EXPECT_EQ(r.getModelViewMatrix(), Weft::Matrix4f());
    const Weft::DisplayObjectContainer::Ptr empty = new Weft::DisplayObjectContainer("empty");
    r.renderDisplayList(empty);
    EXPECT_EQ(r.m_nRenderedFrames, 2u);
}

// Matrices are stored by columns, so elements 12 to 14 hold the translation, and each operation is
// multiplied on from the right. Later operations therefore act in the axes that earlier ones have
// set up.
TYPED_TEST_P(SharedRenderer, MatricesFollowThePostMultiplyingOperations)
{
    Weft::RendererGL& r = this->renderer();
    EXPECT_EQ(r.getProjectionMatrix(), Weft::Matrix4f());
    EXPECT_EQ(r.getModelViewMatrix(), Weft::Matrix4f());
    EXPECT_EQ(r.getTextureMatrix(), Weft::Matrix4f());

    r.ortho(-240, 240, -160, 160, -1, 1);
    Weft::Matrix4f p = r.getProjectionMatrix();
    // Half the width scales to 1: 2 / (240 + 240) = 1 / 240. The vertical factor 2 / 320 has its
    // sign turned.
    EXPECT_FLOAT_EQ(p[0], 1.0f / 240.0f);
    EXPECT_FLOAT_EQ(p[5], -1.0f / 160.0f); // stage y points down
    EXPECT_FLOAT_EQ(p[10], -1.0f);
    EXPECT_EQ(p[12], 0.0f);
    EXPECT_EQ(p[13], 0.0f);
    EXPECT_EQ(p[14], 0.0f);
    EXPECT_EQ(p[15], 1.0f);

    // ortho multiplies onto the current projection, so without this the second one would be
    // combined with the first.
    r.loadIdentity(Weft::Renderer::MM_Projection);
    r.ortho(0, 320, 0, 480, -1, 1);
    p = r.getProjectionMatrix();
    // With the stage from 0 to 320 and 0 to 480, the point (0, 0) must land at (-1, 1), the top
    // left corner of the clip space.
    EXPECT_FLOAT_EQ(p[12], -1.0f);
    EXPECT_FLOAT_EQ(p[13], 1.0f);

    // Ninety degrees map x onto y: clockwise on the y-down stage.
    r.rotate(90, Weft::Renderer::MM_ModelView);
    Weft::Matrix4f m = r.getModelViewMatrix();
    EXPECT_FLOAT_EQ(m[1], 1.0f);
    EXPECT_FLOAT_EQ(m[4], -1.0f);
    // The cosine of 90 degrees is not exactly zero in floating point, hence the tolerance.
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m[5], 0.0f, 1e-6f);
    // A translation after the rotation moves along the turned axes.
    r.translate(Weft::Vector2f(10, 0), Weft::Renderer::MM_ModelView);
    m = r.getModelViewMatrix();
    EXPECT_NEAR(m[12], 0.0f, 1e-5f);
    EXPECT_NEAR(m[13], 10.0f, 1e-5f);
    r.scale(Weft::Vector2f(2, 3), Weft::Renderer::MM_ModelView);
    m = r.getModelViewMatrix();
    // The scale acts on the columns: the turned x column has 1 × 2 in element 1, and the y column
    // has -1 × 3 in element 4. Multiplied from the left, the factors would have changed places.
    EXPECT_NEAR(m[1], 2.0f, 1e-5f);
    EXPECT_NEAR(m[4], -3.0f, 1e-5f);
}

// Each mode starts from a different matrix, so a push or pop that reached the wrong stack would
// show. The comparison is exact, which calls for a saved copy; undoing a rotation by 33 degrees
// with arithmetic would leave rounding errors.
TYPED_TEST_P(SharedRenderer, EachModeHasItsOwnStackAndPopsRestoreExactly)
{
    Weft::RendererGL& r = this->renderer();
    typedef Weft::Renderer R;
    r.translate(Weft::Vector2f(1, 2), R::MM_ModelView);
    r.translate(Weft::Vector2f(3, 4), R::MM_Texture);
    r.scale(Weft::Vector2f(5, 6), R::MM_Projection);
    const Weft::Matrix4f modelView = r.getModelViewMatrix();
    const Weft::Matrix4f texture = r.getTextureMatrix();
    const Weft::Matrix4f projection = r.getProjectionMatrix();
    EXPECT_EQ(modelView[12], 1.0f);
    EXPECT_EQ(texture[13], 4.0f);
    EXPECT_EQ(projection[5], 6.0f);

    for (R::MatrixMode mode : {R::MM_ModelView, R::MM_Texture, R::MM_Projection})
    {
        r.pushMatrix(mode);
        r.rotate(33, mode);
        r.translate(Weft::Vector2f(7, 7), mode);
    }
    // Any other mode acts on the model-view.
    r.translate(Weft::Vector2f(100, 0), static_cast<R::MatrixMode>(9));
    // Done after the push, so the pop below also takes this change back.
    EXPECT_NE(r.getModelViewMatrix(), modelView);
    // Popped in the order they were pushed and not in reverse, which works because the stacks are
    // separate.
    for (R::MatrixMode mode : {R::MM_ModelView, R::MM_Texture, R::MM_Projection})
        r.popMatrix(mode);
    EXPECT_EQ(r.getModelViewMatrix(), modelView);
    EXPECT_EQ(r.getTextureMatrix(), texture);
    EXPECT_EQ(r.getProjectionMatrix(), projection);
    r.loadIdentity(R::MM_Texture);
    EXPECT_EQ(r.getTextureMatrix(), Weft::Matrix4f());
    EXPECT_EQ(r.getModelViewMatrix(), modelView);
}

// Runs the viewport and the projection backwards. A frame-buffer point counts from the bottom
// left: (320, 480) is the middle of 640 by 960, so it becomes (0, 0) in clip space and the stage
// origin.
TYPED_TEST_P(SharedRenderer, UnprojectGivesTheStagePointUnderAFrameBufferPoint)
{
    Weft::RendererGL& r = this->renderer();
    r.setViewport(Weft::Rectangle<int>(0, 0, 640, 960));
    r.loadIdentity(Weft::Renderer::MM_Projection);
    r.ortho(-160, 160, -240, 240, -1, 1);
    const Weft::Vector2f centre = r.unproject(Weft::Vector2f(320, 480));
    EXPECT_EQ(centre.x, 0.0f);
    EXPECT_EQ(centre.y, 0.0f);
    const Weft::Vector2f corner = r.unproject(Weft::Vector2f(0, 0));
    // Clip space (-1, -1) gives x = -160, and y = 240 because the projection turns the vertical
    // axis.
    EXPECT_FLOAT_EQ(corner.x, -160.0f);
    EXPECT_NEAR(corner.y, 239.99998f, 2e-5f); // bottom left of the y-down stage
    const Weft::Vector2f top = r.unproject(Weft::Vector2f(640, 960));
    EXPECT_NEAR(top.x, 160.0f, 1e-4f);
    EXPECT_NEAR(top.y, -240.0f, 1e-4f);
    // The model-view plays no part.
    r.translate(Weft::Vector2f(50, 50), Weft::Renderer::MM_ModelView);
    // If the model-view were undone as well, the translation would move the result to (-50, -50).
    EXPECT_EQ(r.unproject(Weft::Vector2f(320, 480)), Weft::Vector2f(0, 0));
}

// Each half breaks one thing and keeps the other usable, so the two causes are checked apart.
// Callers get (0, 0) and no sign of failure, which looks just like a real hit at the stage origin.
TYPED_TEST_P(SharedRenderer, UnprojectFailuresGiveTheStageOrigin)
{
    Weft::RendererGL& r = this->renderer();
    // A minimised window: the viewport is empty.
    r.setViewport(Weft::Rectangle<int>(0, 0, 0, 0));
    r.loadIdentity(Weft::Renderer::MM_Projection);
    r.ortho(-160, 160, -240, 240, -1, 1);
    // With a width and height of 0 there is no way to scale a pixel to clip space, although the
    // projection itself is fine.
    EXPECT_EQ(r.unproject(Weft::Vector2f(10, 10)), Weft::Vector2f(0, 0));
    // A projection that cannot be inverted.
    r.setViewport(Weft::Rectangle<int>(0, 0, 640, 960));
    // Scaling by zero empties the x and y columns, which makes the determinant 0. The viewport has
    // been made valid again, so the matrix alone is the cause.
    r.scale(Weft::Vector2f(0, 0), Weft::Renderer::MM_Projection);
    EXPECT_EQ(r.unproject(Weft::Vector2f(10, 10)), Weft::Vector2f(0, 0));
}

// gtest compares this list with the tests defined above when the program starts and stops with an
// error if a name is missing or unknown, so adding, renaming or removing a test means a change
// here too.
REGISTER_TYPED_TEST_SUITE_P(
    SharedRenderer, DrawsTheReferenceScene, ClearTakesRedGreenAndBlueWithAlphaZero,
    ViewportIsStoredAndSentToGL, BlendingIsOnAtFirstAndOnlySentWhenItChanges,
    ImmediateModeDrawsItsListAtEveryEnd, TexturedImmediateListsDrawTheTexture,
    ColourStackMultipliesAndRestores, LoadTextureGivesTheLoadedTextureOfANameWhateverTheKey,
    TextureStorageIsTheImagesOwnSizeWhereTheContextTakesItElsePadded,
    RepeatingTexturesAreStretchedWhereTheirOwnSizeCannotRepeat, PaddedStorageDrawsTheImageAsItsOwnSizeDoes,
    QuadsSharingTextureAndStateDrawTogetherWithTheSamePixels,
    SpritesOfOneTextureDrawInOneRunUnderEveryRendererMadeInTurn,
    QuadsJoinAnEarlierRunOfTheirTextureOnlyPastQuadsTheyDoNotOverlap,
    PackedImagesAreRegionsOfTheirSheetDrawnAsTheirOwnFilesAndInOneRun, AnUnreadableImageStillMakesAnEmptyLoadedTexture,
    LoadingAgainReplacesTheGLTexture, TexturesClampUnlessSwitchedToRepeat,
    UploadsAndWrapChangesLeaveTheRecordedTextureBound, TextureUnitsRecordWhatWasBound,
    VertexSourcesAreOnlyChangedWhenTheyDiffer, BuffersHoldTheirBytes,
    RenderingADisplayListCountsTheFrameAndResetsTheModelView, MatricesFollowThePostMultiplyingOperations,
    EachModeHasItsOwnStackAndPopsRestoreExactly, UnprojectGivesTheStagePointUnderAFrameBufferPoint,
    UnprojectFailuresGiveTheStageOrigin);

} // namespace WeftRenderTest
