/*
 * Checks the light fan's geometry against a real physics world with zero gravity that is never
 * stepped. A test places obstacles in metres, has the fan collect targets and cast rays, then
 * reads back vertices relative to the light at 20 units per metre. Build comes first and
 * prepareDraw second, because prepareDraw sorts the rim by angle, fills the texture coordinates
 * and appends the closing vertex. The fan, the world and the two owners belong to the fixture, so
 * each test starts with fresh ones.
 */
#include <cmath>

#include "WorldFixture.h"
#include "physics/QXPhysicsChecks.h"
#include "physics/QXPhysicsWorld.h"
#include "physics/QXShapes.h"
#include "world/fx/QXLightFan.h"

namespace {
struct Owner {
    bool casts;
};
// Dereferences its argument, so the fan has to drop fixtures without an owner before it asks this
// callback. The ownerless box in the casters test depends on that.
bool ownerCasts(void* owner) { return static_cast<Owner*>(owner)->casts; }

class LightFanTest : public WorldTest {
protected:
    // The body definition keeps Box2D's default static type, so the obstacle stays where it is
    // put. The owner travels as the fixture's user data, which is how the fan reaches ownerCasts.
    b2Body* box(const b2Vec2& centre, float hx, float hy, Owner* owner, bool sensor = false)
    {
        b2BodyDef def;
        def.position = centre;
        b2Body* body = world.createBody(def);
        b2PolygonShape shape;
        shape.SetAsBox(hx, hy);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.isSensor = sensor;
        qxSetUserData(fd, owner);
        world.createFixture(body, fd);
        return body;
    }
    b2Body* circle(const b2Vec2& centre, float radius, Owner* owner)
    {
        b2BodyDef def;
        def.position = centre;
        b2Body* body = world.createBody(def);
        b2CircleShape shape;
        shape.m_radius = radius;
        b2FixtureDef fd;
        fd.shape = &shape;
        qxSetUserData(fd, owner);
        world.createFixture(body, fd);
        return body;
    }
    static bool inside(const cocos2d::CCPoint& px, float x0, float x1, float y0, float y1)
    {
        // The rectangle is shrunk by 0.01 on each side, so a ray end lying exactly on a face does
        // not count as inside.
        return px.x > x0 + 0.01f && px.x < x1 - 0.01f && px.y > y0 + 0.01f && px.y < y1 - 0.01f;
    }

    QXPhysicsWorld world{b2Vec2(0, 0)};
    Owner caster{true};
    Owner plain{false};
    QXLightFan fan;
};
} // namespace

