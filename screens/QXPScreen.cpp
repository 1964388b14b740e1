/*
 * Turns a screen model into live cocos2d nodes and drives them for the life of the screen.
 * initWithKey fills m_objects and the UI root, and init must follow it because it binds callbacks
 * to buttons that have to exist by then. Track changes go through setAnimationTrack, which
 * restarts m_time, and update compares that clock with the model's frame counts to pick the next
 * track. A plain button press travels from onButtonActivated through runAfterClose to
 * onButtonAction. Overlays, interstitials and close share the UI root's visible flag, so each step
 * that hides it counts on a later one to show it again.
 */
#include "screens/QXPScreen.h"

#include <cmath>
#include <cstdlib>

#include "audio/SimpleAudioEngine.h"
#include "base/DebugLog.h"
#include "director/CCDirector.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "input/CCTouchDispatcher.h"
#include "menu/CCMenu.h"
#include "menu/CCMenuItem.h"
#include "model/QXModelController.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelObjectButton.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/catalog/QXModelObjectUnlocker.h"
#include "model/flow/QXModelObject.h"
#include "model/flow/QXModelScreen.h"
#include "model/resources/QXModelSound.h"
#include "scene/CCScene.h"
#include "host/platform/QXAdController.h"
#include "host/platform/QXPurchaseService.h"
#include "screens/QXPGameplayScene.h"
#include "screens/QXPObjectButtonPowerup.h"
#include "screens/QXPObjectButtonPurchase.h"
#include "screens/QXPScreenFlow.h"
#include "screens/QXPScreenServices.h"
#include "screens/QXPUiObject.h"
#include "screens/QXPUiObjectFactory.h"
#include "screens/QXSoundController.h"

USING_NS_CC;

namespace {

// Divisor that turns the models' frame counts into seconds: 45 frames last 1.5 s.
constexpr float kFramesPerSecond = 30.0f;

// The button classes whose timers restart with the screen's animations; switch and
// character-unlock buttons keep theirs.
const char* const kTimerButtonClasses[] = {
    "QXModelObjectButton",         "QXModelObjectButtonPowerup",  "QXModelObjectButtonPurchase",
    "QXModelObjectButtonUrl",      "QXModelObjectButtonControl",  "QXModelObjectButtonFacebook",
    "QXModelObjectButtonSoundControl", "QXModelObjectLockButton",
};

// Compares exact class names, so a class derived from a listed one does not match unless it is
// listed too.
bool isTimerButtonClass(const std::string& className)
{
    for (const char* name : kTimerButtonClasses) {
        if (className == name)
            return true;
    }
    return false;
}

// A model that is not a QXModelObject has no depth of its own and is placed at 0.
int zDepthOf(QXModel* model)
{
    QXModelObject* object = dynamic_cast<QXModelObject*>(model);
    return object ? object->zDepth() : 0;
}

// A node's visible flag says nothing about its parents, so the walk climbs to the top. Hiding the
// UI root for an overlay thus takes all its buttons out of the highlight.
bool visibleWithAncestors(CCNode* node)
{
    for (; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

// Hides the children one by one and leaves the root's own flag as it was.
void hideChildren(CCNode* root)
{
    CCArray* children = root->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i)
        static_cast<CCNode*>(children->objectAtIndex(i))->setVisible(false);
}

void playSoundAsMusic(QXModelSound* sound, bool loop)
{
    sound->stop();
    sound->playMusic(loop);
}

}  // namespace

// CCNode::create returns an autoreleased node and the root gets its parent only in initWithKey, so
// until then this retain is what keeps it alive.
QXPScreen::QXPScreen() : m_uiRoot(CCNode::create()), m_soundController(new QXSoundController(this))
{
    m_uiRoot->retain();
}

QXPScreen::~QXPScreen()
{
    CCDirector* director = CCDirector::sharedDirector();
    // The director or its dispatcher may be null; there is then nothing to unregister from.
    if (CCTouchDispatcher* dispatcher = director ? director->getTouchDispatcher() : nullptr) {
        // Controls that take touches register themselves; menus leave the dispatcher on exit.
        CCArray* children = m_uiRoot->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            CCObject* child = children->objectAtIndex(i);
            CCTouchDelegate* delegate = dynamic_cast<CCTouchDelegate*>(child);
            // A CCMenu is a touch delegate too, through CCLayer, so the first cast alone would
            // also match menus.
            if (delegate && !dynamic_cast<CCMenu*>(child))
                dispatcher->removeDelegate(delegate);
        }
    }
    m_uiRoot->release();
    m_soundController->release();
    CC_SAFE_RELEASE(m_model);
}

