#include "game/flow/GravelkeepApp.h"

#include "engine/app/GameServices.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Platform.h"
#include "engine/render/Renderer.h"
#include "game/data/Achievements.h"
#include "game/flow/Preloader.h"
#include "game/world/Character.h"
#include "game/world/PieceSet.h"
#include "game/world/Trebuchet.h"

#include <tinyxml.h>

#include <iostream>

namespace Gravelkeep
{

namespace
{
// The layout height of a phone screen, whatever its aspect.
const float s_phoneProjectionHeight = 640.0f;

// The bundle path of a data file; a missing one is reported by its name (as the XML loader
// reports a file it cannot open) and gives "".
std::string bundleDataFile(const char* name)
{
    const std::string path = Weft::Platform::getResourcePath(name);
    if (path.empty())
        std::cerr << "XML Document '" << name << "' gave parse error " << TiXmlBase::TIXML_ERROR_OPENING_FILE
                  << " (0:0): Failed to open file" << std::endl;
    return path;
}
} // namespace

GravelkeepApp::GravelkeepApp() : Weft::Application(s_startupFile) {}

GravelkeepApp::~GravelkeepApp()
{
    // The runner holds the stage too: drop both references so the stage, its world and their
    // voices end while the audio system still exists.
    if (getStage() == m_pStage.get())
        setStage(nullptr);
    m_pStage = nullptr;
    m_pAudioSystem = nullptr;
    if (m_pPlayerInfo)
        m_pPlayerInfo->flushAchievementProgress();
    m_pPlayerInfo = nullptr;
    PlayerInfo::releaseInstance();
    delete m_pPreloader;
    m_pPreloader = nullptr;
    m_pUniverse = nullptr;
    Universe::releaseInstance();
    m_pConfig = nullptr;
    ConfigGVK::releaseInstance();
    PieceSet::resetCatalogue();
    Character::resetInfoTable();
    Trebuchet::resetStoneInfoTable();
}

void GravelkeepApp::onStartup()
{
    m_startupSeconds = Weft::Platform::getTimeSeconds();
    if (Weft::GameServices* services = getGameServices())
        services->authenticate(&GravelkeepApp::onGameServicesAuthenticated, this);

    // A missing tuning file leaves the defaults; without its campaign the game cannot start.
    m_pConfig = new ConfigGVK("config");
    const std::string config = bundleDataFile("config.xml");
    if (!config.empty())
        m_pConfig->loadFromFile(config);
    m_pUniverse = new Universe("universe");
    const std::string universe = bundleDataFile("universe.xml");
    if (universe.empty() || !m_pUniverse->loadFromFile(universe))
    {
        endRun(1);
        return;
    }
    m_pPlayerInfo = new PlayerInfo("playerInfo");
    createAudioSystem();

    // The preloader reads its tuning values when it is made.
    m_pPreloader = new Preloader("Default.png");
    // Without its manifest nothing of the menus would be loaded.
    const std::string manifest = bundleDataFile(s_manifestFile);
    if (manifest.empty())
        std::cerr << "ERROR: Could not load manifest file " << s_manifestFile << std::endl;
    if (manifest.empty() || !m_pPreloader->loadManifest(manifest))
        endRun(1);
}

void GravelkeepApp::onSuspend()
{
    if (m_pPlayerInfo)
        m_pPlayerInfo->flushAchievementProgress();
}

void GravelkeepApp::createAudioSystem()
{
    Weft::ObjectRegistry* registry = Weft::ObjectRegistry::s_pInstance;
    if (!registry)
        return;
    Weft::Object* created = registry->createObject("AudioSystemOpenAL", "audioSystem", nullptr, false);
    m_pAudioSystem = dynamic_cast<Weft::AudioSystem*>(created);
    if (created && !m_pAudioSystem)
        Weft::ObjectRegistry::destroyObject(created);
    if (m_pAudioSystem && m_pAudioSystem->isInitialized())
        return;
    // No sound device: the game runs with the silent back end.
    m_pAudioSystem = nullptr;
    std::cerr << "WARNING: AudioSystemOpenAL could not open a sound device. Using AudioSystemNull."
              << std::endl;
    m_pAudioSystem = dynamic_cast<Weft::AudioSystem*>(
        registry->createObject("AudioSystemNull", "audioSystem", nullptr, false));
}

void GravelkeepApp::onFrame()
{
    setupProjection();
    // Start-up failed: nothing more is made or drawn before the run ends.
    if (getExitStatus() != 0)
        return;
    if (m_pPreloader)
    {
        updatePreloader();
        if (m_pPreloader)
            return;
    }
    if (!m_pStage)
        return;
    const StageGVK::Ptr stage = m_pStage;
    stage->update();
    if (Weft::Renderer* renderer = Weft::Renderer::getInstance())
        renderer->renderDisplayList(stage);
    // Outside the stage's update, so never inside the World's step.
    if (m_pPlayerInfo)
        m_pPlayerInfo->flushAchievementProgressIfDue(Weft::Platform::getTimeSeconds());
    if (!m_hasDrawnStage)
    {
        m_hasDrawnStage = true;
        std::cerr << "Game stage: first frame drawn " << Weft::Platform::getTimeSeconds() - m_startupSeconds
                  << " s after start-up." << std::endl;
    }
}

void GravelkeepApp::updatePreloader()
{
    if (!m_pPreloader)
        return;
    Weft::Renderer* renderer = Weft::Renderer::getInstance();
    if (!m_pPreloader->isDone())
    {
        m_pPreloader->update();
        // A slice that finished the loading hands over at once: the menus come a frame sooner.
        if (!m_pPreloader->isDone())
        {
            if (renderer)
                renderer->renderDisplayList(m_pPreloader->getDisplay());
            return;
        }
    }
    std::cerr << "Preloader: loaded " << m_pPreloader->getTexturesLoaded() << " textures and "
              << m_pPreloader->getSoundsLoaded() << " sounds in "
              << Weft::Platform::getTimeSeconds() - m_startupSeconds << " s." << std::endl;
    m_pStage = new StageGVK(getStageDimensions(), "", StageGVK::s_framesPerSecond);
    setStage(m_pStage);
    delete m_pPreloader;
    m_pPreloader = nullptr;
    if (renderer)
    {
        const Weft::Vector2<int> window = getWindowSizeInPixels();
        renderer->setViewport(Weft::Rectangle<int>(0, 0, window.x, window.y));
    }
    setupProjection();
    // Chipmunk 7 has no global start-up call (its collision table is static): nothing to do here.
}

void GravelkeepApp::setupProjection()
{
    Weft::Renderer* renderer = Weft::Renderer::getInstance();
    if (!renderer)
        return;
    Weft::Vector2f size;
    if (isPad())
    {
        size = getStageDimensions();
    }
    else
    {
        const Weft::Vector2<int> points = getScreenSizeInPoints();
        const float aspect =
            points.y != 0 ? static_cast<float>(points.x) / static_cast<float>(points.y) : 0.0f;
        size = Weft::Vector2f(aspect * s_phoneProjectionHeight, s_phoneProjectionHeight);
    }
    renderer->loadIdentity(Weft::Renderer::MM_Projection);
    renderer->ortho(-size.x / 2.0f, size.x / 2.0f, -size.y / 2.0f, size.y / 2.0f, -1.0f, 1.0f);
}

void GravelkeepApp::onGameServicesAuthenticated(int, void*)
{
    Achievements::initialize();
}

void GravelkeepApp::undo()
{
    if (m_pStage)
        m_pStage->undo();
}

void GravelkeepApp::redo()
{
    if (m_pStage)
        m_pStage->redo();
}

void GravelkeepApp::cut()
{
    if (m_pStage)
        m_pStage->cut();
}

void GravelkeepApp::copy()
{
    if (m_pStage)
        m_pStage->copy();
}

void GravelkeepApp::paste()
{
    if (m_pStage)
        m_pStage->paste();
}

void GravelkeepApp::deleteSelection()
{
    if (m_pStage)
        m_pStage->deleteSelection();
}

void GravelkeepApp::selectAll()
{
    if (m_pStage)
        m_pStage->selectAll();
}

} // namespace Gravelkeep
