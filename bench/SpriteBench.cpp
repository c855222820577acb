// Submitting N textured sprites that share one texture and the built-in program through the
// OpenGL ES 2 renderer, beside two minimal GLES2 loops on the same offscreen surface: one draw
// per quad (a model-view uniform and a draw each) and one batched draw of all quads. The frame's
// CPU side is timed; glFinish runs outside the timing so that no frame's rasterising spills into
// the next. GL calls are counted at the entry points.
#include "BenchTable.h"
#include "CallCounter.h"
#include "RegistryScope.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Platform.h"
#include "engine/display/Sprite.h"
#include "engine/render/RendererGLES2.h"
#include "engine/render/Texture.h"
#include "support/HeadlessGL.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

const int kSurface = 256;
// Sixteen steps of 16 in imagePixels end at 240, which still fits a byte; a larger image would
// wrap round.
const int kImage = 16;

// On failure the benchmark is already marked as skipped, and the caller only has to return before
// it makes a GL call.
bool ensureContext(benchmark::State& state)
{
    if (WeftTest::HeadlessGL::ensure(2, kSurface, kSurface))
        return true;
    state.SkipWithError("no headless OpenGL ES 2 context");
    return false;
}

// GL back to its defaults, as a new renderer expects them.
void resetGLState()
{
    // Comes first because the texture binding below applies to the active unit.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glUseProgram(0);
    // Eight is the number of vertex attributes that OpenGL ES 2 guarantees, so these indices are
    // valid on every implementation.
    for (GLuint i = 0; i < 8; ++i)
        glDisableVertexAttribArray(i);
    glViewport(0, 0, kSurface, kSurface);
    // Several error flags can be pending at once, so they are read until none is left. Otherwise
    // an old error would be blamed on the benchmark that checks next.
    while (glGetError() != GL_NO_ERROR)
    {}
}

// Rows of RGBA bytes, 16 × 16 × 4 = 1024 in all, with a gradient in red and green. Alpha is 255
// throughout, so the colours are the same with or without premultiplication.
std::vector<uint8_t> imagePixels()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kImage; ++y)
        for (int x = 0; x < kImage; ++x)
            pixels.insert(pixels.end(), {uint8_t(x * 16), uint8_t(y * 16), 128, 255});
    return pixels;
}

// Where sprite i of n stands: a grid over the surface, in stage coordinates (origin at the centre).
void placeOf(int i, int n, float& x, float& y)
{
    // The smallest square grid that holds n. For n = 100 there are 10 columns with a step of 25.6,
    // so sprite 0 stands at -115.2 and sprite 99 at 115.2 on both axes. For n = 1000 there are 32
    // columns with a step of 8, so the 16-pixel images overlap.
    const int columns = int(std::ceil(std::sqrt(double(n))));
    const float step = float(kSurface) / float(columns);
    x = (float(i % columns) + 0.5f) * step - kSurface / 2.0f;
    // The integer division gives the row, as the remainder above gives the column.
    y = (float(i / columns) + 0.5f) * step - kSurface / 2.0f;
}

// The timed frames go through here, out of line, so that an instruction profiler can be pointed
// at them alone (the first frame, which compiles the shaders' draw code, does not).
template <class Frame>
__attribute__((noinline)) void timedFrame(Frame& frame)
{
    frame();
}