// Returns true even when the key has no model: the screen then has an empty UI root, and the
// methods that need a model return early or do nothing.
bool QXPScreen::initWithKey(const char* key)
{
    m_uiHideTimer = 0.0f;
    m_uiHidePending = 0.0f;
    QXModelScreen* model = dynamic_cast<QXModelScreen*>(screenModelForKey(key ? key : ""));
    // Retain comes before release: if the lookup returns the model already held, releasing first
    // could free it.
    CC_SAFE_RETAIN(model);
    CC_SAFE_RELEASE(m_model);
    m_model = model;
    // addChild needs a node without a parent, so a repeated call must not add the root again.
    if (!m_uiRoot->getParent())
        addChild(m_uiRoot, kUiRootZOrder);
    if (m_model) {
        CCArray* children = m_model->children();
        for (unsigned int i = 0; i < children->count(); ++i)
            buildObject(static_cast<QXModel*>(children->objectAtIndex(i)));
    }
    // Comes after the build because the track reaches the nodes through m_objects.
    setAnimationTrack(0);
    return true;
}

// Makes and places the node of one child model. An unlocker acts at once and gets no node; a class
// without a factory row, or a row that returns null, is skipped. objectForModel gives null for all
// of these.
void QXPScreen::buildObject(QXModel* child)
{
    if (!child)
        return;
    if (child->isClass("QXModelObjectUnlocker")) {
        if (QXModelObjectUnlocker* unlocker = dynamic_cast<QXModelObjectUnlocker*>(child)) {
            unlocker->applyCharacterUnlock();
            unlocker->applyButtonUnlock();
        }
        return;
    }
    const QXPUiObjectFactory::Row* row = QXPUiObjectFactory::rowFor(child->classNameRef());
    if (!row)
        return;
    CCNode* node = row->create(child, this);
    if (!node)
        return;
    if (row->placement == QXPUiPlacement::kButton) {
        QXModelObjectButton* buttonModel = dynamic_cast<QXModelObjectButton*>(child);
        // A button node whose model is not a QXModelObjectButton gets a touch-blocking menu.
        CCMenu* menu = CCMenu::create(buttonModel ? buttonModel->blockTouch() : true);
        menu->setAnchorPoint(CCPointZero);
        menu->setPosition(CCPointZero);
        menu->setTag(kButtonMenuTag);
        menu->addChild(node, 0);
        m_uiRoot->addChild(menu, zDepthOf(child));
    } else {
        m_uiRoot->addChild(node, zDepthOf(child));
    }
    if (child->isClass("QXModelObjectLabel"))
        node->update(0.0f);
    // The entry retains neither pointer, so a node that leaves the tree must leave the map as
    // well, as removeObjectForModel ensures.
    m_objects[child->id()] = Entry{child, node};
}

bool QXPScreen::init()
{
    if (!CCLayer::init())
        return false;
    for (QXPUiButton* button : buttons()) {
        QXModelObjectButton* model = button->buttonModel();
        // Powerup and purchase buttons are left out and keep the target they already have.
        if (model && !model->isClass("QXModelObjectButtonPowerup") && !model->isClass("QXModelObjectButtonPurchase"))
            button->setTarget(this, menu_selector(QXPScreen::onButtonActivated));
    }
    // Runs after the loop so that these targets take the place of onButtonActivated. Such a button
    // calls its handler directly, without waiting for the close track.
    bindButtonFunction("kRestorePurchasesButton", this, menu_selector(QXPScreen::onRestorePurchasesButton));
    bindButtonFunction("kGameServices", this, menu_selector(QXPScreen::onGameServicesButton));
    m_soundController->bindButtons();
    return true;
}

