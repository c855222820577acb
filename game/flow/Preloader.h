#pragma once
// Loads, before the game stage exists, the textures and sounds that manifest files list, a slice
// of wall-clock time per frame, and shows a loading bar over the launch image meanwhile. What it
// loads stays in the asset manager and the audio system.
//
// A manifest is an XML file with the root <manifest>; its children, in order: <include> (the
// text is the path of another manifest, read completely before the next sibling) and <object>
// with "class" ("Texture" or "Sound", any case), "name", "required" (only "true" objects load),
// "wantsRetrigger" (sounds: 4 voices) and "maxSimultaneous" (sounds: that many voices).
#include "engine/display/Sprite.h"

#include <cstddef>
#include <string>
#include <vector>

class TiXmlElement;

namespace Gravelkeep
{

class Preloader
{
public:
    struct SoundRequest
    {
        std::string name;
        size_t capacity;
    };

    // Includes nested deeper than this are refused (the top manifest counts as the first).
    static constexpr int s_maxManifestDepth = 10;
    // Manifest files one top-level loadManifest reads at most, its includes counted: the depth
    // limit alone lets a manifest including itself a few times run for hours (n^9 reads).
    static constexpr int s_maxManifestReads = 1000;
    // Voice pools from this size on are warned about (and still asked for).
    static constexpr size_t s_capacityWarningThreshold = 5;

    // The tuning values of the bar are read here: the configuration must be loaded first.
    explicit Preloader(const std::string& backgroundImage);
    ~Preloader();
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    // Appends what the manifest asks for; reports problems on the standard error stream. False
    // when the file was not read as a manifest (refused include, unreadable file, another root).
    bool loadManifest(const std::string& path);
    // At once, without a loading screen: every texture the manifest lists that is not loaded,
    // retained, then a buffer for every sound it lists that the audio system has none of yet.
    // Without a renderer or an audio system, that part is left out.
    static void loadMissing(const std::string& path);
    // Loads items for about m_loadBudget seconds (at least one when any remains), textures first,
    // and moves the bar.
    void update();
    // Nothing is left to load.
    bool isDone() const;
    // The loading screen, drawn directly by the caller.
    Weft::Sprite* getDisplay() const { return m_pDisplay.get(); }
    Weft::Sprite* getLoadingBar() const { return m_pLoadingBar.get(); }

    const std::vector<std::string>& getTextureNames() const { return m_textureNames; }
    const std::vector<SoundRequest>& getSoundRequests() const { return m_soundRequests; }
    size_t getTexturesLoaded() const { return m_nTexturesLoaded; }
    size_t getSoundsLoaded() const { return m_nSoundsLoaded; }

    // The voice count a "maxSimultaneous" text gives: decimal digits after optional blanks and
    // "+"; 0 when no digit follows; 1 for a negative or overflowing number.
    static size_t parseCapacity(const char* text);

    std::vector<std::string> m_textureNames;
    size_t m_nTexturesLoaded = 0;
    std::vector<SoundRequest> m_soundRequests;
    size_t m_nSoundsLoaded = 0;
    double m_loadBudget; // wall-clock seconds per update; 0 loads exactly one item per update
    Weft::Sprite::Ptr m_pDisplay;
    Weft::Sprite::Ptr m_pLoadingBar;
    Weft::Sprite::Ptr m_pLoadingFrame;

    static int s_manifestDepth;
    static int s_manifestReads; // files read by the top-level loadManifest in progress

private:
    struct ListOnly
    {
    };
    // Reads manifests only: no loading screen.
    explicit Preloader(ListOnly);
    void readObject(const TiXmlElement& element);
    // Starts decoding, on other threads, the listed textures (those not loaded nor packed in the
    // atlas) and sounds (those without a buffer) that are about to be loaded.
    static void prefetch(const std::vector<std::string>& textureNames, const std::vector<SoundRequest>& sounds);
    // Frees what was decoded ahead and not taken (loaded meanwhile by another way).
    static void discardPrefetched();
    float m_barMaxScaleX;
    bool m_isListOnly = false;
};

} // namespace Gravelkeep
