/*
 * Checks the game view as the owner of the world, the camera and the drawing layers. The tests
 * cover the order of the layers, the background and its tuning, the order of work within a frame,
 * and the order of destruction. The fixture supplies a running Game, which tests needing a
 * different one drop first.
 */
#include "game/world/Game.h"
#include "engine/display/Sprite.h"
#include "game/data/ConfigGVK.h"
#include "game/world/BodyTag.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/World.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

class GameTest : public HeadlessWorldTest
{
};

TEST_F(GameTest, HasItsNamedLayersInDrawingOrder)
{
    struct Layer
    {
        const char* name;
        const char* className;
    };
    const Layer layers[] = {
        {"background", "SpriteBackground"},
        {"Vortices", "DisplayObjectContainer"},
        {"Trebuchet", "DisplayObjectContainer"},
        {"Pieces", "DisplayObjectContainer"},
        {"PieceDecorators", "DisplayObjectContainer"},
        {"InFrontOfPieceDecorators", "DisplayObjectContainer"},
        {"EditorFloor", "DisplayObjectContainer"},
        {"EditorCanvasSelectionBox", "Sprite"},
        {"EditorCanvasSnapGuides", "Sprite"},
        {"EditorCanvasGizmo", "Sprite"},
    };
    ASSERT_EQ(10, game().getNumChildren());
    // The index of a child is its place in the drawing order, so a layer inserted in the middle
    // shifts those behind it and fails here.
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(layers[i].name, game().getChildAt(i)->getName());
        EXPECT_STREQ(layers[i].className, game().getChildAt(i)->getClassName());
    }
    EXPECT_EQ(game().getChildAt(0), game().m_pBackground.get());
    EXPECT_FALSE(game().m_isTouchEnabled);
    EXPECT_EQ(&game(), Game::getInstance());
    EXPECT_EQ(game().getWorld(), World::getInstance());
    ASSERT_NE(nullptr, game().getCamera());
    EXPECT_STREQ("Game", game().getClassName());
    EXPECT_EQ("DisplayObjectContainer", game().getClassInfo()->getParent()->getName());
}

TEST_F(GameTest, TheBackgroundTilesTheDefaultPictureAndTracksTheView)
{
    EXPECT_EQ("bgTile.jpg", game().getBackgroundTileName());
    // The renderer's log has not been cleared, so it still holds the load made while the fixture
    // created the game.
    EXPECT_NE(std::string::npos, renderer().joined().find("loadTexture bgTile.jpg 0x00000000 false"));
    EXPECT_EQ(&game(), game().m_pBackground->m_pTrackingObject.get());
    // The tuning's offset, moved down by a whole picture so that the ground's row lies inside the
    // picture (it repeats sideways only).
    EXPECT_EQ(Weft::Vector2f(0.0f, 0.555f - 1.0f), game().m_pBackground->m_textureOffset);
    EXPECT_EQ(Weft::Vector2f(0.19f, 0.19f), game().m_pBackground->m_textureScale);
    game().setBackgroundTile("bg_snow1.jpg");
    EXPECT_EQ("bg_snow1.jpg", game().getBackgroundTileName());
}

TEST_F(GameTest, BackgroundTuningComesFromTheConfiguration)
{
    // The tuning is read while a Game is being built. The fixture's game is therefore dropped, and
    // the configuration filled in, before the new view is created.
    dropGame();
    ConfigGVK* config = new ConfigGVK("config");
    config->m_GAME_BACKGROUND_TEXTURE_OFFSET = Weft::Vector2f(0.25f, 0.5f);
    config->m_GAME_BACKGROUND_TEXTURE_SCALE = Weft::Vector2f(2.0f, 3.0f);
    {
        // Lives in its own block so that it is gone before the configuration is released.
        Game::Ptr view(new Game("view"));
        EXPECT_EQ(Weft::Vector2f(0.25f, 0.5f + 1.0f), view->m_pBackground->m_textureOffset);
        EXPECT_EQ(Weft::Vector2f(2.0f, 3.0f), view->m_pBackground->m_textureScale);
    }
    ConfigGVK::releaseInstance();
}

