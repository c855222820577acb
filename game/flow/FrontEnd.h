#pragma once
// The host of every menu screen: the main menu at the bottom, and in their own panel containers
// the go-forth letter, the continent carousel, the region and area screens, the reward letters'
// container and the rank screen. Which screen is up is one of seven states; every change between
// two states runs one cell of a fixed 7 by 7 table: an optional update, the page-turn sound, and
// minimize and restore steps on the containers. Four changes depend on what was tapped and set
// the state directly instead. The main menu and the area screen (without its map) are built with
// the front end; every other screen is built, with its art, when it is first opened, before its
// transition starts, and is then kept.
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "game/ui/AreaScreen.h"
#include "game/ui/ContinentScreen.h"
#include "game/ui/HUDPanelContainer.h"
#include "game/ui/MainMenu.h"
#include "game/ui/RankScreen.h"
#include "game/ui/RegionScreen.h"
#include "game/ui/UIHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Gravelkeep
{

class FrontEnd : public UIHost
{
    WEFT_DECLARE_CLASS(FrontEnd)
public:
    enum State : int32_t
    {
        FS_MainMenu = 0,
        FS_GoForth = 1,
        FS_ContinentScreen = 2,
        FS_RegionScreen = 3,
        FS_AreaScreen = 4,
        FS_ContinentRewardScreen = 5,
        FS_RankScreen = 6,
    };
    static constexpr int kStateCount = 7;

    struct TransitionStep
    {
        HUDPanelContainer::Ptr host;
        HUDPanelContainer::Ptr other; // set: host minimizes once other's next tween ends
        double seconds = 0.0;
        bool minimize = false; // else restore
    };
    struct Transition
    {
        std::vector<TransitionStep> steps;      // first to last
        void (FrontEnd::*callback)() = nullptr; // before the steps
        bool playPageTurn = true;
    };

    typedef Weft::Callback<FrontEnd, Weft::SimpleButton::EventTapped> TappedCallback;

    // The intro letter of a new campaign.
    static const char* const s_goForthText;

    explicit FrontEnd(const std::string& name = s_defaultName);
    ~FrontEnd() override;

    // The hosts' states, the area screen and the reward container; the other screens wait for
    // their first opening.
    void init() override;
    // When showing, the screens whose containers are restored are brought up to date.
    void setShown(bool show, bool immediate, bool hideWhenDone) override;
    // Only the popup closes; the front end stays as it is.
    void hidePopup() override;

    virtual void onGoForthTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onGoForthBackButtonTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onRegionScreenBackButtonTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onRegionScreenPlacardTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onAreaScreenBackButtonTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onContinentScreenContinentChosen(Weft::SimpleButton::EventTapped& e);
    virtual void onContinentScreenBackButtonTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onRankScreenBackButtonTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onRankButtonTapped(Weft::SimpleButton::EventTapped& e);

    // The carousel when continuing, else the go-forth letter; a pending new game wipes the
    // progress only when the letter is accepted.
    void show(bool continueGame, bool newGamePending);
    // The state's screen is built first when it is not yet.
    void gotoState(State next);
    // Builds the screen a state shows and puts it in its host (minimized) unless it is built.
    void buildScreen(State state);
    void showRankScreen();
    void setPreviousState(State state) { m_previousState = state; }
    // With clear, every child of the reward container is removed first.
    Weft::Sprite* getRewardContainer(bool clear);
    State getCurrentState() const { return m_currentState; }
    State getPreviousState() const { return m_previousState; }
    const Transition& getTransition(State from, State to) const { return m_transitions[from][to]; }

    void updateContinentScreen();
    void updateRegionScreen();
    void updateMainMenu();

    Transition m_transitions[kStateCount][kStateCount];
    State m_currentState = FS_MainMenu;
    State m_previousState = FS_MainMenu;
    // The letter, the carousel, the region and the rank screen are null until built (buildScreen).
    MainMenu::Ptr m_pMainMenu;
    HUDPanelContainer::Ptr m_pGoForthHost;
    Weft::Sprite::Ptr m_pGoForth;
    HUDPanelContainer::Ptr m_pContinentScreenHost;
    ContinentScreen::Ptr m_pContinentScreen;
    HUDPanelContainer::Ptr m_pRegionScreenHost;
    RegionScreen::Ptr m_pRegionScreen;
    HUDPanelContainer::Ptr m_pAreaScreenHost;
    AreaScreen::Ptr m_pAreaScreen;
    HUDPanelContainer::Ptr m_pContinentRewardScreenHost;
    Weft::Sprite::Ptr m_pContinentRewardScreen; // null until init
    HUDPanelContainer::Ptr m_pRankScreenHost;
    RankScreen::Ptr m_pRankScreen;
    bool m_isNewGamePending = false;
    TappedCallback::Ptr m_pCallbackGoForthTapped;
    TappedCallback::Ptr m_pCallbackGoForthBackButtonTapped;
    TappedCallback::Ptr m_pCallbackRegionScreenBackButtonTapped;
    TappedCallback::Ptr m_pCallbackRegionScreenPlacardTapped;
    TappedCallback::Ptr m_pCallbackAreaScreenBackButtonTapped;
    TappedCallback::Ptr m_pCallbackContinentScreenContinentChosen;
    TappedCallback::Ptr m_pCallbackContinentScreenBackButtonTapped;
    TappedCallback::Ptr m_pCallbackRankScreenBackButtonTapped;
    TappedCallback::Ptr m_pCallbackRankButtonTapped;

private:
    void fillTransitions();
    // Wires the screen's "back" (when it has one), puts it in the host, adds a rank button when a
    // rank callback is given, and gives the host the grow-out-of-a-point states.
    void attachScreen(HUDPanelContainer* host, Weft::MovieClip* screen, TappedCallback* back,
                      TappedCallback* rank);
    // The grow-out-of-a-point states of a host for its screen of that name.
    static void setHostStates(HUDPanelContainer* host, const char* screen, float minimizedScale);
    void buildGoForthLetter();
    // The region screen's minimized state: shrunk into the carousel's chosen placard.
    void setRegionScreenMinimizedIntoPlacard();
};

} // namespace Gravelkeep
