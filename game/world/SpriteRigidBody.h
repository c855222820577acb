#pragma once
// A sprite bound to one physics body and its one shape: every update it takes the body's
// position and angle, and it leaves the display list when the body is outside the kill bounds.
// Moving or turning the sprite by hand moves or turns the body. It owns body and shape and takes
// them out of the World's space when it dies. Base of every projectile and castle piece.
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"
#include "engine/display/Sprite.h"

#include <string>

struct cpBody;
struct cpShape;

namespace Gravelkeep
{

class SpriteRigidBody : public Weft::Sprite
{
    WEFT_DECLARE_CLASS(SpriteRigidBody)
public:
    // x from -8000 to 8000, y from -100000 to 1600, edges included.
    static const Weft::Rectanglef s_killBounds;

    // body and shape are already in the World's space (null ones give a sprite without physics).
    // The texture is loaded retained and centred on pivot in the sprite's space.
    SpriteRigidBody(cpBody* body, cpShape* shape, const std::string& textureName,
                    const Weft::Vector2f& pivot);
    // The factory's form: no body, no shape.
    explicit SpriteRigidBody(const std::string& name = s_defaultName);
    // Clears the owner link; when it owns them, takes shape then body out of the World's space
    // (only what is in it) and frees shape then body.
    ~SpriteRigidBody() override;

    // Moves the body (velocities kept), then the display position. A non-finite position is
    // refused with a message.
    void setPosition(const Weft::Vector2f& p) override;
    // Turns the body to degrees / 180 x pi, then the display rotation.
    void setRotation(float degrees) override;
    // Nothing when marked; otherwise the container update, then syncFromBody.
    void update() override;
    void onDragBegin() override;
    void onDragEnd() override;

    // False takes the body out of the space and stops it (its spin stays); true puts it back.
    virtual void setBodyInSpace(bool inSpace);
    virtual void setShapeInSpace(bool inSpace);
    // False saves the moment and makes it infinite; true gives the saved moment back.
    virtual void setRotationEnabled(bool enabled);
    // Position and rotation from the body; marked for deletion outside the kill bounds.
    virtual void syncFromBody();

    cpBody* getBody() const { return m_pBody; }
    cpShape* getShape() const { return m_pShape; }

    cpBody* m_pBody = nullptr;
    cpShape* m_pShape = nullptr;
    bool m_ownsPhysics = false;
    bool m_isBodyInSpace = false;
    bool m_isShapeInSpace = false;
    bool m_isRotationEnabled = false;
    float m_savedMoment = 0.0f;
    int m_material = 0; // Material, set by the creator
};

} // namespace Gravelkeep
