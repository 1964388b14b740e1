/*
 * Checks what the debug drawer hands to the renderer for shapes given in Box2D units. A test calls
 * a draw method and then reads the recorded draw calls back with draws() in the order they were
 * issued, so a record's index is part of what is checked. Positions are flat x, y pairs at 20
 * pixels per unit. In the last test the physics world calls the drawer itself.
 */
#include <cmath>

#include "WorldFixture.h"
#include "physics/QXPhysicsWorld.h"
#include "world/debug/GLESDebugDraw.h"

using namespace cocos2d;

namespace {
class DebugDrawTest : public WorldTest {};

// Components 0 to 3 are red, green, blue and alpha; at() throws on a missing uniform, so a draw
// without a colour fails the test.
float u(const CCDrawRecord& r, int i) { return r.uniforms.at("u_color").at(i); }
} // namespace

TEST_F(DebugDrawTest, FreshDrawHasNoFlagsAndTheSceneSetsShapesAndJoints)
{
    GLESDebugDraw draw;
    EXPECT_EQ(draw.GetFlags(), 0u);
    draw.SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit);
    EXPECT_EQ(draw.GetFlags(), 3u);
    EXPECT_FLOAT_EQ(draw.ratio(), 20.0f);
}

TEST_F(DebugDrawTest, CircleIsSixteenPointsInPixels)
{
    GLESDebugDraw draw;
    draw.DrawCircle(b2Vec2(0, 0), 1.0f, b2Color(0.2f, 0.4f, 0.6f));
    ASSERT_EQ(draws().size(), 1u);
    const CCDrawRecord& r = draws()[0];
    EXPECT_EQ(r.program, kCCShader_Position_uColor);
    EXPECT_EQ(r.mode, static_cast<GLenum>(GL_LINE_LOOP));
    ASSERT_EQ(r.count, 16);
    ASSERT_EQ(r.positions.size(), 32u);
    EXPECT_FLOAT_EQ(r.positions[0], 20.0f);
    EXPECT_NEAR(r.positions[1], 0.0f, 1e-5);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(std::hypot(r.positions[2 * i], r.positions[2 * i + 1]), 20.0f, 1e-4) << i;
    }
    // Sixteen points step by 22.5 degrees, so index 4 stands at 90 degrees; its x and y are floats
    // 8 and 9, giving (0, 20).
    EXPECT_NEAR(r.positions[8], 0.0f, 1e-4); // the fifth point is a quarter turn on
    EXPECT_NEAR(r.positions[9], 20.0f, 1e-4);
    EXPECT_FLOAT_EQ(u(r, 0), 0.2f);
    EXPECT_FLOAT_EQ(u(r, 3), 1.0f);
}

TEST_F(DebugDrawTest, SolidShapesFillAtHalfColourThenOutline)
{
    GLESDebugDraw draw;
    const b2Vec2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    draw.DrawSolidPolygon(square, 4, b2Color(1.0f, 0.5f, 0.0f));
    ASSERT_EQ(draws().size(), 2u);
    const CCDrawRecord& fill = draws()[0];
    const CCDrawRecord& line = draws()[1];
    EXPECT_EQ(fill.mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
    EXPECT_EQ(line.mode, static_cast<GLenum>(GL_LINE_LOOP));
    EXPECT_EQ(fill.count, 4);
    EXPECT_EQ(fill.positions, line.positions);
    EXPECT_FLOAT_EQ(fill.positions[2], 20.0f);
    EXPECT_FLOAT_EQ(fill.positions[5], 20.0f);
    // The fill halves the colour and its alpha: (1, 0.5, 0, 1) becomes (0.5, 0.25, 0, 0.5).
    EXPECT_FLOAT_EQ(u(fill, 0), 0.5f);
    EXPECT_FLOAT_EQ(u(fill, 1), 0.25f);
    EXPECT_FLOAT_EQ(u(fill, 3), 0.5f);
    EXPECT_FLOAT_EQ(u(line, 0), 1.0f);
    EXPECT_FLOAT_EQ(u(line, 3), 1.0f);

    // A copy is taken because clearing the log ends the life of the records that fill and line
    // refer to.
    const std::vector<float> outline = line.positions;
    renderer()->clearDrawLog();
    draw.DrawPolygon(square, 4, b2Color(1, 1, 1));
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].mode, static_cast<GLenum>(GL_LINE_LOOP));
    EXPECT_EQ(draws()[0].positions, outline);
}

TEST_F(DebugDrawTest, SolidCircleEndsWithItsAxisSegment)
{
    GLESDebugDraw draw;
    draw.DrawSolidCircle(b2Vec2(1, 0), 0.5f, b2Vec2(0, 1), b2Color(0, 1, 0));
    ASSERT_EQ(draws().size(), 3u);
    EXPECT_EQ(draws()[0].mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
    EXPECT_EQ(draws()[0].count, 16);
    EXPECT_EQ(draws()[1].mode, static_cast<GLenum>(GL_LINE_LOOP));
    const CCDrawRecord& axis = draws()[2];
    EXPECT_EQ(axis.mode, static_cast<GLenum>(GL_LINES));
    ASSERT_EQ(axis.positions.size(), 4u);
    // The axis runs from the centre to the rim: (1, 0) + 0.5 * (0, 1) = (1, 0.5), which is (20,
    // 10) in pixels.
    EXPECT_FLOAT_EQ(axis.positions[0], 20.0f);
    EXPECT_FLOAT_EQ(axis.positions[1], 0.0f);
    EXPECT_FLOAT_EQ(axis.positions[2], 20.0f);
    EXPECT_FLOAT_EQ(axis.positions[3], 10.0f);
}

TEST_F(DebugDrawTest, TransformDrawsRedAndGreenAxesOfEightPixels)
{
    GLESDebugDraw draw;
    b2Transform xf;
    xf.Set(b2Vec2(1, 1), 0.0f);
    draw.DrawTransform(xf);
    ASSERT_EQ(draws().size(), 2u);
    // The origin (1, 1) lands at pixel (20, 20); with no rotation the 8 pixels, or 0.4 units, go
    // to x for red and to y for green.
    const std::vector<float> red = {20, 20, 28, 20};
    const std::vector<float> green = {20, 20, 20, 28};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(draws()[0].positions[i], red[i], 1e-5);
        EXPECT_NEAR(draws()[1].positions[i], green[i], 1e-5);
    }
    EXPECT_FLOAT_EQ(u(draws()[0], 0), 1.0f);
    EXPECT_FLOAT_EQ(u(draws()[0], 1), 0.0f);
    EXPECT_FLOAT_EQ(u(draws()[1], 0), 0.0f);
    EXPECT_FLOAT_EQ(u(draws()[1], 1), 1.0f);
}

TEST_F(DebugDrawTest, WorldDebugPassDrawsItsBodies)
{
    QXPhysicsWorld world(b2Vec2(0, -10));
    GLESDebugDraw draw;
    draw.SetFlags(b2Draw::e_shapeBit);
    world.setDebugDraw(&draw);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.createBody(def);
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    b2FixtureDef fd;
    fd.shape = &circle;
    world.createFixture(body, fd);
    world.drawDebugData();
    ASSERT_EQ(draws().size(), 3u); // fill, outline, axis
    // Locals are destroyed in reverse order, so draw goes before world; detaching it first leaves
    // the world no pointer to a dead drawer.
    world.setDebugDraw(nullptr);
}
