/*
 * Converts the body's angle into a frame number, so that drawn frames stand in for rotating the
 * node. setOwner() creates the animation and attaches it through setActive(), and update() then
 * picks the frame from the body on each step. m_shown records whether the animation is currently
 * attached, which keeps adding and removing paired. The model must be bound before the owner is
 * set, or no animation is created.
 */
#include "world/components/QXComponentRotationMapper.h"

#include <cmath>

#include "model/catalog/QXModelComponents.h"
#include "model/resources/QXModelAnimation.h"
#include "runtime/QXPAnimationObject.h"
#include "world/QXPObjectAsset.h"

QXComponentRotationMapper::~QXComponentRotationMapper()
{
    if (m_animation) {
        m_animation->release();
    }
}

void QXComponentRotationMapper::initWithModel(QXModelComponent* model)
{
    m_model = dynamic_cast<QXModelComponentRotationMapper*>(model);
}

void QXComponentRotationMapper::setOwner(QXPObject* owner)
{
    QXComponent::setOwner(owner);
    if (!m_model || !owner || m_animation) {
        return;
    }
    if (QXModelAnimation* animation = m_model->animation()) {
        m_animation = QXPAnimationObject::create(animation, owner, true);
        m_animation->setZOrder(owner->getZOrder());
        m_animation->retain();
        m_animation->setVisible(false);
        m_animation->reset();
        m_shown = false;
        setActive(true);
    }
}

void QXComponentRotationMapper::setActive(bool active)
{
    m_active = active;
    if (!m_animation) {
        return;
    }
    auto* asset = dynamic_cast<QXPObjectAsset*>(m_owner);
    if (active) {
        // Repeated activation must not add the same state child twice, hence the check on m_shown
        // as well as on the owner's type.
        if (asset && !m_shown) {
            asset->addStateChild(kStateChildRotationMapper, m_animation);
            m_shown = true;
        }
    } else {
        if (asset && m_shown) {
            asset->removeStateChild(kStateChildRotationMapper, m_animation);
        }
        m_shown = false;
        m_animation->setVisible(false);
    }
}

// With 8 frames, 90 degrees gives 2, and 450 gives 10, which wraps to 2. Negative angles count
// back from the end: -90 gives 8 - 2 = 6, while -10 gives 8 itself.
int QXComponentRotationMapper::frameForAngle(float degrees, int frameCount)
{
    const int c = static_cast<int>(std::fabs(degrees) / 360.0 * frameCount);
    return degrees >= 0.0f ? c % frameCount : frameCount - (c % frameCount);
}

void QXComponentRotationMapper::update(float dt)
{
    (void)dt;
    if (!m_active || !m_owner) {
        return;
    }
    // A spawner does not show the animation; once switched off here, the component stays idle
    // until something calls setActive(true).
    if (m_owner->isSpawner()) {
        setActive(false);
        return;
    }
    // Box2D reports radians, so the factor converts to degrees. An owner without a body shows the
    // frame for angle 0.
    const float degrees = m_owner->body() ? m_owner->body()->GetAngle() * 57.29578f : 0.0f;
    if (m_animation && m_animation->frameCount() > 0) {
        // Frame n shows as frame 0: image frames wrap.
        m_animation->setFrame(frameForAngle(degrees, m_animation->frameCount()));
    }
}

void QXComponentRotationMapper::reset()
{
    if (m_owner) {
        m_owner->setRotation(0.0f);
    }
}

void QXComponentRotationMapper::ownerStateChanged()
{
    if (!m_owner || m_owner->state() != kObjectStateDefeated) {
        return;
    }
    m_active = false;
    if (m_animation && m_animation->animation() && m_animation->animation()->frameCount() > 0) {
        if (auto* asset = dynamic_cast<QXPObjectAsset*>(m_owner); asset && m_shown) {
            asset->removeStateChild(kStateChildRotationMapper, m_animation);
        }
        m_shown = false;
        m_animation->setVisible(false);
    }
}
