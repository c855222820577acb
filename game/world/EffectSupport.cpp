/*
 * Lets effects run when the stage, audio system, game view or world does not exist: every function
 * looks its service up afresh on each call and falls back to a neutral result. The emitter helpers
 * prepare an emitter to end by itself, so the caller need not keep track of it afterwards.
 */
#include "game/world/EffectSupport.h"

#include "engine/display/Stage.h"
#include "game/world/Game.h"
#include "game/world/Physics.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"

namespace Gravelkeep
{

double stageTime()
{
    const Weft::Stage* stage = Weft::Stage::getInstance();
    return stage ? stage->getTime() : 0.0;
}

double stageFrameRate()
{
    const Weft::Stage* stage = Weft::Stage::getInstance();
    // A rate of 0 or less also becomes 30, which keeps stageFrameDuration() from dividing by 0.
    return stage && stage->getFrameRate() > 0.0 ? stage->getFrameRate() : 30.0;
}

double stageFrameDuration()
{
    return 1.0 / stageFrameRate();
}

Weft::AudioSystem::Sound* playSound(const std::string& name, bool loop, float volume)
{
    Weft::AudioSystem* audio = Weft::AudioSystem::getInstance();
    return audio ? audio->playSound(name, loop, volume) : nullptr;
}

// Takes the caller's pointer by reference and clears it, so a second call does nothing. Once the
// audio system is gone, the voice is not touched.
void stopSound(Weft::AudioSystem::Sound*& sound)
{
    if (sound && Weft::AudioSystem::getInstance())
        sound->stop();
    sound = nullptr;
}

Weft::DisplayObjectContainer* gameLayer(const char* name)
{
    const Game* game = Game::getInstance();
    return game ? game->getLayer(name) : nullptr;
}

bool addOnTopOfGameView(Weft::DisplayObject* object, const Weft::Vector2f& position)
{
    Game* game = Game::getInstance();
    if (!game || !object)
        return false;
    object->setPosition(position);
    game->addChild(object);
    return true;
}

void shakeCamera(float strength)
{
    if (const Game* game = Game::getInstance())
        if (Weft::Camera* camera = game->getCamera())
            camera->shake(strength);
}

void leaveTrailBehind(Weft::ParticleEmitter* emitter, Weft::DisplayObjectContainer* container,
                      const Weft::Vector2f& position)
{
    if (!emitter)
        return;
    // Removal from the owner may drop the last reference; this one carries the emitter through to
    // its new container. With no container, it is let go on return.
    const Weft::SmartPtr<Weft::ParticleEmitter> keep(emitter);
    if (Weft::DisplayObjectContainer* owner = emitter->getParent())
        owner->removeChild(emitter);
    emitter->setPosition(position);
    emitter->stopSpawning();
    emitter->setDestroyWhenAllDead(true);
    if (container)
        container->addChild(emitter);
}

void burstOnce(Weft::ParticleEmitter& emitter)
{
    emitter.burst(0, true);
    emitter.setDestroyWhenAllDead(true);
}

void driftWithBody(Weft::ParticleEmitter& emitter, cpBody* body)
{
    const World* world = World::getInstance();
    const float substeps = static_cast<float>(world ? world->getSubstepCount() : World::kSubstepCount);
    // Turns velocity per second into movement per substep: 300 units per second with 5 substeps
    // gives 300 / 30 / 5 = 2.
    emitter.setSpawnBaseVelocity(Physics::getVelocity(body) * (1.0f / 30.0f / substeps));
}

bool trebuchetHasReleased()
{
    const World* world = World::getInstance();
    const Trebuchet* trebuchet = world ? world->getTrebuchet() : nullptr;
    return trebuchet && trebuchet->m_state == Trebuchet::TREBUCHET_RELEASED;
}

} // namespace Gravelkeep
