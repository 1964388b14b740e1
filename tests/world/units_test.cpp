// Units: their kinds from the model keys, bodies and bounds, wake-up and movers, pending
// operations, one-way surfaces (as a table and on a real world), the normal of a sensor
// contact, defeat and removal, and spawners.
#include "SceneFixture.h"
#include "UnitFixture.h"

#include <cmath>

#include "model/catalog/QXModelComponents.h"
#include "runtime/QXPAnimationObject.h"
#include "runtime/QXPGameplayWorld.h"
#include "world/QXPContactListener.h"

USING_NS_CC;

namespace {

using U = QXModelObjectAssetUnit;

// The tests call this before the unit is created from the model, because the unit's kinds are
// checked straight after creation.
void setKey(U* model, size_t slot, const char* key)
{
    model->slots().enumAttr(slot)->setValue(key);
}

// Records what `unit` reads as the normal of each beginning contact.
class NormalProbe : public b2ContactListener {
public:
    explicit NormalProbe(QXPObjectAssetUnit* unit) : m_unit(unit) {}
    // Box2D owns the contact and may reuse it later, so the normal is read inside the callback and
    // stored by value.
    void BeginContact(b2Contact* contact) override { normals.push_back(m_unit->contactNormal(contact)); }
    std::vector<b2Vec2> normals;

private:
    QXPObjectAssetUnit* m_unit;
};

}  // namespace

// Each row sets four keys and lists what the unit makes of them. Bullet and wheel have no unit
// type of their own and give 0, and kDestroyOther gives role 0. Only kMovementLinear makes a
// mover; a physics unit carries a velocity too but is not one.
TEST_F(UnitTest, KindsComeFromTheModelKeys)
{
    struct Case {
        const char* objectType;
        const char* collision;
        const char* destroy;
        const char* movement;
        int unitType;
        int collisionType;
        int role;
        bool mover;
    };
    const Case cases[] = {
        {"kPlatformObjectType", "kCharacterCollision", "kDestroyNo", "kMovementLinear", 1, 1, kDestroyNo, true},
        {"kEnemyObjectType", "kCharacterCollision", "kDestroyCollision", "kMovementPhysics", 2, 1, 1, false},
        {"kDecorationObjectType", "kNoCollision", "kDestroyEnemyCollision", "kMovementLinear", 3, 0, 2, true},
        {"kBulletObjectType", "kNoCollision", "kDestroyAllCollision", "kMovementPhysics", 0, 0, 3, false},
        {"kWheelObjectType", "kCharacterCollision", "kDestroyOther", "kMovementPhysics", 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        U* model = makeUnitModel(makeObstacle(), c.collision);
        setKey(model, U::kObjectType, c.objectType);
        setKey(model, U::kDestroyType, c.destroy);
        setKey(model, U::kMovementType, c.movement);
        model->setLinearVelocity(ccp(2, 3));
        QXPObjectAssetUnit* unit = hold(QXPObjectAssetUnit::create(model));
        EXPECT_EQ(unit->unitObjectType(), c.unitType) << c.objectType;
        EXPECT_EQ(unit->collisionType(), c.collisionType) << c.objectType;
        EXPECT_EQ(unit->collisionRole(), c.role) << c.objectType;
        EXPECT_EQ(unit->isMover(), c.mover) << c.objectType;
        // There is no separate key for the shadow here: a unit casts one exactly when its
        // collision type is not 0.
        EXPECT_EQ(unit->castsShadow(), c.collisionType != 0) << c.objectType;
        EXPECT_EQ(unit->typeFlags(), kObjectKindUnit);
        EXPECT_FLOAT_EQ(unit->moveVector().x, 2.0f);
        // None of these models has a wake-up component, so the modes are 0, the activation
        // distance is 3000 and no travel limit applies.
        EXPECT_EQ(unit->wakeupMode(), 0);
        EXPECT_EQ(unit->sleepType(), 0);
        EXPECT_FLOAT_EQ(unit->activationDistance(), 3000.0f);
        EXPECT_FLOAT_EQ(unit->travelDistanceLimit(), 0.0f);
    }
}

// The third argument leaves the idle animation out. Without it the unit gets no body, its bounds
// are empty and its rectangle shrinks to the node's own position, so callers must expect a null
// body.
TEST_F(UnitTest, WithoutAnIdleAnimationAUnitHasNoBodyAndNoBounds)
{
    QXPObjectAssetUnit* bare = makeUnit(makeUnitModel(makeObstacle(40, 40, false)), ccp(100, 100), false);
    EXPECT_EQ(bare->body(), nullptr);
    EXPECT_EQ(bare->idleAnimation(), nullptr);
    EXPECT_FLOAT_EQ(bare->bounds().size.width, 0.0f);
    EXPECT_FLOAT_EQ(bare->boundingRect().origin.x, 100.0f);
    bare->activate();
    EXPECT_FALSE(bare->isActivated()) << "no body, no wake-up";

    QXPObjectAssetUnit* unit = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), false);
    ASSERT_NE(unit->body(), nullptr);
    EXPECT_EQ(unit->body()->GetType(), b2_staticBody);
    EXPECT_EQ(unit->idleAnimation()->getParent(), unit);
}

