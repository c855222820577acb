/*
 * Supplies the parts of the drawing interface that call no GL: vertex layouts built up by
 * addAttribute, cautious defaults for back ends, and buffers cached per renderer. The serial drawn
 * in the constructor is what keepVertexBuffer later compares.
 */
#include "engine/render/Renderer.h"

#include <atomic>

#include "engine/core/Property.h"

namespace Weft
{

WEFT_CLASS_NO_FACTORY(Renderer, Object)
void Renderer::bindClass(ClassInfo&)
{
}

Renderer::VertexStructure::~VertexStructure() = default;

void Renderer::VertexStructure::apply(const void* base, size_t byteOffset)
{
    // As an address: base is null for offsets into a bound buffer, where pointer arithmetic would be
    // undefined.
    apply(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + byteOffset));
}

void Renderer::VertexStructure::addAttribute(const std::string& name, int32_t components, ComponentType type,
                                             Usage usage, int32_t normalized)
{
    Attribute attribute;
    attribute.m_nComponents = components;
    attribute.m_type = type;
    attribute.m_usage = usage;
    attribute.m_isNormalized = normalized;
    attribute.m_name = name;
    m_attributes.push_back(attribute);
}

int32_t Renderer::VertexStructure::getComponentSize(ComponentType type)
{
    switch (type)
    {
    case CT_Float:
        return 4;
    case CT_UnsignedByte:
        return 1;
    }
    return 0;
}

int32_t Renderer::VertexStructure::getStride() const
{
    int32_t stride = 0;
    // Two attributes of two floats each give 2 × 4 + 2 × 4 = 16 bytes. A type outside the
    // enumeration adds 0.
    for (const Attribute& attribute : m_attributes)
        stride += attribute.m_nComponents * getComponentSize(attribute.m_type);
    return stride;
}

Renderer::Renderer(const std::string& name) : Object(name, true)
{
    // The first serial is 1, so a madeBy of 0 matches no renderer. The atomic keeps numbers
    // distinct across threads.
    static std::atomic<uint64_t> s_lastSerial{0};
    m_serial = ++s_lastSerial;
    installSingleton();
}

Renderer::~Renderer() = default;

void Renderer::keepVertexBuffer(uint32_t& buffer, uint64_t& madeBy, const Vector2f* vertices, size_t count)
{
    // A buffer name means something only in its own context, so a nonzero name alone is not enough
    // for reuse.
    if (buffer != 0 && madeBy == m_serial)
        return;
    buffer = createVertexBuffer(vertices, count);
    madeBy = m_serial;
}

void Renderer::flushDrawing() {}

Renderer::TextureSizes Renderer::getTextureSizes() const
{
    return TS_PowerOfTwo;
}

bool Renderer::hasBoundTexture() const
{
    return getBoundTexture(0) != nullptr;
}

} // namespace Weft
