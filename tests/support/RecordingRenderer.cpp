/*
 * Turns renderer calls into lines of text, then applies them to just enough state for a caller to
 * read back. The line helper joins the arguments and log appends to a mutable list, so const
 * getters leave a line as well. Transforms build a matrix and hand it to postMultiply, which
 * changes the top of the stack picked by the mode. Drawing calls such as drawArrays and vertex
 * only log. The textured structure must be created before the untextured one, because their
 * getters use fixed indices.
 */
#include "support/RecordingRenderer.h"

#include "engine/display/DisplayObject.h"

#include <cstdint>
#include <sstream>

using namespace Weft;

namespace WeftTest
{

namespace
{
std::string nameOf(const Object* object)
{
    // A null object is written as "null", so calls that pass none can still be logged.
    return object ? object->getName() : std::string("null");
}

std::string boolText(bool value)
{
    return value ? "true" : "false";
}

// Client addresses differ from run to run: only null and small buffer offsets are written.
std::string addressText(const void* address)
{
    // Null gives "0", an offset of 8 gives "8", and anything from 65536 up gives "client".
    const uintptr_t value = reinterpret_cast<uintptr_t>(address);
    if (value < 0x10000)
        return std::to_string(value);
    return "client";
}

// Joins the parts with single spaces: line("drawArrays", 4, 6, 0) gives "drawArrays 4 6 0". The
// fold runs from left to right, so first is true for the leading part alone. Each part needs a
// stream operator, and floats come out with the stream's default six significant digits.
template <class... Parts>
std::string line(const Parts&... parts)
{
    std::ostringstream out;
    bool first = true;
    ((out << (first ? "" : " ") << parts, first = false), ...);
    return out.str();
}
} // namespace

void RecordingRenderer::RecordingVertexStructure::bindAttributeLocations(ShaderProgram* program)
{
    // The index is part of the first word, so callsNamed has to be given
    // "structure0.bindAttributeLocations" in full.
    m_owner.log(line("structure" + std::to_string(m_index) + ".bindAttributeLocations", nameOf(program)));
}

void RecordingRenderer::RecordingVertexStructure::apply(const void* base)
{
    m_owner.log(line("structure" + std::to_string(m_index) + ".apply", addressText(base)));
}

RecordingRenderer::RecordingRenderer(const std::string& name) : Renderer(name)
{
    // Every renderer holds the textured structure (index 0) and the untextured one (index 1).
    VertexStructure* textured = createVertexStructure();
    textured->addAttribute("position", 2, VertexStructure::CT_Float, VertexStructure::VU_Position, 0);
    textured->addAttribute("texCoord", 2, VertexStructure::CT_Float, VertexStructure::VU_TexCoord, 0);
    VertexStructure* untextured = createVertexStructure();
    untextured->addAttribute("position", 2, VertexStructure::CT_Float, VertexStructure::VU_Position, 0);
    // createVertexStructure logs itself, so the lines from the two calls above are dropped here.
    m_calls.clear();
}

RecordingRenderer::~RecordingRenderer() = default;

std::vector<std::string> RecordingRenderer::callsNamed(std::initializer_list<const char*> names) const
{
    std::vector<std::string> out;
    for (const std::string& call : m_calls)
    {
        // A line without arguments has no space: find then gives npos and substr takes the whole
        // line, so "endRender" still matches.
        const std::string operation = call.substr(0, call.find(' '));
        // The result follows the order of the log, not of names. A name listed twice returns its
        // calls twice.
        for (const char* name : names)
            if (operation == name)
                out.push_back(call);
    }
    return out;
}

std::string RecordingRenderer::joined() const
{
    std::string out;
    for (const std::string& call : m_calls)
        out += call + "\n";
    return out;
}

std::string RecordingRenderer::modeName(MatrixMode mode)
{
    switch (mode)
    {
    case MM_ModelView:
        return "MM_ModelView";
    case MM_Projection:
        return "MM_Projection";
    case MM_Texture:
        return "MM_Texture";
    }
    // Reached only by a value outside the three named modes, which is logged as its number.
    return std::to_string(static_cast<uint32_t>(mode));
}

std::vector<Matrix4f>& RecordingRenderer::stackOf(MatrixMode mode)
{
    // The choice of stack stays in the const overload. The cast only takes back the const added
    // for that call, as this object is not const here.
    return const_cast<std::vector<Matrix4f>&>(static_cast<const RecordingRenderer*>(this)->stackOf(mode));
}

const std::vector<Matrix4f>& RecordingRenderer::stackOf(MatrixMode mode) const
{
    // Any mode other than projection and texture selects the model-view stack. Each stack starts
    // with one matrix and popMatrix keeps the last, so callers may use back() without a check.
    switch (mode)
    {
    case MM_Projection:
        return m_projectionStack;
    case MM_Texture:
        return m_textureStack;
    default:
        return m_modelViewStack;
    }
}

void RecordingRenderer::postMultiply(MatrixMode mode, const Matrix4f& m)
{
    Matrix4f& top = stackOf(mode).back();
    // The top is both the left operand and the destination, so this relies on Matrix4f::multiply
    // allowing the overlap.
    Matrix4f::multiply(top.m, m.m, top.m);
}

uint32_t RecordingRenderer::nextBufferName(size_t)
{
    // Names count up from 1, which keeps them apart from the 0 that deleteBuffer writes. The size
    // is ignored, and deleting a buffer does not free its number for reuse.
    return m_nextBuffer++;
}

Vector2f RecordingRenderer::getViewportSize() const
{
    log("getViewportSize");
    return Vector2f(static_cast<float>(m_viewport.maxX - m_viewport.minX),
                    static_cast<float>(m_viewport.maxY - m_viewport.minY));
}

void RecordingRenderer::setViewport(const Rectangle<int>& r)
{
    log(line("setViewport", "(" + std::to_string(r.minX) + "," + std::to_string(r.minY) + "," +
                                std::to_string(r.maxX) + "," + std::to_string(r.maxY) + ")"));
    m_viewport = r;
}

SmartPtr<Texture> RecordingRenderer::loadTexture(const std::string& name, Color colorKey, bool retain)
{
    // The colour key and retain flag are logged but play no part in the lookup: a second load of
    // the same name with another key returns the first texture.
    log(line("loadTexture", name, colorKey, boolText(retain)));
    auto it = m_textures.find(name);
    // A name that setTexture gave a null texture counts as found, so the source is not asked for
    // it.
    if (it != m_textures.end())
        return it->second;
    if (!m_textureSource)
        return SmartPtr<Texture>();
    SmartPtr<Texture> made(m_textureSource(name));
    // A null from the source is not kept, so the next load of that name asks again.
    if (made)
        m_textures[name] = made;
    return made;
}

void RecordingRenderer::bindTexture(Texture* texture, uint32_t unit)
{
    log(line("bindTexture", nameOf(texture), unit));
    // Units from 8 up are logged but not stored, and getBoundTexture answers null for them.
    if (unit < 8)
        m_boundTextures[unit] = texture;
}

Texture* RecordingRenderer::getBoundTexture(uint32_t unit) const
{
    log(line("getBoundTexture", unit));
    return unit < 8 ? m_boundTextures[unit].get() : nullptr;
}

uint32_t RecordingRenderer::createVertexBuffer(const std::vector<Vector2f>& vertices)
{
    log(line("createVertexBuffer", vertices.size()));
    return nextBufferName(vertices.size() * sizeof(Vector2f));
}

uint32_t RecordingRenderer::createVertexBuffer(const Vector2f*, size_t count)
{
    log(line("createVertexBuffer", count));
    return nextBufferName(count * sizeof(Vector2f));
}

uint32_t RecordingRenderer::createBuffer(const void*, size_t bytes)
{
    log(line("createBuffer", bytes));
    return nextBufferName(bytes);
}

void RecordingRenderer::deleteBuffer(uint32_t& buffer)
{
    // Logged first, because the caller's own variable is set to 0 on the next line.
    log(line("deleteBuffer", buffer));
    buffer = 0;
}

ShaderProgram* RecordingRenderer::createShaderProgram()
{
    log("createShaderProgram");
    return nullptr;
}

bool RecordingRenderer::useShaderProgram(ShaderProgram* program)
{
    log(line("useShaderProgram", nameOf(program)));
    // Choosing a program resets the built-in index to -1, and choosing a built-in one clears the
    // program, so at most one is current. The change happens even when the result set for tests is
    // false.
    m_pCurrentProgram = program;
    m_currentBuiltInProgram = -1;
    return m_useProgramResult;
}

void RecordingRenderer::useBuiltInShaderProgram(uint32_t index)
{
    log(line("useBuiltInShaderProgram", index));
    m_pCurrentProgram = nullptr;
    m_currentBuiltInProgram = static_cast<int>(index);
}

Renderer::VertexStructure* RecordingRenderer::createVertexStructure()
{
    log("createVertexStructure");
    // The size is read before the list grows, so the index equals the structure's position in it.
    // The list owns the structure and the caller gets a plain pointer.
    m_vertexStructures.push_back(
        std::make_unique<RecordingVertexStructure>(*this, m_vertexStructures.size()));
    return m_vertexStructures.back().get();
}

Renderer::VertexStructure* RecordingRenderer::getUntexturedVertexStructure()
{
    log("getUntexturedVertexStructure");
    return m_vertexStructures[1].get();
}

Renderer::VertexStructure* RecordingRenderer::getTexturedVertexStructure()
{
    log("getTexturedVertexStructure");
    return m_vertexStructures[0].get();
}

void RecordingRenderer::bindTextureName(uint32_t glName, uint32_t unit)
{
    log(line("bindTextureName", glName, unit));
}

namespace
{
std::string
structureText(const std::vector<std::unique_ptr<RecordingRenderer::RecordingVertexStructure>>& list,
              const Renderer::VertexStructure* structure)
{
    // Finds the structure by address, so the log shows its index instead of a pointer that changes
    // between runs. One that this renderer did not create is written as "other".
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == structure)
            return "structure" + std::to_string(i);
    return structure ? "other" : "null";
}
} // namespace

