/*
 * Sets up the surroundings for screen tests: a small campaign parsed from XML, the recording audio
 * system and a player info, with a front end on the stage for the tests that need one. The set-up
 * methods build from the base fixture upwards, and the tear-down methods undo this before calling
 * their base. The free functions work on display objects: stagePointOf turns an object into a
 * stage point, and tapOn checks that the point really hits the object before it sends a touch
 * there.
 */
#include "support/ScreenFixture.h"

#include "engine/core/Platform.h"
#include "engine/display/Sprite.h"
#include "engine/render/Texture.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

using namespace Weft;

namespace GravelkeepTest
{

// Covers the cases that screens must tell apart. Arcturia has two areas with three and two levels,
// SkullIsland has one area with one level, and the only area of OrvelIsles has no levels and no
// placard location. The levels saltmarshGate and twinTower share one levelName, so only the object
// name separates them, and sunkenHall has its castle disabled. Shot limits rise from gold to
// bronze in each level, such as 1, 2 and 4 for millersKeep. The text must stay well-formed, or
// SetUp fails.
const char* const kTestCampaign = R"(<universe>
  <continents>
    <object class="Continent" name="Arcturia">
      <property name="regionMapTextureName">userMaps_bg.jpg</property>
      <property name="placardTextureName">mapButton_up.png</property>
      <property name="placardDisabledTextureName">mapButton_disabled.png</property>
      <areas>
        <object class="ContinentArea" name="Meadow">
          <property name="areaMapTextureName">userMaps_bg.jpg</property>
          <property name="placardTextureName">mapButtonCastle_enabled.png</property>
          <property name="placardLocation">(-200,-50)</property>
          <levels>
            <object class="LevelInfo" name="millersKeep">
              <property name="levelName">The Miller's Keep</property>
              <property name="shotsForGold">1</property><property name="shotsForSilver">2</property>
              <property name="shotsForBronze">4</property>
              <property name="levelData">0~</property>
              <property name="castleLocationOnAreaMap">(-300,-100)</property>
            </object>
            <object class="LevelInfo" name="saltmarshGate">
              <property name="levelName">Saltmarsh Gate</property>
              <property name="shotsForGold">2</property><property name="shotsForSilver">3</property>
              <property name="shotsForBronze">5</property>
              <property name="levelData">1~</property>
              <property name="castleLocationOnAreaMap">(0,50)</property>
            </object>
            <object class="LevelInfo" name="twinTower">
              <property name="levelName">Saltmarsh Gate</property>
              <property name="shotsForGold">1</property><property name="shotsForSilver">2</property>
              <property name="shotsForBronze">3</property>
              <property name="levelData">2~</property>
              <property name="castleLocationOnAreaMap">(300,100)</property>
            </object>
          </levels>
        </object>
        <object class="ContinentArea" name="Marsh">
          <property name="areaMapTextureName">userMaps_bg.jpg</property>
          <property name="placardTextureName">mapButtonCastle_enabled.png</property>
          <property name="placardLocation">(200,50)</property>
          <levels>
            <object class="LevelInfo" name="reedTower">
              <property name="levelName">Reed Tower</property>
              <property name="shotsForGold">1</property><property name="shotsForSilver">2</property>
              <property name="shotsForBronze">3</property>
              <property name="levelData">0~</property>
              <property name="castleLocationOnAreaMap">(-100,0)</property>
            </object>
            <object class="LevelInfo" name="sunkenHall">
              <property name="levelName">Sunken Hall</property>
              <property name="shotsForGold">1</property><property name="shotsForSilver">2</property>
              <property name="shotsForBronze">3</property>
              <property name="levelData">0~</property>
              <property name="castleLocationOnAreaMap">(100,0)</property>
              <property name="isCastleDisabled">true</property>
            </object>
          </levels>
        </object>
      </areas>
    </object>
    <object class="Continent" name="SkullIsland">
      <property name="regionMapTextureName">userMaps_bg.jpg</property>
      <property name="placardTextureName">mapButton_up.png</property>
      <property name="placardDisabledTextureName">mapButton_disabled.png</property>
      <areas>
        <object class="ContinentArea" name="Ashes">
          <property name="areaMapTextureName">userMaps_bg.jpg</property>
          <property name="placardTextureName">mapButtonCastle_enabled.png</property>
          <property name="placardLocation">(0,0)</property>
          <levels>
            <object class="LevelInfo" name="cinderFort">
              <property name="levelName">Cinder Fort</property>
              <property name="shotsForGold">1</property><property name="shotsForSilver">2</property>
              <property name="shotsForBronze">3</property>
              <property name="levelData">0~</property>
              <property name="castleLocationOnAreaMap">(0,0)</property>
            </object>
          </levels>
        </object>
      </areas>
    </object>
    <object class="Continent" name="OrvelIsles">
      <property name="regionMapTextureName">userMaps_bg.jpg</property>
      <property name="placardTextureName">mapButton_up.png</property>
      <property name="placardDisabledTextureName">mapButton_disabled.png</property>
      <areas>
        <object class="ContinentArea" name="Floe">
          <property name="areaMapTextureName">userMaps_bg.jpg</property>
          <property name="placardTextureName">mapButtonCastle_enabled.png</property>
        </object>
      </areas>
    </object>
  </continents>
</universe>)";

