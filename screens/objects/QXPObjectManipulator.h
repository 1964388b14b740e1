#pragma once
#include "input/CCTouchDelegateProtocol.h"
#include "scene/CCNode.h"

namespace cocos2d {
class CCTouch;
}
class QXModelObject;
class QXModelObjectManipulator;

// Base of the joystick and the tilt control: the control's model (a plain pointer, the screen
// model keeps it alive) and whether it steers in the absolute style.
class QXPObjectManipulator : public cocos2d::CCNode {
public:
    // Requires a model.
    virtual void setModel(QXModelObjectManipulator* model);
    virtual float sensitivity();
    virtual void unusedControlSlot() {}

    bool isAbsolute() const { return m_absolute; }
    QXModelObjectManipulator* manipulatorModel() const { return m_model; }

protected:
    QXModelObjectManipulator* m_model = nullptr;
    bool m_absolute = false;
};

// Whether a touch lies in the control's square: the model's scale x 100 points on each axis,
// centred on the node.
bool qxpTouchInsideControl(cocos2d::CCNode* node, QXModelObject* model, cocos2d::CCTouch* touch);

// The on-screen joystick: absolute style moves the characters by each finger movement,
// relative style sets their move direction from the offset to where the finger came down.
// It registers itself with the touch dispatcher (priority 0, swallowing); the screen removes it.
class QXPObjectButtonJoystick : public QXPObjectManipulator, public cocos2d::CCTargetedTouchDelegate {
public:
    static QXPObjectButtonJoystick* create(QXModelObjectManipulator* model);

    void setModel(QXModelObjectManipulator* model) override;
    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;

    const cocos2d::CCPoint& startPoint() const { return m_start; }

private:
    QXPObjectButtonJoystick();
    // View movement (y down) turned into game axes and by the model's rotation.
    cocos2d::CCPoint steer(const cocos2d::CCPoint& viewDelta);

    cocos2d::CCPoint m_start;
};
