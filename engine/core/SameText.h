#pragma once
// Equality of two texts, as std::string's operator== decides it, without a library call for the
// short texts that names and type texts are: up to 32 bytes are compared by overlapping 8-byte
// (or 4-byte) loads from inside both texts.
#include <cstdint>
#include <cstring>
#include <string>

namespace Weft
{

inline bool sameText(const std::string& a, const std::string& b)
{
    const size_t n = a.size();
    if (n != b.size())
        return false;
    const char* p = a.data();
    const char* q = b.data();
    const auto word8 = [](const char* at) {
        uint64_t w;
        std::memcpy(&w, at, 8);
        return w;
    };
    if (n >= 8 && n <= 16)
        return word8(p) == word8(q) && word8(p + n - 8) == word8(q + n - 8);
    if (n > 16 && n <= 32)
        return word8(p) == word8(q) && word8(p + 8) == word8(q + 8) && word8(p + n - 16) == word8(q + n - 16) &&
               word8(p + n - 8) == word8(q + n - 8);
    if (n >= 4 && n < 8)
    {
        uint32_t p0, p1, q0, q1;
        std::memcpy(&p0, p, 4);
        std::memcpy(&p1, p + n - 4, 4);
        std::memcpy(&q0, q, 4);
        std::memcpy(&q1, q + n - 4, 4);
        return p0 == q0 && p1 == q1;
    }
    return std::memcmp(p, q, n) == 0;
}

} // namespace Weft
