#pragma once
// Small services the projectiles and their effects share: the stage clock, sounds that may have
// no audio system behind them, the game view's layers and camera, and trails handed over to a
// container when their projectile ends.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Vector2.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/ParticleEmitter.h"

#include <string>

struct cpBody;

namespace Gravelkeep
{

// Stage seconds; 0 without a stage.
double stageTime();
// Frames per second of the stage; 30 without one.
double stageFrameRate();
// 1 / the frame rate.
double stageFrameDuration();

// Null when there is no audio system or it has no voice for the name.
Weft::AudioSystem::Sound* playSound(const std::string& name, bool loop, float volume);
// Stops a voice started by playSound (only while the audio system exists) and forgets it.
void stopSound(Weft::AudioSystem::Sound*& sound);

// The game view's layer of that name, or null without a game view or layer.
Weft::DisplayObjectContainer* gameLayer(const char* name);
// Appends the object on top of the game view; false without one.
bool addOnTopOfGameView(Weft::DisplayObject* object, const Weft::Vector2f& position);
// Shakes the game view's camera, if there is one.
void shakeCamera(float strength);

// The emitter leaves its owner, stops spawning, ends itself after its last particle and goes on
// at position in container (dropped when there is none), so a trail fades out where it was.
void leaveTrailBehind(Weft::ParticleEmitter* emitter, Weft::DisplayObjectContainer* container,
                      const Weft::Vector2f& position);

// One burst of every particle, then no more; ends itself after the last one.
void burstOnce(Weft::ParticleEmitter& emitter);

// A trail's new particles drift with the body: its velocity per substep of a 30 fps frame.
void driftWithBody(Weft::ParticleEmitter& emitter, cpBody* body);

// The World's trebuchet has let its projectile go; false without a World or trebuchet.
bool trebuchetHasReleased();

} // namespace Gravelkeep
