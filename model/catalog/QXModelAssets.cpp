// The three asset models: character, obstacle and powerup.
#include "model/QXDataAccess.h"
#include "model/resources/QXModelAnimation.h"
#include "model/QXModelController.h"
#include "model/resources/QXModelPolygon.h"
#include "model/attributes/QXPAttributeAnimation.h"
#include "model/attributes/QXPAttributeGroup.h"
#include "model/catalog/QXGameplayOverrideTarget.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelAssetObstacle.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelComponents.h"

USING_NS_CC;
using namespace qxdef;

// --- character -------------------------------------------------------------------------------

using C = QXModelAssetCharacter;
// One row per slot, with each group ahead of its members. Members name their group by its label,
// so renaming a group means changing its members' rows too. The array takes its length from the
// rows and must agree with kSlotCount in the header, so a slot added without a row does not
// compile. The four fields tied to a purchase method start hidden, which agrees with the initial
// "kFree".
const QXAttributeDecl C::kAttributes[] = {
    {C::kDefaultAnimation, "Default Animation", kQXAttrAnimation, 0, nullptr, 0},
    {C::kAnimationGroup, "Animation", kQXAttrGroup, 0, nullptr, 0},
    {C::kShootingAnimation, "Shooting Animation", kQXAttrAnimation, 0, "Animation", 0},
    {C::kBulletAnimation, "Bullet Animation", kQXAttrAnimation, 0, "Animation", 0},
    {C::kJumpAnimation, "Jump Animation", kQXAttrAnimation, 0, "Animation", 0, flag(false)}, // plays once
    {C::kMoveAnimation, "Move Animation", kQXAttrAnimation, 0, "Animation", 0},
    {C::kDefeatedAnimation, "Defeated Animation", kQXAttrAnimation, 0, "Animation", 0},
    {C::kSoundGroup, "Sound", kQXAttrGroup, 0, nullptr, 0},
    {C::kJumpSound, "Jump Sound", kQXAttrSound, 0, "Sound", 0},
    {C::kShootSound, "Shoot Sound", kQXAttrSound, 0, "Sound", 0},
    {C::kDefeatedSound, "Defeated Sound", kQXAttrSound, 0, "Sound", 0},
    {C::kGroundCollision, "Ground Collision", kQXAttrSound, 0, "Sound", 0},
    {C::kGameplayEffectsGroup, "Gameplay Effects", kQXAttrGroup, 0, nullptr, 0},
    {C::kCastShadow, "Cast Shadow", kQXAttrBoolean, 0, "Gameplay Effects", 0, flag(true)},
    {C::kAutoTilt, "Auto Tilt", kQXAttrBoolean, 0, "Gameplay Effects", 0, flag(false)},
    {C::kGameOverEffectsGroup, "Game Over Effects", kQXAttrGroup, 0, nullptr, 0},
    {C::kGameOverDelay, "Game Over Delay", kQXAttrFloat, 0, "Game Over Effects", 0, number(0)},
    {C::kCameraShake, "Camera Shake", kQXAttrFloat, 0, "Game Over Effects", 0, number(0)},
    {C::kCameraFlash, "Camera Flash", kQXAttrFloat, 0, "Game Over Effects", 0, number(0)},
    {C::kFallAttribute, "Fall Attribute", kQXAttrFloat, 0, "Game Over Effects", 0, number(0)},
    {C::kMonetizationGroup, "Monetization", kQXAttrGroup, 0, nullptr, 0},
    {C::kPurchaseMethod, "Purchase Method", kQXAttrEnum, 0, "Monetization", 0},
    {C::kPrice, "Price", kQXAttrFloat, 0, "Monetization", 0, number(0), kQXAttrHidden},
    {C::kStoreIdentifier, "Store Identifier", kQXAttrString, 0, "Monetization", 0, text(""), kQXAttrHidden},
    {C::kWebLink, "Web Link", kQXAttrString, 0, "Monetization", 0, text(""), kQXAttrHidden},
    {C::kAdNetwork, "Ad Network", kQXAttrEnum, 0, "Monetization", 0, none(), kQXAttrHidden},
};
// Order matters: the first key becomes the selection when none is set. The purchase methods are
// compared as text in attributeChanged, so a key added or renamed here needs the same change in
// its table there.
const QXEnumItems C::kEnumItems[] = {
    {C::kPurchaseMethod, {"kFree", "kInGameCurrency", "kInAppPurchase", "kRewardedVideos", "kWebLink"}},
    {C::kAdNetwork, {"kHeyzap"}},
};

