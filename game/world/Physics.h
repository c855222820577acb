#pragma once
// The one adapter over the Chipmunk physics library: every call into it from the game goes
// through here, so no other file includes its headers. Bodies, shapes and joints are the
// library's own objects, known elsewhere only by these opaque types.
//
// Whatever reaches the library is checked first: the library aborts on non-finite positions or
// velocities, on non-positive mass or moment, on adding what is already in the space and on
// removing what is not in it. A refused value leaves the object as it was and writes one
// "ERROR: " line; a refused creation returns null.
//
// Units: stage units with y pointing down, radians, seconds. The library computes in double
// precision; the game reads and writes single-precision floats.
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <vector>

struct cpSpace;
struct cpBody;
struct cpShape;
struct cpConstraint;
struct cpArbiter;

namespace Gravelkeep
{

class SpriteRigidBody;

namespace Physics
{

bool isFinite(float value);
using Weft::isFinite; // the vector check, beside the float one

// Spaces ------------------------------------------------------------------------------------
cpSpace* newSpace();
// Frees the space only; its bodies, shapes and joints stay for their owners to free.
void freeSpace(cpSpace* space);
void setIterations(cpSpace* space, int iterations);
int getIterations(cpSpace* space);
// Fraction of velocity a body keeps per second.
void setDamping(cpSpace* space, float damping);
float getDamping(cpSpace* space);
void setGravity(cpSpace* space, const Weft::Vector2f& gravity);
Weft::Vector2f getGravity(cpSpace* space);
// The spatial hash of the active (non-static) shapes; static shapes keep the library's tree.
void useSpatialHash(cpSpace* space, float cellSize, int cellCount);
void step(cpSpace* space, float seconds);
// Inside a step, a query or an iteration: nothing may be added or removed then.
bool isLocked(cpSpace* space);

// Bodies and shapes made here and not yet freed.
size_t getLiveBodyCount();
size_t getLiveShapeCount();

// Bodies ------------------------------------------------------------------------------------
// What the game keeps with every body it creates (in the body's user data).
struct BodyRecord
{
    SpriteRigidBody* m_pOwner = nullptr; // the sprite bound to the body, or none
    int m_tag = 0;                       // BodyTag; 0 when never set
    float m_savedMoment = 0.0f;          // the moment put aside while rotation is locked
};

// A body of finite mass and moment; null (and a message) unless both are finite and positive.
cpBody* newBody(float mass, float moment);
// A body of infinite mass and moment that never moves: ground, anchors, query probes.
cpBody* newStaticBody();
// Take it out of its space first: the space may already be gone, so it is not looked at. Null is
// ignored.
void freeBody(cpBody* body);
bool addBody(cpSpace* space, cpBody* body);
bool removeBody(cpSpace* space, cpBody* body);
bool containsBody(cpSpace* space, cpBody* body);
bool isStatic(cpBody* body);

BodyRecord* getRecord(cpBody* body); // null for null
SpriteRigidBody* getOwner(cpBody* body);
void setOwner(cpBody* body, SpriteRigidBody* owner);
int getTag(cpBody* body);
void setTag(cpBody* body, int tag);

Weft::Vector2f getPosition(cpBody* body);
bool setPosition(cpBody* body, const Weft::Vector2f& position);
float getAngle(cpBody* body);
bool setAngle(cpBody* body, float radians);
Weft::Vector2f getVelocity(cpBody* body);
bool setVelocity(cpBody* body, const Weft::Vector2f& velocity);
float getAngularVelocity(cpBody* body);
bool setAngularVelocity(cpBody* body, float radiansPerSecond);
// Infinite for static bodies.
float getMass(cpBody* body);
bool setMass(cpBody* body, float mass);
float getMoment(cpBody* body);
// Positive; infinity is allowed (the body then cannot turn).
bool setMoment(cpBody* body, float moment);
bool applyImpulseAtWorldPoint(cpBody* body, const Weft::Vector2f& impulse, const Weft::Vector2f& point);
// Locking puts the moment aside in the body's record and makes it infinite; unlocking gives it
// back. Calls must alternate: locking twice would put infinity aside.
void setRotationLocked(cpBody* body, bool lock);

// Shapes ------------------------------------------------------------------------------------
// A convex polygon around the vertices moved by offset; null (and a message) for fewer than three
// vertices or a non-finite one.
cpShape* newPolyShape(cpBody* body, const Weft::Vector2f* vertices, int count, const Weft::Vector2f& offset);
// Null (and a message) unless the radius is finite and positive.
cpShape* newCircleShape(cpBody* body, float radius, const Weft::Vector2f& offset);
// As for bodies: remove it from its space first. Null is ignored.
void freeShape(cpShape* shape);
// Removing also drops at once every contact pair of the shape.
bool addShape(cpSpace* space, cpShape* shape);
bool removeShape(cpSpace* space, cpShape* shape);
bool containsShape(cpSpace* space, cpShape* shape);
cpBody* getBody(cpShape* shape);
void setFriction(cpShape* shape, float friction);
float getFriction(cpShape* shape);
void setElasticity(cpShape* shape, float elasticity);
float getElasticity(cpShape* shape);
// Shapes of one non-zero group never collide with each other.
void setGroup(cpShape* shape, uintptr_t group);
uintptr_t getGroup(cpShape* shape);
// Recomputes the shape's bounding box from its body, and its place in the space's index.
void updateBounds(cpSpace* space, cpShape* shape);
Weft::Rectanglef getBounds(cpShape* shape);
// The radius of a circle shape; 0 for any other shape.
float getCircleRadius(cpShape* shape);

float momentForPoly(float mass, const Weft::Vector2f* vertices, int count, const Weft::Vector2f& offset);
float momentForCircle(float mass, float innerRadius, float outerRadius, const Weft::Vector2f& offset);

// Joints ------------------------------------------------------------------------------------
// A pin joint keeping the anchors (each in its body's space) at their present distance.
cpConstraint* newPinJoint(cpBody* a, cpBody* b, const Weft::Vector2f& anchorA, const Weft::Vector2f& anchorB);
// As for bodies: remove it from its space first. Null is ignored.
// A pivot joint holding the anchors (each in its body's space) on one point: the stable form of a
// pin joint of length 0.
cpConstraint* newPivotJoint(cpBody* a, cpBody* b, const Weft::Vector2f& anchorA,
                            const Weft::Vector2f& anchorB);
void freeConstraint(cpConstraint* constraint);
bool addConstraint(cpSpace* space, cpConstraint* constraint);
bool removeConstraint(cpSpace* space, cpConstraint* constraint);
bool containsConstraint(cpSpace* space, cpConstraint* constraint);

// Contacts ----------------------------------------------------------------------------------
// The pairs touching after the last step, in the space's order.
void snapshotContacts(cpSpace* space, std::vector<cpArbiter*>& out);
// What one pair of a snapshot gives: false when one of its shapes has left the space since the
// snapshot was taken, or a shape or a body is missing. impulse is the normal impulse the pair
// applied to its second body in the last step (friction excluded).
bool readContact(cpArbiter* arbiter, cpBody*& first, cpBody*& second, Weft::Vector2f& impulse);
// The impulse of the pair's last impact: 0 for a pair that started touching in the last step.
float getLastImpact(cpArbiter* arbiter);
void setLastImpact(cpArbiter* arbiter, float impulse);

// Queries -----------------------------------------------------------------------------------
// Active shapes (those of non-static bodies) whose bounding box overlaps box, in index order.
void queryBoxShapes(cpSpace* space, const Weft::Rectanglef& box, std::vector<cpShape*>& out);
// Active shapes that a circle of the radius at center really touches, each once.
void queryCircleShapes(cpSpace* space, const Weft::Vector2f& center, float radius,
                       std::vector<cpShape*>& out);
// Every shape whose bounding box overlaps box (edges touching count): those of moving bodies
// first, then the static ones.
void queryBoxAllShapes(cpSpace* space, const Weft::Rectanglef& box, std::vector<cpShape*>& out);
// The library's narrow phase finds at least one contact between the two shapes.
bool shapesTouch(cpShape* a, cpShape* b);
// Static shapes (the ground) that a circle of the radius at center really touches.
void queryCircleStaticShapes(cpSpace* space, const Weft::Vector2f& center, float radius,
                             std::vector<cpShape*>& out);
// Every body of the space (static ones excluded), in the space's order.
void collectBodies(cpSpace* space, std::vector<cpBody*>& out);

} // namespace Physics
} // namespace Gravelkeep
