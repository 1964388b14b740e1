/*
 * Background layers are built from a model and measured by their tiles: how many there are, where
 * they sit and how they move. The fixture prepares a 200x100 sprite, caches its frame and links it
 * to the model through a container, as the layer finds its image along that path. Tests change
 * model attributes before create() and then inspect the parallax node's records, each of which
 * leads to one tile.
 */
#include "WorldFixture.h"
#include "WorldObjects.h"
#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributeSprite.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/resources/QXModelSprite.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "world/background/CCParallaxScrollNode.h"
#include "world/background/CCParallaxScrollOffset.h"
#include "world/background/QXPObjectBackgroundLayer.h"

using namespace cocos2d;

namespace {
class BackgroundLayerTest : public WorldTest {
protected:
    void SetUp() override
    {
        // Has to come first: it resets the engine and cleans the registry, which would discard the
        // models and cached frame made below.
        WorldTest::SetUp();
        auto* sprite = makeModel<QXModelSprite>("QXModelSprite");
        sprite->setSourceSize(CCSize(200, 100));
        sprite->setSize(CCSize(200, 100));
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("data/images/QXModelSprite_ID73.png");
        ASSERT_NE(texture, nullptr);
        // The frame is cached under the name the sprite model reports, because a sprite without a
        // cached frame produces no tile.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 200, 100)), sprite->frameName().c_str());
        container = makeModel<QXModelSpriteContainer>("QXModelSpriteContainer");
        container->addSprite(sprite);
        model = makeModel<QXModelObjectBackground>("QXModelObjectBackground");
        static_cast<QXPAttributeSprite*>(model->attributeNamed("Image"))->setValue(container);
        model->setPosition(CCPoint(568, 320));
        set("Speed", 1.0f);
    }
    // The cast is unchecked, so `name` has to be that of a float attribute.
    void set(const char* name, float value) { static_cast<QXPAttributeFloat*>(model->attributeNamed(name))->setValue(value); }
    // Goes through the parallax record to the node it moves. The index has to be below
    // tiles(layer).
    static CCNode* tile(QXPObjectBackgroundLayer* layer, unsigned int i)
    {
        return static_cast<CCParallaxScrollOffset*>(layer->parallaxNode()->offsets()->objectAtIndex(i))->getChild();
    }
    static unsigned int tiles(QXPObjectBackgroundLayer* layer) { return layer->parallaxNode()->offsets()->count(); }

    QXModelSpriteContainer* container = nullptr;
    QXModelObjectBackground* model = nullptr;
};
} // namespace

TEST_F(BackgroundLayerTest, TilesCrossTheScreenWithRoomToSpare)
{
    QXPObjectBackgroundLayer* layer = QXPObjectBackgroundLayer::create(model);
    EXPECT_EQ(layer->typeFlags(), 0x8);
    EXPECT_FLOAT_EQ(layer->extentAlongAngle(-1), 568.0f);
    EXPECT_FLOAT_EQ(layer->extentAlongAngle(1), 568.0f);
    // The centre 568 less the extent 568 and one tile width of 200 gives x = -200, so the strip
    // begins a full tile off screen.
    EXPECT_EQ(layer->startPosition(), CCPoint(-200, 320));
    EXPECT_EQ(layer->getPosition(), CCPoint(-200, 320));
    ASSERT_EQ(tiles(layer), 9u); // L = 1736 >= covered 0, 200, ..., 1600
    EXPECT_FLOAT_EQ(layer->parallaxNode()->range().width, 1736.0f);
    auto* record = static_cast<CCParallaxScrollOffset*>(layer->parallaxNode()->offsets()->objectAtIndex(0));
    // Tiles sit 199 apart although they are 200 wide, so neighbours overlap by one pixel. The
    // offset spans the whole strip, 9 * 199 = 1791.
    EXPECT_FLOAT_EQ(record->getScrollOffset().x, 9 * 199.0f);
    EXPECT_FLOAT_EQ(record->getRatio().x, 1.0f);
    // The first tile is centred at half its width, 100, and the second one step further, at 299.
    EXPECT_FLOAT_EQ(tile(layer, 1)->getPositionX(), 100.0f + 199.0f);
    EXPECT_FLOAT_EQ(tile(layer, 1)->getPositionY(), 0.0f);
    EXPECT_EQ(layer->parallaxNode()->getParent(), layer);

    // The strip holds the only reference to each tile once the creation pool drains.
    layer->retain();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(tile(layer, 0)->retainCount(), 1u);
    layer->release();
}

