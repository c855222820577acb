#pragma once
// A display object that spawns, moves and draws a bounded population of textured particles.
// Motion is counted in updates (one Verlet step per update, velocities are displacements per
// update, gravity is stored premultiplied by the squared frame duration); lifetime and the
// colour and scale keyframes run on stage time over one cycle. Particles live in a ring of
// fixed size: a new particle replaces the oldest when it is full. They can live in the space of
// another display object, so that particles already spawned stay put while the emitter moves.
#include "engine/core/Color.h"
#include "engine/core/Range.h"
#include "engine/core/Rectangle.h"
#include "engine/core/SmartPtr.h"
#include "engine/core/Vector2.h"
#include "engine/display/DisplayObject.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Weft
{

class Texture;

// (normalised age from 0 to 1, value) pairs. Text form: "[{0|0xffffffff}|{0.5|0x00000000}]" and
// "[{0|(1,1)}|{1|(2,2)}]"; reading appends to the list.
typedef std::pair<float, Color> ColorKeyframe;
typedef std::vector<ColorKeyframe> VecColorKeyframes;
typedef std::pair<float, Vector2f> Vector2Keyframe;
typedef std::vector<Vector2Keyframe> VecVector2Keyframes;

std::istream& operator>>(std::istream& in, VecColorKeyframes& list);
std::ostream& operator<<(std::ostream& out, const VecColorKeyframes& list);
std::istream& operator>>(std::istream& in, VecVector2Keyframes& list);
std::ostream& operator<<(std::ostream& out, const VecVector2Keyframes& list);

class ParticleEmitter : public DisplayObject
{
    WEFT_DECLARE_CLASS(ParticleEmitter)
public:
    enum RenderMode : int32_t
    {
        RM_Quads = 0,  // textured quads
        RM_Sparks = 1, // quads stretched along the motion
    };

    // Positions and rotations are in the particle space.
    struct Particle
    {
        Vector2f position;
        Vector2f previousPosition; // one update earlier: the difference is the velocity per update
        float rotation = 0.0f;     // degrees
        float previousRotation = 0.0f;
        Vector2f scale;         // drawn from the spawn scale range
        double birthTime = 0.0; // stage seconds
    };

    // Names of the two shared static vertex buffers, 0 until the first emitter makes them.
    static uint32_t s_quadVertexBuffer;
    static uint32_t s_sparkVertexBuffer;

    explicit ParticleEmitter(const std::string& name = s_defaultName);
    ~ParticleEmitter() override;

    // The empty rectangle, as the base gives.
    Rectangle<float> getBounds() override;
    void update() override;
    void draw() override;

    void startSpawning();
    // Live particles go on to the end of their cycle.
    void stopSpawning();
    bool isSpawningStopped() const;
    void setDestroyWhenAllDead(bool destroy);
    // Resizes the ring, keeping the newest particles in their order.
    void setMaxParticles(size_t count);
    void setCycleDuration(double seconds);
    // Null means the emitter itself. Live particles keep their numbers, now read in the new space.
    void setParticleSpace(DisplayObject* space);
    // Spawns count particles at once (0: the capacity), all with one birth time.
    void burst(size_t count, bool stopSpawningAfter);
    // Fills the ring with one simulated cycle, so the effect looks already running.
    void prewarm();
    // Sorts the keyframes when needed, spawns when due, steps every live particle.
    void advance(double stageTime);
    void setTexture(Texture* texture);
    // The renderer's texture of that name, colour key 0, retained.
    void setTextureByName(const std::string& name);
    void setBaseScale(const Vector2f& scale);
    void setRectSpawnArea(const Rectangle<float>& area, float rotationDegrees);
    void setCircleSpawnArea(const Vector2f& centre, float radius);
    void setSpawnBaseVelocity(const Vector2f& velocity);
    void setSpawnVelocityAngleRange(float minDegrees, float maxDegrees);
    void setSpawnSpeedRange(float min, float max);
    void setSpawnRotationRange(float minDegrees, float maxDegrees);
    void setSpawnAngularVelocityRange(float min, float max);
    // The same range on both axes.
    void setSpawnScaleRange(float min, float max);
    void setVelocityDamping(float damping);
    // Stored times the square of the stage's frame duration now.
    void setGravity(const Vector2f& gravity);
    void addColorKeyframe(Color color, float time);
    void addScaleKeyframe(const Vector2f& scale, float time);
    void clearColorKeyframes();
    void clearScaleKeyframes();

    RenderMode m_renderMode = RM_Quads;            // written directly by the owner
    Weft::WeakPtr<DisplayObject> m_pParticleSpace; // the emitter itself unless set
    std::vector<Particle> m_vecParticles;          // the ring; its size is the capacity
    uint64_t m_nFirstParticle = 0;                 // running index of the oldest live particle
    uint64_t m_nEndParticle = 0;                   // one past the newest; stored at index % capacity
    bool m_isColorKeyframesSorted = false;
    bool m_isScaleKeyframesSorted = false;
    Color m_drawColor{0xFFFFFFFFu}; // the renderer's colour when the last draw began
    double m_nextSpawnTime;         // stage seconds; +infinity spawns at the next advance

    double m_cycleDuration = 0.0;         // seconds: lifetime of a particle, length of a spawn cycle
    double m_delayBetweenParticles = 0.0; // seconds: the cycle divided by the capacity
    float m_sparkTailScalar = 1.0f;       // spark length per unit of speed
    VecColorKeyframes m_vecKeyframesColor;
    VecVector2Keyframes m_vecKeyframesScale;
    bool m_isSpawningEnabled = true;
    bool m_destroyWhenAllDead = false;
    bool m_isUsingRectSpawnArea = true;
    Rectanglef m_rectSpawnArea;           // relative to the emitter's origin, particle-space axes
    float m_rectSpawnAreaRotation = 0.0f; // degrees, about the emitter's origin
    Vector2f m_circleSpawnAreaCenter;     // relative to the emitter's origin, particle-space axes
    float m_circleSpawnAreaRadius = 0.0f;
    SmartPtr<Texture> m_pParticleTexture;                 // nothing is drawn without it
    Vector2f m_baseScale{1.0f, 1.0f};                     // size of a particle of scale 1, emitter units
    Vector2f m_gravityTimesDeltaTimeSquared;              // added at every step
    Vector2f m_spawnBaseVelocity;                         // per update, added to every new particle
    Range<float> m_spawnVelocityAngleRange{0.0f, 360.0f}; // degrees, particle-space axes
    Range<float> m_spawnSpeedRange;                       // units per update
    Range<float> m_spawnRotationRange;                    // degrees
    Range<float> m_spawnAngularVelocityRange;             // degrees per update
    Range<Vector2f> m_spawnScaleRange{Vector2f(1.0f, 1.0f), Vector2f(1.0f, 1.0f)};
    float m_velocityDamping = 0.0f; // for reference: the step reads the two below
    float m_twoMinusVelocityDamping = 2.0f;
    float m_oneMinusVelocityDamping = 1.0f;
    float m_angularDamping = 0.0f; // for reference: the step reads the two below
    float m_twoMinusAngularDamping = 2.0f;
    float m_oneMinusAngularDamping = 1.0f;

private:
    void spawnParticle(double stageTime);
    Vector2f getSpawnPosition();
    Vector2f getSpawnVelocity();
    void integrateParticle(Particle& particle) const;
    Color getColorAtAge(float age) const;
    Vector2f getScaleAtAge(float age) const;
    // The particle space, or null when it is the emitter itself (or has died).
    DisplayObject* getForeignParticleSpace() const;
    static void createSharedBuffers();
};

} // namespace Weft