QXModelAssetCharacter::QXModelAssetCharacter(const std::string& name) : QXModelAsset("QXModelAssetCharacter", name)
{
    // The slots must be declared first, because the next call looks up each enum attribute through
    // them to add its keys.
    m_slots.declare(this, kAttributes);
    qxDeclareEnumItems(m_slots, kEnumItems);
}

QXModelSpriteContainer* QXModelAssetCharacter::idleAnimationSprite()
{
    return qxAnimationSourceIn(m_slots[kDefaultAnimation]);
}

void QXModelAssetCharacter::initConnectionsWithDictionary(CCDictionary* entry)
{
    QXModelAsset::initConnectionsWithDictionary(entry);
    // A key without a readable "value" counts as absent, like a missing key.
    auto legacyId = [entry](const char* key) {
        // An absent id becomes -1, which leaves 0 usable as a real id. Text that is not a number
        // reads as 0 through intValue.
        const CCString* value = qxNonEmptyValue(qxDictionaryForKey(entry, key), "value");
        return value ? value->intValue() : -1;
    };
    int unlocked = legacyId("Unlocked Animation");
    int locked = legacyId("Locked Animation");
    // Data without either older key ends here, before any component is created. One key is enough
    // to continue: ids 7 and -1 give a component with a regular icon and no locked icon.
    if (unlocked == -1 && locked == -1) {
        return;
    }
    QXModelController* controller = QXModelController::sharedInstance();
    // The new object starts with one reference held by this method, which is why the failure path
    // below releases it.
    auto* icon = new QXModelComponentCharacterIcon();
    if (unlocked >= 0) {
        icon->setRegularIcon(controller->modelById<QXModelAnimation>(unlocked, "QXModelAssetCharacter"));
    }
    if (locked >= 0) {
        icon->setLockedIcon(controller->modelById<QXModelAnimation>(locked, "QXModelAssetCharacter"));
    }
    controller->addModel(icon, -1);
    // Registration is confirmed by looking the id up again. The icon is attached when the lookup
    // returns this very object; if another model holds the id, the character gets no icon
    // component from the older data.
    if (controller->modelById(icon->id()) != icon) {
        // Its id is taken: it would belong to nobody.
        icon->release();
        return;
    }
    addComponent(icon);
}

void QXModelAssetCharacter::attributeChanged(QXPAttribute* attribute)
{
    QXModelAsset::attributeChanged(attribute);
    // Compares attribute pointers, not names, so a change to any other attribute leaves the
    // monetization fields as they are.
    if (attribute != m_slots[kPurchaseMethod]) {
        return;
    }
    // Which monetisation field each method uses: price, store identifier, ad network, web link.
    static const struct {
        const char* method;
        // The columns match kTargets by position, so reorder both together.
        bool shown[4];
    } kFields[] = {
        {"kFree", {false, false, false, false}},
        {"kInGameCurrency", {true, false, false, false}},
        {"kInAppPurchase", {false, true, false, false}},
        {"kRewardedVideos", {false, false, true, false}},
        {"kWebLink", {false, false, false, true}},
    };
    static const Slot kTargets[4] = {kPrice, kStoreIdentifier, kAdNetwork, kWebLink};
    // A method missing from the table matches no row and leaves the visibility unchanged.
    for (const auto& row : kFields) {
        if (m_slots.enumValue(kPurchaseMethod) == row.method) {
            for (int i = 0; i < 4; ++i) {
                // Sets all four fields, so the previous method's field is hidden in the same pass.
                // For "kInAppPurchase" the flags are false, true, false, false: Store Identifier
                // appears and the other three disappear. Values typed into hidden fields are kept.
                m_slots[kTargets[i]]->setVisible(row.shown[i]);
            }
        }
    }
}

QXModel* QXModelAssetCharacter::clone()
{
    // Passing true has the source's components cloned before its own values are copied. The caller
    // receives a model that is already in the registry, so it must not be added again.
    return qxCloneRegistered(this, true);
}

// --- obstacle --------------------------------------------------------------------------------

