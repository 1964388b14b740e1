/*
 * Gives typed access to component settings that are stored as generic attributes. Each class hands
 * itself and its slot count to QXCatalogComponent, whose constructor turns the static table into
 * attributes, and the getters and setters then reach them through the class's Slot enum. Enum,
 * table and template count therefore have to change together. Data flows in through construction,
 * then initWithEntry; classes with dependent rows update them in attributeChanged, and those with
 * variable lists extend them in refreshEventItems. Apart from the running life counter, the values
 * live in the attributes and not in members here.
 */
#pragma once
// The component models: small models that assets, units and scenes list as "components".
// Health, IsoJump, Motor, Move, RotationMapper and Slide get runtime components; the others are
// read directly by the code that owns the setting.
#include "model/flow/QXModelComponent.h"
#include "model/catalog/QXCatalogTables.h"

// Pointers are enough for the declarations below; code that uses the animation or sound itself
// needs the full type.
class QXModelAnimation;
class QXModelSound;

// Declares the class's table (and enum items) in its constructor; the slots give the getters
// their attributes without a search.
template <class Derived, size_t N>
class QXCatalogComponent : public QXModelComponent {
public:
    // Read-only access for code that needs the attribute itself and not just its value, for
    // example to look at a slot by its enum.
    const QXAttributeSlots<N>& slots() const { return m_slots; }
    // The cast is valid because Derived is the class that inherits from this very instantiation.
    // Passing the concrete type lets one override serve all the components.
    QXModel* clone() override { return qxCloneRegistered(static_cast<Derived*>(this), false); }

protected:
    // N must equal Derived's kSlotCount, since the slots are indexed by that enum. The class name
    // is passed on unchanged to the model base.
    explicit QXCatalogComponent(const char* className) : QXModelComponent(className)
    {
        // Derived is not yet constructed here. Its table can be read because it is static, but a
        // virtual call made during this step would not reach an override in Derived. Enum items
        // and other extras are thus left to the derived constructor.
        m_slots.declare(this, Derived::kAttributes);
    }

    // Indexed with the derived class's Slot values; the typed accessors such as floatAttr must fit
    // the type given in the slot's table row.
    QXAttributeSlots<N> m_slots;
};

// Combines stored settings with one piece of game state. The settings stay as loaded while the
// life counter moves, so a new game can start from "Lives" again.
class QXModelComponentHealth : public QXCatalogComponent<QXModelComponentHealth, 5> {
public:
    // kSlotCount must stay last, as it is the number of slots and sizes the table. A new slot goes
    // before it, with a table row and a higher template count.
    enum Slot { kTakingDamageAnim, kTakingDamageSound, kDeathDelay, kHealth, kLives, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelComponentHealth();

    QXModelAnimation* takingDamageAnimation() const { return qxAnimationIn(m_slots[kTakingDamageAnim]); }
    QXModelSound* takingDamageSound() const { return qxSoundIn(m_slots[kTakingDamageSound]); }
    float deathDelay() const { return m_slots.floatValue(kDeathDelay); }
    // Health and lives are float attributes but are handed out as whole numbers.
    int health() const { return m_slots.floatAttr(kHealth)->intValue(); }
    int lives() const { return m_slots.floatAttr(kLives)->intValue(); }

    // Lives left in the running game: "Lives" after loading and at every new game, lowered by
    // each lost life.
    int currentLives() const { return m_currentLives; }
    // Stores the number as given, without a lower or upper limit, and leaves the "Lives" attribute
    // untouched.
    void setCurrentLives(int lives) { m_currentLives = lives; }
    // With "Lives" at 3 and one life left, this puts the counter back to 3. A later change of
    // "Lives" does not reach the counter until this runs again.
    void resetCurrentLives() { m_currentLives = lives(); }
    // Every registered health model back to its "Lives": at the end of loading and whenever a
    // new game starts (not on the restart that follows a lost life).
    static void resetAllCurrentLives();

