/*
 * Tests what a logic trigger and a gatekeeper do to an object that touches them. Contacts are
 * simulated by calling beginContact directly with no Box2D contact, and the world is never
 * stepped, so only the handler's own work shows. A logic trigger takes its operation, operands and
 * affected asset from a model shared by the fixture, checks the object's kind and asset, and then
 * combines each non-empty operand with the current value. Velocities and scale change at once,
 * while position, rotation and removal are left pending on the object for its own update.
 */
#include "TriggerObjects.h"
#include "WorldFixture.h"

#include <cmath>

#include "model/attributes/QXPAttributeEnum.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributePoint.h"
#include "world/triggers/QXPObjectAssetGatekeeper.h"
#include "world/triggers/QXPObjectAssetLogic.h"

USING_NS_CC;

namespace {

// Marks an operand as empty in the case tables. It has to be tested with isnan, since NaN compares
// unequal even to itself.
constexpr float kEmpty = NAN;

class LogicTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        field = TestGameField::create();
        field->retain();
        unitModel = makeUnitModel(&asset);
        logicModel = makeModel<QXModelObjectAssetLogic>("QXModelObjectAssetLogic");
        // The asset is addressed by its id written as text. Tests that do not call target again
        // act on units of this asset.
        target(std::to_string(asset->id()));
    }
    void TearDown() override
    {
        field->release();
        WorldTest::TearDown();
    }

    void target(const std::string& key) { logicModel->slots().enumAttr(QXModelObjectAssetLogic::kAffectedAsset)->setValue(key); }
    void operation(const char* key) { logicModel->slots().enumAttr(QXModelObjectAssetLogic::kAffectOperation)->setValue(key); }
    // NaN leaves the axis empty.
    static void setPoint(QXPAttributePoint* a, float x, float y)
    {
        // Both flags are written every time, so an axis left empty by one table row does not stay
        // empty in the next. The stored value of an empty axis is a plain 0, which keeps NaN out
        // of the model.
        a->setXEmpty(std::isnan(x));
        a->setYEmpty(std::isnan(y));
        a->setValue(ccp(std::isnan(x) ? 0.0f : x, std::isnan(y) ? 0.0f : y));
    }
    static void setFloat(QXPAttributeFloat* a, float v)
    {
        a->setEmpty(std::isnan(v));
        a->setValue(std::isnan(v) ? 0.0f : v);
    }

    ContactBody* unit(const CCPoint& velocity = CCPointZero, float w = 0.0f)
    {
        ContactBody* object = ContactBody::create(world, unitModel, kObjectKindUnit, ccp(100, 50));
        // Velocities go straight to the body, so they are in metres and radians per second and not
        // in the editor units the modifiers use.
        object->body()->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
        object->body()->SetAngularVelocity(w);
        field->addChild(object);
        return object;
    }
    // The trigger gets no body here. Most tests need only its handler, and calling initPhysics is
    // left to the test that looks at the body.
    QXPObjectAssetLogic* logic()
    {
        QXPObjectAssetLogic* object = QXPObjectAssetLogic::create(logicModel);
        field->addChild(object);
        return object;
    }

    QXPhysicsWorld physics{b2Vec2(0.0f, 0.0f)};
    QXPhysicsWorld* world = &physics;
    TestGameField* field = nullptr;
    QXModel* asset = nullptr;
    QXModelObjectAsset* unitModel = nullptr;
    QXModelObjectAssetLogic* logicModel = nullptr;
};

} // namespace

TEST_F(LogicTest, BodyIsADynamicSensorWithoutGravity)
{
    QXPObjectAssetLogic* trigger = logic();
    trigger->setPosition(ccp(200, 200));
    trigger->initPhysics(world, false);
    ASSERT_NE(trigger->body(), nullptr);
    // Box2D creates contacts only when at least one of the two bodies is dynamic, so a dynamic
    // trigger can also meet static and kinematic ones. As a sensor it reports them without pushing
    // anything.
    EXPECT_EQ(trigger->body()->GetType(), b2_dynamicBody);
    EXPECT_TRUE(trigger->body()->GetFixtureList()->IsSensor());
    // Asserted directly because the test world has no gravity, so a trigger that would fall in a
    // real level could not be noticed by its motion.
    EXPECT_EQ(trigger->body()->GetGravityScale(), 0.0f);
    EXPECT_EQ(trigger->typeFlags(), kObjectKindLogic);
}

