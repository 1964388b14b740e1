/*
 * Drives the engine frame by frame from one lazily created object. A loop pass serves a pending
 * end, pumps the view's events, checks for an end again and then draws a frame if one is due. A
 * frame runs the tick, switches to the pending scene, draws the running scene and drains the
 * autorelease pool. Scene requests and end() only record what is wanted; the loop acts on it at
 * fixed points, so callbacks can make them at any depth.
 */
#include "director/CCDirector.h"

#include <climits>
#include <mutex>
#include "actions/CCActionManager.h"
#include "base/CCClock.h"
#include "director/CCEngineReset.h"
#include "base/CCScheduler.h"
#include "base/DebugLog.h"
#include "director/CCApplication.h"
#include "input/CCAccelerometer.h"
#include "input/CCKeypadDispatcher.h"
#include "input/CCTouchDispatcher.h"
#include "platform/CCEGLView.h"
#include "render/CCRenderer.h"
#include "render/kmGLMatrixStack.h"
#include "scene/CCScene.h"

NS_CC_BEGIN

namespace {
CCDirector*& directorInstance()
{
    static CCDirector* instance = nullptr;
    return instance;
}

// Work handed to the main thread from other threads (audio completion notes).
struct MainThreadQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
};

MainThreadQueue& mainQueue()
{
    // Never deleted, so a thread that posts work while the process is exiting still finds a live
    // mutex.
    static MainThreadQueue* queue = new MainThreadQueue();
    return *queue;
}

std::vector<std::function<void()>>& tickPreludes()
{
    static std::vector<std::function<void()>>* preludes = new std::vector<std::function<void()>>();
    return *preludes;
}

// The platform renderer this process installed, if any.
CCRenderer*& platformRenderer()
{
    static CCRenderer* renderer = nullptr;
    return renderer;
}
}

CCEngineServices* ccEngineServices()
{
    return CCDirector::sharedDirector();
}

CCDirector* CCDirector::sharedDirector()
{
    CCDirector*& instance = directorInstance();
    if (!instance) {
        instance = new CCDirector();
    }
    return instance;
}

CCDirector* CCDirector::existingDirector()
{
    return directorInstance();
}

void CCDirector::purgeSharedDirector()
{
    CCDirector*& instance = directorInstance();
    if (!instance) {
        return;
    }
    CCDirector* director = instance;
    // shutdown() does nothing unless an end is pending. The instance stays registered until it
    // returns, so a scene exit that calls sharedDirector() gets this director instead of creating
    // a second one.
    director->m_bPurgeDirectorInNextLoop = true;
    director->shutdown();
    instance = nullptr;
    director->release();
}

CCDirector::CCDirector()
    : m_pScheduler(new CCScheduler()),
      m_pActionManager(new CCActionManager()),
      m_pTouchDispatcher(new CCTouchDispatcher()),
      m_pKeypadDispatcher(new CCKeypadDispatcher()),
      m_pAccelerometer(new CCAccelerometer())
{
    // Actions advance before every other update target.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, INT_MIN, false);
}

CCDirector::~CCDirector()
{
    CC_SAFE_RELEASE(m_pRunningScene);
    CC_SAFE_RELEASE(m_pNextScene);
    m_pScheduler->unscheduleAll();
    m_pTouchDispatcher->release();
    m_pKeypadDispatcher->release();
    delete m_pAccelerometer;
    m_pActionManager->release();
    m_pScheduler->release();
}

void CCDirector::setOpenGLView(CCEGLView* view)
{
    m_pobOpenGLView = view;
    // Needs a view with GL ready. Once installed, the renderer outlives the director and is kept
    // for later views; a failed creation is tried again on the next call.
    if (view && !view->headless() && view->isOpenGLReady() && !platformRenderer()) {
        platformRenderer() = ccCreatePlatformRenderer();
        if (platformRenderer()) {
            ccSetRenderer(platformRenderer());
        }
    }
    updateProjection();
}

