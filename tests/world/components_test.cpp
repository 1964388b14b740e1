// The runtime components on unit owners: event keys, Move's edges, operations, exclusivity and
// fixture swaps, the motor's boosts, iso-jump lift and multi-jump, slide, rotation frames and
// health.
#include "UnitFixture.h"

#include "model/attributes/QXPAttributeShape.h"
#include "runtime/QXPAnimationObject.h"
#include "world/components/QXComponentEventKey.h"
#include "world/components/QXComponentHealth.h"
#include "world/components/QXComponentIsoJump.h"
#include "world/components/QXComponentMotor.h"
#include "world/components/QXComponentMove.h"
#include "world/components/QXComponentRotationMapper.h"
#include "world/components/QXComponentSlide.h"
#include "world/components/QXFixtureSwap.h"

USING_NS_CC;

namespace {

using MoveModel = QXModelComponentMove;

// An axis that is marked empty differs from one set to 0: the move leaves the body's own speed on
// an empty axis but imposes a 0. The number given for an empty axis is still stored, so a test can
// show that it goes unused.
void setMove(MoveModel* m, const char* event, CCPoint velocity, bool hasX = true, bool hasY = true)
{
    m->slots().enumAttr(MoveModel::kEvent)->setValue(event);
    auto* v = m->slots().pointAttr(MoveModel::kLinearVelocity);
    v->setValue(velocity);
    v->setXEmpty(!hasX);
    v->setYEmpty(!hasY);
}

// Walks Box2D's linked list of fixtures. A swap replaces the owner's single fixture, so any count
// other than 1 means one was left behind or lost.
int fixtureCount(b2Body* body)
{
    int n = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        ++n;
    }
    return n;
}

template <class M>
void setShape(M* model, size_t slot, QXModelPolygon* shape)
{
    // The template keyword is required because the type of the model depends on M; without it the
    // compiler would read the angle bracket as a less-than sign.
    model->slots().template as<QXPAttributeShape>(slot)->setShapeModel(shape);
}

template <class M>
void setAnimation(M* model, size_t slot, QXModelAnimation* animation)
{
    model->slots().template as<QXPAttributeAnimation>(slot)->setAnimation(animation);
}

// Makes the component through the same factory as the game and attaches it to the owner, so it
// runs in the owner's tick. The cast is unchecked: T has to fit the class name the model was
// created with, and the model's class must be one the factory builds.
template <class T>
T* build(QXPObject* owner, QXModel* model)
{
    auto* component = static_cast<T*>(QXComponent::createWithModel(model));
    owner->addComponent(component);
    return component;
}

}  // namespace

