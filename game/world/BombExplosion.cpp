#include "game/world/BombExplosion.h"

#include "engine/core/Property.h"
#include "game/world/GameRandom.h"

#include <cstdio>

namespace Gravelkeep
{

WEFT_CLASS(BombExplosion, Weft::MovieClip)
void BombExplosion::bindClass(Weft::ClassInfo&) {}

namespace
{

Weft::DisplayObjectState state(const Weft::Vector2f& scale, uint32_t color)
{
    Weft::DisplayObjectState s;
    s.m_position = Weft::Vector2f(0.0f, 0.0f);
    s.m_scale = scale;
    s.m_rotationDegrees = 0.0f;
    s.m_color = Weft::Color(color);
    return s;
}

} // namespace

BombExplosion::BombExplosion(const std::string& name) : Weft::MovieClip(name)
{
    m_scale = Weft::Vector2f(2.0f, 2.0f);
    m_rotationDegrees = static_cast<float>(360.0 * randomFraction());

    char picture[32];
    for (size_t frame = 0; frame < kPictureFrames; ++frame)
    {
        std::snprintf(picture, sizeof picture, "explosion_%04d.png", static_cast<int>(frame + 1));
        addKeyframe(frame)->setTextureByName(picture);
    }

    Weft::Sprite::Ptr fade(new Weft::Sprite("fadeChild"));
    fade->setTextureByName("explosion_0033.png", true);
    addChild(fade.get());

    Keyframe* start = addKeyframe(kPictureFrames);
    start->setTexture(nullptr);
    start->setChildState("fadeChild", state(Weft::Vector2f(1.0f, 1.0f), 0xFFFFFFFFu));
    Keyframe* end = addKeyframe(kFadeEndFrame);
    end->setTexture(nullptr);
    end->setChildState("fadeChild", state(Weft::Vector2f(1.2f, 1.2f), 0x00000000u));
    setFrameTweener(kPictureFrames, &s_tweenerQuadEaseIn);

    gotoAndPlay(0);
}

BombExplosion::~BombExplosion() = default;

void BombExplosion::onTweenFinished()
{
    markForDeletion();
}

} // namespace Gravelkeep