TEST_F(LightFanTest, WithoutShadowsTheFanIsTheLightBox)
{
    box(b2Vec2(2, 0), 0.5f, 0.5f, &caster);
    // With shadows off the caster two metres from the origin plays no part: the result is the
    // centre plus the corners at 5 m * 20 = 100 units, in the order the box is built.
    fan.build(&world, b2Vec2(10, 10), 5.0f, false, ownerCasts);
    ASSERT_EQ(fan.vertexCount(), 5);
    const float expected[5][2] = {{0, 0}, {-100, -100}, {-100, 100}, {100, 100}, {100, -100}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(fan.vertices()[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(fan.vertices()[i].y, expected[i][1]) << i;
    }
    ASSERT_EQ(fan.prepareDraw(5.0f), 6);
    // Descending angle from (-100, 100) (135 degrees), closed by a copy of vertex 1.
    EXPECT_FLOAT_EQ(fan.vertices()[1].x, -100.0f);
    EXPECT_FLOAT_EQ(fan.vertices()[1].y, 100.0f);
    EXPECT_FLOAT_EQ(fan.vertices()[2].x, 100.0f);
    EXPECT_FLOAT_EQ(fan.vertices()[2].y, 100.0f);
    EXPECT_FLOAT_EQ(fan.vertices()[4].x, -100.0f);
    EXPECT_FLOAT_EQ(fan.vertices()[4].y, -100.0f);
    EXPECT_EQ(fan.vertices()[5], fan.vertices()[1]);
    EXPECT_FLOAT_EQ(fan.texCoords()[0].x, 0.5f);
    // The result is -0.1, and the opposite side gives 1.1, so the coordinates run past the 0 to 1
    // range at the corners.
    EXPECT_FLOAT_EQ(fan.texCoords()[1].x, -100 * 0.03f / 5 + 0.5f);
    EXPECT_FLOAT_EQ(fan.texCoords()[5].y, 100 * 0.03f / 5 + 0.5f);
}

TEST_F(LightFanTest, BoxObstacleCastsAShadowAlongItsNearFace)
{
    // The box spans 2 to 3 m in x and half a metre either side of the axis, which is 40 to 60 and
    // -10 to 10 in fan units. Its near face is therefore x = 40.
    box(b2Vec2(2.5f, 0), 0.5f, 0.5f, &caster);
    fan.build(&world, b2Vec2(0, 0), 5.0f, true, ownerCasts);
    EXPECT_EQ(fan.targetCount(), 8); // four box corners and four nudged obstacle corners
    bool onNearFace = false;
    for (int i = 1; i < fan.vertexCount(); ++i) {
        const cocos2d::CCPoint& v = fan.vertices()[i];
        EXPECT_FALSE(inside(v, 40, 60, -10, 10)) << "vertex inside the obstacle: " << v.x << "," << v.y;
        // Nothing behind the obstacle is lit.
        EXPECT_FALSE(v.x > 61 && std::fabs(v.y) < std::fabs(v.x) * 10 / 60 - 0.5f) << v.x << "," << v.y;
        // At least one ray has to end on the face between its corners; without this check a fan
        // that dropped all blocked rays would pass the two negative checks above.
        onNearFace = onNearFace || (std::fabs(v.x - 40) < 0.01f && std::fabs(v.y) < 10);
    }
    EXPECT_TRUE(onNearFace);
}

TEST_F(LightFanTest, CastersAreOwnedShadowingAndSolid)
{
    // Three boxes fail for different reasons: an owner that casts no shadow, a sensor, and no
    // owner. Only the sensor gets as far as adding corners, hence 4 + 4 targets.
    box(b2Vec2(2.5f, 0), 0.5f, 0.5f, &plain);
    box(b2Vec2(-2.5f, 0), 0.5f, 0.5f, &caster, true);
    box(b2Vec2(0, 2.5f), 0.5f, 0.5f, nullptr);
    fan.build(&world, b2Vec2(0, 0), 5.0f, true, ownerCasts);
    // The sensor is queried (its corners become targets) but no ray stops on it: every ray
    // misses and adds its target and its end.
    EXPECT_EQ(fan.targetCount(), 8);
    EXPECT_EQ(fan.vertexCount(), 1 + 8 * 2);
}

TEST_F(LightFanTest, CircleAddsTwoTangentTargetsAndHidesALightInsideIt)
{
    circle(b2Vec2(3, 0), 1.0f, &caster);
    fan.build(&world, b2Vec2(0, 0), 5.0f, true, ownerCasts);
    // Four light box corners plus the two tangent points.
    EXPECT_EQ(fan.targetCount(), 6);

    // The light is 0.2 m from the centre of a circle of radius 1, so no tangent exists. The centre
    // vertex remains, but prepareDraw returns 0 because there is no rim to draw.
    fan.build(&world, b2Vec2(3.2f, 0), 5.0f, true, ownerCasts);
    EXPECT_EQ(fan.vertexCount(), 1);
    EXPECT_EQ(fan.prepareDraw(5.0f), 0);

    b2Vec2 a;
    b2Vec2 b;
    EXPECT_FALSE(QXLightFan::intersectCircle(b2Vec2(0, 0), 1.0f, b2Vec2(0.5f, 0), a, b));
    ASSERT_TRUE(QXLightFan::intersectCircle(b2Vec2(0, 0), 1.0f, b2Vec2(2, 0), a, b));
    // Seen from distance d the tangent points lie at r * r / d along the axis, here 1 / 2 = 0.5,
    // and at plus and minus sqrt(1 - 0.25) across it. Which of the two comes first is left open.
    EXPECT_NEAR(a.x, 0.5f, 1e-5);
    EXPECT_NEAR(std::fabs(a.y), std::sqrt(0.75f), 1e-5);
    EXPECT_NEAR(a.y, -b.y, 1e-5);
}

TEST_F(LightFanTest, RadiusNotAboveZeroGivesNoVertices)
{
    box(b2Vec2(0.5f, 0), 0.2f, 0.2f, &caster);
    // NaN is in the list because a test for radius <= 0 is false for it. Unlike a light inside a
    // circle, these cases leave not even the centre vertex.
    for (float radius : {0.0f, -3.0f, std::nanf("")}) {
        fan.build(&world, b2Vec2(0, 0), radius, true, ownerCasts);
        EXPECT_EQ(fan.vertexCount(), 0) << radius;
        EXPECT_EQ(fan.prepareDraw(radius), 0);
        fan.build(&world, b2Vec2(0, 0), radius, false, ownerCasts);
        EXPECT_EQ(fan.vertexCount(), 0) << radius;
    }
}

TEST_F(LightFanTest, TinyTargetCastsNoRay)
{
    fan.beginBox(b2Vec2(0, 0), 5.0f);
    // The target practically coincides with the light, so it gives no usable ray direction. Only
    // the four box corners add their two vertices each.
    fan.addTarget(b2Vec2(1e-8f, 0), b2Vec2(0, 0));
    fan.castRays(world, ownerCasts);
    EXPECT_EQ(fan.vertexCount(), 1 + 4 * 2);
}

TEST_F(LightFanTest, EightyOctagonsStayWithinTheArrays)
{
    // 100 octagons around the light: the query keeps 80 of them, 644 targets in all.
    for (int i = 0; i < 100; ++i) {
        b2BodyDef def;
        const float angle = i * 0.0628f;
        // The octagons spiral through about one full turn (100 * 0.0628 = 6.28), from 1.5 m out to
        // 4.47 m, so all of them lie within the 8 m light box.
        def.position.Set((1.5f + 0.03f * i) * std::cos(angle), (1.5f + 0.03f * i) * std::sin(angle));
        b2Body* body = world.createBody(def);
        b2Vec2 points[8];
        for (int k = 0; k < 8; ++k) {
            points[k].Set(0.1f * std::cos(k * b2_pi / 4), 0.1f * std::sin(k * b2_pi / 4));
        }
        b2PolygonShape shape;
        shape.Set(points, 8);
        b2FixtureDef fd;
        fd.shape = &shape;
        qxSetUserData(fd, &caster);
        world.createFixture(body, fd);
    }
    fan.build(&world, b2Vec2(0, 0), 8.0f, true, ownerCasts);
    EXPECT_EQ(fan.targetCount(), QXLightFan::kMaxTargets);
    EXPECT_GT(fan.vertexCount(), 644);
    // One slot has to stay free for the closing vertex that prepareDraw appends; vertexCount does
    // not include it, as the next check shows.
    EXPECT_LE(fan.vertexCount(), QXLightFan::kMaxVertices - 1);
    const int drawn = fan.prepareDraw(8.0f);
    EXPECT_EQ(drawn, fan.vertexCount() + 1);
    EXPECT_LE(drawn, QXLightFan::kMaxVertices);
}
