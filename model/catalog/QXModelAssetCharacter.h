/*
 * Describes a playable character as a fixed set of attributes, each reached through its slot
 * number. The constructor declares the slots, loading and the editor fill them, and the accessors
 * read them at each call without caching. Changes come back through attributeChanged, which
 * adjusts what is shown and leaves the values alone. Older icon data is converted into a component
 * while connections are resolved.
 */
#pragma once
#include "model/flow/QXModelAsset.h"
#include "model/catalog/QXCatalogTables.h"

class QXModelAnimation;
class QXModelSound;

// The player character: its looks, sounds, game-over effects and how a locked character is
// obtained. Its components (gameplay settings, icons, health ...) come from the data.
class QXModelAssetCharacter : public QXModelAsset {
public:
    // The numbers index m_slots and are repeated in the rows of kAttributes. kSlotCount must stay
    // last because it sizes both.
    enum Slot {
        kDefaultAnimation, kAnimationGroup, kShootingAnimation, kBulletAnimation, kJumpAnimation,
        kMoveAnimation, kDefeatedAnimation, kSoundGroup, kJumpSound, kShootSound, kDefeatedSound,
        kGroundCollision, kGameplayEffectsGroup, kCastShadow, kAutoTilt, kGameOverEffectsGroup,
        kGameOverDelay, kCameraShake, kCameraFlash, kFallAttribute, kMonetizationGroup,
        kPurchaseMethod, kPrice, kStoreIdentifier, kWebLink, kAdNetwork, kSlotCount
    };
    static const QXAttributeDecl kAttributes[kSlotCount];
    // One row for the purchase method and one for the ad network.
    static const QXEnumItems kEnumItems[2];

    // Cloning builds the copy with this default name before the source's values are copied over
    // it.
    explicit QXModelAssetCharacter(const std::string& name = "Untitled");

    // Null when the slot holds no animation; the other animation and sound accessors work the same
    // way.
    QXModelAnimation* defaultAnimation() const { return qxAnimationIn(m_slots[kDefaultAnimation]); }
    QXModelAnimation* shootingAnimation() const { return qxAnimationIn(m_slots[kShootingAnimation]); }
    QXModelAnimation* bulletAnimation() const { return qxAnimationIn(m_slots[kBulletAnimation]); }
    QXModelAnimation* jumpAnimation() const { return qxAnimationIn(m_slots[kJumpAnimation]); }
    QXModelAnimation* moveAnimation() const { return qxAnimationIn(m_slots[kMoveAnimation]); }
    QXModelAnimation* defeatedAnimation() const { return qxAnimationIn(m_slots[kDefeatedAnimation]); }
    QXModelSound* jumpSound() const { return qxSoundIn(m_slots[kJumpSound]); }
    QXModelSound* shootSound() const { return qxSoundIn(m_slots[kShootSound]); }
    QXModelSound* defeatedSound() const { return qxSoundIn(m_slots[kDefeatedSound]); }
    QXModelSound* groundCollisionSound() const { return qxSoundIn(m_slots[kGroundCollision]); }
    bool castShadow() const { return m_slots.boolValue(kCastShadow); }
    bool autoTilt() const { return m_slots.boolValue(kAutoTilt); }
    float gameOverDelay() const { return m_slots.floatValue(kGameOverDelay); }
    float cameraShake() const { return m_slots.floatValue(kCameraShake); }
    float cameraFlash() const { return m_slots.floatValue(kCameraFlash); }
    float fallAttribute() const { return m_slots.floatValue(kFallAttribute); }
    // The row declares no default, so the first offered key, "kFree", is selected at construction.
    const std::string& purchaseMethod() const { return m_slots.enumValue(kPurchaseMethod); }
    // Price, store identifier and web link stay readable while hidden, so check purchaseMethod to
    // learn which one applies.
    float price() const { return m_slots.floatValue(kPrice); }
    const std::string& storeIdentifier() const { return m_slots.stringValue(kStoreIdentifier); }
    const std::string& webLink() const { return m_slots.stringValue(kWebLink); }

    const QXAttributeSlots<kSlotCount>& slots() const { return m_slots; }

    // The source sprite of the default animation, or null when there is none.
    QXModelSpriteContainer* idleAnimationSprite() override;
    // After the compound read: older data name the icons as "Unlocked Animation" and "Locked
    // Animation" ids; they become a new registered character-icon component.
    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;
    // "Purchase Method" shows the one monetisation field its method uses.
    void attributeChanged(QXPAttribute* attribute) override;
    // The copy is already registered with the controller when it is returned, and it has its own
    // cloned components.
    QXModel* clone() override;

private:
    // Filled by the constructor; the accessors rely on each slot having the attribute kind its row
    // declares.
    QXAttributeSlots<kSlotCount> m_slots;
};
