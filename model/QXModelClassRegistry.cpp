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

namespace {
const QXModelClassRow kModelClasses[] = {
    {"QXModelAnimation",                              qxCreateModel<QXModelAnimation>},
    {"QXModelAtlas",                                  qxCreateModel<QXModelAtlas>},
    {"QXModelFont",                                   qxCreateModel<QXModelFont>},
    {"QXModelGeneralSettings",                        qxCreateModel<QXModelGeneralSettings>},
    {"QXModelLevelSection",                           qxCreateModel<QXModelLevelSection>}, // name "Untitled"
    {"QXModelLinker",                                 qxCreateModel<QXModelLinker>},
    {"QXModelScreen",                                 nullptr}, // name "Untitled"
    {"QXModelScreenScene",                            nullptr}, // name "Untitled"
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
    {"QXNodeScene",                                   nullptr}, // name = the class name
    {"QXNodeUI",                                      nullptr}, // name = the class name
    {"QXNodeUIStart",                                 nullptr}, // name = the class name
    {"QXModelAssetCharacter",                         nullptr}, // name "Untitled"
    {"QXModelAssetObstacle",                          nullptr}, // name "Obstacle"
    {"QXModelAssetPowerup",                           nullptr}, // name "Powerup"
    {"QXModelObject",                                 qxCreateModel<QXModelObject>}, // name "Untitled"
    {"QXModelObjectAccelerometer",                    nullptr},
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
    {"QXModelObjectBackground",                       nullptr}, // name "Untitled"
    {"QXModelObjectButton",                           nullptr},
    {"QXModelObjectButtonCharacterUnlock",            nullptr},
    {"QXModelObjectButtonControl",                    nullptr},
    {"QXModelObjectButtonFacebook",                   nullptr},
    {"QXModelObjectButtonPowerup",                    nullptr},
    {"QXModelObjectButtonPurchase",                   nullptr},
    {"QXModelObjectButtonSoundControl",               nullptr},
    {"QXModelObjectButtonSwitch",                     nullptr},
    {"QXModelObjectButtonUrl",                        nullptr},
    {"QXModelObjectCharacterSelector",                nullptr},
    {"QXModelObjectEventObserver",                    nullptr},
    {"QXModelObjectGroup",                            nullptr},
    {"QXModelObjectImage",                            nullptr},
    {"QXModelObjectInstance",                         nullptr},
    {"QXModelObjectLabel",                            nullptr},
    {"QXModelObjectLoadingBar",                       nullptr},
    {"QXModelObjectLockButton",                       nullptr},
    {"QXModelObjectManipulator",                      nullptr},
    {"QXModelObjectUnlocker",                         nullptr},
    {"QXModelObjectSwipeControl",                     nullptr},
};
static_assert(sizeof(kModelClasses) / sizeof(kModelClasses[0]) == 68, "68 registrations");

// The class refreshes, in QXModelRefresh order. Null until the class that owns it exists.
void (*const kRefreshes[])() = {
    nullptr, // QXNodeUI::refreshUINodes
    nullptr, // refreshAllLabelWorldItems
    nullptr, // refreshAllUnlockerButtonItems
    nullptr, // refreshAllUnlockerCharacterItems
    nullptr, // refreshAllPowerupButtonChoices
    nullptr, // refreshAllPurchaseButtonChoices
    nullptr, // refreshAllCharacterUnlockButtons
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
