/*
 * Checks the geometry of two ribbon effects, a trail behind a moving point and a waving flag,
 * first as bare numbers and then as drawn objects. A trail history is filled with one position and
 * started; the tests then move its head or let older points drift, insert points where the gap has
 * grown too long, and build a triangle strip. The flag strip comes from one call and keeps no
 * history. The object tests reach the same maths through model attributes, update and visit, and
 * read the recorded draw call. Fill and start must come first, since the count is 0 until start
 * makes it 2.
 */
#include <cmath>

#include "WorldFixture.h"
#include "WorldObjects.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "runtime/QXPDrawing.h"
#include "world/fx/QXPObjectAssetFlag.h"
#include "world/fx/QXPObjectAssetTrail.h"
#include "world/fx/QXRibbon.h"

using namespace cocos2d;

namespace {
class RibbonTest : public WorldTest {
protected:
    QXPhysicsWorld world{b2Vec2(0, 0)}; // outlives the objects, released in TearDown
    QXTrailHistory history;
    // Sized for the longest strip a history can give, so buildStrip can write into both arrays at
    // any point count.
    CCPoint vertices[QXTrailHistory::kMaxStripVertices];
    CCPoint texCoords[QXTrailHistory::kMaxStripVertices];
};

bool finite(const CCPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
} // namespace

TEST_F(RibbonTest, StandingTrailKeepsTwoPointsAndAFiniteStrip)
{
    history.fill(CCPoint(10, 10));
    EXPECT_EQ(history.count(), 0);
    history.start();
    history.insert(40.0f, 0.0f);
    history.drift(CCPoint(1, 0), CCPoint(0, 1), 0.0f);
    EXPECT_EQ(history.count(), 2);
    // Both points equal: the segment has no normal, and none is made up.
    ASSERT_EQ(history.buildStrip(40.0f, 5.0f, 1.0f, vertices, texCoords), 2);
    EXPECT_EQ(vertices[0], CCPoint(10, 10));
    EXPECT_EQ(vertices[1], CCPoint(10, 10));
    // Dividing by the zero segment length would give NaN or infinity here, which the equality
    // checks on the vertices alone would not show for the texture.
    EXPECT_TRUE(finite(texCoords[0]));
}

TEST_F(RibbonTest, DriftAlongTheXAxisUntilASegmentIsInserted)
{
    history.fill(CCPoint(0, 0));
    history.start();
    // Speed 30: point 1 drifts 0.498 per update; "Length" 40 makes segments of 1.
    history.drift(CCPoint(1, 0), CCPoint(0, 1), 30.0f);
    EXPECT_NEAR(history.point(1).x, 0.498f, 1e-5);
    // The gap of 0.498 is shorter than one segment of 1, so the count stays at 2 and the old point
    // goes on drifting.
    history.insert(40.0f, 0.0f);
    EXPECT_EQ(history.count(), 2);
    for (int i = 0; i < 3; ++i) {
        history.drift(CCPoint(1, 0), CCPoint(0, 1), 30.0f);
    }
    history.insert(40.0f, 0.25f); // 1.992 away: one whole segment, nothing in between
    EXPECT_EQ(history.count(), 2);
    history.drift(CCPoint(1, 0), CCPoint(0, 1), 30.0f);
    history.insert(40.0f, 0.25f); // 2.49: two segments, the midpoint goes in
    ASSERT_EQ(history.count(), 3);
    // Two segments split the gap of 2.49 evenly, which puts the midpoint at 2.49 / 2 = 1.245.
    EXPECT_NEAR(history.point(1).x, 1.245f, 1e-5);
    // The new point takes the offset that led before it; the new offset leads.
    EXPECT_FLOAT_EQ(history.waveOffset(1), 0.0f);
    EXPECT_FLOAT_EQ(history.waveOffset(0), 0.25f);
}

TEST_F(RibbonTest, LongJumpInsertsThirtyOneEvenlySpacedPoints)
{
    history.fill(CCPoint(0, 0));
    history.start();
    history.setHead(CCPoint(100, 0));
    history.insert(40.0f, 0.0f);
    // A gap of 100 with segments of 1 would need 99 points in between. One insertion stops at 31,
    // so the gap is cut into 32 equal parts of 3.125 instead.
    ASSERT_EQ(history.count(), 2 + 31);
    // From the head back: 31/32 of the way, 30/32, ..., 1/32, then the old point.
    for (int k = 1; k <= 31; ++k) {
        EXPECT_NEAR(history.point(k).x, 100.0f * (32 - k) / 32, 1e-3) << k;
    }
    EXPECT_EQ(history.point(32), CCPoint(0, 0));
}

TEST_F(RibbonTest, HistoryHoldsAtMostThirtyNinePoints)
{
    history.fill(CCPoint(0, 0));
    history.start();
    for (int i = 1; i <= 5; ++i) {
        history.setHead(CCPoint(100.0f * i, 0));
        history.insert(40.0f, 0.0f);
    }
    // The first jump gives 33 points and a second full insertion would give 64, so the history is
    // full from the second jump on. The strip has two vertices for each point but the last: 2 x 39
    // - 2 = 76.
    EXPECT_EQ(history.count(), 39);
    EXPECT_EQ(history.buildStrip(40.0f, 4.0f, 4.0f, vertices, texCoords), 76);
}

TEST_F(RibbonTest, LengthNotAboveZeroInsertsAndDrawsNothing)
{
    for (float length : {0.0f, -10.0f}) {
        history.fill(CCPoint(0, 0));
        history.start();
        history.setHead(CCPoint(50, 0));
        history.insert(length, 0.0f);
        // The two points from start remain even though no strip is built: a bad length affects
        // insertion and drawing, not the history itself.
        EXPECT_EQ(history.count(), 2) << length;
        EXPECT_EQ(history.buildStrip(length, 5.0f, 1.0f, vertices, texCoords), 0) << length;
    }
}

TEST_F(RibbonTest, StripWidthsNormalsAndZeroSegments)
{
    history.fill(CCPoint(0, 0));
    history.start();
    history.setHead(CCPoint(3, 0)); // segments of 1: points at 2, 1, 0 behind the head
    history.insert(40.0f, 0.0f);
    history.setHead(CCPoint(2, 0)); // the head now sits on point 1: a segment of no length
    ASSERT_EQ(history.count(), 4);
    const int n = history.buildStrip(40.0f, 6.0f, 0.0f, vertices, texCoords);
    // Four points give three segments, and each segment adds two vertices at its front point. The
    // segment of no length still adds its pair, with both vertices on the point.
    ASSERT_EQ(n, 6);
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(finite(vertices[i])) << i;
    }
    // f = (1 - 0) / 1 x 0.025 shifts the texture; the first segment has no normal.
    EXPECT_FLOAT_EQ(texCoords[0].x, -0.025f);
    EXPECT_FLOAT_EQ(texCoords[1].y, 1.0f);
    EXPECT_EQ(vertices[0], CCPoint(2, 0));
    // Segment 1 (point 1 to point 2, pointing +x) turned by a quarter: +y.
    const float t1 = 1 / 39.0f - 0.025f;
    // The half-width runs from 6 at the head to 0 at the tail. Here t1 is 0.02564 - 0.025 =
    // 0.00064, so the two sides lie about 5.996 above and below the point.
    EXPECT_NEAR(vertices[2].y, 6.0f * (1 - t1), 1e-5);
    EXPECT_NEAR(vertices[3].y, -6.0f * (1 - t1), 1e-5);
}

