/*
 * Keeps writing a stored linear and angular velocity to the owner's body, so the object holds its
 * speed whatever contacts did to it since the last update. The starting velocities are drawn when
 * the model is bound. A button press or a matching unit contact goes through boost(), which
 * changes only the stored values; the body sees them at the next update. initWithModel() has to
 * run before setOwner(), because the collision listener is registered only if the model is already
 * known.
 */
#include "world/components/QXComponentMotor.h"

#include "base/DebugLog.h"
#include "model/catalog/QXModelComponents.h"
#include "model/flow/QXModelAsset.h"
#include "model/flow/QXModelObjectAsset.h"
#include "physics/QXPhysicsChecks.h"
#include "runtime/QXPInputController.h"
#include "world/QXPObjectAsset.h"

QXComponentMotor::~QXComponentMotor()
{
    debugLog("[QXComponentMotor] deallocate");
}

void QXComponentMotor::initWithModel(QXModelComponent* model)
{
    m_model = dynamic_cast<QXModelComponentMotor*>(model);
    if (!m_model) {
        return;
    }
    m_linearVelocity = m_model->slots().pointAttr(QXModelComponentMotor::kLinearVelocity)->randomValue();
    m_angularVelocity = m_model->slots().floatAttr(QXModelComponentMotor::kAngularVelocity)->randomValue();
    if (m_model->event() == "kEventButton") {
        bind(kActionButtonPressed, [this](cocos2d::CCObject*) { boost(); });
    }
}

void QXComponentMotor::setOwner(QXPObject* owner)
{
    QXComponent::setOwner(owner);
    if (m_model && m_model->event() == "kEventCollision") {
        if (auto* asset = dynamic_cast<QXPObjectAsset*>(owner)) {
            asset->addListener(QXPObjectAsset::kListenerBeginContact, this, &QXComponentMotor::onCollision);
        }
    }
}

void QXComponentMotor::onCollision(QXPObjectAsset* owner, QXPObject* other)
{
    (void)owner;
    if (!m_model || !other || !(other->typeFlags() & kObjectKindUnit)) {
        return;
    }
    auto* unitModel = dynamic_cast<QXModelObjectAsset*>(other->model());
    QXModelAsset* asset = unitModel ? unitModel->asset() : nullptr;
    // A negative "Affected asset" (the editor's "All") matches every unit.
    const std::string& key = m_model->affectedAsset();
    const bool all = !key.empty() && key[0] == '-';
    if (asset && (all || m_model->affectedAssetChoice().matches(asset->id()))) {
        boost();
    }
}

// Boosts compound: a stored x of 2 with a multiplier of 3 becomes 6, then 18. A stored 0 stays 0.
void QXComponentMotor::boost()
{
    if (!m_model) {
        return;
    }
    m_linearVelocity.x *= m_model->linearMultiplier().x;
    m_linearVelocity.y *= m_model->linearMultiplier().y;
    m_angularVelocity *= m_model->angularMultiplier();
}

void QXComponentMotor::update(float dt)
{
    (void)dt;
    b2Body* body = m_owner ? m_owner->body() : nullptr;
    if (!body || body->GetType() == b2_staticBody) {
        return;
    }
    const b2Vec2 current = body->GetLinearVelocity();
    // A stored axis of 0 means "leave this axis alone": stored (0, 5) on a body moving at (3, -2)
    // gives (3, 5). The angular velocity below has no such exception, so a stored 0 stops any
    // spin.
    const b2Vec2 velocity(m_linearVelocity.x != 0.0f ? m_linearVelocity.x : current.x,
                          m_linearVelocity.y != 0.0f ? m_linearVelocity.y : current.y);
    if (velocity.LengthSquared() > 0.0f) {
        body->SetAwake(true);
    }
    qxSetLinearVelocity(body, velocity);
    if (m_angularVelocity * m_angularVelocity > 0.0f) {
        body->SetAwake(true);
    }
    qxSetAngularVelocity(body, m_angularVelocity);
}
