// The back-end independent audio system, driven through the silent back end.
#include "engine/audio/AudioFileLoader.h"
#include "engine/audio/AudioFileNull.h"
#include "engine/audio/AudioSystemNull.h"
#include "engine/core/AssetManager.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Property.h"
#include "support/RegistryFixture.h"
#include "support/TempResourceDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using namespace Weft;

namespace
{

// A decoded file of a given layout and length (silence), standing in for a real decoder.
class FixedAudioFile : public AudioFile
{
    WEFT_DECLARE_CLASS(FixedAudioFile)
public:
    explicit FixedAudioFile(const std::string& name = s_defaultName) : AudioFile(name) {}

    // Gives the file its samples, format and rate without any decoding. It can be called again on
    // the same object, as the byte range test does for every row of its table, so one file can
    // take several layouts in turn.
    void fill(Format format, double sampleRate, uint64_t dataSize)
    {
        // calloc(0) may return null, and getLoadProgress() reads a null pointer as not loaded.
        // Asking for at least one byte keeps a zero-length file loaded while its recorded size
        // stays 0.
        setData(static_cast<uint8_t*>(std::calloc(dataSize ? dataSize : 1, 1)), dataSize, sampleRate, format);
    }

    // Loading has no middle stage here: a file that has not been filled reports 0, which
    // UnloadedFileGetsNoBuffer relies on to get a file that isLoaded() refuses.
    float getLoadProgress() const override { return m_pData ? 1.0f : 0.0f; }
    // Deliberately does nothing, so data arrives through fill() alone and no test depends on a
    // file on disk.
    void loadFromFile(const std::string&) override {}
};
WEFT_CLASS_NO_FACTORY(FixedAudioFile, AudioFile)
void FixedAudioFile::bindClass(ClassInfo&) {}

// A fresh registry, an asset manager with an empty catalogue, and a silent audio system.
class AudioSystemNullTest : public WeftTest::RegistryTest
{
protected:
    // The order matters: the base fixture prepares the registry before any object is made, and the
    // asset manager is there before a test asks the audio system for a file. The manager's pointer
    // is not kept, since tests reach it through getInstance() and TearDown() lets it go through
    // releaseInstance().
    void SetUp() override
    {
        RegistryTest::SetUp();
        new AssetManager("assets");
        m_pSystem = new AudioSystemNull("audioSystem");
    }
    // Undoes SetUp() in reverse. The audio system goes first, because its buffers hold files that
    // the asset manager also retains, and the registry goes last.
    void TearDown() override
    {
        m_pSystem = nullptr;
        AssetManager::releaseInstance();
        RegistryTest::TearDown();
    }

    // Dereferences m_pSystem unchecked, so a test that has cleared the pointer, as the first one
    // does, must not call it.
    AudioSystem& system() { return *m_pSystem; }
    // Counts the assets held by the manager, which the tests use to tell whether a name was
    // decoded again. It needs a live manager, so it cannot be used after releaseInstance().
    size_t retainedCount() const { return AssetManager::getInstance()->getRetainedAssets().size(); }

