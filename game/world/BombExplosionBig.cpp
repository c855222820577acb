/*
 * The constructor builds the whole effect and starts it; after that only the end-of-tween callback
 * has work to do. Emitters sit inside host clips, and each host has its own timeline, so the
 * movement inside a host and the fade the main timeline gives that host run side by side.
 * Keyframes address children by name, so a name in a setChildState call has to match the one its
 * child was created with. The local helpers hold the settings that the emitters and keyframe
 * states have in common.
 */
#include "game/world/BombExplosionBig.h"

#include "engine/core/Property.h"
#include "engine/display/ParticleEmitter.h"
#include "game/world/EffectSupport.h"

namespace Gravelkeep
{

WEFT_CLASS(BombExplosionBig, Weft::MovieClip)
void BombExplosionBig::bindClass(Weft::ClassInfo&) {}

namespace
{

// Builds a target state from nothing, for keyframes whose child must end up somewhere other than
// where it stands. Where a child should simply stay as it is, the constructor copies its current
// state instead.
Weft::DisplayObjectState placed(const Weft::Vector2f& position, uint32_t color, float rotation = 0.0f,
                                const Weft::Vector2f& scale = Weft::Vector2f(1.0f, 1.0f))
{
    Weft::DisplayObjectState s;
    s.m_position = position;
    s.m_scale = scale;
    s.m_rotationDegrees = rotation;
    s.m_color = Weft::Color(color);
    return s;
}

// What the three dust emitters share.
Weft::ParticleEmitter::Ptr dust(const char* name, const Weft::Vector2f& baseScale, size_t count, double cycle)
{
    Weft::ParticleEmitter::Ptr e(new Weft::ParticleEmitter(name));
    e->setTextureByName("DustCloud.png");
    e->setBaseScale(baseScale);
    e->setMaxParticles(count);
    e->setCycleDuration(cycle);
    e->setSpawnRotationRange(0.0f, 360.0f);
    e->setGravity(Weft::Vector2f(0.0f, 0.0f));
    e->setVelocityDamping(0.05f);
    e->m_color = Weft::Color(0xFFFFFFFFu);
    return e;
}

// Runs from nothing to full white at brightAt, to the middle tint at 0.5 and back to nothing at 1.
// Callers pass 0.25 or 0.1; a value of 0.5 or more would put the keys out of rising order.
void colourKeys(Weft::ParticleEmitter& e, float brightAt, uint32_t middle)
{
    e.addColorKeyframe(Weft::Color(0x00000000u), 0.0f);
    e.addColorKeyframe(Weft::Color(0xFFFFFFFFu), brightAt);
    e.addColorKeyframe(Weft::Color(middle), 0.5f);
    e.addColorKeyframe(Weft::Color(0x00000000u), 1.0f);
}

// The size holds for the first twentieth, then doubles by the end, so the dust spreads as it thins
// out.
void growingScaleKeys(Weft::ParticleEmitter& e)
{
    e.addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.0f);
    e.addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.05f);
    e.addScaleKeyframe(Weft::Vector2f(2.0f, 2.0f), 1.0f);
}

} // namespace

