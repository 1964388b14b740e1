/*
 * Brings the game up in two stages and handles its trips to the background. Launch picks the
 * design resolution from the general settings and shows the loading screen, handing it `loadGame`
 * as its step. Each step loads a little more data until the model controller reports the end. That
 * last step reads the store, starts the platform services, fills the sprite frame cache and
 * replaces the loading screen. Going to the background saves the store and stops drawing and
 * sound, and coming back reads the store before deciding which sound to resume.
 */
#include "app/QXPAppDelegate.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "base/CCClock.h"
#include "base/DebugLog.h"
#include "director/CCDirector.h"
#include "host/platform/QXAdController.h"
#include "host/platform/QXPlatformServices.h"
#include "host/store/QXPSettingsController.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"
#include "model/catalog/QXModelComponents.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelScreen.h"
#include "platform/CCEGLView.h"
#include "scene/CCScene.h"
#include "screens/QXPGameplayScene.h"
#include "screens/QXPObjectButton.h"
#include "screens/QXPScreen.h"
#include "screens/QXPScreenFlow.h"
#include "screens/QXPScreenUi.h"
#include "screens/objects/QXPControlObjects.h"
#include "screens/objects/QXPObjectAccelerometer.h"
#include "sprite/CCSpriteFrameCache.h"

USING_NS_CC;

namespace {

std::function<void()>& platformServicesStarter()
{
    // Built on first use, so a starter can be set before any delegate exists. While it is empty,
    // `startPlatformServices` takes its own default path.
    static std::function<void()> start;
    return start;
}

// The screen adjustment's resolution policy; an adjustment outside 0 to 2 plays as 0.
ResolutionPolicy policyForAdjustment(int adjustment)
{
    switch (adjustment) {
    case 0:
        return kResolutionNoBorder;
    case 1:
        return kResolutionFixedHeight;
    case 2:
        return kResolutionFixedWidth;
    default:
        debugLog("[QXPAppDelegate] unknown screen adjustment %d: no border", adjustment);
        return kResolutionNoBorder;
    }
}

void replaceRunningScene(CCScene* scene)
{
    // A null scene leaves the running one up instead of handing null to the director.
    if (scene)
        CCDirector::sharedDirector()->replaceScene(scene);
}

}  // namespace

QXPAppDelegate::QXPAppDelegate() = default;
QXPAppDelegate::~QXPAppDelegate()
{
    // The step captured `this`, so it must go before the delegate does, or a screen still loading
    // would call into a destroyed object.
    QXPScreenUi::setLoadingStep(nullptr);
    QXPObjectAccelerometer::destroyShared();
}

void QXPAppDelegate::setPlatformServicesStarter(std::function<void()> start)
{
    platformServicesStarter() = std::move(start);
}

bool QXPAppDelegate::applicationDidFinishLaunching()
{
    debugLog("[QXPAppDelegate] game loading: start");
    std::srand(static_cast<unsigned int>(std::time(nullptr)));

    QXModelController::sharedInstance();
    qxRegisterScreenButtons();
    registerControlObjects();
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    // The store the process entry read is dropped; loading ends by reading it again.
    QXPSettingsController::purgeSharedInstance();

    QXModelGeneralSettings* settings = QXModelGeneralSettings::sharedInstance();
    // Without a settings model both values fall back to 0, which gives 1136 x 640 with the
    // no-border policy.
    const int orientation = settings ? settings->orientation() : 0;
    const int adjustment = settings ? settings->screenAdjustment() : 0;
    debugLog("[QXPAppDelegate] device orientation: %d", orientation);
    debugLog("[QXPAppDelegate] screen adjustment: %d", adjustment);
    const ResolutionPolicy policy = policyForAdjustment(adjustment);
    if (view) {
        // Only 1 means portrait; any other orientation value gets the landscape size.
        if (orientation == 1)
            view->setDesignResolutionSize(640, 1136, policy);
        else
            view->setDesignResolutionSize(1136, 640, policy);
    }

    // The loading screen's models take ids above the settings' "lastIdNumber" (the settings
    // raised the counter when read), and a data model on one of their ids still wins.
    QXPScreenUi::setLoadingStep([this]() { loadGame(); });
    // The clock runs around building and running the loading screen, and the result decides the
    // slow-device flag below.
    cc_timeval start{};
    cocos2d::gettimeofday(&start, nullptr);
    if (CCScene* scene = QXPScreenFlow::sharedScreenFlow()->currentNode())
        director->runWithScene(scene);
    cc_timeval end{};
    cocos2d::gettimeofday(&end, nullptr);
    // The microsecond part can be negative when a second has rolled over, and the whole seconds
    // make up for it. From 10.9 s to 11.2 s it is -0.7 + 1 = 0.3, which is under the 0.4 limit, so
    // the device is not marked slow.
    const float elapsed = static_cast<float>(end.tv_usec - start.tv_usec) / 1000000.0f +
                          static_cast<float>(end.tv_sec - start.tv_sec);
    debugLog("[QXPAppDelegate] loading time: %f", elapsed);
    QXPSettingsController::sharedInstance()->setSlowDevice(elapsed > 0.4f);
    return true;
}

