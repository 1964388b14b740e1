/*
 * Applies one arithmetic operation, with a modifier for each property, to a unit that touches the
 * trigger. The contact handler filters by kind and asset, then `applyTo` goes through velocity,
 * spin, position, rotation and scale. Movers keep their speeds in their own fields and other units
 * in the physics body, so both velocity steps branch on that and convert units for bodies.
 * Position and rotation are queued on the unit, while the rest is written at once.
 */
#include "world/triggers/QXPObjectAssetLogic.h"

#include <string>

#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributePoint.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "model/flow/QXModelAsset.h"
#include "world/triggers/QXPLogicTarget.h"

USING_NS_CC;

namespace {

// Editor velocities are design pixels per 1/32 s: x 20 / 32 between them and metres per second.
constexpr float kVelocityFactor = 1.6f;
// This is 1/32: an angular modifier of 32 becomes 1 radian per second on a body.
constexpr float kAngularFactor = 0.03125f;

enum Operation { kOpNone, kOpAdd, kOpMultiply, kOpReplace };

Operation operationOf(const std::string& key)
{
    if (key == "kAdd") {
        return kOpAdd;
    }
    if (key == "kMultiply") {
        return kOpMultiply;
    }
    if (key == "kReplace") {
        return kOpReplace;
    }
    // An unknown key leaves values alone: `combine` then returns the old value and `changes` is
    // false.
    return kOpNone;
}

float combine(Operation op, float modifier, float value)
{
    // Modifier 3 on a value of 5 gives 8 for add, 15 for multiply and 3 for replace.
    switch (op) {
    case kOpAdd:
        return modifier + value;
    case kOpMultiply:
        return modifier * value;
    case kOpReplace:
        return modifier;
    default:
        return value;
    }
}

// Whether the operation changes anything: adding 0 or multiplying by 1 does not.
bool changes(Operation op, float modifier)
{
    // Replacing counts as a change even if the value is already the same, because the current
    // value is not known here.
    return (op == kOpAdd && modifier != 0.0f) || (op == kOpMultiply && modifier != 1.0f) || op == kOpReplace;
}

} // namespace

QXPObjectAssetLogic* QXPObjectAssetLogic::create(QXModelObjectAssetLogic* model)
{
    auto* logic = new QXPObjectAssetLogic(model);
    logic->autorelease();
    return logic;
}

QXPObjectAssetLogic::QXPObjectAssetLogic(QXModelObjectAssetLogic* model)
    : QXPObjectAssetSensor(model), m_logic(model)
{
    setTypeFlags(kObjectKindLogic);
    setCollisionRole(kDestroyNo);
    setCollisionType(1);
    setMover(false);
    setUnitObjectType(1);
    setSleepType(0);
}

void QXPObjectAssetLogic::beginContact(QXPObject* other, b2Contact* contact, bool physical)
{
    QXPObjectAssetSensor::beginContact(other, contact, physical);
    auto* unit = dynamic_cast<QXPObjectAsset*>(other);
    // A null or non-asset `other` fails the cast and ends here, after the sensor base has already
    // handled the contact.
    if (!unit || !m_logic || !(unit->typeFlags() & kObjectKindUnit)) {
        return;
    }
    QXModelObjectAsset* model = unit->assetModel();
    QXModelAsset* asset = model ? model->asset() : nullptr;
    // "-1" is "All": every unit.
    if (!asset || !QXAffectedAsset::parse(m_logic->affectedAsset(), true).matches(asset->id())) {
        return;
    }
    applyTo(unit);
}

void QXPObjectAssetLogic::applyTo(QXPObjectAsset* unit)
{
    const Operation op = operationOf(m_logic->affectOperation());
    auto* target = dynamic_cast<QXPLogicTarget*>(unit);
    b2Body* body = unit->body();

    QXPAttributePoint* linear = m_logic->linearVelocityModifierAttribute();
    // One filled axis is enough to enter. The current velocity is read first so that the empty
    // axis can be written back unchanged.
    if (!linear->isXEmpty() || !linear->isYEmpty()) {
        const bool mover = unit->isMover();
        CCPoint v = unit->moveVector();
        if (!mover) {
            const b2Vec2 bv = body ? body->GetLinearVelocity() : b2Vec2(0.0f, 0.0f);
            // The body's velocity is brought to editor units before combining: 3.2 m/s becomes 2,
            // adding 3 gives 5, and 5 goes back as 8 m/s.
            v = CCPoint(bv.x / kVelocityFactor, bv.y / kVelocityFactor);
        }
        if (!linear->isXEmpty()) {
            v.x = combine(op, linear->value().x, v.x);
        }
        if (!linear->isYEmpty()) {
            v.y = combine(op, linear->value().y, v.y);
        }
        if (mover) {
            if (target) {
                target->setLinearMoveVector(v);
            }
        } else if (body) {
            const b2Vec2 bv(v.x * kVelocityFactor, v.y * kVelocityFactor);
            // A result of zero does not wake a sleeping body.
            if (bv.x != 0.0f || bv.y != 0.0f) {
                body->SetAwake(true);
            }
            body->SetLinearVelocity(bv);
        }
    }

    QXPAttributeFloat* angular = m_logic->angularVelocityModifierAttribute();
    if (!angular->isEmpty() && changes(op, angular->value())) {
        const float m = angular->value();
        if (unit->isMover()) {
            // A mover's angular speed is combined as it stands, without the factor used for
            // bodies.
            unit->setAngularSpeed(combine(op, m, unit->angularSpeed()));
        } else if (body) {
            const float w = body->GetAngularVelocity();
            float next = w;
            // Multiplying is a ratio and needs no unit conversion; the other two do. For a body at
            // 2 rad/s, adding 16 gives 2.5, replacing with 16 gives 0.5 and multiplying by 3 gives
            // 6. The default case is replace, since `changes` has ruled out an unknown operation.
            switch (op) {
            case kOpAdd:
                next = w + m * kAngularFactor;
                break;
            case kOpMultiply:
                next = m * w;
                break;
            default:
                next = m * kAngularFactor;
                break;
            }
            body->SetAngularVelocity(next);
        }
    }

    // Box2D does not allow a body's transform to be changed during a step, and a contact callback
    // runs inside one. Position and rotation are therefore queued with their operation key; a unit
    // that is no `QXPLogicTarget` keeps both.
    const std::string& key = m_logic->affectOperation();
    QXPAttributePoint* position = m_logic->positionModifierAttribute();
    if (target && !position->isXEmpty() && changes(op, position->value().x)) {
        target->setPendingX(position->value().x, key);
    }
    if (target && !position->isYEmpty() && changes(op, position->value().y)) {
        target->setPendingY(position->value().y, key);
    }
    QXPAttributeFloat* rotation = m_logic->rotationModifierAttribute();
    if (target && !rotation->isEmpty() && changes(op, rotation->value())) {
        target->setPendingRotation(rotation->value(), key);
    }

    QXPAttributePoint* scale = m_logic->scaleModifierAttribute();
    // Scale is set on the node directly, each axis for itself: adding 0.5 to a scale of 1 gives
    // 1.5.
    if (!scale->isXEmpty() && changes(op, scale->value().x)) {
        unit->setScaleX(combine(op, scale->value().x, unit->getScaleX()));
    }
    if (!scale->isYEmpty() && changes(op, scale->value().y)) {
        unit->setScaleY(combine(op, scale->value().y, unit->getScaleY()));
    }
}
