/*
 * Switches the game between menus, play, edit and test, and feeds frames and touches to whichever
 * is current. The switches all pass through setInteractionMode, which leaves the old mode,
 * prepares the game view and enters the new one; the public entry points differ in the level text
 * and the force flag they hand it. The castle in play must be set before a switch, because
 * rebuilding the view reads it, and the World must be fetched after a switch, because the old one
 * is gone by then. User levels live in a store that is read afresh for each query.
 */
#include "game/flow/StageGVK.h"

#include "engine/core/Platform.h"
#include "engine/core/Property.h"
#include "engine/display/Graphics.h"
#include "engine/render/Renderer.h"
#include "game/data/Achievements.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Universe.h"
#include "game/editor/InteractionModeEdit.h"
#include "game/editor/InteractionModeTest.h"
#include "game/flow/InteractionModeFrontEnd.h"
#include "game/flow/InteractionModePlay.h"
#include "game/flow/Preloader.h"
#include "game/ui/LayoutState.h"
#include "game/world/Game.h"
#include "game/world/LevelText.h"
#include "game/world/PieceSet.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

namespace Gravelkeep
{

namespace
{
const char* const s_defaultPNG = "Default.png";
const char* const s_menuMusic = "music_mainMenu";
const char* const s_menuMusicEnding = "music_mainMenu_ending";
const char* const s_castleManifest = "manifest_castle.xml";
// Coming back from a castle: the ending phrase once, then the theme this many times.
const uint32_t s_menuMusicRepeats = 20;
const double s_splashFadeSeconds = 0.5;
const float s_battleHornVolume = 0.6f;

Weft::Vector2f unprojected(const Weft::Vector2f& point)
{
    // Without a renderer the point is passed through unchanged.
    Weft::Renderer* renderer = Weft::Renderer::getInstance();
    return renderer ? renderer->unproject(point) : point;
}

// Handlers may drop the stage's last reference; during construction there is none to keep.
StageGVK::Ptr keepAlive(StageGVK* stage)
{
    // While the constructor runs the count is still zero. A temporary reference would raise it to
    // one and drop it to zero again on release, which would delete the stage in the middle of its
    // own construction; a null pointer is returned instead.
    return stage->getReferenceCount() > 0 ? StageGVK::Ptr(stage) : StageGVK::Ptr();
}

} // namespace

WEFT_CLASS(StageGVK, Weft::Stage)
void StageGVK::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER("HUDPanelContainer::Ptr", m_pDefaultPNGHost);
    WEFT_MEMBER("FrontEnd::Ptr", m_pFrontEnd);
    WEFT_MEMBER("Game::Ptr", m_pGame);
    WEFT_MEMBER("bool", m_isFirstCastleOfNewCampaign);
    WEFT_MEMBER("LevelInfo::Ptr", m_currentLevelBeingPlayed);
    WEFT_MEMBER("std::string", m_savedLevelState);
    WEFT_MEMBER("Weft::SmartPtr< InteractionModeFrontEnd >", m_interactionModeFrontEnd);
    WEFT_MEMBER("Weft::SmartPtr< InteractionModePlay >", m_interactionModePlay);
    WEFT_MEMBER("Weft::SmartPtr< InteractionModeEdit >", m_interactionModeEdit);
    WEFT_MEMBER("Weft::SmartPtr< InteractionModeTest >", m_interactionModeTest);
}

StageGVK::StageGVK(const std::string& name)
    : Weft::Stage(Weft::Vector2f(1024.0f, 768.0f), name, s_framesPerSecond)
{
    construct();
}

StageGVK::StageGVK(const Weft::Vector2f& size, const std::string& name, double framesPerSecond)
    : Weft::Stage(size, name, framesPerSecond)
{
    construct();
}