// The kind ends at the first dash and the index starts after the last one; whatever lies between
// is the name, further dashes included. So kButton-Jump-Left-0 gives kButton, Jump-Left and 0.
// With a single dash the rest is the name and the index is empty, and without a dash the whole key
// is the kind.
TEST(ComponentEventKey, SplitsKindNameAndIndexAroundTheOuterDashes)
{
    struct Case {
        const char* key;
        const char* kind;
        const char* name;
        const char* index;
    };
    const Case cases[] = {
        {"kButton-Jump-0", "kButton", "Jump", "0"},
        {"kButton-Jump-Left-0", "kButton", "Jump-Left", "0"},
        {"kSwitch-Door-1", "kSwitch", "Door", "1"},
        {"kSwipe-Pad-3", "kSwipe", "Pad", "3"},
        {"kSwipe--2", "kSwipe", "", "2"},
        {"kButton-Solo", "kButton", "Solo", ""},
        {"kEventStart", "kEventStart", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const QXComponentEventKey key = QXComponentEventKey::parse(c.key);
        EXPECT_EQ(key.kind, c.kind) << c.key;
        EXPECT_EQ(key.name, c.name) << c.key;
        EXPECT_EQ(key.index, c.index) << c.key;
    }
}

// A binding pairs an action number with whether that action counts as the press or the release.
// Components subscribe by these pairs, so a wrong pair would start a move on the wrong edge.
TEST(ComponentEventKey, BindingsByKindAndIndex)
{
    using B = std::vector<std::pair<int, bool>>;
    // Copies the bindings into plain pairs, which compare and print without operators of their
    // own.
    auto bindings = [](const char* key) {
        B out;
        for (auto b : QXComponentEventKey::parse(key).bindings()) {
            out.emplace_back(b.action, b.press);
        }
        return out;
    };
    // Index 0 takes action 11 as the press and 12 as the release. Index 1 swaps the two, so the
    // control then works on the opposite edge.
    EXPECT_EQ(bindings("kButton-A-0"), (B{{11, true}, {12, false}}));
    EXPECT_EQ(bindings("kSwitch-A-1"), (B{{11, false}, {12, true}}));
    // A swipe has a press but no release. Its action is 13 plus the index, so index 2 gives 15,
    // and an index outside the known directions, such as 7, binds nothing.
    EXPECT_EQ(bindings("kSwipe-A-0"), (B{{13, true}}));
    EXPECT_EQ(bindings("kSwipe-A-2"), (B{{15, true}}));
    EXPECT_EQ(bindings("kSwipe-A-7"), B{});
    // Keys without a control name produce no bindings here, even though kEventButton does react to
    // presses in the motor and slide tests below.
    EXPECT_EQ(bindings("kEventButton"), B{});
    EXPECT_EQ(bindings("kEventNone"), B{});
}

TEST_F(UnitTest, FactoryBuildsTheSixKindsByModelClass)
{
    struct Row {
        const char* modelClass;
        bool built;
    };
    for (const Row& r : {Row{"QXModelComponentMotor", true}, Row{"QXModelComponentIsoJump", true},
                         Row{"QXModelComponentSlide", true}, Row{"QXModelComponentMove", true},
                         Row{"QXModelComponentRotationMapper", true}, Row{"QXModelComponentHealth", true},
                         Row{"QXModelComponentDamage", false}, Row{"QXModelComponentSpawner", false},
                         Row{"QXModelComponentWakeup", false}}) {
        // A model class without a runtime component gives null, so callers have to expect that for
        // the damage, spawner and wakeup models.
        QXComponent* c = QXComponent::createWithModel(QXModelController::sharedInstance()->createModel(r.modelClass));
        EXPECT_EQ(c != nullptr, r.built) << r.modelClass;
        if (c) {
            // The rotation mapper is exempt because it may be active from the start; the other
            // kinds wait for their event or a call.
            EXPECT_FALSE(c->isActive() && std::string(r.modelClass) != "QXModelComponentRotationMapper")
                << r.modelClass;
            EXPECT_EQ(c->owner(), nullptr);
            // The component was never added to an owner, so the reference from the factory is
            // given back here.
            c->release();
        }
    }
}

TEST_F(UnitTest, MoveRunsWhileTheNamedControlIsHeldAndImposesOnlyTheSetAxes)
{
    QXPObjectAssetUnit* owner = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), true);
    auto* m = makeModel<MoveModel>("QXModelComponentMove");
    setMove(m, "kButton-Jump-Left-0", ccp(3, 0), true, false);
    auto* move = static_cast<QXComponentMove*>(QXComponent::createWithModel(m));
    owner->addComponent(move);
    // A downward speed is set beforehand to show that the move, whose Y is empty, leaves it alone.
    owner->body()->SetLinearVelocity(b2Vec2(0.0f, -2.0f));

    CCNode* button = control("QXModelObjectButtonControl", "Jump-Left");
    CCNode* other = control("QXModelObjectButtonControl", "Jump");
    CCNode* wrongClass = control("QXModelObjectButtonUrl", "Jump-Left");
    // Three presses that must be ignored: the right class with a name that is merely the beginning
    // of the wanted one, the right name on a control of another class, and no sender at all. The
    // name has to match in full.
    input()->actionPressed(kActionButtonPressed, other);
    input()->actionPressed(kActionButtonPressed, wrongClass);
    input()->actionPressed(kActionButtonPressed, nullptr);
    tick(owner);
    EXPECT_FALSE(move->isActive());

    input()->actionPressed(kActionButtonPressed, button);
    // The press just leaves a request; the tick applies it. That is why the checks follow a tick
    // and not the press itself.
    tick(owner);
    EXPECT_TRUE(move->isActive());
    // A running move takes control away from the player and hands it back when it stops, so both
    // edges are checked.
    EXPECT_FALSE(owner->isControllable());
    EXPECT_FLOAT_EQ(owner->body()->GetLinearVelocity().x, 3.0f);
    EXPECT_FLOAT_EQ(owner->body()->GetLinearVelocity().y, -2.0f); // empty Y keeps the body's

    input()->actionReleased(kActionButtonReleased, button);
    tick(owner);
    EXPECT_FALSE(move->isActive());
    EXPECT_TRUE(owner->isControllable());
}

TEST_F(UnitTest, MoveOnReleaseStartsOnTheReleaseAndEndsByTimeout)
{
    QXPObjectAssetUnit* owner = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), true);
    auto* m = makeModel<MoveModel>("QXModelComponentMove");
    setMove(m, "kSwitch-Door-1", ccp(1, 1));
    m->slots().boolAttr(MoveModel::kActivateOnRelease)->setValue(true);
    // The timeout ends this move, since with activate-on-release no later edge stops it.
    m->slots().floatAttr(MoveModel::kTimeout)->setValue(0.25f);
    auto* move = static_cast<QXComponentMove*>(QXComponent::createWithModel(m));
    owner->addComponent(move);
    CCNode* sw = control("QXModelObjectButtonSwitch", "Door");

    // Index 1: the press handler sits on action 12, the release handler on 11.
    input()->notifyAction(sw, kActionButtonReleased, 0);
    tick(owner);
    EXPECT_FALSE(move->isActive()) << "a press with activate-on-release does nothing";
    // For index 1 this action is the release, so it starts the move, although its name says
    // pressed.
    input()->notifyAction(sw, kActionButtonPressed, 0);
    tick(owner);
    EXPECT_TRUE(move->isActive());
    input()->notifyAction(sw, kActionButtonReleased, 0);
    tick(owner);
    EXPECT_TRUE(move->isActive()) << "a later press does not stop it";
    // Two ticks of 0.125 s use up the timeout of 0.25 s, and the tick after them finds the move
    // over.
    tick(owner, 0.125f, 2);
    tick(owner);
    EXPECT_FALSE(move->isActive());
}

