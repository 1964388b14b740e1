/*
 * Runs timed and instant changes on a node. A caller starts an action with startWithTarget, feeds
 * it frame times through step until isDone, then calls stop. The interval base turns elapsed time
 * into a progress value from 0 to 1 and hands it to update, where the concrete actions work out
 * opacity, position, scale or rotation. Repeats and sequences override step instead, drive inner
 * actions through the same cycle and hold a reference to them until destroyed. The create
 * functions return autoreleased objects, so a caller that wants to keep one must retain it.
 */
#include "actions/CCAction.h"

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include "base/ccMacros.h"
#include "scene/CCNode.h"

NS_CC_BEGIN

namespace {
template <class T>
T* autoreleased(T* action)
{
    action->autorelease();
    return action;
}

// Turns NaN, infinite, zero and negative frame times into 0, so one bad value cannot spoil
// m_elapsed or run it backwards.
float sanitizedDt(float dt)
{
    return std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
}

// The next pass of a repeated action: starts it over and carries the time its last pass ran
// past its end, once.
void restartCarryingExcess(CCFiniteTimeAction* inner, CCNode* target)
{
    CCActionInterval* interval = dynamic_cast<CCActionInterval*>(inner);
    // Read before the restart, because startWithTarget sets m_elapsed back to 0. An inner action
    // that is not an interval carries nothing over.
    const float excess = interval ? interval->excessTime() : 0.0f;
    inner->stop();
    inner->startWithTarget(target);
    // The first step after a start shows progress 0 and ignores its dt, so it takes a step of its
    // own before the excess can count. When a 1 s action reached 1.25 s, the new pass goes to 0
    // here and to 0.25 with the next step.
    inner->step(0.0f);
    if (excess > 0.0f) {
        inner->step(excess);
    }
}
}

void CCAction::startWithTarget(CCNode* target)
{
    m_pOriginalTarget = m_pTarget = target;
}

// Leaves m_pOriginalTarget set. The composites below test getTarget() to tell whether an inner
// action still needs stopping.
void CCAction::stop()
{
    m_pTarget = nullptr;
}

void CCAction::step(float) {}

// CCActionInterval

bool CCActionInterval::initWithDuration(float duration)
{
    m_bInstantDuration = !(duration > 0.0f); // also NaN
    // An unusable duration is stored as FLT_MIN, which stays positive; the flag, not this number,
    // decides how step and isDone treat the action.
    m_fDuration = m_bInstantDuration ? FLT_MIN : duration;
    m_elapsed = 0.0f;
    m_bFirstTick = true;
    m_bInstantDone = false;
    return true;
}

void CCActionInterval::startWithTarget(CCNode* target)
{
    CCFiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0f;
    m_bFirstTick = true;
    m_bInstantDone = false;
}

// An instant duration needs its own flag because it ends on the second step even if that step's dt
// is 0 and m_elapsed has not moved.
bool CCActionInterval::isDone()
{
    if (m_bInstantDuration) {
        return m_bInstantDone;
    }
    return !m_bFirstTick && m_elapsed >= m_fDuration;
}

float CCActionInterval::excessTime() const
{
    if (m_bInstantDuration) {
        return m_elapsed;
    }
    return m_elapsed > m_fDuration ? m_elapsed - m_fDuration : 0.0f;
}

void CCActionInterval::step(float dt)
{
    dt = sanitizedDt(dt);
    // The first step drops its dt so that the start state is shown. A 1 s action stepped by 0.5 s
    // gives progress 0, 0.5 and 1, and so needs three steps.
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_elapsed = 0.0f;
        update(0.0f);
        return;
    }
    m_elapsed += dt;
    if (m_bInstantDuration) {
        m_bInstantDone = true;
        update(1.0f);
        return;
    }
    update(clampf(m_elapsed / m_fDuration, 0.0f, 1.0f));
}

// CCRepeat

CCRepeat::~CCRepeat()
{
    CC_SAFE_RELEASE(m_pInnerAction);
}

CCRepeat* CCRepeat::create(CCFiniteTimeAction* action, unsigned int times)
{
    CCRepeat* repeat = new CCRepeat();
    if (!repeat->initWithAction(action, times)) {
        delete repeat;
        return nullptr;
    }
    return autoreleased(repeat);
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* action, unsigned int times)
{
    if (!action) {
        return false;
    }
    // This total serves getDuration(), for instance when a sequence adds up its parts; the end of
    // a repeat is decided by counting passes.
    initWithDuration(action->getDuration() * static_cast<float>(times));
    // Retained before the old one is released, so passing the action already held does not destroy
    // it in between.
    action->retain();
    CC_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = action;
    m_uTimes = times;
    return true;
}

void CCRepeat::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_uTotal = 0;
    m_pInnerAction->startWithTarget(target);
}

void CCRepeat::stop()
{
    // After the last pass step() has already stopped the inner action and so cleared its target;
    // the test avoids a second stop.
    if (m_pInnerAction->getTarget()) {
        m_pInnerAction->stop();
    }
    CCActionInterval::stop();
}

