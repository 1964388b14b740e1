#pragma once
#include "actions/CCAction.h"
#include "base/CCArray.h"

NS_CC_BEGIN

class CCSpriteFrame;

class CCAnimationFrame : public CCObject {
public:
    ~CCAnimationFrame() override;
    bool initWithSpriteFrame(CCSpriteFrame* frame, float delayUnits);
    CCSpriteFrame* getSpriteFrame() const { return m_pSpriteFrame; }
    float getDelayUnits() const { return m_fDelayUnits; }

private:
    CCSpriteFrame* m_pSpriteFrame = nullptr;
    float m_fDelayUnits = 1.0f;
};

// A list of frames with a delay per unit. It plays once and does not restore the original
// frame afterwards.
class CCAnimation : public CCObject {
public:
    CCAnimation();
    ~CCAnimation() override;
    // Empty.
    static CCAnimation* create();
    static CCAnimation* createWithSpriteFrames(CCArray* frames, float delayPerUnit);

    // One delay unit; a null frame is ignored, with a log line.
    void addSpriteFrame(CCSpriteFrame* frame);
    void setDelayPerUnit(float seconds) { m_fDelayPerUnit = seconds; }
    float getDelayPerUnit() const { return m_fDelayPerUnit; }
    float getTotalDelayUnits() const { return m_fTotalDelayUnits; }
    float getDuration() const { return m_fTotalDelayUnits * m_fDelayPerUnit; }
    CCArray* getFrames() const { return m_pFrames; }
    unsigned int getLoops() const { return m_uLoops; }
    void setLoops(unsigned int loops) { m_uLoops = loops; }
    bool getRestoreOriginalFrame() const { return m_bRestoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_bRestoreOriginalFrame = restore; }

private:
    CCArray* m_pFrames;
    float m_fTotalDelayUnits = 0.0f;
    float m_fDelayPerUnit = 0.0f;
    unsigned int m_uLoops = 1;
    bool m_bRestoreOriginalFrame = false;
};

// Plays an animation on a sprite: at progress t it shows the last frame starting at or before
// t, and keeps the last frame at the end. Other targets are left alone.
class CCAnimate : public CCActionInterval {
public:
    ~CCAnimate() override;
    static CCAnimate* create(CCAnimation* animation);
    bool initWithAnimation(CCAnimation* animation);
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    CCAnimation* getAnimation() const { return m_pAnimation; }

private:
    CCAnimation* m_pAnimation = nullptr;
    std::vector<float> m_splitTimes;
    int m_shownFrame = -1;
    CCSpriteFrame* m_pOrigFrame = nullptr;
};

NS_CC_END
