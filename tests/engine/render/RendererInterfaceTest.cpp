/*
 * Tests the parts of the renderer interface that need no graphics device, together with the matrix
 * and vector helpers it builds on. The fixture tests go through a recording renderer and look at
 * vertex layouts, the singleton's lifetime, texture binding and the colour and matrix stacks. The
 * plain tests then check rotation, multiplication order, unprojection and text forms on bare
 * values. Matrices are held by columns, with the translation in elements 12 and 13, and stage y
 * points down.
 */
#include "engine/core/Matrix4.h"
#include "engine/core/Property.h"
#include "engine/core/Vector4.h"
#include "engine/render/Renderer.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace Weft;
using Lines = std::vector<std::string>;
using Structure = Renderer::VertexStructure;

namespace
{

// Adds nothing to the base fixture; it gives these tests a name of their own.
class RendererInterface : public WeftTest::RendererTest
{
};

TEST_F(RendererInterface, StrideSumsComponentsTimesComponentSize)
{
    struct Attribute
    {
        int32_t components;
        Structure::ComponentType type;
        Structure::Usage usage;
    };
    struct Case
    {
        std::vector<Attribute> attributes;
        int32_t stride;
    };
    // Floats count 4 bytes and unsigned bytes 1: three floats and four bytes make 3 × 4 + 4 × 1 =
    // 16. An attribute with usage VU_None still takes its room, 4 + 8 = 12, so it can serve as a
    // gap in front of the position.
    const Case cases[] = {
        {{}, 0},
        {{{2, Structure::CT_Float, Structure::VU_Position}, {2, Structure::CT_Float, Structure::VU_TexCoord}},
         16},
        {{{2, Structure::CT_Float, Structure::VU_Position}}, 8},
        {{{3, Structure::CT_Float, Structure::VU_Position},
          {4, Structure::CT_UnsignedByte, Structure::VU_Color}},
         16},
        {{{1, Structure::CT_Float, Structure::VU_None}, {2, Structure::CT_Float, Structure::VU_Position}},
         12},
        {{{4, static_cast<Structure::ComponentType>(7), Structure::VU_Normal}},
         0}, // unknown types take no room
    };
    for (const Case& c : cases)
    {
        // A new structure for each case, as attributes add up in one.
        Structure* s = renderer().createVertexStructure();
        for (const Attribute& a : c.attributes)
            s->addAttribute("a", a.components, a.type, a.usage, 1);
        EXPECT_EQ(s->getStride(), c.stride);
        ASSERT_EQ(s->m_attributes.size(), c.attributes.size());
    }
}

// The list order decides where an attribute lies within a vertex, so it must be the order of the
// calls.
TEST_F(RendererInterface, AttributesKeepTheOrderAndFieldsGiven)
{
    Structure* s = renderer().createVertexStructure();
    s->addAttribute("position", 2, Structure::CT_Float, Structure::VU_Position, 0);
    s->addAttribute("colour", 4, Structure::CT_UnsignedByte, Structure::VU_Color, 1);
    ASSERT_EQ(s->m_attributes.size(), 2u);
    EXPECT_EQ(s->m_attributes[1].m_name, "colour");
    EXPECT_EQ(s->m_attributes[1].m_nComponents, 4);
    EXPECT_EQ(s->m_attributes[1].m_type, Structure::CT_UnsignedByte);
    EXPECT_EQ(s->m_attributes[1].m_usage, Structure::VU_Color);
    EXPECT_EQ(s->m_attributes[1].m_isNormalized, 1);
}

// With a null base the offset alone is the address, which is how a bound vertex buffer is read;
// with a real pointer the data comes from client memory. The recorder writes the two down
// differently.
TEST_F(RendererInterface, ApplyWithAnOffsetAppliesFromTheOffsetAddress)
{
    renderer().clearCalls();
    Structure* textured = renderer().getTexturedVertexStructure();
    textured->apply(nullptr, 16); // an offset into the bound buffer
    static const float vertices[8] = {};
    textured->apply(vertices, 8);
    EXPECT_EQ(renderer().calls(),
              (Lines{"getTexturedVertexStructure", "structure0.apply 16", "structure0.apply client"}));
    // Two floats of position and two of texture coordinates make 16 bytes; position alone makes 8.
    // These getters come after the comparison because fetching a structure is itself recorded.
    EXPECT_EQ(textured->getStride(), 16);
    EXPECT_EQ(renderer().getUntexturedVertexStructure()->getStride(), 8);
}

TEST_F(RendererInterface, RendererIsARegisteredSingletonThatHoldsItself)
{
    Renderer* first = Renderer::getInstance();
    ASSERT_EQ(first, &renderer());
    // The one reference is the singleton's own: nothing in this test holds the renderer yet.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_TRUE(first->isRegistered());
    EXPECT_EQ(registry().findObject("Renderer", "renderer"), first);
    EXPECT_EQ(Renderer::getClassInfoStatic()->getName(), "Renderer");
    EXPECT_EQ(Renderer::getClassInfoStatic()->getParent(), Object::getClassInfoStatic());

    // Without this reference the first renderer would be gone as soon as the second takes its
    // place, and its count could not be read.
    Renderer::Ptr held = first;
    // Constructing a renderer is enough to make it the instance; the former one loses the
    // singleton's reference.
    WeftTest::RecordingRenderer* second = new WeftTest::RecordingRenderer("second");
    EXPECT_EQ(Renderer::getInstance(), second);
    EXPECT_EQ(first->getReferenceCount(), 1u); // only our reference is left
    held = nullptr;
    // The second is known here just by a plain pointer, which must not be used after this call.
    Renderer::releaseInstance();
    EXPECT_EQ(Renderer::getInstance(), nullptr);
}

// A texture on unit 1 does not count, and binding null to unit 0 clears it again.
TEST_F(RendererInterface, HasBoundTextureLooksAtUnitZeroOnly)
{
    Texture::Ptr texture = new Texture("tex");
    EXPECT_FALSE(renderer().hasBoundTexture());
    renderer().bindTexture(texture, 1);
    EXPECT_FALSE(renderer().hasBoundTexture());
    renderer().bindTexture(texture, 0);
    EXPECT_TRUE(renderer().hasBoundTexture());
    renderer().bindTexture(nullptr, 0);
    EXPECT_FALSE(renderer().hasBoundTexture());
}

TEST_F(RendererInterface, RecordingRendererTracksColourAndMatricesAndShrugsOffEmptyPops)
{
    renderer().setColor(Color(0xFF808080u));
    renderer().pushColor();
    renderer().multiplyColor(Color(0x80FFFFFFu));
    // Colours multiply by channel with 0xFF as one: 0xFF × 0x80 gives 0x80 on top, and the other
    // channels keep their 0x80.
    EXPECT_EQ(renderer().getColor(), Color(0x80808080u));
    renderer().popColor();
    renderer().popColor(); // empty: the colour stays
    EXPECT_EQ(renderer().getColor(), Color(0xFF808080u));

    // The third and fourth arguments are top and bottom, so y runs from -160 at the top to 160 at
    // the bottom. That makes the y scale 2 / -320 = -1/160, and the symmetric ranges leave no
    // offset in elements 12 and 13.
    renderer().ortho(-240, 240, -160, 160, -1, 1);
    const Matrix4f projection = renderer().getProjectionMatrix();
    EXPECT_FLOAT_EQ(projection[0], 1.0f / 240.0f);
    EXPECT_FLOAT_EQ(projection[5], -1.0f / 160.0f); // stage y points down
    EXPECT_FLOAT_EQ(projection[10], -1.0f);
    EXPECT_EQ(projection[12], 0.0f);
    EXPECT_EQ(projection[13], 0.0f);
    EXPECT_EQ(projection[15], 1.0f);

    // Done without a push, so the pop below finds a single matrix. It must keep both the matrix
    // and this translation, to which the later step adds: 5 + 1 = 6.
    renderer().translate(Vector2f(5, 6), Renderer::MM_ModelView);
    renderer().popMatrix(Renderer::MM_ModelView); // the last matrix stays
    EXPECT_EQ(renderer().getMatrixDepth(Renderer::MM_ModelView), 1u);
    EXPECT_EQ(renderer().getModelViewMatrix()[12], 5.0f);
    renderer().translate(Vector2f(1, 0),
                         static_cast<Renderer::MatrixMode>(9)); // any other mode is model-view
    EXPECT_EQ(renderer().getModelViewMatrix()[12], 6.0f);
    // Neither the translations nor the odd mode reached the texture stack.
    EXPECT_EQ(renderer().getTextureMatrix(), Matrix4f());
}

TEST(Matrix4, NewMatrixIsTheIdentity)
{
    const Matrix4f m;
    // The diagonal of a 4 by 4 matrix lies at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    EXPECT_EQ(Matrix4f::identity(), m);
}

TEST(Matrix4, RotationByNinetyDegreesMapsTheXAxisOntoTheYAxis)
{
    // The renderer passes minus the angle: degrees / -180 × π.
    Matrix4f r;
    // Elements 0 to 3 are the image of the x axis, so r[1] = 1 says that x turns onto y. The
    // cosine is not quite 0 because π is rounded to a float, hence the tiny value expected in
    // r[0].
    Matrix4f::makeRotation(r.m, Vector3f(0, 0, 1), 90.0f / -180.0f * 3.1415927f);
    EXPECT_EQ(r[1], 1.0f);
    EXPECT_EQ(r[4], -1.0f);
    EXPECT_NEAR(r[0], -4.37e-8f, 1e-9f);
    EXPECT_EQ(r[0], r[5]);
    EXPECT_FLOAT_EQ(r[10], 1.0f); // c + (1 - c), rounded
    EXPECT_EQ(r[15], 1.0f);

    // The axis is brought to length 1 first, so (0, 0, 2) must give the very same matrix as (0, 0,
    // 1).
    Matrix4f scaledAxis;
    Matrix4f::makeRotation(scaledAxis.m, Vector3f(0, 0, 2), 0.5f);
    Matrix4f unitAxis;
    Matrix4f::makeRotation(unitAxis.m, Vector3f(0, 0, 1), 0.5f);
    EXPECT_EQ(scaledAxis, unitAxis);

    // An axis of length 0 cannot be normalised. It is used as zeros instead, which leaves the
    // cosine on the diagonal and no NaN.
    Matrix4f zeroAxis;
    Matrix4f::makeRotation(zeroAxis.m, Vector3f(0, 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(zeroAxis[0], std::cos(0.5f));
    EXPECT_EQ(zeroAxis[1], 0.0f);
    EXPECT_EQ(zeroAxis[15], 1.0f);
}

TEST(Matrix4, PostMultipliedTranslationMovesAlongTheRotatedAxes)
{
    Matrix4f top;
    Matrix4f r;
    Matrix4f::makeRotation(r.m, Vector3f(0, 0, 1), 90.0f / -180.0f * 3.1415927f);
    // The output is also the left input, so multiply has to cope with writing over what it reads.
    Matrix4f::multiply(top.m, r.m, top.m); // top × R
    Matrix4f t;
    t[12] = 10.0f;
    Matrix4f::multiply(top.m, t.m, top.m); // top × T
    const float origin[4] = {0, 0, 0, 1};
    float moved[4];
    // The translation, multiplied in last, acts first on the point: (0, 0) moves to (10, 0), and
    // the quarter turn then takes it to (0, 10).
    multiplyVector4Matrix4(top.m, origin, moved);
    EXPECT_NEAR(moved[0], 0.0f, 1e-5f);
    EXPECT_NEAR(moved[1], 10.0f, 1e-5f);
    EXPECT_EQ(moved[3], 1.0f);
}

// Holds the projection of a 320 by 480 stage and unprojects window points of a 640 by 960 viewport
// through it, two pixels to a stage unit.
class Unproject : public ::testing::Test
{
protected:
    // The stack's ortho(l, r, b, t, n, f) with the renderer's (-160, 160, -240, 240, -1, 1):
    // top and bottom reach it swapped.
    Unproject()
    {
        const float l = -160, r = 160, b = 240, t = -240, n = -1, f = 1;
        for (float& v : projection.m)
            v = 0;
        // The scales come to 2/320 = 1/160 and 2/-480 = -1/240; the negative one turns y
        // downwards. The ranges are symmetric, so the three offsets are zero.
        projection[0] = 2 / (r - l);
        projection[5] = 2 / (t - b);
        projection[10] = -2 / (f - n);
        projection[12] = -(r + l) / (r - l);
        projection[13] = -(t + b) / (t - b);
        projection[14] = -(f + n) / (f - n);
        projection[15] = 1;
    }
    // Unprojects a window point at depth 0 with an identity model-view. Returns 1 on success and 0
    // when the matrices cannot be inverted, in which case out keeps its values.
    int32_t run(float winX, float winY, float out[3])
    {
        const Matrix4f modelView;
        const int32_t viewport[4] = {0, 0, 640, 960};
        return unprojectPoint(modelView.m, projection.m, viewport, &out[0], &out[1], &out[2], winX, winY,
                              0.0f);
    }
    Matrix4f projection;
};

TEST_F(Unproject, ViewportCentreIsTheStageOrigin)
{
    float out[3] = {};
    ASSERT_EQ(run(320, 480, out), 1);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
}

// Window y counts from the bottom: 0 becomes -1 in the clip cube, and -1 / (-1/240) is 240, the
// lower edge of the stage.
TEST_F(Unproject, FrameBufferOriginIsTheBottomLeftOfTheYDownStage)
{
    float out[3] = {};
    ASSERT_EQ(run(0, 0, out), 1);
    EXPECT_FLOAT_EQ(out[0], -160.0f);
    // The tolerance is little more than one float step at this size, about 1.5e-5.
    EXPECT_NEAR(out[1], 239.99998f, 2e-5f);
}

TEST_F(Unproject, SingularProjectionFailsAndLeavesTheOutputs)
{
    for (float& v : projection.m)
        v = 0;
    // Marker values that no result would give by chance, to show the failed call wrote nothing.
    float out[3] = {7, 7, 7};
    EXPECT_EQ(run(1, 1, out), 0);
    EXPECT_EQ(out[0], 7.0f);
}

TEST(VectorTextForms, ThreeFourAndSixteenValuesRoundTrip)
{
    Vector3f v3;
    readValue("(1.5,-2,3)", v3);
    EXPECT_EQ(v3, Vector3f(1.5f, -2, 3));
    std::ostringstream o3;
    writeValue(o3, v3);
    EXPECT_EQ(o3.str(), "(1.5,-2,3)");

    // Preset to 9 so that components the text does not mention can be told from ones read or
    // zeroed.
    Vector4f v4(9, 9, 9, 9);
    readValue("(1,2)", v4); // what the text lacks stays
    EXPECT_EQ(v4, Vector4f(1, 2, 9, 9));
    std::ostringstream o4;
    writeValue(o4, Vector4f(1, 2, 3, 4));
    EXPECT_EQ(o4.str(), "(1,2,3,4)");

    Matrix4f m;
    // Elements are written in storage order, so index 13, the y translation, comes out as the
    // fourteenth number.
    m[13] = -0.5f;
    std::ostringstream om;
    writeValue(om, m);
    EXPECT_EQ(om.str(), "(1,0,0,0,0,1,0,0,0,0,1,0,0,-0.5,0,1)");
    Matrix4f back;
    readValue(om.str(), back);
    EXPECT_EQ(back, m);
}

} // namespace
