#pragma once
// Writing whole non-image bundle files (XML, text, raw tables). Header-only so every group
// program can use it: a temporary name renamed into place, so a failed bake leaves no half file.
#include <cstdio>
#include <string>

namespace Bake
{

inline bool writeBundleBytes(const std::string& path, const void* data, size_t size)
{
    const std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0)
    {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

inline bool writeBundleText(const std::string& path, const std::string& text)
{
    return writeBundleBytes(path, text.data(), text.size());
}

} // namespace Bake
