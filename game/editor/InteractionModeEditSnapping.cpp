// InteractionModeEdit: snap guides, the axis lock, snapping down and to the floor, and the search
// for a free distance.
#include "game/editor/InteractionModeEdit.h"

#include "engine/display/Graphics.h"
#include "game/editor/InteractionModeEditSupport.h"
#include "game/world/BodyTag.h"
#include "game/world/FreeSearch.h"
#include "game/world/Physics.h"
#include "game/world/PieceSet.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>

namespace Gravelkeep
{

using namespace EditSupport;

namespace
{
const Weft::Color s_snapGuideColor(0xCC555555u);

const float s_epsilon = 1.1920929e-7f;
const float s_snapCatchDistance = 8.0f;  // a guide this close catches the dragged box
const float s_sideBySideGap = 2.0f;      // pieces snapped side by side stand this far apart
const float s_stackedOverlap = 0.3f;     // pieces snapped onto each other sink this far in
const float s_axisLockDistance = 8.0f;   // the finger chooses an axis once this far along it
const float s_axisLockRelease = 0.98f;   // cosine below which the lock lets go
const float s_snapGuideOverhang = 60.0f; // a drawn guide runs this far past what it joins
const float s_snapDownTolerance = 0.01f;
const float s_snapDownStep = 16.0f;
} // namespace

void InteractionModeEdit::clearCanvas(const char* name) const
{
    if (Weft::Graphics* graphics = canvasGraphics(name))
        graphics->clear();
}

namespace
{
// The guides of kind 0 to 5 in their catch order per axis.
const int s_xKinds[] = {0, 2, 4};
const int s_yKinds[] = {1, 3, 5};

// The unit vector across the guide line. Its y component is zero for the vertical guides, which is
// what drawSnapGuide tests. The kind must lie in 0 to 5.
Weft::Vector2f guideDirection(int kind)
{
    static const Weft::Vector2f directions[] = {{-1.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, 0.0f},
                                                {0.0f, 1.0f},  {1.0f, 0.0f},  {0.0f, 1.0f}};
    return directions[kind];
}

// Even kinds are vertical lines with an x value and shift the box sideways only; odd kinds are
// horizontal lines with a y value.
bool isVertical(int kind)
{
    return kind == 0 || kind == 2 || kind == 4;
}

// How far the box must move for the guide to catch it: the nearer of the box coordinates the
// guide's kind can catch (the first on ties).
Weft::Vector2f guideDistance(const Weft::Rectanglef& box, const InteractionModeEdit::SnapGuide& guide)
{
    float candidates[2];
    int count = 2;
    switch (guide.m_kind)
    {
    case 0:
    case 2:
        candidates[0] = box.maxX;
        candidates[1] = box.minX;
        break;
    case 1:
    case 3:
        candidates[0] = box.maxY;
        candidates[1] = box.minY;
        break;
    case 4:
        candidates[0] = (box.minX + box.maxX) / 2.0f;
        count = 1;
        break;
    default:
        candidates[0] = (box.minY + box.maxY) / 2.0f;
        count = 1;
        break;
    }
    // The signed shift from box to guide. For a box from x 100 to 140 and a guide at 98, maxX
    // gives -42 and minX gives -2, so the result is -2.
    float d = guide.m_value - candidates[0];
    for (int i = 1; i < count; ++i)
    {
        const float other = guide.m_value - candidates[i];
        if (std::fabs(other) < std::fabs(d))
            d = other;
    }
    return isVertical(guide.m_kind) ? Weft::Vector2f(d, 0.0f) : Weft::Vector2f(0.0f, d);
}
} // namespace

// Collects the guides of the floor and of each unselected piece, then lets at most one guide per
// axis catch the dragged box. The catch is added to current in place, so the caller's drag
// position is what snaps.
void InteractionModeEdit::applySnapGuides(const Weft::Vector2f& start, const Weft::Vector2f& previous,
                                          Weft::Vector2f& current)
{
    // Comes before the test of m_isSnapEnabled, so that a guide drawn earlier also vanishes once
    // snapping is off.
    clearCanvas(s_snapGuideCanvas);
    if (!m_isSnapEnabled)
        return;
    World* world = World::getInstance();
    PieceSet* set = pieceSet();
    if (!world || !set)
        return;

    std::vector<SnapGuide> guides[6];
    // The floor is a guide without a piece; drawSnapGuide tells it by the null m_pPiece and spans
    // the ground instead.
    SnapGuide floor;
    floor.m_kind = 1;
    floor.m_value = world->getGroundY();
    floor.m_direction = Weft::Vector2f(0.0f, -1.0f);
    guides[1].push_back(floor);
    for (const Piece::Ptr& piece : set->m_pieces)
    {
        // Selected pieces travel with the drag, so the box would catch on itself.
        if (isSelected(piece.get()))
            continue;
        const Weft::Rectanglef b = boundsInParent(piece.get());
        // Indexed by kind. A piece from x 100 to 140 and y 200 to 300 gives 98 and 142 for its
        // sides, 200.3 and 299.7 for top and bottom, and 120 and 250 for its centre lines.
        const float values[6] = {b.minX - s_sideBySideGap, b.minY + s_stackedOverlap, b.maxX + s_sideBySideGap,
                                 b.maxY - s_stackedOverlap, (b.minX + b.maxX) / 2.0f, (b.minY + b.maxY) / 2.0f};
        for (int kind = 0; kind < 6; ++kind)
        {
            SnapGuide guide;
            guide.m_kind = kind;
            guide.m_pPiece = piece.get();
            guide.m_value = values[kind];
            guide.m_direction = guideDirection(kind);
            guides[kind].push_back(guide);
        }
    }

    // The offset runs from the start of the drag, so m_selectionBounds must still describe the
    // selection as it stood at that point.
    const Weft::Vector2f moved = current - start;
    const Weft::Rectanglef box(m_selectionBounds.minX + moved.x, m_selectionBounds.minY + moved.y,
                               m_selectionBounds.maxX + moved.x, m_selectionBounds.maxY + moved.y);
    // An empty selection has infinite bounds and ends here, as does a position that is not finite.
    if (!std::isfinite(box.minX) || !std::isfinite(box.minY) || !std::isfinite(box.maxX) ||
        !std::isfinite(box.maxY))
        return;
    const Weft::Vector2f movement = current - previous;

    // The axes are settled one after the other on the same box. A catch in x does not alter the
    // distances in y, so both may apply and a corner can snap.
    for (const int* kinds : {s_xKinds, s_yKinds})
    {
        const SnapGuide* best = nullptr;
        Weft::Vector2f bestDistance;
        for (int k = 0; k < 3; ++k)
            for (const SnapGuide& guide : guides[kinds[k]])
            {
                // Caught only along or across the movement, never back against it.
                const Weft::Vector2f d = guideDistance(box, guide);
                const float size = length(d);
                // The strict comparison keeps the first guide on ties, so the order in s_xKinds
                // and s_yKinds decides: sides before centre lines. A distance of (5, 0) with
                // movement (-3, 1) gives -15 and is refused; with movement (0, 4) it gives 0 and
                // is allowed.
                if (size <= s_snapCatchDistance && dot(d, movement) >= 0.0f &&
                    (!best || size < length(bestDistance)))
                {
                    best = &guide;
                    bestDistance = d;
                }
            }
        if (best)
        {
            drawSnapGuide(box, *best);
            current += bestDistance;
        }
    }
}

void InteractionModeEdit::drawSnapGuide(const Weft::Rectanglef& box, const SnapGuide& guide) const
{
    Weft::Graphics* graphics = canvasGraphics(s_snapGuideCanvas);
    if (!graphics)
        return;
    // The line covers both the dragged box and what it snapped to, so that the eye can connect the
    // two.
    Weft::Rectanglef span = box;
    if (guide.m_pPiece)
    {
        span = unite(span, boundsInParent(guide.m_pPiece));
    }
    else if (const World* world = World::getInstance())
    {
        span = unite(span, world->getGroundRect());
    }
    graphics->lineStyle(s_snapGuideColor);
    // A direction along y belongs to a horizontal line, whose value is a y coordinate.
    if (guide.m_direction.y != 0.0f)
    {
        graphics->moveTo(span.minX - s_snapGuideOverhang, guide.m_value);
        graphics->lineTo(span.maxX + s_snapGuideOverhang, guide.m_value);
    }
    else
    {
        graphics->moveTo(guide.m_value, span.minY - s_snapGuideOverhang);
        graphics->lineTo(guide.m_value, span.maxY + s_snapGuideOverhang);
    }
}

// Holds the drag to one axis once the finger has chosen it. A zero m_axisLock means that no axis
// is chosen yet, and current then stays untouched. The lock keeps the sign of the first movement,
// not just the axis.
void InteractionModeEdit::applyAxisLock(const Weft::Vector2f& start, const Weft::Vector2f&, Weft::Vector2f& current)
{
    if (!m_isAxisLockEnabled)
        return;
    const Weft::Vector2f d = current - start;
    if (std::fabs(m_axisLock.x) <= s_epsilon && std::fabs(m_axisLock.y) <= s_epsilon)
    {
        // The larger component picks the axis, and a tie goes to y. With d (9, 1) the lock becomes
        // (1, 0) and current ends at start + (9, 0); with (7, 1) nothing is chosen yet.
        if (std::fabs(d.x) > std::fabs(d.y))
        {
            if (std::fabs(d.x) <= s_axisLockDistance)
                return;
            m_axisLock = Weft::Vector2f(d.x > 0.0f ? 1.0f : -1.0f, 0.0f);
        }
        else
        {
            if (std::fabs(d.y) <= s_axisLockDistance)
                return;
            m_axisLock = Weft::Vector2f(0.0f, d.y > 0.0f ? 1.0f : -1.0f);
        }
    }
    const float size = length(d);
    // Avoids dividing by zero when the finger is back at the start. The zero direction gives a
    // cosine of 0, which releases the lock below.
    const Weft::Vector2f direction = size <= s_epsilon ? Weft::Vector2f(0.0f, 0.0f) : d * (1.0f / size);
    // A cosine of 0.98 is about 11.5 degrees. Locked to (1, 0), a d of (50, 10) gives 0.981 and
    // stays locked, while (40, 10) gives 0.970 and lets go.
    if (dot(direction, m_axisLock) < s_axisLockRelease)
    {
        // Swung clearly off the axis, or back past the start: free for the rest of the drag.
        m_isAxisLockEnabled = false;
        return;
    }
    // Projects the offset onto the axis, which drops the sideways part.
    current = start + m_axisLock * dot(d, m_axisLock);
}

void InteractionModeEdit::onSnapDown(Weft::Event&)
{
    if (m_selection.empty())
        return;
    // findFreeDistance places the pieces relative to m_editStartPosition and puts them back there,
    // so it has to be set before the search.
    for (const Piece::Ptr& piece : m_selection)
        piece->m_editStartPosition = piece->m_position;
    // y grows downwards, so the negative step searches upwards. Only if that yields no shift does
    // the second search go down.
    float d = findFreeDistance(s_snapDownTolerance, -s_snapDownStep, true);
    if (d == 0.0f)
        d = findFreeDistance(s_snapDownTolerance, s_snapDownStep, false);
    if (std::fabs(d) > s_epsilon)
        moveSelectionBy(Weft::Vector2f(0.0f, d));
}

// Shifts the whole selection by one distance, so its pieces keep their arrangement. With the
// ground at 500 and lower edges at 420 and 460, both pieces move down by 40. A selection reaching
// below the ground gets a negative distance and moves up.
void InteractionModeEdit::onSnapToFloor(Weft::Event&)
{
    const World* world = World::getInstance();
    if (!world || m_selection.empty())
        return;
    float bottom = -s_inf;
    for (const Piece::Ptr& piece : m_selection)
        bottom = std::max(bottom, boundsInParent(piece.get()).maxY);
    const float d = world->getGroundY() - bottom;
    if (std::fabs(d) > s_epsilon)
        moveSelectionBy(Weft::Vector2f(0.0f, d));
}

// Tries the selection at vertical offsets from m_editStartPosition, which the caller must have
// set. The pieces really move during the search and are put back before the result is returned, so
// making the move is left to the caller.
float InteractionModeEdit::findFreeDistance(float tolerance, float step, bool stopIfFree)
{
    if (m_selection.empty())
        return 0.0f;
    // The selected bodies move together, so they must not count as obstacles to one another.
    std::vector<cpBody*> ignore;
    for (const Piece::Ptr& piece : m_selection)
        ignore.push_back(piece->getBody());
    const float dir = step < 0.0f ? -1.0f : 1.0f;
    const std::list<Piece::Ptr> selection = m_selection;
    // The search passes a distance without a sign; dir turns it into up or down.
    const float result = findFreeDistance(tolerance, step, stopIfFree, [&](float c) {
        // Trial places only: nothing is recorded.
        for (const Piece::Ptr& piece : selection)
            piece->setPosition(piece->m_editStartPosition + Weft::Vector2f(0.0f, dir * c));
        return isSelectionBlocked(ignore);
    });
    for (const Piece::Ptr& piece : selection)
        piece->setPosition(piece->m_editStartPosition);
    return result;
}

// Searches with the size of the step and gives the result the step's sign. Zero stands both for a
// failed search and for no shift at all, so callers cannot tell the two apart.
float InteractionModeEdit::findFreeDistance(float tolerance, float step, bool stopIfFree, const BlockedAt& blocked)
{
    const FreeSearchRule rule{std::fabs(step), tolerance, kMaxFreeDistanceTests, stopIfFree,
                              FreeSearchRule::Gap};
    float distance = 0.0f;
    if (!findFreeValue(rule, blocked, distance) || distance == 0.0f)
        return 0.0f;
    return step < 0.0f ? -distance : distance;
}

// Tells whether a selected piece, where it stands now, lies below the ground or touches a body
// that is not in ignore. Without a world nothing blocks.
bool InteractionModeEdit::isSelectionBlocked(const std::vector<cpBody*>& ignore) const
{
    const World* world = World::getInstance();
    if (!world)
        return false;
    cpSpace* space = world->getSpace();
    std::vector<cpShape*> found;
    for (const Piece::Ptr& piece : m_selection)
    {
        cpBody* body = piece->getBody();
        cpShape* shape = piece->getShape();
        if (!body || !shape)
            continue;
        // Compares the body's position, not its lower edge, and needs no shape query.
        if (Physics::getPosition(body).y > world->getGroundY())
            return true;
        const Weft::Rectanglef bounds = Physics::getBounds(shape);
        Physics::queryBoxAllShapes(space, bounds, found);
        for (cpShape* other : found)
        {
            cpBody* otherBody = Physics::getBody(other);
            if (!otherBody || otherBody == body ||
                std::find(ignore.begin(), ignore.end(), otherBody) != ignore.end())
                continue;
            const int tag = Physics::getTag(otherBody);
            // Bodies with other tags do not hold a piece up.
            if (tag != BODY_PIECE && tag != BODY_CHARACTER && tag != BODY_GROUND)
                continue;
            // A deleted piece waits in the space for the next frame; it is no obstacle.
            if (const SpriteRigidBody* owner = Physics::getOwner(otherBody))
                if (owner->isMarkedForDeletion())
                    continue;
            // The cheap rectangle test comes first, so the exact shape test runs only for pairs
            // whose bounds meet.
            if (meets(Physics::getBounds(other), bounds) && Physics::shapesTouch(shape, other))
                return true;
        }
    }
    return false;
}

// Records one move per selected piece in a single group, so one undo takes the whole selection
// back. If a group is already open, the moves join it.
void InteractionModeEdit::moveSelectionBy(const Weft::Vector2f& delta)
{
    PieceSet* set = pieceSet();
    if (!set || m_selection.empty())
        return;
    bool owned = beginOwnGroup();
    forEachSelectedPiece([this, &delta](Piece& piece, int index) {
        UndoRedoMethodParameters target = placeOf(&piece, index);
        target.m_position = piece.m_position + delta;
        // The second placeOf is evaluated before recordChange runs, so it still captures the old
        // place for the undo.
        m_history.recordChange(&InteractionModeEdit::applyMove, target, placeOf(&piece, index), false);
    });
    endOwnGroup(owned);
    // applyMove moves the gizmo but leaves the bounds alone, so they are brought up to date here.
    m_selectionBounds = computeSelectionBounds();
    updateUndoRedoButtons();
}

} // namespace Gravelkeep
