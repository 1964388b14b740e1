/*
 * Builds the attribute sets of the component models and keeps them consistent while they load and
 * change. A static table per class is declared into m_slots by the base template's constructor, so
 * the attributes exist before a derived constructor adds enum items, empty polygons or values that
 * differ from a row's default. Loading then goes through initWithEntry, and changes arrive at
 * attributeChanged, which shows or hides the rows that depend on an enum. The refreshEventItems
 * methods query the shared controller for controls and obstacles at the moment of the call, so
 * those models must be registered first.
 */
#include "model/catalog/QXModelComponents.h"
#include <set>
#include "model/QXDataAccess.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelPolygon.h"
#include "model/QXModelController.h"
#include "model/attributes/QXPAttributeAnimation.h"
#include "model/attributes/QXPAttributeShape.h"
#include "model/catalog/QXModelObjectButton.h"

USING_NS_CC;
using namespace qxdef;

namespace {
// Offers every key of the list to an enum and selects the earlier key again.
void offerKeys(QXPAttributeEnum* attribute, const std::vector<std::string>& keys)
{
    // Held as a copy, so nothing addItem does to the attribute can alter the key that is to be
    // restored.
    const std::string selected = attribute->value();
    for (const std::string& key : keys) {
        // Items are only added, never taken out here: a key offered by an earlier refresh is not
        // removed when its control has gone.
        attribute->addItem(key, key);
    }
    // A stored key that names a control which is no longer offered may be missing from the items;
    // the selection is then left as it stands after the loop.
    if (attribute->hasItem(selected)) {
        attribute->setValue(selected);
    }
}

// A new, empty polygon for a "Collision Shape" row.
void giveEmptyPolygon(QXPAttribute* shape)
{
    // The new object starts with one reference owned by this function. The release below gives
    // that one up, so the attribute's reference keeps the polygon alive; without it the polygon
    // would leak.
    auto* polygon = new QXModelPolygon();
    // The cast is unchecked, so the caller must pass a slot declared as kQXAttrShape.
    static_cast<QXPAttributeShape*>(shape)->setShapeModel(polygon); // retains it
    polygon->release();
}
}

// --- health ----------------------------------------------------------------------------------

using H = QXModelComponentHealth;
// Every row names its slot from the header's enum. The omitted array bound is the header's
// kSlotCount, so an extra row does not compile, but a forgotten one does and leaves a
// default-filled row at the end.
const QXAttributeDecl H::kAttributes[] = {
    {H::kTakingDamageAnim, "Taking Damage Anim.", kQXAttrAnimation, 0, nullptr, 0},
    {H::kTakingDamageSound, "Taking Damage Sound", kQXAttrSound, 0, nullptr, 0},
    {H::kDeathDelay, "Death Delay", kQXAttrFloat, 0, nullptr, 0, number(0)},
    {H::kHealth, "Health", kQXAttrFloat, 0, nullptr, 0, number(1)},
    {H::kLives, "Lives", kQXAttrFloat, 0, nullptr, 0, number(1)},
};

// The same class name is what resetAllCurrentLives asks the controller for, so the two strings
// must stay equal.
QXModelComponentHealth::QXModelComponentHealth() : QXCatalogComponent("QXModelComponentHealth") {}

void QXModelComponentHealth::initWithEntry(const CCPlistValue& entry)
{
    QXCatalogComponent::initWithEntry(entry);
    // Has to follow the base read, because lives() is an attribute filled from the entry. With
    // "Lives" 3 in the data the counter goes from 1 to 3; in the opposite order it would stay at
    // the default 1.
    resetCurrentLives();
}

void QXModelComponentHealth::resetAllCurrentLives()
{
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef("QXModelComponentHealth")) {
        // The lookup returns plain QXModel pointers, and one that is not a health model is passed
        // over.
        if (auto* health = dynamic_cast<QXModelComponentHealth*>(model)) {
            health->resetCurrentLives();
        }
    }
}

// --- character gameplay settings --------------------------------------------------------------

