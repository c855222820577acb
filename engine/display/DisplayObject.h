#pragma once
// The node of the display list: placement in the parent's space (position, rotation in degrees,
// scale), a colour that multiplies everything it and its children draw, visibility and touch
// flags, a lifespan counted in updates, and a weak link to its parent container.
#include "engine/core/Color.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"
#include "engine/display/EventTouch.h"
#include "engine/display/TouchListener.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Weft
{

class DisplayObjectContainer;
class Graphics;
class ShaderProgram;

class DisplayObject : public EventDispatcher, public TouchListener
{
    WEFT_DECLARE_CLASS(DisplayObject)
public:
    typedef EventDispatcher::CallbackFunction<DisplayObject, EventTouch> TouchCallback;

    // Flags of hitTest and of the debug outline.
    enum HitTestFlags : uint32_t
    {
        HT_VisibleOnly = 1u, // also implies touchable only
        HT_TouchableOnly = 2u,
        HT_TouchSearch = 3u, // what the touch search passes
    };

    explicit DisplayObject(const std::string& name = s_defaultName);
    ~DisplayObject() override;

    // Whether ancestor is reached within maxDepth parent links.
    virtual bool isDescendantOf(const DisplayObjectContainer* ancestor, int maxDepth) const;
    // Clears the parent link at once; the parent drops the object at the end of its next update.
    virtual void markForDeletion();
    // The parent link is not restored.
    virtual void unmarkForDeletion();
    virtual void setPosition(const Vector2f& p);
    virtual void setRotation(float degrees);
    // false also ends a drag in progress.
    virtual void setDragEnabled(bool enabled);
    virtual bool isDragEnabled() const;
    virtual void setDragScale(const Vector2f& scale);
    virtual const Vector2f& getDragScale() const;
    // localPoint in this object's space; see HitTestFlags.
    virtual bool hitTest(const Vector2f& localPoint, uint32_t flags);
    // The content's box {minX, minY, maxX, maxY} in the object's own space.
    virtual Rectangle<float> getBounds();
    virtual void update();
    // beginRender, draw, endRender when renderable.
    virtual void render();
    virtual void drawDebugBounds(Graphics& g, float markerSize, uint32_t flags);
    virtual void drawDebugBoundsTransformed(Graphics& g, float markerSize, uint32_t flags);
    void onTouchBegin(EventTouch& e) override;
    void onTouchMove(EventTouch& e) override;
    void onTouchEnd(EventTouch& e) override;
    // The touch-end path; the type text stays "TouchCancelled".
    void onTouchCancelled(EventTouch& e) override;
    virtual bool isTouchable() const;
    virtual void setParent(DisplayObjectContainer* parent);
    virtual void clearParent();
    virtual bool isRenderable() const;
    // pushMatrix, translate, rotate, scale on the model-view matrix.
    virtual void pushTransform();
    virtual void beginRender();
    // The object's own content in its own space.
    virtual void draw();
    virtual void endRender();
    // Called by update when the lifespan is reached, before the object is marked.
    virtual void onLifespanExpired();
    virtual void onDragBegin();
    // Called whenever a touch end reaches the object while no drag of it is in progress.
    virtual void onDragEnd();
    // Stage listeners while dragging.
    virtual void onTouchMoveAnywhere(EventTouch& e);
    virtual void onTouchEndAnywhere(EventTouch& e);

    Vector2f localToParent(const Vector2f& p) const;
    Vector2f parentToLocal(const Vector2f& q) const;
    // Through every ancestor that itself has a parent: the root's own placement is not applied.
    Vector2f localToGlobal(const Vector2f& p) const;
    Vector2f globalToLocal(const Vector2f& q) const;
    Rectangle<float> localBoundsToParent(const Rectangle<float>& r) const;
    float localToGlobalRotation(float degrees) const;
    float globalToLocalRotation(float degrees) const;

    DisplayObjectContainer* getParent() const { return m_pParent.get(); }
    bool isMarkedForDeletion() const { return m_isMarkedForDeletion; }
    bool isDragging() const { return m_isDragging; }

    Vector2f m_position;            // of the origin, in the parent's space
    float m_rotationDegrees = 0.0f; // clockwise on the y-down stage
    Vector2f m_scale{1.0f, 1.0f};   // per axis, applied before the rotation
    size_t m_lifespan = 0;          // updates until the object expires; 0 = never
    SmartPtr<TouchCallback> m_pCallbackTouchMoveAnywhere;
    SmartPtr<TouchCallback> m_pCallbackTouchEndAnywhere;
    bool m_isDragging = false;
    size_t m_nUpdates = 0;
    Color m_color{0xFFFFFFFFu}; // alpha 0 hides the object
    Vector2f m_dragScale{1.0f, 1.0f};
    Weft::WeakPtr<DisplayObjectContainer> m_pParent; // null for the root and for marked objects
    SmartPtr<ShaderProgram> m_pShaderProgram;        // null: the renderer's built-in textured program
    bool m_isTouchEnabled = true;
    bool m_isMarkedForDeletion = false;
    bool m_isVisible = true;
    bool m_isKeyframeVisible = true; // driven by a parent movie clip's keyframes
    bool m_hasAlpha = true;          // blending while drawn
    bool m_isDragEnabled = false;
    bool m_doAddColor = false;

protected:
    // A copy of e with this object as current target, at-target phase when it is the target,
    // handed to this object's listeners.
    void dispatchTouchCopy(const EventTouch& e);
};

} // namespace Weft
