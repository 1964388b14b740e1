/*
 * Tests sprite containers, sprites, animations and atlases built through the shared model
 * registry. A container picks its current sprite from time and speed, an animation keeps its
 * frames in depth order, and an atlas assigns positions to its sprites. Dictionaries refer to
 * other models by id, so a model must be registered before a connection naming it is read, and
 * removing one affects those that list it.
 */
#include "resource_test_support.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelAtlas.h"
#include "model/flow/QXModelObject.h"
#include "model/resources/QXModelSprite.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "model/attributes/QXPAttributeFloat.h"

USING_NS_CC;

namespace {

class SpriteAtlasTest : public ResourceModelTest {
protected:
    // The source size is one larger each way, so a test can tell whether a frame reports the
    // sprite size or the source size.
    QXModelSprite* sprite(float w, float h)
    {
        auto* s = make<QXModelSprite>("QXModelSprite");
        s->setSize(CCSize(w, h));
        s->setSourceSize(CCSize(w + 1, h + 1));
        return s;
    }
    QXModelSpriteContainer* container(int sprites)
    {
        auto* c = make<QXModelSpriteContainer>("QXModelSpriteContainer");
        // Widths count up from 1, so each frame can be recognised by its size.
        for (int i = 0; i < sprites; ++i)
            c->addSprite(sprite(static_cast<float>(i + 1), 1));
        return c;
    }
    static std::string idText(QXModel* model) { return std::to_string(model->id()); }
};

}  // namespace

// 30 frames per second, never a negative index, nothing for an empty container.
TEST_F(SpriteAtlasTest, FramePicking)
{
    struct Case {
        float speed, time;
        int count, index;
    };
    // The index is speed * time * 30, cut to an int and taken modulo the count. A time of 0.5
    // gives 15, and 15 % 4 = 3. For -15 the remainder -3 is raised by 4 to 1. 1e30 is clamped to
    // 2147483647, which also leaves 3. An empty container answers -1.
    const Case cases[] = {
        {1, 0.0f, 4, 0}, {1, 0.5f, 4, 3}, {1, 0.1f, 4, 3}, {2, 0.25f, 4, 3},
        {-1, 0.5f, 4, 1},   // -15 counts back from the end
        {-1, 0.1f, 3, 0},   // -3
        {1, 1e30f, 4, 3},   // beyond the int range: clamped, not undefined
        {1, 0.5f, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " x " << c.time << " over " << c.count);
        QXModelSpriteContainer* box = container(c.count);
        box->setAnimationSpeed(c.speed);
        box->setTime(c.time);
        EXPECT_EQ(box->currentFrameIndex(), c.index);
        if (c.index >= 0) {
            EXPECT_EQ(box->currentFrameSpriteSize(), box->spriteAt(c.index)->size());
            EXPECT_EQ(box->currentFrameSize(), box->spriteAt(c.index)->sourceSize());
        } else {
            EXPECT_EQ(box->currentFrameSize(), CCSizeZero);
            EXPECT_EQ(box->spriteFrameAt(0), nullptr);
            EXPECT_EQ(box->createAnimation(1, true), nullptr);
            EXPECT_EQ(box->texture(), nullptr);
        }
    }
}

