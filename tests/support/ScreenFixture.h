#pragma once
// Headless fixtures for the front-end screens: textures sized like the bundle's images (so hit
// tests see the real button areas) without GL, an audio system that records what is played, a
// small campaign with its player progress, a stage, and touches delivered through the stage's
// touch entry at named display objects, frame by frame.
#include "engine/audio/AudioSystemNull.h"
#include "engine/display/Stage.h"
#include "game/data/Achievements.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Universe.h"
#include "game/flow/AccomplishmentQueue.h"
#include "support/RecordingRenderer.h"
#include "support/TempDataDir.h"
#include "support/TestClock.h"

#include <map>
#include <string>
#include <vector>

namespace GravelkeepTest
{

// loadTexture gives, per name, one texture whose image size is that of the bundle image of the
// name (0 by 0 when the bundle has none), made without GL.
class BundleSizedRenderer : public WeftTest::RecordingRenderer
{
public:
    Weft::SmartPtr<Weft::Texture> loadTexture(const std::string& name, Weft::Color colorKey, bool retain) override;

private:
    std::map<std::string, Weft::SmartPtr<Weft::Texture>> m_sized;
};

// The silent audio system; every playSound name is recorded.
class RecordingAudio : public Weft::AudioSystemNull
{
public:
    RecordingAudio() : Weft::AudioSystemNull("audio") {}
    Sound* playSound(const std::string& name, bool loop, float volume) override;
    // The names played since the last call, and forgets them.
    std::vector<std::string> takePlayed();

private:
    std::vector<std::string> m_played;
};

// A stage that takes touches the way the game's stage does with a mode current: the touch is
// routed into the display list first (to the child on the target's branch), and only then
// dispatched to the stage's own listeners, so a button hears its release before its stage
// "TouchEnd" listener does.
class GameLikeStage : public Weft::Stage
{
public:
    GameLikeStage() : Weft::Stage(Weft::Vector2f(1024, 768), "stage", 30.0) {}
    void onTouchBegin(Weft::EventTouch& e) override { enter(&Weft::TouchListener::onTouchBegin, e); }
    void onTouchMove(Weft::EventTouch& e) override { enter(&Weft::TouchListener::onTouchMove, e); }
    void onTouchEnd(Weft::EventTouch& e) override { enter(&Weft::TouchListener::onTouchEnd, e); }

private:
    void enter(TouchOperation operation, Weft::EventTouch& e);
};

// Three continents: "Arcturia" (areas "Meadow" with three castles, "Marsh" with two, the second
// disabled), "SkullIsland" (area "Ashes", one castle) and "OrvelIsles" (area "Floe", no castle).
extern const char* const kTestCampaign;

class ScreenTest : public WeftTest::RegistryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The stage touches go through; the fixture's own 1024 by 768 stage unless replaced.
    virtual Weft::Stage* stage() { return m_pStage.get(); }

    Gravelkeep::Universe& universe() { return *Gravelkeep::Universe::getInstance(); }
    Gravelkeep::PlayerInfo& player() { return *Gravelkeep::PlayerInfo::getInstance(); }
    Gravelkeep::Continent* continent(size_t c) { return universe().getContinent(c); }
    Gravelkeep::ContinentArea* area(size_t c, size_t a) { return continent(c)->getArea(a); }
    Gravelkeep::LevelInfo* castle(size_t c, size_t a, size_t l) { return area(c, a)->getLevel(l); }
    // Records a win of the castle with that many shots.
    void crush(size_t c, size_t a, size_t l, int shots);

    // n stage updates (1/30 s of stage time each).
    void frames(int n);
    // The object's texture centre (its origin for an object without texture) in stage space.
    static Weft::Vector2f stagePointOf(Weft::DisplayObject* object);
    // What a touch at the stage point would hit, as the stage finds it.
    Weft::DisplayObject* objectAt(const Weft::Vector2f& stagePoint);
    // Sends one touch of the given type through the stage's touch entry.
    void touch(const std::string& type, const Weft::Vector2f& stagePoint, const Weft::Vector2f& previous);
    // Press and release on the object, one frame apart; fails the test when something else lies
    // on top of it at that point. The object must be a button or hold one.
    void tap(Weft::DisplayObject* object);
    // A child path "a/b/c" from root through object names; null when a step is missing.
    static Weft::DisplayObject* find(Weft::DisplayObject* root, const std::string& path);
    static std::string textureOf(const Weft::DisplayObject* object);

    WeftTest::TempDataDir m_data;
    WeftTest::TestClock m_clock;
    Gravelkeep::AccomplishmentQueue m_queue;
    BundleSizedRenderer* m_pRenderer = nullptr;
    RecordingAudio* m_pAudio = nullptr;
    Weft::Stage::Ptr m_pStage;
};

} // namespace GravelkeepTest
