#pragma once
// The mode in which the player besieges a campaign castle. So far it only takes the castle it is
// given; its HUD, taps and camera come with the trebuchet.
#include "game/data/LevelInfo.h"
#include "game/flow/InteractionMode.h"

namespace Gravelkeep
{

class InteractionModePlay : public InteractionMode
{
    WEFT_DECLARE_CLASS(InteractionModePlay)
public:
    explicit InteractionModePlay(const std::string& name = s_defaultName);
    explicit InteractionModePlay(StageGVK* owner);
    ~InteractionModePlay() override;

    void enter() override;
    void exit() override;
    virtual void startLevel(LevelInfo* level, bool isFirstCastleOfNewCampaign);
    void onTouchBegin(Weft::EventTouch& e) override;
    void onTouchMove(Weft::EventTouch& e) override;
    void onTouchEnd(Weft::EventTouch& e) override;
    void onTouchCancelled(Weft::EventTouch& e) override;

    LevelInfo::Ptr m_pLevel;
    bool m_isFirstCastleOfNewCampaign = false;
};

} // namespace Gravelkeep