using G = QXModelComponentCharacterGameplaySettings;
// The defaults here are those for data of a current editor; the constructor replaces four of them
// for major version 1.
const QXAttributeDecl G::kAttributes[] = {
    {G::kMaxSpeed, "Max Speed", kQXAttrPoint, 0, nullptr, 0, point(27, 0)},
    {G::kBounceForce, "Bounce Force", kQXAttrPoint, 0, nullptr, 0, point(0, 50)},
    {G::kJumpForce, "Jump Force", kQXAttrPoint, 0, nullptr, 0, point(0, 0)},
    {G::kJumpTimeout, "Jump Timeout", kQXAttrFloat, 0, nullptr, 0, number(0.25f)},
    {G::kJumpCounter, "Jump Counter", kQXAttrFloat, 0, nullptr, 0, number(0)},
    {G::kGroundThreshold, "Ground Threshold", kQXAttrFloat, 0, nullptr, 0, number(0.01f)},
    {G::kJumpFromGround, "Jump From Ground", kQXAttrBoolean, 0, nullptr, 0, flag(false)},
    {G::kLeftLeanForce, "Left Lean Force", kQXAttrFloat, 0, nullptr, 0, number(0)},
    {G::kRightLeanForce, "Right Lean Force", kQXAttrFloat, 0, nullptr, 0, number(0)},
    {G::kPlatformFriction, "Platform Friction", kQXAttrFloat, 0, nullptr, 0, number(0)},
    {G::kRotationDrag, "Rotation Drag", kQXAttrFloat, 0, nullptr, 0, number(1)},
    {G::kAirDrag, "Air Drag", kQXAttrPoint, 0, nullptr, 0, point(0, 0)}, // value (1, 1): constructor
    {G::kDirectMovement, "Direct Movement", kQXAttrBoolean, 0, nullptr, 0, flag(false)},
    {G::kForcedMovement, "Forced Movement", kQXAttrBoolean, 0, nullptr, 0, flag(true)},
    {G::kFixedRotation, "Fixed Rotation", kQXAttrBoolean, 0, nullptr, 0, flag(false)},
    {G::kImageDirection, "Image Direction", kQXAttrBoolean, 0, nullptr, 0, flag(false)},
};

QXModelComponentCharacterGameplaySettings::QXModelComponentCharacterGameplaySettings()
    : QXCatalogComponent("QXModelComponentCharacterGameplaySettings")
{
    // The starting value and the row's default differ for this slot: the value is (1, 1) while the
    // table declares (0, 0).
    m_slots.pointAttr(kAirDrag)->setValue(CCPoint(1, 1), true);
    // Data of editor 1.x meant other defaults.
    int major = 2, minor = 0, patch = 0;
    // The variables are filled by reference. Their initial 2.0.0 means the table's defaults stay
    // if the call leaves them alone. The version is read once per construction, so it must be
    // known to the controller before these components are created.
    QXModelController::sharedInstance()->editorVersion(major, minor, patch);
    // Only the major number decides. For version 1, "Max Speed" goes from (27, 0) to (0, 0),
    // "Bounce Force" from (0, 50) to (0, 0), "Jump Force" from (0, 0) to (0, 5) and "Air Drag"
    // from (0, 0) to (0.2, 0).
    if (major == 1) {
        m_slots.pointAttr(kMaxSpeed)->setDefaultValue(CCPoint(0, 0));
        m_slots.pointAttr(kBounceForce)->setDefaultValue(CCPoint(0, 0));
        m_slots.pointAttr(kJumpForce)->setDefaultValue(CCPoint(0, 5));
        m_slots.pointAttr(kAirDrag)->setDefaultValue(CCPoint(0.2f, 0));
    }
}

// --- character icon --------------------------------------------------------------------------

using I = QXModelComponentCharacterIcon;
// These rows carry no default, so an icon comes from the data or from one of the setters below.
const QXAttributeDecl I::kAttributes[] = {
    {I::kRegularIcon, "Regular Icon", kQXAttrAnimation, 0, nullptr, 0},
    {I::kLockedIcon, "Locked Icon", kQXAttrAnimation, 0, nullptr, 0},
    {I::kSelectedIcon, "Selected Icon", kQXAttrAnimation, 0, nullptr, 0},
};

