#pragma once
// Headless fixtures for the front-end screens: the sized-texture stage of the UI fixture, an audio
// system that records what is played, a small campaign with its player progress, and taps at
// display objects that fail when something else lies on top.
#include "engine/display/Stage.h"
#include "game/data/AccomplishmentQueue.h"
#include "game/data/Achievements.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Universe.h"
#include "game/flow/FrontEnd.h"
#include "support/RecordingAudioSystem.h"
#include "support/TempDataDir.h"
#include "support/TestClock.h"
#include "support/UITestFixture.h"

#include <map>
#include <string>
#include <vector>

namespace GravelkeepTest
{

// Three continents: "Arcturia" (areas "Meadow" with three castles, "Marsh" with two, the second
// disabled), "SkullIsland" (area "Ashes", one castle) and "OrvelIsles" (area "Floe", no castle).
extern const char* const kTestCampaign;

// The object's texture centre (its origin for an object without texture) in stage space.
Weft::Vector2f stagePointOf(Weft::DisplayObject* object);
// The name of the sprite's texture; empty for none.
std::string textureOf(const Weft::DisplayObject* object);
// Press and release on the object through the driver, with one stage update after each; fails the
// test when something else lies on top of the object at that point.
void tapOn(Weft::DisplayObject* object, WeftTest::TouchDriver& driver, Weft::Stage& stage);

class ScreenTest : public WeftTest::UITest
{
protected:
    void SetUp() override;
    void TearDown() override;

    Gravelkeep::Universe& universe() { return *Gravelkeep::Universe::getInstance(); }
    Gravelkeep::PlayerInfo& player() { return *Gravelkeep::PlayerInfo::getInstance(); }
    Gravelkeep::Continent* continent(size_t c) { return universe().getContinent(c); }
    Gravelkeep::ContinentArea* area(size_t c, size_t a) { return continent(c)->getArea(a); }
    Gravelkeep::LevelInfo* castle(size_t c, size_t a, size_t l) { return area(c, a)->getLevel(l); }
    // Records a win of the castle with that many shots.
    void crush(size_t c, size_t a, size_t l, int shots);

    static Weft::Vector2f stagePointOf(Weft::DisplayObject* object)
    {
        return GravelkeepTest::stagePointOf(object);
    }
    // What a touch at the stage point would hit, as the stage finds it.
    Weft::DisplayObject* objectAt(const Weft::Vector2f& stagePoint);
    // tapOn through the fixture's stage.
    void tap(Weft::DisplayObject* object) { tapOn(object, touches(), stage()); }
    static std::string textureOf(const Weft::DisplayObject* object)
    {
        return GravelkeepTest::textureOf(object);
    }

    WeftTest::TempDataDir m_data;
    WeftTest::TestClock m_clock;
    Gravelkeep::AccomplishmentQueue m_queue;
    WeftTest::RecordingAudioSystem* m_pAudio = nullptr;
};

// The whole front end, initialised and shown at once on the fixture's stage, at the main menu.
class FrontEndTest : public ScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    Gravelkeep::FrontEnd& frontEnd() { return *m_pFrontEnd; }
    Gravelkeep::MainMenu& mainMenu() { return *m_pFrontEnd->m_pMainMenu; }
    // A main-menu button by name ("newGame", "continue", "rank", "edit", "credits", "copyright").
    Weft::SimpleButton* menuButton(const std::string& name);

    Gravelkeep::FrontEnd::Ptr m_pFrontEnd;
};

} // namespace GravelkeepTest
