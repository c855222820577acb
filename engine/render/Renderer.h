#pragma once
// The one drawing interface of the engine. Colours are 0xAARRGGBB, premultiplied by alpha and
// blended with (GL_ONE, GL_ONE_MINUS_SRC_ALPHA); the renderer itself premultiplies nothing.
// Matrix operations post-multiply the current matrix.
#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Object.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Singleton.h"
#include "engine/core/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Weft
{

class DisplayObject;
class ShaderProgram;
class Texture;

class Renderer : public Object, public ObjectSingleton<Renderer>
{
    WEFT_DECLARE_CLASS(Renderer)
public:
    // Any other value acts as MM_ModelView.
    enum MatrixMode : uint32_t
    {
        MM_ModelView = 0,
        MM_Projection = 1,
        MM_Texture = 2,
    };

    // The layout of one interleaved vertex. Attribute i is vertex attribute index i; its data
    // starts at the sum of the sizes of the attributes before it.
    class VertexStructure
    {
    public:
        enum ComponentType : int32_t
        {
            CT_Float = 0,        // GL_FLOAT, 4 bytes
            CT_UnsignedByte = 1, // GL_UNSIGNED_BYTE, 1 byte
        };
        // A VU_None attribute is not handed to GL but still takes its room in the vertex.
        enum Usage : int32_t
        {
            VU_Position = 0,
            VU_Normal = 1,
            VU_Color = 2,
            VU_TexCoord = 3,
            VU_None = 4,
        };

        struct Attribute
        {
            int32_t m_nComponents = 0; // 1 to 4
            ComponentType m_type = CT_Float;
            Usage m_usage = VU_None;
            int32_t m_isNormalized = 0; // recorded only: data always goes to GL as not normalised
            std::string m_name;         // the name ES 2 binds to the attribute index
        };

        std::vector<Attribute> m_attributes;

        virtual ~VertexStructure();
        virtual void bindAttributeLocations(ShaderProgram* program) = 0;
        // Points GL at vertex data starting at base: a client address, or a byte offset into
        // the bound buffer.
        virtual void apply(const void* base) = 0;
        virtual void apply(const void* base, size_t byteOffset);

        void addAttribute(const std::string& name, int32_t components, ComponentType type, Usage usage,
                          int32_t normalized);
        // Bytes per vertex: components × component size over all attributes.
        int32_t getStride() const;

        static int32_t getComponentSize(ComponentType type);
    };

    // Registered; becomes the singleton instance, which holds a strong reference.
    explicit Renderer(const std::string& name = s_defaultName);
    ~Renderer() override;

    // The texture storage sizes the context takes.
    enum TextureSizes : uint32_t
    {
        TS_PowerOfTwo = 0,     // powers of two only
        TS_AnySizeClamped = 1, // any size, but only with clamping, no mipmaps (ES 2 without npot)
        TS_AnySize = 2,        // any size, repeating too
    };

    virtual Vector2f getViewportSize() const = 0;
    // Frame-buffer pixels that drawing goes to.
    virtual void setViewport(const Rectangle<int>& r) = 0;
    // The texture asset of that name, loaded on first use with the colour key (0: none) and,
    // when retain is set, kept in the asset manager's retained list.
    virtual SmartPtr<Texture> loadTexture(const std::string& name, Color colorKey, bool retain) = 0;
    // What texture storage may be: power-of-two only here; the GL back ends ask their context.
    virtual TextureSizes getTextureSizes() const;
    // Null means no texture.
    virtual void bindTexture(Texture* texture, uint32_t unit) = 0;
    virtual Texture* getBoundTexture(uint32_t unit) const = 0;
    // A texture is bound on unit 0.
    virtual bool hasBoundTexture() const;
    // Static vertex buffers; each returns its buffer name.
    virtual uint32_t createVertexBuffer(const std::vector<Vector2f>& vertices) = 0;
    virtual uint32_t createVertexBuffer(const Vector2f* vertices, size_t count) = 0;
    virtual uint32_t createBuffer(const void* data, size_t bytes) = 0;
    // The caller's variable becomes 0.
    virtual void deleteBuffer(uint32_t& buffer) = 0;
    // A new program of the back end's kind with a generated name; the caller takes it over.
    virtual ShaderProgram* createShaderProgram() = 0;
    virtual bool useShaderProgram(ShaderProgram* program) = 0;
    // 0: the textured built-in program, 1: the untextured one.
    virtual void useBuiltInShaderProgram(uint32_t index) = 0;
    // Appends a new empty structure to the renderer's list (back-end constructors only).
    virtual VertexStructure* createVertexStructure() = 0;
    // Structure index 1: "position".
    virtual VertexStructure* getUntexturedVertexStructure() = 0;
    // Structure index 0: "position", "texCoord".
    virtual VertexStructure* getTexturedVertexStructure() = 0;
    // Binds a GL texture name on the unit the caller has made active.
    virtual void bindTextureName(uint32_t glName, uint32_t unit) = 0;
    // Vertex sources of the next draws.
    virtual void setTexturedVertexPointer(const void* vertices) = 0;
    virtual void setVertexPointer(const void* vertices, VertexStructure* structure) = 0;
    virtual void bindVertexBuffer(uint32_t buffer, VertexStructure* structure) = 0;
    virtual void drawArrays(uint32_t primitiveMode, uint32_t count, uint32_t first) = 0;
    // Sends to GL whatever drawing the renderer still holds back (nothing here).
    virtual void flushDrawing();
    virtual void setBlendEnabled(bool on) = 0;

    // Immediate mode: one list of one GL primitive, drawn by end.
    virtual void begin(uint32_t primitiveMode) = 0;
    virtual void vertex(Vector2f position) = 0;
    virtual void vertex(Vector2f position, Vector2f texCoord) = 0;
    virtual void end() = 0;

    // Multiplies the projection (whatever the matrix mode) by an orthographic projection. The
    // third parameter is the top edge and the fourth the bottom: (-w/2, w/2, -h/2, h/2, -1, 1)
    // makes stage y point down.
    virtual void ortho(float left, float right, float top, float bottom, float zNear, float zFar) = 0;
    virtual void loadIdentity(MatrixMode mode) = 0;
    virtual void pushMatrix(MatrixMode mode) = 0;
    virtual void popMatrix(MatrixMode mode) = 0;
    // About +z: counter-clockwise in GL's y-up space, so clockwise on the y-down stage.
    virtual void rotate(float degrees, MatrixMode mode) = 0;
    virtual void translate(const Vector2f& t, MatrixMode mode) = 0;
    virtual void scale(const Vector2f& s, MatrixMode mode) = 0;
    virtual Matrix4f getProjectionMatrix() const = 0;
    virtual Matrix4f getModelViewMatrix() const = 0;
    virtual Matrix4f getTextureMatrix() const = 0;

    // The colour stack: the current colour multiplies what is drawn next.
    virtual void pushColor() = 0;
    virtual void popColor() = 0;
    // Replaces the current colour.
    virtual void setColor(Color c) = 0;
    virtual Color getColor() const = 0;
    // Per-channel product with the current colour, alpha included.
    virtual void multiplyColor(Color c) = 0;
    // true: the colour is added to texture pixels; false: it multiplies them.
    virtual void setAddColor(bool add) = 0;
    virtual void clear(Color c) = 0;

    // Resets the model-view matrix and draws the tree under root through its render; counts the frame.
    virtual void renderDisplayList(DisplayObject* root) = 0;
    // Called by every display object after it has popped its matrix and colour.
    virtual void endRender() = 0;
    // The stage point under a frame-buffer point (origin bottom left, pixels), with an identity
    // model-view and depth 0.
    virtual Vector2f unproject(const Vector2f& windowPoint) = 0;

    // Distinct for every renderer made in the process.
    uint64_t getSerial() const { return m_serial; }
    // A static vertex buffer its user keeps across draws (buffer, made by the renderer of serial
    // madeBy): made here when it is 0 or another renderer (another context's) made it.
    void keepVertexBuffer(uint32_t& buffer, uint64_t& madeBy, const Vector2f* vertices, size_t count);

private:
    uint64_t m_serial;
};

} // namespace Weft
