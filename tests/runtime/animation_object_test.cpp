// Animation object: children built through the factory, placement, the clock at 30 frames per
// second with loop and finish callback, the calls handed to image and particle children, the
// gameplay world of the running scene, and ownership.
#include "runtime_fixture.h"

#include "model/attributes/QXPAttributeString.h"
#include "model/catalog/QXModelObjectButton.h"
#include "model/resources/QXModelAnimation.h"
#include "runtime/QXPAnimationObject.h"

USING_NS_CC;
using namespace qxrt;

namespace {

// Counts how often the finish callback fires. It derives from CCObject because callfunc_selector
// casts the method to a CCObject member pointer.
class Finish : public CCObject {
public:
    void done() { ++count; }
    int count = 0;
};

class AnimationObject : public RuntimeTest {
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        // Only these four class names get a creator here. A model with another class name, such as
        // the label in the first test, therefore yields no child, which lets that test check the
        // null entry.
        for (const char* cls : {"QXModelObjectAssetUnit", "QXModelObjectAssetParticles", "QXModelObjectAssetPowerup",
                                "QXModelObjectAssetLight"}) {
            const std::string className = cls;
            // The lambda copies className, because it is called long after this loop iteration's
            // string is gone.
            QXPObjectFactory::registerClass(className, [className](QXModel* model) -> QXPObject* {
                note("create " + className);
                // The kind flag is the one thing that sets a powerup apart from the other test
                // objects; the gameplay test relies on it when it expects the powerup's body to
                // follow the animation.
                const int flags = className == "QXModelObjectAssetPowerup" ? kObjectKindPowerup : 0;
                TestObject* object = TestObject::create(model->name(), flags);
                // A fixed base size makes the bounds predictable: at scale 2 by 3 the unit in the
                // first test measures 20 x 30.
                object->setContentSize(CCSize(10, 10));
                return object;
            });
        }
        // Images come through their own creator, not the class registry. The speed and loop flag
        // it receives are logged, so a test can see that the animation's settings are passed on.
        QXPObjectFactory::setImageCreator([](QXModelObject* model, float speed, bool looped) -> CCNode* {
            note("image " + model->name() + " speed " + std::to_string(speed) + (looped ? " looped" : " once"));
            return TestImage::create(model->name());
        });
    }

    QXModelAnimation* animation(float duration, float speed, bool looped)
    {
        auto* a = keep(new QXModelAnimation());
        a->setDuration(duration);
        a->setAnimationSpeed(speed);
        a->setLooped(looped);
        return a;
    }
    // Names the model, sets its depth and hands it to the animation. Returning the concrete type M
    // lets callers reach image-only setters such as setStickToEdge without a cast.
    template <class M>
    M* frame(QXModelAnimation* a, M* model, const std::string& name, int z = 0)
    {
        keep(model);
        model->nameAttribute()->setValue(name);
        model->setZDepth(z);
        a->addFrame(model);
        return model;
    }
    // Adds a model that reports the given class name, which is what selects the creator. The
    // spawner flag belongs to the model; whether the built object takes it over depends on the
    // last argument of create().
    QXModelObject* fake(QXModelAnimation* a, const std::string& cls, const std::string& name, int z = 0,
                        bool spawner = false)
    {
        return frame(a, new FakeObjectModel(cls, spawner), name, z);
    }
    QXModelObjectImage* image(QXModelAnimation* a, const std::string& name, int z = 0)
    {
        return frame(a, new QXModelObjectImage(), name, z);
    }
};