// The movement key and the destroy key together choose the body. A linear mover that takes part in
// destruction is dynamic and a bullet, one with kDestroyNo is kinematic, and a physics unit is
// dynamic and free to rotate.
TEST_F(UnitTest, MoversStartOnTheStepAfterTheWakeUp)
{
    struct Case {
        const char* movement;
        const char* destroy;
        b2BodyType type;
        bool bullet;
        bool fixedRotation;
    };
    for (const Case& c : {Case{"kMovementLinear", "kDestroyEnemyCollision", b2_dynamicBody, true, true},
                          Case{"kMovementLinear", "kDestroyAllCollision", b2_dynamicBody, true, true},
                          Case{"kMovementLinear", "kDestroyNo", b2_kinematicBody, false, true},
                          Case{"kMovementPhysics", "kDestroyNo", b2_dynamicBody, false, false}}) {
        U* model = makeUnitModel(makeObstacle());
        setKey(model, U::kMovementType, c.movement);
        setKey(model, U::kDestroyType, c.destroy);
        model->setLinearVelocity(ccp(2, 0));
        // The engine's node rotation runs clockwise in degrees and Box2D's angle runs
        // counter-clockwise in radians, hence the change of sign.
        model->setRotation(-90.0f); // body angle +pi/2
        QXPObjectAssetUnit* unit = makeUnit(model, ccp(100, 100), false);
        unit->activate();
        EXPECT_TRUE(unit->isActivated());
        EXPECT_TRUE(unit->isMovementPending()) << c.movement;
        // The wake-up only marks the movement as pending. Box2D does not allow a body's type to
        // change while a step is running, and a wake-up can come from a contact, so the change
        // waits for update().
        EXPECT_EQ(unit->body()->GetType(), b2_staticBody);
        unit->update(1.0f / 60.0f);
        EXPECT_FALSE(unit->isMovementPending());
        EXPECT_EQ(unit->body()->GetType(), c.type) << c.movement << " " << c.destroy;
        EXPECT_EQ(unit->body()->IsBullet(), c.bullet) << c.destroy;
        EXPECT_EQ(unit->body()->IsFixedRotation(), c.fixedRotation) << c.movement;
        // The velocity (2, 0) turned by a quarter turn becomes (0, 2).
        if (!unit->isMover()) {
            // Taken as metres per second and turned by the body's angle.
            EXPECT_NEAR(unit->body()->GetLinearVelocity().x, 0.0f, 1e-4f);
            EXPECT_NEAR(unit->body()->GetLinearVelocity().y, 2.0f, 1e-4f);
        } else {
            // A mover is not pulled off its path by gravity, even when its body is dynamic.
            EXPECT_FLOAT_EQ(unit->body()->GetGravityScale(), 0.0f);
        }
    }
}

// X goes from 100 to 110, which is 5.5 metres at 20 pixels each. The unknown Y key changes
// nothing, so 50 stays 2.5, and a rotation of 90 becomes an angle of minus half pi.
TEST_F(UnitTest, PendingOperationsMoveTheBodyOnceAndReturnToNone)
{
    QXPObjectAssetUnit* unit = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 50), false);
    unit->setPendingX(10, "kAdd");
    unit->setPendingRotation(90, "kReplace");
    unit->setPendingY(7, "kSomethingElse");
    unit->update(1.0f / 60.0f);
    EXPECT_NEAR(unit->body()->GetPosition().x, 5.5f, 1e-4f);
    EXPECT_NEAR(unit->body()->GetPosition().y, 2.5f, 1e-4f);
    EXPECT_NEAR(unit->body()->GetAngle(), -b2_pi / 2.0f, 1e-4f);
    // The keys went back to "kNone": another step leaves the body where the node now is.
    unit->setPosition(ccp(110, 50));
    unit->update(1.0f / 60.0f);
    EXPECT_NEAR(unit->body()->GetPosition().x, 5.5f, 1e-4f);
    // Twice 110 is 220 pixels, or 11 metres.
    unit->setPendingX(2, "kMultiply");
    unit->update(1.0f / 60.0f);
    EXPECT_NEAR(unit->body()->GetPosition().x, 11.0f, 1e-4f);
}

