/*
 * Keeps an effect sprite on its piece: an update first advances the child emitters, then copies
 * the piece's position and passes its turned bounds on as the spawn area. The constructor that
 * takes a piece also makes the emitter, which derived classes then set up. Their updates call
 * fadeOut again and again once the piece is going, because the emitters need further updates to
 * run empty.
 */
#include "game/world/PieceDecorator.h"

#include "engine/core/Property.h"
#include "game/world/Piece.h"

namespace Gravelkeep
{

WEFT_CLASS(PieceDecorator, Weft::Sprite)
void PieceDecorator::bindClass(Weft::ClassInfo&) {}

PieceDecorator::PieceDecorator(Piece* piece, const std::string& name) : Weft::Sprite(name), m_pPiece(piece)
{
    if (piece)
        m_position = piece->m_position;
    m_pEmitter = new Weft::ParticleEmitter("emitter for PieceDecorator");
    addChild(m_pEmitter.get());
}

PieceDecorator::PieceDecorator(const std::string& name) : Weft::Sprite(name) {}

PieceDecorator::~PieceDecorator() = default;

void PieceDecorator::update()
{
    Weft::Sprite::update();
    if (m_isMarkedForDeletion)
        return;
    Piece* piece = m_pPiece.get();
    if (!piece)
    {
        markForDeletion();
        return;
    }
    m_position = piece->m_position;
    if (m_pEmitter)
        spreadOver(*m_pEmitter, *piece);
}

Weft::Color PieceDecorator::evaluate(const ColorKeys& keys, double t)
{
    if (keys.empty())
        return Weft::Color(0xFFFFFFFFu);
    // The negated test also sends a NaN time here. With keys sorted by time, whatever passes this
    // and the next test lies between two keys, so the scan below stops inside the list.
    if (!(t > keys.front().m_time))
        return keys.front().m_color;
    if (t > keys.back().m_time)
        return keys.back().m_color;
    size_t k = 1;
    while (k < keys.size() && keys[k].m_time < t)
        ++k;
    const ColorKey& before = keys[k - 1];
    const ColorKey& after = keys[k];
    // With keys at 0 and 0.95, t = 0.475 gives f = 0.5, the colour halfway between them.
    const double span = after.m_time - before.m_time;
    const float f = span > 0.0 ? static_cast<float>((t - before.m_time) / span) : 1.0f;
    return before.m_color.lerp(after.m_color, f);
}

void PieceDecorator::spreadOver(Weft::ParticleEmitter& emitter, Piece& piece)
{
    emitter.setRectSpawnArea(piece.getBounds(), piece.m_rotationDegrees);
}

void PieceDecorator::fadeOut(Weft::ParticleEmitter* other)
{
    for (Weft::ParticleEmitter* emitter : {m_pEmitter.get(), other})
    {
        if (!emitter)
            continue;
        emitter->stopSpawning();
        emitter->setDestroyWhenAllDead(true);
    }
    // A missing emitter counts as gone, so a decorator without emitters is marked on the first
    // call.
    const bool emitterGone = !m_pEmitter || m_pEmitter->isMarkedForDeletion();
    const bool otherGone = !other || other->isMarkedForDeletion();
    if (emitterGone && otherGone)
        markForDeletion();
}

} // namespace Gravelkeep
