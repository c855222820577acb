/*
 * Reads, creates, replaces and moves files through POSIX calls, reporting failures through return
 * values and errno. Replacement builds a locked temporary file beside the target, syncs it,
 * renames it into place and then syncs the folder, so a reader of the path finds either the old or
 * the new contents. The clean-up of abandoned temporaries relies on the same name pattern and
 * lock, so both sides must change together. Descriptors are closed with errno saved around the
 * close where the caller needs the original error.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Weft
{
namespace Platform
{
namespace FileSystem
{

ReadResult readRegularFile(const std::string& path, std::string& bytes, std::uint64_t maxBytes)
{
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // ENOTDIR means a parent in the path is not a folder, so nothing can exist there either.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? RR_Missing : RR_Failed;

    struct stat info {};
    if (::fstat(fd, &info) != 0)
    {
        const int error = errno;
        ::close(fd);
        errno = error;
        return RR_Failed;
    }
    if (!S_ISREG(info.st_mode))
    {
        ::close(fd);
        return RR_NotRegular;
    }
    // Refuses by the reported size before any memory is reserved; the loop checks the limit again
    // on the bytes really read.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
    {
        ::close(fd);
        return RR_TooLarge;
    }

    std::string contents;
    ReadResult result = RR_Read;
    // Running out of memory must not skip the close below, so it becomes an ordinary failure with
    // ENOMEM.
    try
    {
        contents.reserve(static_cast<size_t>(info.st_size));
        char buffer[65536];
        for (;;)
        {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got == 0)
                break;
            if (got < 0)
            {
                // A signal cut the read short before any data came; nothing is lost by asking
                // again.
                if (errno == EINTR)
                    continue;
                result = RR_Failed;
                break;
            }
            // The file may have grown since fstat.
            if (contents.size() + static_cast<size_t>(got) > maxBytes)
            {
                result = RR_TooLarge;
                break;
            }
            contents.append(buffer, static_cast<size_t>(got));
        }
    }
    catch (const std::bad_alloc&)
    {
        errno = ENOMEM;
        result = RR_Failed;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    // The caller's string changes only here, so a read that fails part-way leaves its old contents
    // alone.
    if (result == RR_Read)
        bytes.swap(contents);
    return result;
}

bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Purely textual: "a/b" gives "a", "/b" gives "/" and "b" gives ".".
std::string parentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool syncDirectory(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

bool makeDirectories(const std::string& path)
{
    if (path.empty())
    {
        errno = ENOENT;
        return false;
    }
    if (isDirectory(path))
        return true;
    const std::string parent = parentOf(path);
    // Recurses until a folder exists. "/" and "." are their own parents, and the comparison ends
    // the recursion there.
    if (parent != path && !makeDirectories(parent))
        return false;
    // EEXIST may mean that another process made the folder since the check above, which is fine,
    // or that a file has the name, which the next check catches.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    if (!isDirectory(path))
    {
        errno = ENOTDIR;
        return false;
    }
    return syncDirectory(parent);
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A short write of 4 bytes out of 10 goes round again with the remaining 6.
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

namespace
{
const char* const kTemporaryInfix = ".tmp-";
const size_t kTemporaryRandomLength = 6;

// Closes the lock's descriptor at the end of a replacement, keeping errno for the caller.
class TemporaryLock
{
public:
    // Takes over the descriptor; a negative one, from a failed duplication, is accepted and never
    // closed.
    explicit TemporaryLock(int fd) : m_fd(fd) {}
    ~TemporaryLock()
    {
        const int error = errno;
        if (m_fd >= 0)
            ::close(m_fd);
        errno = error;
    }
    TemporaryLock(const TemporaryLock&) = delete;
    TemporaryLock& operator=(const TemporaryLock&) = delete;

private:
    int m_fd;
};

// Matches from the end of the name. For "achievements.progress.tmp-a1B2c3" (32 characters) and the
// suffix ".progress", the infix is expected at 32 - 6 - 5 = 21 and the suffix in the 9 characters
// before it.
bool isTemporaryOf(const std::string& name, const std::string& targetSuffix)
{
    const size_t infix = std::char_traits<char>::length(kTemporaryInfix);
    // Also keeps the unsigned subtractions below from wrapping on short names.
    if (name.size() < targetSuffix.size() + infix + kTemporaryRandomLength)
        return false;
    const size_t at = name.size() - kTemporaryRandomLength - infix;
    return name.compare(at, infix, kTemporaryInfix) == 0 &&
           name.compare(at - targetSuffix.size(), targetSuffix.size(), targetSuffix) == 0;
}
} // namespace

size_t removeAbandonedTemporaries(const std::string& folder, const std::string& targetSuffix)
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return 0;
    // Belongs to the listing and is closed by closedir, so it must not be closed separately or
    // used after that.
    const int folderFd = ::dirfd(listing);
    size_t removed = 0;
    while (const dirent* entry = ::readdir(listing))
    {
        const std::string name = entry->d_name;
        if (!isTemporaryOf(name, targetSuffix))
            continue;
        // O_NOFOLLOW makes a symbolic link fail to open instead of leading to a file elsewhere.
        const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
        if (fd < 0)
            continue;
        // Only a regular file no writer holds, and still the one under that name.
        struct stat opened {};
        struct stat named {};
        // The order matters: the name is looked up again after the lock is gained, because a
        // writer may have renamed its file between the open and the lock. Device and inode then
        // show whether the name still leads to the locked file.
        const bool abandoned = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                               ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                               ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                               named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
        if (abandoned && ::unlinkat(folderFd, name.c_str(), 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(listing);
    return removed;
}

bool replaceFile(const std::string& path, const std::string& bytes, const ReplaceStepCheck& check,
                 ReplaceFailure& failure)
{
    // Without a check every step passes. A refusal sets EIO so that the caller finds an errno for
    // it as for a real failure.
    auto passed = [&](ReplaceStep step) {
        if (!check || check(step))
            return true;
        errno = EIO;
        failure = RF_Stopped;
        return false;
    };
    failure = RF_None;
    // mkostemp writes its six random characters over the X's in place; their number must agree
    // with kTemporaryRandomLength.
    std::string temporary = path + kTemporaryInfix + "XXXXXX";
    const int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0)
    {
        failure = RF_CreateTemporary;
        return false;
    }
    // The lock tells removeAbandonedTemporaries that the writer is alive; it is held through a
    // second descriptor until the rename, since fd is closed before it.
    ::flock(fd, LOCK_EX | LOCK_NB);
    // flock belongs to the open file description, which the duplicate shares, so closing fd does
    // not release it. The destructor does, after the rename or the unlink.
    const TemporaryLock lock(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    bool written = passed(RS_TemporaryCreated);
    if (written && !writeAll(fd, bytes.data(), bytes.size()))
    {
        written = false;
        failure = RF_Write;
    }
    written = written && passed(RS_TemporaryWritten);
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (written && ::fsync(fd) != 0)
    {
        written = false;
        failure = RF_Sync;
    }
    written = written && passed(RS_TemporarySynced);
    // Saved before the close, which may change errno. A close error is reported only if no earlier
    // step failed.
    int error = errno;
    if (::close(fd) != 0 && written)
    {
        written = false;
        failure = RF_Close;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        written = false;
        failure = RF_Rename;
        error = errno;
    }
    if (written && !passed(RS_Renamed))
    {
        written = false;
        error = errno;
    }
    // After a stop at RS_Renamed the temporary name is already gone and the unlink just fails; the
    // new file stays, and errno is restored to the cause.
    if (!written)
    {
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    // The new file is in place; only its durability is unsure when this fails.
    if (!syncDirectory(parentOf(path)))
    {
        failure = RF_SyncFolder;
        return false;
    }
    return passed(RS_FolderSynced);
}

bool renameToFreeName(const std::string& path, const std::function<std::string(unsigned)>& nameFor,
                      unsigned attempts, std::string& movedTo)
{
    // A taken name moves on to the next attempt, while other errors end the search at once. With
    // attempts 0 the result is EEXIST straight away.
    for (unsigned attempt = 1; attempt <= attempts; ++attempt)
    {
        const std::string candidate = nameFor(attempt);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) != 0)
        {
            if (errno == EEXIST)
                continue;
            if (errno != EINVAL && errno != ENOSYS)
                return false;
            // No RENAME_NOREPLACE on this file system: check first, then rename.
            struct stat info {};
            if (::lstat(candidate.c_str(), &info) == 0)
                continue;
            if (::rename(path.c_str(), candidate.c_str()) != 0)
                return false;
        }
        syncDirectory(parentOf(path));
        movedTo = candidate;
        return true;
    }
    errno = EEXIST;
    return false;
}

} // namespace FileSystem
} // namespace Platform
} // namespace Weft