    WeftTest::TempResourceDir m_resources;
    AudioSystem::Ptr m_pSystem;
};

TEST_F(AudioSystemNullTest, CreatedByClassNameOpenAndInstalledAsSingleton)
{
    // The fixture's system is the current singleton. Dropping this reference must destroy it and
    // clear getInstance(), otherwise the check on the newly created system would prove nothing.
    m_pSystem = nullptr;
    EXPECT_EQ(AudioSystem::getInstance(), nullptr);

    // The cast yields null both when creation fails and when the object is of another type, so the
    // assertion below covers both.
    AudioSystem::Ptr created =
        dynamic_cast<AudioSystem*>(registry().createObject("AudioSystemNull", "audioSystem", nullptr, false));
    ASSERT_TRUE(created);
    EXPECT_STREQ(created->getClassName(), "AudioSystemNull");
    EXPECT_EQ(created->getClassInfo()->getParent(), AudioSystem::getClassInfoStatic());
    EXPECT_EQ(AudioSystem::getClassInfoStatic()->getParent(), Object::getClassInfoStatic());
    EXPECT_EQ(AudioSystem::getInstance(), created.get());
    EXPECT_TRUE(created->isInitialized());
    EXPECT_FALSE(created->isMuted());
    EXPECT_EQ(created->getAudioFileClassName(), "AudioFileNull");

    // This has to be the last reference. If the registry or the singleton slot held one too,
    // getInstance() would still return the system.
    created = nullptr;
    EXPECT_EQ(AudioSystem::getInstance(), nullptr);
}

TEST_F(AudioSystemNullTest, FirstPlayLoadsOnceAndTheSecondRestartsTheSameVoice)
{
    AudioSystem::Sound* first = system().playSound("horn", false, 1.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(first->isLooping());

    // An unknown name makes playSound() load the file and build a buffer with a single voice. The
    // checks below follow that chain from voice to buffer to file.
    ASSERT_EQ(system().getBuffers().size(), 1u);
    AudioSystem::Buffer* buffer = system().findBuffer("horn");
    ASSERT_EQ(buffer, system().getBuffers()[0]);
    EXPECT_EQ(buffer->getCapacity(), 1u);
    EXPECT_EQ(first->getBuffer(), buffer);
    AudioFile* file = system().findAudioFile("horn");
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->getClassName(), "AudioFileNull");
    EXPECT_EQ(buffer->getAudioFile(), file);
    EXPECT_EQ(retainedCount(), 1u);

    first->stop();
    // With a capacity of 1 the turn comes back to entry 0 each time, so the same voice returns.
    // Its loop flag must follow the new call, going from false to true.
    AudioSystem::Sound* second = system().playSound("horn", true, 0.25f);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->isPlaying());
    EXPECT_TRUE(second->isLooping());
    EXPECT_EQ(system().getBuffers().size(), 1u);
    EXPECT_EQ(retainedCount(), 1u) << "a name with a buffer is never decoded again";
}

TEST_F(AudioSystemNullTest, SilentVoicesRememberPlayingAndLoopingButNotVolume)
{
    // The volume of 0.3 is passed on purpose: the silent voice still reports 1.0, and likewise
    // ignores the pitch of 2.0 set below. Play and loop states are kept, so game logic that polls
    // them works without a device.
    AudioSystem::Sound* sound = system().playSound("music", true, 0.3f);
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isLooping());
    EXPECT_FLOAT_EQ(sound->getVolume(), 1.0f);
    sound->setPitch(2.0f);
    EXPECT_FLOAT_EQ(sound->getPitch(), 1.0f);

    sound->pause();
    EXPECT_FALSE(sound->isPlaying());
    sound->play();
    EXPECT_TRUE(sound->isPlaying());
    sound->stop();
    EXPECT_FALSE(sound->isPlaying());
    // Neither call has a result to check. They show that a silent voice accepts queued buffers, a
    // null one included, without failing.
    sound->queueBuffer(sound->getBuffer(), 3);
    sound->queueBuffer(nullptr, 1);
}

TEST_F(AudioSystemNullTest, PoolHandsOutVoicesRoundRobinCreatingEachOnItsFirstTurn)
{
    // A start of 0.0 with an end of -1.0 selects the whole file. The four entries exist at once
    // but stay null, as a voice is made when its turn comes.
    AudioSystem::Buffer* buffer = system().createBuffer("crash", 4, 0.0, -1.0);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->getSounds().size(), 4u);
    for (AudioSystem::Sound* entry : buffer->getSounds())
        EXPECT_EQ(entry, nullptr);

    AudioSystem::Sound* voices[4] = {};
    for (size_t turn = 0; turn < 4; ++turn)
    {
        voices[turn] = system().getSound("crash");
        ASSERT_NE(voices[turn], nullptr);
        EXPECT_EQ(buffer->getSounds()[turn], voices[turn]);
        // Looks one entry ahead to show that voices are not made early. The guard keeps the last
        // turn from reading entry 4 of a pool of four.
        if (turn + 1 < 4)
        {
            EXPECT_EQ(buffer->getSounds()[turn + 1], nullptr) << "turn " << turn;
        }
        for (size_t earlier = 0; earlier < turn; ++earlier)
            EXPECT_NE(voices[earlier], voices[turn]);
    }
    // Four turns take the index through 1, 2 and 3 and back to 0. getSound() and playBuffer()
    // advance the same index, so the first gets voice 0 again and the second gets voice 1.
    EXPECT_EQ(buffer->getNextSoundIndex(), 0u);
    EXPECT_EQ(system().getSound("crash"), voices[0]);
    EXPECT_EQ(system().playBuffer(buffer, false, 1.0f), voices[1]);
    EXPECT_TRUE(voices[1]->isPlaying());
}

