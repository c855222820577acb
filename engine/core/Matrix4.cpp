// Matrix arithmetic of the renderer, and the text forms of Vector3, Vector4 and Matrix4
// (one reader for all three: numbers in optional brackets, one separator character between).
#include "engine/core/Matrix4.h"

#include "engine/core/Vector4.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace Weft
{

// Element (i, j) lives at 4 * i + j. Under the row-vector convention of multiplyVector4Matrix4,
// the product applies a first and then b.
template <class T>
void Matrix4<T>::multiply(T out[16], const T a[16], const T b[16])
{
    // Built apart from out, so out may be the same array as a or b.
    T result[16];
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            T sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * i + k] * b[4 * k + j];
            result[4 * i + j] = sum;
        }
    }
    for (int i = 0; i < 16; ++i)
        out[i] = result[i];
}

// Builds the axis-angle rotation matrix. For axis (0, 0, 1) and a quarter turn, out[1] is -1 and
// out[4] is 1, so multiplyVector4Matrix4 takes (1, 0, 0, 1) to about (0, -1, 0, 1).
template <class T>
void Matrix4<T>::makeRotation(T out[16], const Vector3<T>& axis, T radians)
{
    T x = axis.x;
    T y = axis.y;
    T z = axis.z;
    const T lengthSquared = x * x + y * y + z * z;
    // An axis already of unit length skips the square root and the divisions.
    if (std::fabs(lengthSquared - T(1)) > T(FLT_EPSILON))
    {
        const T length = std::sqrt(lengthSquared);
        if (length > T(FLT_EPSILON))
        {
            x /= length;
            y /= length;
            z /= length;
        }
        else
        {
            // Too short to divide by: the axis terms vanish and the first three diagonal elements
            // become the cosine.
            x = y = z = 0;
        }
    }
    // sin and cos of a zero angle (either sign) are that zero and 1: most objects are not turned.
    const bool zero = radians == T(0);
    const T s = zero ? radians : static_cast<T>(std::sin(static_cast<double>(radians)));
    const T c = zero ? T(1) : static_cast<T>(std::cos(static_cast<double>(radians)));
    const T u = T(1) - c;
    for (int i = 0; i < 16; ++i)
        out[i] = 0;
    out[0] = c + x * x * u;
    out[1] = x * y * u - z * s;
    out[2] = x * z * u + y * s;
    out[4] = x * y * u + z * s;
    out[5] = c + y * y * u;
    out[6] = y * z * u - x * s;
    out[8] = x * z * u - y * s;
    out[9] = y * z * u + x * s;
    out[10] = c + z * z * u;
    out[15] = 1;
}

// The member definitions are visible only here, so this instantiation is what other sources link
// against.
template struct Matrix4<float>;

// Treats v as a row vector, so elements 12 to 14 of m act as the translation when v[3] is 1. The
// local result lets out be v itself.
void multiplyVector4Matrix4(const float m[16], const float v[4], float out[4])
{
    float result[4];
    for (int j = 0; j < 4; ++j)
    {
        float sum = 0;
        for (int i = 0; i < 4; ++i)
            sum += v[i] * m[4 * i + j];
        result[j] = sum;
    }
    for (int j = 0; j < 4; ++j)
        out[j] = result[j];
}