QXModelComponentCharacterIcon::QXModelComponentCharacterIcon() : QXCatalogComponent("QXModelComponentCharacterIcon") {}

void QXModelComponentCharacterIcon::setRegularIcon(QXModelAnimation* animation)
{
    // The class given to as<> must fit the kQXAttrAnimation type in the slot's row; change both
    // together.
    m_slots.as<QXPAttributeAnimation>(kRegularIcon)->setAnimation(animation);
}

void QXModelComponentCharacterIcon::setLockedIcon(QXModelAnimation* animation)
{
    m_slots.as<QXPAttributeAnimation>(kLockedIcon)->setAnimation(animation);
}

// --- damage ----------------------------------------------------------------------------------

using D = QXModelComponentDamage;
// "Damage" is declared as a float row although its getter and setter work with whole numbers.
const QXAttributeDecl D::kAttributes[] = {
    {D::kDamage, "Damage", kQXAttrFloat, 0, nullptr, 0, number(1)},
    {D::kDamageDelay, "Damage delay", kQXAttrFloat, 0, nullptr, 0, number(0)},
};

QXModelComponentDamage::QXModelComponentDamage() : QXCatalogComponent("QXModelComponentDamage") {}

// --- event keys of on-screen controls --------------------------------------------------------

std::vector<std::string> qxControlEventKeys()
{
    // One control class and how its keys are formed: outputs is the number of keys per control
    // name, numbered from 0, and actionButtonsOnly turns on the filter by button function.
    struct Kind {
        const char* className;
        const char* prefix;
        int outputs;
        bool actionButtonsOnly;
    };
    // The order of the rows is the order of the result: all button keys, then switches, then
    // swipes. A switch named "Door" gives "kSwitch-Door-0" and "kSwitch-Door-1".
    static const Kind kKinds[] = {
        {"QXModelObjectButtonControl", "kButton-", 1, true},
        {"QXModelObjectButtonSwitch", "kSwitch-", 2, false},
        {"QXModelObjectSwipeControl", "kSwipe-", 4, false},
    };
    std::vector<std::string> keys;
    // Controls are looked up anew on each call and nothing is cached, so one registered later
    // appears only after the next call.
    QXModelController* controller = QXModelController::sharedInstance();
    for (const Kind& kind : kKinds) {
        // Created afresh for each kind, so a button and a switch may share a name: their prefixes
        // already keep the keys apart.
        std::set<std::string> seen;
        for (QXModel* control : controller->modelsOfClassRef(kind.className)) {
            if (kind.actionButtonsOnly) {
                // The control button's function is its "Action" key (the enum, not the heading
                // of the same name).
                auto* button = dynamic_cast<QXModelObjectButton*>(control);
                // This test comes before the name is recorded. A button with another function
                // therefore does not use up its name, and a later action button with the same name
                // still gets its key.
                if (!button || button->function() != "kInputControllerActionButton") {
                    continue;
                }
            }
            const std::string name = control->name();
            // insert reports false in second when the name was already there. Two swipe controls
            // named "Pad" thus give four keys, not eight.
            if (!seen.insert(name).second) {
                continue;
            }
            for (int output = 0; output < kind.outputs; ++output) {
                // An empty name is not filtered out; a button without one yields "kButton--0".
                keys.push_back(kind.prefix + name + "-" + std::to_string(output));
            }
        }
    }
    return keys;
}

// --- iso jump --------------------------------------------------------------------------------

