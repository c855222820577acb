/*
 * Checks the tie between a sprite and its physics body: which one follows the other, when both
 * leave the world, and who frees the body and shape. The sprite's setters push a placement into
 * the body, while a frame or syncFromBody() copies the body's placement back. The flags for body
 * and shape in the space have to match reality, because drags and destruction rely on them. Many
 * tests hold the sprite in a smart pointer, since its layer drops it once it is marked.
 */
#include "game/world/SpriteRigidBody.h"
#include "game/world/BodyTag.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

class SpriteRigidBodyTest : public HeadlessWorldTest
{
protected:
    // A square of 20 centred on the position, so its bounds lie 10 to each side.
    SpriteRigidBody* box(const Weft::Vector2f& position)
    {
        return addBox(position, Weft::Vector2f(20.0f, 20.0f), 10.0f, MATERIAL_WOOD, BODY_PIECE);
    }
    // The world has bodies of its own, so tests compare this count with an earlier one.
    size_t bodiesInSpace()
    {
        std::vector<cpBody*> bodies;
        Physics::collectBodies(world().getSpace(), bodies);
        return bodies.size();
    }
};

TEST_F(SpriteRigidBodyTest, StartsWhereItsBodyIsWithItsTextureAndOwnerLink)
{
    setTextureSize("box.png", 30, 40);
    SpriteRigidBody* sprite = box(Weft::Vector2f(1000.0f, 100.0f));
    EXPECT_EQ(Weft::Vector2f(1000.0f, 100.0f), sprite->m_position);
    // The link from the body back to its sprite, by which code that has just a body finds the
    // object.
    EXPECT_EQ(sprite, Physics::getOwner(sprite->getBody()));
    ASSERT_NE(nullptr, sprite->getTexture());
    EXPECT_EQ("box.png", sprite->getTexture()->getName());
    EXPECT_EQ(Weft::Vector2f(30.0f, 40.0f), sprite->getTextureWindowSize());
    EXPECT_NE(std::string::npos, renderer().joined().find("loadTexture box.png 0x00000000 true"));
    EXPECT_TRUE(sprite->m_ownsPhysics && sprite->m_isBodyInSpace && sprite->m_isShapeInSpace);
    EXPECT_TRUE(sprite->m_isRotationEnabled);
    // Saved from the start, so that enabling rotation has a proper moment to give back.
    EXPECT_FLOAT_EQ(Physics::getMoment(sprite->getBody()), sprite->m_savedMoment);
}

TEST_F(SpriteRigidBodyTest, FollowsItsBodyInDegreesNotWrapped)
{
    SpriteRigidBody* sprite = box(Weft::Vector2f(1000.0f, 100.0f));
    // Three half turns are 540 degrees. Wrapping would give 180 and lose the full turn.
    Physics::setAngle(sprite->getBody(), 3.0f * static_cast<float>(M_PI));
    Physics::setPosition(sprite->getBody(), Weft::Vector2f(1200.0f, 50.0f));
    // The sprite does not notice changes made to the body until it is synchronised, here or at its
    // update.
    sprite->syncFromBody();
    EXPECT_EQ(Weft::Vector2f(1200.0f, 50.0f), sprite->m_position);
    EXPECT_NEAR(540.0f, sprite->m_rotationDegrees, 1e-3f);
}

TEST_F(SpriteRigidBodyTest, MovingAndTurningTheSpriteMovesTheBodyAndItsBoundsAndKeepsVelocity)
{
    SpriteRigidBody* sprite = box(Weft::Vector2f(1000.0f, 100.0f));
    Physics::setVelocity(sprite->getBody(), Weft::Vector2f(5.0f, 6.0f));
    sprite->setPosition(Weft::Vector2f(2000.0f, 200.0f));
    sprite->setRotation(90.0f);
    EXPECT_EQ(Weft::Vector2f(2000.0f, 200.0f), Physics::getPosition(sprite->getBody()));
    EXPECT_FLOAT_EQ(static_cast<float>(M_PI) / 2.0f, Physics::getAngle(sprite->getBody()));
    EXPECT_EQ(Weft::Vector2f(5.0f, 6.0f), Physics::getVelocity(sprite->getBody()));
    EXPECT_EQ(Weft::Vector2f(2000.0f, 200.0f), sprite->m_position);
    EXPECT_FLOAT_EQ(90.0f, sprite->m_rotationDegrees);
    const Weft::Rectanglef bounds = Physics::getBounds(sprite->getShape());
    // 2000 - 10 = 1990 and 200 + 10 = 210. A quarter turn maps the square onto itself, so these
    // bounds show the move alone.
    EXPECT_NEAR(1990.0f, bounds.minX, 1e-3f);
    EXPECT_NEAR(210.0f, bounds.maxY, 1e-3f);
    // Found there at once, before any step.
    std::vector<cpShape*> found;
    // The query depends on the space's index of shapes, which has to be refreshed by the move
    // itself, as no step has run since.
    Physics::queryBoxShapes(world().getSpace(), Weft::Rectanglef(1995, 195, 2005, 205), found);
    EXPECT_EQ(1u, found.size());
}

