#pragma once
#include "model/attributes/QXAttributeTable.h"
#include "model/flow/QXModelObject.h"
#include "model/catalog/QXCatalogTables.h"

// An invisible object of a UI screen that unlocks, each time its screen is built, a character
// (by the character asset's "Name") or lock buttons (by name, or those of the checkpoint's level
// section or of the one after it).
class QXModelObjectUnlocker : public QXModelObject {
public:
    enum Slot { kPropertiesGroup, kUnlockType, kObject, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[1];

    QXModelObjectUnlocker();
    QXModel* clone() override { return QXModel::clone(); }

    const std::string& unlockType() const { return m_attrs.enumValue(kUnlockType); }
    const std::string& object() const { return m_attrs.enumValue(kObject); }
    QXPAttribute* attribute(Slot slot) const { return m_attrs[slot]; }

    // "kCharacterUnlock": every character asset of that name is unlocked in the player store
    // (by its index in class order), and the store is saved.
    void applyCharacterUnlock();
    // "kButtonUnlock": the lock map's flags of the named button, or of the lock buttons whose
    // "Scene" is the checkpoint's section ("kUnlockCurrent") or the next one ("kUnlockNext"),
    // become false. The store is not saved here.
    void applyButtonUnlock();

    void refreshCharacterItems();
    void refreshButtonItems();
    static void refreshAllUnlockerCharacterItems();
    static void refreshAllUnlockerButtonItems();

    cocos2d::CCSize defaultSize() override { return cocos2d::CCSize(60.0f, 60.0f); }
    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;
    void attributeChanged(QXPAttribute* attribute) override;

private:
    QXAttributeSlots<kSlotCount> m_attrs;
};
