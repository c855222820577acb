#pragma once
// The 4 by 4 matrix of the renderer and the shader uniforms: 16 values in column-major order
// (element 4 × column + row), handed to GL untransposed.
#include "engine/core/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>

namespace Weft
{

template <class T>
struct Matrix4
{
    T m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // A new matrix is the identity.
    constexpr Matrix4() = default;

    static constexpr Matrix4 identity() { return Matrix4(); }

    T& operator[](size_t i) { return m[i]; }
    const T& operator[](size_t i) const { return m[i]; }
    bool operator==(const Matrix4& o) const
    {
        for (size_t i = 0; i < 16; ++i)
            if (m[i] != o.m[i])
                return false;
        return true;
    }
    bool operator!=(const Matrix4& o) const { return !(*this == o); }

    // out[4i + j] = sum over k of a[4i + k] × b[4k + j], k from 0 to 3: with column-major storage
    // this is b × a. out may be a or b.
    static void multiply(T out[16], const T a[16], const T b[16]);
    // Read column-major, the rotation by minus radians about axis (normalised first when it is
    // not of unit length; a near-zero axis gives the zero axis).
    static void makeRotation(T out[16], const Vector3<T>& axis, T radians);
};

typedef Matrix4<float> Matrix4f;

// out[j] = sum over i of v[i] × m[4i + j]: the column-major product m × v.
void multiplyVector4Matrix4(const float m[16], const float v[4], float out[4]);

// The object point under a window point (window z in [0, 1]): the steps of the reference
// gluUnProject in single precision. 1 with the point written; 0 when projection × modelView
// cannot be inverted or the point lies at infinity.
int32_t unprojectPoint(const float modelView[16], const float projection[16], const int32_t viewport[4],
                       float* objX, float* objY, float* objZ, float winX, float winY, float winZ);

// Sixteen values in storage order, "(m0,m1,...,m15)".
std::istream& operator>>(std::istream& in, Matrix4<float>& matrix);
std::ostream& operator<<(std::ostream& out, const Matrix4<float>& matrix);

} // namespace Weft