// The frames are added as unit, picture, label, light with depths 2, 1, 0, 1. Sorted by depth they
// read label, picture, light, unit, so construction order and child order differ and the two can
// be checked apart.
TEST_F(AnimationObject, BuildsSupportedChildrenInModelIdOrderAtTheirDepth)
{
    QXModelAnimation* a = animation(1.0f, 1.0f, true);
    QXModelObject* unit = fake(a, "QXModelObjectAssetUnit", "unit", 2);
    QXModelObjectImage* picture = image(a, "picture", 1);
    QXModelObject* label = fake(a, "QXModelObjectLabel", "label", 0);
    QXModelObject* light = fake(a, "QXModelObjectAssetLight", "light", 1);
    // Set to true beforehand so that the later check proves that building the animation clears it
    // on the model itself.
    picture->setStickToEdge(true);
    unit->setPosition(ccp(30, -20));
    unit->setRotation(45);
    unit->setScale(ccp(2, 3));

    QXPAnimationObject* o = QXPAnimationObject::create(a, nullptr, false);
    // The animation lists its frames by depth; the children are built in that order but added
    // in model-id order (unit, picture, light; the label builds nothing).
    EXPECT_EQ(calls(), (std::vector<std::string>{"image picture speed 1.000000 looped", "create QXModelObjectAssetLight",
                                                 "create QXModelObjectAssetUnit"}));
    ASSERT_EQ(o->getChildrenCount(), 3u);
    auto* first = static_cast<CCNode*>(o->getChildren()->objectAtIndex(0));
    auto* second = static_cast<CCNode*>(o->getChildren()->objectAtIndex(1));
    auto* third = static_cast<CCNode*>(o->getChildren()->objectAtIndex(2));
    EXPECT_EQ(static_cast<TestObject*>(first)->name, "unit");
    EXPECT_EQ(static_cast<TestImage*>(second)->name, "picture");
    EXPECT_EQ(static_cast<TestObject*>(third)->name, "light");
    EXPECT_EQ(first->getZOrder(), 2);
    EXPECT_EQ(second->getZOrder(), 1);
    EXPECT_FALSE(picture->stickToEdge()) << "images inside animations do not stick to edges";

    EXPECT_EQ(first->getPosition(), ccp(30, -20));
    EXPECT_FLOAT_EQ(first->getRotation(), 45.0f);
    EXPECT_FLOAT_EQ(first->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(first->getScaleY(), 3.0f);

    // Object indices match the model's frame indices, not the child array. The label keeps its
    // slot with a null entry, so an index stays valid for both sides.
    for (int i = 0; i < a->frameCount(); ++i) {
        QXModelObject* model = a->frameAt(i);
        CCNode* node = o->objectAtIndex(i);
        if (model == label) {
            EXPECT_EQ(node, nullptr);
        } else {
            ASSERT_NE(node, nullptr);
        }
    }
    // An index past the last frame gives null instead of reading out of range.
    EXPECT_EQ(o->objectAtIndex(99), nullptr);
    (void)light;

    // Bounds: the union of the children's scaled sizes around the object's position and the
    // origin: unit 20 x 30, picture 40 x 20, light 10 x 10.
    EXPECT_EQ(o->boundingRect().origin, ccp(-20, -15));
    // The widest child is 40 and the tallest is 30, each centred, so the box starts at minus half
    // of both: -20, -15. The unit's offset of 30, -20 does not enlarge it.
    EXPECT_EQ(o->boundingRect().size, CCSize(40, 30));
}

// The count is cut down, not rounded: 0.99 s gives 29.7 and so 29 frames. An object created
// without a model counts zero frames.
TEST_F(AnimationObject, FrameCountIsTheDurationAtThirtyPerSecond)
{
    const struct {
        float duration;
        int frames;
    } cases[] = {{1.0f, 30}, {0.5f, 15}, {0.0f, 0}, {0.99f, 29}, {2.0f, 60}};
    for (const auto& c : cases) {
        EXPECT_EQ(QXPAnimationObject::create(animation(c.duration, 1.0f, true), nullptr, false)->frameCount(), c.frames)
            << c.duration;
    }
    EXPECT_EQ(QXPAnimationObject::create(nullptr, nullptr, false)->frameCount(), 0);
}

TEST_F(AnimationObject, ClockRunsAtTheSpeedWhileVisibleAndEndsPastTheDuration)
{
    QXModelAnimation* a = animation(0.5f, 2.0f, true);
    QXPAnimationObject* o = QXPAnimationObject::create(a, nullptr, false);
    Finish finish;
    o->setFinishCallback(callfunc_selector(Finish::done), &finish);
    // A sixteenth of a second is exact in binary, so four updates at speed 2 add 0.125 each and
    // land on 0.5 with no rounding error. That is what makes the boundary check dependable.
    const float dt = 1.0f / 16.0f;
    for (int i = 0; i < 4; ++i) {
        o->update(dt); // 0.25 s of play reaches the duration exactly
    }
    EXPECT_FLOAT_EQ(o->time(), 0.5f);
    EXPECT_EQ(finish.count, 0);
    // Reaching the duration does not end the pass; going beyond it does. The fifth update would
    // make 0.625, so the callback fires and the clock returns to 0 and drops the surplus 0.125.
    o->update(dt);
    EXPECT_EQ(finish.count, 1);
    EXPECT_FLOAT_EQ(o->time(), 0.0f);

    o->setVisible(false);
    for (int i = 0; i < 20; ++i) {
        o->update(dt);
    }
    EXPECT_FLOAT_EQ(o->time(), 0.0f) << "the clock stands still while hidden";
    EXPECT_EQ(finish.count, 1);

    o->setVisible(true);
    // Each pass takes five updates from 0, so fifteen updates add three calls to the one already
    // counted.
    for (int i = 0; i < 15; ++i) {
        o->update(dt);
    }
    EXPECT_EQ(finish.count, 4) << "once per pass of five updates";
    // Clearing the callback must silence it even though the next five updates complete another
    // pass.
    o->setFinishCallback(nullptr, nullptr);
    for (int i = 0; i < 5; ++i) {
        o->update(dt);
    }
    EXPECT_EQ(finish.count, 4);
}

// Three updates of 0.03 reach 0.09, still inside 0.1, and the fourth makes 0.12 and ends the pass.
// The clock starts again from 0 even when not looped, so the eighth update ends a second pass and
// the calls appear twice.
TEST_F(AnimationObject, EndOfAPassPausesImagesAndStopsParticlesUnlessLooped)
{
    for (bool looped : {false, true}) {
        calls().clear();
        QXModelAnimation* a = animation(0.1f, 1.0f, looped);
        image(a, "img");
        fake(a, "QXModelObjectAssetParticles", "fx");
        fake(a, "QXModelObjectAssetUnit", "unit");
        QXPAnimationObject* o = QXPAnimationObject::create(a, nullptr, false);
        // Drops the construction entries, leaving only what the updates cause.
        calls().clear();
        for (int i = 0; i < 8; ++i) {
            o->update(0.03f); // passes end at the 4th and 8th update
        }
        const std::vector<std::string> once = {"img.pause", "fx.stopEmitters", "img.pause", "fx.stopEmitters"};
        EXPECT_EQ(calls(), looped ? std::vector<std::string>{} : once) << looped;
    }
}

// One update of 0.25 at speed 2 advances the clock by 0.5. Models, images and ordinary objects get
// that scaled value, while particles get the raw 0.25. The duration of 10 keeps the end of a pass
// out of the picture.
TEST_F(AnimationObject, ChildrenAndModelsFollowTheClock)
{
    QXModelAnimation* a = animation(10.0f, 2.0f, true);
    QXModelObject* fxModel = fake(a, "QXModelObjectAssetParticles", "fx");
    fake(a, "QXModelObjectAssetUnit", "unit");
    image(a, "img");
    QXPAnimationObject* o = QXPAnimationObject::create(a, nullptr, false);
    o->update(0.25f);
    for (int i = 0; i < a->frameCount(); ++i) {
        QXModelObject* model = a->frameAt(i);
        EXPECT_FLOAT_EQ(model->currentTime(), 0.5f);
        CCNode* node = o->objectAtIndex(i);
        const float expected = model == fxModel ? 0.25f : 0.5f; // particles run on the frame time
        if (auto* object = dynamic_cast<TestObject*>(node)) {
            EXPECT_FLOAT_EQ(object->lastDt, expected) << object->name;
        } else {
            EXPECT_FLOAT_EQ(static_cast<TestImage*>(node)->lastDt, expected);
        }
    }
}

// The unit is there to show that it gets none of these calls: the log must hold only entries from
// the image and the particles. Opacity is the exception and reaches all three children.
TEST_F(AnimationObject, ImageAndParticleCallsReachOnlyTheirKind)
{
    QXModelAnimation* a = animation(1.0f, 1.0f, true);
    image(a, "img");
    fake(a, "QXModelObjectAssetParticles", "fx");
    fake(a, "QXModelObjectAssetUnit", "unit");
    QXPAnimationObject* o = QXPAnimationObject::create(a, nullptr, false);
    o->update(0.5f);
    // The animation model's own time is moved off zero by hand, so that the zero read after
    // restart() proves that restart() reset it.
    a->setCurrentTime(0.5f);
    calls().clear();

    o->pause();
    o->resume();
    o->setFrame(4);
    o->restart();
    EXPECT_FLOAT_EQ(o->time(), 0.0f);
    EXPECT_FLOAT_EQ(a->currentTime(), 0.0f);
    // Moves the clock forward again, otherwise the zero after reset() would already hold from
    // restart().
    o->update(0.5f);
    o->reset();
    EXPECT_FLOAT_EQ(o->time(), 0.0f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"img.pause", "img.resume", "img.showFrame(4)", "img.resetTimer",
                                                 "fx.resetEmitters", "img.stop", "fx.stopEmitters"}));

    o->setOpacityFactor(0.5f);
    EXPECT_FLOAT_EQ(o->opacityFactor(), 0.5f);
    for (int i = 0; i < 3; ++i) {
        CCNode* node = o->objectAtIndex(i);
        if (auto* object = dynamic_cast<TestObject*>(node)) {
            EXPECT_FLOAT_EQ(object->opacity, 0.5f);
        } else {
            EXPECT_FLOAT_EQ(static_cast<TestImage*>(node)->opacity, 0.5f);
        }
    }
}

