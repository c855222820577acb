/*
 * Two groups of tests check drawing by its recorded output instead of by pixels. The bar sprite
 * tests draw into a capturing renderer and then push the corners of a unit quad through the
 * captured matrices, which gives the place and the part of the image that would be seen. The
 * statistics display tests move a hand-driven clock, run one update per frame and read the bars
 * back from the graph's drawing commands. The clock has to move before the updates, since the time
 * between two updates is what becomes a sample.
 */
#include "engine/display/BarSprite.h"
#include "engine/display/DevStatsDisplay.h"
#include "engine/display/Graphics.h"
#include "engine/display/Stage.h"
#include "engine/render/Texture.h"
#include "support/RecordingRenderer.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Weft;
using Lines = std::vector<std::string>;

namespace
{

// Keeps the model-view and texture matrices of every draw.
class CapturingRenderer : public WeftTest::RecordingRenderer
{
public:
    // Copies the matrices at the moment of the draw, because the sprite pops them again before
    // draw() returns. Both lists get one entry per call, so equal indices belong to the same draw.
    void drawArrays(uint32_t primitiveMode, uint32_t count, uint32_t first) override
    {
        modelViews.push_back(getModelViewMatrix());
        textures.push_back(getTextureMatrix());
        RecordingRenderer::drawArrays(primitiveMode, count, first);
    }
    std::vector<Matrix4f> modelViews;
    std::vector<Matrix4f> textures;
};

// Treats the point as (x, y, 0, 1) and the matrix as column-major: m[12] and m[13] hold the
// translation, and the z and w rows are ignored.
Vector2f apply(const Matrix4f& m, const Vector2f& p)
{
    return Vector2f(m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]);
}

class BarSpriteTest : public WeftTest::RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // A plain pointer: nothing here deletes it, and releaseInstance() in TearDown() ends its
        // life. The sprites draw into it without being handed it.
        capture = new CapturingRenderer();
        texture = new Texture("bar");
        texture->m_imageWidth = 64;
        texture->m_imageHeight = 32;
    }
    void TearDown() override
    {
        // The texture reference goes first, while a renderer still exists, and the capture pointer
        // is cleared before the object it points to is released.
        texture = nullptr;
        capture = nullptr;
        Renderer::releaseInstance();
        RegistryTest::TearDown();
    }

    CapturingRenderer* capture = nullptr;
    Texture::Ptr texture;
};

TEST_F(BarSpriteTest, DrawSqueezesBothMatricesAroundTheSpritesOwnDrawing)
{
    BarSprite bar("bar");
    EXPECT_EQ(bar.m_fraction, 0.0f);
    bar.m_fraction = 0.25f;
    bar.setTexture(texture);
    bar.m_pivot = Vector2f(32, 16);
    capture->clearCalls();
    bar.draw();
    // The outer scale on each matrix is pushed before the sprite's own translate and scale, so it
    // squeezes the already placed quad towards x 0 rather than around its centre. The pops undo
    // the three pushes in reverse order, leaving both stacks as they were.
    EXPECT_EQ(capture->callsNamed({"pushMatrix", "popMatrix", "scale", "translate", "drawArrays"}),
              (Lines{"pushMatrix MM_Texture", "scale (0.25,1) MM_Texture", "pushMatrix MM_ModelView",
                     "scale (0.25,1) MM_ModelView", "pushMatrix MM_ModelView",
                     "translate (32,16) MM_ModelView", "scale (64,32) MM_ModelView", "drawArrays 5 4 0",
                     "popMatrix MM_ModelView", "popMatrix MM_ModelView", "popMatrix MM_Texture"}));
}

TEST_F(BarSpriteTest, FractionShowsTheLeftPartOfTheImageInTheLeftPartOfItsPlace)
{
    const struct
    {
        float fraction;
        // Image width times fraction: 64 * 0.25 = 16.
        float right; // x of the quad's right edge; the left one stays at 0
    } cases[] = {{0.0f, 0.0f}, {0.25f, 16.0f}, {1.0f, 64.0f}};
    for (const auto& c : cases)
    {
        BarSprite bar("bar");
        bar.m_fraction = c.fraction;
        bar.setTexture(texture);
        bar.m_pivot = Vector2f(32, 16);
        capture->modelViews.clear();
        capture->textures.clear();
        bar.draw();
        // Even a fraction of 0 issues its draw, with a quad of no width. The check also guards the
        // indexing below.
        ASSERT_EQ(capture->modelViews.size(), 1u);
        // Quad corners (-0.5, -0.5) and (0.5, 0.5), texture coordinates (0, 0) and (1, 1).
        EXPECT_EQ(apply(capture->modelViews[0], Vector2f(-0.5f, -0.5f)), Vector2f(0, 0)) << c.fraction;
        // For a fraction of 0.25, x is (0.5 * 64 + 32) * 0.25 = 16, while y is 0.5 * 32 + 16 = 32
        // and keeps its full height.
        EXPECT_EQ(apply(capture->modelViews[0], Vector2f(0.5f, 0.5f)), Vector2f(c.right, 32)) << c.fraction;
        // The texture's right edge shrinks by the same factor as the quad, so the image is cut off
        // and not squashed.
        EXPECT_EQ(apply(capture->textures[0], Vector2f(1, 1)), Vector2f(c.fraction, 1)) << c.fraction;
    }
}

