#pragma once
// Whole-file replacement that a crash cannot leave half-written.
#include <string>

namespace Weft
{
namespace Platform
{

// Replaces the file at path with bytes: a temporary file beside it, fsync, rename over the
// old one, fsync of the folder (created with its parents when missing). On failure the old
// file is untouched, no temporary file is left, and error describes what went wrong.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// Renames the file at path to a free name "<path>.unreadable", "<path>.unreadable-2", ...;
// movedTo receives it. False (and error) when no such rename succeeds.
bool moveFileAside(const std::string& path, std::string& movedTo, std::string& error);

} // namespace Platform
} // namespace Weft
