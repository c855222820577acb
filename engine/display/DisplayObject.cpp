/*
 * Gives display-list nodes their placement, drawing, touch handling, dragging and expiry. render
 * runs beginRender, draw and endRender; what beginRender pushes on the renderer endRender pops, so
 * an override must keep the two balanced. A touch that begins on a drag-enabled target registers
 * two callbacks with the stage, which then move the object and end the drag, with m_isDragging as
 * the shared state. Coordinate conversions walk the parent links, so clearing the link, as marking
 * for deletion does, makes the object count as a root at once.
 */
#include "engine/display/DisplayObject.h"

#include "engine/core/Property.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Graphics.h"
#include "engine/display/Stage.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Weft
{

namespace
{
const float kPi = 3.1415927f;

// A parent link read from data never names the object itself: every walk up the tree would loop.
class ParentLinkProperty : public PropertyMember<DisplayObject, Weft::WeakPtr<DisplayObjectContainer>>
{
public:
    using PropertyMember::PropertyMember;
    void setValueFromString(Object* object, const std::string& text) const override
    {
        // The base class parses and stores the link first; the result is then read back and
        // cleared if it points at the object being loaded.
        PropertyMember::setValueFromString(object, text);
        Weft::WeakPtr<DisplayObjectContainer>& link = member(object);
        if (static_cast<Object*>(link.get()) == object)
            link = nullptr;
    }
};
} // namespace

WEFT_CLASS(DisplayObject, EventDispatcher)
void DisplayObject::bindClass(ClassInfo& info)
{
    WEFT_MEMBER_DEFAULT("Vector2D", m_position, Vector2f(0.0f, 0.0f));
    WEFT_MEMBER_DEFAULT("Number", m_rotationDegrees, 0.0f);
    WEFT_MEMBER_DEFAULT("Vector2D", m_scale, Vector2f(1.0f, 1.0f));
    WEFT_MEMBER_DEFAULT("size_t", m_lifespan, size_t(0));
    WEFT_MEMBER_DEFAULT("size_t", m_nUpdates, size_t(0));
    WEFT_MEMBER_DEFAULT("Color", m_color, Color(0xFFFFFFFFu));
    WEFT_MEMBER_DEFAULT("bool", m_isTouchEnabled, true);
    WEFT_MEMBER_DEFAULT("bool", m_isMarkedForDeletion, false);
    WEFT_MEMBER_DEFAULT("bool", m_isVisible, true);
    WEFT_MEMBER_DEFAULT("bool", m_isKeyframeVisible, true);
    WEFT_MEMBER_DEFAULT("bool", m_hasAlpha, true);
    WEFT_MEMBER_DEFAULT("bool", m_isDragEnabled, false);
    WEFT_MEMBER_DEFAULT("bool", m_doAddColor, false);
    WEFT_MEMBER_DEFAULT("Vector2D", m_dragScale, Vector2f(1.0f, 1.0f));
    // Built by hand instead of through the macro, so that loading the link from text goes through
    // the self-link check above.
    auto* parentLink =
        new ParentLinkProperty(info.getName().c_str(), "Weft::WeakPtr< DisplayObjectContainer >", "m_pParent",
                               &Self::m_pParent);
    parentLink->setDefault(nullptr);
    info.addProperty(parentLink);
    WEFT_MEMBER_DEFAULT("Weft::SmartPtr< ShaderProgram >", m_pShaderProgram, nullptr);
}

// The two stage callbacks are created once and kept for the object's life, because removing a
// listener later needs the same callback object that was added.
DisplayObject::DisplayObject(const std::string& name)
    : EventDispatcher(name), m_pCallbackTouchMoveAnywhere(new TouchCallback(
                                 "onTouchMoveAnywhere", this, &DisplayObject::onTouchMoveAnywhere)),
      m_pCallbackTouchEndAnywhere(
          new TouchCallback("onTouchEndAnywhere", this, &DisplayObject::onTouchEndAnywhere))
{
}

DisplayObject::~DisplayObject() = default;

// Climbs one link per call, using up one unit of maxDepth: a grandparent is found with 2 but not
// with 1. A negative maxDepth never reaches 0, so the climb goes on to the root.
bool DisplayObject::isDescendantOf(const DisplayObjectContainer* ancestor, int maxDepth) const
{
    DisplayObjectContainer* parent = m_pParent.get();
    if (maxDepth == 0 || !parent)
        return false;
    if (parent == ancestor)
        return true;
    return parent->isDescendantOf(ancestor, maxDepth - 1);
}

void DisplayObject::markForDeletion()
{
    m_pParent = nullptr;
    m_isMarkedForDeletion = true;
}

void DisplayObject::unmarkForDeletion()
{
    m_isMarkedForDeletion = false;
}

void DisplayObject::setPosition(const Vector2f& p)
{
    m_position = p;
}

void DisplayObject::setRotation(float degrees)
{
    m_rotationDegrees = degrees;
}

void DisplayObject::setDragEnabled(bool enabled)
{
    // Enabling just sets the flag; the stage listeners are added when a touch begins. Disabling
    // removes them and clears m_isDragging without calling onDragEnd.
    m_isDragEnabled = enabled;
    if (enabled)
        return;
    if (Stage* stage = Stage::getInstance())
    {
        stage->removeEventListener(Event::TouchMove, m_pCallbackTouchMoveAnywhere);
        stage->removeEventListener(Event::TouchEnd, m_pCallbackTouchEndAnywhere);
    }
    m_isDragging = false;
}

bool DisplayObject::isDragEnabled() const
{
    return m_isDragEnabled;
}

void DisplayObject::setDragScale(const Vector2f& scale)
{
    m_dragScale = scale;
}

const Vector2f& DisplayObject::getDragScale() const
{
    return m_dragScale;
}

bool DisplayObject::hitTest(const Vector2f&, uint32_t)
{
    return false;
}

Rectangle<float> DisplayObject::getBounds()
{
    return Rectangle<float>(0.0f, 0.0f, 0.0f, 0.0f);
}

void DisplayObject::update()
{
    ++m_nUpdates;
    // With a lifespan of 3, updates 1 and 2 return here and the third expires the object. The
    // counter is not reset, so an object unmarked after expiring expires again at its next update.
    if (m_isMarkedForDeletion || m_lifespan == 0 || m_nUpdates < m_lifespan)
        return;
    onLifespanExpired();
    // onLifespanExpired may already have marked the object; the check avoids a second call of the
    // virtual markForDeletion.
    if (!m_isMarkedForDeletion)
        markForDeletion();
}

void DisplayObject::render()
{
    if (!isRenderable())
        return;
    beginRender();
    draw();
    endRender();
}

void DisplayObject::drawDebugBounds(Graphics& g, float markerSize, uint32_t flags)
{
    if (!(flags & HT_VisibleOnly) && !m_isVisible)
        return;
    // Each edge runs past the box by markerSize at both ends, so the lines cross at the corners.
    // The empty box of the base getBounds becomes a small cross at the local origin.
    const Rectangle<float> b = getBounds();
    g.moveTo(b.maxX, b.minY - markerSize);
    g.lineTo(b.maxX, b.maxY + markerSize);
    g.moveTo(b.minX, b.minY - markerSize);
    g.lineTo(b.minX, b.maxY + markerSize);
    g.moveTo(b.minX - markerSize, b.minY);
    g.lineTo(b.maxX + markerSize, b.minY);
    g.moveTo(b.minX - markerSize, b.maxY);
    g.lineTo(b.maxX + markerSize, b.maxY);
}

void DisplayObject::drawDebugBoundsTransformed(Graphics& g, float markerSize, uint32_t flags)
{
    if (!isRenderable())
        return;
    // Only the matrix is pushed here, not colour or shader, so the matching pop stands alone
    // instead of a call to endRender. Both sides do nothing without a renderer.
    pushTransform();
    drawDebugBounds(g, markerSize, flags);
    if (Renderer* renderer = Renderer::getInstance())
        renderer->popMatrix(Renderer::MM_ModelView);
}

void DisplayObject::dispatchTouchCopy(const EventTouch& e)
{
    // Listeners get a copy so that the current target and phase set here do not change the
    // caller's event.
    EventTouch copy(e);
    copy.m_pCurrentTarget = this;
    if (e.m_pTarget == this)
        copy.m_phase = EP_AtTarget;
    dispatchEvent(copy);
}

void DisplayObject::onTouchBegin(EventTouch& e)
{
    if (!isTouchable())
        return;
    // Only a touch aimed at this very object starts a drag; one that hit a child does not. When a
    // drag starts, onDragBegin runs in place of the object's own touch-begin listeners.
    m_isDragging = m_isDragEnabled && e.m_pTarget == this;
    if (m_isDragging)
    {
        // The stage's listeners drive the drag; without a stage there is nothing to drive it.
        Stage* stage = Stage::getInstance();
        if (!stage)
        {
            m_isDragging = false;
            return;
        }
        // A drag abandoned by another touch may have left its listeners behind: never listen twice.
        if (!stage->hasEventListener(Event::TouchMove, m_pCallbackTouchMoveAnywhere))
            stage->addEventListener(Event::TouchMove, m_pCallbackTouchMoveAnywhere, false);
        if (!stage->hasEventListener(Event::TouchEnd, m_pCallbackTouchEndAnywhere))
            stage->addEventListener(Event::TouchEnd, m_pCallbackTouchEndAnywhere, false);
        onDragBegin();
        return;
    }
    dispatchTouchCopy(e);
}

void DisplayObject::onTouchMove(EventTouch& e)
{
    if (isTouchable())
        dispatchTouchCopy(e);
}

void DisplayObject::onTouchEnd(EventTouch& e)
{
    // While m_isDragging is set, the end of the touch is left to the stage callback
    // onTouchEndAnywhere, which clears the flag.
    if (!isTouchable() || m_isDragging)
        return;
    onDragEnd();
    dispatchTouchCopy(e);
}

void DisplayObject::onTouchCancelled(EventTouch& e)
{
    onTouchEnd(e);
}

bool DisplayObject::isTouchable() const
{
    // Enabling drag makes an object touchable even when m_isTouchEnabled is false. A hidden or
    // fully transparent object takes no touches.
    return !m_isMarkedForDeletion && (m_isTouchEnabled || isDragEnabled()) && isRenderable();
}

void DisplayObject::setParent(DisplayObjectContainer* parent)
{
    if (m_pParent.get() != parent)
        m_pParent = parent;
}

void DisplayObject::clearParent()
{
    m_pParent = nullptr;
}

bool DisplayObject::isRenderable() const
{
    // Two separate visibility flags let a keyframe hide the object without overwriting the
    // m_isVisible chosen elsewhere; both must be true.
    return !m_isMarkedForDeletion && m_isKeyframeVisible && m_isVisible && m_color.a() != 0;
}

void DisplayObject::pushTransform()
{
    Renderer* renderer = Renderer::getInstance();
    if (!renderer)
        return;
    // The order must agree with localToParent (scale, then rotation, then translation as seen by a
    // point), or drawing and coordinate conversion would disagree. The caller pops the matrix.
    renderer->pushMatrix(Renderer::MM_ModelView);
    renderer->translate(m_position, Renderer::MM_ModelView);
    renderer->rotate(m_rotationDegrees, Renderer::MM_ModelView);
    renderer->scale(m_scale, Renderer::MM_ModelView);
}

void DisplayObject::beginRender()
{
    Renderer* renderer = Renderer::getInstance();
    if (!renderer)
        return;
    if (m_pShaderProgram)
        renderer->useShaderProgram(m_pShaderProgram);
    else
        renderer->useBuiltInShaderProgram(0);
    pushTransform();
    renderer->setBlendEnabled(m_hasAlpha);
    // The colour is saved before it is multiplied, so that popColor in endRender gives the next
    // object the parent's colour and not this one's.
    renderer->pushColor();
    renderer->setAddColor(m_doAddColor);
    renderer->multiplyColor(m_color);
}

void DisplayObject::draw()
{
}

void DisplayObject::endRender()
{
    Renderer* renderer = Renderer::getInstance();
    if (!renderer)
        return;
    renderer->popMatrix(Renderer::MM_ModelView);
    renderer->popColor();
    renderer->endRender();
}

void DisplayObject::onLifespanExpired()
{
}

void DisplayObject::onDragBegin()
{
}

void DisplayObject::onDragEnd()
{
}

void DisplayObject::onTouchMoveAnywhere(EventTouch& e)
{
    if (!m_isDragging)
        return;
    // The touch's movement is added to the position without conversion into the parent's space;
    // m_dragScale is the sole correction. A move of (10, 4) with a drag scale of (2, 1) shifts the
    // object by (20, 4).
    const Vector2f delta = e.m_position - e.m_previousPosition;
    setPosition(Vector2f(m_position.x + delta.x * m_dragScale.x, m_position.y + delta.y * m_dragScale.y));
}

void DisplayObject::onTouchEndAnywhere(EventTouch&)
{
    if (m_isMarkedForDeletion || !m_isDragging)
        return;
    if (Stage* stage = Stage::getInstance())
    {
        stage->removeEventListener(Event::TouchMove, m_pCallbackTouchMoveAnywhere);
        stage->removeEventListener(Event::TouchEnd, m_pCallbackTouchEndAnywhere);
    }
    m_isDragging = false;
}

Vector2f DisplayObject::localToParent(const Vector2f& p) const
{
    // Scales, rotates, then translates. With position (10, 0), rotation 90 and scale (2, 1), the
    // point (3, 0) becomes (6, 0), then (0, 6), then (10, 6).
    const float a = m_rotationDegrees / 180.0f * kPi;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float x = p.x * m_scale.x;
    const float y = p.y * m_scale.y;
    return Vector2f(m_position.x + (x * c - y * s), m_position.y + (x * s + y * c));
}

Vector2f DisplayObject::parentToLocal(const Vector2f& q) const
{
    // Undoes localToParent in reverse order: subtract the position, rotate by the negative angle,
    // divide by the scale. The (10, 6) of that example gives (3, 0) again. Both scale components
    // must be non-zero, or the result is infinite or NaN.
    const float a = m_rotationDegrees / 180.0f * -kPi;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float dx = q.x - m_position.x;
    const float dy = q.y - m_position.y;
    return Vector2f((dx * c - dy * s) / m_scale.x, (dy * c + dx * s) / m_scale.y);
}

Vector2f DisplayObject::localToGlobal(const Vector2f& p) const
{
    Vector2f q = p;
    for (const DisplayObject* o = this; o && o->m_pParent; o = o->m_pParent.get())
        q = o->localToParent(q);
    return q;
}

Vector2f DisplayObject::globalToLocal(const Vector2f& q) const
{
    // The inverse has to begin at the outermost ancestor, but links lead only upwards, so the
    // chain is collected first and then walked backwards.
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* o = this; o && o->m_pParent; o = o->m_pParent.get())
        chain.push_back(o);
    Vector2f p = q;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = (*it)->parentToLocal(p);
    return p;
}