// A stage on a hand-driven clock and one statistics display.
class DevStatsDisplayTest : public WeftTest::RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // The rate of 30 matters to the tests: the expected thresholds 15, 22.5 and 28.5 are 50,
        // 75 and 95 percent of it.
        stage = new Stage(Vector2f(100, 100), "stage", 30.0);
        display = dynamic_cast<DevStatsDisplay*>(
            registry().createObject("DevStatsDisplay", "stats", nullptr, false));
        ASSERT_TRUE(display);
        // Must happen before the first frame, or that frame's own time stamp could be 0 and the
        // next one would again count as the first.
        clock.advanceSeconds(1.0); // a time stamp of 0 means "no previous update"
    }
    void TearDown() override
    {
        display = nullptr;
        stage = nullptr;
        RegistryTest::TearDown();
    }

    // One frame that took seconds.
    void frame(double seconds)
    {
        clock.advanceSeconds(seconds);
        stage->update();
        display->update();
    }

    // The colour of every bar drawn, oldest first, and the top of each bar.
    void bars(std::vector<Color>& colors, std::vector<float>& tops)
    {
        colors.clear();
        tops.clear();
        // The loop below stops at s_sampleCount bars because the same list goes on with the target
        // line and the frame, which would otherwise be read as bars.
        const auto& commands = display->m_pHistory->getGraphics()->getCommands();
        // Each bar is a colour, a move to the bottom and a line up.
        for (size_t i = 0; i + 2 < commands.size() && colors.size() < DevStatsDisplay::s_sampleCount; i += 3)
        {
            colors.push_back(commands[i].color);
            // Graph coordinates run from 0 at the top to 1 at the bottom, so a bar's height is 1
            // minus this value.
            tops.push_back(commands[i + 2].point.y);
        }
    }

    WeftTest::TestClock clock;
    Stage::Ptr stage;
    DevStatsDisplay::Ptr display;
};

TEST_F(DevStatsDisplayTest, ConstructionGivesGraphUnderTextAndThreeThresholds)
{
    ASSERT_EQ(display->getNumChildren(), 2);
    EXPECT_EQ(display->getChildAt(0)->getName(), "history");
    EXPECT_EQ(display->getChildAt(1)->getName(), "text");
    EXPECT_EQ(display->getChildAt(0), display->m_pHistory.get());
    EXPECT_EQ(display->getChildAt(1), display->m_pText.get());
    ASSERT_EQ(display->m_thresholds.size(), 3u);
    const DevStatsDisplay::Threshold expected[] = {
        {15.0, Color(0xFFFF0000u)}, {22.5, Color(0xFFFF7700u)}, {28.5, Color(0xFF00FF00u)}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_DOUBLE_EQ(display->m_thresholds[i].fps, expected[i].fps);
        EXPECT_EQ(display->m_thresholds[i].color, expected[i].color);
    }
    EXPECT_EQ(display->m_samples, std::vector<double>(200, 0.0));
    EXPECT_EQ(display->m_graphRect, Rectanglef(0, 20, 200, 70));

    display->addThreshold(Color(0xFF0000FFu), 20.0); // kept sorted
    // 20 belongs between 15 and 22.5, hence index 1 although it was added last.
    EXPECT_DOUBLE_EQ(display->m_thresholds[1].fps, 20.0);
}

TEST_F(DevStatsDisplayTest, FirstUpdateStoresNoSampleAndLaterOnesWriteTheText)
{
    frame(0.0);
    EXPECT_EQ(display->m_pText->m_text, "");
    EXPECT_EQ(display->m_sampleIndex, 0u);
    EXPECT_EQ(display->m_pHistory->m_position, Vector2f(0, 20));
    // The size of the graph rectangle: 200 wide and 70 - 20 = 50 high. The graph is drawn in unit
    // coordinates and stretched to this.
    EXPECT_EQ(display->m_pHistory->m_scale, Vector2f(200, 50));
    EXPECT_TRUE(display->m_pHistory->m_isVisible);

    frame(1.0 / 30.0);
    EXPECT_EQ(display->m_pText->m_text, " fps: 30.0 ms: 33.3\n");
    EXPECT_EQ(display->m_sampleIndex, 1u);
    EXPECT_NEAR(display->m_samples[0], 30.0, 1e-5);

    // The display's own and its children's updates are not run.
    EXPECT_EQ(display->m_nUpdates, 0u);
    EXPECT_EQ(display->m_pText->m_nUpdates, 0u);
}

