/*
 * Sells the model's offer and keeps a sold or unavailable button out of sight. Coins and rewarded
 * videos come in through buyWithCoins, store purchases through purchaseDidComplete; both grant the
 * goods, call markBought and save. For ads removed with coins, the first calls the second.
 * One-time purchases are remembered in the lock map, where a false flag means bought, and setModel
 * reads that flag to hide the button when it is built again.
 */
#include "screens/QXPObjectButtonPurchase.h"

#include "base/DebugLog.h"
#include "host/platform/QXAdController.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "model/QXModelController.h"
#include "model/catalog/QXLockMap.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/flow/QXModelScreen.h"
#include "model/resources/QXModelSound.h"
#include "screens/QXPGameplayScene.h"
#include "screens/QXPObjectButtonPowerup.h"
#include "screens/QXPScreen.h"
#include "screens/QXPScreenFlow.h"
#include "screens/QXPScreenUi.h"

USING_NS_CC;

namespace {

// Tells purchaseDidComplete that buyWithCoins is the caller, which plays the completion sound
// itself; without the distinction it would sound twice.
const char kNonIapPurchase[] = "non IAP purchase";

// Keeps the current coins at or below the total: 50 of 50 less 20 leaves 30 of 30, while 10 of 50
// leaves 10 of 30. The caller checks that the total covers the price.
void lowerCoinsBy(int price)
{
    QXPScoreRecord* game = scoreRecordForKey("");
    game->coins.total -= price;
    if (game->coins.current > game->coins.total)
        game->coins.current = game->coins.total;
}

}  // namespace

void QXPObjectButtonPurchase::setModel(QXModelObjectButton* model)
{
    QXPObjectButton::setModel(model);
    m_purchase = dynamic_cast<QXModelObjectButtonPurchase*>(model);
    if (!m_purchase)
        return;
    if (m_purchase->purchaseType() == "kPurchasePowerup")
        m_powerup = qxPowerupNamedBy(m_purchase->function());
    if (m_purchase->purchaseType() == "kPurchaseRemoveAds" && QXPSettingsController::sharedInstance()->isRemoveAds()) {
        setVisible(false);
        setEnabled(false);
    }
    m_rewardedVideo = m_purchase->isRewardedVideos();
    // Only a one-time purchase with an interval of at most 1 gets an entry. A name new to the map
    // is entered as locked, which reads here as not yet bought.
    if (m_purchase->oneTimePurchase() && m_purchase->interval() <= 1) {
        m_lockName = m_purchase->name();
        m_hasLockEntry = true;
        if (!lockedStateForName(m_lockName)) {
            setVisible(false);
            setEnabled(false);
        }
    }
}

// Needs m_purchase set. Repeatable offers pass through unchanged, and calling it twice does no
// harm, which happens when ads are removed with coins.
void QXPObjectButtonPurchase::markBought()
{
    if (!m_purchase->oneTimePurchase())
        return;
    if (m_hasLockEntry)
        lockedStateForName(m_lockName) = false;
    setVisible(false);
    setEnabled(false);
}

void QXPObjectButtonPurchase::update(float dt)
{
    QXPObjectButton::update(dt);
    if (!m_purchase)
        return;
    if (m_rewardedVideo) {
        const bool shown = QXAdController::sharedInstance()->isRewardedVideoAvailable() && m_purchase->isVisibleNow();
        // Hidden but not disabled, so the button can come back once a video is available again.
        if (!shown) {
            setVisible(false);
            return;
        }
    }
    // Hidden by a purchase, or ads already removed: stays hidden until the next showing.
    if (m_purchase->isHiddenUntilNextShowing()) {
        setVisible(false);
        return;
    }
    if (m_purchase->purchaseType() == "kPurchaseRemoveAds" && QXPSettingsController::sharedInstance()->isRemoveAds()) {
        setVisible(false);
        setEnabled(false);
        return;
    }
    // The code below can make the button visible again. markBought disables as well as hides, and
    // this test is what keeps a bought button from reappearing.
    if (!isEnabled())
        return;
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    // Here the threshold is a plain distance and an upper limit: with 500 the button shows at 499
    // and is gone at 500.
    if (m_purchase->visibilityThreshold() > 0.0f && flow->currentScreenScene())
        setVisible(m_purchase->visibilityThreshold() > scoreRecordForKey(flow->sceneKey())->distance.current);
    else
        setVisible(true);
}