// The limit of a quarter turn is inclusive. The normal (0.7, -0.7) is 135 degrees away from the
// upward vector and is refused.
TEST_F(UnitTest, OneWaySurfaceAllowsNormalsWithinAQuarterTurnOfItsVector)
{
    struct Case {
        CCPoint vector;
        b2Vec2 normal;
        bool allowed;
    };
    const Case cases[] = {
        {ccp(0, 1), {0, 1}, true},       // lands from above
        {ccp(0, 1), {0, -1}, false},     // passes from below
        {ccp(0, 1), {1, 0}, true},       // exactly a quarter turn
        {ccp(0, 1), {0.7f, -0.7f}, false},
        {ccp(-1, 0), {-1, 0.01f}, true}, // just past 180 degrees on either side
        {ccp(-1, 0), {-1, -0.01f}, true},
        {ccp(-1, 0), {1, 0}, false},
        {ccp(0, 0), {0, -1}, true},      // no one-way vector: solid from every side
    };
    for (const Case& c : cases) {
        QXModelAssetObstacle* obstacle = makeObstacle(200, 20);
        obstacle->shapeModel()->setOneWayCollisionVector(c.vector);
        QXPObjectAssetUnit* platform = makeUnit(makeUnitModel(obstacle), ccp(100, 100), false);
        QXPObjectAssetUnit* other = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 200), true);
        EXPECT_EQ(platform->isOneWayContactAllowed(other, c.normal), c.allowed)
            << c.vector.x << "," << c.vector.y << " normal " << c.normal.x << "," << c.normal.y;
    }
    // Without a normal the other's motion decides: rising into the platform passes.
    QXModelAssetObstacle* obstacle = makeObstacle(200, 20);
    obstacle->shapeModel()->setOneWayCollisionVector(ccp(0, 1));
    QXPObjectAssetUnit* platform = makeUnit(makeUnitModel(obstacle), ccp(100, 100), false);
    QXPObjectAssetUnit* other = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 50), true);
    // A zero normal gives no direction to compare. Upward motion at 5 then counts as coming from
    // below, and the same speed downwards as landing.
    other->body()->SetLinearVelocity(b2Vec2(0, 5));
    EXPECT_FALSE(platform->isOneWayContactAllowed(other, b2Vec2(0, 0)));
    other->body()->SetLinearVelocity(b2Vec2(0, -5));
    EXPECT_TRUE(platform->isOneWayContactAllowed(other, b2Vec2(0, 0)));
}

