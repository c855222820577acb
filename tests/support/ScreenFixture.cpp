#include "support/ScreenFixture.h"

#include "engine/core/Platform.h"
#include "engine/display/Sprite.h"
#include "engine/render/Texture.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace Weft;

namespace GravelkeepTest
{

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

SmartPtr<Texture> BundleSizedRenderer::loadTexture(const std::string& name, Color colorKey, bool retain)
{
    RecordingRenderer::loadTexture(name, colorKey, retain);
    SmartPtr<Texture>& texture = m_sized[name];
    if (!texture)
    {
        texture = new Texture(name);
        uint32_t width = 0;
        uint32_t height = 0;
        Platform::getImageSize(name.c_str(), width, height);
        texture->m_imageWidth = width;
        texture->m_imageHeight = height;
    }
    return texture;
}

void GameLikeStage::enter(TouchOperation operation, EventTouch& e)
{
    Renderer* renderer = Renderer::getInstance();
    const Vector2f p = renderer ? renderer->unproject(e.m_position) : e.m_position;
    const Vector2f pp = renderer ? renderer->unproject(e.m_previousPosition) : e.m_previousPosition;
    DisplayObject* found = getObjectUnderPoint(p);
    const SmartPtr<DisplayObject> target = found ? found : static_cast<DisplayObject*>(this);
    EventTouch stageEvent(e.m_type, target.get(), this, e.m_touchId, e.m_tapCount, p, pp, e.m_touchCount,
                          e.m_touchIndex);
    routeTouchToChild(operation, stageEvent);
    dispatchEvent(stageEvent);
}

AudioSystem::Sound* RecordingAudio::playSound(const std::string& name, bool loop, float volume)
{
    m_played.push_back(name);
    return AudioSystemNull::playSound(name, loop, volume);
}

std::vector<std::string> RecordingAudio::takePlayed()
{
    std::vector<std::string> played;
    played.swap(m_played);
    return played;
}

void ScreenTest::SetUp()
{
    RegistryTest::SetUp();
    Gravelkeep::Achievements::setGameServicesSource(nullptr);
    Gravelkeep::Achievements::reset(false);
    m_pRenderer = new BundleSizedRenderer();
    m_pAudio = new RecordingAudio();
    m_pAudio->initialize();
    TiXmlDocument document;
    document.Parse(kTestCampaign);
    ASSERT_FALSE(document.Error()) << document.ErrorDesc();
    (new Gravelkeep::Universe("universe"))->loadFromXml(document.RootElement());
    new Gravelkeep::PlayerInfo("playerInfo");
    m_pStage = new GameLikeStage();
}

void ScreenTest::TearDown()
{
    m_pStage = nullptr;
    Gravelkeep::PlayerInfo::releaseInstance();
    Gravelkeep::Universe::releaseInstance();
    m_queue.clear();
    Gravelkeep::Achievements::reset(false);
    delete m_pAudio;
    m_pAudio = nullptr;
    m_pRenderer = nullptr;
    Renderer::releaseInstance();
    RegistryTest::TearDown();
}

void ScreenTest::crush(size_t c, size_t a, size_t l, int shots)
{
    player().recordCastleCrushed(castle(c, a, l), shots, false);
}

void ScreenTest::frames(int n)
{
    for (int i = 0; i < n; ++i)
        stage()->update();
}

Vector2f ScreenTest::stagePointOf(DisplayObject* object)
{
    Vector2f local;
    if (const Sprite* sprite = dynamic_cast<const Sprite*>(object))
        local = sprite->m_pivot;
    return object->localToGlobal(local);
}

DisplayObject* ScreenTest::objectAt(const Vector2f& stagePoint)
{
    return stage()->getObjectUnderPoint(stagePoint);
}

void ScreenTest::touch(const std::string& type, const Vector2f& stagePoint, const Vector2f& previous)
{
    EventTouch e(type, nullptr, nullptr, 7, 1, stagePoint, previous, 1, 0);
    if (type == Event::TouchBegin)
        stage()->onTouchBegin(e);
    else if (type == Event::TouchMove)
        stage()->onTouchMove(e);
    else
        stage()->onTouchEnd(e);
}

void ScreenTest::tap(DisplayObject* object)
{
    ASSERT_NE(nullptr, object);
    const Vector2f p = stagePointOf(object);
    DisplayObject* hit = objectAt(p);
    const DisplayObjectContainer* container = dynamic_cast<const DisplayObjectContainer*>(object);
    ASSERT_TRUE(hit == object || (container && container->contains(hit)))
        << object->getName() << " is covered at (" << p.x << ", " << p.y << ") by "
        << (hit ? hit->getName() : std::string("nothing"));
    touch(Event::TouchBegin, p, p);
    frames(1);
    touch(Event::TouchEnd, p, p);
    frames(1);
}

DisplayObject* ScreenTest::find(DisplayObject* root, const std::string& path)
{
    DisplayObject* current = root;
    std::istringstream steps(path);
    std::string step;
    while (current && std::getline(steps, step, '/'))
    {
        const DisplayObjectContainer* container = dynamic_cast<const DisplayObjectContainer*>(current);
        current = container ? container->getChildByName(step) : nullptr;
    }
    return current;
}

std::string ScreenTest::textureOf(const DisplayObject* object)
{
    const Sprite* sprite = dynamic_cast<const Sprite*>(object);
    const Texture* texture = sprite ? sprite->getTexture() : nullptr;
    return texture ? texture->getName() : std::string();
}

} // namespace GravelkeepTest
