/*
 * Turns a finger drag into character movement. A touch is claimed only when the control is visible
 * and the finger lands in its square; later moves go through steer and are scaled by the model's
 * sensitivity before reaching the shared input controller. Lifting the finger clears the
 * direction.
 */
#include "screens/objects/QXPObjectManipulator.h"

#include "base/DebugLog.h"
#include "director/CCDirector.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"
#include "model/catalog/QXModelObjectUi.h"
#include "runtime/QXPInputController.h"
#include "screens/objects/QXPObjectPlacement.h"

USING_NS_CC;

void QXPObjectManipulator::setModel(QXModelObjectManipulator* model)
{
    m_model = model;
    // Decided once here, so move events test a flag instead of comparing text; a null model counts
    // as relative.
    m_absolute = model && model->controlStyle() == "kControlStyleAbsolute";
}

float QXPObjectManipulator::sensitivity()
{
    return m_model ? m_model->sensitivity() : 0.0f;
}

bool qxpTouchInsideControl(CCNode* node, QXModelObject* model, CCTouch* touch)
{
    const CCPoint scale = model->scale(0.0f, 0);
    // A scale of (1.5, 1) gives a square from -75 to 75 across and -50 to 50 up. The model is read
    // unchecked, so callers test it first.
    const float w = scale.x * 100.0f;
    const float h = scale.y * 100.0f;
    const CCRect square(-w * 0.5f, -h * 0.5f, w, h);
    return square.containsPoint(node->convertToNodeSpace(touch->getLocation()));
}

QXPObjectButtonJoystick::QXPObjectButtonJoystick()
{
    init();
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

QXPObjectButtonJoystick* QXPObjectButtonJoystick::create(QXModelObjectManipulator* model)
{
    if (!model)
        return nullptr;
    QXPObjectButtonJoystick* joystick = new QXPObjectButtonJoystick();
    joystick->setModel(model);
    joystick->autorelease();
    return joystick;
}

void QXPObjectButtonJoystick::setModel(QXModelObjectManipulator* model)
{
    QXPObjectManipulator::setModel(model);
    if (model)
        setPosition(model->position(0.0f, 0));
}

bool QXPObjectButtonJoystick::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    if (!m_model)
        return false;
    const CCPoint local = convertToNodeSpace(touch->getLocation());
    debugLog("location :%f %f ", local.x, local.y);
    if (!qxpVisibleInTree(this) || !qxpTouchInsideControl(this, m_model, touch))
        return false;
    // Kept in view coordinates because steer expects view deltas; the hit test above uses the
    // other, y-up location.
    m_start = touch->getLocationInView();
    return true;
}

CCPoint QXPObjectButtonJoystick::steer(const CCPoint& viewDelta)
{
    const CCPoint v(viewDelta.x, -viewDelta.y);
    // Turning about the origin changes the direction of the movement but not its length; the
    // model's degrees become radians here.
    return v.rotateByAngle(CCPointZero, m_model->rotation(0.0f, 0) * 0.0174533f);
}

void QXPObjectButtonJoystick::ccTouchMoved(CCTouch* touch, CCEvent*)
{
    if (!m_model)
        return;
    const float s = sensitivity();
    QXPInputController* input = QXPInputController::sharedInputController();
    if (isAbsolute()) {
        const CCPoint v = steer(touch->getLocationInView() - touch->getPreviousLocationInView());
        // Each event adds its own step: sensitivity 2 and 10 points to the right move by 2.
        input->moveCharactersByInput(s * v.x * 0.1f, s * v.y * 0.1f);
    } else {
        const CCPoint v = steer(touch->getLocationInView() - m_start);
        // Measured from the start point, so a resting finger keeps its direction: sensitivity 2
        // and 50 points give length 1.
        input->applyMoveDirection(v * (s * 0.01f));
    }
}

void QXPObjectButtonJoystick::ccTouchEnded(CCTouch*, CCEvent*)
{
    QXPInputController::sharedInputController()->applyMoveDirection(CCPointZero);
}