// Shared by both constructors, and dependent on its order: the front end exists before the mode
// that receives it, and the callbacks before anything registers them. showFrontEnd goes through
// setInteractionMode, which already adds m_pCallbackFrontEndShown to the front end.
void StageGVK::construct()
{
    m_pDefaultPNGHost = new HUDPanelContainer("Default.png host");
    m_pFrontEnd = new FrontEnd("frontEnd");
    m_interactionModeFrontEnd = new InteractionModeFrontEnd(this, m_pFrontEnd);
    m_pDebugCanvas = new Weft::Sprite("debug Canvas");
    m_pCallbackFrontEndShown =
        new Weft::Callback<StageGVK>("onFrontEndShown", this, &StageGVK::onFrontEndShown);
    m_pCallbackDefaultPNGHidden =
        new Weft::Callback<StageGVK>("onDefaultPNGHidden", this, &StageGVK::onDefaultPNGHidden);

    m_pFrontEnd->init();
    addChild(m_pFrontEnd);

    // The launch image the preloader showed covers the screen at first and fades out.
    Weft::Sprite::Ptr holder(new Weft::Sprite("Default.png holder"));
    holder->setTextureByName(s_defaultPNG, false);
    m_pDefaultPNGHost->addChild(holder);
    // The two keyframes address the splash by its child name, so that string must match the name
    // given to the holder above. They differ in colour: the minimized one has alpha zero, so
    // moving from restored to minimized is a fade.
    Weft::MovieClip::Keyframe minimized;
    minimized.setChildState(
        "Default.png holder",
        layoutState(Weft::Vector2f(0.0f, 0.0f), Weft::Vector2f(1.0f, 1.0f), 0.0f, Weft::Color(0x00000000u)));
    Weft::MovieClip::Keyframe restored;
    restored.setChildState("Default.png holder", layoutState(Weft::Vector2f(0.0f, 0.0f)));
    m_pDefaultPNGHost->setMinimizedState(minimized);
    m_pDefaultPNGHost->setRestoredState(restored);
    addChild(m_pDefaultPNGHost);
    // Restoring in zero seconds puts the splash at full strength at once; minimizing then fades it
    // over half a second, which is 15 frames at 30 frames per second.
    m_pDefaultPNGHost->restore(0.0);
    m_pDefaultPNGHost->minimize(s_splashFadeSeconds);
    // Only now: the immediate restore must not remove the splash.
    m_pDefaultPNGHost->addEventListener(Weft::Event::TweenFinished, m_pCallbackDefaultPNGHidden, false);

    showFrontEnd(true);

    // Added last, so the canvas lies over the menus and the splash; touch is switched off on it
    // for that reason.
    addChild(m_pDebugCanvas);
    m_pDebugCanvas->m_isTouchEnabled = false;
}

StageGVK::~StageGVK()
{
    // The children go while the stage is still whole; members then release in reverse order.
    while (getNumChildren() > 0)
        removeChildAt(0);
}

InteractionModeFrontEnd* StageGVK::getInteractionModeFrontEnd() const
{
    return m_interactionModeFrontEnd.get();
}

Game* StageGVK::getGame() const
{
    return m_pGame.get();
}