TEST_F(RibbonTest, FlagWithoutWaveIsAStraightNarrowingRibbon)
{
    CCPoint v[kQXFlagStripVertices];
    CCPoint t[kQXFlagStripVertices];
    ASSERT_EQ(qxBuildFlagStrip(0.3f, 50.0f, 0.0f, 200.0f, 10.0f, 2.0f, v, t), 40);
    EXPECT_EQ(v[0], CCPoint(0, 10));
    EXPECT_EQ(v[1], CCPoint(0, -10));
    EXPECT_FLOAT_EQ(v[38].x, 190.0f);
    // The strip has 20 cross-sections at t = i / 20, so the last is at 0.95, not 1: x is 190 of
    // 200 and the half-width is 0.5 + 1.9 = 2.4.
    EXPECT_FLOAT_EQ(v[38].y, 10.0f * 0.05f + 2.0f * 0.95f);
    EXPECT_FLOAT_EQ(t[0].x, 0.0f);
    EXPECT_FLOAT_EQ(t[39].x, 0.95f);
    EXPECT_FLOAT_EQ(t[39].y, 1.0f);

    // The wave grows from nothing at the attachment.
    qxBuildFlagStrip(0.3f, 50.0f, 20.0f, 200.0f, 1.0f, 1.0f, v, t);
    EXPECT_FLOAT_EQ(v[0].y, 1.0f);
    for (int i = 0; i < 20; ++i) {
        const float tt = i / 20.0f;
        // Scaling by tt pins the attached end. At i = 10 the noise is read at 3.0 + 0.5 and
        // multiplied by 20 x 0.5 = 10; the constant half-width of 1 is taken off before comparing.
        const float wave = static_cast<float>(noise1(0.3f * 10.0f + tt)) * 20.0f * tt;
        EXPECT_NEAR(v[2 * i].y - 1.0f, wave, 1e-4) << i;
    }
}