using J = QXModelComponentIsoJump;
const QXAttributeDecl J::kAttributes[] = {
    {J::kJumpVelocity, "Jump Velocity", kQXAttrPoint, 0, nullptr, 0, point(0, 50)},
    {J::kJumpGravity, "Jump Gravity", kQXAttrPoint, 0, nullptr, 0, point(0, 100)},
    {J::kJumpSpeed, "Jump Speed", kQXAttrFloat, 0, nullptr, 0, number(1)},
    {J::kJumpDuration, "Jump Duration", kQXAttrFloat, 0, nullptr, 0, number(0.75f)},
    {J::kJumpTimeout, "Jump Timeout", kQXAttrFloat, 0, nullptr, 0, number(0.25f)},
    {J::kJumpCount, "Jump Count", kQXAttrFloat, 0, nullptr, 0, number(1)},
    {J::kContinuousJump, "Continuous Jump", kQXAttrBoolean, 0, nullptr, 0, flag(false)},
    {J::kActivateOnRelease, "Activate On Release", kQXAttrBoolean, 0, nullptr, 0, flag(false)},
    {J::kEvent, "Event", kQXAttrEnum, 0, nullptr, 0},
    {J::kSyncronizeAnimation, "Syncronize Animation", kQXAttrBoolean, 0, nullptr, 0, flag(false)},
    {J::kCollisionShape, "Collision Shape", kQXAttrShape, 0, nullptr, 0},
    {J::kAnimation, "Animation", kQXAttrAnimation, 0, nullptr, 0},
    {J::kGround, "Ground", kQXAttrAnimation, 0, nullptr, 0},
    {J::kJumpSound, "Jump Sound", kQXAttrSound, 0, nullptr, 0},
    {J::kDoubleJumpSound, "Double Jump Sound", kQXAttrSound, 0, nullptr, 0},
};
// "kEventButton" stays in the list next to the keys of single controls, since refreshEventItems
// adds items without removing these.
const QXEnumItems J::kEnumItems[] = {
    {J::kEvent, {"kEventNone", "kEventButton"}},
};

QXModelComponentIsoJump::QXModelComponentIsoJump() : QXCatalogComponent("QXModelComponentIsoJump")
{
    qxDeclareEnumItems(m_slots, kEnumItems);
    // Gives the row a polygon of its own from the start, before an entry has been read. It relies
    // on the base constructor having created the attribute.
    giveEmptyPolygon(m_slots[kCollisionShape]);
}

void QXModelComponentIsoJump::refreshEventItems()
{
    // "kEventNone" is offered first so that it stays ahead of the control keys when the list is
    // passed on.
    std::vector<std::string> keys = {"kEventNone"};
    // The returned vector lives until the loop ends, so its strings can be moved out instead of
    // copied.
    for (std::string& key : qxControlEventKeys()) {
        keys.push_back(std::move(key));
    }
    // Restores the selection too: a stored "kButton-Jump-0" remains chosen if a matching action
    // button is present.
    offerKeys(m_slots.enumAttr(kEvent), keys);
}

// --- motor -----------------------------------------------------------------------------------

using M = QXModelComponentMotor;
// The three rows that start hidden are the ones attributeChanged hides for "kEventNone", so a
// fresh motor and one switched back to that key show the same rows.
const QXAttributeDecl M::kAttributes[] = {
    {M::kLinearVelocity, "Linear Velocity", kQXAttrPoint, 1, nullptr, 0, point(0, 0)},
    {M::kAngularVelocity, "Angular Velocity", kQXAttrFloat, 1, nullptr, 0, number(0)},
    {M::kEvent, "Event", kQXAttrEnum, 0, nullptr, 0},
    {M::kLinearMultiplier, "Linear Multiplier", kQXAttrPoint, 0, nullptr, 0, point(1, 1), kQXAttrHidden},
    {M::kAngularMultiplier, "Angular Multiplier", kQXAttrFloat, 0, nullptr, 0, number(1), kQXAttrHidden},
    {M::kAffectedAsset, "Affected asset", kQXAttrEnum, 0, nullptr, 0, none(), kQXAttrHidden},
};
// "Affected asset" starts with "None" alone; refreshEventItems adds the obstacle keys. There is no
// "-1" item, in line with affectedAssetChoice, which does not accept a key for all assets.
const QXEnumItems M::kEnumItems[] = {
    {M::kEvent, {"kEventNone", "kEventButton", "kEventCollision"}},
    {M::kAffectedAsset, {"None"}},
};

QXModelComponentMotor::QXModelComponentMotor() : QXCatalogComponent("QXModelComponentMotor")
{
    qxDeclareEnumItems(m_slots, kEnumItems);
}

