#pragma once
// The big bomb: twice the blast of a bomb with a longer reach, a sparking fuse of 4 s that
// brightens and climbs during its last part, and no explosion on contact.
#include "game/world/Bomb.h"

#include <string>

namespace Gravelkeep
{

class BombBig : public Bomb
{
    WEFT_DECLARE_CLASS(BombBig)
public:
    // The bomb with the big values and the trail re-styled as sparks.
    BombBig(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot);
    explicit BombBig(const std::string& name = s_defaultName);
    ~BombBig() override;

    // The bomb's steps, then the sparks' colour and height from the share of the lifespan gone.
    void update() override;
    // Contacts never set it off.
    void onCollision(cpBody* own, cpBody* other, const Weft::Vector2f& impulse) override;
    void spawnExplosionEffect() override;
};

} // namespace Gravelkeep
