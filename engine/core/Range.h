#pragma once
#include "engine/core/Vector2.h"

#include <istream>
#include <ostream>

namespace Weft
{

template <class T>
struct Range
{
    T min{};
    T max{};

    constexpr Range() = default;
    constexpr Range(const T& lo, const T& hi) : min(lo), max(hi) {}
    bool operator==(const Range& o) const { return min == o.min && max == o.max; }
};

// "[min,max]": the brackets and the separator are taken whatever they are.
std::istream& operator>>(std::istream& in, Range<float>& r);
std::istream& operator>>(std::istream& in, Range<Vector2<float>>& r);
std::ostream& operator<<(std::ostream& out, const Range<float>& r);
std::ostream& operator<<(std::ostream& out, const Range<Vector2<float>>& r);

} // namespace Weft
