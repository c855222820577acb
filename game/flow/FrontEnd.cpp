/*
 * Runs the menus as a state machine in which each screen sits in a host panel that is either
 * minimized or restored. gotoState builds the target screen if needed, looks up the pair of states
 * in m_transitions, runs the callback and moves the hosts. Moves that start or end at a tapped
 * placard bypass the table: their handlers set the host's minimized state, move it and write
 * m_currentState themselves. init has to run before any of this, as it defines the hosts' states
 * and starts at the main menu.
 */
#include "game/flow/FrontEnd.h"

#include "engine/core/Property.h"
#include "engine/display/TextField.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Tuning.h"
#include "game/data/Universe.h"
#include "game/ui/ScreenKit.h"

namespace Gravelkeep
{

namespace
{
// The tints of a minimized and a restored screen, so a host fades while it changes size.
const Weft::Color kClear(0x00000000u);
const Weft::Color kOpaque(0xFFFFFFFFu);
// The front end slides in from above and back up.
const Weft::Vector2f kHiddenOffset(0.0f, -480.0f);
} // namespace

const char* const FrontEnd::s_goForthText = "Siege Master,\n"
                                            "\n"
                                            "These dark times require swift\n"
                                            "action on your part.\n"
                                            "\n"
                                            "If our kingdom is to survive, it is\n"
                                            "in our interest to crush any\n"
                                            "resistance.\n"
                                            "\n"
                                            "I order thee to lay siege to castles\n"
                                            "in the realm and do away with\n"
                                            "their owners!\n"
                                            "\n"
                                            "- King";

WEFT_CLASS(FrontEnd, UIHost)
void FrontEnd::bindClass(Weft::ClassInfo&) {}

FrontEnd::FrontEnd(const std::string& name)
    : UIHost(name), m_pMainMenu(new MainMenu("mainMenu")), m_pGoForthHost(new HUDPanelContainer("goForthHost")),
      m_pContinentScreenHost(new HUDPanelContainer("continentScreenHost")),
      m_pRegionScreenHost(new HUDPanelContainer("regionScreenHost")),
      m_pAreaScreenHost(new HUDPanelContainer("areaScreenHost")),
      m_pContinentRewardScreenHost(new HUDPanelContainer("continentRewardScreenHost")),
      m_pRankScreenHost(new HUDPanelContainer("rankScreenHost")),
      m_pCallbackGoForthTapped(new TappedCallback("onGoForthTapped", this, &FrontEnd::onGoForthTapped)),
      m_pCallbackGoForthBackButtonTapped(
          new TappedCallback("onGoForthBackButtonTapped", this, &FrontEnd::onGoForthBackButtonTapped)),
      m_pCallbackRegionScreenBackButtonTapped(new TappedCallback("onRegionScreenBackButtonTapped", this,
                                                                 &FrontEnd::onRegionScreenBackButtonTapped)),
      m_pCallbackRegionScreenPlacardTapped(
          new TappedCallback("onRegionScreenPlacardTapped", this, &FrontEnd::onRegionScreenPlacardTapped)),
      m_pCallbackAreaScreenBackButtonTapped(
          new TappedCallback("onAreaScreenBackButtonTapped", this, &FrontEnd::onAreaScreenBackButtonTapped)),
      m_pCallbackContinentScreenContinentChosen(new TappedCallback(
          "onContinentScreenContinentChosen", this, &FrontEnd::onContinentScreenContinentChosen)),
      m_pCallbackContinentScreenBackButtonTapped(new TappedCallback(
          "onContinentScreenBackButtonTapped", this, &FrontEnd::onContinentScreenBackButtonTapped)),
      m_pCallbackRankScreenBackButtonTapped(
          new TappedCallback("onRankScreenBackButtonTapped", this, &FrontEnd::onRankScreenBackButtonTapped)),
      m_pCallbackRankButtonTapped(
          new TappedCallback("onRankButtonTapped", this, &FrontEnd::onRankButtonTapped))
{
    // The table keeps pointers to the hosts, so it can be filled only once the initializers have
    // created them.
    fillTransitions();
    // The order of these calls is the stacking order: the main menu lies at the bottom, the rank
    // screen above the area screen, and the reward letter on top.
    addChild(m_pMainMenu);
    addChild(m_pGoForthHost);
    addChild(m_pContinentScreenHost);
    addChild(m_pRegionScreenHost);
    addChild(m_pAreaScreenHost);
    addChild(m_pRankScreenHost);
    addChild(m_pContinentRewardScreenHost);
}

FrontEnd::~FrontEnd() = default;

// Fills the table that gotoState reads. Continent to region, region back to continent, and region
// to area are left out, because those moves depend on a placard's position and are made by the tap
// handlers.
void FrontEnd::fillTransitions()
{
    HUDPanelContainer* const GF = m_pGoForthHost;
    HUDPanelContainer* const CS = m_pContinentScreenHost;
    HUDPanelContainer* const RG = m_pRegionScreenHost;
    HUDPanelContainer* const AR = m_pAreaScreenHost;
    HUDPanelContainer* const RW = m_pContinentRewardScreenHost;
    HUDPanelContainer* const RK = m_pRankScreenHost;
    // The rank screen's 0.4 s is a single-precision value.
    const double rankSeconds = static_cast<double>(0.4f);
    auto restore = [](HUDPanelContainer* host, double seconds) {
        return TransitionStep{host, nullptr, seconds, false};
    };
    auto minimize = [](HUDPanelContainer* host, double seconds) {
        return TransitionStep{host, nullptr, seconds, true};
    };
    // host stays until other's tween ends, then leaves at once.
    auto after = [](HUDPanelContainer* host, HUDPanelContainer* other) {
        return TransitionStep{host, other, 0.0, false};
    };
    // Writes one pair of states; a second call for the same pair would replace the first.
    auto cell = [this](State from, State to, void (FrontEnd::*callback)(),
                       std::vector<TransitionStep> steps) {
        m_transitions[from][to].callback = callback;
        m_transitions[from][to].steps = std::move(steps);
    };
    const auto C = &FrontEnd::updateContinentScreen;
    const auto R = &FrontEnd::updateRegionScreen;
    const auto M = &FrontEnd::updateMainMenu;

    cell(FS_MainMenu, FS_GoForth, nullptr, {restore(GF, 0.4)});
    cell(FS_GoForth, FS_MainMenu, nullptr, {minimize(GF, 0.2)});
    cell(FS_MainMenu, FS_ContinentScreen, C, {restore(CS, 0.4)});
    cell(FS_ContinentScreen, FS_MainMenu, nullptr, {minimize(CS, 0.4)});
    cell(FS_GoForth, FS_ContinentScreen, C, {restore(CS, 0.2), after(GF, CS)});
    // Only the area screen moves, because the region screen stayed restored beneath it when the
    // area was opened.
    cell(FS_AreaScreen, FS_RegionScreen, R, {minimize(AR, 0.25)});
    // Both steps take no time, so the letter replaces the area screen in one go.
    cell(FS_AreaScreen, FS_ContinentRewardScreen, nullptr, {minimize(AR, 0.0), restore(RW, 0.0)});
    // The region screen lies under the letter and is removed at once, so it doesn't appear while
    // the letter takes half a second to leave. The callback refreshes the continue button for the
    // progress just made.
    cell(FS_ContinentRewardScreen, FS_MainMenu, M, {minimize(RW, 0.5), minimize(RG, 0.0)});
    cell(FS_ContinentRewardScreen, FS_RegionScreen, R, {minimize(RW, 0.4), restore(RG, 0.4)});
    cell(FS_ContinentRewardScreen, FS_ContinentScreen, C,
         {after(RW, CS), restore(CS, 0.4), minimize(RG, 0.0), minimize(AR, 0.0)});
    // The screen being left isn't touched: the rank screen grows over it, and so the way back
    // needs only to minimize the rank screen.
    for (State from : {FS_MainMenu, FS_ContinentScreen, FS_RegionScreen, FS_AreaScreen})
        cell(from, FS_RankScreen, nullptr, {restore(RK, rankSeconds)});
    for (State to : {FS_MainMenu, FS_ContinentScreen, FS_RegionScreen})
        cell(FS_RankScreen, to, nullptr, {minimize(RK, rankSeconds)});
    // The area screen is restored as well, since the rank screen may have been reached through a
    // reward letter, and going to the letter minimized the area. It stands in place at once while
    // the rank screen shrinks away above it.
    cell(FS_RankScreen, FS_AreaScreen, nullptr, {restore(AR, 0.0), minimize(RK, rankSeconds)});
    // The rank screen is restored at once and uncovered as the letter, stacked above it, leaves.
    cell(FS_ContinentRewardScreen, FS_RankScreen, nullptr, {minimize(RW, 0.5), restore(RK, 0.0)});
}

// Wires a new screen to its back button, puts it in its host and adds the rank button if a
// callback is given. The rank screen passes null, so it offers no button leading to itself.
void FrontEnd::attachScreen(HUDPanelContainer* host, Weft::MovieClip* screen, TappedCallback* back,
                            TappedCallback* rank)
{
    // The button is found by name; a screen without a child called "back" simply gets no listener.
    if (Weft::DisplayObject* backButton = screen->getChildByName("back"))
        backButton->addEventListener(Weft::Event::Tapped, back, false);
    host->addChild(screen);
    if (rank)
    {
        Weft::SimpleButton* rankButton = new Weft::SimpleButton("rank");
        rankButton->addEventListener(Weft::Event::Tapped, rank, false);
        Weft::MovieClip::Keyframe keyframe;
        keyframe.setTextureByName("but_rank.png");
        rankButton->setOutKeyframe(keyframe);
        rankButton->setDownKeyframe(keyframe);
        rankButton->reset();
        screen->addChild(rankButton);
        rankButton->m_position = tuningVector2(Tuning::m_UI_POS_RANK_BUTTON, Weft::Vector2f(411.0f, 276.0f));
    }
    // Set again with the screen in place: the host stands minimized, so the screen takes that state.
    setHostStates(host, screen->getName().c_str(), 0.01f);
}

// The states are keyed by the child's name, so the text passed here must equal the name the screen
// is created with. A minimized scale of 0.01 shrinks the screen nearly to a point.
void FrontEnd::setHostStates(HUDPanelContainer* host, const char* screen, float minimizedScale)
{
    host->setMinimizedState(ScreenKit::single(screen, Weft::Vector2f(0, 0), minimizedScale, -10.0f, kClear));
    host->setRestoredState(ScreenKit::single(screen, Weft::Vector2f(0, 0), 1.0f, 0.0f, kOpaque));
}

// Needs m_pGoForth to exist, which buildScreen sees to just before the call.
void FrontEnd::buildGoForthLetter()
{
    m_pGoForth->setTextureByName("introScreenBackground.jpg", false);

    Weft::TextField* text = new Weft::TextField("introText");
    text->setFont("Kuenst480BT@24.png");
    text->m_fontSize = tuningFloat(Tuning::m_UI_GO_FORTH_TEXT_SIZE, 30.0f);
    text->m_color = Weft::Color(0xFF000000u);
    text->m_alignment = Weft::TextField::TA_Left;
    text->m_position = tuningVector2(Tuning::m_UI_GO_FORTH_TEXT_POS, Weft::Vector2f(-219.0f, -60.0f));
    text->m_rotationDegrees = -1.0f;
    text->m_text = s_goForthText;
    m_pGoForth->addChild(text);

    Weft::SimpleButton* back = ScreenKit::createBackButton();
    back->addEventListener(Weft::Event::Tapped, m_pCallbackGoForthBackButtonTapped, false);
    m_pGoForth->addChild(back);

    Weft::SimpleButton* goForth = new Weft::SimpleButton("goForthButton");
    goForth->setTextureByName("button_goForth.png", false);
    const float scale = tuningFloat(Tuning::m_UI_GO_FORTH_BUTTON_SCALE, 0.87f);
    goForth->m_scale = Weft::Vector2f(scale, scale);
    goForth->m_position = tuningVector2(Tuning::m_UI_GO_FORTH_BUTTON_POS, Weft::Vector2f(222.0f, 127.0f));
    goForth->addEventListener(Weft::Event::Tapped, m_pCallbackGoForthTapped, false);
    m_pGoForth->addChild(goForth);
}

void FrontEnd::init()
{
    // The base sets itself up first; its "hide" and "show" keyframes, if there are any, are
    // extended further down.
    UIHost::init();
    // The area screen comes at once: its castle panel's host is part of the menus' resting state.
    // Its map waits for an area.
    setHostStates(m_pAreaScreenHost, "areaScreen", 0.01f);
    buildScreen(FS_AreaScreen);
    setHostStates(m_pRegionScreenHost, "regionScreen", 0.01f);
    setHostStates(m_pContinentScreenHost, "continentScreen", 0.01f);
    setHostStates(m_pGoForthHost, "goForth", 0.01f);

    // Made here rather than in buildScreen, because a reward fills this sprite before it asks for
    // the reward screen's state.
    m_pContinentRewardScreen = new Weft::Sprite("continentRewardScreen");
    m_pContinentRewardScreenHost->addChild(m_pContinentRewardScreen);
    // With a minimized scale of 4 the letter shrinks onto the screen when restored and grows away
    // when dismissed, the reverse of the other screens.
    setHostStates(m_pContinentRewardScreenHost, "continentRewardScreen", 4.0f);

    setHostStates(m_pRankScreenHost, "rankScreen", 0.01f);

    const Weft::DisplayObject* const children[] = {
        m_pMainMenu,       m_pGoForthHost,    m_pContinentScreenHost,      m_pRegionScreenHost,
        m_pAreaScreenHost, m_pRankScreenHost, m_pContinentRewardScreenHost};
    for (const char* label : {s_labelHide, s_labelShow})
    {
        // Comparing pointers is enough, as the loop runs over these same two constants.
        const bool isHide = label == s_labelHide;
        Weft::MovieClip::Keyframe keyframe;
        // Starts from the existing keyframe, so states already held for other children survive;
        // only the seven listed below are set.
        if (const Weft::MovieClip::Keyframe* current = getKeyframe(label))
            keyframe = *current;
        for (const Weft::DisplayObject* child : children)
            keyframe.setChildState(child->getName(),
                                   layoutState(isHide ? kHiddenOffset : Weft::Vector2f(0, 0)));
        setKeyframe(label, keyframe);
    }
    // A tween of zero seconds puts the front end straight into its shown place.
    tweenToLabel(s_labelShow, &s_tweenerQuadEaseInOut, 0.0);

    // All six hosts are put away at once, leaving just the main menu in view, which is what the
    // state set below claims.
    for (HUDPanelContainer* host :
         {m_pGoForthHost.get(), m_pContinentScreenHost.get(), m_pRegionScreenHost.get(),
          m_pAreaScreenHost.get(), m_pRankScreenHost.get(), m_pContinentRewardScreenHost.get()})
        host->minimize(0.0);
    m_currentState = FS_MainMenu;
}

// Creates a screen the first time it is needed and does nothing on later calls, so callers may ask
// for it freely before using its pointer.
void FrontEnd::buildScreen(State state)
{
    switch (state)
    {
    case FS_GoForth:
        if (m_pGoForth)
            return;
        m_pGoForth = new Weft::Sprite("goForth");
        buildGoForthLetter();
        // The letter joins its host only when complete. The states are then set again so that the
        // new child takes up the minimized one.
        m_pGoForthHost->addChild(m_pGoForth);
        setHostStates(m_pGoForthHost, "goForth", 0.01f);
        return;
    case FS_ContinentScreen:
        if (m_pContinentScreen)
            return;
        m_pContinentScreen = new ContinentScreen("continentScreen");
        attachScreen(m_pContinentScreenHost, m_pContinentScreen, m_pCallbackContinentScreenBackButtonTapped,
                     m_pCallbackRankButtonTapped);
        // A tap reported by the screen as a whole means that a continent was chosen; its back
        // button has a separate listener.
        m_pContinentScreen->addEventListener(Weft::Event::Tapped, m_pCallbackContinentScreenContinentChosen,
                                             false);
        return;
    case FS_RegionScreen:
        if (m_pRegionScreen)
            return;
        m_pRegionScreen = new RegionScreen("regionScreen");
        attachScreen(m_pRegionScreenHost, m_pRegionScreen, m_pCallbackRegionScreenBackButtonTapped,
                     m_pCallbackRankButtonTapped);
        m_pRegionScreen->addEventListener(Weft::Event::Tapped, m_pCallbackRegionScreenPlacardTapped, false);
        return;
    case FS_AreaScreen:
        if (m_pAreaScreen)
            return;
        m_pAreaScreen = new AreaScreen("areaScreen");
        attachScreen(m_pAreaScreenHost, m_pAreaScreen, m_pCallbackAreaScreenBackButtonTapped,
                     m_pCallbackRankButtonTapped);
        return;
    case FS_RankScreen:
        if (m_pRankScreen)
            return;
        m_pRankScreen = new RankScreen("rankScreen");
        attachScreen(m_pRankScreenHost, m_pRankScreen, m_pCallbackRankScreenBackButtonTapped, nullptr);
        return;
    // Nothing to build: the constructor makes the main menu and init makes the reward screen.
    case FS_MainMenu:
    case FS_ContinentRewardScreen:
        return;
    }
}

// Continuing leads straight to the continents, while a new game shows the letter first. The
// pending flag is only remembered here, so progress is kept until the player taps the letter's
// button.
void FrontEnd::show(bool continueGame, bool newGamePending)
{
    m_isNewGamePending = newGamePending;
    gotoState(continueGame ? FS_ContinentScreen : FS_GoForth);
}

void FrontEnd::gotoState(State next)
{
    // Asking for the current state or one out of range is ignored silently. The current state is
    // checked too, because both values index the table.
    if (next == m_currentState || next < 0 || next >= kStateCount || m_currentState < 0 ||
        m_currentState >= kStateCount)
        return;
    // Must come before the callback and the steps, which work with the screen and its host's
    // contents.
    buildScreen(next);
    const Transition& transition = m_transitions[m_currentState][next];
    // Runs before the hosts move, so the screen already has fresh contents when it appears.
    if (transition.callback)
        (this->*transition.callback)();
    if (transition.playPageTurn)
        ScreenKit::playPageTurn();
    for (const TransitionStep& step : transition.steps)
    {
        if (step.other)
            step.host->minimizeAfterTweenOf(step.other);
        if (step.minimize)
            step.host->minimize(step.seconds);
        else
            step.host->restore(step.seconds);
    }
    // Saved before the current state is overwritten, as the rank screen's back button returns to
    // it.
    m_previousState = m_currentState;
    m_currentState = next;
}

// Refreshes the rank screen even if it is already the current state, where gotoState returns
// early. The extra build call makes sure the pointer is set in that case too.
void FrontEnd::showRankScreen()
{
    gotoState(FS_RankScreen);
    buildScreen(FS_RankScreen);
    m_pRankScreen->rebuild();
}

// Returns the sprite that letters are built on, or null before init has created it. Clearing takes
// the children off one by one from the front; the sprite's own texture stays until the caller sets
// another.
Weft::Sprite* FrontEnd::getRewardContainer(bool clear)
{
    if (clear && m_pContinentRewardScreen)
        while (m_pContinentRewardScreen->getNumChildren() > 0)
            m_pContinentRewardScreen->removeChildAt(0);
    return m_pContinentRewardScreen;
}

void FrontEnd::setShown(bool show, bool immediate, bool hideWhenDone)
{
    UIHost::setShown(show, immediate, hideWhenDone);
    if (!show)
        return;
    // Progress may have changed while the menus were away, so the screens now standing open are
    // rebuilt. The null tests are needed because a screen exists only after its first use.
    // Minimized screens are skipped here.
    if (m_pContinentScreen && m_pContinentScreenHost->isRestored())
        m_pContinentScreen->rebuild();
    if (m_pRegionScreen && m_pRegionScreenHost->isRestored())
        m_pRegionScreen->rebuild();
    if (m_pAreaScreen && m_pAreaScreenHost->isRestored())
        m_pAreaScreen->rebuild();
}

void FrontEnd::hidePopup()
{
    m_pPopupHost->minimize(m_popupDuration);
}

void FrontEnd::updateContinentScreen()
{
    buildScreen(FS_ContinentScreen);
    m_pContinentScreen->rebuild();
}

void FrontEnd::updateRegionScreen()
{
    buildScreen(FS_RegionScreen);
    m_pRegionScreen->rebuild();
}

void FrontEnd::updateMainMenu()
{
    m_pMainMenu->updateContinueButton();
}

void FrontEnd::onGoForthTapped(Weft::SimpleButton::EventTapped&)
{
    // The reset comes before the state change, whose callback rebuilds the continent screen, so
    // that screen shows the cleared progress. Dropping the flag keeps a later tap from wiping
    // progress again.
    if (m_isNewGamePending)
    {
        if (PlayerInfo* player = PlayerInfo::getInstance())
            player->resetProgress();
        m_isNewGamePending = false;
    }
    gotoState(FS_ContinentScreen);
}

void FrontEnd::onGoForthBackButtonTapped(Weft::SimpleButton::EventTapped&)
{
    gotoState(FS_MainMenu);
}

void FrontEnd::onContinentScreenBackButtonTapped(Weft::SimpleButton::EventTapped&)
{
    gotoState(FS_MainMenu);
}

void FrontEnd::onAreaScreenBackButtonTapped(Weft::SimpleButton::EventTapped&)
{
    gotoState(FS_RegionScreen);
}

void FrontEnd::onRankScreenBackButtonTapped(Weft::SimpleButton::EventTapped&)
{
    // Goes back to wherever the rank screen was opened from, or to the state set through
    // setPreviousState after a rank letter.
    gotoState(m_previousState);
}

void FrontEnd::onRankButtonTapped(Weft::SimpleButton::EventTapped&)
{
    showRankScreen();
}

// Gives the region screen the front placard's position as its minimized place, so it seems to grow
// out of that placard and shrink back into it. Without a continent screen or a valid front index
// the position stays at its default.
void FrontEnd::setRegionScreenMinimizedIntoPlacard()
{
    Weft::Vector2f placard;
    const size_t front = m_pContinentScreen ? m_pContinentScreen->m_frontIndex : ContinentScreen::kNoContinent;
    if (m_pContinentScreen && front < m_pContinentScreen->m_placards.size())
        placard = m_pContinentScreen->m_placards[front]->m_position;
    m_pRegionScreenHost->setMinimizedState(ScreenKit::single("regionScreen", placard, 0.01f, -10.0f, kClear));
}

// The front index picks both the placard and the continent, so the two lists must run in the same
// order. An index out of range, such as when there is no front placard, leaves everything as it
// is.
void FrontEnd::onContinentScreenContinentChosen(Weft::SimpleButton::EventTapped&)
{
    const Universe* universe = Universe::getInstance();
    const size_t front = m_pContinentScreen ? m_pContinentScreen->m_frontIndex : ContinentScreen::kNoContinent;
    Continent* continent =
        universe && front < universe->getContinentCount() ? universe->getContinent(front) : nullptr;
    if (!continent)
        return;
    buildScreen(FS_RegionScreen);
    ScreenKit::playPageTurn();
    // Must precede the restore, because the minimized state is where the growing starts. The
    // continent's host isn't moved and stays open beneath the region.
    setRegionScreenMinimizedIntoPlacard();
    m_pRegionScreen->setContinent(continent);
    m_pRegionScreen->rebuild();
    m_pRegionScreenHost->restore(0.4);
    m_currentState = FS_RegionScreen;
}

// Uncovers the continent screen, which was left restored when the region opened. The minimized
// place is set again first, so the region shrinks into the placard that is in front now.
void FrontEnd::onRegionScreenBackButtonTapped(Weft::SimpleButton::EventTapped&)
{
    ScreenKit::playPageTurn();
    m_pMainMenu->updateContinueButton();
    m_pGoForthHost->minimize(0.0);
    setRegionScreenMinimizedIntoPlacard();
    m_pRegionScreenHost->minimize(0.4);
    m_currentState = FS_ContinentScreen;
}

void FrontEnd::onRegionScreenPlacardTapped(Weft::SimpleButton::EventTapped& e)
{
    const Universe* universe = Universe::getInstance();
    // The tapped placard's name is the key to its area. A found area also proves that the event
    // had a button, which the position below relies on.
    ContinentArea* area = universe && e.m_pButton ? universe->findArea(e.m_pButton->getName()) : nullptr;
    if (!area)
        return;
    buildScreen(FS_AreaScreen);
    ScreenKit::playPageTurn();
    // Works on a copy of the current state and replaces only the screen's entry, so what the host
    // keeps for its other children isn't lost.
    Weft::MovieClip::Keyframe minimized = m_pAreaScreenHost->getMinimizedState();
    minimized.setChildState(
        "areaScreen", layoutState(e.m_pButton->m_position, Weft::Vector2f(0.01f, 0.01f), -10.0f, kClear));
    m_pAreaScreenHost->setMinimizedState(minimized);
    // Snaps the host to its new starting point, so the restore below grows it out of the tapped
    // placard and not from where it was last put away.
    m_pAreaScreenHost->minimize(0.0);
    // The area has to lie above the region that stays open behind it. Adding the host again puts
    // it last among the children, and the local pointer holds it while it has no parent.
    if (getChildIndex(m_pAreaScreenHost) < getChildIndex(m_pRegionScreenHost))
    {
        const HUDPanelContainer::Ptr keep = m_pAreaScreenHost;
        removeChild(keep);
        addChild(keep);
    }
    // The area is set before the host is restored, so the map belongs to the tapped placard from
    // the start of the movement.
    m_pAreaScreen->setArea(area);
    m_pAreaScreenHost->restore(0.25);
    m_currentState = FS_AreaScreen;
}

} // namespace Gravelkeep
