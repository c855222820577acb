#include "engine/display/ParticleEmitter.h"

#include "engine/core/Property.h"
#include "engine/display/Stage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace Weft
{

namespace
{
const float kPi = 3.1415927f;
const float kTwoPi = 6.2831855f;
const double kInfinity = std::numeric_limits<double>::infinity();
// rand() scaled into [0, 1).
const double kRandScale = 1.0 / 2147483648.0;
const uint32_t kTriangleStrip = 5;
// Prewarming simulates at most this many frames of one cycle beyond one frame per particle, so
// that a huge cycle or delay read from data cannot keep it busy for ever.
const double kMaxPrewarmCycleFrames = 3600.0;

// One draw per value, in the order the caller makes them.
double randomUnit()
{
    return std::rand() * kRandScale;
}

double fromRange(float min, float max, double u)
{
    return double(min) + (double(max) - double(min)) * u;
}

double stageTime()
{
    const Stage* stage = Stage::getInstance();
    return stage ? stage->getTime() : 0.0;
}

// Ascending by time; NaN times sort last, so the order stays strict and weak whatever the data.
template <class V>
bool earlierKeyframe(const std::pair<float, V>& a, const std::pair<float, V>& b)
{
    if (std::isnan(a.first))
        return false;
    if (std::isnan(b.first))
        return true;
    return a.first < b.first;
}

Color lerpValue(const Color& a, const Color& b, float f)
{
    return a.lerp(b, f);
}

Vector2f lerpValue(const Vector2f& a, const Vector2f& b, float f)
{
    return Vector2f(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
}

// Over a non-empty list sorted by time, at normalised age t. Between two keyframes the later
// one's time is at least t and the earlier one's below it, so the span is never 0.
template <class V>
V findKeyframeValue(const std::vector<std::pair<float, V>>& list, float t)
{
    if (!(t > list.front().first))
        return list.front().second;
    for (size_t k = 1; k < list.size(); ++k)
    {
        if (list[k].first >= t)
        {
            const float before = list[k - 1].first;
            const float f = (t - before) / (list[k].first - before);
            return lerpValue(list[k - 1].second, list[k].second, f);
        }
    }
    return list.back().second;
}

// "{" time "|" value "}"; what does not parse keeps what was read before it.
template <class V>
void readKeyframe(const std::string& text, std::pair<float, V>& keyframe)
{
    std::istringstream in(text);
    seekToken(in, '{');
    if (!(in >> keyframe.first))
        return;
    seekToken(in, '|');
    V value = keyframe.second;
    if (in >> value)
        keyframe.second = value;
}

template <class V>
std::istream& readKeyframes(std::istream& in, std::vector<std::pair<float, V>>& list, const V& initial)
{
    list.reserve(list.size() + countListElements(in));
    seekToken(in, '[');
    while (in.good())
    {
        in >> std::ws;
        const int next = in.peek();
        if (next == std::char_traits<char>::eof() || next == ']')
            break;
        // The element whole, to its closing brace: its value holds separators of its own.
        std::string elementText;
        char c = 0;
        while (in.get(c))
        {
            elementText += c;
            if (c == '}')
                break;
        }
        std::pair<float, V> keyframe(0.0f, initial);
        readKeyframe(elementText, keyframe);
        list.push_back(keyframe);
        if (in.peek() == '|')
            in.get();
    }
    seekToken(in, ']');
    return in;
}

template <class V>
std::ostream& writeKeyframes(std::ostream& out, const std::vector<std::pair<float, V>>& list)
{
    out << '[';
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (i > 0)
            out << '|';
        out << '{' << list[i].first << '|' << list[i].second << '}';
    }
    return out << ']';
}
} // namespace

std::istream& operator>>(std::istream& in, VecColorKeyframes& list)
{
    return readKeyframes(in, list, Color(0xFFFFFFFFu));
}

std::ostream& operator<<(std::ostream& out, const VecColorKeyframes& list)
{
    return writeKeyframes(out, list);
}

std::istream& operator>>(std::istream& in, VecVector2Keyframes& list)
{
    // An unreadable scale element stays at the neutral scale.
    return readKeyframes(in, list, Vector2f(1.0f, 1.0f));
}

std::ostream& operator<<(std::ostream& out, const VecVector2Keyframes& list)
{
    return writeKeyframes(out, list);
}

uint32_t ParticleEmitter::s_quadVertexBuffer = 0;
uint32_t ParticleEmitter::s_sparkVertexBuffer = 0;
namespace
{
uint64_t s_quadVertexBufferRenderer = 0;  // the serials of the renderers that made them
uint64_t s_sparkVertexBufferRenderer = 0;
} // namespace

WEFT_CLASS(ParticleEmitter, DisplayObject)
void ParticleEmitter::bindClass(ClassInfo& info)
{
    WEFT_MEMBER("TimeType", m_cycleDuration);
    WEFT_MEMBER("TimeType", m_delayBetweenParticles);
    WEFT_MEMBER("float", m_sparkTailScalar);
    WEFT_MEMBER("VecColorKeyframes", m_vecKeyframesColor);
    WEFT_MEMBER("VecVector2Keyframes", m_vecKeyframesScale);
    WEFT_MEMBER("bool", m_isSpawningEnabled);
    WEFT_MEMBER("bool", m_destroyWhenAllDead);
    WEFT_MEMBER("bool", m_isUsingRectSpawnArea);
    WEFT_MEMBER("Rectanglef", m_rectSpawnArea);
    WEFT_MEMBER("float", m_rectSpawnAreaRotation);
    WEFT_MEMBER("Vector2f", m_circleSpawnAreaCenter);
    WEFT_MEMBER("float", m_circleSpawnAreaRadius);
    WEFT_MEMBER("SmartPtr< Texture >", m_pParticleTexture);
    WEFT_MEMBER("Vector2f", m_baseScale);
    WEFT_MEMBER("Vector2f", m_gravityTimesDeltaTimeSquared);
    WEFT_MEMBER("Vector2f", m_spawnBaseVelocity);
    WEFT_MEMBER("Range< float >", m_spawnVelocityAngleRange);
    WEFT_MEMBER("Range< float >", m_spawnSpeedRange);
    WEFT_MEMBER("Range< float >", m_spawnRotationRange);
    WEFT_MEMBER("Range< float >", m_spawnAngularVelocityRange);
    WEFT_MEMBER("Range< Vector2f >", m_spawnScaleRange);
    WEFT_MEMBER("float", m_velocityDamping);
    WEFT_MEMBER("float", m_twoMinusVelocityDamping);
    WEFT_MEMBER("float", m_oneMinusVelocityDamping);
    WEFT_MEMBER("float", m_angularDamping);
    WEFT_MEMBER("float", m_twoMinusAngularDamping);
    WEFT_MEMBER("float", m_oneMinusAngularDamping);
}

ParticleEmitter::ParticleEmitter(const std::string& name)
    : DisplayObject(name), m_pParticleSpace(this), m_nextSpawnTime(kInfinity)
{
    createSharedBuffers();
}

ParticleEmitter::~ParticleEmitter()
{
    m_pParticleSpace = nullptr;
}

void ParticleEmitter::createSharedBuffers()
{
    Renderer* renderer = Renderer::getInstance();
    if (!renderer)
        return;
    // Four vertices of (position, texture coordinate), drawn as one triangle strip.
    const Vector2f quad[8] = {{-0.5f, 0.5f},  {0.0f, 1.0f}, {0.5f, 0.5f},  {1.0f, 1.0f},
                              {-0.5f, -0.5f}, {0.0f, 0.0f}, {0.5f, -0.5f}, {1.0f, 0.0f}};
    renderer->keepVertexBuffer(s_quadVertexBuffer, s_quadVertexBufferRenderer, quad, 8);
    // The spark's base lies at the particle, its tail one unit along +y.
    const Vector2f spark[8] = {{-0.5f, 1.0f}, {0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f},
                               {-0.5f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}};
    renderer->keepVertexBuffer(s_sparkVertexBuffer, s_sparkVertexBufferRenderer, spark, 8);
}

Rectangle<float> ParticleEmitter::getBounds()
{
    return DisplayObject::getBounds();
}

void ParticleEmitter::update()
{
    DisplayObject::update();
    if (m_isMarkedForDeletion)
        return;
    advance(stageTime());
    if (m_destroyWhenAllDead && (m_vecParticles.empty() || m_nFirstParticle == m_nEndParticle))
        markForDeletion();
}

void ParticleEmitter::startSpawning()
{
    m_isSpawningEnabled = true;
}

void ParticleEmitter::stopSpawning()
{
    m_isSpawningEnabled = false;
}

bool ParticleEmitter::isSpawningStopped() const
{
    return !m_isSpawningEnabled;
}

void ParticleEmitter::setDestroyWhenAllDead(bool destroy)
{
    m_destroyWhenAllDead = destroy;
}

void ParticleEmitter::setMaxParticles(size_t count)
{
    const size_t capacity = m_vecParticles.size();
    if (count == capacity)
        return;
    if (capacity > 0)
    {
        const uint64_t live = m_nEndParticle - m_nFirstParticle;
        m_nFirstParticle %= capacity;
        m_nEndParticle = m_nFirstParticle + live;
    }
    const uint64_t live = m_nEndParticle - m_nFirstParticle;
    if (count < capacity)
    {
        const uint64_t keep = std::min<uint64_t>(live, count);
        std::vector<Particle> newest;
        newest.reserve(static_cast<size_t>(keep));
        for (uint64_t i = m_nEndParticle - keep; i < m_nEndParticle; ++i)
            newest.push_back(m_vecParticles[static_cast<size_t>(i % capacity)]);
        m_vecParticles.resize(count);
        std::copy(newest.begin(), newest.end(), m_vecParticles.begin());
        m_nFirstParticle = 0;
        m_nEndParticle = keep;
    }
    else
    {
        // The live run wrapped past the old end moves to its slots in the larger ring; in
        // ascending order no slot is written before it has been read.
        m_vecParticles.resize(count);
        for (uint64_t i = capacity; i < m_nEndParticle; ++i)
            m_vecParticles[static_cast<size_t>(i % count)] =
                m_vecParticles[static_cast<size_t>(i % capacity)];
    }
    setCycleDuration(m_cycleDuration);
}

void ParticleEmitter::setCycleDuration(double seconds)
{
    m_cycleDuration = seconds;
    // Without storage nothing spawns; the delay is recomputed when the ring is sized.
    const size_t capacity = m_vecParticles.size();
    m_delayBetweenParticles = capacity > 0 ? seconds / static_cast<double>(capacity) : kInfinity;
}

void ParticleEmitter::setParticleSpace(DisplayObject* space)
{
    m_pParticleSpace = space ? space : this;
}

DisplayObject* ParticleEmitter::getForeignParticleSpace() const
{
    // A particle space that has died leaves the particles in the emitter's own space.
    DisplayObject* space = m_pParticleSpace.get();
    return space == this ? nullptr : space;
}

void ParticleEmitter::burst(size_t count, bool stopSpawningAfter)
{
    const double now = stageTime();
    const size_t n = count > 0 ? count : m_vecParticles.size();
    for (size_t i = 0; i < n; ++i)
        spawnParticle(now);
    // Nothing spawned (no storage) leaves no delay to wait: 0 times an infinite delay is NaN,
    // which would stop spawning for good once the ring is sized.
    m_nextSpawnTime = n > 0 ? now + static_cast<double>(n) * m_delayBetweenParticles : now;
    if (stopSpawningAfter)
        m_isSpawningEnabled = false;
}

void ParticleEmitter::prewarm()
{
    const size_t capacity = m_vecParticles.size();
    if (capacity == 0)
        return;
    m_nFirstParticle = 0;
    m_nEndParticle = 0;
    m_isSpawningEnabled = true;
    // The simulation starts at time 0: a spawn time left from running at a later stage time
    // (or a NaN one) would otherwise hold off every spawn.
    m_nextSpawnTime = kInfinity;
    const Stage* stage = Stage::getInstance();
    const double dt = stage ? stage->getFrameDuration() : 0.0;
    // One frame per particle when the delay is shorter than a frame, one cycle otherwise (each
    // spawn waits less than one delay plus one frame); bounded whatever the delay holds.
    double cycleFrames = dt > 0.0 ? std::ceil(m_cycleDuration / dt) : kMaxPrewarmCycleFrames;
    if (!(cycleFrames >= 0.0))
        cycleFrames = 0.0;
    cycleFrames = std::min(cycleFrames, kMaxPrewarmCycleFrames);
    const uint64_t frameLimit = static_cast<uint64_t>(capacity) + static_cast<uint64_t>(cycleFrames) + 1;
    for (uint64_t i = 0; m_nEndParticle < capacity && i < frameLimit; ++i)
        advance(static_cast<double>(i) * dt);

    // The first advance always spawns, so there is a newest particle.
    const double newest = m_vecParticles[static_cast<size_t>((m_nEndParticle - 1) % capacity)].birthTime;
    const double shift = stageTime() - newest;
    for (uint64_t i = m_nFirstParticle; i < m_nEndParticle; ++i)
        m_vecParticles[static_cast<size_t>(i % capacity)].birthTime += shift;
    m_nextSpawnTime += shift;
}

void ParticleEmitter::advance(double time)
{
    if (!m_isColorKeyframesSorted)
    {
        std::sort(m_vecKeyframesColor.begin(), m_vecKeyframesColor.end(), earlierKeyframe<Color>);
        m_isColorKeyframesSorted = true;
    }
    if (!m_isScaleKeyframesSorted)
    {
        std::sort(m_vecKeyframesScale.begin(), m_vecKeyframesScale.end(), earlierKeyframe<Vector2f>);
        m_isScaleKeyframesSorted = true;
    }
    // At most one particle per advance, however short the delay.
    if (m_isSpawningEnabled && (m_nextSpawnTime == kInfinity || m_nextSpawnTime <= time))
        spawnParticle(time);
    const size_t capacity = m_vecParticles.size();
    for (uint64_t i = m_nFirstParticle; i < m_nEndParticle; ++i)
        integrateParticle(m_vecParticles[static_cast<size_t>(i % capacity)]);
}

void ParticleEmitter::spawnParticle(double time)
{
    const size_t capacity = m_vecParticles.size();
    if (capacity == 0)
        return;
    Particle& particle = m_vecParticles[static_cast<size_t>(m_nEndParticle % capacity)];
    // Seven draws: two for the position, the velocity angle, the speed, the rotation, the angular
    // velocity, the scale.
    const Vector2f position = getSpawnPosition();
    const Vector2f velocity = getSpawnVelocity();
    particle.position = position;
    particle.previousPosition = position - velocity;
    const float rotation =
        static_cast<float>(fromRange(m_spawnRotationRange.min, m_spawnRotationRange.max, randomUnit()));
    const float angularVelocity = static_cast<float>(
        fromRange(m_spawnAngularVelocityRange.min, m_spawnAngularVelocityRange.max, randomUnit()));
    particle.rotation = rotation;
    particle.previousRotation = rotation - angularVelocity;
    const double u = randomUnit();
    particle.scale =
        Vector2f(static_cast<float>(fromRange(m_spawnScaleRange.min.x, m_spawnScaleRange.max.x, u)),
                 static_cast<float>(fromRange(m_spawnScaleRange.min.y, m_spawnScaleRange.max.y, u)));
    particle.birthTime = time;

    ++m_nEndParticle;
    m_nextSpawnTime = time + m_delayBetweenParticles;
    // A full ring drops its oldest particle.
    if (m_nEndParticle >= capacity)
        m_nFirstParticle = std::max<uint64_t>(m_nFirstParticle, m_nEndParticle - capacity);
}

Vector2f ParticleEmitter::getSpawnPosition()
{
    Vector2f origin(0.0f, 0.0f);
    if (const DisplayObject* space = getForeignParticleSpace())
        origin = space->globalToLocal(localToGlobal(Vector2f(0.0f, 0.0f)));
    if (m_isUsingRectSpawnArea)
    {
        const float x =
            static_cast<float>(fromRange(m_rectSpawnArea.minX, m_rectSpawnArea.maxX, randomUnit()));
        const float y =
            static_cast<float>(fromRange(m_rectSpawnArea.minY, m_rectSpawnArea.maxY, randomUnit()));
        const float a = m_rectSpawnAreaRotation / 180.0f * kPi;
        const float c = std::cos(a);
        const float s = std::sin(a);
        return Vector2f(origin.x + (x * c - y * s), origin.y + (x * s + y * c));
    }
    // Uniform in distance, so denser towards the centre.
    const double theta = randomUnit() * double(kTwoPi);
    const double d = randomUnit() * double(m_circleSpawnAreaRadius);
    return Vector2f(
        static_cast<float>(double(origin.x) + double(m_circleSpawnAreaCenter.x) + d * std::cos(theta)),
        static_cast<float>(double(origin.y) + double(m_circleSpawnAreaCenter.y) + d * std::sin(theta)));
}

Vector2f ParticleEmitter::getSpawnVelocity()
{
    const float minAngle = m_spawnVelocityAngleRange.min / 180.0f * kPi;
    const float maxAngle = m_spawnVelocityAngleRange.max / 180.0f * kPi;
    const double phi = fromRange(minAngle, maxAngle, randomUnit());
    const double speed = fromRange(m_spawnSpeedRange.min, m_spawnSpeedRange.max, randomUnit());
    return Vector2f(static_cast<float>(double(m_spawnBaseVelocity.x) + speed * std::cos(phi)),
                    static_cast<float>(double(m_spawnBaseVelocity.y) + speed * std::sin(phi)));
}

void ParticleEmitter::integrateParticle(Particle& particle) const
{
    // Verlet: x + (x - x_prev) * (1 - d) + g.
    const Vector2f p = particle.position;
    particle.position = p * m_twoMinusVelocityDamping -
                        particle.previousPosition * m_oneMinusVelocityDamping +
                        m_gravityTimesDeltaTimeSquared;
    particle.previousPosition = p;
    const float r = particle.rotation;
    particle.rotation = r * m_twoMinusAngularDamping - particle.previousRotation * m_oneMinusAngularDamping;
    particle.previousRotation = r;
}

Color ParticleEmitter::getColorAtAge(float age) const
{
    if (m_vecKeyframesColor.empty())
        return m_drawColor;
    return m_drawColor * findKeyframeValue(m_vecKeyframesColor, age);
}

Vector2f ParticleEmitter::getScaleAtAge(float age) const
{
    if (m_vecKeyframesScale.empty())
        return m_baseScale;
    const Vector2f k = findKeyframeValue(m_vecKeyframesScale, age);
    return Vector2f(m_baseScale.x * k.x, m_baseScale.y * k.y);
}

void ParticleEmitter::draw()
{
    Renderer* renderer = Renderer::getInstance();
    if (!renderer || !m_pParticleTexture || m_nFirstParticle == m_nEndParticle)
        return;
    createSharedBuffers();
    renderer->pushColor();
    m_drawColor = renderer->getColor();
    renderer->bindTexture(m_pParticleTexture, 0);
    renderer->bindVertexBuffer(m_renderMode == RM_Sparks ? s_sparkVertexBuffer : s_quadVertexBuffer,
                               renderer->getTexturedVertexStructure());

    const DisplayObject* space = getForeignParticleSpace();
    const size_t capacity = m_vecParticles.size();
    const double now = stageTime();
    // The range is fixed before the visit. Only the dead run at the old end is dropped (after
    // the visit): a dead particle among live ones (births out of order after the stage clock
    // went back) is skipped until it reaches that end, and no live particle is ever dropped.
    const uint64_t first = m_nFirstParticle;
    const uint64_t end = m_nEndParticle;
    uint64_t oldestLive = end;
    for (uint64_t i = end; i-- > first;)
    {
        const Particle& particle = m_vecParticles[static_cast<size_t>(i % capacity)];
        const double age = (now - particle.birthTime) / m_cycleDuration;
        if (age > 1.0)
            continue;
        oldestLive = i;
        // NaN (a zero cycle at the birth instant) counts as age 0.
        const float t = age > 0.0 ? static_cast<float>(age) : 0.0f;
        const Color color = getColorAtAge(t);
        if (color.a() == 0)
            continue;
        const Vector2f ageScale = getScaleAtAge(t);
        const Vector2f size(particle.scale.x * ageScale.x, particle.scale.y * ageScale.y);
        Vector2f position = particle.position;
        if (space)
            position = globalToLocal(space->localToGlobal(position));
        renderer->setColor(color);
        renderer->pushMatrix(Renderer::MM_ModelView);
        renderer->translate(position, Renderer::MM_ModelView);
        if (m_renderMode == RM_Sparks)
        {
            // Stretched from the particle back along its last step; its own rotation is unused.
            Vector2f previous = particle.previousPosition;
            if (space)
                previous = globalToLocal(space->localToGlobal(previous));
            const Vector2f d = position - previous;
            const float angle = std::atan2(d.y, d.x) / kPi * 180.0f + -90.0f;
            const float length = std::sqrt(d.x * d.x + d.y * d.y) * m_sparkTailScalar;
            renderer->rotate(angle, Renderer::MM_ModelView);
            renderer->scale(Vector2f(size.x, length), Renderer::MM_ModelView);
        }
        else
        {
            float angle = particle.rotation;
            if (space)
                angle = globalToLocalRotation(space->localToGlobalRotation(angle));
            renderer->scale(size, Renderer::MM_ModelView);
            renderer->rotate(angle, Renderer::MM_ModelView);
        }
        renderer->drawArrays(kTriangleStrip, 4, 0);
        renderer->popMatrix(Renderer::MM_ModelView);
    }
    m_nFirstParticle = oldestLive;
    renderer->popColor();
}

void ParticleEmitter::setTexture(Texture* texture)
{
    m_pParticleTexture = texture;
}

void ParticleEmitter::setTextureByName(const std::string& name)
{
    Renderer* renderer = Renderer::getInstance();
    setTexture(renderer ? renderer->loadTexture(name, Color(0u), true).get() : nullptr);
}

void ParticleEmitter::setBaseScale(const Vector2f& scale)
{
    m_baseScale = scale;
}

void ParticleEmitter::setRectSpawnArea(const Rectangle<float>& area, float rotationDegrees)
{
    m_rectSpawnArea = area;
    m_rectSpawnAreaRotation = rotationDegrees;
    m_isUsingRectSpawnArea = true;
}

void ParticleEmitter::setCircleSpawnArea(const Vector2f& centre, float radius)
{
    m_circleSpawnAreaCenter = centre;
    m_circleSpawnAreaRadius = radius;
    m_isUsingRectSpawnArea = false;
}

void ParticleEmitter::setSpawnBaseVelocity(const Vector2f& velocity)
{
    m_spawnBaseVelocity = velocity;
}

void ParticleEmitter::setSpawnVelocityAngleRange(float minDegrees, float maxDegrees)
{
    m_spawnVelocityAngleRange = Range<float>(minDegrees, maxDegrees);
}

void ParticleEmitter::setSpawnSpeedRange(float min, float max)
{
    m_spawnSpeedRange = Range<float>(min, max);
}

void ParticleEmitter::setSpawnRotationRange(float minDegrees, float maxDegrees)
{
    m_spawnRotationRange = Range<float>(minDegrees, maxDegrees);
}

void ParticleEmitter::setSpawnAngularVelocityRange(float min, float max)
{
    m_spawnAngularVelocityRange = Range<float>(min, max);
}

void ParticleEmitter::setSpawnScaleRange(float min, float max)
{
    m_spawnScaleRange = Range<Vector2f>(Vector2f(min, min), Vector2f(max, max));
}

void ParticleEmitter::setVelocityDamping(float damping)
{
    m_velocityDamping = damping;
    m_twoMinusVelocityDamping = 2.0f - damping;
    m_oneMinusVelocityDamping = 1.0f - damping;
}

void ParticleEmitter::setGravity(const Vector2f& gravity)
{
    const Stage* stage = Stage::getInstance();
    const double dt = stage ? stage->getFrameDuration() : 0.0;
    const float dtSquared = static_cast<float>(dt * dt);
    m_gravityTimesDeltaTimeSquared = gravity * dtSquared;
}

void ParticleEmitter::addColorKeyframe(Color color, float time)
{
    m_vecKeyframesColor.emplace_back(time, color);
    m_isColorKeyframesSorted = false;
}

void ParticleEmitter::addScaleKeyframe(const Vector2f& scale, float time)
{
    m_vecKeyframesScale.emplace_back(time, scale);
    m_isScaleKeyframesSorted = false;
}

void ParticleEmitter::clearColorKeyframes()
{
    m_vecKeyframesColor.clear();
    m_isColorKeyframesSorted = false;
}

void ParticleEmitter::clearScaleKeyframes()
{
    m_vecKeyframesScale.clear();
    m_isScaleKeyframesSorted = false;
}

} // namespace Weft
