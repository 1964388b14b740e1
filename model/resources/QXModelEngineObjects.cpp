/*
 * Builds cocos2d objects from sprite, container and font models. Sprites and animations look their
 * frames up by name in the shared frame cache, so those frames must be loaded before either is
 * made. Ownership differs: createSprite() returns an autoreleased sprite, while createAnimation()
 * and createLabel() hand the caller a reference to release.
 */
#include "model/resources/QXModelEngineObjects.h"
// The engine objects that resource models make: sprites, frame animations, textures, labels,
// and the director's visible area.
#include <cmath>
#include "base/CCFileUtils.h"
#include "base/DebugLog.h"
#include "model/resources/QXModelFont.h"
#include "model/resources/QXModelSprite.h"
#include "model/resources/QXModelSpriteContainer.h"

#include "actions/CCAction.h"
#include "director/CCDirector.h"
#include "label/CCLabelBMFont.h"
#include "render/CCTextureCache.h"
#include "sprite/CCAnimation.h"
#include "sprite/CCSprite.h"
#include "sprite/CCSpriteFrameCache.h"

USING_NS_CC;

namespace {

constexpr int kFramesPerSecond = 30;
// Marks the frame animation among a sprite's actions, so it can be found or stopped by tag.
constexpr int kAnimationActionTag = 76;

}  // namespace

void qxVisibleArea(CCSize* size, CCPoint* origin)
{
    CCDirector* director = CCDirector::sharedDirector();
    *size = director->getVisibleSize();
    *origin = director->getVisibleOrigin();
}

CCSpriteFrame* QXModelSprite::spriteFrame() const
{
    return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName().c_str());
}

CCSprite* QXModelSprite::createSprite() const
{
    CCSpriteFrame* frame = spriteFrame();
    if (!frame)
        return nullptr;
    CCSprite* sprite = CCSprite::createWithSpriteFrame(frame);
    if (sprite)
        sprite->setAnchorPoint(ccp(0.5, 0.5));
    return sprite;
}

CCSprite* QXModelSpriteContainer::createAnimation(float speed, bool loop)
{
    if (spriteCount() == 0) {
        debugLog("null sprite or sprites count");
        return nullptr;
    }
    // A sprite without a frame in the cache would make the animation show a null frame.
    QXModelSprite* first = nullptr;
    std::vector<CCSpriteFrame*> frames;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_sprites, object) {
        auto* model = static_cast<QXModelSprite*>(object);
        // Uncached sprites are left out, and the first one with a frame also supplies the sprite,
        // so it starts on the animation's first picture.
        if (CCSpriteFrame* frame = model->spriteFrame()) {
            if (!first)
                first = model;
            frames.push_back(frame);
        }
    }
    CCSprite* sprite = first ? first->createSprite() : nullptr;
    if (!sprite) {
        debugLog("null sprite model");
        return nullptr;
    }
    // This reference belongs to the caller on both returns below.
    sprite->retain();
    // A single picture needs no action, so such a sprite carries none with the animation tag.
    if (frames.size() == 1)
        return sprite;

    CCAnimation* animation = CCAnimation::create();
    for (CCSpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    // Speed 2 with an animation speed of 0.5 gives 1/30 second per frame, and 2 with 1 gives 1/60.
    // The sign is dropped, so a negative speed does not play backwards.
    double delay = std::fabs((1.0 / kFramesPerSecond) / speed / m_animationSpeed);
    // A zero speed makes the delay infinite and a huge one can round it to 0 as a float; both fall
    // back to 1/30 second.
    if (!std::isfinite(delay) || delay == 0.0 || static_cast<float>(delay) == 0.0f)
        delay = 1.0 / kFramesPerSecond;
    animation->setDelayPerUnit(static_cast<float>(delay));
    CCActionInterval* animate = CCAnimate::create(animation);
    CCAction* action = loop ? static_cast<CCAction*>(CCRepeatForever::create(animate))
                            : static_cast<CCAction*>(CCRepeat::create(animate, 1));
    // The tag goes on the outer repeat action, since that is the one the sprite runs.
    action->setTag(kAnimationActionTag);
    sprite->runAction(action);
    return sprite;
}

// Uses the first sprite only and prefers its effect image to the plain one: a cached effect
// texture, then the effect file, then the image file. An effect file that fails to load also falls
// through to the plain image.
CCTexture2D* QXModelSpriteContainer::texture() const
{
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

CCLabelBMFont* QXModelFont::createLabel() const
{
    auto* label = new CCLabelBMFont();
    // On failure the reference from new is released here; on success it passes to the caller.
    if (!label->initWithString("0", fontFilePath().c_str(), -1.0f, kCCTextAlignmentLeft, CCPointZero)) {
        label->release();
        return nullptr;
    }
    label->setAlignment(kCCTextAlignmentLeft);
    // Anchored at the middle of the left edge, so longer text grows to the right.
    label->setAnchorPoint(ccp(0, 0.5));
    return label;
}
