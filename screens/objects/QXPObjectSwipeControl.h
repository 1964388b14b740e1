#pragma once
#include <cstdint>
#include "input/CCTouchDelegateProtocol.h"
#include "scene/CCNode.h"

class QXModelObjectSwipeControl;

// A swipe area: a quick stroke (past 30 points within 0.5 s) that begins inside its square sends
// one swipe action (13 left, 14 right, 15 up, 16 down) to the input controller's subscribers.
// A pending swipe is an explicit flag timed on the monotonic clock, so strokes from the view's
// first row or column count and wall-clock jumps do not. It registers itself with the touch
// dispatcher (priority 0, swallowing); the screen removes it. The model is its user object.
class QXPObjectSwipeControl : public cocos2d::CCNode, public cocos2d::CCTargetedTouchDelegate {
public:
    static constexpr float kThreshold = 30.0f;
    static constexpr int64_t kMaxStroke100ns = 5000000;

    // Autoreleased.
    static QXPObjectSwipeControl* create(QXModelObjectSwipeControl* model);

    void setModel(QXModelObjectSwipeControl* model);
    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;

    bool swipePending() const { return m_pending; }

private:
    explicit QXPObjectSwipeControl(QXModelObjectSwipeControl* model);
    void clearSwipe();
    // 1 left, 2 right, 3 up, 4 down.
    void fireSwipe(int direction);

    QXModelObjectSwipeControl* m_model = nullptr;
    cocos2d::CCPoint m_start;
    int64_t m_startTime = 0;
    bool m_pending = false;
};
