/*
 * Provides a two-component value whose arithmetic works component by component for any suitable T,
 * while the finiteness test and the text forms exist for float only.
 */
#pragma once
#include <cmath>
#include <istream>
#include <ostream>

namespace Weft
{

template <class T>
struct Vector2
{
    T x{};
    T y{};

    constexpr Vector2() = default;
    constexpr Vector2(T xValue, T yValue) : x(xValue), y(yValue) {}

    Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(T s) const { return {x * s, y * s}; }
    Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison without tolerance: a float vector holding NaN is unequal even to itself.
    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }
};

// Both names are the same type, so functions cannot be overloaded on them.
typedef Vector2<float> Vector2f;
typedef Vector2<float> Vector2D;

// Neither component is NaN or infinite.
inline bool isFinite(const Vector2<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// "(x,y)", with optional brackets and any one-character separator.
std::istream& operator>>(std::istream& in, Vector2<float>& v);
std::ostream& operator<<(std::ostream& out, const Vector2<float>& v);

} // namespace Weft
