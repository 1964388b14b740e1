#pragma once
#include <string>
#include "screens/QXPObjectButton.h"

namespace cocos2d {
class CCLabelBMFont;
}
class QXModelAssetPowerup;
class QXModelObjectButtonPowerup;

// Uses a powerup from the player's stock; the screen's onPowerupButton is its menu target. It
// shows the stock and, with a refill timeout, the time to the next refill. Without a font model
// (or a loadable font) it has no labels. The labels are its children.
class QXPObjectButtonPowerup : public QXPObjectButton {
public:
    void setModel(QXModelObjectButton* model) override;
    void selected() override;
    void activate() override;
    void update(float dt) override;
    // Starts the store's refill timer when the model has a refill timeout.
    void startRefillIfNeeded();

    QXModelObjectButtonPowerup* powerupButtonModel() const { return m_powerupButton; }
    // The powerup the model names, or null.
    QXModelAssetPowerup* powerup() const { return m_powerup; }
    cocos2d::CCLabelBMFont* countLabel() const { return m_countLabel; }
    cocos2d::CCLabelBMFont* timerLabel() const { return m_timerLabel; }

private:
    cocos2d::CCLabelBMFont* makeLabel(float raise);

    QXModelObjectButtonPowerup* m_powerupButton = nullptr;
    QXModelAssetPowerup* m_powerup = nullptr;
    cocos2d::CCLabelBMFont* m_countLabel = nullptr;
    cocos2d::CCLabelBMFont* m_timerLabel = nullptr;
};

// "%02d:%02d:%02d" of a refill countdown; negative seconds read as 0.
std::string qxRefillTimeText(int seconds);
// The powerup asset whose id a button's "Powerup Selection" holds in decimal, or null.
QXModelAssetPowerup* qxPowerupNamedBy(const std::string& idText);
