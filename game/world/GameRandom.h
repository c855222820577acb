#pragma once
// The game's draws from the platform's standard generator (never seeded, so every run draws the
// same sequence; results 0 to 2^31 - 1).
#include <cstdlib>

namespace Gravelkeep
{

// A fraction in [0, 1): one result times 2^-31.
inline double randomFraction()
{
    return static_cast<double>(std::rand()) * (1.0 / 2147483648.0);
}

// A whole number below n (n > 0): one result modulo n.
inline int randomBelow(int n)
{
    return n > 0 ? std::rand() % n : 0;
}

} // namespace Gravelkeep
