// What only the OpenGL ES 2 back end does: its built-in programs and their uniform feeders, the
// program switch, generic vertex attributes, and the fixed-function state it must not send.
#include "engine/render/RendererGLES2.h"
#include "engine/core/Property.h"
#include "engine/render/ShaderProgramGL.h"
#include "engine/render/ShaderUniformUpdater.h"
#include "engine/render/common/GLRendererFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Weft;

namespace WeftRenderTest
{

// These tests run a real OpenGL ES 2 renderer and compare three views of the same state: what the
// renderer mirrors in its own members, what GL reports through its query calls, and the pixels a
// draw leaves behind. In a typical draw, matrices and colour go into the renderer, a vertex
// pointer and a program are chosen, and drawArrays has the current program's updaters read the
// renderer's accessors into uniforms. Some tests change GL directly, so that the mirror and GL
// disagree on purpose and the renderer's shortcuts become visible.
class RendererGLES2Test : public GLRendererTest<2>
{
protected:
    RendererGLES2& es2() { return static_cast<RendererGLES2&>(renderer()); }
    GLint attributeEnabled(GLuint index)
    {
        // GL leaves the output untouched when a query fails, so starting at 0 makes a failed query
        // read as disabled.
        GLint value = 0;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
        return value;
    }
    // A flat quad of side 2 × h at (x, y) with the current colour and the untextured program.
    void drawFlatQuad(float x, float y, float h)
    {
        // The push and the pop enclose the translation, so the caller's model-view is the same
        // afterwards and quads can be placed one after another from the same origin.
        renderer().pushMatrix(Renderer::MM_ModelView);
        renderer().translate(Vector2f(x, y), Renderer::MM_ModelView);
        // Strip order: with h = 4 the corners are (-4,-4), (4,-4), (-4,4) and (4,4), two triangles
        // that share the middle pair.
        const float v[8] = {-h, -h, h, -h, -h, h, h, h};
        // GL stores only the address of this local array and reads it during drawArrays, so the
        // draw has to come before the function returns. A later draw needs a vertex pointer of its
        // own.
        renderer().setVertexPointer(v, renderer().getUntexturedVertexStructure());
        renderer().useBuiltInShaderProgram(1);
        renderer().drawArrays(GL_TRIANGLE_STRIP, 4, 0);
        renderer().popMatrix(Renderer::MM_ModelView);
    }
};

TEST_F(RendererGLES2Test, ConstructionBuildsBothProgramsQuietly)
{
    // Capturing begins before the renderer is made, so any shader or link log written during
    // construction fails the test.
    testing::internal::CaptureStderr();
    makeRenderer();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(RendererGLES2::getInstance(), &es2());
    EXPECT_STREQ(es2().getClassName(), "RendererGLES2");
    EXPECT_EQ(es2().getName(), "renderer");

    // Index 0 is the textured program and index 1 the untextured one, which has no texture matrix
    // and no added colour. The lists are compared as ordered vectors, so registering the same
    // updaters in another order fails too.
    const struct
    {
        std::vector<std::string> uniforms;
        std::vector<std::string> accessors;
    } expected[] = {
        {{"projectionMatrix", "modelViewMatrix", "textureMatrix", "material_color", "material_add"},
         {"getProjectionMatrix", "getModelViewMatrix", "getTextureMatrix", "getMaterialColor", "getMaterialAdd"}},
        {{"projectionMatrix", "modelViewMatrix", "material_color"},
         {"getProjectionMatrix", "getModelViewMatrix", "getMaterialColor"}},
    };
    for (uint32_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        ShaderProgram* program = es2().getBuiltInProgram(i);
        ASSERT_NE(program, nullptr);
        EXPECT_STREQ(program->getClassName(), "ShaderProgramGL");
        EXPECT_TRUE(program->isLinked());
        EXPECT_EQ(program->getShaderCount(), 2u);
        std::vector<std::string> uniforms, accessors;
        for (const auto& updater : program->m_uniformUpdaters)
        {
            // Each updater must already be resolved to this renderer and read through an accessor
            // method instead of a member property.
            EXPECT_TRUE(updater->isBound());
            EXPECT_EQ(updater->m_pBoundObject.get(), &es2());
            EXPECT_FALSE(updater->m_isObjectMemberProperty);
            uniforms.push_back(updater->m_uniformName);
            accessors.push_back(updater->m_objectMemberName);
        }
        EXPECT_EQ(uniforms, expected[i].uniforms);
        EXPECT_EQ(accessors, expected[i].accessors);
    }
    EXPECT_EQ(es2().getBuiltInProgram(2), nullptr);
    ShaderProgramGL* textured = static_cast<ShaderProgramGL*>(es2().getBuiltInProgram(0));
    // The textured program is current from the start, and the mirror and GL have to agree on it: a
    // later switch to the same program trusts the mirror alone.
    EXPECT_EQ(es2().getCurrentProgram(), textured);
    EXPECT_EQ(GLuint(integer(GL_CURRENT_PROGRAM)), textured->m_program);
    EXPECT_EQ(es2().getMaterialColor(), Color(0xFFFFFFFFu));

    Renderer::VertexStructure* t = es2().getTexturedVertexStructure();
    Renderer::VertexStructure* u = es2().getUntexturedVertexStructure();
    ASSERT_TRUE(t && u);
    // Strides are in bytes: two position floats and two texture coordinate floats give 16, the
    // position alone gives 8.
    EXPECT_EQ(t->getStride(), 16);
    ASSERT_EQ(t->m_attributes.size(), 2u);
    EXPECT_EQ(t->m_attributes[1].m_name, "texCoord");
    EXPECT_EQ(t->m_attributes[1].m_usage, Renderer::VertexStructure::VU_TexCoord);
    EXPECT_EQ(u->getStride(), 8);
    EXPECT_EQ(u->m_attributes.size(), 1u);
    // A structure added later moves neither.
    es2().createVertexStructure();
    EXPECT_EQ(es2().getTexturedVertexStructure(), t);
    EXPECT_EQ(es2().getUntexturedVertexStructure(), u);
}

TEST_F(RendererGLES2Test, AccessorsAreRegisteredOnTheBackEndsOwnClass)
{
    // Updaters look accessors up by name. The casts also check the value type, since an accessor
    // of another type gives null here: matrices, a colour and a float, matching the uniforms they
    // feed.
    const ClassInfo* info = RendererGLES2::getClassInfoStatic();
    for (const char* name : {"getProjectionMatrix", "getModelViewMatrix", "getTextureMatrix"})
        EXPECT_TRUE(dynamic_cast<const SimpleAccessor<Matrix4f>*>(info->findAccessor(name))) << name;
    EXPECT_TRUE(dynamic_cast<const SimpleAccessor<Color>*>(info->findAccessor("getMaterialColor")));
    EXPECT_TRUE(dynamic_cast<const SimpleAccessor<float>*>(info->findAccessor("getMaterialAdd")));
    // Only the concrete class can be created by name; the GL base class has no factory.
    EXPECT_TRUE(registry().getFactories().count("RendererGLES2"));
    EXPECT_FALSE(registry().getFactories().count("RendererGL"));
}

TEST_F(RendererGLES2Test, TheSingletonPointerEndsWithTheRenderer)
{
    EXPECT_EQ(RendererGLES2::getInstance(), &es2());
    // The fixture's pointer is cleared before the release, so it does not refer to the renderer
    // once that has gone. Afterwards both the back end's own instance pointer and the base class's
    // must be null.
    m_pRenderer = nullptr;
    Renderer::releaseInstance();
    EXPECT_EQ(RendererGLES2::getInstance(), nullptr);
    EXPECT_EQ(Renderer::getInstance(), nullptr);
}

TEST_F(RendererGLES2Test, TheCurrentProgramIsNotMadeCurrentAgain)
{
    ShaderProgram* textured = es2().getBuiltInProgram(0);
    ShaderProgram* untextured = es2().getBuiltInProgram(1);
    // The mirror still says textured while GL now has program 0. Asking for the textured program
    // therefore returns true without a GL call, and GL staying at 0 proves that the call was
    // skipped.
    glUseProgram(0); // behind the renderer's back
    EXPECT_TRUE(es2().useShaderProgram(textured));
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
    // A different program does reach GL, which brings the mirror and GL back together.
    es2().useBuiltInShaderProgram(1);
    EXPECT_EQ(es2().getCurrentProgram(), untextured);
    EXPECT_EQ(GLuint(integer(GL_CURRENT_PROGRAM)), static_cast<ShaderProgramGL*>(untextured)->m_program);
    // A refused request, null here or an unknown index below, leaves the current program as it
    // was.
    EXPECT_FALSE(es2().useShaderProgram(nullptr));
    EXPECT_EQ(es2().getCurrentProgram(), untextured);
    es2().useBuiltInShaderProgram(7); // no such program
    EXPECT_EQ(es2().getCurrentProgram(), untextured);
}

TEST_F(RendererGLES2Test, CreatedProgramsAreGLProgramsWithGeneratedNames)
{
    const ShaderProgram::Ptr a = es2().createShaderProgram();
    const ShaderProgram::Ptr b = es2().createShaderProgram();
    EXPECT_STREQ(a->getClassName(), "ShaderProgramGL");
    EXPECT_FALSE(a->getName().empty());
    EXPECT_NE(a->getName(), b->getName());
}

TEST_F(RendererGLES2Test, EveryDrawReceivesTheColourAppliedAtThatMoment)
{
    setStageProjection();
    renderer().clear(Color(0xFF000000u));
    renderer().setColor(Color(0xFFFF0000u));
    drawFlatQuad(-16, 0, 4);
    // Colours are written as alpha, red, green, blue. This one is half-transparent green, already
    // premultiplied, so over the empty buffer it reads back as (0, 128, 0, 128). Both quads use
    // the same program, so the second draw must replace the uniform left by the first.
    renderer().setColor(Color(0x80008000u));
    drawFlatQuad(16, 0, 4);
    EXPECT_TRUE(pixelNear(pixelX(-16), pixelY(0), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(pixelNear(pixelX(16), pixelY(0), {0, 128, 0, 128}, 1));
    // The model-view reached the shader too: nothing between the two.
    EXPECT_TRUE(pixelNear(pixelX(0), pixelY(0), {0, 0, 0, 0}, 0));
}

TEST_F(RendererGLES2Test, AppliedColourIsOnlyTheMirror)
{
    es2().applyColor(Color(0x10203040u), false);
    EXPECT_EQ(es2().getMaterialColor(), Color(0x10203040u));
    // Applying the same colour again, with either value of the flag, leaves the mirror unchanged.
    es2().applyColor(Color(0x10203040u), false);
    es2().applyColor(Color(0x10203040u), true);
    EXPECT_EQ(es2().m_appliedColor, Color(0x10203040u));
    es2().popColor(); // nothing pushed: no change
    EXPECT_EQ(es2().getMaterialColor(), Color(0x10203040u));
}

TEST_F(RendererGLES2Test, ADeadProgramIsNoLongerCurrentAndDrawsFeedNothing)
{
    {
        // The inner scope holds the program's last reference. The renderer's current program is
        // not an owning reference, so it has to become null when the program dies instead of
        // dangling.
        const ShaderProgram::Ptr own = es2().createShaderProgram();
        ASSERT_TRUE(own->loadFromFiles("PlainVanillaUntextured.vsh", "PlainVanillaUntextured.fsh"));
        EXPECT_TRUE(es2().useShaderProgram(own));
        EXPECT_EQ(es2().getCurrentProgram(), own.get());
    }
    EXPECT_EQ(es2().getCurrentProgram(), nullptr);
    const float v[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    es2().setVertexPointer(v, es2().getUntexturedVertexStructure());
    // With no current program there are no updaters to run, and the draw must still raise no GL
    // error.
    es2().drawArrays(GL_TRIANGLE_STRIP, 4, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    es2().useBuiltInShaderProgram(0);
    EXPECT_EQ(es2().getCurrentProgram(), es2().getBuiltInProgram(0));
}

TEST_F(RendererGLES2Test, FixedFunctionStateIsMirroredButNeverSent)
{
    // glTexEnvi and glMatrixMode do not exist in ES 2: sending them would be a GL error.
    es2().setAddColor(true);
    EXPECT_TRUE(es2().m_isAddColor);
    es2().setAddColor(false);
    es2().setMatrixMode(Renderer::MM_Texture);
    EXPECT_EQ(es2().m_matrixMode, uint32_t(Renderer::MM_Texture));
    es2().applyColor(Color(0xFF00FF00u), true);
    // GL keeps an error until it is read, so this one check covers all the calls above.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RendererGLES2Test, AttributesOfTheStructureBeforeAreDisabled)
{
    // The contents do not matter, as nothing is drawn; only addresses, strides and enable flags
    // are checked.
    const float textured[16] = {};
    const float untextured[8] = {};
    es2().setTexturedVertexPointer(textured);
    EXPECT_TRUE(attributeEnabled(0));
    EXPECT_TRUE(attributeEnabled(1));
    void* pointer = nullptr;
    glGetVertexAttribPointerv(1, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    // The texture coordinate follows two position floats, 8 bytes into the vertex, hence textured
    // + 2.
    EXPECT_EQ(pointer, static_cast<const void*>(textured + 2));
    GLint stride = 0;
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    EXPECT_EQ(stride, 16);

    // If attribute 1 stayed enabled, the next draw would go on fetching from the earlier array,
    // which may no longer exist.
    es2().setVertexPointer(untextured, es2().getUntexturedVertexStructure());
    EXPECT_TRUE(attributeEnabled(0));
    EXPECT_FALSE(attributeEnabled(1));

    // A room-only attribute is not handed to GL but moves the next one.
    Renderer::VertexStructure* padded = es2().createVertexStructure();
    // The padding takes location 0 and bytes 0 to 3, so the position gets location 1 at byte 4,
    // which is untextured + 1. The stride counts both: 4 + 8 = 12.
    padded->addAttribute("padding", 1, Renderer::VertexStructure::CT_Float,
                         Renderer::VertexStructure::VU_None, 0);
    padded->addAttribute("position", 2, Renderer::VertexStructure::CT_Float,
                         Renderer::VertexStructure::VU_Position, 0);
    // Both attributes are switched on first, so the padded structure has to turn location 0 off
    // and not merely leave it off.
    es2().setTexturedVertexPointer(textured);
    es2().setVertexPointer(untextured, padded);
    EXPECT_FALSE(attributeEnabled(0));
    EXPECT_TRUE(attributeEnabled(1));
    glGetVertexAttribPointerv(1, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, static_cast<const void*>(untextured + 1));
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    EXPECT_EQ(stride, 12);
}

TEST_F(RendererGLES2Test, BindingATextureSelectsItsUnitDirectly)
{
    WeftTest::TempResourceDir dir;
    writeImage(dir, "a.png", 2, 2, ImageBytes(16, 255));
    const Texture::Ptr texture = renderer().loadTexture("a.png", Color(0u), false);
    es2().bindTexture(texture, 1);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    // This query answers for the active unit, so it reads unit 1 only because bindTexture left
    // that unit active.
    EXPECT_EQ(GLuint(integer(GL_TEXTURE_BINDING_2D)), texture->m_textureName);
    EXPECT_EQ(es2().m_activeTextureUnit, 0u); // the mirror is not used here
    EXPECT_EQ(es2().getBoundTexture(1), texture.get());
    es2().bindTexture(nullptr, 1);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
    // Unit 0 is made active again by hand, to match the mirror, which never left 0.
    glActiveTexture(GL_TEXTURE0);
}

TEST_F(RendererGLES2Test, TheTextureMatrixMovesTextureCoordinates)
{
    // Two texels, red and blue; a half shift of the texture matrix samples blue at u = 0.25.
    WeftTest::TempResourceDir dir;
    writeImage(dir, "rb.png", 2, 1, ImageBytes{255, 0, 0, 255, 0, 0, 255, 255});
    const Texture::Ptr texture = renderer().loadTexture("rb.png", Color(0u), false);
    setStageProjection();
    renderer().bindTexture(texture, 0);
    // All four corners carry u = 0.25, so the whole quad samples one point: 0.25 × 2 texels = 0.5,
    // the centre of the red texel. Shifted by 0.5, u = 0.75 falls at 1.5, the centre of the blue
    // one.
    const float v[16] = {-4, -4, 0.25f, 0.5f, 4, -4, 0.25f, 0.5f, -4, 4, 0.25f, 0.5f, 4, 4, 0.25f, 0.5f};
    renderer().useBuiltInShaderProgram(0);
    renderer().setTexturedVertexPointer(v);
    renderer().drawArrays(GL_TRIANGLE_STRIP, 4, 0);
    EXPECT_TRUE(pixelNear(32, 32, {255, 0, 0, 255}, 1));
    // Neither the program nor the vertex pointer is set again, so the second draw has to pick up
    // the new matrix by itself.
    renderer().translate(Vector2f(0.5f, 0), Renderer::MM_Texture);
    renderer().drawArrays(GL_TRIANGLE_STRIP, 4, 0);
    EXPECT_TRUE(pixelNear(32, 32, {0, 0, 255, 255}, 1));
}

// Uniforms are sent only when they change, so what a program holds in GL must always be what its
// last draw needed: after an upload that reached it through another program object, after a
// relink (which resets every uniform in GL) and after a change of projection.
TEST_F(RendererGLES2Test, EachProgramHoldsTheUniformsOfItsLastDraw)
{
    auto* textured = static_cast<ShaderProgramGL*>(es2().getBuiltInProgram(0));
    auto* untextured = static_cast<ShaderProgramGL*>(es2().getBuiltInProgram(1));
    // Reads the value from GL, not from anything the renderer remembers. The buffer has room for a
    // 4 by 4 matrix, the largest uniform here, and its -1 filling shows when GL wrote nothing.
    const auto held = [](const ShaderProgramGL* program, const char* name, size_t count) {
        std::vector<float> values(16, -1.0f);
        glGetUniformfv(program->m_program, glGetUniformLocation(program->m_program, name), values.data());
        values.resize(count);
        return values;
    };
    const std::vector<float> red{1, 0, 0, 1};
    setStageProjection();
    renderer().setColor(Color(0xFFFF0000u));
    drawFlatQuad(0, 0, 4);
    EXPECT_EQ(held(untextured, "material_color", 4), red);

    // glUniform writes to the program in use, whichever program object sends it.
    textured->setUniform(untextured->getUniformLocation("material_color"), Color(0xFF0000FFu));
    EXPECT_EQ(held(untextured, "material_color", 4), (std::vector<float>{0, 0, 1, 1}));
    drawFlatQuad(0, 0, 4);
    EXPECT_EQ(held(untextured, "material_color", 4), red);

    // The relink zeroes the uniforms while the renderer's colour and projection stay the same, so
    // comparing only the renderer's values would wrongly skip the upload.
    ASSERT_TRUE(untextured->link());
    drawFlatQuad(0, 0, 4);
    EXPECT_EQ(held(untextured, "material_color", 4), red);
    const Matrix4f projection = es2().getProjectionMatrix();
    EXPECT_EQ(held(untextured, "projectionMatrix", 16), std::vector<float>(projection.m, projection.m + 16));

    renderer().ortho(-8, 8, -8, 8, -1, 1);
    drawFlatQuad(0, 0, 4);
    const Matrix4f narrower = es2().getProjectionMatrix();
    // Without a real difference between the two projections, the checks below would pass on stale
    // values.
    ASSERT_NE(narrower, projection);
    EXPECT_EQ(held(untextured, "projectionMatrix", 16), std::vector<float>(narrower.m, narrower.m + 16));
    // The program that was not drawn with keeps what it had.
    EXPECT_NE(held(textured, "projectionMatrix", 16), std::vector<float>(narrower.m, narrower.m + 16));
}

} // namespace WeftRenderTest
