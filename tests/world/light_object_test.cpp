/*
 * Runs the light object through its frame cycle and inspects the draw calls it records. A light
 * gets position, radius, colour and shadow flag from its model and the obstacles from the physics
 * world; update rebuilds the fan and visit draws it. A light therefore has to be placed on the
 * field and given the world before it shows anything. The tests share one model per fixture, so a
 * change to it reaches every light made from it.
 */
#include "WorldFixture.h"
#include "WorldObjects.h"
#include "host/store/QXPSettingsController.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "world/fx/QXPObjectAssetLight.h"

using namespace cocos2d;

namespace {
class LightObjectTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        field = TestGameField::create();
        field->retain();
        model = makeModel<QXModelObjectAssetLight>("QXModelObjectAssetLight");
        model->setPosition(CCPoint(100, 60)); // 5, 3 metres
        model->slots().floatAttr(QXModelObjectAssetLight::kRadius)->setValue(2.0f);
        // Alpha 51 is 51 / 255 = 0.2, the factor that reappears in the expected uniform colour.
        model->slots().colorAttr(QXModelObjectAssetLight::kColor)->setColor(255, 128, 0, 51);
        model->slots().boolAttr(QXModelObjectAssetLight::kCastShadow)->setValue(true);
    }
    void TearDown() override
    {
        field->release();
        // The settings object is shared between tests, so it is dropped here; otherwise the
        // slow-device flag set by one test would switch shadows off in the next.
        QXPSettingsController::purgeSharedInstance();
        WorldTest::TearDown();
    }
    QXPObjectAssetLight* placeLight()
    {
        QXPObjectAssetLight* light = QXPObjectAssetLight::create(model);
        field->addChild(light);
        light->setGameFieldNode(field);
        // This call hands the light its world. A light that skips it draws nothing, as the case
        // without a world shows.
        light->initPhysics(&world, true);
        return light;
    }
    TestCaster* caster(const b2Vec2& centre, float half, bool casts = true)
    {
        TestCaster* object = TestCaster::create(&world, centre, half, half, casts);
        field->addChild(object);
        return object;
    }
    // Updates and draws the light alone; the records of its draw.
    std::vector<CCDrawRecord> frame(QXPObjectAssetLight* light)
    {
        light->update(1.0f / 60);
        // Cleared after the update and just before the visit, so the log holds the draws of this
        // light and nothing from an earlier frame.
        renderer()->clearDrawLog();
        light->visit();
        return draws();
    }

    QXPhysicsWorld world{b2Vec2(0, 0)};
    TestGameField* field = nullptr;
    QXModelObjectAssetLight* model = nullptr;
};
} // namespace

TEST_F(LightObjectTest, PlainLightIsATexturedSquareFanInTheLightColour)
{
    model->slots().boolAttr(QXModelObjectAssetLight::kCastShadow)->setValue(false);
    QXPObjectAssetLight* light = placeLight();
    EXPECT_EQ(light->typeFlags(), 0x20);
    light->setOpacityFactor(0.5f);
    const std::vector<CCDrawRecord> d = frame(light);
    ASSERT_EQ(d.size(), 1u);
    const CCDrawRecord& r = d[0];
    EXPECT_EQ(r.program, kCCShader_PositionTexture_uColor);
    EXPECT_EQ(r.mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
    // Centre, four corners and the closing copy of the first corner. Positions are stored as x, y
    // pairs, so indexes 2 and 3 are vertex 1 and indexes 10 and 11 are vertex 5.
    ASSERT_EQ(r.count, 6);
    EXPECT_FLOAT_EQ(r.positions[0], 0.0f);
    EXPECT_FLOAT_EQ(r.positions[2], -40.0f); // the corner at 135 degrees first
    EXPECT_FLOAT_EQ(r.positions[3], 40.0f);
    EXPECT_FLOAT_EQ(r.positions[10], -40.0f);
    EXPECT_FLOAT_EQ(r.positions[11], 40.0f);
    ASSERT_EQ(r.texCoords.size(), 12u);
    EXPECT_FLOAT_EQ(r.texCoords[0], 0.5f);
    // This gives -0.1, the same as for a 5 m light: the corner offset grows with the radius and is
    // divided by it again, so the texture always covers the light box alike.
    EXPECT_FLOAT_EQ(r.texCoords[2], -40 * 0.03f / 2 + 0.5f);
    const std::vector<float>& c = r.uniforms.at("u_color");
    // Colour is premultiplied: each channel is scaled by alpha 0.2 and by the opacity factor 0.5.
    // Green becomes 128 / 255 * 0.1, about 0.05, and alpha itself 0.1.
    EXPECT_NEAR(c[0], 1.0f * 0.2f * 0.5f, 1e-6);
    EXPECT_NEAR(c[1], 128 / 255.0f * 0.2f * 0.5f, 1e-6);
    EXPECT_NEAR(c[2], 0.0f, 1e-6);
    EXPECT_NEAR(c[3], 0.2f * 0.5f, 1e-6);
}

TEST_F(LightObjectTest, FanIsNeitherTurnedNorScaledWithTheNode)
{
    model->slots().boolAttr(QXModelObjectAssetLight::kCastShadow)->setValue(false);
    QXPObjectAssetLight* light = placeLight();
    field->setPosition(CCPoint(-30, 10));
    field->visit(); // the field's matrix as the parent's
    const kmMat4 upright = frame(light)[0].mvp;
    light->setRotation(30.0f);
    light->setScale(2.0f);
    const kmMat4 turned = frame(light)[0].mvp;
    // The fan's vertices are offsets along the world's axes, with shadow edges fitted to the
    // casters. Applying the node's rotation or scale would move those edges away from the
    // obstacles, so the whole matrix has to stay equal.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(turned.mat[i], upright.mat[i], 1e-5) << i;
    }
}

