// The baked shader sources: they compile and link on a headless GLES 2 context with the agreed
// attribute locations and uniforms, and draw like the fixed-function pipeline in its modulate and
// add modes.
#include "support/GLTestSanitizerOptions.h"
#include "support/HeadlessGL.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

// Reads the file as raw bytes, from the current directory when the variable is unset. A file that
// cannot be opened gives an empty string, which then surfaces as a compile or link failure in
// buildProgram.
std::string bundleText(const std::string& name)
{
    const char* dir = std::getenv("WEFT_RESOURCE_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives 0 when compilation fails. The driver's messages are appended to the log either way, so one
// string gathers the output of both shaders and the link.
GLuint compile(GLenum type, const std::string& source, std::string& log)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    // Starting as an empty string keeps the append valid even if the driver writes nothing;
    // messages past 2047 characters are cut off.
    char buffer[2048] = "";
    glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
    log += buffer;
    return status ? shader : 0;
}

// Builds a program from two bundle files the way the renderer does: attribute locations
// bound before linking. 0 on failure, with the logs.
GLuint buildProgram(const std::string& vertexFile, const std::string& fragmentFile, bool textured, std::string& log)
{
    const GLuint vertex = compile(GL_VERTEX_SHADER, bundleText(vertexFile), log);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, bundleText(fragmentFile), log);
    if (!vertex || !fragment)
        return 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect only at the next link. Locations 0 and 1 are the ones drawQuadAndRead
    // feeds, so the two functions must agree on them.
    glBindAttribLocation(program, 0, "position");
    if (textured)
        glBindAttribLocation(program, 1, "texCoord");
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and lives until its program is deleted,
    // so callers have just the program to release.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    char buffer[2048] = "";
    glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
    log += buffer;
    if (!status)
    {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Matrices are column by column, as OpenGL expects, so a translation sits in elements 12 to 14.
const GLfloat kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Writes to the program in use, so glUseProgram must come first. GLES 2 accepts only GL_FALSE for
// the transpose argument, and a name the program lacks gives location -1, which is silently
// ignored.
void setMatrix(GLuint program, const char* name, const GLfloat* m)
{
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, m);
}

// Draws a quad over the whole framebuffer and reads the centre pixel (RGBA bytes).
void drawQuadAndRead(GLuint program, bool textured, GLubyte out[4])
{
    // Four corners in triangle-strip order. With identity matrices they are already clip
    // coordinates, and -1 to 1 spans the whole framebuffer.
    const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // Every corner samples u 0.25: the texture matrix moves it onto the second texel.
    const GLfloat coordinates[] = {0.25f, 0.5f, 0.25f, 0.5f, 0.25f, 0.5f, 0.25f, 0.5f};
    glUseProgram(program);
    // With no buffer object bound, GL keeps the pointer and reads the array at the draw call, so
    // the local arrays must stay alive until glDrawArrays.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glEnableVertexAttribArray(0);
    if (textured)
    {
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
        glEnableVertexAttribArray(1);
    }
    // Cleared to transparent black, so a quad that misses the pixel reads back as alpha 0.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    const uint32_t rgba = WeftTest::HeadlessGL::pixel(2, 2);
    // Red is in the top byte: 0x11223344 is shifted by 24, 16, 8 and 0 to give 0x11, 0x22, 0x33
    // and 0x44.
    for (int c = 0; c < 4; ++c)
        out[c] = GLubyte(rgba >> (24 - 8 * c));
    // The arrays die with this function, so neither attribute may stay enabled with a pointer into
    // them. Disabling one that was never enabled does no harm.
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
}

class Shaders : public ::testing::Test
{
protected:
    // A skip during SetUp also keeps the test body from running, so the tests can call GL without
    // checking for a context.
    void SetUp() override
    {
        if (!WeftTest::HeadlessGL::ensure(2, 4, 4))
            GTEST_SKIP() << "no headless GLES 2 context on this machine";
    }
};

TEST_F(Shaders, BothProgramsLinkWithTheirAttributeLocationsAndUniforms)
{
    const struct
    {
        const char* vertex;
        const char* fragment;
        bool textured;
    } programs[] = {
        {"PlainVanilla.vsh", "PlainVanilla.fsh", true},
        {"PlainVanillaUntextured.vsh", "PlainVanillaUntextured.fsh", false},
    };
    for (const auto& p : programs)
    {
        SCOPED_TRACE(p.vertex);
        std::string log;
        const GLuint program = buildProgram(p.vertex, p.fragment, p.textured, log);
        ASSERT_NE(program, 0u) << log;
        EXPECT_EQ(glGetAttribLocation(program, "position"), 0);
        // A program without an active attribute of this name reports -1.
        EXPECT_EQ(glGetAttribLocation(program, "texCoord"), p.textured ? 1 : -1);
        for (const char* uniform : {"projectionMatrix", "modelViewMatrix", "material_color"})
            EXPECT_NE(glGetUniformLocation(program, uniform), -1) << uniform;
        // Uniforms that a shader declares but does not use may be dropped at link time, so this
        // asks for them to be used as well as declared.
        EXPECT_EQ(glGetUniformLocation(program, "textureMatrix") != -1, p.textured);
        EXPECT_EQ(glGetUniformLocation(program, "material_add") != -1, p.textured);
        glDeleteProgram(program);
    }
    // GL holds an error until it is read, so one check at the end covers all the calls above.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Shaders, TexturedProgramModulatesTheTextureAtTheTextureMatrixCoordinate)
{
    std::string log;
    const GLuint program = buildProgram("PlainVanilla.vsh", "PlainVanilla.fsh", true, log);
    ASSERT_NE(program, 0u) << log;
    // Two texels: opaque white, then premultiplied half-transparent blue.
    const GLubyte texels[] = {255, 255, 255, 255, 0, 0, 128, 128};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // The default minifying filter wants mipmaps, and without them the texture would sample as
    // black. Nearest also keeps neighbouring texels from blending into the expected values.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glUseProgram(program);
    setMatrix(program, "projectionMatrix", kIdentity);
    setMatrix(program, "modelViewMatrix", kIdentity);
    // Moves u by 0.5: the corners' 0.25 becomes 0.75, inside the second texel, which covers 0.5 to
    // 1.
    GLfloat shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};
    setMatrix(program, "textureMatrix", shift);
    // material_add is left alone in this test; uniforms start at 0 after linking, which selects
    // modulation.
    glUniform4f(glGetUniformLocation(program, "material_color"), 1, 1, 1, 1);
    GLubyte pixel[4] = {};
    drawQuadAndRead(program, true, pixel);
    EXPECT_NEAR(pixel[0], 0, 2);
    EXPECT_NEAR(pixel[2], 128, 2);
    EXPECT_NEAR(pixel[3], 128, 2);

    // Without the shift the white texel, scaled by a half-strength colour.
    setMatrix(program, "textureMatrix", kIdentity);
    // White at half strength is 255 * 0.5 = 127.5, so either rounding falls within the tolerance
    // of 2 around 128.
    glUniform4f(glGetUniformLocation(program, "material_color"), 0.5f, 0.5f, 0.5f, 0.5f);
    drawQuadAndRead(program, true, pixel);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(pixel[c], 128, 2) << "channel " << c;

    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Shaders, TexturedProgramAddsTheColourLikeTheAddTextureEnvironment)
{
    std::string log;
    const GLuint program = buildProgram("PlainVanilla.vsh", "PlainVanilla.fsh", true, log);
    ASSERT_NE(program, 0u) << log;
    // One premultiplied texel (64, 128, 200, 200).
    const GLubyte texel[] = {64, 128, 200, 200};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // The wrap mode stays at the default repeat, which GLES 2 allows here because 1 is a power of
    // two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glUseProgram(program);
    setMatrix(program, "projectionMatrix", kIdentity);
    setMatrix(program, "modelViewMatrix", kIdentity);
    setMatrix(program, "textureMatrix", kIdentity);
    const struct
    {
        float add;
        GLfloat colour[4];
        GLubyte expected[4];
    } cases[] = {
        // Modulated: every channel times the colour's.
        {0, {0.5f, 0.5f, 0.5f, 0.5f}, {32, 64, 100, 100}},
        // Added: red, green and blue summed, saturating at 255; alpha still multiplied.
        {1, {0.5f, 0.5f, 0.5f, 0.5f}, {192, 255, 255, 100}},
        {1, {0, 0, 1, 1}, {64, 128, 255, 200}},
        {1, {0, 0, 0, 1}, {64, 128, 200, 200}},
    };
    // In the first added case red is 64 + 127.5, about 192, while green reaches 255.5 and blue
    // 327.5, both held at 255. Alpha is 200 * 0.5 = 100. The last case adds black with full alpha
    // and must return the texel unchanged.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.add);
        // Uniform values stay with the program between draws, so each case sets both the mode and
        // the colour.
        glUniform1f(glGetUniformLocation(program, "material_add"), c.add);
        glUniform4fv(glGetUniformLocation(program, "material_color"), 1, c.colour);
        GLubyte pixel[4] = {};
        drawQuadAndRead(program, true, pixel);
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_NEAR(pixel[ch], c.expected[ch], 2) << "channel " << ch;
    }

    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Shaders, UntexturedProgramDrawsTheColourThroughBothMatrices)
{
    std::string log;
    const GLuint program = buildProgram("PlainVanillaUntextured.vsh", "PlainVanillaUntextured.fsh", false, log);
    ASSERT_NE(program, 0u) << log;
    glUseProgram(program);
    setMatrix(program, "projectionMatrix", kIdentity);
    setMatrix(program, "modelViewMatrix", kIdentity);
    glUniform4f(glGetUniformLocation(program, "material_color"), 1, 0, 0, 1);
    GLubyte pixel[4] = {};
    drawQuadAndRead(program, false, pixel);
    // Compared exactly, since 0 and 1 convert to 0 and 255 without rounding.
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[3], 255);

    // A model-view that moves the quad off the framebuffer leaves it clear.
    const GLfloat away[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    // The shift of 5 puts the quad at x 4 to 6, outside the clip range of -1 to 1, so the pixel
    // keeps the clear colour. It also shows that the model-view matrix really reaches the
    // position.
    setMatrix(program, "modelViewMatrix", away);
    drawQuadAndRead(program, false, pixel);
    EXPECT_EQ(pixel[3], 0);
    glDeleteProgram(program);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
