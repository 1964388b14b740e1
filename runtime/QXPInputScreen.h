#pragma once

namespace cocos2d {
class CCLayer;
class CCNode;
}

// The screen side of key, keypad and highlight input. The screens layer's screen base
// implements it and installs the running-screen source at start; the runtime reaches screens
// only through this.
class QXPInputScreen {
public:
    virtual ~QXPInputScreen() = default;

    virtual void activateHighlightedButton() = 0;
    // 12 up, 13 down, 14 left, 15 right.
    virtual void moveHighlight(int direction) = 0;
    // The screen as a layer: its keypad handlers and whether it takes the keypad itself.
    virtual cocos2d::CCLayer* inputLayer() = 0;

    // The running screen, or null. Without a source there is none.
    using RunningScreenSource = QXPInputScreen* (*)();
    static void setRunningScreenSource(RunningScreenSource source);
    static QXPInputScreen* runningScreen();

    // The screen a node sits on: its nearest ancestor that is a screen, or null.
    static cocos2d::CCNode* enclosingScreen(cocos2d::CCNode* node);
};
