/*
 * Checks how a particle emitter spawns, moves, draws and reads its property text. The fixture puts
 * a stage, a texture and an emitter on top of a recording renderer; tests pick the time through
 * the stage's frame counter, call update, advance or burst, then read the particle ring or the
 * logged renderer calls. Particles are addressed by running index, so the first and end indices
 * grow while storage slots are reused. Storage must be set before a particle is read, and a draw
 * is what drops dead ones. Many comparisons are exact, so expected values repeat the same float
 * and double steps.
 */
#include "engine/core/Property.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/ParticleEmitter.h"
#include "engine/display/Stage.h"
#include "engine/render/Texture.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

using namespace Weft;
using Lines = std::vector<std::string>;

namespace
{

// Equals 2 to the power -31, so a rand() value of 2147483647 still maps to just under 1.
const double kRandScale = 1.0 / 2147483648.0;
const float kPi = 3.1415927f;

// The next n values of rand() after srand(seed), as u in [0, 1); the generator is seeded again.
std::vector<double> drawsAfter(unsigned seed, size_t n)
{
    // Seeding before and after the loop makes the code under test consume the same sequence: its
    // first rand() gives u[0], its second u[1], and so on.
    std::srand(seed);
    std::vector<double> u;
    for (size_t i = 0; i < n; ++i)
        u.push_back(std::rand() * kRandScale);
    std::srand(seed);
    return u;
}

// Interpolates in double and narrows once at the end, because the callers compare with EXPECT_EQ
// and another rounding order could differ in the last bit. For example, inRange(-10, 30, 0.25) is
// 0.
float inRange(float a, float b, double u)
{
    return static_cast<float>(double(a) + (double(b) - double(a)) * u);
}

// Formats through operator<<, so expected renderer lines can be built from computed values instead
// of hand-rounded literals.
template <class T>
std::string text(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// A 1024 by 768 stage at 32 frames per second (frame times are exact binary fractions), a recording
// renderer and an emitter with a texture.
class ParticleEmitterTest : public WeftTest::RendererTest
{
protected:
    // The base fixture goes first because the objects made here rely on the renderer it provides;
    // the emitter's constructor can already create vertex buffers.
    void SetUp() override
    {
        WeftTest::RendererTest::SetUp();
        stage = new Stage(Vector2f(1024, 768), "stage", 32);
        texture = new Texture("smoke");
        emitter = new ParticleEmitter("fx");
    }
    // Releases the objects in reverse order of creation, and before the base class takes its own
    // state down.
    void TearDown() override
    {
        emitter = nullptr;
        texture = nullptr;
        stage = nullptr;
        WeftTest::RendererTest::TearDown();
    }

    // Sets the clock directly: at 32 frames per second, frame 16 is stage time 0.5 and frame 64 is
    // 2.0. No update runs, so particles neither move nor spawn.
    void atFrame(uint64_t frame) { stage->m_nFrames = frame; }
    // Counts the ring's occupied range, which includes particles past their lifetime until a draw
    // drops them.
    uint64_t live() const { return emitter->m_nEndParticle - emitter->m_nFirstParticle; }
    // Maps a running index to its slot: with a capacity of 3, index 4 is slot 1. The capacity must
    // not be 0, since the modulo would divide by zero, and an index outside the live range gives a
    // slot that holds other or stale data.
    ParticleEmitter::Particle& particle(uint64_t runningIndex)
    {
        return emitter->m_vecParticles[runningIndex % emitter->m_vecParticles.size()];
    }
    // One particle per call, its rotation set to its running index (a marker).
    void spawnMarked(size_t n)
    {
        // The end index is one past the newest particle, so end - 1 is the one just made. Needs a
        // capacity of at least 1.
        for (size_t i = 0; i < n; ++i)
        {
            emitter->burst(1, false);
            particle(emitter->m_nEndParticle - 1).rotation = static_cast<float>(emitter->m_nEndParticle - 1);
        }
    }
    // Lists the markers from oldest to newest. With an empty range the loop body is skipped, so
    // this also works at capacity 0, where particle() would not.
    std::vector<float> liveMarkers()
    {
        std::vector<float> out;
        for (uint64_t i = emitter->m_nFirstParticle; i < emitter->m_nEndParticle; ++i)
            out.push_back(particle(i).rotation);
        return out;
    }
    // Reads the handle from the shared static, so the expectation does not depend on which number
    // the renderer handed out.
    std::string quadBufferLine() const
    {
        return "bindVertexBuffer " + std::to_string(ParticleEmitter::s_quadVertexBuffer) + " structure0";
    }
    std::string sparkBufferLine() const
    {
        return "bindVertexBuffer " + std::to_string(ParticleEmitter::s_sparkVertexBuffer) + " structure0";
    }
    // Clears the log first so that the result holds the calls of this one draw. Drawing also
    // changes the emitter: dead particles leave the ring, which is why some tests call this only
    // for its effect.
    Lines drawn()
    {
        renderer().clearCalls();
        emitter->draw();
        return renderer().calls();
    }

    Stage::Ptr stage;
    Texture::Ptr texture;
    ParticleEmitter::Ptr emitter;
};

// Pins the starting values the other tests build on. Two are easy to miss: the particle space is
// the emitter itself rather than null, and the next spawn time is infinity even though spawning is
// not stopped.
TEST_F(ParticleEmitterTest, NewEmitterHasTheDocumentedState)
{
    EXPECT_STREQ(emitter->getClassName(), "ParticleEmitter");
    EXPECT_EQ(emitter->getClassInfo()->getParent(), DisplayObject::getClassInfoStatic());
    EXPECT_EQ(emitter->m_renderMode, ParticleEmitter::RM_Quads);
    EXPECT_EQ(emitter->m_pParticleSpace.get(), emitter.get());
    EXPECT_TRUE(emitter->m_vecParticles.empty());
    EXPECT_EQ(emitter->m_nFirstParticle, 0u);
    EXPECT_EQ(emitter->m_nEndParticle, 0u);
    EXPECT_EQ(emitter->m_drawColor, Color(0xFFFFFFFFu));
    EXPECT_EQ(emitter->m_nextSpawnTime, std::numeric_limits<double>::infinity());
    EXPECT_FALSE(emitter->isSpawningStopped());
    EXPECT_EQ(emitter->getBounds(), DisplayObject("plain").getBounds());
}

// Compares the reflected properties by position, so adding, removing or reordering a member in the
// class means changing this table too. The values are the text forms of a new emitter's members;
// the derived damping factors start at 2 and 1 because the damping is 0.
TEST_F(ParticleEmitterTest, ReflectedMembersInDeclarationOrder)
{
    struct Row
    {
        const char* member;
        const char* type;
        const char* value;
    };
    const Row rows[] = {
        {"m_cycleDuration", "TimeType", "0"},
        {"m_delayBetweenParticles", "TimeType", "0"},
        {"m_sparkTailScalar", "float", "1"},
        {"m_vecKeyframesColor", "VecColorKeyframes", "[]"},
        {"m_vecKeyframesScale", "VecVector2Keyframes", "[]"},
        {"m_isSpawningEnabled", "bool", "true"},
        {"m_destroyWhenAllDead", "bool", "false"},
        {"m_isUsingRectSpawnArea", "bool", "true"},
        {"m_rectSpawnArea", "Rectanglef", "(0,0,0,0)"},
        {"m_rectSpawnAreaRotation", "float", "0"},
        {"m_circleSpawnAreaCenter", "Vector2f", "(0,0)"},
        {"m_circleSpawnAreaRadius", "float", "0"},
        {"m_pParticleTexture", "SmartPtr<Texture>", "null"},
        {"m_baseScale", "Vector2f", "(1,1)"},
        {"m_gravityTimesDeltaTimeSquared", "Vector2f", "(0,0)"},
        {"m_spawnBaseVelocity", "Vector2f", "(0,0)"},
        {"m_spawnVelocityAngleRange", "Range<float>", "[0,360]"},
        {"m_spawnSpeedRange", "Range<float>", "[0,0]"},
        {"m_spawnRotationRange", "Range<float>", "[0,0]"},
        {"m_spawnAngularVelocityRange", "Range<float>", "[0,0]"},
        {"m_spawnScaleRange", "Range<Vector2f>", "[(1,1),(1,1)]"},
        {"m_velocityDamping", "float", "0"},
        {"m_twoMinusVelocityDamping", "float", "2"},
        {"m_oneMinusVelocityDamping", "float", "1"},
        {"m_angularDamping", "float", "0"},
        {"m_twoMinusAngularDamping", "float", "2"},
        {"m_oneMinusAngularDamping", "float", "1"},
    };
    const auto& own = emitter->getClassInfo()->getOwnProperties();
    // Has to be fatal: the loop below indexes own by row number and would run past its end if
    // there were fewer properties.
    ASSERT_EQ(own.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        EXPECT_EQ(own[i]->getMemberName(), rows[i].member);
        EXPECT_EQ(own[i]->getTypeName(), rows[i].type) << rows[i].member;
        EXPECT_EQ(own[i]->getValueAsString(emitter.get()), rows[i].value) << rows[i].member;
        EXPECT_EQ(own[i]->getDefaultAsString(), "") << rows[i].member;
    }
}

// Goes through the registry by name instead of calling the constructor, and checks that the result
// has the same non-trivial defaults, including a particle space that points back to the new
// object.
TEST_F(ParticleEmitterTest, CreatedByClassName)
{
    Object* created = registry().createObject("ParticleEmitter", "made", nullptr, false);
    ParticleEmitter::Ptr made = dynamic_cast<ParticleEmitter*>(created);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getName(), "made");
    EXPECT_EQ(made->m_pParticleSpace.get(), made.get());
    EXPECT_EQ(made->m_spawnVelocityAngleRange, Range<float>(0, 360));
    EXPECT_EQ(made->m_nextSpawnTime, std::numeric_limits<double>::infinity());
}

// Captures the vertices handed to createVertexBuffer.
class CapturingRenderer : public WeftTest::RecordingRenderer
{
public:
    // Copies the vertices before forwarding, so they can be compared after the caller's array is
    // gone. Forwarding keeps the base class's handle, which the emitter stores in its statics.
    uint32_t createVertexBuffer(const Vector2f* vertices, size_t count) override
    {
        buffers.emplace_back(vertices, vertices + count);
        return RecordingRenderer::createVertexBuffer(vertices, count);
    }
    using RecordingRenderer::createVertexBuffer;
    // One entry per call, in call order. Positions and texture coordinates are separate Vector2f
    // elements, so a four-vertex buffer has eight.
    std::vector<std::vector<Vector2f>> buffers;
};

// The buffer handles are static and may be left over from an earlier emitter. Setting them to 0
// makes the first emitter here create them again, on the capturing renderer that has taken the old
// one's place.
TEST_F(ParticleEmitterTest, FirstEmitterMakesTheSharedQuadAndSparkBuffersOnce)
{
    Renderer::releaseInstance();
    auto* capturing = new CapturingRenderer();
    ParticleEmitter::s_quadVertexBuffer = 0;
    ParticleEmitter::s_sparkVertexBuffer = 0;
    ParticleEmitter::Ptr first = new ParticleEmitter("first");
    ParticleEmitter::Ptr second = new ParticleEmitter("second");
    // Elements alternate between position and texture coordinate. The quad is one unit wide and
    // centred on the origin, so a particle scales and turns about its middle.
    const std::vector<Vector2f> quad = {{-0.5f, 0.5f},  {0, 1}, {0.5f, 0.5f},  {1, 1},
                                        {-0.5f, -0.5f}, {0, 0}, {0.5f, -0.5f}, {1, 0}};
    // The spark runs from y = 0 to y = 1 instead of being centred, so stretching it in y leaves
    // one end at the particle's position. Its second texture coordinate falls as y rises, the
    // opposite of the quad.
    const std::vector<Vector2f> spark = {{-0.5f, 1}, {0, 0}, {0.5f, 1}, {1, 0},
                                         {-0.5f, 0}, {0, 1}, {0.5f, 0}, {1, 1}};
    // Two buffers after two emitters: the second emitter reuses the handles. The check is fatal
    // because the next lines index the list.
    ASSERT_EQ(capturing->buffers.size(), 2u);
    EXPECT_EQ(capturing->buffers[0], quad);
    EXPECT_EQ(capturing->buffers[1], spark);
    EXPECT_NE(ParticleEmitter::s_quadVertexBuffer, 0u);
    EXPECT_NE(ParticleEmitter::s_sparkVertexBuffer, 0u);
    EXPECT_NE(ParticleEmitter::s_quadVertexBuffer, ParticleEmitter::s_sparkVertexBuffer);
}

// The delay is the cycle duration divided by the capacity, 1.875 / 20 = 0.09375. The first update
// spawns at once, at frame 1, and sets the next spawn to frame 4; then come 7 and 10, which leaves
// 13 as the next. A capacity of 20 keeps all four births in the ring.
TEST_F(ParticleEmitterTest, SpawnsAtTheFirstUpdateThenOnceEveryDelay)
{
    emitter->setMaxParticles(20);
    emitter->setCycleDuration(1.875); // delay 3/32 s: three frames
    EXPECT_EQ(emitter->m_delayBetweenParticles, 0.09375);
    std::vector<double> births;
    for (uint64_t frame = 1; frame <= 10; ++frame)
    {
        atFrame(frame);
        emitter->update();
    }
    for (uint64_t i = emitter->m_nFirstParticle; i < emitter->m_nEndParticle; ++i)
        births.push_back(particle(i).birthTime * 32.0);
    EXPECT_EQ(births, (std::vector<double>{1, 4, 7, 10}));
    EXPECT_EQ(emitter->m_nextSpawnTime, 13.0 / 32.0);
}

// A frame lasts 0.03125 s, in which a delay of 0.005 s comes due about six times. The count is
// still limited to one per update, so five updates make five particles.
TEST_F(ParticleEmitterTest, ADelayShorterThanAFrameSpawnsOneParticlePerUpdate)
{
    emitter->setMaxParticles(20);
    emitter->setCycleDuration(0.1); // delay 0.005 s
    for (uint64_t frame = 1; frame <= 5; ++frame)
    {
        atFrame(frame);
        emitter->update();
    }
    EXPECT_EQ(live(), 5u);
}

// Indices 0 to 4 go into three slots: 3 and 4 overwrite slots 0 and 1, and the first index moves
// on with each overwrite until it is 2.
TEST_F(ParticleEmitterTest, AFullRingReplacesTheOldestParticle)
{
    emitter->setMaxParticles(3);
    emitter->setCycleDuration(10.0);
    spawnMarked(5);
    EXPECT_EQ(emitter->m_nFirstParticle, 2u);
    EXPECT_EQ(emitter->m_nEndParticle, 5u);
    EXPECT_EQ(liveMarkers(), (std::vector<float>{2, 3, 4}));
}

// Runs through the conditions in turn at one stage time: no storage, storage but stopped, then
// started. Only the last update spawns.
TEST_F(ParticleEmitterTest, NothingSpawnsWithoutStorageOrWhileStopped)
{
    emitter->update();
    EXPECT_EQ(live(), 0u);
    emitter->setMaxParticles(4);
    emitter->stopSpawning();
    EXPECT_TRUE(emitter->isSpawningStopped());
    emitter->update();
    EXPECT_EQ(live(), 0u);
    emitter->startSpawning();
    emitter->update();
    EXPECT_EQ(live(), 1u);
}

// The order of the draws is part of the result: x, y, velocity angle, speed, rotation, angular
// velocity, scale. Swapping two of them in the emitter changes what a given seed produces and
// fails the exact comparisons.
TEST_F(ParticleEmitterTest, RectangleSpawnDrawsSevenValuesInOrder)
{
    emitter->setMaxParticles(4);
    emitter->setRectSpawnArea(Rectanglef(-10, -20, 30, 40), 0.0f);
    emitter->setSpawnVelocityAngleRange(0, 90);
    emitter->setSpawnSpeedRange(1, 3);
    emitter->setSpawnRotationRange(10, 50);
    emitter->setSpawnAngularVelocityRange(-2, 2);
    emitter->setSpawnScaleRange(0.5f, 1.5f);
    atFrame(16);
    // Asks for one value more than a spawn uses. After the burst the next rand() has to be that
    // eighth value, which shows that no draw was added or left out.
    const std::vector<double> u = drawsAfter(11, 8);
    emitter->burst(1, false);
    EXPECT_EQ(std::rand() * kRandScale, u[7]); // exactly seven draws

    const ParticleEmitter::Particle& p = particle(0);
    const Vector2f position(inRange(-10, 30, u[0]), inRange(-20, 40, u[1]));
    // The conversion to radians is done in float and widened afterwards. Doing it all in double
    // would give a slightly different angle and break the equality below.
    const double phi = double(0.0f) + (double(90.0f / 180.0f * kPi) - 0.0) * u[2];
    const double speed = 1.0 + 2.0 * u[3];
    const Vector2f velocity(float(speed * std::cos(phi)), float(speed * std::sin(phi)));
    EXPECT_EQ(p.position, position);
    // Velocity is not compared as a field of its own: it is the difference between the current and
    // previous position, in units per update. Rotation works the same way two lines further down.
    EXPECT_EQ(p.previousPosition, position - velocity);
    const float rotation = inRange(10, 50, u[4]);
    EXPECT_EQ(p.rotation, rotation);
    EXPECT_EQ(p.previousRotation, rotation - inRange(-2, 2, u[5]));
    // Both axes come from the same draw, u[6], so a scale range given as two floats keeps the
    // particle's proportions.
    EXPECT_EQ(p.scale, Vector2f(inRange(0.5f, 1.5f, u[6]), inRange(0.5f, 1.5f, u[6])));
    EXPECT_EQ(p.birthTime, 0.5);
}

// The rectangle is given by its edges, so left = right = 10 and top = bottom = 0 leave one point
// whatever is drawn. A 90 degree turn about the origin takes (10, 0) to (0, 10); a turn about the
// rectangle's own centre would leave it in place. The x check has a tolerance because the cosine
// of a rounded right angle is not exactly 0.
TEST_F(ParticleEmitterTest, RotatedRectangleTurnsTheSpawnPointAboutTheOrigin)
{
    emitter->setMaxParticles(1);
    emitter->setRectSpawnArea(Rectanglef(10, 0, 10, 0), 90.0f); // always (10, 0) before turning
    emitter->burst(1, false);
    EXPECT_NEAR(particle(0).position.x, 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(particle(0).position.y, 10.0f);
}

// The distance is linear in its draw: u = 0.5 gives 4 of the radius 8. Points therefore lie denser
// near the centre than an even spread over the area would. Setting a circle also switches the
// emitter away from the rectangle.
TEST_F(ParticleEmitterTest, CircleSpawnDrawsAngleThenDistance)
{
    emitter->setMaxParticles(1);
    emitter->setCircleSpawnArea(Vector2f(100, 50), 8.0f);
    EXPECT_FALSE(emitter->m_isUsingRectSpawnArea);
    const std::vector<double> u = drawsAfter(5, 2);
    emitter->burst(1, false);
    const double theta = u[0] * double(6.2831855f);
    const double d = u[1] * 8.0;
    EXPECT_EQ(particle(0).position,
              Vector2f(float(100.0 + d * std::cos(theta)), float(50.0 + d * std::sin(theta))));
}

// The expected values follow next = position * (2 - damping) - previous * (1 - damping) + gravity.
// With damping 0.5, position 0 and previous -4 the first step gives 2, and the second gives 2 *
// 1.5 - 0 * 0.5 = 3. With gravity 1 the y values are 1, then 2 * 1 - 0 + 1 = 3.
TEST_F(ParticleEmitterTest, VerletStepWithDampingAndGravity)
{
    struct Case
    {
        float damping;
        Vector2f gravityPerSecondSquared;
        Vector2f after1;
        Vector2f after2;
    };
    // Spawn velocity (4, 0) per update; at 32 fps a gravity of 1024 is 1 per update squared.
    const Case cases[] = {
        {0.0f, {0, 0}, {4, 0}, {8, 0}},
        {0.5f, {0, 0}, {2, 0}, {3, 0}},
        {1.0f, {0, 0}, {0, 0}, {0, 0}}, // stops after one step
        {0.0f, {0, 1024}, {4, 1}, {8, 3}},
    };
    for (const Case& c : cases)
    {
        ParticleEmitter::Ptr e = new ParticleEmitter("step");
        e->setMaxParticles(1);
        e->setSpawnBaseVelocity(Vector2f(4, 0));
        e->setVelocityDamping(c.damping);
        e->setGravity(c.gravityPerSecondSquared);
        // With a capacity of 1, a spawn during advance would replace the particle being measured.
        e->stopSpawning();
        e->burst(1, false);
        e->advance(0.0);
        EXPECT_EQ(e->m_vecParticles[0].position, c.after1) << "damping " << c.damping;
        e->advance(0.0);
        EXPECT_EQ(e->m_vecParticles[0].position, c.after2) << "damping " << c.damping;
        EXPECT_EQ(e->m_vecParticles[0].previousPosition, c.after1);
    }
}

// The movement step works with the derived factors, so the setter has to update them together with
// the damping: 2 - 0.25 = 1.75 and 1 - 0.25 = 0.75.
TEST_F(ParticleEmitterTest, SetVelocityDampingKeepsTheThreeMembersConsistent)
{
    emitter->setVelocityDamping(0.25f);
    EXPECT_EQ(emitter->m_velocityDamping, 0.25f);
    EXPECT_EQ(emitter->m_twoMinusVelocityDamping, 1.75f);
    EXPECT_EQ(emitter->m_oneMinusVelocityDamping, 0.75f);
}

TEST_F(ParticleEmitterTest, RotationStepUsesTheAngularMembersSetThroughReflection)
{
    // Angular damping 0.5: the rotation change halves every update.
    const ClassInfo* info = emitter->getClassInfo();
    // Sets just the two derived factors and leaves m_angularDamping at 0, so the result shows
    // which members the step reads. Rotation 0 with previous -8 gives 8 * 0.5 = 4, then 4 * 1.5 -
    // 0 * 0.5 = 6.
    info->findProperty("m_twoMinusAngularDamping")->setValueFromString(emitter.get(), "1.5");
    info->findProperty("m_oneMinusAngularDamping")->setValueFromString(emitter.get(), "0.5");
    emitter->setMaxParticles(1);
    emitter->setSpawnAngularVelocityRange(8, 8);
    emitter->stopSpawning();
    emitter->burst(1, false);
    emitter->advance(0.0);
    EXPECT_EQ(particle(0).rotation, 4.0f);
    emitter->advance(0.0);
    EXPECT_EQ(particle(0).rotation, 6.0f);
}

// Storing the product lets each step add it without knowing the frame rate. The rate is set first
// because the setter folds the frame duration in, and the expected value multiplies by a float
// reciprocal to get the same rounding.
TEST_F(ParticleEmitterTest, GravityIsStoredTimesTheSquaredFrameDuration)
{
    stage->setFrameRate(30);
    emitter->setGravity(Vector2f(0, 900));
    EXPECT_EQ(emitter->m_gravityTimesDeltaTimeSquared, Vector2f(0, 900.0f * float(1.0 / 900.0)));
}

// Checks the whole call list, so order counts as well as content. The current colour is read once
// and kept in m_drawColor, and push and pop pairs restore the colour and matrix. Scale is the base
// scale times the particle's own: (8, 4) * (2, 3) = (16, 12).
TEST_F(ParticleEmitterTest, DrawSequenceForQuads)
{
    emitter->setTexture(texture);
    emitter->setMaxParticles(4);
    emitter->setCycleDuration(1.0);
    emitter->setBaseScale(Vector2f(8, 4));
    emitter->burst(2, false);
    particle(0).position = Vector2f(5, 6);
    particle(0).rotation = 30;
    particle(1).position = Vector2f(-1, 2);
    particle(1).scale = Vector2f(2, 3);
    renderer().setColor(Color(0x80FFFFFFu));
    const Lines expected = {
        "pushColor",
        "getColor",
        "bindTexture smoke 0",
        "getTexturedVertexStructure",
        quadBufferLine(),
        // Newest first.
        "setColor 0x80ffffff",
        "pushMatrix MM_ModelView",
        "translate (-1,2) MM_ModelView",
        "scale (16,12) MM_ModelView",
        "rotate 0 MM_ModelView",
        "drawArrays 5 4 0",
        "popMatrix MM_ModelView",
        "setColor 0x80ffffff",
        "pushMatrix MM_ModelView",
        "translate (5,6) MM_ModelView",
        "scale (8,4) MM_ModelView",
        "rotate 30 MM_ModelView",
        "drawArrays 5 4 0",
        "popMatrix MM_ModelView",
        "popColor",
    };
    EXPECT_EQ(drawn(), expected);
    EXPECT_EQ(emitter->m_drawColor, Color(0x80FFFFFFu));
}

// A spark is as long as its movement per update times the tail scalar: (3, 4) has length 5, times
// 2 is 10. The spawn scale of 3 affects only the width, otherwise the length would be 30. Rotation
// comes before scale here, the reverse of quads, so the stretch follows the spark's own axis.
TEST_F(ParticleEmitterTest, SparksAreStretchedAlongTheirMotion)
{
    emitter->setTexture(texture);
    emitter->setMaxParticles(1);
    emitter->setCycleDuration(1.0);
    emitter->m_renderMode = ParticleEmitter::RM_Sparks;
    emitter->m_sparkTailScalar = 2.0f;
    emitter->setSpawnScaleRange(3, 3);
    emitter->setSpawnBaseVelocity(Vector2f(3, 4));
    emitter->setSpawnRotationRange(45, 45); // not used by sparks
    emitter->burst(1, false);
    // Keeps the single slot from being refilled by the advance that follows.
    emitter->stopSpawning();
    emitter->advance(0.0);
    const Vector2f p = particle(0).position;
    // The spark's long axis is +y, while atan2 measures from +x, hence the -90: about 53.13
    // becomes -36.87 degrees, which turns +y onto the direction (3, 4).
    const float angle = std::atan2(4.0f, 3.0f) / kPi * 180.0f + -90.0f;
    const Lines expected = {
        "pushColor",
        "getColor",
        "bindTexture smoke 0",
        "getTexturedVertexStructure",
        sparkBufferLine(),
        "setColor 0xffffffff",
        "pushMatrix MM_ModelView",
        "translate " + text(p) + " MM_ModelView",
        "rotate " + text(angle) + " MM_ModelView",
        "scale (3,10) MM_ModelView",
        "drawArrays 5 4 0",
        "popMatrix MM_ModelView",
        "popColor",
    };
    EXPECT_EQ(drawn(), expected);
}

TEST_F(ParticleEmitterTest, ColourKeyframesModulateTheDrawColour)
{
    emitter->setTexture(texture);
    emitter->setMaxParticles(4);
    emitter->setCycleDuration(1.0);
    emitter->addColorKeyframe(Color(0u), 0.0f);
    emitter->addColorKeyframe(Color(0xFFFFFFFFu), 0.1f);
    emitter->addColorKeyframe(Color(0u), 1.0f);
    // The advance must come before the burst: it fills running index 0, so the three burst
    // particles take 1 to 3 and the ring is exactly full.
    emitter->advance(0.0); // sorts; spawns one at time 0
    emitter->stopSpawning();
    emitter->burst(3, false);
    // Ages at stage time 0: 1.5 (dead), 0.1, 0.05, and 0 (transparent, not drawn).
    particle(0).birthTime = -1.5;
    particle(1).birthTime = -0.1;
    particle(2).birthTime = -0.05;
    particle(3).birthTime = 0.0;
    renderer().setColor(Color(0x80FFFFFFu));
    const Color draw(0x80FFFFFFu);
    // Age 0.05 lies halfway between the keyframes at 0 and 0.1, so the colour is half way from
    // transparent black to white before it is multiplied by the draw colour.
    const Color half = draw * Color(0u).lerp(Color(0xFFFFFFFFu), 0.05f / 0.1f);
    const Lines colours = [&]
    {
        drawn();
        return renderer().callsNamed({"setColor"});
    }();
    // Newest first: index 3 is transparent and sets no colour, index 2 gives the half colour,
    // index 1 sits on the white keyframe and index 0 is dead.
    EXPECT_EQ(colours, (Lines{"setColor " + text(half), "setColor " + text(draw * Color(0xFFFFFFFFu))}));
    EXPECT_EQ(emitter->m_nFirstParticle, 1u); // the dead one is dropped
    EXPECT_EQ(emitter->m_nEndParticle, 4u);
}

// The lifetime limit is inclusive: frame 32 is an age of 32 / 32 = 1, frame 33 is 1.03125. The
// second draw drops the particle, so the third finds an empty ring and returns before it touches
// the renderer.
TEST_F(ParticleEmitterTest, AnAgeOfExactlyOneIsDrawnAndJustAboveOneIsDropped)
{
    emitter->setTexture(texture);
    emitter->setMaxParticles(2);
    emitter->setCycleDuration(1.0);
    emitter->stopSpawning();
    emitter->burst(1, false); // born at 0
    atFrame(32);
    drawn();
    EXPECT_EQ(renderer().callsNamed({"drawArrays"}).size(), 1u);
    EXPECT_EQ(live(), 1u);
    atFrame(33);
    drawn();
    EXPECT_EQ(renderer().callsNamed({"drawArrays"}).size(), 0u);
    EXPECT_EQ(live(), 0u);
    // Nothing left: no renderer calls at all.
    EXPECT_EQ(drawn(), Lines{});
}

TEST_F(ParticleEmitterTest, ScaleKeyframesMultiplyTheBaseScale)
{
    emitter->setTexture(texture);
    emitter->setMaxParticles(1);
    emitter->setCycleDuration(1.0);
    emitter->setBaseScale(Vector2f(8, 4));
    emitter->setSpawnScaleRange(2, 2);
    emitter->addScaleKeyframe(Vector2f(3, 3), 1.0f); // out of order: sorted at the next advance
    emitter->addScaleKeyframe(Vector2f(1, 1), 0.0f);
    // Sorts the keyframes and also spawns the one particle used below; there is no burst in this
    // test.
    emitter->advance(0.0);
    EXPECT_TRUE(emitter->m_isScaleKeyframesSorted);
    EXPECT_EQ(emitter->m_vecKeyframesScale.front().first, 0.0f);
    // At age 0.5 the keyframes give a factor of 2 between 1 and 3. With the spawn scale of 2 that
    // makes 8 * 2 * 2 = 32 and 4 * 2 * 2 = 16.
    particle(0).birthTime = -0.5;
    EXPECT_EQ(Lines{"scale (32,16) MM_ModelView"},
              [&]
              {
                  drawn();
                  return renderer().callsNamed({"scale"});
              }());
}

// Adding only appends and leaves the sorted flag false; the next advance orders the list by time,
// even without particle storage. Clearing resets the flag as well as the list. Note that the
// stored pairs hold the time first, while addColorKeyframe takes it last.
TEST_F(ParticleEmitterTest, KeyframesAddedOutOfOrderAreUsedInOrderFromTheNextAdvance)
{
    emitter->addColorKeyframe(Color(0x11111111u), 0.9f);
    emitter->addColorKeyframe(Color(0x22222222u), 0.2f);
    emitter->addColorKeyframe(Color(0x33333333u), 0.5f);
    EXPECT_FALSE(emitter->m_isColorKeyframesSorted);
    emitter->advance(0.0);
    EXPECT_TRUE(emitter->m_isColorKeyframesSorted);
    const VecColorKeyframes sorted = {
        {0.2f, Color(0x22222222u)}, {0.5f, Color(0x33333333u)}, {0.9f, Color(0x11111111u)}};
    EXPECT_EQ(emitter->m_vecKeyframesColor, sorted);
    emitter->clearColorKeyframes();
    EXPECT_TRUE(emitter->m_vecKeyframesColor.empty());
    EXPECT_FALSE(emitter->m_isColorKeyframesSorted);
}

// Frame 100 is 3.125 s, well past the one second cycle, yet both particles stay in the ring:
// without a texture the draw returns before it looks at ages.
TEST_F(ParticleEmitterTest, NoTextureDrawsNothingAndDropsNothing)
{
    emitter->setMaxParticles(2);
    emitter->setCycleDuration(1.0);
    emitter->burst(2, false);
    atFrame(100);
    EXPECT_EQ(drawn(), Lines{});
    EXPECT_EQ(live(), 2u);
}

TEST_F(ParticleEmitterTest, ADeadParticleAmongLiveOnesIsSkippedAndNoLiveOneIsDropped)
{
    // Births out of order, as after the stage clock went back: the oldest particle is alive.
    emitter->setTexture(texture);
    emitter->setMaxParticles(4);
    emitter->setCycleDuration(1.0);
    emitter->stopSpawning();
    emitter->burst(4, false);
    atFrame(320); // stage time 10
    // At stage time 10 the ages are 0.5, 8, 0.25 and 0, so only index 1 is dead. The x position
    // equals the index, which lets the translate lines show who was drawn.
    const double births[] = {9.5, 2.0, 9.75, 10.0};
    for (uint64_t i = 0; i < 4; ++i)
    {
        particle(i).birthTime = births[i];
        particle(i).position = Vector2f(float(i), 0);
    }
    drawn();
    EXPECT_EQ(renderer().callsNamed({"translate"}),
              (Lines{"translate (3,0) MM_ModelView", "translate (2,0) MM_ModelView",
                     "translate (0,0) MM_ModelView"}));
    // The range can shrink only from its old end, and index 0 there is alive, so the dead index 1
    // keeps its slot and is skipped.
    EXPECT_EQ(emitter->m_nFirstParticle, 0u);
    // Once the oldest dies too, both leave from the old end.
    particle(0).birthTime = 1.0;
    drawn();
    EXPECT_EQ(renderer().callsNamed({"drawArrays"}).size(), 2u);
    EXPECT_EQ(emitter->m_nFirstParticle, 2u);
}

// Positions are stored in the other space and converted to the emitter's space for drawing. The
// world is moved by 50 and scaled by 2, so the emitter's origin (10, 20) becomes ((10 - 50) / 2,
// 20 / 2) = (-20, 10), and after the move (30, 20) becomes (-10, 10).
TEST_F(ParticleEmitterTest, ParticlesInAnotherSpaceStayWhileTheEmitterMoves)
{
    DisplayObjectContainer::Ptr root = new DisplayObjectContainer("root");
    DisplayObjectContainer::Ptr world = new DisplayObjectContainer("world");
    DisplayObjectContainer::Ptr holder = new DisplayObjectContainer("holder");
    root->addChild(world);
    root->addChild(holder);
    holder->addChild(emitter);
    world->m_position = Vector2f(50, 0);
    world->m_scale = Vector2f(2, 2);
    emitter->m_position = Vector2f(10, 20);
    emitter->setParticleSpace(world);
    emitter->setTexture(texture);
    emitter->setMaxParticles(4);
    emitter->setCycleDuration(1.0);
    emitter->stopSpawning();

    emitter->burst(1, false);
    EXPECT_EQ(particle(0).position, Vector2f(-20, 10)); // the emitter's origin in the world
    emitter->m_position = Vector2f(30, 20);
    emitter->advance(0.0);
    emitter->burst(1, false);
    EXPECT_EQ(particle(0).position, Vector2f(-20, 10)); // left behind
    EXPECT_EQ(particle(1).position, Vector2f(-10, 10));
    drawn();
    // Seen from the emitter at (30, 20), the new particle is at its origin, and the old one, left
    // at (10, 20) in the root, is 20 to the left.
    EXPECT_EQ(renderer().callsNamed({"translate"}),
              (Lines{"translate (0,0) MM_ModelView", "translate (-20,0) MM_ModelView"}));

    // Null gives the emitter's own space back.
    emitter->setParticleSpace(nullptr);
    EXPECT_EQ(emitter->m_pParticleSpace.get(), emitter.get());
}

// The emitter does not keep its particle space alive: once the parent and the local pointer let
// go, its reference reads as null. New particles then spawn at (0, 0) in the emitter's space,
// while the old one keeps its stored (-50, 0), which is now drawn without conversion.
TEST_F(ParticleEmitterTest, ADeadParticleSpaceLeavesTheParticlesInTheEmittersSpace)
{
    DisplayObjectContainer::Ptr root = new DisplayObjectContainer("root");
    DisplayObjectContainer::Ptr world = new DisplayObjectContainer("world");
    root->addChild(world);
    root->addChild(emitter);
    world->m_position = Vector2f(50, 0);
    emitter->setParticleSpace(world);
    emitter->setTexture(texture);
    emitter->setMaxParticles(2);
    emitter->setCycleDuration(1.0);
    emitter->burst(1, false);
    root->removeChild(world);
    world = nullptr;
    EXPECT_FALSE(emitter->m_pParticleSpace);
    emitter->burst(1, false);
    EXPECT_EQ(particle(1).position, Vector2f(0, 0));
    drawn();
    EXPECT_EQ(renderer().callsNamed({"translate"}),
              (Lines{"translate (0,0) MM_ModelView", "translate (-50,0) MM_ModelView"}));
}

// Covers growing, shrinking and emptying a ring, including live ranges that wrap. For 5 to 20
// after 12 spawns, indices 7 to 11 sit in slots 2, 3, 4, 0, 1, so a plain copy of the storage
// would mix up their order.
TEST_F(ParticleEmitterTest, ResizingKeepsTheNewestParticlesInOrder)
{
    struct Case
    {
        size_t capacity;
        size_t spawned;
        size_t newCapacity;
        std::vector<float> kept;
    };
    const Case cases[] = {
        {20, 12, 5, {7, 8, 9, 10, 11}},
        {5, 12, 20, {7, 8, 9, 10, 11}}, // the live run wraps past the old end
        {5, 9, 7, {4, 5, 6, 7, 8}},     // ... and past the new one
        {5, 3, 8, {0, 1, 2}},
        {5, 3, 2, {1, 2}},
        {5, 12, 0, {}},
    };
    for (const Case& c : cases)
    {
        // A new emitter for each case, so that running indices and markers start again at 0.
        emitter = new ParticleEmitter("resized");
        emitter->setMaxParticles(c.capacity);
        emitter->setCycleDuration(2.0);
        spawnMarked(c.spawned);
        emitter->setMaxParticles(c.newCapacity);
        EXPECT_EQ(emitter->m_vecParticles.size(), c.newCapacity);
        EXPECT_EQ(liveMarkers(), c.kept) << c.capacity << " -> " << c.newCapacity;
        // Spawning goes on in the resized ring.
        if (c.newCapacity > 0)
        {
            // Resizing has to recompute the delay, since the same cycle is now shared by a
            // different number of particles: 2.0 / 5 = 0.4. Capacity 0 is left out because it has
            // no finite delay and no slot to spawn into.
            EXPECT_EQ(emitter->m_delayBetweenParticles, 2.0 / double(c.newCapacity));
            emitter->burst(1, false);
            // The extra particle either fills a free slot or replaces the oldest: three kept in 8
            // slots become 4, two kept in 2 slots stay 2.
            EXPECT_EQ(emitter->m_nEndParticle - emitter->m_nFirstParticle,
                      std::min<uint64_t>(c.kept.size() + 1, c.newCapacity));
        }
    }
}

// A count of 0 stands for the capacity. The next spawn is pushed back by one delay per particle
// made, 2.0 + 16 * 0.1 = 3.6, as if they had been spawned one by one.
TEST_F(ParticleEmitterTest, BurstOfTheCapacitySharesOneBirthTimeAndStopsSpawning)
{
    emitter->setMaxParticles(16);
    emitter->setCycleDuration(1.6); // delay 0.1 s
    atFrame(64);                    // stage time 2
    emitter->burst(0, true);
    EXPECT_EQ(live(), 16u);
    for (uint64_t i = 0; i < 16; ++i)
        EXPECT_EQ(particle(i).birthTime, 2.0);
    EXPECT_DOUBLE_EQ(emitter->m_nextSpawnTime, 2.0 + 16 * 0.1);
    EXPECT_TRUE(emitter->isSpawningStopped());

    // More than the capacity: the ring keeps the last 16.
    emitter->burst(20, false);
    EXPECT_EQ(emitter->m_nFirstParticle, 20u);
    EXPECT_EQ(emitter->m_nEndParticle, 36u);
    // Passing false leaves the spawning state as it was; it does not start an emitter that an
    // earlier burst stopped.
    EXPECT_TRUE(emitter->isSpawningStopped());
}

TEST_F(ParticleEmitterTest, BurstWithoutStorageSpawnsNothingAndKeepsSpawningPossible)
{
    atFrame(64);
    emitter->burst(0, false);
    EXPECT_EQ(live(), 0u);
    // Not NaN (0 particles times an infinite delay), which would stop spawning for good.
    EXPECT_EQ(emitter->m_nextSpawnTime, 2.0);
    emitter->setMaxParticles(4);
    emitter->setCycleDuration(1.0);
    emitter->update();
    EXPECT_EQ(live(), 1u);
}

// Having no particles is enough, so an emitter without storage is marked at its first update. In
// the second part the burst also stops spawning, since a new particle at the next update would
// keep the emitter alive.
TEST_F(ParticleEmitterTest, DestroyWhenAllDeadMarksTheEmitterOnceNoParticleLives)
{
    emitter->setDestroyWhenAllDead(true);
    emitter->update(); // capacity 0
    EXPECT_TRUE(emitter->isMarkedForDeletion());

    emitter = new ParticleEmitter("fade");
    emitter->setDestroyWhenAllDead(true);
    emitter->setTexture(texture);
    emitter->setMaxParticles(2);
    emitter->setCycleDuration(1.0);
    emitter->burst(2, true);
    // Frame 40 is 1.25 s, past the one second cycle.
    atFrame(40);
    emitter->update();
    EXPECT_FALSE(emitter->isMarkedForDeletion()); // dead, but only a draw drops them
    drawn();
    emitter->update();
    EXPECT_TRUE(emitter->isMarkedForDeletion());
}

// Storage is there and spawning is not stopped, so the mark alone accounts for the empty ring.
TEST_F(ParticleEmitterTest, AMarkedEmitterNoLongerAdvances)
{
    emitter->setMaxParticles(2);
    emitter->markForDeletion();
    emitter->update();
    EXPECT_EQ(live(), 0u);
}

// Runs the emitter ahead without moving the stage clock, then places the births so that the newest
// falls on the present. It also turns spawning back on, and the next spawn follows one delay
// later, at 10.125.
TEST_F(ParticleEmitterTest, PrewarmSimulatesOneCycleEndingNow)
{
    emitter->setMaxParticles(4);
    emitter->setCycleDuration(0.5); // delay 0.125 s: four frames
    emitter->setSpawnBaseVelocity(Vector2f(1, 0));
    emitter->stopSpawning();
    atFrame(320); // stage time 10
    emitter->prewarm();
    EXPECT_FALSE(emitter->isSpawningStopped());
    ASSERT_EQ(live(), 4u);
    // Spawned at simulated frames 0, 4, 8 and 12; the newest is born now.
    const double births[] = {9.625, 9.75, 9.875, 10.0};
    // The newest is already at 1 because the frame that spawns a particle also moves it; the
    // oldest, 12 frames older, is at 13.
    const float x[] = {13, 9, 5, 1}; // one step per simulated frame since the birth
    for (uint64_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(particle(i).birthTime, births[i]);
        EXPECT_EQ(particle(i).position.x, x[i]);
    }
    EXPECT_EQ(emitter->m_nextSpawnTime, 10.125);
}

// The early return comes before spawning is turned back on, so a stopped emitter stays stopped.
TEST_F(ParticleEmitterTest, PrewarmWithoutStorageReturnsAtOnce)
{
    emitter->stopSpawning();
    emitter->prewarm();
    EXPECT_TRUE(emitter->isSpawningStopped());
    EXPECT_EQ(live(), 0u);
}

// Guards against an endless simulation. A NaN delay makes the next spawn time NaN, and comparisons
// with NaN are false; a delay of 1e30 lies far beyond the cycle. Either way one particle is made,
// and its birth is still moved to the present.
TEST_F(ParticleEmitterTest, PrewarmEndsWhateverTheSpawnTimes)
{
    struct Case
    {
        const char* what;
        double nextSpawnTime;
        double delay;
        uint64_t expectedLive;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        // A spawn time left from running (even NaN) is reset: the simulation starts at once.
        {"stale spawn time", 1e300, 0.125, 4},
        {"NaN spawn time", nan, 0.125, 4},
        // Delays that never come due: the simulation is bounded and keeps what it made.
        {"NaN delay", 0.0, nan, 1},
        {"huge delay", 0.0, 1e30, 1},
    };
    for (const Case& c : cases)
    {
        emitter = new ParticleEmitter("warm");
        emitter->setMaxParticles(4);
        emitter->setCycleDuration(0.5);
        // Written after the setters, because they compute the delay from capacity and cycle and
        // would overwrite these values.
        emitter->m_nextSpawnTime = c.nextSpawnTime;
        emitter->m_delayBetweenParticles = c.delay;
        atFrame(320);
        emitter->prewarm();
        EXPECT_EQ(live(), c.expectedLive) << c.what;
        EXPECT_EQ(particle(emitter->m_nEndParticle - 1).birthTime, 10.0) << c.what;
    }
}

// The texture is given to the renderer under its name first, so the load can return that same
// object. The log is cleared afterwards, which leaves only the load to compare.
TEST_F(ParticleEmitterTest, SetTextureByNameLoadsARetainedTextureWithoutColourKey)
{
    renderer().setTexture("smoke", texture);
    renderer().clearCalls();
    emitter->setTextureByName("smoke");
    EXPECT_EQ(renderer().calls(), Lines{"loadTexture smoke 0x00000000 true"});
    EXPECT_EQ(emitter->m_pParticleTexture.get(), texture.get());
}

// Both texts are read into a new emitter one after the other, which shows that reading adds to the
// list. A failed element stops at the bad part: {0.3|zz} keeps its time and the default white,
// while {x|...} keeps neither. Text that ends early still counts, so 0x0000ff without closing
// brackets is read as 0x000000ff.
TEST_F(ParticleEmitterTest, KeyframeListTextForms)
{
    struct Case
    {
        const char* member;
        const char* before; // what the list holds before reading
        const char* input;
        const char* after; // the list written after reading
    };
    const Case cases[] = {
        {"m_vecKeyframesColor", "[]", "[{0|0x00000000}|{0.5|0xffffffff}]",
         "[{0|0x00000000}|{0.5|0xffffffff}]"},
        // Reading appends.
        {"m_vecKeyframesColor", "[{0.1|0x11223344}]", "[{0.5|0x80ff0000}]",
         "[{0.1|0x11223344}|{0.5|0x80ff0000}]"},
        {"m_vecKeyframesColor", "[]", "[]", "[]"},
        {"m_vecKeyframesColor", "[]", " [ {0|0x01020304} ] ", "[{0|0x01020304}]"},
        // An element that does not parse keeps what was read of it; reading goes on.
        {"m_vecKeyframesColor", "[]", "[{0.3|zz}|{0.7|0x11223344}]", "[{0.3|0xffffffff}|{0.7|0x11223344}]"},
        {"m_vecKeyframesColor", "[]", "[{x|0x11223344}]", "[{0|0xffffffff}]"},
        {"m_vecKeyframesColor", "[]", "[{0.25|0x0000ff", "[{0.25|0x000000ff}]"},
        {"m_vecKeyframesScale", "[]", "[{0|(1,2)}|{1|(3.5,-4)}]", "[{0|(1,2)}|{1|(3.5,-4)}]"},
        {"m_vecKeyframesScale", "[]", "[{0.5|bad}]", "[{0.5|(1,1)}]"},
        {"m_vecKeyframesScale", "[]", "garbage", "[]"},
    };
    for (const Case& c : cases)
    {
        ParticleEmitter::Ptr e = new ParticleEmitter("text");
        const PropertyAbstract* p = e->getClassInfo()->findProperty(c.member);
        ASSERT_NE(p, nullptr);
        p->setValueFromString(e.get(), c.before);
        p->setValueFromString(e.get(), c.input);
        EXPECT_EQ(p->getValueAsString(e.get()), c.after) << c.input;
    }
}

// Uses the stream operator and readValue directly, without a property in between. The copies start
// empty because reading appends to what is there.
TEST_F(ParticleEmitterTest, WrittenKeyframeListsReadBackTheSame)
{
    VecColorKeyframes colours = {{0.0f, Color(0u)}, {0.5f, Color(0xFFFFFFFFu)}};
    VecVector2Keyframes scales = {{0.125f, Vector2f(1.5f, 2)}, {1.0f, Vector2f(0, -3)}};
    VecColorKeyframes colourCopy;
    VecVector2Keyframes scaleCopy;
    readValue(text(colours), colourCopy);
    readValue(text(scales), scaleCopy);
    EXPECT_EQ(colourCopy, colours);
    EXPECT_EQ(scaleCopy, scales);
}

} // namespace
