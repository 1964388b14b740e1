#pragma once
#include <functional>
#include <string>

namespace cocos2d {
class CCObject;
}

// What the screens ask of the services below them: the ad controller and the platform services
// (host) and the shared input controller (runtime), each looked up when the call happens. The
// shared instance starts wired to those (`wired()`); tests replace members with their own. An
// empty member does nothing (an empty confirmation answers yes at once, as on this platform).
struct QXPScreenServices {
    // Ad controller.
    std::function<void(const std::string& key)> showBanner;
    std::function<void(const std::string& key)> showInterstitial;
    std::function<void()> hideBanner;
    std::function<void()> hideInterstitial;

    // Platform services: exit, window mode (true fullscreen), a yes/no confirmation whose answer
    // may come inside the call, a plain message.
    std::function<void()> exit;
    std::function<void(bool fullscreen)> requestFullscreen;
    std::function<void(const std::string& text, std::function<void(bool yes)> answer)> showConfirmation;
    std::function<void(const std::string& text)> showMessage;

    // The shared input controller, looked up when the press or release happens: the controller
    // of the scene a screen was built under may be gone by then.
    std::function<void(int action, cocos2d::CCObject* button)> actionPressed;
    std::function<void(int action, cocos2d::CCObject* button)> actionReleased;

    static QXPScreenServices& shared();
    // Every member reaching the real service.
    static QXPScreenServices wired();

    void callShowBanner(const std::string& key) const { if (showBanner) showBanner(key); }
    void callShowInterstitial(const std::string& key) const { if (showInterstitial) showInterstitial(key); }
    void callHideBanner() const { if (hideBanner) hideBanner(); }
    void callHideInterstitial() const { if (hideInterstitial) hideInterstitial(); }
    void callExit() const { if (exit) exit(); }
    void callRequestFullscreen(bool fullscreen) const { if (requestFullscreen) requestFullscreen(fullscreen); }
    // Without a confirmation service the answer is yes at once, as on this platform.
    void callShowConfirmation(const std::string& text, const std::function<void(bool)>& answer) const
    {
        if (showConfirmation)
            showConfirmation(text, answer);
        else if (answer)
            answer(true);
    }
    void callShowMessage(const std::string& text) const { if (showMessage) showMessage(text); }
    void callActionPressed(int action, cocos2d::CCObject* button) const { if (actionPressed) actionPressed(action, button); }
    void callActionReleased(int action, cocos2d::CCObject* button) const { if (actionReleased) actionReleased(action, button); }
};
