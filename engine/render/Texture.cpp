#include "engine/render/Texture.h"

#include "engine/core/Platform.h"
#include "engine/core/Property.h"
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <limits>

namespace Weft
{

WEFT_CLASS(Texture, Asset)
void Texture::bindClass(ClassInfo&) {}

// The renderer skips a bindTexture of the texture it has recorded for a unit, so the GL binding
// must stay what the record says. The texture that was bound is bound again afterwards; when it
// was none, or was this texture's own name just deleted, the new name stays, which is what a
// record of this texture needs.
class Texture::BindingScope
{
public:
    explicit BindingScope(uint32_t name) : m_name(name)
    {
        // Quads the renderer holds back are drawn with the binding they were collected under.
        if (Renderer* renderer = Renderer::getInstance())
            renderer->flushDrawing();
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        m_previous = static_cast<uint32_t>(previous);
        bind(name);
    }
    ~BindingScope()
    {
        if (m_previous != 0 && m_previous != m_name && glIsTexture(m_previous))
            bind(m_previous);
    }
    BindingScope(const BindingScope&) = delete;
    BindingScope& operator=(const BindingScope&) = delete;

private:
    static void bind(uint32_t name)
    {
        // On whichever unit is active; textures are only ever drawn from unit 0.
        if (Renderer* renderer = Renderer::getInstance())
            renderer->bindTextureName(name, 0);
        else
            glBindTexture(GL_TEXTURE_2D, name);
    }

