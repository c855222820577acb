#include "engine/app/Application.h"

#include "engine/app/ApplicationDelegate.h"
#include "engine/app/ApplicationRunner.h"
#include "engine/core/Platform.h"
#include "engine/core/TextForms.h"
#include "engine/core/XmlLoading.h"
#include "engine/display/Stage.h"
#include "engine/render/Renderer.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace Weft
{

namespace
{

// The root of the start-up file, or null (after the loader's one error line) when it is missing
// or does not parse.
const TiXmlElement* loadStartupFile(const std::string& fileName, TiXmlDocument& document)
{
    const std::string path = Platform::getResourcePath(fileName);
    if (path.empty())
    {
        // Not in the resource folder: the same line the loader gives for a file it cannot open.
        std::cerr << "XML Document '" << fileName << "' gave parse error "
                  << TiXmlBase::TIXML_ERROR_OPENING_FILE << " (0:0): Failed to open file" << std::endl;
        return nullptr;
    }
    return loadXMLDocument(path.c_str(), document);
}

// The text of the first child of that name, or false when there is none.
bool settingText(const TiXmlElement* root, const char* name, std::string& text)
{
    const TiXmlElement* element = root ? root->FirstChildElement(name) : nullptr;
    if (!element)
        return false;
    text = elementText(element);
    return true;
}

// Rates outside these would give no usable frame interval or stage clock (0, negative, NaN,
// infinite), or frames so far apart or so close that the game never finishes one.
const double kMinFramesPerSecond = 1.0;
const double kMaxFramesPerSecond = 240.0;

// written: the setting's text as the file gives it, named in the warning.
double usableFrameRate(double framesPerSecond, const std::string& written)
{
    if (framesPerSecond >= kMinFramesPerSecond && framesPerSecond <= kMaxFramesPerSecond)
        return framesPerSecond;
    std::cerr << "WARNING: desiredFramesPerSecond " << written << " is not a rate from "
              << kMinFramesPerSecond << " to " << kMaxFramesPerSecond << " frames per second; using "
              << Application::kDefaultFramesPerSecond << "." << std::endl;
    return Application::kDefaultFramesPerSecond;
}

} // namespace

Application::Application(const std::string& startupFileName)
{
    double framesPerSecond = kDefaultFramesPerSecond;
    Vector2f stageDimensions(kBootStageWidth, kBootStageHeight);
    std::string stageClass = "Stage";

    TiXmlDocument document;
    const TiXmlElement* root = loadStartupFile(startupFileName, document);

    // Empty text leaves numbers, vectors and rectangles as they were; strings become empty.
    std::string text;
    if (settingText(root, "stageDimensions", text) && !text.empty())
        readValue(text, stageDimensions);
    std::string framesPerSecondText;
    if (settingText(root, "desiredFramesPerSecond", framesPerSecondText) && !framesPerSecondText.empty())
        readValue(framesPerSecondText, framesPerSecond);
    if (settingText(root, "stageClass", text))
        stageClass = text;
    if (settingText(root, "desiredTitle", text))
        m_desiredTitle = text;
    if (settingText(root, "desiredWindowRect", text) && !text.empty())
    {
        std::istringstream in(text);
        in >> m_desiredWindowRect;
    }

    // The boot stage is always the tablet's size.
    stageDimensions = Vector2f(kBootStageWidth, kBootStageHeight);

    if (root)
    {
        for (const TiXmlElement* element = root->FirstChildElement("rendererClass"); element;
             element = element->NextSiblingElement("rendererClass"))
            m_rendererClassNames.push_back(elementText(element));
    }
    if (m_rendererClassNames.empty())
    {
        std::cerr << "Application found no rendererClass specification in config file '" << startupFileName
                  << "'. Using the default." << std::endl;
    }

    m_pRunner = new ApplicationRunner(this, stageDimensions, stageClass, usableFrameRate(framesPerSecond, framesPerSecondText));
}

Application::~Application()
{
    delete m_pRunner;
    m_pRunner = nullptr;
    // The shell's window and GL context go after the renderer the runner dropped.
    Platform::releaseApplicationShell();
    m_rendererClassNames.clear();
    m_desiredTitle.clear();
}

void Application::onFrame()
{
    Stage* stage = getStage();
    Renderer* renderer = Renderer::getInstance();
    if (!stage || !renderer)
        return;
    Stage::Ptr keepAlive(stage);
    stage->update();
    const Vector2f halfSize = stage->getSize() * 0.5f;
    renderer->loadIdentity(Renderer::MM_Projection);
    // Origin at the centre of the stage, y pointing down.
    renderer->ortho(-halfSize.x, halfSize.x, -halfSize.y, halfSize.y, -1.0f, 1.0f);
    renderer->renderDisplayList(stage);
}

void Application::onStartup() {}

void Application::onPreFrame() {}

void Application::onPostFrame() {}

void Application::onShutdown() {}

void Application::onSuspend() {}

void Application::showConsole(bool show)
{
    if (ApplicationDelegate* delegate = ApplicationDelegate::getInstance())
        delegate->showConsole(show);
}

void Application::undo() {}

void Application::redo() {}

void Application::cut() {}

void Application::copy() {}

void Application::paste() {}

void Application::deleteSelection() {}

void Application::selectAll() {}

int Application::run(int argc, char** argv)
{
    m_pRunner->setRunning(true);
    const int result = Platform::applicationMain(argc, argv, "WeftAppDelegate");
    m_pRunner->setRunning(false);
    return result != 0 ? result : m_exitStatus;
}

void Application::endRun(int status)
{
    m_exitStatus = status;
    if (ApplicationDelegate* delegate = ApplicationDelegate::getInstance())
        delegate->endMainLoop(status);
}

void Application::tick()
{
    m_pRunner->tick();
}

Stage* Application::getStage() const
{
    return m_pRunner->getStage();
}

void Application::setStage(Stage* stage)
{
    m_pRunner->setStage(stage);
}

Vector2f Application::getStageDimensions() const
{
    return m_pRunner->getStageDimensions();
}

GameServices* Application::getGameServices() const
{
    return m_pRunner->getGameServices();
}

bool Application::isPad() const
{
    const ApplicationDelegate* delegate = ApplicationDelegate::getInstance();
    // Without a shell this is the virtual device of the desktop: a tablet.
    return delegate ? delegate->isPad() : true;
}

Vector2<int> Application::getScreenSizeInPoints() const
{
    const ApplicationDelegate* delegate = ApplicationDelegate::getInstance();
    const Vector2f size = delegate ? delegate->getScreenSize() : Vector2f(kBootStageWidth, kBootStageHeight);
    return Vector2<int>(static_cast<int>(size.x), static_cast<int>(size.y));
}

Vector2<int> Application::getWindowSizeInPixels() const
{
    const ApplicationDelegate* delegate = ApplicationDelegate::getInstance();
    if (!delegate)
        return Vector2<int>();
    const Vector2f points = delegate->getGameViewSize();
    const float scale = delegate->getScreenScale();
    return Vector2<int>(static_cast<int>(points.x * scale), static_cast<int>(points.y * scale));
}

Vector2f Application::getDesignScreenSize() const
{
    return designScreenSize(getScreenSizeInPoints(), isPad());
}

Vector2f Application::designScreenSize(const Vector2<int>& screenPoints, bool isPad)
{
    const float aspect =
        screenPoints.y != 0 ? static_cast<float>(screenPoints.x) / static_cast<float>(screenPoints.y) : 0.0f;
    const float height = isPad ? 768.0f : 320.0f * 2.0f;
    return Vector2f(aspect * height, height);
}

void Application::reportError(const char* message, const char* title)
{
    std::cerr << (title ? title : "") << ": " << (message ? message : "") << std::endl;
}

void Application::terminate(int status)
{
    std::exit(status);
}

} // namespace Weft
