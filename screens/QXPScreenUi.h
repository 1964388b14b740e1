#pragma once
#include <functional>
#include <string>
#include "screens/QXPScreen.h"

namespace cocos2d {
class CCScene;
}
class QXPObjectCharacterSelector;
class QXPUiButton;

// A UI screen built from the navigator's current UI key: a menu screen that replaces the
// running scene, the overlay UI of a gameplay scene, or, with the loading flag, the loading
// screen that shows "Default.png" and drives the deferred loading from its tenth draw on. It
// gives the button functions of the data their behaviour; navigation waits for the close track.
class QXPScreenUi : public QXPScreen {
public:
    // Constructed, initialised and autoreleased; null when init fails.
    static QXPScreenUi* create();
    // An engine scene whose only child (tag 0) is a new UI screen; null when the screen cannot
    // be made. The navigator builds UI nodes with it.
    static cocos2d::CCScene* sceneWithScreen(bool loading);
    // What the loading screen calls once per draw from its tenth draw on: the application's
    // deferred loader. Registered by the application; null forgets it.
    static void setLoadingStep(std::function<void()> step);

    bool init() override;
    void update(float dt) override;
    void draw() override;
    void keyBackClicked() override;

    void showSplashImage(bool loading);
    bool isLoading() const { return m_loading; }
    int drawnFrames() const { return m_drawnFrames; }
    // The splash sprite while loading, or null.
    cocos2d::CCNode* splashImage() const { return m_splash; }

    // Shown again by the gameplay scene that hid it.
    virtual void reopen();
    // A screen-flow button, after the close track: follows the link named like the button.
    void onButtonAction(QXModel* buttonModel) override;
    void onGameServicesButton(cocos2d::CCObject* sender) override;
    // Follows the link of that name from the current UI node: a UI node opens over the running
    // scene (pauseMode 0 pauses it, 1 resumes it, 2 leaves it) or as a new scene; a scene node
    // starts that scene (restarted when asked). The checkpoint section is set for the new node.
    void navigateTo(const std::string& linkName, unsigned int checkpointSectionId, bool restartScene,
                    int pauseMode, bool keepScore);

    void setButtonsEnabled(bool enabled);
    bool buttonsEnabled() const { return m_buttonsEnabled; }
    // The "Name" of the first game-over event observer of the screen, or empty text.
    std::string gameOverObserverName() const;
    // The first character selector on the UI root, or null.
    QXPObjectCharacterSelector* characterSelector() const;
    // Shows the "kUnlockCharacter" button while a locked character can be bought with coins.
    void updateUnlockCharacterButton();
    QXPUiButton* fullscreenButton() const { return m_fullscreenButton; }
    QXPUiButton* windowedButton() const { return m_windowedButton; }

    // Button function handlers (menu targets; the sender is the button).
    void onPauseButton(cocos2d::CCObject* sender);
    void onRestartButton(cocos2d::CCObject* sender);
    void onRestartCheckpointButton(cocos2d::CCObject* sender);
    void onBackButton(cocos2d::CCObject* sender);
    void onBackToButton(cocos2d::CCObject* sender);
    void onResetButton(cocos2d::CCObject* sender);
    void onResetConfirmed(bool yes);
    void onShareButton(cocos2d::CCObject* sender);
    void onExitButton(cocos2d::CCObject* sender);
    void onFullscreenButton(cocos2d::CCObject* sender);
    void onWindowedButton(cocos2d::CCObject* sender);
    void onUnlockCharacterButton(cocos2d::CCObject* sender);
    // Press and release of the input-controller and character buttons: the action number comes
    // from the button's function, and the shared input controller is looked up at that moment.
    void onControlPressed(cocos2d::CCObject* sender);
    void onControlReleased(cocos2d::CCObject* sender);

    // The back action: the scene's goBack, else the navigator's previous UI entry.
    void backAction();
    // The back-to action of a button.
    void backToAction(cocos2d::CCObject* sender);

protected:
    QXPScreenUi() = default;

private:
    bool m_loading = false;
    int m_drawnFrames = 0;
    QXPUiButton* m_fullscreenButton = nullptr;
    QXPUiButton* m_windowedButton = nullptr;
    bool m_buttonsEnabled = true;
    cocos2d::CCNode* m_splash = nullptr;
};