TEST_F(SpriteAtlasTest, ContainerReadingAndCopies)
{
    auto* box = make<QXModelSpriteContainer>("QXModelSpriteContainer");
    QXModelSprite* a = sprite(1, 1);
    QXModelSprite* b = sprite(2, 2);
    QXModelSprite* c = sprite(3, 3);
    auto* notSprite = make<QXModelObject>("QXModelObject");
    // A speed of 0 reads as 1. A duration of 0 is filled in from the sprites connected later: 3 /
    // 30 = 0.1. The 2 given to timed is kept.
    box->initWithDictionary(dict({{"id", idText(box).c_str()}, {"duration", "0"}, {"animationSpeed", "0"}}));
    EXPECT_FLOAT_EQ(box->animationSpeed(), 1.0f);
    box->setTextureFlag(true);
    CCDictionary* connections = CCDictionary::create();
    connections->setObject(texts({idText(a).c_str(), idText(notSprite).c_str(), idText(b).c_str(), "555", idText(c).c_str()}),
                           "sprites");
    // The id of a non-sprite and the unknown 555 are skipped, and the rest keep their order. The
    // texture flag was set while the container was still empty, so connecting has to pass it on to
    // the sprites.
    box->initConnectionsWithDictionary(connections);
    ASSERT_EQ(box->spriteCount(), 3);
    EXPECT_FLOAT_EQ(box->duration(), 0.1f);
    EXPECT_TRUE(b->textureFlag());
    EXPECT_EQ(a->containerOf(), box);

    auto* timed = make<QXModelSpriteContainer>("QXModelSpriteContainer");
    timed->initWithDictionary(dict({{"id", idText(timed).c_str()}, {"duration", "2"}}));
    timed->initConnectionsWithDictionary(connections);
    EXPECT_FLOAT_EQ(timed->duration(), 2.0f);

    // The clone is deep: it has its own sprites, equal in size to the originals.
    auto* copy = static_cast<QXModelSpriteContainer*>(box->clone());
    ASSERT_EQ(copy->spriteCount(), 3);
    EXPECT_NE(copy->spriteAt(0), a);
    EXPECT_EQ(copy->spriteAt(1)->size(), b->size());
    EXPECT_TRUE(copy->textureFlag());
    EXPECT_FLOAT_EQ(copy->duration(), 0.1f);

    // Removing a container removes its sprites from the registry too.
    const unsigned int spriteId = a->id();
    // The sprite's id was read beforehand, as a may be gone after this call.
    box->remove();
    EXPECT_EQ(QXModelController::sharedInstance()->modelById(spriteId), nullptr);
    box->release();
}

TEST_F(SpriteAtlasTest, SpriteGeometryRoundTrip)
{
    // Geometry is written with two decimals, so 1.25 survives the round trip exactly.
    QXModelSprite* s = sprite(10, 20);
    s->setPos(ccp(1.25f, 2));
    s->setSourceRect(CCRect(1, 2, 3, 4));
    CCDictionary* entry = s->getDictionary();
    EXPECT_STREQ(entry->valueForKey("pos")->getCString(), "{1.25,2.00}");
    EXPECT_STREQ(entry->valueForKey("size")->getCString(), "{10.00,20.00}");
    EXPECT_STREQ(entry->valueForKey("sourceRect")->getCString(), "{{1.00,2.00},{3.00,4.00}}");
    QXModelSprite* t = make<QXModelSprite>("QXModelSprite");
    t->initWithDictionary(entry);
    EXPECT_EQ(t->pos(), s->pos());
    EXPECT_EQ(t->size(), s->size());
    EXPECT_EQ(t->sourceSize(), s->sourceSize());
    EXPECT_EQ(t->sourceRect(), s->sourceRect());
    EXPECT_EQ(t->frameName(), "QXModelSprite_ID" + idText(t));
}

TEST_F(SpriteAtlasTest, AnimationFramesStaySortedByDepth)
{
    auto* animation = make<QXModelAnimation>("QXModelAnimation");
    auto frame = [this](int depth) {
        auto* object = make<QXModelObject>("QXModelObject");
        object->setZDepth(depth);
        return object;
    };
    QXModelObject* f3 = frame(3);
    QXModelObject* f1 = frame(1);
    QXModelObject* f2 = frame(2);
    // Frames arrive as 3, 1, 2, so each has to find its place by depth.
    animation->addFrame(f3);
    animation->addFrame(f1);
    animation->addFrame(f2);
    EXPECT_EQ(animation->frameAt(0), f1);
    EXPECT_EQ(animation->frameAt(2), f3);

    animation->initWithDictionary(dict({{"id", idText(animation).c_str()}}));
    EXPECT_TRUE(animation->isLooped());
    animation->initWithDictionary(dict({{"id", idText(animation).c_str()}, {"looped", "0"}}));
    EXPECT_FALSE(animation->isLooped());

    auto* read = make<QXModelAnimation>("QXModelAnimation");
    CCDictionary* connections = CCDictionary::create();
    // The animation's own id stands between the two frames and is not taken as one; f2 then sorts
    // before f3.
    connections->setObject(texts({idText(f3).c_str(), idText(read).c_str(), idText(f2).c_str()}), "children");
    read->initConnectionsWithDictionary(connections);
    ASSERT_EQ(read->frameCount(), 2);
    EXPECT_EQ(read->frameAt(0), f2);

    auto* copy = static_cast<QXModelAnimation*>(animation->clone());
    ASSERT_EQ(copy->frameCount(), 3);
    EXPECT_FALSE(copy->isLooped());
    EXPECT_EQ(copy->frameAt(0)->zDepth(), 1);
    EXPECT_NE(copy->frameAt(0), f1);

    animation->removeAllFrames();
    EXPECT_EQ(animation->frameCount(), 0);
    EXPECT_EQ(QXModelController::sharedInstance()->modelById(f1->id()), nullptr);
}

