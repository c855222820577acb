/*
 * Implements the drawing shared by the GL back ends and cuts the number of draw calls. While
 * renderDisplayList runs, drawArrays hands textured four-vertex strips to collectQuad, which
 * transforms them on the CPU and sorts them into one run per texture where the painting order
 * allows. Whatever cannot be collected, and state changes that held-back quads depend on, go
 * through flushBatch first. Members mirror the GL state to skip redundant calls, so GL calls made
 * past them must be followed by restoring or resetting the mirror.
 */
#include "engine/render/RendererGL.h"

#include "engine/core/AssetManager.h"
#include "engine/core/Property.h"
#include "engine/display/DisplayObject.h"
#include "engine/render/TextureLoader.h"

#include <GLES/gl.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Weft
{

WEFT_CLASS_NO_FACTORY(RendererGL, Renderer)
void RendererGL::bindClass(ClassInfo&) {}

namespace
{
const char* const kTextureClass = "Texture";
const uint32_t kTriangleStrip = GL_TRIANGLE_STRIP;

// Folds unknown values into the model-view mode, so setMatrixMode compares and records only the
// three real modes.
Renderer::MatrixMode normalisedMode(Renderer::MatrixMode mode)
{
    return (mode == Renderer::MM_Projection || mode == Renderer::MM_Texture) ? mode : Renderer::MM_ModelView;
}
} // namespace

RendererGL::RendererGL(const std::string& name) : Renderer(name)
{
    // A textured vertex takes two entries of this list. The clear in begin keeps the capacity, so
    // lists within the reserve do not allocate.
    m_immediateVertices.reserve(kImmediateReserve);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    // The matrix-mode mirror starts at the projection; the ES 1 back end sends it.
}

RendererGL::~RendererGL()
{
    // The test comes before the decrement, so the body sees kTextureUnits - 1 down to 0 although
    // the counter is unsigned.
    for (uint32_t unit = kTextureUnits; unit-- > 0;)
        m_boundTextures[unit] = nullptr;
}

Vector2f RendererGL::getViewportSize() const
{
    return Vector2f(static_cast<float>(m_viewport.maxX - m_viewport.minX),
                    static_cast<float>(m_viewport.maxY - m_viewport.minY));
}

Renderer::TextureSizes RendererGL::getTextureSizes() const
{
    return m_textureSizes;
}

bool RendererGL::hasExtension(const char* name)
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString gives null when no context is current. An empty name has to be refused because
    // its length is 0: the search below would find the same place again and never advance.
    if (!extensions || !name || !*name)
        return false;
    const size_t length = std::strlen(name);
    // Accepts whole words only. Looking for "GL_a" in "GL_ab GL_a", the first hit is followed by
    // 'b' and is passed over, and the second ends the string and counts.
    for (const char* p = std::strstr(extensions, name); p; p = std::strstr(p + length, name))
        if ((p == extensions || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    return false;
}

void RendererGL::setViewport(const Rectangle<int>& r)
{
    // Quads held back so far belong to the old viewport and must reach GL before it changes.
    flushBatch();
    m_viewport = r;
    // GL rejects negative sizes; an inverted rectangle is an empty viewport.
    glViewport(r.minX, r.minY, std::max(0, r.maxX - r.minX), std::max(0, r.maxY - r.minY));
}

SmartPtr<Texture> RendererGL::loadTexture(const std::string& name, Color colorKey, bool retain)
{
    AssetManager* assets = AssetManager::getInstance();
    if (!assets)
        return nullptr;
    // A texture already present is returned as it is: colorKey and retain have no effect on this
    // path.
    if (Asset* existing = assets->findAsset(kTextureClass, name))
        return dynamic_cast<Texture*>(existing);
    // Not registered; the asset manager keeps it when it needs it.
    const SmartPtr<TextureLoader> loader = new TextureLoader(name);
    loader->setFilePath(name);
    loader->m_colorKey = colorKey;
    return dynamic_cast<Texture*>(assets->loadAsset(kTextureClass, name, loader.get(), retain));
}

Texture* RendererGL::getBoundTexture(uint32_t unit) const
{
    return unit < kTextureUnits ? m_boundTextures[unit].get() : nullptr;
}

uint32_t RendererGL::createVertexBuffer(const std::vector<Vector2f>& vertices)
{
    // An entry is two floats, 8 bytes. Four textured vertices are 8 entries, so 64 bytes.
    return createBuffer(vertices.data(), 8 * vertices.size());
}

uint32_t RendererGL::createVertexBuffer(const Vector2f* vertices, size_t count)
{
    return createBuffer(vertices, 8 * count);
}

uint32_t RendererGL::createBuffer(const void* data, size_t bytes)
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_ARRAY_BUFFER, name);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    // GL may hand out a name that was used before. A copy left under it would make collectQuad
    // read the vertices of the earlier buffer.
    const auto copy = std::find_if(m_bufferCopies.begin(), m_bufferCopies.end(),
                                   [name](const auto& entry) { return entry.first == name; });
    if (copy != m_bufferCopies.end())
        m_bufferCopies.erase(copy);
    // Small buffers made of whole Vector2f entries are also kept in memory, because collectQuad
    // needs their vertices on the CPU. The copy is taken once, so the GL buffer must not be
    // refilled behind it. Buffers without a copy are still drawn, but not batched.
    if (data && bytes <= kCopiedBufferBytes && bytes % sizeof(Vector2f) == 0)
    {
        const auto* vertices = static_cast<const Vector2f*>(data);
        m_bufferCopies.emplace_back(name, std::vector<Vector2f>(vertices, vertices + bytes / sizeof(Vector2f)));
    }
    return name;
}

