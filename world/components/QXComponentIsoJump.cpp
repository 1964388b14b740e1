/*
 * Draws a jump by lifting the owner's child nodes while the physics body gets no upward motion.
 * Control events only set flags; `update` turns them into a jump, moves the nodes by a velocity
 * and detects the landing. `startJump` takes control away from the owner and may swap its
 * collision shape, and `endJump` reverses both. A defeat or removal in mid-air takes another path,
 * `ownerStateChanged`, which passes the drawn height on to the body.
 */
#include "world/components/QXComponentIsoJump.h"

#include <algorithm>
#include <cmath>

#include "model/catalog/QXModelComponents.h"
#include "model/resources/QXModelAnimation.h"
#include "model/flow/QXModelObjectAsset.h"
#include "model/resources/QXModelPolygon.h"
#include "model/resources/QXModelSound.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXPAnimationObject.h"
#include "world/QXPObjectAsset.h"
#include "world/components/QXFixtureSwap.h"
#include "world/components/QXPGroundedCharacter.h"

QXComponentIsoJump::~QXComponentIsoJump()
{
    // The swap is registered under this component's address, which must not stay in use as a key
    // once the component is gone.
    QXFixtureSwap::forget(this);
    if (m_groundAnimation) {
        m_groundAnimation->release();
    }
    if (m_jumpAnimation) {
        m_jumpAnimation->release();
    }
}

QXPObjectAsset* QXComponentIsoJump::assetOwner() const
{
    return dynamic_cast<QXPObjectAsset*>(m_owner);
}

void QXComponentIsoJump::initWithModel(QXModelComponent* model)
{
    m_model = dynamic_cast<QXModelComponentIsoJump*>(model);
    if (!m_model) {
        return;
    }
    m_event = QXComponentEventKey::parse(m_model->event());
    bindEventKey(m_event, [this](cocos2d::CCObject* sender) { onControlPressed(sender); },
                 [this](cocos2d::CCObject* sender) { onControlReleased(sender); });
}

void QXComponentIsoJump::setOwner(QXPObject* owner)
{
    QXComponent::setOwner(owner);
    if (!m_model || !owner) {
        return;
    }
    if (QXModelAnimation* ground = m_model->ground(); ground && !m_groundAnimation) {
        m_groundAnimation = QXPAnimationObject::create(ground, owner, true);
        m_groundAnimation->setZOrder(owner->getZOrder());
        owner->addChild(m_groundAnimation);
        m_groundAnimation->retain();
        m_groundAnimation->setVisible(false);
    }
    // Unlike the ground animation, this one is not added to the owner here. It becomes a state
    // child only for the length of a jump, so the retain is what keeps it alive in between.
    if (QXModelAnimation* animation = m_model->animation(); animation && !m_jumpAnimation) {
        m_jumpAnimation = QXPAnimationObject::create(animation, owner, true);
        m_jumpAnimation->setZOrder(owner->getZOrder() + 500);
        m_jumpAnimation->retain();
        m_jumpAnimation->setVisible(false);
        if (m_model->syncronizeAnimation()) {
            m_jumpAnimation->reset();
        }
    }
}

void QXComponentIsoJump::onControlPressed(cocos2d::CCObject* sender)
{
    if (!m_model || !m_event.matchesControl(sender)) {
        return;
    }
    m_held = true;
    if (!m_model->activateOnRelease()) {
        // Several presses before the next update collapse into one jump, because the request is a
        // flag and not a counter.
        m_jumpRequested = true;
    }
}

void QXComponentIsoJump::onControlReleased(cocos2d::CCObject* sender)
{
    if (!m_model || !m_event.matchesControl(sender)) {
        return;
    }
    m_held = false;
    if (m_model->activateOnRelease()) {
        m_jumpRequested = true;
    }
}