void ScreenTest::SetUp()
{
    UITest::SetUp();
    // These are static calls, so their effect is not tied to this fixture object. The reset is
    // made here and again in TearDown, which keeps one test's achievements out of the next.
    Gravelkeep::Achievements::setGameServicesSource(nullptr);
    Gravelkeep::Achievements::reset(false);
    m_pAudio = new WeftTest::RecordingAudioSystem();
    m_pAudio->initialize();
    TiXmlDocument document;
    document.Parse(kTestCampaign);
    // A parse error leaves SetUp at this point, before the universe and player info exist.
    // GoogleTest then skips the test body but still runs TearDown.
    ASSERT_FALSE(document.Error()) << document.ErrorDesc();
    (new Gravelkeep::Universe("universe"))->loadFromXml(document.RootElement());
    // The pointer is not kept; TearDown ends the object through releaseInstance.
    new Gravelkeep::PlayerInfo("playerInfo");
}

void ScreenTest::TearDown()
{
    // Released in the reverse of the order in which SetUp created them: the player info, then the
    // universe.
    Gravelkeep::PlayerInfo::releaseInstance();
    Gravelkeep::Universe::releaseInstance();
    m_queue.clear();
    Gravelkeep::Achievements::reset(false);
    // The audio system owns its voices, so RecordedSound pointers kept by a test are invalid from
    // here on.
    delete m_pAudio;
    m_pAudio = nullptr;
    UITest::TearDown();
}

void ScreenTest::crush(size_t c, size_t a, size_t l, int shots)
{
    // Writes the win straight into the player info, so a test can prepare progress without playing
    // a level.
    player().recordCastleCrushed(castle(c, a, l), shots, false);
}

Vector2f stagePointOf(DisplayObject* object)
{
    // A sprite is represented by its pivot, any other object by the default local point. The
    // object must not be null, since localToGlobal is called on it.
    Vector2f local;
    if (const Sprite* sprite = dynamic_cast<const Sprite*>(object))
        local = sprite->m_pivot;
    return object->localToGlobal(local);
}

DisplayObject* ScreenTest::objectAt(const Vector2f& stagePoint)
{
    return stage().getObjectUnderPoint(stagePoint);
}

void tapOn(DisplayObject* object, WeftTest::TouchDriver& driver, Stage& target)
{
    // A failed ASSERT returns from this function only. The calling test carries on unless it
    // checks for a fatal failure itself.
    ASSERT_NE(nullptr, object);
    const Vector2f p = stagePointOf(object);
    DisplayObject* hit = target.getObjectUnderPoint(p);
    const DisplayObjectContainer* container = dynamic_cast<const DisplayObjectContainer*>(object);
    // The hit may be the object itself or something inside it, so a button made of several parts
    // passes. If something else lies on top, the message names it and no touch is sent.
    ASSERT_TRUE(hit == object || (container && container->contains(hit)))
        << object->getName() << " is covered at (" << p.x << ", " << p.y << ") by "
        << (hit ? hit->getName() : std::string("nothing"));
    driver.begin(p);
    // Updating between press and release lets the stage handle them in separate updates; the
    // second update handles the release.
    target.update();
    driver.end(p);
    target.update();
}

void FrontEndTest::SetUp()
{
    ScreenTest::SetUp();
    // Built after the base set-up, so the universe and player info already exist when init runs.
    m_pFrontEnd = new Gravelkeep::FrontEnd("frontEnd");
    m_pFrontEnd->init();
    stage().addChild(m_pFrontEnd);
    m_pFrontEnd->setShown(true, true, true);
    // The returned names are dropped on purpose: sounds asked for while the front end was built
    // and shown would otherwise appear in a test's first check.
    m_pAudio->takePlayed();
}

void FrontEndTest::TearDown()
{
    // Let go before the base tear-down releases the player info and universe.
    m_pFrontEnd = nullptr;
    ScreenTest::TearDown();
}

SimpleButton* FrontEndTest::menuButton(const std::string& name)
{
    // The name is looked up below "main-container", so "play" searches for "main-container/play".
    // The result is null if the object found is not a SimpleButton.
    return dynamic_cast<SimpleButton*>(find(m_pFrontEnd->m_pMainMenu, "main-container/" + name));
}

std::string textureOf(const DisplayObject* object)
{
    // A null object, an object that is not a sprite and a sprite without a texture all give an
    // empty string, so a test cannot tell these three apart by the result.
    const Sprite* sprite = dynamic_cast<const Sprite*>(object);
    const Texture* texture = sprite ? sprite->getTexture() : nullptr;
    return texture ? texture->getName() : std::string();
}

} // namespace GravelkeepTest
