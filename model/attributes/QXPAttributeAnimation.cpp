/*
 * Manages the reference count and registration of the animation model that an attribute owns. An
 * animation arrives from a setter, from a saved id, from a clone or from setSingleSprite, which
 * builds one on demand; each path retains or takes over one reference before it drops the old one.
 * The looped flag is kept here as well as on the animation, so it survives while no animation is
 * set. The source container is a plain pointer that is not retained, and unlink and dropModelLinks
 * both clear it.
 */
#include "model/attributes/QXPAttributeAnimation.h"
#include "model/attributes/QXAttributeRow.h"
#include "model/QXDataAccess.h"
#include "model/resources/QXModelAnimation.h"
#include "model/QXModelIdList.h"
#include "model/flow/QXModelObject.h"
#include "model/QXModelRemoval.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "model/attributes/QXPAttributeSprite.h"

USING_NS_CC;

namespace {

// Compares pointers and not just ids, so another model registered under the same id does not
// count. The model must not be null.
bool isRegistered(QXModel* model)
{
    return QXModelController::sharedInstance()->modelById(model->id()) == model;
}

}  // namespace

QXPAttributeAnimation::~QXPAttributeAnimation()
{
    CC_SAFE_RELEASE(m_animation);
}

// An unregistered animation brings its creation reference, which this attribute takes over without
// a retain. Retaining before the release keeps the object alive when the same registered animation
// is passed again.
void QXPAttributeAnimation::adopt(QXModelAnimation* animation)
{
    if (animation && isRegistered(animation))
        animation->retain();
    CC_SAFE_RELEASE(m_animation);
    m_animation = animation;
}

// An animation without frames hides the container, even though the pointer is still stored.
QXModelSpriteContainer* QXPAttributeAnimation::sourceSprite() const
{
    return m_animation && m_animation->frameCount() > 0 ? m_sourceSprite : nullptr;
}

void QXPAttributeAnimation::setAnimation(QXModelAnimation* animation)
{
    if (!animation)
        return;
    // Setting the same animation again skips the reference change but still applies the flag and
    // sends both notices.
    if (animation != m_animation) {
        animation->retain();
        CC_SAFE_RELEASE(m_animation);
        m_animation = animation;
    }
    m_animation->setLooped(m_looped);
    if (m_owner)
        m_owner->attributeChanged(this);
    valueChanged();
}

void QXPAttributeAnimation::setLooped(bool looped)
{
    m_looped = looped;
    if (m_animation)
        m_animation->setLooped(looped);
}

// Reuses the current animation when there is one, so other references to it see the new frame.
// With no container the frames go but the animation and its duration stay.
void QXPAttributeAnimation::setSingleSprite(QXModelSpriteContainer* container)
{
    QXModelController* controller = QXModelController::sharedInstance();
    if (!m_animation) {
        auto* animation = new QXModelAnimation();
        // A starting length, which the last line replaces once a frame has been added.
        animation->setDuration(3.0f);
        animation->setLooped(m_looped);
        controller->addModel(animation, -1);
        adopt(animation);
    }
    m_animation->removeAllFrames();
    if (!container) {
        m_sourceSprite = nullptr;
        return;
    }
    m_sourceSprite = container;
    QXModel* model = controller->createModel("QXModelObjectImage");
    auto* image = dynamic_cast<QXModelObject*>(model);
    if (!image) {
        debugLog("[QXPAttributeAnimation] - no image object model for a one-frame animation");
        return;
    }
    image->setPosition(CCPointZero);
    if (auto* sprite = dynamic_cast<QXPAttributeSprite*>(image->attributeNamed("Image")))
        sprite->setValue(container);
    m_animation->addFrame(image);
    // A model the registry refused belongs to its creator; the frame list holds it now.
    if (!isRegistered(image))
        image->release();
    // The length follows the container's sprite count at 30 sprites per second: 15 sprites give
    // 0.5 seconds.
    m_animation->setDuration(static_cast<float>(container->spriteCount()) / 30.0f);
}

void QXPAttributeAnimation::initConnectionsWithDictionary(CCDictionary* value)
{
    const CCString* text = qxNonEmptyValue(value, "value");
    if (!text)
        return;
    // An id below 1 clears the animation, while a missing or empty "value" has already returned
    // and keeps the current one.
    const int id = text->intValue();
    QXModelAnimation* animation =
        id > 0 ? QXModelController::sharedInstance()->modelById<QXModelAnimation>(static_cast<unsigned int>(id), "QXPAttributeAnimation")
               : nullptr;
    if (animation)
        animation->retain();
    CC_SAFE_RELEASE(m_animation);
    m_animation = animation;
    if (m_animation)
        m_looped = m_animation->isLooped();
}

CCDictionary* QXPAttributeAnimation::getConnectionsDictionary()
{
    CCDictionary* dict = QXPAttribute::getConnectionsDictionary();
    if (dict && m_animation)
        dict->setObject(CCString::createWithFormat("%d", static_cast<int>(m_animation->id())), "value");
    return dict;
}

// A source without an animation leaves the current one in place. Otherwise the clone replaces it,
// so later edits to one attribute's animation don't reach the other.
void QXPAttributeAnimation::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    auto* source = dynamic_cast<QXPAttributeAnimation*>(other);
    if (!source || !source->m_animation)
        return;
    auto* copy = static_cast<QXModelAnimation*>(source->m_animation->clone());
    adopt(copy);
    m_looped = copy->isLooped();
}

void QXPAttributeAnimation::unlink()
{
    if (!m_animation)
        return;
    // The members are cleared first, so a call back into this attribute during the removal finds
    // no animation to release twice. The attribute's own reference is released last, which keeps
    // the object alive until the removal is done.
    QXModelAnimation* animation = m_animation;
    m_animation = nullptr;
    m_sourceSprite = nullptr;
    qxRemoveOwnedModel(animation);
    animation->release();
}

void QXPAttributeAnimation::setDeclaredDefault(const QXAttributeDefault& def)
{
    if (def.kind == QXAttributeDefault::kFlag)
        m_looped = def.i != 0;
}

// Gives up the reference without removing the animation from the registry, which is what separates
// it from unlink.
void QXPAttributeAnimation::dropModelLinks()
{
    m_sourceSprite = nullptr;
    CC_SAFE_RELEASE_NULL(m_animation);
}