void QXComponentIsoJump::startJump()
{
    if (!m_model || !m_owner || !m_jumpAnimation) {
        return;
    }
    const int state = m_owner->state();
    // With a jump count of 2, the calls at counts 0 and 1 pass and a third is refused until
    // `endJump` resets the count.
    if (state == kObjectStateDefeated || state == kObjectStateRemoved ||
        static_cast<float>(m_jumpCount) >= m_model->jumpCount()) {
        return;
    }
    if (m_jumping) {
        if (QXModelSound* sound = m_model->doubleJumpSound()) {
            m_doubleJumpSoundId = sound->play(false);
        }
    } else if (QXModelSound* sound = m_model->jumpSound()) {
        m_jumpSoundId = sound->play(false);
    }
    // A jump in mid-air replaces the current velocity instead of adding to it and starts a new
    // rise. The total jump time is not reset, so the duration limit covers the whole chain from
    // the first take-off.
    m_jumpVelocity = m_model->jumpVelocity();
    ++m_jumpCount;
    m_jumping = true;
    m_rising = true;
    m_sinceTakeOff = 0.0f;
    QXPObjectAsset* asset = assetOwner();
    m_jumpAnimation->setZOrder(m_owner->getZOrder() + 500);
    m_jumpAnimation->restart();
    // During a mid-air jump the animation may already be a child of the owner, and it must not be
    // added a second time.
    if (asset && m_jumpAnimation->getParent() != m_owner) {
        asset->addStateChild(kStateChildIsoJump, m_jumpAnimation);
    }
    if (m_groundAnimation) {
        m_groundAnimation->setZOrder(m_owner->getZOrder());
        m_groundAnimation->restart();
        m_groundAnimation->setVisible(true);
    }
    m_owner->setControllable(false);
    QXModelPolygon* shape = m_model->collisionShape();
    if (shape && !shape->isEmpty()) {
        QXFixtureSwap::swapIn(m_owner, this, shape);
    }
}

void QXComponentIsoJump::endJump()
{
    m_jumpCount = 0;
    m_totalJumpTime = 0.0f;
    m_jumping = false;
    m_rising = false;
    if (!m_owner) {
        return;
    }
    if (m_jumpAnimation) {
        m_jumpAnimation->setFrame(0);
        m_jumpAnimation->setPosition(0.0f, 0.0f);
        if (QXPObjectAsset* asset = assetOwner()) {
            asset->removeStateChild(kStateChildIsoJump, m_jumpAnimation);
        }
        m_jumpAnimation->setVisible(false);
    }
    m_owner->setControllable(true);
    if (auto* character = dynamic_cast<QXPGroundedCharacter*>(m_owner)) {
        // Passing false first makes the following true a change even for a character that already
        // counted as grounded.
        character->setGrounded(false);
        character->setGrounded(true);
    } else {
        m_owner->setState(kObjectStateIdle);
    }
    if (m_groundAnimation) {
        m_groundAnimation->setVisible(false);
    }
    if (m_model) {
        // An id of -1 means that no such sound was started, so there is nothing to stop.
        if (QXModelSound* sound = m_model->doubleJumpSound(); sound && m_doubleJumpSoundId >= 0) {
            sound->stop(m_doubleJumpSoundId);
        }
        if (QXModelSound* sound = m_model->jumpSound(); sound && m_jumpSoundId >= 0) {
            sound->stop(m_jumpSoundId);
        }
        m_doubleJumpSoundId = m_jumpSoundId = -1;
        QXModelPolygon* shape = m_model->collisionShape();
        if (shape && !shape->isEmpty()) {
            QXFixtureSwap::restore(m_owner, this);
        }
    }
}

// Collects what has to rise together: the visible state child and the owner's attachments. The
// state child is skipped in the loop, since a node listed twice would move twice per update. The
// owner must not be null.
std::vector<cocos2d::CCNode*> QXComponentIsoJump::liftedNodes(cocos2d::CCNode* stateChild) const
{
    std::vector<cocos2d::CCNode*> nodes{stateChild};
    QXPObjectAsset* asset = assetOwner();
    cocos2d::CCArray* children = m_owner->getChildren();
    if (!asset || !children) {
        return nodes;
    }
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<cocos2d::CCNode*>(children->objectAtIndex(i));
        if (child != stateChild && asset->hasAttachment(child)) {
            nodes.push_back(child);
        }
    }
    return nodes;
}

int QXComponentIsoJump::syncFrame(float velocityY, float topSpeed, int frameCount)
{
    if (!(topSpeed > 0.0f) || frameCount <= 0) {
        return -1;
    }
    const float v = std::min(std::max(velocityY, -topSpeed), topSpeed);
    // Maps falling speed to rising frame numbers. With a top speed of 10 and 8 frames, a velocity
    // of 10 gives frame 0, 0 gives frame 4, and -10 gives 8, which the clamp below lowers to 7.
    const int frame = static_cast<int>((1.0 - (topSpeed + v) / (topSpeed * 2.0)) * frameCount);
    return std::min(std::max(frame, 0), frameCount - 1);
}

