#pragma once
// A view onto the world: a focal point (the world point at the centre of the view) that follows
// a display object or a fixed location, eased or snapped; a zoom ratio eased towards a target
// within limits; optional bounds the view stays inside; and a spring that shakes the view.
// It changes nothing by itself: the owner calls update once per frame and gives the world
// layer getScale and getOffset.
#include "engine/core/Object.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

#include <string>

namespace Weft
{

class DisplayObject;

class Camera : public Object
{
    WEFT_DECLARE_CLASS(Camera)
public:
    explicit Camera(const std::string& name = s_defaultName);
    ~Camera() override;

    // One frame of zoom easing, focal-point easing, shake spring and constraint.
    virtual void update();

    // Drops the object target. Without easing the focal point jumps to the location at once
    // (it is constrained at the next update).
    void setTargetLocation(const Vector2f& location, bool isEasing, bool constrain);
    // The object target's position when there is one, else the target location.
    Vector2f getTargetLocation() const;
    // Without easing the zoom jumps (within the limits) and the focal point is constrained anew.
    void setZoomRatio(float zoom, bool isEasing);
    // The position to give the world layer: minus the constrained, shaken focal point times the zoom.
    Vector2f getOffset() const;
    // The scale to give the world layer.
    Vector2f getScale() const;
    // Kicks the spring's velocity by strength in a random direction (one rand draw).
    void shake(float strength);
    // The point kept inside the bounds at the current zoom, each axis on its own.
    Vector2f constrain(const Vector2f& point) const;

    Vector2f m_focalPoint;                  // world units, after constraint
    Vector2f m_shakeOffset;                 // world units
    Vector2f m_shakeVelocity;               // world units per update
    float m_shakeDamping = 0.2f;            // fraction of the offset removed per update
    float m_shakeStiffness = 0.95f;         // pulls the offset back to 0
    Rectanglef m_rectBounds;                // world rectangle; an axis without positive width is free
    Weft::WeakPtr<DisplayObject> m_pTarget; // followed by its position; set through reflection
    Vector2f m_locTarget;                   // followed when there is no object target
    float m_targetZoomRatio = 0.5f;
    float m_zoomRatio = 0.5f; // screen units per world unit
    float m_minZoomRatio = 0.25f;
    float m_maxZoomRatio = 4.0f;
    bool m_isEasing = false;      // the focal point eases (true) or jumps to the target
    float m_lerpAlpha = 0.1f;     // fraction of the remaining distance per update
    float m_zoomLerpAlpha = 0.1f; // fraction of the remaining zoom change per update

private:
    float clampZoom(float zoom) const;
    float constrainAxis(float value, float min, float max, float viewSize) const;
};

} // namespace Weft
