// The matrix stacks of the ES 2 renderer: post-multiplication, the orthographic projection with
// its y-down use, rotation direction, and push/pop.
#include "engine/render/MatrixStack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Weft;

namespace
{

const float kPi = 3.1415927f;

// The stage's map of a point: the top applied to (x, y, 0, 1).
void transform(const Matrix4f& m, float x, float y, float out[4])
{
    const float v[4] = {x, y, 0.0f, 1.0f};
    multiplyVector4Matrix4(m.m, v, out);
}

TEST(MatrixStack, StartsWithOneIdentity)
{
    const MatrixStack stack;
    EXPECT_EQ(stack.getDepth(), 1u);
    EXPECT_EQ(stack.top(), Matrix4f());
}

TEST(MatrixStack, OrthoOfTheStageMakesYPointDown)
{
    // The renderer's ortho(-240, 240, top -160, bottom 160) reaches the stack as bottom 160, top -160.
    MatrixStack stack;
    stack.ortho(-240, 240, 160, -160, -1, 1);
    const Matrix4f& m = stack.top();
    EXPECT_EQ(m[0], 1.0f / 240.0f);
    EXPECT_EQ(m[5], -1.0f / 160.0f);
    EXPECT_EQ(m[10], -1.0f);
    EXPECT_EQ(m[12], 0.0f);
    EXPECT_EQ(m[13], 0.0f);
    EXPECT_EQ(m[14], 0.0f);
    EXPECT_EQ(m[15], 1.0f);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 11})
        EXPECT_EQ(m[i], 0.0f) << i;
}

TEST(MatrixStack, OrthoWithTheOriginAtTheTopLeftIsTheFixedFunctionMatrix)
{
    // Left 0, right 320, bottom 480, top 0.
    MatrixStack stack;
    stack.ortho(0, 320, 480, 0, -1, 1);
    const Matrix4f& m = stack.top();
    EXPECT_EQ(m[0], 2.0f / 320.0f);
    EXPECT_EQ(m[5], -2.0f / 480.0f);
    EXPECT_EQ(m[12], -1.0f);
    EXPECT_EQ(m[13], 1.0f);
}

TEST(MatrixStack, OrthoOfAnEmptyVolumeLeavesTheTop)
{
    MatrixStack stack;
    stack.translate(3, 4, 0);
    const Matrix4f before = stack.top();
    stack.ortho(0, 0, -1, 1, -1, 1);
    stack.ortho(-1, 1, 2, 2, -1, 1);
    stack.ortho(-1, 1, -1, 1, 5, 5);
    EXPECT_EQ(stack.top(), before);
}

TEST(MatrixStack, RotationByMinusTheAngleTurnsLikeGlRotate)
{
    // The renderer passes degrees / -180 × π; ninety degrees map the x axis onto the y axis.
    MatrixStack stack;
    stack.rotate(90.0f / -180.0f * kPi, Vector3f(0, 0, 1));
    const Matrix4f& m = stack.top();
    EXPECT_EQ(m[1], 1.0f);
    EXPECT_EQ(m[4], -1.0f);
    EXPECT_EQ(m[0], static_cast<float>(std::cos(static_cast<double>(90.0f / -180.0f * kPi))));
    EXPECT_NEAR(m[0], -4.37e-8f, 1e-9f);
    EXPECT_EQ(m[5], m[0]);
}

TEST(MatrixStack, TranslateAfterRotateMovesAlongTheRotatedAxes)
{
    MatrixStack stack;
    stack.translate(100, 50, 0);
    stack.rotate(90.0f / -180.0f * kPi, Vector3f(0, 0, 1));
    stack.translate(10, 0, 0);
    stack.scale(2, 3, 1);
    float p[4];
    transform(stack.top(), 1, 0, p);
    // (1, 0) scaled to (2, 0), moved to (12, 0), turned onto (0, 12), then placed at (100, 62).
    EXPECT_NEAR(p[0], 100.0f, 1e-4f);
    EXPECT_NEAR(p[1], 62.0f, 1e-4f);
    EXPECT_EQ(p[3], 1.0f);
}

TEST(MatrixStack, UnprojectionThroughTheStageProjectionGivesTheExpectedDigits)
{
    // The renderer's ortho(-160, 160, top -240, bottom 240) over a 640 by 960 viewport.
    MatrixStack projection;
    projection.ortho(-160, 160, 240, -240, -1, 1);
    const Matrix4f modelView;
    const int32_t viewport[4] = {0, 0, 640, 960};
    float x = 1, y = 1, z = 1;
    ASSERT_EQ(unprojectPoint(modelView.m, projection.top().m, viewport, &x, &y, &z, 320, 480, 0), 1);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    ASSERT_EQ(unprojectPoint(modelView.m, projection.top().m, viewport, &x, &y, &z, 0, 0, 0), 1);
    EXPECT_EQ(x, -160.0f);
    EXPECT_EQ(y, 239.99998f); // the bottom left of the y-down stage, to float rounding
}

