/*
 * Drives the preloader from manifest files written to a temporary directory through to loaded
 * assets, with a recording renderer, a null audio system and a clock that moves only when told to.
 * Reading a manifest queues textures and sounds and reports faults on stderr; update() then works
 * through the queues in time slices and moves the loading bar. The tests check the two halves
 * apart: first what gets queued, printed and cut off by the limits on includes, then how many
 * items one update takes and when the preloader is done. The manifest nesting depth is static, so
 * it outlives a single preloader and has to be back at zero after each load.
 */
#include "game/flow/Preloader.h"

#include "engine/audio/AudioSystemNull.h"
#include "engine/core/AssetManager.h"
#include "support/RecordingRenderer.h"
#include "support/TempResourceDir.h"
#include "support/TestClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;
using ::testing::HasSubstr;

namespace
{

// Logs texture loads and moves a test clock on by a fixed time per load.
class SlowRenderer : public WeftTest::RecordingRenderer
{
public:
    // Only names containing ".png" are logged and cost time, and the loading screen's own
    // pictures, "Default.png" and names starting with "loading_", are left out. Tests that look at
    // loads or at the time slice must therefore name their textures with ".png".
    SmartPtr<Texture> loadTexture(const std::string& name, Color colorKey, bool retain) override
    {
        if (name.find(".png") != std::string::npos && name.rfind("loading_", 0) != 0 && name != "Default.png")
        {
            loads.push_back(name + (retain ? " retained" : ""));
            // The clock is null until the fixture sets it, so loads before that cost no time.
            if (clock)
                clock->advanceSeconds(secondsPerLoad);
        }
        return RecordingRenderer::loadTexture(name, colorKey, retain);
    }
    std::vector<std::string> loads;
    WeftTest::TestClock* clock = nullptr;
    // At zero the clock stands still, and one update can take the whole queue.
    double secondsPerLoad = 0.0;
};

class PreloaderTest : public WeftTest::RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // The renderer is made before the asset manager and the audio system, and TearDown lets
        // them go in the opposite order. The raw pointer is only a view of it:
        // Renderer::releaseInstance ends its use, and nothing is deleted here.
        renderer = new SlowRenderer();
        new AssetManager("assets");
        audio = new AudioSystemNull("audioSystem");
        renderer->clock = &clock;
    }
    void TearDown() override
    {
        audio = nullptr;
        AssetManager::releaseInstance();
        renderer = nullptr;
        Renderer::releaseInstance();
        RegistryTest::TearDown();
    }

    // A manifest file of that name holding the children given.
    std::string manifest(const std::string& name, const std::string& children, const char* root = "manifest")
    {
        // Returns the path of the written file. The root name can be changed so that a test can
        // produce a file the preloader must refuse.
        return resources.writeFile(name, std::string("<") + root + ">" + children + "</" + root + ">");
    }
    static std::string object(const std::string& attributes) { return "<object " + attributes + "/>"; }
    // What loadManifest printed.
    std::string load(Preloader& preloader, const std::string& path)
    {
        ::testing::internal::CaptureStderr();
        // Google Test allows one stderr capture at a time, so each one is closed by the read that
        // follows before another load may start.
        preloader.loadManifest(path);
        return ::testing::internal::GetCapturedStderr();
    }

    WeftTest::TempResourceDir resources;
    WeftTest::TestClock clock;
    SlowRenderer* renderer = nullptr;
    AudioSystem::Ptr audio;
};

