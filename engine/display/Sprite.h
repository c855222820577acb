#pragma once
// A container that shows an image: an optional texture drawn as a quad of the image's size
// centred on the pivot, over an owned vector drawing, with the children drawn on top of both.
// The texture window (texture units, 0 to 1) gives the part of the image that counts for the
// sprite's size in bounds and hit tests; the whole image is always drawn.
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>

namespace Weft
{

class Graphics;

class Sprite : public DisplayObjectContainer
{
    WEFT_DECLARE_CLASS(Sprite)
public:
    explicit Sprite(const std::string& name = s_defaultName);
    ~Sprite() override;

    bool hitTest(const Vector2f& localPoint, uint32_t flags) override;
    Rectangle<float> getBounds() override;
    void draw() override;
    // Null removes the image.
    virtual void setTexture(Texture* texture);

    // Null or empty: no image; otherwise the renderer's texture of that name (colour key 0).
    void setTextureByName(const char* name, bool retain);
    Texture* getTexture() const;
    Graphics* getGraphics() const { return m_pGraphics.get(); }
    // The texture window's part of the image, in pixels; (0, 0) without a texture.
    Vector2f getTextureWindowSize() const;
    // getTextureWindowSize times the sprite's scale, per axis.
    Vector2f getScaledSize() const;

    // The shared unit quad (position, texture coordinate per vertex; a 4-vertex triangle strip),
    // made through the renderer once per process; 0 until then.
    static uint32_t s_vertexBuffer;
    // Makes the shared quad when it does not exist yet and a renderer does.
    static void createSharedQuad();

    Vector2f m_pivot;                 // centre of the image in the sprite's own space
    SmartPtr<Graphics> m_pGraphics;   // drawn before the image
    SmartPtr<Texture> m_pTexture;     // null: no image
    Rectangle<float> m_textureWindow; // {x0, y0, x1, y1} in texture units
};

} // namespace Weft