TEST_F(SpriteRigidBodyTest, NonFinitePlacementIsRefusedWithAMessage)
{
    SpriteRigidBody* sprite = box(Weft::Vector2f(1000.0f, 100.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad coordinate is enough to refuse the whole position, whether it is not a number or
    // infinite.
    for (const Weft::Vector2f& p : {Weft::Vector2f(nan, 0.0f), Weft::Vector2f(0.0f, inf)})
    {
        ::testing::internal::CaptureStderr();
        sprite->setPosition(p);
        EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("ERROR: "));
    }
    ::testing::internal::CaptureStderr();
    sprite->setRotation(nan);
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("ERROR: "));
    // Body and sprite must both keep the old placement; changing one of them would pull the two
    // apart.
    EXPECT_EQ(Weft::Vector2f(1000.0f, 100.0f), Physics::getPosition(sprite->getBody()));
    EXPECT_EQ(Weft::Vector2f(1000.0f, 100.0f), sprite->m_position);
    EXPECT_FLOAT_EQ(0.0f, Physics::getAngle(sprite->getBody()));
    // A value that is not finite would spread through the solver at the next step, so one is run
    // to show that none got in.
    stepFrames(1); // the space is still sane
}

TEST_F(SpriteRigidBodyTest, LeavesAtItsNextUpdateOnlyOutsideTheKillBounds)
{
    struct Case
    {
        Weft::Vector2f position;
        bool stays;
    };
    // The limits themselves still belong to the world: x from -8000 to 8000 and y from -100000 to
    // 1600, with y growing downwards. Each limit is tried exactly and half a unit beyond.
    const Case cases[] = {
        {{8000.0f, 0.0f}, true},       {{8000.5f, 0.0f}, false},       {{-8000.0f, 0.0f}, true},
        {{-8000.5f, 0.0f}, false},     {{1000.0f, 1600.0f}, true},     {{1000.0f, 1600.5f}, false},
        {{1000.0f, -100000.0f}, true}, {{1000.0f, -100000.5f}, false},
    };
    world().setEditMode(true); // nothing falls
    const size_t before = bodiesInSpace();
    for (const Case& c : cases)
    {
        SpriteRigidBody* sprite = box(Weft::Vector2f(0.0f, 0.0f));
        // Keeps the sprite readable after its layer has dropped it in the frame below.
        Weft::SmartPtr<SpriteRigidBody> held(sprite);
        // Placed by its body, as a flight would: the sprite learns of it at its update.
        Physics::setPosition(sprite->getBody(), c.position);
        stepFrames(1);
        EXPECT_EQ(c.stays, !sprite->isMarkedForDeletion()) << c.position.x << "," << c.position.y;
        // Marking and removal from the layer happen within the same frame.
        EXPECT_EQ(c.stays, layer("Pieces").getChildIndex(sprite) >= 0);
        // Needed for the cases that stay, so that each round ends with the sprite out of its layer
        // and the local pointer as its last holder.
        sprite->markForDeletion();
        stepFrames(1);
        held = nullptr; // body and shape leave the space with it
        EXPECT_EQ(before, bodiesInSpace());
    }
}