// The surface is 20 high around y = 200, so its top is at 210. The bodies are 20 high as well,
// which puts the centre of one resting on top at about 220.
TEST_F(UnitTest, OneWayPlatformLetsABodyThroughFromBelowAndCarriesItFromAbove)
{
    QXPContactListener listener;
    // One-way handling needs the listener: Box2D by itself would treat the platform as solid from
    // below.
    world->setContactListener(&listener);
    QXModelAssetObstacle* obstacle = makeObstacle(200, 20);
    obstacle->shapeModel()->setOneWayCollisionVector(ccp(0, 1));
    QXPObjectAssetUnit* platform = makeUnit(makeUnitModel(obstacle), ccp(200, 200), false);
    U* moverModel = makeUnitModel(makeObstacle(20, 20));

    QXPObjectAssetUnit* rising = makeUnit(moverModel, ccp(200, 150), true);
    rising->setTypeFlags(kObjectKindCharacter);
    // At 6 metres a second the body covers 120 pixels in the 60 steps, from 150 to 270 at most, so
    // passing 230 means it has cleared the platform.
    rising->body()->SetLinearVelocity(b2Vec2(0, 6));
    for (int i = 0; i < 60; ++i) {
        world->step(1.0f / 60.0f, 8, 3);
    }
    EXPECT_GT(rising->body()->GetPosition().y * 20.0f, 230.0f) << "passed through from below";
    // The platform remembers whom it let through only while the contact lasts. An entry left
    // behind could let the same body fall through later.
    EXPECT_TRUE(platform->passThrough().empty()) << "forgotten once the contact ended";
    EXPECT_TRUE(platform->isGroundSurface());
    // Takes the first body out of the way, so the falling one meets nothing but the platform.
    rising->destroyBody();

    QXPObjectAssetUnit* falling = makeUnit(moverModel, ccp(200, 260), true);
    falling->setTypeFlags(kObjectKindCharacter);
    falling->body()->SetLinearVelocity(b2Vec2(0, -6));
    for (int i = 0; i < 60; ++i) {
        world->step(1.0f / 60.0f, 8, 3);
    }
    // Without support the fall would end near 140 or lower. The limit of 215 leaves 5 pixels for
    // the body to settle into the surface.
    EXPECT_GT(falling->body()->GetPosition().y * 20.0f, 215.0f) << "landed on top";
    EXPECT_TRUE(platform->isGroundSurface());
    // The listener is a local of this test, so the world must not keep a pointer to it.
    world->setContactListener(nullptr);
}

// Box2D computes no manifold for a sensor overlap, although it still reports the beginning of the
// contact. The unit answers with a zero vector, which is also the input that makes a one-way
// surface look at the other's motion.
TEST_F(UnitTest, ASensorContactHasNoNormal)
{
    QXPObjectAssetUnit* solid = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), false);
    QXPObjectAssetUnit* sensor = makeUnit(makeUnitModel(makeObstacle(), "kNoCollision"), ccp(110, 100), true);
    ASSERT_TRUE(sensor->body()->GetFixtureList()->IsSensor());
    NormalProbe probe(solid);
    world->setContactListener(&probe);
    world->step(1.0f / 60.0f, 8, 3);
    ASSERT_EQ(probe.normals.size(), 1u);
    EXPECT_EQ(probe.normals[0].x, 0.0f);
    EXPECT_EQ(probe.normals[0].y, 0.0f);

    // A solid overlap gives the unit normal pointing from `solid` to the other.
    sensor->destroyBody();
    // The boxes have the same size and are 30 pixels apart along x alone. Their smallest overlap
    // is therefore along x, and the normal is (1, 0).
    QXPObjectAssetUnit* other = makeUnit(makeUnitModel(makeObstacle()), ccp(130, 100), true);
    (void)other;
    world->step(1.0f / 60.0f, 8, 3);
    ASSERT_EQ(probe.normals.size(), 2u);
    EXPECT_NEAR(probe.normals[1].x, 1.0f, 1e-4f);
    EXPECT_NEAR(probe.normals[1].y, 0.0f, 1e-4f);
    world->setContactListener(nullptr);
}

// Defeat has two endings: without a defeated animation the state passes straight on to removed,
// otherwise the unit stays until the animation has played.
TEST_F(UnitTest, DefeatPlaysTheDefeatedAnimationOnceThenRemoves)
{
    QXPObjectAssetUnit* plain = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), false);
    plain->setState(kObjectStateDefeated);
    EXPECT_EQ(plain->state(), kObjectStateRemoved) << "no defeated animation: removed at once";

    QXModelAssetObstacle* obstacle = makeObstacle();
    obstacle->slots().as<QXPAttributeAnimation>(QXModelAssetObstacle::kDefeatedAnimation)->setAnimation(animation(0.1f));
    QXPObjectAssetUnit* unit = makeUnit(makeUnitModel(obstacle), ccp(100, 100), false);
    ASSERT_NE(unit->defeatedAnimation(), nullptr);
    unit->setState(kObjectStateDefeated);
    EXPECT_EQ(unit->state(), kObjectStateDefeated);
    // The two animations swap places as children, so the idle one cannot be drawn under the
    // defeated one.
    EXPECT_EQ(unit->idleAnimation()->getParent(), nullptr);
    EXPECT_EQ(unit->defeatedAnimation()->getParent(), unit);
    unit->setVisible(true);
    EXPECT_TRUE(unit->defeatedAnimation()->isVisible());
    unit->update(0.06f);
    // While the animation plays, the body is already a sensor: it still reports overlaps but no
    // longer blocks anything.
    EXPECT_TRUE(unit->body()->GetFixtureList()->IsSensor());
    // Two updates of 0.06 make 0.12, just past the animation's 0.1 seconds; the first one alone is
    // not enough.
    unit->update(0.06f);
    EXPECT_EQ(unit->state(), kObjectStateRemoved);
    EXPECT_EQ(unit->defeatedAnimation()->getParent(), nullptr);

    // A spawned copy goes as soon as it is hidden.
    QXPObjectAssetUnit* copy = makeUnit(makeUnitModel(makeObstacle()), ccp(100, 100), false);
    copy->setTypeFlags(kObjectKindUnit | kObjectKindSpawned);
    // Hiding removes only because of the spawned flag; a spawned copy has no reason to wait for
    // being shown again.
    copy->setVisible(false);
    EXPECT_EQ(copy->state(), kObjectStateRemoved);
}