TEST_F(BackgroundLayerTest, ScrollsByItsSpeedAndAgainstTheCamera)
{
    set("Speed", 2.0f);
    QXPObjectBackgroundLayer* layer = QXPObjectBackgroundLayer::create(model);
    const float x = tile(layer, 2)->getPositionX();
    layer->update(1.0f / 60);
    // Here the speed is scaled by the frame time: 2 * 1/60, about 0.033 to the left.
    EXPECT_NEAR(tile(layer, 2)->getPositionX(), x - 2.0f / 60, 1e-4);

    set("Speed", 0.5f);
    QXPObjectBackgroundLayer* slow = QXPObjectBackgroundLayer::create(model);
    const float y = tile(slow, 2)->getPositionX();
    slow->scrollBy(3.0f, 1.0f / 60);
    // A positive camera step moves the tiles the other way, by 0.8 at half speed.
    EXPECT_NEAR(tile(slow, 2)->getPositionX(), y - 0.8f, 1e-4);

    slow->setPosition(CCPoint(40, 40));
    // Puts the layer back at its start position but leaves the tiles where scrolling took them, as
    // the last check shows.
    slow->reset();
    EXPECT_EQ(slow->getPosition(), CCPoint(-200, 320));
    EXPECT_NEAR(tile(slow, 2)->getPositionX(), y - 0.8f, 1e-4);
}

TEST_F(BackgroundLayerTest, FixedRotationKeepsTilesUpright)
{
    model->setRotation(30.0f);
    static_cast<QXPAttributeBoolean*>(model->attributeNamed("Fixed Rotation"))->setValue(true);
    QXPObjectBackgroundLayer* layer = QXPObjectBackgroundLayer::create(model);
    EXPECT_FLOAT_EQ(layer->getRotation(), 30.0f);
    // Without tiles the loop below would pass without checking anything.
    ASSERT_GT(tiles(layer), 0u);
    for (unsigned int i = 0; i < tiles(layer); ++i) {
        // The layer's 30 and the tile's -30 add up to 0, so the image stays upright while the
        // strip is tilted.
        EXPECT_FLOAT_EQ(tile(layer, i)->getRotation(), -30.0f) << i;
    }
}

TEST_F(BackgroundLayerTest, TileStepsThatCoverNothingAreBounded)
{
    struct Case {
        float tilingOffset;
        unsigned int tiles;
    };
    // A step of 0 or less gives one tile; a tiny step stops at the cap.
    for (const Case& c : {Case{-200.0f, 1}, Case{-350.0f, 1}, Case{-199.999f, QXPObjectBackgroundLayer::kMaxTiles}}) {
        set("Tiling Offset", c.tilingOffset);
        // Clears messages of earlier rows, so that the check for the cap message concerns this
        // layer only.
        log.clear();
        QXPObjectBackgroundLayer* layer = QXPObjectBackgroundLayer::create(model);
        EXPECT_EQ(tiles(layer), c.tiles) << c.tilingOffset;
        EXPECT_EQ(logged("tile count capped"), c.tiles > 1) << c.tilingOffset;
    }
}

TEST_F(BackgroundLayerTest, OpacityOutsideZeroToOneIsClamped)
{
    struct Case {
        float opacity;
        int expected;
    };
    // 0.5 * 255 = 127.5 is cut to 127. 1.01 would give 257, which does not fit in a byte and has
    // to stop at 255, and a negative value stops at 0.
    for (const Case& c : {Case{0.5f, 127}, Case{1.01f, 255}, Case{-0.1f, 0}, Case{1.0f, 255}}) {
        model->setOpacity(c.opacity);
        QXPObjectBackgroundLayer* layer = QXPObjectBackgroundLayer::create(model);
        auto* sprite = dynamic_cast<CCSprite*>(tile(layer, 0));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getOpacity(), c.expected) << c.opacity;
    }
}

TEST_F(BackgroundLayerTest, WithoutAUsableImageTheLayerIsEmpty)
{
    static_cast<QXPAttributeSprite*>(model->attributeNamed("Image"))->setValue(nullptr);
    QXPObjectBackgroundLayer* none = QXPObjectBackgroundLayer::create(model);
    EXPECT_EQ(tiles(none), 0u);
    // Nothing is asserted here: both calls just have to get through a layer without tiles.
    none->update(1.0f / 60);
    none->scrollBy(3.0f, 1.0f / 60);

    // A container whose sprite has no frame in the cache yields no tile.
    auto* empty = makeModel<QXModelSpriteContainer>("QXModelSpriteContainer");
    empty->addSprite(makeModel<QXModelSprite>("QXModelSprite"));
    static_cast<QXPAttributeSprite*>(model->attributeNamed("Image"))->setValue(empty);
    QXPObjectBackgroundLayer* frameless = QXPObjectBackgroundLayer::create(model);
    EXPECT_EQ(tiles(frameless), 0u);
    // An empty layer has no children at all, not even its parallax node, though parallaxNode() can
    // still be asked for its offsets.
    EXPECT_EQ(frameless->getChildrenCount(), 0u);
}
