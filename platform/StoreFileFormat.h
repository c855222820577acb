#pragma once
// The on-disk form of one top-level settings entry.
//
//   weft-settings 1\n
//   tree <key length> <entry count>\n<key>\n
//   entries, in strictly increasing key order:
//     s <key length> <text length>\n<key>\n<text>\n
//     d <key length> <entry count>\n<key>\n<entries of the nested dictionary>
//   end <FNV-1a 64 of every byte before "end", 16 lower-case hex digits>\n
//
// Lengths are decimal byte counts, so keys and texts hold any bytes and round-trip exactly.
// Any truncation, extra byte, changed byte or broken nesting makes the file fail to parse.
#include "platform/StoreDictionary.h"

#include <cstdint>
#include <string>

namespace Weft
{
namespace Platform
{
namespace StoreFileFormat
{

// Deepest nesting a file may have; deeper ones do not parse.
constexpr size_t kMaxDepth = 1000;

std::string write(const std::string& key, const StoreDictionary& dictionary);

// False for anything that is not exactly a file write() produced.
bool parse(const std::string& bytes, std::string& key, StoreDictionaryPtr& dictionary);

std::uint64_t fnv1a64(const char* data, size_t size);

} // namespace StoreFileFormat
} // namespace Platform
} // namespace Weft