// Both touches come from the same object and differ only in its type flags, so the flag is what
// wakes the unit.
TEST_F(UnitTest, CollisionWakeUpComesOnlyFromACharactersTouch)
{
    U* model = makeUnitModel(makeObstacle());
    auto* wake = makeModel<QXModelComponentWakeup>("QXModelComponentWakeup");
    wake->slots().enumAttr(QXModelComponentWakeup::kWakeUp)->setValue("kCollisionBasedWakeup");
    model->addComponent(wake);
    setKey(model, U::kMovementType, "kMovementPhysics");
    QXPObjectAssetUnit* unit = makeUnit(model, ccp(100, 100), false);
    ASSERT_EQ(unit->wakeupMode(), 2);
    // This mode turns the usual 3000 into a negative distance.
    EXPECT_FLOAT_EQ(unit->activationDistance(), -3000.0f);
    QXPObjectAssetUnit* other = makeUnit(makeUnitModel(makeObstacle()), ccp(300, 100), false);
    unit->beginContact(other, nullptr, false);
    EXPECT_FALSE(unit->isActivated());
    other->setTypeFlags(kObjectKindCharacter);
    unit->beginContact(other, nullptr, false);
    EXPECT_TRUE(unit->isActivated());
    // The touch marks the movement as pending and does not start it; that is left to the next
    // update.
    EXPECT_TRUE(unit->isMovementPending());
}

TEST_F(UnitTest, ShootingSpawnersJoinAndLeaveTheControllerTheyRegisteredWith)
{
    U* model = makeUnitModel(makeObstacle());
    model->setHasSpawner(true);
    model->setSpawnAction("kShootingSpawning");
    QXPObjectAssetUnit* unit = QXPObjectAssetUnit::create(model);
    unit->retain();
    // Becoming a spawner turns the unit into a template: its idle animation is hidden, and the
    // shoot action now starts and stops its spawning.
    unit->setSpawner(true);
    EXPECT_FALSE(unit->idleAnimation()->isVisible());
    QXPInputController* controller = input();
    // Purging drops the shared reference further down, and the test still presses an action on
    // this controller afterwards.
    controller->retain();
    controller->actionPressed(kActionShoot, nullptr);
    EXPECT_TRUE(unit->isSpawning());
    controller->actionReleased(kActionShoot, nullptr);
    EXPECT_FALSE(unit->isSpawning());
    QXPInputController::purgeSharedInstance(); // the shared slot moves on
    unit->release();
    controller->actionPressed(kActionShoot, nullptr); // nobody left in its lists
    controller->release();
}

// Spawning in a running scene: one copy per "Spawn Rate", none inside a physics step.
class UnitSceneTest : public SceneTest {
protected:
    // The factory hook retains each unit it makes, so the test can inspect a copy even after the
    // scene has let go of it.
    void SetUp() override
    {
        SceneTest::SetUp();
        qxRegisterWorldUnitsAndComponents();
        QXPObjectFactory::registerClass("QXModelObjectAssetUnit", [this](QXModel* model) -> QXPObject* {
            QXPObjectAssetUnit* unit = QXPObjectAssetUnit::create(dynamic_cast<QXModelObjectAssetUnit*>(model));
            if (unit) {
                unit->retain();
                copies.push_back(unit);
            }
            return unit;
        });
        // This lambda captures nothing and reads the static pointer on each call, so the scene may
        // be built later, in the test body.
        QXPGameplayWorld::setCurrentSource([]() -> QXPGameplayWorld* { return s_scene; });
    }
    void TearDown() override
    {
        // Balances the retain made in the factory hook.
        for (QXPObject* copy : copies) {
            copy->release();
        }
        copies.clear();
        QXPGameplayWorld::setCurrentSource(nullptr);
        s_scene = nullptr;
        QXComponent::clearCreators();
        SceneTest::TearDown();
    }