// Without a parent the object reports the order it was given, 3. Once added it reports the
// parent's -6, neither its own 3 nor the 1 passed to addChild. The parent's tag is also handed
// down to the children.
TEST_F(AnimationObject, TagVisibilityAndZOrderComeFromTheParent)
{
    QXModelAnimation* a = animation(1.0f, 1.0f, true);
    image(a, "img");
    fake(a, "QXModelObjectAssetUnit", "unit");
    QXPAnimationObject* o = QXPAnimationObject::create(a, nullptr, false);
    o->setZOrder(3);
    EXPECT_EQ(o->getZOrder(), 3);
    CCNode* owner = CCNode::create();
    owner->setTag(42);
    owner->setZOrder(-6);
    owner->addChild(o, 1);
    EXPECT_EQ(o->getZOrder(), -6);
    EXPECT_EQ(o->getTag(), 42);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(o->objectAtIndex(i)->getTag(), 42);
    }
    o->setVisible(false);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(o->objectAtIndex(i)->isVisible());
    }
    o->setVisible(true);
    EXPECT_TRUE(o->objectAtIndex(1)->isVisible());
}

// Creation must work with no gameplay world to ask: the unit is still built, but gets a null field
// and no physics call.
TEST_F(AnimationObject, OutsideAGameplaySceneUnitsGetNoFieldAndNoPhysics)
{
    QXModelAnimation* a = animation(1.0f, 1.0f, true);
    fake(a, "QXModelObjectAssetUnit", "unit");
    QXPAnimationObject* o = QXPAnimationObject::create(a, nullptr, true);
    auto* unit = static_cast<TestObject*>(o->objectAtIndex(0));
    EXPECT_EQ(unit->gameFieldNode(), nullptr);
    EXPECT_TRUE(unit->physicsCalls.empty());
}