    // Extends the base read by one step that sets the life counter from the loaded value.
    void initWithEntry(const cocos2d::CCPlistValue& entry) override;

private:
    // Equals the default of "Lives", so a component that was built but never loaded has matching
    // values.
    int m_currentLives = 1;
};

// Holds tuning values for a character and adds no behaviour after construction: it overrides
// neither loading nor change handling. Its defaults depend on the editor version known when it is
// created.
class QXModelComponentCharacterGameplaySettings
    : public QXCatalogComponent<QXModelComponentCharacterGameplaySettings, 16> {
public:
    enum Slot {
        kMaxSpeed, kBounceForce, kJumpForce, kJumpTimeout, kJumpCounter, kGroundThreshold, kJumpFromGround,
        kLeftLeanForce, kRightLeanForce, kPlatformFriction, kRotationDrag, kAirDrag, kDirectMovement,
        kForcedMovement, kFixedRotation, kImageDirection, kSlotCount
    };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelComponentCharacterGameplaySettings();

    // Like the other point getters, this returns a reference, so copy the point if it must survive
    // a later change of the attribute.
    const cocos2d::CCPoint& maxSpeed() const { return m_slots.pointValue(kMaxSpeed); }
    const cocos2d::CCPoint& bounceForce() const { return m_slots.pointValue(kBounceForce); }
    const cocos2d::CCPoint& jumpForce() const { return m_slots.pointValue(kJumpForce); }
    float jumpTimeout() const { return m_slots.floatValue(kJumpTimeout); }
    // Returned as a float, without the conversion to a whole number that health() and lives()
    // make.
    float jumpCounter() const { return m_slots.floatValue(kJumpCounter); }
    float groundThreshold() const { return m_slots.floatValue(kGroundThreshold); }
    bool jumpFromGround() const { return m_slots.boolValue(kJumpFromGround); }
    float leftLeanForce() const { return m_slots.floatValue(kLeftLeanForce); }
    float rightLeanForce() const { return m_slots.floatValue(kRightLeanForce); }
    float platformFriction() const { return m_slots.floatValue(kPlatformFriction); }
    float rotationDrag() const { return m_slots.floatValue(kRotationDrag); }
    // A fresh component gives (1, 1) here, set by the constructor, and not the (0, 0) of the
    // table.
    const cocos2d::CCPoint& airDrag() const { return m_slots.pointValue(kAirDrag); }
    bool directMovement() const { return m_slots.boolValue(kDirectMovement); }
    bool forcedMovement() const { return m_slots.boolValue(kForcedMovement); }
    bool fixedRotation() const { return m_slots.boolValue(kFixedRotation); }
    bool imageDirection() const { return m_slots.boolValue(kImageDirection); }
};

// Three animation slots for the states of an icon. The regular and locked icons can be replaced in
// code; the selected one has a getter only.
class QXModelComponentCharacterIcon : public QXCatalogComponent<QXModelComponentCharacterIcon, 3> {
public:
    enum Slot { kRegularIcon, kLockedIcon, kSelectedIcon, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelComponentCharacterIcon();

    QXModelAnimation* regularIcon() const { return qxAnimationIn(m_slots[kRegularIcon]); }
    QXModelAnimation* lockedIcon() const { return qxAnimationIn(m_slots[kLockedIcon]); }
    QXModelAnimation* selectedIcon() const { return qxAnimationIn(m_slots[kSelectedIcon]); }
    // None leaves the icon as it is.
    void setRegularIcon(QXModelAnimation* animation);
    void setLockedIcon(QXModelAnimation* animation);
};

// Both values can be set from code as well as loaded, so a reader may see a value that differs
// from the data.
class QXModelComponentDamage : public QXCatalogComponent<QXModelComponentDamage, 2> {
public:
    enum Slot { kDamage, kDamageDelay, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelComponentDamage();

