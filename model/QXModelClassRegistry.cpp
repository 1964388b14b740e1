// The class registry: every model class a game's data can name, in registry order, which is
// also the order in which the loader visits the classes after the general settings. The loader
// skips the entries of a class without a creator.
#include "model/QXModelController.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelAtlas.h"
#include "model/resources/QXModelFont.h"
#include "model/QXModelGeneralSettings.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelLinker.h"
#include "model/flow/QXModelObject.h"
#include "model/resources/QXModelSound.h"
#include "model/resources/QXModelSprite.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "model/flow/QXModelScreen.h"
#include "model/flow/QXNode.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/catalog/QXModelObjectUnlocker.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelAssetObstacle.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelComponents.h"
#include "model/catalog/QXModelObjectAssetUnit.h"
#include "model/catalog/QXModelPlacedAssets.h"

namespace {
// The name is the key under which registerClass stores the creator, and the order of the rows
// becomes the order of classNames(), so moving a row changes the order in which classes are
// visited. The name need not match what is built: the rows QXModelObjectAsset and QXModelObject
// share one creator, and since addModel files a model under its own classNameRef(), models from
// both rows land in the same class list. A name entered twice would keep the place of its first
// row but take the creator of its second.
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
    {"QXModelComponentCharacterGameplaySettings",     qxCreateModel<QXModelComponentCharacterGameplaySettings>},
    {"QXModelComponentCharacterIcon",                 qxCreateModel<QXModelComponentCharacterIcon>},
    {"QXModelComponentDamage",                        qxCreateModel<QXModelComponentDamage>},
    {"QXModelComponentHealth",                        qxCreateModel<QXModelComponentHealth>},
    {"QXModelComponentIsoJump",                       qxCreateModel<QXModelComponentIsoJump>},
    {"QXModelComponentMotor",                         qxCreateModel<QXModelComponentMotor>},
    {"QXModelComponentMove",                          qxCreateModel<QXModelComponentMove>},
    {"QXModelComponentRotationMapper",                qxCreateModel<QXModelComponentRotationMapper>},
    {"QXModelComponentSlide",                         qxCreateModel<QXModelComponentSlide>},
    {"QXModelComponentSpawner",                       qxCreateModel<QXModelComponentSpawner>},
    {"QXModelComponentWakeup",                        qxCreateModel<QXModelComponentWakeup>},
    {"QXModelComponentForcedMovement",                qxCreateModel<QXModelComponentForcedMovement>},
    {"QXModelComponentDeletionThreshold",             qxCreateModel<QXModelComponentDeletionThreshold>},
    {"QXNodeScene",                                   qxCreateModel<QXNodeScene>}, // name = the class name
    {"QXNodeUI",                                      qxCreateModel<QXNodeUI>}, // name = the class name
    {"QXNodeUIStart",                                 qxCreateModel<QXNodeUIStart>}, // name = the class name
    {"QXModelAssetCharacter",                         qxCreateModel<QXModelAssetCharacter>},
    {"QXModelAssetObstacle",                          qxCreateModel<QXModelAssetObstacle>},
    {"QXModelAssetPowerup",                           qxCreateModel<QXModelAssetPowerup>},
    {"QXModelObject",                                 qxCreateModel<QXModelObject>}, // name "Untitled"
    {"QXModelObjectAccelerometer",                    qxCreateModel<QXModelObjectAccelerometer>},
    {"QXModelObjectAsset",                            qxCreateModel<QXModelObject>}, // a QXModelObject, class "QXModelObject", name "Untitled"
    {"QXModelObjectAssetCharacter",                   qxCreateModel<QXModelObjectAssetCharacter>},
    {"QXModelObjectAssetFlag",                        qxCreateModel<QXModelObjectAssetFlag>},
    {"QXModelObjectAssetGatekeeper",                  qxCreateModel<QXModelObjectAssetGatekeeper>},
    {"QXModelObjectAssetLight",                       qxCreateModel<QXModelObjectAssetLight>},
    {"QXModelObjectAssetLogic",                       qxCreateModel<QXModelObjectAssetLogic>},
    {"QXModelObjectAssetMirror",                      qxCreateModel<QXModelObjectAssetMirror>},
    {"QXModelObjectAssetParticles",                   qxCreateModel<QXModelObjectAssetParticles>},
    {"QXModelObjectAssetParticlesEmitter",            qxCreateModel<QXModelObjectAssetParticlesEmitter>},
    {"QXModelObjectAssetPath",                        qxCreateModel<QXModelObjectAssetPath>},
    {"QXModelObjectAssetPowerup",                     qxCreateModel<QXModelObjectAssetPowerup>},
    {"QXModelObjectAssetScreenJump",                  qxCreateModel<QXModelObjectAssetScreenJump>},
    {"QXModelObjectAssetTeleport",                    qxCreateModel<QXModelObjectAssetTeleport>},
    {"QXModelObjectAssetTrail",                       qxCreateModel<QXModelObjectAssetTrail>},
    {"QXModelObjectAssetUnit",                        qxCreateModel<QXModelObjectAssetUnit>},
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
// The size of the whole array divided by the size of one row gives the number of rows at compile
// time. A row dropped or added by accident stops the build, so registering a further class means
// raising the 68 as well. Only the count is checked: a swapped order, a misspelt name or a row
// paired with another class's creator still compiles.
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
// The array takes its length from its initializers, so leaving one out gives 6 against a Count of
// 7 and the build stops. Two swapped entries would still compile and run the wrong refresh,
// because the position in the array is the sole link to the enumerator. A new refresh therefore
// needs its enumerator before Count and its function at the same position here.
static_assert(sizeof(kRefreshes) / sizeof(kRefreshes[0]) == static_cast<size_t>(QXModelRefresh::Count),
              "one function per refresh");
}