TEST_F(UnitTest, MoveOperationsOnTheBodyVelocity)
{
    struct Case {
        const char* op;
        bool keep;
        b2Vec2 expected;
    };
    // The body moves at (2, 3) and the model asks for 4 on x: replace gives 4, add gives 2 + 4 = 6
    // and multiply gives 2 x 4 = 8. With keep set the operation is skipped and x stays 2. Y is
    // empty, so the 9 in the model never shows and 3 stays.
    for (const Case& c : {Case{"kReplace", false, {4, 3}}, Case{"kAdd", false, {6, 3}},
                          Case{"kMultiply", false, {8, 3}}, Case{"kMultiply", true, {2, 3}}}) {
        // A new owner for each case, so the result of one operation cannot feed into the next.
        QXPObjectAssetUnit* owner = makeUnit(makeUnitModel(makeObstacle(), "kNoCollision"), ccp(0, 0), true);
        auto* m = makeModel<MoveModel>("QXModelComponentMove");
        setMove(m, "kEventNone", ccp(4, 9), true, false);
        m->slots().enumAttr(MoveModel::kMathematicalOperation)->setValue(c.op);
        auto* move = static_cast<QXComponentMove*>(QXComponent::createWithModel(m));
        owner->addComponent(move);
        owner->body()->SetLinearVelocity(b2Vec2(2, 3));
        move->applyActive(true, c.keep);
        EXPECT_FLOAT_EQ(move->velocity().x, c.expected.x) << c.op << c.keep;
        EXPECT_FLOAT_EQ(move->velocity().y, c.expected.y) << c.op << c.keep;
    }
}

TEST_F(UnitTest, OnlyOneMoveRunsEvenWhenTwoStartInTheSameStep)
{
    QXPObjectAssetUnit* owner = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), true);
    auto* ma = makeModel<MoveModel>("QXModelComponentMove");
    auto* mb = makeModel<MoveModel>("QXModelComponentMove");
    setMove(ma, "kButton-Go-0", ccp(1, 0));
    setMove(mb, "kButton-Go-0", ccp(0, 1));
    auto* a = static_cast<QXComponentMove*>(QXComponent::createWithModel(ma));
    auto* b = static_cast<QXComponentMove*>(QXComponent::createWithModel(mb));
    owner->addComponent(a);
    owner->addComponent(b);
    CCNode* go = control("QXModelObjectButtonControl", "Go");

    input()->actionPressed(kActionButtonPressed, go); // both request stop-every-move and start
    tick(owner);
    // Both moves hear the same press, and each asks the others to stop before it starts. The test
    // leaves open which one wins; what counts is that they neither both run nor cancel each other
    // out.
    EXPECT_NE(a->isActive(), b->isActive()) << "exactly one move ends up active";
    // A stop request that outlived the step would end the winning move in the next one.
    EXPECT_FALSE(a->isStopAllPending() || b->isStopAllPending());
    // The booleans are added as numbers: the swaps held must equal the moves running, so the
    // losing move may not keep its fixture.
    EXPECT_EQ(QXFixtureSwap::holds(owner, a) + QXFixtureSwap::holds(owner, b), a->isActive() + b->isActive());
    EXPECT_EQ(fixtureCount(owner->body()), 1);
}

TEST_F(UnitTest, MoveWaitsForAnActiveIsoJumpAndStartOnSpawnKeepsControl)
{
    QXPObjectAssetUnit* owner = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), true);
    auto* mm = makeModel<MoveModel>("QXModelComponentMove");
    setMove(mm, "kEventStart", ccp(1, 0));
    auto* jm = makeModel<QXModelComponentIsoJump>("QXModelComponentIsoJump");
    setAnimation(jm, QXModelComponentIsoJump::kAnimation, animation());
    jm->slots().floatAttr(QXModelComponentIsoJump::kJumpCount)->setValue(1);
    // A short jump of 0.1 s, which the ten ticks of 1/60 s below outlast, so the waiting move gets
    // its turn.
    jm->slots().floatAttr(QXModelComponentIsoJump::kJumpDuration)->setValue(0.1f);
    jm->slots().floatAttr(QXModelComponentIsoJump::kJumpSpeed)->setValue(1);
    jm->slots().pointAttr(QXModelComponentIsoJump::kJumpVelocity)->setValue(ccp(0, 60));
    auto* jump = build<QXComponentIsoJump>(owner, jm);
    auto* move = build<QXComponentMove>(owner, mm);
    // The jump starts before the first tick, so the move's start request already finds it active
    // and stays pending instead of being dropped.
    jump->startJump();
    tick(owner);
    EXPECT_TRUE(jump->isActive());
    EXPECT_FALSE(move->isActive());
    EXPECT_TRUE(move->isStartPending());
    tick(owner, 1.0f / 60.0f, 10);
    EXPECT_FALSE(jump->isActive());
    tick(owner);
    EXPECT_TRUE(move->isActive());
    EXPECT_TRUE(owner->isControllable()) << "a move started on spawn leaves the controllable flag";
    move->setActive(false);
    EXPECT_TRUE(owner->isControllable());
}

