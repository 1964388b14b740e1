#pragma once
#include "base/CCObject.h"

// Who is told of a game action. Components and objects implement it and subscribe with the
// input controller; they unsubscribe from that same controller before they go (the
// controller keeps plain pointers).
//
// `sender` is null for keyboard, gamepad, keypad and the on-screen control buttons, and the
// button for action buttons. Notifications (swipes, switches) arrive as presses; actions 11
// and 12 carry the on/off difference.
class QXPActionSubscriber {
public:
    virtual ~QXPActionSubscriber() = default;
    virtual void actionPressed(int action, cocos2d::CCObject* sender) = 0;
    virtual void actionReleased(int action, cocos2d::CCObject* sender) = 0;
};
