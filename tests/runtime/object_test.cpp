// Runtime object base: states and the pending state, the child walk, visibility, components,
// the field z order and the body.
#include "runtime_fixture.h"

#include "physics/QXPhysicsWorld.h"
#include "runtime/QXPAnimationObject.h"

// Drives QXPObject through the recording TestObject and TestComponent kinds: a test builds a small
// node tree or component list, steps it with update or calls a method directly, then checks state,
// tree or the shared call log. Objects from create() are autoreleased, so a test that watches
// destruction drains the pool itself and takes an extra reference where an object must outlive
// that. Tests with a physics world have to give up their bodies before that local world goes out
// of scope, because TearDown drains the pool only afterwards.
USING_NS_CC;
using namespace qxrt;

namespace {

using ObjectBase = RuntimeTest;

TEST_F(ObjectBase, StartsIdleControllableAndEmpty)
{
    TestObject* o = TestObject::create();
    EXPECT_EQ(o->state(), kObjectStateIdle);
    EXPECT_EQ(o->pendingState(), kObjectStateNone);
    EXPECT_EQ(o->typeFlags(), 0);
    EXPECT_TRUE(o->isControllable());
    EXPECT_FALSE(o->isSpawner());
    EXPECT_FALSE(o->isActivated());
    EXPECT_EQ(o->body(), nullptr);
    EXPECT_EQ(o->gameFieldNode(), nullptr);
    EXPECT_TRUE(o->components().empty());
    EXPECT_EQ(o->model(), nullptr);
    EXPECT_FALSE(o->castsShadow());
}

TEST_F(ObjectBase, KindBitsAndStatesHaveTheirNumbers)
{
    const int kinds[] = {kObjectKindCharacter, kObjectKindUnit,     kObjectKindPowerup, kObjectKindBackground,
                         kObjectKindSpawned,   kObjectKindEffect,   kObjectKindText,    kObjectKindLogic,
                         kObjectKindTeleport,  kObjectKindCarried,  kObjectKindGroup,   kObjectKindMirror};
    // The position in the array is the bit number, so the order of the list is part of the check:
    // kObjectKindUnit at index 1 must be 2 and kObjectKindMirror at index 11 must be 2048.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(kinds[i], 1 << i) << i;
    }
    const int states[] = {kObjectStateIdle,    kObjectStateActive,   kObjectStateShooting,
                          kObjectStateJumping, kObjectStateDefeated, kObjectStateRemoved};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(states[i], i);
    }
    // A spawned unit keeps its kind and adds the spawned bit.
    TestObject* copy = TestObject::create("copy", kObjectKindUnit | kObjectKindSpawned);
    EXPECT_TRUE(copy->typeFlags() & kObjectKindUnit);
    // Unit is bit 1 and spawned is bit 4, so 2 + 16 = 18 = 0x12.
    EXPECT_EQ(copy->typeFlags(), 0x12);
}

TEST_F(ObjectBase, PendingStateIsAppliedBeforeTheComponentsUpdate)
{
    TestObject* o = TestObject::create("o");
    o->addComponent(new TestComponent("a"));
    o->addComponent(new TestComponent("b"));
    // Setting a pending state only stores it: the state stays idle and nothing is logged until the
    // next update.
    o->setPendingState(kObjectStateDefeated);
    EXPECT_EQ(o->state(), kObjectStateIdle);

    o->update(1.0f / 60.0f);
    // The pending state goes through the virtual setState, which is why the object's own entry
    // comes first. Both components hear of the change before either of them updates, so each
    // already sees state 4 in its update.
    const std::vector<std::string> expected = {
        "o.setState(4)", "a.ownerStateChanged(4)", "b.ownerStateChanged(4)",
        "a.update(state 4)", "b.update(state 4)",
    };
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(o->pendingState(), kObjectStateNone);

    // With the log emptied, the second step shows that the pending state was used up: no setState
    // entry, only the two updates.
    calls().clear();
    o->update(1.0f / 60.0f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"a.update(state 4)", "b.update(state 4)"}));
}

