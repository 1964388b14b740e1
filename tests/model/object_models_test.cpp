/*
 * Checks how an object's transform is put together from a base value and curve keys, how its depth
 * passes through data, setter and clone, and how a placed asset answers through the asset it
 * holds. The transform tests set the base, add keys for a time and a state, then read the sum
 * back. The asset tests build their models with new and autorelease, so that nothing has to be
 * released by hand. Shape answers depend on order: an asset is valid only after makeDefaultShape()
 * has given it points.
 */
#include "resource_test_support.h"
#include "model/flow/QXModelAsset.h"
#include "model/flow/QXModelObject.h"
#include "model/flow/QXModelObjectAsset.h"
#include "model/resources/QXModelPolygon.h"
#include "model/attributes/QXPAttributeAsset.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributePoint.h"
#include "model/attributes/QXPAttributeShape.h"

USING_NS_CC;

namespace {

// Passes fixed names to the base, so a test can build an asset directly with new.
class TestAsset : public QXModelAsset {
public:
    TestAsset() : QXModelAsset("TestAsset", "asset") {}
};

class TestPlaced : public QXModelObjectAsset {
public:
    TestPlaced() : QXModelObjectAsset("TestPlaced", "placed") {}
};

class ObjectModelTest : public ResourceModelTest {};

}  // namespace

TEST_F(ObjectModelTest, TransformAddsTheCurveOfTheState)
{
    auto* object = make<QXModelObject>("QXModelObject");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name(), "Untitled");
    // With no keys the curves add nothing, so the base values come back for any state, even one
    // never used, such as 5.
    for (int state : {0, 1, 5}) {
        EXPECT_EQ(object->position(0.7f, state), CCPointZero);
        EXPECT_EQ(object->scale(0.7f, state), ccp(1, 1));
        EXPECT_FLOAT_EQ(object->rotation(0.7f, state), 0.0f);
        EXPECT_FLOAT_EQ(object->opacity(0.7f, state), 1.0f);
    }
    EXPECT_FALSE(object->hiddenAttribute()->isVisible());
    EXPECT_FALSE(object->lockedAttribute()->isVisible());

    object->setPosition(ccp(100, 50));
    // The arguments are offset, time and state. In state 1 the base (100, 50) plus (10, 0) gives
    // (110, 50); state 0 has no key and stays at the base.
    object->addPositionKey(ccp(10, 0), 0.5f, 1);
    EXPECT_EQ(object->position(0.5f, 1), ccp(110, 50));
    EXPECT_EQ(object->position(0.5f, 0), ccp(100, 50));
    EXPECT_EQ(object->positionOffsetAt(0.5f, 1), ccp(10, 0));

    object->setRotation(30);
    object->addRotationKey(0, 0, 2);
    object->addRotationKey(10, 1, 2);
    // The offset runs from 0 at time 0 to 10 at time 1 on a base of 30. Only the open range 30 to
    // 40 is checked, so the form of the interpolation is not fixed here.
    const float between = object->rotation(0.5f, 2);
    EXPECT_GT(between, 30.0f);
    EXPECT_LT(between, 40.0f);
    EXPECT_FLOAT_EQ(object->rotationOffsetAt(1, 2), 10.0f);

    // The opacity offset always reads state 0.
    object->opacityAttribute()->addCurveKey(-0.5f, 0, 3);
    EXPECT_FLOAT_EQ(object->opacityOffsetAt(0), 0.0f);
    // Opacity itself does follow the state: the base 1 plus the key of -0.5 in state 3 gives 0.5.
    EXPECT_FLOAT_EQ(object->opacity(0, 3), 0.5f);
    object->opacityAttribute()->addCurveKey(-0.25f, 0, 0);
    EXPECT_FLOAT_EQ(object->opacityOffsetAt(0), -0.25f);
    EXPECT_EQ(object->defaultSize(), CCSize(100, 100));
}

TEST_F(ObjectModelTest, ZDepthIsReadWrittenAndCopied)
{
    auto* object = make<QXModelObject>("QXModelObject");
    // The depth is a plain text entry of the dictionary and is written back as text too.
    object->initWithDictionary(dict({{"zDepth", "7"}}));
    EXPECT_EQ(object->zDepth(), 7);
    EXPECT_STREQ(object->getDictionary()->valueForKey("zDepth")->getCString(), "7");
    object->setPosition(ccp(3, 4));
    auto* copy = dynamic_cast<QXModelObject*>(object->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->zDepth(), 7);
    EXPECT_EQ(copy->position(0, 0), ccp(3, 4));
    EXPECT_EQ(copy->name(), "Untitled");
    EXPECT_EQ(QXModelController::sharedInstance()->modelById(copy->id()), copy);
    // Reading data without a depth puts it back to 0; the earlier 7 is not kept.
    object->initWithDictionary(dict({}));
    EXPECT_EQ(object->zDepth(), 0);

    // The "QXModelObjectAsset" creator makes a plain object registered as "QXModelObject".
    QXModel* asset = QXModelController::sharedInstance()->createModel("QXModelObjectAsset");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->className(), "QXModelObject");
}

