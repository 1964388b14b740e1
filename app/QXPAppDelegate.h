#pragma once
#include "director/CCApplication.h"

// The engine's application object and the game's launch, background and foreground handling.
// One instance lives for the whole process; the process entry makes it before the loop runs.
class QXPAppDelegate : public cocos2d::CCApplication, public cocos2d::CCApplicationProtocol {
public:
    QXPAppDelegate();
    ~QXPAppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
