#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "host/platform/QXAdController.h"
#include "host/platform/QXAdObject.h"
#include "host/platform/QXPlatformServices.h"
#include "host/platform/QXPurchaseService.h"
#include "host/store/QXPScoreRecord.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"

USING_NS_CC;

namespace {

// Receives the callbacks and records them in order, so a test can tell a missing answer from a
// repeated one. It derives from CCObject because it serves as the target of the selectors.
class Answers : public CCObject {
public:
    std::vector<int> confirmations;
    std::vector<std::string> purchases;
    int rewards = 0;
    void onConfirm(int answer) { confirmations.push_back(answer); }
    void onPurchase(const std::string& product) { purchases.push_back(product); }
    void onReward() { ++rewards; }
};

class PlatformServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ccResetEngine();
        // The sink and the window procedure below both capture this fixture, so neither may stay
        // in use after it is destroyed.
        setDebugLogSink([this](const char* line) { log.push_back(line); });
        view = CCEGLView::createHeadless(1136, 640);
        CCDirector::sharedDirector()->setOpenGLView(view);
        // Keeps the parameter of user messages and ignores other types, so unrelated window
        // traffic cannot disturb the comparison.
        view->setWndProc([this](const QXWindowMessage& m, bool*) {
            if (m.type == QXWindowMessage::User) {
                requests.push_back(m.wParam);
            }
        });
    }
    void TearDown() override
    {
        QXModelController::sharedInstance()->clean();
        // The engine is reset while the sink is still set, so lines logged during the reset land
        // in a vector that still exists. The sink is removed last, before the fixture goes.
        ccResetEngine();
        setDebugLogSink(nullptr);
    }
    // Counts lines equal to the whole text, so a longer line that merely contains it does not
    // count.
    int count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& line : log) {
            n += line == text;
        }
        return n;
    }

    CCEGLView* view = nullptr;
    std::vector<std::string> log;
    std::vector<long> requests;
};