// A bar takes the colour of the first threshold above its rate: 20 lies between 15 and 22.5 and
// gets the colour of 22.5. Height grows in proportion to the rate, so 10, 20 and 30 give 0.245,
// 0.490 and 0.735, and 60 would give 1.469 but is capped.
TEST_F(DevStatsDisplayTest, BarColourAndHeightFollowTheFrameRate)
{
    const struct
    {
        double interval;
        Color color;
        float height; // of the graph, from the bottom
    } cases[] = {
        {1.0 / 30.0, Color(0xFF00FF00u), 0.7346939f}, // above every threshold: the last colour
        {1.0 / 20.0, Color(0xFFFF7700u), 0.4897959f},
        {1.0 / 10.0, Color(0xFFFF0000u), 0.2448980f},
        {1.0 / 60.0, Color(0xFF00FF00u), 1.0f}, // capped at the top
    };
    frame(0.0);
    std::vector<Color> colors;
    std::vector<float> tops;
    for (const auto& c : cases)
    {
        frame(c.interval);
        bars(colors, tops);
        // All 200 slots are drawn from the start, filled or not. The newest sample is the last
        // bar, so each case reads back().
        ASSERT_EQ(colors.size(), 200u);
        EXPECT_EQ(colors.back(), c.color) << c.interval;
        EXPECT_NEAR(1.0f - tops.back(), c.height, 1e-5) << c.interval;
    }
    // Unfilled samples draw red bars of no height.
    EXPECT_EQ(colors.front(), Color(0xFFFF0000u));
    EXPECT_EQ(tops.front(), 1.0f);

    // Then the target line and the grey frame.
    const auto& commands = display->m_pHistory->getGraphics()->getCommands();
    ASSERT_GE(commands.size(), 603u);
    // 200 bars of three commands each end at index 599.
    EXPECT_EQ(commands[600].color, Color(0xFF00FF00u));
    EXPECT_FLOAT_EQ(commands[601].point.y, 1.0f - 30.0f / 35.0f);
    EXPECT_EQ(commands[602].point, Vector2f(1.0f, 1.0f - static_cast<float>(30.0 / 35.0)));
    EXPECT_EQ(commands[603].color, Color::fromChannels(255, 153, 153, 153));
}

TEST_F(DevStatsDisplayTest, RingWrapsAfter200SamplesWithTheNewestAtTheRight)
{
    frame(0.0);
    frame(1.0 / 10.0); // the first sample: red
    for (int i = 0; i < 199; ++i)
        frame(1.0 / 30.0);
    // 1 + 199 samples fill the ring exactly, and the index of the next slot to write returns to 0.
    EXPECT_EQ(display->m_sampleIndex, 0u);
    frame(1.0 / 20.0); // the 201st replaces the first
    EXPECT_EQ(display->m_sampleIndex, 1u);
    std::vector<Color> colors;
    std::vector<float> tops;
    bars(colors, tops);
    EXPECT_EQ(colors.back(), Color(0xFFFF7700u));
    // The oldest sample is now the one in slot 1, the first of the 199 at 30 frames per second.
    EXPECT_EQ(colors.front(), Color(0xFF00FF00u));
    // An unfilled slot would be red as well, so this also shows that the ring is full.
    EXPECT_EQ(std::count(colors.begin(), colors.end(), Color(0xFFFF0000u)), 0);
}

TEST_F(DevStatsDisplayTest, WithoutThresholdsBarsAreWhite)
{
    frame(0.0);
    frame(1.0 / 30.0);
    display->clearThresholds();
    // Redraws from the stored samples without adding one, so the change of thresholds shows
    // without another frame.
    display->drawGraph();
    std::vector<Color> colors;
    std::vector<float> tops;
    bars(colors, tops);
    EXPECT_EQ(std::count(colors.begin(), colors.end(), Color(0xFFFFFFFFu)), 200);
}

TEST_F(DevStatsDisplayTest, TextWithoutFontDrawsNothing)
{
    // This fixture sets up no renderer, so the test makes its own and releases it at the end.
    WeftTest::RecordingRenderer* recording = new WeftTest::RecordingRenderer();
    frame(0.0);
    frame(1.0 / 30.0);
    // Drops whatever the two frames recorded, so that only the text's own render() is judged.
    recording->clearCalls();
    display->m_pText->render();
    EXPECT_TRUE(recording->callsNamed({"drawArrays", "bindTexture", "createVertexBuffer"}).empty());
    Renderer::releaseInstance();
}

} // namespace