// Leaves, prepares, then enters: the old mode's exit still finds the old game view, and the new
// mode's enter finds the new World already loaded. Between the two there is no current mode. A
// null mode is accepted and leaves a fresh game view without a mode. levelState is a reference and
// can be m_savedLevelState itself, so nothing that runs before the level is loaded may change that
// string.
void StageGVK::setInteractionMode(InteractionMode* mode, const std::string& levelState, bool force)
{
    if (mode == m_pCurrentMode && !force)
        return;
    const Ptr self = keepAlive(this);
    // A castle left or restarted, a test or the menus: what its play achieved is written now.
    if (PlayerInfo* player = PlayerInfo::getInstance())
        player->flushAchievementProgress();
    if (m_pCurrentMode)
    {
        // The menus can be left before their tween has finished. A listener still waiting then
        // would fire later and make onFrontEndShown remove the game view that is built below.
        // Taking it off also keeps a forced return to the menus from registering it twice.
        if (m_pCurrentMode == m_interactionModeFrontEnd.get() &&
            m_pFrontEnd->hasEventListener(Weft::Event::TweenFinished, m_pCallbackFrontEndShown))
            m_pFrontEnd->removeEventListener(Weft::Event::TweenFinished, m_pCallbackFrontEndShown);
        m_pCurrentMode->exit();
        m_pCurrentMode = nullptr;
    }
    if (mode == m_interactionModeFrontEnd.get())
    {
        // The world view stays until the menus are in place.
        m_pFrontEnd->addEventListener(Weft::Event::TweenFinished, m_pCallbackFrontEndShown, false);
    }
    else
    {
        // The sounds and effects of play load with the castle, never inside one of its frames.
        const std::string manifest = Weft::Platform::getResourcePath(s_castleManifest);
        // An empty path only skips the preload; the switch goes on.
        if (!manifest.empty())
            Preloader::loadMissing(manifest);
        recreateGame();
        // World::getInstance is asked after recreateGame, so the text goes into the new World.
        // With an empty text that World stays as it was constructed.
        if (!levelState.empty())
            if (World* world = World::getInstance())
                world->loadLevelData(levelState);
    }
    // Set before enter, so that code run from there already sees this mode as the current one.
    m_pCurrentMode = mode;
    if (mode)
        mode->enter();
}

void StageGVK::recreateGame()
{
    if (m_pGame)
    {
        removeChild(m_pGame);
        // The old view and its World are gone before the new ones become the singletons.
        m_pGame = nullptr;
    }
    m_pGame = new Game();
    // getCurrentContinent works from m_currentLevelBeingPlayed, which is why callers set or clear
    // that field before they switch. Outside a campaign castle the trebuchet gets null.
    if (World* world = m_pGame->getWorld())
        if (Trebuchet* trebuchet = world->getTrebuchet())
            trebuchet->setContinent(getCurrentContinent());
    // Index 0 puts the view behind the menus, the splash and the debug canvas.
    addChildAt(m_pGame, 0);
}

void StageGVK::onFrontEndShown(Weft::Event&)
{
    // Works once per switch to the menus: left in place, the listener would answer the end of
    // every later front end tween too. The game view hidden behind the menus can go now.
    m_pFrontEnd->removeEventListener(Weft::Event::TweenFinished, m_pCallbackFrontEndShown);
    if (m_pGame)
    {
        removeChild(m_pGame);
        m_pGame = nullptr;
    }
}

void StageGVK::onDefaultPNGHidden(Weft::Event&)
{
    // The listener is not taken off the host, so a further event has to find the member null and
    // return here.
    if (!m_pDefaultPNGHost)
        return;
    // Holds the host while the display list and the member both let go of it, since it is the
    // object whose event is being handled.
    const HUDPanelContainer::Ptr host = m_pDefaultPNGHost;
    removeChild(host);
    m_pDefaultPNGHost = nullptr;
}

void StageGVK::stopMainMusic()
{
    // The voice belongs to the audio system, so it is not touched once that system is gone. The
    // pointer is cleared either way, which makes a second call harmless.
    if (m_mainMusicSound && Weft::AudioSystem::getInstance())
        m_mainMusicSound->stop();
    m_mainMusicSound = nullptr;
}