void RendererGL::deleteBuffer(uint32_t& buffer)
{
    // The flush restores the caller's vertex source, which may be this very buffer, so it has to
    // run while the name is still valid.
    flushBatch();
    const auto copy = std::find_if(m_bufferCopies.begin(), m_bufferCopies.end(),
                                   [&buffer](const auto& entry) { return entry.first == buffer; });
    if (copy != m_bufferCopies.end())
        m_bufferCopies.erase(copy);
    const GLuint name = buffer;
    glDeleteBuffers(1, &name);
    // GL gives a deleted name out again: the mirror must not claim a later buffer of that name
    // is already in use.
    if (buffer != 0 && buffer == m_boundVertexBuffer)
        m_boundVertexBuffer = 0;
    buffer = 0;
}

void RendererGL::bindTextureName(uint32_t glName, uint32_t)
{
    glBindTexture(GL_TEXTURE_2D, glName);
}

void RendererGL::setTexturedVertexPointer(const void* vertices)
{
    setVertexPointer(vertices, getTexturedVertexStructure());
}

// Client memory is read when the draw is issued, so new contents at the same address need no new
// call, only a new address or layout does.
void RendererGL::setVertexPointer(const void* vertices, VertexStructure* structure)
{
    // The layout is compared too: one address (the immediate-mode list) may hold either layout.
    if (vertices == m_pClientVertices && structure == m_pAppliedStructure)
        return;
    m_pClientVertices = vertices;
    m_pAppliedStructure = structure;
    // With a buffer bound, GL would take the address for an offset into that buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_boundVertexBuffer = 0;
    if (structure)
        structure->apply(vertices, 0);
}

void RendererGL::bindVertexBuffer(uint32_t buffer, VertexStructure* structure)
{
    if (buffer == m_boundVertexBuffer && m_pClientVertices == nullptr && structure == m_pAppliedStructure)
        return;
    m_pClientVertices = nullptr;
    m_pAppliedStructure = structure;
    m_boundVertexBuffer = buffer;
    // The buffer must be bound before the layout is applied: GL ties each pointer to the buffer
    // bound at that moment, and the null base then means offset 0.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (structure)
        structure->apply(nullptr);
}

