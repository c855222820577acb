/*
 * Builds a row of coin sprites and recolours them to show how many are left. setup replaces the
 * children and keeps the drawing order in m_isReversed, which setFilled needs to turn child
 * indices back into logical ones, so setup comes first.
 */
#include "game/editor/CoinDisplay.h"

#include "engine/core/Property.h"

#include <cmath>

namespace Gravelkeep
{

WEFT_CLASS(CoinDisplay, Weft::Sprite)
void CoinDisplay::bindClass(Weft::ClassInfo&) {}

CoinDisplay::CoinDisplay(const std::string& name) : Weft::Sprite(name) {}

CoinDisplay::~CoinDisplay() = default;

void CoinDisplay::setup(int count, const Weft::Vector2f& step, bool reversed)
{
    while (getNumChildren() > 0)
        removeChildAt(0);
    m_isReversed = reversed;
    for (int i = 0; i < count; ++i)
    {
        Weft::Sprite::Ptr coin(new Weft::Sprite());
        coin->setTextureByName("coin.png", true);
        coin->setPosition(Weft::Vector2f(static_cast<float>(i) * step.x, static_cast<float>(i) * step.y));
        // Inserting at the front moves the earlier coins up: a count of 3 ends with the children
        // in the order 2, 1, 0.
        if (reversed)
            addChildAt(coin, 0);
        else
            addChild(coin);
    }
}

void CoinDisplay::setFilled(int n, float dim)
{
    // The integer part of dim * 255 taken modulo 256, as an unsigned byte; a non-finite or
    // out-of-range product counts as 0.
    const double scaled = std::trunc(static_cast<double>(dim) * 255.0);
    uint32_t grey = 0;
    if (std::isfinite(scaled) && std::fabs(scaled) < 4294967296.0)
        grey = static_cast<uint32_t>(static_cast<int64_t>(scaled)) & 0xFFu;
    // A dim of 0.2 gives 51, hence the colour 0x33333333.
    const Weft::Color dimmed(grey << 24 | grey << 16 | grey << 8 | grey);
    const int count = getNumChildren();
    for (int child = 0; child < count; ++child)
    {
        // With 5 reversed children, child 4 is logical 0, so n = 2 brightens children 4 and 3.
        const int logical = m_isReversed ? count - 1 - child : child;
        getChildAt(child)->m_color = logical < n ? Weft::Color(0xFFFFFFFFu) : dimmed;
    }
}

} // namespace Gravelkeep
