// What only the OpenGL ES 1.1 back end does: the fixed-function matrices, colour and texture
// environment behind their mirrors, client-state arrays, and inert programs.
#include "engine/render/RendererGLES1.h"
#include "engine/core/Property.h"
#include "engine/render/ShaderProgramNull.h"
#include "engine/render/common/GLRendererFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Weft;

namespace WeftRenderTest
{

// Checks the fixed-function state from two sides: the values the renderer mirrors in its own
// fields and the values GL itself reports through its query calls. Several tests alter GL directly
// and then repeat a renderer call; if GL still holds the foreign value, the renderer compared the
// request with its mirror and sent nothing. The helpers read the current colour and build
// reference matrices without moving GL's matrix mode, so the mirrors stay in step. Other tests
// cover texture binding, inert programs, one rendered pixel and the client arrays.
class RendererGLES1Test : public GLRendererTest<1>
{
protected:
    RendererGLES1& es1() { return static_cast<RendererGLES1&>(renderer()); }
    std::vector<float> currentColour()
    {
        std::vector<float> c(4);
        glGetFloatv(GL_CURRENT_COLOR, c.data());
        return c;
    }
    // GL's own orthographic matrix for these bounds, made on the texture matrix and read back.
    Matrix4f glOrtho(float l, float r, float b, float t)
    {
        // The mode is saved and later restored with raw GL calls, because the renderer's mirror
        // never hears of this switch. Push and pop likewise keep the caller's texture matrix
        // intact.
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glLoadIdentity();
        glOrthof(l, r, b, t, -1, 1);
        Matrix4f m;
        glGetFloatv(GL_TEXTURE_MATRIX, m.m);
        glPopMatrix();
        glMatrixMode(GLenum(mode));
        return m;
    }
};

TEST_F(RendererGLES1Test, ConstructionLeavesTheProjectionSelectedAndWhiteApplied)
{
    EXPECT_EQ(RendererGLES1::getInstance(), &es1());
    EXPECT_STREQ(es1().getClassName(), "RendererGLES1");
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_PROJECTION);
    EXPECT_EQ(es1().m_matrixMode, uint32_t(Renderer::MM_Projection));
    EXPECT_EQ(currentColour(), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(es1().m_appliedColor, Color(0xFFFFFFFFu));
    // Four floats make 16 bytes, position then texture coordinates; position alone takes two
    // floats, 8 bytes.
    EXPECT_EQ(es1().getTexturedVertexStructure()->getStride(), 16);
    EXPECT_EQ(es1().getUntexturedVertexStructure()->getStride(), 8);

    const ClassInfo* info = RendererGLES1::getClassInfoStatic();
    // A dynamic_cast of null yields null, so a missing accessor fails here just as one of the
    // wrong type does.
    for (const char* name : {"getProjectionMatrix", "getModelViewMatrix", "getTextureMatrix"})
        EXPECT_TRUE(dynamic_cast<const SimpleAccessor<Matrix4f>*>(info->findAccessor(name))) << name;
    EXPECT_EQ(info->findAccessor("getMaterialColor"), nullptr);

    m_pRenderer = nullptr;
    Renderer::releaseInstance();
    EXPECT_EQ(RendererGLES1::getInstance(), nullptr);
}

TEST_F(RendererGLES1Test, OrthoIsGLsOwnWithTopAndBottomSwapped)
{
    es1().rotate(10, Renderer::MM_ModelView); // ortho acts on the projection whatever the mode
    es1().ortho(-240, 240, -160, 160, -1, 1);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_PROJECTION);
    const Matrix4f p = es1().getProjectionMatrix();
    // Both matrices come from GL, so they can be compared exactly. The third argument, -160, ends
    // up as GL's top and 160 as its bottom.
    EXPECT_EQ(p, glOrtho(-240, 240, 160, -160));
    EXPECT_FLOAT_EQ(p[0], 1.0f / 240.0f);
    // The y scale is 2 / (top - bottom) = 2 / (-160 - 160) = -1/160, so y = -160 maps to +1, the
    // upper edge.
    EXPECT_FLOAT_EQ(p[5], -1.0f / 160.0f);
    // Reading matrices leaves the mode alone.
    es1().rotate(10, Renderer::MM_Texture);
    es1().getModelViewMatrix();
    es1().getProjectionMatrix();
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_TEXTURE);
}

