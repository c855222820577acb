#pragma once
// The vortex potion: breaking against a piece or a character it opens a black hole there, unless
// one is open already; on the ground, or at the end of its fuse, it only fizzles.
#include "game/world/Stone.h"

#include <string>

namespace Gravelkeep
{

class Potion : public Stone
{
    WEFT_DECLARE_CLASS(Potion)
public:
    // The stone, pivot (0, -4) and a fuse of 5 to 5.5 s.
    Potion(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot);
    explicit Potion(const std::string& name = s_defaultName);
    ~Potion() override;

    void onLifespanExpired() override;
    // After the release only: pieces and characters shatter it, the ground fizzles it.
    void onCollision(cpBody* own, cpBody* other, const Weft::Vector2f& impulse) override;

    // A black hole where it broke (fizzle while one is open), then gone.
    virtual void shatter();
    virtual void fizzle();
    // A one-shot violet glow.
    virtual void spawnSparkle();
};

} // namespace Gravelkeep