void QXModelComponentMotor::attributeChanged(QXPAttribute* attribute)
{
    // The base class sees every change first, including those this class does not react to.
    QXCatalogComponent::attributeChanged(attribute);
    // Compares attribute identity, not names. Changes to the velocities or multipliers end here,
    // so the visibility is worked out only when "Event" itself changes.
    if (attribute != m_slots[kEvent]) {
        return;
    }
    const std::string& event = m_slots.enumValue(kEvent);
    // Anything but "kEventNone" counts as active. "kEventButton" shows both multipliers and hides
    // the asset; "kEventCollision" shows all three rows.
    const bool active = event != "kEventNone";
    m_slots[kLinearMultiplier]->setVisible(active);
    m_slots[kAngularMultiplier]->setVisible(active);
    m_slots[kAffectedAsset]->setVisible(event == "kEventCollision");
}

// Extends only "Affected asset". The motor's "Event" list is not given the keys of single
// controls, unlike those of IsoJump and Move.
void QXModelComponentMotor::refreshEventItems()
{
    // The motor's list is rebuilt without touching its selection.
    QXPAttributeEnum* asset = m_slots.enumAttr(kAffectedAsset);
    asset->addItem("None", "None");
    for (const std::string& key : qxObstacleIdKeys()) {
        asset->addItem(key, key);
    }
}

// --- move ------------------------------------------------------------------------------------

using V = QXModelComponentMove;
// "Affected asset" defaults to "-1", every asset, where the motor's row has no default. The zero
// velocities are marked empty by the constructor, because a table row states a value but not its
// absence.
const QXAttributeDecl V::kAttributes[] = {
    {V::kCollisionShape, "Collision Shape", kQXAttrShape, 0, nullptr, 0},
    {V::kAnimation, "Animation", kQXAttrAnimation, 0, nullptr, 0},
    {V::kSound, "Sound", kQXAttrSound, 0, nullptr, 0},
    {V::kActivateOnRelease, "Activate On Release", kQXAttrBoolean, 0, nullptr, 0, flag(false)},
    {V::kForcedSwitchButton, "Forced Switch Button", kQXAttrBoolean, 0, nullptr, 0, flag(false)},
    {V::kLinearVelocity, "Linear Velocity", kQXAttrPoint, 0, nullptr, 0, point(0, 0)}, // both parts empty
    {V::kAngularVelocity, "Angular Velocity", kQXAttrFloat, 0, nullptr, 0, number(0)}, // empty
    {V::kMathematicalOperation, "Mathematical Operation", kQXAttrEnum, 0, nullptr, 0},
    {V::kEvent, "Event", kQXAttrEnum, 0, nullptr, 0},
    {V::kAffectedAsset, "Affected asset", kQXAttrEnum, 0, nullptr, 0, text("-1"), kQXAttrHidden},
    {V::kTimeout, "Timeout", kQXAttrFloat, 0, nullptr, 0, number(0)},
};
// "Event" starts with "kEventNone" alone; start, collision and control keys are offered by
// refreshEventItems. "-1" is listed here so that the row's default is one of its items.
const QXEnumItems V::kEnumItems[] = {
    {V::kMathematicalOperation, {"kReplace", "kAdd", "kMultiply"}},
    {V::kEvent, {"kEventNone"}},
    {V::kAffectedAsset, {"None", "-1"}},
};

QXModelComponentMove::QXModelComponentMove() : QXCatalogComponent("QXModelComponentMove")
{
    qxDeclareEnumItems(m_slots, kEnumItems);
    giveEmptyPolygon(m_slots[kCollisionShape]);
    // Empty is not the same as zero: hasLinearVelocityX() must be false for a velocity nobody has
    // set. Without these three calls an untouched move would report an explicit velocity of 0 on
    // both axes and for rotation.
    m_slots.pointAttr(kLinearVelocity)->setXEmpty(true);
    m_slots.pointAttr(kLinearVelocity)->setYEmpty(true);
    m_slots.floatAttr(kAngularVelocity)->setEmpty(true);
}