TEST_F(RendererGLES1Test, UnprojectResetsTheModelViewAndLeavesItSelected)
{
    es1().setViewport(Rectangle<int>(0, 0, 640, 960));
    es1().loadIdentity(Renderer::MM_Projection);
    es1().ortho(-160, 160, -240, 240, -1, 1);
    // Moves the model-view away from identity, so that the reset can be seen.
    es1().translate(Vector2f(3, 4), Renderer::MM_ModelView);
    // The returned point is not needed; only the side effects on the matrices and the mode are
    // tested.
    es1().unproject(Vector2f(1, 1));
    EXPECT_EQ(es1().getModelViewMatrix(), Matrix4f());
    EXPECT_EQ(es1().m_matrixMode, uint32_t(Renderer::MM_ModelView));
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    const Matrix4f projection = es1().getProjectionMatrix();
    // If the mirror still named the projection after unproject, this call would skip the switch
    // and change the model-view, leaving the projection as it was.
    es1().ortho(-1, 1, -1, 1, -1, 1);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_PROJECTION);
    EXPECT_NE(es1().getProjectionMatrix(), projection);
}

TEST_F(RendererGLES1Test, MatrixModeIsOnlySentWhenItChanges)
{
    es1().rotate(30, Renderer::MM_ModelView);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    glMatrixMode(GL_TEXTURE); // behind the renderer's back
    // The mirror already says model-view, so no mode is sent and this rotation lands on the
    // texture matrix.
    es1().rotate(30, Renderer::MM_ModelView);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_TEXTURE);
    // Brings GL back in step with the mirror before the renderer is used again.
    glMatrixMode(GL_MODELVIEW);
    es1().scale(Vector2f(2, 2), static_cast<Renderer::MatrixMode>(9)); // any other mode is the model-view
    EXPECT_EQ(es1().m_matrixMode, uint32_t(Renderer::MM_ModelView));
    es1().pushMatrix(Renderer::MM_Texture);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_TEXTURE);
    es1().popMatrix(Renderer::MM_Texture);
}