TEST_F(AudioSystemNullTest, CapacityIsAtLeastOneAndBounded)
{
    const struct
    {
        size_t asked;
        size_t expected;
    } cases[] = {
        {0, 1},
        {1, 1},
        {32, 32},
        {AudioSystem::Buffer::kMaxCapacity + 1, AudioSystem::Buffer::kMaxCapacity},
        {std::numeric_limits<size_t>::max(), AudioSystem::Buffer::kMaxCapacity},
    };
    for (const auto& c : cases)
    {
        // Reusing the name is fine, since createBuffer() makes a new buffer on each call instead
        // of returning the earlier one.
        AudioSystem::Buffer* buffer = system().createBuffer("tick", c.asked, 0.0, -1.0);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->getCapacity(), c.expected) << c.asked;
        EXPECT_EQ(buffer->getSounds().size(), c.expected) << c.asked;
        // Taking a voice shows the pool is usable at every size. For a request of 0 this needs the
        // raised capacity of 1, as an empty pool would have no entry to hand out.
        AudioSystem::Sound* sound = buffer->nextSound();
        EXPECT_NE(sound, nullptr) << c.asked;
    }
}

TEST_F(AudioSystemNullTest, ResizingThePoolKeepsTheTurnInsideIt)
{
    AudioSystem::Buffer* buffer = system().createBuffer("bell", 4, 0.0, -1.0);
    ASSERT_NE(buffer, nullptr);
    // Kept because entry 0 survives the shrink. The voices of the next two turns are not stored,
    // and the one in entry 2 is gone after setCapacity(2).
    AudioSystem::Sound* first = buffer->nextSound();
    for (int turn = 0; turn < 2; ++turn)
        buffer->nextSound();
    ASSERT_EQ(buffer->getNextSoundIndex(), 3u);

    buffer->setCapacity(2); // the voices beyond go with their entries
    EXPECT_EQ(buffer->getSounds().size(), 2u);
    // The turn stood at 3, which is outside a pool of two. It must be brought back in range at
    // once, or the next nextSound() would read past the end.
    EXPECT_EQ(buffer->getNextSoundIndex(), 1u);
    EXPECT_EQ(buffer->getSounds()[0], first);

    // Growing adds null entries and leaves the turn alone. Entry 2 held a voice before the shrink,
    // so finding it null shows that the old voice was really dropped.
    buffer->setCapacity(6);
    EXPECT_EQ(buffer->getSounds().size(), 6u);
    EXPECT_EQ(buffer->getSounds()[2], nullptr);
    EXPECT_EQ(buffer->getNextSoundIndex(), 1u);
}

TEST_F(AudioSystemNullTest, ReleasedVoiceIsReplacedOnItsNextTurn)
{
    AudioSystem::Buffer* buffer = system().createBuffer("thud", 2, 0.0, -1.0);
    ASSERT_NE(buffer, nullptr);
    AudioSystem::Sound* first = buffer->nextSound();
    buffer->nextSound();
    // Two turns in a pool of two have brought the index back to 0, so the entry emptied here is
    // the very next one to be used. The released pointer must not be used afterwards.
    buffer->releaseSound(first);
    EXPECT_EQ(buffer->getSounds()[0], nullptr);
    buffer->releaseSound(nullptr);

    AudioSystem::Sound* replacement = buffer->nextSound();
    ASSERT_NE(replacement, nullptr);
    // Compared with the pool entry and not with the released voice, since a new object may be
    // given the address of a destroyed one.
    EXPECT_EQ(buffer->getSounds()[0], replacement);
    EXPECT_FALSE(replacement->isPlaying());
}