// One untimed frame (it sets up what every later one finds in place), then the timed ones, each
// finished outside the timing; GL calls are counted per sprite of n.
template <class Frame>
void runFrames(benchmark::State& state, Frame& frame, int n)
{
    frame();
    glFinish();
    // Read after the untimed frame, so the calls that set things up don't count towards the
    // average.
    const uint64_t before = WeftBench::CallCounter::glCalls();
    for (auto _ : state)
    {
        timedFrame(frame);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    // With 1000 sprites, 50 iterations and 150,000 calls this gives 3.
    state.counters["gl_calls_per_sprite"] =
        double(WeftBench::CallCounter::glCalls() - before) / (double(state.iterations()) * n);
    state.SetItemsProcessed(state.iterations() * n);
}

// Builds a flat stage of n sprites and times the renderer's whole frame over it: viewport, clear,
// projection and display list. The reference loops below do the same steps by hand with the same
// image and places.
void BM_SpriteSubmit(benchmark::State& state)
{
    if (!ensureContext(state))
        return;
    const int n = int(state.range(0));
    WeftBench::RegistryScope registry;
    resetGLState();
    {
        // The renderer is made by its class name through the registry, so the RegistryScope must
        // already exist. The cast yields null both for a missing object and for one of another
        // type.
        Weft::Object* made = Weft::ObjectRegistry::s_pInstance->createObject("RendererGLES2", "renderer", nullptr,
                                                                             false);
        Weft::Renderer* renderer = dynamic_cast<Weft::Renderer*>(made);
        if (!renderer)
        {
            state.SkipWithError("no renderer");
            return;
        }
        const Weft::Texture::Ptr texture = new Weft::Texture("bench-image");
        // upload is handed the bytes alone, so the sizes are put into the texture's fields first.
        texture->m_width = texture->m_height = kImage;
        texture->m_imageWidth = texture->m_imageHeight = kImage;
        texture->upload(imagePixels().data());

        const Weft::Sprite::Ptr stage = new Weft::Sprite("stage");
        for (int i = 0; i < n; ++i)
        {
            Weft::Sprite* sprite = new Weft::Sprite("sprite" + std::to_string(i));
            sprite->setTexture(texture);
            placeOf(i, n, sprite->m_position.x, sprite->m_position.y);
            stage->addChild(sprite);
        }
        const auto frame = [&]() {
            renderer->setViewport(Weft::Rectangle<int>(0, 0, kSurface, kSurface));
            renderer->clear(Weft::Color(0xFF000000u));
            renderer->loadIdentity(Weft::Renderer::MM_Projection);
            // Spans -128 to 128 on both axes, so one stage unit is one pixel and the origin is at
            // the centre, as placeOf assumes.
            renderer->ortho(-kSurface / 2.0f, kSurface / 2.0f, -kSurface / 2.0f, kSurface / 2.0f, -1, 1);
            renderer->renderDisplayList(stage);
        };
        runFrames(state, frame, n);
        // Checked once after the loop, since a glGetError in each frame would add to the time and
        // the calls measured.
        if (glGetError() != GL_NO_ERROR)
            state.SkipWithError("GL reported an error");
    }
    // Stands after the block so that the stage and texture pointers are gone before the renderer
    // is released.
    Weft::Renderer::releaseInstance();
}
BENCHMARK(BM_SpriteSubmit)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The built-in textured program's shaders from the bundle, linked as the renderer links them.
GLuint referenceProgram()
{
    // The null length tells GL that the text ends at its zero byte. glShaderSource copies the
    // text, so source may go out of scope when the lambda returns.
    const auto compile = [](GLenum type, const char* file) {
        std::string source;
        Weft::Platform::readFileToString(Weft::Platform::getResourcePath(file), source);
        const GLuint shader = glCreateShader(type);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint program = glCreateProgram();
    const GLuint vertex = compile(GL_VERTEX_SHADER, "PlainVanilla.vsh");
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, "PlainVanilla.fsh");
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute locations take effect only at linking, so both calls must precede glLinkProgram.
    // The frames below rely on 0 for the position and 1 for the texture coordinates.
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "texCoord");
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // 0 tells ReferenceScene::make that linking failed.
    return linked ? program : 0;
}

GLuint referenceTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kImage, kImage, 0, GL_RGBA, GL_UNSIGNED_BYTE, imagePixels().data());
    // The default minifying filter expects mipmaps. With only level 0 uploaded the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

