/*
 * Runs a slide for as long as the button is held, swapping the owner's collision fixture and
 * blocking other control meanwhile. m_held follows the button and m_active the slide itself; they
 * differ when a press arrives while the owner is not controllable. update() matches the
 * animation's visibility to m_active and retries a waiting press. Defeat or removal of the owner
 * ends the slide through ownerStateChanged().
 */
#include "world/components/QXComponentSlide.h"

#include "model/catalog/QXModelComponents.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelSound.h"
#include "runtime/QXPAnimationObject.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPObject.h"
#include "world/components/QXFixtureSwap.h"

QXComponentSlide::~QXComponentSlide()
{
    QXFixtureSwap::forget(this);
    if (m_animation) {
        m_animation->release();
    }
}

void QXComponentSlide::initWithModel(QXModelComponent* model)
{
    m_model = dynamic_cast<QXModelComponentSlide*>(model);
    if (m_model && m_model->event() == "kEventButton") {
        bind(kActionButtonPressed, [this](cocos2d::CCObject*) { startSlide(); });
        bind(kActionButtonReleased, [this](cocos2d::CCObject*) { endSlide(); });
    }
}

void QXComponentSlide::setOwner(QXPObject* owner)
{
    QXComponent::setOwner(owner);
    if (!m_model || !owner || m_animation) {
        return;
    }
    if (QXModelAnimation* animation = m_model->animation()) {
        m_animation = QXPAnimationObject::create(animation, owner, true);
        m_animation->setZOrder(owner->getZOrder());
        owner->addChild(m_animation);
        // This reference belongs to the component and is separate from the one held by the owner's
        // child list; the destructor releases it.
        m_animation->retain();
        m_animation->setVisible(false);
    }
}

void QXComponentSlide::startSlide()
{
    if (!m_owner || !m_model) {
        return;
    }
    const int state = m_owner->state();
    if (state == kObjectStateDefeated || state == kObjectStateRemoved) {
        return;
    }
    // Recorded before the controllable check, so a press during another action is remembered and
    // update() can start the slide once control returns.
    m_held = true;
    if (!m_owner->isControllable() || m_active) {
        return;
    }
    m_active = true;
    m_owner->setControllable(false);
    m_owner->setVisible(true);
    QXFixtureSwap::swapIn(m_owner, this, m_model->collisionShape());
    if (QXModelSound* sound = m_model->slideSound()) {
        m_soundId = sound->play(false);
    }
}

void QXComponentSlide::endSlide()
{
    // Cleared before the early return, so letting go while still waiting also cancels the
    // remembered press.
    m_held = false;
    if (!m_active || !m_owner) {
        return;
    }
    m_active = false;
    m_owner->setControllable(true);
    // Its next update sets the visibility again.
    m_owner->setVisible(false);
    QXFixtureSwap::restore(m_owner, this);
    // The id is -1 when no slide sound has been started, so stop() is called only with an id that
    // play() returned. Resetting it afterwards prevents a second stop of the same sound.
    if (QXModelSound* sound = m_model ? m_model->slideSound() : nullptr; sound && m_soundId >= 0) {
        sound->stop(m_soundId);
    }
    m_soundId = -1;
}

void QXComponentSlide::update(float dt)
{
    (void)dt;
    if (m_animation) {
        m_animation->setVisible(m_active);
    }
    // The slide sets controllable to false itself, so this condition can hold only after control
    // has come back with the button still down.
    if (!m_active && m_owner && m_owner->isControllable() && m_held) {
        startSlide();
    }
}

void QXComponentSlide::ownerStateChanged()
{
    if (!m_owner) {
        return;
    }
    const int state = m_owner->state();
    if (state != kObjectStateDefeated && state != kObjectStateRemoved) {
        return;
    }
    if (m_active) {
        m_held = false;
        m_active = false;
        if (m_animation) {
            m_animation->setVisible(false);
        }
    }
    if (QXModelSound* sound = m_model ? m_model->slideSound() : nullptr; sound && m_soundId >= 0) {
        sound->stop(m_soundId);
    }
    m_soundId = -1;
}
