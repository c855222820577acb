#pragma once
// A stack of 4 by 4 matrices for one matrix mode of a renderer without fixed-function matrices.
// Every operation post-multiplies the top (top becomes top × M), as the fixed-function pipeline does.
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

#include <cstddef>
#include <vector>

namespace Weft
{

class MatrixStack
{
public:
    // One identity matrix.
    MatrixStack();

    Matrix4f& top() { return m_matrices.back(); }
    const Matrix4f& top() const { return m_matrices.back(); }
    size_t getDepth() const { return m_matrices.size(); }

    void loadIdentity();
    // Appends a copy of the top.
    void push();
    // Removes the top; the last matrix is never removed, so top() always exists.
    void pop();
    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    // Post-multiplies the rotation matrix of makeRotation (read column-major: by minus radians).
    void rotate(float radians, const Vector3f& axis);
    // The fixed-function orthographic projection (left, right, bottom, top, near, far). An empty
    // volume (two equal bounds) leaves the top unchanged.
    void ortho(float l, float r, float b, float t, float n, float f);

private:
    // top = top × m.
    void postMultiply(const Matrix4f& m);

    std::vector<Matrix4f> m_matrices;
};

} // namespace Weft
