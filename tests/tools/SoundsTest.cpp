// The baked sounds in the resource folder: every one the game plays is there, decodes as 16-bit
// PCM CAF with the channels the table gives, loops join without a click, and levels are sane.
#include "platform/AudioFileOpenAL.h"
#include "table/BundleTable.h"
#include "table/SoundBands.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Gives an empty string when the variable is unset, which the fixture's SetUp turns into a failure
// before any sound is opened.
std::string resourceDir()
{
    const char* dir = std::getenv("WEFT_RESOURCE_DIR");
    return dir ? dir : "";
}

// A sound held as 16-bit samples plus what its header says. Callers check ok before calling at(),
// which does no bounds check; ok guarantees at least one sample and a channel count of 1 or 2.
struct Decoded
{
    bool ok = false;
    int format = 0;
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples; // interleaved
    // A frame is one sample for each channel, so 4410 stereo samples are 2205 frames. The zero
    // channels of a failed decode give 0 instead of a division by zero.
    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    int at(size_t frame, int channel) const { return samples[frame * size_t(channels) + size_t(channel)]; }
};

// The samples come from the game's own audio-file loader; the container format is read beside it.
Decoded decode(const std::string& fileName)
{
    Decoded out;
    const std::string path = resourceDir() + "/" + fileName;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // A file that is absent or unreadable returns with ok still false, and the caller reports its
    // name.
    if (!file)
        return out;
    // Only the header is wanted from libsndfile; info stays valid after the close and is compared
    // with the loader's result below.
    sf_close(file);
    out.format = info.format;

    uint64_t size = 0;
    Weft::AudioFile::Format format = Weft::AudioFile::AF_Stereo16;
    double sampleRate = 0;
    uint8_t* data = Weft::AudioFileOpenAL::readWholeFile(path, size, format, sampleRate);
    out.sampleRate = int(sampleRate);
    // A format other than 16-bit mono or stereo becomes 0 channels, which skips the copy and
    // leaves ok false.
    out.channels = format == Weft::AudioFile::AF_Stereo16 ? 2 : format == Weft::AudioFile::AF_Mono16 ? 1 : 0;
    if (data && out.channels > 0)
    {
        // The loader's size is in bytes, two to a sample: 8820 bytes are 4410 samples.
        out.samples.resize(size_t(size / sizeof(int16_t)));
        std::memcpy(out.samples.data(), data, out.samples.size() * sizeof(int16_t));
    }
    // The loader's buffer belongs to this function and is released on success and failure alike;
    // freeing null does nothing.
    std::free(data);
    // Two independent readers have to agree on the frame count and the channels, so a loader that
    // drops the end of a file is caught here.
    out.ok = !out.samples.empty() && out.frames() == size_t(info.frames) && info.channels == out.channels;
    return out;
}

std::vector<Bake::BundleFile> sounds()
{
    return Bake::bundleGroup("sounds");
}

// The jump from the last frame of a to the first of b, against the typical step between
// neighbouring frames on either side: the material's own steps are about 1, a click far above.
double joinRatio(const Decoded& a, const Decoded& b, int channel)
{
    // A step needs two frames, hence the window is at most one less than the shorter sound. Both
    // sounds must have at least two frames.
    const size_t window = std::min<size_t>({512, a.frames() - 1, b.frames() - 1});
    double sum = 0.0;
    // Works outwards from the join: i = 1 takes the last step of a and the first step of b, and
    // later rounds move away from it on both sides.
    for (size_t i = 1; i <= window; ++i)
    {
        const double tail = a.at(a.frames() - i, channel) - a.at(a.frames() - i - 1, channel);
        const double head = b.at(i, channel) - b.at(i - 1, channel);
        sum += tail * tail + head * head;
    }
    // Root mean square over 2 * window steps, since each round adds one from either side.
    const double typical = std::sqrt(sum / double(2 * window));
    const double jump = std::fabs(double(a.at(a.frames() - 1, channel)) - b.at(0, channel));
    // Near silence never clicks: a floor of a few 16-bit steps.
    return jump / std::max(typical, 8.0);
}

