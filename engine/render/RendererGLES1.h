#pragma once
// The OpenGL ES 1.1 back end: GL's fixed-function matrices, drawing colour and texture
// environment, client-state vertex arrays, and inert programs (ShaderProgramNull). The ES 1.1
// context must be current when it is created and used.
#include "engine/core/Singleton.h"
#include "engine/render/RendererGL.h"

#include <deque>
#include <string>

namespace Weft
{

class RendererGLES1 : public RendererGL, public Singleton<RendererGLES1>
{
    WEFT_DECLARE_CLASS(RendererGLES1)
public:
    // The usage of each attribute selects the client-state array that carries it (position,
    // normal, colour, texture coordinates of client unit 0); VU_None only takes room.
    class VertexStructureGLES1 : public VertexStructure
    {
    public:
        void bindAttributeLocations(ShaderProgram* program) override;
        // Disables the four arrays, then enables and points those of this structure.
        void apply(const void* base) override;
        using VertexStructure::apply;
    };

    // The back end itself; Renderer::getInstance() is the same object as the interface.
    using Singleton<RendererGLES1>::getInstance;

    explicit RendererGLES1(const std::string& name = s_defaultName);
    ~RendererGLES1() override;

    // Null switches texturing off (the GL binding stays); units 8 and above are ignored.
    void bindTexture(Texture* texture, uint32_t unit) override;
    ShaderProgram* createShaderProgram() override;
    // True for any program, with no other effect.
    bool useShaderProgram(ShaderProgram* program) override;
    void useBuiltInShaderProgram(uint32_t index) override;
    VertexStructure* createVertexStructure() override;
    VertexStructure* getUntexturedVertexStructure() override;
    VertexStructure* getTexturedVertexStructure() override;
    // Every matrix operation selects its matrix first and leaves it selected.
    void ortho(float left, float right, float top, float bottom, float zNear, float zFar) override;
    void loadIdentity(MatrixMode mode) override;
    void pushMatrix(MatrixMode mode) override;
    void popMatrix(MatrixMode mode) override;
    void rotate(float degrees, MatrixMode mode) override;
    void translate(const Vector2f& t, MatrixMode mode) override;
    void scale(const Vector2f& s, MatrixMode mode) override;
    // Read back from GL; the matrix mode is not changed.
    Matrix4f getProjectionMatrix() const override;
    Matrix4f getModelViewMatrix() const override;
    Matrix4f getTextureMatrix() const override;
    // Resets GL's model-view to the identity (as it is between frames) and unprojects with GL's
    // matrices and viewport at depth 0. An empty viewport or a projection that cannot be inverted
    // gives the stage origin (0, 0).
    Vector2f unproject(const Vector2f& windowPoint) override;

    // Held in a deque, so that a structure appended later never moves the earlier ones.
    std::deque<VertexStructureGLES1> m_vertexStructures;
    // What the collected runs' draws set aside: the matrix mode and the two transforms.
    MatrixMode m_batchSavedMode = MM_ModelView;
    Matrix4f m_batchSavedModelView;
    Matrix4f m_batchSavedTextureMatrix;

protected:
    // A padded texture's coordinate scale joins the texture matrix for the draw.
    void issueDraw(uint32_t primitiveMode, uint32_t count, uint32_t first) override;
    bool isCollectingProgram() const override;
    void beginBatchDraws() override;
    void drawBatch(const BatchVertex* vertices, size_t count) override;
    void endBatchDraws() override;
    Matrix4f currentModelView() const override;
    Matrix4f currentTextureMatrix() const override;
    void sendMatrixMode(MatrixMode mode) override;
    void sendTextureEnvironment(bool add) override;
};

} // namespace Weft
