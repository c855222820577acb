/*
 * Wraps the Chipmunk library in functions that take floats and Weft vectors and turn many bad
 * calls away before the library's assertions or arithmetic meet them. A body carries a BodyRecord
 * in its user data, made and deleted with it, which links it to its owner. Objects are created,
 * added to a space, removed and then freed, and adding or removing is refused while the space is
 * locked, as it is during a step or a query. Queries therefore gather shapes in a vector for use
 * afterwards, and contacts are read from a copied list.
 */
#include "game/world/Physics.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>

namespace Gravelkeep
{
namespace Physics
{

namespace
{

// These two counts rise in the body and shape makers and fall in freeBody and freeShape, so a
// count that stays up after a teardown shows a leak. The probe of the circle query bypasses both.
size_t s_liveBodies = 0;
size_t s_liveShapes = 0;

cpVect toCp(const Weft::Vector2f& v)
{
    return cpv(v.x, v.y);
}

Weft::Vector2f fromCp(cpVect v)
{
    return Weft::Vector2f(static_cast<float>(v.x), static_cast<float>(v.y));
}

// Returns void so that a void function can report and leave in one statement, as setGravity does.
void refuse(const char* what)
{
    std::cerr << "ERROR: Physics: " << what << ". Ignoring." << std::endl;
}

bool isPositiveFinite(float value)
{
    return isFinite(value) && value > 0.0f;
}

} // namespace

bool isFinite(float value)
{
    return std::isfinite(value);
}

// Spaces ------------------------------------------------------------------------------------

cpSpace* newSpace()
{
    return cpSpaceNew();
}

// Chipmunk frees the space alone: bodies, shapes and joints still in it stay allocated and remain
// their holders' to free.
void freeSpace(cpSpace* space)
{
    if (space)
        cpSpaceFree(space);
}

// More solver passes make stacks stiffer at a higher cost per step; zero or less keeps the present
// setting.
void setIterations(cpSpace* space, int iterations)
{
    if (iterations > 0)
        cpSpaceSetIterations(space, iterations);
}

int getIterations(cpSpace* space)
{
    return space ? cpSpaceGetIterations(space) : 0;
}

float getDamping(cpSpace* space)
{
    return space ? static_cast<float>(cpSpaceGetDamping(space)) : 0.0f;
}

// Damping is the share of velocity kept per second: 0.9 loses a tenth in a second, 1 loses none.
void setDamping(cpSpace* space, float damping)
{
    if (isFinite(damping) && damping >= 0.0f)
        cpSpaceSetDamping(space, damping);
}

void setGravity(cpSpace* space, const Weft::Vector2f& gravity)
{
    if (!isFinite(gravity))
        return refuse("non-finite gravity");
    cpSpaceSetGravity(space, toCp(gravity));
}

// The space must not be null here; there is no fallback value.
Weft::Vector2f getGravity(cpSpace* space)
{
    return fromCp(cpSpaceGetGravity(space));
}

// Replaces the library's default tree of bounding boxes with a hashed grid; arguments that are not
// positive keep the present index.
void useSpatialHash(cpSpace* space, float cellSize, int cellCount)
{
    if (isPositiveFinite(cellSize) && cellCount > 0)
        cpSpaceUseSpatialHash(space, cellSize, cellCount);
}

// A step asked for from inside a step or query callback is dropped instead of nested.
void step(cpSpace* space, float seconds)
{
    if (space && !cpSpaceIsLocked(space))
        cpSpaceStep(space, seconds);
}

bool isLocked(cpSpace* space)
{
    return space && cpSpaceIsLocked(space);
}

// Bodies ------------------------------------------------------------------------------------

size_t getLiveBodyCount()
{
    return s_liveBodies;
}

size_t getLiveShapeCount()
{
    return s_liveShapes;
}

// Mass and moment are checked because the solver works with their inverses. The caller owns the
// result and must release it with freeBody, which also deletes the record.
cpBody* newBody(float mass, float moment)
{
    if (!isPositiveFinite(mass))
    {
        refuse("a body needs a finite, positive mass");
        return nullptr;
    }
    if (!isPositiveFinite(moment))
    {
        refuse("a body needs a finite, positive moment");
        return nullptr;
    }
    cpBody* body = cpBodyNew(mass, moment);
    cpBodySetUserData(body, new BodyRecord());
    ++s_liveBodies;
    return body;
}

// Needs no mass or moment, since the library treats both as infinite. addBody turns such a body
// down, so its shapes are added to the space without it.
cpBody* newStaticBody()
{
    cpBody* body = cpBodyNewStatic();
    cpBodySetUserData(body, new BodyRecord());
    ++s_liveBodies;
    return body;
}

// The body must already be out of its space, and its shapes and joints removed: the library
// releases the memory without unlinking anything.
void freeBody(cpBody* body)
{
    if (!body)
        return;
    // The record goes first, while the body can still lead to it.
    delete getRecord(body);
    cpBodySetUserData(body, nullptr);
    cpBodyFree(body);
    --s_liveBodies;
}

bool addBody(cpSpace* space, cpBody* body)
{
    // A body that is already in a space, this one or another, is refused because the library
    // asserts on a second add.
    if (!space || !body || cpBodyGetSpace(body) || cpSpaceIsLocked(space))
        return false;
    // Static bodies stay outside the space: their shapes are indexed as static shapes anyway.
    if (cpBodyGetType(body) == CP_BODY_TYPE_STATIC)
        return false;
    cpSpaceAddBody(space, body);
    return true;
}

bool removeBody(cpSpace* space, cpBody* body)
{
    // Membership is tested against this very space, as removing a body from the wrong one would
    // trip an assertion.
    if (!space || !body || !cpSpaceContainsBody(space, body) || cpSpaceIsLocked(space))
        return false;
    cpSpaceRemoveBody(space, body);
    return true;
}

bool containsBody(cpSpace* space, cpBody* body)
{
    return space && body && cpSpaceContainsBody(space, body);
}

bool isStatic(cpBody* body)
{
    return body && cpBodyGetType(body) == CP_BODY_TYPE_STATIC;
}

// The cast holds because newBody and newStaticBody store a BodyRecord; user data of another type
// must not be put in a body.
BodyRecord* getRecord(cpBody* body)
{
    return body ? static_cast<BodyRecord*>(cpBodyGetUserData(body)) : nullptr;
}

SpriteRigidBody* getOwner(cpBody* body)
{
    BodyRecord* record = getRecord(body);
    return record ? record->m_pOwner : nullptr;
}

void setOwner(cpBody* body, SpriteRigidBody* owner)
{
    if (BodyRecord* record = getRecord(body))
        record->m_pOwner = owner;
}

int getTag(cpBody* body)
{
    BodyRecord* record = getRecord(body);
    return record ? record->m_tag : 0;
}

void setTag(cpBody* body, int tag)
{
    if (BodyRecord* record = getRecord(body))
        record->m_tag = tag;
}

Weft::Vector2f getPosition(cpBody* body)
{
    return body ? fromCp(cpBodyGetPosition(body)) : Weft::Vector2f();
}

// Moves the body alone. The bounds cached in its shapes stay behind until updateBounds or, for a
// moving body, the next step refreshes them.
bool setPosition(cpBody* body, const Weft::Vector2f& position)
{
    if (!body)
        return false;
    if (!isFinite(position))
    {
        refuse("non-finite body position");
        return false;
    }
    cpBodySetPosition(body, toCp(position));
    return true;
}

float getAngle(cpBody* body)
{
    return body ? static_cast<float>(cpBodyGetAngle(body)) : 0.0f;
}

// As with setPosition, the cached shape bounds lag behind the new angle.
bool setAngle(cpBody* body, float radians)
{
    if (!body)
        return false;
    if (!isFinite(radians))
    {
        refuse("non-finite body angle");
        return false;
    }
    cpBodySetAngle(body, radians);
    return true;
}

Weft::Vector2f getVelocity(cpBody* body)
{
    return body ? fromCp(cpBodyGetVelocity(body)) : Weft::Vector2f();
}

// A static body is turned down without a message. A non-finite value is reported, as it would
// spread through the solver to the bodies this one touches.
bool setVelocity(cpBody* body, const Weft::Vector2f& velocity)
{
    if (!body || isStatic(body))
        return false;
    if (!isFinite(velocity))
    {
        refuse("non-finite body velocity");
        return false;
    }
    cpBodySetVelocity(body, toCp(velocity));
    return true;
}

float getAngularVelocity(cpBody* body)
{
    return body ? static_cast<float>(cpBodyGetAngularVelocity(body)) : 0.0f;
}

bool setAngularVelocity(cpBody* body, float radiansPerSecond)
{
    if (!body || isStatic(body))
        return false;
    if (!isFinite(radiansPerSecond))
    {
        refuse("non-finite angular velocity");
        return false;
    }
    cpBodySetAngularVelocity(body, radiansPerSecond);
    return true;
}

float getMass(cpBody* body)
{
    return body ? static_cast<float>(cpBodyGetMass(body)) : 0.0f;
}

// The moment is not rescaled with the mass; a caller that wants both changed must also call
// setMoment.
bool setMass(cpBody* body, float mass)
{
    if (!body || isStatic(body))
        return false;
    if (!isPositiveFinite(mass))
    {
        refuse("a body needs a finite, positive mass");
        return false;
    }
    cpBodySetMass(body, mass);
    return true;
}

float getMoment(cpBody* body)
{
    return body ? static_cast<float>(cpBodyGetMoment(body)) : 0.0f;
}

bool setMoment(cpBody* body, float moment)
{
    if (!body || isStatic(body))
        return false;
    // Infinity must pass here, unlike in newBody, because setRotationLocked sets it.
    if (std::isnan(moment) || moment <= 0.0f)
    {
        refuse("a body needs a positive moment");
        return false;
    }
    cpBodySetMoment(body, moment);
    return true;
}

// Changes the velocity at once by impulse over mass, so 10 on a mass of 2 adds 5, and adds spin
// when the line of the impulse misses the centre of mass.
bool applyImpulseAtWorldPoint(cpBody* body, const Weft::Vector2f& impulse, const Weft::Vector2f& point)
{
    if (!body || isStatic(body))
        return false;
    if (!isFinite(impulse) || !isFinite(point))
    {
        refuse("non-finite impulse");
        return false;
    }
    cpBodyApplyImpulseAtWorldPoint(body, toCp(impulse), toCp(point));
    return true;
}

// An infinite moment has an inverse of 0, so no torque can change the body's spin; a spin it
// already has is not cleared.
void setRotationLocked(cpBody* body, bool lock)
{
    BodyRecord* record = getRecord(body);
    if (!record || isStatic(body))
        return;
    if (lock)
    {
        // Locks must be paired with unlocks: a second lock in a row would save infinity and lose
        // the real moment.
        record->m_savedMoment = getMoment(body);
        setMoment(body, std::numeric_limits<float>::infinity());
    }
    else
    {
        setMoment(body, record->m_savedMoment);
    }
}

// Shapes ------------------------------------------------------------------------------------

cpShape* newPolyShape(cpBody* body, const Weft::Vector2f* vertices, int count, const Weft::Vector2f& offset)
{
    if (!body || !vertices || count < 3)
    {
        refuse("a polygon needs a body and at least three vertices");
        return nullptr;
    }
    if (!isFinite(offset))
    {
        refuse("non-finite polygon offset");
        return nullptr;
    }
    std::vector<cpVect> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        if (!isFinite(vertices[i]))
        {
            refuse("non-finite polygon vertex");
            return nullptr;
        }
        points[static_cast<size_t>(i)] = toCp(vertices[i]);
    }
    // Counted after the last check, so a refused polygon leaves the count alone.
    ++s_liveShapes;
    // The library moves the points by offset, builds their convex hull and keeps its own copy, so
    // their order does not matter and the vector may go out of scope.
    return cpPolyShapeNew(body, count, points.data(), cpTransformTranslate(toCp(offset)), 0.0);
}

cpShape* newCircleShape(cpBody* body, float radius, const Weft::Vector2f& offset)
{
    if (!body || !isPositiveFinite(radius) || !isFinite(offset))
    {
        refuse("a circle needs a body and a finite, positive radius");
        return nullptr;
    }
    ++s_liveShapes;
    return cpCircleShapeNew(body, radius, toCp(offset));
}

// removeShape must come first, or the space would keep a pointer to freed memory.
void freeShape(cpShape* shape)
{
    if (!shape)
        return;
    cpShapeFree(shape);
    --s_liveShapes;
}

// Adding also brings the shape's cached bounds up to date with its body. The body itself need not
// be in the space, which is how static shapes get in.
bool addShape(cpSpace* space, cpShape* shape)
{
    if (!space || !shape || cpShapeGetSpace(shape) || cpSpaceIsLocked(space))
        return false;
    cpSpaceAddShape(space, shape);
    return true;
}

bool removeShape(cpSpace* space, cpShape* shape)
{
    if (!space || !shape || !cpSpaceContainsShape(space, shape) || cpSpaceIsLocked(space))
        return false;
    // The library drops the shape's pairs from the space's list at once and marks them invalid,
    // which is what a contact walk over a snapshot checks.
    cpSpaceRemoveShape(space, shape);
    return true;
}

bool containsShape(cpSpace* space, cpShape* shape)
{
    return space && shape && cpSpaceContainsShape(space, shape);
}

cpBody* getBody(cpShape* shape)
{
    return shape ? cpShapeGetBody(shape) : nullptr;
}

// The library multiplies the two frictions of a touching pair: 0.5 on 0.8 gives 0.4, and a shape
// at 0 slides on everything.
void setFriction(cpShape* shape, float friction)
{
    if (shape && isFinite(friction) && friction >= 0.0f)
        cpShapeSetFriction(shape, friction);
}

float getFriction(cpShape* shape)
{
    return shape ? static_cast<float>(cpShapeGetFriction(shape)) : 0.0f;
}

float getElasticity(cpShape* shape)
{
    return shape ? static_cast<float>(cpShapeGetElasticity(shape)) : 0.0f;
}

// Elasticities are multiplied like frictions, so both shapes need a value above 0 for a bounce.
void setElasticity(cpShape* shape, float elasticity)
{
    if (shape && isFinite(elasticity) && elasticity >= 0.0f)
        cpShapeSetElasticity(shape, elasticity);
}

// Shapes that share a group other than 0 do not collide with each other. The whole filter is
// replaced, with all categories open.
void setGroup(cpShape* shape, uintptr_t group)
{
    if (shape)
        cpShapeSetFilter(shape, cpShapeFilterNew(group, CP_ALL_CATEGORIES, CP_ALL_CATEGORIES));
}

uintptr_t getGroup(cpShape* shape)
{
    return shape ? cpShapeGetFilter(shape).group : 0;
}

// Needed after setPosition or setAngle. In an unlocked space the shape is also reindexed, so
// queries find it at its new place; otherwise just its own cached box and outline are recomputed.
void updateBounds(cpSpace* space, cpShape* shape)
{
    if (!shape)
        return;
    if (space && cpSpaceContainsShape(space, shape) && !cpSpaceIsLocked(space))
        cpSpaceReindexShape(space, shape);
    else
        cpShapeCacheBB(shape);
}

// Reads the cached box without recomputing it. The library's b is the smaller y, so it is minY
// whichever way y runs on screen.
Weft::Rectanglef getBounds(cpShape* shape)
{
    if (!shape)
        return Weft::Rectanglef();
    const cpBB bb = cpShapeGetBB(shape);
    return Weft::Rectanglef(static_cast<float>(bb.l), static_cast<float>(bb.b), static_cast<float>(bb.r),
                            static_cast<float>(bb.t));
}

// The kind is read from the shape's class first because the library's radius getter asserts on
// anything but a circle; a polygon gives 0.
float getCircleRadius(cpShape* shape)
{
    if (!shape || shape->klass->type != CP_CIRCLE_SHAPE)
        return 0.0f;
    return static_cast<float>(cpCircleShapeGetRadius(shape));
}

// Too few vertices give 0, a moment that newBody then refuses.
float momentForPoly(float mass, const Weft::Vector2f* vertices, int count, const Weft::Vector2f& offset)
{
    if (!vertices || count < 3)
        return 0.0f;
    std::vector<cpVect> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        points[static_cast<size_t>(i)] = toCp(vertices[i]);
    return static_cast<float>(cpMomentForPoly(mass, count, points.data(), toCp(offset), 0.0));
}

// A solid disc has innerRadius 0: mass 2 and outerRadius 10 give 2 * (0 + 100) / 2 = 100. An
// offset adds mass times its squared length.
float momentForCircle(float mass, float innerRadius, float outerRadius, const Weft::Vector2f& offset)
{
    return static_cast<float>(cpMomentForCircle(mass, innerRadius, outerRadius, toCp(offset)));
}

// Joints ------------------------------------------------------------------------------------

cpConstraint* newPinJoint(cpBody* a, cpBody* b, const Weft::Vector2f& anchorA, const Weft::Vector2f& anchorB)
{
    if (!a || !b || !isFinite(anchorA) || !isFinite(anchorB))
    {
        refuse("a pin joint needs two bodies and finite anchors");
        return nullptr;
    }
    // The joint holds the anchor distance measured now, so both bodies must be in place before it
    // is made. The anchors are in body coordinates.
    return cpPinJointNew(a, b, toCp(anchorA), toCp(anchorB));
}

cpConstraint* newPivotJoint(cpBody* a, cpBody* b, const Weft::Vector2f& anchorA,
                            const Weft::Vector2f& anchorB)
{
    if (!a || !b || !isFinite(anchorA) || !isFinite(anchorB))
    {
        refuse("a pivot joint needs two bodies and finite anchors");
        return nullptr;
    }
    // This form takes one anchor per body in that body's coordinates, instead of a single world
    // point.
    return cpPivotJointNew2(a, b, toCp(anchorA), toCp(anchorB));
}

// Joints are not counted. One that is still in a space must go through removeConstraint first.
void freeConstraint(cpConstraint* constraint)
{
    if (constraint)
        cpConstraintFree(constraint);
}

bool addConstraint(cpSpace* space, cpConstraint* constraint)
{
    if (!space || !constraint || cpConstraintGetSpace(constraint) || cpSpaceIsLocked(space))
        return false;
    cpSpaceAddConstraint(space, constraint);
    return true;
}

bool removeConstraint(cpSpace* space, cpConstraint* constraint)
{
    if (!space || !constraint || !cpSpaceContainsConstraint(space, constraint) || cpSpaceIsLocked(space))
        return false;
    // The library wakes both joined bodies here, so they must still exist: remove joints before
    // freeing bodies.
    cpSpaceRemoveConstraint(space, constraint);
    return true;
}

bool containsConstraint(cpSpace* space, cpConstraint* constraint)
{
    return space && constraint && cpSpaceContainsConstraint(space, constraint);
}

// Contacts ----------------------------------------------------------------------------------

void snapshotContacts(cpSpace* space, std::vector<cpArbiter*>& out)
{
    out.clear();
    if (!space || !space->arbiters)
        return;
    // Copied because removing a shape edits the space's own array in place, which would upset a
    // walk over it.
    const cpArray* arbiters = space->arbiters;
    out.reserve(static_cast<size_t>(arbiters->num));
    for (int i = 0; i < arbiters->num; ++i)
        out.push_back(static_cast<cpArbiter*>(arbiters->arr[i]));
}

// On false the three outputs are left as they were.
bool readContact(cpArbiter* arbiter, cpBody*& first, cpBody*& second, Weft::Vector2f& impulse)
{
    // A pair whose shape was removed goes back to the space's pool (its memory lives as long as
    // the space) marked invalid; its shape pointers may dangle, so nothing else is read.
    if (!arbiter || arbiter->state == CP_ARBITER_STATE_INVALIDATED)
        return false;
    if (!arbiter->a || !arbiter->b || !arbiter->body_a || !arbiter->body_b)
        return false;
    first = arbiter->body_a;
    second = arbiter->body_b;
    // jnAcc is the normal impulse the solver gathered at one contact in the latest step; friction
    // is left out. Contacts of 3 and 4 with normal (0, 1) give (0, 7), the push on second; first
    // gets the opposite.
    cpFloat sum = 0.0;
    for (int i = 0; i < arbiter->count; ++i)
        sum += arbiter->contacts[i].jnAcc;
    impulse = fromCp(cpvmult(arbiter->n, sum));
    return true;
}

float getLastImpact(cpArbiter* arbiter)
{
    // The float lives in the bits of the pair's user data, which the library clears whenever it
    // (re)creates a pair; a pair that touches again after a separation counts as new.
    if (!arbiter || arbiter->state == CP_ARBITER_STATE_FIRST_COLLISION)
        return 0.0f;
    // Cleared user data is null, whose zero bits read as 0.0f, so a pair with nothing stored gives
    // 0.
    const uintptr_t bits = reinterpret_cast<uintptr_t>(arbiter->data);
    uint32_t narrow = static_cast<uint32_t>(bits);
    float value;
    static_assert(sizeof value == sizeof narrow, "float is 32 bits");
    std::memcpy(&value, &narrow, sizeof value);
    return value;
}

// The pointer serves as a container for bits and is not an address: 1.5 is stored as 0x3FC00000.
// Nothing is allocated, so nothing needs freeing with the pair, but no other code may use this
// field.
void setLastImpact(cpArbiter* arbiter, float impulse)
{
    if (!arbiter)
        return;
    uint32_t narrow;
    std::memcpy(&narrow, &impulse, sizeof narrow);
    arbiter->data = reinterpret_cast<cpDataPointer>(static_cast<uintptr_t>(narrow));
}

// Queries -----------------------------------------------------------------------------------

namespace
{

struct BoxQuery
{
    std::vector<cpShape*>* out;
};

// Tests the body's type, not the index the shape came from, so the shape of a sleeping body is
// still collected. The space is locked during the callback, so it does no more than record.
void collectActiveShape(cpShape* shape, void* data)
{
    cpBody* body = cpShapeGetBody(shape);
    if (body && cpBodyGetType(body) != CP_BODY_TYPE_STATIC)
        static_cast<BoxQuery*>(data)->out->push_back(shape);
}

void collectAnyShape(cpShape* shape, void* data)
{
    static_cast<BoxQuery*>(data)->out->push_back(shape);
}

void collectBody(cpBody* body, void* data)
{
    static_cast<std::vector<cpBody*>*>(data)->push_back(body);
}

} // namespace

// Compares cached bounding boxes, so a shape in out may overlap the box with its bounds while its
// outline misses it.
void queryBoxShapes(cpSpace* space, const Weft::Rectanglef& box, std::vector<cpShape*>& out)
{
    out.clear();
    if (!space || !isFinite(box.minX) || !isFinite(box.minY) || !isFinite(box.maxX) || !isFinite(box.maxY))
        return;
    BoxQuery query{&out};
    cpSpaceBBQuery(space, cpBBNew(box.minX, box.minY, box.maxX, box.maxY), CP_SHAPE_FILTER_ALL,
                   collectActiveShape, &query);
}

void queryBoxAllShapes(cpSpace* space, const Weft::Rectanglef& box, std::vector<cpShape*>& out)
{
    out.clear();
    if (!space || !isFinite(box.minX) || !isFinite(box.minY) || !isFinite(box.maxX) || !isFinite(box.maxY))
        return;
    // The library queries its index of moving shapes before the static one.
    BoxQuery query{&out};
    cpSpaceBBQuery(space, cpBBNew(box.minX, box.minY, box.maxX, box.maxY), CP_SHAPE_FILTER_ALL, collectAnyShape,
                   &query);
}

// Compares the outlines cached by the latest step or updateBounds, so a shape just moved needs
// updateBounds first. Collision groups are not consulted.
bool shapesTouch(cpShape* a, cpShape* b)
{
    return a && b && a != b && cpShapesCollide(a, b).count > 0;
}

namespace
{

// The shapes a circle at center really touches, of the kind the collector keeps.
void queryCircle(cpSpace* space, const Weft::Vector2f& center, float radius, std::vector<cpShape*>& out,
                 cpSpaceBBQueryFunc collect)
{
    out.clear();
    if (!space || !isFinite(center) || !isPositiveFinite(radius))
        return;
    // A probe body outside the space carrying the circle; freed before returning.
    cpBody* probe = cpBodyNewStatic();
    cpBodySetPosition(probe, toCp(center));
    cpShape* circle = cpCircleShapeNew(probe, radius, cpvzero);
    // Caching the box also puts the circle's centre in world coordinates, which cpShapesCollide
    // reads below.
    const cpBB bb = cpShapeCacheBB(circle);

    std::vector<cpShape*> candidates;
    BoxQuery query{&candidates};
    cpSpaceBBQuery(space, bb, CP_SHAPE_FILTER_ALL, collect, &query);
    for (cpShape* shape : candidates)
    {
        if (cpShapeGetBody(shape) == probe)
            continue;
        // The box query is a coarse pass. For radius 10 at the origin, a square from (8, 8) to
        // (12, 12) overlaps the circle's bounds, but its nearest corner is 11.3 away, so it is
        // dropped here.
        if (cpShapesCollide(circle, shape).count > 0)
            out.push_back(shape);
    }
    // The shape goes before the body it points to.
    cpShapeFree(circle);
    cpBodyFree(probe);
}

// Keeps the shapes that collectActiveShape drops, apart from one without a body.
void collectStaticShape(cpShape* shape, void* data)
{
    cpBody* body = cpShapeGetBody(shape);
    if (body && cpBodyGetType(body) == CP_BODY_TYPE_STATIC)
        static_cast<BoxQuery*>(data)->out->push_back(shape);
}

} // namespace

void queryCircleShapes(cpSpace* space, const Weft::Vector2f& center, float radius, std::vector<cpShape*>& out)
{
    queryCircle(space, center, radius, out, collectActiveShape);
}

void queryCircleStaticShapes(cpSpace* space, const Weft::Vector2f& center, float radius,
                             std::vector<cpShape*>& out)
{
    queryCircle(space, center, radius, out, collectStaticShape);
}

// Sleeping bodies are included; static ones are not, since addBody keeps them out of the space.
// The caller may remove bodies while walking the vector, as the space is unlocked again by then.
void collectBodies(cpSpace* space, std::vector<cpBody*>& out)
{
    out.clear();
    if (space)
        cpSpaceEachBody(space, collectBody, &out);
}

} // namespace Physics
} // namespace Gravelkeep
