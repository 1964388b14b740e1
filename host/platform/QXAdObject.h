#pragma once

// One ad network. On the desktop the networks only write log lines, or nothing; Heyzap and
// Vungle complete a rewarded video inside the call. Each network has one instance for the
// process (its `sharedInstance`), never freed.
class QXAdObject {
public:
    virtual ~QXAdObject() = default;
    virtual void init() {}
    virtual void showBanner() {}
    virtual void hideBanner() {}
    virtual void showInterstitial() {}
    virtual void hideInterstitial() {}
    virtual void showRewardedVideo() {}
    virtual bool isBannerShown() { return false; }
    virtual bool isRewardedVideoAvailable() { return false; }

    bool bannerVisible = false;
    bool interstitialVisible = false;
};

// The nine networks, by their enum keys in the screen models.
template <class Network>
class QXAdNetwork : public QXAdObject {
public:
    static Network* sharedInstance()
    {
        static Network instance;
        return &instance;
    }
};

class QXAdAdMob : public QXAdNetwork<QXAdAdMob> { // "kAdMob"
public:
    void showBanner() override;
    void hideBanner() override;
    void showInterstitial() override;
};
class QXAdChartboost : public QXAdNetwork<QXAdChartboost> {}; // "kChartboost"
class QXAdIAd : public QXAdNetwork<QXAdIAd> {};                // "kiAd"
class QXAdRevMob : public QXAdNetwork<QXAdRevMob> {};          // "kRevMob"
class QXAdAppLovin : public QXAdNetwork<QXAdAppLovin> {};      // "kAppLovin"
class QXAdLeadBolt : public QXAdNetwork<QXAdLeadBolt> {        // "kLeadBolt"
public:
    void hideInterstitial() override { interstitialVisible = false; }
};
class QXAdFacebook : public QXAdNetwork<QXAdFacebook> { // "kFacebook"
public:
    void showBanner() override;
    void hideBanner() override;
    void showInterstitial() override;
};
class QXAdHeyzap : public QXAdNetwork<QXAdHeyzap> { // "kHeyzap"
public:
    void showRewardedVideo() override;
    bool isRewardedVideoAvailable() override { return true; }
};
class QXAdVungle : public QXAdNetwork<QXAdVungle> { // "kVungle"
public:
    void showRewardedVideo() override;
    bool isRewardedVideoAvailable() override { return true; }
};