TEST_F(LightObjectTest, ShadowCastersCutTheFanAndOthersDoNot)
{
    QXPObjectAssetLight* light = placeLight();
    caster(b2Vec2(6.2f, 3.0f), 0.3f, false);
    EXPECT_EQ(frame(light)[0].count, 1 + 4 * 2 + 1); // the light box only: four rays, no hits
    // Placed exactly over the first one, so the only difference is the casting flag. The four
    // extra targets come from this object alone.
    caster(b2Vec2(6.2f, 3.0f), 0.3f, true);
    light->update(1.0f / 60);
    EXPECT_EQ(light->fan().targetCount(), 8);
    bool onFace = false;
    for (int i = 1; i < light->fan().vertexCount(); ++i) {
        const CCPoint& v = light->fan().vertices()[i];
        // The caster's near face is at 6.2 - 0.3 = 5.9 m, which is 18 units from the light, and
        // its half height of 0.3 m is 6 units.
        onFace = onFace || (std::fabs(v.x - (5.9f - 5.0f) * 20) < 0.05f && std::fabs(v.y) < 6);
    }
    EXPECT_TRUE(onFace);

    // The slow-device flag turns shadows off.
    QXPSettingsController::sharedInstance()->setSlowDevice(true);
    light->update(1.0f / 60);
    // Centre and four corners without the closing vertex, although the model still asks for
    // shadows.
    EXPECT_EQ(light->fan().vertexCount(), 5);
}

TEST_F(LightObjectTest, LightsThatDrawNothing)
{
    // Centre inside a caster.
    QXPObjectAssetLight* inside = placeLight();
    caster(b2Vec2(5.0f, 3.0f), 0.5f);
    EXPECT_TRUE(frame(inside).empty());
    // The centre vertex is still there, so an empty draw must not be taken to mean an empty fan.
    EXPECT_EQ(inside->fan().vertexCount(), 1);

    // No world.
    QXPObjectAssetLight* unplaced = QXPObjectAssetLight::create(model);
    EXPECT_TRUE(frame(unplaced).empty());

    // Radius 0 or negative: no rays, no vertices.
    for (float radius : {0.0f, -1.0f}) {
        model->slots().floatAttr(QXModelObjectAssetLight::kRadius)->setValue(radius);
        // Moved away from the caster placed above. At the old spot the light would stay dark for
        // being inside it, and the radius would not be what is tested.
        model->setPosition(CCPoint(300, 300));
        QXPObjectAssetLight* light = placeLight();
        EXPECT_TRUE(frame(light).empty()) << radius;
        EXPECT_EQ(light->fan().vertexCount(), 0);
    }
}

TEST_F(LightObjectTest, RemovedLightStopsAndBoundsFollowTheRadius)
{
    QXPObjectAssetLight* light = placeLight();
    const CCRect box = light->boundingRect();
    // The model's x of 100 less the radius of 2 m * 20 = 40 units; the width is twice the radius.
    EXPECT_FLOAT_EQ(box.origin.x, 60.0f);
    EXPECT_FLOAT_EQ(box.size.width, 80.0f);
    // Shows that the light does draw beforehand, so the empty frame after the state change can
    // only come from that change.
    EXPECT_FALSE(frame(light).empty());
    // Entering this state makes the light let go of its model. Update, visit and boundingRect have
    // to cope with the null model afterwards.
    light->setState(5);
    EXPECT_EQ(light->model(), nullptr);
    EXPECT_TRUE(frame(light).empty());
    EXPECT_FLOAT_EQ(light->boundingRect().size.width, 0.0f);
}
