#pragma once
// An image asset: one bundle image decoded once into premultiplied RGBA, optionally colour-keyed,
// and uploaded as a GL texture, drawn at its own size (m_imageWidth by m_imageHeight). The storage
// is the image's own size where the renderer's context takes it (for a repeating texture, where it
// repeats at that size). Otherwise it is a power of two on each axis: a clamped image is padded
// into its corner, and the renderer scales texture coordinates by getTexCoordScale so that 0 to 1
// still spans the image; a repeating one is stretched over the whole storage.
#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Weft
{

class Texture : public Asset
{
    WEFT_DECLARE_CLASS(Texture)
public:
    explicit Texture(const std::string& name = s_defaultName);
    // Deletes the GL texture (the context must be current).
    ~Texture() override;

    // Storage texels × 4 bytes.
    size_t getMemorySize() const override;
    // 1 once a GL texture exists (even one made from an unreadable file), else 0.
    float getLoadProgress() const override;

    // Creates the GL texture from a buffer of the storage size (null: storage without pixels).
    virtual void upload(const uint8_t* pixels);
    // (Re)loads from the named bundle image with the colour key (0: none). An unreadable file
    // gives an image size of 0 by 0 and still a GL texture.
    virtual void loadFromFile(const std::string& path, Color colorKey);

    // Wrap mode of both axes: true clamps to the edge, false repeats. Repeating storage that only
    // clamps, or a padded image, is loaded again from its file stretched over power-of-two
    // storage.
    void setClampToEdge(bool clamp);
    // Wrap mode of each axis (s across, t down): true clamps to the edge, false repeats; storage
    // as for repeating when either axis repeats.
    void setClampToEdge(bool clampS, bool clampT);

    // What texture coordinates over the image are multiplied by to reach the storage: below 1
    // on an axis the image is padded on.
    Vector2f getTexCoordScale() const { return m_texCoordScale; }
    bool isPadded() const { return m_texCoordScale.x != 1.0f || m_texCoordScale.y != 1.0f; }

    // The storage texture coordinates outside which the clamped, linearly filtered texture samples
    // as four zero bytes (infinite on a side whose edge texels are not all zero); false when
    // unknown (repeating, nothing loaded).
    bool getInkBounds(Rectangle<float>& bounds) const;

    // Every pixel whose R, G and B bytes equal the key's becomes four zero bytes. The key's alpha
    // is not compared; a key of 0 disables the pass.
    static void applyColorKey(uint8_t* pixels, uint32_t count, Color key);

    uint32_t m_textureName = 0; // GL texture name; 0 while no GL texture exists
    uint32_t m_width = 0;       // storage size in texels
    uint32_t m_height = 0;
    uint32_t m_imageWidth = 0; // source image size in pixels: the size at which it is drawn
    uint32_t m_imageHeight = 0;

private:
    // The storage layout for the renderer's context and the wrap mode.
    int chooseStorage() const;
    void applyWrapMode();

    std::string m_sourcePath; // of the last load, for a reload in another layout
    Color m_sourceColorKey{0u};
    bool m_isClamped = true;     // on both axes
    bool m_isClampedDown = true; // on t, also where s repeats
    Vector2f m_texCoordScale{1.0f, 1.0f};
    bool m_hasInkBounds = false;
    Rectangle<float> m_inkBounds;
    // From the pixels of the storage as uploaded, the image in its top-left corner.
    void findInkBounds(const uint8_t* pixels);

    // Binds this texture for an upload or a parameter change, and afterwards binds again the
    // texture that was bound, so that the renderer's record of the unit stays true.
    class BindingScope;
};

} // namespace Weft