bool CCRepeat::isDone()
{
    return m_uTotal >= m_uTimes;
}

// Counts a pass when the inner action is done and restarts it within the same step. At most one
// pass is counted per step, however large dt is. With `times` 0 the repeat is done from the start
// and the inner action is not stepped at all.
void CCRepeat::step(float dt)
{
    if (isDone()) {
        return;
    }
    m_pInnerAction->step(dt);
    if (!m_pInnerAction->isDone()) {
        return;
    }
    ++m_uTotal;
    if (isDone()) {
        m_pInnerAction->stop();
        return;
    }
    restartCarryingExcess(m_pInnerAction, m_pTarget);
}

// CCRepeatForever

CCRepeatForever::~CCRepeatForever()
{
    CC_SAFE_RELEASE(m_pInnerAction);
}

CCRepeatForever* CCRepeatForever::create(CCActionInterval* action)
{
    CCRepeatForever* repeat = new CCRepeatForever();
    if (!repeat->initWithAction(action)) {
        delete repeat;
        return nullptr;
    }
    return autoreleased(repeat);
}

bool CCRepeatForever::initWithAction(CCActionInterval* action)
{
    if (!action) {
        return false;
    }
    action->retain();
    CC_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = action;
    return true;
}

void CCRepeatForever::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_pInnerAction->startWithTarget(target);
}

void CCRepeatForever::stop()
{
    if (m_pInnerAction->getTarget()) {
        m_pInnerAction->stop();
    }
    CCActionInterval::stop();
}

void CCRepeatForever::step(float dt)
{
    m_pInnerAction->step(dt);
    if (!m_pInnerAction->isDone()) {
        return;
    }
    restartCarryingExcess(m_pInnerAction, m_pTarget);
}

// CCSequence

CCSequence::~CCSequence()
{
    for (CCFiniteTimeAction* a : m_actions) {
        a->release();
    }
}

// Fails for an empty list, so a sequence returned by create() has at least one action;
// startWithTarget relies on that for m_actions[0].
bool CCSequence::initWithActions(const std::vector<CCFiniteTimeAction*>& actions)
{
    float total = 0.0f;
    for (CCFiniteTimeAction* a : actions) {
        a->retain();
        m_actions.push_back(a);
        total += a->getDuration();
    }
    initWithDuration(total);
    return !m_actions.empty();
}

// The argument list must end with a null pointer, which is what stops the loop. A null first
// argument gives an empty list and a null result.
CCSequence* CCSequence::create(CCFiniteTimeAction* first, ...)
{
    std::vector<CCFiniteTimeAction*> actions;
    va_list args;
    va_start(args, first);
    for (CCFiniteTimeAction* a = first; a; a = va_arg(args, CCFiniteTimeAction*)) {
        actions.push_back(a);
    }
    va_end(args);
    CCSequence* seq = new CCSequence();
    if (!seq->initWithActions(actions)) {
        delete seq;
        return nullptr;
    }
    return autoreleased(seq);
}

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* first, CCFiniteTimeAction* second)
{
    return create(first, second, nullptr);
}

CCSequence* CCSequence::create(CCArray* array)
{
    std::vector<CCFiniteTimeAction*> actions;
    if (array) {
        for (CCObject* o : array->data()) {
            if (CCFiniteTimeAction* a = dynamic_cast<CCFiniteTimeAction*>(o)) {
                actions.push_back(a);
            }
        }
    }
    CCSequence* seq = new CCSequence();
    if (!seq->initWithActions(actions)) {
        delete seq;
        return nullptr;
    }
    return autoreleased(seq);
}

void CCSequence::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_current = 0;
    m_actions[0]->startWithTarget(target);
}

void CCSequence::stop()
{
    if (m_current < m_actions.size() && m_actions[m_current]->getTarget()) {
        m_actions[m_current]->stop();
    }
    CCActionInterval::stop();
}

bool CCSequence::isDone()
{
    return m_current >= m_actions.size();
}

// Steps the current action and moves on when it is done. The next one is started and given step(0)
// in the same frame; time the finished one ran over is not passed on. For a delay, two calls and a
// fade, the frame that ends the delay also makes both calls and puts the fade at progress 0.
void CCSequence::step(float dt)
{
    if (isDone()) {
        return;
    }
    CCFiniteTimeAction* current = m_actions[m_current];
    current->step(dt);
    // Instant actions finish in their first step: run through them in the same frame.
    while (current->isDone()) {
        current->stop();
        if (++m_current >= m_actions.size()) {
            return;
        }
        current = m_actions[m_current];
        current->startWithTarget(m_pTarget);
        current->step(0.0f);
        // An interval action has just shown its start state and needs later frames, so the loop
        // ends here; after an instant one it goes on.
        if (!dynamic_cast<CCActionInstant*>(current)) {
            break;
        }
    }
}

// Simple interval actions

CCDelayTime* CCDelayTime::create(float duration)
{
    CCDelayTime* a = new CCDelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}

CCFadeOut* CCFadeOut::create(float duration)
{
    CCFadeOut* a = new CCFadeOut();
    a->initWithDuration(duration);
    return autoreleased(a);
}