TEST_F(SpriteRigidBodyTest, AProjectileThrownStraightUpStaysUntilAboveTheCeiling)
{
    SpriteRigidBody* stone =
        addCircle(Weft::Vector2f(1000.0f, -99900.0f), 8.0f, 20.0f, MATERIAL_STONE, BODY_STONE);
    Weft::SmartPtr<SpriteRigidBody> held(stone);
    // 1500 units a second upwards are 50 a frame, so the 100 units to the ceiling take about three
    // frames.
    Physics::setVelocity(stone->getBody(), Weft::Vector2f(0.0f, -1500.0f));
    int frames = 0;
    // The frame limit ends the loop if the stone is never marked; the check after it then fails
    // instead of the test hanging.
    while (!stone->isMarkedForDeletion() && frames < 30)
    {
        stepFrames(1);
        ++frames;
        if (!stone->isMarkedForDeletion())
        {
            EXPECT_GE(Physics::getPosition(stone->getBody()).y, -100000.0f);
        }
    }
    EXPECT_TRUE(stone->isMarkedForDeletion());
    // Still readable because the stone is held, and its body lives as long as the stone does.
    EXPECT_LT(Physics::getPosition(stone->getBody()).y, -100000.0f);
}

TEST_F(SpriteRigidBodyTest, ADragTakesTheBodyOutAtRestAndPutsItBack)
{
    SpriteRigidBody* sprite = box(Weft::Vector2f(1000.0f, 100.0f));
    Physics::setVelocity(sprite->getBody(), Weft::Vector2f(50.0f, -20.0f));
    Physics::setAngularVelocity(sprite->getBody(), 3.0f);
    sprite->onDragBegin();
    EXPECT_FALSE(Physics::containsBody(world().getSpace(), sprite->getBody()));
    EXPECT_FALSE(sprite->m_isBodyInSpace);
    // The drag stops the movement but leaves the spin as it was, which the line after this one
    // checks.
    EXPECT_EQ(Weft::Vector2f(0.0f, 0.0f), Physics::getVelocity(sprite->getBody()));
    EXPECT_FLOAT_EQ(3.0f, Physics::getAngularVelocity(sprite->getBody()));
    sprite->onDragBegin(); // nothing twice
    // A body outside the space is not stepped, so gravity does not move it during the drag.
    stepFrames(3);
    EXPECT_EQ(Weft::Vector2f(1000.0f, 100.0f), Physics::getPosition(sprite->getBody()));
    sprite->onDragEnd();
    EXPECT_TRUE(Physics::containsBody(world().getSpace(), sprite->getBody()));
    // A second end must not add the body again, since the physics library aborts on adding what is
    // already there.
    sprite->onDragEnd();
    stepFrames(1);
    // Back in the space the body falls from rest, and y grows downwards.
    EXPECT_GT(Physics::getPosition(sprite->getBody()).y, 100.0f);
}

TEST_F(SpriteRigidBodyTest, DisablingRotationTwiceThenEnablingGivesBackTheFirstMoment)
{
    SpriteRigidBody* sprite = box(Weft::Vector2f(1000.0f, 100.0f));
    const float moment = Physics::getMoment(sprite->getBody());
    sprite->setRotationEnabled(false);
    EXPECT_TRUE(std::isinf(Physics::getMoment(sprite->getBody())));
    sprite->setRotationEnabled(false);
    // The second call finds the moment already infinite. Saving it again would lose the real one,
    // and the sprite could not turn after being enabled.
    EXPECT_FLOAT_EQ(moment, sprite->m_savedMoment);
    sprite->setRotationEnabled(true);
    EXPECT_FLOAT_EQ(moment, Physics::getMoment(sprite->getBody()));
    EXPECT_TRUE(sprite->m_isRotationEnabled);
}

TEST_F(SpriteRigidBodyTest, DyingTakesOnlyWhatIsInTheSpaceOutOfIt)
{
    const size_t before = bodiesInSpace();
    // The three rounds destroy a sprite with both parts in the space, with the shape taken out,
    // and with the body taken out.
    for (int variant = 0; variant < 3; ++variant)
    {
        Weft::SmartPtr<SpriteRigidBody> sprite(box(Weft::Vector2f(1000.0f, 100.0f)));
        // Without this the layer would still hold the sprite, and clearing the local pointer would
        // not destroy it.
        layer("Pieces").removeChild(sprite.get());
        if (variant == 1)
            sprite->setShapeInSpace(false);
        if (variant == 2)
            sprite->setBodyInSpace(false);
        sprite = nullptr; // guarded removal: the library would abort on removing what is not there
        EXPECT_EQ(before, bodiesInSpace()) << variant;
        stepFrames(1);
    }
}

