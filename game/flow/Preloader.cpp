/*
 * Turns manifest files into two work lists, textures and sounds, and works through them either a
 * slice per frame or in one go. The usual order is to construct the object, call loadManifest,
 * then call update each frame until isDone. Reading the outermost manifest also starts decoding in
 * the background, so that update can pick up finished data. Two counters mark how far each list
 * has been worked through, and the lists are emptied only once both are exhausted, which is what
 * isDone tests. loadMissing takes the other route, using a temporary reader that has no loading
 * screen.
 */
#include "game/flow/Preloader.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetManager.h"
#include "engine/core/Platform.h"
#include "engine/core/XmlLoading.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureAtlas.h"
#include "game/data/Tuning.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdint>
#include <iostream>
#include <limits>
#include <strings.h>

namespace Gravelkeep
{

namespace
{
// A missing attribute counts as false, and so does any other spelling such as "1" or "yes"; "TRUE"
// is accepted.
bool isTrue(const char* text)
{
    return text && strcasecmp(text, "true") == 0;
}
} // namespace

// Both counters are shared by all Preloader objects, so manifests must be read by one thread at a
// time.
int Preloader::s_manifestDepth = 0;
int Preloader::s_manifestReads = 0;

Preloader::Preloader(const std::string& backgroundImage)
    : m_loadBudget(1.0 / 30.0), m_pDisplay(new Weft::Sprite()), m_pLoadingBar(new Weft::Sprite()),
      m_pLoadingFrame(new Weft::Sprite()),
      m_barMaxScaleX(tuningFloat(Tuning::m_UI_LOADING_BAR_MAX_SCALE_X, 17.521740f))
{
    m_pDisplay->setTextureByName(backgroundImage.c_str(), false);
    m_pDisplay->setPosition(Weft::Vector2f(0.0f, 0.0f));

    m_pLoadingBar->setTextureByName("loading_barSegment.png", true);
    // The pivot at half the segment's width keeps the bar's left end in place while it grows.
    m_pLoadingBar->m_pivot = tuningVector2(Tuning::m_UI_LOADING_BAR_PIVOT, Weft::Vector2f(11.5f, 0.0f));
    // Zero width hides the bar until update gives it its first fraction.
    m_pLoadingBar->m_scale = Weft::Vector2f(0.0f, 1.0f);
    m_pLoadingBar->setPosition(Weft::Vector2f(tuningFloat(Tuning::m_UI_PRELOADER_BAR_X, -201.0f),
                                              tuningFloat(Tuning::m_UI_PRELOADER_BAR_Y, 180.0f)));
    m_pDisplay->addChild(m_pLoadingBar);

    m_pLoadingFrame->setTextureByName("loading_frame.png", true);
    m_pLoadingFrame->setPosition(
        tuningVector2(Tuning::m_UI_PRELOADER_FRAME_POS, Weft::Vector2f(0.0f, 180.0f)));
    m_pDisplay->addChild(m_pLoadingFrame);
}

// Leaves the sprite pointers unset, so update, which writes to the bar, must not be run on such an
// object once its lists are filled.
Preloader::Preloader(ListOnly) : m_loadBudget(0.0), m_barMaxScaleX(0.0f), m_isListOnly(true) {}

Preloader::~Preloader() = default;

void Preloader::prefetch(const std::vector<std::string>& textureNames, const std::vector<SoundRequest>& sounds)
{
    Weft::AssetManager* assets = Weft::AssetManager::getInstance();
    std::vector<std::string> images;
    Weft::TextureAtlas::Region region;
    for (const std::string& name : textureNames)
        if ((!assets || !assets->findAsset("Texture", name)) && !Weft::TextureAtlas::findRegion(name, region))
            images.push_back(name);
    Weft::Platform::prefetchImages(images);
    if (Weft::AudioSystem* audio = Weft::AudioSystem::getInstance())
        for (const SoundRequest& request : sounds)
            if (!audio->findBuffer(request.name))
                audio->prefetchAudioFile(request.name);
}

void Preloader::discardPrefetched()
{
    Weft::Platform::discardPrefetchedImages();
    if (Weft::AudioSystem* audio = Weft::AudioSystem::getInstance())
        audio->discardPrefetchedAudioFiles();
}

// If the manifest cannot be read, the lists stay empty and the loops below do nothing.
void Preloader::loadMissing(const std::string& path)
{
    Preloader reader{ListOnly()};
    reader.loadManifest(path);
    prefetch(reader.m_textureNames, reader.m_soundRequests);
    // A texture packed in the atlas was left out of the prefetch but still goes through
    // loadTexture here, because only the asset manager is asked.
    Weft::AssetManager* assets = Weft::AssetManager::getInstance();
    if (Weft::Renderer* renderer = Weft::Renderer::getInstance())
        for (const std::string& name : reader.m_textureNames)
            if (!assets || !assets->findAsset("Texture", name))
                renderer->loadTexture(name, Weft::Color(0u), true);
    if (Weft::AudioSystem* audio = Weft::AudioSystem::getInstance())
        for (const SoundRequest& request : reader.m_soundRequests)
            if (!audio->findBuffer(request.name))
                audio->createBuffer(request.name, request.capacity, 0.0, -1.0);
    // This has to follow both loops: earlier, it would drop decoded data they are about to use.
    discardPrefetched();
}

size_t Preloader::parseCapacity(const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // The sign alone decides, so "-3" and even "-0" give 1.
    if (*p == '-')
        return 1;
    if (*p == '+')
        ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return 0;
    uint64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    {
        const uint64_t digit = static_cast<uint64_t>(*p - '0');
        // Tests before multiplying, as unsigned arithmetic would wrap silently. With
        // 1844674407370955161 read so far, a next digit 5 still fits and gives the 64-bit maximum,
        // while a 6 lowers the limit to 1844674407370955160 and returns 1.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return 1;
        value = value * 10 + digit;
    }
    // Matters only where size_t is narrower than 64 bits.
    if (value > std::numeric_limits<size_t>::max())
        return 1;
    return static_cast<size_t>(value);
}

bool Preloader::loadManifest(const std::string& path)
{
    // Each return below must undo this increment. A leftover count would keep later top-level
    // calls from being seen as depth 1, so the read counter would not restart and the prefetch
    // would not run.
    ++s_manifestDepth;
    if (s_manifestDepth > s_maxManifestDepth)
    {
        std::cerr << "WARNING: loadManifest( " << path << " ) recursed more than " << s_maxManifestDepth
                  << " times. Aborting <include> directive." << std::endl;
        --s_manifestDepth;
        return false;
    }
    if (s_manifestDepth == 1)
        s_manifestReads = 0;
    if (++s_manifestReads > s_maxManifestReads)
    {
        std::cerr << "WARNING: loadManifest( " << path << " ) read more than " << s_maxManifestReads
                  << " manifest files in one load. Aborting <include> directive." << std::endl;
        --s_manifestDepth;
        return false;
    }

    // Owns the parsed tree: root and its children point into it, so it must live until the loop
    // ends.
    TiXmlDocument document;
    const TiXmlElement* root = Weft::loadXMLDocument(path.c_str(), document);
    if (!root)
    {
        std::cerr << "ERROR: Could not load manifest file " << path << std::endl;
        --s_manifestDepth;
        return false;
    }
    const std::string rootName = root->ValueStr();
    if (rootName != "manifest")
    {
        std::cerr << "ERROR: Manifest file " << path << " has a root element named '" << rootName
                  << "' rather than the required 'manifest'. Aborting load." << std::endl;
        --s_manifestDepth;
        return false;
    }

    // The result of a nested include is ignored: a refused or unreadable one is reported by its
    // own call, and reading goes on with the next sibling. Entries therefore land in the lists in
    // document order, depth first.
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string name = child->ValueStr();
        if (name == "include")
            loadManifest(Weft::elementText(child));
        else if (name == "object")
            readObject(*child);
    }
    --s_manifestDepth;
    // What the loading screen will load is decoded ahead, on other threads.
    if (s_manifestDepth == 0 && !m_isListOnly)
        prefetch(m_textureNames, m_soundRequests);
    return true;
}

