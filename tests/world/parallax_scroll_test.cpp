/*
 * Exercises a strip of tiles that scrolls without end: where the tiles are laid out, how a
 * velocity and the strip's ratio move them, and how a tile that leaves on one side comes back on
 * the other. The fixture builds the strip, and the tests read it back through the node's offset
 * records, which pair a child with its ratio and wrap distance. To see a wrap in one step, a test
 * first puts a tile next to the edge by hand.
 */
#include "WorldFixture.h"
#include "world/background/CCParallaxScrollNode.h"
#include "world/background/CCParallaxScrollOffset.h"

using namespace cocos2d;

namespace {
class ParallaxScrollTest : public WorldTest {
protected:
    // `count` tiles of 200 x 100 at scale 1, spacing -1 as the background layer sets it.
    CCParallaxScrollNode* strip(int count, float ratioX, float rangeWidth)
    {
        CCParallaxScrollNode* node = CCParallaxScrollNode::createParallaxScrollNode();
        CCArray* tiles = CCArray::create();
        for (int i = 0; i < count; ++i) {
            CCNode* tile = CCNode::create();
            tile->setContentSize(CCSize(200, 100));
            tiles->addObject(tile);
        }
        // The -50 in y cancels half the tile height of 100, so the centred tiles end up at y 0.
        node->addInfiniteScrollChildren(tiles, 0, CCPoint(ratioX, 0), CCPoint(0, -50), CCPoint(1, 0), CCPointZero,
                                        CCPoint(-1, 0));
        node->setRange(CCSize(rangeWidth, 0));
        return node;
    }
    static CCNode* child(CCParallaxScrollNode* node, unsigned int i)
    {
        return static_cast<CCParallaxScrollOffset*>(node->offsets()->objectAtIndex(i))->getChild();
    }
};
} // namespace

TEST_F(ParallaxScrollTest, InitTakesTheWindowAsRange)
{
    CCParallaxScrollNode* node = CCParallaxScrollNode::createParallaxScrollNode();
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->range().width, 1136.0f);
    EXPECT_FLOAT_EQ(node->range().height, 640.0f);
    EXPECT_FLOAT_EQ(node->getAnchorPoint().x, 0.0f);
    EXPECT_FLOAT_EQ(node->childRotation(), 0.0f);

    CCParallaxScrollOffset* record = CCParallaxScrollOffset::create();
    EXPECT_FLOAT_EQ(record->getRatio().x, 0.0f);
    EXPECT_EQ(record->getChild(), nullptr);
}

TEST_F(ParallaxScrollTest, StripPlacesTilesSideBySideWithTheirWrapDistance)
{
    CCParallaxScrollNode* node = strip(9, 1.0f, 1736);
    ASSERT_EQ(node->offsets()->count(), 9u);
    ASSERT_EQ(node->getChildrenCount(), 9u);
    for (unsigned int i = 0; i < 9; ++i) {
        CCParallaxScrollOffset* record = static_cast<CCParallaxScrollOffset*>(node->offsets()->objectAtIndex(i));
        // Tiles have their anchor in the middle, so the first sits at 200 / 2 = 100. The spacing
        // of -1 makes neighbours overlap by one, which gives steps of 199.
        EXPECT_FLOAT_EQ(record->getChild()->getPositionX(), 100.0f + 199.0f * i) << i;
        EXPECT_FLOAT_EQ(record->getChild()->getPositionY(), 0.0f);
        EXPECT_FLOAT_EQ(record->getScrollOffset().x, 9 * 199.0f);
        EXPECT_FLOAT_EQ(record->getChild()->getAnchorPoint().x, 0.5f);
    }
}

TEST_F(ParallaxScrollTest, VelocityTimesRatioMovesAndTilesWrapBothWays)
{
    CCParallaxScrollNode* node = strip(9, 0.5f, 1736);
    // d = 3 at 1/60: -3 x 32 x 0.5 / 60 = -0.8.
    node->updateWithVelocity(CCPoint(-3, -3), 1.0f / 60);
    EXPECT_NEAR(child(node, 1)->getPositionX(), 299.0f - 0.8f, 1e-4);
    EXPECT_FLOAT_EQ(child(node, 1)->getPositionY(), 0.0f);

    // Far enough left that x + 200 < 0: the first tile jumps right by the strip.
    child(node, 0)->setPositionX(-199.5f);
    // The step takes the tile to -199.5 - 0.8 = -200.3, and -200.3 + 200 is below 0, so the strip
    // length of 9 x 199 = 1791 is added.
    node->updateWithVelocity(CCPoint(-3, -3), 1.0f / 60);
    EXPECT_NEAR(child(node, 0)->getPositionX(), -200.3f + 1791.0f, 1e-3);

    // Moving right past the range: jumps left by the strip.
    child(node, 8)->setPositionX(1736.0f);
    node->updateWithVelocity(CCPoint(3, 3), 1.0f / 60);
    EXPECT_NEAR(child(node, 8)->getPositionX(), 1736.8f - 1791.0f, 1e-3);
}

TEST_F(ParallaxScrollTest, ChildRotationTurnsEveryAddedChild)
{
    CCParallaxScrollNode* node = CCParallaxScrollNode::createParallaxScrollNode();
    node->setChildRotation(-30.0f);
    CCNode* tile = CCNode::create();
    tile->setContentSize(CCSize(10, 10));
    node->addChild(tile, 0, CCPoint(1, 0), CCPoint(0, 0), CCPoint(10, 0), CCPointZero);
    EXPECT_FLOAT_EQ(tile->getRotation(), -30.0f);
    // The position passed in is the tile's left edge: 0 plus half the width of 10 gives 5.
    EXPECT_FLOAT_EQ(tile->getPositionX(), 5.0f);
}
