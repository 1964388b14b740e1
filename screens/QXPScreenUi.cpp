/*
 * Runs the menu and loading screens: it builds a screen for the navigator's current UI key, binds
 * its buttons and turns presses into navigation, scene control, settings or purchases. The
 * navigator's state must be set before a screen is created, since init reads the key from it.
 * Navigating handlers change QXPScreenFlow first and then either refresh the running scene's UI or
 * present the node it builds. Handlers that go through runAfterClose look the scene up only when
 * their work runs. The loading screen counts its draws and then hands control to a step installed
 * from outside.
 */
#include "screens/QXPScreenUi.h"

#include <cstdlib>
#include <cstring>

#include "base/DebugLog.h"
#include "director/CCDirector.h"
#include "host/store/QXPCheckpointRecord.h"
#include "host/store/QXPLockStates.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "menu/CCMenuItem.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelObjectButton.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/flow/QXModelScreen.h"
#include "platform/CCEGLView.h"
#include "scene/CCScene.h"
#include "sprite/CCSprite.h"
#include "screens/QXPGameplayScene.h"
#include "screens/QXPScreenFlow.h"
#include "screens/QXPScreenServices.h"
#include "screens/QXPSwitchStates.h"
#include "screens/QXPUiObject.h"
#include "screens/objects/QXPObjectAccelerometer.h"
#include "screens/objects/QXPObjectCharacterSelector.h"

USING_NS_CC;

namespace {

std::function<void()>& loadingStep()
{
    static std::function<void()> step;
    return step;
}

// The loading screen starts loading once it has been drawn this often.
constexpr int kFirstLoadingDraw = 10;

// Button functions bound to a handler of this screen, in binding order.
struct FunctionHandler {
    const char* function;
    SEL_MenuHandler handler;
};

// On-screen control buttons: function key, action number, whether the button goes along.
struct ControlAction {
    const char* function;
    int pressAction;
    int releaseAction;
    bool passButton;
};

// The first row is the only one that passes its button, and it uses 11 for press and 12 for
// release. The others send one number for both, so the call made, actionPressed or actionReleased,
// tells the two apart. A new row without a button is bound by the loop in init; one that passes
// its button needs its own binding there.
const ControlAction kControlActions[] = {
    {"kInputControllerActionButton", 11, 12, true},
    {"kCharacterJumpButton", 5, 5, false},
    {"kCharacterShootButton", 8, 8, false},
    {"kMotorSpinCWButton", 9, 9, false},
    {"kMotorSpinCCWButton", 10, 10, false},
    {"kCharacterRotateLeftButton", 6, 6, false},
    {"kCharacterRotateRightButton", 7, 7, false},
    {"kCharacterMoveRightButton", 3, 3, false},
    {"kCharacterMoveLeftButton", 4, 4, false},
    {"kCharacterMoveUpButton", 1, 1, false},
    {"kCharacterMoveDownButton", 2, 2, false},
};

// Null for a sender that is not a UI button, has no button model or has a function outside the
// table; the handlers then do nothing.
const ControlAction* controlActionOf(CCObject* sender)
{
    QXPUiButton* button = dynamic_cast<QXPUiButton*>(sender);
    QXModelObjectButton* model = button ? button->buttonModel() : nullptr;
    if (!model)
        return nullptr;
    for (const ControlAction& row : kControlActions) {
        if (model->function() == row.function)
            return &row;
    }
    return nullptr;
}

void setButtonVisible(QXPUiButton* button, bool visible)
{
    // Null is accepted because a screen may have only one of the fullscreen and windowed buttons,
    // or neither.
    if (button)
        button->menuItem()->setVisible(visible);
}

QXPGameplayScene* currentScene()
{
    return QXPScreenFlow::sharedScreenFlow()->currentScreenScene();
}

std::vector<QXModelAssetCharacter*> characters()
{
    // Positions in this list serve as the character indexes of the settings store, for unlocking
    // and selecting, so order and filter must stay the same for all callers.
    std::vector<QXModelAssetCharacter*> out;
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef("QXModelAssetCharacter")) {
        if (QXModelAssetCharacter* character = dynamic_cast<QXModelAssetCharacter*>(model))
            out.push_back(character);
    }
    return out;
}

