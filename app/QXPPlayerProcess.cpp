/*
 * Sets the process up around the application loop and takes it down again. `open` reads the
 * general settings and the store first, because the window takes its title and design size from
 * the one and its mode from the other; input comes after the window it is started on. `m_open` is
 * set only when all of it has worked, and the destructor undoes the input, the hook and the models
 * only in that case.
 */
#include "app/QXPPlayerProcess.h"

#include "app/QXPDeviceBridge.h"
#include "app/QXPWindowMode.h"
#include "base/DebugLog.h"
#include "director/CCDirector.h"
#include "host/store/QXPSettingsController.h"
#include "input/CCKeypadDispatcher.h"
#include "input/CCOISBridge.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"
#include "platform/CCEGLView.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPKeypadForwarder.h"
#include "screens/QXPScreen.h"
#include "screens/QXPScreenFlow.h"
#include "world/QXWorldObjects.h"

USING_NS_CC;

namespace {

const char kGeneralSettingsFile[] = "data/QXModelGeneralSettings.0.attributes.xml";

// Where keys and gamepad events go: the top-most screen's key-bound buttons, and the running
// gameplay scene's controller for the gamepad. A running scene made its controller last, so
// that controller is the shared one while the scene runs.
QXPInputRoutes inputRoutes()
{
    QXPInputRoutes routes;
    routes.topMostScreen = []() -> CCNode* { return QXPScreen::topMostScreen(); };
    routes.sceneController = []() -> QXPInputController* {
        // Tested at each event, so the route follows the game between UI screens and gameplay
        // without being set again.
        return QXPScreenFlow::sharedScreenFlow()->currentScreenScene() ? QXPInputController::currentInputController()
                                                                      : nullptr;
    };
    return routes;
}

} // namespace

QXPPlayerProcess::QXPPlayerProcess(WindowMode mode) : m_mode(mode) {}

bool QXPPlayerProcess::open()
{
    QXModelController* models = QXModelController::sharedInstance();
    // Emptied first, so the settings model found below can only come from this file.
    models->clean();
    models->loadData(kGeneralSettingsFile, 0);
    // The cast passes null through, so an absent model and one of the wrong type both end in the
    // failure branch.
    auto* settings = dynamic_cast<QXModelGeneralSettings*>(models->firstModelOfClass("QXModelGeneralSettings"));
    if (!settings) {
        // The debug log is standard error: one line, before the store, the window or OIS.
        debugLog("ERROR! No general settings in %s: the game cannot start", kGeneralSettingsFile);
        QXModelController::purgeSharedInstance();
        return false;
    }

    QXPSettingsController::sharedInstance()->load();
    // `kWindowed` settles the matter before the stored choice is asked for.
    const bool fullscreen =
        m_mode == WindowMode::kStored && QXPSettingsController::sharedInstance()->isFullscreen();
    m_app.emplace();

    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->isOpenGLReady()) {
        debugLog("ERROR! No window could be opened (no display or no OpenGL)");
        QXModelController::purgeSharedInstance();
        return false;
    }
    CCDirector::sharedDirector()->setOpenGLView(view);
    view->setViewName(settings->applicationName().c_str());
    m_windowMode = std::make_unique<QXPWindowMode>(view, settings->designSize());
    // Forced, because the mode object starts out as windowed: an unforced request for windowed
    // would return early and leave the window unsized and not shown.
    m_windowMode->setFullscreenMode(fullscreen, true);
    // The hook keeps a plain pointer to the window mode, so it has to be cleared before that
    // object is freed.
    view->setWndProc([mode = m_windowMode.get()](const QXWindowMessage& message, bool* handled) {
        mode->handleMessage(message, handled);
    });
    view->setIcon("icon.ico");

    m_handler = std::make_unique<EventHandler>(inputRoutes());
    CCInputListeners listeners;
    listeners.keys = m_handler.get();
    listeners.pad = m_handler.get();
    listeners.keypad = [](ccKeypadMSGType type) {
        CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(type);
    };
    CCOISBridge::sharedBridge()->start(view, listeners);
    QXPKeypadForwarder::install();
    qxRegisterWorldObjects();

    // Polling starts last, once the listeners, the keypad forwarder and the world's object kinds
    // are in place.
    m_capture = CaptureObject::schedule();
    m_open = true;
    debugLog("[QXPlayer] window open: \"%s\"", settings->applicationName().c_str());
    return true;
}

QXPPlayerProcess::~QXPPlayerProcess()
{
    if (m_open) {
        // Polling stops first, then the bridge with its pointers to the handler goes, then the
        // window hook. After that nothing can call the objects freed at the end.
        CaptureObject::unscheduleAndRelease(m_capture);
        CCOISBridge::purgeSharedBridge();
        CCEGLView::sharedOpenGLView()->setWndProc(nullptr);
        QXPInputController::purgeSharedInstance();
        QXModelController::sharedInstance()->clean();
    }
    // After a failed `open` some of these are still empty, and resetting them does nothing.
    m_handler.reset();
    m_windowMode.reset();
    m_app.reset();
}