void QXComponentIsoJump::update(float dt)
{
    if (!m_model || !m_owner) {
        return;
    }
    if (m_jumpRequested) {
        // The request is used up even if `startJump` refuses it, so a press beyond the jump limit
        // is not remembered for the landing.
        m_jumpRequested = false;
        startJump();
    }
    m_active = m_jumping;
    if (!m_jumping) {
        if (m_jumpAnimation) {
            m_jumpAnimation->setVisible(false);
        }
        // A held control starts the next jump here, but this update still returns, so the nodes
        // begin to move one update later.
        if (m_model->continuousJump() && m_held) {
            startJump();
        }
        return;
    }
    QXPObjectAsset* asset = assetOwner();
    cocos2d::CCNode* stateChild = asset ? asset->currentStateChild() : nullptr;
    // Without a state child there is no height to track, so the jump ends at once and the owner
    // gets its control back.
    if (!stateChild) {
        endJump();
        return;
    }
    // The jump speed scales the motion but not the timers. At speed 2 and dt 0.1 the step is 0.2,
    // so a velocity of 50 lifts the nodes by 10, while the timers advance by 0.1.
    const float step = m_model->jumpSpeed() * dt;
    m_totalJumpTime += dt;
    m_sinceTakeOff += dt;
    const std::vector<cocos2d::CCNode*> nodes = liftedNodes(stateChild);
    for (cocos2d::CCNode* node : nodes) {
        node->setPosition(node->getPosition().x + m_jumpVelocity.x * step,
                          node->getPosition().y + m_jumpVelocity.y * step);
    }
    // The height is tested after the move, so a jump from height 0 needs an upward velocity or it
    // ends in its first update. All lifted nodes return to the origin, or attachments would stay
    // displaced.
    if (m_totalJumpTime > m_model->jumpDuration() || stateChild->getPosition().y <= 0.0f) {
        for (cocos2d::CCNode* node : nodes) {
            node->setPosition(0.0f, 0.0f);
        }
        endJump();
        return;
    }
    // The rise has constant velocity; gravity applies only once the flag is cleared. As the
    // timeout is checked after this step, gravity sets in one update after it has passed.
    if (!m_rising) {
        m_jumpVelocity.x -= m_model->jumpGravity().x * step;
        m_jumpVelocity.y -= m_model->jumpGravity().y * step;
    }
    if (m_sinceTakeOff > m_model->jumpTimeout()) {
        m_rising = false;
    }
    // Another state child may be on show instead, and its frames are left alone.
    if (m_model->syncronizeAnimation() && stateChild == m_jumpAnimation) {
        const int frame = syncFrame(m_jumpVelocity.y, m_model->jumpVelocity().y, m_jumpAnimation->frameCount());
        if (frame >= 0) {
            m_jumpAnimation->setFrame(frame);
        }
    }
}

void QXComponentIsoJump::ownerStateChanged()
{
    if (!m_owner || !m_jumping) {
        return;
    }
    const int state = m_owner->state();
    if (state != kObjectStateDefeated && state != kObjectStateRemoved) {
        return;
    }
    m_jumping = false;
    if (m_jumpAnimation) {
        // The height must be read before the position is reset below. It moves to the body and the
        // owner, so that the defeat begins where the character was drawn: 40 pixels become 2
        // metres for the body and 40 pixels for the node.
        const float h = m_jumpAnimation->getPosition().y;
        if (b2Body* body = m_owner->body(); body && m_owner->physicsWorld()) {
            const b2Vec2 p = body->GetPosition();
            m_owner->physicsWorld()->setTransform(body, b2Vec2(p.x, p.y + h * 0.05f), body->GetAngle());
        }
        m_owner->setPositionY(m_owner->getPosition().y + h);
        if (QXPObjectAsset* asset = assetOwner()) {
            asset->removeStateChild(kStateChildIsoJump, m_jumpAnimation);
        }
        m_jumpAnimation->setPosition(0.0f, 0.0f);
        m_jumpAnimation->setVisible(false);
    }
    if (m_groundAnimation) {
        m_groundAnimation->setVisible(false);
    }
}
