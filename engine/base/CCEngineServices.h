#pragma once
#include "base/CCGeometry.h"

NS_CC_BEGIN

class CCScheduler;
class CCActionManager;
class CCTouchDispatcher;
class CCKeypadDispatcher;
class CCAccelerometer;
class CCEGLView;

// What nodes, layers, menus and the view need of the running engine, without knowing who
// runs it. The director implements it; `ccEngineServices()` (defined beside the director)
// makes the director on first use, so a node built before any frame still finds a scheduler.
// Nothing here is owned by the caller.
class CCEngineServices {
public:
    virtual CCScheduler* getScheduler() const = 0;
    virtual CCActionManager* getActionManager() const = 0;
    virtual CCTouchDispatcher* getTouchDispatcher() const = 0;
    virtual CCKeypadDispatcher* getKeypadDispatcher() const = 0;
    virtual CCAccelerometer* getAccelerometer() const = 0;
    // The design size after policy adjustment (the frame size until one is set).
    virtual CCSize getWinSize() const = 0;

    // From the view: its design state changed; it is about to be destroyed.
    virtual void viewDesignChanged(CCEGLView* view) = 0;
    virtual void viewDestroyed(CCEGLView* view) = 0;
    // From the view: minimised, and back; passed to the application, if there is one.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

protected:
    ~CCEngineServices() = default;
};

// Never null.
CCEngineServices* ccEngineServices();

NS_CC_END
