/*
 * Checks how a rope places itself between two anchored objects at the moment it is drawn.
 * pushTransform() works out both ends from the anchors, then sets position, rotation and
 * horizontal scale so that the picture spans the gap. The fixture needs no game world: a recording
 * renderer supplies a picture 100 wide, which makes the scale the rope's length divided by 100.
 */
#include "game/world/Rope.h"
#include "engine/display/Sprite.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

class RopeTest : public WeftTest::RendererTest
{
protected:
    void SetUp() override
    {
        WeftTest::RendererTest::SetUp();
        m_pPicture = new Weft::Texture("rope.png");
        m_pPicture->m_imageWidth = 100;
        m_pPicture->m_imageHeight = 4;
        // Registered before the rope is made, because the rope loads this picture when constructed
        // and sets its pivot from the width.
        renderer().setTexture("rope.png", m_pPicture.get());
        m_pRoot = new Weft::Sprite("root");
        m_pA = new Weft::Sprite("a");
        m_pB = new Weft::Sprite("b");
        m_pRope = new Rope("rope");
        m_pRoot->addChild(m_pA.get());
        m_pRoot->addChild(m_pB.get());
        m_pRoot->addChild(m_pRope.get());
    }
    // The fixture lets go of its sprites and texture before the base class takes the renderer
    // down.
    void TearDown() override
    {
        m_pRoot = nullptr;
        m_pA = m_pB = nullptr;
        m_pRope = nullptr;
        m_pPicture = nullptr;
        WeftTest::RendererTest::TearDown();
    }

    Weft::Texture::Ptr m_pPicture;
    Weft::Sprite::Ptr m_pRoot, m_pA, m_pB;
    Rope::Ptr m_pRope;
};

TEST_F(RopeTest, ThePictureEndsAtTheRopesOrigin)
{
    EXPECT_EQ("rope.png", m_pRope->getTexture()->getName());
    // Half the width of 100. The pivot moves the picture's end to the origin, so turning and
    // stretching leave that end on the first anchor.
    EXPECT_EQ(Weft::Vector2f(-50.0f, 0.0f), m_pRope->m_pivot);
    EXPECT_NE(std::string::npos, renderer().joined().find("loadTexture rope.png 0x00000000 true"));
}

TEST_F(RopeTest, StretchesFromItsSecondEndToItsFirstWhenDrawn)
{
    m_pA->m_position = Weft::Vector2f(100.0f, 50.0f);
    m_pB->m_position = Weft::Vector2f(0.0f, 0.0f);
    m_pB->m_rotationDegrees = 90.0f;
    m_pRope->setAnchor(0, m_pA.get(), Weft::Vector2f(10.0f, 0.0f));
    m_pRope->setAnchor(1, m_pB.get(), Weft::Vector2f(0.0f, 0.0f));
    m_pRope->pushTransform();
    // The first end is 100 + 10 = 110 across and 50 down. The second end has no offset, so turning
    // its object by 90 degrees does not move it.
    EXPECT_EQ(Weft::Vector2f(110.0f, 50.0f), m_pRope->m_position);
    EXPECT_NEAR(std::atan2(50.0, 110.0) / M_PI * 180.0, m_pRope->m_rotationDegrees, 1e-4);
    // The length is the root of 110² + 50² = 14600, about 120.83, which gives a scale of about
    // 1.208. The thickness is not stretched.
    EXPECT_NEAR(std::sqrt(110.0 * 110.0 + 50.0 * 50.0) / 100.0, m_pRope->m_scale.x, 1e-5);
    EXPECT_FLOAT_EQ(1.0f, m_pRope->m_scale.y);

    // Moving an anchored object moves the rope at the next draw, without any update.
    m_pA->m_position = Weft::Vector2f(-90.0f, 0.0f);
    renderer().renderDisplayList(m_pRoot.get());
    EXPECT_EQ(Weft::Vector2f(-80.0f, 0.0f), m_pRope->m_position);
    // A rope pointing straight left may come out as 180 or -180, depending on the sign of a zero,
    // so the sign is dropped.
    EXPECT_NEAR(180.0f, std::fabs(m_pRope->m_rotationDegrees), 1e-4f);
    EXPECT_NEAR(0.8f, m_pRope->m_scale.x, 1e-5f);
}

TEST_F(RopeTest, CoincidingEndsGiveAnInvisibleRopeTurnedByZero)
{
    m_pRope->setAnchor(0, m_pA.get(), Weft::Vector2f());
    m_pRope->setAnchor(1, m_pB.get(), Weft::Vector2f());
    // A leftover angle, to show that the rope writes zero and does not merely keep what it had.
    m_pRope->m_rotationDegrees = 33.0f;
    m_pRope->pushTransform();
    EXPECT_EQ(Weft::Vector2f(0.0f, 1.0f), m_pRope->m_scale);
    EXPECT_FLOAT_EQ(0.0f, m_pRope->m_rotationDegrees);
}

TEST_F(RopeTest, WithoutBothEndsOrAPictureWidthItKeepsItsLastPlacement)
{
    m_pRope->m_position = Weft::Vector2f(7.0f, 8.0f);
    m_pRope->m_scale = Weft::Vector2f(2.0f, 3.0f);
    m_pRope->setAnchor(0, m_pA.get(), Weft::Vector2f(10.0f, 0.0f));
    // An index past the two ends is ignored, so the rope still has one end and must not move.
    m_pRope->setAnchor(2, m_pB.get(), Weft::Vector2f()); // no such end
    m_pRope->pushTransform();
    EXPECT_EQ(Weft::Vector2f(7.0f, 8.0f), m_pRope->m_position);
    EXPECT_EQ(Weft::Vector2f(2.0f, 3.0f), m_pRope->m_scale);

    m_pRope->setAnchor(1, m_pB.get(), Weft::Vector2f(0.0f, 5.0f));
    // The ends now differ, so dividing their distance by this width would give an infinite scale.
    // The width is read at each draw, not just at construction.
    m_pPicture->m_imageWidth = 0;
    m_pRope->pushTransform();
    EXPECT_EQ(Weft::Vector2f(2.0f, 3.0f), m_pRope->m_scale);
    EXPECT_TRUE(std::isfinite(m_pRope->m_scale.x));
}

} // namespace
} // namespace GravelkeepTest