    // Static so that the source lambda can reach it; TearDown sets it back to null so that no test
    // sees another's scene.
    static QXPScreenScene* s_scene;
    std::vector<QXPObject*> copies;
};
QXPScreenScene* UnitSceneTest::s_scene = nullptr;

namespace {
// Spawns from inside the step.
class SpawnDuringStep : public b2ContactListener {
public:
    explicit SpawnDuringStep(QXPObjectAssetUnit* unit) : m_unit(unit) {}
    // Box2D calls this while its world is locked, when no body may be created, so a copy attempted
    // here is the case to guard against.
    void BeginContact(b2Contact*) override
    {
        m_unit->spawnCopy();
        // Counted so that the test can tell a refused spawn from a callback that never came.
        ++calls;
    }
    int calls = 0;

private:
    QXPObjectAssetUnit* m_unit;
};
}  // namespace

// Sixteen updates of 0.125 make two seconds, and a rate of 0.5 gives a copy on every fourth
// update. Both numbers are exact in binary, so no rounding shifts the count of four.
TEST_F(UnitSceneTest, PermanentSpawnerSpawnsOncePerRateAndNeverInsideAStep)
{
    s_scene = buildScene();
    ASSERT_NE(s_scene, nullptr);
    auto* obstacle = makeModel<QXModelAssetObstacle>("QXModelAssetObstacle");
    obstacle->makeDefaultShape(CCSize(40, 40), CCPoint(0, 0));
    // The idle animation is needed even though a template does not show it, since a unit without
    // one gets no body.
    obstacle->setIdleAnimation(makeModel<QXModelAnimation>("QXModelAnimation"));
    auto* model = makeModel<QXModelObjectAssetUnit>("QXModelObjectAssetUnit");
    model->setAsset(obstacle);
    model->setHasSpawner(true);
    model->setSpawnAction("kPermanentSpawning");
    model->setSpawnRate(0.5f);
    QXPObjectAssetUnit* spawner = QXPObjectAssetUnit::create(model);
    spawner->setSpawner(true);
    place(s_scene, spawner, ccp(300, 300));
    ASSERT_NE(spawner->body(), nullptr);
    EXPECT_TRUE(spawner->body()->GetFixtureList()->IsSensor());
    EXPECT_TRUE(spawner->isSpawning());

    EXPECT_FALSE(spawner->isActivated());
    for (int i = 0; i < 16; ++i) {
        spawner->update(0.125f);
    }
    EXPECT_TRUE(spawner->isActivated()) << "woken by distance on its first update";
    EXPECT_FALSE(spawner->isMovementPending()) << "a template does not move";
    ASSERT_EQ(copies.size(), 4u) << "one copy per half second over two seconds";
    for (QXPObject* copy : copies) {
        EXPECT_EQ(copy->typeFlags(), kObjectKindUnit | kObjectKindSpawned);
        // A copy shares the model that has the spawner set but is not a spawner itself; otherwise
        // copies would go on making copies.
        EXPECT_FALSE(copy->isSpawner());
    }

    // The timer has just run out: inside the physics step nothing is spawned all the same.
    const size_t before = copies.size();
    // 15 metres is 300 pixels, the spawner's own position, so the probe overlaps it and the step
    // is certain to begin a contact.
    StepProbe* toucher = StepProbe::create(s_scene->physicsWorld(), b2Vec2(15.0f, 15.0f), true);
    toucher->retain();
    SpawnDuringStep probe(spawner);
    s_scene->physicsWorld()->setContactListener(&probe);
    s_scene->physicsWorld()->step(1.0f / 60.0f, 8, 3);
    s_scene->physicsWorld()->setContactListener(nullptr);
    EXPECT_GE(probe.calls, 1);
    EXPECT_EQ(copies.size(), before);
    // The same call that was refused inside the step succeeds here, so the running step was the
    // only obstacle.
    spawner->spawnCopy();
    EXPECT_EQ(copies.size(), before + 1) << "outside the step it spawns";
    toucher->release();
    drop(s_scene);
}
