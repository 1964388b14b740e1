/*
 * Carries out one unlock, of characters or of lock buttons, according to two enum values, and
 * fills the choices of the second enum to suit the first. Both apply methods check the unlock type
 * first, so calling the two in either order lets at most one act. Characters are unlocked through
 * QXModelServices, buttons through the shared QXLockMap. The refresh methods are gated the same
 * way and run after connections are read and whenever the unlock type changes.
 */
#include "model/catalog/QXModelObjectUnlocker.h"

#include "model/QXModelController.h"
#include "model/QXModelServices.h"
#include "model/catalog/QXChoices.h"
#include "model/catalog/QXLockMap.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/catalog/QXModelObjectUi.h"

USING_NS_CC;

const QXAttributeDecl QXModelObjectUnlocker::kAttributes[kSlotCount] = {
    {kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {kUnlockType, "Unlock Type", kQXAttrEnum, 0, nullptr, 0},
    {kObject, "Object", kQXAttrEnum, 0, nullptr, 0},
};
// Only the unlock type has fixed items; the choices of "Object" are gathered at run time by the
// refresh methods.
const QXEnumItems QXModelObjectUnlocker::kEnumItems[1] = {
    {kUnlockType, {"kCharacterUnlock", "kButtonUnlock"}},
};

QXModelObjectUnlocker::QXModelObjectUnlocker() : QXModelObject("QXModelObjectUnlocker", "Unlock")
{
    qxHideInherited({rotationAttribute(), scaleAttribute(), opacityAttribute()}, false);
    m_attrs.declare(this, kAttributes);
    qxDeclareEnumItems(m_attrs, kEnumItems);
}

void QXModelObjectUnlocker::applyCharacterUnlock()
{
    if (unlockType() != "kCharacterUnlock" || object().empty())
        return;
    const QXModelServices& services = QXModelServices::shared();
    // The index counts every character in class order, matching or not. With the names A, B, A and
    // the object A, indices 0 and 2 are unlocked.
    int index = 0;
    for (QXModel* character : QXModelController::sharedInstance()->modelsOfClass("QXModelAssetCharacter")) {
        if (character->name() == object())
            services.callUnlockCharacter(index);
        ++index;
    }
    services.callSaveProgress();
}

void QXModelObjectUnlocker::applyButtonUnlock()
{
    if (unlockType() != "kButtonUnlock" || object().empty())
        return;
    QXLockMap& locks = QXLockMap::shared();
    // Any other key is taken as a button name and goes straight to the lock map, without a check
    // that such a button exists.
    if (object() != "kUnlockNext" && object() != "kUnlockCurrent") {
        locks.setLocked(object(), false);
        return;
    }
    const QXModelServices& services = QXModelServices::shared();
    int section = services.callCheckpointSectionId();
    if (object() == "kUnlockNext")
        section = services.callNextSectionInScene(section);
    // Sections are matched as text: section 7 finds only buttons whose scene is exactly "7".
    const std::string key = std::to_string(section);
    for (QXModelObjectLockButton* button : qxModelsOf<QXModelObjectLockButton>("QXModelObjectLockButton")) {
        if (button->destination() == "kSceneDestination" && button->scene() == key)
            locks.setLocked(button->name(), false);
    }
}

namespace {

// Offers the names of the enabled models of the class that the enum does not report yet.
void offerNames(QXPAttributeEnum* attribute, const char* className)
{
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef(className)) {
        const std::string name = model->name();
        // The hasItem() test keeps two models of one name from being offered twice.
        if (!model->isDisabled() && !attribute->hasItem(name))
            attribute->addItem(name, name);
    }
}


}  // namespace

void QXModelObjectUnlocker::refreshCharacterItems()
{
    if (!qxRefreshEnabled() || unlockType() != "kCharacterUnlock")
        return;
    QXPAttributeEnum* target = m_attrs.enumAttr(kObject);
    qxRefreshChoices(target, [target]() { offerNames(target, "QXModelAssetCharacter"); });
}

void QXModelObjectUnlocker::refreshButtonItems()
{
    if (!qxRefreshEnabled() || unlockType() != "kButtonUnlock")
        return;
    QXPAttributeEnum* target = m_attrs.enumAttr(kObject);
    qxRefreshChoices(target, [target]() {
        // These are the keys applyButtonUnlock() tests before it takes the object for a button
        // name.
        qxOfferKeys(target, {"kUnlockNext", "kUnlockCurrent"});
        offerNames(target, "QXModelObjectLockButton");
    });
}

void QXModelObjectUnlocker::refreshAllUnlockerCharacterItems()
{
    qxRefreshEach("QXModelObjectUnlocker", &QXModelObjectUnlocker::refreshCharacterItems);
}

void QXModelObjectUnlocker::refreshAllUnlockerButtonItems()
{
    qxRefreshEach("QXModelObjectUnlocker", &QXModelObjectUnlocker::refreshButtonItems);
}

void QXModelObjectUnlocker::initConnectionsWithDictionary(CCDictionary* entry)
{
    QXModelObject::initConnectionsWithDictionary(entry);
    refreshCharacterItems();
    refreshButtonItems();
}

void QXModelObjectUnlocker::attributeChanged(QXPAttribute* attribute)
{
    QXModelObject::attributeChanged(attribute);
    // A new choice of "Object" alone gathers nothing, since the choices depend on the type.
    if (attribute == m_attrs[kUnlockType]) {
        refreshCharacterItems();
        refreshButtonItems();
    }
}