// With a typical step of 50 the join may jump by up to 200. In near silence the floor of 8
// applies, and the limit is 32.
constexpr double kClickRatio = 4.0;

class SoundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp stops the test body too, so no test goes on to look for sounds
        // under an empty folder name.
        ASSERT_FALSE(resourceDir().empty()) << "WEFT_RESOURCE_DIR names no resource folder";
    }
};

} // namespace

// Names bind exactly: a sound missing from the table is silently never played.
TEST_F(SoundsTest, TableHoldsEverySoundTheGamePlaysWithItsLoopAndChannels)
{
    struct Expected
    {
        const char* name;
        bool loop;
        int channels;
    };
    const Expected expected[] = {
        {"sound_ambience_day", true, 2}, {"sound_ambience_night", true, 2}, {"Beach", true, 2},
        {"Desert", true, 2}, {"BurningValley", true, 2}, {"ambient_city", true, 2},
        {"impact_ground1", false, 1}, {"impact_ground2", false, 1}, {"impact_ground3", false, 1},
        {"impact_wood1", false, 1}, {"impact_wood2", false, 1}, {"impact_stone1", false, 1},
        {"impact_stone2", false, 1}, {"impact_metal1", false, 1}, {"impact_metal2", false, 1},
        {"impact_diamond1", false, 1}, {"char_deathMale1", false, 1}, {"char_deathMale2", false, 1},
        {"char_deathMale3", false, 1}, {"char_deathMale4", false, 1}, {"char_deathFemale1", false, 1},
        {"char_deathFemale2", false, 1}, {"char_deathFemale3", false, 1}, {"char_deathFemale4", false, 1},
        {"Fire_Torch_Loop1", true, 1}, {"trebuchet_armStart", false, 1}, {"trebuchet_release", false, 1},
        {"launchsound1", false, 1}, {"launchsound2", false, 1}, {"launchsound3", false, 1},
        {"launchsound4", false, 1}, {"launchsound5", false, 1}, {"launchsound6", false, 1},
        {"sound_bombFuse", true, 1}, {"bomb1", false, 1}, {"bomb2", false, 1},
        {"potion_fizzle", false, 1}, {"potion_shatter", false, 1}, {"Magic_Spell_Appearance2", false, 1},
        {"potion_spark", false, 1}, {"potion_expand", false, 1}, {"potion_vortex_loop", true, 1},
        {"potion_rumble", true, 1}, {"potion_thunder", false, 1}, {"moonstone_attraction", true, 1},
        {"moonstone_fizzle", false, 1}, {"crow_flaps", false, 1}, {"crow_burst", false, 1},
        {"crow_call01", false, 1}, {"crow_call02", false, 1}, {"crow_call03", false, 1},
        {"crow_call04", false, 1}, {"crow_call05", false, 1}, {"crow_call06", false, 1},
        {"crow_call07", false, 1}, {"egg_shatter", false, 1}, {"music_mainMenu", true, 2},
        {"music_mainMenu_ending", false, 2}, {"BattleHorn", false, 1}, {"WinHorn", false, 1},
        {"EndHorn", false, 1}, {"pageTurn", false, 1}, {"tap_achieve_info", false, 1},
        {"equip_skin", false, 1},
    };
    // The lookups below prove that each expected sound is present; the equal count proves that the
    // table's group has no further ones. A new sound therefore needs a row here as well.
    EXPECT_EQ(sounds().size(), std::size(expected));
    for (const Expected& e : expected)
    {
        const std::string fileName = std::string(e.name) + ".caf";
        const Bake::BundleFile* row = Bake::findBundleFile(fileName);
        // Fatal, because the checks below read through the pointer.
        ASSERT_NE(row, nullptr) << fileName;
        EXPECT_EQ(row->kind, Bake::FileKind::Caf) << fileName;
        EXPECT_STREQ(row->group, "sounds") << fileName;
        EXPECT_EQ(row->loop, e.loop) << fileName;
        EXPECT_EQ(row->channels, e.channels) << fileName;
        // The listening page test searches for this text, and an empty description would be found
        // in any page.
        EXPECT_STRNE(row->description, "") << fileName;
    }
}