TEST_F(ObjectBase, SetStateTellsComponentsAtOnceAndResetGoesInOrder)
{
    TestObject* o = TestObject::create("o");
    o->addComponent(new TestComponent("a"));
    o->addComponent(new TestComponent("b"));
    // Called directly, setState needs no step: the components hear of it inside the call, in the
    // order they were added.
    o->setState(kObjectStateJumping);
    o->resetComponents();
    EXPECT_EQ(calls(), (std::vector<std::string>{"o.setState(3)", "a.ownerStateChanged(3)", "b.ownerStateChanged(3)",
                                                 "a.reset", "b.reset"}));
}

TEST_F(ObjectBase, RemovedChildrenLeaveInTheStepTheyAreReachedIn)
{
    TestObject* parent = TestObject::create("parent");
    TestObject* a = TestObject::create("a");
    TestObject* b = TestObject::create("b");
    TestObject* c = TestObject::create("c");
    TestObject* d = TestObject::create("d");
    for (TestObject* child : {a, b, c, d}) {
        parent->addChild(child);
        // Gives the test its own reference, balanced by the releases at the end, so that counters
        // and parent can still be read once the parent has let go of a child.
        child->retain();
    }
    d->setState(kObjectStateRemoved);
    // While b updates, a (already walked) and c (still ahead) reach the removed state.
    b->onUpdate = [a, c](TestObject*) {
        a->setState(kObjectStateRemoved);
        c->setState(kObjectStateRemoved);
    };

    // The walk runs a, b, c, d. a is idle when reached and is marked only afterwards by b, so it
    // stays; c is marked before its turn and d was marked before the step, so both update once and
    // then leave.
    parent->update(0.1f);
    EXPECT_EQ(d->updates, 1) << "updated once more in the step it is found";
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_EQ(c->getParent(), nullptr) << "reached later in the same walk";
    EXPECT_EQ(a->getParent(), parent) << "already walked: next step";
    b->onUpdate = nullptr;

    parent->update(0.1f);
    EXPECT_EQ(a->getParent(), nullptr);
    // One update in each step: a is updated again before it is taken out, which leaves b as the
    // only child.
    EXPECT_EQ(a->updates, 2);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    for (TestObject* child : {a, b, c, d}) {
        child->release();
    }
}

TEST_F(ObjectBase, AChildMayRemoveItselfWhileItUpdates)
{
    TestObject* parent = TestObject::create("parent");
    TestObject* a = TestObject::create("a");
    TestObject* b = TestObject::create("b");
    parent->addChild(a);
    parent->addChild(b);
    a->onUpdate = [](TestObject* self) { self->removeFromParent(); };
    // Without this reference the drain below would destroy the parent, and with it both children.
    parent->retain();
    drainPool(); // the parent holds the only reference to a
    const int before = TestObject::alive();
    parent->update(0.1f);
    // Removing itself drops the last reference to a, so it is gone by the time the parent's update
    // returns. The walk must therefore not use a child after its update without holding a
    // reference to it.
    EXPECT_EQ(TestObject::alive(), before - 1);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // When a leaves index 0, b slides down from index 1 to 0. The walk moves on to index 1, finds
    // a count of 1 and ends, so b misses this step.
    EXPECT_EQ(b->updates, 0) << "the walk goes on against the live count";
    parent->release();
}

