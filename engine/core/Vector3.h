/*
 * Holds three components, zero by default for numeric T, with exact comparison and float text
 * forms but no arithmetic.
 */
#pragma once
#include <istream>
#include <ostream>

namespace Weft
{

template <class T>
struct Vector3
{
    T x{};
    T y{};
    T z{};

    constexpr Vector3() = default;
    constexpr Vector3(T xValue, T yValue, T zValue) : x(xValue), y(yValue), z(zValue) {}

    // No tolerance is applied, so nearly equal floats compare as different.
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }
};

typedef Vector3<float> Vector3f;

// "(x,y,z)": brackets optional, any one-character separator.
std::istream& operator>>(std::istream& in, Vector3<float>& v);
std::ostream& operator<<(std::ostream& out, const Vector3<float>& v);

} // namespace Weft