TEST_F(AudioSystemNullTest, GetSoundOfAnUnknownNameMakesAOneVoiceBufferOverTheWholeFile)
{
    EXPECT_EQ(system().findBuffer("splash"), nullptr);
    // Unlike findBuffer(), which only looks, getSound() creates what is missing. Unlike
    // playSound(), it hands the voice back without starting it.
    AudioSystem::Sound* sound = system().getSound("splash");
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->isPlaying());

    AudioSystem::Buffer* buffer = system().findBuffer("splash");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(sound->getBuffer(), buffer);
    EXPECT_EQ(buffer->getCapacity(), 1u);
    EXPECT_EQ(buffer->getStartByte(), 0u);
    EXPECT_EQ(buffer->getEndByte(), buffer->getAudioFile()->getDataSize());
}

TEST_F(AudioSystemNullTest, CreatingABufferTwiceKeepsBothAndFindsTheSecond)
{
    AudioSystem::Buffer* first = system().createBuffer("wind", 1, 0.0, -1.0);
    // A second buffer for a name takes over the lookup but does not replace the first, which stays
    // in the list in creation order. Both share one decoded file, so the manager retains a single
    // asset.
    AudioSystem::Buffer* second = system().createBuffer("wind", 2, 0.0, -1.0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    ASSERT_EQ(system().getBuffers().size(), 2u);
    EXPECT_EQ(system().getBuffers()[0], first);
    EXPECT_EQ(system().findBuffer("wind"), second);
    EXPECT_EQ(first->getAudioFile(), second->getAudioFile()) << "one decoded file per name";
    EXPECT_EQ(retainedCount(), 1u);
}

TEST_F(AudioSystemNullTest, DestroyedBufferIsNoLongerFoundByName)
{
    AudioSystem::Buffer* buffer = system().createBuffer("gong", 1, 0.0, -1.0);
    ASSERT_NE(buffer, nullptr);
    // Removes the buffer from both the list and the name lookup, so the local pointer must not be
    // used from here on. Null is accepted, as the last line shows.
    system().destroyBuffer(buffer);
    EXPECT_TRUE(system().getBuffers().empty());
    EXPECT_EQ(system().findBuffer("gong"), nullptr);
    system().destroyBuffer(nullptr);
}

TEST_F(AudioSystemNullTest, MutingClosesAndDropsBuffersAndUnmutingOpensAgain)
{
    ASSERT_NE(system().playSound("rain", true, 1.0f), nullptr);
    EXPECT_FALSE(system().isMuted());

    // Muting shuts the system down, so voice and buffer pointers obtained earlier are no longer
    // valid. Muting again while already muted changes nothing.
    system().setMuted(true);
    EXPECT_TRUE(system().isMuted());
    EXPECT_FALSE(system().isInitialized());
    EXPECT_TRUE(system().getBuffers().empty());
    EXPECT_EQ(system().findBuffer("rain"), nullptr);
    system().setMuted(true);
    EXPECT_TRUE(system().isMuted());

    system().setMuted(false);
    EXPECT_FALSE(system().isMuted());
    // The old buffer went with the muting, so this call builds a new one over the file the manager
    // kept.
    AudioSystem::Sound* again = system().playSound("rain", false, 1.0f);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isPlaying());
    EXPECT_EQ(system().getBuffers().size(), 1u);
    EXPECT_EQ(retainedCount(), 1u) << "the decoded file outlived its buffer in the asset manager";
}

TEST_F(AudioSystemNullTest, BuffersKeepTheirFileThroughAPurge)
{
    ASSERT_NE(system().createBuffer("creak", 1, 0.0, -1.0), nullptr);
    // A purge to 0 drops what nothing else uses. The buffer's reference to its file is what keeps
    // the file here.
    AssetManager::getInstance()->purge(0);
    EXPECT_NE(system().findAudioFile("creak"), nullptr);

    // Muting drops the buffer and with it the last outside reference, so the same purge now
    // removes the file. findAudioFile() must not load on a miss, or the final check would find a
    // new file.
    system().setMuted(true);
    AssetManager::getInstance()->purge(0);
    EXPECT_EQ(system().findAudioFile("creak"), nullptr);
}

