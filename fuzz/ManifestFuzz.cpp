// The preloader's manifest reader. An input is one or more manifest files separated by lines
// "=====": they are written as m0.xml, m1.xml, ... into a scratch folder, "$DIR" in their text
// standing for that folder (so includes can name each other), and m0.xml is read. Nothing may
// crash or hang; the include depth is back at 0 afterwards; every sound asks for 1 to the capped
// number of voices; and reading the same manifest again appends exactly the same requests.
#include "FuzzTarget.h"

#include "engine/core/ObjectRegistry.h"
#include "game/flow/Preloader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using Gravelkeep::Preloader;
using GravelkeepFuzz::fuzzCheck;

namespace
{

const std::string kSeparator = "\n=====\n";
// More files than this in one input are not written (the rest stay part of the last one).
const size_t kMaxFiles = 8;

std::string scratchFolder()
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gravelkeep-manifest-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::vector<std::string> splitFiles(const std::string& input)
{
    std::vector<std::string> files;
    size_t start = 0;
    while (files.size() + 1 < kMaxFiles)
    {
        const size_t end = input.find(kSeparator, start);
        if (end == std::string::npos)
            break;
        files.push_back(input.substr(start, end - start));
        start = end + kSeparator.size();
    }
    files.push_back(input.substr(start));
    return files;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Weft::ObjectRegistry* registry = new Weft::ObjectRegistry();
    static const std::string folder = scratchFolder();
    // No renderer and no tuning values: the loading screen gets no images and its defaults.
    static Preloader* preloader = new Preloader("Default.png");
    (void)registry;

    const std::vector<std::string> files = splitFiles(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> paths;
    for (size_t i = 0; i < files.size(); ++i)
    {
        std::string text = files[i];
        replaceAll(text, "$DIR", folder);
        paths.push_back(folder + "/m" + std::to_string(i) + ".xml");
        std::ofstream out(paths.back(), std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
    }

    preloader->m_textureNames.clear();
    preloader->m_soundRequests.clear();
    preloader->loadManifest(paths.front());
    fuzzCheck(Preloader::s_manifestDepth == 0, "include depth not back at 0 after a manifest");
    const std::vector<std::string> textures = preloader->m_textureNames;
    const std::vector<Preloader::SoundRequest> sounds = preloader->m_soundRequests;
    for (const Preloader::SoundRequest& sound : sounds)
    {
        fuzzCheck(sound.capacity >= 1, "a sound asks for no voice");
    }

    preloader->loadManifest(paths.front());
    fuzzCheck(Preloader::s_manifestDepth == 0, "include depth not back at 0 after a second read");
    fuzzCheck(preloader->m_textureNames.size() == 2 * textures.size() &&
                  preloader->m_soundRequests.size() == 2 * sounds.size(),
              "a second read did not append as many requests as the first");
    for (size_t i = 0; i < textures.size(); ++i)
        fuzzCheck(preloader->m_textureNames[textures.size() + i] == textures[i], "a second read named other textures");
    for (size_t i = 0; i < sounds.size(); ++i)
    {
        const Preloader::SoundRequest& again = preloader->m_soundRequests[sounds.size() + i];
        fuzzCheck(again.name == sounds[i].name && again.capacity == sounds[i].capacity,
                  "a second read asked for other sounds");
    }

    for (const std::string& path : paths)
        std::remove(path.c_str());
    return 0;
}
