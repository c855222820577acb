#pragma once
// Small POSIX file helpers shared by the platform layer.
#include <cstdint>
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

} // namespace FileSystem
} // namespace Platform
} // namespace Weft
