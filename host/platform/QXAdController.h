#pragma once
#include <string>
#include "base/CCObject.h"

class QXAdObject;

// A finished rewarded video.
typedef void (cocos2d::CCObject::*QXPRewardHandler)();
#define qx_reward_selector(_SELECTOR) static_cast<QXPRewardHandler>(&_SELECTOR)

// Banners, interstitials and rewarded videos by network key. The screens ask for them as they
// open and close (never when the store's ads-removed flag is set). Ad objects are the
// networks' process-wide instances; the reward target is not retained.
class QXAdController {
public:
    static QXAdController* sharedInstance();
    static void purgeSharedInstance();

    // The rewarded-video network, then the networks the screens name (unless ads are removed).
    void initAdNetworks();
    // Null for "kNoAds", "kCustom" (interstitials) and unknown keys.
    static QXAdObject* bannerForKey(const std::string& key);
    static QXAdObject* interstitialForKey(const std::string& key);

    // A key without a banner hides and clears the current one.
    void showBanner(const std::string& key);
    void hideBanner();
    void showInterstitial(const std::string& key);
    void hideInterstitial();
    bool isBannerShown() const;
    bool isRewardedVideoAvailable() const;
    // Completes inside the call on this platform.
    void showRewardedVideo();
    void setRewardCallback(cocos2d::CCObject* target, QXPRewardHandler handler);
    void rewardedVideoDidComplete();

    QXAdObject* currentBanner() const { return m_banner; }
    QXAdObject* currentInterstitial() const { return m_interstitial; }

private:
    QXAdController() = default;
    QXAdObject* m_banner = nullptr;
    QXAdObject* m_interstitial = nullptr;
    QXAdObject* m_rewardedVideo = nullptr;
    cocos2d::CCObject* m_rewardTarget = nullptr;
    QXPRewardHandler m_rewardHandler = nullptr;
};
