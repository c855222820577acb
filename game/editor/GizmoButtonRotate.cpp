/*
 * Keeps a draggable handle on a circle and turns its place there into a whole-degree rotation. A
 * press registers stage listeners; each move then goes through dragTo, which sets rotation, label
 * and position before s_eventUpdated is raised. resetRotation and placeOnOrbit work the other way,
 * from rotation to position. The orbit is kept in game-view space but the handle is positioned in
 * its parent's, so both directions pass through the two conversion helpers.
 */
#include "game/editor/GizmoButtonRotate.h"

#include "engine/core/Property.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "game/ui/LayoutState.h"
#include "game/world/Game.h"

#include <cmath>

namespace Gravelkeep
{

namespace
{
const float s_pi = 3.1415927f;
// Within this distance of the centre on both axes the handle follows the finger.
const float s_followDistance = 5.0f;
const float s_minDirectionLength = 1.1920929e-07f;

const char* const s_decorationName = "decoration";
const char* const s_textHostName = "text-host";

// Truncated toward zero; 0 for a value that is no finite number of degrees an int can hold.
int wholeDegrees(float degrees)
{
    const float whole = std::trunc(degrees);
    // The limit of 2.0e9 lies below the largest 32-bit int, 2147483647, so the cast cannot
    // overflow.
    return std::isfinite(whole) && std::fabs(whole) < 2.0e9f ? static_cast<int>(whole) : 0;
}

Weft::DisplayObjectState childState(Weft::Color color)
{
    return layoutState(Weft::Vector2f(0.0f, 0.0f), Weft::Vector2f(1.0f, 1.0f), 0.0f, color);
}
} // namespace

const char* const GizmoButtonRotate::s_eventUpdated = "Updated";

WEFT_CLASS(GizmoButtonRotate, Weft::SimpleButton)
void GizmoButtonRotate::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER_DEFAULT("float", m_orbitRadius, 40.0f);
    WEFT_MEMBER_DEFAULT("Vector2D", m_orbitCenter, Weft::Vector2f(0.0f, 0.0f));
    WEFT_MEMBER_DEFAULT("float", m_defaultRotation, 45.0f);
    WEFT_MEMBER("TextField::Ptr", m_pTextAngle);
}

GizmoButtonRotate::GizmoButtonRotate(const std::string& name)
    : Weft::SimpleButton(name),
      m_pCallbackTouchEndOutside(new Weft::Callback<GizmoButtonRotate, Weft::EventTouch>(
          "onTouchEndOutside", this, &GizmoButtonRotate::onTouchEndOutside))
{
    m_pTextAngle = new Weft::TextField("angle");
    setDragEnabled(true);

    Weft::Sprite::Ptr decoration(new Weft::Sprite(s_decorationName));
    decoration->setTextureByName("editor_gizmo_rotate.png", true);
    addChild(decoration);
    Weft::Sprite::Ptr textHost(new Weft::Sprite(s_textHostName));
    addChild(textHost);

    m_pTextAngle->setFont("Kuenst480BT@24_white_with_dark_glow.png");
    m_pTextAngle->m_fontSize = 24.0f;
    m_pTextAngle->setPosition(Weft::Vector2f(10.0f, 10.0f));
    m_pTextAngle->m_alignment = Weft::TextField::TA_Centered;
    textHost->addChild(m_pTextAngle);

    // "out" leaves the label's host out, so the angle shows only while the handle is held.
    Keyframe out;
    // A keyframe finds its child by name, so the name here must equal the one the sprite was
    // constructed with.
    out.setChildState(s_decorationName, childState(Weft::Color(0x77777777u)));
    Keyframe down;
    down.setChildState(s_decorationName, childState(Weft::Color(0xFFCCCCCCu)));
    down.setChildState(s_textHostName, childState(Weft::Color(0xFFFFFFFFu)));
    Keyframe disabled;
    disabled.setChildState(s_decorationName, childState(Weft::Color(0x00000000u)));
    disabled.setChildState(s_textHostName, childState(Weft::Color(0xFFFFFFFFu)));
    setOutKeyframe(out);
    setDownKeyframe(down);
    setDisabledKeyframe(disabled);

    // Only rotation and label are set here; the position waits until the orbit is known and
    // placeOnOrbit is called.
    setRotation(static_cast<float>(wholeDegrees(m_defaultRotation)));
    updateAngleText();
}

GizmoButtonRotate::~GizmoButtonRotate() = default;

void GizmoButtonRotate::setOrbitRadius(float radius)
{
    m_orbitRadius = radius;
}

void GizmoButtonRotate::setOrbitCenter(const Weft::Vector2f& center)
{
    m_orbitCenter = center;
}

// Neither space is assumed to contain the other, so the point is taken up to the stage and down
// again into the parent.
Weft::Vector2f GizmoButtonRotate::gameViewToParent(const Weft::Vector2f& point) const
{
    const Game* game = Game::getInstance();
    const Weft::Vector2f onStage = game ? game->localToGlobal(point) : point;
    const Weft::DisplayObjectContainer* parent = getParent();
    return parent ? parent->globalToLocal(onStage) : onStage;
}

// Runs the steps of gameViewToParent backwards. dragTo uses both, so they must stay inverses of
// each other or the handle would drift from the finger.
Weft::Vector2f GizmoButtonRotate::parentToGameView(const Weft::Vector2f& point) const
{
    const Weft::DisplayObjectContainer* parent = getParent();
    const Weft::Vector2f onStage = parent ? parent->localToGlobal(point) : point;
    const Game* game = Game::getInstance();
    return game ? game->globalToLocal(onStage) : onStage;
}