TEST_F(RibbonTest, TrailObjectFollowsItsNodeAndDrawsInFieldSpace)
{
    auto* model = makeModel<QXModelObjectAssetTrail>("QXModelObjectAssetTrail");
    model->slots().floatAttr(QXModelObjectAssetTrail::kLength)->setValue(40.0f);
    model->slots().floatAttr(QXModelObjectAssetTrail::kSpeed)->setValue(0.0f);
    model->slots().floatAttr(QXModelObjectAssetTrail::kWaveHeight)->setValue(0.0f);
    model->setPosition(CCPoint(10, 20));
    TestGameField* field = TestGameField::create();
    field->setPosition(CCPoint(20, 0));
    QXPObjectAssetTrail* trail = QXPObjectAssetTrail::create(model);
    EXPECT_EQ(trail->typeFlags(), 0x20);
    field->addChild(trail);
    trail->setGameFieldNode(field);
    trail->initPhysics(nullptr, true);
    // A point far beyond the count already holds the model's position, so points that come into
    // use later cannot start from stale coordinates.
    EXPECT_EQ(trail->history().point(5), CCPoint(10, 20));
    trail->update(1.0f / 60);
    EXPECT_EQ(trail->history().count(), 2);
    EXPECT_EQ(trail->history().point(0), CCPoint(10, 20));
    trail->setPosition(CCPoint(15, 20));
    trail->update(1.0f / 60); // the head moves after this update's insertion
    EXPECT_EQ(trail->history().count(), 2);
    EXPECT_EQ(trail->history().point(0), CCPoint(15, 20));
    trail->update(1.0f / 60);
    // The head moved by 5, which makes five segments of 1 and four new points between the two old
    // ones. The insertion shows up one update after the move.
    EXPECT_EQ(trail->history().count(), 6);

    trail->setOpacityFactor(0.5f);
    renderer()->clearDrawLog();
    field->visit();
    ASSERT_EQ(draws().size(), 1u);
    const CCDrawRecord& r = draws()[0];
    EXPECT_EQ(r.program, kCCShader_PositionTexture_uColor);
    EXPECT_EQ(r.mode, static_cast<GLenum>(GL_TRIANGLE_STRIP));
    EXPECT_EQ(r.count, 2 * 6 - 2);
    EXPECT_FLOAT_EQ(r.uniforms.at("u_color")[0], 0.5f);
    // Colour and alpha are both scaled by the opacity factor, as premultiplied blending needs.
    EXPECT_FLOAT_EQ(r.uniforms.at("u_color")[3], 0.5f);
    // History points (game-field coordinates) are drawn through the field's matrix alone.
    kmMat4 expected;
    // The expected matrix holds the field's offset of 20 and not the trail's own position. History
    // points already include that position, so applying it again would shift the ribbon twice.
    kmGLPushMatrix();
    kmGLTranslatef(20, 0, 0);
    kmGLGetMVPMatrix(&expected);
    kmGLPopMatrix();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(r.mvp.mat[i], expected.mat[i], 1e-5) << i;
    }
}

TEST_F(RibbonTest, AttachedTrailTakesItsOwnersState)
{
    auto* model = makeModel<QXModelObjectAssetTrail>("QXModelObjectAssetTrail");
    TestCaster* owner = TestCaster::create(&world, b2Vec2(0, 0), 1, 1, false);
    QXPObjectAssetTrail* trail = QXPObjectAssetTrail::create(model);
    owner->addChild(trail);
    trail->setFollowsNode(true);
    owner->setState(4);
    // The state is set on the owner alone; the trail picks it up during its own update, so it can
    // lag until that runs.
    trail->update(1.0f / 60);
    EXPECT_EQ(trail->state(), 4);
    renderer()->clearDrawLog();
    trail->visit();
    EXPECT_TRUE(draws().empty());
}

TEST_F(RibbonTest, FlagObjectWavesByItsSpeed)
{
    auto* model = makeModel<QXModelObjectAssetFlag>("QXModelObjectAssetFlag");
    model->slots().floatAttr(QXModelObjectAssetFlag::kSpeed)->setValue(600.0f);
    QXPObjectAssetFlag* flag = QXPObjectAssetFlag::create(model);
    EXPECT_EQ(flag->typeFlags(), 0x20);
    EXPECT_GE(flag->phase(), -1.0f);
    EXPECT_LE(flag->phase(), 1.0f);
    // Creation picks a phase between -1 and 1, so it is fixed at 0 to make the next result
    // predictable: 600 x 0.5 / 1000 moves it by 0.3, downwards.
    flag->setPhase(0.0f);
    flag->update(0.5f);
    EXPECT_FLOAT_EQ(flag->phase(), -0.3f);
    renderer()->clearDrawLog();
    flag->visit();
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].mode, static_cast<GLenum>(GL_TRIANGLE_STRIP));
    EXPECT_EQ(draws()[0].count, 40);
    EXPECT_EQ(draws()[0].program, kCCShader_PositionTexture_uColor);
}
