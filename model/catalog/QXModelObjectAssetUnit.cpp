/*
 * A level unit is assembled here from three sources: its own attribute slots, the obstacle its
 * asset names, and a cached link each to a wakeup and a spawner component. Choosing an object type
 * runs through attributeChanged, which writes a preset into the other attributes. Look and sound
 * getters forward to the obstacle, while spawn and wakeup getters forward to the links and fall
 * back to fixed values without one. The links follow addComponent, removeComponent and the
 * dictionary read. Models made without registration go through own(), and the destructor detaches
 * and releases them.
 */
#include "model/catalog/QXModelObjectAssetUnit.h"

#include <algorithm>
#include "model/resources/QXModelAnimation.h"
#include "model/QXModelController.h"
#include "model/flow/QXModelObject.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelAssetObstacle.h"
#include "model/catalog/QXModelComponents.h"

USING_NS_CC;
using namespace qxdef;

using U = QXModelObjectAssetUnit;
// The header sizes this array with kSlotCount, so a new slot needs a new row here. Rows below a
// group repeat its name as a string; renaming "Movement" or "Properties" means changing those rows
// too.
const QXAttributeDecl U::kAttributes[] = {
    {U::kObjectType, "Object Type", kQXAttrEnum, 0, nullptr, 0},
    {U::kMovementGroup, "Movement", kQXAttrGroup, 0, nullptr, 0},
    {U::kMovementType, "Movement Type", kQXAttrEnum, 0, "Movement", 0},
    {U::kLinearVelocity, "Linear Velocity", kQXAttrPoint, 1, "Movement", 0, point(0, 0)},
    {U::kAngularVelocity, "Angular Velocity", kQXAttrFloat, 1, "Movement", 0, number(0)},
    {U::kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {U::kCollisionType, "Collision Type", kQXAttrEnum, 0, "Properties", 0, text("kCharacterCollision")},
    {U::kDestroyType, "Destroy Type", kQXAttrEnum, 0, "Properties", 0},
};
// These keys are matched as text by kPresets and by the setters' callers, so a renamed key has to
// change there as well.
const QXEnumItems U::kEnumItems[] = {
    {U::kObjectType,
     {"kPlatformObjectType", "kPhysicsObjectType", "kEnemyObjectType", "kBulletObjectType",
      "kBulletCharacterObjectType", "kDecorationObjectType", "kWheelObjectType"}},
    {U::kMovementType, {"kMovementLinear", "kMovementPhysics"}},
    {U::kCollisionType, {"kNoCollision", "kCharacterCollision"}},
    {U::kDestroyType, {"kDestroyNo", "kDestroyCollision", "kDestroyEnemyCollision", "kDestroyAllCollision"}},
};

namespace {
// What selecting an object type selects in the other attributes.
struct Preset {
    const char* objectType;
    const char* collision;
    const char* destroy;
    const char* movement;
    // False leaves both velocities as the designer set them; velocityX is then not read.
    bool setsVelocity;
    float velocityX;
};
// One row for each object type key above, so at most one row matches. The two bullet rows differ
// in direction: -20 moves an enemy's bullet left, 20 moves a character's bullet right.
const Preset kPresets[] = {
    {"kPlatformObjectType", "kCharacterCollision", "kDestroyNo", "kMovementLinear", false, 0},
    {"kPhysicsObjectType", "kCharacterCollision", "kDestroyNo", "kMovementPhysics", false, 0},
    {"kEnemyObjectType", "kCharacterCollision", "kDestroyCollision", "kMovementLinear", false, 0},
    {"kBulletObjectType", "kNoCollision", "kDestroyCollision", "kMovementLinear", true, -20},
    {"kBulletCharacterObjectType", "kNoCollision", "kDestroyEnemyCollision", "kMovementLinear", true, 20},
    {"kDecorationObjectType", "kNoCollision", "kDestroyNo", "kMovementLinear", false, 0},
    {"kWheelObjectType", "kCharacterCollision", "kDestroyNo", "kMovementPhysics", false, 0},
};
}

QXModelObjectAssetUnit::QXModelObjectAssetUnit() : QXModelObjectAsset("QXModelObjectAssetUnit", "Untitled")
{
    // The attributes have to exist before choices can be attached to them or their places changed.
    m_slots.declare(this, kAttributes);
    qxDeclareEnumItems(m_slots, kEnumItems);
    // The two choices a designer sets first lead the list, before "Name".
    moveAttribute(m_slots[kObjectType], 0);
    // Runs after "Object Type" has taken index 0. In the reverse order, that later insertion at 0
    // would push "Movement Type" from 1 to 2, behind "Name".
    moveAttribute(m_slots[kMovementType], 1);
}

QXModelObjectAssetUnit::~QXModelObjectAssetUnit()
{
    // The array is null for a unit that never owned a model.
    if (m_owned) {
        CCObject* item = nullptr;
        CCARRAY_FOREACH(m_owned, item)
        {
            // Owned components leave their owner's list (this unit's or the bullet obstacle's)
            // while every owner is still alive.
            if (auto* component = dynamic_cast<QXModelComponent*>(item)) {
                // The obstacle in the array is no component, so the cast skips it. The loop only
                // detaches; nothing is freed until the array is released below, so an owner later
                // in the array is still valid here.
                if (component->owner()) {
                    component->setOwner(nullptr);
                }
            }
        }
        m_owned->release();
    }
}

// Takes over the reference that new gave the caller: addObject raises the count from 1 to 2 and
// release brings it back to 1, held by the array. Pass only a freshly created model, once; a
// borrowed one would lose a reference that belongs to someone else.
void QXModelObjectAssetUnit::own(QXModel* model)
{
    if (!m_owned) {
        m_owned = new CCArray();
    }
    m_owned->addObject(model);
    model->release();
}

QXModelAssetObstacle* QXModelObjectAssetUnit::obstacle() const
{
    // Looked up again on each call, so the getters below follow a changed asset without a link to
    // refresh.
    return dynamic_cast<QXModelAssetObstacle*>(asset());
}

QXModelAnimation* QXModelObjectAssetUnit::idleAnimation() const
{
    QXModelAssetObstacle* o = obstacle();
    return o ? o->idleAnimation() : nullptr;
}

QXModelAnimation* QXModelObjectAssetUnit::defeatedAnimation() const
{
    QXModelAssetObstacle* o = obstacle();
    return o ? o->defeatedAnimation() : nullptr;
}

QXModelSound* QXModelObjectAssetUnit::idleSound()
{
    QXModelAssetObstacle* o = obstacle();
    return o ? o->idleSound() : nullptr;
}

QXModelSound* QXModelObjectAssetUnit::deathSound() const
{
    QXModelAssetObstacle* o = obstacle();
    return o ? o->deathSound() : nullptr;
}

QXModelSound* QXModelObjectAssetUnit::wakeUpSound() const
{
    QXModelAssetObstacle* o = obstacle();
    return o ? o->wakeUpSound() : nullptr;
}

float QXModelObjectAssetUnit::spawnRate()
{
    return m_spawner ? m_spawner->spawnRate() : 1.0f;
}

std::string QXModelObjectAssetUnit::spawnAction() const
{
    return m_spawner ? m_spawner->spawnAction() : std::string();
}

std::string QXModelObjectAssetUnit::wakeupMode() const
{
    return m_wakeup ? m_wakeup->wakeUp() : "kNoWakeup";
}

float QXModelObjectAssetUnit::wakeupDistance() const
{
    return m_wakeup ? m_wakeup->wakeupDistance() : 0.0f;
}

std::string QXModelObjectAssetUnit::sleepMode() const
{
    return m_wakeup ? m_wakeup->sleep() : "kNoSleep";
}

float QXModelObjectAssetUnit::sleepDistance() const
{
    return m_wakeup ? m_wakeup->sleepDistance() : 0.0f;
}

void QXModelObjectAssetUnit::setHasSpawner(bool hasSpawner)
{
    if (hasSpawner) {
        // Not registered: a registered spawner would outlive the unit with a dangling owner.
        auto* spawner = new QXModelComponentSpawner();
        // The virtual addComponent also sets m_spawner, which setSpawnAction and setSpawnRate
        // need. own() then takes the creation reference, and the array keeps the spawner alive.
        addComponent(spawner);
        own(spawner);
    } else if (m_spawner) {
        // Clears the link as well, through the override below. A spawner held in m_owned stays in
        // memory until the unit is destroyed.
        removeComponent(m_spawner);
    }
}

void QXModelObjectAssetUnit::setSpawnAction(const std::string& key)
{
    if (m_spawner) {
        m_spawner->setSpawnAction(key);
    }
}

void QXModelObjectAssetUnit::setSpawnRate(float rate)
{
    if (m_spawner) {
        m_spawner->setSpawnRate(rate);
    }
}

void QXModelObjectAssetUnit::addComponent(QXModel* component)
{
    QXModelObjectAsset::addComponent(component);
    // The base class gets the null too; the return only keeps isClass from being called on it.
    if (!component) {
        return;
    }
    if (component->isClass("QXModelComponentWakeup")) {
        // A component added later replaces the link, so the getters answer from the latest one.
        m_wakeup = dynamic_cast<QXModelComponentWakeup*>(component);
    } else if (component->isClass("QXModelComponentSpawner")) {
        m_spawner = dynamic_cast<QXModelComponentSpawner*>(component);
    }
}

void QXModelObjectAssetUnit::removeComponent(QXModel* component)
{
    QXModelObjectAsset::removeComponent(component);
    if (!component) {
        return;
    }
    if (component->isClass("QXModelComponentWakeup")) {
        // With the link gone the getters return their defaults again, such as "kNoWakeup" and
        // distance 0.
        m_wakeup = nullptr;
    } else if (component->isClass("QXModelComponentSpawner")) {
        m_spawner = nullptr;
    }
}

void QXModelObjectAssetUnit::initConnectionsWithDictionary(CCDictionary* entry)
{
    QXModelObjectAsset::initConnectionsWithDictionary(entry);
    // The base read above fills the component list, so the lookup has to follow it. A missing
    // component leaves its link null.
    m_wakeup = dynamic_cast<QXModelComponentWakeup*>(componentOfClass("QXModelComponentWakeup"));
    m_spawner = dynamic_cast<QXModelComponentSpawner*>(componentOfClass("QXModelComponentSpawner"));
}

void QXModelObjectAssetUnit::attributeChanged(QXPAttribute* attribute)
{
    QXModelObjectAsset::attributeChanged(attribute);
    if (attribute == m_slots[kMovementType]) {
        m_slots[kLinearVelocity]->show();
        m_slots[kAngularVelocity]->show();
        return;
    }
    // The preset below writes other attributes but never "Object Type", so a change notice caused
    // by those writes cannot start a second preset.
    if (attribute != m_slots[kObjectType]) {
        return;
    }
    for (const Preset& preset : kPresets) {
        // Compares text, since enumValue returns a std::string. A value without a row changes
        // nothing.
        if (m_slots.enumValue(kObjectType) != preset.objectType) {
            continue;
        }
        // Overwrites what was chosen before, so custom values must be set after the object type.
        // For example, "kBulletObjectType" writes "kNoCollision", "kDestroyCollision",
        // "kMovementLinear", velocity (-20, 0) and angular velocity 0, while "kWheelObjectType"
        // writes its three keys and keeps both velocities.
        m_slots.enumAttr(kCollisionType)->setValue(preset.collision);
        m_slots.enumAttr(kDestroyType)->setValue(preset.destroy);
        m_slots.enumAttr(kMovementType)->setValue(preset.movement);
        if (preset.setsVelocity) {
            m_slots.pointAttr(kLinearVelocity)->setValue(CCPoint(preset.velocityX, 0));
            m_slots.floatAttr(kAngularVelocity)->setValue(0);
        }
    }
}

QXModel* QXModelObjectAssetUnit::clone()
{
    return qxCloneRegistered(this, true);
}

QXModelObjectAssetUnit* QXModelObjectAssetUnit::createCharacterBullet(QXModelAssetCharacter* character,
                                                                      int characterZDepth)
{
    QXModelAnimation* animation = character ? character->bulletAnimation() : nullptr;
    QXModelObject* firstFrame = animation ? animation->frameAt(0) : nullptr;
    // One test covers a null character, a missing bullet animation and an animation without
    // frames. It comes before the first allocation, so nothing has to be freed, and past it
    // character is known to be non-null.
    if (!firstFrame) {
        return nullptr;
    }
    auto* unit = new QXModelObjectAssetUnit();
    auto* look = new QXModelAssetObstacle(animation->name());
    // The shape fits the first frame; the animation is the bullet animation itself, so no
    // one-frame animation or image model is built.
    look->resetShapeToSprite(firstFrame->displaySprite());
    look->setIdleAnimation(animation);
    if (auto* damage = dynamic_cast<QXModelComponentDamage*>(character->componentOfClass("QXModelComponentDamage"))) {
        // The bullet gets its own component with copied numbers, because the character's component
        // already belongs to the character.
        auto* bulletDamage = new QXModelComponentDamage();
        bulletDamage->setDamage(damage->damage());
        bulletDamage->setDamageDelay(damage->damageDelay());
        look->addComponent(bulletDamage);
        unit->own(bulletDamage);
    }
    unit->own(look);
    unit->setPosition(CCPointZero);
    unit->setAsset(look);
    // One step behind the character: depth 5 gives 4. Depths below -kMaxZDepth are raised to it
    // first, so the result is never lower than -kMaxZDepth - 1.
    unit->setZDepth(std::max(characterZDepth, -QXModelObject::kMaxZDepth) - 1);
    // No object type is chosen here, so no preset runs and the values are written directly.
    // Collision and destroy type equal those of the "kBulletCharacterObjectType" row, but the
    // speed is 60 instead of 20.
    unit->setLinearVelocity(CCPoint(60, 0));
    unit->setCollisionType("kNoCollision");
    unit->setDestroyType("kDestroyEnemyCollision");
    // Must come before the next two calls, which do nothing while no spawner is linked.
    unit->setHasSpawner(true);
    unit->setSpawnAction("kShootingSpawning");
    unit->setSpawnRate(0.25f);
    return unit;
}