TEST_F(GameTest, EachFrameStepsTheWorldThenAppliesTheCameraThenUpdatesTheLayers)
{
    Weft::Camera& camera = *game().getCamera();
    camera.setZoomRatio(0.5f, false);
    camera.setTargetLocation(Weft::Vector2f(1000.0f, 200.0f), false, false);
    SpriteRigidBody* box = addBox(Weft::Vector2f(1000.0f, 100.0f), Weft::Vector2f(20.0f, 20.0f), 10.0f,
                                  MATERIAL_WOOD, BODY_PIECE);
    stepFrames(1);
    // The view takes over the camera's scale and offset as its own, which moves all the layers
    // together.
    EXPECT_EQ(camera.getScale(), game().m_scale);
    EXPECT_EQ(camera.getOffset(), game().m_position);
    // The offset is the target times the zoom, negated: 1000 * 0.5 and 200 * 0.5 give (-500,
    // -100).
    EXPECT_EQ(Weft::Vector2f(-500.0f, -100.0f), game().m_position);
    // The layer's update came after this frame's step: the sprite shows the stepped body.
    EXPECT_GT(box->m_position.y, 100.0f);
    // The sprite must match the body exactly; had the layers been updated before the step, it
    // would lag one frame behind.
    EXPECT_EQ(Physics::getPosition(box->getBody()), box->m_position);
}

TEST_F(GameTest, ASpriteInAnyLayerIsDrawnByLayerNotByInsertionTime)
{
    Weft::SmartPtr<Weft::Sprite> effect(new Weft::Sprite("effect"));
    layer("PieceDecorators").addChild(effect.get());
    SpriteRigidBody* piece = addBox(Weft::Vector2f(1000.0f, 100.0f), Weft::Vector2f(20.0f, 20.0f), 10.0f,
                                    MATERIAL_WOOD, BODY_PIECE);
    // The effect was added first, yet it is drawn over the piece because its layer comes later.
    EXPECT_LT(game().getChildIndex(piece->getParent()), game().getChildIndex(effect->getParent()));
}

// Records whether a World still existed when it died.
class Witness : public SpriteRigidBody
{
public:
    Witness(cpBody* body, cpShape* shape, bool* sawWorld)
        : SpriteRigidBody(body, shape, "", Weft::Vector2f()), m_pSawWorld(sawWorld)
    {}
    // Writes through the pointer while being destroyed, so the flag has to outlive the sprite.
    ~Witness() override { *m_pSawWorld = World::getInstance() != nullptr; }
    bool* m_pSawWorld;
};

TEST_F(GameTest, PiecesDieBeforeTheWorldWhenTheViewGoes)
{
    // Starts as false, so the test also fails if the sprite is never destroyed.
    bool sawWorld = false;
    Weft::Vector2f corners[4] = {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}};
    cpBody* body = Physics::newBody(10.0f, 100.0f);
    cpShape* shape = Physics::newPolyShape(body, corners, 4, Weft::Vector2f());
    // The sprite is built directly here, without the fixture's addBox(), so the test puts the body
    // and its shape into the space itself.
    Physics::addBody(world().getSpace(), body);
    Physics::addShape(world().getSpace(), shape);
    // The temporary SmartPtr is gone after this line, which leaves the layer as the holder;
    // dropping the game then destroys the sprite.
    layer("Pieces").addChild(Weft::SmartPtr<Witness>(new Witness(body, shape, &sawWorld)).get());
    dropGame();
    EXPECT_TRUE(sawWorld);
    EXPECT_EQ(nullptr, Game::getInstance());
    EXPECT_EQ(nullptr, World::getInstance());
}

} // namespace
} // namespace GravelkeepTest