// Locked and sold for coins that the player has: characters sold otherwise carry a hidden
// price that must not make them free.
bool affordable(QXModelAssetCharacter* character, int index, int coins)
{
    return !QXPSettingsController::sharedInstance()->isCharacterUnlocked(index) &&
           character->purchaseMethod() == "kInGameCurrency" && character->price() <= static_cast<float>(coins);
}

}  // namespace

void QXPScreenUi::setLoadingStep(std::function<void()> step)
{
    loadingStep() = std::move(step);
}

QXPScreenUi* QXPScreenUi::create()
{
    QXPScreenUi* screen = new QXPScreenUi();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

CCScene* QXPScreenUi::sceneWithScreen(bool loading)
{
    CCScene* scene = CCScene::create();
    QXPScreenUi* screen = create();
    if (!scene || !screen)
        return nullptr;
    screen->showSplashImage(loading);
    // Tag 0 is how QXPScreenFlow finds the screen in the scene again.
    scene->addChild(screen, 0, 0);
    return scene;
}

bool QXPScreenUi::init()
{
    // A tilt control lasts only as long as the screen that declares it.
    if (QXPObjectAccelerometer* tilt = QXPObjectAccelerometer::existingInstance())
        tilt->setModel(nullptr);
    const std::string key = QXPScreenFlow::sharedScreenFlow()->currentUiKey();
    if (!initWithKey(key.c_str()) || !QXPScreen::init())
        return false;
    scheduleUpdate();

    static const FunctionHandler kHandlers[] = {
        {"kPauseButton", menu_selector(QXPScreenUi::onPauseButton)},
        {"kRestartButton", menu_selector(QXPScreenUi::onRestartButton)},
        {"kRestartCheckpointButton", menu_selector(QXPScreenUi::onRestartCheckpointButton)},
        {"kBackButton", menu_selector(QXPScreenUi::onBackButton)},
        {"kBackToButton", menu_selector(QXPScreenUi::onBackToButton)},
        {"kResetButton", menu_selector(QXPScreenUi::onResetButton)},
        {"kReviewButton", menu_selector(QXPScreen::onGameServicesButton)},
        {"kShareButton", menu_selector(QXPScreenUi::onShareButton)},
        {"kExitButton", menu_selector(QXPScreenUi::onExitButton)},
    };
    for (const FunctionHandler& row : kHandlers)
        bindButtonFunction(row.function, this, row.handler);

    // Bound to this screen, not to the controller of the moment: that controller belongs to the
    // scene this screen was built under and may be destroyed first.
    const SEL_MenuHandler press = menu_selector(QXPScreenUi::onControlPressed);
    const SEL_MenuHandler release = menu_selector(QXPScreenUi::onControlReleased);
    // These buttons are bound one by one here, and the loop below skips their row because it
    // passes its button. Both ways end in the same two handlers, which find the row again from the
    // sender.
    for (QXPUiButton* button : buttonsWithFunction("kInputControllerActionButton")) {
        debugLog("---------- register button with ID: %d", static_cast<int>(button->buttonModel()->id()));
        button->setPressReleaseCallbacks(this, press, release);
    }
    for (const ControlAction& row : kControlActions) {
        if (!row.passButton)
            bindButtonPressRelease(row.function, this, press, release);
    }

    // The stored setting decides which of the two buttons is visible at first; their handlers swap
    // them later.
    const bool fullscreen = QXPSettingsController::sharedInstance()->isFullscreen();
    m_fullscreenButton = buttonWithFunction("kFullscreen");
    if (m_fullscreenButton) {
        m_fullscreenButton->setTarget(this, menu_selector(QXPScreenUi::onFullscreenButton));
        setButtonVisible(m_fullscreenButton, !fullscreen);
    }
    m_windowedButton = buttonWithFunction("kWindowed");
    if (m_windowedButton) {
        m_windowedButton->setTarget(this, menu_selector(QXPScreenUi::onWindowedButton));
        setButtonVisible(m_windowedButton, fullscreen);
    }

    if (key != kQXPScreenStart)
        playBackgroundMusic();

    if (QXPUiButton* unlock = buttonWithFunction("kUnlockCharacter")) {
        unlock->setTarget(this, menu_selector(QXPScreenUi::onUnlockCharacterButton));
        updateUnlockCharacterButton();
    }
    return true;
}

void QXPScreenUi::update(float dt)
{
    QXPScreen::update(dt);
}

void QXPScreenUi::draw()
{
    // The flag is set by showSplashImage after init, so ordinary screens leave here.
    if (!m_loading)
        return;
    ++m_drawnFrames;
    // Marks the first frame a person sees (the start-up benchmark waits for it).
    if (m_drawnFrames == 1)
        debugLog("[QXPScreenUi] loading screen: first draw");
    // Draws 1 to 9 only count; from draw 10 on, each draw calls the step as long as one is set.
    if (m_drawnFrames >= kFirstLoadingDraw && loadingStep())
        loadingStep()();
}

void QXPScreenUi::showSplashImage(bool loading)
{
    // An unchanged flag returns at once, so a repeated call adds no second image.
    if (loading == m_loading)
        return;
    // Set before the image work, so the draw count and the loading step go on even without a view
    // or an image.
    m_loading = loading;
    if (!loading)
        return;
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = director->getOpenGLView();
    if (!view)
        return;
    const CCSize win = director->getWinSize();
    const CCSize frame = view->getFrameSize();
    CCSprite* sprite = CCSprite::create("Default.png");
    if (!sprite)
        return;
    debugLog("scale X: %f Y: %f", view->getScaleX(), view->getScaleY());
    const CCPoint offset = director->contentOffset();
    sprite->setPosition(CCPoint(win.width / 2 - offset.x, win.height / 2 - offset.y));
    const CCSize size = sprite->getContentSize();
    // All four values are divisors below; if one is zero or less, the image is left out.
    if (size.width <= 0 || size.height <= 0 || frame.height <= 0 || view->getScaleX() <= 0)
        return;
    // Takes the larger factor, so the image covers the frame without gaps. A 1600x900 frame and a
    // 1024x768 image compare 1.78 with 1.33, so the width decides: 1600 / 1024 = 1.5625, which
    // makes the image 1200 high.
    float scale = frame.width / frame.height > size.width / size.height ? frame.width / size.width
                                                                         : frame.height / size.height;
    // The factor was worked out in frame pixels, so the view's own scale is divided out: 1.5625
    // with a view scale of 2 gives 0.78125.
    sprite->setScale(scale / view->getScaleX());
    addChild(sprite);
    m_splash = sprite;
}

void QXPScreenUi::keyBackClicked()
{
    debugLog("[QXPScreenUi] keyBackClicked");
    runAfterClose([this]() { backAction(); });
}

void QXPScreenUi::reopen()
{
    setUiVisible(true);
    resetAnimations();
    playBackgroundMusic();
}

void QXPScreenUi::onGameServicesButton(CCObject* sender)
{
    QXPScreen::onGameServicesButton(sender);
}

void QXPScreenUi::onButtonAction(QXModel* buttonModel)
{
    QXModelObjectButton* model = dynamic_cast<QXModelObjectButton*>(buttonModel);
    if (!model)
        return;
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    // Lock buttons carry the navigator's checkpoint section along; any other button passes 0.
    const unsigned int checkpoint =
        model->isClass("QXModelObjectLockButton") ? static_cast<unsigned int>(flow->checkpointSectionId()) : 0;
    // The button's name is the link name. Only kStartCheckpointButton enters a scene without
    // restarting it. Mode 2 leaves the pause state alone, and the scores of a scene that is left
    // are rolled back.
    navigateTo(model->name(), checkpoint, model->function() != "kStartCheckpointButton", 2, false);
}

void QXPScreenUi::navigateTo(const std::string& linkName, unsigned int checkpointSectionId, bool restartScene,
                             int pauseMode, bool keepScore)
{
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    CCScene* node = nullptr;
    // The link is tried as a UI link first and as a scene link second, which works because a
    // failed try changes nothing. Inside a running scene a UI link only swaps the scene's UI and
    // returns, so the checkpoint section stays as it was and no new node is presented.
    if (flow->pushUi(linkName, false)) {
        if (QXPGameplayScene* scene = flow->currentScreenScene()) {
            if (pauseMode == 0)
                scene->setPaused(true);
            else if (pauseMode == 1)
                scene->setPaused(false);
            scene->refreshUi();
            return;
        }
        node = flow->currentNode();
        if (!node)
            return;
    } else if (flow->switchTo(linkName, true, keepScore)) {
        node = flow->currentNode();
        if (!node)
            return;
        if (restartScene) {
            if (QXPGameplayScene* scene = flow->currentScreenScene())
                scene->restartGame(false);
        }
    } else {
        return;
    }
    flow->setCheckpointSectionId(static_cast<int>(checkpointSectionId));
    presentScene(node);
}

void QXPScreenUi::setButtonsEnabled(bool enabled)
{
    m_buttonsEnabled = enabled;
    for (QXPUiButton* button : buttons())
        button->menuItem()->setEnabled(enabled);
}

std::string QXPScreenUi::gameOverObserverName() const
{
    for (const auto& entry : objects()) {
        auto* observer = dynamic_cast<QXModelObjectEventObserver*>(entry.second.model);
        if (observer && observer->isClass("QXModelObjectEventObserver") && observer->eventType() == "kGameOver")
            return observer->name();
    }
    return std::string();
}

void QXPScreenUi::updateUnlockCharacterButton()
{
    QXPUiButton* button = buttonWithFunction("kUnlockCharacter");
    if (!button)
        return;
    // The search stops at the first character the coins can buy; if there is none, the button is
    // hidden.
    const int coins = scoreRecordForKey("")->coins.total;
    std::vector<QXModelAssetCharacter*> all = characters();
    bool any = false;
    for (size_t i = 0; i < all.size() && !any; ++i)
        any = affordable(all[i], static_cast<int>(i), coins);
    setButtonVisible(button, any);
}

void QXPScreenUi::onPauseButton(CCObject* sender)
{
    runAfterClose([sender]() {
        // Looked up when the work runs, not at the press, because the current scene may have
        // changed in between.
        if (QXPGameplayScene* scene = currentScene())
            scene->pauseGame(sender);
    });
}

void QXPScreenUi::onRestartButton(CCObject*)
{
    runAfterClose([this]() {
        QXPGameplayScene* scene = currentScene();
        if (!scene)
            return;
        // The scene may itself be a QXPScreen, hence the cast across types. Ads are hidden unless
        // that screen shows them, and also when the cast fails.
        QXPScreen* sceneScreen = dynamic_cast<QXPScreen*>(scene);
        if (!sceneScreen || !sceneScreen->showsAds())
            hideAds();
        scene->restartGame(true);
    });
}

void QXPScreenUi::onRestartCheckpointButton(CCObject*)
{
    runAfterClose([this]() {
        QXPGameplayScene* scene = currentScene();
        if (!scene)
            return;
        // This handler builds no node itself, so the clearing that resetForNewNode does for a new
        // node is done by hand.
        QXPSwitchStates::clear();
        QXPScreen* sceneScreen = dynamic_cast<QXPScreen*>(scene);
        if (!sceneScreen || !sceneScreen->showsAds())
            hideAds();
        if (sceneScreen)
            sceneScreen->resetAnimations();
        scene->setGameOver(false);
        scene->goBack();
    });
}

void QXPScreenUi::onBackButton(CCObject*)
{
    runAfterClose([this]() { backAction(); });
}

void QXPScreenUi::onBackToButton(CCObject* sender)
{
    runAfterClose([this, sender]() { backToAction(sender); });
}

void QXPScreenUi::backAction()
{
    // A gameplay scene handles going back itself. With only UI screens the navigator steps back
    // and drops its node, so currentNode builds the previous screen; on the first entry nothing
    // happens.
    if (QXPGameplayScene* scene = currentScene()) {
        scene->goBack();
        return;
    }
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    if (flow->back())
        presentScene(flow->currentNode());
}

void QXPScreenUi::backToAction(CCObject* sender)
{
    CCNode* button = dynamic_cast<CCNode*>(sender);
    QXModelObjectButton* model = button ? dynamic_cast<QXModelObjectButton*>(button->getUserObject()) : nullptr;
    if (!model)
        return;
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    // The section id is cleared even when navigate then finds nothing to do.
    flow->setCheckpointSectionId(0);
    const int result = flow->navigate(model->backToDestination(), model->backToScreen(), false);
    if (result == 1) {
        presentScene(flow->currentNode());
    } else if (result == 2) {
        if (QXPGameplayScene* scene = currentScene())
            scene->refreshUi();
    }
}

void QXPScreenUi::onResetButton(CCObject*)
{
    QXModelGeneralSettings* settings = QXModelGeneralSettings::sharedInstance();
    const std::string text = settings ? settings->resetText() : std::string();
    // The extra reference keeps this screen alive through an answer that arrives inside the call.
    retain();
    QXPScreenServices::shared().callShowConfirmation(text, [this](bool yes) { onResetConfirmed(yes); });
    release();
}

void QXPScreenUi::onResetConfirmed(bool yes)
{
    if (!yes)
        return;
    // Scores, checkpoints and lock states go along with the settings. With no confirmation service
    // installed, callShowConfirmation leads here without asking.
    clearScoreRecords();
    clearCheckpointRecords();
    resetLockStates();
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    store->reset();
    store->save();
}

void QXPScreenUi::onShareButton(CCObject*)
{
    debugLog("Share Button Action");
}

void QXPScreenUi::onExitButton(CCObject*)
{
    QXPScreenServices::shared().callExit();
}

void QXPScreenUi::onFullscreenButton(CCObject*)
{
    setButtonVisible(m_fullscreenButton, false);
    setButtonVisible(m_windowedButton, true);
    // The choice is also stored because the next screen's init reads it to pick the visible
    // button.
    QXPSettingsController::sharedInstance()->setFullscreen(true);
    QXPScreenServices::shared().callRequestFullscreen(true);
}

void QXPScreenUi::onWindowedButton(CCObject*)
{
    setButtonVisible(m_fullscreenButton, true);
    setButtonVisible(m_windowedButton, false);
    QXPSettingsController::sharedInstance()->setFullscreen(false);
    QXPScreenServices::shared().callRequestFullscreen(false);
}

QXPObjectCharacterSelector* QXPScreenUi::characterSelector() const
{
    CCArray* children = uiRoot()->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (auto* selector = dynamic_cast<QXPObjectCharacterSelector*>(children->objectAtIndex(i)))
            return selector;
    }
    return nullptr;
}

