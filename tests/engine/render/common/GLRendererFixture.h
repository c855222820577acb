#pragma once
// What the GL test executables share: a fixture that makes the renderer of one back end by class
// name on the process's headless context, pixel probes, test images, and one scene that both back
// ends must draw to the same pixels.
#include "engine/core/AssetManager.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/render/RendererGL.h"
#include "engine/render/Texture.h"
#include "support/HeadlessGL.h"
#include "support/RegistryFixture.h"
#include "support/TempResourceDir.h"
#include "support/TestImageFiles.h"

#include <GLES/gl.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace WeftRenderTest
{

// Every GL test of one process draws on a context of this size.
const int kSize = 64;

struct Rgba
{
    int r, g, b, a;
};

inline Rgba pixelAt(int x, int y)
{
    const uint32_t p = WeftTest::HeadlessGL::pixel(x, y);
    return Rgba{int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
}

inline ::testing::AssertionResult pixelNear(int x, int y, Rgba expected, int tolerance)
{
    const Rgba got = pixelAt(x, y);
    const int d[4] = {got.r - expected.r, got.g - expected.g, got.b - expected.b, got.a - expected.a};
    for (int c : d)
        if (c > tolerance || c < -tolerance)
            return ::testing::AssertionFailure()
                   << "pixel (" << x << "," << y << ") is (" << got.r << "," << got.g << "," << got.b << ","
                   << got.a << "), expected (" << expected.r << "," << expected.g << "," << expected.b << ","
                   << expected.a << ") within " << tolerance;
    return ::testing::AssertionSuccess();
}

// The frame-buffer pixel under a stage point of the test projection: ortho(-32, 32, -32, 32) on
// the 64 by 64 viewport puts the stage origin at the centre with y pointing down.
inline int pixelX(float stageX)
{
    return int(stageX + kSize / 2);
}
inline int pixelY(float stageY)
{
    return int(kSize / 2 - stageY);
}

// Puts GL back to its defaults between tests (each test makes a new renderer whose mirrors start
// from those defaults). ES 1 state is only touched on an ES 1 context.
inline void resetGLState(int esVersion)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glViewport(0, 0, kSize, kSize);
    if (esVersion == 2)
    {
        glUseProgram(0);
        for (GLuint i = 0; i < 8; ++i)
            glDisableVertexAttribArray(i);
    }
    else
    {
        for (GLenum mode : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW})
        {
            glMatrixMode(mode);
            glLoadIdentity();
        }
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glDisable(GL_TEXTURE_2D);
        for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY})
            glDisableClientState(array);
        glColor4f(1, 1, 1, 1);
    }
    while (glGetError() != GL_NO_ERROR)
    {}
}

// A fresh registry, the back end made by class name as "renderer", and an asset manager; GL must
// report no error by the end of every test.
template <int EsVersion> class GLRendererTest : public WeftTest::RegistryTest
{
protected:
    static const char* className() { return EsVersion == 2 ? "RendererGLES2" : "RendererGLES1"; }

    // One integer of GL's state.
    static GLint integer(GLenum what)
    {
        GLint value = 0;
        glGetIntegerv(what, &value);
        return value;
    }

    void SetUp() override
    {
        WeftTest::RegistryTest::SetUp();
        if (!WeftTest::HeadlessGL::ensure(EsVersion, kSize, kSize))
            GTEST_SKIP() << "no headless OpenGL ES " << EsVersion << " context on this machine";
        m_hasContext = true;
        makeRenderer();
        m_pAssets = new Weft::AssetManager("assets");
    }

    // Ends the renderer there is (GL back to its defaults) and makes a new one by class name.
    void makeRenderer()
    {
        m_pRenderer = nullptr;
        Weft::Renderer::releaseInstance();
        resetGLState(EsVersion);
        Weft::Object* made = this->registry().createObject(className(), "renderer", nullptr, false);
        m_pRenderer = dynamic_cast<Weft::RendererGL*>(made);
        ASSERT_NE(m_pRenderer, nullptr);
        ASSERT_EQ(Weft::Renderer::getInstance(), m_pRenderer);
    }

    void TearDown() override
    {
        if (m_hasContext)
        {
            m_pAssets = nullptr;
            Weft::AssetManager::releaseInstance();
            m_pRenderer = nullptr;
            Weft::Renderer::releaseInstance();
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
        WeftTest::RegistryTest::TearDown();
    }

    Weft::RendererGL& renderer() { return *m_pRenderer; }

    // The viewport and the test projection: stage origin at the centre, y down.
    void setStageProjection()
    {
        renderer().setViewport(Weft::Rectangle<int>(0, 0, kSize, kSize));
        renderer().loadIdentity(Weft::Renderer::MM_Projection);
        renderer().ortho(-kSize / 2.0f, kSize / 2.0f, -kSize / 2.0f, kSize / 2.0f, -1, 1);
    }

    Weft::RendererGL* m_pRenderer = nullptr;
    Weft::AssetManager* m_pAssets = nullptr;
    bool m_hasContext = false;
};

// Straight-alpha RGBA of a test image, top row first.
typedef std::vector<uint8_t> ImageBytes;

// A width by height image of four quadrants (top left, top right, bottom left, bottom right).
inline ImageBytes quadrantImage(uint32_t width, uint32_t height, const Rgba (&colours)[4])
{
    ImageBytes bytes;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const Rgba& c = colours[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
            bytes.insert(bytes.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)});
        }
    return bytes;
}