void QXModelComponentMove::initWithEntry(const CCPlistValue& entry)
{
    QXCatalogComponent::initWithEntry(entry);
    // Read straight from the entry, as "Activate On Start" has no slot in the table.
    CCPlistValue start = entry.dictForKey("Activate On Start").nonEmptyText("value");
    // The flag is tested for presence before its number is read, and 0 changes nothing. With a
    // value of 1, "kEventNone" becomes "kEventStart", while "kEventCollision" stays. A
    // "kEventNone" written in the data cannot be told from the initial one here.
    if (start && start.intValue() != 0 && m_slots.enumValue(kEvent) == "kEventNone") {
        // This key is not among the items declared in the table; refreshEventItems offers it
        // later.
        m_slots.enumAttr(kEvent)->setValue("kEventStart");
    }
}

void QXModelComponentMove::attributeChanged(QXPAttribute* attribute)
{
    QXCatalogComponent::attributeChanged(attribute);
    if (attribute == m_slots[kEvent]) {
        // Leaving "kEventCollision" hides the row but does not reset its key, so the earlier
        // choice is there again when the event is switched back.
        m_slots[kAffectedAsset]->setVisible(m_slots.enumValue(kEvent) == "kEventCollision");
    }
}

void QXModelComponentMove::refreshEventItems()
{
    // The fixed keys come before those of the controls, which vary with the loaded data.
    std::vector<std::string> events = {"kEventNone", "kEventStart", "kEventCollision"};
    for (std::string& key : qxControlEventKeys()) {
        events.push_back(std::move(key));
    }
    offerKeys(m_slots.enumAttr(kEvent), events);
    // Repeats the two items of the table, so they are offered together with the obstacle keys.
    // Both lists are restored separately, and a change to one selection does not depend on the
    // other.
    std::vector<std::string> assets = {"None", "-1"};
    for (std::string& key : qxObstacleIdKeys()) {
        assets.push_back(std::move(key));
    }
    offerKeys(m_slots.enumAttr(kAffectedAsset), assets);
}

// --- rotation mapper, slide, spawner ---------------------------------------------------------

using R = QXModelComponentRotationMapper;
const QXAttributeDecl R::kAttributes[] = {
    {R::kAnimation, "Animation", kQXAttrAnimation, 0, nullptr, 0},
};

QXModelComponentRotationMapper::QXModelComponentRotationMapper() : QXCatalogComponent("QXModelComponentRotationMapper") {}

using L = QXModelComponentSlide;
const QXAttributeDecl L::kAttributes[] = {
    {L::kCollisionShape, "Collision Shape", kQXAttrShape, 0, nullptr, 0},
    {L::kAnimation, "Animation", kQXAttrAnimation, 0, nullptr, 0},
    {L::kEvent, "Event", kQXAttrEnum, 0, nullptr, 0},
    {L::kSlideSound, "Slide Sound", kQXAttrSound, 0, nullptr, 0},
};
// This class does not override refreshEventItems, so it adds no keys of single controls to these
// two.
const QXEnumItems L::kEnumItems[] = {
    {L::kEvent, {"kEventNone", "kEventButton"}},
};

QXModelComponentSlide::QXModelComponentSlide() : QXCatalogComponent("QXModelComponentSlide")
{
    qxDeclareEnumItems(m_slots, kEnumItems);
    // As with IsoJump and Move, the shape row holds an empty polygon before any entry is read.
    giveEmptyPolygon(m_slots[kCollisionShape]);
}

using S = QXModelComponentSpawner;
const QXAttributeDecl S::kAttributes[] = {
    {S::kSpawnRate, "Spawn Rate", kQXAttrFloat, 1, nullptr, 0, number(1)},
    {S::kSpawnAction, "Spawn Action", kQXAttrEnum, 0, nullptr, 0},
};
// setSpawnAction takes one of these keys as a string, so a renamed key must be changed at its
// callers and in stored data as well.
const QXEnumItems S::kEnumItems[] = {
    {S::kSpawnAction, {"kPermanentSpawning", "kShootingSpawning", "kNonResetShootingSpawning", "kJumpingSpawning"}},
};

