#pragma once
#include <string>
#include "base/CCObject.h"

class QXPScoreRecord;

// A confirmation's answer: 1 yes.
typedef void (cocos2d::CCObject::*QXPConfirmationHandler)(int answer);
#define qx_confirmation_selector(_SELECTOR) static_cast<QXPConfirmationHandler>(&_SELECTOR)

// What a store platform would offer, answered on the desktop: exit and the window mode are
// real (messages to the window), a confirmation is answered yes inside the call, scores, game
// services and links go nowhere. Links from the data are never opened: no browser, no shell.
class QXPlatformServices {
public:
    static QXPlatformServices* sharedInstance();
    static void purgeSharedInstance();

    // Logs, writes "Doing exit..." to standard output and closes the window; the application
    // loop ends as when the user closes it.
    void exit();
    // Posts the window-mode request (WM_USER with 1 or 0) to the view's window; the window hook
    // saves the store and applies the mode when it arrives.
    void requestFullscreen(bool fullscreen);
    bool isSignedIn() const { return m_signedIn; }
    // The score the general settings' "scoreType" names, from the running scene's record;
    // there is nowhere to report it on this platform. 0 without a record.
    int reportScore(const QXPScoreRecord* sceneRecord) const;
    // Calls back at once with 1 when both target and handler are set. The text is not shown.
    // The target is not retained.
    void showConfirmation(const std::string& text, cocos2d::CCObject* target, QXPConfirmationHandler handler);
    void showGameServices() {}
    void openUrl(const std::string&) {}
    void openSocialPage(const std::string&, const std::string&) {}

private:
    QXPlatformServices() = default;
    bool m_signedIn = false;
    cocos2d::CCObject* m_confirmationTarget = nullptr;
    QXPConfirmationHandler m_confirmationHandler = nullptr;
};
