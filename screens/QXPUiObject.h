#pragma once
#include "base/CCObject.h"

namespace cocos2d {
class CCMenuItem;
}
class QXModelObjectButton;

// The screen's side of a UI object. Every object a UI object creator returns is an engine node;
// those that animate with the screen's tracks also implement this. The screen drives them: it
// calls the node's `update` every frame and these when its track changes.
class QXPUiObject {
public:
    virtual ~QXPUiObject() = default;
    // 0 open, 1 idle, 2 close.
    virtual void setAnimationTrack(int track) { (void)track; }
    // The animation timer starts over (images and buttons).
    virtual void resetTimer() {}
    // A runtime object goes back to its start state (text objects).
    virtual void resetObject() {}
};

// A button as the screen sees it. The class implementing it is also the engine menu item that
// `menuItem` returns (the screen puts it alone into a menu with tag 100); its user object is
// its model.
class QXPUiButton : public QXPUiObject {
public:
    // The button's model, or null. Not retained by the caller.
    virtual QXModelObjectButton* buttonModel() const = 0;
    virtual cocos2d::CCMenuItem* menuItem() = 0;
    // The menu target, called with the button when it is activated; clears the press and
    // release callbacks. The target is not retained.
    virtual void setTarget(cocos2d::CCObject* target, cocos2d::SEL_MenuHandler selector) = 0;
    // Member functions of `target` called with the button when it is pressed and released.
    virtual void setPressReleaseCallbacks(cocos2d::CCObject* target, cocos2d::SEL_MenuHandler press,
                                          cocos2d::SEL_MenuHandler release) = 0;
};
