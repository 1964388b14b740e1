// The player store's view of the game's models, read through the model controller. Characters
// are read by class and attribute name.
#include <string>

#include "base/CCString.h"
#include "host/store/QXPProgressCatalog.h"
#include "host/store/QXPSettingsController.h"
#include "model/QXModel.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"
#include "model/flow/QXModelScreen.h"
#include "model/attributes/QXPAttributeEnum.h"
#include "model/catalog/QXModelObjectButtonKinds.h"

namespace {

// The first attribute of that name and kind (a group heading may share its name with the value
// after it).
template <typename Kind>
Kind* attributeOfKind(QXModel* model, const std::string& name)
{
    for (int i = 0; i < model->attributeCount(); ++i) {
        QXPAttribute* attribute = model->attributeAt(i);
        if (attribute->nameRef() == name) {
            if (Kind* typed = dynamic_cast<Kind*>(attribute)) {
                return typed;
            }
        }
    }
    // Null covers both a missing name and a name found only on other kinds, so callers must check
    // the result.
    return nullptr;
}

// The position in this list is the character index that the store saves, so a changed order would
// attach stored unlocks to other characters.
const std::vector<QXModel*>& characters()
{
    return QXModelController::sharedInstance()->modelsOfClassRef("QXModelAssetCharacter");
}

// Holds no state: each call asks the controller or the general settings again, so answers follow
// the models loaded at that moment.
class ModelProgressCatalog : public QXPProgressCatalog {
public:
    std::string applicationName() override
    {
        QXModelGeneralSettings* settings = QXModelGeneralSettings::sharedInstance();
        return settings ? settings->applicationName() : std::string();
    }

    std::string editorVersionText() override
    {
        QXModelGeneralSettings* settings = QXModelGeneralSettings::sharedInstance();
        // Missing settings and a missing version both end as an empty text, which
        // loadScoresForVersion compares with the stored version to choose the layout.
        cocos2d::CCString* version = settings ? settings->editorVersionText() : nullptr;
        return version ? version->m_sString : std::string();
    }

    int characterCount() override { return static_cast<int>(characters().size()); }

    bool isCharacterFree(int index) override
    {
        const std::vector<QXModel*>& list = characters();
        // The check must come first, because indexing a vector does no range check.
        if (index < 0 || index >= static_cast<int>(list.size())) {
            return false;
        }
        QXPAttributeEnum* method = attributeOfKind<QXPAttributeEnum>(list[index], "Purchase Method");
        // A character without the attribute counts as not free.
        return method && method->value() == "kFree";
    }

    std::vector<Refill> refillablePowerups() override
    {
        std::vector<Refill> refills;
        QXModelController* controller = QXModelController::sharedInstance();
        for (QXModel* model : controller->modelsOfClassRef("QXModelObjectButtonPowerup")) {
            auto* button = dynamic_cast<QXModelObjectButtonPowerup*>(model);
            // The null test must stay first, as the other two conditions use the button.
            if (!button || !QXModelScreen::screenContainingObject(button) || button->maxRefill() <= 0) {
                continue;
            }
            // The function key names the powerup by its id.
            unsigned id = cocos2d::CCString(button->function()).uintValue();
            if (QXModel* powerup = controller->modelById(id)) {
                // Two buttons for one powerup give two entries. loadInventoryMap assigns them in
                // order, so maxima of 3 and then 5 leave a stock of 5.
                refills.push_back({powerup->id(), button->maxRefill()});
            }
        }
        return refills;
    }
};

}  // namespace

QXPProgressCatalog* modelProgressCatalog()
{
    // Lives until the process ends; callers must not delete it.
    static ModelProgressCatalog catalog;
    return &catalog;
}

int QXPSettingsController::inventoryCount(QXModel* powerupModel)
{
    // A null model reads as a count of 0, and the setter below ignores it.
    return powerupModel ? inventoryCountForId(powerupModel->id()) : 0;
}

void QXPSettingsController::setInventoryCount(QXModel* powerupModel, int count)
{
    if (powerupModel) {
        setInventoryCountForId(powerupModel->id(), count);
    }
}
