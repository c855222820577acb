#pragma once
// The mode in which the player besieges a campaign castle: taps on the world arm, release and
// reload the trebuchet, the shots are counted, the camera shows the castle, the trebuchet and the
// flight of each shot, and 2.0 s after the last character died the result is recorded and the
// victory screen shown. Starting a castle also places the tutorials, sets the medal targets and,
// on the first visit of an area with new ammunition, shows the new-ammunition popup.
#include "engine/core/EventDispatcher.h"
#include "engine/display/Sprite.h"
#include "game/data/LevelInfo.h"
#include "game/flow/InteractionMode.h"
#include "game/ui/HUDGame.h"

#include <cstdint>
#include <string>

namespace Gravelkeep
{

class Stone;

class InteractionModePlay : public InteractionMode
{
    WEFT_DECLARE_CLASS(InteractionModePlay)
public:
    static constexpr double s_timedReleaseSeconds = 2.4;
    static constexpr double s_levelCompletedSeconds = 2.0;

    // Creation by class name: no stage, no HUD.
    explicit InteractionModePlay(const std::string& name = s_defaultName);
    // Without a HUD the mode makes its own "hudGame"; the HUD goes on top of the stage's children.
    InteractionModePlay(StageGVK* owner, HUDGame* hud);
    ~InteractionModePlay() override;

    void enter() override;
    void exit() override;
    void update() override;
    virtual void startLevel(LevelInfo* level, bool isFirstCastleOfNewCampaign);
    void onTouchBegin(Weft::EventTouch& e) override;
    void onTouchMove(Weft::EventTouch& e) override;
    void onTouchEnd(Weft::EventTouch& e) override;
    void onTouchCancelled(Weft::EventTouch& e) override;
    virtual void updateCamera();
    virtual void checkVictory();
    virtual void onLevelCompleted(Weft::Event& event);
    virtual void onNewTypeAvailableOkTapped(Weft::Event& event);
    virtual void onTimedReleaseRequired(Weft::Event& event);

    // The castle view; immediate jumps there.
    void resetCamera(bool immediate);
    // The close view of the trebuchet.
    void zoomToTrebuchet(bool immediate);
    // The zoom at which the castle fits three quarters of the stage, within the zoom limits.
    float computeZoom() const;

    HUDGame* getHUD() const { return m_pHUD.get(); }
    int getShots() const { return m_nShots; }
    bool hasWon() const { return m_hasWon; }
    bool isIntroView() const { return m_isIntroView; }
    LevelInfo* getLevel() const { return m_pLevel.get(); }
    Weft::Sprite* getTutorial(int index) const;

    // Tests set these to stage a result.
    int32_t m_nShots = 0;
    bool m_hasWon = false;

protected:
    // The shot leaves (by tap or timer): follow it and count it.
    void countRelease(bool automatic);

private:
    void construct(StageGVK* owner, HUDGame* hud);
    Weft::Vector2f castleCentre() const;
    void buildNewTypePopup(int type);
    void unscheduleAll(Weft::EventDispatcher::CallbackFunctionAbstract* callback);

    LevelInfo::Ptr m_pLevel;
    HUDGame::Ptr m_pHUD;
    Weft::WeakPtr<Stone> m_pFollowedStone;
    Weft::TimeType m_launchTime = 0.0;
    Weft::Sprite::Ptr m_pTutorial00;
    Weft::Sprite::Ptr m_pTutorial01;
    Weft::Sprite::Ptr m_pTutorial02;
    float m_zoom = 0.5f;
    bool m_isIntroView = false;
    bool m_isFirstCastleOfNewCampaign = false;
    bool m_isBlackHoleActive = false;
    Weft::Callback<InteractionModePlay>::Ptr m_pCallbackLevelCompleted;
    Weft::Callback<InteractionModePlay>::Ptr m_pCallbackNewTypeAvailableOkTapped;
    Weft::Callback<InteractionModePlay>::Ptr m_pCallbackTimedReleaseRequired;
    // The result of this attempt was recorded: a second completion records nothing.
    bool m_isResultRecorded = false;
};

} // namespace Gravelkeep
