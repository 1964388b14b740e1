#include "director/CCApplication.h"

#include <algorithm>
#include "base/CCClock.h"
#include "base/CCObject.h"
#include "director/CCDirector.h"
#include "platform/CCEGLView.h"

NS_CC_BEGIN

namespace {
CCApplication*& applicationInstance()
{
    static CCApplication* instance = nullptr;
    return instance;
}
}

CCApplication::CCApplication()
{
    applicationInstance() = this;
}

CCApplication::~CCApplication()
{
    if (applicationInstance() == this) {
        applicationInstance() = nullptr;
    }
}

CCApplication* CCApplication::sharedApplication()
{
    return applicationInstance();
}

CCApplicationProtocol* CCApplication::sharedProtocol()
{
    return dynamic_cast<CCApplicationProtocol*>(applicationInstance());
}

void CCApplication::setAnimationInterval(double interval)
{
    CCDirector::sharedDirector()->setAnimationInterval(interval);
}

int CCApplication::run()
{
    CCApplicationProtocol* app = dynamic_cast<CCApplicationProtocol*>(this);
    if (app && !app->applicationDidFinishLaunching()) {
        return 0;
    }
    CCDirector* director = CCDirector::sharedDirector();
    CCClock* clock = ccClock();
    // The first frame is due at once: the launch has shown its scene, and waiting a whole
    // interval before drawing it only delays the first picture (its dt is 0 all the same).
    double last = clock->monotonicSeconds() - director->getAnimationInterval();
    for (;;) {
        const double now = clock->monotonicSeconds();
        const double interval = director->getAnimationInterval();
        const bool due = director->isAnimating() && now - last >= interval;
        if (!director->runLoopPass(static_cast<float>(now - last), due)) {
            break;
        }
        if (due) {
            last = now;
        } else if (CCEGLView* view = director->getOpenGLView()) {
            const double wait = director->isAnimating() ? interval - (now - last) : 0.1;
            view->waitEvents(std::max(1, static_cast<int>(wait * 1000.0)));
        }
    }
    // The ended director has let go of its scenes; objects autoreleased since the last frame
    // may still hold them. Drain them here, so every scene and its nodes are gone before the
    // caller tears down what they read.
    CCPoolManager::sharedPoolManager()->pop();
    return 0;
}

NS_CC_END