TEST_F(AudioSystemNullTest, WithoutAnAssetManagerNothingPlays)
{
    // TearDown() calls releaseInstance() again, so that call has to cope with an instance that is
    // already gone.
    AssetManager::releaseInstance();
    ASSERT_EQ(AssetManager::getInstance(), nullptr);

    EXPECT_EQ(system().playSound("horn", false, 1.0f), nullptr);
    EXPECT_EQ(system().getSound("horn"), nullptr);
    EXPECT_EQ(system().createBuffer("horn", 1, 0.0, -1.0), nullptr);
    EXPECT_EQ(system().findBuffer("horn"), nullptr);
    EXPECT_TRUE(system().getBuffers().empty());
    // The last two calls pass null directly instead of a name. They too answer with null rather
    // than fail.
    EXPECT_EQ(system().playBuffer(nullptr, false, 1.0f), nullptr);
    EXPECT_EQ(system().createBufferFromFile(nullptr, 1, 0.0, -1.0), nullptr);
}

TEST_F(AudioSystemNullTest, EmptyNameGetsNoFile)
{
    EXPECT_EQ(system().playSound("", false, 1.0f), nullptr);
    EXPECT_EQ(retainedCount(), 0u);
}

TEST_F(AudioSystemNullTest, SecondsBecomeWholeFrameByteRangesInsideTheData)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const AudioFile::Format kOutside = static_cast<AudioFile::Format>(7);
    // Bytes are seconds times rate times frame size: 0.5 s at 44100 with 4-byte frames is 88200.
    // Results past the data are cut to its size, even for 1e300, which no 64-bit integer could
    // hold. A negative start becomes 0, while an end of -1 means the whole file; NaN gives 0 for
    // both. When the end comes first, as in 1.0 to 0.5, the start is lowered to the end, giving an
    // empty range at 88200.
    const struct
    {
        AudioFile::Format format;
        double sampleRate;
        uint64_t dataSize;
        double startSeconds;
        double endSeconds;
        uint64_t startByte;
        uint64_t endByte;
    } cases[] = {
        // 2 s of 16-bit stereo at 44100 frames per second: 352800 bytes.
        {AudioFile::AF_Stereo16, 44100.0, 352800, 0.5, 1.0, 88200, 176400},
        {AudioFile::AF_Stereo16, 44100.0, 352800, 0.0, -1.0, 0, 352800},
        {AudioFile::AF_Stereo16, 44100.0, 352800, 1.5, 5.0, 264600, 352800},
        {AudioFile::AF_Stereo16, 44100.0, 352800, 3.0, 4.0, 352800, 352800},
        {AudioFile::AF_Stereo16, 44100.0, 352800, 1.0, 0.5, 88200, 88200},
        {AudioFile::AF_Stereo16, 44100.0, 352800, -1.0, 0.25, 0, 44100},
        {AudioFile::AF_Stereo16, 44100.0, 352800, nan, nan, 0, 0},
        {AudioFile::AF_Stereo16, 44100.0, 352800, 0.0, inf, 0, 352800},
        {AudioFile::AF_Stereo16, 44100.0, 352800, 1e300, -1.0, 352800, 352800},
        // Truncated, then rounded down to a whole frame: 0.00007 s is 3.087 bytes of mono 16-bit.
        {AudioFile::AF_Mono16, 22050.0, 44100, 0.00007, 0.2, 2, 8820},
        {AudioFile::AF_Mono8, 8000.0, 8000, 0.5, 0.75, 4000, 6000},
        {AudioFile::AF_Stereo8, 8000.0, 16000, 0.25, 0.5, 4000, 8000},
        // No frame size: the start is 0 and so is any end but the whole file.
        {kOutside, 44100.0, 1000, 0.5, 1.0, 0, 0},
        {kOutside, 44100.0, 1000, 0.5, -1.0, 0, 1000},
    };
    // Buffers hold their file: it lives on the heap.
    FixedAudioFile::Ptr file = new FixedAudioFile("fixed");
    for (const auto& c : cases)
    {
        // The same file is refilled while buffers from earlier rows still hold it, so each range
        // is checked right after its buffer is made.
        file->fill(c.format, c.sampleRate, c.dataSize);
        AudioSystem::Buffer* buffer = system().createBufferFromFile(file.get(), 1, c.startSeconds, c.endSeconds);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->getStartByte(), c.startByte) << c.startSeconds << " to " << c.endSeconds;
        EXPECT_EQ(buffer->getEndByte(), c.endByte) << c.startSeconds << " to " << c.endSeconds;
    }
    // Closes the system while the local reference still keeps the file alive, instead of leaving
    // that to TearDown(), which runs after the reference is gone.
    system().shutdown(false);
}