// Looks up by model id, not by pointer; null means the model is null, got no node, or had its node
// removed.
CCNode* QXPScreen::objectForModel(const QXModel* model) const
{
    if (!model)
        return nullptr;
    auto found = m_objects.find(model->id());
    return found == m_objects.end() ? nullptr : found->second.node;
}

// Also restarts a track that is already playing: update loops the idle track by setting 1 again.
// The final resetAnimations is virtual, so an override runs on every track change.
void QXPScreen::setAnimationTrack(int track)
{
    m_track = track;
    if (m_model) {
        CCArray* children = m_model->children();
        for (unsigned int i = 0; i < children->count(); ++i) {
            QXModel* child = static_cast<QXModel*>(children->objectAtIndex(i));
            CCNode* node = objectForModel(child);
            // A dynamic_cast of null gives null, so models without a node drop out here as well.
            QXPUiObject* object = dynamic_cast<QXPUiObject*>(node);
            if (!object)
                continue;
            if (child->isClass("QXModelObjectImage")) {
                object->setAnimationTrack(track);
            } else if (dynamic_cast<QXPUiButton*>(object) || child->isClass("QXModelObjectLabel")) {
                object->setAnimationTrack(track);
                // A zero-time update applies the new track now instead of on the next frame.
                node->update(0.0f);
            } else if (child->isClass("QXModelObjectCharacterSelector")) {
                object->setAnimationTrack(track);
                object->resetTimer();
            }
        }
    }
    resetAnimations();
}

// Sets the screen clock and the objects' timers back to the start without changing the track.
void QXPScreen::resetAnimations()
{
    m_time = 0.0f;
    if (!m_model)
        return;
    CCArray* children = m_model->children();
    for (unsigned int i = 0; i < children->count(); ++i) {
        QXModel* child = static_cast<QXModel*>(children->objectAtIndex(i));
        CCNode* node = objectForModel(child);
        QXPUiObject* object = dynamic_cast<QXPUiObject*>(node);
        if (!object)
            continue;
        if (child->isClass("QXModelObjectImage")) {
            object->resetTimer();
            node->update(0.0f);
        } else if (isTimerButtonClass(child->classNameRef())) {
            object->resetTimer();
        } else if (!dynamic_cast<QXPUiButton*>(object)) {
            // Labels, selectors and other non-button objects get the full reset. A button outside
            // the timer list matches no branch and is left alone.
            object->resetObject();
        }
    }
}

// Advances the screen clock, then the objects, then the timed return of the UI after an
// interstitial.
void QXPScreen::update(float dt)
{
    m_time += dt;
    if (m_model) {
        // With 15 open frames the idle track starts on the first update at or past 0.5 s; with 0
        // it starts on the first update. Track 2 matches neither branch, so the close track stays
        // until something else sets a track.
        if (m_track == 0 && m_time >= m_model->openFrames() / kFramesPerSecond)
            setAnimationTrack(1);
        else if (m_track == 1 && m_model->loopIdleAnimation() && m_time >= m_model->idleFrames() / kFramesPerSecond)
            setAnimationTrack(1);

        // An object's update may remove another object: walk a retained copy.
        m_walk.clear();
        // The retain keeps a node valid for the whole walk even if another object's update takes
        // it off the tree.
        for (const auto& entry : m_objects) {
            entry.second.node->retain();
            m_walk.push_back(entry.second);
        }
        for (const Entry& entry : m_walk) {
            // An object removed earlier in this walk must not be updated. The node is compared
            // too, since the id could by now belong to a new node.
            auto still = m_objects.find(entry.model->id());
            if (still != m_objects.end() && still->second.node == entry.node)
                entry.node->update(dt);
        }
        for (const Entry& entry : m_walk)
            entry.node->release();
        m_walk.clear();
    }
    // The root returns on the update after the timer has run out: with 0.5 s left and steps of
    // 0.25 s, two updates count down and the third shows it. The pending value works as a flag;
    // without it, this branch would undo the hiding done for an overlay on the next frame.
    if (m_uiHideTimer > 0.0f) {
        m_uiHideTimer -= dt;
    } else if (m_uiHidePending != 0.0f) {
        m_uiHidePending = 0.0f;
        m_uiRoot->setVisible(true);
    }
}

