/*
 * Drives a QXPhysicsWorld, and the Box2D world behind it, through bad input, changes asked for
 * inside callbacks and two worlds side by side. The fixture owns one world and collects the debug
 * log, so a test can check both that a call was refused and that it said so. The listeners defined
 * here ask for changes while Box2D is in the middle of a step or a destruction, and the tests then
 * check that these ran once it was done. Bodies, fixtures and joints are raw pointers owned by
 * their world, so a pointer may only be compared, not followed, after its object is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>
#include "base/CCAssert.h"
#include "base/DebugLog.h"
#include "physics/QXPhysicsChecks.h"
#include "physics/QXPhysicsWorld.h"
#include "physics/QXShapes.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// Finite, so a check for NaN and infinity alone lets it through; refusing it takes a limit on
// range.
const float kHuge = 1e30f;
constexpr float kDt = 1.0f / 60.0f;

class PhysicsWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDebugLogSink([this](const char* line) { log.emplace_back(line); });
    }
    // The sink holds a pointer to this fixture, so it must be cleared before the fixture is
    // destroyed.
    void TearDown() override { setDebugLogSink(nullptr); }

    // Makes a square body with density 1. The default half size of 0.5 gives a 1 x 1 box and so a
    // mass of 1, which the spring test builds on. Box2D clones the shape into the fixture, so the
    // local box may go out of scope.
    b2Body* dynamicBox(QXPhysicsWorld& w, const b2Vec2& at, float half = 0.5f)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at;
        b2Body* b = w.createBody(def);
        b2PolygonShape box;
        EXPECT_TRUE(qxSetAsBox(box, half, half));
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1.0f;
        EXPECT_NE(w.createFixture(b, fixture), nullptr);
        return b;
    }

    // Holds b where it already is: the target equals the body's position, so the joint starts
    // without stretch. Its spring is left unset here and comes from setMouseSpring.
    b2MouseJoint* mouseJoint(QXPhysicsWorld& w, b2Body* ground, b2Body* b)
    {
        b2MouseJointDef def;
        def.bodyA = ground;
        def.bodyB = b;
        def.target = b->GetPosition();
        def.maxForce = 10000.0f;
        return static_cast<b2MouseJoint*>(w.createJoint(def));
    }

    QXPhysicsWorld world{b2Vec2(0.0f, -10.0f)};
    // Filled only between SetUp and TearDown. The world is constructed before and destroyed after
    // that, so whatever it logs then is not counted.
    std::vector<std::string> log;
};

TEST_F(PhysicsWorld, InvalidInputIsRefusedWithALogLine)
{
    b2Body* body = dynamicBox(world, b2Vec2(1.0f, 2.0f));
    // Set on the Box2D body directly, past the wrapper. The angle of 0.5 differs from each angle
    // tried below, so a transform that slips through shows up.
    body->SetTransform(b2Vec2(1.0f, 2.0f), 0.5f);
    b2CircleShape circle;
    ASSERT_TRUE(qxMakeCircle(circle, 1.0f));
    b2CircleShape badCircle;
    badCircle.m_radius = kNaN;
    b2PolygonShape unset; // no points

    // One refused call: the function returns true when the world turned the input down, and the
    // name labels a failure.
    struct Case {
        const char* name;
        std::function<bool()> refused;
    };
    // Starts from a valid definition and changes one field, so a refusal can only come from that
    // field.
    auto bodyWith = [this](std::function<void(b2BodyDef&)> change) {
        return [this, change]() {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            change(def);
            return world.createBody(def) == nullptr;
        };
    };
    // Same idea for fixtures. The circle is captured by reference, which holds because the cases
    // run before this test returns.
    auto fixtureWith = [this, body, &circle](std::function<void(b2FixtureDef&)> change) {
        return [body, change, &circle, this]() {
            b2FixtureDef def;
            def.shape = &circle;
            change(def);
            return world.createFixture(body, def) == nullptr;
        };
    };
    // A refused transform is recognised by the pose staying as it was. Exact comparison works
    // because 1, 2 and 0.5 have exact float values and nothing steps the world in between.
    auto transformTo = [this, body](b2Vec2 p, float angle) {
        return [this, body, p, angle]() {
            world.setTransform(body, p, angle);
            return body->GetPosition() == b2Vec2(1.0f, 2.0f) && body->GetAngle() == 0.5f;
        };
    };
    const Case cases[] = {
        {"body at NaN", bodyWith([](b2BodyDef& d) { d.position.Set(kNaN, 0.0f); })},
        {"body at infinity", bodyWith([](b2BodyDef& d) { d.position.Set(0.0f, kInf); })},
        {"body far away", bodyWith([](b2BodyDef& d) { d.position.Set(kHuge, 0.0f); })},
        {"body angle NaN", bodyWith([](b2BodyDef& d) { d.angle = kNaN; })},
        {"body velocity infinite",
         bodyWith([](b2BodyDef& d) { d.linearVelocity.Set(0.0f, kInf); })},
        {"body spin NaN", bodyWith([](b2BodyDef& d) { d.angularVelocity = kNaN; })},
        {"body negative damping", bodyWith([](b2BodyDef& d) { d.linearDamping = -1.0f; })},
        {"body gravity scale infinite", bodyWith([](b2BodyDef& d) { d.gravityScale = kInf; })},
        {"fixture without shape", fixtureWith([](b2FixtureDef& d) { d.shape = nullptr; })},
        {"fixture NaN radius",
         fixtureWith([&badCircle](b2FixtureDef& d) { d.shape = &badCircle; })},
        {"fixture empty polygon", fixtureWith([&unset](b2FixtureDef& d) { d.shape = &unset; })},
        {"fixture friction NaN", fixtureWith([](b2FixtureDef& d) { d.friction = kNaN; })},
        {"fixture restitution infinite",
         fixtureWith([](b2FixtureDef& d) { d.restitution = kInf; })},
        {"transform to NaN", transformTo(b2Vec2(kNaN, 0.0f), 0.0f)},
        {"transform to infinity", transformTo(b2Vec2(0.0f, -kInf), 0.0f)},
        {"transform far away", transformTo(b2Vec2(kHuge, kHuge), 0.0f)},
        {"transform angle infinite", transformTo(b2Vec2(0.0f, 0.0f), kInf)},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count below means exactly one line per refusal.
        log.clear();
        EXPECT_TRUE(c.refused()) << c.name;
        ASSERT_EQ(log.size(), 1u) << c.name;
        // With a start position of 0, rfind can match only at the beginning, so this tests for the
        // prefix: 0 on a match, npos otherwise.
        EXPECT_EQ(log[0].rfind("[Box2D] ", 0), 0u) << c.name << ": " << log[0];
    }
    // Only the first body and its one fixture exist, so no refused definition left a half-made
    // object behind.
    EXPECT_EQ(world.box2d().GetBodyCount(), 1);
    EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr);
    world.step(kDt, 8, 3); // nothing refused reached Box2D
}

TEST_F(PhysicsWorld, MotionChecksRefuseNonFiniteValues)
{
    b2Body* body = dynamicBox(world, b2Vec2(0.0f, 0.0f));
    qxSetLinearVelocity(body, b2Vec2(kNaN, kNaN));
    qxSetAngularVelocity(body, kInf);
    // The world has not stepped, so gravity has added nothing and the velocity is still exactly
    // zero.
    EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(body->GetAngularVelocity(), 0.0f);
    EXPECT_EQ(log.size(), 2u);
}

// Makes the changes a game makes from contact callbacks, while the world is locked.
struct ChangingListener : b2ContactListener {
    QXPhysicsWorld* world = nullptr;
    b2Body* ball = nullptr;
    b2Body* victim = nullptr;
    b2Joint* joint = nullptr;
    int calls = 0;
    bool victimAliveInCallback = false;
    void BeginContact(b2Contact*) override
    {
        // Only the first contact makes changes. By a later one, joint and victim may already be
        // freed, and the pointers here must not be followed.
        if (calls++ > 0) {
            return;
        }
        EXPECT_TRUE(world->isBusy());
        world->setTransform(ball, b2Vec2(100.0f, 100.0f), 0.0f);
        world->setType(ball, b2_staticBody);
        world->destroyJoint(joint);
        world->destroyJoint(joint); // twice: the second entry must not touch the freed joint
        world->destroyFixture(victim, victim->GetFixtureList());
        world->destroyBody(victim); // drops the fixture entry above
        world->destroyBody(victim);
        // The victim is already due for destruction, so this entry must not reach it after it is
        // freed.
        world->setTransform(victim, b2Vec2(0.0f, 0.0f), 0.0f);
        // Creation cannot wait like the other changes, since the caller needs the pointer at once;
        // it gives null instead.
        EXPECT_EQ(world->createBody(b2BodyDef()), nullptr);
        // Four bodies are the floor, ball, victim and partner: the destruction asked for above has
        // not happened yet.
        victimAliveInCallback = world->box2d().GetBodyCount() == 4;
    }
};

TEST_F(PhysicsWorld, ABodyDestroyedFromAContactCallbackGoesAfterTheStep)
{
    b2Body* floor = world.createBody(b2BodyDef());
    b2PolygonShape box;
    ASSERT_TRUE(qxSetAsBox(box, 10.0f, 0.5f));
    b2FixtureDef floorDef;
    floorDef.shape = &box;
    world.createFixture(floor, floorDef);
    // The floor's top is at 0.5 and the ball's underside at 1.0, so it falls 0.5. At gravity 10
    // that takes about 0.32 s, or some 19 steps, well within the 120 allowed below.
    b2Body* ball = dynamicBox(world, b2Vec2(0.0f, 1.5f));
    // The floor reaches only from -10 to 10, so victim and partner fall freely and the ball makes
    // the first contact.
    b2Body* victim = dynamicBox(world, b2Vec2(50.0f, 0.0f));
    b2Body* partner = dynamicBox(world, b2Vec2(52.0f, 0.0f));
    b2DistanceJointDef jointDef;
    jointDef.Initialize(victim, partner, victim->GetPosition(), partner->GetPosition());
    b2Joint* joint = world.createJoint(jointDef);
    ASSERT_NE(joint, nullptr);

    ChangingListener listener;
    listener.world = &world;
    listener.ball = ball;
    listener.victim = victim;
    listener.joint = joint;
    world.setContactListener(&listener);
    // Stops right after the step that reported the contact, so the checks see the state left by
    // the queued changes and no later movement.
    for (int i = 0; i < 120 && listener.calls == 0; ++i) {
        world.step(kDt, 8, 3);
    }
    // The listener is a local while the world belongs to the fixture, so it is detached before an
    // assertion can leave the function.
    world.setContactListener(nullptr);
    ASSERT_GT(listener.calls, 0);
    EXPECT_TRUE(listener.victimAliveInCallback);
    EXPECT_EQ(world.queuedCount(), 0u);
    EXPECT_FALSE(world.isBusy());
    // Exact, because the move was applied after the step had finished moving bodies.
    EXPECT_EQ(ball->GetPosition(), b2Vec2(100.0f, 100.0f));
    EXPECT_EQ(ball->GetType(), b2_staticBody);
    // Floor, ball and partner are left.
    EXPECT_EQ(world.box2d().GetBodyCount(), 3);
    EXPECT_EQ(world.box2d().GetJointCount(), 0);
    world.step(kDt, 8, 3);
}

TEST_F(PhysicsWorld, TwoWorldsKeepTheirSpringsApart)
{
    auto other = std::make_unique<QXPhysicsWorld>(b2Vec2(0.0f, -10.0f));
    b2Body* bodyA = dynamicBox(world, b2Vec2(0.0f, 0.0f));
    b2Body* bodyB = dynamicBox(*other, b2Vec2(0.0f, 0.0f));
    b2MouseJoint* jointA = mouseJoint(world, world.createBody(b2BodyDef()), bodyA);
    b2MouseJoint* jointB = mouseJoint(*other, other->createBody(b2BodyDef()), bodyB);
    ASSERT_TRUE(jointA && jointB);
    world.setMouseSpring(jointA, 10.0f, 1.0f);
    other->setMouseSpring(jointB, 2.0f, 1.0f);
    // 2.3's spring: k = m (2 pi f)^2 with the body's mass.
    auto spring = [](const b2Body* b, float hz) {
        // For a mass of 1, 10 Hz gives 62.83 squared, about 3948, and 2 Hz about 158. The larger
        // value gets the wider tolerance.
        return b->GetMass() * std::pow(2.0f * b2_pi * hz, 2.0f);
    };
    EXPECT_NEAR(jointA->GetStiffness(), spring(bodyA, 10.0f), 1e-2f);
    EXPECT_NEAR(jointB->GetStiffness(), spring(bodyB, 2.0f), 1e-3f);

    // Doubling the masses: each world recomputes its own spring before its step.
    b2PolygonShape box;
    ASSERT_TRUE(qxSetAsBox(box, 0.5f, 0.5f));
    b2FixtureDef def;
    def.shape = &box;
    def.density = 1.0f;
    // A second equal box takes the mass from 1 to 2, so the 10 Hz spring must rise from about 3948
    // to about 7896.
    world.createFixture(bodyA, def);
    other->createFixture(bodyB, def);
    world.step(kDt, 8, 3);
    EXPECT_NEAR(jointA->GetStiffness(), spring(bodyA, 10.0f), 1e-2f);
    // spring() already uses the doubled mass, so half of it is the stiffness from before the new
    // fixture.
    EXPECT_NEAR(jointB->GetStiffness(), spring(bodyB, 2.0f) / 2.0f, 1e-3f) << "not stepped yet";
    other->step(kDt, 8, 3);
    EXPECT_NEAR(jointB->GetStiffness(), spring(bodyB, 2.0f), 1e-3f);

    // A joint of another world is not taken; a world going away leaves the other untouched.
    // Another world's objects are misuse, shown here on the safe return after the assertion.
    log.clear();
    int misuses = 0;
    const b2Vec2 whereB = bodyB->GetPosition();
    // Counts assertions instead of stopping the program. It refers to a local, so it is removed
    // again before the test ends.
    ccSetAssertHandler([&misuses](const char*, const char*) { ++misuses; });
    world.setMouseSpring(jointB, 50.0f, 1.0f);
    world.setTransform(bodyB, b2Vec2(3.0f, 3.0f), 0.0f);
    world.setType(bodyB, b2_staticBody);
    world.createFixture(bodyB, def);
    world.destroyJoint(jointB);
    world.destroyBody(bodyB);
    ccSetAssertHandler(nullptr);
    EXPECT_EQ(misuses, ccAssertionsEnabled() ? 6 : 0);
    // One line for each of the six calls, whether or not assertions are compiled in.
    EXPECT_EQ(log.size(), 6u);
    EXPECT_NEAR(jointB->GetStiffness(), spring(bodyB, 2.0f), 1e-3f);
    EXPECT_EQ(bodyB->GetPosition(), whereB);
    EXPECT_EQ(bodyB->GetType(), b2_dynamicBody);
    EXPECT_EQ(other->box2d().GetBodyCount(), 2);
    EXPECT_EQ(other->box2d().GetJointCount(), 1);
    other.reset();
    world.step(kDt, 8, 3);
    EXPECT_NEAR(jointA->GetStiffness(), spring(bodyA, 10.0f), 1e-2f);

    // The spring goes with its body's joint.
    world.destroyBody(bodyA);
    EXPECT_EQ(world.box2d().GetJointCount(), 0);
    world.step(kDt, 8, 3);
}

// Forgets the joints and fixtures it holds when Box2D destroys them with their body.
struct Holder : b2DestructionListener {
    std::vector<b2Joint*> joints;
    // Fixtures reported as destroyed are added here, not removed. The pointers are stale
    // afterwards and serve for comparison only.
    std::vector<b2Fixture*> fixtures;
    std::function<void(b2Joint*)> onJoint;
    void SayGoodbye(b2Joint* joint) override
    {
        // Does nothing when the joint is not in the list, so a holder may be told of joints it
        // never held.
        joints.erase(std::remove(joints.begin(), joints.end(), joint), joints.end());
        if (onJoint) {
            onJoint(joint);
        }
    }
    void SayGoodbye(b2Fixture* fixture) override { fixtures.push_back(fixture); }
};

TEST_F(PhysicsWorld, DestructionListenersHearOfJointsDestroyedWithTheirBody)
{
    b2Body* wheel = dynamicBox(world, b2Vec2(0.0f, 0.0f));
    b2Body* chassis = dynamicBox(world, b2Vec2(1.0f, 0.0f));
    b2Body* other = dynamicBox(world, b2Vec2(5.0f, 0.0f));
    b2Body* spare = dynamicBox(world, b2Vec2(9.0f, 0.0f));
    b2RevoluteJointDef motorDef;
    // The joints form a chain: motor ties chassis to wheel, kept ties chassis to other, spareJoint
    // ties other to spare. Destroying the wheel must therefore take only motor with it.
    motorDef.Initialize(chassis, wheel, wheel->GetPosition());
    motorDef.enableMotor = true;
    b2Joint* motor = world.createJoint(motorDef);
    b2RevoluteJointDef keptDef;
    keptDef.Initialize(chassis, other, other->GetPosition());
    b2Joint* kept = world.createJoint(keptDef);
    b2RevoluteJointDef spareDef;
    spareDef.Initialize(other, spare, spare->GetPosition());
    b2Joint* spareJoint = world.createJoint(spareDef);

    Holder motors;
    motors.joints = {motor, kept};
    Holder leaving;
    // A listener that leaves while being told, and one that asks for changes meanwhile: they run
    // once Box2D is done.
    leaving.onJoint = [this, &leaving, spareJoint](b2Joint*) {
        world.removeDestructionListener(&leaving);
        world.destroyJoint(spareJoint);
        EXPECT_EQ(world.box2d().GetJointCount(), 3) << "Box2D says goodbye before it destroys";
    };
    world.addDestructionListener(&leaving);
    // motors must still be told although leaving drops out of the list during the same round of
    // calls.
    world.addDestructionListener(&motors);

    b2Fixture* wheelFixture = wheel->GetFixtureList();
    world.destroyBody(wheel);
    EXPECT_EQ(motors.joints, std::vector<b2Joint*>{kept});
    EXPECT_EQ(motors.fixtures, std::vector<b2Fixture*>{wheelFixture});
    EXPECT_EQ(leaving.joints.size(), 0u);
    // motor went with the wheel and spareJoint through the deferred request, so only kept remains.
    EXPECT_EQ(world.box2d().GetJointCount(), 1) << "the listener's change ran after";
    EXPECT_EQ(world.queuedCount(), 0u);

    // Explicit destruction is the caller's own knowledge and is not reported.
    world.removeDestructionListener(&motors);
    world.destroyJoint(kept);
    world.destroyBody(chassis);
    EXPECT_EQ(world.box2d().GetJointCount(), 0);
    // motors was detached before the chassis went, so it still holds just the wheel's fixture.
    EXPECT_EQ(motors.fixtures.size(), 1u);
    world.step(kDt, 8, 3);
}

} // namespace