inline void writeImage(const WeftTest::TempResourceDir& dir, const std::string& name, uint32_t width,
                       uint32_t height, const ImageBytes& bytes)
{
    ASSERT_TRUE(WeftTest::writePngFile(dir.getPath() + "/" + name, width, height, bytes)) << name;
}

// A square of side 2 × m_halfSize centred on the object's origin, drawn like a sprite: its
// texture from client memory or from a static buffer, or without a texture through immediate mode.
class Quad : public Weft::DisplayObject
{
public:
    Quad(const std::string& name, Weft::Texture* texture, float halfSize, bool useBuffer = false)
        : DisplayObject(name), m_pTexture(texture), m_halfSize(halfSize), m_useBuffer(useBuffer)
    {
        const float h = halfSize;
        // Strip order; the top of the image (t = 0) at the top of the y-down stage.
        const float v[16] = {-h, -h, 0, 0, h, -h, 1, 0, -h, h, 0, 1, h, h, 1, 1};
        for (int i = 0; i < 16; ++i)
            m_vertices[i] = v[i];
    }
    ~Quad() override
    {
        Weft::Renderer* renderer = Weft::Renderer::getInstance();
        if (m_buffer != 0 && renderer)
            renderer->deleteBuffer(m_buffer);
    }

    void draw() override
    {
        Weft::Renderer* renderer = Weft::Renderer::getInstance();
        if (!m_pTexture)
        {
            renderer->bindTexture(nullptr, 0);
            renderer->begin(GL_TRIANGLE_STRIP);
            for (int i = 0; i < 4; ++i)
                renderer->vertex(Weft::Vector2f(m_vertices[4 * i], m_vertices[4 * i + 1]));
            renderer->end();
            return;
        }
        renderer->bindTexture(m_pTexture, 0);
        if (m_useBuffer)
        {
            if (m_buffer == 0)
                m_buffer = renderer->createBuffer(m_vertices, sizeof m_vertices);
            renderer->bindVertexBuffer(m_buffer, renderer->getTexturedVertexStructure());
        }
        else
        {
            renderer->setTexturedVertexPointer(m_vertices);
        }
        renderer->drawArrays(GL_TRIANGLE_STRIP, 4, 0);
    }

    Weft::Texture::Ptr m_pTexture;
    float m_halfSize;
    bool m_useBuffer;
    uint32_t m_buffer = 0;
    float m_vertices[16];
};

// One probe of the reference scene: a stage point and the colour both back ends must give.
struct Probe
{
    const char* what;
    float x, y;
    Rgba expected;
};

