/*
 * Tests the layer between game data and Box2D, whose own assertions would end the process on bad
 * shapes, joints or queries. The fixture holds a world with one dynamic body, and tests feed the
 * qx helpers and QXPhysicsWorld both valid and degenerate input. Refusal is expected as false, a
 * null pointer or an empty box, and where a shape is accepted it is mostly turned into a real
 * fixture so that Box2D computes its mass as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include "base/DebugLog.h"
#include "physics/QXPhysicsChecks.h"
#include "physics/QXPhysicsWorld.h"
#include "physics/QXShapes.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

class PhysicsBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDebugLogSink([this](const char* line) { log.emplace_back(line); });
        b2BodyDef def;
        def.type = b2_dynamicBody;
        body = world.createBody(def);
        ASSERT_NE(body, nullptr);
    }
    // Removes the sink before the members go, since it writes into log.
    void TearDown() override { setDebugLogSink(nullptr); }

    // Builds the polygon and, when accepted, a fixture with density, which runs Box2D's own
    // mass checks too.
    bool polygonFixture(const std::vector<b2Vec2>& points, float scale = 1.0f)
    {
        b2PolygonShape shape;
        if (!qxMakePolygon(points.data(), static_cast<int>(points.size()), scale, shape)) {
            return false;
        }
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 1.0f;
        return world.createFixture(body, def) != nullptr;
    }

    // Owns the bodies and fixtures, so the tests keep plain pointers and delete nothing.
    QXPhysicsWorld world{b2Vec2(0.0f, -10.0f)};
    b2Body* body = nullptr;
    std::vector<std::string> log;
};

TEST_F(PhysicsBridge, PolygonsFromDataBecomeFixturesOrNone)
{
    struct Case {
        const char* name;
        std::vector<b2Vec2> points;
        bool accepted;
    };
    std::vector<b2Vec2> circle64;
    for (int i = 0; i < 64; ++i) {
        const float a = 2.0f * b2_pi * i / 64.0f;
        circle64.emplace_back(std::cos(a), std::sin(a));
    }
    // Box2D welds points closer than half of b2_linearSlop, which is 0.0025. Points 0.001 apart
    // therefore merge, and what counts is whether three remain, while 0.003 stays distinct. The
    // coordinates of 1e30 are finite, but their products exceed the range of float. The non-convex
    // outline passes because the hull leaves out its inner point (1, 0.5).
    const Case cases[] = {
        {"empty", {}, false},
        {"one point", {{0, 0}}, false},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"three equal points", {{1, 1}, {1, 1}, {1, 1}}, false},
        {"triangle with a duplicate", {{0, 0}, {1, 0}, {1, 0.001f}, {0, 1}}, true},
        {"duplicates leaving two", {{0, 0}, {0.001f, 0}, {1, 0}, {1.001f, 0}}, false},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, false},
        {"tiny but above the weld distance", {{0, 0}, {0.003f, 0}, {0, 0.003f}}, true},
        {"thin sliver", {{0, 0}, {10, 0}, {5, 1e-7f}}, false},
        {"NaN point", {{0, 0}, {1, 0}, {kNaN, 1}}, false},
        {"infinite point", {{0, 0}, {kInf, 0}, {0, 1}}, false},
        {"huge coordinates", {{0, 0}, {1e30f, 0}, {0, 1e30f}}, false},
        {"64 points, first 8 used", circle64, true},
        {"non-convex", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, true},
    };
    for (const Case& c : cases) {
        // Accepted shapes pile up on the same body, so its mass is computed anew over a growing
        // set of fixtures.
        EXPECT_EQ(polygonFixture(c.points), c.accepted) << c.name;
    }
}

TEST_F(PhysicsBridge, ScaleIsAppliedBeforeTheChecks)
{
    const std::vector<b2Vec2> pixels = {{0, 0}, {40, 0}, {0, 40}};
    b2PolygonShape shape;
    ASSERT_TRUE(qxMakePolygon(pixels.data(), 3, 1.0f / 20.0f, shape));
    float maxX = 0.0f;
    for (int i = 0; i < shape.m_count; ++i) {
        maxX = std::max(maxX, shape.m_vertices[i].x);
    }
    // 40 pixels / 20 = 2 metres.
    EXPECT_FLOAT_EQ(maxX, 2.0f);
    // Points that are distinct in pixels but weld in metres.
    const std::vector<b2Vec2> tiny = {{0, 0}, {0.04f, 0}, {0, 0.04f}};
    EXPECT_FALSE(qxMakePolygon(tiny.data(), 3, 1.0f / 20.0f, shape));
    EXPECT_FALSE(qxMakePolygon(pixels.data(), 3, 0.0f, shape));
    EXPECT_FALSE(qxMakePolygon(pixels.data(), 3, kNaN, shape));
}

TEST_F(PhysicsBridge, RandomPolygonsNeverReachAnAssertion)
{
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> count(0, 64);
    std::uniform_real_distribution<float> wide(-5.0f, 5.0f);
    std::uniform_real_distribution<float> narrow(-0.004f, 0.004f);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<b2Vec2> points(count(random));
        // Every third round squeezes the points into a square 0.008 wide, where many weld, and
        // every fifth puts them on the line y = 2x. Multiples of 15 do both.
        const bool clustered = round % 3 == 0;
        const bool onLine = round % 5 == 0;
        for (b2Vec2& p : points) {
            p.x = clustered ? narrow(random) : wide(random);
            p.y = onLine ? 2.0f * p.x : (clustered ? narrow(random) : wide(random));
        }
        accepted += polygonFixture(points) ? 1 : 0;
    }
    // Getting through the loop is the main check. This one makes sure the helper doesn't pass by
    // refusing everything.
    EXPECT_GT(accepted, 0);
    world.step(1.0f / 60.0f, 8, 3);
}

TEST_F(PhysicsBridge, BoxesAndCirclesAreGuarded)
{
    b2PolygonShape box;
    EXPECT_TRUE(qxSetAsBox(box, 1.0f, 0.5f));
    EXPECT_FALSE(qxSetAsBox(box, 0.0f, 1.0f));
    EXPECT_FALSE(qxSetAsBox(box, 1.0f, -1.0f));
    EXPECT_FALSE(qxSetAsBox(box, kNaN, 1.0f));
    EXPECT_FALSE(qxSetAsBox(box, 1.0f, 1.0f, b2Vec2(kInf, 0.0f), 0.0f));
    b2CircleShape circle;
    EXPECT_TRUE(qxMakeCircle(circle, 0.5f));
    EXPECT_FALSE(qxMakeCircle(circle, 0.0f));
    EXPECT_FALSE(qxMakeCircle(circle, -1.0f));
    EXPECT_FALSE(qxMakeCircle(circle, kNaN));
    b2FixtureDef def;
    def.shape = &circle;
    def.density = 1.0f;
    // The circle was valid with radius 0.5 before the refused calls, so a refusal must not leave
    // that earlier radius in the shape.
    EXPECT_EQ(world.createFixture(body, def), nullptr) << "a refused circle stays refused";
}

TEST_F(PhysicsBridge, NegativeDensityCountsAsZero)
{
    b2PolygonShape box;
    ASSERT_TRUE(qxSetAsBox(box, 1.0f, 1.0f));
    b2FixtureDef def;
    def.shape = &box;
    def.density = -3.0f;
    b2Fixture* fixture = world.createFixture(body, def);
    ASSERT_NE(fixture, nullptr);
    // The fixture is still created, only without mass of its own.
    EXPECT_EQ(fixture->GetDensity(), 0.0f);
}

TEST_F(PhysicsBridge, AbortingPreconditionsAreChecked)
{
    b2RevoluteJointDef self;
    self.bodyA = body;
    self.bodyB = body;
    // Box2D asserts that a joint connects two different bodies.
    EXPECT_EQ(world.createJoint(self), nullptr);

    b2PolygonShape box;
    ASSERT_TRUE(qxSetAsBox(box, 1.0f, 1.0f));
    b2FixtureDef def;
    def.shape = &box;
    b2Fixture* fixture = world.createFixture(body, def);
    ASSERT_NE(fixture, nullptr);
    world.destroyFixture(body, fixture);
    // The pointer is stale by now, so it may be compared with the body's fixture list but not
    // followed.
    world.destroyFixture(body, fixture); // no longer on the body
    EXPECT_EQ(body->GetFixtureList(), nullptr);

    fixture = world.createFixture(body, def);
    body->SetTransform(b2Vec2(3.0f, 4.0f), 0.0f);
    body->SetEnabled(false);
    // A disabled body has no broad-phase proxies, and Box2D asserts when asked for the box of one.
    // The answer is an empty box at the body's position instead.
    const b2AABB empty = qxFixtureAABB(fixture);
    EXPECT_EQ(empty.lowerBound, b2Vec2(3.0f, 4.0f));
    EXPECT_EQ(empty.upperBound, b2Vec2(3.0f, 4.0f));
    body->SetEnabled(true);
    EXPECT_GT(qxFixtureAABB(fixture).GetExtents().x, 0.9f);
    // A polygon has the single child 0, so index 5 takes the same empty result.
    EXPECT_EQ(qxFixtureAABB(fixture, 5).GetExtents().x, 0.0f);
}

struct CountingRay : b2RayCastCallback {
    int hits = 0;
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override
    {
        ++hits;
        // Returning 1 tells Box2D to go on without shortening the ray, so every fixture along it
        // is counted.
        return 1.0f;
    }
};

TEST_F(PhysicsBridge, DegenerateRaysAreSkipped)
{
    b2CircleShape circle;
    ASSERT_TRUE(qxMakeCircle(circle, 1.0f));
    b2FixtureDef def;
    def.shape = &circle;
    world.createFixture(body, def);
    CountingRay ray;
    world.rayCast(&ray, b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f));
    // The points differ, but the squared length of 1e-60 underflows to zero in float, so comparing
    // the end points alone would not catch this ray.
    world.rayCast(&ray, b2Vec2(0.0f, 0.0f), b2Vec2(1e-30f, 0.0f));
    world.rayCast(&ray, b2Vec2(kNaN, 0.0f), b2Vec2(1.0f, 0.0f));
    EXPECT_EQ(ray.hits, 0);
    // Crosses the unit circle at the origin, proving that the zero above comes from skipped rays
    // and not from a missing fixture.
    world.rayCast(&ray, b2Vec2(-5.0f, 0.0f), b2Vec2(5.0f, 0.0f));
    EXPECT_EQ(ray.hits, 1);
}

TEST_F(PhysicsBridge, UserDataHoldsPointers)
{
    int object = 0;
    b2BodyDef def;
    qxSetUserData(def, &object);
    b2Body* owned = world.createBody(def);
    EXPECT_EQ(qxObjectOf(owned), &object);
    b2CircleShape circle;
    ASSERT_TRUE(qxMakeCircle(circle, 1.0f));
    b2FixtureDef fixtureDef;
    fixtureDef.shape = &circle;
    b2Fixture* fixture = world.createFixture(owned, fixtureDef);
    EXPECT_EQ(qxObjectOf(fixture), nullptr);
    qxSetUserData(fixture, &object);
    EXPECT_EQ(qxObjectOf(fixture), &object);
    // The cast picks the fixture overload, as a bare nullptr would fit the body version too.
    EXPECT_EQ(qxObjectOf(static_cast<const b2Fixture*>(nullptr)), nullptr);
}

} // namespace
