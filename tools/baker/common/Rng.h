#pragma once
// Private, seeded generator per baked file: same name, same bytes, every bake.
#include <cstdint>
#include <string>

namespace Bake
{

class Rng
{
public:
    explicit Rng(const std::string& seedName) : m_state(hash(seedName)) {}
    explicit Rng(uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}

    // splitmix64
    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int integer(int lo, int hiInclusive) { return lo + int(next() % uint64_t(hiInclusive - lo + 1)); }

    // FNV-1a of the name.
    static uint64_t hash(const std::string& text)
    {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : text)
        {
            h ^= c;
            h *= 1099511628211ull;
        }
        return h;
    }

private:
    uint64_t m_state;
};

} // namespace Bake
