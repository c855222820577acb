#pragma once
// A renderer that draws nothing: it logs every call with its arguments as one text line
// ("pushMatrix MM_ModelView", "translate (10,20) MM_ModelView", "multiplyColor 0x80ffffff") and
// keeps the state a caller can read back: colour and colour stack, the three matrices, viewport,
// bound textures, buffer names and the two vertex structures. Pops of empty stacks are ignored.
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "support/RegistryFixture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace WeftTest
{

class RecordingRenderer : public Weft::Renderer
{
public:
    // Logs the structure's calls into its renderer's log under "structure<index>".
    class RecordingVertexStructure : public Weft::Renderer::VertexStructure
    {
    public:
        RecordingVertexStructure(RecordingRenderer& owner, size_t index) : m_owner(owner), m_index(index) {}
        void bindAttributeLocations(Weft::ShaderProgram* program) override;
        void apply(const void* base) override;
        using VertexStructure::apply;

    private:
        RecordingRenderer& m_owner;
        size_t m_index;
    };

    // Registered and installed as the renderer singleton (which holds it); end it with
    // Weft::Renderer::releaseInstance(). Constructing it logs nothing.
    explicit RecordingRenderer(const std::string& name = "renderer");
    ~RecordingRenderer() override;

    // The log ------------------------------------------------------------------------------
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // Only the lines whose operation name (first word) is one of names.
    std::vector<std::string> callsNamed(std::initializer_list<const char*> names) const;
    // Every line, each followed by a line feed (readable test failures).
    std::string joined() const;
    void log(const std::string& line) const { m_calls.push_back(line); }

    // Set-up for tests -------------------------------------------------------------------
    // What loadTexture returns for a name (null when none was given).
    void setTexture(const std::string& name, Weft::Texture* texture) { m_textures[name] = texture; }
    // Makes the texture of a name given no texture, at its first load (kept from then on);
    // without one such names load as null.
    void setTextureSource(std::function<Weft::Texture*(const std::string&)> source)
    {
        m_textureSource = std::move(source);
    }
    // unproject maps through this; the point unchanged when none is set.
    void setUnprojectFunction(std::function<Weft::Vector2f(const Weft::Vector2f&)> f)
    {
        m_unproject = std::move(f);
    }
    // What useShaderProgram returns.
    void setUseShaderProgramResult(bool result) { m_useProgramResult = result; }

    uint64_t getRenderedFrames() const { return m_nRenderedFrames; }
    const std::vector<Weft::Color>& getColorStack() const { return m_colorStack; }
    size_t getMatrixDepth(MatrixMode mode) const { return stackOf(mode).size(); }
    bool isBlendEnabled() const { return m_isBlendEnabled; }
    bool isAddColor() const { return m_isAddColor; }
    Weft::ShaderProgram* getCurrentProgram() const { return m_pCurrentProgram.get(); }
    int getCurrentBuiltInProgram() const { return m_currentBuiltInProgram; }

    static std::string modeName(MatrixMode mode);

    // Weft::Renderer -------------------------------------------------------------------------
    Weft::Vector2f getViewportSize() const override;
    void setViewport(const Weft::Rectangle<int>& r) override;
    Weft::SmartPtr<Weft::Texture> loadTexture(const std::string& name, Weft::Color colorKey,
                                              bool retain) override;
    void bindTexture(Weft::Texture* texture, uint32_t unit) override;
    Weft::Texture* getBoundTexture(uint32_t unit) const override;
    uint32_t createVertexBuffer(const std::vector<Weft::Vector2f>& vertices) override;
    uint32_t createVertexBuffer(const Weft::Vector2f* vertices, size_t count) override;
    uint32_t createBuffer(const void* data, size_t bytes) override;
    void deleteBuffer(uint32_t& buffer) override;
    Weft::ShaderProgram* createShaderProgram() override;
    bool useShaderProgram(Weft::ShaderProgram* program) override;
    void useBuiltInShaderProgram(uint32_t index) override;
    VertexStructure* createVertexStructure() override;
    VertexStructure* getUntexturedVertexStructure() override;
    VertexStructure* getTexturedVertexStructure() override;
    void bindTextureName(uint32_t glName, uint32_t unit) override;
    void setTexturedVertexPointer(const void* vertices) override;
    void setVertexPointer(const void* vertices, VertexStructure* structure) override;
    void bindVertexBuffer(uint32_t buffer, VertexStructure* structure) override;
    void drawArrays(uint32_t primitiveMode, uint32_t count, uint32_t first) override;
    void setBlendEnabled(bool on) override;
    void begin(uint32_t primitiveMode) override;
    void vertex(Weft::Vector2f position) override;
    void vertex(Weft::Vector2f position, Weft::Vector2f texCoord) override;
    void end() override;
    void ortho(float left, float right, float top, float bottom, float zNear, float zFar) override;
    void loadIdentity(MatrixMode mode) override;
    void pushMatrix(MatrixMode mode) override;
    void popMatrix(MatrixMode mode) override;
    void rotate(float degrees, MatrixMode mode) override;
    void translate(const Weft::Vector2f& t, MatrixMode mode) override;
    void scale(const Weft::Vector2f& s, MatrixMode mode) override;
    Weft::Matrix4f getProjectionMatrix() const override;
    Weft::Matrix4f getModelViewMatrix() const override;
    Weft::Matrix4f getTextureMatrix() const override;
    void pushColor() override;
    void popColor() override;
    void setColor(Weft::Color c) override;
    Weft::Color getColor() const override;
    void multiplyColor(Weft::Color c) override;
    void setAddColor(bool add) override;
    void clear(Weft::Color c) override;
    // Logs, then as a GL renderer: identity model-view, the root's render, one more frame.
    void renderDisplayList(Weft::DisplayObject* root) override;
    void endRender() override;
    Weft::Vector2f unproject(const Weft::Vector2f& windowPoint) override;

private:
    std::vector<Weft::Matrix4f>& stackOf(MatrixMode mode);
    const std::vector<Weft::Matrix4f>& stackOf(MatrixMode mode) const;
    // top = top × m, as the GL back ends post-multiply.
    void postMultiply(MatrixMode mode, const Weft::Matrix4f& m);
    uint32_t nextBufferName(size_t bytes);

    mutable std::vector<std::string> m_calls;
    Weft::Rectangle<int> m_viewport;
    std::map<std::string, Weft::SmartPtr<Weft::Texture>> m_textures;
    std::function<Weft::Texture*(const std::string&)> m_textureSource;
    Weft::SmartPtr<Weft::Texture> m_boundTextures[8];
    std::vector<std::unique_ptr<RecordingVertexStructure>> m_vertexStructures;
    std::vector<Weft::Matrix4f> m_projectionStack{Weft::Matrix4f()};
    std::vector<Weft::Matrix4f> m_modelViewStack{Weft::Matrix4f()};
    std::vector<Weft::Matrix4f> m_textureStack{Weft::Matrix4f()};
    Weft::Color m_color{0xFFFFFFFFu};
    std::vector<Weft::Color> m_colorStack;
    std::function<Weft::Vector2f(const Weft::Vector2f&)> m_unproject;
    Weft::WeakPtr<Weft::ShaderProgram> m_pCurrentProgram;
    int m_currentBuiltInProgram = -1;
    bool m_useProgramResult = true;
    bool m_isBlendEnabled = true;
    bool m_isAddColor = false;
    uint32_t m_nextBuffer = 1;
    uint64_t m_nRenderedFrames = 0;
};

// A fresh registry and a recording renderer (the renderer singleton) for every test.
class RendererTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        m_pRenderer = new RecordingRenderer();
    }
    void TearDown() override
    {
        m_pRenderer = nullptr;
        Weft::Renderer::releaseInstance();
        RegistryTest::TearDown();
    }

    RecordingRenderer& renderer() { return *m_pRenderer; }

private:
    RecordingRenderer* m_pRenderer = nullptr;
};

} // namespace WeftTest
