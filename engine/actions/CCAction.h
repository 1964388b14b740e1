#pragma once
#include <vector>
#include "base/CCArray.h"
#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "base/ccTypes.h"

NS_CC_BEGIN

class CCNode;

// Something a node does over time. The action manager calls startWithTarget, then step(dt)
// once per frame until isDone, then stop.
class CCAction : public CCObject {
public:
    virtual bool isDone() { return true; }
    virtual void startWithTarget(CCNode* target);
    virtual void stop();
    virtual void step(float dt);
    // t in [0, 1].
    virtual void update(float) override {}

    CCNode* getTarget() const { return m_pTarget; }
    void setTarget(CCNode* target) { m_pTarget = target; }
    CCNode* getOriginalTarget() const { return m_pOriginalTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

protected:
    CCNode* m_pOriginalTarget = nullptr;
    CCNode* m_pTarget = nullptr;
    int m_nTag = kCCActionTagInvalid;
};

class CCFiniteTimeAction : public CCAction {
public:
    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }

protected:
    float m_fDuration = 0.0f;
};

// An action with a duration. The first step after a start evaluates progress 0; later steps
// clamp(elapsed / duration, 0, 1). A duration <= 0 or NaN shows the start state first and the
// end state on the next step; an infinite duration stays at 0.
class CCActionInterval : public CCFiniteTimeAction {
public:
    bool initWithDuration(float duration);
    bool isDone() override;
    void step(float dt) override;
    void startWithTarget(CCNode* target) override;
    float getElapsed() const { return m_elapsed; }
    // Elapsed time beyond the duration (0 while running).
    float excessTime() const;

protected:
    float m_elapsed = 0.0f;
    bool m_bFirstTick = true;
    bool m_bInstantDuration = false;
    bool m_bInstantDone = false;
};

// Runs the inner action `times` times (1 runs it once).
class CCRepeat : public CCActionInterval {
public:
    ~CCRepeat() override;
    static CCRepeat* create(CCFiniteTimeAction* action, unsigned int times);
    bool initWithAction(CCFiniteTimeAction* action, unsigned int times);
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() override;
    CCFiniteTimeAction* getInnerAction() const { return m_pInnerAction; }

private:
    CCFiniteTimeAction* m_pInnerAction = nullptr;
    unsigned int m_uTimes = 0;
    unsigned int m_uTotal = 0;
};

// Restarts the inner action whenever it is done, carrying the excess time, at most once per
// step. Never done.
class CCRepeatForever : public CCActionInterval {
public:
    ~CCRepeatForever() override;
    static CCRepeatForever* create(CCActionInterval* action);
    bool initWithAction(CCActionInterval* action);
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() override { return false; }
    CCActionInterval* getInnerAction() const { return m_pInnerAction; }

private:
    CCActionInterval* m_pInnerAction = nullptr;
};

// Runs its actions one after the other.
class CCSequence : public CCActionInterval {
public:
    ~CCSequence() override;
    static CCSequence* create(CCFiniteTimeAction* first, ...);
    static CCSequence* createWithTwoActions(CCFiniteTimeAction* first, CCFiniteTimeAction* second);
    static CCSequence* create(CCArray* actions);
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() override;

private:
    bool initWithActions(const std::vector<CCFiniteTimeAction*>& actions);
    std::vector<CCFiniteTimeAction*> m_actions;
    size_t m_current = 0;
};

class CCDelayTime : public CCActionInterval {
public:
    static CCDelayTime* create(float duration);
};

// Opacity 255 x (1 - t), always from full.
class CCFadeOut : public CCActionInterval {
public:
    static CCFadeOut* create(float duration);
    void update(float t) override;
};

// Opacity 255 x t.
class CCFadeIn : public CCActionInterval {
public:
    static CCFadeIn* create(float duration);
    void update(float t) override;
};

// Linear from the opacity at start to `opacity`.
class CCFadeTo : public CCActionInterval {
public:
    static CCFadeTo* create(float duration, GLubyte opacity);
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

private:
    GLubyte m_toOpacity = 0;
    GLubyte m_fromOpacity = 0;
};

class CCMoveTo : public CCActionInterval {
public:
    static CCMoveTo* create(float duration, const CCPoint& position);
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

protected:
    CCPoint m_end;
    CCPoint m_start;
    CCPoint m_delta;
};

class CCMoveBy : public CCMoveTo {
public:
    static CCMoveBy* create(float duration, const CCPoint& delta);
    void startWithTarget(CCNode* target) override;

private:
    CCPoint m_by;
};

class CCScaleTo : public CCActionInterval {
public:
    static CCScaleTo* create(float duration, float scale);
    static CCScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

private:
    float m_endX = 1, m_endY = 1, m_startX = 1, m_startY = 1;
};

class CCRotateBy : public CCActionInterval {
public:
    static CCRotateBy* create(float duration, float degrees);
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

private:
    float m_by = 0, m_start = 0;
};

// Instant actions: done after their first step.
class CCActionInstant : public CCFiniteTimeAction {
public:
    bool isDone() override { return m_bDone; }
    void startWithTarget(CCNode* target) override;
    void step(float dt) override;

protected:
    bool m_bDone = false;
};

class CCCallFunc : public CCActionInstant {
public:
    static CCCallFunc* create(CCObject* target, SEL_CallFunc selector);
    void update(float t) override;

protected:
    CCObject* m_pSelectorTarget = nullptr; // not retained
    SEL_CallFunc m_pCallFunc = nullptr;
};

class CCCallFuncN : public CCActionInstant {
public:
    static CCCallFuncN* create(CCObject* target, SEL_CallFuncN selector);
    void update(float t) override;

private:
    CCObject* m_pSelectorTarget = nullptr;
    SEL_CallFuncN m_pCallFuncN = nullptr;
};

class CCShow : public CCActionInstant {
public:
    static CCShow* create();
    void update(float t) override;
};

class CCHide : public CCActionInstant {
public:
    static CCHide* create();
    void update(float t) override;
};

NS_CC_END