// Each time the screen enters the running tree counts as one opening for the ad counters.
void QXPScreen::onEnter()
{
    CCLayer::onEnter();
    updateAds();
}

void QXPScreen::removeFromParent()
{
    hideChildren(m_uiRoot);
    // The qualified call avoids calling this override again. It may free the screen, so nothing
    // may follow it.
    CCNode::removeFromParent();
}

void QXPScreen::runAfterClose(std::function<void()> action)
{
    // Without a model or close frames the action runs inside this call, so it may have removed the
    // screen by the time the caller continues.
    if (!m_model || m_model->closeFrames() < 1) {
        if (action)
            action();
        return;
    }
    m_pendingClose = std::move(action);
    // Repeat 0 makes the timer fire once: 15 close frames give one call after 0.5 s.
    schedule(schedule_selector(QXPScreen::onCloseTimer), m_model->closeFrames() / kFramesPerSecond, 0, 0.0f);
    setAnimationTrack(2);
}

void QXPScreen::onCloseTimer(float)
{
    // The slot is free before the action runs: the action may close again, or remove (and
    // release) this very screen.
    std::function<void()> action = std::move(m_pendingClose);
    m_pendingClose = nullptr;
    if (!action)
        return;
    retain();
    action();
    release();
}

// The sender carries its model as user object; a sender without one is ignored.
void QXPScreen::onButtonActivated(CCObject* sender)
{
    CCNode* button = dynamic_cast<CCNode*>(sender);
    QXModel* model = button ? dynamic_cast<QXModel*>(button->getUserObject()) : nullptr;
    if (!model)
        return;
    // The model outlives the close track: the screen model keeps it.
    runAfterClose([this, model]() { onButtonAction(model); });
}

// Hook for derived screens: with this empty body a plain button only plays the close track.
void QXPScreen::onButtonAction(QXModel*) {}

void QXPScreen::onGameServicesButton(CCObject*)
{
    // No game services on this platform.
}

void QXPScreen::onRestorePurchasesButton(CCObject*)
{
    // Purchases complete inside the request here: there is nothing to restore.
}

// initWithKey and playBackgroundMusic both look models up here, so an override changes the source
// for both. A null key is looked up as an empty one.
QXModel* QXPScreen::screenModelForKey(const char* key)
{
    return QXModelScreen::screenForKey(key ? key : "");
}

// Goes from the UI root to the tagged menus to their items, so a button placed anywhere else is
// not found.
std::vector<QXPUiButton*> QXPScreen::buttons() const
{
    std::vector<QXPUiButton*> out;
    CCArray* children = m_uiRoot->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (child->getTag() != kButtonMenuTag)
            continue;
        CCArray* items = child->getChildren();
        for (unsigned int j = 0; j < items->count(); ++j) {
            if (QXPUiButton* button = dynamic_cast<QXPUiButton*>(items->objectAtIndex(j)))
                out.push_back(button);
        }
    }
    return out;
}

std::vector<QXPUiButton*> QXPScreen::buttonsWithFunction(const char* function) const
{
    std::vector<QXPUiButton*> out;
    for (QXPUiButton* button : buttons()) {
        QXModelObjectButton* model = button->buttonModel();
        if (model && model->function() == function)
            out.push_back(button);
    }
    return out;
}

// When several buttons share the function, the first in menu order wins.
QXPUiButton* QXPScreen::buttonWithFunction(const char* function) const
{
    std::vector<QXPUiButton*> found = buttonsWithFunction(function);
    return found.empty() ? nullptr : found.front();
}

// Binds all matching buttons, and does nothing when there are none.
void QXPScreen::bindButtonFunction(const char* function, CCObject* target, SEL_MenuHandler selector)
{
    for (QXPUiButton* button : buttonsWithFunction(function))
        button->setTarget(target, selector);
}

void QXPScreen::bindButtonPressRelease(const char* function, CCObject* target, SEL_MenuHandler press,
                                       SEL_MenuHandler release)
{
    for (QXPUiButton* button : buttonsWithFunction(function))
        button->setPressReleaseCallbacks(target, press, release);
}

