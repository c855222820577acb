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
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0)
    {
        error = describe("could not create a temporary file beside", path, errno);
        return false;
    }
    const char* failedStep = nullptr;
    if (!FileSystem::writeAll(fd, bytes.data(), bytes.size()))
        failedStep = "could not write";
    else if (::fsync(fd) != 0)
        failedStep = "could not flush";
    int code = errno;
    if (::close(fd) != 0 && !failedStep)
    {
        failedStep = "could not close";
        code = errno;
    }
    if (!failedStep && ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        failedStep = "could not rename the temporary file over";
        code = errno;
    }
    if (failedStep)
    {
        ::unlink(temporary.c_str());
        error = describe(failedStep, path, code);
        return false;
    }
    if (!FileSystem::syncDirectory(folder))
    {
        error = describe("could not flush the folder", folder, errno);
        return false;
    }
    return true;
}

bool moveFileAside(const std::string& path, std::string& movedTo, std::string& error)
{
    for (int attempt = 1; attempt <= 100; ++attempt)
    {
        const std::string candidate =
            path + ".unreadable" + (attempt == 1 ? std::string() : "-" + std::to_string(attempt));
        struct stat info
        {
        };
        if (::lstat(candidate.c_str(), &info) == 0)
            continue; // taken: never overwrite an earlier one
        if (::rename(path.c_str(), candidate.c_str()) != 0)
        {
            error = describe("could not move aside", path, errno);
            return false;
        }
        FileSystem::syncDirectory(FileSystem::parentOf(path));
        movedTo = candidate;
        return true;
    }
    error = "no free name to move '" + path + "' aside";
    return false;
}

} // namespace Platform
} // namespace Weft
