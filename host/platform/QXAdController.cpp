/*
 * Chooses ad networks by key and passes show and hide requests on to them. A static table maps
 * each key to a network's instance and the kinds of ad it serves; the controller remembers the
 * current banner, interstitial and rewarded-video network. A rewarded video reports back through
 * rewardedVideoDidComplete, which calls the stored handler, so setRewardCallback has to come
 * before showRewardedVideo for the reward to arrive.
 */
#include "host/platform/QXAdController.h"

#include "base/DebugLog.h"
#include "director/CCEngineReset.h"
#include "host/platform/QXAdObject.h"
#include "host/store/QXPSettingsController.h"
#include "model/QXModelController.h"
#include "model/flow/QXModelScreen.h"

namespace {

QXAdController* g_ads = nullptr;

// The initializer runs for its side effect: it registers the purge during static initialization,
// before a controller exists.
const bool g_resetHook = [] {
    cocos2d::ccAddResetHook([] { QXAdController::purgeSharedInstance(); });
    return true;
}();

struct Network {
    const char* key;
    // A function and not an object, so that a network's instance is first created when its key is
    // matched.
    QXAdObject* (*instance)();
    bool banner;
    bool interstitial;
};

// Gives the getters one common type for the table: a pointer to a function returning a derived
// class does not convert to one returning QXAdObject*.
template <class T>
QXAdObject* instanceOf()
{
    return T::sharedInstance();
}

const Network kNetworks[] = {
    {"kAdMob", &instanceOf<QXAdAdMob>, true, true},
    {"kChartboost", &instanceOf<QXAdChartboost>, false, true},
    {"kiAd", &instanceOf<QXAdIAd>, true, true},
    {"kRevMob", &instanceOf<QXAdRevMob>, true, true},
    {"kAppLovin", &instanceOf<QXAdAppLovin>, true, true},
    {"kLeadBolt", &instanceOf<QXAdLeadBolt>, true, true},
    {"kFacebook", &instanceOf<QXAdFacebook>, true, true},
    {"kVungle", &instanceOf<QXAdVungle>, false, true},
    {"kHeyzap", &instanceOf<QXAdHeyzap>, true, true},
};

// The key must match exactly and the network must serve the wanted kind: "kVungle" gives null for
// a banner but the instance for an interstitial.
QXAdObject* networkFor(const std::string& key, bool banner)
{
    for (const Network& network : kNetworks) {
        if (key == network.key && (banner ? network.banner : network.interstitial)) {
            return network.instance();
        }
    }
    return nullptr;
}

} // namespace

void QXAdAdMob::showBanner() { debugLog("[QXAdAdMob] show banner"); }
void QXAdAdMob::hideBanner() { debugLog("[QXAdAdMob] hide banner"); }
void QXAdAdMob::showInterstitial() { debugLog("[QXAdAdMob] show interstitial"); }
void QXAdFacebook::showBanner() { debugLog("[QXAdFacebook] show banner"); }
void QXAdFacebook::hideBanner() { debugLog("[QXAdFacebook] hide banner"); }
void QXAdFacebook::showInterstitial() { debugLog("[QXAdFacebook] show interstitial"); }
// Completion is reported before this call returns, so the reward handler runs inside the caller's
// showRewardedVideo.
void QXAdHeyzap::showRewardedVideo() { QXAdController::sharedInstance()->rewardedVideoDidComplete(); }
void QXAdVungle::showRewardedVideo() { QXAdController::sharedInstance()->rewardedVideoDidComplete(); }

QXAdController* QXAdController::sharedInstance()
{
    if (!g_ads) {
        g_ads = new QXAdController();
    }
    return g_ads;
}

// Frees the controller along with its stored callback; the network instances are static objects
// and stay.
void QXAdController::purgeSharedInstance()
{
    delete g_ads;
    g_ads = nullptr;
}

void QXAdController::initAdNetworks()
{
    debugLog("[QXAdController] init Ad Networks");
    // Set before the ads-removed check, so rewarded videos remain available to players who removed
    // the ads.
    m_rewardedVideo = QXAdHeyzap::sharedInstance();
    if (QXPSettingsController::sharedInstance()->isRemoveAds()) {
        return;
    }
    // Screens may name the same network repeatedly, and one network may serve both kinds, so init
    // can run several times on one instance and has to tolerate that.
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClass("QXModelScreen")) {
        auto* screen = dynamic_cast<QXModelScreen*>(model);
        if (!screen) {
            continue;
        }
        if (QXAdObject* banner = bannerForKey(screen->adBanner())) {
            banner->init();
        }
        if (QXAdObject* interstitial = interstitialForKey(screen->adInterstitial())) {
            interstitial->init();
        }
    }
}

QXAdObject* QXAdController::bannerForKey(const std::string& key)
{
    return networkFor(key, true);
}

QXAdObject* QXAdController::interstitialForKey(const std::string& key)
{
    return networkFor(key, false);
}

void QXAdController::showBanner(const std::string& key)
{
    if (QXAdObject* banner = bannerForKey(key)) {
        m_banner = banner;
        m_banner->showBanner();
        return;
    }
    if (m_banner) {
        m_banner->hideBanner();
        m_banner = nullptr;
    }
}

// Keeps the current banner, so currentBanner still returns it afterwards; showBanner with a key
// that has no banner clears it too.
void QXAdController::hideBanner()
{
    debugLog("[QXAdController] hide banner");
    if (m_banner) {
        m_banner->hideBanner();
    }
}

void QXAdController::showInterstitial(const std::string& key)
{
    // The previous interstitial is hidden first, even if the key names the same network again. An
    // unknown key then leaves none current.
    if (m_interstitial) {
        m_interstitial->hideInterstitial();
    }
    m_interstitial = interstitialForKey(key);
    if (m_interstitial) {
        m_interstitial->showInterstitial();
    }
}

void QXAdController::hideInterstitial()
{
    if (m_interstitial) {
        m_interstitial->hideInterstitial();
    }
}

bool QXAdController::isBannerShown() const
{
    return m_banner && m_banner->isBannerShown();
}

// False until initAdNetworks or a first showRewardedVideo has chosen the network.
bool QXAdController::isRewardedVideoAvailable() const
{
    return m_rewardedVideo && m_rewardedVideo->isRewardedVideoAvailable();
}

void QXAdController::showRewardedVideo()
{
    if (!m_rewardedVideo) {
        m_rewardedVideo = QXAdHeyzap::sharedInstance();
    }
    m_rewardedVideo->showRewardedVideo();
}

// There is one slot, so a new callback replaces the last. The target must clear it by passing null
// before it is destroyed.
void QXAdController::setRewardCallback(cocos2d::CCObject* target, QXPRewardHandler handler)
{
    m_rewardTarget = target;
    m_rewardHandler = handler;
}

void QXAdController::rewardedVideoDidComplete()
{
    // The callback stays set after the call, so each further completion invokes it again.
    if (m_rewardTarget && m_rewardHandler) {
        (m_rewardTarget->*m_rewardHandler)();
    }
}