TEST_F(UnitTest, ADefeatedOwnerNeitherStartsNorStopsAMove)
{
    QXPObjectAssetUnit* owner = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), true);
    auto* mm = makeModel<MoveModel>("QXModelComponentMove");
    setMove(mm, "kEventNone", ccp(1, 0));
    auto* move = build<QXComponentMove>(owner, mm);
    move->setActive(true);
    ASSERT_TRUE(QXFixtureSwap::holds(owner, move));
    // The qualified call bypasses virtual dispatch and runs the base version of setState, so none
    // of the unit's own handling of a defeat mixes into the result.
    owner->QXPObject::setState(kObjectStateDefeated);
    EXPECT_FALSE(move->isActive());
    // The defeat ends the move without leaving the owner locked out of control.
    EXPECT_TRUE(owner->isControllable());
    EXPECT_TRUE(QXFixtureSwap::holds(owner, move)) << "the defeat does not restore the shape";
    // Once the owner is defeated even a direct activation is refused, so a late event cannot set
    // the body moving again.
    move->setActive(true);
    EXPECT_FALSE(move->isActive());
}

TEST_F(UnitTest, FixtureSwapsKeepTheFixturePropertiesAndNeverFreeAnotherComponentsFixture)
{
    QXPObjectAssetUnit* owner = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), true);
    b2Fixture* own = owner->body()->GetFixtureList();
    // These values all differ from Box2D's defaults, such as friction 0.2 or group 0, so a swap
    // that built a new fixture without copying the old properties would be noticed.
    b2Filter filter;
    filter.categoryBits = 0x0002;
    filter.maskBits = 0x0001;
    filter.groupIndex = -1;
    own->SetFilterData(filter);
    own->SetDensity(0.1f);
    own->SetFriction(0.7f);
    own->SetRestitution(0.3f);

    // The slide and the jump bring shapes of their own, 80 x 10 and 20 x 20, while the move has
    // none and falls back to the owner's shape.
    auto* sm = makeModel<QXModelComponentSlide>("QXModelComponentSlide");
    setShape(sm, QXModelComponentSlide::kCollisionShape, box(80, 10));
    auto* jm = makeModel<QXModelComponentIsoJump>("QXModelComponentIsoJump");
    setAnimation(jm, QXModelComponentIsoJump::kAnimation, animation());
    setShape(jm, QXModelComponentIsoJump::kCollisionShape, box(20, 20));
    jm->slots().floatAttr(QXModelComponentIsoJump::kJumpCount)->setValue(1);
    auto* mm = makeModel<MoveModel>("QXModelComponentMove");
    setMove(mm, "kEventNone", ccp(1, 0));
    auto* slide = build<QXComponentSlide>(owner, sm);
    auto* jump = build<QXComponentIsoJump>(owner, jm);
    auto* move = build<QXComponentMove>(owner, mm);

    // Checked after every change of hands. A failed ASSERT leaves just this lambda, so the later
    // phases still run and report under their own label.
    auto expectProperties = [&](const char* when) {
        ASSERT_EQ(fixtureCount(owner->body()), 1) << when;
        b2Fixture* f = owner->body()->GetFixtureList();
        EXPECT_FLOAT_EQ(f->GetDensity(), 0.1f) << when;
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.7f) << when;
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.3f) << when;
        EXPECT_EQ(f->GetFilterData().categoryBits, 0x0002) << when;
        EXPECT_EQ(f->GetFilterData().maskBits, 0x0001) << when;
        EXPECT_EQ(f->GetFilterData().groupIndex, -1) << when;
        // Contacts are traced from a fixture back to its object, so the replacement has to lead to
        // the same owner or collisions would lose it.
        EXPECT_EQ(QXPObject::objectOf(f), owner) << when;
    };

    // The three swaps stack up as slide, jump, move, but end as slide, jump, move too, not in
    // reverse. Ending an earlier one therefore happens while a later one holds the fixture, and
    // destroying it then would leave the body without one.
    slide->startSlide();
    EXPECT_TRUE(QXFixtureSwap::holds(owner, slide));
    expectProperties("sliding");
    jump->startJump(); // the jump does not wait for the slide
    EXPECT_TRUE(QXFixtureSwap::holds(owner, jump));
    expectProperties("jumping during the slide");
    move->setActive(true); // the owner's own shape, swapped in over the jump's
    expectProperties("moving during the jump");
    slide->endSlide(); // not its swap any more: leaves the move's fixture alone
    expectProperties("slide ended");
    jump->endJump();
    expectProperties("jump ended");
    move->setActive(false);
    expectProperties("all ended");
    EXPECT_FALSE(QXFixtureSwap::holds(owner, move));
    const b2PolygonShape* shape = static_cast<const b2PolygonShape*>(owner->body()->GetFixtureList()->GetShape());
    // The box is 40 points wide, so its corners lie 20 points from the centre, which is 1.0 in
    // Box2D units. The slide's shape would give 2.0 and the jump's 0.5.
    EXPECT_NEAR(std::fabs(shape->m_vertices[0].x), 1.0f, 1e-4f) << "the owner's own 40 x 40 box is back";
    // One real step makes Box2D walk its contacts and fixtures, which would bring out a stale
    // pointer that the reads above cannot show.
    world->step(1.0f / 60.0f, 8, 3);
}