void Preloader::readObject(const TiXmlElement& element)
{
    const char* assetClass = element.Attribute("class");
    if (!assetClass)
    {
        std::cerr << "WARNING: object lacked 'class' attribute." << std::endl;
        return;
    }
    const char* name = element.Attribute("name");
    if (!name)
    {
        std::cerr << "WARNING: object lacked 'name' attribute." << std::endl;
        return;
    }
    // Comes before the class check, so an optional object of an unknown class is skipped without a
    // warning.
    if (!isTrue(element.Attribute("required")))
        return;

    if (strcasecmp(assetClass, "Texture") == 0)
    {
        m_textureNames.push_back(name);
        return;
    }
    if (strcasecmp(assetClass, "Sound") != 0)
    {
        std::cerr << "WARNING: Unrecognized asset class '" << assetClass << "' in manifest." << std::endl;
        return;
    }

    size_t capacity = 1;
    if (isTrue(element.Attribute("wantsRetrigger")))
        capacity = 4;
    // Overrides wantsRetrigger whenever present, even if unusable: with wantsRetrigger "true" and
    // maxSimultaneous "abc", the 4 becomes 0 and then 1.
    if (const char* maxSimultaneous = element.Attribute("maxSimultaneous"))
        capacity = parseCapacity(maxSimultaneous);
    if (capacity == 0)
        capacity = 1;
    // The 4 voices of wantsRetrigger stay just below the threshold of 5, so only an explicit
    // maxSimultaneous can trigger this.
    if (capacity >= s_capacityWarningThreshold)
        std::cerr << "WARNING: Sound '" << name << "' is requesting capacity for " << capacity
                  << " sounds. This could lead to OpenAL overload." << std::endl;
    m_soundRequests.push_back(SoundRequest{name, capacity});
}