TEST_F(SoundsTest, EveryFileDecodesAs16BitPcmCafWithTheTablesChannels)
{
    for (const Bake::BundleFile& row : sounds())
    {
        const Decoded sound = decode(row.name);
        ASSERT_TRUE(sound.ok) << row.name << " is missing or does not decode";
        // The format value packs the container and the sample encoding into one integer, so each
        // is masked out before it is compared.
        EXPECT_EQ(sound.format & SF_FORMAT_TYPEMASK, SF_FORMAT_CAF) << row.name;
        EXPECT_EQ(sound.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16) << row.name;
        EXPECT_EQ(sound.sampleRate, 44100) << row.name;
        EXPECT_EQ(sound.channels, row.channels) << row.name;
    }
}

TEST_F(SoundsTest, LoopsJoinWithoutAClick)
{
    for (const Bake::BundleFile& row : sounds())
    {
        if (!row.loop)
            continue;
        const Decoded sound = decode(row.name);
        ASSERT_TRUE(sound.ok) << row.name;
        // More than one second at 44100 Hz, which also gives joinRatio the frames it needs.
        ASSERT_GT(sound.frames(), 44100u) << row.name << " is too short to loop smoothly";
        // Passing the sound as both sides measures the jump from its last frame back to its first.
        // Channels are checked one by one, since a click may sit in just one of them.
        for (int c = 0; c < sound.channels; ++c)
            EXPECT_LE(joinRatio(sound, sound, c), kClickRatio) << row.name << " channel " << c;
    }
}

// Played once and stopped: a file that starts or ends away from zero clicks.
TEST_F(SoundsTest, OneShotsStartAndEndAtSilence)
{
    for (const Bake::BundleFile& row : sounds())
    {
        if (row.loop)
            continue;
        // The closing phrase ends where the theme begins (checked below).
        const bool handsOver = std::string(row.name) == "music_mainMenu_ending.caf";
        const Decoded sound = decode(row.name);
        ASSERT_TRUE(sound.ok) << row.name;
        for (int c = 0; c < sound.channels; ++c)
        {
            // 330 of 32768 is about one percent of full scale, roughly -40 dB.
            EXPECT_LE(std::abs(sound.at(0, c)), 330) << row.name;
            if (!handsOver)
            {
                EXPECT_LE(std::abs(sound.at(sound.frames() - 1, c)), 330) << row.name;
            }
        }
    }
}

// The ending is queued before the theme on one voice: same format, and no click between them.
TEST_F(SoundsTest, MusicEndingSharesTheThemesFormatAndRunsOnIntoIt)
{
    const Decoded theme = decode("music_mainMenu.caf");
    const Decoded ending = decode("music_mainMenu_ending.caf");
    ASSERT_TRUE(theme.ok);
    ASSERT_TRUE(ending.ok);
    // Compares the whole value, so container and encoding both have to match.
    EXPECT_EQ(ending.format, theme.format);
    EXPECT_EQ(ending.sampleRate, theme.sampleRate);
    EXPECT_EQ(ending.channels, theme.channels);
    // Bounded by both counts because the channel check above does not stop the test, and a mono
    // file has no second channel to read.
    for (int c = 0; c < theme.channels && c < ending.channels; ++c)
        EXPECT_LE(joinRatio(ending, theme, c), kClickRatio) << "channel " << c;
}

TEST_F(SoundsTest, NoFileIsSilentOrClipped)
{
    for (const Bake::BundleFile& row : sounds())
    {
        const Decoded sound = decode(row.name);
        ASSERT_TRUE(sound.ok) << row.name;
        int peak = 0;
        size_t clipped = 0;
        double sum = 0.0;
        for (int16_t s : sound.samples)
        {
            // Widened first, because the magnitude of -32768 does not fit in 16 bits. Both
            // extremes then count as clipped.
            const int magnitude = std::abs(int(s));
            peak = std::max(peak, magnitude);
            clipped += magnitude >= 32767 ? 1 : 0;
            sum += double(s) * s;
        }
        const double rms = std::sqrt(sum / double(sound.samples.size()));
        // A tenth of full scale, 3277 of 32768, is -20 dB, and a thousandth, about 33, is -60 dB.
        EXPECT_GE(peak, 3277) << row.name << " peaks below -20 dB";
        EXPECT_GE(rms, 33.0) << row.name << " is below -60 dB on average";
        // Up to one sample in a thousand may touch full scale: 44 in a mono second at 44100 Hz.
        EXPECT_LE(double(clipped), 0.001 * double(sound.samples.size())) << row.name << " clips";
    }
}