// Depths from the data beyond the kept range are clamped, so that a character's bullet one below
// it (and the world's other offsets) cannot overflow.
TEST_F(ObjectModelTest, ZDepthFromTheDataIsClampedToTheKeptRange)
{
    // The text -99999999999 does not even fit a 32-bit int and must still end at the lower limit
    // instead of wrapping round. -5 lies inside the range and passes unchanged.
    const int most = QXModelObject::kMaxZDepth;
    const struct {
        const char* text;
        int depth;
    } cases[] = {{"-2147483648", -most}, {"-99999999999", -most}, {"2147483647", most},
                 {"1000001", most},      {"-1000000", -most},     {"-5", -5}};
    auto* object = make<QXModelObject>("QXModelObject");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        object->initWithDictionary(dict({{"zDepth", c.text}}));
        EXPECT_EQ(object->zDepth(), c.depth);
    }
    // The smallest int, written as a subtraction because 2147483648 is no int literal. The setter
    // has to clamp just as the reader does.
    object->setZDepth(-2147483647 - 1);
    EXPECT_EQ(object->zDepth(), -most);
}

TEST_F(ObjectModelTest, AssetShapeValidity)
{
    auto* asset = new TestAsset();
    asset->autorelease();
    ASSERT_NE(asset->shapeModel(), nullptr);
    EXPECT_EQ(asset->shapeType(), 1);
    EXPECT_FALSE(asset->hasValidShape(1, 1));  // no points yet
    asset->makeDefaultShape(CCSize(40, 40), CCPointZero);
    EXPECT_TRUE(asset->hasValidShape(1, 1));
    // A size of 40 scaled by 0.01 leaves only 0.4.
    EXPECT_FALSE(asset->hasValidShape(0.01f, 0.01f));  // the corners weld together
    // The type was 1 even before the shape had points, so it tells whether there is a shape model,
    // not whether the shape is usable.
    asset->collisionShapeAttribute()->setShapeModel(nullptr);
    EXPECT_FALSE(asset->hasValidShape(1, 1));
    EXPECT_EQ(asset->shapeType(), 0);
}

// A placed asset whose "Asset" is empty, unknown or of another class answers as without one.
TEST_F(ObjectModelTest, PlacedAssetWithoutAnAsset)
{
    auto* placed = new TestPlaced();
    placed->autorelease();
    auto* asset = new TestAsset();
    asset->autorelease();
    asset->makeDefaultShape(CCSize(40, 40), CCPointZero);
    auto* notAnAsset = new QXModelObject();
    notAnAsset->autorelease();

    // The casts give both list elements one type, which the loop needs to deduce its list.
    for (QXModel* value : {static_cast<QXModel*>(nullptr), static_cast<QXModel*>(notAnAsset)}) {
        placed->setAsset(value);
        EXPECT_EQ(placed->asset(), nullptr);
        EXPECT_EQ(placed->shapeModel(), nullptr);
        EXPECT_EQ(placed->shapeType(), 0);
        EXPECT_FALSE(placed->hasValidShape());
        EXPECT_EQ(placed->displaySprite(), nullptr);
        EXPECT_TRUE(placed->assetComponents().empty());
    }
    // One line for both rounds together: the mismatch is not logged again by each getter that asks
    // for the asset.
    EXPECT_EQ(std::count_if(m_log.begin(), m_log.end(),
                            [](const std::string& line) { return line.find("object type id mismatch") != std::string::npos; }),
              1);
    placed->setAsset(asset);
    // The placed object hands out the asset's own shape, not a copy, so a change to the asset's
    // shape shows in it.
    EXPECT_EQ(placed->shapeModel(), asset->shapeModel());
    EXPECT_EQ(placed->shapeType(), 1);
    EXPECT_TRUE(placed->hasValidShape());
    // Validity follows the placed object's scale.
    placed->setScale(ccp(0.01f, 0.01f));
    EXPECT_FALSE(placed->hasValidShape());
}