// Hands the table to registerClasses, which copies names and creators into the controller's own
// containers. The row count goes through the pointer because an array returned as a pointer loses
// its length; count is written without a test and must not be null. The rows are static constants,
// so the caller frees nothing and the pointer stays valid as long as the program runs.
const QXModelClassRow* qxModelClassTable(size_t* count)
{
    *count = sizeof(kModelClasses) / sizeof(kModelClasses[0]);
    return kModelClasses;
}

// Uses the enumerator's value as the index into kRefreshes: PurchaseButtonChoices is 5 and so runs
// QXModelObjectButtonPurchase::refreshAllPurchaseButtonChoices. The refresh switch is not
// consulted here; runHooks tests it before calling, and setRefreshEnabled calls this for the
// values 0 to 6 after turning it on. New callers that should respect the switch have to test it
// themselves.
void qxRunModelRefresh(QXModelRefresh refresh)
{
    // The enum is backed by int, so a negative value turns into a huge unsigned one and the single
    // upper bound below rejects it too.
    size_t index = static_cast<size_t>(refresh);
    // The range test has to come first, since it keeps the array from being read at Count (7) or
    // beyond. The second test lets a null entry stand for a refresh that does nothing.
    if (index < static_cast<size_t>(QXModelRefresh::Count) && kRefreshes[index]) {
        // No model is passed along, so a refresh cannot tell which model was added or removed and
        // has to work from the state it finds. That is why the hooks run after the registry has
        // changed.
        kRefreshes[index]();
    }
}

// Lets runHooks reach the emitters although it knows the model only as a QXModel; the concrete
// particles classes are included here and not by the controller's source. The result is a separate
// list of plain pointers with no reference added, so the caller must not release them, and it can
// register or remove the emitters while walking it.
std::vector<QXModel*> qxParticlesEmitters(QXModel* particles)
{
    std::vector<QXModel*> result;
    // A null pointer or a model of another class makes the cast yield null, and the caller gets an
    // empty list instead of an error.
    if (auto* system = dynamic_cast<QXModelObjectAssetParticles*>(particles)) {
        // The system's own order is kept. Because runHooks appends emitters with index -1, newly
        // registered ones follow each other in their class list in this same order.
        for (QXModelObjectAssetParticlesEmitter* emitter : system->emitters()) {
            result.push_back(emitter);
        }
    }
    return result;
}
