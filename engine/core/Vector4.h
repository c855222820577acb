/*
 * Holds four components that can be compared for any T with == but streamed only as float; default
 * construction zeroes numeric ones.
 */
#pragma once
#include <istream>
#include <ostream>

namespace Weft
{

template <class T>
struct Vector4
{
    T x{};
    T y{};
    T z{};
    T w{};

    constexpr Vector4() = default;
    constexpr Vector4(T xValue, T yValue, T zValue, T wValue) : x(xValue), y(yValue), z(zValue), w(wValue) {}

    bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    // Defined through == so the two stay opposites, even when a component is NaN.
    bool operator!=(const Vector4& o) const { return !(*this == o); }
};

typedef Vector4<float> Vector4f;

// "(x,y,z,w)": brackets optional, any one-character separator.
std::istream& operator>>(std::istream& in, Vector4<float>& v);
std::ostream& operator<<(std::ostream& out, const Vector4<float>& v);

} // namespace Weft
