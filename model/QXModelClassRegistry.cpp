// The class registry: every model class a game's data can name, in registry order, which is
// also the order in which the loader visits the classes after the general settings. A null
// creator marks a class whose model is not built yet: its entries are skipped by the loader.
#include "model/QXModelController.h"
#include "model/QXModelAnimation.h"
#include "model/QXModelAtlas.h"
#include "model/QXModelFont.h"
#include "model/QXModelGeneralSettings.h"
#include "model/QXModelLevelSection.h"
#include "model/QXModelLinker.h"
#include "model/QXModelObject.h"
#include "model/QXModelSound.h"
#include "model/QXModelSprite.h"
#include "model/QXModelSpriteContainer.h"
#include "model/QXModelScreen.h"
#include "model/QXNode.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/catalog/QXModelObjectUnlocker.h"

namespace {
const QXModelClassRow kModelClasses[] = {
    {"QXModelAnimation",                              qxCreateModel<QXModelAnimation>},
    {"QXModelAtlas",                                  qxCreateModel<QXModelAtlas>},
    {"QXModelFont",                                   qxCreateModel<QXModelFont>},
    {"QXModelGeneralSettings",                        qxCreateModel<QXModelGeneralSettings>},
    {"QXModelLevelSection",                           qxCreateModel<QXModelLevelSection>}, // name "Untitled"
    {"QXModelLinker",                                 qxCreateModel<QXModelLinker>},
    {"QXModelScreen",                                 qxCreateModel<QXModelScreen>}, // name "Untitled"
    {"QXModelScreenScene",                            qxCreateModel<QXModelScreenScene>}, // name "Untitled"
    {"QXModelSound",                                  qxCreateModel<QXModelSound>},
    {"QXModelSprite",                                 qxCreateModel<QXModelSprite>},
    {"QXModelSpriteContainer",                        qxCreateModel<QXModelSpriteContainer>},
    {"QXModelComponentCharacterGameplaySettings",     nullptr},
    {"QXModelComponentCharacterIcon",                 nullptr},
    {"QXModelComponentDamage",                        nullptr},
    {"QXModelComponentHealth",                        nullptr},
    {"QXModelComponentIsoJump",                       nullptr},
    {"QXModelComponentMotor",                         nullptr},
    {"QXModelComponentMove",                          nullptr},
    {"QXModelComponentRotationMapper",                nullptr},
    {"QXModelComponentSlide",                         nullptr},
    {"QXModelComponentSpawner",                       nullptr},
    {"QXModelComponentWakeup",                        nullptr},
    {"QXModelComponentForcedMovement",                nullptr},
    {"QXModelComponentDeletionThreshold",             nullptr},
    {"QXNodeScene",                                   qxCreateModel<QXNodeScene>}, // name = the class name
    {"QXNodeUI",                                      qxCreateModel<QXNodeUI>}, // name = the class name
    {"QXNodeUIStart",                                 qxCreateModel<QXNodeUIStart>}, // name = the class name
    {"QXModelAssetCharacter",                         nullptr}, // name "Untitled"
    {"QXModelAssetObstacle",                          nullptr}, // name "Obstacle"
    {"QXModelAssetPowerup",                           nullptr}, // name "Powerup"
    {"QXModelObject",                                 qxCreateModel<QXModelObject>}, // name "Untitled"
    {"QXModelObjectAccelerometer",                    qxCreateModel<QXModelObjectAccelerometer>},
    {"QXModelObjectAsset",                            qxCreateModel<QXModelObject>}, // a QXModelObject, class "QXModelObject", name "Untitled"
    {"QXModelObjectAssetCharacter",                   nullptr},
    {"QXModelObjectAssetFlag",                        nullptr},
    {"QXModelObjectAssetGatekeeper",                  nullptr},
    {"QXModelObjectAssetLight",                       nullptr},
    {"QXModelObjectAssetLogic",                       nullptr},
    {"QXModelObjectAssetMirror",                      nullptr},
    {"QXModelObjectAssetParticles",                   nullptr},
    {"QXModelObjectAssetParticlesEmitter",            nullptr},
    {"QXModelObjectAssetPath",                        nullptr},
    {"QXModelObjectAssetPowerup",                     nullptr},
    {"QXModelObjectAssetScreenJump",                  nullptr},
    {"QXModelObjectAssetTeleport",                    nullptr},
    {"QXModelObjectAssetTrail",                       nullptr},
    {"QXModelObjectAssetUnit",                        nullptr},
    {"QXModelObjectBackground",                       qxCreateModel<QXModelObjectBackground>}, // name "Untitled"
    {"QXModelObjectButton",                           qxCreateModel<QXModelObjectButton>},
    {"QXModelObjectButtonCharacterUnlock",            qxCreateModel<QXModelObjectButtonCharacterUnlock>},
    {"QXModelObjectButtonControl",                    qxCreateModel<QXModelObjectButtonControl>},
    {"QXModelObjectButtonFacebook",                   qxCreateModel<QXModelObjectButtonFacebook>},
    {"QXModelObjectButtonPowerup",                    qxCreateModel<QXModelObjectButtonPowerup>},
    {"QXModelObjectButtonPurchase",                   qxCreateModel<QXModelObjectButtonPurchase>},
    {"QXModelObjectButtonSoundControl",               qxCreateModel<QXModelObjectButtonSoundControl>},
    {"QXModelObjectButtonSwitch",                     qxCreateModel<QXModelObjectButtonSwitch>},
    {"QXModelObjectButtonUrl",                        qxCreateModel<QXModelObjectButtonUrl>},
    {"QXModelObjectCharacterSelector",                qxCreateModel<QXModelObjectCharacterSelector>},
    {"QXModelObjectEventObserver",                    qxCreateModel<QXModelObjectEventObserver>},
    {"QXModelObjectGroup",                            qxCreateModel<QXModelObjectGroup>},
    {"QXModelObjectImage",                            qxCreateModel<QXModelObjectImage>},
    {"QXModelObjectInstance",                         qxCreateModel<QXModelObjectInstance>},
    {"QXModelObjectLabel",                            qxCreateModel<QXModelObjectLabel>},
    {"QXModelObjectLoadingBar",                       qxCreateModel<QXModelObjectLoadingBar>},
    {"QXModelObjectLockButton",                       qxCreateModel<QXModelObjectLockButton>},
    {"QXModelObjectManipulator",                      qxCreateModel<QXModelObjectManipulator>},
    {"QXModelObjectUnlocker",                         qxCreateModel<QXModelObjectUnlocker>},
    {"QXModelObjectSwipeControl",                     qxCreateModel<QXModelObjectSwipeControl>},
};
static_assert(sizeof(kModelClasses) / sizeof(kModelClasses[0]) == 68, "68 registrations");

// The class refreshes, in QXModelRefresh order. Null until the class that owns it exists.
void (*const kRefreshes[])() = {
    QXNodeUI::refreshUINodes,
    QXModelObjectLabel::refreshAllLabelWorldItems,
    QXModelObjectUnlocker::refreshAllUnlockerButtonItems,
    QXModelObjectUnlocker::refreshAllUnlockerCharacterItems,
    QXModelObjectButtonPowerup::refreshAllPowerupButtonChoices,
    QXModelObjectButtonPurchase::refreshAllPurchaseButtonChoices,
    QXModelObjectButtonCharacterUnlock::refreshAllCharacterUnlockButtons,
};
static_assert(sizeof(kRefreshes) / sizeof(kRefreshes[0]) == static_cast<size_t>(QXModelRefresh::Count),
              "one function per refresh");
}

const QXModelClassRow* qxModelClassTable(size_t* count)
{
    *count = sizeof(kModelClasses) / sizeof(kModelClasses[0]);
    return kModelClasses;
}

void qxRunModelRefresh(QXModelRefresh refresh)
{
    size_t index = static_cast<size_t>(refresh);
    if (index < static_cast<size_t>(QXModelRefresh::Count) && kRefreshes[index]) {
        kRefreshes[index]();
    }
}

std::vector<QXModel*> qxParticlesEmitters(QXModel*)
{
    // QXModelObjectAssetParticles::emitters once the particles model exists.
    return {};
}