void GizmoButtonRotate::placeOnOrbit()
{
    // At 45 degrees and radius 40, a is about 0.785 and the offset from the centre about (28.3,
    // 28.3).
    const float a = m_rotationDegrees / 180.0f * s_pi;
    const Weft::Vector2f onOrbit(m_orbitCenter.x + m_orbitRadius * std::cos(a),
                                 m_orbitCenter.y + m_orbitRadius * std::sin(a));
    setPosition(gameViewToParent(onOrbit));
}

void GizmoButtonRotate::resetRotation()
{
    setRotation(static_cast<float>(wholeDegrees(m_defaultRotation)));
    // Reads the rotation, so it has to follow setRotation.
    placeOnOrbit();
    updateAngleText();
}

void GizmoButtonRotate::updateAngleText()
{
    if (!m_pTextAngle)
        return;
    // The label inherits the handle's turn from its ancestors; the opposite rotation cancels it.
    m_pTextAngle->setRotation(-m_rotationDegrees);
    // With a rest rotation of 45, a rotation of 90 reads 45 and one of -90 reads -135.
    m_pTextAngle->m_text = std::to_string(wholeDegrees(m_rotationDegrees - m_defaultRotation));
}

void GizmoButtonRotate::dragTo(const Weft::Vector2f& point)
{
    Weft::Vector2f d = parentToGameView(point) - m_orbitCenter;
    // Tested on each axis, so the zone is a square: an offset of (4, 4) still follows the finger
    // although its length is about 5.7.
    if (std::fabs(d.x) > s_followDistance || std::fabs(d.y) > s_followDistance)
    {
        // Scales the finger's offset to the orbit: (30, 40) has length 50 and becomes (24, 32) at
        // radius 40.
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length > s_minDirectionLength)
            d = Weft::Vector2f(d.x / length * m_orbitRadius, d.y / length * m_orbitRadius);
        else
            d = Weft::Vector2f(0.0f, 0.0f);
        // Only the rotation is truncated: (24, 32) lies at 53.13 degrees and gives 53, while the
        // position below keeps the exact direction.
        setRotation(static_cast<float>(wholeDegrees(std::atan2(d.y, d.x) / s_pi * 180.0f)));
        updateAngleText();
    }
    // Near the centre d is still the finger's own offset, and rotation and label stay as they
    // were.
    setPosition(gameViewToParent(m_orbitCenter + d));
}

void GizmoButtonRotate::onTouchBegin(Weft::EventTouch& e)
{
    if (!isTouchable())
        return;
    // Keeps the handle alive if a listener releases the last outside reference. With a count of 0
    // no pointer is made, since letting it go again would destroy the object.
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    Weft::Stage* stage = Weft::Stage::getInstance();
    if (stage && !stage->hasEventListener(Weft::Event::TouchEnd, m_pCallbackTouchEndOutside))
        stage->addEventListener(Weft::Event::TouchEnd, m_pCallbackTouchEndOutside, false);
    if (hasKeyframe(s_labelDown))
        tweenToLabel(s_labelDown, &s_tweenerQuadEaseInOut, 0.0);

    // A touch on the gizmo itself is delivered once; one on a descendant reaches the gizmo's
    // listeners both before and after the child has been given it.
    if (e.m_pTarget == this)
    {
        dispatchTouchCopy(e);
    }
    else
    {
        Weft::EventTouch capture(e, Weft::EP_Capture);
        dispatchTouchCopy(capture);
        routeTouchToChild(&Weft::TouchListener::onTouchBegin, capture);
        Weft::EventTouch bubble(e, Weft::EP_Bubble);
        dispatchTouchCopy(bubble);
    }

    // Decided after the dispatch, so a listener that switches dragging off during it keeps this
    // drag from starting.
    m_isDragging = isDragEnabled() && stage;
    if (!m_isDragging)
        return;
    if (!stage->hasEventListener(Weft::Event::TouchMove, m_pCallbackTouchMoveAnywhere))
        stage->addEventListener(Weft::Event::TouchMove, m_pCallbackTouchMoveAnywhere, false);
    if (!stage->hasEventListener(Weft::Event::TouchEnd, m_pCallbackTouchEndAnywhere))
        stage->addEventListener(Weft::Event::TouchEnd, m_pCallbackTouchEndAnywhere, false);
    onDragBegin();
}

void GizmoButtonRotate::onTouchMoveAnywhere(Weft::EventTouch& e)
{
    if (!m_isDragging)
        return;
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    // The stage hands its listeners stage positions.
    const Weft::DisplayObjectContainer* parent = getParent();
    dragTo(parent ? parent->globalToLocal(e.m_position) : e.m_position);
    // Raised after dragTo, so that listeners read the new rotation.
    Weft::Event updated(s_eventUpdated, this, this);
    dispatchEvent(updated);
}

void GizmoButtonRotate::onTouchEndOutside(Weft::EventTouch& e)
{
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    // Taken off before anything else runs; the next press registers it again.
    if (Weft::Stage* stage = Weft::Stage::getInstance())
        if (stage->hasEventListener(Weft::Event::TouchEnd, m_pCallbackTouchEndOutside))
            stage->removeEventListener(Weft::Event::TouchEnd, m_pCallbackTouchEndOutside);
    Weft::SimpleButton::onTouchEndOutside(e);
    // A copy, so that the new current target does not show up in the event the stage is
    // delivering.
    Weft::EventTouch passed(e);
    passed.m_pCurrentTarget = this;
    dispatchEvent(passed);
}

} // namespace Gravelkeep