void RecordingRenderer::setTexturedVertexPointer(const void* vertices)
{
    log(line("setTexturedVertexPointer", addressText(vertices)));
}

void RecordingRenderer::setVertexPointer(const void* vertices, VertexStructure* structure)
{
    log(line("setVertexPointer", addressText(vertices), structureText(m_vertexStructures, structure)));
}

void RecordingRenderer::bindVertexBuffer(uint32_t buffer, VertexStructure* structure)
{
    log(line("bindVertexBuffer", buffer, structureText(m_vertexStructures, structure)));
}

void RecordingRenderer::drawArrays(uint32_t primitiveMode, uint32_t count, uint32_t first)
{
    log(line("drawArrays", primitiveMode, count, first));
}

void RecordingRenderer::setBlendEnabled(bool on)
{
    log(line("setBlendEnabled", boolText(on)));
    m_isBlendEnabled = on;
}

void RecordingRenderer::begin(uint32_t primitiveMode)
{
    log(line("begin", primitiveMode));
}

void RecordingRenderer::vertex(Vector2f position)
{
    log(line("vertex", position));
}

void RecordingRenderer::vertex(Vector2f position, Vector2f texCoord)
{
    log(line("vertex", position, texCoord));
}

void RecordingRenderer::end()
{
    log("end");
}