TEST_F(SpriteRigidBodyTest, ASpriteThatDoesNotOwnItsBodyLeavesItInTheSpace)
{
    Weft::SmartPtr<SpriteRigidBody> sprite(box(Weft::Vector2f(1000.0f, 100.0f)));
    layer("Pieces").removeChild(sprite.get());
    // Taken while the sprite still exists, as the test has to clean up through them afterwards.
    cpBody* body = sprite->getBody();
    cpShape* shape = sprite->getShape();
    sprite->m_ownsPhysics = false;
    sprite = nullptr;
    EXPECT_TRUE(Physics::containsBody(world().getSpace(), body));
    // The body outlives the sprite, so the link back must be cleared or it would point to a
    // destroyed object.
    EXPECT_EQ(nullptr, Physics::getOwner(body));
    // With ownership given up, the test has to do the sprite's work: both parts leave the space
    // before they are freed, the shape ahead of the body it is attached to.
    Physics::removeShape(world().getSpace(), shape);
    Physics::removeBody(world().getSpace(), body);
    Physics::freeShape(shape);
    Physics::freeBody(body);
}

TEST_F(SpriteRigidBodyTest, ASpriteThatOutlivesItsWorldFreesItsBodyAndShapeWithoutTheSpace)
{
    Weft::SmartPtr<SpriteRigidBody> sprite(box(Weft::Vector2f(1000.0f, 100.0f)));
    dropGame();
    ASSERT_EQ(nullptr, World::getInstance());
    // Counted after the world is gone, so the differences below come from this sprite alone.
    const size_t bodies = Physics::getLiveBodyCount();
    const size_t shapes = Physics::getLiveShapeCount();
    EXPECT_EQ(sprite.get(), Physics::getOwner(sprite->getBody()));
    // Without a space a drag has nothing to take the body out of or put it back into.
    testing::internal::CaptureStderr();
    // The flags still change without a space and no error is printed, so a later destruction does
    // not try to remove anything.
    sprite->setBodyInSpace(false);
    sprite->setShapeInSpace(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(sprite->m_isBodyInSpace);
    EXPECT_FALSE(sprite->m_isShapeInSpace);
    sprite = nullptr;
    // The body and shape are freed although there is no space left to take them from.
    EXPECT_EQ(Physics::getLiveBodyCount(), bodies - 1);
    EXPECT_EQ(Physics::getLiveShapeCount(), shapes - 1);
}

TEST_F(SpriteRigidBodyTest, AMarkedSpriteNoLongerFollowsItsBody)
{
    SpriteRigidBody* sprite = box(Weft::Vector2f(1000.0f, 100.0f));
    Weft::SmartPtr<SpriteRigidBody> held(sprite);
    sprite->markForDeletion();
    Physics::setPosition(sprite->getBody(), Weft::Vector2f(1500.0f, 100.0f));
    // Called directly, because a whole frame would also remove the marked sprite from its layer.
    sprite->update();
    EXPECT_EQ(Weft::Vector2f(1000.0f, 100.0f), sprite->m_position);
}

TEST_F(SpriteRigidBodyTest, TheFactoryFormHasNoPhysics)
{
    Weft::SmartPtr<SpriteRigidBody> sprite(new SpriteRigidBody("plain"));
    // Made from a name alone, the sprite has no body, so placing and updating it must work without
    // one.
    EXPECT_EQ(nullptr, sprite->getBody());
    EXPECT_FALSE(sprite->m_ownsPhysics);
    sprite->setPosition(Weft::Vector2f(3.0f, 4.0f));
    sprite->update();
    // The update has no body to copy from and must leave the position as it was set.
    EXPECT_EQ(Weft::Vector2f(3.0f, 4.0f), sprite->m_position);
    EXPECT_STREQ("SpriteRigidBody", sprite->getClassName());
    EXPECT_EQ("Sprite", sprite->getClassInfo()->getParent()->getName());
}

} // namespace
} // namespace GravelkeepTest
