#pragma once
#include <functional>
#include "base/CCEngineServices.h"
#include "base/CCGeometry.h"
#include "base/CCObject.h"

NS_CC_BEGIN

class CCScene;
class CCScheduler;
class CCActionManager;
class CCTouchDispatcher;
class CCKeypadDispatcher;
class CCAccelerometer;
class CCEGLView;

// Runs frames: the tick (queued main-thread work, actions, updates, timers), one scene switch
// point, then visit and draw, swap and the autorelease drain. Lives until process exit; its
// scheduler, action manager and dispatchers work before any view and after `end`. It is the
// engine services the nodes and the view reach (base/CCEngineServices.h).
class CCDirector : public CCObject, public CCEngineServices {
public:
    static CCDirector* sharedDirector();
    // The director when one exists, never creating one (for code that runs at process exit).
    static CCDirector* existingDirector();
    // Tears the director down and makes a fresh one on next use (tests).
    static void purgeSharedDirector();

    // Sets the win size to the view's design size, the viewport and a 2D projection (y up).
    void setOpenGLView(CCEGLView* view);
    CCEGLView* getOpenGLView() const { return m_pobOpenGLView; }
    // The design size after policy adjustment (the frame size until one is set).
    CCSize getWinSize() const override;
    CCSize getWinSizeInPixels() const { return getWinSize(); }
    CCSize getVisibleSize() const;
    CCPoint getVisibleOrigin() const;
    // winSize/2 - (visibleOrigin + visibleSize/2): the offset of the drawn content.
    CCPoint contentOffset() const;
    float getContentScaleFactor() const { return 1.0f; }
    // Called by the view when its design state changes.
    void updateProjection();

    // The scene enters at the next switch point.
    void runWithScene(CCScene* scene);
    // Retains the scene and marks it pending; the last call before a switch point wins. At the
    // switch the old scene gets onExit, cleanup and release, the new one onEnter.
    void replaceScene(CCScene* scene);
    // The old scene until the switch.
    CCScene* getRunningScene() const { return m_pRunningScene; }
    // End at the next loop pass: running scene exits, caches are purged, the view closes.
    void end();
    bool isEndRequested() const { return m_bPurgeDirectorInNextLoop; }
    bool hasEnded() const { return m_bEnded; }

    // While stopped there are no ticks and no draws; events are still served. The first dt
    // after a restart is 0.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return !m_bInvalid; }
    void pause();
    void resume();
    bool isPaused() const { return m_bPaused; }
    // Never below 1/60 s: one drawn frame is one physics step.
    void setAnimationInterval(double interval);
    double getAnimationInterval() const { return m_dAnimationInterval; }
    float getDeltaTime() const { return m_fDeltaTime; }
    unsigned int getTotalFrames() const { return m_uTotalFrames; }

    CCScheduler* getScheduler() const override { return m_pScheduler; }
    CCActionManager* getActionManager() const override { return m_pActionManager; }
    CCTouchDispatcher* getTouchDispatcher() const override { return m_pTouchDispatcher; }
    CCKeypadDispatcher* getKeypadDispatcher() const override { return m_pKeypadDispatcher; }
    CCAccelerometer* getAccelerometer() const override { return m_pAccelerometer; }

    // The view's side of the services.
    void viewDesignChanged(CCEGLView* view) override;
    void viewDestroyed(CCEGLView* view) override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // One loop pass: pump the view's events, then, when animating, run one frame with `dt`
    // (no sleeping); an installed fake clock advances by dt first. Returns false once the
    // loop has stopped.
    bool stepFrame(float dt);
    // The loop pass of the real loop; `frameDue` says whether the frame interval has passed.
    bool runLoopPass(float dt, bool frameDue);
    // Thread-safe: `work` runs on the main thread at the start of the next tick.
    void performOnMainThread(std::function<void()> work);
    // Called at the start of every tick, before queued work (audio engines poll here).
    void addTickPrelude(std::function<void()> prelude);
    void clearTickPreludes();
    // The frame part of a pass.
    void drawFrame(float dt);
    // Pumps the view's events (window, mouse as touch, posted messages, keys).
    void pumpEvents();
    // Serves a pending end(): exits the scene, purges caches, closes the view.
    void shutdown();
    // True while a frame's draw phase runs (replaceScene from drawing switches next frame).
    bool isDrawing() const { return m_bDrawing; }

private:
    CCDirector();
    ~CCDirector() override;
    void setNextScene();
    // Exits, cleans up and releases the running scene, if any.
    void exitRunningScene();
    void drawScene();

    CCEGLView* m_pobOpenGLView = nullptr;
    CCScene* m_pRunningScene = nullptr;
    CCScene* m_pNextScene = nullptr;
    CCScheduler* m_pScheduler;
    CCActionManager* m_pActionManager;
    CCTouchDispatcher* m_pTouchDispatcher;
    CCKeypadDispatcher* m_pKeypadDispatcher;
    CCAccelerometer* m_pAccelerometer;
    double m_dAnimationInterval = 1.0 / 60.0;
    float m_fDeltaTime = 0.0f;
    unsigned int m_uTotalFrames = 0;
    bool m_bInvalid = false;
    bool m_bPaused = false;
    bool m_bNextDeltaTimeZero = true;
    bool m_bPurgeDirectorInNextLoop = false;
    bool m_bEnded = false;
    bool m_bDrawing = false;
};

NS_CC_END
