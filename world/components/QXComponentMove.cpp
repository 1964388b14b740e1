/*
 * Turns events into timed velocity changes on the owner's body. The control, collision and start
 * handlers only raise pending flags; update() consumes them in the order stop-all, start, stop,
 * then writes the velocity and counts down the timeout. Starting and stopping pass through
 * applyActive(), which also handles the sound, animation, fixture swap and the owner's
 * controllable flag, and has computeVelocity() fix the target speed once per start. Bind the model
 * before setting the owner, since setOwner() takes the animation and event from it.
 */
#include "world/components/QXComponentMove.h"

#include "model/catalog/QXModelComponents.h"
#include "model/flow/QXModelAsset.h"
#include "model/flow/QXModelObjectAsset.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelSound.h"
#include "physics/QXPhysicsChecks.h"
#include "runtime/QXPAnimationObject.h"
#include "screens/QXPSwitchStates.h"
#include "world/QXPObjectAsset.h"
#include "world/components/QXComponentIsoJump.h"
#include "world/components/QXFixtureSwap.h"

QXComponentMove::~QXComponentMove()
{
    QXFixtureSwap::forget(this);
    if (m_animation) {
        m_animation->release();
    }
}

QXPObjectAsset* QXComponentMove::assetOwner() const
{
    return dynamic_cast<QXPObjectAsset*>(m_owner);
}

bool QXComponentMove::animationHasChildren() const
{
    return m_animation && m_animation->animation() && m_animation->animation()->frameCount() > 0;
}

void QXComponentMove::initWithModel(QXModelComponent* model)
{
    m_model = dynamic_cast<QXModelComponentMove*>(model);
    if (!m_model) {
        return;
    }
    m_event = QXComponentEventKey::parse(m_model->event());
    bindEventKey(m_event, [this](cocos2d::CCObject* sender) { onControlPressed(sender); },
                 [this](cocos2d::CCObject* sender) { onControlReleased(sender); });
    const std::string& op = m_model->mathematicalOperation();
    m_operation = op == "kAdd" ? kOperationAdd : op == "kMultiply" ? kOperationMultiply : kOperationReplace;
}

void QXComponentMove::setOwner(QXPObject* owner)
{
    QXComponent::setOwner(owner);
    if (!m_model || !owner) {
        return;
    }
    QXModelAnimation* animation = m_model->animation();
    if (animation && animation->frameCount() > 0 && !m_animation) {
        // Built at most once, and only for an animation that has frames. The retain here is
        // balanced by the release in the destructor, so the object survives being removed as a
        // state child between moves.
        m_animation = QXPAnimationObject::create(animation, owner, true);
        m_animation->setZOrder(owner->getZOrder());
        m_animation->retain();
        m_animation->setVisible(false);
    }
    if (m_model->event() == "kEventCollision") {
        if (QXPObjectAsset* asset = assetOwner()) {
            asset->addListener(QXPObjectAsset::kListenerBeginContact, this, &QXComponentMove::onCollision);
        }
    }
    if (m_model->event() == "kEventStart") {
        // The start is queued for the first update instead of running here. m_startedOnSpawn is
        // never cleared, so such a move leaves the owner's controllable flag untouched each time
        // it starts or stops.
        m_startedOnSpawn = true;
        m_pendingStart = true;
    }
}

void QXComponentMove::onControlPressed(cocos2d::CCObject* sender)
{
    if (!m_model || !m_event.matchesControl(sender)) {
        return;
    }
    // In press mode the move starts on the press and stops on the release. With
    // activate-on-release the press does nothing and the release starts the move, which then needs
    // its timeout or another move's stop-all request to end.
    if (!m_model->activateOnRelease()) {
        m_pendingStopAll = true;
        m_pendingStart = true;
    }
}

void QXComponentMove::onControlReleased(cocos2d::CCObject* sender)
{
    if (!m_model || !m_event.matchesControl(sender)) {
        return;
    }
    if (m_model->activateOnRelease()) {
        m_pendingStart = true;
    } else {
        m_pendingStop = true;
    }
}

