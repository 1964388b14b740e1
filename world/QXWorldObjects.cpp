/*
 * Connects the world to the layers below it: runs the registration of each family of world
 * objects, then hands the screen flow and the gameplay world plain function pointers, through
 * which they can build, reset and find gameplay without knowing the scene's class.
 */
#include "world/QXWorldObjects.h"

#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPGameplayWorld.h"
#include "screens/QXPScreenFlow.h"
#include "world/QXPScreenScene.h"
#include "world/QXWorldCharacters.h"
#include "world/QXWorldDrawingKinds.h"
#include "world/components/QXWorldUnitsAndComponents.h"
#include "world/groups/QXWorldSectionChildren.h"
#include "world/triggers/QXWorldTriggers.h"

// In the asset object's factory file.
void qxRegisterInstanceObjects();

namespace {

QXPGameplayWorld* runningGameplayWorld()
{
    // The cast gives null while the current scene is not a gameplay world, so a user of this
    // source has to test the result.
    return dynamic_cast<QXPGameplayWorld*>(QXPScreenFlow::sharedScreenFlow()->currentScreenScene());
}

void resetSnapshotDepth()
{
    QXPGameplayValues::instance()->resetSnapshotDepth();
}

} // namespace

void qxRegisterWorldObjects()
{
    qxRegisterInstanceObjects();
    qxRegisterWorldDrawingKinds();
    qxRegisterWorldCharacters();
    qxRegisterWorldUnitsAndComponents();
    qxRegisterWorldTriggers();
    qxRegisterWorldSectionChildren();
    QXPScreenFlow::setGameplaySceneBuilder(&QXPScreenScene::scene);
    QXPScreenFlow::setSnapshotDepthReset(&resetSnapshotDepth);
    QXPGameplayWorld::setCurrentSource(&runningGameplayWorld);
}