    // Reads a float attribute as a whole number; setDamage writes it the same way, so a number set
    // there comes back unchanged.
    int damage() const { return m_slots.floatAttr(kDamage)->intValue(); }
    float damageDelay() const { return m_slots.floatValue(kDamageDelay); }
    void setDamage(int damage) { m_slots.floatAttr(kDamage)->setIntValue(damage); }
    void setDamageDelay(float delay) { m_slots.floatAttr(kDamageDelay)->setValue(delay); }
};

// The "Event" keys of on-screen controls: "kButton-<name>-0" for every action-button control,
// "kSwitch-<name>-0" and "-1" for every switch button, "kSwipe-<name>-0" to "-3" for every swipe
// control, in the controller's order; a name already used by an earlier control of the same
// kind is skipped.
std::vector<std::string> qxControlEventKeys();

// Its "Event" list depends on the loaded controls, so refreshEventItems has to run again when the
// set of controls changes.
class QXModelComponentIsoJump : public QXCatalogComponent<QXModelComponentIsoJump, 15> {
public:
    enum Slot {
        kJumpVelocity, kJumpGravity, kJumpSpeed, kJumpDuration, kJumpTimeout, kJumpCount, kContinuousJump,
        kActivateOnRelease, kEvent, kSyncronizeAnimation, kCollisionShape, kAnimation, kGround, kJumpSound,
        kDoubleJumpSound, kSlotCount
    };
    static const QXAttributeDecl kAttributes[kSlotCount];
    // The bound is the number of enum slots with an item list. Another enum attribute needs a row
    // there and a higher bound here.
    static const QXEnumItems kEnumItems[1];
    QXModelComponentIsoJump();

    const cocos2d::CCPoint& jumpVelocity() const { return m_slots.pointValue(kJumpVelocity); }
    const cocos2d::CCPoint& jumpGravity() const { return m_slots.pointValue(kJumpGravity); }
    float jumpSpeed() const { return m_slots.floatValue(kJumpSpeed); }
    float jumpDuration() const { return m_slots.floatValue(kJumpDuration); }
    float jumpTimeout() const { return m_slots.floatValue(kJumpTimeout); }
    // Also a float, so a caller that counts jumps compares or converts it itself.
    float jumpCount() const { return m_slots.floatValue(kJumpCount); }
    bool continuousJump() const { return m_slots.boolValue(kContinuousJump); }
    bool activateOnRelease() const { return m_slots.boolValue(kActivateOnRelease); }
    // Either "kEventNone", the general "kEventButton", or the key of one control output such as
    // "kSwitch-Door-1".
    const std::string& event() const { return m_slots.enumValue(kEvent); }
    bool syncronizeAnimation() const { return m_slots.boolValue(kSyncronizeAnimation); }
    QXModelPolygon* collisionShape() const { return qxShapeIn(m_slots[kCollisionShape]); }
    QXModelAnimation* animation() const { return qxAnimationIn(m_slots[kAnimation]); }
    QXModelAnimation* ground() const { return qxAnimationIn(m_slots[kGround]); }
    QXModelSound* jumpSound() const { return qxSoundIn(m_slots[kJumpSound]); }
    QXModelSound* doubleJumpSound() const { return qxSoundIn(m_slots[kDoubleJumpSound]); }

    // Taken from "Animation" alone; the "Ground" animation plays no part in it.
    QXModelSpriteContainer* animationSprite() override { return qxAnimationSourceIn(m_slots[kAnimation]); }
    // Keeps the current selection when its key is still offered.
    void refreshEventItems() override;
};

// Velocities come with a variation, and multipliers matter only once an event is chosen, which is
// why their rows are hidden until then.
class QXModelComponentMotor : public QXCatalogComponent<QXModelComponentMotor, 6> {
public:
    enum Slot {
        kLinearVelocity, kAngularVelocity, kEvent, kLinearMultiplier, kAngularMultiplier, kAffectedAsset, kSlotCount
    };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[2];
    QXModelComponentMotor();

    const cocos2d::CCPoint& linearVelocity() const { return m_slots.pointValue(kLinearVelocity); }
    // The variation is handed out apart from the fixed part; neither getter mixes in a random
    // amount, so the caller has to combine the two.
    const cocos2d::CCPoint& linearVelocityVariation() const { return m_slots.pointAttr(kLinearVelocity)->variableValue(); }
    float angularVelocity() const { return m_slots.floatValue(kAngularVelocity); }
    float angularVelocityVariation() const { return m_slots.floatAttr(kAngularVelocity)->variation(); }
    const std::string& event() const { return m_slots.enumValue(kEvent); }
    // Readable even while its row is hidden. The default (1, 1), like the 1 of the angular
    // multiplier, leaves a product unchanged.
    const cocos2d::CCPoint& linearMultiplier() const { return m_slots.pointValue(kLinearMultiplier); }
    float angularMultiplier() const { return m_slots.floatValue(kAngularMultiplier); }
    const std::string& affectedAsset() const { return m_slots.enumValue(kAffectedAsset); }
    // "Affected asset" as an asset choice; the motor has no "all assets" key.
    QXAffectedAsset affectedAssetChoice() const { return QXAffectedAsset::parse(affectedAsset(), false); }

