#pragma once
// The handle that turns the editor's selection. It sits on an orbit whose centre is a point of
// the game view's space, points away from the centre in whole degrees (its rotation: 0 along +x,
// 90 straight down) and, while held, shows its angle relative to its rest rotation. Dragging it
// snaps it onto the orbit and raises "Updated" at every step; the touch's end is passed on as a
// "TouchEnd" from the gizmo. Create it by class name so that its declared defaults are in place.
#include "engine/core/EventDispatcher.h"
#include "engine/core/Vector2.h"
#include "engine/display/EventTouch.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/TextField.h"

#include <string>

namespace Gravelkeep
{

class GizmoButtonRotate : public Weft::SimpleButton
{
    WEFT_DECLARE_CLASS(GizmoButtonRotate)
public:
    static const char* const s_eventUpdated;

    explicit GizmoButtonRotate(const std::string& name = s_defaultName);
    ~GizmoButtonRotate() override;

    // Opens the drag and passes the touch to the gizmo's listeners (capture, target, bubble);
    // never presses the button, so no "Tapped".
    void onTouchBegin(Weft::EventTouch& e) override;
    // The stage's "TouchMove" while dragging: dragTo, then "Updated".
    void onTouchMoveAnywhere(Weft::EventTouch& e) override;
    // The stage's "TouchEnd" after a press: back to "out", then the touch from the gizmo.
    void onTouchEndOutside(Weft::EventTouch& e) override;

    // point in the parent's space. Within 5 units of the centre on both axes the handle follows
    // the finger; otherwise it snaps onto the orbit and takes the finger's whole-degree angle.
    virtual void dragTo(const Weft::Vector2f& point);
    // The handle onto the orbit at its present rotation.
    virtual void placeOnOrbit();
    // Back to the rest rotation, onto the orbit, label updated.
    virtual void resetRotation();

    // The label upright, reading the rotation relative to the rest rotation in whole degrees.
    void updateAngleText();
    // Stored only; nothing moves until placeOnOrbit or dragTo.
    void setOrbitRadius(float radius);
    void setOrbitCenter(const Weft::Vector2f& center);

    float m_orbitRadius = 40.0f;       // game-view units
    Weft::Vector2f m_orbitCenter;      // game-view space
    float m_defaultRotation = 45.0f;   // degrees
    Weft::TextField::Ptr m_pTextAngle; // "angle", inside "text-host"
    Weft::Callback<GizmoButtonRotate, Weft::EventTouch>::Ptr m_pCallbackTouchEndOutside;

private:
    // A point of the game view's space in the parent's space, and back; the stage's space stands
    // in for a missing game view or parent.
    Weft::Vector2f gameViewToParent(const Weft::Vector2f& point) const;
    Weft::Vector2f parentToGameView(const Weft::Vector2f& point) const;
};

} // namespace Gravelkeep