TEST_F(SpriteAtlasTest, AtlasRepacksByHeight)
{
    auto* atlas = make<QXModelAtlas>("QXModelAtlas");
    atlas->widthAttribute()->setValue(256);
    atlas->heightAttribute()->setValue(256);
    atlas->paddingAttribute()->setValue(2);
    QXModelSprite* square = sprite(100, 100);
    QXModelSprite* low = sprite(100, 50);
    QXModelSprite* wide = sprite(200, 60);
    QXModelSprite* huge = sprite(300, 300);
    for (QXModelSprite* s : {square, low, wide, huge}) {
        // A position no placement here produces, so a (0, 0) afterwards must have been written by
        // repack().
        s->setPos(ccp(7, 7));
        atlas->addSprite(s);
    }
    // The tallest go first. huge exceeds the 256 atlas and square takes the corner. Beside it wide
    // would need 102 + 200 = 302, so it starts a row at 100 + 2 = 102. low still fits to the right
    // of square, at 102.
    atlas->repack();
    EXPECT_EQ(huge->pos(), CCPointZero);  // does not fit; the others are still placed
    EXPECT_EQ(square->pos(), CCPointZero);
    EXPECT_EQ(wide->pos(), ccp(0, 102));
    EXPECT_EQ(low->pos(), ccp(102, 0));

    // Removing a sprite model takes it out of every atlas that lists it and repacks.
    auto* other = make<QXModelAtlas>("QXModelAtlas");
    other->widthAttribute()->setValue(128);
    other->heightAttribute()->setValue(128);
    other->addSprite(low);
    // With square gone, wide moves to the corner. low no longer fits beside it, as 202 + 100
    // exceeds 256, so it goes below at 60 + 2 = 62.
    square->remove();
    square->release();
    EXPECT_FALSE(atlas->containsSprite(square));
    EXPECT_EQ(wide->pos(), CCPointZero);
    EXPECT_EQ(low->pos(), ccp(0, 62));
    low->remove();
    low->release();
    EXPECT_FALSE(other->containsSprite(low));
    EXPECT_EQ(atlas->sprites()->count(), 2u);

    // wide and huge remain; huge is still listed and written although it has no place.
    CCDictionary* written = atlas->getConnectionsDictionary();
    auto* ids = dynamic_cast<CCArray*>(written->objectForKey("sprites"));
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->count(), 2u);
    EXPECT_EQ(atlas->plistPath(), "data/atlases/atlas_ID" + idText(atlas) + ".plist");

    // Setters clamp to 128..4096.
    atlas->widthAttribute()->setValue(5000);
    EXPECT_FLOAT_EQ(atlas->widthAttribute()->value(), 4096.0f);
    atlas->heightAttribute()->setIntValue(50);
    EXPECT_FLOAT_EQ(atlas->heightAttribute()->value(), 128.0f);
}

TEST_F(SpriteAtlasTest, SpriteWidthOfTheAtlasMinusPaddingFits)
{
    auto* atlas = make<QXModelAtlas>("QXModelAtlas");
    // Reading an entry without sizes leaves both at 0, below the 128 that the setters enforce.
    atlas->initWithDictionary(dict({{"id", idText(atlas).c_str()}}));
    QXModelSprite* s = sprite(10, 10);
    s->setPos(ccp(3, 3));
    atlas->addSprite(s);
    atlas->repack();  // width and height 0: nothing fits
    EXPECT_EQ(s->pos(), CCPointZero);

    atlas->widthAttribute()->setValue(128);
    atlas->heightAttribute()->setValue(128);
    atlas->paddingAttribute()->setValue(4);
    // 124 plus the padding of 4 is exactly 128, which still has to fit. This sprite is taller than
    // s, so it is placed first and s goes to 20 + 4 = 24.
    QXModelSprite* full = sprite(124, 20);
    atlas->addSprite(full);
    atlas->repack();
    EXPECT_EQ(full->pos(), CCPointZero);
    EXPECT_EQ(s->pos(), ccp(0, 24));
}