TEST_F(AnimationObject, InAGameplaySceneObjectsJoinItsFieldAndWorld)
{
    struct Scene : QXPGameplayWorld {
        CCNode* gameFieldNode() override { return field; }
        QXPhysicsWorld* physicsWorld() override { return world; }
        CCNode* field = nullptr;
        // An address that serves only as a mark to compare with; nothing in this test dereferences
        // it, and doing so would crash.
        QXPhysicsWorld* world = reinterpret_cast<QXPhysicsWorld*>(0x1);
    };
    // Static storage lets the captureless lambda below refer to the scene.
    static Scene scene;
    scene.field = TestGameField::create();
    QXPGameplayWorld::setCurrentSource([]() -> QXPGameplayWorld* { return &scene; });

    QXModelAnimation* a = animation(1.0f, 1.0f, true);
    QXModelObject* spawner = fake(a, "QXModelObjectAssetUnit", "spawner", 0, true);
    fake(a, "QXModelObjectAssetPowerup", "powerup", 2);
    QXPAnimationObject* o = QXPAnimationObject::create(a, nullptr, true);
    TestObject* unit = nullptr;
    TestObject* powerup = nullptr;
    // The children are told apart by name, so the checks do not depend on the order of the frames.
    for (int i = 0; i < 2; ++i) {
        auto* object = static_cast<TestObject*>(o->objectAtIndex(i));
        (object->name == "spawner" ? unit : powerup) = object;
    }
    ASSERT_TRUE(unit && powerup);
    EXPECT_EQ(unit->gameFieldNode(), scene.field);
    EXPECT_EQ(unit->physicsWorld(), scene.world);
    EXPECT_EQ(unit->physicsCalls, std::vector<bool>{true}) << "bodies of still objects are optional";
    EXPECT_TRUE(unit->isSpawner());
    EXPECT_EQ(spawner->zDepth(), -1) << "a spawner at depth 0 is moved behind";
    EXPECT_FALSE(powerup->isSpawner());
    EXPECT_TRUE(powerup->followsNode) << "a powerup's body follows the animation";
    EXPECT_FALSE(unit->followsNode);

    CCNode* other = CCNode::create();
    // A field set later replaces the one taken from the scene and is passed on to the existing
    // children.
    o->setGameFieldNode(other);
    EXPECT_EQ(unit->gameFieldNode(), other);
    // The static scene outlives this test, so the source is removed and the field pointer cleared
    // to keep later tests from reaching this one's node.
    QXPGameplayWorld::setCurrentSource(nullptr);
    scene.field = nullptr;
}

