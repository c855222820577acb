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

void MatrixStack::translate(float x, float y, float z)
{
    Matrix4f t;
    t[12] = x;
    t[13] = y;
    t[14] = z;
    postMultiply(t);
}

void MatrixStack::scale(float x, float y, float z)
{
    Matrix4f s;
    s[0] = x;
    s[5] = y;
    s[10] = z;
    postMultiply(s);
}

void MatrixStack::rotate(float radians, const Vector3f& axis)
{
    Matrix4f r;
    Matrix4f::makeRotation(r.m, axis, radians);
    postMultiply(r);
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
