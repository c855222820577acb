/*
 * Keeps an ordered list of strongly held children and passes updates, drawing, hit tests and
 * touches down through it. Children enter by addChild, addChildAt or the data property, and each
 * of these asks acceptsChild first, because the recursive walks have no stop of their own against
 * a loop. Points are converted to the child's space at each level on the way down. A frame's
 * update runs the object's own step, then the children, then drops children marked for deletion.
 * Updating and touch routing walk a copy of the list, while drawing walks the list itself.
 */
#include "engine/display/DisplayObjectContainer.h"

#include "engine/core/Platform.h"
#include "engine/core/Property.h"
#include "engine/display/Graphics.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace Weft
{

namespace
{
// Whether making child a child of container would close a loop: child is the container, holds it
// somewhere below (update, drawing and hit tests would recurse without end), or is reached from it
// through parent links (every walk up the tree would loop). The parent walk stops at a repeat,
// since parent links read from data may already form a loop of their own.
bool wouldCloseALoop(const DisplayObjectContainer& container, const DisplayObject& child)
{
    if (&child == &container)
        return true;
    // With root holding A and A holding B, adding A to B is refused here: A is a container and
    // contains(B) finds B below it. A child that is not a container has nothing below it to
    // search.
    const auto* childContainer = dynamic_cast<const DisplayObjectContainer*>(&child);
    if (childContainer && childContainer->contains(&container))
        return true;
    // Child lists and parent links are separate records and can disagree: a child added to a
    // second container stays in the first one's list while its link names the second. The downward
    // search alone would therefore miss some ancestors.
    std::vector<const DisplayObject*> seen;
    for (const DisplayObject* up = container.getParent(); up; up = up->getParent())
    {
        if (up == &child)
            return true;
        if (std::find(seen.begin(), seen.end(), up) != seen.end())
            break;
        seen.push_back(up);
    }
    return false;
}

// False, with a warning, for a child that would close a loop.
bool acceptsChild(const DisplayObjectContainer& container, const DisplayObject& child)
{
    if (!wouldCloseALoop(container, child))
        return true;
    Platform::logLine("WARNING: %s cannot take %s as a child: it is the container or one of its ancestors.",
                      container.getReferenceString().c_str(), child.getReferenceString().c_str());
    return false;
}

// The child list read from data keeps only references that resolve, and never the container
// itself or one of its ancestors; read entries are appended.
// References are resolved to raw pointers first: a temporary strong reference to the container,
// which nothing holds yet while it loads, would destroy it when dropped.
class ChildListProperty : public PropertyMember<DisplayObjectContainer, DisplayObjectVec>
{
public:
    using PropertyMember::PropertyMember;
    void setValueFromString(Object* object, const std::string& text) const override
    {
        std::vector<ObjectID> ids;
        std::istringstream in(text);
        in >> ids;
        DisplayObjectVec& children = member(object);
        for (const ObjectID& id : ids)
        {
            if (id.isNull())
                continue;
            // An id that resolves to nothing is noted together with the list's address rather than
            // stored as null, since the loops over the list dereference entries without a check.
            // An accepted child is appended without touching its parent link, unlike in addChild.
            DisplayObject* child = detail::resolveAs<DisplayObject>(id);
            if (!child)
                detail::notePending(id, &children);
            else if (acceptsChild(static_cast<DisplayObjectContainer&>(*object), *child))
                children.push_back(child);
        }
    }
};

Rectangle<float> emptyRectangle()
{
    // The inverted infinite rectangle is the neutral start for a union: the first finite box
    // replaces all four sides. Left as it is, with each minimum above its maximum, it stands for
    // no area at all.
    const float inf = std::numeric_limits<float>::infinity();
    return Rectangle<float>(inf, inf, -inf, -inf);
}

// Handlers may drop the last reference to the object being worked on.
SmartPtr<DisplayObject> keepAlive(DisplayObject* object)
{
    // With a count of 0 nothing owns the object yet, and dropping a temporary reference would
    // destroy it. The empty pointer returned then protects nothing, so the caller has to keep such
    // an object alive.
    return object->getReferenceCount() > 0 ? SmartPtr<DisplayObject>(object) : SmartPtr<DisplayObject>();
}
} // namespace

WEFT_CLASS(DisplayObjectContainer, DisplayObject)
void DisplayObjectContainer::bindClass(ClassInfo& info)
{
    info.addProperty(new ChildListProperty(info.getName().c_str(), "DisplayObjectVec", "m_vecDisplayObjects",
                                           &Self::m_vecDisplayObjects));
}

DisplayObjectContainer::DisplayObjectContainer(const std::string& name) : DisplayObject(name)
{
}

DisplayObjectContainer::~DisplayObjectContainer() = default;

void DisplayObjectContainer::addChild(DisplayObject* child)
{
    if (!child || !acceptsChild(*this, *child))
        return;
    // The list takes its strong reference first, then the parent link is pointed here. A child
    // listed in several containers thus names the one that added it last.
    m_vecDisplayObjects.push_back(child);
    child->setParent(this);
}

void DisplayObjectContainer::addChildAt(DisplayObject* child, int index)
{
    if (!child || index < 0 || index > getNumChildren() || !acceptsChild(*this, *child))
        return;
    m_vecDisplayObjects.insert(m_vecDisplayObjects.begin() + index, child);
    child->setParent(this);
}

void DisplayObjectContainer::removeChild(DisplayObject* child)
{
    // An object that is not in the list, null included, gives index -1, which the range check in
    // removeChildAt turns into no action.
    removeChildAt(getChildIndex(child));
}

void DisplayObjectContainer::removeChildAt(int index)
{
    if (index < 0 || index >= getNumChildren())
        return;
    // This reference keeps the child alive through the erase, so if the list held the last one,
    // the destructor runs only on return, when the list no longer has the entry.
    const SmartPtr<DisplayObject> child = m_vecDisplayObjects[index];
    // Added to another container since: its link names that one now.
    if (child->getParent() == this)
        child->clearParent();
    m_vecDisplayObjects.erase(m_vecDisplayObjects.begin() + index);
}

void DisplayObjectContainer::removeMarkedChildren()
{
    // Released only once the list is consistent again: a destructor may look at this container.
    DisplayObjectVec removed;
    // The entries are copied, not moved, so the real list stays whole until the swap. Afterwards
    // kept holds the old list and is destroyed before removed, as locals go in reverse order of
    // declaration. The last release of a marked child therefore comes from removed.
    DisplayObjectVec kept;
    kept.reserve(m_vecDisplayObjects.size());
    for (SmartPtr<DisplayObject>& child : m_vecDisplayObjects)
        (child->isMarkedForDeletion() ? removed : kept).push_back(child);
    if (removed.empty())
        return;
    m_vecDisplayObjects.swap(kept);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const
{
    if (index < 0 || index >= getNumChildren())
        return nullptr;
    return m_vecDisplayObjects[index];
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const
{
    // Identity decides, not name or content; an object listed twice is reported at its lower
    // index.
    for (size_t i = 0; i < m_vecDisplayObjects.size(); ++i)
        if (m_vecDisplayObjects[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::string& name) const
{
    for (const SmartPtr<DisplayObject>& child : m_vecDisplayObjects)
        if (child->getName() == name)
            return child;
    return nullptr;
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b)
{
    if (a == b)
        return;
    const int ia = getChildIndex(a);
    const int ib = getChildIndex(b);
    if (ia < 0 || ib < 0)
        return;
    // Only the two pointers trade places, which changes drawing and touch order. Parent links need
    // no update, as both objects stay in this container.
    std::swap(m_vecDisplayObjects[ia], m_vecDisplayObjects[ib]);
}

int DisplayObjectContainer::getNumChildren() const
{
    return static_cast<int>(m_vecDisplayObjects.size());
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const
{
    if (!object)
        return false;
    for (const SmartPtr<DisplayObject>& child : m_vecDisplayObjects)
    {
        if (child.get() == object)
            return true;
        // The search goes depth first and ends only because the lists below form no loop, the
        // condition acceptsChild guards.
        const DisplayObjectContainer* container = dynamic_cast<const DisplayObjectContainer*>(child.get());
        if (container && container->contains(object))
            return true;
    }
    return false;
}

Rectangle<float> DisplayObjectContainer::getChildrenBounds()
{
    Rectangle<float> bounds = emptyRectangle();
    for (const SmartPtr<DisplayObject>& child : m_vecDisplayObjects)
    {
        // Each child's box is brought into this container's space before merging. Boxes (0, 0, 10,
        // 10) and (5, -5, 20, 5), given as minX, minY, maxX, maxY, merge to (0, -5, 20, 10).
        const Rectangle<float> r = child->localBoundsToParent(child->getBounds());
        bounds.minX = std::min(bounds.minX, r.minX);
        bounds.minY = std::min(bounds.minY, r.minY);
        bounds.maxX = std::max(bounds.maxX, r.maxX);
        bounds.maxY = std::max(bounds.maxY, r.maxY);
    }
    return bounds;
}

DisplayObject* DisplayObjectContainer::getObjectUnderPoint(const Vector2f& point)
{
    // The last child is drawn on top, so it is asked first. The condition tests i and then lowers
    // it, so the body sees size - 1 down to 0 and the unsigned index never wraps inside the loop;
    // an empty list skips it.
    for (size_t i = m_vecDisplayObjects.size(); i-- > 0;)
    {
        DisplayObject* child = m_vecDisplayObjects[i];
        const Vector2f q = child->parentToLocal(point);
        if (!child->hitTest(q, HT_TouchSearch))
            continue;
        // A container that was hit is searched further with the point already in its own space.
        // When nothing deeper answers, the container itself is the result.
        if (DisplayObjectContainer* container = dynamic_cast<DisplayObjectContainer*>(child))
            if (DisplayObject* found = container->getObjectUnderPoint(q))
                return found;
        return child;
    }
    return nullptr;
}

void DisplayObjectContainer::routeTouchToChild(TouchOperation operation, EventTouch& e)
{
    if (!isTouchable())
        return;
    // Handlers called below may add or remove children; the copy keeps the iteration valid and
    // holds a reference to the child being called.
    const DisplayObjectVec children = m_vecDisplayObjects;
    DisplayObject* target = dynamic_cast<DisplayObject*>(e.m_pTarget);
    if (!target)
        return;
    for (const SmartPtr<DisplayObject>& child : children)
    {
        DisplayObjectContainer* container = dynamic_cast<DisplayObjectContainer*>(child.get());
        if (child.get() != target && !(container && container->contains(target)))
            continue;
        // Both positions are converted so that their difference stays meaningful in the child's
        // space. The target is passed on unchanged, because each level compares it with itself to
        // tell whether the touch has arrived.
        EventTouch childEvent(e.m_type, e.m_pTarget, nullptr, e.m_touchId, e.m_tapCount,
                              child->parentToLocal(e.m_position), child->parentToLocal(e.m_previousPosition),
                              e.m_touchCount, e.m_touchIndex);
        (child.get()->*operation)(childEvent);
        return;
    }
}

void DisplayObjectContainer::routeTouch(TouchOperation operation,
                                        void (*own)(DisplayObjectContainer&, EventTouch&), EventTouch& e)
{
    if (!isTouchable())
        return;
    const SmartPtr<DisplayObject> self = keepAlive(this);
    if (e.m_pTarget == this)
    {
        own(*this, e);
        return;
    }
    // For containers A over B and target C below them, the order is A capture, B capture, C, B
    // bubble, A bubble. The bubble copy is made from e, not from capture, so changes handlers make
    // to the capture copy do not reach it. With a null target no child is called, but this
    // container still gets both copies.
    EventTouch capture(e, EP_Capture);
    own(*this, capture);
    routeTouchToChild(operation, capture);
    EventTouch bubble(e, EP_Bubble);
    own(*this, bubble);
}

void DisplayObjectContainer::onTouchBegin(EventTouch& e)
{
    // The operation is called on the child through a virtual member pointer, so a nested container
    // routes further. The lambda names DisplayObject explicitly to reach the base handler; a plain
    // virtual call would enter this override again and recurse.
    routeTouch(
        &TouchListener::onTouchBegin,
        [](DisplayObjectContainer& self, EventTouch& t) { self.DisplayObject::onTouchBegin(t); }, e);
}

void DisplayObjectContainer::onTouchMove(EventTouch& e)
{
    routeTouch(
        &TouchListener::onTouchMove,
        [](DisplayObjectContainer& self, EventTouch& t) { self.DisplayObject::onTouchMove(t); }, e);
}

void DisplayObjectContainer::onTouchEnd(EventTouch& e)
{
    routeTouch(
        &TouchListener::onTouchEnd,
        [](DisplayObjectContainer& self, EventTouch& t) { self.DisplayObject::onTouchEnd(t); }, e);
}

bool DisplayObjectContainer::hitTest(const Vector2f& localPoint, uint32_t flags)
{
    // Each restriction applies only when its flag is set. The same flags go to the children, so a
    // container refused here hides its whole branch from the test.
    if ((flags & HT_TouchSearch) && !isTouchable())
        return false;
    if ((flags & HT_VisibleOnly) && !m_isVisible)
        return false;
    for (size_t i = 0; i < m_vecDisplayObjects.size(); ++i)
    {
        DisplayObject* child = m_vecDisplayObjects[i];
        if (child->hitTest(child->parentToLocal(localPoint), flags))
            return true;
    }
    return false;
}

Rectangle<float> DisplayObjectContainer::getBounds()
{
    return getChildrenBounds();
}

void DisplayObjectContainer::update()
{
    if (m_isMarkedForDeletion)
        return;
    // Handlers run during the update may release the last outside reference, yet the steps below
    // still use this object. Marked children are removed last, so one marked during this pass
    // leaves the list in the same frame.
    const SmartPtr<DisplayObject> self = keepAlive(this);
    DisplayObject::update();
    updateChildren();
    removeMarkedChildren();
}

void DisplayObjectContainer::updateChildren()
{
    // Children added during the pass are first updated next frame; removed ones still now.
    const DisplayObjectVec children = m_vecDisplayObjects;
    for (const SmartPtr<DisplayObject>& child : children)
        child->update();
}

void DisplayObjectContainer::drawDebugBounds(Graphics& g, float markerSize, uint32_t flags)
{
    if (m_isMarkedForDeletion)
        return;
    DisplayObject::drawDebugBounds(g, markerSize, flags);
    for (size_t i = 0; i < m_vecDisplayObjects.size(); ++i)
        m_vecDisplayObjects[i]->drawDebugBoundsTransformed(g, markerSize, flags);
}

void DisplayObjectContainer::draw()
{
    // A marked container skips its own drawing and its children's, even while a parent still lists
    // it.
    if (m_isMarkedForDeletion)
        return;
    DisplayObject::draw();
    // Walked directly (index-checked): the list must not change while it is drawn.
    for (size_t i = 0; i < m_vecDisplayObjects.size(); ++i)
        m_vecDisplayObjects[i]->render();
}

} // namespace Weft
