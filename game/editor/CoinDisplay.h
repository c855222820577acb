#pragma once
// The editor's coin budget as a row of coin icons: one per coin, those still available bright,
// the spent ones dimmed. Logical index i is the coin at i steps from the row's origin; reversed,
// the later coins are drawn beneath the earlier ones (child index count - 1 - i).
#include "engine/core/Vector2.h"
#include "engine/display/Sprite.h"

#include <string>

namespace Gravelkeep
{

class CoinDisplay : public Weft::Sprite
{
    WEFT_DECLARE_CLASS(CoinDisplay)
public:
    explicit CoinDisplay(const std::string& name = s_defaultName);
    ~CoinDisplay() override;

    // Replaces every child with count coins at i * step; a count below 1 leaves the row empty.
    void setup(int count, const Weft::Vector2f& step, bool reversed);
    // Coins of logical index below n white, the others grey: dim * 255 in all four bytes.
    void setFilled(int n, float dim);

    bool m_isReversed = false;
};

} // namespace Gravelkeep