void QXPScreenUi::onUnlockCharacterButton(CCObject*)
{
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    // A reference, so the deduction below changes the record itself.
    QXPScoreValue<int>& coins = scoreRecordForKey("")->coins;
    std::vector<QXModelAssetCharacter*> all = characters();
    std::vector<int> candidates;
    for (size_t i = 0; i < all.size(); ++i) {
        if (affordable(all[i], static_cast<int>(i), coins.total))
            candidates.push_back(static_cast<int>(i));
    }
    // Returning here also keeps the remainder below from dividing by zero.
    if (candidates.empty()) {
        QXPScreenServices::shared().callShowMessage(
            "Sorry!  You don't have enough currency to unlock this character.");
        return;
    }
    // The pick is random among the characters the player can pay for, whatever page the selector
    // shows. With 250 coins and locked characters at 100, 300 and 200, the candidates are 0 and 2;
    // taking 2 leaves 50 coins.
    const int index = candidates[static_cast<size_t>(std::rand()) % candidates.size()];
    const float price = all[static_cast<size_t>(index)]->price();
    if (price <= static_cast<float>(coins.total)) {
        // The price is cut to a whole number: 99.5 costs 99 coins.
        coins.total -= static_cast<int>(price);
        // Keeps the current value from exceeding the total: with 50 left, a current value of 80
        // becomes 50.
        if (coins.current > coins.total)
            coins.current = coins.total;
        store->unlockCharacter(index);
        store->setSelectedCharacter(index);
        // Charged and unlocked here already: the selector only moves to the page.
        if (QXPObjectCharacterSelector* selector = characterSelector())
            selector->setCurrentPage(index);
    }
    updateUnlockCharacterButton();
    store->save();
}

void QXPScreenUi::onControlPressed(CCObject* sender)
{
    // The jump button sends 5 and no button, while the action button sends 11 together with
    // itself; on release they send 5 and 12.
    if (const ControlAction* row = controlActionOf(sender))
        QXPScreenServices::shared().callActionPressed(row->pressAction, row->passButton ? sender : nullptr);
}

void QXPScreenUi::onControlReleased(CCObject* sender)
{
    if (const ControlAction* row = controlActionOf(sender))
        QXPScreenServices::shared().callActionReleased(row->releaseAction, row->passButton ? sender : nullptr);
}
