/*
 * Fixes the numeric conventions of the engine's vectors, rectangles, line intersections and affine
 * transforms. The cases concentrate on direction of rotation, order of composition, boundaries and
 * degenerate input, where two reasonable implementations could differ. Results that floats hold
 * exactly are compared with equality, while most of those that go through trigonometry or an
 * inverse get a tolerance. The last test ties some enum constants to fixed numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cocos2d.h"

USING_NS_CC;

namespace {

TEST(Geometry, VectorsNormaliseRotateAndCompare)
{
    // A zero vector has no direction, and dividing by its length would give NaN; both forms answer
    // with the x axis instead.
    EXPECT_EQ(ccpNormalize(CCPointZero), ccp(1, 0));
    EXPECT_EQ(CCPointZero.normalize(), ccp(1, 0));
    EXPECT_TRUE(ccpNormalize(ccp(3, 4)).fuzzyEquals(ccp(0.6f, 0.8f), 1e-6f));

    // Counter-clockwise around the pivot.
    EXPECT_TRUE(ccp(2, 1).rotateByAngle(ccp(1, 1), static_cast<float>(M_PI / 2)).fuzzyEquals(ccp(1, 2), 1e-5f));
    EXPECT_TRUE(CCPoint::forAngle(0.5f).fuzzyEquals(ccp(std::cos(0.5f), std::sin(0.5f)), 0));

    // The tolerance is inclusive and applies to each axis alone. Both offsets here are 0.5, which
    // passes although the straight distance is about 0.71.
    EXPECT_TRUE(ccp(1, 1).fuzzyEquals(ccp(1.5f, 0.5f), 0.5f));
    EXPECT_FALSE(ccp(1, 1).fuzzyEquals(ccp(1.6f, 1), 0.5f));

    EXPECT_EQ(ccpLerp(ccp(0, 10), ccp(10, 20), 0.25f), ccp(2.5f, 12.5f));
    EXPECT_EQ(ccpCompMult(ccp(2, 3), ccp(4, -1)), ccp(8, -3));
    EXPECT_NEAR(ccpAngleSigned(ccp(1, 0), ccp(0, 1)), M_PI / 2, 1e-6);
    // The sign gives the direction of turn, negative for clockwise, and the length of the vectors
    // has no effect.
    EXPECT_NEAR(ccpAngleSigned(ccp(1, 0), ccp(0, -2)), -M_PI / 2, 1e-6);
    EXPECT_EQ(ccpAngleSigned(ccp(1, 0), ccp(5, 0)), 0.0f);
}

TEST(Geometry, ClampSwapsReversedBoundsAndMapsNaNToHigh)
{
    EXPECT_EQ(clampf(5, 0, 1), 1);
    EXPECT_EQ(clampf(-5, 0, 1), 0);
    // Bounds given as 1, 0 are read as 0 to 1, so 0.5 is left alone. In the same way 3, -3 becomes
    // -3 to 3 and caps 7 at 3.
    EXPECT_EQ(clampf(0.5f, 1, 0), 0.5f);
    EXPECT_EQ(clampf(7, 3, -3), 3);
    // NaN compares false with everything, so this result depends on how the comparisons in clampf
    // are arranged; rewriting them can change it.
    EXPECT_EQ(clampf(std::numeric_limits<float>::quiet_NaN(), 0, 2), 2);
}

TEST(Geometry, RectEdgesCountAsInside)
{
    const CCRect r(0, 0, 10, 5);
    EXPECT_TRUE(r.containsPoint(ccp(0, 0)));
    EXPECT_TRUE(r.containsPoint(ccp(10, 5)));
    EXPECT_FALSE(r.containsPoint(ccp(10.01f, 5)));
    EXPECT_TRUE(r.intersectsRect(CCRect(10, 5, 3, 3)));   // touching corner
    EXPECT_TRUE(r.intersectsRect(CCRect(-3, 0, 3, 1)));   // touching edge
    EXPECT_FALSE(r.intersectsRect(CCRect(10.5f, 0, 3, 3)));
    // Negative sizes are kept: max = origin + size.
    const CCRect edges(5, 5, -5, -5);
    // 5 + (-5) = 0, so the maximum lies below the origin and is not swapped with it.
    EXPECT_EQ(edges.getMaxX(), 0);
    EXPECT_EQ(edges.size.width, -5);
}

TEST(Geometry, LineIntersection)
{
    float s = 0, t = 0;
    // Crossing lines: parameters along AB and CD.
    ASSERT_TRUE(ccpLineIntersect(ccp(0, 0), ccp(2, 0), ccp(1, -1), ccp(1, 1), &s, &t));
    // S is the fraction of the way from A to B: (0,0) + 0.5 * (2,0) = (1,0), the crossing point.
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    // Beyond the segment: still true, S > 1.
    ASSERT_TRUE(ccpLineIntersect(ccp(0, 0), ccp(1, 0), ccp(3, -1), ccp(3, 1), &s, &t));
    EXPECT_FLOAT_EQ(s, 3.0f);
    // The same lines as above meet at S = 3, which is outside 0 to 1, so the segments themselves
    // do not touch.
    EXPECT_FALSE(ccpSegmentIntersect(ccp(0, 0), ccp(1, 0), ccp(3, -1), ccp(3, 1)));
    EXPECT_TRUE(ccpSegmentIntersect(ccp(0, 0), ccp(2, 0), ccp(1, -1), ccp(1, 1)));
    // Degenerate segments.
    EXPECT_FALSE(ccpLineIntersect(ccp(1, 1), ccp(1, 1), ccp(0, 0), ccp(1, 0), &s, &t));
    EXPECT_FALSE(ccpLineIntersect(ccp(0, 0), ccp(1, 0), ccp(2, 2), ccp(2, 2), &s, &t));
    // Parallel: false apart, true when coinciding.
    EXPECT_FALSE(ccpLineIntersect(ccp(0, 0), ccp(1, 0), ccp(0, 1), ccp(1, 1), &s, &t));
    // True although the segments cover x from 0 to 1 and from 2 to 3: this function compares
    // endless lines, not segments.
    EXPECT_TRUE(ccpLineIntersect(ccp(0, 0), ccp(1, 0), ccp(2, 0), ccp(3, 0), &s, &t));
    EXPECT_EQ(ccpIntersectPoint(ccp(0, 0), ccp(2, 2), ccp(0, 2), ccp(2, 0)), ccp(1, 1));
    // No crossing is reported as the zero point, which a caller cannot tell from a real crossing
    // at the origin.
    EXPECT_EQ(ccpIntersectPoint(ccp(0, 0), ccp(1, 0), ccp(0, 1), ccp(1, 1)), CCPointZero);
}

TEST(Geometry, AffineTransforms)
{
    const CCAffineTransform t = CCAffineTransformMake(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(CCPointApplyAffineTransform(ccp(1, 1), t), ccp(1 + 3 + 5, 2 + 4 + 6));

    // Concat applies t1 first.
    const CCAffineTransform scale = CCAffineTransformScale(CCAffineTransformIdentity, 2, 2);
    const CCAffineTransform move = CCAffineTransformTranslate(CCAffineTransformIdentity, 10, 0);
    // Scaling first gives 1 * 2 + 10 = 12, while moving first gives (1 + 10) * 2 = 22.
    EXPECT_EQ(CCPointApplyAffineTransform(ccp(1, 0), CCAffineTransformConcat(scale, move)), ccp(12, 0));
    EXPECT_EQ(CCPointApplyAffineTransform(ccp(1, 0), CCAffineTransformConcat(move, scale)), ccp(22, 0));
    // Translate applies before the transform it is given.
    EXPECT_EQ(CCPointApplyAffineTransform(ccp(1, 0), CCAffineTransformTranslate(scale, 10, 0)), ccp(22, 0));
    EXPECT_TRUE(CCPointApplyAffineTransform(ccp(1, 0), CCAffineTransformRotate(CCAffineTransformIdentity, M_PI / 2))
                    .fuzzyEquals(ccp(0, 1), 1e-6f));

    // The determinant is 1 * 4 - 2 * 3 = -2, so an inverse exists. The point (3,-2) goes to (2,4)
    // and must come back.
    const CCAffineTransform inv = CCAffineTransformInvert(t);
    EXPECT_TRUE(CCPointApplyAffineTransform(CCPointApplyAffineTransform(ccp(3, -2), t), inv).fuzzyEquals(ccp(3, -2), 1e-4f));
    // Singular: identity, never inf or NaN.
    EXPECT_TRUE(CCAffineTransformEqualToTransform(
        CCAffineTransformInvert(CCAffineTransformScale(CCAffineTransformIdentity, 0, 0)), CCAffineTransformIdentity));

    // A quarter turn sends the corners to (0,0), (0,2), (-1,0) and (-1,2), so the box that
    // encloses them starts at x = -1 and has width and height exchanged.
    const CCRect bounds = CCRectApplyAffineTransform(CCRect(0, 0, 2, 1), CCAffineTransformRotate(CCAffineTransformIdentity, M_PI / 2));
    EXPECT_NEAR(bounds.origin.x, -1, 1e-5);
    EXPECT_NEAR(bounds.size.width, 1, 1e-5);
    EXPECT_NEAR(bounds.size.height, 2, 1e-5);

    // The matrix is stored column by column: the first two pairs of the transform start at 0 and
    // 4, and the translation sits at 12 and 13.
    float m[16];
    CGAffineToGL(&t, m);
    EXPECT_EQ(m[0], 1);
    EXPECT_EQ(m[1], 2);
    EXPECT_EQ(m[4], 3);
    EXPECT_EQ(m[5], 4);
    EXPECT_EQ(m[12], 5);
    EXPECT_EQ(m[13], 6);
    EXPECT_EQ(m[15], 1);
}

TEST(Geometry, EnumValuesAreDataKeys)
{
    // Compared as plain numbers, so inserting or reordering an enumerator fails here even though
    // code that uses the names would still compile.
    EXPECT_EQ(kCCTextAlignmentLeft, 0);
    EXPECT_EQ(kCCTextAlignmentCenter, 1);
    EXPECT_EQ(kCCTextAlignmentRight, 2);
    EXPECT_EQ(kCCPositionTypeGrouped, 2);
    EXPECT_EQ(kResolutionFixedWidth, 4);
    EXPECT_EQ(kCCMenuHandlerPriority, -128);
    EXPECT_EQ(kCCNodeTagInvalid, -1);
}

}
