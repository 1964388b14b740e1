/*
 * Shows a model's sprite as a child node and keeps its placement and opacity in step with the
 * model at m_time on track m_track. The frame animation is a tagged action on that child, so it
 * can be paused, stopped and restarted apart from the model's own timeline. m_frameAnimation holds
 * a reference to it, which lets resetTimer run it again after stopAnimations. Once the autohide
 * fade starts, m_faded makes update leave the opacity to the fade.
 */
#include "screens/objects/QXPObjectImage.h"

#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "model/catalog/QXModelObjectButton.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "screens/objects/QXPObjectPlacement.h"
#include "sprite/CCSprite.h"

USING_NS_CC;

namespace {

// Visits direct children only and skips those that are not sprites. The call must not add or
// remove children, as the loop goes by index.
template <class Call>
void forEachSprite(CCNode* node, Call call)
{
    CCArray* children = node->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (CCSprite* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i)))
            call(sprite);
    }
}

}  // namespace

QXPObjectImage::QXPObjectImage(QXModelObject* model, float speed, bool loop) : m_model(model)
{
    init();
    if (!model)
        return;
    if (QXModelSpriteContainer* container = model->displaySprite()) {
        if (CCSprite* sprite = container->createAnimation(speed, loop)) {
            addChild(sprite);
            // createAnimation hands over an owning reference; the node tree keeps the sprite.
            sprite->release();
            m_frameAnimation = sprite->getActionByTag(kFrameAnimationTag);
            // Retained because stopping the sprite's actions would otherwise free it, and
            // resetTimer may need it later.
            CC_SAFE_RETAIN(m_frameAnimation);
        }
    }
    setRotation(model->rotation(0.0f, 0));
    const CCPoint scale = model->scale(0.0f, 0);
    setScaleX(scale.x);
    setScaleY(scale.y);
    setPosition(stickToEdge() ? model->screenPosition(0.0f, 0) : model->position(0.0f, 0));
    setUserData(model);
    setContentSize(model->defaultSize());
    // Applies the model's state at time 0, so the image is right before its first frame. A step of
    // 0 leaves the clock where it is.
    update(0.0f);
}

QXPObjectImage::~QXPObjectImage()
{
    // An image that goes without ever being cleaned up (built for an animation that was never
    // shown) still has its sprites' frame animation and fade running; the action manager would
    // hold those sprites, and they the manager, for good.
    CCArray* children = getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        static_cast<CCNode*>(children->objectAtIndex(i))->cleanup();
    CC_SAFE_RELEASE(m_frameAnimation);
}

QXPObjectImage* QXPObjectImage::create(QXModelObject* model, float speed, bool loop)
{
    QXPObjectImage* image = new QXPObjectImage(model, speed, loop);
    image->autorelease();
    return image;
}

bool QXPObjectImage::stickToEdge() const
{
    auto* image = dynamic_cast<QXModelObjectImage*>(m_model);
    return image && image->stickToEdge();
}

void QXPObjectImage::update(float dt)
{
    if (!m_model)
        return;
    m_time += dt;
    auto* image = dynamic_cast<QXModelObjectImage*>(m_model);
    const float autohide = image ? image->autohide() : 0.0f;
    // An autohide of 0, or a model that is not an image, means no fade. With a value of 2, the
    // first update at 2 seconds or later starts it; an image hidden at that moment waits until it
    // is visible.
    if (autohide > 0.0f && isVisible() && !m_faded && m_time >= autohide) {
        CCArray* children = getChildren();
        for (unsigned int i = 0; i < children->count(); ++i)
            static_cast<CCNode*>(children->objectAtIndex(i))
                ->runAction(CCRepeat::create(CCFadeOut::create(kFadeSeconds), 1));
        m_faded = true;
    }
    qxpPlaceFromModel(this, m_model, m_time, m_track, stickToEdge());
    // Writing the model's opacity during the fade would undo it on each frame. Placement above
    // goes on regardless.
    if (!m_faded) {
        const GLubyte opacity = qxpOpacityByte(m_model->opacity(m_time, m_track) * m_opacityFactor);
        CCArray* children = getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i)))
                rgba->setOpacity(opacity);
        }
    }
}

void QXPObjectImage::resetTimer()
{
    if (m_model) {
        m_time = 0.0f;
        m_model->setCurrentTime(0.0f);
    }
    forEachSprite(this, [this](CCSprite* sprite) {
        if (!m_faded)
            sprite->setOpacity(255);
        if (CCAction* running = sprite->getActionByTag(kFrameAnimationTag)) {
            // stopAllActions drops the sprite's reference, so the action is held across the call.
            // Running it again starts it from its first frame.
            running->retain();
            sprite->stopAllActions();
            sprite->runAction(running);
            running->release();
        } else if (m_frameAnimation) {
            sprite->runAction(m_frameAnimation);
        }
    });
}

// Pausing keeps the actions and their progress, so resumeAnimations goes on from the same point.
// stopAnimations removes them, and resetTimer is then the way to start again.
void QXPObjectImage::pauseAnimations()
{
    forEachSprite(this, [](CCSprite* sprite) { sprite->getActionManager()->pauseTarget(sprite); });
}

void QXPObjectImage::resumeAnimations()
{
    forEachSprite(this, [](CCSprite* sprite) { sprite->getActionManager()->resumeTarget(sprite); });
}

void QXPObjectImage::stopAnimations()
{
    // A sprite without a running frame animation is left alone, so its other actions, such as a
    // fade, go on. With one, the sprite's other actions end too.
    forEachSprite(this, [](CCSprite* sprite) {
        if (sprite->getActionByTag(kFrameAnimationTag))
            sprite->stopAllActions();
    });
}

void QXPObjectImage::showFrame(int index)
{
    QXModelSpriteContainer* container = m_model ? m_model->displaySprite() : nullptr;
    if (!container)
        return;
    // A missing frame leaves the picture as it is. A frame animation still running can replace the
    // chosen frame at its next step, so stop or pause it for a lasting still.
    CCSpriteFrame* frame = container->spriteFrameAt(index);
    if (!frame)
        return;
    forEachSprite(this, [frame](CCSprite* sprite) { sprite->setDisplayFrame(frame); });
}