TEST_F(AudioSystemNullTest, BufferRangesAreClampedToTheFileWhateverTheBackEndIsGiven)
{
    // Buffers hold their file: it lives on the heap.
    FixedAudioFile::Ptr file = new FixedAudioFile("fixed");
    file->fill(AudioFile::AF_Mono16, 100.0, 200);
    // Passes bytes straight in, skipping the conversion from seconds, so the clamping must happen
    // in the buffer itself: 150 stays and the huge end becomes 200.
    AudioSystem::Buffer* buffer = system().createBufferImpl(file.get(), 1, 150, UINT64_MAX);
    EXPECT_EQ(buffer->getStartByte(), 150u);
    EXPECT_EQ(buffer->getEndByte(), 200u);
    // A buffer obtained this way belongs to the caller, so the test deletes it itself instead of
    // calling destroyBuffer().
    delete buffer;
    // Both ends lie past the 200 bytes and are also in reverse order. The end is cut to 200 and
    // the start follows it, leaving an empty range.
    buffer = system().createBufferImpl(file.get(), 1, 500, 300);
    EXPECT_EQ(buffer->getStartByte(), 200u);
    EXPECT_EQ(buffer->getEndByte(), 200u);
    delete buffer;
}

TEST_F(AudioSystemNullTest, SilentFilesCoverNoBytes)
{
    // The silent file has no data, so any requested range shrinks to 0 to 0. It still counts as
    // loaded, which is why it gets a buffer where an unfilled FixedAudioFile does not.
    AudioSystem::Buffer* buffer = system().createBuffer("quiet", 1, 0.5, 2.0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->getStartByte(), 0u);
    EXPECT_EQ(buffer->getEndByte(), 0u);
    AudioFile* file = buffer->getAudioFile();
    EXPECT_TRUE(file->isLoaded());
    EXPECT_EQ(file->getMemorySize(), 0u);
}

TEST_F(AudioSystemNullTest, UnloadedFileGetsNoBuffer)
{
    FixedAudioFile::Ptr file = new FixedAudioFile("empty");
    EXPECT_FALSE(file->isLoaded());
    // The refusal must come before anything is recorded, so the buffer list stays empty.
    EXPECT_EQ(system().createBufferFromFile(file.get(), 1, 0.0, -1.0), nullptr);
    EXPECT_TRUE(system().getBuffers().empty());
}

TEST_F(AudioSystemNullTest, FileLoaderFillsOnlyAudioFiles)
{
    AudioFileLoader::Ptr loader =
        dynamic_cast<AudioFileLoader*>(registry().createObject("AudioFileLoader", "boom", nullptr, false));
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->isRegistered());
    // The object name given to createObject() comes back as the path to load.
    EXPECT_EQ(loader->getFilePath(), "boom");
    EXPECT_EQ(loader->getClassInfo()->getParent(), AssetLoader::getClassInfoStatic());

    // No buffer is made over this file, so it can live on the stack, provided load() leaves no
    // reference behind.
    AudioFileNull file("boom");
    loader->load(&file);
    loader->load(nullptr);
    EXPECT_TRUE(file.isLoaded());
}

} // namespace
