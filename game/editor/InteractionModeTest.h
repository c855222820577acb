#pragma once
// Playing the castle being edited: the play mode with the test HUD (its meta panel has "EDIT"),
// without a level to start (no tutorials, medal targets or new-ammunition notice) and without a
// victory. The stage hands the castle back to the editor as it was before the test.
#include "game/flow/InteractionModePlay.h"

namespace Gravelkeep
{

class InteractionModeTest : public InteractionModePlay
{
    WEFT_DECLARE_CLASS(InteractionModeTest)
public:
    explicit InteractionModeTest(const std::string& name = s_defaultName);
    // A HUDTesting named "hudGame", then the play mode with it.
    explicit InteractionModeTest(StageGVK* owner);
    ~InteractionModeTest() override;

    void enter() override;
    void exit() override;
    void startLevel(LevelInfo* level, bool isFirstCastleOfNewCampaign) override;
    void onTouchBegin(Weft::EventTouch& e) override;
    void onTouchEnd(Weft::EventTouch& e) override;
    void checkVictory() override;
};

} // namespace Gravelkeep
