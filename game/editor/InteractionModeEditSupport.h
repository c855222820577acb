/*
 * Gives the editor's sources small vector and rectangle helpers and lookups that tolerate missing
 * objects. To bound several pieces, start from emptyBounds and unite it with the boundsInParent of
 * each, which puts them all in the parent's coordinates. The lookups go through the World and Game
 * instances on each call and return null when a link is missing, so callers have to test the
 * result.
 */
#pragma once
// Shared by the source files of InteractionModeEdit only.
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"
#include "engine/display/Sprite.h"
#include "game/world/Game.h"
#include "game/world/Piece.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Gravelkeep
{
namespace EditSupport
{

inline const char* const s_snapGuideCanvas = "EditorCanvasSnapGuides";

inline const float s_inf = std::numeric_limits<float>::infinity();

// The neutral start for unite: minima at plus infinity and maxima at minus infinity give way to
// the first real rectangle.
inline Weft::Rectanglef emptyBounds()
{
    return Weft::Rectanglef(s_inf, s_inf, -s_inf, -s_inf);
}

inline float length(const Weft::Vector2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

inline float dot(const Weft::Vector2f& a, const Weft::Vector2f& b)
{
    return a.x * b.x + a.y * b.y;
}

// Rectangles that merely share an edge count as meeting.
inline bool meets(const Weft::Rectanglef& a, const Weft::Rectanglef& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

inline Weft::Rectanglef unite(const Weft::Rectanglef& a, const Weft::Rectanglef& b)
{
    return Weft::Rectanglef(std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
                            std::max(a.maxY, b.maxY));
}

inline Weft::Rectanglef boundsInParent(Piece* piece)
{
    return piece->localBoundsToParent(piece->getBounds());
}

inline PieceSet* pieceSet()
{
    World* world = World::getInstance();
    return world ? world->getPieceSet() : nullptr;
}

inline Weft::Camera* camera()
{
    Game* game = Game::getInstance();
    return game ? game->getCamera() : nullptr;
}

inline Weft::Graphics* canvasGraphics(const char* name)
{
    Game* game = Game::getInstance();
    Weft::Sprite* canvas = game ? dynamic_cast<Weft::Sprite*>(game->getLayer(name)) : nullptr;
    return canvas ? canvas->getGraphics() : nullptr;
}

} // namespace EditSupport
} // namespace Gravelkeep
