/*
 * Turns a list of sprite frames into timed playback on a sprite. Frames are collected into an
 * animation as delay units, and the action converts these units once into start times between 0
 * and 1. Starting the action may save what the sprite shows, each update maps progress to a frame
 * index and swaps the frame when the index changes, and stopping puts the saved frame back.
 */
#include "sprite/CCAnimation.h"

#include "base/DebugLog.h"
#include "sprite/CCSprite.h"
#include "sprite/CCSpriteFrame.h"

NS_CC_BEGIN

CCAnimationFrame::~CCAnimationFrame()
{
    CC_SAFE_RELEASE(m_pSpriteFrame);
}

bool CCAnimationFrame::initWithSpriteFrame(CCSpriteFrame* frame, float delayUnits)
{
    // Retaining before releasing keeps the frame alive when the same one is set again.
    CC_SAFE_RETAIN(frame);
    CC_SAFE_RELEASE(m_pSpriteFrame);
    m_pSpriteFrame = frame;
    m_fDelayUnits = delayUnits;
    return true;
}

CCAnimation::CCAnimation() : m_pFrames(new CCArray()) {}

CCAnimation::~CCAnimation()
{
    m_pFrames->release();
}

CCAnimation* CCAnimation::create()
{
    CCAnimation* animation = new CCAnimation();
    animation->autorelease();
    return animation;
}

CCAnimation* CCAnimation::createWithSpriteFrames(CCArray* frames, float delayPerUnit)
{
    CCAnimation* animation = create();
    if (frames) {
        for (CCObject* o : frames->data()) {
            // An element of another type casts to null, which addSpriteFrame skips.
            animation->addSpriteFrame(dynamic_cast<CCSpriteFrame*>(o));
        }
    }
    animation->setDelayPerUnit(delayPerUnit);
    return animation;
}

void CCAnimation::addSpriteFrame(CCSpriteFrame* frame)
{
    if (!frame) {
        debugLog("[CCAnimation] null sprite frame ignored");
        return;
    }
    CCAnimationFrame* f = new CCAnimationFrame();
    f->initWithSpriteFrame(frame, 1.0f);
    m_pFrames->addObject(f);
    f->release();
    // Kept in step with the array, since getDuration multiplies it: 5 frames at 0.1 seconds per
    // unit last 0.5 seconds.
    m_fTotalDelayUnits += 1.0f;
}

CCAnimate::~CCAnimate()
{
    CC_SAFE_RELEASE(m_pAnimation);
    CC_SAFE_RELEASE(m_pOrigFrame);
}

CCAnimate* CCAnimate::create(CCAnimation* animation)
{
    CCAnimate* animate = new CCAnimate();
    if (!animate->initWithAnimation(animation)) {
        delete animate;
        return nullptr;
    }
    animate->autorelease();
    return animate;
}

bool CCAnimate::initWithAnimation(CCAnimation* animation)
{
    if (!animation) {
        return false;
    }
    initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    animation->retain();
    CC_SAFE_RELEASE(m_pAnimation);
    m_pAnimation = animation;
    // Start times are fractions of the total units, so four equal frames give 0, 0.25, 0.5 and
    // 0.75. They are computed once here, so frames added to the animation later are not shown by
    // this action.
    m_splitTimes.clear();
    const float total = animation->getTotalDelayUnits();
    float accumulated = 0.0f;
    for (CCObject* o : animation->getFrames()->data()) {
        m_splitTimes.push_back(total > 0.0f ? accumulated / total : 0.0f);
        accumulated += static_cast<CCAnimationFrame*>(o)->getDelayUnits();
    }
    return true;
}

void CCAnimate::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // No index equals -1, so the first update sets a frame even when it is frame 0.
    m_shownFrame = -1;
    CC_SAFE_RELEASE_NULL(m_pOrigFrame);
    if (m_pAnimation->getRestoreOriginalFrame()) {
        if (CCSprite* sprite = dynamic_cast<CCSprite*>(target)) {
            m_pOrigFrame = sprite->displayFrame();
            m_pOrigFrame->retain();
        }
    }
}

void CCAnimate::stop()
{
    if (m_pOrigFrame) {
        if (CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget)) {
            sprite->setDisplayFrame(m_pOrigFrame);
        }
    }
    CCActionInterval::stop();
}

void CCAnimate::update(float t)
{
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (!sprite || m_splitTimes.empty()) {
        return;
    }
    int index = 0;
    if (t >= 1.0f) {
        index = static_cast<int>(m_splitTimes.size()) - 1;
    } else {
        // Start times ascend, so the scan ends at the first one beyond t. With 0, 0.25, 0.5 and
        // 0.75, t = 0.6 gives index 2.
        for (size_t i = 0; i < m_splitTimes.size(); ++i) {
            if (m_splitTimes[i] <= t) {
                index = static_cast<int>(i);
            } else {
                break;
            }
        }
    }
    if (index != m_shownFrame) {
        m_shownFrame = index;
        CCAnimationFrame* frame = static_cast<CCAnimationFrame*>(m_pAnimation->getFrames()->data()[index]);
        sprite->setDisplayFrame(frame->getSpriteFrame());
    }
}

NS_CC_END