void CCDirector::updateProjection()
{
    if (!m_pobOpenGLView) {
        return;
    }
    const CCRect& vp = m_pobOpenGLView->getViewPortRect();
    ccRenderer()->setViewport(static_cast<int>(vp.origin.x), static_cast<int>(vp.origin.y),
                              static_cast<int>(vp.size.width), static_cast<int>(vp.size.height));
    const CCSize size = getWinSize();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    if (size.width > 0 && size.height > 0) {
        kmMat4 ortho;
        kmMat4OrthographicProjection(&ortho, 0, size.width, 0, size.height, -1024, 1024);
        kmGLMultMatrix(&ortho);
    }
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

void CCDirector::viewDesignChanged(CCEGLView* view)
{
    if (view == m_pobOpenGLView) {
        updateProjection();
    }
}

void CCDirector::viewDestroyed(CCEGLView* view)
{
    if (view == m_pobOpenGLView) {
        setOpenGLView(nullptr);
    }
}

void CCDirector::applicationDidEnterBackground()
{
    if (CCApplicationProtocol* app = CCApplication::sharedProtocol()) {
        app->applicationDidEnterBackground();
    }
}

void CCDirector::applicationWillEnterForeground()
{
    if (CCApplicationProtocol* app = CCApplication::sharedProtocol()) {
        app->applicationWillEnterForeground();
    }
}

CCSize CCDirector::getWinSize() const
{
    return m_pobOpenGLView ? m_pobOpenGLView->getDesignResolutionSize() : CCSizeZero;
}

CCSize CCDirector::getVisibleSize() const
{
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleSize() : getWinSize();
}

CCPoint CCDirector::getVisibleOrigin() const
{
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleOrigin() : CCPointZero;
}

CCPoint CCDirector::contentOffset() const
{
    const CCSize win = getWinSize();
    const CCSize visible = getVisibleSize();
    const CCPoint origin = getVisibleOrigin();
    // With a win size of 800x600 and a visible area of 600x600 at (0,0), x is 400 - 300 = 100 and
    // y is 300 - 300 = 0.
    return CCPoint(win.width * 0.5f - (origin.x + visible.width * 0.5f),
                   win.height * 0.5f - (origin.y + visible.height * 0.5f));
}

void CCDirector::runWithScene(CCScene* scene)
{
    replaceScene(scene);
}

void CCDirector::replaceScene(CCScene* scene)
{
    if (!scene) {
        return;
    }
    // Retained before the earlier request is released, so asking twice for the same scene cannot
    // destroy it in between.
    scene->retain();
    CC_SAFE_RELEASE(m_pNextScene);
    m_pNextScene = scene;
}

void CCDirector::setNextScene()
{
    CCScene* next = m_pNextScene;
    m_pNextScene = nullptr;
    // Requesting the scene that already runs only drops the request's reference; the scene neither
    // exits nor enters again.
    if (next == m_pRunningScene) {
        CC_SAFE_RELEASE(next);
        return;
    }
    exitRunningScene();
    // Takes over the reference held by the request, hence no retain. Set before onEnter, so the
    // entering scene is already the running one.
    m_pRunningScene = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void CCDirector::exitRunningScene()
{
    // Detached first: the scene's exit may ask the director for the running scene.
    if (CCScene* scene = m_pRunningScene) {
        m_pRunningScene = nullptr;
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
}

void CCDirector::end()
{
    m_bPurgeDirectorInNextLoop = true;
}

void CCDirector::shutdown()
{
    if (!m_bPurgeDirectorInNextLoop || m_bEnded) {
        return;
    }
    // Set before the exits below, so a nested call returns at once and the teardown runs a single
    // time.
    m_bEnded = true;
    exitRunningScene();
    CC_SAFE_RELEASE_NULL(m_pNextScene);
    ccPurgeEngineCaches();
    if (m_pobOpenGLView) {
        m_pobOpenGLView->end();
    }
}

void CCDirector::stopAnimation()
{
    m_bInvalid = true;
}

void CCDirector::startAnimation()
{
    // Only a real restart zeroes the next dt; calling this while already running must not lose a
    // frame's time.
    if (m_bInvalid) {
        m_bNextDeltaTimeZero = true;
    }
    m_bInvalid = false;
}

void CCDirector::pause()
{
    m_bPaused = true;
}

void CCDirector::resume()
{
    if (m_bPaused) {
        m_bNextDeltaTimeZero = true;
    }
    m_bPaused = false;
}

void CCDirector::setAnimationInterval(double interval)
{
    // The self-comparison is false only for NaN, which also falls back to 1/60. For example, 1/120
    // becomes 1/60, while 1/30 is kept.
    m_dAnimationInterval = interval < 1.0 / 60.0 || !(interval == interval) ? 1.0 / 60.0 : interval;
}

void CCDirector::performOnMainThread(std::function<void()> work)
{
    MainThreadQueue& q = mainQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.work.push_back(std::move(work));
}

void CCDirector::addTickPrelude(std::function<void()> prelude)
{
    tickPreludes().push_back(std::move(prelude));
}

void CCDirector::clearTickPreludes()
{
    tickPreludes().clear();
}

void CCDirector::pumpEvents()
{
    if (m_pobOpenGLView) {
        m_pobOpenGLView->pollEvents();
    }
}

bool CCDirector::stepFrame(float dt)
{
    if (CCFakeClock* clock = ccFakeClock()) {
        clock->advance(dt);
    }
    return runLoopPass(dt, true);
}

bool CCDirector::runLoopPass(float dt, bool frameDue)
{
    if (m_bEnded) {
        return false;
    }
    if (m_bPurgeDirectorInNextLoop) {
        shutdown();
        return false;
    }
    pumpEvents();
    if (m_pobOpenGLView && m_pobOpenGLView->isCloseRequested()) {
        end();
    }
    // Tested again because an event handler or the close request may just have asked to end; no
    // frame is drawn after that.
    if (m_bPurgeDirectorInNextLoop) {
        shutdown();
        return false;
    }
    // frameDue was decided before the events ran, and one of them may have stopped the animation.
    if (frameDue && !m_bInvalid) {
        drawFrame(dt);
    }
    return true;
}

void CCDirector::drawFrame(float dt)
{
    // The negated comparison catches NaN as well as negative values, so time never runs backwards.
    if (m_bNextDeltaTimeZero || !(dt >= 0.0f)) {
        dt = 0.0f;
        m_bNextDeltaTimeZero = false;
    }
    m_fDeltaTime = dt;
    CCPoolManager* pool = CCPoolManager::sharedPoolManager();
    pool->setInFrame(true);

    if (!m_bPaused) {
        std::vector<std::function<void()>> work;
        {
            MainThreadQueue& q = mainQueue();
            std::lock_guard<std::mutex> lock(q.mutex);
            // Taken out under the lock and run after its release, so work may post more work
            // without deadlock. Anything posted from here on, even by a prelude, waits for the
            // next tick. While paused, the queue is left to grow.
            work.swap(q.work);
        }
        for (size_t i = 0; i < tickPreludes().size(); ++i) {
            tickPreludes()[i]();
        }
        for (auto& w : work) {
            w();
        }
        m_pScheduler->update(dt);
    }

    // The one switch point of the frame.
    if (m_pNextScene) {
        // Outside the tick, so it also happens while paused. A scene requested by an update is
        // already the one drawn below.
        setNextScene();
    }

    drawScene();
    // Drained only after drawing, so objects autoreleased during the tick or the visit last until
    // the frame is complete.
    pool->pop();
    pool->setInFrame(false);
    ++m_uTotalFrames;
}

void CCDirector::drawScene()
{
    CCRenderer* renderer = ccRenderer();
    m_bDrawing = true;
    renderer->beginFrame();
    renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    if (m_pRunningScene) {
        m_pRunningScene->visit();
    }
    kmGLPopMatrix();
    renderer->endFrame();
    m_bDrawing = false;
    if (m_pobOpenGLView) {
        m_pobOpenGLView->swapBuffers();
    }
}

NS_CC_END