    uint32_t m_name;
    uint32_t m_previous = 0;
};

Texture::Texture(const std::string& name) : Asset(name) {}

Texture::~Texture()
{
    releaseGLTexture();
}

void Texture::releaseGLTexture()
{
    if (m_textureName != 0 && !m_pSheet)
    {
        const GLuint name = m_textureName;
        glDeleteTextures(1, &name);
    }
    m_textureName = 0;
    m_pSheet = nullptr;
    m_texCoordOffset = Vector2f(0.0f, 0.0f);
}

size_t Texture::getMemorySize() const
{
    if (m_pSheet)
        return static_cast<size_t>(m_imageWidth) * m_imageHeight * 4u;
    return static_cast<uint32_t>(m_width * m_height * 4u);
}

float Texture::getLoadProgress() const
{
    return m_textureName != 0 ? 1.0f : 0.0f;
}

int Texture::chooseStorage() const
{
    const Renderer* renderer = Renderer::getInstance();
    const Renderer::TextureSizes sizes = renderer ? renderer->getTextureSizes() : Renderer::TS_PowerOfTwo;
    if (sizes == Renderer::TS_AnySize || (sizes == Renderer::TS_AnySizeClamped && m_isClamped))
        return Platform::IS_OwnSize;
    return m_isClamped ? Platform::IS_PowerOfTwoPadded : Platform::IS_PowerOfTwoStretched;
}

void Texture::loadFromFile(const std::string& path, Color colorKey)
{
    if (m_textureName != 0)
    {
        // Quads the renderer still holds may sample the old texture.
        if (Renderer* renderer = Renderer::getInstance())
            renderer->flushDrawing();
    }
    releaseGLTexture();
    m_sourcePath = path;
    m_sourceColorKey = colorKey;
    // One decode gives both sizes; an unreadable file keeps the old storage size.
    const auto storage = static_cast<Platform::ImageStorage>(chooseStorage());
    uint32_t imageWidth = 0;
    uint32_t imageHeight = 0;
    uint8_t* pixels = Platform::loadImage(path.c_str(), storage, imageWidth, imageHeight, m_width, m_height);
    m_imageWidth = imageWidth;
    m_imageHeight = imageHeight;
    m_texCoordScale = Vector2f(1.0f, 1.0f);
    if (pixels && storage == Platform::IS_PowerOfTwoPadded)
        m_texCoordScale = Vector2f(static_cast<float>(imageWidth) / static_cast<float>(m_width),
                                   static_cast<float>(imageHeight) / static_cast<float>(m_height));
    if (pixels)
        applyColorKey(pixels, m_width * m_height, colorKey);
    m_hasInkBounds = false;
    if (pixels && storage != Platform::IS_PowerOfTwoStretched)
        findInkBounds(pixels);
    upload(pixels);
    delete[] pixels;
}

bool Texture::useSheetRegion(Texture* sheet, const Rectangle<uint32_t>& rect, const Rectangle<uint32_t>& ink,
                             const std::string& path)
{
    if (!sheet || sheet == this || sheet->m_textureName == 0 || sheet->m_pSheet || !sheet->m_isClamped ||
        sheet->hasTexCoordTransform() || rect.minX >= rect.maxX || rect.minY >= rect.maxY ||
        rect.maxX > sheet->m_imageWidth || rect.maxY > sheet->m_imageHeight)
        return false;
    if (m_textureName != 0)
    {
        if (Renderer* renderer = Renderer::getInstance())
            renderer->flushDrawing();
    }
    const SmartPtr<Texture> held(sheet); // this texture's own references may be all that hold it
    releaseGLTexture();
    m_pSheet = sheet;
    m_textureName = sheet->m_textureName;
    m_width = sheet->m_width;
    m_height = sheet->m_height;
    m_imageWidth = rect.width();
    m_imageHeight = rect.height();
    m_sourcePath = path;
    m_sourceColorKey = Color(0u);
    m_isClamped = true;
    m_isClampedDown = true;
    // Powers of two keep these exact; the sheet's storage is its own size.
    m_texCoordScale = Vector2f(static_cast<float>(m_imageWidth) / static_cast<float>(m_width),
                               static_cast<float>(m_imageHeight) / static_cast<float>(m_height));
    m_texCoordOffset = Vector2f(static_cast<float>(rect.minX) / static_cast<float>(m_width),
                                static_cast<float>(rect.minY) / static_cast<float>(m_height));
    const bool inked = ink.minX < ink.maxX && ink.minY < ink.maxY && ink.maxX <= m_imageWidth &&
                       ink.maxY <= m_imageHeight;
    if (inked)
        setInkBounds(rect.minX, rect.minY, ink.minX, ink.minY, ink.maxX - 1, ink.maxY - 1);
    else
        setInkBounds(rect.minX, rect.minY, 1, 1, 0, 0);
    return true;
}

void Texture::upload(const uint8_t* pixels)
{
    // Storage of its own: a sheet's texture is left to the sheet.
    if (m_pSheet)
    {
        releaseGLTexture();
        m_texCoordScale = Vector2f(1.0f, 1.0f);
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    m_textureName = name;
    BindingScope binding(m_textureName);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    applyWrapMode();
}

void Texture::setClampToEdge(bool clamp)
{
    setClampToEdge(clamp, clamp);
}

void Texture::setClampToEdge(bool clampS, bool clampT)
{
    const bool clamp = clampS && clampT;
    m_isClamped = clamp;
    m_isClampedDown = clampT;
    // A sheet region cannot repeat: the image is loaded from its own file.
    if (!clamp && m_pSheet && !m_sourcePath.empty())
    {
        const std::string path = m_sourcePath;
        loadFromFile(path, Color(0u));
        return;
    }
    if (m_pSheet)
        return; // the sheet clamps
    // Every layout clamps; repeating needs the image to span storage that repeats.
    if (!clamp && !m_sourcePath.empty() && m_textureName != 0 && m_imageWidth != 0)
    {
        const bool powerOfTwo = (m_width & (m_width - 1)) == 0 && (m_height & (m_height - 1)) == 0;
        const bool ownSize = m_width == m_imageWidth && m_height == m_imageHeight;
        const Platform::ImageStorage current = isPadded() ? Platform::IS_PowerOfTwoPadded
                                               : ownSize  ? Platform::IS_OwnSize
                                                          : Platform::IS_PowerOfTwoStretched;
        if (!(ownSize && powerOfTwo) && current != static_cast<Platform::ImageStorage>(chooseStorage()))
        {
            const std::string path = m_sourcePath;
            loadFromFile(path, m_sourceColorKey);
            return;
        }
    }
    applyWrapMode();
}

void Texture::findInkBounds(const uint8_t* pixels)
{
    // Premultiplied: a pixel whose alpha is 0 is four zero bytes.
    const auto alpha = [this, pixels](uint32_t x, uint32_t y) {
        return pixels[(static_cast<size_t>(y) * m_width + x) * 4 + 3];
    };
    const auto rowHasInk = [&](uint32_t y) {
        for (uint32_t x = 0; x < m_imageWidth; ++x)
            if (alpha(x, y) != 0)
                return true;
        return false;
    };
    uint32_t top = 0;
    while (top < m_imageHeight && !rowHasInk(top))
        ++top;
    if (top == m_imageHeight)
    {
        setInkBounds(0, 0, 1, 1, 0, 0);
        return;
    }
    uint32_t bottom = m_imageHeight - 1;
    while (!rowHasInk(bottom))
        --bottom;
    const auto columnHasInk = [&](uint32_t x) {
        for (uint32_t y = top; y <= bottom; ++y)
            if (alpha(x, y) != 0)
                return true;
        return false;
    };
    uint32_t left = 0;
    while (!columnHasInk(left))
        ++left;
    uint32_t right = m_imageWidth - 1;
    while (!columnHasInk(right))
        --right;
    setInkBounds(0, 0, left, top, right, bottom);
}

void Texture::setInkBounds(uint32_t x, uint32_t y, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom)
{
    m_hasInkBounds = true;
    if (left > right || top > bottom)
    {
        // Nothing but transparent texels: no coordinates sample anything.
        m_inkBounds = Rectangle<float>(1.0f, 1.0f, 0.0f, 0.0f);
        return;
    }
    // Linear filtering reaches half a texel beyond the texels with ink; a whole one is kept. An
    // edge with ink extends without end: clamping (the padding, a sheet's border) repeats it.
    const float infinity = std::numeric_limits<float>::infinity();
    const float w = static_cast<float>(m_width);
    const float h = static_cast<float>(m_height);
    const auto at = [](uint32_t origin, uint32_t texel) { return static_cast<float>(origin + texel); };
    m_inkBounds.minX = left == 0 ? -infinity : (at(x, left) - 1.0f) / w;
    m_inkBounds.minY = top == 0 ? -infinity : (at(y, top) - 1.0f) / h;
    m_inkBounds.maxX = right + 1 == m_imageWidth ? infinity : (at(x, right) + 2.0f) / w;
    m_inkBounds.maxY = bottom + 1 == m_imageHeight ? infinity : (at(y, bottom) + 2.0f) / h;
}

bool Texture::getInkBounds(Rectangle<float>& bounds) const
{
    if (!m_hasInkBounds || !m_isClamped || m_textureName == 0)
        return false;
    bounds = m_inkBounds;
    return true;
}

void Texture::applyWrapMode()
{
    BindingScope binding(m_textureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, m_isClamped ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, m_isClamped || m_isClampedDown ? GL_CLAMP_TO_EDGE : GL_REPEAT);
}

void Texture::applyColorKey(uint8_t* pixels, uint32_t count, Color key)
{
    if (!pixels || key.value == 0 || count == 0)
        return;
    const uint8_t r = static_cast<uint8_t>(key.r());
    const uint8_t g = static_cast<uint8_t>(key.g());
    const uint8_t b = static_cast<uint8_t>(key.b());
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t* pixel = pixels + 4 * static_cast<size_t>(i);
        if (pixel[0] == r && pixel[1] == g && pixel[2] == b)
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
    }
}

} // namespace Weft