TEST_F(PreloaderTest, ObjectRulesOfAManifest)
{
    struct Case
    {
        const char* attributes;
        size_t textures;
        // Wide enough for 4000000000 as well as the -1 marker, whatever the size of long on the
        // platform.
        long long capacity;  // of the one sound asked for; -1 when none
        const char* message; // "" when nothing is printed
    };
    // The rows pin these rules: class names and "true" match in either case, but "yes" is not
    // "true". A sound gets one voice, or four with wantsRetrigger, and a valid maxSimultaneous
    // overrides both. Zero, negative, unreadable or overflowing counts fall back to one. Three and
    // four voices pass silently while five draws the warning but is kept. An unknown class is
    // reported only when the object is required.
    const Case cases[] = {
        {R"(class="Texture" name="a.png" required="true")", 1, -1, ""},
        {R"(class="texture" name="a.png" required="TRUE")", 1, -1, ""},
        {R"(class="Texture" name="a.png")", 0, -1, ""},
        {R"(class="Texture" name="a.png" required="yes")", 0, -1, ""},
        {R"(class="Sound" name="s" required="true")", 0, 1, ""},
        {R"(class="Sound" name="s" required="true" wantsRetrigger="TRUE")", 0, 4, ""},
        {R"(class="Sound" name="s" required="true" wantsRetrigger="true" maxSimultaneous="3")", 0, 3, ""},
        {R"(class="Sound" name="s" required="true" maxSimultaneous="0")", 0, 1, ""},
        {R"(class="Sound" name="s" required="true" maxSimultaneous="many")", 0, 1, ""},
        {R"(class="Sound" name="s" required="true" maxSimultaneous="-3")", 0, 1, ""},
        {R"(class="Sound" name="s" required="true" maxSimultaneous="99999999999999999999999")", 0, 1, ""},
        {R"(class="Sound" name="s" required="true" maxSimultaneous="5")", 0, 5,
         "WARNING: Sound 's' is requesting capacity for 5 sounds. This could lead to OpenAL overload.\n"},
        {R"(class="Sound" name="s" required="true" maxSimultaneous="4000000000")", 0, 4000000000,
         "WARNING: Sound 's' is requesting capacity for 4000000000 sounds. This could lead to OpenAL "
         "overload.\n"},
        {R"(name="a.png" required="true")", 0, -1, "WARNING: object lacked 'class' attribute.\n"},
        {R"(class="Texture" required="true")", 0, -1, "WARNING: object lacked 'name' attribute.\n"},
        {R"(class="Font" name="f" required="true")", 0, -1,
         "WARNING: Unrecognized asset class 'Font' in manifest.\n"},
        {R"(class="Font" name="f")", 0, -1, ""},
    };
    for (const Case& c : cases)
    {
        // A new preloader for each row, since the queues of one preloader grow from load to load.
        Preloader preloader("Default.png");
        const std::string printed = load(preloader, manifest("m.xml", object(c.attributes)));
        EXPECT_EQ(printed, c.message) << c.attributes;
        EXPECT_EQ(preloader.getTextureNames().size(), c.textures) << c.attributes;
        if (c.capacity < 0)
        {
            EXPECT_TRUE(preloader.getSoundRequests().empty()) << c.attributes;
        }
        else
        {
            ASSERT_EQ(preloader.getSoundRequests().size(), 1u) << c.attributes;
            EXPECT_EQ(preloader.getSoundRequests()[0].capacity, static_cast<size_t>(c.capacity))
                << c.attributes;
        }
        // Done means that nothing was queued, so a row that asks for a texture or a sound must
        // leave the preloader waiting for update().
        EXPECT_EQ(preloader.isDone(), c.textures == 0 && c.capacity < 0) << c.attributes;
    }
}

TEST_F(PreloaderTest, ManifestWithNothingToLoadIsDoneAtOnce)
{
    Preloader preloader("Default.png");
    EXPECT_TRUE(preloader.isDone());
    EXPECT_EQ(load(preloader, manifest("empty.xml", "")), "");
    // Neither child counts: the first is not an object element, and the sound is not marked as
    // required.
    EXPECT_EQ(
        load(preloader, manifest("other.xml", "<texture name='x'/>" + object("class='Sound' name='s'"))), "");
    EXPECT_TRUE(preloader.isDone());
    preloader.update();
    EXPECT_TRUE(preloader.isDone());
}

TEST_F(PreloaderTest, BrokenManifestsAreReportedAndSkipped)
{
    Preloader preloader("Default.png");
    const std::string missing = resources.getPath() + "/missing.xml";
    EXPECT_THAT(load(preloader, missing), HasSubstr("ERROR: Could not load manifest file " + missing + "\n"));
    const std::string wrongRoot =
        manifest("root.xml", object("class='Texture' name='a' required='true'"), "assets");
    // The file holds a valid required texture, yet the wrong root ends the load before it is read;
    // otherwise isDone() below would be false.
    EXPECT_EQ(load(preloader, wrongRoot), "ERROR: Manifest file " + wrongRoot +
                                              " has a root element named 'assets' rather than the required "
                                              "'manifest'. Aborting load.\n");
    const std::string broken = resources.writeFile("broken.xml", "<manifest><object");
    EXPECT_THAT(load(preloader, broken), HasSubstr("ERROR: Could not load manifest file " + broken + "\n"));
    EXPECT_TRUE(preloader.isDone());
    // Each failed load must still give its level back. A depth left behind would shorten the
    // include chains of later loads, even those of other preloaders.
    EXPECT_EQ(Preloader::s_manifestDepth, 0);
}

