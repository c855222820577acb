// Both GL back ends draw the reference scene to the same pixels. Each back end draws in a child
// process of its own (one GL context and one renderer per process) and hands its readback to
// this process through a pipe, so the comparison depends on no other test having run. This
// process never makes a context itself.
#include "engine/core/AssetManager.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/render/common/GLRendererFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace WeftRenderTest
{

namespace
{

// A child's exit status when no context of its version can be made on this machine.
const int kNoContext = 77;

struct Drawing
{
    int status = -1; // the child's exit status; 128 + signal when it was killed
    std::vector<uint8_t> pixels;
};

bool writeAll(int fd, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += size_t(wrote);
    }
    return true;
}

// In the child: the scene through the back end of that version, its pixels to fd. The status
// to exit with.
int drawScene(int esVersion, int fd)
{
    if (!WeftTest::HeadlessGL::ensure(esVersion, kSize, kSize))
        return kNoContext;
    Weft::ObjectRegistry* registry = new Weft::ObjectRegistry();
    Weft::Object* made = registry->createObject(esVersion == 2 ? "RendererGLES2" : "RendererGLES1",
                                                "renderer", nullptr, false);
    Weft::RendererGL* renderer = dynamic_cast<Weft::RendererGL*>(made);
    if (!renderer)
    {
        ADD_FAILURE() << "no renderer for OpenGL ES " << esVersion;
        return 1;
    }
    new Weft::AssetManager("assets");
    {
        WeftTest::TempResourceDir dir;
        drawReferenceScene(*renderer, dir);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "OpenGL ES " << esVersion;
    if (::testing::Test::HasFailure())
        return 1;
    return writeAll(fd, WeftTest::HeadlessGL::readPixels()) ? 0 : 1;
}

Drawing drawInChild(int esVersion)
{
    Drawing drawing;
    int fds[2];
    if (::pipe(fds) != 0)
        return drawing;
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::close(fds[0]);
        const int status = drawScene(esVersion, fds[1]);
        std::fflush(stdout);
        // No teardown: the context, renderer and registry end with the process.
        ::_exit(status);
    }
    ::close(fds[1]);
    if (pid < 0)
    {
        ::close(fds[0]);
        return drawing;
    }
    uint8_t buffer[4096];
    for (;;)
    {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        drawing.pixels.insert(drawing.pixels.end(), buffer, buffer + got);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {}
    drawing.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return drawing;
}

std::string outcome(int status)
{
    if (status == kNoContext)
        return "could not make its context";
    if (status > 128)
        return "was killed by signal " + std::to_string(status - 128);
    return "ended with status " + std::to_string(status);
}

TEST(GLBackEnds, DrawTheReferenceSceneToTheSamePixels)
{
    const Drawing es1 = drawInChild(1);
    const Drawing es2 = drawInChild(2);
    // Only a machine without any headless context skips; one back end failing where the other
    // drew is a failure.
    if (es1.status == kNoContext && es2.status == kNoContext)
        GTEST_SKIP() << "no headless OpenGL ES context on this machine";
    ASSERT_EQ(0, es1.status) << "the OpenGL ES 1 back end " << outcome(es1.status);
    ASSERT_EQ(0, es2.status) << "the OpenGL ES 2 back end " << outcome(es2.status);
    const size_t size = size_t(kSize) * kSize * 4;
    ASSERT_EQ(size, es1.pixels.size());
    ASSERT_EQ(size, es2.pixels.size());
    int worst = 0;
    size_t worstIndex = 0;
    for (size_t i = 0; i < size; ++i)
    {
        const int d = std::abs(int(es1.pixels[i]) - int(es2.pixels[i]));
        if (d > worst)
        {
            worst = d;
            worstIndex = i;
        }
    }
    EXPECT_LE(worst, 1) << "pixel (" << (worstIndex / 4) % kSize << "," << (worstIndex / 4) / kSize
                        << ") channel " << worstIndex % 4 << ": ES 1 gives " << int(es1.pixels[worstIndex])
                        << ", ES 2 gives " << int(es2.pixels[worstIndex]);
}

} // namespace

} // namespace WeftRenderTest