TEST_F(UnitTest, IsoJumpSwapsOnlyForAShapeBox2DTakes)
{
    QXPObjectAssetUnit* owner = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), true);
    b2Fixture* own = owner->body()->GetFixtureList();
    auto* jm = makeModel<QXModelComponentIsoJump>("QXModelComponentIsoJump");
    setAnimation(jm, QXModelComponentIsoJump::kAnimation, animation());
    auto* line = new QXModelPolygon();
    // Two points make a line, and a Box2D polygon needs at least three vertices. The jump still
    // runs; it just does so without changing the fixture.
    line->addPoint(ccp(0, 0));
    line->addPoint(ccp(10, 0));
    setShape(jm, QXModelComponentIsoJump::kCollisionShape, line);
    // Gives up the reference from new once the attribute has been set; the test does not use the
    // pointer again.
    line->release();
    jm->slots().floatAttr(QXModelComponentIsoJump::kJumpCount)->setValue(1);
    auto* jump = build<QXComponentIsoJump>(owner, jm);
    jump->startJump();
    EXPECT_TRUE(jump->isJumping());
    // The pointer itself is compared, since a fixture replaced by an equal one would pass a check
    // of its values.
    EXPECT_EQ(owner->body()->GetFixtureList(), own);
    EXPECT_EQ(fixtureCount(owner->body()), 1);
    jump->endJump();
    EXPECT_EQ(owner->body()->GetFixtureList(), own);

    // Without a body nothing is dereferenced.
    QXPObjectAssetUnit* bodiless = hold(QXPObjectAssetUnit::create(makeUnitModel(makeObstacle(40, 40, false))));
    auto* again = build<QXComponentIsoJump>(bodiless, jm);
    // This time the shape is a usable one, so the missing body is the one reason left not to swap.
    setShape(jm, QXModelComponentIsoJump::kCollisionShape, box(20, 20));
    again->startJump();
    again->endJump();
    EXPECT_EQ(bodiless->body(), nullptr);
}

TEST_F(UnitTest, IsoJumpLiftsTheShownNodeTakesOffAgainUpToItsCountAndLands)
{
    QXPObjectAssetUnit* owner = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), false);
    auto* jm = makeModel<QXModelComponentIsoJump>("QXModelComponentIsoJump");
    setAnimation(jm, QXModelComponentIsoJump::kAnimation, animation());
    jm->slots().enumAttr(QXModelComponentIsoJump::kEvent)->setValue("kButton-Hop-0");
    jm->slots().pointAttr(QXModelComponentIsoJump::kJumpVelocity)->setValue(ccp(0, 60));
    // Gravity is given as a positive number but pulls down: 240 takes 4 off the upward speed in a
    // tick of 1/60 s.
    jm->slots().pointAttr(QXModelComponentIsoJump::kJumpGravity)->setValue(ccp(0, 240));
    jm->slots().floatAttr(QXModelComponentIsoJump::kJumpSpeed)->setValue(1);
    jm->slots().floatAttr(QXModelComponentIsoJump::kJumpTimeout)->setValue(0.1f);
    // Far longer than the flight takes, so the jump ends by landing and not by running out of
    // time.
    jm->slots().floatAttr(QXModelComponentIsoJump::kJumpDuration)->setValue(5);
    jm->slots().floatAttr(QXModelComponentIsoJump::kJumpCount)->setValue(2);
    auto* jump = build<QXComponentIsoJump>(owner, jm);
    // A swipe control is accepted as the sender for a kButton event as long as its name matches.
    CCNode* hop = control("QXModelObjectSwipeControl", "Hop");

    input()->actionPressed(kActionButtonPressed, hop);
    tick(owner);
    ASSERT_TRUE(jump->isActive());
    EXPECT_EQ(owner->currentStateChild(), jump->jumpAnimation());
    EXPECT_FALSE(owner->isControllable());
    // The lift goes to the animation node, not to the owner's position. The first tick raises it
    // by 60 x 1/60 = 1 point.
    EXPECT_NEAR(jump->jumpAnimation()->getPosition().y, 1.0f, 1e-4f);
    // Ten ticks last about 0.17 s, longer than the jump timeout of 0.1 s. The speed has by then
    // dropped by about 40 and is still upward, so the second take-off happens in mid-air.
    tick(owner, 1.0f / 60.0f, 10);
    const float lifted = jump->jumpAnimation()->getPosition().y;
    EXPECT_GT(lifted, 5.0f);

    input()->actionPressed(kActionButtonPressed, hop); // second take-off
    tick(owner);
    EXPECT_EQ(jump->jumpCount(), 2);
    // A new take-off sets the speed back to the full 60 instead of adding to what was left of the
    // first.
    EXPECT_FLOAT_EQ(jump->jumpVelocity().y, 60.0f);
    input()->actionPressed(kActionButtonPressed, hop); // a third does nothing
    tick(owner);
    EXPECT_EQ(jump->jumpCount(), 2);

    int steps = 0;
    // The limit of 600 ticks turns a jump that never lands into a failed check instead of an
    // endless loop.
    while (jump->isJumping() && steps < 600) {
        tick(owner);
        ++steps;
    }
    EXPECT_FALSE(jump->isJumping()) << "lands when the lift falls back to 0";
    EXPECT_EQ(owner->currentStateChild(), nullptr);
    EXPECT_TRUE(owner->isControllable());
    // Landing clears the count, which makes both take-offs available again.
    EXPECT_EQ(jump->jumpCount(), 0);
    EXPECT_EQ(owner->state(), kObjectStateIdle);

    // Without "Animation" it never jumps.
    auto* plain = makeModel<QXModelComponentIsoJump>("QXModelComponentIsoJump");
    plain->slots().floatAttr(QXModelComponentIsoJump::kJumpCount)->setValue(2);
    auto* never = build<QXComponentIsoJump>(owner, plain);
    never->startJump();
    EXPECT_FALSE(never->isJumping());
}