void RecordingRenderer::ortho(float left, float right, float top, float bottom, float zNear, float zFar)
{
    log(line("ortho", left, right, top, bottom, zNear, zFar));
    // The fixed-function orthographic matrix with bottom and top in their usual places.
    Matrix4f o;
    // Cleared first, so the entries not set below are zero.
    for (float& value : o.m)
        value = 0.0f;
    // With left 0, right 640, top 0 and bottom 480, the x scale is 2/640 and the y scale 2/-480,
    // with offsets -1 and 1. Point (0,0) then lands on (-1,1) and (640,480) on (1,-1). The edges
    // of each pair must differ, as their difference is the divisor.
    o[0] = 2.0f / (right - left);
    o[5] = 2.0f / (top - bottom);
    o[10] = -2.0f / (zFar - zNear);
    o[12] = -(right + left) / (right - left);
    o[13] = -(top + bottom) / (top - bottom);
    o[14] = -(zFar + zNear) / (zFar - zNear);
    o[15] = 1.0f;
    // Multiplied onto the current projection, not put in its place: call loadIdentity first to get
    // this matrix alone.
    postMultiply(MM_Projection, o);
}

void RecordingRenderer::loadIdentity(MatrixMode mode)
{
    log(line("loadIdentity", modeName(mode)));
    // Replaces the top only; matrices saved below it by pushMatrix stay as they were.
    stackOf(mode).back() = Matrix4f();
}

