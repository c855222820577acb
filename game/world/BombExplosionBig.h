#pragma once
// The big bomb's explosion: a pressure ring that widens and fades, a burst of dust along the
// ground, a rising column of dust and a two-part mushroom cloud that spins, rises and fades. The
// clip removes itself when its last segment (frame 70) ends.
#include "engine/display/MovieClip.h"

#include <string>

namespace Gravelkeep
{

class BombExplosionBig : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(BombExplosionBig)
public:
    static constexpr size_t kLastFrame = 70;

    explicit BombExplosionBig(const std::string& name = s_defaultName);
    ~BombExplosionBig() override;

    // Only the end of the last segment removes the clip.
    void onTweenFinished() override;
};

} // namespace Gravelkeep
