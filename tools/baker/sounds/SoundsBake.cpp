// The sound group: renders every sound of the table from its recipe, in parallel, and writes the
// files, their spectrograms and the listening page.
#include "common/Baker.h"
#include "common/ImageIO.h"
#include "common/Rng.h"
#include "sounds/Biquad.h"
#include "sounds/CafFile.h"
#include "sounds/Dsp.h"
#include "sounds/Kit.h"
#include "sounds/ListeningPage.h"
#include "sounds/LoopSeam.h"
#include "sounds/Sonogram.h"
#include "sounds/SoundRecipe.h"
#include "table/BundleTable.h"
#include "table/SoundBands.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>

namespace Bake
{

namespace Synth
{

std::vector<SoundRecipe> allSoundRecipes()
{
    std::vector<SoundRecipe> all;
    for (auto group : {ambienceRecipes, impactRecipes, voiceRecipes, machineRecipes, magicRecipes, musicRecipes,
                       interfaceRecipes})
    {
        std::vector<SoundRecipe> recipes = group();
        all.insert(all.end(), recipes.begin(), recipes.end());
    }
    return all;
}

} // namespace Synth

namespace
{

using namespace Synth;

constexpr int kMaxThreads = 8;
// Seams above this ratio of the local sample steps would click.
constexpr double kSeamLimit = 4.0;
// Tails quieter than this below the peak are trimmed from one-shot sounds.
constexpr double kTrimDb = -60.0;
// One-shots reach this level (dB of full scale) within kLeadInKeptSeconds of their start.
constexpr double kLeadInDb = -40.0;
constexpr double kLeadInKeptSeconds = 0.003;

std::string stem(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// Trailing near-silence cut, DC removed, edges faded so nothing clicks on start or stop.
void finishOneShot(Clip& clip)
{
    for (int c = 0; c < clip.channels(); ++c)
    {
        Biquad dcBlock(FilterType::HighPass, 18.0, 0.7);
        float* s = clip.channel(c);
        for (size_t i = 0; i < clip.frames(); ++i)
            s[i] = float(dcBlock.process(s[i]));
    }
    const double threshold = clip.peak() * dbToGain(kTrimDb);
    size_t last = 0;
    for (int c = 0; c < clip.channels(); ++c)
        for (size_t i = clip.frames(); i-- > last;)
            if (std::fabs(clip.channel(c)[i]) > threshold)
            {
                last = i;
                break;
            }
    clip.resize(std::min(clip.frames(), last + 1 + framesOf(0.02)));
    Kit::fadeIn(clip, 0.001);
    Kit::fadeOut(clip, 0.02);
}

// RMS of the loudest window of the clip over all channels, in dB of full scale.
double loudnessDb(const Clip& clip)
{
    const size_t window = std::min(clip.frames(), framesOf(kLoudnessWindowSeconds));
    double sum = 0.0, loudest = 0.0;
    for (size_t f = 0; f < clip.frames(); ++f)
    {
        for (int c = 0; c < clip.channels(); ++c)
            sum += double(clip.channel(c)[f]) * clip.channel(c)[f] / clip.channels();
        if (f >= window)
            for (int c = 0; c < clip.channels(); ++c)
                sum -= double(clip.channel(c)[f - window]) * clip.channel(c)[f - window] / clip.channels();
        if (f + 1 >= window)
            loudest = std::max(loudest, sum / double(window));
    }
    return 10.0 * std::log10(std::max(loudest, 1e-12));
}

// The gain that puts the clip on its group's target loudness.
double levellingGain(const Clip& clip, const BundleFile& file)
{
    return dbToGain(loudnessBand(soundGroupOf(file)).targetDb() - loudnessDb(clip));
}

// Holds every peak at or below the ceiling with a smooth gain: it falls over a few milliseconds
// before a peak and recovers over tens after, so transients keep their shape and nothing clips.
void limitPeaks(Clip& clip, double ceiling)
{
    const size_t n = clip.frames();
    std::vector<double> gain(n, 1.0);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < clip.channels(); ++c)
        {
            const double magnitude = std::fabs(clip.channel(c)[i]);
            if (magnitude > ceiling)
                gain[i] = std::min(gain[i], ceiling / magnitude);
        }
    const double attack = 1.0 / double(framesOf(0.002)), release = 1.0 / double(framesOf(0.06));
    for (size_t i = 1; i < n; ++i) // recovery after each peak
        gain[i] = std::min(gain[i], gain[i - 1] + (1.0 - gain[i - 1]) * release);
    for (size_t i = n - 1; i-- > 0;) // the fall towards each peak
        gain[i] = std::min(gain[i], gain[i + 1] + attack);
    for (int c = 0; c < clip.channels(); ++c)
        for (size_t i = 0; i < n; ++i)
            clip.channel(c)[i] = float(clip.channel(c)[i] * gain[i]);
}

// Drops the lead-in before the sound, measured at its final level, keeping a few milliseconds
// so the attack stays whole.
void trimLeadIn(Clip& clip, double finalGain)
{
    const double threshold = dbToGain(kLeadInDb) / finalGain;
    size_t first = clip.frames();
    for (int c = 0; c < clip.channels(); ++c)
        for (size_t i = 0; i < first; ++i)
            if (std::fabs(clip.channel(c)[i]) >= threshold)
            {
                first = i;
                break;
            }
    const size_t keep = framesOf(kLeadInKeptSeconds);
    if (first == clip.frames() || first <= keep)
        return;
    Clip trimmed(clip.channels(), clip.frames() - (first - keep));
    trimmed.mix(clip, -long(first - keep));
    clip = trimmed;
    Kit::fadeIn(clip, 0.001);
}

// A loop keeps every frame; only its mean goes (a constant offset joins seamlessly).
void finishLoop(Clip& clip)
{
    for (int c = 0; c < clip.channels(); ++c)
    {
        float* s = clip.channel(c);
        double mean = 0.0;
        for (size_t i = 0; i < clip.frames(); ++i)
            mean += s[i];
        mean /= double(std::max<size_t>(1, clip.frames()));
        for (size_t i = 0; i < clip.frames(); ++i)
            s[i] = float(s[i] - mean);
    }
}

struct Outcome
{
    bool ok = false;
    ListeningEntry entry;
};

Outcome bakeOne(const Context& context, const BundleFile& file, const SoundRecipe& recipe)
{
    Outcome outcome;
    Rng rng{std::string(file.name)};
    Clip clip = recipe.render(rng);
    if (clip.channels() != file.channels || clip.frames() == 0)
    {
        std::fprintf(stderr, "%s: recipe gave %d channels, %zu frames; the table wants %d channels\n", file.name,
                     clip.channels(), clip.frames(), file.channels);
        return outcome;
    }
    if (!recipe.asRendered)
    {
        if (file.loop)
            finishLoop(clip);
        else
            finishOneShot(clip);
    }
    const double peak = clip.peak();
    if (!(peak > 0.0) || !std::isfinite(peak) || (recipe.asRendered && peak > 1.0))
    {
        std::fprintf(stderr, "%s: recipe gave silence, clipping or non-finite samples (peak %g)\n", file.name, peak);
        return outcome;
    }
    if (!recipe.asRendered)
    {
        const double gain = levellingGain(clip, file);
        if (!file.loop)
            trimLeadIn(clip, gain);
        clip.scale(gain);
        // Limiting takes some loudness with the peaks: level and limit again until on target.
        // The linear fall reaches the ceiling exactly; keep a hair below it.
        for (int pass = 0; pass < 4 && clip.peak() > recipe.peak; ++pass)
        {
            limitPeaks(clip, recipe.peak * 0.999);
            const double shortfall = levellingGain(clip, file);
            if (shortfall < dbToGain(0.5))
                break;
            clip.scale(shortfall);
        }
        if (clip.peak() > recipe.peak)
            limitPeaks(clip, recipe.peak * 0.999);
    }
    if (file.loop)
    {
        const double seam = LoopSeam::seamRatio(clip);
        if (seam > kSeamLimit)
            std::fprintf(stderr, "warning: %s: loop seam jumps %.1f times the local step\n", file.name, seam);
    }
    if (!CafFile::write(context.bundlePath(file.name), clip))
        return outcome;

    ListeningEntry& entry = outcome.entry;
    entry.fileName = file.name;
    entry.description = file.description;
    entry.pictureName = "sounds/" + stem(file.name) + ".png";
    entry.copyName = "sounds/" + stem(file.name) + ".wav";
    entry.channels = clip.channels();
    entry.loop = file.loop;
    entry.seconds = clip.seconds();
    entry.peakDb = 20.0 * std::log10(clip.peak());
    entry.rmsDb = 20.0 * std::log10(std::max(clip.rms(), 1e-9));
    outcome.ok = writePng(context.proofPath(entry.pictureName), Spectrogram::render(clip)) &&
                 CafFile::writeWav(context.proofPath(entry.copyName), clip);
    return outcome;
}

} // namespace

bool bakeGroup(const Context& context)
{
    const std::vector<BundleFile> files = bundleGroup("sounds");
    std::map<std::string, SoundRecipe> recipes;
    for (SoundRecipe& recipe : allSoundRecipes())
        recipes.emplace(recipe.name, recipe);

    bool ok = true;
    std::vector<const SoundRecipe*> plan;
    for (const BundleFile& file : files)
    {
        auto found = recipes.find(stem(file.name));
        if (found == recipes.end())
        {
            std::fprintf(stderr, "%s: no recipe\n", file.name);
            ok = false;
        }
        plan.push_back(found == recipes.end() ? nullptr : &found->second);
    }
    for (const auto& [name, recipe] : recipes)
        if (!findBundleFile(name + ".caf"))
        {
            std::fprintf(stderr, "recipe '%s' has no row in the bundle table\n", name.c_str());
            ok = false;
        }

    std::error_code error;
    std::filesystem::create_directories(context.proofPath("sounds"), error);

    // Each sound draws only on its own generator, so the order the threads take them in does not
    // change a byte.
    std::vector<Outcome> outcomes(files.size());
    std::atomic<size_t> next{0};
    auto worker = [&]() {
        for (size_t i = next++; i < files.size(); i = next++)
            if (plan[i])
                outcomes[i] = bakeOne(context, files[i], *plan[i]);
    };
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const size_t threadCount = std::min<size_t>({size_t(kMaxThreads), size_t(hardware), files.size()});
    std::vector<std::thread> threads;
    for (size_t t = 1; t < threadCount; ++t)
        threads.emplace_back(worker);
    worker();
    for (std::thread& thread : threads)
        thread.join();

    std::vector<ListeningEntry> entries;
    for (size_t i = 0; i < files.size(); ++i)
    {
        if (!outcomes[i].ok)
        {
            if (plan[i])
                std::fprintf(stderr, "%s: not baked\n", files[i].name);
            ok = false;
            continue;
        }
        entries.push_back(outcomes[i].entry);
    }

    std::filesystem::path bundleLink =
        std::filesystem::relative(std::filesystem::absolute(context.bundleDir, error),
                                  std::filesystem::absolute(context.proofDir, error), error);
    if (error || bundleLink.empty())
        bundleLink = std::filesystem::absolute(context.bundleDir, error);
    if (!ListeningPage::write(context.proofPath("sounds.html"), bundleLink.generic_string(), entries))
    {
        std::fprintf(stderr, "cannot write the listening page\n");
        ok = false;
    }
    return ok;
}

} // namespace Bake
