/*
 * Shows a fire whose look follows the piece's burn fraction: an update reads that fraction, tints
 * and shrinks the piece by it and keeps the flames and smoke spread over it. It does not destroy
 * the piece; when the piece goes by other means, the emitters run empty and the decorator follows.
 * A count shared by all fires lowers the particle limits as more of them burn.
 */
#include "game/world/PieceDecoratorFire.h"

#include "engine/core/Property.h"
#include "game/world/Game.h"
#include "game/world/GameRandom.h"
#include "game/world/Piece.h"

#include <algorithm>

namespace Gravelkeep
{

// Both constructors add one and the destructor takes one off, so a fire that is fading out still
// counts towards the load. A new constructor must add one too.
int PieceDecoratorFire::s_nFires = 0;

WEFT_CLASS(PieceDecoratorFire, PieceDecorator)
void PieceDecoratorFire::bindClass(Weft::ClassInfo&) {}

namespace
{

const char* const kFireLoop = "Fire_Torch_Loop1";

Weft::ParticleEmitter& inGameSpace(Weft::ParticleEmitter& emitter)
{
    // Particles live in the game's space rather than the decorator's, so those already spawned do
    // not move along with the piece.
    emitter.setParticleSpace(Game::getInstance());
    return emitter;
}

} // namespace

PieceDecoratorFire::PieceDecoratorFire(Piece* piece, const std::string& name) : PieceDecorator(piece, name)
{
    ++s_nFires;
    // The times are the burnt share of the piece, 1 minus the burn fraction: it is black when 5%
    // is left and clear when nothing is.
    m_colorKeys = {{0.0, Weft::Color(0xFFFFFFFFu)}, {0.95, Weft::Color(0xFF000000u)}, {1.0, Weft::Color(0u)}};

    Weft::ParticleEmitter& smoke = inGameSpace(*m_pEmitter);
    smoke.setBaseScale(Weft::Vector2f(30.0f, 30.0f));
    smoke.setTextureByName("particle_smoke.png");
    smoke.setMaxParticles(8);
    smoke.setCycleDuration(1.5);
    smoke.setSpawnRotationRange(0.0f, 360.0f);
    smoke.setGravity(Weft::Vector2f(0.0f, -80.0f));
    smoke.setSpawnScaleRange(1.0f, 1.5f);
    smoke.setSpawnSpeedRange(0.0f, 0.0f);
    smoke.setSpawnAngularVelocityRange(-2.0f, 2.0f);
    smoke.setVelocityDamping(0.02f);
    smoke.addColorKeyframe(Weft::Color(0u), 0.0f);
    smoke.addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.25f);
    smoke.addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.5f);
    smoke.addColorKeyframe(Weft::Color(0u), 1.0f);
    smoke.addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.0f);
    smoke.addScaleKeyframe(Weft::Vector2f(3.0f, 3.0f), 1.0f);
    smoke.m_color = Weft::Color(0xDD333333u);

    m_pFlameEmitter = new Weft::ParticleEmitter("flame emitter");
    Weft::ParticleEmitter& flames = inGameSpace(*m_pFlameEmitter);
    flames.setBaseScale(Weft::Vector2f(16.0f, 16.0f));
    flames.setTextureByName("flame_particle.png");
    flames.setMaxParticles(12);
    flames.setCycleDuration(0.5);
    flames.setSpawnRotationRange(-5.0f, 5.0f);
    flames.setGravity(Weft::Vector2f(0.0f, -400.0f));
    flames.setSpawnScaleRange(0.8f, 1.5f);
    flames.setSpawnVelocityAngleRange(0.0f, 0.0f);
    flames.setSpawnSpeedRange(-2.0f, 2.0f);
    flames.setSpawnAngularVelocityRange(-0.2f, 0.2f);
    flames.setVelocityDamping(0.0f);
    flames.addScaleKeyframe(Weft::Vector2f(0.0f, 0.0f), 0.0f);
    flames.addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.1f);
    flames.addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.8f);
    flames.addScaleKeyframe(Weft::Vector2f(0.0f, 0.0f), 1.0f);
    flames.m_color = Weft::Color(0xFFFFFFFFu);
    addChild(m_pFlameEmitter.get());

    // All fires share one buffer of 16 voices.
    const float r = static_cast<float>(randomFraction());
    // The random number is drawn before this test, so the number of draws is the same with and
    // without audio.
    if (Weft::AudioSystem* audio = Weft::AudioSystem::getInstance())
    {
        // Only the first fire creates the buffer; later ones find it by name.
        if (!audio->findBuffer(kFireLoop))
            audio->createBuffer(kFireLoop, 16, 0.0, -1.0);
        m_pFireSound = audio->playSound(kFireLoop, true, 1.0f);
        // A draw of 0.5 gives a pitch of 0.7. Varying it keeps several fires from sounding as one.
        if (m_pFireSound)
            m_pFireSound->setPitch(0.15f + 1.1f * r);
    }
}

PieceDecoratorFire::PieceDecoratorFire(const std::string& name) : PieceDecorator(name)
{
    ++s_nFires;
}

PieceDecoratorFire::~PieceDecoratorFire()
{
    --s_nFires;
    // The sound is a plain pointer obtained from the audio system, so it is touched only while
    // that system exists. The loop plays on through the fade and stops here.
    if (Weft::AudioSystem::getInstance() && m_pFireSound)
        m_pFireSound->stop();
}

void PieceDecoratorFire::update()
{
    if (m_isMarkedForDeletion)
        return;
    Piece* piece = m_pPiece.get();
    if (piece && !piece->isMarkedForDeletion())
    {
        const float f = piece->getBurnFraction();
        PieceDecorator::update();
        // The base update may have marked this decorator, in which case nothing more is applied to
        // the piece.
        if (m_isMarkedForDeletion)
            return;
        // Up to 4 fires give load 0 and 10 or more give 1. With 7 fires it is 0.5: the smoke limit
        // is 8 - 2 = 6 and the flame limit 12 - 3 = 9, as the cast cuts -3.5 to -3. At full load
        // they are 4 and 5.
        const float load = std::min(1.0f, std::max(0.0f, static_cast<float>(s_nFires - kFullEffectFires) /
                                                             (kThinnestEffectFires - kFullEffectFires)));
        m_pEmitter->setMaxParticles(static_cast<size_t>(8 + static_cast<int>(-4.0f * load)));
        m_pFlameEmitter->setMaxParticles(static_cast<size_t>(12 + static_cast<int>(-7.0f * load)));
        piece->m_color = evaluate(m_colorKeys, 1.0 - f);
        // An unburnt piece has scale 1, a half burnt one 0.95 and a fully burnt one 0.9.
        const float scale = 1.0f - 0.1f * (1.0f - f);
        piece->m_scale = Weft::Vector2f(scale, scale);
        spreadOver(*m_pFlameEmitter, *piece);
        return;
    }
    // Only the emitters advance here; the base update would mark the decorator at once when the
    // piece no longer exists, and the last flames would vanish with it.
    updateContents();
    if (!m_isMarkedForDeletion)
        fadeOut(m_pFlameEmitter.get());
}

} // namespace Gravelkeep
