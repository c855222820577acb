/*
 * Drives the game one frame at a time and owns what the frames need. The constructor makes the
 * object registry first and the asset manager second. The first tick then creates the renderer and
 * the boot stage by class name through that registry, and calls the start-up hook once both are
 * ready. Every tick sets the viewport and clears it before the application's three frame hooks
 * run. The destructor ends with the registry.
 */
#include "engine/app/ApplicationRunner.h"

#include "engine/app/Application.h"
#include "engine/app/ApplicationDelegate.h"
#include "engine/app/GameServices.h"
#include "engine/core/AssetManager.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/render/Renderer.h"

namespace Weft
{

ApplicationRunner::ApplicationRunner(Application* application, const Vector2f& stageDimensions,
                                     const std::string& stageClass, double framesPerSecond)
    : m_pApplication(application), m_framesPerSecond(framesPerSecond), m_stageDimensions(stageDimensions),
      m_stageClass(stageClass)
{
    // The registry takes up every factory the static initialisers queued.
    new ObjectRegistry();
    // Becomes the asset singleton (which holds it) and reads its catalogue.
    new AssetManager("");
}

ApplicationRunner::~ApplicationRunner()
{
    // Registered objects must go while the registry exists.
    m_pStage = nullptr;
    setGameServices(nullptr);
    AssetManager::releaseInstance();
    Renderer::releaseInstance();
    ObjectRegistry::destroyInstance();
}

void ApplicationRunner::setGameServices(GameServices* services)
{
    // Setting the held object again must not reach the delete, which would leave the member
    // pointing at freed memory.
    if (services == m_pGameServices)
        return;
    delete m_pGameServices;
    m_pGameServices = services;
}

Vector2<int> ApplicationRunner::getWindowSizeInPixels() const
{
    return m_pApplication->getWindowSizeInPixels();
}

void ApplicationRunner::failRendererCreation()
{
    Application::reportError("Could not create renderer.", "Renderer Creation Failed");
    Application::terminate(-1);
}

void ApplicationRunner::tick()
{
    if (m_nFrames == 0)
    {
        const ApplicationDelegate* delegate = ApplicationDelegate::getInstance();
        const std::string rendererClass = delegate ? delegate->getSelectedRendererClass() : std::string();
        // failRendererCreation does not return, so below this point the class name is not empty
        // and the registry pointer can be followed.
        if (rendererClass.empty() || !ObjectRegistry::s_pInstance)
            failRendererCreation();
        // The renderer installs itself as the renderer singleton.
        Object* created =
            ObjectRegistry::s_pInstance->createObject(rendererClass, "renderer", nullptr, false);
        // Fails if nothing was made, if the named class is not a Renderer, or if no renderer
        // singleton is installed.
        if (!created || !dynamic_cast<Renderer*>(created) || !Renderer::getInstance())
            failRendererCreation();

        if (!m_stageClass.empty())
        {
            // Always the plain stage class, whatever the start-up file names.
            ObjectRegistry::s_pInstance->createObject<Stage>(m_pStage, "Stage", "stage", nullptr, false);
            m_pStage->setSize(m_stageDimensions);
            m_pStage->setFrameRate(m_framesPerSecond);
        }
        m_pApplication->onStartup();
    }

    // Read again on each tick, so the viewport follows a change of window size or screen scale.
    const Vector2<int> size = getWindowSizeInPixels();
    if (Renderer* renderer = Renderer::getInstance())
    {
        renderer->setViewport(Rectangle<int>(0, 0, size.x, size.y));
        renderer->clear(Color(0xFF000000u));
    }
    m_pApplication->onPreFrame();
    m_pApplication->onFrame();
    m_pApplication->onPostFrame();
    ++m_nFrames;
}

} // namespace Weft
