// The runtime object factory's rows for the placed-asset classes, with the tests the factory
// makes before a kind builds anything.
#include <cstdlib>

#include "base/DebugLog.h"
#include "host/store/QXPSettingsController.h"
#include "model/QXModelController.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "model/flow/QXModelAsset.h"
#include "runtime/QXPControllableCharacter.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPObjectFactory.h"
#include "world/QXPObjectAsset.h"

USING_NS_CC;

namespace {

// The player's selected character in place of the placed one; null when the placement cannot
// give a character.
QXPObjectAsset* createCharacter(QXModelObjectAssetCharacter* placed, const QXPObjectAsset::KindCreator& create)
{
    // Placed characters whose own asset is not a character are skipped before anything reads it.
    if (!dynamic_cast<QXModelAssetCharacter*>(placed->asset())) {
        return nullptr;
    }
    QXModelController* controller = QXModelController::sharedInstance();
    const std::vector<QXModel*>& candidates = controller->modelsOfClassRef("QXModelAssetCharacter");
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    // Without a settings store the index is -1, so the range test below fails and the placed
    // character is used as it stands. An index past the end of the list leads there too.
    const int i = store ? store->selectedCharacter() : -1;
    QXModelObjectAssetCharacter* model = nullptr;
    if (i >= 0 && i < static_cast<int>(candidates.size())) {
        auto* chosen = dynamic_cast<QXModelAssetCharacter*>(candidates[static_cast<size_t>(i)]);
        // The chosen asset is tested at the scale of the placement it takes over. If it fails
        // there is no falling back to the placed character: nothing is created.
        const CCPoint scale = placed->scale(0.0f, 0);
        if (!chosen || !chosen->hasValidShape(scale.x, scale.y)) {
            return nullptr;
        }
        // Not registered: the character holds it and it goes with the character, so restarts
        // and teleports do not pile up models.
        model = static_cast<QXModelObjectAssetCharacter*>(controller->constructModel("QXModelObjectAssetCharacter"));
        if (!model) {
            return nullptr;
        }
        model->setPosition(placed->position(0.0f, 0));
        model->setRotation(placed->rotation(0.0f, 0));
        model->setScale(scale);
        model->setZDepth(placed->zDepth());
        model->setOpacity(placed->opacity(0.0f, 0));
        model->setAsset(chosen);
    } else {
        if (!placed->hasValidShape()) {
            return nullptr;
        }
        model = placed;
    }
    QXPObjectAsset* character = create(model);
    // Only the model built here is released. holdModel() has to come first, since the release
    // gives up the reference that came from constructModel(); after a failed create the release is
    // the only clean-up.
    if (model != placed) {
        if (character) {
            character->holdModel(model);
        }
        model->release();
    }
    if (!character) {
        return nullptr;
    }
    // Only a character that can be controlled joins the input controller; another kind is returned
    // without joining.
    if (auto* controllable = dynamic_cast<QXPControllableCharacter*>(character)) {
        QXPInputController::sharedInputController()->addCharacter(controllable);
    }
    debugLog("character created");
    return character;
}

QXPObjectAsset* createPowerup(QXModelObjectAssetPowerup* placed, const QXPObjectAsset::KindCreator& create)
{
    // Without a powerup asset there is nothing to forward to, whatever the draw says.
    if (!dynamic_cast<QXModelAssetPowerup*>(placed->asset())) {
        return nullptr;
    }
    const int chance = placed->appearanceChance();
    // A chance of 100 or more skips the draw. With 30, r from 0 to 30 passes and 31 to 99 gives
    // null; with 0, r = 0 still passes.
    if (chance < 100) {
        // Placed for r = 0 .. chance: levels are tuned to that.
        const int r = std::rand() % 100;
        if (r > chance) {
            return nullptr;
        }
    }
    return create(placed);
}

QXPObject* createInstance(QXModel* model)
{
    auto* instance = static_cast<QXModelObjectInstance*>(model);
    QXModelObject* target = instance->resolvedReference();
    if (!target) {
        // An instance that refers to nothing is skipped silently; the log line is for one that
        // names a target and still ends without an object.
        if (instance->referenceId() != 0 || instance->referencedModel()) {
            debugLog("Instance %u: reference chain leads to no object", instance->id());
        }
        return nullptr;
    }
    // Going back through the factory runs the target's own row, so an instance of a powerup still
    // makes its draw.
    QXPObject* object = QXPObjectFactory::createFromModel(target);
    if (!object) {
        return nullptr;
    }
    // These override what the target's model gave the new object. They come before
    // refreshBounds(), so that the bounds follow the instance's scale.
    object->setPosition(instance->position(0.0f, 0));
    object->setRotation(instance->rotation(0.0f, 0));
    const CCPoint scale = instance->scale(0.0f, 0);
    object->setScaleX(scale.x);
    object->setScaleY(scale.y);
    if (auto* asset = dynamic_cast<QXPObjectAsset*>(object)) {
        asset->refreshBounds();
    }
    return object;
}

} // namespace

QXPObject* QXPObjectAsset::createFromModel(QXModel* model)
{
    return QXPObjectFactory::createFromModel(model);
}

void QXPObjectAsset::registerKind(const char* className, KindCreator create)
{
    // An empty creator takes the class out of the factory.
    if (!create) {
        QXPObjectFactory::unregisterClass(className);
        return;
    }
    const std::string name = className;
    QXPObjectFactory::ObjectCreator row;
    if (name == "QXModelObjectAssetCharacter") {
        // The row keeps its own copy of create, as it is called after registerKind() has returned.
        row = [create](QXModel* model) -> QXPObject* {
            auto* placed = dynamic_cast<QXModelObjectAssetCharacter*>(model);
            return placed ? createCharacter(placed, create) : nullptr;
        };
    } else if (name == "QXModelObjectAssetPowerup") {
        row = [create](QXModel* model) -> QXPObject* {
            auto* placed = dynamic_cast<QXModelObjectAssetPowerup*>(model);
            return placed ? createPowerup(placed, create) : nullptr;
        };
    } else if (name == "QXModelObjectAssetUnit") {
        // Units must have an asset before create sees them. The general row below makes no such
        // test, so a creator registered through it can be given a model without one.
        row = [create](QXModel* model) -> QXPObject* {
            auto* placed = dynamic_cast<QXModelObjectAsset*>(model);
            return placed && placed->asset() ? create(placed) : nullptr;
        };
    } else {
        row = [create](QXModel* model) -> QXPObject* {
            auto* placed = dynamic_cast<QXModelObjectAsset*>(model);
            return placed ? create(placed) : nullptr;
        };
    }
    QXPObjectFactory::registerClass(name, std::move(row));
}

void qxRegisterInstanceObjects()
{
    QXPObjectFactory::registerClass("QXModelObjectInstance", createInstance);
}
