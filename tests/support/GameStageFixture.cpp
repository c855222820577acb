/*
 * Builds the objects around a game stage for each test and takes them down again. SetUp creates
 * them from the renderer up to the player's progress, and TearDown goes the opposite way, dropping
 * the fixture's own pointer before the instance is released. A campaign has to be loaded before
 * createStage; step and the touches need a stage.
 */
#include "support/GameStageFixture.h"

#include "engine/core/AssetManager.h"
#include "engine/core/Platform.h"
#include "game/data/Achievements.h"
#include "support/TempResourceDir.h"

#include <tinyxml.h>

using namespace Weft;
using namespace Gravelkeep;

namespace WeftTest
{

void GameStageTest::SetUp()
{
    RegistryTest::SetUp();
    // The achievement table is the process's: every test starts from none.
    Achievements::setGameServicesSource(nullptr);
    Achievements::reset(false);
    m_pRenderer = new SizedTextureRenderer();
    new AssetManager("assets");
    m_pAudio = new AudioSystemNull("audioSystem");
    m_pConfig = new ConfigGVK("config");
    m_pConfig->loadFromFile(Platform::getResourcePath("config.xml"));
    m_pUniverse = new Universe("universe");
    m_pPlayerInfo = new PlayerInfo("playerInfo");
}

void GameStageTest::TearDown()
{
    // Does no harm when the test made no stage or has already dropped it.
    destroyStage();
    m_pPlayerInfo = nullptr;
    PlayerInfo::releaseInstance();
    m_pUniverse = nullptr;
    Universe::releaseInstance();
    m_pConfig = nullptr;
    ConfigGVK::releaseInstance();
    m_pAudio = nullptr;
    AssetManager::releaseInstance();
    m_pRenderer = nullptr;
    Renderer::releaseInstance();
    Achievements::reset(false);
    RegistryTest::TearDown();
}

void GameStageTest::loadCampaign(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    // Leaves only this function: the calling test goes on, with its progress not made again.
    ASSERT_NE(document.RootElement(), nullptr) << "campaign XML does not parse";
    m_pUniverse->loadFromXml(document.RootElement());
    restartProgress();
}

void GameStageTest::restartProgress()
{
    m_pPlayerInfo = nullptr;
    PlayerInfo::releaseInstance();
    m_pPlayerInfo = new PlayerInfo("playerInfo");
}

void GameStageTest::createStage()
{
    m_pStage = new StageGVK(Vector2f(1024.0f, 768.0f), "", StageGVK::s_framesPerSecond);
    m_pTouches.reset(new TouchDriver(*m_pStage, false));
}

void GameStageTest::destroyStage()
{
    // The driver was made on a reference to the stage, so it goes first.
    m_pTouches.reset();
    m_pStage = nullptr;
}

void GameStageTest::step(int frames)
{
    for (int i = 0; i < frames; ++i)
        m_pStage->update();
}

} // namespace WeftTest
