#pragma once
// An effect that clings to one castle piece: it follows the piece, spawns its particles over the
// piece's outline and goes away by itself when the piece is gone. Lives in the game view's layer
// "PieceDecorators".
#include "engine/core/Color.h"
#include "engine/display/ParticleEmitter.h"
#include "engine/display/Sprite.h"
#include "engine/display/Tweener.h"

#include <string>
#include <vector>

namespace Gravelkeep
{

class Piece;

class PieceDecorator : public Weft::Sprite
{
    WEFT_DECLARE_CLASS(PieceDecorator)
public:
    // A colour at a time of a decorator's course.
    struct ColorKey
    {
        double m_time;
        Weft::Color m_color;
    };
    typedef std::vector<ColorKey> ColorKeys;

    PieceDecorator(Piece* piece, const std::string& name);
    // The factory's form: no piece, no emitter.
    explicit PieceDecorator(const std::string& name = s_defaultName);
    ~PieceDecorator() override;

    // The emitters advance; without its piece the decorator is marked; otherwise it moves onto the
    // piece and spreads the smoke over the piece's outline.
    void update() override;

    // The first key's colour up to its time, the last key's after its time, else the colour
    // between the two keys around t.
    static Weft::Color evaluate(const ColorKeys& keys, double t);
    // The piece's own bounds turned by its rotation, as a spawn area.
    static void spreadOver(Weft::ParticleEmitter& emitter, Piece& piece);

    Weft::SmartPtr<Weft::ParticleEmitter> m_pEmitter;
    Weft::WeakPtr<Piece> m_pPiece;

protected:
    // Both emitters stop spawning and go when their last particle has; the decorator goes when
    // both have.
    void fadeOut(Weft::ParticleEmitter* other);
    // The ordinary container update (the emitters), without following the piece.
    void updateContents() { Weft::Sprite::update(); }
};

} // namespace Gravelkeep