    // "Event": none hides the multipliers and the asset, any other key shows the multipliers and
    // shows the asset only for "kEventCollision".
    void attributeChanged(QXPAttribute* attribute) override;
    // Adds obstacle keys to "Affected asset" and leaves "Event" alone.
    void refreshEventItems() override;
};

// Separates a velocity that is zero from one that is not given, so callers should ask the has...
// methods before they use a velocity.
class QXModelComponentMove : public QXCatalogComponent<QXModelComponentMove, 11> {
public:
    enum Slot {
        kCollisionShape, kAnimation, kSound, kActivateOnRelease, kForcedSwitchButton, kLinearVelocity,
        kAngularVelocity, kMathematicalOperation, kEvent, kAffectedAsset, kTimeout, kSlotCount
    };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[3];
    QXModelComponentMove();

    QXModelPolygon* collisionShape() const { return qxShapeIn(m_slots[kCollisionShape]); }
    QXModelAnimation* animation() const { return qxAnimationIn(m_slots[kAnimation]); }
    QXModelSound* sound() const { return qxSoundIn(m_slots[kSound]); }
    bool activateOnRelease() const { return m_slots.boolValue(kActivateOnRelease); }
    bool forcedSwitchButton() const { return m_slots.boolValue(kForcedSwitchButton); }
    // Returns a point even when a part is empty, so the value alone does not tell whether that
    // axis was set.
    const cocos2d::CCPoint& linearVelocity() const { return m_slots.pointValue(kLinearVelocity); }
    float angularVelocity() const { return m_slots.floatValue(kAngularVelocity); }
    // Each axis has its own empty flag: a move may give X and leave Y open, in which case this is
    // true and hasLinearVelocityY() is false.
    bool hasLinearVelocityX() const { return !m_slots.pointAttr(kLinearVelocity)->isXEmpty(); }
    bool hasLinearVelocityY() const { return !m_slots.pointAttr(kLinearVelocity)->isYEmpty(); }
    bool hasAngularVelocity() const { return !m_slots.floatAttr(kAngularVelocity)->isEmpty(); }
    // One of "kReplace", "kAdd" or "kMultiply", the items declared for this slot.
    const std::string& mathematicalOperation() const { return m_slots.enumValue(kMathematicalOperation); }
    const std::string& event() const { return m_slots.enumValue(kEvent); }
    const std::string& affectedAsset() const { return m_slots.enumValue(kAffectedAsset); }
    // "Affected asset" as an asset choice, "-1" meaning every asset.
    QXAffectedAsset affectedAssetChoice() const { return QXAffectedAsset::parse(affectedAsset(), true); }
    float timeout() const { return m_slots.floatValue(kTimeout); }

    QXModelSpriteContainer* animationSprite() override { return qxAnimationSourceIn(m_slots[kAnimation]); }
    // After the base read: older data's "Activate On Start" makes a "kEventNone" move start on
    // "kEventStart"; an explicit "Event" wins.
    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    // "Event": the asset is shown only for "kEventCollision".
    void attributeChanged(QXPAttribute* attribute) override;
    // Refreshes two lists, the events and the affected assets, and keeps both selections where
    // their keys are still offered.
    void refreshEventItems() override;
};

// Holds a single animation. Unlike IsoJump, Move and Slide it does not override animationSprite().
class QXModelComponentRotationMapper : public QXCatalogComponent<QXModelComponentRotationMapper, 1> {
public:
    enum Slot { kAnimation, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelComponentRotationMapper();

    QXModelAnimation* animation() const { return qxAnimationIn(m_slots[kAnimation]); }
};

// Built like IsoJump but with a fixed event list: no override here reacts to changes or refreshes
// items.
class QXModelComponentSlide : public QXCatalogComponent<QXModelComponentSlide, 4> {
public:
    enum Slot { kCollisionShape, kAnimation, kEvent, kSlideSound, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[1];
    QXModelComponentSlide();

