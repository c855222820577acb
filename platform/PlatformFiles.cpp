// The resource folder, the user data folder and whole-file reading.
#include "engine/core/Platform.h"
#include "platform/FileSystem.h"

#include <SDL.h>

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace Weft
{
namespace Platform
{

namespace
{
const char* const kResourceDirVariable = "WEFT_RESOURCE_DIR";
const char* const kUserDataDirVariable = "WEFT_USER_DATA_DIR";
const char* const kApplicationFolder = "gravelkeep";

// Resource files are never larger than this; anything beyond is not ours.
const std::uint64_t kMaxWholeFileBytes = 1ull << 30;

// Turns "/data//" into "/data" but keeps a lone "/", which would otherwise become an empty path.
std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string executableDirectory()
{
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return ".";
    return FileSystem::parentOf(std::string(buffer, static_cast<size_t>(length)));
}

// A resource name stays inside the resource folder: relative, without ".." components.
bool isContainedName(const std::string& name)
{
    if (name.empty() || name[0] == '/')
        return false;
    size_t start = 0;
    // Compares whole components, so "a..b" passes while "a/.." fails at its second one. start may
    // equal the size after a trailing slash, giving an empty last component; one past the size
    // ends the loop.
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}
} // namespace

// A non-empty environment variable wins; otherwise the folder is "bundle" beside the executable.
std::string getResourceDirectory()
{
    const char* overridden = std::getenv(kResourceDirVariable);
    if (overridden && *overridden)
        return withoutTrailingSlashes(overridden);
    return executableDirectory() + "/bundle";
}

std::string getDocumentsDirectory()
{
    const char* overridden = std::getenv(kUserDataDirVariable);
    if (overridden && *overridden)
        return withoutTrailingSlashes(overridden);
    // SDL allocates this string, so it is copied and then released with SDL_free. Null becomes an
    // empty path.
    char* prefPath = SDL_GetPrefPath("", kApplicationFolder);
    if (!prefPath)
        return std::string();
    std::string path = withoutTrailingSlashes(prefPath);
    SDL_free(prefPath);
    return path;
}

std::string getBundleResourcePath(const char* name, const char* type)
{
    std::string fileName = name ? name : "";
    if (type && *type)
    {
        fileName += '.';
        fileName += type;
    }
    // The check needs the joined name: an empty name with type "./x" looks harmless in parts but
    // joins to "../x".
    if (!isContainedName(fileName))
        return std::string();
    const std::string path = getResourceDirectory() + "/" + fileName;
    // Empty stands for both a refused name and a missing file, which resourceExists relies on.
    return FileSystem::isRegularFile(path) ? path : std::string();
}

bool resourceExists(const char* name, const char* type)
{
    return !getBundleResourcePath(name, type).empty();
}

std::string getResourcePath(const std::string& fileName)
{
    const size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos)
        return getBundleResourcePath(fileName.c_str(), fileName.c_str());
    // The parts are joined again with a dot, so "ui/icon.png" looks up exactly that file.
    const std::string name = fileName.substr(0, dot);
    const std::string type = fileName.substr(dot + 1);
    return getBundleResourcePath(name.c_str(), type.c_str());
}

void readFileToString(const std::string& path, std::string& text)
{
    // Reading into a local keeps text unchanged when the read fails.
    std::string bytes;
    if (FileSystem::readRegularFile(path, bytes, kMaxWholeFileBytes) == FileSystem::RR_Read)
        text.swap(bytes);
}

} // namespace Platform
} // namespace Weft
