/*
 * Builds effect objects from their models through the factory and follows them into a physics
 * world. The first test maps model class names to runtime types; the second gives the effect kinds
 * one shared obstacle asset and checks their components, their animation-child interface and when
 * a body is made. The object factory and the component creators are static registries, so a test
 * must register before it builds anything and clear up afterwards.
 */
#include "WorldFixture.h"
#include "WorldObjects.h"
#include "model/catalog/QXModelAssetObstacle.h"
#include "model/catalog/QXModelComponents.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXComponent.h"
#include "world/components/QXComponentHealth.h"
#include "world/components/QXWorldUnitsAndComponents.h"
#include "runtime/QXPObjectFactory.h"
#include "world/QXWorldDrawingKinds.h"
#include "world/fx/QXPObjectAssetFlag.h"
#include "world/fx/QXPObjectAssetLight.h"
#include "world/fx/QXPObjectAssetParticles.h"
#include "world/fx/QXPObjectAssetTrail.h"

using namespace cocos2d;

namespace {
class DrawingKindsTest : public WorldTest {
protected:
    // The registrations outlive a fixture, so they are dropped here to keep one test's kinds out
    // of the next.
    void TearDown() override
    {
        QXPObjectFactory::clear();
        WorldTest::TearDown();
    }
};
} // namespace

TEST_F(DrawingKindsTest, FactoryBuildsEachKindByModelClass)
{
    qxRegisterWorldDrawingKinds();
    // Registering twice must be harmless: the kinds below still build as usual.
    qxRegisterWorldDrawingKinds();
    QXModel* light = makeModel<QXModel>("QXModelObjectAssetLight");
    QXModel* trail = makeModel<QXModel>("QXModelObjectAssetTrail");
    QXModel* flag = makeModel<QXModel>("QXModelObjectAssetFlag");
    QXModel* particles = makeModel<QXModel>("QXModelObjectAssetParticles");
    EXPECT_NE(dynamic_cast<QXPObjectAssetLight*>(QXPObjectFactory::createFromModel(light)), nullptr);
    EXPECT_NE(dynamic_cast<QXPObjectAssetTrail*>(QXPObjectFactory::createFromModel(trail)), nullptr);
    EXPECT_NE(dynamic_cast<QXPObjectAssetFlag*>(QXPObjectFactory::createFromModel(flag)), nullptr);
    QXPObject* built = QXPObjectFactory::createFromModel(particles);
    ASSERT_NE(dynamic_cast<QXPObjectAssetParticles*>(built), nullptr);
    EXPECT_EQ(built->model(), particles);
    // A class name with no registered creator gives null, not a plain base object.
    EXPECT_EQ(QXPObjectFactory::createFromModel(makeModel<QXModel>("QXModelObjectAssetMirror")), nullptr);
}

TEST_F(DrawingKindsTest, EffectKindsAreAssetObjectsWithTheirAssetsComponents)
{
    qxRegisterWorldDrawingKinds();
    // The component creators must be in place before createFromModel, since the health component
    // is built along with its effect.
    qxRegisterWorldUnitsAndComponents();
    auto* obstacle = makeModel<QXModelAssetObstacle>("QXModelAssetObstacle");
    obstacle->makeDefaultShape(CCSize(40, 40), CCPoint(0, 0));
    obstacle->addComponent(makeModel<QXModelComponentHealth>("QXModelComponentHealth"));
    QXPhysicsWorld world{b2Vec2(0, 0)};
    for (const char* className : {"QXModelObjectAssetLight", "QXModelObjectAssetTrail", "QXModelObjectAssetFlag",
                                  "QXModelObjectAssetParticles"}) {
        SCOPED_TRACE(className);
        auto* model = makeModel<QXModelObjectAsset>(className);
        model->setAsset(obstacle);
        model->setPosition(CCPoint(30, 40));
        auto* object = dynamic_cast<QXPObjectAsset*>(QXPObjectFactory::createFromModel(model));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->typeFlags(), kObjectKindEffect);
        EXPECT_EQ(object->collisionType(), 0);
        EXPECT_TRUE(object->isMover());
        EXPECT_EQ(object->assetModel(), model);
        EXPECT_EQ(object->getPosition(), CCPoint(30, 40));
        // One runtime component per component model of the asset, owned by the effect.
        ASSERT_EQ(object->components().size(), 1u);
        EXPECT_NE(dynamic_cast<QXComponentHealth*>(object->components()[0]), nullptr);
        EXPECT_EQ(object->components()[0]->owner(), object);
        // An animation object reaches it as one of its children.
        auto* child = dynamic_cast<QXPAnimationChild*>(static_cast<QXPObject*>(object));
        ASSERT_NE(child, nullptr);
        // The value is set through the child interface and read back through the asset object, so
        // both views must share one state.
        child->setOpacityFactor(0.5f);
        EXPECT_FLOAT_EQ(object->opacityFactor(), 0.5f);
        child->setFollowsNode(true);
        EXPECT_TRUE(object->followsNode());
        // Placed by a section, a still effect needs no body.
        object->initPhysics(&world, true);
        EXPECT_EQ(object->body(), nullptr);
        // The world is remembered even though no body was made.
        EXPECT_EQ(object->physicsWorld(), &world);
    }
    // Attached by a linker, a flag or a particle emitter gets the body of its shape; lights and
    // trails never have one.
    for (const char* className : {"QXModelObjectAssetFlag", "QXModelObjectAssetParticles"}) {
        SCOPED_TRACE(className);
        auto* model = makeModel<QXModelObjectAsset>(className);
        model->setAsset(obstacle);
        auto* object = dynamic_cast<QXPObjectAsset*>(QXPObjectFactory::createFromModel(model));
        ASSERT_NE(object, nullptr);
        object->initPhysics(&world, false);
        ASSERT_NE(object->body(), nullptr);
        // A sensor reports contacts without pushing anything, so the effect cannot disturb what it
        // is attached to.
        EXPECT_TRUE(object->body()->GetFixtureList()->IsSensor());
        // The body is given back while the world, a local of this test, still exists.
        object->destroyBody();
    }
    auto* lightModel = makeModel<QXModelObjectAsset>("QXModelObjectAssetLight");
    lightModel->setAsset(obstacle);
    auto* light = dynamic_cast<QXPObjectAsset*>(QXPObjectFactory::createFromModel(lightModel));
    ASSERT_NE(light, nullptr);
    light->initPhysics(&world, false);
    EXPECT_EQ(light->body(), nullptr);
    // The fixture's own TearDown step covers the object factory, so the component creators are
    // cleared here.
    QXComponent::clearCreators();
}