using O = QXModelAssetObstacle;
// The rows must cover each slot up to kSlotCount, as in the character table. Neither animation row
// gives a default, so their looped flag starts as the attribute class sets it.
const QXAttributeDecl O::kAttributes[] = {
    {O::kAnimationGroup, "Animation", kQXAttrGroup, 0, nullptr, 0},
    {O::kIdleAnimation, "Idle Animation", kQXAttrAnimation, 0, "Animation", 0},
    {O::kDefeatedAnimation, "Defeated Animation", kQXAttrAnimation, 0, "Animation", 0},
    {O::kSoundGroup, "Sound", kQXAttrGroup, 0, nullptr, 0},
    {O::kIdleSound, "Idle Sound", kQXAttrSound, 0, "Sound", 0},
    {O::kDeathSound, "Death Sound", kQXAttrSound, 0, "Sound", 0},
    {O::kWakeUpSound, "WakeUp Sound", kQXAttrSound, 0, "Sound", 0},
};

QXModelAssetObstacle::QXModelAssetObstacle(const std::string& name) : QXModelAsset("QXModelAssetObstacle", name)
{
    // There are no enum rows here, so no keys need to be offered afterwards.
    m_slots.declare(this, kAttributes);
}

void QXModelAssetObstacle::setIdleAnimation(QXModelAnimation* animation)
{
    // Changes the animation alone; the collision shape keeps its old outline, unlike in
    // setIdleSprite.
    m_slots.as<QXPAttributeAnimation>(kIdleAnimation)->setAnimation(animation);
}

void QXModelAssetObstacle::setIdleSprite(QXModelSpriteContainer* container)
{
    // A null container skips this step and keeps the current animation, but the shape is still
    // reset below.
    if (container) {
        m_slots.as<QXPAttributeAnimation>(kIdleAnimation)->setSingleSprite(container);
    }
    // The box is fitted to the container passed in, not to what the animation attribute reports,
    // so the result does not depend on the step above.
    resetShapeToSprite(container);
}

void QXModelAssetObstacle::resetShapeToSprite(QXModelSpriteContainer* container)
{
    QXModelPolygon* shape = shapeModel();
    // Without a shape model there is nothing to fit, and the call ends quietly. When it comes from
    // setIdleSprite, the animation has already been changed by then.
    if (!shape) {
        return;
    }
    // The old outline is dropped before either branch builds a box, so points from an earlier
    // sprite cannot mix with the new ones.
    shape->clearPoints();
    if (container) {
        fitShapeToSprite(container);
    } else {
        // The fallback box is given a zero offset.
        makeDefaultShape(CCSize(10, 10), CCPointZero);
    }
}

QXModelSpriteContainer* QXModelAssetObstacle::idleAnimationSprite()
{
    return qxAnimationSourceIn(m_slots[kIdleAnimation]);
}

QXModel* QXModelAssetObstacle::clone()
{
    return qxCloneRegistered(this, true);
}

// --- powerup ---------------------------------------------------------------------------------

