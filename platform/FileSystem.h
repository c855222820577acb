#pragma once
// Small POSIX file helpers shared by the platform layer.
#include <cstdint>
#include <functional>
#include <string>

namespace Weft
{
namespace Platform
{
namespace FileSystem
{

enum ReadResult
{
    RR_Read,       // bytes hold the whole file
    RR_Missing,    // nothing at the path
    RR_NotRegular, // a folder, device, pipe or socket
    RR_TooLarge,   // longer than the limit
    RR_Failed,     // any other error (errno is left set)
};

// Reads the whole regular file at path into bytes (only on RR_Read). Never blocks on a pipe.
ReadResult readRegularFile(const std::string& path, std::string& bytes, std::uint64_t maxBytes);

bool isRegularFile(const std::string& path);
bool isDirectory(const std::string& path);

// Creates path and its missing parents; new folders are made durable in their parents.
bool makeDirectories(const std::string& path);

// fsync of a folder, so renames and creations inside it survive a crash.
bool syncDirectory(const std::string& path);

// Writes every byte, retrying short writes and interruptions.
bool writeAll(int fd, const char* data, size_t size);

// The folder part of path ("." when there is none).
std::string parentOf(const std::string& path);

// The steps of an atomic file replacement, in order.
enum ReplaceStep
{
    RS_TemporaryCreated,
    RS_TemporaryWritten,
    RS_TemporarySynced,
    RS_Renamed,
    RS_FolderSynced,
};

// What stopped a replacement.
enum ReplaceFailure
{
    RF_None,
    RF_CreateTemporary,
    RF_Write,
    RF_Sync,
    RF_Close,
    RF_Rename,
    RF_SyncFolder,
    RF_Stopped, // the step check answered false
};

// Asked after each step; false stops the replacement there, as a failure (tests stop writes part-way).
using ReplaceStepCheck = std::function<bool(ReplaceStep)>;

// Replaces the file at path with bytes: a temporary file beside it ("<path>.tmp-" and six
// characters, locked until it is renamed), fsync, rename over the old one, fsync of the folder
// (which must exist). On failure errno tells why, failure names the step, and no
// temporary file is left; the old file is untouched unless the rename was done.
bool replaceFile(const std::string& path, const std::string& bytes, const ReplaceStepCheck& check,
                 ReplaceFailure& failure);

// Removes the temporary files that replaceFile left in folder for files whose names end in
// targetSuffix, when their writer is gone (a writer holds a lock on its temporary file until it
// has been renamed into place). Returns how many were removed.
size_t removeAbandonedTemporaries(const std::string& folder, const std::string& targetSuffix);

// Renames path to the first free name of nameFor(1) .. nameFor(attempts), never replacing a file;
// movedTo receives it, and the folder is synced. False with errno set (EEXIST: no free name) otherwise.
bool renameToFreeName(const std::string& path, const std::function<std::string(unsigned)>& nameFor,
                      unsigned attempts, std::string& movedTo);

} // namespace FileSystem
} // namespace Platform
} // namespace Weft