// Column-major orthographic projection of the stage: origin at the centre, y down.
void stageProjection(float m[16])
{
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 × 4 matrix, so this starts from the
    // identity.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    m[0] = 2.0f / kSurface;
    // Negative so that y grows downwards: y = -128 becomes +1, the top edge of the surface, and y
    // = 128 becomes -1.
    m[5] = -2.0f / kSurface;
    m[10] = -1.0f;
}

// Owns the program and texture of both reference loops and restores the GL defaults when it goes.
// make is called once and must succeed before begin, which each frame calls ahead of its own
// drawing.
struct ReferenceScene
{
    GLuint program = 0;
    GLuint texture = 0;
    // GL ignores a uniform set at location -1, so a name that the linked program lacks raises no
    // error.
    GLint projection = -1, modelView = -1, textureMatrix = -1, color = -1;

    bool make()
    {
        resetGLState();
        program = referenceProgram();
        texture = referenceTexture();
        projection = glGetUniformLocation(program, "projectionMatrix");
        modelView = glGetUniformLocation(program, "modelViewMatrix");
        textureMatrix = glGetUniformLocation(program, "textureMatrix");
        color = glGetUniformLocation(program, "material_color");
        // Blending for premultiplied colours: the source is added as it is, over what its alpha
        // leaves of the background.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        return program != 0;
    }
    // Per frame: the state every quad shares.
    void begin() const
    {
        // Set again in each frame although nothing here changes it in between, so that a reference
        // frame carries its own set-up cost.
        glViewport(0, 0, kSurface, kSurface);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glBindTexture(GL_TEXTURE_2D, texture);
        float m[16];
        stageProjection(m);
        glUniformMatrix4fv(projection, 1, GL_FALSE, m);
        for (int i = 0; i < 16; ++i)
            m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        glUniformMatrix4fv(textureMatrix, 1, GL_FALSE, m);
        glUniform4f(color, 1, 1, 1, 1);
    }
    ~ReferenceScene()
    {
        // GL ignores the name 0 in both deletions, so this also holds after a make that failed.
        glDeleteTextures(1, &texture);
        glDeleteProgram(program);
        // A program in use is only marked for deletion; the glUseProgram(0) in here lets it go.
        resetGLState();
    }
};

