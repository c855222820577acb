#pragma once
// The heads-up display of play mode: on top of the HUD base, the game panel along the bottom
// edge, the victory screen, the rank screen and the reset button in the bottom-left corner, each
// panel in its own container. Its meta panel has the "RANKS" button.
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "game/data/LevelInfo.h"
#include "game/ui/ButtonResetGame.h"
#include "game/ui/HUD.h"
#include "game/ui/HUDPanelContainer.h"
#include "game/ui/HUDPanelGame.h"
#include "game/ui/RankScreen.h"

#include <string>

namespace Gravelkeep
{

class HUDGame : public HUD
{
    WEFT_DECLARE_CLASS(HUDGame)
public:
    // Fade-in and fade-out of the victory screen.
    static constexpr double s_victoryScreenSeconds = 0.4;

    explicit HUDGame(const std::string& name = s_defaultName);
    ~HUDGame() override;

    void init() override;
    // When showing, the game panel comes back too.
    void setShown(bool show, bool immediate, bool hideWhenDone) override;
    void layoutPanels() override;
    void hidePanels(bool immediate) override;
    // The meta panel and the game panel take turns.
    void onMetaHideShowTapped(Weft::Event& event) override;
    HUDPanelMeta::Ptr createMetaPanel() override;
    virtual void showGamePanel(bool immediate);
    virtual void hideGamePanel(bool immediate);
    virtual void onVictoryScreenContinue(Weft::SimpleButton::EventTapped& event);
    virtual void onVictoryScreenReset(Weft::SimpleButton::EventTapped& event);
    virtual void onRankScreenBackBtnTapped(Weft::SimpleButton::EventTapped& event);

    // The medal screen when shots is within the level's bronze limit, else the plainer screen
    // with a replay button; nothing while the screen is up or on its way.
    void showVictoryScreen(int shots, const LevelInfo* level);
    void hideVictoryScreen();
    // Only in play (or test) mode before a victory.
    void showRankScreen();
    void hideRankScreen();

    HUDPanelGame* getPanelGame() const { return m_pPanelGame.get(); }
    HUDPanelContainer* getPanelGameHost() const { return m_pPanelGameHost.get(); }
    HUDPanelContainer* getVictoryScreenHost() const { return m_pVictoryScreenHost.get(); }
    Weft::Sprite* getVictoryScreen() const { return m_pVictoryScreen.get(); }
    ButtonResetGame* getButtonReset() const { return m_pButtonReset.get(); }
    HUDPanelContainer* getRankScreenHost() const { return m_pRankScreenHost.get(); }

    HUDPanelContainer::Ptr m_pPanelGameHost;
    HUDPanelGame::Ptr m_pPanelGame;
    HUDPanelContainer::Ptr m_pVictoryScreenHost;
    Weft::Sprite::Ptr m_pVictoryScreen;
    ButtonResetGame::Ptr m_pButtonReset;
    HUDPanelContainer::Ptr m_pRankScreenHost;
    RankScreen::Ptr m_pRankScreen;
    Weft::Callback<HUDGame, Weft::SimpleButton::EventTapped>::Ptr m_pCallbackVictoryScreenContinue;
    Weft::Callback<HUDGame, Weft::SimpleButton::EventTapped>::Ptr m_pCallbackVictoryScreenReset;
    Weft::Callback<HUDGame, Weft::SimpleButton::EventTapped>::Ptr m_pCallbackRankScreenBack;

private:
    void buildVictoryScreen();
    double panelSeconds(bool immediate) const;
};

} // namespace Gravelkeep
