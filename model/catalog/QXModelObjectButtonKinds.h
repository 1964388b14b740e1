#pragma once
// The button kinds beside the plain navigation button. Each keeps what QXModelObjectButton
// declares, except that some give inherited attributes other names: since a name is a data
// key, such an attribute is stored under the kind's name ("Sound is ON", "Powerup Selection").
#include "model/catalog/QXModelObjectButton.h"

// Steers the character; "Action" takes the control keys.
class QXModelObjectButtonControl : public QXModelObjectButton {
public:
    static const std::initializer_list<const char*> kControlKeys;
    QXModelObjectButtonControl();
    void copyFrom(QXModel* other) override;
};

// Opens an address; its "Action" is hidden.
class QXModelObjectButtonUrl : public QXModelObjectButton {
public:
    enum Slot { kURL, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelObjectButtonUrl();
    // "URL" ("Facebook URL" on the social-page button).
    const std::string& url() const { return m_attrs.stringValue(kURL); }

protected:
    QXModelObjectButtonUrl(const std::string& className, const std::string& name);
    QXPAttribute* urlAttribute() const { return m_attrs[kURL]; }

private:
    QXAttributeSlots<kSlotCount> m_attrs;
};

class QXModelObjectButtonFacebook : public QXModelObjectButtonUrl {
public:
    enum Slot { kFacebookID, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelObjectButtonFacebook();
    const std::string& facebookId() const { return m_attrs.stringValue(kFacebookID); }

private:
    QXAttributeSlots<kSlotCount> m_attrs;
};

// Mutes sound; its looks are "Sound is ON" and "Sound is OFF".
class QXModelObjectButtonSoundControl : public QXModelObjectButton {
public:
    static const std::initializer_list<const char*> kMuteKeys;
    QXModelObjectButtonSoundControl();
    void copyFrom(QXModel* other) override;
};

// Drives components through the input controller's action button.
class QXModelObjectButtonSwitch : public QXModelObjectButton {
public:
    QXModelObjectButtonSwitch();
};

// Unlocks one character asset, named by its id in "Character".
class QXModelObjectButtonCharacterUnlock : public QXModelObjectButton {
public:
    enum Slot { kCharacter, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelObjectButtonCharacterUnlock();
    const std::string& character() const { return m_attrs.enumValue(kCharacter); }
    // Offers one choice per character asset; does not look at the refresh switch.
    void rebuildCharacterList();
    void update(float dt) override;
    static void refreshAllCharacterUnlockButtons();

private:
    QXAttributeSlots<kSlotCount> m_attrs;
};

// Triggers a powerup from the player's stock; "Action" is "Powerup Selection", the id of a
// powerup asset.
class QXModelObjectButtonPowerup : public QXModelObjectButton {
public:
    enum Slot { kForceActionOnPress, kLayering, kVisibilityThreshold, kLabelsGroup, kLabelOffset, kLabelScale,
                kRefillGroup, kUnlimitedUse, kMaxRefill, kRefillTimeout, kRefillAtStart, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[1];
    QXModelObjectButtonPowerup();

    bool forceActionOnPress() const { return m_attrs.boolValue(kForceActionOnPress); }
    bool isAboveCharacter() const { return m_attrs.enumValue(kLayering) == "kAboveCharacter"; }
    float visibilityThreshold() const { return m_attrs.floatValue(kVisibilityThreshold); }
    cocos2d::CCPoint labelOffset() const { return m_attrs.pointValue(kLabelOffset); }
    float labelScale() const { return m_attrs.floatValue(kLabelScale); }
    bool unlimitedUse() const { return m_attrs.boolValue(kUnlimitedUse); }
    bool refillAtStart() const { return m_attrs.boolValue(kRefillAtStart); }
    int maxRefill() const { return m_attrs.floatAttr(kMaxRefill)->intValue(); }
    int refillTimeout() const { return m_attrs.floatAttr(kRefillTimeout)->intValue(); }
    QXPAttribute* attribute(Slot slot) const { return m_attrs[slot]; }