// Lengths the game relies on: pitched loops, the queued music, the ambience.
TEST_F(SoundsTest, LengthsFitHowTheGameUsesThem)
{
    struct Range
    {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Range ranges[] = {
        {"sound_ambience_day.caf", 15.0, 20.0}, {"Fire_Torch_Loop1.caf", 3.0, 4.0},
        {"potion_vortex_loop.caf", 3.5, 4.5},   {"moonstone_attraction.caf", 1.8, 2.2},
        {"potion_thunder.caf", 2.0, 3.2},       {"bomb1.caf", 1.5, 2.8},
        {"bomb2.caf", 1.5, 2.8},                {"music_mainMenu.caf", 30.0, 60.0},
        {"music_mainMenu_ending.caf", 5.0, 10.0},
    };
    for (const Range& r : ranges)
    {
        const Decoded sound = decode(r.name);
        ASSERT_TRUE(sound.ok) << r.name;
        // Counts frames, not samples, so stereo does not come out twice as long: 88200 frames at
        // 44100 Hz are 2 seconds.
        const double seconds = double(sound.frames()) / sound.sampleRate;
        EXPECT_GE(seconds, r.minSeconds) << r.name;
        EXPECT_LE(seconds, r.maxSeconds) << r.name;
    }
}

// Beside a baked bundle: the page people use to review the sounds lists every one.
TEST_F(SoundsTest, ListeningPageNamesEverySound)
{
    // A path with a trailing slash has an empty last part, and its parent is the folder itself.
    // Dropping that part first makes "out/bundle/" and "out/bundle" both lead to
    // "out/bundle-proof".
    std::filesystem::path bundle = std::filesystem::path(resourceDir()).lexically_normal();
    if (bundle.filename().empty())
        bundle = bundle.parent_path();
    const std::filesystem::path page = bundle.parent_path() / "bundle-proof" / "sounds.html";
    // The proof folder is optional, so its absence skips the test and does not fail it.
    if (!std::filesystem::exists(page))
        GTEST_SKIP() << "no proof folder beside this bundle";
    std::ifstream in(page);
    std::stringstream text;
    text << in.rdbuf();
    for (const Bake::BundleFile& row : sounds())
    {
        EXPECT_NE(text.str().find(row.name), std::string::npos) << row.name;
        EXPECT_NE(text.str().find(row.description), std::string::npos) << row.name;
    }
}

// Each sound plays in the page from a WAV copy beside it holding the very samples of the file.
TEST_F(SoundsTest, ListeningPagePlaysAWavCopyOfEverySound)
{
    std::filesystem::path bundle = std::filesystem::path(resourceDir()).lexically_normal();
    if (bundle.filename().empty())
        bundle = bundle.parent_path();
    const std::filesystem::path proof = bundle.parent_path() / "bundle-proof";
    if (!std::filesystem::exists(proof / "sounds.html"))
        GTEST_SKIP() << "no proof folder beside this bundle";
    std::ifstream in(proof / "sounds.html");
    std::stringstream text;
    text << in.rdbuf();
    for (const Bake::BundleFile& row : sounds())
    {
        SCOPED_TRACE(row.name);
        const std::string name = row.name;
        // "bomb1.caf" becomes "sounds/bomb1.wav", both the link in the page and the path below the
        // proof folder.
        const std::string copy = "sounds/" + name.substr(0, name.rfind('.')) + ".wav";
        // Matches the tag character for character, so the page's writer must keep this attribute
        // order and spacing. A looping sound must carry the loop attribute, and a one-shot must
        // not.
        EXPECT_NE(text.str().find("<audio controls preload=\"none\"" + std::string(row.loop ? " loop" : "") +
                                  " src=\"" + copy + "\">"),
                  std::string::npos);
        SF_INFO info{};
        SNDFILE* file = sf_open((proof / copy).c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr);
        // sf_readf_short counts in frames but writes a value for each channel, so the buffer needs
        // frames times channels.
        std::vector<int16_t> samples(size_t(info.frames) * size_t(info.channels));
        sf_readf_short(file, samples.data(), info.frames);
        sf_close(file);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        const Decoded sound = decode(row.name);
        ASSERT_TRUE(sound.ok);
        EXPECT_EQ(info.channels, sound.channels);
        // Length and every sample must match exactly. Comparing inside EXPECT_TRUE keeps a failure
        // from printing the sample lists.
        EXPECT_TRUE(samples == sound.samples);
    }
}

namespace
{
// The loudest window of the sound: RMS over all channels, in dB of full scale.
double loudnessDb(const Decoded& sound)
{
    // A sound shorter than the window is measured over its whole length.
    const size_t window = std::min(sound.frames(), size_t(Bake::kLoudnessWindowSeconds * sound.sampleRate));
    // Each entry holds the total of the frames before it, so any window costs one subtraction.
    // Squares 4, 9 and 1 give 0, 4, 13, 14, and the last two frames sum to 14 - 4 = 10.
    std::vector<double> energy(sound.frames() + 1, 0.0); // running sum of squares per frame
    for (size_t f = 0; f < sound.frames(); ++f)
    {
        double e = 0;
        for (int c = 0; c < sound.channels; ++c)
            e += double(sound.at(f, c)) * sound.at(f, c);
        // Averaged over the channels, so the same signal measures alike in mono and stereo.
        energy[f + 1] = energy[f] + e / sound.channels;
    }
    double loudest = 0;
    // Starts at the first full window and includes frames(), the window that ends with the sound.
    for (size_t f = window; f <= sound.frames(); ++f)
        loudest = std::max(loudest, (energy[f] - energy[f - window]) / double(window));
    // The values are squares, hence 10 and not 20 times the logarithm. A steady 16384 gives about
    // -6 dB. The tiny floor keeps digital silence from taking the logarithm of zero.
    return 10 * std::log10(std::max(loudest, 1e-12) / (32768.0 * 32768.0));
}
} // namespace

TEST_F(SoundsTest, EverySoundIsInItsGroupsLoudnessBand)
{
    for (const Bake::BundleFile& row : sounds())
    {
        const Decoded sound = decode(row.name);
        ASSERT_TRUE(sound.ok) << row.name;
        // The band follows from the table row, so moving a sound to another group changes the
        // limits it is held to.
        const Bake::LoudnessBand& band = Bake::loudnessBand(Bake::soundGroupOf(row));
        const double loudness = loudnessDb(sound);
        EXPECT_GE(loudness, band.lowDb) << row.name << " is too quiet for the " << band.name;
        EXPECT_LE(loudness, band.highDb) << row.name << " is too loud for the " << band.name;
    }
}

// A one-shot is heard the moment it is played: at most 10 ms pass before it reaches -40 dB.
TEST_F(SoundsTest, OneShotsReachTheirSoundWithinTenMilliseconds)
{
    for (const Bake::BundleFile& row : sounds())
    {
        if (row.loop)
            continue;
        const Decoded sound = decode(row.name);
        ASSERT_TRUE(sound.ok) << row.name;
        // One percent of full scale, 327.68 rounded up to 328, which is -40 dB.
        const int threshold = int(std::ceil(32768 * 0.01));
        size_t first = 0;
        while (first < sound.frames())
        {
            bool heard = false;
            // One channel reaching the threshold is enough for the frame to count as heard.
            for (int c = 0; c < sound.channels; ++c)
                heard = heard || std::abs(sound.at(first, c)) >= threshold;
            if (heard)
                break;
            ++first;
        }
        // 441 frames at 44100 Hz are exactly 10 ms and still pass. If no frame reaches the
        // threshold, first ends at the frame count, so the sound's whole length is compared.
        EXPECT_LE(1000.0 * double(first) / sound.sampleRate, 10.0) << row.name;
    }
}