TEST_F(PlatformServicesTest, ExitEndsTheLoopAsClosingTheWindowDoes)
{
    CCDirector* director = CCDirector::sharedDirector();
    director->runWithScene(CCScene::create());
    // Shows that the loop was running beforehand; otherwise the false expected after exit() would
    // prove nothing.
    EXPECT_TRUE(director->runLoopPass(0.0f, true));
    // The message goes to standard output and "Exit" to the debug log, so the two are checked
    // separately.
    testing::internal::CaptureStdout();
    QXPlatformServices::sharedInstance()->exit();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Doing exit...\n");
    EXPECT_EQ(count("Exit"), 1);
    EXPECT_FALSE(director->runLoopPass(0.0f, true)) << "the loop ends at its next pass";
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(PlatformServicesTest, WindowModeRequestsArriveAsMessagesAtTheNextPump)
{
    QXPlatformServices::sharedInstance()->requestFullscreen(true);
    QXPlatformServices::sharedInstance()->requestFullscreen(false);
    EXPECT_TRUE(requests.empty()) << "posted, not delivered inside the call";
    view->pollEvents();
    // One pump delivers both requests in the order they were made, with 1 for fullscreen and 0 for
    // windowed. The second does not replace the first.
    EXPECT_EQ(requests, (std::vector<long>{1, 0}));
}

TEST_F(PlatformServicesTest, ConfirmationsAndPurchasesCompleteInsideTheCall)
{
    Answers answers;
    QXPlatformServices* services = QXPlatformServices::sharedInstance();
    EXPECT_FALSE(services->isSignedIn());
    services->showConfirmation("Reset?", nullptr, qx_confirmation_selector(Answers::onConfirm));
    services->showConfirmation("Reset?", &answers, nullptr);
    EXPECT_TRUE(answers.confirmations.empty()) << "no target or no handler: no answer";
    services->showConfirmation("Reset?", &answers, qx_confirmation_selector(Answers::onConfirm));
    // Exactly one answer also shows that the two incomplete calls above left nothing waiting to be
    // delivered.
    EXPECT_EQ(answers.confirmations, (std::vector<int>{1}));

    QXPurchaseService* shop = QXPurchaseService::sharedInstance();
    shop->purchase("coins.100");
    EXPECT_TRUE(answers.purchases.empty()) << "before any delegate";
    shop->setDelegate(&answers, qx_purchase_selector(Answers::onPurchase));
    shop->purchase("coins.100");
    // The same product was bought once before the delegate was set. A single entry shows that the
    // earlier purchase was dropped, not held back for the delegate.
    EXPECT_EQ(answers.purchases, (std::vector<std::string>{"coins.100"}));
}

TEST_F(PlatformServicesTest, ScoreReportReadsTheSettingsScoreType)
{
    QXPScoreRecord record;
    record.distance.current = 41.6f;
    record.coins.current = 7;
    EXPECT_EQ(QXPlatformServices::sharedInstance()->reportScore(&record), 0) << "no settings";
    // Nothing here adds the model to the controller, so constructing it must be enough for the
    // service to find it.
    QXModelGeneralSettings* settings = new QXModelGeneralSettings();
    // With default settings the distance is reported, not the 7 coins, and 41.6 rounds up to 42
    // where truncation would give 41.
    EXPECT_EQ(QXPlatformServices::sharedInstance()->reportScore(&record), 42) << "distance, rounded";
    // Settings exist at this point, so the 0 comes from the null record alone.
    EXPECT_EQ(QXPlatformServices::sharedInstance()->reportScore(nullptr), 0);
    settings->release();
}

TEST_F(PlatformServicesTest, AdKeysToNetworks)
{
    // One expected result per key. A null pointer means that the key has no network for that kind
    // of ad.
    struct Row {
        const char* key;
        QXAdObject* banner;
        QXAdObject* interstitial;
    };
    // Networks are compared by identity with their shared instances. Chartboost and Vungle offer
    // interstitials but no banner, and an empty key gives null for both, just as "kNoAds" does.
    const Row rows[] = {
        {"kNoAds", nullptr, nullptr},
        {"kAdMob", QXAdAdMob::sharedInstance(), QXAdAdMob::sharedInstance()},
        {"kChartboost", nullptr, QXAdChartboost::sharedInstance()},
        {"kiAd", QXAdIAd::sharedInstance(), QXAdIAd::sharedInstance()},
        {"kRevMob", QXAdRevMob::sharedInstance(), QXAdRevMob::sharedInstance()},
        {"kAppLovin", QXAdAppLovin::sharedInstance(), QXAdAppLovin::sharedInstance()},
        {"kLeadBolt", QXAdLeadBolt::sharedInstance(), QXAdLeadBolt::sharedInstance()},
        {"kFacebook", QXAdFacebook::sharedInstance(), QXAdFacebook::sharedInstance()},
        {"kVungle", nullptr, QXAdVungle::sharedInstance()},
        {"kHeyzap", QXAdHeyzap::sharedInstance(), QXAdHeyzap::sharedInstance()},
        {"kCustom", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(QXAdController::bannerForKey(row.key), row.banner) << row.key;
        EXPECT_EQ(QXAdController::interstitialForKey(row.key), row.interstitial) << row.key;
    }
}

TEST_F(PlatformServicesTest, BannersAndInterstitialsLogAndSwitch)
{
    QXAdController* ads = QXAdController::sharedInstance();
    ads->showBanner("kAdMob");
    EXPECT_EQ(count("[QXAdAdMob] show banner"), 1);
    // Asking for a banner logs the request, but does not make it count as shown.
    EXPECT_FALSE(ads->isBannerShown());
    ads->showBanner("kChartboost"); // no banner object: the current one is hidden and cleared
    EXPECT_EQ(count("[QXAdAdMob] hide banner"), 1);
    EXPECT_EQ(ads->currentBanner(), nullptr);
    ads->hideBanner();
    // With no current banner the controller logs the line under its own tag. The count of 1 also
    // shows that the switch above, which did have a banner to hide, did not log it.
    EXPECT_EQ(count("[QXAdController] hide banner"), 1);

    ads->showInterstitial("kFacebook");
    EXPECT_EQ(count("[QXAdFacebook] show interstitial"), 1);
    ads->showInterstitial("kNoAds");
    EXPECT_EQ(ads->currentInterstitial(), nullptr);
    // Raised by hand so that the false expected at the end shows a real change on the network
    // object.
    QXAdLeadBolt::sharedInstance()->interstitialVisible = true;
    ads->showInterstitial("kLeadBolt");
    ads->hideInterstitial();
    EXPECT_FALSE(QXAdLeadBolt::sharedInstance()->interstitialVisible);
}

TEST_F(PlatformServicesTest, RewardedVideoCompletesAtOnce)
{
    QXAdController* ads = QXAdController::sharedInstance();
    EXPECT_FALSE(ads->isRewardedVideoAvailable()) << "before the networks are set up";
    Answers answers;
    // Without a callback no reward is given, but the call still sets up the networks, which the
    // next line relies on.
    ads->showRewardedVideo(); // no callback yet
    EXPECT_TRUE(ads->isRewardedVideoAvailable());
    ads->setRewardCallback(&answers, qx_reward_selector(Answers::onReward));
    ads->showRewardedVideo();
    // One reward, not two: the video shown before the callback was set is not paid afterwards.
    EXPECT_EQ(answers.rewards, 1);
    // Going straight to the network reaches the callback that was registered with the controller.
    QXAdVungle::sharedInstance()->showRewardedVideo();
    EXPECT_EQ(answers.rewards, 2);

    QXAdController::purgeSharedInstance();
    QXAdController::sharedInstance()->initAdNetworks();
    // The count covers the whole test, so the setup triggered earlier by showRewardedVideo() must
    // not have logged this line.
    EXPECT_EQ(count("[QXAdController] init Ad Networks"), 1);
    EXPECT_TRUE(QXAdController::sharedInstance()->isRewardedVideoAvailable());
}

} // namespace
