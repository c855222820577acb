#include "game/flow/InteractionModePlay.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

WEFT_CLASS(InteractionModePlay, InteractionMode)
void InteractionModePlay::bindClass(Weft::ClassInfo&)
{
}

InteractionModePlay::InteractionModePlay(const std::string&) : InteractionMode(nullptr)
{
}

InteractionModePlay::InteractionModePlay(StageGVK* owner) : InteractionMode(owner)
{
}

InteractionModePlay::~InteractionModePlay() = default;

void InteractionModePlay::enter()
{
}

void InteractionModePlay::exit()
{
}

void InteractionModePlay::startLevel(LevelInfo* level, bool isFirstCastleOfNewCampaign)
{
    m_pLevel = level;
    m_isFirstCastleOfNewCampaign = isFirstCastleOfNewCampaign;
}

void InteractionModePlay::onTouchBegin(Weft::EventTouch&)
{
}

void InteractionModePlay::onTouchMove(Weft::EventTouch&)
{
}

void InteractionModePlay::onTouchEnd(Weft::EventTouch&)
{
}

void InteractionModePlay::onTouchCancelled(Weft::EventTouch& e)
{
    onTouchEnd(e);
}

} // namespace Gravelkeep
