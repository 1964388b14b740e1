/*
 * Fills the hooks through which the screens, the input code and the application delegate reach
 * each other and the platform. The functions stored here look up their target when they are
 * called, so connecting them starts no ad or platform service by itself. The keypad side sees the
 * running screen through a small adapter, and a confirmation's answer comes back through a
 * short-lived object.
 */
#include "app/QXPPlayerServices.h"

#include <functional>
#include <string>
#include "app/QXPAppDelegate.h"
#include "host/platform/QXAdController.h"
#include "host/platform/QXPlatformServices.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPInputScreen.h"
#include "screens/QXPScreen.h"
#include "screens/QXPScreenServices.h"

USING_NS_CC;

namespace {

// The running screen as the keypad forwarder uses it.
class RunningScreenInput : public QXPInputScreen {
public:
    // Borrowed, and refreshed at each `runningScreen` call. The overrides use it without a null
    // test, so the adapter must be reached only through that function, which returns null when no
    // screen runs.
    QXPScreen* screen = nullptr;
    void activateHighlightedButton() override { screen->activateHighlightedButton(); }
    void moveHighlight(int direction) override { screen->moveHighlight(direction); }
    CCLayer* inputLayer() override { return screen; }
};

QXPInputScreen* runningScreen()
{
    // One adapter serves every call, and a later call points it at another screen, so the result
    // should be asked for again and not kept.
    static RunningScreenInput input;
    input.screen = QXPScreen::runningScreen();
    return input.screen ? &input : nullptr;
}

CCNode* screenOf(CCNode* node)
{
    // The search starts at the parent, so a screen is not its own answer, and with nested screens
    // the nearest one wins.
    for (CCNode* up = node->getParent(); up; up = up->getParent()) {
        if (dynamic_cast<QXPScreen*>(up)) {
            return up;
        }
    }
    return nullptr;
}

// Hands a platform confirmation's answer to a function; lives for the one call.
class ConfirmationAnswer : public CCObject {
public:
    std::function<void(bool)> answer;
    void onAnswer(int value)
    {
        if (answer) {
            // Only 1 counts as yes; any other value answers no.
            answer(value == 1);
        }
    }
};

} // namespace

void qxConnectPlayerServices()
{
    QXPInputScreen::setRunningScreenSource(&runningScreen);
    QXPInputScreen::setScreenFinder(&screenOf);

    QXPScreenServices& services = QXPScreenServices::shared();
    services.showBanner = [](const std::string& key) { QXAdController::sharedInstance()->showBanner(key); };
    services.showInterstitial = [](const std::string& key) {
        QXAdController::sharedInstance()->showInterstitial(key);
    };
    services.hideBanner = [] { QXAdController::sharedInstance()->hideBanner(); };
    services.hideInterstitial = [] { QXAdController::sharedInstance()->hideInterstitial(); };
    services.exit = [] { QXPlatformServices::sharedInstance()->exit(); };
    services.requestFullscreen = [](bool fullscreen) {
        QXPlatformServices::sharedInstance()->requestFullscreen(fullscreen);
    };
    services.showConfirmation = [](const std::string& text, std::function<void(bool)> answer) {
        ConfirmationAnswer* target = new ConfirmationAnswer();
        // The answer moves in before the platform call, because the reference held here is given
        // up as soon as that call returns.
        target->answer = std::move(answer);
        QXPlatformServices::sharedInstance()->showConfirmation(text, target,
                                                              qx_confirmation_selector(ConfirmationAnswer::onAnswer));
        target->release();
    };
    services.actionPressed = [](int action, CCObject* button) {
        // Looked up at each press, so the action reaches the shared controller of the moment even
        // after a new gameplay scene has made its own.
        QXPInputController::sharedInputController()->actionPressed(action, button);
    };
    services.actionReleased = [](int action, CCObject* button) {
        QXPInputController::sharedInputController()->actionReleased(action, button);
    };

    // Once installed, this runs in place of the delegate's default start at the end of loading.
    QXPAppDelegate::setPlatformServicesStarter([] {
        QXPlatformServices::sharedInstance();
        QXAdController::sharedInstance()->initAdNetworks();
    });
}
