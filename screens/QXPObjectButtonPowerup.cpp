/*
 * Ties a button to one powerup's stock in the settings store. setModel finds the powerup, adds the
 * labels the model calls for and starts a refill when stock is short; update then derives
 * visibility, the enabled state and the label texts from the store and the score record. The menu
 * action fires either on press or on release, and selected and activate test the same model flag
 * so that it does not fire in both.
 */
#include "screens/QXPObjectButtonPowerup.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "label/CCLabelBMFont.h"
#include "model/QXModelController.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/resources/QXModelFont.h"
#include "screens/QXPObjectButtonPurchase.h"
#include "screens/QXPScreenFlow.h"
#include "screens/QXPScreenUi.h"

USING_NS_CC;

std::string qxRefillTimeText(int seconds)
{
    if (seconds < 0)
        seconds = 0;
    char text[32];
    // 3725 seconds give 01:02:05. Hours are not wrapped into days, so 360000 seconds give
    // 100:00:00.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

QXModelAssetPowerup* qxPowerupNamedBy(const std::string& idText)
{
    // strtoul would read empty text as id 0 and leave end on the terminator, which passes the test
    // below, so it is turned away here.
    if (idText.empty())
        return nullptr;
    char* end = nullptr;
    const unsigned long id = std::strtoul(idText.c_str(), &end, 10);
    // The whole text must be a number: "12" is looked up, "12a" stops at the letter and gives
    // null.
    if (!end || *end != '\0')
        return nullptr;
    return dynamic_cast<QXModelAssetPowerup*>(QXModelController::sharedInstance()->modelById(static_cast<unsigned int>(id)));
}

// Needs m_powerupButton set and the button's content size settled, because the position is worked
// out once, here. The anchor is the bottom middle of the text: on an 80 by 60 button with offset
// (0, 10) and raise 30 it stands at (40, 70).
CCLabelBMFont* QXPObjectButtonPowerup::makeLabel(float raise)
{
    auto* font = dynamic_cast<QXModelFont*>(QXModelController::sharedInstance()->firstModelOfClass("QXModelFont"));
    CCLabelBMFont* label = font ? font->createLabel() : nullptr;
    if (!label)
        return nullptr;
    label->setAnchorPoint(CCPoint(0.5f, 0.0f));
    label->setAlignment(kCCTextAlignmentCenter);
    label->setScale(m_powerupButton->labelScale());
    const CCPoint offset = m_powerupButton->labelOffset();
    const CCSize size = getContentSize();
    label->setPosition(CCPoint(size.width / 2 + offset.x, size.height / 2 + offset.y + raise));
    addChild(label);
    // The font hands over an owning reference; the button keeps the label as a child.
    label->release();
    return label;
}

void QXPObjectButtonPowerup::setModel(QXModelObjectButton* model)
{
    QXPObjectButton::setModel(model);
    m_powerupButton = dynamic_cast<QXModelObjectButtonPowerup*>(model);
    if (!m_powerupButton)
        return;
    m_powerup = qxPowerupNamedBy(m_powerupButton->function());
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    if (!m_powerupButton->unlimitedUse()) {
        m_countLabel = makeLabel(0.0f);
        if (m_countLabel && m_powerup)
            m_countLabel->setString(std::to_string(store->inventoryCount(m_powerup)).c_str());
    }
    if (m_powerupButton->refillTimeout() > 0) {
        // Raised by 30 so that it stands above the count label, which uses the same offset.
        m_timerLabel = makeLabel(30.0f);
        if (m_powerup && store->inventoryCount(m_powerup) < m_powerupButton->maxRefill())
            store->startRefill(m_powerup->id(), m_powerupButton->refillTimeout(), m_powerupButton->maxRefill());
    }
    // Sets visibility, enabled state and texts at once, so the first frame does not show defaults.
    update(0.0f);
}

void QXPObjectButtonPowerup::selected()
{
    QXPObjectButton::selected();
    // Goes to CCMenuItem directly, because this class's activate does nothing for a forced button.
    if (m_powerupButton && m_powerupButton->forceActionOnPress())
        CCMenuItem::activate();
}

void QXPObjectButtonPowerup::activate()
{
    // A forced button has acted on its press already.
    if (!m_powerupButton || !m_powerupButton->forceActionOnPress())
        CCMenuItem::activate();
}

void QXPObjectButtonPowerup::startRefillIfNeeded()
{
    // Unlike setModel, this does not compare the stock with the maximum before asking the store.
    if (m_powerupButton && m_powerup && m_powerupButton->refillTimeout() > 0)
        QXPSettingsController::sharedInstance()->startRefill(m_powerup->id(), m_powerupButton->refillTimeout(),
                                                             m_powerupButton->maxRefill());
}

void QXPObjectButtonPowerup::update(float dt)
{
    QXPObjectButton::update(dt);
    if (!m_powerupButton)
        return;
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    bool visible = true;
    if (m_powerupButton->visibilityThreshold() > 0.0f && flow->currentScreenScene()) {
        const QXPScoreRecord* record = scoreRecordForKey(flow->sceneKey());
        // The threshold is a percentage of the best distance: with 50 and a best of 800 the button
        // appears at 400. With a best of 0 it shows from the start.
        visible = record->distance.current >= m_powerupButton->visibilityThreshold() / 100.0f * record->distance.best;
    }
    setVisible(visible);
    if (!visible || !m_powerup)
        return;
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    const int stock = store->inventoryCount(m_powerup);
    if (stock <= 0 && !m_powerupButton->unlimitedUse()) {
        setEnabled(false);
    } else {
        // Stock alone does not enable the button: while the UI screen has its buttons switched
        // off, the enabled state is left as it is.
        auto* ui = dynamic_cast<QXPScreenUi*>(flow->currentUiScreen());
        if (!ui || ui->buttonsEnabled())
            setEnabled(true);
    }
    if (m_countLabel)
        m_countLabel->setString(std::to_string(stock).c_str());
    if (m_timerLabel) {
        // The countdown shows only below the refill maximum; stock at or above it hides the label.
        const bool refilling = stock < m_powerupButton->maxRefill();
        m_timerLabel->setVisible(refilling);
        if (refilling)
            m_timerLabel->setString(qxRefillTimeText(store->refillSecondsLeft(m_powerup->id())).c_str());
    }
}
