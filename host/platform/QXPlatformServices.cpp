/*
 * Answers platform requests on the desktop through one lazily created object. Exit and window-mode
 * requests become messages to the director's current view, the score is picked from a record by
 * the settings' score type, and confirmations call their handler directly. An engine reset deletes
 * the object, and the next request creates a new one.
 */
#include "host/platform/QXPlatformServices.h"

#include <cmath>
#include <cstdio>
#include "base/DebugLog.h"
#include "director/CCDirector.h"
#include "director/CCEngineReset.h"
#include "host/store/QXPScoreRecord.h"
#include "model/QXModelGeneralSettings.h"
#include "platform/CCEGLView.h"

USING_NS_CC;

namespace {

QXPlatformServices* g_services = nullptr;

const bool g_resetHook = [] {
    ccAddResetHook([] { QXPlatformServices::purgeSharedInstance(); });
    return true;
}();

// The window of the running view; never creates one.
CCEGLView* window()
{
    return CCDirector::sharedDirector()->getOpenGLView();
}

} // namespace

QXPlatformServices* QXPlatformServices::sharedInstance()
{
    if (!g_services) {
        g_services = new QXPlatformServices();
    }
    return g_services;
}

void QXPlatformServices::purgeSharedInstance()
{
    delete g_services;
    g_services = nullptr;
}

void QXPlatformServices::exit()
{
    debugLog("Exit");
    std::fputs("Doing exit...\n", stdout);
    std::fflush(stdout);
    // Without a view only the log and the output line remain; nothing is closed.
    if (CCEGLView* view = window()) {
        view->postClose();
    }
}

void QXPlatformServices::requestFullscreen(bool fullscreen)
{
    // A request made while there is no view is dropped, not kept for later.
    if (CCEGLView* view = window()) {
        view->postMessage(fullscreen ? 1 : 0, 0);
    }
}

int QXPlatformServices::reportScore(const QXPScoreRecord* sceneRecord) const
{
    const QXModelGeneralSettings* settings = QXModelGeneralSettings::sharedInstance();
    if (!sceneRecord || !settings) {
        return 0;
    }
    const std::string& type = settings->scoreType();
    if (type == "Distance") {
        // Rounds to the nearest whole number, halves away from zero: a distance of 12.5 reports
        // 13.
        return static_cast<int>(std::lround(sceneRecord->distance.current));
    }
    if (type == "Coins Collected") {
        return sceneRecord->coins.current;
    }
    if (type == "Points Collected") {
        return sceneRecord->points.current;
    }
    // The type is compared exactly, so any other spelling ends here.
    return 0;
}

void QXPlatformServices::showConfirmation(const std::string&, CCObject* target, QXPConfirmationHandler handler)
{
    m_confirmationTarget = target;
    m_confirmationHandler = handler;
    // Uses the parameters, so a handler that asks for another confirmation can overwrite the
    // members without disturbing this call.
    if (target && handler) {
        (target->*handler)(1);
    }
}