QXModelComponentSpawner::QXModelComponentSpawner() : QXCatalogComponent("QXModelComponentSpawner")
{
    qxDeclareEnumItems(m_slots, kEnumItems);
}

// --- wakeup ----------------------------------------------------------------------------------

using K = QXModelComponentWakeup;
// Both distances start hidden and are revealed by the mode in the row before them.
const QXAttributeDecl K::kAttributes[] = {
    {K::kWakeUp, "Wake Up", kQXAttrEnum, 0, nullptr, 0},
    {K::kWakeupDistance, "Wakeup Distance", kQXAttrFloat, 0, nullptr, 0, number(0), kQXAttrHidden},
    {K::kSleep, "Sleep", kQXAttrEnum, 0, nullptr, 0},
    {K::kSleepDistance, "Sleep Distance", kQXAttrFloat, 0, nullptr, 0, number(0), kQXAttrHidden},
};
// Both lists use "kNoWakeup" as their off key, so code that tests sleep() has to compare with that
// spelling. "kCollisionBasedWakeup" needs no distance and leaves its row hidden.
const QXEnumItems K::kEnumItems[] = {
    {K::kWakeUp, {"kNoWakeup", "kTimeBasedWakeup", "kCollisionBasedWakeup"}},
    {K::kSleep, {"kNoWakeup", "kDistanceBasedSleep"}},
};

QXModelComponentWakeup::QXModelComponentWakeup() : QXCatalogComponent("QXModelComponentWakeup")
{
    qxDeclareEnumItems(m_slots, kEnumItems);
}

void QXModelComponentWakeup::initWithEntry(const CCPlistValue& entry)
{
    QXCatalogComponent::initWithEntry(entry);
    // The two modes are independent, hence two separate tests: an entry may reveal both distances,
    // one or neither.
    if (m_slots.enumValue(kWakeUp) == "kTimeBasedWakeup") {
        m_slots[kWakeupDistance]->show();
    }
    if (m_slots.enumValue(kSleep) == "kDistanceBasedSleep") {
        m_slots[kSleepDistance]->show();
    }
}

void QXModelComponentWakeup::attributeChanged(QXPAttribute* attribute)
{
    QXCatalogComponent::attributeChanged(attribute);
    // One call reports one attribute, so at most one branch applies. A change to a distance itself
    // matches neither and has no further effect here.
    if (attribute == m_slots[kWakeUp]) {
        m_slots[kWakeupDistance]->setVisible(m_slots.enumValue(kWakeUp) == "kTimeBasedWakeup");
    } else if (attribute == m_slots[kSleep]) {
        m_slots[kSleepDistance]->setVisible(m_slots.enumValue(kSleep) == "kDistanceBasedSleep");
    }
}

// --- scene components ------------------------------------------------------------------------

using F = QXModelComponentForcedMovement;
// The three values are separate rows; nothing in this class keeps the minimum below the maximum.
const QXAttributeDecl F::kAttributes[] = {
    {F::kForceMin, "Froce Min", kQXAttrFloat, 0, nullptr, 0, number(3)},
    {F::kForceMax, "Force Max", kQXAttrFloat, 0, nullptr, 0, number(10)},
    {F::kForceIncrease, "Force Increase", kQXAttrFloat, 0, nullptr, 0, number(0.1f)},
};

QXModelComponentForcedMovement::QXModelComponentForcedMovement() : QXCatalogComponent("QXModelComponentForcedMovement") {}

using T = QXModelComponentDeletionThreshold;
// Both distances have non-zero defaults, 300 and 550, so a component without stored values still
// has thresholds.
const QXAttributeDecl T::kAttributes[] = {
    {T::kBackDeletionThreshold, "Back Deletion Threshold", kQXAttrFloat, 0, nullptr, 0, number(300)},
    {T::kSidesDeletionThreshold, "Sides Deletion Threshold", kQXAttrFloat, 0, nullptr, 0, number(550)},
};

QXModelComponentDeletionThreshold::QXModelComponentDeletionThreshold()
    : QXCatalogComponent("QXModelComponentDeletionThreshold")
{
}
