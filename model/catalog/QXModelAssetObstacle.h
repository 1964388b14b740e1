#pragma once
#include "model/flow/QXModelAsset.h"
#include "model/catalog/QXCatalogTables.h"

class QXModelAnimation;
class QXModelSound;

// The look and sounds of a unit; units refer to it through their "Asset".
class QXModelAssetObstacle : public QXModelAsset {
public:
    enum Slot {
        kAnimationGroup, kIdleAnimation, kDefeatedAnimation, kSoundGroup, kIdleSound, kDeathSound,
        kWakeUpSound, kSlotCount
    };
    static const QXAttributeDecl kAttributes[kSlotCount];

    explicit QXModelAssetObstacle(const std::string& name = "Obstacle");

    QXModelAnimation* idleAnimation() const { return qxAnimationIn(m_slots[kIdleAnimation]); }
    QXModelAnimation* defeatedAnimation() const { return qxAnimationIn(m_slots[kDefeatedAnimation]); }
    QXModelSound* idleSound() const { return qxSoundIn(m_slots[kIdleSound]); }
    QXModelSound* deathSound() const { return qxSoundIn(m_slots[kDeathSound]); }
    QXModelSound* wakeUpSound() const { return qxSoundIn(m_slots[kWakeUpSound]); }

    // "Idle Animation" becomes the animation (which takes the attribute's looped flag).
    void setIdleAnimation(QXModelAnimation* animation);
    // With a container: "Idle Animation" becomes a one-frame animation of it and the collision
    // shape the default box of its current frame. Without: the shape becomes the 10 x 10 box
    // and the animation stays.
    void setIdleSprite(QXModelSpriteContainer* container);
    // The collision shape becomes the default box of the container's current frame size and
    // offset (10 x 10 without a container), building no animation model: the character's
    // bullet uses it so that nothing is registered for it.
    void resetShapeToSprite(QXModelSpriteContainer* container);

    const QXAttributeSlots<kSlotCount>& slots() const { return m_slots; }

    QXModelSpriteContainer* idleAnimationSprite() override;
    QXModel* clone() override;

private:
    QXAttributeSlots<kSlotCount> m_slots;
};