TEST_F(LogicTest, LinearVelocityOfAPhysicsUnitIsChangedPerNonEmptyAxisInEditorUnits)
{
    // One editor unit is 1.6 m/s. The value is converted, changed and converted back: adding 2 to
    // x gives 1 + 2 = 3, or 4.8 m/s, and halving y gives 2 * 0.5 = 1, or 1.6 m/s.
    struct Case {
        const char* op;
        float mx, my;
        b2Vec2 expected;
    } cases[] = {
        // Body (1.6, 3.2) m/s is (1, 2) in editor units.
        {"kAdd", 2.0f, kEmpty, b2Vec2(4.8f, 3.2f)},
        {"kMultiply", 3.0f, 0.5f, b2Vec2(4.8f, 1.6f)},
        {"kReplace", kEmpty, -1.0f, b2Vec2(1.6f, -1.6f)},
        {"kReplace", kEmpty, kEmpty, b2Vec2(1.6f, 3.2f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.mx) + "," + std::to_string(c.my));
        operation(c.op);
        setPoint(logicModel->linearVelocityModifierAttribute(), c.mx, c.my);
        ContactBody* u = unit(ccp(1.6f, 3.2f));
        logic()->beginContact(u, nullptr, true);
        EXPECT_NEAR(u->body()->GetLinearVelocity().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(u->body()->GetLinearVelocity().y, c.expected.y, 1e-5f);
    }
}

TEST_F(LogicTest, LinearMoverTakesTheResultAsItsMoveVector)
{
    operation("kAdd");
    setPoint(logicModel->linearVelocityModifierAttribute(), 1.0f, kEmpty);
    // The body gets a speed unlike the move vector, so the test can tell which of the two the
    // trigger read and which it wrote.
    ContactBody* u = unit(ccp(9.0f, 9.0f));
    u->makeLinearMover(ccp(2, 3), 0.0f);
    logic()->beginContact(u, nullptr, true);
    // Only x is given, so 2 + 1 = 3 and y keeps its 3. The move vector is already in editor units
    // and no factor of 1.6 applies.
    EXPECT_EQ(u->moveVector(), ccp(3, 3));
    // The body is the mover's own business.
    EXPECT_FLOAT_EQ(u->body()->GetLinearVelocity().x, 9.0f);
}

TEST_F(LogicTest, AngularVelocitySkipsNeutralOperands)
{
    // For a body, added and replacing values are divided by 32, so replacing by 64 gives 2 rad/s,
    // while a multiplier is used as it is. A mover's angular speed takes the operand without that
    // division.
    struct Case {
        const char* op;
        float m;
        bool mover;
        float expected;
    } cases[] = {
        {"kAdd", 0.0f, false, 1.0f},        // adding 0 changes nothing
        {"kAdd", 32.0f, false, 2.0f},       // w + m / 32
        {"kMultiply", 1.0f, false, 1.0f},   // times 1 changes nothing
        {"kMultiply", 3.0f, false, 3.0f},
        {"kReplace", 64.0f, false, 2.0f},
        {"kAdd", 2.0f, true, 7.0f},         // a mover's angular speed: 5 + 2
        {"kMultiply", 2.0f, true, 10.0f},
        {"kAdd", kEmpty, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.m) + (c.mover ? " mover" : ""));
        operation(c.op);
        setFloat(logicModel->angularVelocityModifierAttribute(), c.m);
        // Every case starts at 1 rad/s on the body, also for movers, whose own speed of 5 is
        // separate from it.
        ContactBody* u = unit(CCPointZero, 1.0f);
        if (c.mover) {
            u->makeLinearMover(CCPointZero, 5.0f);
        }
        logic()->beginContact(u, nullptr, true);
        EXPECT_NEAR(c.mover ? u->angularSpeed() : u->body()->GetAngularVelocity(), c.expected, 1e-5f);
    }
}

TEST_F(LogicTest, PositionAndRotationAreQueuedOnTheUnitWhenTheyChangeSomething)
{
    operation("kMultiply");
    setPoint(logicModel->positionModifierAttribute(), 1.0f, 2.0f);
    setFloat(logicModel->rotationModifierAttribute(), 3.0f);
    ContactBody* u = unit();
    // Box2D forbids moving a body while its world is locked, as it is during contact callbacks.
    // The unit therefore only receives the operation here and carries it out later.
    logic()->beginContact(u, nullptr, true);
    EXPECT_TRUE(u->pendingX.empty());  // times 1
    ASSERT_EQ(u->pendingY.size(), 1u);
    // The queue holds the raw operand together with its operation and not a finished position, so
    // the result depends on where the unit is when it applies the entry.
    EXPECT_FLOAT_EQ(u->pendingY[0].amount, 2.0f);
    EXPECT_EQ(u->pendingY[0].operation, "kMultiply");
    ASSERT_EQ(u->pendingRotation.size(), 1u);
    EXPECT_FLOAT_EQ(u->pendingRotation[0].amount, 3.0f);

    operation("kReplace");
    // Zero is neutral for adding only. A filter that dropped every zero would lose this request to
    // move the unit to x = 0.
    setPoint(logicModel->positionModifierAttribute(), 0.0f, kEmpty);
    setFloat(logicModel->rotationModifierAttribute(), kEmpty);
    ContactBody* v = unit();
    logic()->beginContact(v, nullptr, true);
    ASSERT_EQ(v->pendingX.size(), 1u);  // replacing by 0 is a change
    EXPECT_EQ(v->pendingX[0].operation, "kReplace");
    EXPECT_TRUE(v->pendingY.empty());
    EXPECT_TRUE(v->pendingRotation.empty());
}