void RecordingRenderer::pushMatrix(MatrixMode mode)
{
    log(line("pushMatrix", modeName(mode)));
    std::vector<Matrix4f>& stack = stackOf(mode);
    // The new level starts as a copy of the old top, so later transforms leave the saved one
    // untouched until popMatrix returns to it.
    const Matrix4f top = stack.back();
    stack.push_back(top);
}

void RecordingRenderer::popMatrix(MatrixMode mode)
{
    log(line("popMatrix", modeName(mode)));
    std::vector<Matrix4f>& stack = stackOf(mode);
    // The last matrix stays, since every other stack operation reads back().
    if (stack.size() > 1)
        stack.pop_back();
}

void RecordingRenderer::rotate(float degrees, MatrixMode mode)
{
    log(line("rotate", degrees, modeName(mode)));
    // The rotation form gives minus its angle: pass minus the wanted one, as the GL back ends do.
    Matrix4f r;
    // An angle of 90 degrees is passed as about -1.5708 radians.
    Matrix4f::makeRotation(r.m, Vector3f(0.0f, 0.0f, 1.0f), degrees / -180.0f * 3.1415927f);
    postMultiply(mode, r);
}

void RecordingRenderer::translate(const Vector2f& t, MatrixMode mode)
{
    log(line("translate", t, modeName(mode)));
    Matrix4f m;
    // Elements 12 and 13 hold the x and y offsets.
    m[12] = t.x;
    m[13] = t.y;
    postMultiply(mode, m);
}

void RecordingRenderer::scale(const Vector2f& s, MatrixMode mode)
{
    log(line("scale", s, modeName(mode)));
    Matrix4f m;
    m[0] = s.x;
    m[5] = s.y;
    // The transform given last acts on a point first: after translate (10,20) and scale (2,2),
    // point (1,1) becomes (2,2) and then (12,22).
    postMultiply(mode, m);
}

Matrix4f RecordingRenderer::getProjectionMatrix() const
{
    log("getProjectionMatrix");
    return m_projectionStack.back();
}

Matrix4f RecordingRenderer::getModelViewMatrix() const
{
    log("getModelViewMatrix");
    return m_modelViewStack.back();
}

Matrix4f RecordingRenderer::getTextureMatrix() const
{
    log("getTextureMatrix");
    return m_textureStack.back();
}

void RecordingRenderer::pushColor()
{
    log("pushColor");
    // Only a copy is saved. The current colour goes on unchanged, so multiplyColor after this
    // tints from the parent's colour and popColor undoes it.
    m_colorStack.push_back(m_color);
}

void RecordingRenderer::popColor()
{
    log("popColor");
    if (m_colorStack.empty())
        return;
    m_color = m_colorStack.back();
    m_colorStack.pop_back();
}

void RecordingRenderer::setColor(Color c)
{
    log(line("setColor", c));
    m_color = c;
}

Color RecordingRenderer::getColor() const
{
    log("getColor");
    return m_color;
}

void RecordingRenderer::multiplyColor(Color c)
{
    log(line("multiplyColor", c));
    m_color = m_color * c;
}

void RecordingRenderer::setAddColor(bool add)
{
    log(line("setAddColor", boolText(add)));
    m_isAddColor = add;
}

void RecordingRenderer::clear(Color c)
{
    log(line("clear", c));
}

void RecordingRenderer::renderDisplayList(DisplayObject* root)
{
    log(line("renderDisplayList", nameOf(root)));
    // This logs its own line, so a frame reads "renderDisplayList", "loadIdentity MM_ModelView",
    // then whatever the root's render calls.
    loadIdentity(MM_ModelView);
    if (root)
        root->render();
    // A null root draws nothing but still counts as a frame.
    ++m_nRenderedFrames;
}

void RecordingRenderer::endRender()
{
    log("endRender");
}

Vector2f RecordingRenderer::unproject(const Vector2f& windowPoint)
{
    // Logs the window point as given, not the mapped result.
    log(line("unproject", windowPoint));
    return m_unproject ? m_unproject(windowPoint) : windowPoint;
}

} // namespace WeftTest
