#include "WorldFixture.h"
#include "WorldObjects.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "runtime/QXPObjectFactory.h"
#include "world/QXWorldDrawingKinds.h"
#include "world/fx/QXPObjectAssetFlag.h"
#include "world/fx/QXPObjectAssetLight.h"
#include "world/fx/QXPObjectAssetParticles.h"
#include "world/fx/QXPObjectAssetTrail.h"

namespace {
class DrawingKindsTest : public WorldTest {
protected:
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
    EXPECT_EQ(QXPObjectFactory::createFromModel(makeModel<QXModel>("QXModelObjectAssetMirror")), nullptr);
}