// Sends both requests whether or not an ad is showing; the screen keeps no record of that.
void QXPScreen::hideAds()
{
    debugLog("[%s] hide ads", m_model ? m_model->key().c_str() : "");
    const QXPScreenServices& services = QXPScreenServices::shared();
    services.callHideBanner();
    services.callHideInterstitial();
}

void QXPScreen::setUiVisible(bool visible)
{
    m_uiRoot->setVisible(visible);
}

void QXPScreen::addOverlay(QXPScreen* screen)
{
    if (!screen)
        return;
    // Must precede addChild: on a running screen, adding the overlay triggers its onEnter and
    // updateAds, and a later hide would remove an ad it has just requested.
    if (!screen->showsAds())
        hideAds();
    // The overlay becomes a child of the screen, not of the UI root, so it stays visible. Its
    // close finds this screen as parent and shows the root again.
    m_uiRoot->setVisible(false);
    addChild(screen);
}

void QXPScreen::presentScene(CCScene* scene)
{
    if (!scene)
        return;
    // Also cancels a close timer still waiting, so its action cannot fire during the change of
    // scene.
    unscheduleAllSelectors();
    hideChildren(m_uiRoot);
    // The next screen is looked up by tag 0; a scene without a screen under that tag counts as
    // showing no ads.
    QXPScreen* next = dynamic_cast<QXPScreen*>(scene->getChildByTag(0));
    if (!next || !next->showsAds())
        hideAds();
    CCDirector::sharedDirector()->replaceScene(scene);
}

QXPScreen* QXPScreen::runningScreen()
{
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!scene || scene->getChildrenCount() == 0)
        return nullptr;
    return dynamic_cast<QXPScreen*>(scene->getChildren()->objectAtIndex(0));
}

// Follows screens only and never looks inside other nodes: with overlay B on screen A it returns
// B, while a screen placed under the UI root is not reached.
QXPScreen* QXPScreen::topMostScreen()
{
    CCNode* node = CCDirector::sharedDirector()->getRunningScene();
    QXPScreen* top = nullptr;
    while (node) {
        QXPScreen* next = nullptr;
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; i < children->count() && !next; ++i)
            next = dynamic_cast<QXPScreen*>(children->objectAtIndex(i));
        if (next)
            top = next;
        node = next;
    }
    return top;
}

void QXPScreen::stopBackgroundMusic()
{
    // False stops the music but keeps its data loaded.
    CocosDenshion::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false);
}

// Tries the screen's own music, then that of the gameplay scene it lies on, then the main menu's.
// A screen without music and without a gameplay scene as parent leaves playback untouched.
void QXPScreen::playBackgroundMusic()
{
    if (!m_model)
        return;
    if (m_model->key() == kQXPScreenStart) {
        // The placeholder made at launch takes the music of the data's screen of its key.
        if (QXModelScreen* data = dynamic_cast<QXModelScreen*>(screenModelForKey(kQXPScreenStart)))
            m_model->setMusic(data->music());
    }
    if (QXModelSound* music = m_model->music()) {
        playSoundAsMusic(music, m_model->loopMusic());
        return;
    }
    if (!parentScene())
        return;
    QXPScreen* scene = dynamic_cast<QXPScreen*>(getParent());
    QXModelScreen* sceneModel = scene ? scene->model() : nullptr;
    if (sceneModel && sceneModel->music()) {
        playSoundAsMusic(sceneModel->music(), sceneModel->loopMusic());
        return;
    }
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef("QXModelScreen")) {
        QXModelScreen* screen = static_cast<QXModelScreen*>(model);
        // The search ends at the first model with this key, even if it has no music.
        if (screen->key() == "QXPScreenMainMenu") {
            if (screen->music())
                playSoundAsMusic(screen->music(), screen->loopMusic());
            return;
        }
    }
}

void QXPScreen::stopMusicAndAds()
{
    stopBackgroundMusic();
    hideAds();
}

bool QXPScreen::showsAds()
{
    return m_model && m_model->shouldShowBanner();
}

QXPGameplayScene* QXPScreen::parentScene()
{
    return dynamic_cast<QXPGameplayScene*>(getParent());
}

