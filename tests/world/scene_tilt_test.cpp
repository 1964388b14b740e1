// A gameplay scene without an overlay UI switches the tilt control off as it initialises, so a
// tilt control left by an earlier screen does not steer this scene's characters.
#include "SceneFixture.h"

#include "model/catalog/QXModelObjectUi.h"
#include "screens/objects/QXPObjectAccelerometer.h"

TEST_F(SceneTest, SceneWithoutOverlayTurnsTheTiltControlOff)
{
    auto* earlier = makeModel<QXModelObjectAccelerometer>("QXModelObjectAccelerometer");
    QXPObjectAccelerometer::sharedInstance()->setModel(earlier);
    ASSERT_EQ(QXPObjectAccelerometer::existingInstance()->model(), earlier);
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(QXPObjectAccelerometer::existingInstance()->model(), nullptr);
    drop(scene);
    QXPObjectAccelerometer::destroyShared();
}

TEST_F(SceneTest, SceneDoesNotCreateTheTiltControl)
{
    QXPObjectAccelerometer::destroyShared();
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(QXPObjectAccelerometer::existingInstance(), nullptr);
    drop(scene);
}
