#pragma once
// An image asset: one bundle image decoded once into premultiplied RGBA, optionally colour-keyed,
// and uploaded as a GL texture, drawn at its own size (m_imageWidth by m_imageHeight). The storage
// is the image's own size where the renderer's context takes it (for a repeating texture, where it
// repeats at that size). Otherwise it is a power of two on each axis: a clamped image is padded
// into its corner, and the renderer scales texture coordinates by getTexCoordScale so that 0 to 1
// still spans the image; a repeating one is stretched over the whole storage.
// A texture may instead be a region of an atlas sheet: it draws from the sheet's GL texture (kept
// alive as long as the region is), texture coordinates 0 to 1 being mapped onto its rectangle.
#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/SmartPtr.h"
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

    // Storage texels × 4 bytes; for a sheet region, the region's texels × 4 bytes.
    size_t getMemorySize() const override;
    // 1 once a GL texture exists (even one made from an unreadable file), else 0.
    float getLoadProgress() const override;

    // Creates the GL texture from a buffer of the storage size (null: storage without pixels).
    virtual void upload(const uint8_t* pixels);
    // (Re)loads from the named bundle image with the colour key (0: none). An unreadable file
    // gives an image size of 0 by 0 and still a GL texture.
    virtual void loadFromFile(const std::string& path, Color colorKey);

    // Becomes the region rect of the loaded, clamped sheet (texels minX to maxX - 1 across, minY
    // to maxY - 1 down), whose texels there hold this image. ink is the rectangle of those texels
    // whose alpha is not 0, relative to the image, the same way (empty: none). path is the
    // image's own file, loaded instead should the texture ever repeat. False, leaving the
    // texture as it was, when the rectangle is not inside the sheet or the sheet cannot hold it.
    bool useSheetRegion(Texture* sheet, const Rectangle<uint32_t>& rect, const Rectangle<uint32_t>& ink,
                        const std::string& path);
    // The atlas sheet this texture is a region of, or null.
    Texture* getSheet() const { return m_pSheet.get(); }

    // Wrap mode of both axes: true clamps to the edge, false repeats. Repeating storage that only
    // clamps, a padded image, or a region of a sheet, is loaded again from its file stretched
    // over power-of-two storage.
    void setClampToEdge(bool clamp);
    // Wrap mode of each axis (s across, t down): true clamps to the edge, false repeats; storage
    // as for repeating when either axis repeats.
    void setClampToEdge(bool clampS, bool clampT);

    // What texture coordinates over the image are multiplied by to reach the storage: below 1
    // on an axis the image is padded on.
    Vector2f getTexCoordScale() const { return m_texCoordScale; }
    // What is added to them after the scale: the corner of a sheet region, else 0.
    Vector2f getTexCoordOffset() const { return m_texCoordOffset; }
    // The image is padded in storage of its own (a sheet region is not).
    bool isPadded() const { return !m_pSheet && (m_texCoordScale.x != 1.0f || m_texCoordScale.y != 1.0f); }
    // Texture coordinates over the image differ from those over the storage.
    bool hasTexCoordTransform() const
    {
        return m_texCoordScale.x != 1.0f || m_texCoordScale.y != 1.0f || m_texCoordOffset.x != 0.0f ||
               m_texCoordOffset.y != 0.0f;
    }

    // The storage texture coordinates outside which the clamped, linearly filtered texture samples
    // as four zero bytes (infinite on a side whose edge texels are not all zero); false when
    // unknown (repeating, nothing loaded).
    bool getInkBounds(Rectangle<float>& bounds) const;

    // Every pixel whose R, G and B bytes equal the key's becomes four zero bytes. The key's alpha
    // is not compared; a key of 0 disables the pass.
    static void applyColorKey(uint8_t* pixels, uint32_t count, Color key);

    uint32_t m_textureName = 0; // GL texture name (a sheet's, for a region); 0 while none exists
    uint32_t m_width = 0;       // storage size in texels (a sheet's, for a region)
    uint32_t m_height = 0;
    uint32_t m_imageWidth = 0; // source image size in pixels: the size at which it is drawn
    uint32_t m_imageHeight = 0;

private:
    // The storage layout for the renderer's context and the wrap mode.
    int chooseStorage() const;
    void applyWrapMode();
    // Gives up the GL texture: deleted when it is this texture's own, kept when a sheet's.
    void releaseGLTexture();

    std::string m_sourcePath; // of the last load, for a reload in another layout
    Color m_sourceColorKey{0u};
    bool m_isClamped = true;     // on both axes
    bool m_isClampedDown = true; // on t, also where s repeats
    Vector2f m_texCoordScale{1.0f, 1.0f};
    Vector2f m_texCoordOffset{0.0f, 0.0f};
    SmartPtr<Texture> m_pSheet; // of a region; null otherwise
    bool m_hasInkBounds = false;
    Rectangle<float> m_inkBounds;
    // From the pixels of the storage as uploaded, the image in its top-left corner.
    void findInkBounds(const uint8_t* pixels);
    // From the texels with ink, relative to the image at (x, y) in the storage (right and bottom
    // inclusive; left past right: none).
    void setInkBounds(uint32_t x, uint32_t y, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom);

    // Binds this texture for an upload or a parameter change, and afterwards binds again the
    // texture that was bound, so that the renderer's record of the unit stays true.
    class BindingScope;
};

} // namespace Weft