// Background 0xff204060, then four 16 by 16 quads of a quadrant texture (red, green, blue,
// premultiplied half white) at the quadrant centres of the stage:
// upper left plain; upper right turned by 90 degrees (clockwise on the stage); lower left
// coloured 0x80808080 from a static buffer; lower right a second image keyed on magenta; and at
// the centre one more with 0xFF0000FF added instead of multiplied (the editor's selected piece).
const Probe kSceneProbes[] = {
    {"background", 0, 28, {0x20, 0x40, 0x60, 255}},
    {"background corner", -29, 29, {0x20, 0x40, 0x60, 255}},
    {"plain top left red", -20, -20, {255, 0, 0, 255}},
    {"plain top right green", -12, -20, {0, 255, 0, 255}},
    {"plain bottom left blue", -20, -12, {0, 0, 255, 255}},
    // Premultiplied (128, 128, 128, 128) over the background.
    {"plain bottom right half white", -12, -12, {144, 160, 176, 255}},
    // Turned clockwise: top left goes to top right, top right to bottom right, and so on.
    {"turned top right red", 20, -20, {255, 0, 0, 255}},
    {"turned bottom right green", 20, -12, {0, 255, 0, 255}},
    {"turned top left blue", 12, -20, {0, 0, 255, 255}},
    {"turned bottom left half white", 12, -12, {144, 160, 176, 255}},
    // Red × 0x80808080 is (128, 0, 0, 128), green (0, 128, 0, 128), over the background.
    {"coloured red", -20, 12, {144, 32, 48, 255}},
    {"coloured green", -12, 12, {16, 160, 48, 255}},
    {"keyed magenta shows the background", 12, 12, {0x20, 0x40, 0x60, 255}},
    {"keyed neighbour stays yellow", 20, 12, {255, 255, 0, 255}},
    {"keyed bottom stays yellow", 12, 20, {255, 255, 0, 255}},
    // Blue added to each texel, saturating; the texel's alpha stays (times the colour's 255).
    {"added red turns magenta", -4, -4, {255, 0, 255, 255}},
    {"added green turns cyan", 4, -4, {0, 255, 255, 255}},
    {"added blue stays blue", -4, 4, {0, 0, 255, 255}},
    // (128, 128, 255, 128) over the background.
    {"added half white", 4, 4, {144, 160, 255, 255}},
};

// Builds the images in dir, draws the scene with the current renderer, and leaves its pixels in
// the colour buffer.
inline void drawReferenceScene(Weft::RendererGL& renderer, const WeftTest::TempResourceDir& dir)
{
    const Rgba quadrants[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
    writeImage(dir, "quadrants.png", 4, 4, quadrantImage(4, 4, quadrants));
    const Rgba keyed[4] = {{255, 0, 255, 255}, {255, 255, 0, 255}, {255, 255, 0, 255}, {255, 255, 0, 255}};
    writeImage(dir, "keyed.png", 4, 4, quadrantImage(4, 4, keyed));
    const Weft::Texture::Ptr texture = renderer.loadTexture("quadrants.png", Weft::Color(0u), false);
    const Weft::Texture::Ptr keyedTexture =
        renderer.loadTexture("keyed.png", Weft::Color(0xFFFF00FFu), false);
    ASSERT_TRUE(texture && keyedTexture);

    const Weft::DisplayObjectContainer::Ptr root = new Weft::DisplayObjectContainer("root");
    Quad* background = new Quad("background", nullptr, kSize / 2.0f);
    background->m_color = Weft::Color(0xFF204060u);
    root->addChild(background);
    Quad* plain = new Quad("plain", texture, 8);
    plain->m_position = Weft::Vector2f(-16, -16);
    root->addChild(plain);
    Quad* turned = new Quad("turned", texture, 8);
    turned->m_position = Weft::Vector2f(16, -16);
    turned->m_rotationDegrees = 90;
    root->addChild(turned);
    Quad* added = new Quad("added", texture, 8);
    added->m_color = Weft::Color(0xFF0000FFu);
    added->m_doAddColor = true;
    root->addChild(added);
    Quad* coloured = new Quad("coloured", texture, 8, true);
    coloured->m_position = Weft::Vector2f(-16, 16);
    coloured->m_color = Weft::Color(0x80808080u);
    root->addChild(coloured);
    Quad* keyedQuad = new Quad("keyed", keyedTexture, 8);
    keyedQuad->m_position = Weft::Vector2f(16, 16);
    root->addChild(keyedQuad);

    renderer.setViewport(Weft::Rectangle<int>(0, 0, kSize, kSize));
    renderer.clear(Weft::Color(0xFF000000u));
    renderer.loadIdentity(Weft::Renderer::MM_Projection);
    renderer.ortho(-kSize / 2.0f, kSize / 2.0f, -kSize / 2.0f, kSize / 2.0f, -1, 1);
    renderer.renderDisplayList(root);
    // The buffer quad deletes its buffer through the renderer while the renderer lives.
}

} // namespace WeftRenderTest
