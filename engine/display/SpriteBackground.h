#pragma once
// A sprite that ignores every transform and fills the view with its texture, repeated, while the
// texture coordinates follow a tracked display object: the backdrop scrolls with the tracked
// object's position and zooms with its scale, as if painted on the tracked object's space.
// Neither its vector drawing nor its children are drawn.
#include "engine/core/Vector2.h"
#include "engine/display/Sprite.h"

#include <cstdint>
#include <string>

namespace Weft
{

class DisplayObject;
class Texture;

class SpriteBackground : public Sprite
{
    WEFT_DECLARE_CLASS(SpriteBackground)
public:
    // The shared quad from (-1, -1) to (1, 1), texture coordinates equal to positions, made by the
    // first background drawn; 0 until then.
    static uint32_t s_vertexBuffer;
    // The quad covers 4/3 of the stage width; one float step below the float nearest 4/3.
    static const float s_widthFactor;

    explicit SpriteBackground(const std::string& name = s_defaultName);
    ~SpriteBackground() override;

    // Only the model-view push: the background's own placement plays no part.
    void pushTransform() override;
    void draw() override;
    // The texture also switches to repeat wrapping on both axes (for every user of it).
    void setTexture(Texture* texture) override;

    // Null clears it.
    void setTrackingObject(DisplayObject* object);

    Weft::WeakPtr<DisplayObject> m_pTrackingObject; // untracked: position (0, 0), scale (1, 1)
    Vector2f m_textureOffset;                       // constant shift of the texture coordinates
    Vector2f m_textureScale{1.0f, 1.0f};            // per unit of tracked movement; x also sizes the texture
};

} // namespace Weft