// The window in game-field coordinates is x 100..1236, y 50..690 with the field at (-100, -50).
TEST_F(ObjectBase, VisibleAreaIsTheWindowGrownByTheThresholds)
{
    // The object's box reaches 50 to each side of its centre, so a centre 51 outside an edge
    // leaves a gap of 1 and one 49 outside still overlaps by 1. With back at 10 the left limit is
    // 90: a centre at 39 puts the right edge at 89, hidden, while a centre at 49 puts it at 99,
    // visible.
    struct Case {
        float back, sides;
        CCPoint centre;
        bool visible;
    } cases[] = {
        {0, 0, ccp(600, 300), true},
        {0, 0, ccp(100 - 51, 300), false},   // right edge one pixel left of the window
        {0, 0, ccp(100 - 49, 300), true},
        {0, 0, ccp(1236 + 51, 300), false},
        {0, 0, ccp(600, 50 - 51), false},    // below
        {0, 0, ccp(600, 690 + 51), false},   // above
        {0, 0, ccp(600, 690 + 49), true},
        {10, 0, ccp(100 - 51, 300), true},   // back widens left and right
        {10, 0, ccp(100 - 61, 300), false},
        {10, 0, ccp(1236 + 59, 300), true},
        {10, 0, ccp(600, 50 - 51), false},   // but not top and bottom
        {0, 20, ccp(600, 50 - 51), true},    // sides widens top and bottom
        {0, 20, ccp(600, 690 + 69), true},
        {0, 20, ccp(600, 690 + 71), false},
        {0, 20, ccp(100 - 51, 300), false},
    };
    TestGameField* field = TestGameField::create();
    field->setPosition(ccp(-100, -50));
    for (const Case& c : cases) {
        QXPGameplayValues::instance()->setBackDeletionThreshold(c.back);
        QXPGameplayValues::instance()->setSidesDeletionThreshold(c.sides);
        TestObject* o = TestObject::create();
        field->addChild(o);
        o->setGameFieldNode(field);
        o->setPosition(c.centre);
        // The visible flag is refreshed by update, so thresholds, field and position have to be
        // set before it. A zero time step is enough.
        o->update(0.0f);
        EXPECT_EQ(o->isVisible(), c.visible) << c.back << " " << c.sides << " (" << c.centre.x << ", " << c.centre.y << ")";
        field->removeChild(o, true);
    }
}

TEST_F(ObjectBase, VisibilityExemptionsAndTheParentOffset)
{
    TestGameField* field = TestGameField::create();
    field->setPosition(ccp(-100, -50));
    const CCPoint outside = ccp(-5000, -5000);

    TestObject* loose = TestObject::create();
    loose->setPosition(outside);
    EXPECT_TRUE(loose->isInsideVisibleArea()) << "no game field";

    TestObject* tagged = TestObject::create();
    field->addChild(tagged);
    tagged->setGameFieldNode(field);
    tagged->setPosition(outside);
    CCNode* marker = CCNode::create();
    // The third argument is the tag. Its value of 3 is what keeps the object visible here, and
    // only while the marker itself is visible.
    tagged->addChild(marker, 0, 3);
    EXPECT_TRUE(tagged->isInsideVisibleArea()) << "a visible child with a positive tag";
    marker->setVisible(false);
    EXPECT_FALSE(tagged->isInsideVisibleArea());

    // Inside a plain node the parent's position adds to the object's (one level).
    CCNode* holder = CCNode::create();
    holder->setPosition(ccp(5100, 5300));
    field->addChild(holder);
    TestObject* inner = TestObject::create();
    holder->addChild(inner);
    inner->setGameFieldNode(field);
    inner->setPosition(outside);
    // -5000 + 5100 = 100 and -5000 + 5300 = 300 give the centre; taking off the half size of 50
    // gives (50, 250). The box spans x 50..150 and so overlaps the window, which begins at x 100.
    EXPECT_EQ(inner->boundingRect().origin, ccp(50, 250));
    EXPECT_TRUE(inner->isInsideVisibleArea());
}

TEST_F(ObjectBase, ComponentsAreOwnedFoundByKindAndReleasedWithTheObject)
{
    struct Special : TestComponent {
        Special() : TestComponent("special") {}
    };
    const int before = TestComponent::alive();
    TestObject* o = TestObject::create();
    auto* plain = new TestComponent("plain");
    auto* special = new Special();
    o->addComponent(plain);
    // A null component is ignored: it takes no place in the list, which holds just the two real
    // ones below.
    o->addComponent(nullptr);
    o->addComponent(special);
    EXPECT_EQ(plain->owner(), o);
    EXPECT_EQ(o->components(), (std::vector<QXComponent*>{plain, special}));
    EXPECT_EQ(o->componentOfType<Special>(), special);
    // Special is a TestComponent too, so both components match. The first one added is returned.
    EXPECT_EQ(o->componentOfType<TestComponent>(), plain);
    EXPECT_FALSE(plain->isActive()) << "components start inactive";
    EXPECT_EQ(TestComponent::alive(), before + 2);
    // The pool holds the only reference to the object, so this destroys it and its components.
    // None of the pointers above may be used afterwards.
    drainPool();
    EXPECT_EQ(TestComponent::alive(), before);
}

