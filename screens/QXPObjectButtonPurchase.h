#pragma once
#include <string>
#include "screens/QXPObjectButton.h"

class QXModelAssetPowerup;
class QXModelObjectButtonPurchase;

// Sells powerups or the removal of ads, for coins, through the store or for a rewarded video;
// the screen's onPurchaseButton is its menu target. A one-time purchase keeps the name of its
// lock-map entry and looks the flag up at every use, so a store load that empties the map
// never leaves it holding a stale entry.
class QXPObjectButtonPurchase : public QXPObjectButton {
public:
    void setModel(QXModelObjectButton* model) override;
    void update(float dt) override;
    // Coins (or the reward of a rewarded video, which costs none) buy the model's offer.
    void buyWithCoins();
    // The reward callback of a rewarded video.
    void rewardedVideoDidComplete() { buyWithCoins(); }
    // The purchase service's completion; "non IAP purchase" comes from buyWithCoins.
    void purchaseDidComplete(const std::string& productId);

    QXModelObjectButtonPurchase* purchaseModel() const { return m_purchase; }
    QXModelAssetPowerup* powerup() const { return m_powerup; }
    bool isRewardedVideo() const { return m_rewardedVideo; }
    // The lock-map name of a one-time purchase, empty when the button has none.
    const std::string& lockName() const { return m_lockName; }

private:
    // Hidden and disabled; a one-time purchase's entry records it as bought.
    void markBought();

    QXModelObjectButtonPurchase* m_purchase = nullptr;
    QXModelAssetPowerup* m_powerup = nullptr;
    bool m_rewardedVideo = false;
    std::string m_lockName;
    bool m_hasLockEntry = false;
};