void RendererGL::drawArrays(uint32_t primitiveMode, uint32_t count, uint32_t first)
{
    // A collected quad returns here without being counted as a draw call. Any other draw first
    // sends the held-back quads, which were issued earlier and must stay beneath it, and then
    // settles the texture binding it will sample.
    if (m_isCollecting && primitiveMode == kTriangleStrip && count == 4 && collectQuad(first))
        return;
    flushBatch();
    syncTextureBinding();
    ++m_nDrawCalls;
    issueDraw(primitiveMode, count, first);
}

void RendererGL::issueDraw(uint32_t primitiveMode, uint32_t count, uint32_t first)
{
    glDrawArrays(primitiveMode, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

void RendererGL::flushDrawing()
{
    // flushBatch returns early when nothing is collected, so a deferred texture binding still
    // needs the second call.
    flushBatch();
    syncTextureBinding();
}

void RendererGL::syncTextureBinding()
{
    if (!m_isBindingDeferred)
        return;
    // The flag means that GL's binding may differ from m_boundTextures[0]. No recorded texture
    // binds name 0.
    m_isBindingDeferred = false;
    const Texture* recorded = m_boundTextures[0].get();
    glBindTexture(GL_TEXTURE_2D, recorded ? recorded->m_textureName : 0);
}

// Tries to take over one strip of four vertices starting at first. On false nothing has been
// stored, and drawArrays draws the strip directly.
bool RendererGL::collectQuad(uint32_t first)
{
    Texture* texture = m_boundTextures[0].get();
    // The vertices must come from a buffer in the textured layout, since client memory may change
    // before the flush and other layouts do not match the reading below.
    if (!texture || m_pClientVertices != nullptr || m_boundVertexBuffer == 0 ||
        m_pAppliedStructure == nullptr || m_pAppliedStructure != getTexturedVertexStructure() ||
        !isCollectingProgram())
        return false;
    // The size test counts two entries per vertex: with first 4, the strip needs (4 + 4) × 2 = 16
    // entries.
    const auto copy = std::find_if(m_bufferCopies.begin(), m_bufferCopies.end(),
                                   [this](const auto& entry) { return entry.first == m_boundVertexBuffer; });
    // Each vertex is a position and a texture coordinate.
    if (copy == m_bufferCopies.end() || (static_cast<size_t>(first) + 4) * 2 > copy->second.size())
        return false;
    // Applying the matrices now lets quads drawn under different transforms share one draw, and
    // later matrix changes cannot affect them.
    const Matrix4f modelView = currentModelView();
    const Matrix4f textureMatrix = currentTextureMatrix();
    const Vector2f scale = texture->getTexCoordScale();
    const Vector2f offset = texture->getTexCoordOffset();
    const float* mv = modelView.m;
    const float* tm = textureMatrix.m;
    BatchVertex quad[4];
    for (size_t i = 0; i < 4; ++i)
    {
        const Vector2f p = copy->second[(first + i) * 2];
        const Vector2f t = copy->second[(first + i) * 2 + 1];
        BatchVertex& out = quad[i];
        // Storage is column-major, so elements 12 and 13 hold the translation: with no scaling or
        // rotation and mv[12] = 10, an x of -5 becomes 5.
        out.x = mv[0] * p.x + mv[4] * p.y + mv[12];
        out.y = mv[1] * p.x + mv[5] * p.y + mv[13];
        // The texture matrix acts first, then the texture's own region. A result of 1 with scale
        // 0.5 and offset 0.25 becomes 0.75.
        out.u = (tm[0] * t.x + tm[4] * t.y + tm[12]) * scale.x + offset.x;
        out.v = (tm[1] * t.x + tm[5] * t.y + tm[13]) * scale.y + offset.y;
        // The colour travels with each vertex, which is why applyColor can change it without a
        // flush.
        out.color[0] = static_cast<uint8_t>(m_appliedColor.r());
        out.color[1] = static_cast<uint8_t>(m_appliedColor.g());
        out.color[2] = static_cast<uint8_t>(m_appliedColor.b());
        out.color[3] = static_cast<uint8_t>(m_appliedColor.a());
    }
    QuadShape shape;
    const bool changesPixels = shapeOf(*texture, quad, shape);
    // The latest run of this GL texture (regions of one sheet share it) that no quad of a later
    // run may overlap: the quads of the runs it passes cover other pixels.
    Batch* target = nullptr;
    // Searches from the newest run backwards. With runs of sheets A and B, another quad of A joins
    // the first run if it is clear of the quads recorded in B, giving two draws instead of three.
    // If it may overlap one of them, the loop stops without a target and a third run is opened.
    // Overlap inside the chosen run does not matter, as its triangles are drawn in the order they
    // were added.
    for (size_t k = m_nBatches; k-- > 0;)
    {
        Batch& batch = m_batches[k];
        if (batch.texture->m_textureName == texture->m_textureName)
        {
            target = &batch;
            break;
        }
        if (changesPixels && std::any_of(batch.shapes.begin(), batch.shapes.end(),
                                         [&shape](const QuadShape& other) { return mayOverlap(shape, other); }))
            break;
    }
    if (!target)
    {
        // m_nBatches counts the runs in use, while m_batches keeps finished ones so their vectors
        // can be reused. The list grows before the address is taken, because growing may move its
        // elements.
        if (m_nBatches == m_batches.size())
            m_batches.emplace_back();
        target = &m_batches[m_nBatches++];
        target->texture = texture;
    }
    // The strip's two triangles, sharing its middle edge.
    for (size_t i : {0, 1, 2, 2, 1, 3})
        target->vertices.push_back(quad[i]);
    // A quad that leaves the pixels unchanged is still drawn, but with no shape recorded it never
    // blocks a later one.
    if (changesPixels)
        target->shapes.push_back(shape);
    return true;
}

namespace
{
void boxAround(const Vector2f (&corners)[4], Rectangle<float>& box)
{
    box = Rectangle<float>(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const Vector2f& c : corners)
    {
        box.minX = std::min(box.minX, c.x);
        box.minY = std::min(box.minY, c.y);
        box.maxX = std::max(box.maxX, c.x);
        box.maxY = std::max(box.maxY, c.y);
    }
}

// Walks the outline and requires the turn at every corner to have the same sign, in either
// direction. The square (0,0), (1,0), (1,1), (0,1) gives a cross product of 1 at each corner.
// Crossed outlines mix signs, and repeated or collinear corners give 0, so both are refused.
bool isConvexOutline(const Vector2f (&c)[4])
{
    float sign = 0.0f;
    for (size_t i = 0; i < 4; ++i)
    {
        const Vector2f& a = c[i];
        const Vector2f& b = c[(i + 1) % 4];
        const Vector2f& d = c[(i + 2) % 4];
        const float cross = (b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x);
        if (!std::isfinite(cross) || cross == 0.0f || (sign != 0.0f && (cross > 0.0f) != (sign > 0.0f)))
            return false;
        sign = cross;
    }
    return true;
}

// Stage units by which two shapes must stand apart to count as separate: more than the rounding
// of the transforms.
const float kSeparation = 0.5f;
} // namespace

// Errs towards true: a needless overlap costs at most an extra draw, while a missed one could
// change which quad ends up on top. Boxes are compared first because that is cheap; with edges at
// 10 and 10.4 they still count as touching, with 10 and 10.6 as apart.
bool RendererGL::mayOverlap(const QuadShape& a, const QuadShape& b)
{
    // NaN never compares: such a quad overlaps everything.
    if (a.box.maxX + kSeparation < b.box.minX || b.box.maxX + kSeparation < a.box.minX ||
        a.box.maxY + kSeparation < b.box.minY || b.box.maxY + kSeparation < a.box.minY)
        return false;
    // The edge test below holds for convex outlines only, so for others the boxes have the last
    // word.
    if (!a.isConvex || !b.isConvex)
        return true;
    // Two convex outlines are apart when the normal of one of their edges separates them.
    for (const QuadShape* shape : {&a, &b})
    {
        for (size_t i = 0; i < 4; ++i)
        {
            const Vector2f& p = shape->corners[i];
            const Vector2f& q = shape->corners[(i + 1) % 4];
            const float nx = q.y - p.y;
            const float ny = p.x - q.x;
            const float length = std::sqrt(nx * nx + ny * ny);
            // An edge without length has no normal to test. Written this way, the condition also
            // skips a NaN length.
            if (!(length > 0.0f))
                continue;
            float minA = INFINITY, maxA = -INFINITY, minB = INFINITY, maxB = -INFINITY;
            for (size_t k = 0; k < 4; ++k)
            {
                // Dividing by the length gives distances in stage units, so kSeparation means the
                // same for long and short edges.
                const float pa = (a.corners[k].x * nx + a.corners[k].y * ny) / length;
                const float pb = (b.corners[k].x * nx + b.corners[k].y * ny) / length;
                minA = std::min(minA, pa);
                maxA = std::max(maxA, pa);
                minB = std::min(minB, pb);
                maxB = std::max(maxB, pb);
            }
            if (maxA + kSeparation < minB || maxB + kSeparation < minA)
                return false;
        }
    }
    return true;
}

// Returns whether the quad can change pixels and fills shape with the area that matters for
// ordering. The whole quad is stored first, so each early return of true leaves the larger,
// cautious area in place.
bool RendererGL::shapeOf(const Texture& texture, const BatchVertex (&quad)[4], QuadShape& shape) const
{
    // The whole quad: the strip's vertices in order around it.
    shape.corners[0] = Vector2f(quad[0].x, quad[0].y);
    shape.corners[1] = Vector2f(quad[1].x, quad[1].y);
    shape.corners[2] = Vector2f(quad[3].x, quad[3].y);
    shape.corners[3] = Vector2f(quad[2].x, quad[2].y);
    boxAround(shape.corners, shape.box);
    shape.isConvex = isConvexOutline(shape.corners);
    // Where the texture samples as zero the quad leaves the pixels as they are, with the
    // premultiplied over operator and modulation: only the rest of it needs an order.
    Rectangle<float> ink;
    // With blending off, zero texels overwrite what is there, and in add mode the colour is added
    // to them too, so the whole quad counts.
    if (!m_isBlendEnabled || m_isAddColor || !texture.getInkBounds(ink))
        return true;
    // A parallelogram in both spaces (the strip's last vertex opposite its first), its texture
    // coordinates an upright rectangle.
    const float du1 = quad[1].u - quad[0].u, dv1 = quad[1].v - quad[0].v;
    const float du2 = quad[2].u - quad[0].u, dv2 = quad[2].v - quad[0].v;
    const float dx1 = quad[1].x - quad[0].x, dy1 = quad[1].y - quad[0].y;
    const float dx2 = quad[2].x - quad[0].x, dy2 = quad[2].y - quad[0].y;
    // The tolerance grows with the values: about 0.0003 near 1 and about 0.2 near 1000. NaN fails
    // the comparison and so keeps the whole quad.
    const auto near = [](float a, float b) {
        return std::fabs(a - b) <= 1e-4f * (1.0f + std::fabs(a) + std::fabs(b));
    };
    if (!near(quad[3].u, quad[1].u + du2) || !near(quad[3].v, quad[1].v + dv2) ||
        !near(quad[3].x, quad[1].x + dx2) || !near(quad[3].y, quad[1].y + dy2))
        return true;
    // Either u follows the first edge and v the second, or the other way round for a quarter turn.
    // The determinant is divided by below, so it must be finite and not 0.
    const bool upright = (dv1 == 0.0f && du2 == 0.0f) || (du1 == 0.0f && dv2 == 0.0f);
    const float det = du1 * dv2 - du2 * dv1;
    if (!upright || det == 0.0f || !std::isfinite(det))
        return true;
    // Cuts the quad's texture range down to the ink. Vertices 0 and 3 are opposite, so their
    // minimum and maximum cover mirrored quads as well: u from 0.5 to 0 with ink from 0.25 to 1
    // leaves 0.25 to 0.5.
    const float u0 = std::max(std::min(quad[0].u, quad[3].u), ink.minX);
    const float u1 = std::min(std::max(quad[0].u, quad[3].u), ink.maxX);
    const float v0 = std::max(std::min(quad[0].v, quad[3].v), ink.minY);
    const float v1 = std::min(std::max(quad[0].v, quad[3].v), ink.maxY);
    if (u0 > u1 || v0 > v1)
        return false; // samples nothing but zeros
    // Stage position of a texture coordinate: vertex 0 plus the two edges in proportion.
    const auto at = [&](float u, float v) {
        // Solves for the shares a and b of the two edges from vertex 0. With du1 = dv2 = 0.5 and
        // the other two 0, det is 0.25, and a point 0.25 further in u gives a = 0.25 × 0.5 / 0.25
        // = 0.5, halfway along the first edge.
        const float a = ((u - quad[0].u) * dv2 - (v - quad[0].v) * du2) / det;
        const float b = ((v - quad[0].v) * du1 - (u - quad[0].u) * dv1) / det;
        return Vector2f(quad[0].x + a * dx1 + b * dx2, quad[0].y + a * dy1 + b * dy2);
    };
    QuadShape inked;
    inked.corners[0] = at(u0, v0);
    inked.corners[1] = at(u1, v0);
    inked.corners[2] = at(u1, v1);
    inked.corners[3] = at(u0, v1);
    boxAround(inked.corners, inked.box);
    inked.isConvex = isConvexOutline(inked.corners);
    // A degenerate outline (a line of ink) keeps the quad's own shape.
    if (inked.isConvex)
        shape = inked;
    return true;
}

// Draws the runs in the order they were opened, then puts back the texture and vertex source the
// caller had set, so a flush in the middle of a draw goes unnoticed.
void RendererGL::flushBatch()
{
    if (m_nBatches == 0)
        return;
    // Saved before the batch draws, which may replace the vertex source and its record.
    const void* client = m_pClientVertices;
    const uint32_t buffer = m_boundVertexBuffer;
    VertexStructure* structure = m_pAppliedStructure;
    beginBatchDraws();
    for (size_t k = 0; k < m_nBatches; ++k)
    {
        Batch& batch = m_batches[k];
        // Behind the record's back; the recorded texture is bound again below.
        glBindTexture(GL_TEXTURE_2D, batch.texture->m_textureName);
        ++m_nDrawCalls;
        drawBatch(batch.vertices.data(), batch.vertices.size());
        // Drops the run's hold on the texture; clearing the vectors keeps their storage for the
        // next run.
        batch.texture = nullptr;
        batch.vertices.clear();
        batch.shapes.clear();
    }
    // Reset before the state is restored, so a flush reached from there would find nothing to
    // draw.
    m_nBatches = 0;
    endBatchDraws();
    // syncTextureBinding acts only when this flag is set, and the loop has just bound other
    // textures.
    m_isBindingDeferred = true;
    syncTextureBinding();
    // Whatever the runs applied, the caller's vertex source is applied again.
    m_pClientVertices = nullptr;
    // The saved structure, when there is one, differs from the cleared record, so neither setter
    // below can return early.
    m_boundVertexBuffer = 0;
    m_pAppliedStructure = nullptr;
    if (!structure)
        return;
    if (client)
        setVertexPointer(client, structure);
    else
        bindVertexBuffer(buffer, structure);
}

void RendererGL::setBlendEnabled(bool on)
{
    if (on == m_isBlendEnabled)
        return;
    // Must come before the new value is recorded: the collected quads were ordered for, and have
    // to be drawn with, the old blending.
    flushBatch();
    m_isBlendEnabled = on;
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

void RendererGL::begin(uint32_t primitiveMode)
{
    m_primitiveMode = primitiveMode;
    // 0 means no vertex yet, 1 textured, 2 position only. The latest vertex call decides for the
    // whole list, so one list must not mix the two forms.
    m_vertexFormat = 0;
    m_immediateVertices.clear();
}

void RendererGL::vertex(Vector2f position)
{
    m_immediateVertices.push_back(position);
    m_vertexFormat = 2;
}

void RendererGL::vertex(Vector2f position, Vector2f texCoord)
{
    m_immediateVertices.push_back(position);
    m_immediateVertices.push_back(texCoord);
    m_vertexFormat = 1;
}

void RendererGL::end()
{
    if (m_immediateVertices.empty())
        return;
    const bool textured = m_vertexFormat == 1;
    const size_t entries = m_immediateVertices.size();
    // Textured vertices occupy two entries: 8 entries make 4 vertices.
    const uint32_t count = static_cast<uint32_t>(textured ? entries / 2 : entries);
    VertexStructure* structure = textured ? getTexturedVertexStructure() : getUntexturedVertexStructure();
    // As a client source this is never collected but drawn at once, so the next begin may clear
    // the list.
    setVertexPointer(m_immediateVertices.data(), structure);
    useBuiltInShaderProgram(textured ? 0 : 1);
    drawArrays(m_primitiveMode, count, 0);
}

void RendererGL::pushColor()
{
    m_colorStack.push_back(m_color);
}

void RendererGL::popColor()
{
    // A pop without a matching push leaves the current colour alone.
    if (m_colorStack.empty())
        return;
    m_color = m_colorStack.back();
    m_colorStack.pop_back();
    applyColor(m_color, false);
}

void RendererGL::setColor(Color c)
{
    m_color = c;
    applyColor(c, false);
}

Color RendererGL::getColor() const
{
    return m_color;
}

void RendererGL::multiplyColor(Color c)
{
    // The product becomes the current colour, so nested calls accumulate until popColor brings
    // back a pushed one.
    m_color = m_color * c;
    applyColor(m_color, false);
}

void RendererGL::setAddColor(bool add)
{
    if (add == m_isAddColor)
        return;
    // The quads collected so far need the old texture environment, so they are drawn before the
    // new one is sent.
    flushBatch();
    sendTextureEnvironment(add);
    m_isAddColor = add;
}

void RendererGL::clear(Color c)
{
    // Earlier quads must be drawn before the clear, or they would appear on top of it.
    flushBatch();
    // Alpha is cleared to 0 whatever the alpha of c is.
    glClearColor(static_cast<float>(c.r()) / 255.0f, static_cast<float>(c.g()) / 255.0f,
                 static_cast<float>(c.b()) / 255.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void RendererGL::renderDisplayList(DisplayObject* root)
{
    loadIdentity(MM_ModelView);
    // A display list drawn from inside another one's draw collects into the same batch.
    const bool outermost = !m_isCollecting;
    // Only the call that switched collecting on switches it off. A nested call leaves its quads in
    // the batch, and the outer one sends them at its end.
    m_isCollecting = true;
    if (root)
        root->render();
    if (outermost)
    {
        flushDrawing();
        m_isCollecting = false;
    }
    // Nested calls and calls with a null root are counted too.
    ++m_nRenderedFrames;
}

void RendererGL::endRender() {}

void RendererGL::applyColor(Color c, bool force)
{
    // Skips a colour GL already has; force sends it regardless, for when GL's own colour may no
    // longer match the record.
    if (!force && c == m_appliedColor)
        return;
    m_appliedColor = c;
    glColor4ub(static_cast<GLubyte>(c.r()), static_cast<GLubyte>(c.g()), static_cast<GLubyte>(c.b()),
               static_cast<GLubyte>(c.a()));
}

void RendererGL::setMatrixMode(MatrixMode mode)
{
    // Normalised before the comparison, so an unknown mode does not count as a change from the
    // model-view.
    mode = normalisedMode(mode);
    if (mode == m_matrixMode)
        return;
    sendMatrixMode(mode);
    m_matrixMode = mode;
}

void RendererGL::setActiveTextureUnit(uint32_t unit)
{
    if (unit == m_activeTextureUnit)
        return;
    glActiveTexture(GL_TEXTURE0 + unit);
    m_activeTextureUnit = unit;
}

// Sends nothing here, yet setMatrixMode still records the mode, and setAddColor does the same
// after the empty function below.
void RendererGL::sendMatrixMode(MatrixMode) {}

void RendererGL::sendTextureEnvironment(bool) {}

} // namespace Weft