// The cast to GLubyte drops the fraction: t 0.5 gives 127.5 and sets 127. A target without
// CCRGBAProtocol is left alone.
void CCFadeOut::update(float t)
{
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(m_pTarget)) {
        rgba->setOpacity(static_cast<GLubyte>(255.0f * (1.0f - t)));
    }
}

CCFadeIn* CCFadeIn::create(float duration)
{
    CCFadeIn* a = new CCFadeIn();
    a->initWithDuration(duration);
    return autoreleased(a);
}

void CCFadeIn::update(float t)
{
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(m_pTarget)) {
        rgba->setOpacity(static_cast<GLubyte>(255.0f * t));
    }
}

CCFadeTo* CCFadeTo::create(float duration, GLubyte opacity)
{
    CCFadeTo* a = new CCFadeTo();
    a->initWithDuration(duration);
    a->m_toOpacity = opacity;
    return autoreleased(a);
}

void CCFadeTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(target)) {
        m_fromOpacity = rgba->getOpacity();
    }
}

void CCFadeTo::update(float t)
{
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(m_pTarget)) {
        // The difference is taken as int, so fading down works: from 200 to 100, t 0.25 gives 200
        // - 25 = 175.
        rgba->setOpacity(static_cast<GLubyte>(m_fromOpacity + (m_toOpacity - m_fromOpacity) * t));
    }
}

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position)
{
    CCMoveTo* a = new CCMoveTo();
    a->initWithDuration(duration);
    a->m_end = position;
    return autoreleased(a);
}

// Fixes start and distance once per run; update sets positions from these, so moves made by others
// in between are overwritten.
void CCMoveTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    m_delta = m_end - m_start;
}

void CCMoveTo::update(float t)
{
    if (m_pTarget) {
        m_pTarget->setPosition(m_start + m_delta * t);
    }
}

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& delta)
{
    CCMoveBy* a = new CCMoveBy();
    a->initWithDuration(duration);
    a->m_by = delta;
    return autoreleased(a);
}

// Bypasses CCMoveTo::startWithTarget, which would derive the distance from m_end. Here the offset
// is given and the end follows from it, so a restart moves the node by the full offset again.
void CCMoveBy::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    m_delta = m_by;
    m_end = m_start + m_by;
}

CCScaleTo* CCScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

CCScaleTo* CCScaleTo::create(float duration, float sx, float sy)
{
    CCScaleTo* a = new CCScaleTo();
    a->initWithDuration(duration);
    a->m_endX = sx;
    a->m_endY = sy;
    return autoreleased(a);
}

void CCScaleTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void CCScaleTo::update(float t)
{
    if (m_pTarget) {
        m_pTarget->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
    }
}

CCRotateBy* CCRotateBy::create(float duration, float degrees)
{
    CCRotateBy* a = new CCRotateBy();
    a->initWithDuration(duration);
    a->m_by = degrees;
    return autoreleased(a);
}

void CCRotateBy::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // Reading the angle at the start of a run makes repeats add up: 90 degrees run three times
    // from 0 ends at 270.
    m_start = target->getRotation();
}

void CCRotateBy::update(float t)
{
    if (m_pTarget) {
        m_pTarget->setRotation(m_start + m_by * t);
    }
}

// Instant actions

void CCActionInstant::startWithTarget(CCNode* target)
{
    CCFiniteTimeAction::startWithTarget(target);
    m_bDone = false;
}

void CCActionInstant::step(float)
{
    if (!m_bDone) {
        // Set before update() so that a step reached from inside the callback does not run it
        // again.
        m_bDone = true;
        update(1.0f);
    }
}

CCCallFunc* CCCallFunc::create(CCObject* target, SEL_CallFunc selector)
{
    CCCallFunc* a = new CCCallFunc();
    a->m_pSelectorTarget = target;
    a->m_pCallFunc = selector;
    return autoreleased(a);
}

void CCCallFunc::update(float)
{
    if (m_pSelectorTarget && m_pCallFunc) {
        (m_pSelectorTarget->*m_pCallFunc)();
    }
}

CCCallFuncN* CCCallFuncN::create(CCObject* target, SEL_CallFuncN selector)
{
    CCCallFuncN* a = new CCCallFuncN();
    a->m_pSelectorTarget = target;
    a->m_pCallFuncN = selector;
    return autoreleased(a);
}

// Passes on the node the action runs on, not the object that owns the selector.
void CCCallFuncN::update(float)
{
    if (m_pSelectorTarget && m_pCallFuncN) {
        (m_pSelectorTarget->*m_pCallFuncN)(m_pTarget);
    }
}

CCShow* CCShow::create()
{
    return autoreleased(new CCShow());
}

void CCShow::update(float)
{
    if (m_pTarget) {
        m_pTarget->setVisible(true);
    }
}

CCHide* CCHide::create()
{
    return autoreleased(new CCHide());
}

void CCHide::update(float)
{
    if (m_pTarget) {
        m_pTarget->setVisible(false);
    }
}

NS_CC_END
