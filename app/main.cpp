// Process entry: reads the game's general settings and the player store, opens the one window
// in the stored mode with the game's title and icon, starts the keyboard and gamepad, and runs
// the application loop until the window closes.
#include <string>
#include "app/QXPAppDelegate.h"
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
        return QXPScreenFlow::sharedScreenFlow()->currentScreenScene() ? QXPInputController::currentInputController()
                                                                      : nullptr;
    };
    return routes;
}

} // namespace

int main()
{
    QXModelController* models = QXModelController::sharedInstance();
    models->clean();
    models->loadData(kGeneralSettingsFile, 0);
    auto* settings = dynamic_cast<QXModelGeneralSettings*>(models->firstModelOfClass("QXModelGeneralSettings"));
    if (!settings) {
        // The debug log is standard error: one line, before the store, the window or OIS.
        debugLog("ERROR! No general settings in %s: the game cannot start", kGeneralSettingsFile);
        QXModelController::purgeSharedInstance();
        return 1;
    }

    QXPSettingsController::sharedInstance()->load();
    const bool fullscreen = QXPSettingsController::sharedInstance()->isFullscreen();
    QXPAppDelegate app;

    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->isOpenGLReady()) {
        debugLog("ERROR! No window could be opened (no display or no OpenGL)");
        QXModelController::purgeSharedInstance();
        return 1;
    }
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    view->setViewName(settings->applicationName().c_str());
    QXPWindowMode windowMode(view, settings->designSize());
    windowMode.setFullscreenMode(fullscreen, true);
    view->setWndProc([&windowMode](const QXWindowMessage& message, bool* handled) {
        windowMode.handleMessage(message, handled);
    });
    view->setIcon("icon.ico");

    EventHandler handler(inputRoutes());
    CCInputListeners listeners;
    listeners.keys = &handler;
    listeners.pad = &handler;
    listeners.keypad = [](ccKeypadMSGType type) {
        CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(type);
    };
    CCOISBridge::sharedBridge()->start(view, listeners);
    QXPKeypadForwarder::install();
    qxRegisterWorldObjects();

    CaptureObject* capture = CaptureObject::schedule();
    debugLog("[QXPlayer] window open: \"%s\"", settings->applicationName().c_str());

    // Returns with the last scene released and the autorelease pool drained, so no screen
    // outlives the models cleaned below.
    const int result = app.run();

    CaptureObject::unscheduleAndRelease(capture);
    CCOISBridge::purgeSharedBridge();
    view->setWndProc(nullptr);
    QXPInputController::purgeSharedInstance();
    models->clean();
    return result;
}
