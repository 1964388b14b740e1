/*
 * Recognises one quick stroke per touch. A touch that begins in the square records its start point
 * and time and arms the pending flag; moves then either fire a direction or drop the stroke when
 * it is too slow. Firing, expiry and lifting the finger all disarm it through clearSwipe.
 */
#include "screens/objects/QXPObjectSwipeControl.h"

#include "base/CCClock.h"
#include "director/CCDirector.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"
#include "model/catalog/QXModelObjectUi.h"
#include "runtime/QXPInputController.h"
#include "screens/objects/QXPObjectManipulator.h"
#include "screens/objects/QXPObjectPlacement.h"

USING_NS_CC;

QXPObjectSwipeControl::QXPObjectSwipeControl(QXModelObjectSwipeControl* model)
{
    init();
    setModel(model);
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

QXPObjectSwipeControl* QXPObjectSwipeControl::create(QXModelObjectSwipeControl* model)
{
    QXPObjectSwipeControl* control = new QXPObjectSwipeControl(model);
    control->autorelease();
    return control;
}

void QXPObjectSwipeControl::setModel(QXModelObjectSwipeControl* model)
{
    m_model = model;
    setPosition(model ? model->position(0.0f, 0) : CCPointZero);
    setUserObject(model);
}

void QXPObjectSwipeControl::clearSwipe()
{
    m_pending = false;
    m_start = CCPointZero;
    m_startTime = 0;
}

bool QXPObjectSwipeControl::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    if (!m_model || !qxpVisibleInTree(this) || !qxpTouchInsideControl(this, m_model, touch))
        return false;
    m_start = touch->getLocationInView();
    m_startTime = ccSystemTime100ns();
    m_pending = true;
    return true;
}

void QXPObjectSwipeControl::ccTouchMoved(CCTouch* touch, CCEvent*)
{
    if (!m_pending)
        return;
    // The age is checked only when the finger moves, and before the distance, so a long stroke
    // arriving at exactly 0.5 s is already too late.
    if (ccSystemTime100ns() - m_startTime >= kMaxStroke100ns) {
        clearSwipe();
        return;
    }
    const CCPoint d = touch->getLocationInView() - m_start;
    // Horizontal movement is tested first: a diagonal of (35, -50) counts as right, not up. View y
    // grows downwards, so positive y is down.
    if (d.x > kThreshold)
        fireSwipe(2);
    else if (d.x < -kThreshold)
        fireSwipe(1);
    else if (d.y > kThreshold)
        fireSwipe(4);
    else if (d.y < -kThreshold)
        fireSwipe(3);
}

void QXPObjectSwipeControl::fireSwipe(int direction)
{
    // Disarmed before subscribers are told, so further moves of the same touch send nothing.
    // Direction 2 goes out as action 14.
    clearSwipe();
    QXPInputController::sharedInputController()->notifyAction(this, 12 + direction, 0);
}

void QXPObjectSwipeControl::ccTouchEnded(CCTouch*, CCEvent*)
{
    clearSwipe();
}
