/*
 * Subtracts damage from hit points at most once per cooldown and shows a damage animation on the
 * owner while it plays. Reaching zero starts nothing by itself: a caller reads the health and
 * starts the countdown, which `update` runs down before it marks the owner defeated.
 */
#include "world/components/QXComponentHealth.h"

#include <chrono>

#include "model/catalog/QXModelComponents.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelSound.h"
#include "runtime/QXPAnimationObject.h"
#include "world/QXPObjectAsset.h"

namespace {

int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QXComponentHealth::Clock& clockSlot()
{
    // One slot serves all health components, so replacing the clock also affects those with a
    // cooldown already running.
    static QXComponentHealth::Clock clock = &steadyMilliseconds;
    return clock;
}

}  // namespace

void QXComponentHealth::setClock(Clock clock)
{
    clockSlot() = clock ? clock : &steadyMilliseconds;
}

QXComponentHealth::~QXComponentHealth()
{
    // The owner may still hold the animation after this release, so the callback that targets this
    // component has to be cleared first.
    if (m_damageAnimation) {
        m_damageAnimation->setFinishCallback(nullptr, nullptr);
        m_damageAnimation->release();
    }
}

void QXComponentHealth::initWithModel(QXModelComponent* model)
{
    m_model = dynamic_cast<QXModelComponentHealth*>(model);
    if (m_model) {
        m_health = m_model->health();
        m_lives = m_model->lives();
    }
}

void QXComponentHealth::setOwner(QXPObject* owner)
{
    QXComponent::setOwner(owner);
    // The model must be set before the owner, or no animation is built. A repeated call keeps the
    // existing animation.
    if (!m_model || !owner || m_damageAnimation) {
        return;
    }
    if (QXModelAnimation* animation = m_model->takingDamageAnimation()) {
        m_damageAnimation = QXPAnimationObject::create(animation, owner, true);
        m_damageAnimation->setZOrder(owner->getZOrder());
        m_damageAnimation->retain();
        m_damageAnimation->setFinishCallback(
            static_cast<cocos2d::SEL_CallFunc>(&QXComponentHealth::onDamageAnimationFinished), this);
        m_damageAnimation->setVisible(false);
    }
}

bool QXComponentHealth::applyDamage(int amount, float cooldown)
{
    const int64_t now = clockSlot()();
    // A hit at 1000 ms with a cooldown of 0.5 sets the end to 1500: a hit at 1499 is refused, one
    // at 1500 counts.
    if (now < m_cooldownEnd) {
        return false;
    }
    m_health -= amount;
    if (m_health < 0) {
        m_health = 0;
    }
    m_cooldownEnd = now + static_cast<int64_t>(cooldown * 1000.0f);
    if (m_model) {
        if (QXModelSound* sound = m_model->takingDamageSound()) {
            sound->play(false);
        }
    }
    if (m_damageAnimation) {
        m_damageAnimation->restart();
        // A further hit while the animation is still shown only restarts it, so the state child is
        // added once.
        if (auto* asset = dynamic_cast<QXPObjectAsset*>(m_owner); asset && !m_shown) {
            asset->addStateChild(kStateChildHealth, m_damageAnimation);
            m_shown = true;
        }
    }
    return true;
}

void QXComponentHealth::onDamageAnimationFinished()
{
    if (!m_damageAnimation) {
        return;
    }
    if (auto* asset = dynamic_cast<QXPObjectAsset*>(m_owner); asset && m_shown) {
        asset->removeStateChild(kStateChildHealth, m_damageAnimation);
    }
    m_shown = false;
    m_damageAnimation->setVisible(false);
}

void QXComponentHealth::startCountdown()
{
    // Calls during a running countdown do not extend it. Without a model the delay is 0, and the
    // next update defeats the owner.
    if (!m_countingDown) {
        m_countingDown = true;
        m_countdown = m_model ? m_model->deathDelay() : 0.0f;
    }
}

void QXComponentHealth::update(float dt)
{
    if (!m_countingDown) {
        return;
    }
    m_countdown -= dt;
    if (m_countdown <= 0.0f) {
        m_countingDown = false;
        if (auto* asset = dynamic_cast<QXPObjectAsset*>(m_owner)) {
            asset->markDefeated();
        }
    }
}

void QXComponentHealth::ownerStateChanged()
{
    if (!m_owner || m_owner->state() != kObjectStateDefeated || !m_damageAnimation) {
        return;
    }
    if (m_damageAnimation->animation() && m_damageAnimation->animation()->frameCount() > 0) {
        onDamageAnimationFinished();
    }
}