void QXComponentMove::onCollision(QXPObjectAsset* owner, QXPObject* other)
{
    if (!m_model || !owner || !other) {
        return;
    }
    // The contact must pair a unit with a character, and this component may sit on either one.
    // Whichever side is the unit supplies the asset that is compared with the affected asset.
    QXPObject* unit = nullptr;
    if ((other->typeFlags() & kObjectKindUnit) && (owner->typeFlags() & kObjectKindCharacter)) {
        unit = other;
    } else if ((owner->typeFlags() & kObjectKindUnit) && (other->typeFlags() & kObjectKindCharacter)) {
        unit = owner;
    }
    if (!unit) {
        return;
    }
    auto* unitModel = dynamic_cast<QXModelObjectAsset*>(unit->model());
    QXModelAsset* asset = unitModel ? unitModel->asset() : nullptr;
    if (!asset) {
        return;
    }
    // "All" (-1) matches every unit.
    if (m_model->affectedAssetChoice().matches(asset->id()) && !m_active) {
        m_pendingStopAll = true;
        m_pendingStart = true;
    }
}

void QXComponentMove::applyActive(bool on, bool keepVelocity)
{
    // Repeating the current state does nothing, so the side effects below run once per real
    // change. A defeated owner is refused for stops as well as starts, which is why
    // ownerStateChanged() does its own cleanup.
    if (!m_owner || !m_model || m_owner->state() == kObjectStateDefeated || on == m_active) {
        return;
    }
    m_active = on;
    QXPObjectAsset* asset = assetOwner();
    if (on) {
        if (m_model->forcedSwitchButton()) {
            toggleSwitchStates();
        }
        if (QXModelSound* sound = m_model->sound()) {
            sound->play(false);
        }
        if (animationHasChildren() && asset) {
            // Restarted before being attached, so each move plays its animation from the
            // beginning.
            m_animation->restart();
            asset->addStateChild(kStateChildMove, m_animation);
        }
        // Control is taken away for the duration of the move and handed back in the stop branch
        // under the same condition. Keep the two in step, or the owner could stay uncontrollable.
        if (!m_startedOnSpawn) {
            m_owner->setControllable(false);
        }
        m_timeLeft = m_model->timeout();
        if (asset && asset->collisionType() == 1) {
            // With an animation showing, the fixture follows the model's collision shape; without
            // one, it uses the owner's own shape model. The shape stays null if the owner's model
            // is of another type.
            QXModelPolygon* shape = nullptr;
            if (animationHasChildren()) {
                shape = m_model->collisionShape();
            } else if (auto* model = dynamic_cast<QXModelObjectAsset*>(m_owner->model())) {
                shape = model->shapeModel();
            }
            QXFixtureSwap::swapIn(m_owner, this, shape);
        }
        computeVelocity(keepVelocity);
        return;
    }
    if (animationHasChildren()) {
        if (asset) {
            asset->removeStateChild(kStateChildMove, m_animation);
        }
        m_animation->setVisible(false);
    }
    if (!m_startedOnSpawn) {
        m_owner->setControllable(true);
    }
    QXFixtureSwap::restore(m_owner, this);
}

// Works out the speed that update() will hold. It starts from the body's velocity and applies the
// operation to the axes the model defines: a body x of 3 and a model x of 2 give 2 for replace, 5
// for add and 6 for multiply. Running this every step would make add and multiply grow without
// end. With keepVelocity, used for copied activity, the body's present velocity is taken as it is,
// so an operation already applied is not applied twice.
void QXComponentMove::computeVelocity(bool keepVelocity)
{
    if (!m_model) {
        return;
    }
    const cocos2d::CCPoint& linear = m_model->linearVelocity();
    const float angular = m_model->angularVelocity();
    const bool hasX = m_model->hasLinearVelocityX();
    const bool hasY = m_model->hasLinearVelocityY();
    const bool hasAngular = m_model->hasAngularVelocity();
    b2Body* body = m_owner ? m_owner->body() : nullptr;
    if (!body) {
        if (keepVelocity) {
            // Without a body there is no velocity to copy or to multiply. Replace and add both
            // store the model's value, as if starting from rest, while multiply leaves the stored
            // fields unchanged.
            m_velocityX = m_velocityY = m_angularVelocity = 0.0f;
        } else if (m_operation != kOperationMultiply) {
            if (hasX) m_velocityX = linear.x;
            if (hasY) m_velocityY = linear.y;
            if (hasAngular) m_angularVelocity = angular;
        }
        return;
    }
    m_velocityX = body->GetLinearVelocity().x;
    m_velocityY = body->GetLinearVelocity().y;
    m_angularVelocity = body->GetAngularVelocity();
    if (keepVelocity) {
        return;
    }
    auto apply = [this](float& field, float value) {
        switch (m_operation) {
        case kOperationAdd: field += value; break;
        case kOperationMultiply: field *= value; break;
        default: field = value; break;
        }
    };
    if (hasX) apply(m_velocityX, linear.x);
    if (hasY) apply(m_velocityY, linear.y);
    if (hasAngular) apply(m_angularVelocity, angular);
}