Rectangle<float> DisplayObject::localBoundsToParent(const Rectangle<float>& r) const
{
    const float inf = std::numeric_limits<float>::infinity();
    // An empty box, with infinite limits, is passed through unchanged: multiplying infinity by a
    // sine of 0 would turn it into NaN.
    if (r.minX == inf || r.maxX == -inf || r.minY == inf || r.maxY == -inf)
        return r;
    const Vector2f corners[4] = {
        localToParent(Vector2f(r.minX, r.minY)), localToParent(Vector2f(r.maxX, r.minY)),
        localToParent(Vector2f(r.maxX, r.maxY)), localToParent(Vector2f(r.minX, r.maxY))};
    // Starts from a real corner, not from zero, so the origin is not drawn into the box. All four
    // corners count because rotation or a negative scale can make any of them an extreme: a 4 by 2
    // box at the origin, turned by 90 degrees, spans -2 to 0 in x and 0 to 4 in y.
    Rectangle<float> out(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const Vector2f& corner : corners)
    {
        out.minX = std::min(out.minX, corner.x);
        out.minY = std::min(out.minY, corner.y);
        out.maxX = std::max(out.maxX, corner.x);
        out.maxY = std::max(out.maxY, corner.y);
    }
    return out;
}

float DisplayObject::localToGlobalRotation(float degrees) const
{
    // Sums the same chain as localToGlobal, leaving out the root's rotation. The sum is not
    // wrapped: 350 plus 20 gives 370.
    for (const DisplayObject* o = this; o && o->m_pParent; o = o->m_pParent.get())
        degrees += o->m_rotationDegrees;
    return degrees;
}

float DisplayObject::globalToLocalRotation(float degrees) const
{
    // Passing 0 yields the chain's total rotation, which is then taken off: 90 under a total of 30
    // gives 60.
    return degrees - (localToGlobalRotation(0.0f));
}

} // namespace Weft
