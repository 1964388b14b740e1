#pragma once
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// What the program implements: called by CCApplication::run and the window events.
class CCApplicationProtocol {
public:
    virtual ~CCApplicationProtocol() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

// The process's application object. The constructor only records the instance (it may run at
// static initialisation). The program's delegate derives from both this class and
// CCApplicationProtocol.
class CCApplication {
public:
    CCApplication();
    virtual ~CCApplication();

    static CCApplication* sharedApplication();
    // The instance's protocol side, or null.
    static CCApplicationProtocol* sharedProtocol();

    // Calls applicationDidFinishLaunching once, then loops: pump events; when animating and
    // the interval has passed, one frame; else wait for events. Returns 0 on quit or end(),
    // after the running scene has been released and the autorelease pool drained.
    int run();
    void setAnimationInterval(double interval);
};

NS_CC_END