// The speed range from +top to -top is spread over the frames: frame = (top - v) / (2 x top) x n,
// held within 0 and n - 1. For v 0, top 60 and 12 frames this is 60 / 120 x 12 = 6. At v -60 it
// would be 12, one past the end, so 11 is shown. A top speed of 0 or less, or no frames, gives -1
// for no frame.
TEST(IsoJumpSync, FrameFollowsTheVerticalSpeedWithinTheFrames)
{
    struct Case {
        float v;
        float top;
        int n;
        int frame;
    };
    for (const Case& c : {Case{60, 60, 12, 0}, Case{0, 60, 12, 6}, Case{-60, 60, 12, 11}, Case{-500, 60, 12, 11},
                          Case{500, 60, 12, 0}, Case{10, 0, 12, -1}, Case{10, -5, 12, -1}, Case{10, 60, 0, -1}}) {
        EXPECT_EQ(QXComponentIsoJump::syncFrame(c.v, c.top, c.n), c.frame) << c.v << " " << c.top << " " << c.n;
    }
}

TEST_F(UnitTest, MotorBoostsCompoundAndZeroAxesKeepTheBodysVelocity)
{
    QXPObjectAssetUnit* owner = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), true);
    auto* mm = makeModel<QXModelComponentMotor>("QXModelComponentMotor");
    mm->slots().pointAttr(QXModelComponentMotor::kLinearVelocity)->setValue(ccp(1, 0));
    mm->slots().floatAttr(QXModelComponentMotor::kAngularVelocity)->setValue(0);
    mm->slots().pointAttr(QXModelComponentMotor::kLinearMultiplier)->setValue(ccp(2, 2));
    mm->slots().enumAttr(QXModelComponentMotor::kEvent)->setValue("kEventButton");
    auto* motor = build<QXComponentMotor>(owner, mm);
    // Each axis tests a different rule: the motor's y of 0 leaves the -3 alone, whereas its
    // angular 0 is imposed and stops the spin of 5.
    owner->body()->SetLinearVelocity(b2Vec2(0, -3));
    owner->body()->SetAngularVelocity(5);
    tick(owner);
    EXPECT_FLOAT_EQ(owner->body()->GetLinearVelocity().x, 1.0f);
    EXPECT_FLOAT_EQ(owner->body()->GetLinearVelocity().y, -3.0f);
    EXPECT_FLOAT_EQ(owner->body()->GetAngularVelocity(), 0.0f) << "angular 0 stops the rotation";
    input()->actionPressed(kActionButtonPressed, nullptr);
    // Two presses before one tick both count: 1 x 2 x 2 = 4. The multiplier changes the motor's
    // stored speed, so the boost lasts after the press.
    input()->actionPressed(kActionButtonPressed, nullptr);
    tick(owner);
    EXPECT_FLOAT_EQ(owner->body()->GetLinearVelocity().x, 4.0f);
    EXPECT_FLOAT_EQ(motor->linearVelocity().x, 4.0f);
}

TEST_F(UnitTest, MotorAndMoveCollisionEventsMatchTheAffectedAssetOrAll)
{
    QXModelAssetObstacle* target = makeObstacle();
    QXModelAssetObstacle* elsewhere = makeObstacle();
    QXPObjectAssetUnit* owner = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), true);
    owner->setTypeFlags(kObjectKindCharacter);
    QXPObjectAssetUnit* hit = makeUnit(makeUnitModel(target), ccp(300, 100), false);
    QXPObjectAssetUnit* miss = makeUnit(makeUnitModel(elsewhere), ccp(500, 100), false);

    auto* one = makeModel<QXModelComponentMotor>("QXModelComponentMotor");
    one->slots().enumAttr(QXModelComponentMotor::kEvent)->setValue("kEventCollision");
    // The affected asset is stored as text holding an asset id, and the text -1 stands for any
    // asset.
    one->slots().enumAttr(QXModelComponentMotor::kAffectedAsset)->setValue(std::to_string(target->id()));
    one->slots().pointAttr(QXModelComponentMotor::kLinearVelocity)->setValue(ccp(1, 1));
    one->slots().pointAttr(QXModelComponentMotor::kLinearMultiplier)->setValue(ccp(3, 3));
    auto* all = makeModel<QXModelComponentMotor>("QXModelComponentMotor");
    all->slots().enumAttr(QXModelComponentMotor::kEvent)->setValue("kEventCollision");
    all->slots().enumAttr(QXModelComponentMotor::kAffectedAsset)->setValue("-1");
    all->slots().pointAttr(QXModelComponentMotor::kLinearVelocity)->setValue(ccp(1, 1));
    all->slots().pointAttr(QXModelComponentMotor::kLinearMultiplier)->setValue(ccp(3, 3));
    auto* mv = makeModel<MoveModel>("QXModelComponentMove");
    setMove(mv, "kEventCollision", ccp(1, 0));
    mv->slots().enumAttr(MoveModel::kAffectedAsset)->setValue("-1");
    auto* motorOne = build<QXComponentMotor>(owner, one);
    auto* motorAll = build<QXComponentMotor>(owner, all);
    auto* move = build<QXComponentMove>(owner, mv);

    // Hitting the other asset leaves the first motor at 1 and takes the one for any asset to 1 x 3
    // = 3. The matching hit afterwards raises them to 3 and 9.
    owner->QXPObjectAsset::beginContact(miss, nullptr, false);
    EXPECT_FLOAT_EQ(motorOne->linearVelocity().x, 1.0f);
    EXPECT_FLOAT_EQ(motorAll->linearVelocity().x, 3.0f);
    // A collision leaves the move pending, as a press does, because no tick has run yet. The
    // motors change their stored speed during the call.
    EXPECT_TRUE(move->isStartPending());
    owner->QXPObjectAsset::beginContact(hit, nullptr, false);
    EXPECT_FLOAT_EQ(motorOne->linearVelocity().x, 3.0f);
    EXPECT_FLOAT_EQ(motorAll->linearVelocity().x, 9.0f);
}