TEST_F(PreloaderTest, IncludesAreReadDepthFirstAtMostTenDeep)
{
    // m0 includes m1, ..., m9 includes m10; each lists its own texture after its include.
    std::vector<std::string> paths(11);
    // Written from the deepest file up, because each manifest needs the path of the one it
    // includes.
    for (int i = 10; i >= 0; --i)
    {
        const std::string include = i < 10 ? "<include>" + paths[i + 1] + "</include>" : "";
        paths[i] =
            manifest("m" + std::to_string(i) + ".xml",
                     include + object("class='Texture' name='t" + std::to_string(i) + "' required='true'"));
    }
    Preloader preloader("Default.png");
    // The chain holds eleven files. m0 to m9 fill the ten levels, so m10 is refused and its
    // texture t10 never appears.
    EXPECT_EQ(load(preloader, paths[0]),
              "WARNING: loadManifest( " + paths[10] +
                  " ) recursed more than 10 times. Aborting <include> directive.\n");
    // Each include stands before its file's own texture, so the innermost list comes first.
    const std::vector<std::string> expected{"t9", "t8", "t7", "t6", "t5", "t4", "t3", "t2", "t1", "t0"};
    EXPECT_EQ(preloader.getTextureNames(), expected);
    EXPECT_EQ(Preloader::s_manifestDepth, 0);
}

TEST_F(PreloaderTest, AManifestIncludingItselfStopsAtTheDepthLimit)
{
    // The path is put together before the file exists, because the file's text has to contain it.
    const std::string path = resources.getPath() + "/self.xml";
    manifest("self.xml",
             object("class='Texture' name='t' required='true'") + "<include>" + path + "</include>");
    Preloader preloader("Default.png");
    EXPECT_THAT(load(preloader, path), HasSubstr("recursed more than 10 times"));
    // One entry for each of the ten reads: a name listed again is queued again, not merged.
    EXPECT_EQ(preloader.getTextureNames().size(), 10u);
}

TEST_F(PreloaderTest, AManifestIncludingItselfSeveralTimesStopsAtTheReadLimit)
{
    // Three includes of itself: 3^9 reads within the depth limit, without the read limit.
    const std::string path = resources.getPath() + "/fan.xml";
    const std::string include = "<include>" + path + "</include>";
    manifest("fan.xml", object("class='Texture' name='t' required='true'") + include + include + include);
    Preloader preloader("Default.png");
    const std::string printed = load(preloader, path);
    EXPECT_THAT(printed, HasSubstr(" ) read more than 1000 manifest files in one load. Aborting <include> directive."));
    // Each file read adds one texture, so the size of the queue is the number of reads. The ninth
    // power of three alone is 19683, far above the limit of 1000 that stops it here.
    EXPECT_EQ(preloader.getTextureNames().size(), 1000u);
    EXPECT_EQ(Preloader::s_manifestDepth, 0);
    // Each top-level load has its own count.
    load(preloader, path);
    // The second load gets its full 1000 reads again and appends to the first queue, giving 2000.
    EXPECT_EQ(preloader.getTextureNames().size(), 2000u);
}

TEST_F(PreloaderTest, LoadingScreenStartsWithAnEmptyBar)
{
    Preloader preloader("Default.png");
    Sprite* display = preloader.getDisplay();
    ASSERT_EQ(display->getNumChildren(), 2);
    EXPECT_EQ(display->getChildAt(0), preloader.getLoadingBar());
    // The fill is the horizontal scale alone, and the tests below read progress from it.
    EXPECT_EQ(preloader.getLoadingBar()->m_scale, Vector2f(0, 1));
    EXPECT_EQ(preloader.getLoadingBar()->m_position, Vector2f(-201, 180));
    EXPECT_EQ(preloader.getLoadingBar()->m_pivot, Vector2f(11.5f, 0));
    EXPECT_EQ(display->getChildAt(1)->m_position, Vector2f(0, 180));
}