TEST_F(RendererGLES1Test, NoTextureSwitchesTexturingOffButKeepsTheBinding)
{
    WeftTest::TempResourceDir dir;
    // 2 x 2 pixels of four bytes each make 16 bytes, all 255: opaque white.
    writeImage(dir, "a.png", 2, 2, ImageBytes(16, 255));
    const Texture::Ptr texture = renderer().loadTexture("a.png", Color(0u), false);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    es1().bindTexture(texture, 0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(GLuint(integer(GL_TEXTURE_BINDING_2D)), texture->m_textureName);
    es1().bindTexture(nullptr, 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(GLuint(integer(GL_TEXTURE_BINDING_2D)), texture->m_textureName);
    // The name is still bound from before, so a shortcut that compared names alone would leave
    // texturing off.
    es1().bindTexture(texture, 0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    // Another unit goes through the active-unit mirror.
    es1().bindTexture(texture, 1);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_EQ(es1().m_activeTextureUnit, 1u);
    // Texturing is enabled per unit, so unit 1 is switched off while it is still the active one.
    es1().bindTexture(nullptr, 1);
    es1().setActiveTextureUnit(0);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
}

TEST_F(RendererGLES1Test, ProgramsAreInertAndAlwaysAccepted)
{
    const ShaderProgram::Ptr program = es1().createShaderProgram();
    EXPECT_STREQ(program->getClassName(), "ShaderProgramNull");
    EXPECT_FALSE(program->getName().empty());
    EXPECT_TRUE(es1().useShaderProgram(program));
    EXPECT_TRUE(es1().useShaderProgram(nullptr));
    // Nothing is returned to check; the calls only have to complete.
    es1().useBuiltInShaderProgram(0);
    es1().useBuiltInShaderProgram(1);
}

TEST_F(RendererGLES1Test, TheTextureEnvironmentFollowsTheAddColourMirror)
{
    const auto mode = [] {
        GLint value = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
        return value;
    };
    EXPECT_EQ(mode(), GL_MODULATE);
    es1().setAddColor(true);
    EXPECT_EQ(mode(), GL_ADD);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); // behind the renderer's back
    // The mirror is already true, so nothing is sent and the mode set by hand survives.
    es1().setAddColor(true);
    EXPECT_EQ(mode(), GL_MODULATE);
    es1().setAddColor(false);
    EXPECT_EQ(mode(), GL_MODULATE);
    EXPECT_FALSE(es1().m_isAddColor);
}

TEST_F(RendererGLES1Test, AddColourAddsTheColourToTheTexture)
{
    WeftTest::TempResourceDir dir;
    const Rgba blue[4] = {{0, 0, 128, 255}, {0, 0, 128, 255}, {0, 0, 128, 255}, {0, 0, 128, 255}};
    writeImage(dir, "blue.png", 4, 4, quadrantImage(4, 4, blue));
    const Texture::Ptr texture = renderer().loadTexture("blue.png", Color(0u), false);
    setStageProjection();
    renderer().clear(Color(0xFF000000u));
    const DisplayObjectContainer::Ptr root = new DisplayObjectContainer("root");
    Quad* quad = new Quad("q", texture, 8);
    quad->m_doAddColor = true;
    // Opaque with red 128. Adding it to the texture's blue 128 gives (128, 0, 128), whereas
    // modulating would multiply each channel by zero and give black.
    quad->m_color = Color(0xFF800000u);
    root->addChild(quad);
    renderer().renderDisplayList(root);
    EXPECT_TRUE(pixelNear(32, 32, {128, 0, 128, 255}, 1));
}

TEST_F(RendererGLES1Test, TheDrawingColourReachesGLOnlyWhenItChanges)
{
    // The bytes run alpha, red, green, blue: alpha 0x80 is 128 and red is 255.
    es1().setColor(Color(0x80FF0000u));
    EXPECT_EQ(currentColour()[0], 1.0f);
    EXPECT_FLOAT_EQ(currentColour()[3], 128.0f / 255.0f);
    es1().pushColor();
    glColor4f(0, 0, 1, 1); // behind the renderer's back
    es1().popColor();      // restores the colour already applied: not sent
    EXPECT_EQ(currentColour(), (std::vector<float>{0, 0, 1, 1}));
    // The colour equals the applied one, so only the true argument makes it reach GL again,
    // replacing the blue set by hand.
    es1().applyColor(Color(0x80FF0000u), true);
    EXPECT_EQ(currentColour()[0], 1.0f);
    EXPECT_EQ(currentColour()[2], 0.0f);
}

TEST_F(RendererGLES1Test, EachUsageFeedsItsClientArray)
{
    typedef Renderer::VertexStructure S;
    const float data[16] = {};
    es1().setTexturedVertexPointer(data);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    void* pointer = nullptr;
    glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &pointer);
    // The texture coordinates start after two position floats, 8 bytes into the vertex.
    EXPECT_EQ(pointer, static_cast<const void*>(data + 2));
    EXPECT_EQ(integer(GL_TEXTURE_COORD_ARRAY_STRIDE), 16);
    // Switching to a layout without texture coordinates must also disable the array left on by the
    // previous one.
    es1().setVertexPointer(data, es1().getUntexturedVertexStructure());
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));

    S* full = es1().createVertexStructure();
    full->addAttribute("position", 3, S::CT_Float, S::VU_Position, 0);
    full->addAttribute("normal", 3, S::CT_Float, S::VU_Normal, 0);
    // An attribute with no usage feeds no array but still takes its 4 bytes, which moves the
    // colour along.
    full->addAttribute("padding", 1, S::CT_Float, S::VU_None, 0);
    full->addAttribute("colour", 4, S::CT_UnsignedByte, S::VU_Color, 1);
    es1().setVertexPointer(data, full);
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(integer(GL_COLOR_ARRAY_TYPE), GL_UNSIGNED_BYTE);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_SIZE), 3);
    glGetPointerv(GL_COLOR_ARRAY_POINTER, &pointer);
    // Position 12, normal 12 and padding 4 put the colour at byte 28; its own four bytes bring the
    // stride to 32.
    EXPECT_EQ(pointer, static_cast<const void*>(reinterpret_cast<const char*>(data) + 28));
    EXPECT_EQ(integer(GL_COLOR_ARRAY_STRIDE), 32);
}

} // namespace WeftRenderTest
