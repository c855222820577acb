/*
 * Turns the results of FileSystem's replace and rename helpers into a bool plus a readable
 * message. Both functions pick their wording from the reported failure stage or errno, and write
 * error only when they fail.
 */
#include "platform/AtomicFile.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Weft
{
namespace Platform
{

namespace
{
// The code comes in as a parameter, so building the text cannot disturb it: "could not write",
// "/a/b" and ENOSPC give "could not write '/a/b': No space left on device".
std::string describe(const char* what, const std::string& path, int error)
{
    return std::string(what) + " '" + path + "': " + std::strerror(error);
}
} // namespace

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error)
{
    const std::string folder = FileSystem::parentOf(path);
    if (!FileSystem::makeDirectories(folder))
    {
        error = describe("could not create the folder", folder, errno);
        return false;
    }
    // Left unset here and read only after replaceFile returns false, so replaceFile must set it on
    // each failure.
    FileSystem::ReplaceFailure failure;
    if (FileSystem::replaceFile(path, bytes, nullptr, failure))
        return true;
    // Saved at once, because the string building below may allocate and change errno.
    const int code = errno;
    switch (failure)
    {
    case FileSystem::RF_CreateTemporary:
        error = describe("could not create a temporary file beside", path, code);
        break;
    case FileSystem::RF_Write:
        error = describe("could not write", path, code);
        break;
    case FileSystem::RF_Sync:
        error = describe("could not flush", path, code);
        break;
    case FileSystem::RF_Close:
        error = describe("could not close", path, code);
        break;
    case FileSystem::RF_SyncFolder:
        error = describe("could not flush the folder", folder, code);
        break;
    default:
        error = describe("could not rename the temporary file over", path, code);
        break;
    }
    return false;
}

bool moveFileAside(const std::string& path, std::string& movedTo, std::string& error)
{
    const auto nameFor = [&path](unsigned attempt) {
        return path + ".unreadable" + (attempt == 1 ? std::string() : "-" + std::to_string(attempt));
    };
    if (FileSystem::renameToFreeName(path, nameFor, 100, movedTo))
        return true;
    // EEXIST is reported as running out of names; no call that could alter errno may come between
    // the rename and this test.
    error = errno == EEXIST ? "no free name to move '" + path + "' aside"
                            : describe("could not move aside", path, errno);
    return false;
}

} // namespace Platform
} // namespace Weft