void QXPObjectButtonPurchase::buyWithCoins()
{
    if (!m_purchase)
        return;
    // Activating a powerup or updating the screen may drop this button, and members are still read
    // afterwards.
    retain();
    QXPScoreRecord* game = scoreRecordForKey("");
    // A rewarded video is its own price: its hidden "Price" is never charged.
    const bool free = m_purchase->isRewardedVideos();
    const bool bought = free || m_purchase->price() <= static_cast<float>(game->coins.total);
    if (bought) {
        if (!free)
            lowerCoinsBy(static_cast<int>(m_purchase->price()));
        QXPSettingsController* store = QXPSettingsController::sharedInstance();
        // Buy-and-use spends the offer at once and leaves the stock alone; otherwise the quantity
        // is added, so 3 in stock and a quantity of 5 make 8.
        if (m_purchase->buyAndUse()) {
            if (m_purchase->purchaseType() == "kPurchasePowerup") {
                if (QXPScreen* running = QXPScreen::runningScreen())
                    running->activatePowerup(m_powerup, true);
            } else if (m_purchase->purchaseType() == "kPurchaseRemoveAds") {
                purchaseDidComplete(kNonIapPurchase);
            }
        } else if (m_powerup) {
            store->setInventoryCount(m_powerup, store->inventoryCount(m_powerup) + m_purchase->quantity());
        }
        store->save();
        markBought();
        // The sound tells of a purchase made, never of one refused.
        playSound(m_purchase->purchaseCompleteSound());
    }
    if (m_purchase->isRewardedVideos()) {
        // Watching a rewarded video starts the interstitial count afresh on every screen model,
        // not just the current one.
        for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef("QXModelScreen")) {
            if (auto* screen = dynamic_cast<QXModelScreen*>(model))
                screen->setInterstitialOpenCounter(0);
        }
    }
    // Runs after a refused purchase too; after a paid one the coin total has changed.
    if (auto* ui = dynamic_cast<QXPScreenUi*>(QXPScreenFlow::sharedScreenFlow()->currentUiScreen()))
        ui->updateUnlockCharacterButton();
    release();
}

void QXPObjectButtonPurchase::purchaseDidComplete(const std::string& productId)
{
    if (!m_purchase)
        return;
    retain();
    markBought();
    debugLog("[QXPObjectButtonPurchase] purchase did comlete: %s", productId.c_str());
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    // The product id must match the model's own, so another product's completion grants no powerup
    // here. Ad removal below has no such test, which lets the coin purchase's marker through.
    if (m_purchase->purchaseType() == "kPurchasePowerup" && productId == m_purchase->storeIdentifier() && m_powerup) {
        if (m_purchase->buyAndUse()) {
            // Outside a gameplay scene nothing can run the powerup, so it is credited instead.
            if (auto* scene = dynamic_cast<QXPScreen*>(flow->currentScreenScene()))
                scene->activatePowerup(m_powerup, true);
            else
                QXPScreen::creditCoinPowerup(m_powerup);
        } else {
            store->setInventoryCount(m_powerup, store->inventoryCount(m_powerup) + m_purchase->quantity());
        }
    }
    if (m_purchase->purchaseType() == "kPurchaseRemoveAds") {
        // Set before the running screen is told, so that onAdsRemoved already finds the new
        // setting.
        store->setRemoveAds(true);
        setEnabled(false);
        setVisible(false);
        if (QXPScreen* running = QXPScreen::runningScreen())
            running->onAdsRemoved();
    }
    store->save();
    if (productId != kNonIapPurchase)
        playSound(m_purchase->purchaseCompleteSound());
    release();
}