void QXPAppDelegate::loadGame()
{
    if (m_loadFinished)
        return;
    QXModelController* controller = QXModelController::sharedInstance();
    // Turned off at every step and turned on again only after the last one, so refreshing stays
    // off between frames while the data is still partial.
    controller->setRefreshEnabled(false, true);
    if (!controller->loadStep(m_dataFolder))
        return;
    // Set before the finishing work, so a step called from inside that work returns at the guard
    // above and cannot run it twice.
    m_loadFinished = true;
    controller->setRefreshEnabled(true, true);
    debugLog("End loading XML");

    QXPSettingsController::sharedInstance()->load();
    startPlatformServices();
    addAtlasesToFrameCache();
    for (QXModel* model : controller->modelsOfClass("QXModelObjectButtonPurchase")) {
        // A model listed under this class name but of another C++ type is skipped.
        if (auto* purchase = dynamic_cast<QXModelObjectButtonPurchase*>(model))
            purchase->resetAppearanceCounter();
    }
    QXModelComponentHealth::resetAllCurrentLives();

    debugLog("loading screens");
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    // The loading screen is still the current one here, because the first scene is opened last.
    if (QXPScreen* loading = flow->currentUiScreen())
        loading->playBackgroundMusic();
    // Comes last, so the first scene opens with the store read, the atlas frames cached, and the
    // purchase counters and lives reset.
    openFirstScene();
}

// The one place where loading meets the platform services and the ad networks.
void QXPAppDelegate::startPlatformServices()
{
    // Either the installed starter or the default runs, not both, so a starter has to bring up the
    // ad networks itself if they are wanted.
    if (platformServicesStarter()) {
        platformServicesStarter()();
        return;
    }
    QXPlatformServices::sharedInstance();
    QXAdController::sharedInstance()->initAdNetworks();
}

void QXPAppDelegate::addAtlasesToFrameCache()
{
    debugLog("Start Atlas loading");
    // Each atlas model's id names its frame list: with the folder "data", id 12 gives
    // data/atlases/atlas_ID12.plist.
    for (QXModel* atlas : QXModelController::sharedInstance()->modelsOfClass("QXModelAtlas")) {
        debugLog("loading atlas");
        char path[256];
        // A path longer than 255 characters is cut there, still with its terminator, so the buffer
        // is not overrun.
        std::snprintf(path, sizeof path, "%s/atlases/atlas_ID%d.plist", m_dataFolder.c_str(),
                      static_cast<int>(atlas->id()));
        debugLog("%s", path);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(path);
    }
}

void QXPAppDelegate::openFirstScene()
{
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    QXModelController* controller = QXModelController::sharedInstance();
    // Section id 0 means no checkpoint. A section or parent screen that cannot be found also falls
    // through to the "Load" links below.
    if (const int sectionId = flow->checkpointSectionId()) {
        auto* section = controller->modelById<QXModelLevelSection>(static_cast<unsigned int>(sectionId), "QXPAppDelegate");
        QXModelScreen* scene = section ? controller->modelById<QXModelScreenScene>(
                                             static_cast<unsigned int>(section->parentScreenId()), "QXPAppDelegate")
                                       : nullptr;
        if (scene) {
            // The key goes in first, so that `currentNode` answers for the checkpoint's scene.
            flow->setScene(scene->key());
            replaceRunningScene(flow->currentNode());
            return;
        }
    }
    if (flow->switchTo("Load", true, false)) {
        replaceRunningScene(flow->currentNode());
        return;
    }
    if (flow->pushUi("Load", false)) {
        replaceRunningScene(flow->currentNode());
        return;
    }
    // With neither link the loading screen stays up, and since the load already counts as
    // finished, no later step tries again.
    debugLog("ERROR! Failed to find ScreenScene attached to Start scene");
}

void QXPAppDelegate::applicationDidEnterBackground()
{
    if (QXPGameplayScene* scene = QXPScreenFlow::sharedScreenFlow()->currentScreenScene()) {
        // A scene that is already paused is left alone, so it is neither paused twice nor told to
        // skip an interstitial.
        if (!scene->isPaused()) {
            if (QXPScreen* screen = dynamic_cast<QXPScreen*>(scene))
                screen->skipNextInterstitial();
            debugLog("[QXPAppDelegate] send game to pause");
            scene->pauseGame(nullptr);
        }
    }
    // The return to the foreground reads the store again, so a value not written here would be
    // missing from what it reads.
    QXPSettingsController::sharedInstance()->save();
    CCDirector::sharedDirector()->stopAnimation();
    CocosDenshion::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    experimental::AudioEngine::pauseAll();
}

void QXPAppDelegate::applicationWillEnterForeground()
{
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    // Read first, because the mute flags tested below come from it. Nothing in this method
    // unpauses gameplay, so a scene paused on the way out is still paused when drawing starts
    // again.
    store->load();
    CCDirector::sharedDirector()->startAnimation();
    if (!store->effectsMuted)
        experimental::AudioEngine::resumeAll();
    if (!store->musicMuted)
        CocosDenshion::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    // Says what came back: with no sound device this line is all there is to see of it.
    debugLog("[QXPAppDelegate] foreground: effects %s, music %s", store->effectsMuted ? "muted" : "resumed",
             store->musicMuted ? "muted" : "resumed");
}
