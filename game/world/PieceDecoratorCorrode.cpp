/*
 * Plays a timed decay on a piece and then destroys it. The constructor notes the stage time and
 * sets up two emitters; each update turns the elapsed time into a fraction t that drives the
 * piece's colour and scale. Once t passes 1 the piece is marked for deletion, and from then on
 * updates only let the remaining particles run out until the decorator can go too.
 */
#include "game/world/PieceDecoratorCorrode.h"

#include "engine/core/Property.h"
#include "engine/display/Stage.h"
#include "game/world/Game.h"
#include "game/world/Material.h"
#include "game/world/Piece.h"

namespace Gravelkeep
{

WEFT_CLASS(PieceDecoratorCorrode, PieceDecorator)
void PieceDecoratorCorrode::bindClass(Weft::ClassInfo&) {}

namespace
{

// Without a stage the time is 0, so a decorator made and updated without one stays at t = 0.
double stageTime()
{
    const Weft::Stage* stage = Weft::Stage::getInstance();
    return stage ? stage->getTime() : 0.0;
}

} // namespace

PieceDecoratorCorrode::PieceDecoratorCorrode(Piece* piece, const std::string& name)
    : PieceDecorator(piece, name), m_startTime(stageTime()), m_duration(3.0)
{
    // The times are fractions of m_duration, not seconds. At 3 s the piece darkens from white to
    // black by 2.85 s and turns from opaque black to clear in the last 0.15 s.
    m_colorKeys = {{0.0, Weft::Color(0xFFFFFFFFu)}, {0.95, Weft::Color(0xFF000000u)}, {1.0, Weft::Color(0u)}};

    // The base constructor has already made this emitter, with or without a piece, so it can be
    // dereferenced here.
    Weft::ParticleEmitter& smoke = *m_pEmitter;
    smoke.setParticleSpace(Game::getInstance());
    smoke.setBaseScale(Weft::Vector2f(10.0f, 10.0f));
    smoke.setTextureByName("particle_smoke.png");
    smoke.setMaxParticles(30);
    smoke.setCycleDuration(0.5);
    smoke.setSpawnRotationRange(0.0f, 360.0f);
    smoke.setGravity(Weft::Vector2f(0.0f, -200.0f));
    smoke.setSpawnSpeedRange(0.0f, 0.0f);
    smoke.setSpawnAngularVelocityRange(-1.0f, 1.0f);
    smoke.setVelocityDamping(0.01f);
    smoke.addColorKeyframe(Weft::Color(0u), 0.0f);
    smoke.addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.1f);
    smoke.addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.5f);
    smoke.addColorKeyframe(Weft::Color(0u), 1.0f);
    smoke.addScaleKeyframe(Weft::Vector2f(0.0f, 0.0f), 0.0f);
    smoke.addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.1f);
    smoke.addScaleKeyframe(Weft::Vector2f(2.0f, 2.0f), 1.0f);
    smoke.m_color = Weft::Color(0xAA333333u);

    m_pDripEmitter = new Weft::ParticleEmitter("chunk drip emitter");
    Weft::ParticleEmitter& drips = *m_pDripEmitter;
    drips.setParticleSpace(Game::getInstance());
    drips.setBaseScale(Weft::Vector2f(15.0f, 15.0f));
    drips.setTextureByName(piece ? chunkTextureOf(*piece) : std::string());
    drips.setMaxParticles(20);
    drips.setCycleDuration(0.75);
    drips.setSpawnRotationRange(0.0f, 360.0f);
    drips.setGravity(Weft::Vector2f(0.0f, 400.0f));
    drips.setSpawnSpeedRange(0.0f, 0.0f);
    drips.setSpawnAngularVelocityRange(-0.5f, 0.5f);
    drips.setVelocityDamping(0.01f);
    drips.addColorKeyframe(Weft::Color(0u), 0.0f);
    drips.addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.2f);
    drips.addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.8f);
    drips.addColorKeyframe(Weft::Color(0u), 1.0f);
    drips.addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.0f);
    drips.addScaleKeyframe(Weft::Vector2f(0.0f, 0.0f), 1.0f);
    drips.m_color = Weft::Color(0xFFFFFFFFu);
    // Drawn behind the smoke.
    addChildAt(m_pDripEmitter.get(), 0);
}

// Neither emitter exists in this form. While no piece is set, update takes the fading path, which
// accepts null emitters, and never reaches the lines that dereference them.
PieceDecoratorCorrode::PieceDecoratorCorrode(const std::string& name) : PieceDecorator(name) {}

PieceDecoratorCorrode::~PieceDecoratorCorrode() = default;

std::string PieceDecoratorCorrode::chunkTextureOf(const Piece& piece)
{
    switch (piece.m_material)
    {
    case MATERIAL_FLESH:
        return "chunk_flesh.png";
    case MATERIAL_WOOD:
        return "chunk_wood.png";
    case MATERIAL_STONE:
        return "chunk_stone.png";
    case MATERIAL_METAL:
        return "chunk_metal.png";
    // Diamond, among others, ends up here. A piece without a texture gives an empty name.
    default:
        return piece.getTexture() ? piece.getTexture()->getName() : std::string();
    }
}

void PieceDecoratorCorrode::update()
{
    if (m_isMarkedForDeletion)
        return;
    Piece* piece = m_pPiece.get();
    if (piece && !piece->isMarkedForDeletion())
    {
        // Halfway through, 1.5 s of 3 s, t is 0.5 and the scale below 0.875; at t = 1 the scale is
        // 0.75. A duration of zero or less gives 2.0, which skips the decay and goes straight to
        // the end.
        const double t = m_duration > 0 ? (stageTime() - m_startTime) / m_duration : 2.0;
        if (t <= 1.0)
        {
            PieceDecorator::update();
            piece->m_color = evaluate(m_colorKeys, t);
            const float scale = static_cast<float>(1.0 - 0.25 * t);
            piece->m_scale = Weft::Vector2f(scale, scale);
            // The base update can mark this decorator, so the flag is read again before the drips
            // are placed.
            if (!m_isMarkedForDeletion)
                spreadOver(*m_pDripEmitter, *piece);
            return;
        }
        // The base update is not used from here on: it would mark the decorator as soon as the
        // piece is gone and cut off the particles still in flight.
        updateContents();
        // Kept alive across its removal from the piece set and the layer.
        Weft::SmartPtr<Piece> held(piece);
        if (!piece->isMarkedForDeletion())
            piece->markForDeletion();
        fadeOut(m_pDripEmitter.get());
        return;
    }
    updateContents();
    if (!m_isMarkedForDeletion)
        fadeOut(m_pDripEmitter.get());
}

} // namespace Gravelkeep
