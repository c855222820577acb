// GLSL stages and programs on OpenGL ES 2: compiling, logs, linking, attaching and uniforms.
#include "engine/render/ShaderGL.h"
#include "engine/render/ShaderNull.h"
#include "engine/render/ShaderProgramGL.h"
#include "engine/render/common/GLRendererFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Weft;

namespace WeftRenderTest
{

namespace
{
// These tests compile small GLSL sources, attach them to programs, link them and read uniforms
// back from GL, checking the logs and GL's error flag on the way. A stage compiles when its source
// is set, a program takes its stages before linking, and uniform values are sent once the program
// is in use. Several tests hand over null, foreign, repeated or uncompiled stages and expect GL to
// see no invalid call. The last test lets the renderer fill a uniform from another object during a
// draw.
const char* const kVertexSource = "attribute vec4 position;\n"
                                  "void main() { gl_Position = position; }\n";
// The output adds up every uniform, because a GLSL compiler may drop an unused one and its
// location would then be -1. u_matrix[3] is the fourth column, elements 12 to 15.
const char* const kFragmentSource = "precision mediump float;\n"
                                    "uniform float u_float;\n"
                                    "uniform vec2 u_vec2;\n"
                                    "uniform vec3 u_vec3;\n"
                                    "uniform vec4 u_vec4;\n"
                                    "uniform vec4 u_color;\n"
                                    "uniform mat4 u_matrix;\n"
                                    "void main() { gl_FragColor = u_color + u_vec4 + vec4(u_vec3, u_float)"
                                    " + vec4(u_vec2, 0.0, 0.0) + u_matrix[3]; }\n";
const char* const kBrokenSource = "void main() { this is not glsl }\n";
} // namespace

class ShaderGLTest : public GLRendererTest<2>
{
protected:
    // A linked program of the two sources above.
    ShaderProgramGL::Ptr makeProgram()
    {
        const ShaderGL::Ptr vertex = new ShaderGL("vertex");
        vertex->setSource(kVertexSource, Shader::VertexShader);
        const ShaderGL::Ptr fragment = new ShaderGL("fragment");
        fragment->setSource(kFragmentSource, Shader::FragmentShader);
        const ShaderProgramGL::Ptr program = new ShaderProgramGL(vertex.get(), fragment.get(), "program");
        // An attribute location takes effect only at the next link, so it is bound before link().
        program->bindAttributeLocation(0, "position");
        // This check does not stop the test: the program is returned even when linking fails, with
        // the log in the message.
        EXPECT_TRUE(program->link()) << program->getLog(false);
        return program;
    }
    std::vector<float> uniformValues(const ShaderProgramGL& program, const char* name, size_t count)
    {
        std::vector<float> values(16, -1.0f);
        // The query names its program, so that program need not be the one in use.
        glGetUniformfv(program.m_program, program.getUniformLocation(name), values.data());
        values.resize(count);
        return values;
    }
};

TEST_F(ShaderGLTest, ANewShaderIsNotCompiled)
{
    ShaderGL shader("s");
    EXPECT_FALSE(shader.isCompiled());
    // No GL shader exists until a source is set; 0 stands for none.
    EXPECT_EQ(shader.m_shader, 0u);
    EXPECT_EQ(shader.m_type, Shader::VertexShader);
    EXPECT_EQ(shader.getLog(false), "");
}

TEST_F(ShaderGLTest, AFailureLogOutlivesALaterCompileWithoutALog)
{
    ShaderGL shader("s");
    shader.setSource(kBrokenSource, Shader::FragmentShader);
    EXPECT_FALSE(shader.isCompiled());
    const std::string failure = shader.getLog(false);
    EXPECT_FALSE(failure.empty());
    const uint32_t failed = shader.m_shader;
    // A failed compile keeps its GL shader object, so a nonzero name does not mean that the stage
    // is usable; isCompiled() tells.
    EXPECT_NE(failed, 0u);

    shader.setSource(kVertexSource, Shader::VertexShader);
    EXPECT_TRUE(shader.isCompiled());
    EXPECT_EQ(shader.getLog(false), failure);
    // Passing true returns the text and then clears it, while false only reads. That is why the
    // same text comes back here and the next call finds nothing.
    EXPECT_EQ(shader.getLog(true), failure);
    EXPECT_EQ(shader.getLog(false), "");
}

TEST_F(ShaderGLTest, AnInvalidStageCompilesNothingAndSendsGLNothingToReject)
{
    ShaderGL shader("s");
    // The value 5 is turned down before GL is asked for a shader. Passing an unknown stage to
    // glCreateShader would leave GL_INVALID_ENUM for the last check to find.
    shader.setSource(kVertexSource, static_cast<Shader::Type>(5));
    EXPECT_FALSE(shader.isCompiled());
    EXPECT_EQ(shader.m_shader, 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderGLTest, BundleShadersLoadAndAMissingOneLogsItsFailure)
{
    ShaderGL shader("s");
    shader.loadFromFile("PlainVanilla.vsh", Shader::VertexShader);
    EXPECT_TRUE(shader.isCompiled());
    EXPECT_NE(shader.m_programSourceCode.find("textureMatrix"), std::string::npos);

    ShaderProgramGL program("p");
    // Only the load of the missing file is captured. The caller still gets a shader object,
    // uncompiled and with an empty source, so failure has to be tested with isCompiled() and not
    // by a null pointer.
    testing::internal::CaptureStderr();
    const Shader::Ptr missing = program.createShaderFromFile("NoSuchShader.fsh", Shader::FragmentShader);
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(missing);
    EXPECT_STREQ(missing->getClassName(), "ShaderGL");
    EXPECT_FALSE(missing->isCompiled());
    EXPECT_EQ(missing->m_programSourceCode, "");
    // More than one character, so a lone line break does not count as a message.
    EXPECT_GT(logged.size(), 1u);
    EXPECT_EQ(missing->getLog(false), ""); // written out cleared
}

TEST_F(ShaderGLTest, LoadFromFilesLinksTheBundlePrograms)
{
    ShaderProgramGL program("p");
    EXPECT_FALSE(program.isLinked());
    EXPECT_TRUE(program.loadFromFiles("PlainVanilla.vsh", "PlainVanilla.fsh"));
    EXPECT_TRUE(program.isLinked());
    EXPECT_EQ(program.getShaderCount(), 2u);
    EXPECT_NE(program.getUniformLocation("textureMatrix"), -1);
    // GL's answer for a name the program does not have is -1, not an error.
    EXPECT_EQ(program.getUniformLocation("undeclared"), -1);
    // OpenGL ES 2 guarantees at least 8 vertex attributes.
    EXPECT_GE(program.getMaxVertexAttributes(), 8);
}

TEST_F(ShaderGLTest, OnlyGLShadersAreAttachedAndEachOnce)
{
    ShaderProgramGL program("p");
    ShaderNull foreign("foreign");
    // A shader of another back end has no GL object to attach, so it is ignored just like null and
    // the count stays 0.
    program.attachShader(&foreign);
    program.attachShader(nullptr);
    EXPECT_EQ(program.getShaderCount(), 0u);
    const ShaderGL::Ptr vertex = new ShaderGL("v");
    vertex->setSource(kVertexSource, Shader::VertexShader);
    program.attachShader(vertex.get());
    // Attaching the same shader twice is an error in GL, so the repeat must be caught before it
    // gets there.
    program.attachShader(vertex.get());
    EXPECT_EQ(program.getShaderCount(), 1u);
    // A stage that never compiled is kept without a GL attachment.
    const ShaderGL::Ptr never = new ShaderGL("never");
    program.attachShader(never.get());
    EXPECT_EQ(program.getShaderCount(), 2u);
    // One reference is the local pointer's and another the program's, which keeps its stages alive
    // by itself.
    EXPECT_GE(vertex->getReferenceCount(), 2u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderGLTest, LinkLogsAreAppendedWithTheirPrefixOnlyWhenGLHasOne)
{
    const ShaderProgramGL::Ptr good = makeProgram();
    EXPECT_EQ(good->getLog(false), "");

    // A vertex stage alone does not link.
    const ShaderGL::Ptr vertex = new ShaderGL("v");
    vertex->setSource(kVertexSource, Shader::VertexShader);
    ShaderProgramGL lonely("lonely");
    lonely.attachShader(vertex.get());
    EXPECT_FALSE(lonely.link());
    EXPECT_FALSE(lonely.isLinked());
    const std::string once = lonely.getLog(false);
    // rfind with position 0 tests only the start of the string, so the log must begin with this
    // prefix.
    ASSERT_EQ(once.rfind("Program linking had log: ", 0), 0u) << once;
    EXPECT_EQ(once.find("Program validating had log: "), std::string::npos);
    EXPECT_FALSE(lonely.link());
    // The second failed link adds the same text after the first, so the log grows until it is read
    // with true.
    EXPECT_EQ(lonely.getLog(true), once + once);
    EXPECT_EQ(lonely.getLog(false), "");
}

TEST_F(ShaderGLTest, UniformsReceiveTheirValues)
{
    const ShaderProgramGL::Ptr program = makeProgram();
    // glUniform writes to the program in use, so this has to come before the values are set.
    ASSERT_TRUE(program->use());
    // Alpha 0x80 arrives as 128 / 255, about 0.502, and red stays 1.0: the colour is split into
    // four floats without being multiplied by its alpha.
    program->setUniform(program->getUniformLocation("u_color"), Color(0x80FF0000u));
    program->setUniform(program->getUniformLocation("u_vec4"), Vector4f(1, 2, 3, 4));
    program->setUniform(program->getUniformLocation("u_vec3"), Vector3f(5, 6, 7));
    program->setUniform(program->getUniformLocation("u_vec2"), Vector2f(8, 9));
    program->setUniform(program->getUniformLocation("u_float"), 0.25f);
    Matrix4f m;
    // Element 12 is the first of the fourth column. Had the matrix been transposed on its way, the
    // 3 would come back at index 3.
    m[12] = 3;
    m[15] = 2;
    program->setUniform(program->getUniformLocation("u_matrix"), m);
    // Sent to an uniform the program does not have: ignored.
    program->setUniform(program->getUniformLocation("undeclared"), 1.0f);

    const std::vector<float> colour = uniformValues(*program, "u_color", 4);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 0.0f);
    EXPECT_EQ(colour[2], 0.0f);
    EXPECT_FLOAT_EQ(colour[3], 128.0f / 255.0f);
    EXPECT_EQ(uniformValues(*program, "u_vec4", 4), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(uniformValues(*program, "u_vec3", 3), (std::vector<float>{5, 6, 7}));
    EXPECT_EQ(uniformValues(*program, "u_vec2", 2), (std::vector<float>{8, 9}));
    EXPECT_EQ(uniformValues(*program, "u_float", 1), (std::vector<float>{0.25f}));
    EXPECT_EQ(uniformValues(*program, "u_matrix", 16), std::vector<float>(m.m, m.m + 16));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderGLTest, TheRendererFeedsAMemberOfAnyObjectThroughAnUpdater)
{
    // The stage time, or any reflected member: here a display object's colour as u_color.
    DisplayObject source("source");
    source.m_color = Color(0xFF00FF00u);
    const ShaderProgramGL::Ptr program = makeProgram();
    renderer().useShaderProgram(program.get());
    // The fragment source declares no u_none, and this binding must not disturb the one that
    // follows.
    program->bindUniformToAccessor<Color>("u_none", ObjectID(&source), "nothing");
    // The updater is made by its registered class name; its value type has to match the member it
    // reads, here a colour.
    const SmartPtr<ShaderUniformUpdater> updater = SmartPtr<ShaderUniformUpdater>::dynamicCast(
        registry().createObject("ShaderUniformUpdaterConcreteColor", "", nullptr, false));
    updater->bindProperty(program.get(), "u_color", ObjectID(&source), "m_color");
    // The draw runs the updaters in the program's list, so one bound by hand has to be added to
    // it.
    program->m_uniformUpdaters.push_back(updater);
    const float v[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    renderer().setVertexPointer(v, renderer().getUntexturedVertexStructure());
    // The draw is what carries the member's value to GL: opaque green arrives as (0, 1, 0, 1).
    renderer().drawArrays(GL_TRIANGLE_STRIP, 4, 0);
    const std::vector<float> colour = uniformValues(*program, "u_color", 4);
    EXPECT_EQ(colour, (std::vector<float>{0, 1, 0, 1}));
}

} // namespace WeftRenderTest
