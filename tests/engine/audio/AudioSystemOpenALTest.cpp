// The OpenAL back end and its .caf decoding, through OpenAL Soft: the null output in this process,
// no device and a wave-file output in child processes (OpenAL Soft reads its configuration once per
// process). No test needs a sound card.
#include "engine/core/AssetManager.h"
#include "engine/core/ObjectRegistry.h"
#include "platform/AudioFileOpenAL.h"
#include "platform/AudioSystemOpenAL.h"
#include "support/RegistryFixture.h"
#include "support/TempResourceDir.h"

#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using namespace Weft;

namespace
{

// Child processes ---------------------------------------------------------------------------------

const char* const kChildVariable = "WEFT_AUDIO_TEST_CHILD";

bool isChildProcess()
{
    const char* value = std::getenv(kChildVariable);
    return value && std::strcmp(value, "1") == 0;
}

// Runs the current test again, alone, in a fresh process; its exit status (0 when it passed).
int rerunInChildProcess()
{
    // Null outside a running test, so this function may only be called from a test body. For the
    // wave output test the filter becomes
    // --gtest_filter=AudioOpenALTest.PlayedSoundsReachTheWaveOutput.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string program = "/proc/self/exe";
    std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    const std::string marker = std::string(kChildVariable) + "=";
    std::vector<std::string> variables;
    // Any inherited marker is left out, so that the child finds exactly one entry of that name,
    // with the value 1. A child that did not see it would take the parent's branch and start a
    // further child, without end.
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, marker.c_str(), marker.size()) != 0)
            variables.push_back(*entry);
    variables.push_back(marker + "1");
    std::vector<char*> envp;
    // The pointers are taken only once the list of strings is complete: a push_back after this
    // could move the strings and leave envp pointing at freed memory. Both lists must live until
    // posix_spawn has returned.
    for (std::string& variable : variables)
        envp.push_back(&variable[0]);
    envp.push_back(nullptr);
    char* argv[] = {&program[0], &filter[0], nullptr};

    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR starts it again; other
    // errors give up.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A child killed by a signal has no exit status and gives -1, so a crash fails the caller's
    // comparison with 0 just as a failed check does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Environment variable set for a scope.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name)
    {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        const char* previous = std::getenv(name);
        m_hadValue = previous != nullptr;
        if (previous)
            m_previous = previous;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (m_hadValue)
            ::setenv(m_name, m_previous.c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept and the destructor reads it again, so the name must outlive the
    // object; a string literal does.
    const char* m_name;
    std::string m_previous;
    // Tells a variable that was unset from one set to an empty string, so that the destructor
    // restores the right one of the two.
    bool m_hadValue = false;
};

// Sound files -------------------------------------------------------------------------------------

typedef std::function<int16_t(sf_count_t frame, int channel)> SampleGenerator;

// Multiples of 256 inside the 8-bit range: 8-, 16- and 24-bit files hold these exactly.
int16_t patternSample(sf_count_t frame, int channel)
{
    // Frame 0 gives -127 * 256 = -32512 on channel 0 and (31 - 127) * 256 = -24576 on channel 1,
    // so swapped or mixed channels show up as mismatches. The remainder runs from 0 to 254, which
    // keeps the result within -32512 and 32512. The pattern repeats every 51 frames.
    return static_cast<int16_t>(((frame * 5 + channel * 31) % 255 - 127) * 256);
}

// A 440 Hz sine at half of full scale on every channel.
SampleGenerator tone(int sampleRate)
{
    return [sampleRate](sf_count_t frame, int) {
        return static_cast<int16_t>(16383.0 * std::sin(2.0 * M_PI * 440.0 * double(frame) / sampleRate));
    };
}

// False when the file cannot be opened or takes fewer frames than asked. Zero frames are allowed
// and leave a sound file without samples. The generator always supplies 16-bit values; libsndfile
// converts them to the sample type named by subformat.
bool writeCaf(const std::string& path, int channels, sf_count_t frames, int sampleRate,
              const SampleGenerator& sample, int subformat = SF_FORMAT_PCM_16)
{
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = SF_FORMAT_CAF | subformat;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
    for (sf_count_t frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples[static_cast<size_t>(frame * channels + channel)] = sample(frame, channel);
    const sf_count_t written = sf_writef_short(file, samples.data(), frames);
    sf_close(file);
    return written == frames;
}

// Writes samples of a floating-point file (SF_FORMAT_FLOAT or SF_FORMAT_DOUBLE) exactly as given.
bool writeFloatCaf(const std::string& path, int channels, const std::vector<double>& samples, int subformat)
{
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.channels = channels;
    info.samplerate = 8000;
    info.format = SF_FORMAT_CAF | subformat;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    // The samples are interleaved, so their number should be a multiple of channels; the division
    // drops an incomplete last frame. libsndfile's writef calls count frames, not single samples.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const sf_count_t written = sf_writef_double(file, samples.data(), frames);
    sf_close(file);
    return written == frames;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh registry, an asset manager with an empty catalogue, and resource and documents folders
// inside one temporary folder (so that names leaving them land somewhere the test controls).
class AudioOpenALTest : public WeftTest::RegistryTest
{
protected:
    AudioOpenALTest()
        : m_documentsPath(m_resources.getOutsidePath() + "/documents"),
          m_documents("WEFT_USER_DATA_DIR", m_documentsPath)
    {
        ::mkdir(m_documentsPath.c_str(), 0755);
    }

    void SetUp() override
    {
        RegistryTest::SetUp();
        // The pointer is not kept: TearDown reaches the manager through the static
        // releaseInstance(). It is made after the registry has been set up and released before the
        // registry is torn down.
        new AssetManager("assets");
    }
    void TearDown() override
    {
        AssetManager::releaseInstance();
        RegistryTest::TearDown();
    }

    std::string bundleFile(const std::string& name) const { return m_resources.getPath() + "/" + name + ".caf"; }
    std::string documentsFile(const std::string& name) const { return m_documentsPath + "/" + name + ".caf"; }
    std::string outsideFile(const std::string& name) const
    {
        return m_resources.getOutsidePath() + "/" + name + ".caf";
    }

    // The order of these members matters. The documents path is built from m_resources, and the
    // variable is set from that path, so each must be initialised after the one before it.
    // Destruction runs backwards: the variable is restored before the temporary folder object
    // goes.
    WeftTest::TempResourceDir m_resources;
    std::string m_documentsPath;
    ScopedVariable m_documents;
};

// Decoding ----------------------------------------------------------------------------------------

typedef AudioOpenALTest AudioFileOpenALTest;

TEST_F(AudioFileOpenALTest, DecodesToSixteenBitsKeepingTheFirstTwoChannels)
{
    const struct
    {
        int channels;
        int subformat;
        AudioFile::Format format;
        int keptChannels;
    } cases[] = {
        {1, SF_FORMAT_PCM_16, AudioFile::AF_Mono16, 1},
        {2, SF_FORMAT_PCM_16, AudioFile::AF_Stereo16, 2},
        {4, SF_FORMAT_PCM_16, AudioFile::AF_Stereo16, 2},
        {6, SF_FORMAT_PCM_24, AudioFile::AF_Stereo16, 2},
        {1, SF_FORMAT_PCM_S8, AudioFile::AF_Mono16, 1},
        {2, SF_FORMAT_PCM_24, AudioFile::AF_Stereo16, 2},
        {1, SF_FORMAT_ALAC_16, AudioFile::AF_Mono16, 1},
        {2, SF_FORMAT_ALAC_16, AudioFile::AF_Stereo16, 2},
    };
    // More frames than one decoding chunk.
    const sf_count_t kFrames = 5000;
    const int kRate = 22050;
    int index = 0;
    for (const auto& c : cases)
    {
        // The index is advanced here, so the parity test below leaves case0 alone and prefetches
        // case1, case3, case5 and case7. Both ways of loading must give the same result.
        const std::string name = "case" + std::to_string(index++);
        ASSERT_TRUE(writeCaf(bundleFile(name), c.channels, kFrames, kRate, patternSample, c.subformat)) << name;
        // Decoded ahead on another thread for every other case.
        if (index % 2 == 0)
            AudioFileOpenAL::prefetch(name);
        AudioFileOpenAL::Ptr file = new AudioFileOpenAL(name);
        file->loadFromFile(name);
        ASSERT_TRUE(file->isLoaded()) << name;
        EXPECT_EQ(file->getFormat(), c.format) << name;
        EXPECT_DOUBLE_EQ(file->getSampleRate(), kRate) << name;
        // Two bytes for each kept sample: 5000 frames give 10000 bytes for a mono file and 20000
        // for the others, however many channels or bits the file itself has.
        const uint64_t expectedSize = uint64_t(kFrames) * c.keptChannels * 2;
        ASSERT_EQ(file->getDataSize(), expectedSize) << name;
        EXPECT_EQ(file->getMemorySize(), expectedSize) << name;

        const int16_t* samples = reinterpret_cast<const int16_t*>(file->getData());
        // Counted and checked once, so that a wrong decoder gives one failure for the file and not
        // thousands.
        int mismatches = 0;
        for (sf_count_t frame = 0; frame < kFrames; ++frame)
            for (int channel = 0; channel < c.keptChannels; ++channel)
                if (samples[frame * c.keptChannels + channel] != patternSample(frame, channel))
                    ++mismatches;
        EXPECT_EQ(mismatches, 0) << name;
    }
}

TEST_F(AudioFileOpenALTest, BundleIsSearchedBeforeTheDocumentsFolder)
{
    // The two copies of "both" differ in channel count, so the format of the loaded sound tells
    // which file was read: mono from the bundle, stereo from the documents folder.
    ASSERT_TRUE(writeCaf(bundleFile("both"), 1, 100, 8000, patternSample));
    ASSERT_TRUE(writeCaf(documentsFile("both"), 2, 100, 8000, patternSample));
    ASSERT_TRUE(writeCaf(documentsFile("saved"), 2, 100, 8000, patternSample));

    EXPECT_EQ(AudioFileOpenAL::findSoundPath("both"), bundleFile("both"));
    AudioFileOpenAL::Ptr both = new AudioFileOpenAL("both");
    both->loadFromFile("both");
    EXPECT_EQ(both->getFormat(), AudioFile::AF_Mono16);

    EXPECT_EQ(AudioFileOpenAL::findSoundPath("saved"), documentsFile("saved"));
    AudioFileOpenAL::Ptr saved = new AudioFileOpenAL("saved");
    saved->loadFromFile("saved");
    ASSERT_TRUE(saved->isLoaded());
    EXPECT_EQ(saved->getFormat(), AudioFile::AF_Stereo16);
}

TEST_F(AudioFileOpenALTest, MissingOrUnreadableSoundGivesNoData)
{
    m_resources.writeFile("junk.caf", std::string(300, '\x5a'));
    m_resources.writeFile("empty.caf", "");
    ASSERT_TRUE(writeCaf(bundleFile("silent"), 1, 0, 8000, patternSample));
    ASSERT_TRUE(writeCaf(bundleFile("whole"), 2, 5000, 8000, patternSample));
    const std::string whole = readWholeFile(bundleFile("whole"));
    // Keeps the header, which still describes 5000 stereo frames, but only about half of the
    // sample data. The second cut, at 30 bytes, ends before any samples.
    m_resources.writeFile("cut.caf", whole.substr(0, whole.size() / 2));
    m_resources.writeFile("header-cut.caf", whole.substr(0, 30));
    ASSERT_TRUE(writeCaf(bundleFile("locked"), 1, 100, 8000, patternSample));
    ASSERT_EQ(::chmod(bundleFile("locked").c_str(), 0), 0);
    // Root may read a file whatever its mode says. The row for "locked" is then skipped, because
    // the load would succeed.
    const bool lockedIsUnreadable = ::access(bundleFile("locked").c_str(), R_OK) != 0; // not as root
    ::mkdir(documentsFile("folder").c_str(), 0755);
    // Opening a pipe for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(documentsFile("pipe").c_str(), 0644), 0);

    // A name found in neither folder is silent. Something that exists under the name but yields no
    // samples is reported with its full path, and that includes a sound of zero frames, a folder
    // and a pipe.
    const struct
    {
        const char* name;
        std::string path; // of the one line naming the file; empty: no line
    } cases[] = {
        {"missing", ""},
        {"junk", bundleFile("junk")},
        {"empty", bundleFile("empty")},
        {"silent", bundleFile("silent")},
        {"cut", bundleFile("cut")},
        {"header-cut", bundleFile("header-cut")},
        {"locked", bundleFile("locked")},
        {"folder", documentsFile("folder")},
        {"pipe", documentsFile("pipe")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "locked" && !lockedIsUnreadable)
            continue;
        AudioFileOpenAL::Ptr file = new AudioFileOpenAL(c.name);
        // Capturing starts before the prefetch, so that a line written by the decoding thread is
        // counted too. Of these rows junk, silent, header-cut and folder are prefetched; the load
        // that follows must not report the same failure a second time.
        testing::internal::CaptureStderr();
        // Decoded ahead on another thread for every other case: the same line, once.
        if ((&c - cases) % 2 == 1)
            AudioFileOpenAL::prefetch(c.name);
        file->loadFromFile(c.name);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(file->isLoaded());
        EXPECT_FLOAT_EQ(file->getLoadProgress(), 0.0f);
        EXPECT_EQ(file->getData(), nullptr);
        EXPECT_EQ(file->getDataSize(), 0u);
        if (c.path.empty())
        {
            EXPECT_EQ(log, "");
        }
        else
        {
            const std::string start = "ERROR: Could not read the sound file '" + c.path + "': ";
            EXPECT_EQ(log.compare(0, start.size(), start), 0) << log;
            // The closing newline takes one character, so the reason itself must be at least two
            // characters long.
            EXPECT_GT(log.size(), start.size() + 2) << log; // a reason follows
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        }
    }
}

TEST_F(AudioFileOpenALTest, FloatingPointSamplesKeepTheirLevel)
{
    // k / 32767 comes out as k; beyond full scale is clipped; not a number is silence.
    const std::vector<double> samples = {0.0, 1.0, -1.0, 0.25, -0.25, 8191.0 / 32767.0, -1.0 / 32767.0,
                                         1.5, -2.0, std::nan("")};
    // Scaling is by 32767 in both directions, so -1.0 gives -32767, and -2.0 is clipped to that
    // value and not to -32768. Results are rounded, not cut off: 0.25 * 32767 is 8191.75 and comes
    // out as 8192.
    const std::vector<int16_t> expected = {0, 32767, -32767, 8192, -8192, 8191, -1, 32767, -32767, 0};
    const struct
    {
        int subformat;
        int channels;
        AudioFile::Format format;
    } cases[] = {
        {SF_FORMAT_FLOAT, 1, AudioFile::AF_Mono16},
        {SF_FORMAT_DOUBLE, 1, AudioFile::AF_Mono16},
        {SF_FORMAT_FLOAT, 2, AudioFile::AF_Stereo16},
        {SF_FORMAT_DOUBLE, 5, AudioFile::AF_Stereo16},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        const std::string name = "float" + std::to_string(index++);
        SCOPED_TRACE(name);
        // Frame f holds samples[f] on every channel, repeated past one decoding chunk.
        const size_t repeats = 600;
        // Ten values repeated 600 times make 6000 frames. For the five-channel file that is 30000
        // samples written but only 12000 wanted, since two channels are kept, and so 24000 bytes
        // of decoded data.
        std::vector<double> interleaved;
        std::vector<int16_t> wanted;
        for (size_t r = 0; r < repeats; ++r)
            for (size_t i = 0; i < samples.size(); ++i)
            {
                interleaved.insert(interleaved.end(), static_cast<size_t>(c.channels), samples[i]);
                wanted.insert(wanted.end(), static_cast<size_t>(std::min(c.channels, 2)), expected[i]);
            }
        ASSERT_TRUE(writeFloatCaf(bundleFile(name), c.channels, interleaved, c.subformat));
        AudioFileOpenAL::Ptr file = new AudioFileOpenAL(name);
        file->loadFromFile(name);
        ASSERT_TRUE(file->isLoaded());
        EXPECT_EQ(file->getFormat(), c.format);
        ASSERT_EQ(file->getDataSize(), wanted.size() * 2);
        const int16_t* decoded = reinterpret_cast<const int16_t*>(file->getData());
        EXPECT_EQ(std::vector<int16_t>(decoded, decoded + wanted.size()), wanted);
    }
}

TEST_F(AudioFileOpenALTest, ASoundClaimingMoreFramesThanItHoldsTakesWhatItHolds)
{
    // libsndfile takes whatever format it recognises, and an MPEG stream's own header states its
    // length, which nothing checks against the stream: a few kilobytes can claim any length.
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.channels = 1;
    info.samplerate = 8000;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* writer = sf_open(bundleFile("short").c_str(), SFM_WRITE, &info);
    if (!writer)
        GTEST_SKIP() << "this libsndfile writes no MPEG";
    std::vector<int16_t> tone(4000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(8000.0 * std::sin(0.05 * double(i)));
    sf_writef_short(writer, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(writer);
    const std::string bytes = readWholeFile(bundleFile("short"));
    // The tag that holds the frame count has one of these two names. A failed find gives npos, the
    // largest value there is, so the minimum picks whichever name was found and stays npos only
    // when both are absent.
    const size_t header = std::min(bytes.find("Xing"), bytes.find("Info"));
    ASSERT_NE(header, std::string::npos);

    // MPEG frames of 576 samples here: about 0.9 and 1.7 GiB of 16-bit samples.
    for (std::uint32_t claimedFrames : {800000u, 1500000u})
    {
        SCOPED_TRACE(claimedFrames);
        // The frame count is stored highest byte first, eight bytes after the start of the tag:
        // four for its name and four for its flags. 800000 is 0x000C3500, so the bytes written are
        // 00, 0C, 35 and 00. Each round patches a new copy of the untouched file.
        std::string patched = bytes;
        for (int i = 0; i < 4; ++i)
            patched[header + 8 + i] = static_cast<char>((claimedFrames >> (24 - 8 * i)) & 0xFF);
        m_resources.writeFile("claims.caf", patched);
        SF_INFO claim;
        // libsndfile expects the format field to be zero when a file is opened for reading.
        std::memset(&claim, 0, sizeof claim);
        SNDFILE* probe = sf_open(bundleFile("claims").c_str(), SFM_READ, &claim);
        ASSERT_NE(probe, nullptr);
        sf_close(probe);
        // Makes sure that libsndfile believes the patched count; otherwise the checks below would
        // pass without testing anything. The smaller claim comes to 800000 * 576 = 460800000
        // samples.
        ASSERT_GT(claim.frames, 400000000);

        // The object stays alive until the memory check below. hblkhd counts the bytes that
        // glibc's malloc holds in separately mapped regions, where large blocks go, so a buffer
        // still sized by the claim would exceed the 64 MiB limit.
        AudioFileOpenAL::Ptr file = new AudioFileOpenAL("claims");
        file->loadFromFile("claims");
        ASSERT_TRUE(file->isLoaded());
        // MPEG audio is stored in whole frames with some padding from the encoder, so slightly
        // more than the 4000 samples written may come back. Anything from 8000 bytes up to, but
        // not including, 16000 is accepted.
        EXPECT_GE(file->getDataSize(), tone.size() * 2);
        EXPECT_LT(file->getDataSize(), 2 * tone.size() * 2);
        // What is held for it is in proportion to what was decoded.
        EXPECT_LT(mallinfo2().hblkhd, size_t(64) << 20);
    }
}

TEST_F(AudioFileOpenALTest, ReloadingAMissingSoundDropsTheOldData)
{
    ASSERT_TRUE(writeCaf(bundleFile("gone"), 1, 100, 8000, patternSample));
    AudioFileOpenAL::Ptr file = new AudioFileOpenAL("gone");
    file->loadFromFile("gone");
    ASSERT_TRUE(file->isLoaded());
    ASSERT_EQ(::unlink(bundleFile("gone").c_str()), 0);
    // The same object is loaded a second time. The failure must clear the 200 bytes of the first
    // load, or a caller would go on playing a sound that no longer exists.
    file->loadFromFile("gone");
    EXPECT_FALSE(file->isLoaded());
    EXPECT_EQ(file->getDataSize(), 0u);
}

TEST_F(AudioFileOpenALTest, NamesThatLeaveTheirFolderAreRefused)
{
    // Reachable from both folders by a ".." step.
    ASSERT_TRUE(writeCaf(outsideFile("outside"), 1, 100, 8000, patternSample));
    const std::string absolute = m_resources.getOutsidePath() + "/outside";
    // A check of only the start of a name would let the third one through: it begins with an
    // ordinary folder and climbs out afterwards. The absolute path has no ".." step at all, so
    // looking for those alone is not enough either.
    for (const std::string& name : {std::string("../outside"), std::string("../bundle/../outside"),
                                    std::string("documents/../../outside"), absolute, std::string(".."),
                                    std::string("")})
    {
        EXPECT_EQ(AudioFileOpenAL::findSoundPath(name), "") << name;
        // The object's own name is harmless here; the path comes from the argument of
        // loadFromFile, which is what must be refused.
        AudioFileOpenAL::Ptr file = new AudioFileOpenAL("escape");
        file->loadFromFile(name);
        EXPECT_FALSE(file->isLoaded()) << name;
    }
}

// The system with the null output -----------------------------------------------------------------

class AudioSystemOpenALTest : public AudioOpenALTest
{
protected:
    void SetUp() override
    {
        AudioOpenALTest::SetUp();
        // Later tests rely on these lengths. Decoded to 16 bits, mono is one second and 44100
        // bytes, stereo half a second and 88200 bytes, and quad a tenth of a second and 17640
        // bytes, because two of its four channels are kept. A failed write ends SetUp, and the
        // test body does not run.
        ASSERT_TRUE(writeCaf(bundleFile("mono"), 1, 22050, 22050, tone(22050)));
        ASSERT_TRUE(writeCaf(bundleFile("stereo"), 2, 22050, 44100, tone(44100)));
        ASSERT_TRUE(writeCaf(bundleFile("quad"), 4, 4410, 44100, tone(44100)));
        ASSERT_TRUE(writeCaf(bundleFile("blip"), 2, 882, 44100, tone(44100))); // 20 ms
        m_pSystem = new AudioSystemOpenAL("audioSystem");
    }
    void TearDown() override
    {
        // The system is let go before the base class releases the asset manager and tears the
        // registry down.
        m_pSystem = nullptr;
        AudioOpenALTest::TearDown();
    }

    AudioSystemOpenAL& system() { return *m_pSystem; }

    static ALuint bufferIdOf(AudioSystem::Buffer* buffer)
    {
        // A null pointer passes through dynamic_cast as null, so 0 stands for no buffer, a buffer
        // of another class and a buffer without any OpenAL data. Tests that need to tell these
        // apart check the pointer as well. sourceOf works the same way.
        auto* openAL = dynamic_cast<AudioSystemOpenAL::BufferOpenAL*>(buffer);
        return openAL ? openAL->getBufferId() : 0;
    }
    static ALuint sourceOf(AudioSystem::Sound* sound)
    {
        auto* openAL = dynamic_cast<AudioSystemOpenAL::SoundOpenAL*>(sound);
        return openAL ? openAL->getSource() : 0;
    }
    static ALint sourceInt(AudioSystem::Sound* sound, ALenum parameter)
    {
        // OpenAL leaves the variable alone when a query fails, so -1, which no test expects, shows
        // up in the comparison.
        ALint value = -1;
        alGetSourcei(sourceOf(sound), parameter, &value);
        return value;
    }

    AudioSystemOpenAL::Ptr m_pSystem;
};

// Waits up to a second for the voice to stop by itself.
bool endsWithinASecond(AudioSystem::Sound* sound)
{
    // Polling lets a short sound finish the test early. The state is read once more after the
    // loop, so a voice that stops during the last wait still counts.
    for (int wait = 0; wait < 100 && sound->isPlaying(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !sound->isPlaying();
}

TEST_F(AudioSystemOpenALTest, CreatedByClassNameOpensTheDevice)
{
    // The fixture's system is let go first, so that the instance and the current context checked
    // below can only belong to the one created by class name.
    m_pSystem = nullptr;
    AudioSystemOpenAL::Ptr created =
        dynamic_cast<AudioSystemOpenAL*>(registry().createObject("AudioSystemOpenAL", "audioSystem", nullptr, false));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->getClassInfo()->getParent(), AudioSystem::getClassInfoStatic());
    EXPECT_EQ(AudioSystem::getInstance(), created.get());
    EXPECT_EQ(created->getAudioFileClassName(), "AudioFileOpenAL");
    ASSERT_TRUE(created->isInitialized());
    EXPECT_FALSE(created->isMuted());
    EXPECT_EQ(alcGetCurrentContext(), created->getContext());

    // No expected coordinate is -1, so a query that wrote nothing would fail the comparisons.
    ALfloat x = -1.0f, y = -1.0f, z = -1.0f;
    alGetListener3f(AL_POSITION, &x, &y, &z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, 1.0f);
}

TEST_F(AudioSystemOpenALTest, BuffersHoldTheDecodedLayoutAndByteRange)
{
    // An end of -1 means the end of the sound, and an end beyond it is cut back to it. For the
    // second row the range runs from frame 5512 to frame 11025, which is 5513 frames of two bytes,
    // 11026 in all. For stereo from 0.4 to 9.0, the frames from 17640 to 22050 remain: 4410 of
    // four bytes, or 17640.
    const struct
    {
        const char* name;
        double startSeconds;
        double endSeconds;
        ALint channels;
        ALint frequency;
        ALint size;
    } cases[] = {
        {"mono", 0.0, -1.0, 1, 22050, 44100},
        {"mono", 0.25, 0.5, 1, 22050, 11026}, // the start, 5512.5 frames in, rounds down
        {"stereo", 0.0, -1.0, 2, 44100, 88200},
        {"stereo", 0.1, 0.2, 2, 44100, 17640},
        {"stereo", 0.4, 9.0, 2, 44100, 17640},
        {"quad", 0.0, -1.0, 2, 44100, 17640},
    };
    for (const auto& c : cases)
    {
        AudioSystem::Buffer* buffer = system().createBuffer(c.name, 1, c.startSeconds, c.endSeconds);
        const ALuint id = bufferIdOf(buffer);
        ASSERT_NE(id, 0u) << c.name << " " << c.startSeconds;
        ALint channels = 0, bits = 0, frequency = 0, size = 0;
        alGetBufferi(id, AL_CHANNELS, &channels);
        alGetBufferi(id, AL_BITS, &bits);
        alGetBufferi(id, AL_FREQUENCY, &frequency);
        alGetBufferi(id, AL_SIZE, &size);
        EXPECT_EQ(channels, c.channels) << c.name;
        EXPECT_EQ(bits, 16) << c.name;
        EXPECT_EQ(frequency, c.frequency) << c.name;
        EXPECT_EQ(size, c.size) << c.name << " " << c.startSeconds;
    }
    // OpenAL keeps the first error until it is read, so this one check covers the whole loop.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(AudioSystemOpenALTest, EmptyRangeGivesASilentBuffer)
{
    // Unlike a missing sound, which gives null, an empty range gives a usable buffer and voice
    // that simply have no OpenAL objects behind them. Asking for a loop does not make such a voice
    // count as playing.
    AudioSystem::Buffer* buffer = system().createBuffer("mono", 1, 0.5, 0.5);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(bufferIdOf(buffer), 0u);
    AudioSystem::Sound* sound = system().playBuffer(buffer, true, 1.0f);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sourceOf(sound), 0u);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(AudioSystemOpenALTest, SamplesAreFreedOnceUploadedAndOneRangeIsUploadedOnce)
{
    AudioSystem::Buffer* first = system().createBuffer("stereo", 1, 0.0, -1.0);
    ASSERT_NE(bufferIdOf(first), 0u);
    // Both ranges made from this sound use this one file object, so it is looked at again after
    // the second upload, when its samples must have been freed once more.
    auto* file = dynamic_cast<AudioFileOpenAL*>(first->getAudioFile());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getData(), nullptr);
    EXPECT_EQ(file->getMemorySize(), 0u);
    EXPECT_TRUE(file->isLoaded());
    EXPECT_EQ(file->getDataSize(), 88200u); // the ranges of later buffers are still measured

    // The same range again shares the upload; another range decodes the file once more.
    AudioSystem::Buffer* again = system().createBuffer("stereo", 3, 0.0, -1.0);
    EXPECT_EQ(bufferIdOf(again), bufferIdOf(first));
    EXPECT_EQ(again->getCapacity(), 3u);
    AudioSystem::Buffer* part = system().createBuffer("stereo", 1, 0.1, 0.2);
    ASSERT_NE(bufferIdOf(part), 0u);
    EXPECT_NE(bufferIdOf(part), bufferIdOf(first));
    ALint size = 0;
    alGetBufferi(bufferIdOf(part), AL_SIZE, &size);
    EXPECT_EQ(size, 17640);
    EXPECT_EQ(file->getData(), nullptr);

    // The shared buffer lives while either user does; both voices play it.
    const ALuint shared = bufferIdOf(first);
    AudioSystem::Sound* voice = system().playBuffer(again, false, 1.0f);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->isPlaying());
    // The voice belongs to "again", so destroying the other user of the shared OpenAL buffer must
    // not stop it.
    system().destroyBuffer(first);
    EXPECT_EQ(alIsBuffer(shared), AL_TRUE);
    EXPECT_TRUE(voice->isPlaying());
    // The last user goes, and its voice with it, so the voice pointer is not used from here on.
    // The number saved above is needed because neither buffer object can be asked any more.
    system().destroyBuffer(again);
    EXPECT_EQ(alIsBuffer(shared), AL_FALSE);

    // Made again after all are gone: decoded and uploaded afresh.
    AudioSystem::Buffer* fresh = system().createBuffer("stereo", 1, 0.0, -1.0);
    ASSERT_NE(bufferIdOf(fresh), 0u);
    alGetBufferi(bufferIdOf(fresh), AL_SIZE, &size);
    EXPECT_EQ(size, 88200);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(AudioSystemOpenALTest, VoicesDriveTheirSources)
{
    // Room for two voices is made before the first play. playSound takes one of them, and getSound
    // further down can hand out the other.
    AudioSystem::Buffer* buffer = system().createBuffer("stereo", 2, 0.0, -1.0);
    AudioSystem::Sound* sound = system().playSound("stereo", false, 0.5f);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sourceOf(sound), 0u);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FALSE(sound->isLooping());
    EXPECT_FLOAT_EQ(sound->getVolume(), 0.5f);
    EXPECT_EQ(sourceInt(sound, AL_BUFFERS_QUEUED), 1);

    sound->setLooping(true);
    EXPECT_TRUE(sound->isLooping());
    sound->setPitch(1.5f);
    EXPECT_FLOAT_EQ(sound->getPitch(), 1.5f);
    sound->pause();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sourceInt(sound, AL_SOURCE_STATE), AL_PAUSED);
    sound->play();
    EXPECT_TRUE(sound->isPlaying());
    sound->stop();
    EXPECT_FALSE(sound->isPlaying());

    // One buffer is still queued from the play above, and stopping does not remove it, so two more
    // make three. Queueing a null buffer changes nothing.
    sound->queueBuffer(buffer, 2);
    EXPECT_EQ(sourceInt(sound, AL_BUFFERS_QUEUED), 3);
    sound->queueBuffer(nullptr, 5);
    EXPECT_EQ(sourceInt(sound, AL_BUFFERS_QUEUED), 3);

    // The two voices are handed out in turn: playSound had the first, this call gives the second,
    // and the next call comes back to the first.
    AudioSystem::Sound* other = system().getSound("stereo");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, sound);
    EXPECT_NE(sourceOf(other), sourceOf(sound));
    EXPECT_EQ(system().getSound("stereo"), sound);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(AudioSystemOpenALTest, ASoundEndsByItselfUnlessItLoops)
{
    AudioSystem::Sound* once = system().playSound("blip", false, 1.0f);
    ASSERT_NE(once, nullptr);
    EXPECT_TRUE(endsWithinASecond(once));

    // Another buffer of the same name brings a voice of its own, so the looping play does not take
    // over the finished one, which is played again at the end.
    system().createBuffer("blip", 1, 0.0, -1.0);
    AudioSystem::Sound* looping = system().playSound("blip", true, 1.0f);
    ASSERT_NE(looping, nullptr);
    ASSERT_NE(looping, once);
    // Five times the 20 ms length of the sound: without looping, the voice would have stopped by
    // then.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(looping->isPlaying());

    // A finished voice plays again from the start.
    once->play();
    EXPECT_TRUE(once->isPlaying());
}

TEST_F(AudioSystemOpenALTest, SuspendHoldsPlaybackAndResumeContinuesIt)
{
    AudioSystem::Sound* sound = system().playSound("mono", true, 1.0f);
    ASSERT_NE(sound, nullptr);
    // Lets playback move away from the start, so that the offset held below is one reached by
    // playing.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // The same cycle runs twice, first through the methods and then through the static listener.
    // The listener is given a null first argument and still has to reach the system; a second
    // argument of 0 ends the interruption.
    for (bool throughListener : {false, true})
    {
        if (throughListener)
            AudioSystemOpenAL::interruptionListener(nullptr, AudioSystemOpenAL::kInterruptionBegins);
        else
            system().suspend();
        const ALint heldAt = sourceInt(sound, AL_SAMPLE_OFFSET);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_EQ(sourceInt(sound, AL_SAMPLE_OFFSET), heldAt) << throughListener;
        // A suspended voice still reports that it is playing, unlike a paused one. Only its
        // position stands still, and so nothing has to be started again on resuming.
        EXPECT_TRUE(sound->isPlaying()) << throughListener;

        if (throughListener)
            AudioSystemOpenAL::interruptionListener(nullptr, 0);
        else
            system().resume();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // The sound loops after 22050 frames, and 150 ms is about 3300 of them, so the offset
        // cannot have come round to the held value in that time.
        EXPECT_NE(sourceInt(sound, AL_SAMPLE_OFFSET), heldAt) << throughListener;
        EXPECT_TRUE(sound->isPlaying()) << throughListener;
    }
    EXPECT_EQ(alcGetCurrentContext(), system().getContext());
}

TEST_F(AudioSystemOpenALTest, MissingSoundGivesNoBufferAndNoVoice)
{
    // A real sound behind "../outside", so that the null results for this name come from refusing
    // it and not from a missing file.
    ASSERT_TRUE(writeCaf(outsideFile("outside"), 1, 100, 8000, patternSample));
    for (const char* name : {"missing", "../outside", ""})
    {
        EXPECT_EQ(system().playSound(name, false, 1.0f), nullptr) << name;
        EXPECT_EQ(system().getSound(name), nullptr) << name;
        EXPECT_EQ(system().createBuffer(name, 4, 0.0, -1.0), nullptr) << name;
        EXPECT_EQ(system().findBuffer(name), nullptr) << name;
    }
    // The failed calls must leave no empty entries behind, or a later look-up of the name would
    // find one.
    EXPECT_TRUE(system().getBuffers().empty());
}

TEST_F(AudioSystemOpenALTest, DestroyingABufferDeletesItsSourcesAndThenItsOpenALBuffer)
{
    AudioSystem::Buffer* buffer = system().createBuffer("mono", 3, 0.0, -1.0);
    // The source numbers are copied out while the voices exist; after the buffer is destroyed the
    // sound objects can no longer be asked. Three plays on a buffer with room for three use three
    // sources, and all still loop when it goes.
    std::vector<ALuint> sources;
    for (int play = 0; play < 3; ++play)
        sources.push_back(sourceOf(system().playBuffer(buffer, true, 1.0f)));
    const ALuint id = bufferIdOf(buffer);
    ASSERT_NE(id, 0u);

    system().destroyBuffer(buffer);
    // OpenAL refuses to delete a buffer that is still attached to a source and records an error.
    // The sources therefore have to go first, and a wrong order shows up both here and in the next
    // check.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_FALSE(alIsBuffer(id)) << "a buffer still queued on a source is not deleted";
    for (ALuint source : sources)
        EXPECT_FALSE(alIsSource(source));
}

TEST_F(AudioSystemOpenALTest, ShutdownDropsEveryBufferThenTheContextAndTheDevice)
{
    for (const char* name : {"mono", "stereo", "quad"})
        ASSERT_NE(system().playSound(name, true, 1.0f), nullptr) << name;
    ASSERT_EQ(system().getBuffers().size(), 3u);

    // Muting is more than a volume of zero: it closes the system, and unmuting opens it again. The
    // three looping voices are still playing at this point, so closing has to deal with busy
    // sources.
    system().setMuted(true);
    EXPECT_TRUE(system().isMuted());
    EXPECT_FALSE(system().isInitialized());
    EXPECT_TRUE(system().getBuffers().empty());
    for (const char* name : {"mono", "stereo", "quad"})
        EXPECT_EQ(system().findBuffer(name), nullptr) << name;
    EXPECT_EQ(system().getContext(), nullptr);
    EXPECT_EQ(system().getDevice(), nullptr);
    EXPECT_EQ(alcGetCurrentContext(), nullptr) << "the context was made not current before it went";
}

TEST_F(AudioSystemOpenALTest, ClosedSystemIsSilentAndEveryCallIsSafe)
{
    system().setMuted(true);

    AudioSystem::Sound* sound = system().playSound("stereo", true, 1.0f);
    ASSERT_NE(sound, nullptr) << "the bookkeeping goes on while closed";
    EXPECT_EQ(bufferIdOf(sound->getBuffer()), 0u);
    EXPECT_EQ(sourceOf(sound), 0u);
    EXPECT_FALSE(sound->isPlaying());
    // Looping was asked for, but without a source there is nothing to hold the setting, so the
    // voice answers false here and 0 for volume and pitch.
    EXPECT_FALSE(sound->isLooping());
    EXPECT_EQ(sound->getVolume(), 0.0f);
    EXPECT_EQ(sound->getPitch(), 0.0f);
    sound->pause();
    sound->stop();
    sound->setPitch(2.0f);
    sound->queueBuffer(sound->getBuffer(), 2);
    system().suspend();
    system().resume();
    AudioSystemOpenAL::interruptionListener(nullptr, AudioSystemOpenAL::kInterruptionBegins);
    AudioSystemOpenAL::interruptionListener(nullptr, 0);
    // The sound is looked up even while the system is closed, so a missing one still gives null
    // and not a silent voice.
    EXPECT_EQ(system().playSound("missing", false, 1.0f), nullptr);

    // Opening again drops the silent placeholders: the name plays for real.
    system().setMuted(false);
    ASSERT_TRUE(system().isInitialized());
    // The buffers made while closed are gone, so the earlier voice is not used from here on.
    EXPECT_TRUE(system().getBuffers().empty());
    AudioSystem::Sound* again = system().playSound("stereo", true, 1.0f);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(sourceOf(again), 0u);
    EXPECT_TRUE(again->isPlaying());
}

// Without a sound device ---------------------------------------------------------------------------

TEST_F(AudioOpenALTest, WithoutASoundDeviceTheSystemStaysClosedAndEveryCallIsSafe)
{
    // The parent only waits for the child's result; the checks below run in the child, and a
    // failure there comes back as a non-zero exit status. The variable is set before the first use
    // of OpenAL Soft in that process, and need not be restored because the process ends after this
    // test.
    if (!isChildProcess())
    {
        EXPECT_EQ(rerunInChildProcess(), 0);
        return;
    }
    // No output driver of that name: no device can be opened.
    ::setenv("ALSOFT_DRIVERS", "none", 1);
    ASSERT_TRUE(writeCaf(bundleFile("stereo"), 2, 4410, 44100, tone(44100)));

    AudioSystemOpenAL::Ptr system = new AudioSystemOpenAL("audioSystem");
    EXPECT_FALSE(system->isInitialized());
    // No one has muted the system: without a device it reports itself muted, so that callers need
    // only one question.
    EXPECT_TRUE(system->isMuted());
    EXPECT_EQ(system->getDevice(), nullptr);
    EXPECT_EQ(system->getContext(), nullptr);

    AudioSystem::Buffer* buffer = system->createBuffer("stereo", 2, 0.0, -1.0);
    ASSERT_NE(buffer, nullptr);
    AudioSystem::Sound* sound = system->playSound("stereo", true, 0.5f);
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sound->getVolume(), 0.0f);
    sound->setPitch(1.5f);
    sound->queueBuffer(buffer, 3);
    sound->pause();
    sound->stop();
    EXPECT_EQ(system->playSound("missing", false, 1.0f), nullptr);

    system->suspend();
    system->resume();
    AudioSystemOpenAL::interruptionListener(nullptr, AudioSystemOpenAL::kInterruptionBegins);
    AudioSystemOpenAL::interruptionListener(nullptr, 0);
    // Unmuting tries to open the device again. That fails as before, and must leave the system
    // closed but still usable.
    system->setMuted(false);
    EXPECT_FALSE(system->isInitialized());
    system->setMuted(true);
    ASSERT_NE(system->playSound("stereo", false, 1.0f), nullptr);
    system = nullptr;
    // Letting the last reference go must also clear the static instance, or later callers would
    // reach a destroyed system.
    EXPECT_EQ(AudioSystem::getInstance(), nullptr);
}

// Through a wave-file output ----------------------------------------------------------------------

// What a wave file of float or 16-bit samples holds, frame by frame.
struct Recording
{
    // Stays false when the file is no wave file, has no sample data or holds samples of another
    // type. The other fields then say nothing, so a test must check this first wherever silence is
    // what it expects.
    bool isValid = false;
    long frames = 0;
    long rate = 0;
    // Remains -1 when the whole recording is silent.
    long firstSignal = -1; // first frame with any sample above the noise floor
    long lastSignal = -1;
    long longestQuiet = 0; // longest run of quiet frames between the first and the last signal
    float peak = 0.0f;
};

uint32_t readLittleEndian(const std::string& bytes, size_t at, size_t count)
{
    uint32_t value = 0;
    // The lowest byte comes first: 44, AC, 00, 00 gives 0xAC44, or 44100. Bytes past the end of
    // the file read as zero, so a truncated header needs no check of its own. The count may be 4
    // at most to fit the result.
    for (size_t index = 0; index < count && at + index < bytes.size(); ++index)
        value |= uint32_t(uint8_t(bytes[at + index])) << (8 * index);
    return value;
}

Recording analyseWave(const std::string& path)
{
    Recording recording;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return recording;
    uint32_t tag = 0, channels = 0, bits = 0;
    size_t dataAt = 0, dataSize = 0;
    // Walks the chunks that follow the 12-byte file header. Each has a four-letter name and a
    // four-byte size before its contents. The walk stops at the sample data, so the format chunk
    // has to come before it; unknown chunks are stepped over.
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        const std::string id = bytes.substr(at, 4);
        const size_t size = readLittleEndian(bytes, at + 4, 4);
        const size_t body = at + 8;
        if (id == "fmt ")
        {
            tag = readLittleEndian(bytes, body, 2);
            channels = readLittleEndian(bytes, body + 2, 2);
            recording.rate = readLittleEndian(bytes, body + 4, 4);
            bits = readLittleEndian(bytes, body + 14, 2);
            // The sub-format begins 24 bytes into the chunk, and its first two bytes are an
            // ordinary format tag, hence the minimum size of 26.
            if (tag == 0xFFFE && size >= 26) // extensible: the sub-format names the samples
                tag = readLittleEndian(bytes, body + 24, 2);
        }
        else if (id == "data")
        {
            dataAt = body;
            // The header may state more than the file holds; only what is really there is
            // analysed.
            dataSize = std::min(size, bytes.size() - body);
            break;
        }
        // Chunks start on even offsets, so one of 5 bytes is followed by a byte of padding and
        // takes 6.
        at = body + size + (size & 1);
    }
    const bool isFloat = tag == 3 && bits == 32;
    const bool isShort = tag == 1 && bits == 16;
    if (!dataAt || channels == 0 || recording.rate == 0 || !(isFloat || isShort))
        return recording;

    const size_t sampleBytes = bits / 8;
    recording.frames = long(dataSize / (sampleBytes * channels));
    long quietRun = 0;
    for (long frame = 0; frame < recording.frames; ++frame)
    {
        float loudest = 0.0f;
        for (uint32_t channel = 0; channel < channels; ++channel)
        {
            const size_t at = dataAt + (size_t(frame) * channels + channel) * sampleBytes;
            float value = 0.0f;
            if (isFloat)
            {
                // The bits are put together as an integer and then copied, which works at any
                // offset in the file, where reading through a float pointer would need alignment.
                const uint32_t raw = readLittleEndian(bytes, at, 4);
                std::memcpy(&value, &raw, sizeof value);
            }
            else
            {
                value = float(int16_t(readLittleEndian(bytes, at, 2))) / 32768.0f;
            }
            loudest = std::max(loudest, std::fabs(value));
        }
        recording.peak = std::max(recording.peak, loudest);
        // For 16-bit samples the threshold is about 33 steps out of 32768. One loud channel is
        // enough to make the frame count as signal.
        if (loudest > 1e-3f)
        {
            // Quiet before the first signal is dropped, and quiet after the last is never taken
            // over, because a run is counted only when a signal ends it. With 3 quiet frames, 1
            // loud, 5 quiet, 1 loud and 9 quiet, the first signal is frame 3, the last is frame 9
            // and the longest quiet is 5.
            if (recording.firstSignal < 0)
                recording.firstSignal = frame;
            else
                recording.longestQuiet = std::max(recording.longestQuiet, quietRun);
            recording.lastSignal = frame;
            quietRun = 0;
        }
        else
        {
            ++quietRun;
        }
    }
    recording.isValid = true;
    return recording;
}

void sleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

TEST_F(AudioOpenALTest, PlayedSoundsReachTheWaveOutput)
{
    if (!isChildProcess())
    {
        EXPECT_EQ(rerunInChildProcess(), 0);
        return;
    }
    const std::string output = m_resources.getOutsidePath() + "/out.wav";
    const std::string configuration = m_resources.getOutsidePath() + "/alsoft.conf";
    // The stream is a temporary that closes at the end of this statement, so the configuration is
    // complete on disk before OpenAL Soft reads it.
    std::ofstream(configuration) << "[general]\ndrivers=wave\n[wave]\nfile=" << output << "\n";
    ::setenv("ALSOFT_CONF", configuration.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    // These 4410 frames hold exactly 44 cycles of the tone, so a looped copy joins the one before
    // it without a gap that could be taken for silence.
    ASSERT_TRUE(writeCaf(bundleFile("blip"), 2, 4410, 44100, tone(44100))); // 0.1 s

    AudioSystemOpenAL::Ptr system = new AudioSystemOpenAL("audioSystem");
    ASSERT_TRUE(system->isInitialized());
    // Each session is one device: closing it completes the file, opening the next starts it anew.
    auto finishSession = [&]() {
        // Closing also drops the session's buffers and voices, so a test must fetch a new voice
        // before using one again. The recording has to be analysed before the system is opened
        // again.
        system->setMuted(true);
        Recording recording = analyseWave(output);
        system->setMuted(false);
        return recording;
    };

    AudioSystem::Sound* sound = system->playSound("blip", false, 1.0f);
    ASSERT_NE(sound, nullptr);
    sleepSeconds(0.3);
    EXPECT_FALSE(sound->isPlaying());
    const Recording once = finishSession();
    ASSERT_TRUE(once.isValid);
    ASSERT_GE(once.firstSignal, 0) << "nothing reached the output";
    // The recording's own rate is used, since the device need not mix at the 44100 Hz of the
    // sound. The limits around the expected 0.1 s leave room for resampling and buffering.
    const double onceSeconds = double(once.lastSignal - once.firstSignal) / once.rate;
    EXPECT_GT(onceSeconds, 0.05);
    EXPECT_LT(onceSeconds, 0.2);
    EXPECT_GT(once.peak, 0.1f);

    ASSERT_TRUE(system->isInitialized());
    sound = system->playSound("blip", true, 1.0f);
    sleepSeconds(0.35);
    EXPECT_TRUE(sound->isPlaying());
    const Recording looped = finishSession();
    ASSERT_GE(looped.firstSignal, 0);
    // One pass lasts only 0.1 s, so a signal spread over more than 0.2 s shows that the sound was
    // repeated.
    EXPECT_GT(double(looped.lastSignal - looped.firstSignal) / looped.rate, 0.2);

    system->playSound("blip", true, 0.5f);
    sleepSeconds(0.3);
    const Recording half = finishSession();
    ASSERT_GE(half.firstSignal, 0);
    // The peak is compared with that of the full-volume session, not with a fixed level, so any
    // gain common to both sessions cancels out.
    EXPECT_NEAR(half.peak / looped.peak, 0.5f, 0.1f);

    system->playSound("blip", true, 0.0f);
    sleepSeconds(0.2);
    const Recording muted = finishSession();
    // Needed before the next check: a file that could not be read also has -1 as its first signal
    // and would pass for silence.
    ASSERT_TRUE(muted.isValid);
    EXPECT_LT(muted.firstSignal, 0) << "volume 0 is silent";

    // The session plays for 0.2 s, pauses for 0.4 s and plays for another 0.2 s. The signal should
    // thus span about 0.8 s with a gap of about 0.4 s inside it. If playing did not resume, the
    // span would end near 0.2 s and the gap would not count at all, because no signal would end
    // it.
    sound = system->playSound("blip", true, 1.0f);
    sleepSeconds(0.2);
    sound->pause();
    EXPECT_FALSE(sound->isPlaying());
    sleepSeconds(0.4);
    sound->play();
    EXPECT_TRUE(sound->isPlaying());
    sleepSeconds(0.2);
    const Recording paused = finishSession();
    ASSERT_GE(paused.firstSignal, 0);
    EXPECT_GT(double(paused.longestQuiet) / paused.rate, 0.25) << "the pause went on sounding";
    EXPECT_GT(double(paused.lastSignal - paused.firstSignal) / paused.rate, 0.55) << "resuming stayed silent";
}

} // namespace
