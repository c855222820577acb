#pragma once
// A display object with an ordered list of strongly held children: updated once per frame on a
// copy of the list, drawn first to last (index 0 at the back), searched for touches last to
// first, and the path of three-phase touch routing (capture down, at target, bubble up).
#include "engine/display/DisplayObject.h"

#include <string>
#include <vector>

namespace Weft
{

typedef std::vector<SmartPtr<DisplayObject>> DisplayObjectVec;

class DisplayObjectContainer : public DisplayObject
{
    WEFT_DECLARE_CLASS(DisplayObjectContainer)
public:
    // One of the touch operations of TouchListener (begin, move, end), called virtually.
    typedef void (TouchListener::*TouchOperation)(EventTouch& e);

    explicit DisplayObjectContainer(const std::string& name = s_defaultName);
    ~DisplayObjectContainer() override;

    // Null is ignored. The child is not removed from a previous container.
    void addChild(DisplayObject* child);
    // Before position index, 0 to the number of children; any other index does nothing.
    void addChildAt(DisplayObject* child, int index);
    // Nothing when child is not a child; its parent link is cleared only when it names this container.
    void removeChild(DisplayObject* child);
    // Nothing for an index outside the list.
    void removeChildAt(int index);
    void removeMarkedChildren();
    // Null for an index outside the list.
    DisplayObject* getChildAt(int index) const;
    // -1 when it is not a child.
    int getChildIndex(const DisplayObject* child) const;
    // The first child with exactly that object name, or null.
    DisplayObject* getChildByName(const std::string& name) const;
    // Nothing unless both are children.
    void swapChildren(DisplayObject* a, DisplayObject* b);
    int getNumChildren() const;
    // A child or, recursively, a descendant of a child container; false for null and for this.
    bool contains(const DisplayObject* object) const;
    // The union of the children's bounds in this container's space.
    Rectangle<float> getChildrenBounds();
    // The deepest touchable object under point (this container's space), or null.
    DisplayObject* getObjectUnderPoint(const Vector2f& point);
    // Hands e down to the child on the target's branch.
    void routeTouchToChild(TouchOperation operation, EventTouch& e);

    bool hitTest(const Vector2f& localPoint, uint32_t flags) override;
    Rectangle<float> getBounds() override;
    void update() override;
    void drawDebugBounds(Graphics& g, float markerSize, uint32_t flags) override;
    void onTouchBegin(EventTouch& e) override;
    void onTouchMove(EventTouch& e) override;
    void onTouchEnd(EventTouch& e) override;
    void draw() override;
    // The children's part of the update step.
    virtual void updateChildren();

    const DisplayObjectVec& getChildren() const { return m_vecDisplayObjects; }

    // Read from data as a list of references; never holds null entries.
    DisplayObjectVec m_vecDisplayObjects;

private:
    // Capture copy to this container's listeners, the child on the target's branch, bubble copy.
    void routeTouch(TouchOperation operation, void (*own)(DisplayObjectContainer&, EventTouch&),
                    EventTouch& e);
};

} // namespace Weft