// The switch is not forced, so calling this while the menus are current leaves the mode alone but
// still restarts the music and presents a waiting reward.
void StageGVK::showFrontEnd(bool isStartup)
{
    setInteractionMode(m_interactionModeFrontEnd, "", false);

    // A voice that replaces the playing one stops it first; without the music files there is none.
    stopMainMusic();
    if (Weft::AudioSystem* audio = Weft::AudioSystem::getInstance())
    {
        Weft::AudioSystem::Buffer* main = audio->createBuffer(s_menuMusic, 1, 0.0, -1.0);
        Weft::AudioSystem::Sound* voice = nullptr;
        if (isStartup)
        {
            // At start-up the theme alone is played, looping without end.
            voice = main ? audio->getSoundFromBuffer(main) : nullptr;
            if (voice)
                voice->setLooping(true);
        }
        else
        {
            Weft::AudioSystem::Buffer* ending = audio->createBuffer(s_menuMusicEnding, 1, 0.0, -1.0);
            voice = ending ? audio->getSoundFromBuffer(ending) : nullptr;
            if (voice)
            {
                // The ending plays first and the theme is queued behind it 20 times; with looping
                // off, the music then falls silent. Without the theme's buffer only the ending is
                // heard.
                if (main)
                    voice->queueBuffer(main, s_menuMusicRepeats);
                voice->setLooping(false);
            }
        }
        m_mainMusicSound = voice;
        if (voice)
            voice->play();
    }

    presentAccomplishments();
}

