/*
 * Runs the game's physics world without a window, with renderer, audio and clock replaced by test
 * doubles. SetUp puts a Game on a stage; tests then place bodies through addBox and addCircle,
 * which share bind, and move time on with stepFrames. hashBodies condenses the state of the bodies
 * into one number, so that two runs can be compared. The clock moves only when told to, which
 * keeps runs independent of the machine's speed.
 */
#include "support/HeadlessWorld.h"

#include "game/data/Achievements.h"
#include "game/world/BodyGeometry.h"
#include "game/world/Physics.h"

#include <cstring>
#include <vector>

namespace GravelkeepTest
{

using Gravelkeep::SpriteRigidBody;
namespace Physics = Gravelkeep::Physics;

void HeadlessWorldTest::SetUp()
{
    WeftTest::RegistryTest::SetUp();
    m_pData.reset(new WeftTest::TempDataDir());
    m_pClock.reset(new WeftTest::TestClock());
    Gravelkeep::Achievements::setGameServicesSource(nullptr);
    Gravelkeep::Achievements::reset(false);

    m_pRenderer = new WeftTest::RecordingRenderer();
    m_pRenderer->setTextureSource([this](const std::string& name) -> Weft::Texture* {
        if (name.empty())
            return nullptr;
        Weft::Texture* texture = new Weft::Texture(name);
        // Looked up when the texture is asked for, so setTextureSize has to come before that.
        // Names without an entry get 64 x 64.
        auto it = m_textureSizes.find(name);
        texture->m_imageWidth = it == m_textureSizes.end() ? 64 : it->second.first;
        texture->m_imageHeight = it == m_textureSizes.end() ? 64 : it->second.second;
        return texture;
    });
    m_pAudio = new WeftTest::RecordingAudioSystem();
    m_pStage = new Weft::Stage(Weft::Vector2f(1024.0f, 768.0f), "stage", 30.0);
    m_pGame = new Gravelkeep::Game("game");
    m_pStage->addChild(m_pGame.get());
}

void HeadlessWorldTest::dropGame()
{
    // A test may drop the game early; TearDown calls this again and then finds nothing to do.
    if (!m_pGame)
        return;
    m_pStage->removeChild(m_pGame.get());
    m_pGame = nullptr;
}

void HeadlessWorldTest::TearDown()
{
    // The game leaves the stage while stage, audio and renderer still exist; the clock and the
    // data folder go after all of them.
    dropGame();
    m_pStage = nullptr;
    m_pAudio = nullptr;
    m_pRenderer = nullptr;
    Weft::Renderer::releaseInstance();
    Gravelkeep::Achievements::reset(false);
    m_pClock.reset();
    m_pData.reset();
    WeftTest::RegistryTest::TearDown();
}

namespace
{

// Joins a body and its shape, adds both to the world's space and wraps them in a sprite on the
// given layer. The caller gets a plain pointer and does not own the sprite.
SpriteRigidBody* bind(cpBody* body, cpShape* shape, const Weft::Vector2f& position, float angleDegrees,
                      int material, int tag, Weft::DisplayObjectContainer* layer)
{
    // Nothing has entered the space yet, so whichever half was made can simply be freed. The
    // caller gets null.
    if (!body || !shape)
    {
        Physics::freeShape(shape);
        Physics::freeBody(body);
        return nullptr;
    }
    cpSpace* space = Gravelkeep::World::getInstance()->getSpace();
    Physics::setPosition(body, position);
    // The physics takes radians: 90 degrees become about 1.5708.
    Physics::setAngle(body, angleDegrees / 180.0f * 3.14159265358979f);
    Physics::setTag(body, tag);
    Physics::addBody(space, body);
    Physics::addShape(space, shape);
    Weft::SmartPtr<SpriteRigidBody> sprite(new SpriteRigidBody(body, shape, "box.png", Weft::Vector2f()));
    sprite->m_material = material;
    if (layer)
        layer->addChild(sprite.get());
    return sprite.get();
}

} // namespace

SpriteRigidBody* HeadlessWorldTest::addBox(const Weft::Vector2f& position, const Weft::Vector2f& size,
                                           float mass, int material, int tag, const char* layerName,
                                           float angleDegrees)
{
    Weft::Vector2f corners[4];
    Gravelkeep::makeBoxVertices(size.x, size.y, corners);
    // The moment of inertia comes from the same corners as the shape, so a box turns as its size
    // and mass suggest.
    cpBody* body = Physics::newBody(mass, Physics::momentForPoly(mass, corners, 4, Weft::Vector2f()));
    cpShape* shape = body ? Physics::newPolyShape(body, corners, 4, Weft::Vector2f()) : nullptr;
    Physics::setFriction(shape, 0.95f);
    Physics::setElasticity(shape, 0.0f);
    return bind(body, shape, position, angleDegrees, material, tag,
                Gravelkeep::Game::getInstance()->getLayer(layerName));
}

SpriteRigidBody* HeadlessWorldTest::addCircle(const Weft::Vector2f& position, float radius, float mass,
                                              int material, int tag, const char* layerName)
{
    // The moment of a solid disc, half of mass times radius squared: mass 2 and radius 10 give
    // 100.
    cpBody* body = Physics::newBody(mass, mass * radius * radius / 2.0f);
    cpShape* shape = body ? Physics::newCircleShape(body, radius, Weft::Vector2f()) : nullptr;
    Physics::setFriction(shape, 1.0f);
    Physics::setElasticity(shape, 0.0f);
    return bind(body, shape, position, 0.0f, material, tag,
                Gravelkeep::Game::getInstance()->getLayer(layerName));
}

void HeadlessWorldTest::stepFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        // One frame at the stage's rate of 30 per second, moved on before update so that the
        // update sees the new time; 30 frames make one second.
        m_pClock->advanceSeconds(1.0 / 30.0);
        m_pStage->update();
        // Drawn as well: particle emitters drop their dead particles (and so end) only while
        // drawing. The log of a frame is not kept.
        m_pRenderer->clearCalls();
        m_pRenderer->renderDisplayList(m_pStage.get());
        m_pRenderer->clearCalls();
    }
}

uint64_t HeadlessWorldTest::hashBodies()
{
    std::vector<cpBody*> bodies;
    Physics::collectBodies(world().getSpace(), bodies);
    uint64_t hash = 1469598103934665603ull; // FNV-1a
    auto mix = [&hash](float value) {
        uint32_t bits;
        // Copies the bits of the float; reading it through a uint32_t pointer would break the
        // aliasing rules.
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i)
        {
            // Takes the lowest byte first on any machine: 1.0f is 0x3F800000 and goes in as 00,
            // 00, 80, 3F.
            hash ^= (bits >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    for (cpBody* body : bodies)
    {
        const Weft::Vector2f p = Physics::getPosition(body);
        const Weft::Vector2f v = Physics::getVelocity(body);
        mix(p.x);
        mix(p.y);
        mix(Physics::getAngle(body));
        mix(v.x);
        mix(v.y);
        mix(Physics::getAngularVelocity(body));
    }
    return hash;
}

void HeadlessWorldTest::setTextureSize(const std::string& name, uint32_t width, uint32_t height)
{
    m_textureSizes[name] = std::make_pair(width, height);
}

} // namespace GravelkeepTest
