/*
 * Value type for an axis-aligned box, with sizes derived from its corners and text operators
 * declared for its float and int forms.
 */
#pragma once
#include <istream>
#include <ostream>

namespace Weft
{

// Two corners: (minX, minY) and (maxX, maxY).
template <class T>
struct Rectangle
{
    T minX{};
    T minY{};
    T maxX{};
    T maxY{};

    constexpr Rectangle() = default;
    constexpr Rectangle(T x0, T y0, T x1, T y1) : minX(x0), minY(y0), maxX(x1), maxY(y1) {}

    // From 2 to 10 is 8 wide; nothing orders the corners, so swapped ones give a negative size.
    T width() const { return maxX - minX; }
    T height() const { return maxY - minY; }
    bool operator==(const Rectangle& o) const
    {
        return minX == o.minX && minY == o.minY && maxX == o.maxX && maxY == o.maxY;
    }
    bool operator!=(const Rectangle& o) const { return !(*this == o); }
};

typedef Rectangle<float> Rectanglef;
typedef Rectangle<float> Rect;

std::istream& operator>>(std::istream& in, Rectangle<float>& r);
std::istream& operator>>(std::istream& in, Rectangle<int>& r);
std::ostream& operator<<(std::ostream& out, const Rectangle<float>& r);

} // namespace Weft