// Shows at most one reward per visit to the menus. For priorities 5, 9, 5 the order becomes 9, 5,
// 5, with the two fives in the order they were queued. If the 9 refuses to present and the first 5
// accepts, that 5 is removed, the 9 waits for the next visit, and the last 5 is dropped only if it
// is discardable. Entries that refused before the presented one stay even when discardable.
void StageGVK::presentAccomplishments()
{
    if (m_pendingAccomplishments.size() >= 2)
        std::stable_sort(m_pendingAccomplishments.begin(), m_pendingAccomplishments.end(),
                         [](const Accomplishment::Ptr& a, const Accomplishment::Ptr& b) {
                             return a->getPriority() > b->getPriority();
                         });
    // Presenting may queue more: walk by index over the list as it is now.
    bool presented = false;
    size_t i = 0;
    while (i < m_pendingAccomplishments.size())
    {
        // A counted copy, not a reference into the vector: presenting may append and so move the
        // storage, and the erase below would otherwise release the entry while it is in use.
        const Accomplishment::Ptr entry = m_pendingAccomplishments[i];
        if (!presented)
        {
            if (entry->present(m_pFrontEnd))
            {
                // Entries queued meanwhile are appended at the end, so i still names this one.
                // After the erase the next entry has moved to i, which is why the index does not
                // advance.
                m_pendingAccomplishments.erase(m_pendingAccomplishments.begin() +
                                               static_cast<std::ptrdiff_t>(i));
                presented = true;
                continue;
            }
            ++i;
        }
        else if (entry->isDiscardable())
        {
            m_pendingAccomplishments.erase(m_pendingAccomplishments.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
        {
            ++i;
        }
    }
}

void StageGVK::playLevel(LevelInfo* level)
{
    if (!level)
        return;
    // Holds the level to the end of the call: it is used again after the mode switch, which may
    // drop other references to it.
    const LevelInfo::Ptr keep(level);
    stopMainMusic();
    if (Weft::AudioSystem* audio = Weft::AudioSystem::getInstance())
        audio->playSound("BattleHorn", false, s_battleHornVolume);
    // Set before the switch, because recreateGame derives the trebuchet's continent from it.
    m_currentLevelBeingPlayed = level;
    m_savedLevelState = level->m_levelData;
    // Forced, because play may already be the current mode when the next castle starts and its
    // view must still be rebuilt.
    setInteractionMode(getInteractionModePlay(), m_savedLevelState, true);
    // Comes after the switch, when the castle is loaded and the mode entered. The first-castle
    // flag is handed over once and then cleared, so the following castle does not count as the
    // first.
    getInteractionModePlay()->startLevel(level, m_isFirstCastleOfNewCampaign);
    m_isFirstCastleOfNewCampaign = false;
}

void StageGVK::restartCurrentMode()
{
    // Forced, since the mode passed is the current one and would otherwise be ignored.
    setInteractionMode(m_pCurrentMode, m_savedLevelState, true);
}

void StageGVK::goToTestMode()
{
    // The castle is written to text before the switch destroys its World. goToEditMode later loads
    // this same text, so what the test does to the castle does not reach the edited one.
    if (World* world = World::getInstance())
        world->saveLevelData(m_savedLevelState);
    m_currentLevelBeingPlayed = nullptr;
    setInteractionMode(getInteractionModeTest(), m_savedLevelState, false);
}

void StageGVK::goToEditMode()
{
    m_currentLevelBeingPlayed = nullptr;
    setInteractionMode(getInteractionModeEdit(), m_savedLevelState, false);
    // Asked for after the switch, so the World silenced is the newly built one.
    if (World* world = World::getInstance())
        world->stopAmbientSound();
}

const char* const StageGVK::s_userLevelsName = "user-levels";

std::string StageGVK::userLevelSlotKey(int slot)
{
    if (slot < 0 || slot >= s_userLevelSlotCount)
        return std::string();
    return "slot" + std::to_string(slot);
}

// A store that can't be opened gives an empty tree, which callers see as nine unused slots.
Weft::SharedObject::Node StageGVK::readUserLevels()
{
    Weft::SharedObject::Node root;
    if (Weft::Platform::storeOpenForRead(s_userLevelsName))
    {
        root.readFromStore();
        Weft::Platform::storeClose();
    }
    return root;
}

bool StageGVK::readUserLevelText(const Weft::SharedObject::Node& node, const std::string& key, std::string& out)
{
    const auto found = node.m_values.find(key);
    if (found == node.m_values.end())
        return false;
    // Extraction skips leading blanks and stops at the next one: "  ab cd" gives "ab". A value
    // that is empty or all blanks still returns true, with out empty.
    std::istringstream in(found->second);
    std::string word;
    in >> word;
    out = word;
    return true;
}

void StageGVK::writeUserLevelText(Weft::SharedObject::Node& node, const std::string& key, const std::string& text)
{
    node.m_values[key] = text;
}

// The key is compared with the nine generated names rather than parsed, so "slot9" and "slot03"
// are both refused. The stored castle is checked before music, mode or view change, so a refused
// one leaves the player where they were.
void StageGVK::editUserLevel(const std::string& key)
{
    bool isSlotKey = false;
    for (int slot = 0; slot < s_userLevelSlotCount; ++slot)
        isSlotKey = isSlotKey || key == userLevelSlotKey(slot);
    if (!isSlotKey)
    {
        std::cerr << "WARNING: StageGVK: '" << key << "' names no user-level slot. Ignoring." << std::endl;
        return;
    }
    std::string text;
    if (!readOpenableUserLevel(readUserLevels(), key, text))
        return;
    stopMainMusic();
    m_currentLevelBeingPlayed = nullptr;
    // Forced, because the editor may already be current with another castle.
    setInteractionMode(getInteractionModeEdit(), text, true);
    // After the load, so the history starts from the opened castle.
    getInteractionModeEdit()->resetHistory();
    if (World* world = World::getInstance())
        world->stopAmbientSound();
}

namespace
{
// The piece records of a level text; a background and "~" alone is an empty castle, as saving
// one writes it.
bool readCastleRecords(const std::string& text, std::vector<PieceRecord>& records)
{
    LevelTextContent content;
    const bool read = readLevelText(text, BackgroundRule::Lenient, content) == LevelTextRead::Ok;
    // Handed over even when reading failed, so the records count only if the result is true.
    records = std::move(content.m_records);
    return read;
}
} // namespace

// The tests run from cheap to detailed and each relies on those before it: length before parsing,
// parsing before the records are counted, and the count before the pieces are looked at. The first
// failure ends the chain, so one warning names one reason.
bool StageGVK::readOpenableUserLevel(const Weft::SharedObject::Node& root, const std::string& key,
                                     std::string& text)
{
    text.clear();
    const auto value = root.m_values.find(key);
    // A key can exist as a child node instead of a value. Such a slot counts as used, so it is
    // reported below as holding no level text rather than opened as empty.
    if (value == root.m_values.end() && root.m_children.count(key) == 0)
        return true; // an unused slot opens an empty castle
    std::ostringstream problem;
    std::vector<PieceRecord> records;
    bool known = false;
    const PieceRecord* bad = nullptr;
    if (value == root.m_values.end())
    {
        problem << "holds no level text";
    }
    else if (value->second.size() > InteractionModeEdit::kMaxClipboardTextLength)
    {
        problem << "holds a text of " << value->second.size() << " characters, more than the "
                << InteractionModeEdit::kMaxClipboardTextLength << " a castle may have";
    }
    else if (!readUserLevelText(root, key, text) || !readCastleRecords(text, records))
    {
        problem << "holds no castle the editor can read";
    }
    else if (static_cast<int>(records.size()) > getInteractionModeEdit()->getMaxCoins())
    {
        problem << "holds " << records.size() << " pieces, more than the " << getInteractionModeEdit()->getMaxCoins()
                << " coins of the editor";
    }
    else if ((bad = InteractionModeEdit::findUnbuildableRecord(records, known)) != nullptr)
    {
        problem << "holds the piece '" << bad->m_code
                << (known ? "', which lies outside the building area" : "', which is no piece of the catalogue");
    }
    // The stream doubles as the verdict: a write position of zero means that no test wrote a
    // reason.
    if (problem.tellp() == 0)
        return true;
    // The text may already have been read when a later test failed, so it is cleared to keep a
    // refused castle from the caller.
    text.clear();
    std::cerr << "WARNING: StageGVK: the user level '" << key << "' " << problem.str()
              << ". It is not opened and is kept as it is stored." << std::endl;
    return false;
}

void StageGVK::saveUserLevel(int slot)
{
    const std::string key = userLevelSlotKey(slot);
    World* world = World::getInstance();
    // The key is empty for a slot number out of range, so this one test covers a bad slot and a
    // missing World before the store is opened.
    if (key.empty() || !world)
    {
        std::cerr << "WARNING: StageGVK: no castle saved into user-level slot " << slot << "." << std::endl;
        return;
    }
    std::string text;
    world->saveLevelData(text);
    {
        // Read whole before and written whole on release: the other slots stay as they were.
        const Weft::SharedObject::Ptr store = Weft::SharedObject::getLocal(s_userLevelsName);
        writeUserLevelText(store->getData(), key, text);
        // Now at least one slot holds a castle to load. This does not wait for the flush result.
        if (m_interactionModeEdit && m_pCurrentMode == m_interactionModeEdit.get())
            m_interactionModeEdit->enableLoadButton();
        // Credited only for a slot that reached the disk; a failed write is reported by the store.
        if (store->flush())
            Achievements::addProgress(ACHIEVEMENT_ARCHITECT, 1);
    }
}

bool StageGVK::isUserLevelSlotUsed(int slot) const
{
    const std::string key = userLevelSlotKey(slot);
    if (key.empty())
        return false;
    const Weft::SharedObject::Node root = readUserLevels();
    // Presence alone decides, as a value or as a child node. A slot whose content the editor would
    // refuse is still used.
    return root.m_values.count(key) > 0 || root.m_children.count(key) > 0;
}

int StageGVK::countUsedUserLevelSlots() const
{
    std::vector<uint32_t> usage;
    // One usage list means one read of the store, where asking isUserLevelSlotUsed for each slot
    // would take nine.
    getUserLevelSlotUsage(usage, false);
    return static_cast<int>(std::count(usage.begin(), usage.end(), 1u));
}

void StageGVK::getUserLevelSlotUsage(std::vector<uint32_t>& out, bool invert) const
{
    const Weft::SharedObject::Node root = readUserLevels();
    out.clear();
    for (int slot = 0; slot < s_userLevelSlotCount; ++slot)
    {
        const std::string key = userLevelSlotKey(slot);
        const bool used = root.m_values.count(key) > 0 || root.m_children.count(key) > 0;
        // For bools, != is exclusive or. With slots 0 and 3 used the list is 1,0,0,1,0,0,0,0,0,
        // and inverted it is 0,1,1,0,1,1,1,1,1.
        out.push_back(used != invert ? 1u : 0u);
    }
}

void StageGVK::newUserLevel()
{
    stopMainMusic();
    m_currentLevelBeingPlayed = nullptr;
    // The empty text skips loading, so the editor gets the new World as constructed. Forced, so
    // that it also replaces a castle already open in the editor.
    setInteractionMode(getInteractionModeEdit(), "", true);
    getInteractionModeEdit()->resetHistory();
    if (World* world = World::getInstance())
        world->stopAmbientSound();
}

InteractionModePlay* StageGVK::getInteractionModePlay()
{
    if (!m_interactionModePlay)
        m_interactionModePlay = new InteractionModePlay(this, nullptr);
    return m_interactionModePlay.get();
}

// The check of a stored level asks for this mode's coin limit, so the mode can exist without ever
// having been entered.
InteractionModeEdit* StageGVK::getInteractionModeEdit()
{
    if (!m_interactionModeEdit)
        m_interactionModeEdit = new InteractionModeEdit(this);
    return m_interactionModeEdit.get();
}

InteractionModeTest* StageGVK::getInteractionModeTest()
{
    if (!m_interactionModeTest)
        m_interactionModeTest = new InteractionModeTest(this);
    return m_interactionModeTest.get();
}

void StageGVK::showRankScreen()
{
    if (!m_pCurrentMode)
        return;
    // Only the menus and play show the rank screen; in edit and test the call does nothing.
    if (m_pCurrentMode == m_interactionModeFrontEnd.get())
        m_pFrontEnd->showRankScreen();
    else if (m_interactionModePlay && m_pCurrentMode == m_interactionModePlay.get())
        m_interactionModePlay->getHUD()->showRankScreen();
}

void StageGVK::startNewCampaign()
{
    // Stays set until playLevel passes it on and clears it.
    m_isFirstCastleOfNewCampaign = true;
    m_pFrontEnd->show(false, true);
}

void StageGVK::continueCampaign()
{
    // Clears a flag left by a new campaign whose first castle was never started.
    m_isFirstCastleOfNewCampaign = false;
    m_pFrontEnd->show(true, false);
}

void StageGVK::queueAccomplishment(const Accomplishment::Ptr& accomplishment)
{
    // Null is kept out here, because sorting and presenting use the entries without a test.
    if (accomplishment)
        m_pendingAccomplishments.push_back(accomplishment);
}

Continent* StageGVK::getCurrentContinent() const
{
    Universe* universe = Universe::getInstance();
    if (!m_currentLevelBeingPlayed || !universe)
        return nullptr;
    const LevelLocation location = Universe::findLevel(m_currentLevelBeingPlayed);
    // An index equal to the count is already refused: with 5 continents the last valid one is 4.
    if (!location.isInCampaign() || location.m_iContinent >= universe->getContinentCount())
        return nullptr;
    return universe->getContinent(location.m_iContinent);
}

void StageGVK::update()
{
    const Ptr self = keepAlive(this);
    // Cleared before the mode runs, so what the mode draws on it this frame is still there
    // afterwards.
    if (Weft::Graphics* canvas = m_pDebugCanvas->getGraphics())
        canvas->clear();
    // Pausing stops only the mode; the base stage is updated regardless.
    if (!isPaused() && m_pCurrentMode)
        m_pCurrentMode->update();
    Weft::Stage::update();
}

// The mode gets the touch by direct call, then the stage's listeners get the same event through
// dispatchEvent. Without a current mode the base stage handles the original event alone. The
// positions are converted from screen to stage coordinates first, and a new event carries them, so
// the caller's event is not altered.
void StageGVK::enterTouch(Weft::EventTouch& e, void (Weft::TouchListener::*operation)(Weft::EventTouch&),
                          void (*engine)(StageGVK&, Weft::EventTouch&))
{
    if (!m_isTouchEnabled)
        return;
    const Ptr self = keepAlive(this);
    if (!m_pCurrentMode)
    {
        engine(*this, e);
        return;
    }
    const Weft::Vector2f p = unprojected(e.m_position);
    const Weft::Vector2f previous = unprojected(e.m_previousPosition);
    // An empty viewport unprojects to NaN.
    if (!Weft::isFinite(p) || !Weft::isFinite(previous))
        return;
    Weft::DisplayObject::Ptr target = getObjectUnderPoint(p);
    // Where nothing is hit the stage itself is the target, so the event has one in any case.
    if (!target)
        target = this;
    Weft::EventTouch touch(e.m_type, target.get(), this, e.m_touchId, e.m_tapCount, p, previous,
                           e.m_touchCount, e.m_touchIndex);
    touch.m_phase = Weft::EP_Capture;
    // The mode may switch modes and so drop itself as the current one: keep it for the call.
    const Weft::SmartPtr<InteractionMode> mode(m_pCurrentMode);
    (mode.get()->*operation)(touch);
    dispatchEvent(touch);
    // A cancelled touch also ends what the touch-end listeners track (presses, drags, carousels).
    if (touch.m_type == Weft::Event::TouchCancelled)
    {
        // The listeners thus get two events for one cancelled touch, first the cancellation and
        // then an end. The mode was called once, with the cancellation only.
        Weft::EventTouch ended(touch);
        ended.m_type = Weft::Event::TouchEnd;
        dispatchEvent(ended);
    }
}

void StageGVK::onTouchBegin(Weft::EventTouch& e)
{
    // The lambda names the base class in its call. A pointer to the member function would be
    // resolved virtually, come back to this override and recurse without end.
    enterTouch(e, &Weft::TouchListener::onTouchBegin,
               [](StageGVK& self, Weft::EventTouch& t) { self.Weft::Stage::onTouchBegin(t); });
}

void StageGVK::onTouchMove(Weft::EventTouch& e)
{
    enterTouch(e, &Weft::TouchListener::onTouchMove,
               [](StageGVK& self, Weft::EventTouch& t) { self.Weft::Stage::onTouchMove(t); });
}

void StageGVK::onTouchEnd(Weft::EventTouch& e)
{
    enterTouch(e, &Weft::TouchListener::onTouchEnd,
               [](StageGVK& self, Weft::EventTouch& t) { self.Weft::Stage::onTouchEnd(t); });
}

void StageGVK::onShake()
{
    if (m_pCurrentMode)
        m_pCurrentMode->onShake();
}

void StageGVK::undo()
{
    // The mode is tested for existence first: with no edit mode made and no mode current, both
    // pointers are null and would compare equal. The other edit commands below use the same pair
    // of tests.
    if (m_interactionModeEdit && m_pCurrentMode == m_interactionModeEdit.get())
        m_interactionModeEdit->undo();
}

void StageGVK::redo()
{
    if (m_interactionModeEdit && m_pCurrentMode == m_interactionModeEdit.get())
        m_interactionModeEdit->redo();
}

void StageGVK::cut()
{
    if (m_interactionModeEdit && m_pCurrentMode == m_interactionModeEdit.get())
        m_interactionModeEdit->cut();
}

void StageGVK::copy()
{
    if (m_interactionModeEdit && m_pCurrentMode == m_interactionModeEdit.get())
        m_interactionModeEdit->copy();
}

void StageGVK::paste()
{
    if (m_interactionModeEdit && m_pCurrentMode == m_interactionModeEdit.get())
        m_interactionModeEdit->paste();
}

void StageGVK::deleteSelection()
{
    if (m_interactionModeEdit && m_pCurrentMode == m_interactionModeEdit.get())
        m_interactionModeEdit->deleteSelection();
}

void StageGVK::selectAll()
{
    if (m_interactionModeEdit && m_pCurrentMode == m_interactionModeEdit.get())
        m_interactionModeEdit->selectAll();
}

} // namespace Gravelkeep
