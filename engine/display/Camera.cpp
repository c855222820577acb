#include "engine/display/Camera.h"

#include "engine/core/Property.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Stage.h"

#include <cmath>
#include <cstdlib>

namespace Weft
{

namespace
{
const double kTwoPi = 6.283185307179586;
// rand() scaled into [0, 1).
const double kRandScale = 1.0 / 2147483648.0;
} // namespace

WEFT_CLASS(Camera, Object)
void Camera::bindClass(ClassInfo& info)
{
    WEFT_MEMBER("Vector2D", m_focalPoint);
    WEFT_MEMBER("Vector2D", m_shakeOffset);
    WEFT_MEMBER("Vector2D", m_shakeVelocity);
    WEFT_MEMBER("Number", m_shakeDamping);
    WEFT_MEMBER("Number", m_shakeStiffness);
    WEFT_MEMBER("Rect", m_rectBounds);
    WEFT_MEMBER("DisplayObject::WeakPtr", m_pTarget);
    WEFT_MEMBER("Vector2D", m_locTarget);
    WEFT_MEMBER("Number", m_targetZoomRatio);
    WEFT_MEMBER("Number", m_zoomRatio);
    WEFT_MEMBER("Number", m_minZoomRatio);
    WEFT_MEMBER("Number", m_maxZoomRatio);
    WEFT_MEMBER("bool", m_isEasing);
    WEFT_MEMBER("Number", m_lerpAlpha);
    WEFT_MEMBER("Number", m_zoomLerpAlpha);
}

Camera::Camera(const std::string& name) : Object(name, true) {}

Camera::~Camera()
{
    m_pTarget = nullptr;
}

float Camera::clampZoom(float zoom) const
{
    if (zoom < m_minZoomRatio)
        zoom = m_minZoomRatio;
    if (zoom > m_maxZoomRatio)
        zoom = m_maxZoomRatio;
    return zoom;
}

float Camera::constrainAxis(float value, float min, float max, float viewSize) const
{
    // Only bounds of positive width constrain: zero width, NaN and empty rectangles (min +inf
    // or max -inf, which would give an infinite or NaN coordinate) leave the axis free.
    if (!(max - min > 0.0f))
        return value;
    // A zoom of 0 or less (limits of 0 from data) shows an unbounded view, wider than any
    // bounds: the centre of the bounds, without dividing by zero.
    if (!(m_zoomRatio > 0.0f))
        return (min + max) / 2.0f;
    const float half = viewSize * 0.5f * (1.0f / m_zoomRatio);
    const float lo = min + half;
    const float hi = max - half;
    if (hi - lo > 0.0f)
    {
        if (value < lo)
            value = lo;
        if (value > hi)
            value = hi;
        return value;
    }
    // The view is wider than the bounds.
    return (lo + hi) / 2.0f;
}

Vector2f Camera::constrain(const Vector2f& point) const
{
    const Stage* stage = Stage::getInstance();
    const Vector2f size = stage ? stage->getSize() : Vector2f(0.0f, 0.0f);
    return Vector2f(constrainAxis(point.x, m_rectBounds.minX, m_rectBounds.maxX, size.x),
                    constrainAxis(point.y, m_rectBounds.minY, m_rectBounds.maxY, size.y));
}

void Camera::update()
{
    // The zoom always eases, whatever m_isEasing says.
    m_zoomRatio = clampZoom(m_zoomRatio + (m_targetZoomRatio - m_zoomRatio) * m_zoomLerpAlpha);

    const Vector2f target = getTargetLocation();
    if (m_isEasing)
        m_focalPoint += (target - m_focalPoint) * m_lerpAlpha;
    else
        m_focalPoint = target;

    // The velocity itself is not damped, only the offset.
    m_shakeVelocity = m_shakeVelocity - m_shakeOffset * m_shakeStiffness;
    const Vector2f moved = m_shakeOffset + m_shakeVelocity;
    m_shakeOffset = moved - moved * m_shakeDamping;

    m_focalPoint = constrain(m_focalPoint);
}

void Camera::setTargetLocation(const Vector2f& location, bool isEasing, bool constrainTarget)
{
    m_pTarget = nullptr;
    m_locTarget = constrainTarget ? constrain(location) : location;
    m_isEasing = isEasing;
    if (!isEasing)
        m_focalPoint = m_locTarget;
}

Vector2f Camera::getTargetLocation() const
{
    if (const DisplayObject* target = m_pTarget.get())
        return target->m_position;
    return m_locTarget;
}

void Camera::setZoomRatio(float zoom, bool isEasing)
{
    m_targetZoomRatio = zoom;
    if (isEasing)
        return;
    m_zoomRatio = clampZoom(zoom);
    m_focalPoint = constrain(m_focalPoint);
    if (!m_pTarget)
        m_locTarget = constrain(m_locTarget);
}

Vector2f Camera::getOffset() const
{
    // The shake never carries the view past the bounds.
    const Vector2f c = constrain(m_focalPoint + m_shakeOffset);
    return Vector2f(-c.x * m_zoomRatio, -c.y * m_zoomRatio);
}

Vector2f Camera::getScale() const
{
    return Vector2f(m_zoomRatio, m_zoomRatio);
}

void Camera::shake(float strength)
{
    const double theta = std::rand() * kRandScale * kTwoPi;
    m_shakeVelocity.x = static_cast<float>(m_shakeVelocity.x + strength * std::cos(theta));
    m_shakeVelocity.y = static_cast<float>(m_shakeVelocity.y + strength * std::sin(theta));
}

} // namespace Weft