using W = QXModelAssetPowerup;
// The gameplay overrides are hidden with their group: only "kPowerupGameplay" shows them.
constexpr unsigned int kGameplayRow = kQXAttrHidden;
// Defaults are in data units, before the division done when the overrides are applied: Max Speed
// is stored as 27 * 3 = 81 and comes out as 27, and Bounce Force as 50 * 2 = 100 and comes out as
// 50. A zero default is a value like any other and is written to the target, not skipped. The
// Appearance label is split before its last "e" because a hex escape absorbs each hex digit after
// it, so "\x81e" would be read as one escape.
const QXAttributeDecl W::kAttributes[] = {
    {W::kIdleAnimation, "Idle Animation", kQXAttrAnimation, 0, nullptr, 0},
    {W::kPowerupType, "Powerup Type", kQXAttrEnum, 0, nullptr, 0},
    {W::kAnimationGroup, "Animation", kQXAttrGroup, 0, nullptr, 0},
    {W::kStartAnimation, "Start Animation", kQXAttrAnimation, 0, "Animation", 0},
    {W::kAnimationPlacement, "Animation Placement", kQXAttrEnum, 0, "Animation", 0},
    {W::kAnimationBehaviour, "Animation Behaviour", kQXAttrEnum, 0, "Animation", 0},
    {W::kSoundGroup, "Sound", kQXAttrGroup, 0, nullptr, 0},
    {W::kIdleSound, "Idle Sound", kQXAttrSound, 0, "Sound", 0},
    {W::kStartSound, "Start Sound", kQXAttrSound, 0, "Sound", 0},
    {W::kEndSound, "End Sound", kQXAttrSound, 0, "Sound", 0},
    {W::kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {W::kRewardCoins, "Reward Coins", kQXAttrFloat, 0, "Properties", 0, number(0)},
    {W::kShowCoinReward, "Show coin reward", kQXAttrBoolean, 0, "Properties", 0, flag(true)},
    {W::kRewardPoints, "Reward Points", kQXAttrFloat, 0, "Properties", 0, number(0)},
    {W::kShowPointsReward, "Show points reward", kQXAttrBoolean, 0, "Properties", 0, flag(true)},
    {W::kDuration, "Duration", kQXAttrFloat, 0, "Properties", 0, number(1)},
    // The "c" before the final "e" is CYRILLIC SMALL LETTER ES, as the data files spell it.
    {W::kAppearanceChance, "Appearance Chan\xD1\x81" "e", kQXAttrFloat, 0, "Properties", 0, number(100)},
    {W::kActivateEffectsGroup, "Activate Effects", kQXAttrGroup, 0, nullptr, 0},
    {W::kCameraShake, "Camera Shake", kQXAttrFloat, 0, "Activate Effects", 0, number(0)},
    {W::kCameraFlash, "Camera Flash", kQXAttrFloat, 0, "Activate Effects", 0, number(0)},
    {W::kGameplayPropertiesGroup, "Gameplay properties", kQXAttrGroup, 0, nullptr, 0, none(), kGameplayRow},
    {W::kMaxSpeed, "Max Speed", kQXAttrPoint, 0, "Gameplay properties", 0,
     point(27 * W::kMoveSpeedUnit, 0), kGameplayRow},
    {W::kGravity, "Gravity", kQXAttrPoint, 0, "Gameplay properties", 0, point(0, 0), kGameplayRow},
    {W::kJumpForce, "Jump Force", kQXAttrPoint, 0, "Gameplay properties", 0, point(0, 0), kGameplayRow},
    {W::kJumpCounter, "Jump Counter", kQXAttrFloat, 0, "Gameplay properties", 0, number(0), kGameplayRow},
    {W::kJumpTimeout, "Jump Timeout", kQXAttrFloat, 0, "Gameplay properties", 0, number(0.25f), kGameplayRow},
    {W::kJumpFromGround, "Jump From Ground", kQXAttrBoolean, 0, "Gameplay properties", 0, flag(false), kGameplayRow},
    {W::kRightLeanForce, "Right Lean Force", kQXAttrFloat, 0, "Gameplay properties", 0, number(0), kGameplayRow},
    {W::kLeftLeanForce, "Left Lean Force", kQXAttrFloat, 0, "Gameplay properties", 0, number(0), kGameplayRow},
    {W::kGameSpeedMin, "Game Speed Min", kQXAttrFloat, 0, "Gameplay properties", 0, number(0), kGameplayRow},
    {W::kGameSpeedMax, "Game Speed Max", kQXAttrFloat, 0, "Gameplay properties", 0, number(0), kGameplayRow},
    {W::kSpeedIncrease, "Speed Increase", kQXAttrFloat, 0, "Gameplay properties", 0, number(0), kGameplayRow},
    {W::kFriction, "Friction", kQXAttrFloat, 0, "Gameplay properties", 0, number(0), kGameplayRow},
    {W::kTimeWarp, "Time Warp", kQXAttrFloat, 0, "Gameplay properties", 0, number(0), kGameplayRow},
    {W::kVelocityDrag, "Velocity Drag", kQXAttrFloat, 0, "Gameplay properties", 0, number(0), kGameplayRow},
    {W::kRotationDrag, "Rotation Drag", kQXAttrFloat, 0, "Gameplay properties", 0, number(0), kGameplayRow},
    {W::kBounceForce, "Bounce Force", kQXAttrPoint, 0, "Gameplay properties", 0,
     point(0, 50 * W::kBounceForceUnit), kGameplayRow},
    {W::kBounce, "Bounce", kQXAttrFloat, 0, "Gameplay properties", 0, number(0), kGameplayRow},
    {W::kScoreMultiplier, "Score Multiplier", kQXAttrFloat, 0, "Gameplay properties", 0, number(0), kGameplayRow},
    {W::kAirDrag, "Air Drag", kQXAttrPoint, 0, "Gameplay properties", 0, point(0, 0), kGameplayRow},
    {W::kPlatformFriction, "Platform Friction", kQXAttrFloat, 0, "Gameplay properties", 0, number(0), kGameplayRow},
    {W::kGameDirection, "Game Direction", kQXAttrFloat, 0, "Gameplay properties", 0, number(0), kGameplayRow},
    {W::kFixedRotation, "Fixed Rotation", kQXAttrBoolean, 0, "Gameplay properties", 0, flag(false), kGameplayRow},
};
// The first key in each row is the initial choice: no powerup effect, placement on the character,
// overlay behaviour. "kPowerupCoin" and "kPowerupGameplay" are also compared as text further down,
// so rename them in both places.
const QXEnumItems W::kEnumItems[] = {
    {W::kPowerupType,
     {"kPowerupNone", "kPowerupCoin", "kPowerupKillAllEnemies", "kPowerupInvincibility", "kPowerupMagnet",
      "kPowerupStrike", "kPowerupCheckpoint", "kPowerupNextCheckpoint", "kPowerupRestartCheckpoint",
      "kPowerupGameplay"}},
    {W::kAnimationPlacement, {"kPowerupCharacterConstraint", "kPowerupFreeConstraint", "kPowerupScreenConstraint"}},
    {W::kAnimationBehaviour, {"kOverlayBehaviour", "kReplaceBehaviour"}},
};

QXModelAssetPowerup::QXModelAssetPowerup(const std::string& name) : QXModelAsset("QXModelAssetPowerup", name)
{
    // Declaring comes before offering keys, since the enum attributes are reached through the
    // declared slots.
    m_slots.declare(this, kAttributes);
    qxDeclareEnumItems(m_slots, kEnumItems);
}

QXModelSpriteContainer* QXModelAssetPowerup::idleAnimationSprite()
{
    return qxAnimationSourceIn(m_slots[kIdleAnimation]);
}

void QXModelAssetPowerup::saveGameplaySettings()
{
    // Call this before applyGameplaySettings, so that the snapshot holds the values from before
    // the overrides. This model does not record that a snapshot was taken; the caller must pair
    // each save with one restore.
    if (QXGameplayOverrideTarget* target = QXGameplayOverrideTarget::shared()) {
        target->saveSnapshot();
    }
}

void QXModelAssetPowerup::applyGameplaySettings()
{
    if (QXGameplayOverrideTarget* target = QXGameplayOverrideTarget::shared()) {
        // Passing a reference selects the overload that does the writing, so both entry points use
        // the same conversions.
        applyGameplaySettings(*target);
    }
}

void QXModelAssetPowerup::restoreGameplaySettings()
{
    // Undoes the overrides through the target's snapshot, not by reversing the divisions. If no
    // target was installed at the time of the save, no snapshot was taken then.
    if (QXGameplayOverrideTarget* target = QXGameplayOverrideTarget::shared()) {
        target->restoreSnapshot();
    }
}

// Writes all 22 values each time, including those left at their defaults, and takes no snapshot
// itself. Nothing is clamped, so values outside the usual range reach the target after conversion.
void QXModelAssetPowerup::applyGameplaySettings(QXGameplayOverrideTarget& t) const
{
    auto f = [this](Slot slot) { return m_slots.floatValue(slot); };
    auto p = [this](Slot slot) { return m_slots.pointValue(slot); };
    const CCPoint maxSpeed = p(kMaxSpeed);
    const CCPoint jumpForce = p(kJumpForce);
    const CCPoint bounceForce = p(kBounceForce);
    const CCPoint airDrag = p(kAirDrag);
    t.setMoveSpeed(maxSpeed.x / kMoveSpeedUnit, maxSpeed.y / kMoveSpeedUnit);
    // Gravity has no unit divisor and is passed on as stored.
    t.setGravity(p(kGravity).x, p(kGravity).y);
    // Both axes share one divisor: a stored force of (0, 20) becomes (0, 5).
    t.setUpForce(jumpForce.x / kUpForceUnit, jumpForce.y / kUpForceUnit);
    t.setUpForceCounter(f(kJumpCounter));
    t.setUpForceDuration(f(kJumpTimeout));
    t.setUpForceFromGround(m_slots.boolValue(kJumpFromGround));
    // Lean forces are stored as percentages, so 50 becomes 0.5.
    t.setRightLeanForce(f(kRightLeanForce) / kPercentUnit);
    t.setLeftLeanForce(f(kLeftLeanForce) / kPercentUnit);
    // The two speed limits and the increase share a divisor, which keeps them comparable: 25
    // becomes 1 and 50 becomes 2.
    t.setGameSpeedMin(f(kGameSpeedMin) / kGameSpeedUnit);
    t.setGameSpeedMax(f(kGameSpeedMax) / kGameSpeedUnit);
    t.setGameSpeedIncrease(f(kSpeedIncrease) / kGameSpeedUnit);
    t.setFriction(f(kFriction) / kPercentUnit);
    // A stored 50 gives a time scale of 1, 25 gives half of that, and the default 0 gives 0.
    t.setSimulationTimeScale(f(kTimeWarp) / kTimeWarpUnit);
    // Velocity drag is passed on undivided, whereas rotation drag on the next line is a
    // percentage. A stored 1 therefore means 1 here and 0.01 there.
    t.setVelocityScale(f(kVelocityDrag));
    t.setRotationScale(f(kRotationDrag) / kPercentUnit);
    t.setBounceForce(bounceForce.x / kBounceForceUnit, bounceForce.y / kBounceForceUnit);
    t.setRestitution(f(kBounce) / kPercentUnit);
    t.setScoreMultiplier(f(kScoreMultiplier));
    // Drag is turned into the share that remains: 0 gives 1, 25 gives 0.75 and 100 gives 0. Above
    // 100 the result is negative.
    t.setCharacterFriction(1 - airDrag.x / kPercentUnit, 1 - airDrag.y / kPercentUnit);
    // This divisor differs from that of the general friction above: 40 gives 1 here, while the
    // same number there gives 0.4.
    t.setPlatformFriction(f(kPlatformFriction) / kPlatformFrictionUnit);
    t.setGameplayAngleDirection(f(kGameDirection));
    t.setFixedRotation(m_slots.boolValue(kFixedRotation));
}

void QXModelAssetPowerup::showGameplayGroupForType()
{
    // Every other type, including an empty key, hides the group. The stored overrides are kept, so
    // they reappear when the type is switched back.
    if (m_slots.enumValue(kPowerupType) == "kPowerupGameplay") {
        m_slots[kGameplayPropertiesGroup]->show();
    } else {
        m_slots[kGameplayPropertiesGroup]->hide();
    }
}

void QXModelAssetPowerup::initWithEntry(const CCPlistValue& entry)
{
    // The base read must come first: the older keys below then replace what it stored, and the
    // type it read decides the visibility at the end.
    QXModelAsset::initWithEntry(entry);
    // The condition holds when the older key has non-empty text; otherwise the coins from the base
    // read stay. If an entry carries both forms, the older "Reward" wins because it is applied
    // last.
    if (CCPlistValue reward = entry.dictForKey("Reward").nonEmptyText("value")) {
        m_slots.floatAttr(kRewardCoins)->setValue(reward.floatValue());
    }
    // The older flag covers the coin reward alone; the points flag keeps what the base read gave
    // it.
    if (CCPlistValue show = entry.dictForKey("Show reward").nonEmptyText("value")) {
        m_slots.boolAttr(kShowCoinReward)->setValue(show.boolValue());
    }
    // Called directly, so the group matches the loaded type whether or not reading it raised a
    // change notification.
    showGameplayGroupForType();
}

void QXModelAssetPowerup::attributeChanged(QXPAttribute* attribute)
{
    QXModelAsset::attributeChanged(attribute);
    // Changes to other attributes stop here. This also ends any repeat call caused by setting
    // Reward Coins below, so the two cannot trigger each other endlessly.
    if (attribute != m_slots[kPowerupType]) {
        return;
    }
    // Just an exact zero is replaced: choosing the coin type with 0 coins gives 10, while 5 stays
    // 5. Switching to another type later does not take the 10 back.
    if (m_slots.enumValue(kPowerupType) == "kPowerupCoin" && m_slots.floatValue(kRewardCoins) == 0.0f) {
        m_slots.floatAttr(kRewardCoins)->setValue(10);
    }
    // Runs for each type change, coins included, so leaving the gameplay type hides its group.
    showGameplayGroupForType();
}

QXModel* QXModelAssetPowerup::clone()
{
    // Reward, type and override values come from copyFrom, after the components have been cloned.
    // The new model is registered under its own entry, and a gameplay snapshot is not part of it,
    // since snapshots are kept by the target.
    return qxCloneRegistered(this, true);
}
