#pragma once
// The bomb's explosion: 33 frames of pictures, then the last picture taken over by a child that
// grows by a fifth while it fades out; the clip removes itself when that fade ends.
#include "engine/display/MovieClip.h"

#include <string>

namespace Gravelkeep
{

class BombExplosion : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(BombExplosion)
public:
    static constexpr size_t kPictureFrames = 33;
    static constexpr size_t kFadeEndFrame = 150;

    explicit BombExplosion(const std::string& name = s_defaultName);
    ~BombExplosion() override;

    void onTweenFinished() override;
};

} // namespace Gravelkeep
