#pragma once
#include "model/flow/QXModelObjectAsset.h"
#include "model/catalog/QXCatalogTables.h"

class QXModelAnimation;
class QXModelAssetCharacter;
class QXModelAssetObstacle;
class QXModelComponentSpawner;
class QXModelComponentWakeup;

// A unit placed in a level section (platform, physics object, enemy, bullet, decoration,
// wheel): how it moves, collides and is destroyed. Its look and sounds come from the obstacle
// asset that "Asset" names; waking up and spawning come from its components.
class QXModelObjectAssetUnit : public QXModelObjectAsset {
public:
    enum Slot {
        kObjectType, kMovementGroup, kMovementType, kLinearVelocity, kAngularVelocity, kPropertiesGroup,
        kCollisionType, kDestroyType, kSlotCount
    };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[4];

    QXModelObjectAssetUnit();
    ~QXModelObjectAssetUnit() override;

    const std::string& objectType() const { return m_slots.enumValue(kObjectType); }
    const std::string& movementType() const { return m_slots.enumValue(kMovementType); }
    const std::string& collisionType() const { return m_slots.enumValue(kCollisionType); }
    const std::string& destroyType() const { return m_slots.enumValue(kDestroyType); }
    const cocos2d::CCPoint& linearVelocity() const { return m_slots.pointValue(kLinearVelocity); }
    const cocos2d::CCPoint& linearVelocityVariation() const { return m_slots.pointAttr(kLinearVelocity)->variableValue(); }
    float angularVelocity() const { return m_slots.floatValue(kAngularVelocity); }
    float angularVelocityVariation() const { return m_slots.floatAttr(kAngularVelocity)->variation(); }

    // The obstacle that "Asset" names; none for an empty "Asset" or an asset of another class,
    // and so are the four getters below.
    QXModelAssetObstacle* obstacle() const;
    QXModelAnimation* idleAnimation() const;
    QXModelAnimation* defeatedAnimation() const;
    QXModelSound* idleSound() override;
    QXModelSound* deathSound() const;
    QXModelSound* wakeUpSound() const;

    bool isSpawner() override { return m_spawner != nullptr; }
    // The spawner's rate with its random variation; 1 without a spawner.
    float spawnRate() override;
    // Empty without a spawner.
    std::string spawnAction() const;
    // "kNoWakeup" / 0 / "kNoSleep" / 0 without a wakeup component.
    std::string wakeupMode() const;
    float wakeupDistance() const;
    std::string sleepMode() const;
    float sleepDistance() const;
    QXModelComponentWakeup* wakeupComponent() const { return m_wakeup; }
    QXModelComponentSpawner* spawnerComponent() const { return m_spawner; }

    void setCollisionType(const std::string& key) { m_slots.enumAttr(kCollisionType)->setValue(key); }
    void setDestroyType(const std::string& key) { m_slots.enumAttr(kDestroyType)->setValue(key); }
    void setLinearVelocity(const cocos2d::CCPoint& v) { m_slots.pointAttr(kLinearVelocity)->setValue(v); }
    // True: a new spawner component, owned by this unit and not registered, becomes the link.
    // False: the linked spawner leaves the components.
    void setHasSpawner(bool hasSpawner);
    // Nothing without a linked spawner.
    void setSpawnAction(const std::string& key);
    void setSpawnRate(float rate);

    // The unit that spawns the bullets of a shooting character, or none when the character's
    // "Bullet Animation" has no frame. Nothing of it is registered: the unit owns its obstacle,
    // the obstacle's damage component and the spawner, and the caller owns the unit.
    static QXModelObjectAssetUnit* createCharacterBullet(QXModelAssetCharacter* character, int characterZDepth);

    const QXAttributeSlots<kSlotCount>& slots() const { return m_slots; }

    void addComponent(QXModel* component) override;
    void removeComponent(QXModel* component) override;
    // After the compound read, the links are the first wakeup and the first spawner.
    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;
    // "Movement Type" shows the velocities; "Object Type" selects its preset.
    void attributeChanged(QXPAttribute* attribute) override;
    QXModel* clone() override;

private:
    void own(QXModel* model);

    QXAttributeSlots<kSlotCount> m_slots;
    QXModelComponentWakeup* m_wakeup = nullptr;
    QXModelComponentSpawner* m_spawner = nullptr;
    // Unregistered models that live as long as this unit (the bullet's obstacle, damage and
    // spawners); retained.
    cocos2d::CCArray* m_owned = nullptr;
};
