/*
 * Holds an ordered list of sprite models and presents it as a frame animation at 30 frames per
 * second. Loading takes two passes: initWithDictionary reads duration and speed, then
 * initConnectionsWithDictionary resolves the sprites and derives a zero duration from their count.
 * Afterwards setTime moves the model's clock, which the current-frame queries turn into a list
 * index, while createAnimation builds a cocos2d sprite that animates on its own from the same
 * list. The texture flag is pushed to the sprites and also gates texture().
 */
#include "model/QXModelSpriteContainer.h"
#include <cmath>
#include "model/QXModelIdList.h"
#include "model/QXModelRemoval.h"
#include "model/QXModelSprite.h"
#include "model/QXNumeric.h"
#include "model/QXPAttributeFloat.h"
#include "actions/CCActionInterval.h"
#include "sprite/CCAnimation.h"
#include "sprite/CCSprite.h"
#include "sprite/CCSpriteFrameCache.h"

USING_NS_CC;

namespace {

constexpr int kFramesPerSecond = 30;
constexpr int kAnimationActionTag = 76;

}  // namespace

QXModelSpriteContainer::QXModelSpriteContainer()
    : QXModel("QXModelSpriteContainer", "Sprite Container"), m_sprites(new CCArray())
{
    // The cast relies on addAttribute building a QXPAttributeFloat for the kQXAttrFloat type code.
    auto declare = [this](const char* name) {
        return static_cast<QXPAttributeFloat*>(addAttribute(name, kQXAttrFloat, 0, nullptr, 0));
    };
    m_brightness = declare("Brightness");
    m_contrast = declare("Contrast");
    m_hue = declare("Hue");
    m_saturation = declare("Saturation");
}

QXModelSpriteContainer::~QXModelSpriteContainer()
{
    m_sprites->release();
}

int QXModelSpriteContainer::spriteCount() const
{
    return static_cast<int>(m_sprites->count());
}

QXModelSprite* QXModelSpriteContainer::spriteAt(int index) const
{
    if (index < 0 || index >= spriteCount())
        return nullptr;
    return static_cast<QXModelSprite*>(m_sprites->objectAtIndex(static_cast<unsigned int>(index)));
}

bool QXModelSpriteContainer::containsSprite(const QXModelSprite* sprite) const
{
    return sprite && m_sprites->containsObject(sprite);
}

void QXModelSpriteContainer::addSprite(QXModelSprite* sprite)
{
    if (!sprite)
        return;
    // A sprite added late takes the container's current flag, so setTextureFlag may run before or
    // after the list is filled.
    sprite->setTextureFlag(m_textureFlag);
    m_sprites->addObject(sprite);
}

void QXModelSpriteContainer::setTextureFlag(bool flag)
{
    m_textureFlag = flag;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_sprites, object) {
        static_cast<QXModelSprite*>(object)->setTextureFlag(flag);
    }
}

void QXModelSpriteContainer::setTime(float t)
{
    // The speed scales the clock: at speed 2, t = 0.5 sets time 1.0, which is frame 30.
    setCurrentTime(m_animationSpeed * t);
}

int QXModelSpriteContainer::currentFrameIndex() const
{
    const int n = spriteCount();
    // With -1, spriteAt returns null and the size queries fall back to CCSizeZero.
    if (n == 0)
        return -1;
    const float frame = currentTime() * static_cast<float>(kFramesPerSecond);
    const int i = qxTruncToInt(frame);
    // C++ remainders keep the sign of the dividend, so n is added before the second modulo. With 4
    // sprites, frame -1 gives -1, then 3, and so wraps to the last sprite.
    return ((i % n) + n) % n;
}

CCSize QXModelSpriteContainer::currentFrameSize() const
{
    QXModelSprite* sprite = spriteAt(currentFrameIndex());
    return sprite ? sprite->sourceSize() : CCSizeZero;
}

CCSize QXModelSpriteContainer::currentFrameSpriteSize() const
{
    QXModelSprite* sprite = spriteAt(currentFrameIndex());
    return sprite ? sprite->size() : CCSizeZero;
}

CCSpriteFrame* QXModelSpriteContainer::spriteFrameAt(int index) const
{
    const int n = spriteCount();
    if (n == 0)
        return nullptr;
    // Negative indexes clamp to the first sprite, while those past the end wrap: with 4 sprites,
    // -3 gives 0 and 5 gives 1.
    if (index < 0)
        index = 0;
    return spriteAt(index % n)->spriteFrame();
}

