/*
 * Checks the OpenGL ES context handlers against a real SDL window, and the choice of a renderer
 * class against fake handlers. The fixture starts video and opens a 64 by 48 window, and each
 * handler made from it becomes current. The selection test needs neither, because it passes in its
 * own factory.
 */
#include "engine/app/AppTestSupport.h"

#include "platform/GameWindow.h"
#include "platform/OpenGLES1ContextHandler.h"
#include "platform/OpenGLES2ContextHandler.h"
#include "platform/WeftAppDelegate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Weft;

namespace WeftTest
{
namespace
{

class ContextHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An assertion, because without video no window can be made and window() would follow a
        // null pointer.
        ASSERT_TRUE(m_video.isReady()) << SDL_GetError();
        m_pWindow = GameWindow::create("handler test", 64, 48);
        ASSERT_NE(nullptr, m_pWindow);
    }

    SDL_Window* window() const { return m_pWindow->getSDLWindow(); }

    // Declared before the window so that it is destroyed after it: the window has to close while
    // SDL video is still running.
    SDLVideoScope m_video;
    std::unique_ptr<GameWindow> m_pWindow;
};

TEST_F(ContextHandlerTest, NewHandlerIsCurrentWithFrameBuffersUntilTheyAreDestroyed)
{
    std::unique_ptr<OpenGLES2ContextHandler> handler = OpenGLES2ContextHandler::create(window());
    ASSERT_NE(nullptr, handler) << SDL_GetError();
    EXPECT_EQ(handler->getContext(), SDL_GL_GetCurrentContext());
    EXPECT_TRUE(handler->hasFrameBuffers());
    handler->destroyFrameBuffers();
    EXPECT_FALSE(handler->hasFrameBuffers());
    // Destroying twice is allowed and leaves the handler able to create its buffers again.
    handler->destroyFrameBuffers();
    EXPECT_FALSE(handler->hasFrameBuffers());
    handler->createFrameBuffers();
    EXPECT_TRUE(handler->hasFrameBuffers());
}

TEST_F(ContextHandlerTest, ResizeReadsTheDrawableAndFailsOnceWithoutAFrameBuffer)
{
    std::unique_ptr<OpenGLES2ContextHandler> handler = OpenGLES2ContextHandler::create(window());
    ASSERT_NE(nullptr, handler);
    EXPECT_TRUE(handler->resizeFromLayer());
    // The size comes from the window's drawable, the 64 by 48 given in SetUp().
    EXPECT_EQ(64, handler->getBackingWidth());
    EXPECT_EQ(48, handler->getBackingHeight());

    handler->destroyFrameBuffers();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(handler->resizeFromLayer());
    // Compares the whole captured output, so a second message for the same failure would not pass.
    EXPECT_EQ("Failed to make complete framebuffer object 8cd7\n", ::testing::internal::GetCapturedStderr());
    handler->swapBuffers(); // presenting regardless must be harmless
}

TEST_F(ContextHandlerTest, ReleasingTheCurrentHandlerLeavesNoCurrentContext)
{
    std::unique_ptr<OpenGLES1ContextHandler> handler = OpenGLES1ContextHandler::create(window());
    ASSERT_NE(nullptr, handler) << SDL_GetError();
    EXPECT_EQ(handler->getContext(), SDL_GL_GetCurrentContext());
    // Destroying the handler must also release its context as the current one, or SDL would still
    // name a context that is gone.
    handler.reset();
    EXPECT_EQ(nullptr, SDL_GL_GetCurrentContext());
}

TEST_F(ContextHandlerTest, OnlyTheTwoRendererNamesGetAHandler)
{
    struct Case
    {
        const char* rendererClass;
        bool getsHandler;
    } const cases[] = {
        {"RendererGLES2", true},   {"RendererGLES1", true},  {"rendererGLES2", false},
        {"RendererGLES2 ", false}, {"RendererGLES3", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.getsHandler, contextHandlerForRendererClass(c.rendererClass, window()) != nullptr)
            << "'" << c.rendererClass << "'";
}

TEST(RendererChoice, FirstClassWhoseHandlerCanBeMadeIsSelected)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> list;
        std::set<std::string> available; // classes whose context can be made
        std::string selected;
        // The names the factory is asked for, in order. The search stops at the first success, so
        // with both available only "RendererGLES2" appears; an unknown name is asked for like the
        // others.
        std::vector<std::string> tried;
    } const cases[] = {
        {"both available",
         {"RendererGLES2", "RendererGLES1"},
         {"RendererGLES1", "RendererGLES2"},
         "RendererGLES2",
         {"RendererGLES2"}},
        {"no ES 2",
         {"RendererGLES2", "RendererGLES1"},
         {"RendererGLES1"},
         "RendererGLES1",
         {"RendererGLES2", "RendererGLES1"}},
        {"unknown name first",
         {"Other", "RendererGLES2"},
         {"RendererGLES2"},
         "RendererGLES2",
         {"Other", "RendererGLES2"}},
        {"none available", {"RendererGLES2", "RendererGLES1"}, {}, "", {"RendererGLES2", "RendererGLES1"}},
        {"empty list", {}, {"RendererGLES2"}, "", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> tried;
        const WeftAppDelegate::ContextHandlerFactory factory = [&](const std::string& rendererClass) {
            // Noted before the answer is decided, so refused classes are listed too.
            tried.push_back(rendererClass);
            return c.available.count(rendererClass)
                       ? std::unique_ptr<OpenGLESContextHandler>(new FakeContextHandler())
                       : nullptr;
        };
        // Starts out non-null, so the check below also proves that a failed selection, even from
        // an empty list, clears the caller's handler.
        std::unique_ptr<OpenGLESContextHandler> handler(new FakeContextHandler());
        EXPECT_EQ(c.selected, selectRendererClass(c.list, factory, handler));
        EXPECT_EQ(!c.selected.empty(), handler != nullptr);
        EXPECT_EQ(c.tried, tried);
    }
}

} // namespace
} // namespace WeftTest