BombExplosionBig::BombExplosionBig(const std::string& name) : Weft::MovieClip(name)
{
    // 0xAA is 170 of 255, so all four channels of the clip stand at about two thirds.
    m_color = Weft::Color(0xAAAAAAAAu);
    // These offsets serve both the starting positions and the three host keyframes below, so the
    // halves rise straight up; changing them here moves both together.
    const float mushroomX[2] = {-30.0f, 30.0f};
    const char* const mushroomNames[2] = {"mushroom0", "mushroom1"};

    Weft::Sprite::Ptr ring(new Weft::Sprite("pressureRing"));
    ring->setTextureByName("BigBombRing.png", true);
    addChild(ring.get());

    Weft::MovieClip::Ptr mushroomHost(new Weft::MovieClip("mushroom host"));
    for (int i = 0; i < 2; ++i)
    {
        Weft::MovieClip::Ptr mushroom(new Weft::MovieClip(mushroomNames[i]));
        mushroom->setPosition(Weft::Vector2f(mushroomX[i], -120.0f));
        Weft::ParticleEmitter::Ptr particles = dust("mushroom particles", Weft::Vector2f(60.0f, 60.0f), 50, 1.0);
        particles->setCircleSpawnArea(Weft::Vector2f(0.0f, 0.0f), 60.0f);
        particles->setSpawnVelocityAngleRange(0.0f, 360.0f);
        particles->setSpawnSpeedRange(0.0f, 1.0f);
        particles->setSpawnAngularVelocityRange(-2.0f, 2.0f);
        colourKeys(*particles, 0.25f, 0xFF333333u);
        mushroom->addChild(particles.get());
        mushroom->addKeyframe(0)->setChildState("mushroom particles", placed(Weft::Vector2f(), 0xFFFFFFFFu));
        // Frame 60 ends on a whole turn, which looks the same as frame 0, so the loop shows no
        // jump. The two halves turn in opposite directions.
        mushroom->addKeyframe(60)->setChildState("mushroom particles",
                                                 placed(Weft::Vector2f(), 0xFFFFFFFFu, i == 0 ? -360.0f : 360.0f));
        mushroom->setFrameTweener(0, &s_tweenerLinear);
        mushroom->setLooping(true);
        mushroomHost->addChild(mushroom.get());
    }
    addChild(mushroomHost.get());

    Weft::MovieClip::Ptr verticalHost(new Weft::MovieClip("vertical host"));
    Weft::ParticleEmitter::Ptr vertical = dust("vertical", Weft::Vector2f(40.0f, 40.0f), 100, 1.0);
    // Negative y is up here: the area is 70 wide and reaches from the ground line to 100 above it.
    vertical->setRectSpawnArea(Weft::Rectanglef(-35.0f, -100.0f, 35.0f, 0.0f), 0.0f);
    // Particles live in this clip's space, not the emitter's, so dust already released stays
    // behind as a column while the emitter climbs.
    vertical->setParticleSpace(this);
    // A narrow cone of 10 degrees around -90, which is straight up.
    vertical->setSpawnVelocityAngleRange(-95.0f, -85.0f);
    vertical->setSpawnSpeedRange(-2.0f, 10.0f);
    vertical->setSpawnAngularVelocityRange(-1.0f, 1.0f);
    colourKeys(*vertical, 0.25f, 0xFF999999u);
    growingScaleKeys(*vertical);
    verticalHost->addChild(vertical.get());
    addChild(verticalHost.get());

    // The cycle is 70 frames turned into seconds, the length of the main timeline: at 30 frames
    // per second 70 / 30 is about 2.33 s. Keep it in step with kLastFrame. stageFrameRate()
    // returns only positive values, so the division needs no check.
    Weft::ParticleEmitter::Ptr floor = dust("floor dust", Weft::Vector2f(40.0f, 40.0f), 20, 70.0 / stageFrameRate());
    floor->setSpawnVelocityAngleRange(-10.0f, 10.0f);
    // A negative speed sends a particle backwards along its angle, so one narrow range around 0
    // degrees throws dust both left and right.
    floor->setSpawnSpeedRange(-10.0f, 10.0f);
    floor->setSpawnAngularVelocityRange(-1.0f, 1.0f);
    colourKeys(*floor, 0.1f, 0xFF999999u);
    growingScaleKeys(*floor);
    addChild(floor.get());

    // The emitters start: the floor dust in one burst, the column already a cycle old.
    floor->burst(0, true);
    vertical->prewarm();

    // The mushroom host: both halves appear at frame 6, rise and fade in until 40, rise on to 70.
    mushroomHost->addKeyframe(0);
    Keyframe* m6 = mushroomHost->addKeyframe(6);
    Keyframe* m40 = mushroomHost->addKeyframe(40);
    Keyframe* m70 = mushroomHost->addKeyframe(70);
    for (int i = 0; i < 2; ++i)
    {
        // The climb is one straight line cut in two: 200 units over the 64 frames from 6 to 70 is
        // 3.125 a frame, and 34 frames after -120 that gives -226.25. Moving one of these keys
        // alone would put a change of speed at frame 40.
        m6->setChildState(mushroomNames[i], placed({mushroomX[i], -120.0f}, 0x00000000u));
        m40->setChildState(mushroomNames[i], placed({mushroomX[i], -226.25f}, 0xFFFFFFFFu));
        m70->setChildState(mushroomNames[i], placed({mushroomX[i], -320.0f}, 0xFFFFFFFFu));
    }
    mushroomHost->setFrameTweener(6, &s_tweenerLinear);
    mushroomHost->setFrameTweener(40, &s_tweenerLinear);
    mushroomHost->setLooping(false);

    verticalHost->addKeyframe(0)->setChildState("vertical", Weft::DisplayObjectState(*vertical));
    verticalHost->addKeyframe(70)->setChildState("vertical", placed({0.0f, -250.0f}, 0xFFFFFFFFu));
    verticalHost->setFrameTweener(0, &s_tweenerQuadEaseIn);
    verticalHost->setLooping(false);

    Keyframe* k0 = addKeyframe(0);
    // The ring's height is a third of its width at both ends (1 to 1/3, 12 to 4), so it keeps the
    // look of a circle lying on the ground.
    k0->setChildState("pressureRing", placed({0.0f, 0.0f}, 0xFF777777u, 0.0f, {1.0f, 1.0f / 3.0f}));
    k0->setChildState("mushroom host", Weft::DisplayObjectState(*mushroomHost));
    k0->setChildState("vertical host", Weft::DisplayObjectState(*verticalHost));
    k0->setChildState("floor dust", Weft::DisplayObjectState(*floor));
    Keyframe* k20 = addKeyframe(20);
    k20->setChildState("pressureRing", placed({0.0f, 0.0f}, 0x00000000u, 0.0f, {12.0f, 4.0f}));
    // The hosts have the same state here as at frame 0, so during the first segment only the ring
    // changes.
    k20->setChildState("mushroom host", Weft::DisplayObjectState(*mushroomHost));
    k20->setChildState("vertical host", Weft::DisplayObjectState(*verticalHost));
    k20->setChildState("floor dust", Weft::DisplayObjectState(*floor));
    Keyframe* k45 = addKeyframe(45);
    k45->setChildState("floor dust", Weft::DisplayObjectState(*floor));
    k45->setChildState("mushroom host", placed({0.0f, 0.0f}, 0xFFFFFFFFu));
    // The fades are staggered: the column goes between 20 and 45, the mushroom between 45 and 70.
    // A child that has faded out is left out of the keyframes after that.
    k45->setChildState("vertical host", placed({0.0f, 0.0f}, 0x00000000u));
    Keyframe* k70 = addKeyframe(kLastFrame);
    k70->setChildState("floor dust", Weft::DisplayObjectState(*floor));
    k70->setChildState("mushroom host", placed({0.0f, 0.0f}, 0x00000000u));
    // Each tweener is set on the frame where its segment starts: 0 to 20, 20 to 45 and 45 to 70.
    setFrameTweener(0, &s_tweenerQuadEaseOut);
    setFrameTweener(20, &s_tweenerQuadEaseIn);
    setFrameTweener(45, &s_tweenerSinEaseOut);
    setLooping(false);

    // Each nested clip has its own playhead and is started separately. The halves are fetched by
    // name because the pointers from the building loop have gone out of scope.
    for (int i = 0; i < 2; ++i)
        if (Weft::MovieClip* mushroom = dynamic_cast<Weft::MovieClip*>(mushroomHost->getChildByName(mushroomNames[i])))
            mushroom->gotoAndPlay(0);
    mushroomHost->gotoAndPlay(0);
    verticalHost->gotoAndPlay(0);
    gotoAndPlay(0);
}

BombExplosionBig::~BombExplosionBig() = default;

void BombExplosionBig::onTweenFinished()
{
    // The callback also comes for the segments ending at 20 and 45; without this test the clip
    // would vanish with the ring.
    if (m_currentFrame == kLastFrame)
        markForDeletion();
}

} // namespace Gravelkeep
