#pragma once
#include <functional>
#include <map>
#include <vector>
#include "runtime/QXPInputScreen.h"
#include "scene/CCLayer.h"

namespace cocos2d {
class CCMenuItem;
class CCScene;
}
class QXModel;
class QXModelScreen;
class QXPGameplayScene;
class QXPUiButton;
class QXSoundController;

// The base of every screen node (UI screens and gameplay scenes). It is built from the screen
// model of a key: one UI object per child model, made by the UI object factory from the model's
// class name, placed under the UI root (z 2000) at the model's z depth, every button alone in a
// menu with tag 100. It plays the open (0), idle (1) and close (2) tracks at 30 frames per
// second with the model's frame counts, delays navigation until the close track has played,
// plays the screen's music, counts openings for banners and interstitials, and moves a keyboard
// highlight between its buttons.
class QXPScreen : public cocos2d::CCLayer, public QXPInputScreen {
public:
    // Tag of the menu that holds one button.
    static constexpr int kButtonMenuTag = 100;
    static constexpr int kUiRootZOrder = 2000;

    struct Entry {
        QXModel* model;         // kept alive by the screen model
        cocos2d::CCNode* node;  // owned by the UI root (or its menu)
    };
    // By model id, so every walk (update, highlight, lookup) has the same order on every run.
    using ObjectMap = std::map<unsigned int, Entry>;

    QXPScreen();
    ~QXPScreen() override;

    // Builds the screen for a key (the derived init calls it before QXPScreen::init).
    bool initWithKey(const char* key);
    // Gives every plain button this screen's onButtonActivated as menu target.
    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    // Hides every UI object first, so nothing of the screen shows while it goes.
    void removeFromParent() override;

    // Retained by the screen.
    QXModelScreen* model() const { return m_model; }
    cocos2d::CCNode* uiRoot() const { return m_uiRoot; }
    const ObjectMap& objects() const { return m_objects; }
    // The UI object built for the model, or null.
    cocos2d::CCNode* objectForModel(const QXModel* model) const;

    int animationTrack() const { return m_track; }
    float animationTime() const { return m_time; }
    void setAnimationTrack(int track);

    // Runs the action at once when the model has no close frames; else plays the close track
    // and runs it after closeFrames / 30 s (a later call replaces a pending action).
    void runAfterClose(std::function<void()> action);
    bool hasPendingClose() const { return static_cast<bool>(m_pendingClose); }

    // Every button whose model's function key is `function` (menu order of the UI root).
    std::vector<QXPUiButton*> buttonsWithFunction(const char* function) const;
    QXPUiButton* buttonWithFunction(const char* function) const;
    // Every button of the screen's button menus.
    std::vector<QXPUiButton*> buttons() const;
    void bindButtonFunction(const char* function, cocos2d::CCObject* target, cocos2d::SEL_MenuHandler selector);
    void bindButtonPressRelease(const char* function, cocos2d::CCObject* target, cocos2d::SEL_MenuHandler press,
                                cocos2d::SEL_MenuHandler release);

    void hideAds();
    void setUiVisible(bool visible);
    // Puts another screen on top of this one, hiding this one's UI.
    void addOverlay(QXPScreen* screen);
    // Replaces the running scene; null does nothing.
    void presentScene(cocos2d::CCScene* scene);
    void skipNextInterstitial() { m_skipNextInterstitial = true; }
    void onRestorePurchasesButton(cocos2d::CCObject* sender);

    // The first child of the running scene when it is a screen, else null.
    static QXPScreen* runningScreen();
    // The running scene's first screen child, then its first screen child, as deep as it goes.
    static QXPScreen* topMostScreen();

    virtual void stopBackgroundMusic();
    virtual void playBackgroundMusic();
    virtual void resetAnimations();
    virtual void onAdsRemoved();
    void activateHighlightedButton() override;
    // 12 up, 13 down, 14 left, 15 right.
    void moveHighlight(int direction) override;
    virtual void hilightDefaultButton();
    virtual void removeObjectForModel(QXModel* model);
    virtual void updateAds();
    virtual bool showsAds();
    virtual QXPGameplayScene* parentScene();
    virtual void stopMusicAndAds();
    virtual void close();
    // Credits a coin powerup to the whole-game record and the running scene's record.
    virtual void activatePowerup(QXModel* powerup, bool inFront);
    // What the base activatePowerup does; null and non-coin powerups do nothing.
    static void creditCoinPowerup(QXModel* powerup);
    // Menu targets of powerup buttons (a use from the stock on a running gameplay scene) and
    // purchase buttons (by the purchase method); other senders are ignored.
    void onPowerupButton(cocos2d::CCObject* sender);
    void onPurchaseButton(cocos2d::CCObject* sender);
    // The screen's mute buttons; owned by the screen.
    QXSoundController* soundController() const { return m_soundController; }
    // Menu target of plain buttons: onButtonAction with the button's model after the close track.
    virtual void onButtonActivated(cocos2d::CCObject* sender);
    virtual void onButtonAction(QXModel* buttonModel);
    virtual void onGameServicesButton(cocos2d::CCObject* sender);
    virtual QXModel* screenModelForKey(const char* key);

    cocos2d::CCLayer* inputLayer() override { return this; }

    // The highlighted menu item (highlight only changes the look), or null.
    cocos2d::CCMenuItem* highlightedItem() const;

protected:
    // The highlight walk's candidates: menu items of the object map that are visible (with
    // every ancestor) and enabled, in map order.
    std::vector<cocos2d::CCMenuItem*> highlightCandidates() const;
    void setHighlighted(cocos2d::CCMenuItem* item, bool on);

private:
    void buildObject(QXModel* child);
    void onCloseTimer(float dt);

    QXModelScreen* m_model = nullptr;
    ObjectMap m_objects;
    QXSoundController* m_soundController;
    cocos2d::CCNode* m_uiRoot;
    float m_uiHideTimer = 0.0f;
    float m_uiHidePending = 0.0f;
    bool m_skipNextInterstitial = false;
    int m_track = 0;
    float m_time = 0.0f;
    std::function<void()> m_pendingClose;
    // Reused by update so that a walk survives objects removed by another object's update.
    std::vector<Entry> m_walk;
};