TEST_F(ObjectBase, CopyingActivityCoversTheCommonPrefix)
{
    struct KeepsVelocity : TestComponent {
        // The copy reaches a component through this hook, so a kind can react to it. This one logs
        // the call and has to set the flag itself, since it does not call the base version.
        void takeCopiedActivity(bool active) override
        {
            note(std::string("copied ") + (active ? "on" : "off"));
            setActive(active);
        }
    };
    TestObject* from = TestObject::create();
    TestObject* to = TestObject::create();
    for (int i = 0; i < 2; ++i) {
        from->addComponent(new TestComponent());
    }
    from->components()[0]->setActive(true);
    from->components()[1]->setActive(true);
    to->addComponent(new TestComponent());
    to->addComponent(new KeepsVelocity());
    to->addComponent(new TestComponent());
    // Active beforehand, so that a copy which wrongly switched off the extra component would show;
    // components start inactive.
    to->components()[2]->setActive(true);

    to->copyComponentActivity(from);
    EXPECT_TRUE(to->components()[0]->isActive());
    EXPECT_TRUE(to->components()[1]->isActive());
    EXPECT_TRUE(to->components()[2]->isActive()) << "no counterpart: unchanged";
    EXPECT_EQ(calls(), (std::vector<std::string>{"copied on"}));

    // Copying carries inactive across as well as active, so a component that was switched on
    // earlier is switched off again.
    from->components()[0]->setActive(false);
    to->copyComponentActivity(from);
    EXPECT_FALSE(to->components()[0]->isActive());
}

TEST_F(ObjectBase, FieldZOrderIsThatOfTheNodeInTheGameField)
{
    TestGameField* field = TestGameField::create();
    TestObject* holder = TestObject::create("holder");
    field->addChild(holder, 7);
    TestObject* child = TestObject::create("child");
    holder->addChild(child, -3);
    // The child's own -3 does not count: the walk climbs to holder, the node directly in the
    // field, and returns its 7.
    EXPECT_EQ(child->fieldZOrder(), 7);
    EXPECT_EQ(holder->fieldZOrder(), 7);

    // Through an animation object: the walk goes on above it.
    QXPAnimationObject* animation = QXPAnimationObject::create(nullptr, holder, false);
    holder->addChild(animation, 2);
    TestObject* animated = TestObject::create("animated");
    animation->addChild(animated, 1);
    EXPECT_EQ(animated->fieldZOrder(), 7);
    EXPECT_EQ(animation->fieldZOrder(), 7);

    // An animation object sitting in the game field reports its parent's z order.
    QXPAnimationObject* loose = QXPAnimationObject::create(nullptr, nullptr, false);
    field->setZOrder(4);
    field->addChild(loose, 9);
    // The 9 given to the animation object is passed over in favour of the field's own 4.
    EXPECT_EQ(loose->fieldZOrder(), 4);

    // Not in a game field, or behind a plain node.
    TestObject* stray = TestObject::create();
    EXPECT_EQ(stray->fieldZOrder(), 0);
    CCNode* plain = CCNode::create();
    field->addChild(plain, 5);
    TestObject* behindPlain = TestObject::create();
    plain->addChild(behindPlain);
    // The plain node sits in the field at 5, but the walk does not pass through it, so the answer
    // is 0 and not 5.
    EXPECT_EQ(behindPlain->fieldZOrder(), 0);
}