    // Offers one choice per powerup asset (refresh on only); the key is kept.
    void refreshPowerupChoices();
    static void refreshAllPowerupButtonChoices();
    void attributeChanged(QXPAttribute* attribute) override;

private:
    QXAttributeSlots<kSlotCount> m_attrs;
};

// Sells powerups or the removal of ads; it may appear only on every N-th showing of its screen.
class QXModelObjectButtonPurchase : public QXModelObjectButton {
public:
    enum Slot { kType, kVisibilityThreshold, kInterval, kMonetizationGroup, kBuyAndUse, kQuantity,
                kPurchaseComplete, kPurchaseMethod, kPrice, kOneTimePurchase, kStoreIdentifier, kAdNetwork,
                kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[3];
    QXModelObjectButtonPurchase();

    const std::string& purchaseType() const { return m_attrs.enumValue(kType); }
    bool buyAndUse() const { return m_attrs.boolValue(kBuyAndUse); }
    bool oneTimePurchase() const { return m_attrs.boolValue(kOneTimePurchase); }
    bool isInAppPurchase() const { return m_attrs.enumValue(kPurchaseMethod) == "kInAppPurchase"; }
    bool isRewardedVideos() const { return m_attrs.enumValue(kPurchaseMethod) == "kRewardedVideos"; }
    float price() const { return m_attrs.floatValue(kPrice); }
    int quantity() const { return m_attrs.floatAttr(kQuantity)->intValue(); }
    int interval() const { return m_attrs.floatAttr(kInterval)->intValue(); }
    float visibilityThreshold() const { return m_attrs.floatValue(kVisibilityThreshold); }
    const std::string& storeIdentifier() const { return m_attrs.stringValue(kStoreIdentifier); }
    QXModelSound* purchaseCompleteSound() const;
    QXPAttribute* attribute(Slot slot) const { return m_attrs[slot]; }

    // Appearance counting: counter = N and shown again; one showing less; hidden until the next
    // showing; visible when N is 0 or counter - 1 is a multiple of N.
    void resetAppearanceCounter();
    void countAppearance();
    bool isVisibleNow() const;
    void hide() { m_hidden = true; }
    // Hidden by a purchase until the next showing.
    bool isHiddenUntilNextShowing() const { return m_hidden; }
    int appearanceCounter() const { return m_counter; }

    void refreshPowerupChoices();
    static void refreshAllPurchaseButtonChoices();
    // Reads the older "In App Purchase" flag, then resets the appearance counter.
    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    void attributeChanged(QXPAttribute* attribute) override;

private:
    QXAttributeSlots<kSlotCount> m_attrs;
    int m_counter = 0;
    bool m_hidden = false;
};

// Stays locked until bought or unlocked; the lock state lives in the lock map under the
// button's "Name".
class QXModelObjectLockButton : public QXModelObjectButton {
public:
    enum Slot { kLockedImage, kLockedImageSelected, kUnlockGroup, kUnlock, kPrice, kStoreIdentifier,
                kDestination, kWorld, kScene, kAutoFollow, kAutoLock, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[2];
    QXModelObjectLockButton();

    const std::string& unlockMethod() const { return m_attrs.enumValue(kUnlock); }
    const std::string& destination() const { return m_attrs.enumValue(kDestination); }
    const std::string& world() const { return m_attrs.enumValue(kWorld); }
    const std::string& scene() const { return m_attrs.enumValue(kScene); }
    const std::string& storeIdentifier() const { return m_attrs.stringValue(kStoreIdentifier); }
    int price() const { return m_attrs.floatAttr(kPrice)->intValue(); }
    QXModelSpriteContainer* lockedImage() const;
    QXModelSpriteContainer* lockedImageSelected() const;
    bool autoFollow() const { return m_attrs.boolValue(kAutoFollow); }
    bool autoLock() const { return m_attrs.boolValue(kAutoLock); }
    QXPAttribute* attribute(Slot slot) const { return m_attrs[slot]; }

    // Every lock button gets a screen-flow link of its own.
    bool isFlowButton() const override { return true; }
    // Offers the level sections of that scene screen in "Scene"; nothing for 0.
    void fillSceneItems(int worldId);
    // Rebuilds the "World" and "Scene" offers, then the unlockers' button choices.
    void update(float dt) override;
    void attributeChanged(QXPAttribute* attribute) override;

private:
    QXAttributeSlots<kSlotCount> m_attrs;
};