// The model is a spawner, but create() gets false as its last argument, so the flag is not carried
// over to the built object.
TEST_F(AnimationObject, WithoutSpawnerFlagsTheObjectsKeepTheirOwn)
{
    QXModelAnimation* a = animation(1.0f, 1.0f, true);
    fake(a, "QXModelObjectAssetUnit", "spawner", 0, true);
    QXPAnimationObject* o = QXPAnimationObject::create(a, nullptr, false);
    EXPECT_FALSE(static_cast<TestObject*>(o->objectAtIndex(0))->isSpawner());
}

TEST_F(AnimationObject, OneReferenceForItsUserAndItsChildrenGoWithIt)
{
    QXModelAnimation* a = animation(1.0f, 1.0f, true);
    fake(a, "QXModelObjectAssetUnit", "unit");
    fake(a, "QXModelObjectAssetLight", "light");
    const int before = TestObject::alive();
    QXPAnimationObject* o = QXPAnimationObject::create(a, nullptr, false);
    EXPECT_EQ(TestObject::alive(), before + 2);
    o->retain(); // the user's one reference
    // Draining drops the pool's reference from create(). A count of 1 then shows that neither the
    // children nor anything else holds the object, so the user's release destroys it together with
    // both children.
    drainPool();
    EXPECT_EQ(o->retainCount(), 1u);
    o->release();
    EXPECT_EQ(TestObject::alive(), before);
}

// The callback gives up the last reference while update() is still running, so update() has to
// finish without touching a destroyed object.
TEST_F(AnimationObject, AFinishCallbackMayReleaseTheObject)
{
    struct Owner : CCObject {
        void done()
        {
            held->release();
            held = nullptr;
        }
        QXPAnimationObject* held = nullptr;
    };
    QXModelAnimation* a = animation(0.1f, 1.0f, false);
    fake(a, "QXModelObjectAssetUnit", "unit");
    Owner owner;
    owner.held = QXPAnimationObject::create(a, nullptr, false);
    owner.held->retain();
    // With the pool's reference gone, held is the only one left. Otherwise the release in the
    // callback would destroy nothing and the test would prove little.
    drainPool();
    const int before = TestObject::alive();
    owner.held->setFinishCallback(callfunc_selector(Owner::done), &owner);
    // A separate pointer for the call, because the callback sets held to null during it. It must
    // not be used after update() returns.
    QXPAnimationObject* o = owner.held;
    o->update(0.2f);
    EXPECT_EQ(owner.held, nullptr);
    EXPECT_EQ(TestObject::alive(), before - 1);
}

} // namespace