void QXPScreen::updateAds()
{
    // With ads removed the counters stand still as well.
    if (!m_model || QXPSettingsController::sharedInstance()->isRemoveAds())
        return;
    const std::string& banner = m_model->adBanner();
    const std::string& interstitial = m_model->adInterstitial();
    debugLog("[%s] banner: %s interstitial: %s", m_model->key().c_str(), banner.c_str(), interstitial.c_str());
    const QXPScreenServices& services = QXPScreenServices::shared();
    // The counters live on the model, not on the node. With a frequency of 3 the counter goes 1,
    // 2, 3, and the third opening shows the banner and starts again from 0; frequencies of 0 and 1
    // show it on every opening.
    m_model->setBannerOpenCounter(m_model->bannerOpenCounter() + 1);
    if (m_model->adBannerFrequency() <= m_model->bannerOpenCounter()) {
        m_model->setBannerOpenCounter(0);
        services.callShowBanner(banner);
    }
    // Skips one opening only, and returns before the interstitial counter rises, so that opening
    // is not counted. The banner has already been handled.
    if (m_skipNextInterstitial) {
        m_skipNextInterstitial = false;
        return;
    }
    m_model->setInterstitialOpenCounter(m_model->interstitialOpenCounter() + 1);
    if (m_model->adInterstitialFrequency() <= m_model->interstitialOpenCounter()) {
        // Hides the UI for half a second around the interstitial; update brings it back. For
        // "kNoAds" the UI stays, but the counter is still reset and the service still called.
        if (interstitial != "kNoAds") {
            m_uiRoot->setVisible(false);
            m_uiHideTimer = 0.5f;
            m_uiHidePending = 1.0f;
        }
        m_model->setInterstitialOpenCounter(0);
        services.callShowInterstitial(interstitial);
    }
}

void QXPScreen::onAdsRemoved()
{
    hideAds();
    CCArray* children = m_uiRoot->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
        // Screens nested under the UI root handle their own buttons.
        if (QXPScreen* screen = dynamic_cast<QXPScreen*>(child)) {
            screen->onAdsRemoved();
            continue;
        }
        if (child->getTag() != kButtonMenuTag)
            continue;
        CCArray* items = child->getChildren();
        for (unsigned int j = 0; j < items->count(); ++j) {
            QXPUiButton* button = dynamic_cast<QXPUiButton*>(items->objectAtIndex(j));
            auto* purchase = button ? dynamic_cast<QXModelObjectButtonPurchase*>(button->buttonModel()) : nullptr;
            // The button is hidden, not removed, so it stays in m_objects but drops out of the
            // highlight candidates.
            if (purchase && purchase->purchaseType() == "kPurchaseRemoveAds")
                button->menuItem()->setVisible(false);
        }
    }
}

void QXPScreen::close()
{
    // Sound and ads of this screen end first, because resuming the parent may start its own.
    stopBackgroundMusic();
    hideAds();
    // removeFromParent may drop the last reference while this method is still running.
    retain();
    if (QXPGameplayScene* scene = parentScene()) {
        scene->resume();
    } else if (QXPScreen* parent = dynamic_cast<QXPScreen*>(getParent())) {
        // Undoes the hiding done by addOverlay. The updateAds call makes the return to the parent
        // count as an opening of it.
        parent->m_uiRoot->setVisible(true);
        parent->updateAds();
    }
    removeFromParent();
    release();
}

void QXPScreen::activatePowerup(QXModel* powerup, bool)
{
    creditCoinPowerup(powerup);
}

