/*
 * Runs one attempt at a castle: taps drive the trebuchet through swing, release and reset, the
 * camera follows the stone, and the attempt is won once the castle's initial characters are all
 * killed. enter clears the shot count, the win flags and the hints, so startLevel has to come
 * after it to set the targets, the hints and any new ammunition. Each frame, update checks for
 * victory and then moves the camera. The forced release and the victory screen are delayed through
 * callbacks scheduled on the stage, which exit cancels so that they cannot fire after the mode is
 * left.
 */
#include "game/flow/InteractionModePlay.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Property.h"
#include "engine/display/TextField.h"
#include "engine/render/Renderer.h"
#include "game/data/Achievements.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Tuning.h"
#include "game/data/Universe.h"
#include "game/flow/StageGVK.h"
#include "game/world/Game.h"
#include "game/world/PieceSet.h"
#include "game/world/Stone.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>

namespace Gravelkeep
{

namespace
{
// Loaded and kept when play begins: the dead characters, the blood and smoke, the victory screen.
const char* const s_playTextures[] = {
    "character_kingDead.png",   "character_queenDead.png",   "character_princessDead.png",
    "character_knightDead.png", "character_soldierDead.png", "particle_blood.png",
    "particle_smoke.png",       "VictoryScreen_full.png",    "VictoryScreen_mediocre.png",
    "medalGold_large.png",      "medalSilver_large.png",     "medalBronze_large.png"};

// Names and descriptions of the ammunition kinds, by StoneType.
struct AmmoText
{
    const char* name;
    const char* description;
};
// Indexed by stone type and sized by STONE_NONE, so the rows must keep the order of the enum. A
// kind added there without a row here would leave null text for the popup. The line breaks are set
// by hand.
const AmmoText s_ammoTexts[STONE_NONE] = {
    {"SMALL STONE", "Fires a single small stone."},
    {"SMALL STONE CLUSTER", "Fires 3 small stones in a\nbundle, splitting on release."},
    {"MEDIUM STONE", "Fires one medium stone."},
    {"MEDIUM STONE CLUSTER", "Fires 3 medium stones in a\nbundle, splitting on release."},
    {"LARGE STONE", "Fires one large stone."},
    {"LARGE STONE CLUSTER", "Fires 3 large stones in a\nbundle, splitting on release."},
    {"BOMB", "Fires one explosive bomb."},
    {"BOMB CLUSTER", "Fires 3 explosives in a\nbundle, splitting on release."},
    {"THE POTION", "Unleashes unspeakable terror\nover all the lands."},
    {"FIRE BOMB", "Only iron and stone can with-\nstand the heat of these flames."},
    {"FUSED BOMB", "Fires a fused bomb that explodes\nafter a set amount of time."},
    {"ACID VIAL", "Lobs a vial of acid that\ndissolves wood, stone, and flesh."},
    {"MURDER OF CROWS", "Hatches a hoard of hungry,\ngrumpy birds."},
    {"MOONSTONE", "This mysterious rock draws all\nthings metal to itself."},
};

const char* const s_boldFont = "Kuenst480BT@24Bold_black_with_light_glow.png";
const char* const s_plainFont = "Kuenst480BT@24_black_with_light_glow.png";
const float s_hornVolume = 0.6f;
// The trebuchet's close view, in world units.
const Weft::Vector2f s_trebuchetView(250.0f, 330.0f);
// The height the followed flight ends at, over the castle's centre.
const float s_flightEndHeight = 250.0f;
// Seconds from the release until the camera has moved its aim entirely from the stone to the
// castle.
const double s_flightSeconds = 5.0;
const int s_neverGiveUpShots = 50;

// Looked up on each call and not kept, since a new world view can be built between two attempts.
// The result is null without a world, so callers test it.
Trebuchet* trebuchet()
{
    World* world = World::getInstance();
    return world ? world->getTrebuchet() : nullptr;
}

PieceSet* pieceSet()
{
    World* world = World::getInstance();
    return world ? world->getPieceSet() : nullptr;
}

Weft::Camera* camera()
{
    Game* game = Game::getInstance();
    return game ? game->m_pCamera.get() : nullptr;
}

double stageTime()
{
    const Weft::Stage* stage = Weft::Stage::getInstance();
    return stage ? stage->getTime() : 0.0;
}

Weft::Sprite::Ptr tutorial(const char* name, const char* texture, const Weft::Vector2f& position, float scale)
{
    Weft::Sprite::Ptr sprite(new Weft::Sprite(name));
    sprite->setTextureByName(texture, true);
    sprite->setPosition(position);
    sprite->m_scale = Weft::Vector2f(scale, scale);
    return sprite;
}

Weft::TextField::Ptr popupText(const char* text, const char* font, size_t sizeIndex, float size,
                               size_t positionIndex, const Weft::Vector2f& position,
                               Weft::TextField::TextAlignment alignment)
{
    Weft::TextField::Ptr field(new Weft::TextField());
    field->m_text = text;
    field->setFont(font);
    field->m_fontSize = tuningFloat(sizeIndex, size);
    field->m_alignment = alignment;
    field->setPosition(tuningVector2(positionIndex, position));
    return field;
}
} // namespace

WEFT_CLASS(InteractionModePlay, InteractionMode)
void InteractionModePlay::bindClass(Weft::ClassInfo&) {}

// This path makes no HUD, callbacks or tutorial pictures. construct has to run before enter, which
// uses the HUD without a null test.
InteractionModePlay::InteractionModePlay(const std::string&) : InteractionMode(nullptr) {}

InteractionModePlay::InteractionModePlay(StageGVK* owner, HUDGame* hud) : InteractionMode(owner)
{
    construct(owner, hud);
}

void InteractionModePlay::construct(StageGVK* owner, HUDGame* hud)
{
    // The callbacks are kept as members because unscheduleAll recognises an entry on the stage by
    // this very object; a callback made afresh for each scheduling could not be found again.
    m_pCallbackLevelCompleted = new Weft::Callback<InteractionModePlay>(
        "onLevelCompleted", this, &InteractionModePlay::onLevelCompleted);
    m_pCallbackNewTypeAvailableOkTapped = new Weft::Callback<InteractionModePlay>(
        "onNewTypeAvailableOkTapped", this, &InteractionModePlay::onNewTypeAvailableOkTapped);
    m_pCallbackTimedReleaseRequired = new Weft::Callback<InteractionModePlay>(
        "onTimedReleaseRequired", this, &InteractionModePlay::onTimedReleaseRequired);
    m_pHUD = hud ? hud : new HUDGame("hudGame");
    m_pHUD->init();
    if (owner)
        owner->addChild(m_pHUD);
    m_pTutorial00 = tutorial("tutorial00", "TutorialGame00.png", Weft::Vector2f(1400.0f, 80.0f), 1.6f);
    m_pTutorial01 = tutorial("tutorial01", "TutorialGame01.png", Weft::Vector2f(100.0f, 150.0f), 1.2f);
    m_pTutorial02 = tutorial("tutorial02", "TutorialGame02.png", Weft::Vector2f(1400.0f, 80.0f), 1.6f);
}

InteractionModePlay::~InteractionModePlay() = default;

Weft::Sprite* InteractionModePlay::getTutorial(int index) const
{
    switch (index)
    {
    case 0:
        return m_pTutorial00.get();
    case 1:
        return m_pTutorial01.get();
    case 2:
        return m_pTutorial02.get();
    default:
        return nullptr;
    }
}

// Unschedules until no entry on the stage holds this callback, so duplicates go as well. The list
// is searched before each call, so a callback that is not scheduled costs one search and nothing
// else. The loop relies on unschedule taking at least one matching entry out of the list at once;
// otherwise it would not end.
void InteractionModePlay::unscheduleAll(Weft::EventDispatcher::CallbackFunctionAbstract* callback)
{
    Weft::Stage* stage = Weft::Stage::getInstance();
    if (!stage || !callback)
        return;
    const auto pending = [&]() {
        for (const Weft::Stage::ScheduledCallback& entry : stage->getScheduled())
            if (entry.callback.get() == callback)
                return true;
        return false;
    };
    while (pending())
        stage->unschedule(callback);
}

void InteractionModePlay::enter()
{
    if (World* world = World::getInstance())
        world->setPaused(false);
    if (Weft::Renderer* renderer = Weft::Renderer::getInstance())
        for (const char* texture : s_playTextures)
            renderer->loadTexture(texture, Weft::Color(0u), true);
    resetCamera(true);
    m_isIntroView = true;
    m_pHUD->hideVictoryScreen();
    m_hasWon = false;
    m_isResultRecorded = false;
    m_nShots = 0;
    m_pHUD->getPanelGame()->setShots(0);
    m_pHUD->setShown(true, false, true);
    m_pHUD->showGamePanel(true);

    Trebuchet* machine = trebuchet();
    // A set reset flag puts the trebuchet back to small stones. This has to precede the selector's
    // update below, which copies the machine's choice. The flag is asked for before the machine is
    // tested, so the call is made even without a trebuchet.
    if (PlayerInfo* player = PlayerInfo::getInstance())
        if (player->consumeResetFlag(true) && machine)
            machine->selectStoneType(STONE_SMALL);
    AmmoSelector* selector = m_pHUD->getPanelGame()->getAmmoSelector();
    if (machine)
        selector->setSelectedAmmo(machine->getSelectedStoneType());
    selector->openPalette();

    if (Weft::Camera* view = camera())
    {
        // resetCamera above moved m_zoom only a tenth of the way to the fitting zoom. Here it is
        // set outright, so the attempt does not start from the zoom left by the previous castle.
        view->m_zoomLerpAlpha = 0.05f;
        m_zoom = computeZoom();
        view->setZoomRatio(m_zoom, false);
        view->m_lerpAlpha = 0.08f;
        view->m_rectBounds =
            tuningRect(Tuning::m_GAME_CAMERA_BOUNDS, Weft::Rectanglef(0.0f, 0.0f, 0.0f, 0.0f));
    }

    // The pictures are children of the game and not of the HUD, so their positions are in the
    // game's coordinates. They start hidden, and startLevel decides which of them to show.
    if (Game* game = Game::getInstance())
        for (const Weft::Sprite::Ptr& picture : {m_pTutorial00, m_pTutorial01, m_pTutorial02})
        {
            game->addChild(picture);
            picture->m_isVisible = false;
        }
}

void InteractionModePlay::exit()
{
    // The level-completed callback is scheduled only after m_hasWon is set, so without a win there
    // is nothing to cancel. The forced release can be pending whenever the mode is left in
    // mid-swing, so it is cancelled unconditionally.
    if (m_hasWon)
        unscheduleAll(m_pCallbackLevelCompleted);
    unscheduleAll(m_pCallbackTimedReleaseRequired);
    m_pHUD->showGamePanel(false);
    m_pHUD->setShown(false, false, true);
    // A picture may have no parent, since enter adds them only when there is a game.
    for (const Weft::Sprite::Ptr& picture : {m_pTutorial00, m_pTutorial01, m_pTutorial02})
        if (Weft::DisplayObjectContainer* parent = picture->getParent())
            parent->removeChild(picture);
}

Weft::Vector2f InteractionModePlay::castleCentre() const
{
    PieceSet* pieces = pieceSet();
    if (!pieces)
        return Weft::Vector2f(0.0f, 0.0f);
    Weft::Vector2f centre = pieces->getFocusPoint();
    // A focus point of exactly (0, 0) counts as not set, and the middle of the castle's bounds is
    // used. Bounds from 400 to 800 in x and 0 to 300 in y give (600, 150).
    if (centre.x == 0.0f && centre.y == 0.0f)
    {
        const Weft::Rectanglef bounds = pieces->getBounds();
        centre = Weft::Vector2f((bounds.minX + bounds.maxX) / 2.0f, (bounds.minY + bounds.maxY) / 2.0f);
    }
    return centre;
}

void InteractionModePlay::startLevel(LevelInfo* level, bool isFirstCastleOfNewCampaign)
{
    m_pLevel = level;
    m_isFirstCastleOfNewCampaign = isFirstCastleOfNewCampaign;
    m_pTutorial00->m_isVisible = isFirstCastleOfNewCampaign;
    m_pTutorial01->m_isVisible = isFirstCastleOfNewCampaign;
    m_pTutorial02->m_isVisible = false;
    const Weft::Vector2f centre = castleCentre();
    // Replaces the positions given in construct with one relative to this castle: a centre at x
    // 1500 puts both pictures at (1200, 40). The third picture, m_pTutorial01, keeps its fixed
    // place.
    m_pTutorial00->setPosition(Weft::Vector2f(centre.x - 300.0f, 40.0f));
    m_pTutorial02->setPosition(Weft::Vector2f(centre.x - 300.0f, 40.0f));
    if (!level)
        return;
    m_pHUD->getPanelGame()->setTargets(level->m_shotsForGold, level->m_shotsForSilver,
                                       level->m_shotsForBronze);

    PlayerInfo* player = PlayerInfo::getInstance();
    const int type = player ? player->takeNewStoneType(level) : STONE_NONE;
    // The range test also guards the index into s_ammoTexts. The first area is tested only after
    // takeNewStoneType has run, so a type is asked for there too, but it is neither selected nor
    // announced.
    if (type < STONE_SMALL || type >= STONE_NONE || Universe::isInFirstArea(level))
        return;
    if (Trebuchet* machine = trebuchet())
        machine->selectStoneType(type);
    m_pHUD->getPanelGame()->getAmmoSelector()->setSelectedAmmo(type);
    m_pHUD->showPopup(UIHost::PK_Ok, m_pCallbackNewTypeAvailableOkTapped, nullptr, true);
    buildNewTypePopup(type);
}

void InteractionModePlay::buildNewTypePopup(int type)
{
    Weft::Sprite::Ptr decoration(new Weft::Sprite("decoration"));
    decoration->addChild(popupText("NEW AMMUNITION AVAILABLE", s_boldFont,
                                   Tuning::m_UI_POPUP_NEW_AMMO_HEADING_FONT_SIZE, 16.0f,
                                   Tuning::m_UI_POPUP_NEW_AMMO_HEADING_POSITION,
                                   Weft::Vector2f(-4.0f, -55.0f), Weft::TextField::TA_Centered));
    decoration->addChild(popupText(s_ammoTexts[type].name, s_boldFont,
                                   Tuning::m_UI_POPUP_NEW_AMMO_TYPE_NAME_FONT_SIZE, 14.0f,
                                   Tuning::m_UI_POPUP_NEW_AMMO_TYPE_NAME_POSITION,
                                   Weft::Vector2f(-54.0f, -34.0f), Weft::TextField::TA_Left));
    decoration->addChild(popupText(
        s_ammoTexts[type].description, s_plainFont, Tuning::m_UI_POPUP_NEW_AMMO_HINT_FONT_SIZE, 14.0f,
        Tuning::m_UI_POPUP_NEW_AMMO_HINT_POSITION, Weft::Vector2f(-54.0f, -18.0f), Weft::TextField::TA_Left));
    // The frame and the icon share this position, so one tuning value moves both.
    const Weft::Vector2f framePosition =
        tuningVector2(Tuning::m_UI_POPUP_NEW_AMMO_DEMO_FRAME_POSITION, Weft::Vector2f(-80.0f, -10.0f));
    Weft::Sprite::Ptr frame(new Weft::Sprite());
    frame->setTextureByName("ammoPaletteButton.png", true);
    const float frameScale = tuningFloat(Tuning::m_UI_POPUP_NEW_AMMO_DEMO_FRAME_SCALE, 0.8f);
    frame->m_scale = Weft::Vector2f(frameScale, frameScale);
    frame->setPosition(framePosition);
    decoration->addChild(frame);
    Weft::Sprite::Ptr icon(new Weft::Sprite());
    icon->setTextureByName(Trebuchet::getStoneInfo(type).m_iconTexture, true);
    const float iconScale = tuningFloat(Tuning::m_UI_POPUP_NEW_AMMO_DEMO_SCALE, 0.7f);
    icon->m_scale = Weft::Vector2f(iconScale, iconScale);
    icon->setPosition(framePosition);
    decoration->addChild(icon);
    m_pHUD->setPopupDecorationObject(decoration);
}

void InteractionModePlay::onNewTypeAvailableOkTapped(Weft::Event&)
{
    m_pHUD->hidePopup();
}

void InteractionModePlay::update()
{
    World* world = World::getInstance();
    const bool active = world && world->getActiveBlackHoleCount() >= 1;
    // Only a change since the last frame touches the panel, so it is hidden or shown once per
    // change and not on every frame. Several black holes count as one: going from two to one does
    // nothing, going from one to none brings the panel back.
    if (active != m_isBlackHoleActive)
    {
        if (active)
            m_pHUD->hideGamePanel(false);
        else
            m_pHUD->showGamePanel(false);
        m_isBlackHoleActive = active;
    }
    checkVictory();
    updateCamera();
}

void InteractionModePlay::checkVictory()
{
    if (m_hasWon)
        return;
    PieceSet* pieces = pieceSet();
    if (!pieces)
        return;
    // With no initial characters the killed count would match at once, so such a castle is never
    // won. With five, the win comes when the count is exactly five.
    const int characters = pieces->m_nInitialCharacters;
    if (characters < 1 || pieces->getKilledCharacterCount() != characters)
        return;
    // Set before the scheduling below, so later frames return at the top and the callback is
    // scheduled once per attempt.
    m_hasWon = true;
    // No more throws to teach: the hints would stand over the victory screen.
    for (const Weft::Sprite::Ptr& picture : {m_pTutorial00, m_pTutorial01, m_pTutorial02})
        picture->m_isVisible = false;
    m_pHUD->hideRankScreen();
    m_pHUD->setShown(false, false, false);
    if (Weft::Stage* stage = Weft::Stage::getInstance())
        stage->schedule(m_pCallbackLevelCompleted, s_levelCompletedSeconds);
}

void InteractionModePlay::onLevelCompleted(Weft::Event&)
{
    // Once per attempt, and only for a victory of this attempt.
    if (!m_hasWon || m_isResultRecorded)
        return;
    m_isResultRecorded = true;
    Trebuchet* machine = trebuchet();
    if (PlayerInfo* player = PlayerInfo::getInstance())
        player->onCastleCrushed(m_pLevel, m_nShots, machine ? machine->m_usedStoneTypesMask : 0u);
    m_pHUD->showVictoryScreen(m_nShots, m_pLevel);
    if (Weft::AudioSystem* audio = Weft::AudioSystem::getInstance())
    {
        // Without a level this is false, and the winning horn plays.
        const bool beyondBronze = m_pLevel &&
                                  m_pLevel->getMedalLimits().medalFor(m_nShots) == Accomplishment::None;
        audio->playSound(beyondBronze ? "EndHorn" : "WinHorn", false, s_hornVolume);
    }
    // The trebuchet's own counter is tested here, not m_nShots, which enter sets back to 0. Fifty
    // shots count, forty-nine do not.
    if (machine && machine->m_nShotsThisLevel >= static_cast<uint32_t>(s_neverGiveUpShots))
        Achievements::addProgress(ACHIEVEMENT_NEVER_GIVUP, 1);
    // Comes after the last progress of this win is added, so that step is included in what is
    // flushed.
    if (PlayerInfo* player = PlayerInfo::getInstance())
        player->flushAchievementProgress();
}

// Shared by the tap and the forced release. The shot is counted even when release gives no stone;
// the camera then has nothing to follow. The launch time taken here is the zero point of the
// flight in updateCamera.
void InteractionModePlay::countRelease(bool automatic)
{
    Trebuchet* machine = trebuchet();
    Stone* stone = machine ? machine->release(automatic) : nullptr;
    m_pFollowedStone = stone;
    m_launchTime = stageTime();
    ++m_nShots;
    m_pHUD->getPanelGame()->setShots(m_nShots);
}

// A tap is offered in a fixed order: to a blocking popup, to the HUD, to whatever is open over the
// game, to the intro view and last to the trebuchet. With nothing open, the first tap outside the
// HUD therefore only moves the camera to the machine, the second starts the swing, the third
// releases the stone and the fourth resets the machine. Changing the order would let one tap both
// close something and throw.
void InteractionModePlay::onTouchBegin(Weft::EventTouch& e)
{
    HUDGame* hud = m_pHUD.get();
    // While a popup is up only the popup takes touches.
    if (hud->blocksTouch(e))
        return;
    Weft::DisplayObject* target = dynamic_cast<Weft::DisplayObject*>(e.m_pTarget);
    // The target is the deepest object under the finger, so a button inside the HUD is recognised
    // by contains and not by the first comparison.
    if (e.m_pTarget == hud || hud->capturesTouch(e) || hud->contains(target))
    {
        hud->Weft::DisplayObjectContainer::onTouchBegin(e);
        return;
    }
    // HUD touches were already served above, so its buttons still work after a win while the
    // trebuchet takes no more taps.
    if (m_hasWon)
        return;
    hud->showGamePanel(false);
    // If the meta display and the palette are both open, one tap closes both. usedUp keeps a tap
    // that closed only the meta display from going on to the trebuchet.
    bool usedUp = false;
    if (hud->isMetaShown())
    {
        hud->hideMeta(false);
        usedUp = true;
    }
    HUDPanelGame* panel = hud->getPanelGame();
    if (panel->isAmmoPaletteOpen())
    {
        panel->closeAmmoPalette();
        return;
    }
    if (usedUp)
        return;
    if (m_isIntroView)
    {
        zoomToTrebuchet(false);
        m_pTutorial00->m_isVisible = false;
        m_pTutorial02->m_isVisible = m_isFirstCastleOfNewCampaign;
        m_isIntroView = false;
        return;
    }
    Trebuchet* machine = trebuchet();
    if (!machine)
        return;
    switch (machine->m_state)
    {
    case Trebuchet::TREBUCHET_READY:
        m_pFollowedStone = nullptr;
        machine->startSwing();
        zoomToTrebuchet(false);
        m_pTutorial01->m_isVisible = false;
        // Without a second tap within this time the release is forced, and it counts as a shot
        // like any other.
        if (Weft::Stage* stage = Weft::Stage::getInstance())
            stage->schedule(m_pCallbackTimedReleaseRequired, s_timedReleaseSeconds);
        break;
    case Trebuchet::TREBUCHET_SWINGING:
        // Cancelled first: a forced release left pending would fire later and count a second shot
        // for the same swing.
        unscheduleAll(m_pCallbackTimedReleaseRequired);
        countRelease(false);
        break;
    default:
        // In the remaining states a tap readies the machine for the next throw, but it is ignored
        // while a black hole is active.
        if (!m_isBlackHoleActive)
        {
            machine->reset();
            zoomToTrebuchet(false);
            m_pTutorial02->m_isVisible = false;
        }
        break;
    }
}

void InteractionModePlay::onTimedReleaseRequired(Weft::Event&)
{
    countRelease(true);
}

void InteractionModePlay::onTouchMove(Weft::EventTouch&) {}

void InteractionModePlay::onTouchEnd(Weft::EventTouch& e)
{
    HUDGame* hud = m_pHUD.get();
    Weft::DisplayObject* target = dynamic_cast<Weft::DisplayObject*>(e.m_pTarget);
    // Only the HUD needs the end of a touch; the trebuchet acts on its beginning alone.
    if ((e.m_pTarget == hud || hud->contains(target)) && !hud->blocksTouch(e))
        hud->Weft::DisplayObjectContainer::onTouchEnd(e);
}

void InteractionModePlay::onTouchCancelled(Weft::EventTouch& e)
{
    onTouchEnd(e);
}

// Fits the castle into 75 percent of the stage's width and 56.25 percent of its height, which is
// 768 by 432 on a 1024 by 768 stage, and then clamps the result. Between limits of 0.6 and 1.0, a
// fit of 1.4 becomes 1.0 and one of 0.3 becomes 0.6. A fit that is zero, negative or infinite
// gives no usable scale, so the wide zoom is taken.
float InteractionModePlay::computeZoom() const
{
    const Weft::Stage* stage = Weft::Stage::getInstance();
    PieceSet* pieces = pieceSet();
    const Weft::Vector2f size = stage ? stage->getSize() : Weft::Vector2f(1024.0f, 768.0f);
    const float fit = pieces ? pieces->getScaleToFit(Weft::Vector2f(0.75f * size.x, 0.5625f * size.y)) : 0.0f;
    if (fit > 0.0f && !std::isinf(fit))
        return std::min(std::max(fit, tuningFloat(Tuning::m_GAME_MIN_ZOOM, 0.6f)),
                        tuningFloat(Tuning::m_GAME_MAX_ZOOM, 1.0f));
    return tuningFloat(Tuning::m_GAME_WIDE_ZOOM, 0.6f);
}

void InteractionModePlay::resetCamera(bool immediate)
{
    m_pFollowedStone = nullptr;
    Weft::Camera* view = camera();
    if (!view)
        return;
    view->setTargetLocation(castleCentre(), !immediate, false);
    // Each call covers a tenth of the remaining distance, whatever immediate says. updateCamera
    // repeats the call every frame after a throw, so from 0.7 towards 1.0 the zoom runs 0.73,
    // 0.757 and so on.
    m_zoom += (computeZoom() - m_zoom) * 0.1f;
    view->setZoomRatio(m_zoom, true);
    view->m_lerpAlpha = 0.08f;
    view->m_zoomLerpAlpha = 0.05f;
}

void InteractionModePlay::zoomToTrebuchet(bool immediate)
{
    // Must be dropped, or updateCamera would pull the view back to the stone on the next frame.
    m_pFollowedStone = nullptr;
    Weft::Camera* view = camera();
    if (!view)
        return;
    m_zoom = tuningFloat(Tuning::m_GAME_TIGHT_ZOOM, 0.7f);
    view->setZoomRatio(m_zoom, true);
    view->m_zoomLerpAlpha = 0.05f;
    view->setTargetLocation(s_trebuchetView, !immediate, false);
    view->m_lerpAlpha = 0.08f;
}

void InteractionModePlay::updateCamera()
{
    Weft::Camera* view = camera();
    if (!view)
        return;
    if (Stone* stone = m_pFollowedStone.get())
    {
        // The aim slides from the stone to the castle with the cube of the elapsed share. After
        // 2.5 seconds t is 0.5 and f is 0.125, so the view is still mostly on the stone. From 5
        // seconds on f stays 1 and the aim rests over the castle's centre, even if the stone is
        // still moving.
        const double elapsed = (stageTime() - m_launchTime) / s_flightSeconds;
        const float t = static_cast<float>(std::min(std::max(elapsed, 0.0), 1.0));
        const float f = t * t * t;
        const Weft::Vector2f c = castleCentre();
        const Weft::Vector2f p = stone->m_position;
        const Weft::Vector2f target(p.x + f * (c.x - p.x), p.y + f * (s_flightEndHeight - p.y));
        // m_zoom eases towards the fitting zoom while the flight lasts, and the applied zoom
        // blends from the normal one to it by the same f as the aim.
        m_zoom += (computeZoom() - m_zoom) * 0.1f;
        const float normal = tuningFloat(Tuning::m_GAME_NORMAL_ZOOM, 0.65f);
        view->setTargetLocation(target, true, false);
        view->setZoomRatio(normal + f * (m_zoom - normal), true);
        // The camera's follow rate starts at 0, so the view leaves the trebuchet without a jump,
        // and climbs to 0.2 after one second. From there late runs from 0 to 1 and the rate falls
        // to 0.2 - 0.12 = 0.08 at five seconds, the rate the fixed views use. Both branches give
        // 0.2 where they meet.
        if (t < 0.2f)
        {
            view->m_lerpAlpha = t;
        }
        else
        {
            const float late = (t - 0.2f) * 1.25f;
            view->m_lerpAlpha = 0.2f - 0.12f * late * late * late;
        }
        view->m_zoomLerpAlpha = 0.05f;
        return;
    }
    // With no stone to follow, a released machine lets the view drift back to the castle. In the
    // other states the view chosen by the last tap is left alone.
    Trebuchet* machine = trebuchet();
    if (machine && machine->m_state == Trebuchet::TREBUCHET_RELEASED)
        resetCamera(false);
}

} // namespace Gravelkeep