TEST_F(ObjectBase, TheBodyIsFoundFromBox2DAndDestroyedWithTheObject)
{
    QXPhysicsWorld world(b2Vec2(0.0f, -10.0f));
    TestObject* o = TestObject::create();
    // Without a body the box is all zero rather than an error.
    EXPECT_EQ(o->physicsAABB().upperBound.x, 0.0f);
    o->makeBody = [](TestObject* self, QXPhysicsWorld* w) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(2.0f, 3.0f);
        b2Body* body = w->createBody(def);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 1.0f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        w->createFixture(body, fixture);
        self->giveBody(body);
    };
    // Keeps the object alive through the drain further down, so that the release after it is the
    // one that destroys the object.
    o->retain();
    o->initPhysics(&world, true);
    ASSERT_NE(o->body(), nullptr);
    EXPECT_EQ(o->physicsWorld(), &world);
    EXPECT_EQ(o->physicsCalls, std::vector<bool>{true});
    // createBody is given only the definition, so the link from the body back to its object is
    // made when giveBody hands the body over.
    EXPECT_EQ(QXPObject::objectOf(o->body()), o);
    const b2AABB box = o->physicsAABB();
    // SetAsBox takes half sizes: around (2, 3) the box spans x 1.5..2.5 and y 2..4. The tolerance
    // leaves room for the thin skin Box2D adds around polygons.
    EXPECT_NEAR(box.lowerBound.x, 1.5f, 0.02f);
    EXPECT_NEAR(box.upperBound.y, 4.0f, 0.02f);

    world.setEnabled(o->body(), false);
    EXPECT_EQ(o->physicsAABB().upperBound.y, 0.0f) << "a disabled body keeps no box";

    // Disabling takes away the body's box but not the body, which still counts until its object is
    // destroyed.
    EXPECT_EQ(world.box2d().GetBodyCount(), 1);
    drainPool();
    o->release();
    EXPECT_EQ(world.box2d().GetBodyCount(), 0);
}

TEST_F(ObjectBase, DestroyBodyForgetsTheBody)
{
    QXPhysicsWorld world(b2Vec2(0.0f, 0.0f));
    TestObject* o = TestObject::create();
    o->initPhysics(&world, false);
    b2BodyDef def;
    o->giveBody(world.createBody(def));
    o->destroyBody();
    EXPECT_EQ(o->body(), nullptr);
    EXPECT_EQ(world.box2d().GetBodyCount(), 0);
    // A second call finds no body and must do nothing.
    o->destroyBody();
}

} // namespace

namespace {

TEST_F(ObjectBase, NodeAndBodyFollowEachOtherInGameFieldSpace)
{
    QXPhysicsWorld world(b2Vec2(0.0f, 0.0f));
    TestGameField* field = TestGameField::create();
    field->setPosition(ccp(100, 50));
    TestObject* holder = TestObject::create("holder");
    holder->setPosition(ccp(200, 0));
    holder->setRotation(90.0f); // clockwise
    field->addChild(holder);
    TestObject* o = TestObject::create("o");
    o->setPosition(ccp(20, 0));
    holder->addChild(o);
    o->setGameFieldNode(field);
    o->initPhysics(&world, false);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    o->giveBody(world.createBody(def));

    o->placeBodyFromNode();
    // Turned 90 degrees clockwise, the offset (20, 0) becomes (0, -20), so the object is at (200,
    // -20) in the field. At 20 points per metre that is (10, -1). The field's own position of
    // (100, 50) does not enter. Box2D angles run counter-clockwise, hence the negative sign.
    EXPECT_NEAR(o->body()->GetPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(o->body()->GetPosition().y, -1.0f, 1e-4f);
    EXPECT_NEAR(o->body()->GetAngle(), -b2_pi / 2, 1e-4f);

    world.setTransform(o->body(), b2Vec2(1.0f, 2.0f), 0.5f);
    o->placeNodeFromBody();
    // The way back does not go through holder: the body's (1, 2) times 20 is written directly as
    // the node's own position, (20, 40). The angle of 0.5 radians becomes -28.65 degrees, without
    // taking off holder's 90.
    EXPECT_NEAR(o->getPositionX(), 20.0f, 1e-4f);
    EXPECT_NEAR(o->getPositionY(), 40.0f, 1e-4f);
    EXPECT_NEAR(o->getRotation(), -28.64789f, 1e-3f);
    drainPool(); // the objects go before their world
}

} // namespace
