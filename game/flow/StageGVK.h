#pragma once
// The root of the game's display list and the machine that switches the game between its modes:
// the front end (menus), play (a campaign castle), edit (the level editor) and test (playing an
// edited castle). Each mode but the front end gets a new game view, rebuilt from a level data
// string. Every frame the current mode is updated before the display list, and every touch goes
// first to the current mode, then to the stage's own listeners. Rewards queued during play are
// presented when the menus come back.
#include "engine/audio/AudioSystem.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/SharedObject.h"
#include "engine/core/Singleton.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "game/data/Accomplishment.h"
#include "game/data/Continent.h"
#include "game/data/LevelInfo.h"
#include "game/flow/FrontEnd.h"
#include "game/ui/HUDPanelContainer.h"

#include <string>
#include <vector>

namespace Gravelkeep
{

class Game;
class InteractionMode;
class InteractionModeEdit;
class InteractionModeFrontEnd;
class InteractionModePlay;
class InteractionModeTest;

class StageGVK : public Weft::Stage, public Weft::Singleton<StageGVK, StageGVK*>
{
    WEFT_DECLARE_CLASS(StageGVK)
public:
    static constexpr double s_framesPerSecond = 30.0;
    // The game stage, not the engine's stage singleton it also is.
    using Weft::Singleton<StageGVK, StageGVK*>::getInstance;

    // Creation by class name: the tablet's size at 30 frames per second.
    explicit StageGVK(const std::string& name = s_defaultName);
    StageGVK(const Weft::Vector2f& size, const std::string& name, double framesPerSecond);
    ~StageGVK() override;

    // The current mode (unless paused), then the stage's clock, callbacks and display list.
    void update() override;
    void onTouchBegin(Weft::EventTouch& e) override;
    void onTouchMove(Weft::EventTouch& e) override;
    // Also the path of a cancelled touch, which keeps its own type.
    void onTouchEnd(Weft::EventTouch& e) override;
    void onShake() override;

    // The edit commands reach the edit mode while it is current.
    virtual void undo();
    virtual void redo();
    virtual void cut();
    virtual void copy();
    virtual void paste();
    virtual void deleteSelection();
    virtual void selectAll();
    virtual void onFrontEndShown(Weft::Event& event);
    virtual void onDefaultPNGHidden(Weft::Event& event);

    // Leaves the current mode and enters mode; every mode but the front end gets a new game view
    // loaded with levelState. The current mode again is ignored unless forced.
    void setInteractionMode(InteractionMode* mode, const std::string& levelState, bool force);
    // Back to the menus with their music; presents the pending reward of highest priority.
    void showFrontEnd(bool isStartup);
    void playLevel(LevelInfo* level);
    void restartCurrentMode();
    void goToTestMode();
    void goToEditMode();
    // Made on first call.
    InteractionModePlay* getInteractionModePlay();
    InteractionModeEdit* getInteractionModeEdit();
    InteractionModeTest* getInteractionModeTest();
    void showRankScreen();
    void startNewCampaign();
    void continueCampaign();
    void queueAccomplishment(const Accomplishment::Ptr& accomplishment);
    // The continent of the campaign castle in play, or null.
    Continent* getCurrentContinent() const;
    void recreateGame();
    // The nine user-level slots: level data strings under "slot0" to "slot8" of the store object
    // "user-levels". Reading them never writes the store; a slot number outside 0 to 8 is refused.
    static constexpr int s_userLevelSlotCount = 9;
    static const char* const s_userLevelsName;
    // "slot" and the number; empty for a number outside 0 to 8.
    static std::string userLevelSlotKey(int slot);
    // Opens the editor on an empty castle with nothing to undo.
    void newUserLevel();
    // Opens the editor on the castle stored under key (an empty one when there is none) with
    // nothing to undo. A key of no slot is refused. A stored slot is checked as a paste is (a
    // text under 64 KiB whose records all parse, name pieces of the catalogue and lie inside
    // the building area) and must fit the editor's coins; one that fails opens nothing, gets one
    // warning naming it and is left as it is stored.
    void editUserLevel(const std::string& key);
    // Stores the castle now in the world under the slot, replacing what was there.
    void saveUserLevel(int slot);
    int countUsedUserLevelSlots() const;
    bool isUserLevelSlotUsed(int slot) const;
    // Nine entries, entry i = (slot i used) XOR invert, as 0 or 1.
    void getUserLevelSlotUsage(std::vector<uint32_t>& out, bool invert) const;
    // False, out unchanged, when key has no text value; otherwise its first blank-delimited word.
    static bool readUserLevelText(const Weft::SharedObject::Node& node, const std::string& key, std::string& out);
    static void writeUserLevelText(Weft::SharedObject::Node& node, const std::string& key, const std::string& text);

    InteractionMode* getCurrentMode() const { return m_pCurrentMode; }
    InteractionModeFrontEnd* getInteractionModeFrontEnd() const;
    FrontEnd* getFrontEnd() const { return m_pFrontEnd.get(); }
    Game* getGame() const;
    const std::string& getSavedLevelState() const { return m_savedLevelState; }
    const std::vector<Accomplishment::Ptr>& getPendingAccomplishments() const
    {
        return m_pendingAccomplishments;
    }
    Weft::AudioSystem::Sound* getMainMusicSound() const { return m_mainMusicSound; }
    Weft::Sprite* getDebugCanvas() const { return m_pDebugCanvas.get(); }

    HUDPanelContainer::Ptr m_pDefaultPNGHost; // the start-up splash until it has faded out
    FrontEnd::Ptr m_pFrontEnd;
    Weft::SmartPtr<Game> m_pGame;
    bool m_isFirstCastleOfNewCampaign = false;
    LevelInfo::Ptr m_currentLevelBeingPlayed;
    std::string m_savedLevelState;             // the level data string a restart reloads
    InteractionMode* m_pCurrentMode = nullptr; // not owned
    Weft::SmartPtr<InteractionModeFrontEnd> m_interactionModeFrontEnd;
    Weft::SmartPtr<InteractionModePlay> m_interactionModePlay;
    Weft::SmartPtr<InteractionModeEdit> m_interactionModeEdit;
    Weft::SmartPtr<InteractionModeTest> m_interactionModeTest;
    Weft::AudioSystem::Sound* m_mainMusicSound = nullptr; // a voice of the audio system

private:
    void construct();
    // The touch entry shared by the three kinds; operation is the mode's, engine the base stage's.
    void enterTouch(Weft::EventTouch& e, void (Weft::TouchListener::*operation)(Weft::EventTouch&),
                    void (*engine)(StageGVK&, Weft::EventTouch&));
    void stopMainMusic();
    void presentAccomplishments();
    // The stored tree of "user-levels", read without opening a store object (whose release would
    // write it back).
    static Weft::SharedObject::Node readUserLevels();
    // The castle under key as the editor may open it; false, after the one warning, when it may
    // not (see editUserLevel).
    bool readOpenableUserLevel(const Weft::SharedObject::Node& root, const std::string& key, std::string& text);

    std::vector<Accomplishment::Ptr> m_pendingAccomplishments;
    Weft::Sprite::Ptr m_pDebugCanvas;
    Weft::Callback<StageGVK>::Ptr m_pCallbackFrontEndShown;
    Weft::Callback<StageGVK>::Ptr m_pCallbackDefaultPNGHidden;
};

} // namespace Gravelkeep