void QXComponentMove::update(float dt)
{
    if (!m_owner || !m_model) {
        return;
    }
    if (m_pendingStopAll) {
        // Every move of the owner drops its own stop-every-move request first, so that two
        // requests in one step cannot run each other's walk.
        const std::vector<QXComponent*> list = m_owner->components();
        for (QXComponent* component : list) {
            if (auto* move = dynamic_cast<QXComponentMove*>(component)) {
                move->m_pendingStopAll = false;
            }
        }
        // The other moves update first so that starts they have queued are used up now and
        // cancelled by the loop below, instead of firing on a later step. A move held back by an
        // active jump keeps its queued start.
        for (QXComponent* component : list) {
            if (component != this && dynamic_cast<QXComponentMove*>(component)) {
                component->update(dt);
            }
        }
        // This move is stopped too. Without that, a retrigger while running would be ignored by
        // applyActive() as no change, and neither the timeout nor the velocity would be renewed.
        for (QXComponent* component : list) {
            if (dynamic_cast<QXComponentMove*>(component)) {
                component->setActive(false);
            }
        }
    }
    if (m_pendingStart) {
        for (QXComponent* component : m_owner->components()) {
            if (dynamic_cast<QXComponentIsoJump*>(component) && component->isActive()) {
                // The flag is still set on this return, so the start is tried again each update
                // until the jump ends. The rest of the update, including a pending stop, waits
                // with it.
                return;
            }
        }
        m_pendingStart = false;
        setActive(true);
    }
    // Handled after the start, so a press and release between two updates start and stop the move
    // in one pass, before any velocity is written.
    if (m_pendingStop) {
        m_pendingStop = false;
        setActive(false);
    }
    b2Body* body = m_owner->body();
    if (m_active && body) {
        if (body->GetType() != b2_staticBody) {
            // Axes the model does not define keep the body's current value, so gravity, for
            // example, still acts on y during a purely horizontal move.
            b2Vec2 velocity(m_model->hasLinearVelocityX() ? m_velocityX : body->GetLinearVelocity().x,
                            m_model->hasLinearVelocityY() ? m_velocityY : body->GetLinearVelocity().y);
            if (velocity.LengthSquared() > 0.0f) {
                body->SetAwake(true);
            }
            qxSetLinearVelocity(body, velocity);
            if (m_model->hasAngularVelocity()) {
                if (m_angularVelocity * m_angularVelocity > 0.0f) {
                    body->SetAwake(true);
                }
                qxSetAngularVelocity(body, m_angularVelocity);
            }
        }
    }
    // A timeout of 0 means no time limit. With a timeout of 1 and steps of 0.25, the fourth update
    // reaches 0 and queues the stop, which takes effect at the start of the fifth.
    if (m_active && m_timeLeft != 0.0f) {
        m_timeLeft -= dt;
        if (m_timeLeft <= 0.0f) {
            m_pendingStop = true;
        }
    }
}

void QXComponentMove::ownerStateChanged()
{
    if (!m_owner || m_owner->state() != kObjectStateDefeated) {
        return;
    }
    // Cleared directly because applyActive() ignores a defeated owner. Control is returned here
    // whether or not a move was running.
    m_active = false;
    if (animationHasChildren()) {
        if (QXPObjectAsset* asset = assetOwner()) {
            asset->removeStateChild(kStateChildMove, m_animation);
        }
        m_animation->setVisible(false);
    }
    m_owner->setControllable(true);
}

void QXComponentMove::toggleSwitchStates()
{
    QXPSwitchStates::toggleAll();
}
