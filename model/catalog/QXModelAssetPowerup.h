#pragma once
#include "model/flow/QXModelAsset.h"
#include "model/catalog/QXCatalogTables.h"

class QXGameplayOverrideTarget;
class QXModelAnimation;
class QXModelSound;

// A powerup: its look, sounds, rewards and effect, and for "kPowerupGameplay" the gameplay
// overrides it puts in force while it lasts.
class QXModelAssetPowerup : public QXModelAsset {
public:
    enum Slot {
        kIdleAnimation, kPowerupType, kAnimationGroup, kStartAnimation, kAnimationPlacement,
        kAnimationBehaviour, kSoundGroup, kIdleSound, kStartSound, kEndSound, kPropertiesGroup,
        kRewardCoins, kShowCoinReward, kRewardPoints, kShowPointsReward, kDuration,
        kAppearanceChance, kActivateEffectsGroup, kCameraShake, kCameraFlash,
        kGameplayPropertiesGroup, kMaxSpeed, kGravity, kJumpForce, kJumpCounter, kJumpTimeout,
        kJumpFromGround, kRightLeanForce, kLeftLeanForce, kGameSpeedMin, kGameSpeedMax,
        kSpeedIncrease, kFriction, kTimeWarp, kVelocityDrag, kRotationDrag, kBounceForce, kBounce,
        kScoreMultiplier, kAirDrag, kPlatformFriction, kGameDirection, kFixedRotation, kSlotCount
    };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[3];

    // Fixed divisors between the data's units and the gameplay values' units. The two point
    // defaults are stored pre-multiplied by the same numbers.
    static constexpr float kMoveSpeedUnit = 3.0f;
    static constexpr float kUpForceUnit = 4.0f;
    static constexpr float kPercentUnit = 100.0f;   // lean forces, friction, rotation, bounce
    static constexpr float kGameSpeedUnit = 25.0f;
    static constexpr float kTimeWarpUnit = 50.0f;
    static constexpr float kBounceForceUnit = 2.0f;
    static constexpr float kPlatformFrictionUnit = 40.0f;

    explicit QXModelAssetPowerup(const std::string& name = "Powerup");

    const std::string& powerupType() const { return m_slots.enumValue(kPowerupType); }
    QXModelAnimation* idleAnimation() const { return qxAnimationIn(m_slots[kIdleAnimation]); }
    QXModelAnimation* startAnimation() const { return qxAnimationIn(m_slots[kStartAnimation]); }
    const std::string& animationPlacement() const { return m_slots.enumValue(kAnimationPlacement); }
    const std::string& animationBehaviour() const { return m_slots.enumValue(kAnimationBehaviour); }
    QXModelSound* idleSound() const { return qxSoundIn(m_slots[kIdleSound]); }
    QXModelSound* startSound() const { return qxSoundIn(m_slots[kStartSound]); }
    QXModelSound* endSound() const { return qxSoundIn(m_slots[kEndSound]); }
    int rewardCoins() const { return m_slots.floatAttr(kRewardCoins)->intValue(); }
    int rewardPoints() const { return m_slots.floatAttr(kRewardPoints)->intValue(); }
    bool showCoinReward() const { return m_slots.boolValue(kShowCoinReward); }
    bool showPointsReward() const { return m_slots.boolValue(kShowPointsReward); }
    float duration() const { return m_slots.floatValue(kDuration); }
    int appearanceChance() const { return m_slots.floatAttr(kAppearanceChance)->intValue(); }
    float cameraShake() const { return m_slots.floatValue(kCameraShake); }
    float cameraFlash() const { return m_slots.floatValue(kCameraFlash); }

    // Snapshot, overrides and restore on the shared gameplay values (nothing while the world
    // has installed none), or on the given target.
    void saveGameplaySettings();
    void applyGameplaySettings();
    void restoreGameplaySettings();
    void applyGameplaySettings(QXGameplayOverrideTarget& target) const;

    const QXAttributeSlots<kSlotCount>& slots() const { return m_slots; }

    QXModelSpriteContainer* idleAnimationSprite() override;
    // After the base read: the older keys "Reward" and "Show reward", then the gameplay group's
    // visibility.
    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    // "Powerup Type": a coin with no reward gets 10 coins; the gameplay group is shown only for
    // "kPowerupGameplay".
    void attributeChanged(QXPAttribute* attribute) override;
    QXModel* clone() override;

private:
    void showGameplayGroupForType();

    QXAttributeSlots<kSlotCount> m_slots;
};
