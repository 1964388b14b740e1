// Shared drawing functions: noise, closest point, colour sprite and the z-depth comparator.
#include "runtime_fixture.h"

#include <algorithm>
#include <cmath>

#include "runtime/QXPDrawing.h"

USING_NS_CC;
using namespace qxrt;

namespace {

using Drawing = RuntimeTest;

// The lattice is the integers, where the noise must be zero. The second loop samples between them.
TEST_F(Drawing, NoiseVanishesAtIntegersAndStaysBounded)
{
    for (double x : {-5000.0, -4097.0, -4096.0, -1.0, 0.0, 1.0, 7.0, 255.0, 256.0, 1e6, -1e6, 1e15, -1e15}) {
        EXPECT_NEAR(noise1(x), 0.0, 1e-9) << x;
    }
    // About 48,600 samples, so ASSERT is used: it stops at the first bad value instead of
    // reporting thousands.
    for (double x = -9000.0; x < 9000.0; x += 0.37) {
        const double n = noise1(x);
        ASSERT_TRUE(std::isfinite(n)) << x;
        ASSERT_LE(std::fabs(n), 1.0) << x;
    }
    // A double this large has no fractional part. NaN must be turned into an exact 0, since a NaN
    // result would compare unequal to everything.
    EXPECT_EQ(noise1(1e300), 0.0) << "huge arguments stay on the lattice";
    EXPECT_EQ(noise1(NAN), 0.0);
    EXPECT_EQ(noise1(INFINITY), 0.0);
}

TEST_F(Drawing, NoiseIsContinuousOnBothSidesOfThePreviousLimit)
{
    // Around -4096 (where x + 4096 turns negative) and at ordinary lattice points.
    for (double x0 : {-4096.0, -4095.0, -4097.0, -10000.0, 0.0, 3.0}) {
        for (double eps : {1e-3, 1e-5}) {
            // The bound shrinks with the step: 0.004 at 1e-3 and 0.00004 at 1e-5. A jump keeps its
            // size as eps shrinks, so it would break the smaller bound.
            EXPECT_NEAR(noise1(x0 - eps), noise1(x0), 4 * eps) << x0;
            EXPECT_NEAR(noise1(x0 + eps), noise1(x0), 4 * eps) << x0;
        }
    }
    double worst = 0.0;
    for (double x = -4100.0; x < -4090.0; x += 0.001) {
        worst = std::max(worst, std::fabs(noise1(x + 0.001) - noise1(x)));
    }
    EXPECT_LT(worst, 0.01);
}

TEST_F(Drawing, ClosestPointIsTheFootOfThePerpendicular)
{
    // The line is infinite, not clamped to the segment. For (0,10) against the diagonal, t = (0*10
    // + 10*10) / 200 = 0.5, which gives the foot (5,5).
    struct Case {
        float x1, y1, x2, y2, px, py;
        CCPoint foot;
        float tolerance;
    } cases[] = {
        {0, 0, 10, 0, 5, 7, ccp(5, 0), 1e-3f},
        {0, 0, 10, 10, 0, 10, ccp(5, 5), 1e-3f},
        {0, 0, 10, 10, 20, 20, ccp(20, 20), 1e-3f},   // on the line, past the segment
        {2, -3, 2, 9, 8, 1, ccp(2, 1), 1e-2f},        // vertical: finite thanks to the nudge
        {-5, 4, 5, 4, -100, -100, ccp(-100, 4), 1e-3f},
    };
    for (const Case& c : cases) {
        const CCPoint p = closestPointOnLine(c.x1, c.y1, c.x2, c.y2, c.px, c.py);
        EXPECT_NEAR(p.x, c.foot.x, c.tolerance) << c.px << "," << c.py;
        EXPECT_NEAR(p.y, c.foot.y, c.tolerance) << c.px << "," << c.py;
    }
}

TEST_F(Drawing, ColorSpriteStretchesOneRgbaTexel)
{
    // The texture holds one pixel but reports 300x40 as its content size, so a sprite rect of
    // 300x40 covers it exactly and the texel is stretched over the sprite.
    CCSprite* sprite = createColorSprite(CCSize(300, 40), 0, 0, 0, 255);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), CCSize(300, 40));
    CCTexture2D* texture = sprite->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
    EXPECT_EQ(texture->getPixelsWide(), 1u);
    EXPECT_EQ(texture->getPixelsHigh(), 1u);
    EXPECT_EQ(texture->getContentSize(), CCSize(300, 40));
    EXPECT_EQ(sprite->getTextureRect().size, CCSize(300, 40));
    EXPECT_EQ(sprite->retainCount(), 1u) << "autoreleased; the texture is held by the sprite alone";
    EXPECT_EQ(texture->retainCount(), 1u);
}

TEST_F(Drawing, CompareZOrderSortsByDepth)
{
    std::vector<QXModelObject*> models;
    for (int z : {3, -1, 2, 0}) {
        auto* m = keep(new FakeObjectModel("QXModelObject"));
        m->setZDepth(z);
        models.push_back(m);
    }
    EXPECT_TRUE(compareZOrder(models[1], models[0]));
    // An element must not sort before itself: std::stable_sort needs a strict ordering, and a
    // comparator using <= would break that.
    EXPECT_FALSE(compareZOrder(models[0], models[0]));
    std::stable_sort(models.begin(), models.end(), compareZOrder);
    std::vector<int> depths;
    for (QXModelObject* m : models) {
        depths.push_back(m->zDepth());
    }
    EXPECT_EQ(depths, (std::vector<int>{-1, 0, 2, 3}));
}

} // namespace