TEST_F(UnitTest, SlidePressedWhileNotControllableStartsOnceControllableIfStillHeld)
{
    QXPObjectAssetUnit* owner = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), true);
    auto* sm = makeModel<QXModelComponentSlide>("QXModelComponentSlide");
    sm->slots().enumAttr(QXModelComponentSlide::kEvent)->setValue("kEventButton");
    setShape(sm, QXModelComponentSlide::kCollisionShape, box(80, 10));
    auto* slide = build<QXComponentSlide>(owner, sm);
    owner->setControllable(false);
    // The press arrives while the owner cannot be controlled. It is remembered as held rather than
    // lost, and the tick after control returns starts the slide.
    input()->actionPressed(kActionButtonPressed, nullptr);
    tick(owner);
    EXPECT_FALSE(slide->isActive());
    EXPECT_TRUE(slide->isHeld());
    owner->setControllable(true);
    tick(owner);
    EXPECT_TRUE(slide->isActive());
    EXPECT_FALSE(owner->isControllable());
    EXPECT_TRUE(QXFixtureSwap::holds(owner, slide));
    input()->actionReleased(kActionButtonReleased, nullptr);
    // No tick lies between the release and this check: a slide ends inside the release call, and
    // its fixture and the owner's control are restored there as well.
    EXPECT_FALSE(slide->isActive());
    EXPECT_TRUE(owner->isControllable());
    EXPECT_FALSE(QXFixtureSwap::holds(owner, slide));
    EXPECT_EQ(fixtureCount(owner->body()), 1);
}

TEST(RotationMapper, FrameForPositiveAndNegativeAngles)
{
    struct Case {
        float degrees;
        int frame;
    };
    // Twelve frames cover 30 degrees apiece, and fractions are cut off: 45 gives 1.5 and so frame
    // 1. Negative angles count from the other end, so -90 is frame 9, and 725 is two full turns
    // plus 5 degrees, frame 0.
    for (const Case& c : {Case{-90, 9}, Case{0, 0}, Case{360, 0}, Case{90, 3}, Case{45, 1}, Case{-360, 12},
                          Case{725, 0}}) {
        // Both sides are taken modulo 12 because a full negative turn may come out as 12, which is
        // the same picture as frame 0.
        EXPECT_EQ(QXComponentRotationMapper::frameForAngle(c.degrees, 12) % 12, c.frame % 12) << c.degrees;
    }
}

TEST_F(UnitTest, RotationMapperShowsItsAnimationUntilTheDefeatAndUnrotatesTheOwner)
{
    QXPObjectAssetUnit* owner = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), true);
    auto* rm = makeModel<QXModelComponentRotationMapper>("QXModelComponentRotationMapper");
    setAnimation(rm, QXModelComponentRotationMapper::kAnimation, animation(0.4f));
    auto* mapper = build<QXComponentRotationMapper>(owner, rm);
    EXPECT_TRUE(mapper->isActive());
    EXPECT_EQ(owner->currentStateChild(), mapper->animation());
    owner->setRotation(33);
    // The frames already depict the turn, so the node's own rotation of 33 is cleared; otherwise
    // the angle would be shown twice.
    owner->resetComponents();
    EXPECT_FLOAT_EQ(owner->getRotation(), 0.0f);
    owner->QXPObject::setState(kObjectStateDefeated);
    EXPECT_FALSE(mapper->isActive());
    // The defeat has to free the state child, or the mapper's animation would keep covering
    // whatever the owner shows next.
    EXPECT_EQ(owner->currentStateChild(), nullptr);

    QXPObjectAssetUnit* spawner = makeUnit(makeUnitModel(makeObstacle()), ccp(300, 100), false);
    auto* onSpawner = build<QXComponentRotationMapper>(spawner, rm);
    // The flag is set after the component was built, so the mapper is active at first and the next
    // tick switches it off.
    spawner->QXPObject::setSpawner(true);
    tick(spawner);
    EXPECT_FALSE(onSpawner->isActive());
}