void QXPScreen::onPowerupButton(CCObject* sender)
{
    auto* button = dynamic_cast<QXPObjectButtonPowerup*>(sender);
    if (!button || !button->powerupButtonModel())
        return;
    QXModelObjectButtonPowerup* model = button->powerupButtonModel();
    QXPScreen* running = runningScreen();
    // Acts on the running scene rather than on this screen, since the button may sit on an
    // overlay. Without a gameplay scene nothing is used up.
    if (dynamic_cast<QXPGameplayScene*>(running)) {
        const bool inFront = model->isAboveCharacter();
        // Unlimited buttons never touch the stock. Otherwise a stock of 3 activates the powerup
        // and stores 2, and a stock of 0 activates nothing.
        if (model->unlimitedUse()) {
            running->activatePowerup(button->powerup(), inFront);
        } else if (button->powerup()) {
            QXPSettingsController* store = QXPSettingsController::sharedInstance();
            const int stock = store->inventoryCount(button->powerup());
            if (stock > 0) {
                running->activatePowerup(button->powerup(), inFront);
                store->setInventoryCount(button->powerup(), stock - 1);
            }
        }
    }
    // Reached whether or not a powerup was used, even outside gameplay.
    button->startRefillIfNeeded();
}

void QXPScreen::onPurchaseButton(CCObject* sender)
{
    auto* button = dynamic_cast<QXPObjectButtonPurchase*>(sender);
    if (!button || !button->purchaseModel())
        return;
    QXModelObjectButtonPurchase* model = button->purchaseModel();
    // A purchase may rebuild the screens: keep the button until it is done.
    button->retain();
    if (model->isInAppPurchase()) {
        if (!model->storeIdentifier().empty()) {
            QXPurchaseService* service = QXPurchaseService::sharedInstance();
            // The delegate is set before the request because the purchase can complete inside it.
            service->setDelegate(button, qx_purchase_selector(QXPObjectButtonPurchase::purchaseDidComplete));
            service->purchase(model->storeIdentifier());
        }
    } else if (model->isRewardedVideos()) {
        QXAdController* ads = QXAdController::sharedInstance();
        ads->setRewardCallback(button, qx_reward_selector(QXPObjectButtonPurchase::rewardedVideoDidComplete));
        ads->showRewardedVideo();
    } else {
        button->buyWithCoins();
    }
    // Any nonzero interval hides the button as soon as the request is made, whatever its outcome.
    if (model->interval() != 0) {
        model->hide();
        button->setVisible(false);
    }
    button->release();
}

void QXPScreen::creditCoinPowerup(QXModel* powerup)
{
    QXModelAssetPowerup* model = dynamic_cast<QXModelAssetPowerup*>(powerup);
    if (!model || model->powerupType() != "kPowerupCoin")
        return;
    // The record under the empty key is credited in every case, the scene's record only while a
    // scene exists.
    std::vector<QXPScoreRecord*> records{scoreRecordForKey("")};
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    if (flow->currentScreenScene())
        records.push_back(scoreRecordForKey(flow->sceneKey()));
    for (QXPScoreRecord* record : records) {
        record->coins.current += model->rewardCoins();
        record->coins.total += model->rewardCoins();
        record->points.current += model->rewardPoints();
        record->points.total += model->rewardPoints();
        // Best only follows current upwards: current 40, best 45 and a reward of 10 give current
        // 50 and best 50, while a best of 80 would stay.
        if (record->coins.current > record->coins.best)
            record->coins.best = record->coins.current;
        if (record->points.current > record->points.best)
            record->points.best = record->points.current;
    }
    QXPSettingsController::sharedInstance()->save();
}

void QXPScreen::removeObjectForModel(QXModel* model)
{
    if (!model)
        return;
    auto found = m_objects.find(model->id());
    if (found == m_objects.end())
        return;
    CCNode* node = found->second.node;
    // Erased before the node leaves the tree, so no lookup can return it and a walk under way in
    // update skips it. For a button only the item goes; its menu stays under the UI root.
    m_objects.erase(found);
    if (node)
        node->removeFromParent();
}

std::vector<CCMenuItem*> QXPScreen::highlightCandidates() const
{
    std::vector<CCMenuItem*> out;
    for (const auto& entry : m_objects) {
        CCMenuItem* item = dynamic_cast<CCMenuItem*>(entry.second.node);
        if (item && item->isEnabled() && visibleWithAncestors(item))
            out.push_back(item);
    }
    return out;
}

// The item's selected flag is the only record of the highlight, so a highlighted item that gets
// hidden or disabled no longer counts.
CCMenuItem* QXPScreen::highlightedItem() const
{
    for (CCMenuItem* item : highlightCandidates()) {
        if (item->isSelected())
            return item;
    }
    return nullptr;
}