namespace
{
// Gauss-Jordan elimination on the rows of the storage. The pivot is the last row below whose element
// beats the diagonal one, not the largest: the unprojected points depend on this order to the last digit.
bool invertMatrix(const float source[16], float inverse[16])
{
    float w[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            w[r][c] = source[4 * r + c];
    // Indices 0, 5, 10 and 15 are the diagonal, so this starts as the identity; repeating each row
    // operation on it turns it into the inverse.
    for (int i = 0; i < 16; ++i)
        inverse[i] = (i % 5 == 0) ? 1.0f : 0.0f;

    for (int i = 0; i < 4; ++i)
    {
        // Each candidate is compared with the diagonal, not with the best so far: a diagonal of 1
        // above 3, 5 and 2 picks the row holding 2.
        int pivot = i;
        for (int r = i + 1; r < 4; ++r)
            if (std::fabs(w[r][i]) > std::fabs(w[i][i]))
                pivot = r;
        if (pivot != i)
        {
            for (int c = 0; c < 4; ++c)
            {
                std::swap(w[i][c], w[pivot][c]);
                std::swap(inverse[4 * i + c], inverse[4 * pivot + c]);
            }
        }
        // After the swap a zero here means the rest of the column is zero too, so no inverse
        // exists. The inverse array is then left half reduced.
        if (w[i][i] == 0.0f)
            return false;
        // Copied first because the loop overwrites w[i][i] on the way; f below is copied for the
        // same reason.
        const float d = w[i][i];
        for (int c = 0; c < 4; ++c)
        {
            w[i][c] /= d;
            inverse[4 * i + c] /= d;
        }
        for (int r = 0; r < 4; ++r)
        {
            if (r == i)
                continue;
            const float f = w[r][i];
            for (int c = 0; c < 4; ++c)
            {
                w[r][c] -= w[i][c] * f;
                inverse[4 * r + c] -= inverse[4 * i + c] * f;
            }
        }
    }
    return true;
}
} // namespace

// Maps a window position and depth back to object space. Returns 1 on success; on 0 the three
// outputs are untouched. The viewport is x, y, width, height, and the last two are divisors, so
// they must not be zero.
int32_t unprojectPoint(const float modelView[16], const float projection[16], const int32_t viewport[4],
                       float* objX, float* objY, float* objZ, float winX, float winY, float winZ)
{
    float combined[16];
    Matrix4f::multiply(combined, modelView, projection);
    float inverse[16];
    if (!invertMatrix(combined, inverse))
        return 0;

    // Window coordinates go to the range -1 to 1: with x 0 and width 800, winX 400 gives 0 and 800
    // gives 1. Depth 0 gives -1 and depth 1 gives 1.
    const float in[4] = {
        2.0f * (winX - static_cast<float>(viewport[0])) / static_cast<float>(viewport[2]) - 1.0f,
        2.0f * (winY - static_cast<float>(viewport[1])) / static_cast<float>(viewport[3]) - 1.0f,
        2.0f * winZ - 1.0f, 1.0f};
    float out[4];
    multiplyVector4Matrix4(inverse, in, out);
    if (out[3] == 0.0f)
        return 0;
    *objX = out[0] / out[3];
    *objY = out[1] / out[3];
    *objZ = out[2] / out[3];
    return 1;
}

namespace
{
void skipIf(std::istream& in, char c)
{
    in >> std::ws;
    if (in.peek() == c)
    {
        in.get();
        in >> std::ws;
    }
}

// Values keep what they held when the text runs out.
void readNumbers(std::istream& in, float* values, size_t count)
{
    skipIf(in, '(');
    for (size_t i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            in >> std::ws;
            // Takes whatever character comes next, so "1,2" and "1;2" read alike. White space
            // alone is no separator: in "1 2" this would swallow the 2.
            in.get();
        }
        // A failed extraction may store zero in its operand, so it goes to a local first. Reading
        // "(1,2" over (7, 8, 9) gives (1, 2, 9) and leaves the stream failed.
        float value = values[i];
        if (in >> value)
            values[i] = value;
    }
    skipIf(in, ')');
}

void writeNumbers(std::ostream& out, const float* values, size_t count)
{
    out << '(';
    for (size_t i = 0; i < count; ++i)
    {
        if (i > 0)
            out << ',';
        // Uses the stream's own precision, six significant digits by default, so reading the text
        // back may not restore the exact value.
        out << values[i];
    }
    out << ')';
}
} // namespace

std::istream& operator>>(std::istream& in, Vector3<float>& v)
{
    float values[3] = {v.x, v.y, v.z};
    readNumbers(in, values, 3);
    v = Vector3<float>(values[0], values[1], values[2]);
    return in;
}

std::ostream& operator<<(std::ostream& out, const Vector3<float>& v)
{
    const float values[3] = {v.x, v.y, v.z};
    writeNumbers(out, values, 3);
    return out;
}

std::istream& operator>>(std::istream& in, Vector4<float>& v)
{
    float values[4] = {v.x, v.y, v.z, v.w};
    readNumbers(in, values, 4);
    v = Vector4<float>(values[0], values[1], values[2], values[3]);
    return in;
}

std::ostream& operator<<(std::ostream& out, const Vector4<float>& v)
{
    const float values[4] = {v.x, v.y, v.z, v.w};
    writeNumbers(out, values, 4);
    return out;
}

std::istream& operator>>(std::istream& in, Matrix4<float>& matrix)
{
    // Fills the storage directly, in index order, so a short text changes only the leading
    // elements.
    readNumbers(in, matrix.m, 16);
    return in;
}

std::ostream& operator<<(std::ostream& out, const Matrix4<float>& matrix)
{
    writeNumbers(out, matrix.m, 16);
    return out;
}

} // namespace Weft