bool Preloader::isDone() const
{
    return m_textureNames.empty() && m_soundRequests.empty();
}

void Preloader::update()
{
    if (isDone())
        return;
    const double start = Weft::Platform::getAbsoluteTime();
    for (;;)
    {
        // The clock is read between items, so one slow item can overrun the budget; it is not
        // interrupted.
        if (m_loadBudget != 0.0 && Weft::Platform::getAbsoluteTime() - start >= m_loadBudget)
            break;
        if (m_nTexturesLoaded < m_textureNames.size())
        {
            if (Weft::Renderer* renderer = Weft::Renderer::getInstance())
                renderer->loadTexture(m_textureNames[m_nTexturesLoaded], Weft::Color(0u), true);
            // Advances even without a renderer; otherwise the loop would never reach the sounds
            // and isDone would never become true.
            ++m_nTexturesLoaded;
        }
        else if (m_nSoundsLoaded < m_soundRequests.size())
        {
            const SoundRequest& request = m_soundRequests[m_nSoundsLoaded];
            if (Weft::AudioSystem* audio = Weft::AudioSystem::getInstance())
                audio->createBuffer(request.name, request.capacity, 0.0, -1.0);
            ++m_nSoundsLoaded;
        }
        else
        {
            // Reached one pass after the last item. With a zero budget that takes an extra update
            // call, so isDone is still false right after the final load.
            m_textureNames.clear();
            m_soundRequests.clear();
            discardPrefetched();
            return;
        }
        if (m_loadBudget == 0.0)
            break;
    }
    // Cannot be zero here, since empty lists return earlier.
    const double total = static_cast<double>(m_textureNames.size() + m_soundRequests.size());
    const double fraction = static_cast<double>(m_nTexturesLoaded + m_nSoundsLoaded) / total;
    // With 5 of 20 items loaded and the default maximum of 17.52174, the scale becomes 0.25 *
    // 17.52174, about 4.38.
    m_pLoadingBar->m_scale = Weft::Vector2f(static_cast<float>(fraction) * m_barMaxScaleX, 1.0f);
}

} // namespace Gravelkeep
