#include "engine/render/MatrixStack.h"

namespace Weft
{

MatrixStack::MatrixStack() : m_matrices(1) {}

void MatrixStack::loadIdentity()
{
    top() = Matrix4f();
}

void MatrixStack::push()
{
    // Copied before push_back may reallocate the storage the top lives in.
    const Matrix4f copy = top();
    m_matrices.push_back(copy);
}

void MatrixStack::pop()
{
    if (m_matrices.size() > 1)
        m_matrices.pop_back();
}

void MatrixStack::postMultiply(const Matrix4f& m)
{
    // multiply(out, a, b) with column-major storage is b × a.
    Matrix4f::multiply(top().m, m.m, top().m);
}

// translate, scale and rotate post-multiply by matrices that are mostly zero. They compute only
// the terms of top × M whose factor in M is not 0, in the order the full product sums them: a sum
// of finite values starts from +0 and adding a zero term (±0) never changes it, so every element
// comes out bit for bit as the full product would give it.
void MatrixStack::translate(float x, float y, float z)
{
    float* t = top().m;
    for (int j = 0; j < 4; ++j)
    {
        const float column3 = (((0.0f + x * t[j]) + y * t[4 + j]) + z * t[8 + j]) + t[12 + j];
        t[j] = 0.0f + t[j];
        t[4 + j] = 0.0f + t[4 + j];
        t[8 + j] = 0.0f + t[8 + j];
        t[12 + j] = column3;
    }
}

void MatrixStack::scale(float x, float y, float z)
{
    float* t = top().m;
    for (int j = 0; j < 4; ++j)
    {
        t[j] = 0.0f + x * t[j];
        t[4 + j] = 0.0f + y * t[4 + j];
        t[8 + j] = 0.0f + z * t[8 + j];
        t[12 + j] = 0.0f + t[12 + j];
    }
}

void MatrixStack::rotate(float radians, const Vector3f& axis)
{
    const bool aboutZ = axis.x == 0.0f && axis.y == 0.0f && axis.z == 1.0f;
    if (aboutZ && radians == 0.0f)
    {
        // The rotation by a zero angle about z is the identity with +0 off the diagonal: the
        // product only turns a -0 of the top into +0.
        float* t = top().m;
        for (int i = 0; i < 16; ++i)
            t[i] = 0.0f + t[i];
        return;
    }
    Matrix4f r;
    Matrix4f::makeRotation(r.m, axis, radians);
    if (!aboutZ)
    {
        postMultiply(r);
        return;
    }
    // About z: only elements 0, 1, 4, 5, 10 and 15 of the rotation are not 0 (15 is 1).
    float* t = top().m;
    for (int j = 0; j < 4; ++j)
    {
        const float column0 = (0.0f + r[0] * t[j]) + r[1] * t[4 + j];
        const float column1 = (0.0f + r[4] * t[j]) + r[5] * t[4 + j];
        t[j] = column0;
        t[4 + j] = column1;
        t[8 + j] = 0.0f + r[10] * t[8 + j];
        t[12 + j] = 0.0f + t[12 + j];
    }
}

void MatrixStack::ortho(float l, float r, float b, float t, float n, float f)
{
    // An empty volume has no projection: left alone, as glOrthof leaves its matrix.
    if (l == r || b == t || n == f)
        return;
    Matrix4f o;
    o[0] = 2.0f / (r - l);
    o[5] = 2.0f / (t - b);
    o[10] = -2.0f / (f - n);
    o[12] = -(r + l) / (r - l);
    o[13] = -(t + b) / (t - b);
    o[14] = -(f + n) / (f - n);
    postMultiply(o);
}

} // namespace Weft