TEST_F(LogicTest, ScaleChangesAtOnce)
{
    // Each unit starts at scale (2, 3). Adding 0.5 to x gives 2.5, multiplying by (1, 2) gives (2,
    // 6), and the empty axis keeps its value.
    struct Case {
        const char* op;
        float mx, my;
        CCPoint expected;
    } cases[] = {
        {"kAdd", 0.5f, kEmpty, ccp(2.5f, 3.0f)},
        {"kMultiply", 1.0f, 2.0f, ccp(2.0f, 6.0f)},
        {"kReplace", kEmpty, 0.25f, ccp(2.0f, 0.25f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        operation(c.op);
        setPoint(logicModel->scaleModifierAttribute(), c.mx, c.my);
        ContactBody* u = unit();
        u->setScaleX(2.0f);
        u->setScaleY(3.0f);
        logic()->beginContact(u, nullptr, true);
        EXPECT_FLOAT_EQ(u->getScaleX(), c.expected.x);
        EXPECT_FLOAT_EQ(u->getScaleY(), c.expected.y);
    }
}

TEST_F(LogicTest, OnlyUnitsOfTheAffectedAssetAreChangedAndAllMeansEveryUnit)
{
    // Replacing the x scale by 4 serves as a marker: a new unit does not have that scale, so
    // finding it proves the trigger acted.
    operation("kReplace");
    setPoint(logicModel->scaleModifierAttribute(), 4.0f, kEmpty);
    QXModel* otherAsset = nullptr;
    QXModelObjectAsset* otherModel = makeUnitModel(&otherAsset);
    // Both conditions have to hold: the object's kind is unit and its asset is the affected one.
    // The key -1 lifts only the asset condition, so a character is still left alone, and None
    // matches no unit.
    struct Case {
        std::string affected;
        QXModelObjectAsset* model;
        int flags;
        bool changed;
    } cases[] = {
        {std::to_string(asset->id()), unitModel, kObjectKindUnit, true},
        {std::to_string(asset->id()), otherModel, kObjectKindUnit, false},
        {std::to_string(asset->id()), unitModel, kObjectKindCharacter, false},
        {"-1", otherModel, kObjectKindUnit, true},
        {"-1", unitModel, kObjectKindCharacter, false},
        {"None", unitModel, kObjectKindUnit, false},
        {"", unitModel, kObjectKindUnit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("affected '" + c.affected + "' flags " + std::to_string(c.flags));
        target(c.affected);
        ContactBody* u = ContactBody::create(world, c.model, c.flags, ccp(0, 0));
        field->addChild(u);
        logic()->beginContact(u, nullptr, true);
        EXPECT_EQ(u->getScaleX() == 4.0f, c.changed);
    }
    // A plain runtime object is no unit at all.
    QXPObject* plain = new QXPObject();
    // The flag claims a unit but the object is of the base class, so the handler may not rely on
    // the flag alone before using it as a unit. There is nothing to compare; the call just has to
    // return normally.
    plain->setTypeFlags(kObjectKindUnit);
    target("-1");
    logic()->beginContact(plain, nullptr, true);
    // Created with new and never added to the field, so this reference is the only one and has to
    // be given back here.
    plain->release();
}

TEST_F(LogicTest, GatekeeperPassesItsAmountAndRemovesLaterCharactersAndLogsEveryContact)
{
    auto* model = makeModel<QXModelObjectAssetGatekeeper>("QXModelObjectAssetGatekeeper");
    // One character may pass. The contacts below go first, unit, second, third, so the unit would
    // use up the allowance or shift the count if it were counted.
    model->slots().floatAttr(QXModelObjectAssetGatekeeper::kPassedAmount)->setValue(1.0f);
    QXPObjectAssetGatekeeper* gate = QXPObjectAssetGatekeeper::create(model);
    field->addChild(gate);
    ContactBody* first = ContactBody::create(world, nullptr, kObjectKindCharacter, ccp(0, 0));
    ContactBody* second = ContactBody::create(world, nullptr, kObjectKindCharacter, ccp(0, 0));
    ContactBody* third = ContactBody::create(world, nullptr, kObjectKindCharacter, ccp(0, 0));
    ContactBody* aUnit = unit();
    field->addChild(first);
    field->addChild(second);
    field->addChild(third);

    gate->beginContact(first, nullptr, true);
    gate->beginContact(aUnit, nullptr, true);
    gate->beginContact(second, nullptr, true);
    gate->beginContact(third, nullptr, true);
    // Characters over the limit are counted too, so the count can exceed the passed amount. The
    // unit is missing from it but still adds the fourth log entry.
    EXPECT_EQ(gate->passedCount(), 3);
    EXPECT_EQ(first->pendingState(), kObjectStateNone);
    EXPECT_EQ(aUnit->pendingState(), kObjectStateNone);
    EXPECT_EQ(second->pendingState(), kObjectStateRemoved);
    EXPECT_EQ(third->pendingState(), kObjectStateRemoved);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("gatekeeper begin contact")), 4);

    // The removal waits for the character's own update.
    EXPECT_EQ(second->state(), kObjectStateIdle);
    // The handler only records the wanted state; removing an object during a contact callback
    // would touch a locked world. The update turns the pending state into the current one.
    second->update(1.0f / 60.0f);
    EXPECT_EQ(second->state(), kObjectStateRemoved);
}