void BM_ReferenceOneDrawPerQuad(benchmark::State& state)
{
    if (!ensureContext(state))
        return;
    const int n = int(state.range(0));
    ReferenceScene scene;
    if (!scene.make())
    {
        state.SkipWithError("the reference program did not link");
        return;
    }
    // Four corners of x, y, u, v in triangle strip order, one unit wide around the origin. The
    // matrix in each draw gives them size and place, so the buffer is filled just once.
    const float quad[16] = {-0.5f, 0.5f, 0, 1, 0.5f, 0.5f, 1, 1, -0.5f, -0.5f, 0, 0, 0.5f, -0.5f, 1, 0};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    std::vector<float> places(2 * size_t(n));
    for (int i = 0; i < n; ++i)
        placeOf(i, n, places[2 * i], places[2 * i + 1]);
    const auto frame = [&]() {
        scene.begin();
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        // The last argument is an offset into the buffer bound above, not an address. A vertex
        // takes 16 bytes, with the position at 0 and the texture coordinates at 8.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
        // Scales the unit quad to the image's 16 pixels. Elements 12 and 13 hold the translation
        // in column-major order and are the only ones that change from quad to quad.
        float m[16] = {float(kImage), 0, 0, 0, 0, float(kImage), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (int i = 0; i < n; ++i)
        {
            m[12] = places[2 * i];
            m[13] = places[2 * i + 1];
            // A frame costs 13 shared calls and 2 for each quad, so 1000 quads take 2013.
            glUniformMatrix4fv(scene.modelView, 1, GL_FALSE, m);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
    };
    runFrames(state, frame, n);
    glDeleteBuffers(1, &buffer);
}
BENCHMARK(BM_ReferenceOneDrawPerQuad)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_ReferenceOneBatchedDraw(benchmark::State& state)
{
    if (!ensureContext(state))
        return;
    const int n = int(state.range(0));
    ReferenceScene scene;
    if (!scene.make())
    {
        state.SkipWithError("the reference program did not link");
        return;
    }
    std::vector<float> places(2 * size_t(n));
    for (int i = 0; i < n; ++i)
        placeOf(i, n, places[2 * i], places[2 * i + 1]);
    // Two triangles per quad, positions already in stage space, texture coordinates beside them.
    const float corners[6][4] = {{-0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, 1, 1}, {-0.5f, -0.5f, 0, 0},
                                 {0.5f, 0.5f, 1, 1},  {0.5f, -0.5f, 1, 0}, {-0.5f, -0.5f, 0, 0}};
    // Six vertices of four floats make 24 per quad. The memory is allocated once out here, and the
    // frame only refills it, so the timing covers the writing but no allocation.
    std::vector<float> vertices(24 * size_t(n));
    const auto frame = [&]() {
        scene.begin();
        float identity[16];
        for (int i = 0; i < 16; ++i)
            identity[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        // The places are added to the vertices on the CPU below, so the shader must not move them
        // again.
        glUniformMatrix4fv(scene.modelView, 1, GL_FALSE, identity);
        float* v = vertices.data();
        for (int i = 0; i < n; ++i)
            for (const auto& c : corners)
            {
                *v++ = places[2 * i] + c[0] * kImage;
                *v++ = places[2 * i + 1] + c[1] * kImage;
                *v++ = c[2];
                *v++ = c[3];
            }
        // With no buffer bound, glVertexAttribPointer takes its last argument as an address in
        // client memory. A buffer left bound would turn the same pointers into offsets.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, vertices.data());
        // Two floats further on, past x and y, is where the first texture coordinates begin.
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, vertices.data() + 2);
        // GL reads the client memory during this call, so the vertices must be complete by now.
        // 5000 quads become a single draw of 30,000 vertices.
        glDrawArrays(GL_TRIANGLES, 0, 6 * n);
    };
    runFrames(state, frame, n);
}
BENCHMARK(BM_ReferenceOneBatchedDraw)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

using WeftBench::BenchTable;
// The number after the slash is the Arg value that the library appends to a benchmark's name, so a
// row must name a size registered above.
const bool s_rows =
    BenchTable::add({"submitting 100 textured sprites (ES2, CPU side)", "BM_SpriteSubmit/100",
                     "BM_ReferenceOneDrawPerQuad/100", BenchTable::M_TimePerIteration, 1.2,
                     "at most 1.2 × one draw per quad"}) &&
    BenchTable::add({"submitting 1000 textured sprites (ES2, CPU side)", "BM_SpriteSubmit/1000",
                     "BM_ReferenceOneDrawPerQuad/1000", BenchTable::M_TimePerIteration, 1.2,
                     "at most 1.2 × one draw per quad"}) &&
    BenchTable::add({"submitting 5000 textured sprites (ES2, CPU side)", "BM_SpriteSubmit/5000",
                     "BM_ReferenceOneDrawPerQuad/5000", BenchTable::M_TimePerIteration, 1.2,
                     "at most 1.2 × one draw per quad"}) &&
    BenchTable::add({"submitting 1000 textured sprites, against one batched draw", "BM_SpriteSubmit/1000",
                     "BM_ReferenceOneBatchedDraw/1000", BenchTable::M_TimePerIteration, 0.0,
                     "(for information)"}) &&
    BenchTable::addCounter("BM_SpriteSubmit/1000", "gl_calls_per_sprite",
                           "GL calls per sprite, 1000 sprites (goal: at most 3)") &&
    BenchTable::addCounter("BM_ReferenceOneDrawPerQuad/1000", "gl_calls_per_sprite",
                           "GL calls per quad, one draw per quad, 1000 quads");

} // namespace