// Only the look changes: the items' own selected / unselected are their press and release.
void QXPScreen::setHighlighted(CCMenuItem* item, bool on)
{
    // Class-qualified calls bypass virtual dispatch, so overrides in the button classes do not
    // run. Sprite items need their own version because it also swaps the images.
    if (CCMenuItemSprite* sprite = dynamic_cast<CCMenuItemSprite*>(item)) {
        if (on)
            sprite->CCMenuItemSprite::selected();
        else
            sprite->CCMenuItemSprite::unselected();
    } else if (on) {
        item->CCMenuItem::selected();
    } else {
        item->CCMenuItem::unselected();
    }
}

// Moves to the nearest item ahead within 100 units sideways. From (100, 200) going up (12), an
// item at (130, 260) is 60 ahead and beats one at (150, 400), 200 ahead; one at (250, 220) is 150
// off to the side and is dropped.
void QXPScreen::moveHighlight(int direction)
{
    debugLog("hlight button: %d", direction);
    std::vector<CCMenuItem*> items = highlightCandidates();
    if (items.empty())
        return;
    CCMenuItem* origin = highlightedItem();
    // With no highlight yet the first candidate gets it, and the same call then tries to move on
    // from there.
    if (!origin) {
        origin = items.front();
        setHighlighted(origin, true);
    }
    CCMenuItem* best = nullptr;
    float bestDistance = 1000000.0f;
    for (CCMenuItem* item : items) {
        if (item->isSelected())
            continue;
        // Every button's menu sits at the UI root's origin, so item positions compare directly.
        const float dx = item->getPositionX() - origin->getPositionX();
        const float dy = item->getPositionY() - origin->getPositionY();
        float along = 0.0f;
        float across = 0.0f;
        if (direction == 12 || direction == 13) {
            along = dy;
            across = dx;
        } else if (direction == 14 || direction == 15) {
            along = dx;
            across = dy;
        }
        if (std::fabs(across) > 100.0f)
            continue;
        const bool ahead = (direction == 12 || direction == 15) ? along > 0.0f
                           : (direction == 13 || direction == 14) ? along < 0.0f
                                                                   : false;
        // The strict comparison keeps the item with the lower model id on a tie. An unknown
        // direction leaves nothing ahead, so the highlight stays.
        if (ahead && std::fabs(along) < bestDistance) {
            bestDistance = std::fabs(along);
            best = item;
        }
    }
    // Nothing lies that way: the origin keeps the highlight, with no wrap to the other side.
    if (!best)
        return;
    setHighlighted(origin, false);
    setHighlighted(best, true);
}

void QXPScreen::hilightDefaultButton()
{
    debugLog("QXPScreenUi -  hilightDefaultButton");
    CCMenuItem* chosen = nullptr;
    int bestDepth = 0;
    for (const auto& entry : m_objects) {
        CCMenuItem* item = dynamic_cast<CCMenuItem*>(entry.second.node);
        if (!item || !item->isEnabled() || !visibleWithAncestors(item))
            continue;
        const int depth = zDepthOf(entry.second.model);
        // On equal depth the later model id wins: depths 5, 10, 10 choose the third item. The
        // search starts at 0, so an item with a negative depth is never chosen.
        if (depth >= bestDepth) {
            bestDepth = depth;
            chosen = item;
        }
    }
    if (!chosen)
        return;
    // The old highlight goes first; if it is on the chosen item itself, the next call turns it
    // back on.
    if (CCMenuItem* current = highlightedItem())
        setHighlighted(current, false);
    setHighlighted(chosen, true);
}

void QXPScreen::activateHighlightedButton()
{
    debugLog("press hilight button");
    CCMenuItem* item = highlightedItem();
    if (!item)
        return;
    debugLog("button activated");
    // Pressed as a key-bound button is: press, release, then the menu callback.
    item->retain();
    // These are the virtual versions, unlike in setHighlighted, so a button's own press and
    // release handling runs. unselected also clears the flag, which leaves the item without the
    // highlight.
    item->selected();
    item->unselected();
    item->activate();
    item->release();
}
