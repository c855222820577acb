#pragma once
// Shared pieces of the application tests and of the shell tests in tests/platform: a shell delegate
// that answers what a test sets, a recording renderer that the runner can create by class name, and
// a temporary bundle holding only a start-up file.
#include "engine/app/ApplicationDelegate.h"
#include "platform/OpenGLESContextHandler.h"
#include "support/RecordingRenderer.h"
#include "support/TempResourceDir.h"

#include <string>
#include <vector>

namespace WeftTest
{

class FakeApplicationDelegate : public Weft::ApplicationDelegate
{
public:
    std::string getSelectedRendererClass() const override { return m_rendererClass; }
    Weft::Vector2f getGameViewSize() const override { return m_viewSize; }
    float getScreenScale() const override { return m_scale; }
    Weft::Vector2f getScreenSize() const override { return m_screenSize; }
    bool isPad() const override { return m_isPad; }
    void showConsole(bool) override {}

    std::string m_rendererClass = "AppTestRenderer";
    Weft::Vector2f m_viewSize{1024.0f, 768.0f};
    float m_scale = 1.0f;
    Weft::Vector2f m_screenSize{1024.0f, 768.0f};
    bool m_isPad = true;
};

// Created by the runner through the registry under its class name "AppTestRenderer".
class AppTestRenderer : public RecordingRenderer
{
    WEFT_DECLARE_CLASS(AppTestRenderer)
public:
    explicit AppTestRenderer(const std::string& name = s_defaultName) : RecordingRenderer(name) {}
};

// A bundle folder for one test with "appConfig.xml" holding the given text (none when null).
class StartupFileDir
{
public:
    explicit StartupFileDir(const char* appConfigText)
    {
        if (appConfigText)
            m_resources.writeFile("appConfig.xml", appConfigText);
    }
    const TempResourceDir& resources() const { return m_resources; }

private:
    TempResourceDir m_resources;
};

// A context handler without GL that logs its calls ("createFrameBuffers", "swapBuffers", ...).
class FakeContextHandler : public Weft::OpenGLESContextHandler
{
public:
    explicit FakeContextHandler(std::vector<std::string>* log = nullptr) : m_pLog(log) {}

    void createFrameBuffers() override
    {
        log("createFrameBuffers");
        m_hasFrameBuffers = true;
    }
    void destroyFrameBuffers() override
    {
        log("destroyFrameBuffers");
        m_hasFrameBuffers = false;
    }
    bool hasFrameBuffers() const override { return m_hasFrameBuffers; }
    void swapBuffers() override { log("swapBuffers"); }
    bool resizeFromLayer() override
    {
        log("resizeFromLayer");
        return m_resizeResult;
    }

    // A handler starts with its frame buffers, as creating one makes them.
    bool m_hasFrameBuffers = true;
    bool m_resizeResult = true;

private:
    void log(const char* call)
    {
        if (m_pLog)
            m_pLog->push_back(call);
    }

    std::vector<std::string>* m_pLog;
};

// SDL's video subsystem (the offscreen driver in tests) for the scope's lifetime.
class SDLVideoScope
{
public:
    SDLVideoScope();
    ~SDLVideoScope();
    bool isReady() const { return m_isReady; }

private:
    bool m_isReady;
};

// The shipped start-up file's settings, with the test renderer.
extern const char* const kTestAppConfig;

} // namespace WeftTest