TEST_F(PreloaderTest, OneItemPerUpdateWithoutBudgetTexturesBeforeSounds)
{
    Preloader preloader("Default.png");
    // The sound is listed first on purpose, to show that textures go first whatever the order in
    // the manifest.
    load(preloader,
         manifest("m.xml", object("class='Sound' name='boom' required='true' maxSimultaneous='3'") +
                               object("class='Texture' name='a.png' required='true'") +
                               object("class='Texture' name='b.png' required='true'")));
    // With no time to spend, an update still takes one item, which makes each step visible.
    preloader.m_loadBudget = 0.0;
    // The bar's horizontal scale when all items are loaded; one item of three gives a third of it.
    const float full = 17.521740f;
    preloader.update();
    EXPECT_EQ(renderer->loads, std::vector<std::string>{"a.png retained"});
    EXPECT_FLOAT_EQ(preloader.getLoadingBar()->m_scale.x, full / 3);
    preloader.update();
    EXPECT_EQ(audio->findBuffer("boom"), nullptr);
    preloader.update();
    ASSERT_NE(audio->findBuffer("boom"), nullptr);
    EXPECT_EQ(audio->findBuffer("boom")->getCapacity(), 3u);
    EXPECT_FLOAT_EQ(preloader.getLoadingBar()->m_scale.x, full);
    // The last item used up its slice, so the full bar stays on show and it takes one more update
    // to finish.
    EXPECT_FALSE(preloader.isDone());
    preloader.update();
    EXPECT_TRUE(preloader.isDone());
    EXPECT_FLOAT_EQ(preloader.getLoadingBar()->m_scale.x, full);
}

TEST_F(PreloaderTest, AVoiceCountBeyondWhatAPoolHoldsIsAskedForAsWrittenAndThePoolHoldsItsMost)
{
    Preloader preloader("Default.png");
    load(preloader, manifest("m.xml", object("class='Sound' name='boom' required='true' maxSimultaneous='300'")));
    ASSERT_EQ(preloader.getSoundRequests().size(), 1u);
    EXPECT_EQ(preloader.getSoundRequests()[0].capacity, 300u);
    preloader.m_loadBudget = 0.0;
    preloader.update();
    ASSERT_NE(audio->findBuffer("boom"), nullptr);
    // The request keeps the 300 as written; the cut to the largest pool happens only when the
    // buffer is made.
    EXPECT_EQ(audio->findBuffer("boom")->getCapacity(), AudioSystem::Buffer::kMaxCapacity);
}

TEST_F(PreloaderTest, EachUpdateLoadsForItsTimeSlice)
{
    std::string children;
    for (int i = 0; i < 5; ++i)
        children += object("class='Texture' name='t" + std::to_string(i) + ".png' required='true'");
    Preloader preloader("Default.png");
    load(preloader, manifest("m.xml", children));
    // After one load 0.02 s have passed, less than 0.033, so a second begins; at 0.04 s the slice
    // is over and the third waits.
    renderer->secondsPerLoad = 0.02; // two loads pass the 1/30 s slice
    preloader.update();
    EXPECT_EQ(renderer->loads.size(), 2u);
    EXPECT_FLOAT_EQ(preloader.getLoadingBar()->m_scale.x, 17.521740f * 2 / 5);
    renderer->secondsPerLoad = 1.0; // an item longer than the slice still loads
    preloader.update();
    EXPECT_EQ(renderer->loads.size(), 3u);
}

TEST_F(PreloaderTest, SliceThatLoadsTheLastItemWithTimeLeftEmptiesTheListsAndLeavesTheBar)
{
    Preloader preloader("Default.png");
    load(preloader, manifest("m.xml", object("class='Texture' name='a.png' required='true'") +
                                          object("class='Sound' name='s' required='true'")));
    preloader.update(); // the clock stands still: everything in one slice
    EXPECT_TRUE(preloader.isDone());
    EXPECT_EQ(preloader.getTexturesLoaded(), 1u);
    EXPECT_EQ(preloader.getSoundsLoaded(), 1u);
    // When the queues run out inside the slice, the preloader finishes without moving the bar, so
    // it still shows its starting scale.
    EXPECT_EQ(preloader.getLoadingBar()->m_scale, Vector2f(0, 1));
}

TEST_F(PreloaderTest, MissingAssetsCountAsLoaded)
{
    // The fixture lets go of the audio system before anything is loaded, and the sound named below
    // has no file behind it.
    audio = nullptr;
    Preloader preloader("Default.png");
    load(preloader, manifest("m.xml", object("class='Sound' name='nowhere' required='true'")));
    preloader.update();
    // An item that cannot be loaded must still be counted, or the loading screen would wait for it
    // forever.
    EXPECT_TRUE(preloader.isDone());
}

} // namespace
