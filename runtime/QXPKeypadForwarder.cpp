/*
 * Passes keypad events to the running screen's layer, looked up again for each event, and drops
 * them when there is no such layer or it has the keypad enabled. A key-up reaches the layer raw
 * first, then may also become a back click or a code for the shared controller. The joined
 * dispatcher is remembered by pointer, so repeated installs add the delegate once.
 */
#include "runtime/QXPKeypadForwarder.h"

#include "base/DebugLog.h"
#include "director/CCDirector.h"
#include "director/CCEngineReset.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPInputScreen.h"
#include "scene/CCLayer.h"

USING_NS_CC;

namespace {

// The dispatcher the forwarder has joined; an engine reset makes a new director.
CCKeypadDispatcher* g_joined = nullptr;

// A new dispatcher could get the old one's address, and a kept pointer would then make `install`
// skip it.
const bool g_resetHook = [] {
    ccAddResetHook([] { g_joined = nullptr; });
    return true;
}();

// The running screen's layer, unless it takes the keypad itself.
CCLayer* forwardTarget()
{
    QXPInputScreen* screen = QXPInputScreen::runningScreen();
    CCLayer* layer = screen ? screen->inputLayer() : nullptr;
    return layer && !layer->isKeypadEnabled() ? layer : nullptr;
}

// Key-up codes and the keypad codes they give: 11 confirm, 12-15 up, down, left, right.
struct KeyCode {
    int key;
    int code;
};
const KeyCode kKeyUpCodes[] = {
    {kCCKeyUp, 12}, {kCCKeyDown, 13}, {kCCKeyLeft, 14}, {kCCKeyRight, 15},
    {kCCKeyCenter, 11}, {kCCKeyA, 11}, {kCCKeyX, 11}, {kCCKeyY, 11},
};

} // namespace

QXPKeypadForwarder* QXPKeypadForwarder::sharedForwarder()
{
    // Never deleted, so the pointer handed to a dispatcher stays valid until the process ends.
    static QXPKeypadForwarder* forwarder = new QXPKeypadForwarder();
    return forwarder;
}

void QXPKeypadForwarder::install()
{
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    if (dispatcher && g_joined != dispatcher) {
        dispatcher->addDelegate(sharedForwarder());
        g_joined = dispatcher;
    }
}

bool QXPKeypadForwarder::isInstalled()
{
    return g_joined && g_joined == CCDirector::sharedDirector()->getKeypadDispatcher();
}

void QXPKeypadForwarder::keyBackClicked()
{
    debugLog("key Back CLCIKED");
    if (CCLayer* layer = forwardTarget()) {
        layer->keyBackClicked();
    }
}

void QXPKeypadForwarder::onKeyDown(int key)
{
    debugLog("[QXPInputController] key Down clicked");
    if (CCLayer* layer = forwardTarget()) {
        layer->onKeyDown(key);
    }
}

void QXPKeypadForwarder::onKeyUp(int key)
{
    debugLog("[QXPInputController] key UP clicked");
    CCLayer* layer = forwardTarget();
    if (!layer) {
        return;
    }
    layer->onKeyUp(key);
    if (key == kCCKeyBack || key == kCCKeyB) {
        // Looks the target up again, since the layer's own `onKeyUp` may have changed the running
        // screen.
        keyBackClicked();
        return;
    }
    for (const KeyCode& entry : kKeyUpCodes) {
        if (entry.key == key) {
            QXPInputController::sharedInputController()->keypadKeyPressed(entry.code);
            return;
        }
    }
}