namespace {
// The time that the health component sees, in milliseconds, moved by hand so that the cooldown
// does not depend on how fast the test runs.
int64_t g_now = 0;
int64_t fakeNow() { return g_now; }
}  // namespace

TEST_F(UnitTest, HealthRefusesDamageInsideTheCooldownAndDefeatsAfterTheDelay)
{
    QXComponentHealth::setClock(&fakeNow);
    g_now = 1000;
    QXPObjectAssetUnit* owner = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), true);
    auto* hm = makeModel<QXModelComponentHealth>("QXModelComponentHealth");
    hm->slots().floatAttr(QXModelComponentHealth::kHealth)->setValue(3);
    hm->slots().floatAttr(QXModelComponentHealth::kDeathDelay)->setValue(0.5f);
    auto* health = build<QXComponentHealth>(owner, hm);
    EXPECT_EQ(health->hitPoints(), 3);
    EXPECT_TRUE(health->applyDamage(1, 0.5f));
    // The cooldown of 0.5 s is 500 ms. At 200 ms the hit is refused, and at 200 + 300 = 500 it is
    // accepted, so the limit itself counts as over. The refused hit did not restart the wait, or
    // 300 ms would be too short.
    g_now += 200;
    EXPECT_FALSE(health->applyDamage(1, 0.5f));
    EXPECT_EQ(health->hitPoints(), 2);
    g_now += 300;
    EXPECT_TRUE(health->applyDamage(5, 0.5f));
    // The hit of 5 against 2 remaining points stops at 0 and does not go to -3.
    EXPECT_EQ(health->hitPoints(), 0);

    // Through the damage rule: health 0 starts the countdown.
    health->startDeathCountdown();
    EXPECT_TRUE(health->isCountingDown());
    // The countdown runs on tick time and not on the clock above, which stands still here: two
    // ticks of 0.25 s make up the delay of 0.5 s.
    tick(owner, 0.25f);
    EXPECT_FALSE(owner->isDefeatPending());
    tick(owner, 0.25f);
    EXPECT_TRUE(owner->isDefeatPending());
    EXPECT_FALSE(health->isCountingDown());
    // The clock is shared by all health components, so the fake one is removed before other tests
    // run.
    QXComponentHealth::setClock(nullptr);
}

TEST_F(UnitTest, ComponentsLeaveTheControllerTheySubscribedToWhenTheirOwnerGoes)
{
    QXPInputController* controller = input();
    // Purging drops the shared slot's hold on the controller. This reference keeps the old one
    // alive so that it can still be called at the end.
    controller->retain();
    {
        auto* m = makeModel<MoveModel>("QXModelComponentMove");
        setMove(m, "kButton-Go-0", ccp(1, 0));
        auto* sm = makeModel<QXModelComponentSlide>("QXModelComponentSlide");
        sm->slots().enumAttr(QXModelComponentSlide::kEvent)->setValue("kEventButton");
        QXPObjectAssetUnit* owner = QXPObjectAssetUnit::create(makeUnitModel(makeObstacle()));
        owner->retain();
        build<QXComponentMove>(owner, m);
        build<QXComponentSlide>(owner, sm);
        // A newer controller takes the shared slot meanwhile.
        QXPInputController::purgeSharedInstance();
        owner->release();
    }
    // The old controller has nobody left to call.
    controller->actionPressed(kActionButtonPressed, nullptr);
    controller->actionReleased(kActionButtonReleased, nullptr);
    controller->release();
    // There is no value to compare: what matters is that the two calls above return without
    // reaching a component that is gone.
    SUCCEED();
}

TEST_F(UnitTest, AnAssetBuildsItsComponentsInTheAssetsOrder)
{
    QXModelAssetObstacle* obstacle = makeObstacle();
    auto* rm = makeModel<QXModelComponentRotationMapper>("QXModelComponentRotationMapper");
    setAnimation(rm, QXModelComponentRotationMapper::kAnimation, animation());
    // The damage model comes first on purpose: it yields no component, and the ones after it must
    // move up without leaving a null entry in the list.
    obstacle->addComponent(makeModel<QXModelComponentDamage>("QXModelComponentDamage"));
    obstacle->addComponent(makeModel<MoveModel>("QXModelComponentMove"));
    obstacle->addComponent(rm);
    obstacle->addComponent(makeModel<QXModelComponentHealth>("QXModelComponentHealth"));
    QXPObjectAssetUnit* unit = makeUnit(makeUnitModel(obstacle), ccp(0, 0), false);
    const std::vector<QXComponent*> list = unit->components();
    ASSERT_EQ(list.size(), 3u) << "the damage model has no runtime component";
    EXPECT_NE(dynamic_cast<QXComponentMove*>(list[0]), nullptr);
    EXPECT_NE(dynamic_cast<QXComponentRotationMapper*>(list[1]), nullptr);
    EXPECT_NE(dynamic_cast<QXComponentHealth*>(list[2]), nullptr);
    for (QXComponent* c : list) {
        EXPECT_EQ(c->owner(), unit);
    }
    // The mapper was activated while the unit was being built from its asset, so its animation is
    // already the one shown before the first tick.
    EXPECT_EQ(unit->currentStateChild(), static_cast<QXComponentRotationMapper*>(list[1])->animation());
}
