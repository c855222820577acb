#pragma once
// The OpenGL ES 2.0 back end: its own projection, model-view and texture matrix stacks, two
// built-in programs made from the bundle's "PlainVanilla" shaders (textured, index 0) and
// "PlainVanillaUntextured" (index 1), fed before every draw through uniform updaters that read
// this renderer's accessors: "getProjectionMatrix", "getModelViewMatrix", "getTextureMatrix",
// "getMaterialColor" and, for the textured program, "getMaterialAdd" (the texture-environment mode
// of setAddColor). The ES 2 context must be current when it is created and used.
#include "engine/core/Singleton.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RendererGL.h"
#include "engine/render/ShaderProgram.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Weft
{

class RendererGLES2 : public RendererGL, public Singleton<RendererGLES2>
{
    WEFT_DECLARE_CLASS(RendererGLES2)
public:
    // Attribute i goes to generic vertex attribute index i; a VU_None attribute only takes room.
    class VertexStructureGLES2 : public VertexStructure
    {
    public:
        // enabledAttributes: the renderer's record of the attribute arrays enabled in GL (bit i
        // for index i), shared by all its structures.
        explicit VertexStructureGLES2(uint32_t& enabledAttributes);

        // Binds every attribute name to its index (before linking).
        void bindAttributeLocations(ShaderProgram* program) override;
        // Disables every array enabled before (by this structure or another one) that this one
        // does not use, then enables (when not enabled already) and points this structure's own.
        void apply(const void* base) override;
        using VertexStructure::apply;

    private:
        uint32_t* m_pEnabledAttributes;
    };

    // The back end itself; Renderer::getInstance() is the same object as the interface.
    using Singleton<RendererGLES2>::getInstance;

    // Builds the built-in programs; a shader that does not compile and a program that does not
    // link are reported with their logs on the standard error stream.
    explicit RendererGLES2(const std::string& name = s_defaultName);
    ~RendererGLES2() override;

    // Unit records hold the texture; units 8 and above are ignored.
    void bindTexture(Texture* texture, uint32_t unit) override;
    ShaderProgram* createShaderProgram() override;
    // No GL call when the program is current already; false for null.
    bool useShaderProgram(ShaderProgram* program) override;
    void useBuiltInShaderProgram(uint32_t index) override;
    VertexStructure* createVertexStructure() override;
    VertexStructure* getUntexturedVertexStructure() override;
    VertexStructure* getTexturedVertexStructure() override;
    // Brings the current program's uniforms up to date first.
    void ortho(float left, float right, float top, float bottom, float zNear, float zFar) override;
    void loadIdentity(MatrixMode mode) override;
    void pushMatrix(MatrixMode mode) override;
    void popMatrix(MatrixMode mode) override;
    // The same matrix as glRotatef(degrees, 0, 0, 1).
    void rotate(float degrees, MatrixMode mode) override;
    void translate(const Vector2f& t, MatrixMode mode) override;
    void scale(const Vector2f& s, MatrixMode mode) override;
    Matrix4f getProjectionMatrix() const override;
    Matrix4f getModelViewMatrix() const override;
    Matrix4f getTextureMatrix() const override;
    // With GL's viewport, the projection, an identity model-view and depth 0. An empty viewport or
    // a projection that cannot be inverted gives the stage origin (0, 0).
    Vector2f unproject(const Vector2f& windowPoint) override;
    // Only the mirror: the colour reaches the shaders as the uniform "material_color".
    void applyColor(Color c, bool force) override;

    Color getMaterialColor() const;
    // 1 while the colour is added to texels (setAddColor), 0 while it multiplies them; the
    // textured program's uniform "material_add".
    float getMaterialAdd() const;
    ShaderProgram* getCurrentProgram() const { return m_pCurrentProgram.get(); }
    ShaderProgram* getBuiltInProgram(uint32_t index) const;

    MatrixStack m_projectionStack;
    MatrixStack m_modelViewStack; // also for any mode other than projection and texture
    MatrixStack m_textureStack;
    // Held in a deque, so that a structure appended later never moves the earlier ones.
    std::deque<VertexStructureGLES2> m_vertexStructures;
    std::vector<SmartPtr<ShaderProgram>> m_builtInPrograms;
    Weft::WeakPtr<ShaderProgram> m_pCurrentProgram;
    uint32_t m_enabledAttributes = 0; // bit i: generic attribute array i is enabled in GL
    // The program that draws collected quads ("position", "texCoord", "color"; only the
    // projection as a uniform); 0 when it did not build, and then nothing is collected.
    uint32_t m_batchProgram = 0;
    int32_t m_batchProjectionLocation = -1;

protected:
    // Updates the current program's uniforms and draws; a padded texture's coordinate scale
    // joins the texture matrix for the draw.
    void issueDraw(uint32_t primitiveMode, uint32_t count, uint32_t first) override;
    bool isCollectingProgram() const override;
    void beginBatchDraws() override;
    void drawBatch(const BatchVertex* vertices, size_t count) override;
    void endBatchDraws() override;
    Matrix4f currentModelView() const override;
    Matrix4f currentTextureMatrix() const override;

private:
    void buildBatchProgram();
    MatrixStack& stackOf(MatrixMode mode);
    const MatrixStack& stackOf(MatrixMode mode) const;
    // One built-in program from two bundle files, appended to m_builtInPrograms; its updaters
    // are bound when it links.
    void buildProgram(const char* vertexFile, const char* fragmentFile, VertexStructure* structure,
                      bool textured);
};

} // namespace Weft