    QXModelPolygon* collisionShape() const { return qxShapeIn(m_slots[kCollisionShape]); }
    QXModelAnimation* animation() const { return qxAnimationIn(m_slots[kAnimation]); }
    const std::string& event() const { return m_slots.enumValue(kEvent); }
    QXModelSound* slideSound() const { return qxSoundIn(m_slots[kSlideSound]); }

    // Uses the same source as the other components with an "Animation" slot, so callers can ask
    // for the sprite through the base class.
    QXModelSpriteContainer* animationSprite() override { return qxAnimationSourceIn(m_slots[kAnimation]); }
};

class QXModelComponentSpawner : public QXCatalogComponent<QXModelComponentSpawner, 2> {
public:
    enum Slot { kSpawnRate, kSpawnAction, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[1];
    QXModelComponentSpawner();

    // With its random variation.
    float spawnRate() const { return m_slots.floatAttr(kSpawnRate)->randomValue(); }
    const std::string& spawnAction() const { return m_slots.enumValue(kSpawnAction); }
    // The key is a plain string and should be one of the items declared for "Spawn Action".
    void setSpawnAction(const std::string& key) { m_slots.enumAttr(kSpawnAction)->setValue(key); }
    // Sets the rate around which spawnRate() varies, so that getter need not return exactly this
    // number afterwards.
    void setSpawnRate(float rate) { m_slots.floatAttr(kSpawnRate)->setValue(rate); }
};

// Two independent pairs of mode and distance. The mode decides whether its distance counts, and
// the visible rows follow it.
class QXModelComponentWakeup : public QXCatalogComponent<QXModelComponentWakeup, 4> {
public:
    enum Slot { kWakeUp, kWakeupDistance, kSleep, kSleepDistance, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[2];
    QXModelComponentWakeup();

    const std::string& wakeUp() const { return m_slots.enumValue(kWakeUp); }
    // Hiding the row does not clear the value, so check wakeUp() before relying on this number;
    // the same holds for sleep() and sleepDistance().
    float wakeupDistance() const { return m_slots.floatValue(kWakeupDistance); }
    // Returns "kNoWakeup" when sleeping is off, the same key that wakeUp() uses.
    const std::string& sleep() const { return m_slots.enumValue(kSleep); }
    float sleepDistance() const { return m_slots.floatValue(kSleepDistance); }

    // After the base read the distances of the chosen modes are shown (nothing is hidden).
    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    // Each distance is shown exactly while its mode uses it.
    void attributeChanged(QXPAttribute* attribute) override;
};

// Three plain numbers with defaults 3, 10 and 0.1, readable and writable at run time.
class QXModelComponentForcedMovement : public QXCatalogComponent<QXModelComponentForcedMovement, 3> {
public:
    enum Slot { kForceMin, kForceMax, kForceIncrease, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelComponentForcedMovement();

    float forceMin() const { return m_slots.floatValue(kForceMin); }
    float forceMax() const { return m_slots.floatValue(kForceMax); }
    float forceIncrease() const { return m_slots.floatValue(kForceIncrease); }
    // Writes this one attribute without comparing it with the maximum; a caller that moves both
    // limits has to keep them in order.
    void setForceMin(float value) { m_slots.floatAttr(kForceMin)->setValue(value); }
    void setForceMax(float value) { m_slots.floatAttr(kForceMax)->setValue(value); }
    void setForceIncrease(float value) { m_slots.floatAttr(kForceIncrease)->setValue(value); }
};

// Two limits with getters and setters and no link between them: setting one leaves the other as it
// is.
class QXModelComponentDeletionThreshold : public QXCatalogComponent<QXModelComponentDeletionThreshold, 2> {
public:
    enum Slot { kBackDeletionThreshold, kSidesDeletionThreshold, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelComponentDeletionThreshold();

    float backDeletionThreshold() const { return m_slots.floatValue(kBackDeletionThreshold); }
    float sidesDeletionThreshold() const { return m_slots.floatValue(kSidesDeletionThreshold); }
    // The value is passed on as given, with no check for negative numbers.
    void setBackDeletionThreshold(float value) { m_slots.floatAttr(kBackDeletionThreshold)->setValue(value); }
    void setSidesDeletionThreshold(float value) { m_slots.floatAttr(kSidesDeletionThreshold)->setValue(value); }
};