TEST(MatrixStack, PushThenPopRestoresTheMatrixExactly)
{
    MatrixStack stack;
    stack.translate(1.5f, -2.25f, 0);
    stack.rotate(0.3f, Vector3f(0, 0, 1));
    const Matrix4f saved = stack.top();
    stack.push();
    EXPECT_EQ(stack.getDepth(), 2u);
    EXPECT_EQ(stack.top(), saved);
    stack.scale(7, 7, 1);
    stack.loadIdentity();
    EXPECT_EQ(stack.top(), Matrix4f());
    stack.pop();
    EXPECT_EQ(stack.top(), saved);
}

TEST(MatrixStack, PushCopiesTheTopWhileTheStorageGrows)
{
    MatrixStack stack;
    stack.translate(5, 6, 0);
    for (int i = 0; i < 100; ++i)
        stack.push();
    EXPECT_EQ(stack.getDepth(), 101u);
    EXPECT_EQ(stack.top()[12], 5.0f);
    EXPECT_EQ(stack.top()[13], 6.0f);
}

TEST(MatrixStack, PopNeverRemovesTheLastMatrix)
{
    MatrixStack stack;
    stack.translate(8, 0, 0);
    stack.pop();
    stack.pop();
    EXPECT_EQ(stack.getDepth(), 1u);
    EXPECT_EQ(stack.top()[12], 8.0f);
}

// translate, scale and rotate must leave every element bit for bit as the full product
// top × M does: over tops with zeros of both signs, fractions, large and tiny values, a chain of
// steps as a display list makes them, with angles of every quarter and in between. (Finite
// values only: with an infinity, 0 × ∞ makes the full product NaN where it has a zero term.)
TEST(MatrixStack, TransformStepsGiveTheFullProductBitForBit)
{
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -3.75f, 1e-7f, -2e5f, 1.0f / 3.0f, 640.0f, -1e-42f};
    const auto sameBits = [](const Matrix4f& a, const Matrix4f& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; };
    for (int seed = 0; seed < 40; ++seed)
    {
        MatrixStack stack;
        Matrix4f expected;
        for (int i = 0; i < 16; ++i)
            expected.m[i] = stack.top().m[i] = values[size_t(seed * 7 + i * 3) % (sizeof values / sizeof *values)];
        const float angles[] = {0.0f, -0.0f, 90.0f, -90.0f, 180.0f, 33.3f, -1e-3f, 720.5f};
        for (int step = 0; step < 12; ++step)
        {
            Matrix4f m;
            const float a = values[size_t(seed + step) % (sizeof values / sizeof *values)];
            const float b = values[size_t(seed * 3 + step * 5) % (sizeof values / sizeof *values)];
            switch (step % 3)
            {
            case 0:
                stack.translate(a, b, step % 2 ? 0.0f : a);
                m[12] = a;
                m[13] = b;
                m[14] = step % 2 ? 0.0f : a;
                break;
            case 1:
                stack.scale(a, b, step % 2 ? 1.0f : b);
                m[0] = a;
                m[5] = b;
                m[10] = step % 2 ? 1.0f : b;
                break;
            default:
            {
                const float radians = angles[size_t(seed + step) % 8] / -180.0f * kPi;
                stack.rotate(radians, Vector3f(0.0f, 0.0f, 1.0f));
                Matrix4f::makeRotation(m.m, Vector3f(0.0f, 0.0f, 1.0f), radians);
                break;
            }
            }
            Matrix4f::multiply(expected.m, m.m, expected.m);
            ASSERT_TRUE(sameBits(stack.top(), expected)) << "seed " << seed << ", step " << step;
        }
    }
    // Any other axis goes through the full product as well.
    MatrixStack stack;
    stack.translate(3, 4, 5);
    Matrix4f expected = stack.top();
    Matrix4f r;
    Matrix4f::makeRotation(r.m, Vector3f(1.0f, 2.0f, 2.0f), 0.7f);
    Matrix4f::multiply(expected.m, r.m, expected.m);
    stack.rotate(0.7f, Vector3f(1.0f, 2.0f, 2.0f));
    EXPECT_TRUE(sameBits(stack.top(), expected));
}

// The rotation matrix of a zero angle is worked out without sine and cosine: it must be the
// matrix the formula gives with them.
TEST(MatrixStack, TheRotationOfAZeroAngleIsTheFormulasMatrix)
{
    for (float radians : {0.0f, -0.0f})
    {
        const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
        const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
        const float u = 1.0f - c;
        const float x = 0.0f, y = 0.0f, z = 1.0f;
        Matrix4f expected;
        for (int i = 0; i < 16; ++i)
            expected.m[i] = 0.0f;
        expected.m[0] = c + x * x * u;
        expected.m[1] = x * y * u - z * s;
        expected.m[2] = x * z * u + y * s;
        expected.m[4] = x * y * u + z * s;
        expected.m[5] = c + y * y * u;
        expected.m[6] = y * z * u - x * s;
        expected.m[8] = x * z * u - y * s;
        expected.m[9] = y * z * u + x * s;
        expected.m[10] = c + z * z * u;
        expected.m[15] = 1.0f;
        Matrix4f made;
        Matrix4f::makeRotation(made.m, Vector3f(0.0f, 0.0f, 1.0f), radians);
        EXPECT_EQ(std::memcmp(made.m, expected.m, sizeof made.m), 0) << radians;
    }
}

} // namespace