CCSprite* QXModelSpriteContainer::createAnimation(float speed, bool loop)
{
    if (spriteCount() == 0) {
        debugLog("null sprite or sprites count");
        return nullptr;
    }
    // A sprite without a frame in the cache would make the animation show a null frame.
    std::vector<QXModelSprite*> usable;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_sprites, object) {
        auto* sprite = static_cast<QXModelSprite*>(object);
        if (sprite->spriteFrame())
            usable.push_back(sprite);
    }
    CCSprite* sprite = usable.empty() ? nullptr : usable.front()->createSprite();
    if (!sprite) {
        debugLog("null sprite model");
        return nullptr;
    }
    // This reference goes to the caller, who must release it; createSprite's result would
    // otherwise depend on other owners.
    sprite->retain();
    // One usable frame needs no action, so the still sprite is returned as it is.
    if (usable.size() == 1)
        return sprite;

    CCAnimation* animation = CCAnimation::create();
    for (QXModelSprite* s : usable)
        animation->addSpriteFrame(s->spriteFrame());
    // Both speeds divide the frame time: speed 2 on a model speed of 1 gives about 0.0167 s. The
    // absolute value means a negative speed plays forward.
    double delay = std::fabs((1.0 / kFramesPerSecond) / speed / m_animationSpeed);
    // A zero speed gives infinity and a huge one can shrink to zero once narrowed to float; both
    // fall back to 1/30 s.
    if (!std::isfinite(delay) || delay == 0.0 || static_cast<float>(delay) == 0.0f)
        delay = 1.0 / kFramesPerSecond;
    animation->setDelayPerUnit(static_cast<float>(delay));
    CCActionInterval* animate = CCAnimate::create(animation);
    CCAction* action = loop ? static_cast<CCAction*>(CCRepeatForever::create(animate))
                            : static_cast<CCAction*>(CCRepeat::create(animate, 1));
    action->setTag(kAnimationActionTag);
    sprite->runAction(action);
    return sprite;
}

CCTexture2D* QXModelSpriteContainer::texture() const
{
    // The file name comes from the first sprite's id, hence the empty check. The effect image wins
    // over the plain one, and the cache is asked for it before the disk.
    if (!m_textureFlag || spriteCount() == 0)
        return nullptr;
    const std::string id = std::to_string(spriteAt(0)->id());
    const std::string effect = "data/effects/QXModelSprite_ID" + id + ".png";
    const std::string image = "data/images/QXModelSprite_ID" + id + ".png";
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    if (CCTexture2D* cached = cache->textureForKey(effect.c_str()))
        return cached;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    if (files->isFileExist(effect)) {
        if (CCTexture2D* loaded = cache->addImage(effect.c_str()))
            return loaded;
    }
    if (files->isFileExist(image))
        return cache->addImage(image.c_str());
    return nullptr;
}

void QXModelSpriteContainer::initWithDictionary(CCDictionary* entry)
{
    QXModel::initWithDictionary(entry);
    if (!entry)
        return;
    m_duration = entry->valueForKey("duration")->floatValue();
    m_animationSpeed = entry->valueForKey("animationSpeed")->floatValue();
    // A zero speed would hold the clock at 0 in setTime and divide by zero in createAnimation.
    if (m_animationSpeed == 0.0f)
        m_animationSpeed = 1.0f;
}

CCDictionary* QXModelSpriteContainer::getDictionary()
{
    CCDictionary* dict = QXModel::getDictionary();
    dict->setObject(CCString::createWithFormat("%f", m_duration), "duration");
    dict->setObject(CCString::createWithFormat("%f", m_animationSpeed), "animationSpeed");
    return dict;
}

void QXModelSpriteContainer::initConnectionsWithDictionary(CCDictionary* entry)
{
    CCArray* found = CCArray::create();
    qxAppendModelsById<QXModelSprite>(entry, "sprites", found, "QXModelSpriteContainer");
    CCObject* object = nullptr;
    CCARRAY_FOREACH(found, object) {
        addSprite(static_cast<QXModelSprite*>(object));
    }
    // Must follow the loop, since it counts the sprites just added: 15 of them give 0.5 s. A
    // nonzero duration from the data is kept.
    if (m_duration == 0.0f)
        m_duration = static_cast<float>(spriteCount()) / kFramesPerSecond;
}

CCDictionary* QXModelSpriteContainer::getConnectionsDictionary()
{
    CCDictionary* dict = QXModel::getConnectionsDictionary();
    dict->setObject(qxModelIdList(m_sprites), "sprites");
    return dict;
}

void QXModelSpriteContainer::remove()
{
    // Iterates over a copy, so a removal that alters m_sprites cannot upset the loop; the copy
    // also retains each sprite meanwhile.
    CCArray* sprites = CCArray::createWithArray(m_sprites);
    CCObject* object = nullptr;
    CCARRAY_FOREACH(sprites, object) {
        qxRemoveOwnedModel(static_cast<QXModel*>(object));
    }
    QXModel::remove();
}

QXModel* QXModelSpriteContainer::clone()
{
    QXModelSpriteContainer* copy = new QXModelSpriteContainer();
    QXModelController::sharedInstance()->addModel(copy, -1);
    copy->copyFrom(this);
    // Set before the loop because addSprite hands this flag to each cloned sprite.
    copy->m_textureFlag = m_textureFlag;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_sprites, object) {
        auto* spriteCopy = static_cast<QXModelSprite*>(static_cast<QXModelSprite*>(object)->clone());
        copy->addSprite(spriteCopy);
    }
    // Derived from the count whatever the source's duration was: 12 sprites give 0.4 s.
    copy->m_duration = static_cast<float>(copy->spriteCount()) / kFramesPerSecond;
    return copy;
}
