/*
 * Connects the function slots that screens call to the ad, platform and input singletons. Each
 * slot looks its singleton up when it is called, so the wiring itself touches none of them.
 * Confirmations take a detour: the caller's function waits in a relay object, because the platform
 * reports through a target and a member function.
 */
#include "screens/QXPScreenServices.h"

#include "base/CCObject.h"
#include "host/platform/QXAdController.h"
#include "host/platform/QXPlatformServices.h"
#include "runtime/QXPInputController.h"

USING_NS_CC;

namespace {

// Carries a confirmation's answer from the platform services' member-function callback to the
// caller's function. One lives for the process: a later request replaces the pending answer.
class ConfirmationRelay : public CCObject {
public:
    static ConfirmationRelay* shared()
    {
        static ConfirmationRelay* relay = new ConfirmationRelay();
        return relay;
    }
    void onAnswer(int answer)
    {
        // Taken out before the call, so the reply may ask for another confirmation without having
        // its new function wiped. Answer 1 means yes, every other value no.
        std::function<void(bool)> reply = std::move(m_reply);
        m_reply = nullptr;
        if (reply)
            reply(answer == 1);
    }
    std::function<void(bool)> m_reply;
};

}  // namespace

QXPScreenServices QXPScreenServices::wired()
{
    QXPScreenServices services;
    services.showBanner = [](const std::string& key) { QXAdController::sharedInstance()->showBanner(key); };
    services.showInterstitial = [](const std::string& key) { QXAdController::sharedInstance()->showInterstitial(key); };
    services.hideBanner = [] { QXAdController::sharedInstance()->hideBanner(); };
    services.hideInterstitial = [] { QXAdController::sharedInstance()->hideInterstitial(); };
    services.exit = [] { QXPlatformServices::sharedInstance()->exit(); };
    services.requestFullscreen = [](bool on) { QXPlatformServices::sharedInstance()->requestFullscreen(on); };
    services.showConfirmation = [](const std::string& text, std::function<void(bool)> answer) {
        ConfirmationRelay* relay = ConfirmationRelay::shared();
        // Stored before the dialog is requested, because the answer may arrive inside that call.
        relay->m_reply = std::move(answer);
        QXPlatformServices::sharedInstance()->showConfirmation(
            text, relay, qx_confirmation_selector(ConfirmationRelay::onAnswer));
    };
    services.showMessage = [](const std::string& text) {
        // With no target and no selector, nothing is reported back.
        QXPlatformServices::sharedInstance()->showConfirmation(text, nullptr, nullptr);
    };
    services.actionPressed = [](int action, CCObject* button) {
        QXPInputController::sharedInputController()->actionPressed(action, button);
    };
    services.actionReleased = [](int action, CCObject* button) {
        QXPInputController::sharedInputController()->actionReleased(action, button);
    };
    return services;
}

QXPScreenServices& QXPScreenServices::shared()
{
    // Built on first use and handed out by reference, so a replaced member stays replaced for
    // later callers.
    static QXPScreenServices services = wired();
    return services;
}
