/*
 * Carries keyboard and gamepad events from the OIS bridge to the input controllers.
 * `CaptureObject` polls the bridge from the scheduler, and the bridge calls `EventHandler` back
 * during that poll. Keys are translated and go to the shared controller together with the top-most
 * screen, while gamepad events go to whatever controller the route returns and stop at the log
 * when it returns null.
 */
#include "app/QXPDeviceBridge.h"

#include "base/CCScheduler.h"
#include "base/DebugLog.h"
#include "director/CCDirector.h"
#include "host/input/QXKeyCodeTable.h"
#include "input/CCOISBridge.h"
#include "model/QXModelGeneralSettings.h"
#include "runtime/QXPInputController.h"

USING_NS_CC;

namespace {

// The event's character for the log; a control character would end the line early.
char printable(unsigned int text)
{
    // Keeps 32 to 126: 65 prints as A, while a line feed (10) becomes a space.
    return text >= 32 && text < 127 ? static_cast<char>(text) : ' ';
}

} // namespace

EventHandler::EventHandler(QXPInputRoutes routes) : m_routes(std::move(routes))
{
}

CCNode* EventHandler::topMostScreen() const
{
    // Calling an empty std::function throws, so a route that was not set counts as having no
    // screen.
    return m_routes.topMostScreen ? m_routes.topMostScreen() : nullptr;
}

QXPInputController* EventHandler::sceneController() const
{
    return m_routes.sceneController ? m_routes.sceneController() : nullptr;
}

bool EventHandler::keyPressed(const OIS::KeyEvent& event)
{
    debugLog(" KeyPressed {%d, %s} Character (%c)", static_cast<int>(event.key),
             CCOISBridge::sharedBridge()->keyName(event.key).c_str(), printable(event.text));
    QXPInputController* controller = QXPInputController::sharedInputController();
    controller->keyPressed(qxKeyCodeForOIS(event.key), topMostScreen(), QXModelGeneralSettings::sharedInstance());
    // True tells OIS to go on with the events still buffered, so the handlers return it even for
    // input that nothing uses.
    return true;
}

bool EventHandler::keyReleased(const OIS::KeyEvent& event)
{
    debugLog("KeyReleased {%s}", CCOISBridge::sharedBridge()->keyName(event.key).c_str());
    QXPInputController* controller = QXPInputController::sharedInputController();
    controller->keyReleased(qxKeyCodeForOIS(event.key), topMostScreen(), QXModelGeneralSettings::sharedInstance());
    return true;
}

bool EventHandler::buttonPressed(const OIS::JoyStickEvent&, int button)
{
    debugLog("Button Pressed : %d", button);
    if (QXPInputController* controller = sceneController()) {
        controller->gamepadButtonPressed(button);
    }
    return true;
}

bool EventHandler::buttonReleased(const OIS::JoyStickEvent&, int button)
{
    debugLog("Button Released : %d", button);
    if (QXPInputController* controller = sceneController()) {
        controller->gamepadButtonReleased(button);
    }
    return true;
}

bool EventHandler::axisMoved(const OIS::JoyStickEvent& event, int axis)
{
    const auto& axes = event.state.mAxes;
    // An axis the state does not list reads as 0 instead of past the end of the vector. The sign
    // is tested before the cast, which would turn a negative number into a huge index. The event
    // is passed on either way.
    const int value = axis >= 0 && static_cast<size_t>(axis) < axes.size() ? axes[static_cast<size_t>(axis)].abs : 0;
    debugLog("Axis Moved : %d - %d", value, axis);
    if (QXPInputController* controller = sceneController()) {
        controller->gamepadAxisMoved(value, axis);
    }
    return true;
}

CaptureObject* CaptureObject::schedule()
{
    CaptureObject* capture = new CaptureObject();
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(capture, 0, false);
    return capture;
}

void CaptureObject::unscheduleAndRelease(CaptureObject* capture)
{
    // Null is accepted and does nothing.
    if (capture) {
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(capture);
        capture->release();
    }
}

void CaptureObject::update(float)
{
    CCOISBridge::sharedBridge()->capture();
}
