/*
 * Shows and runs a button whose open or closed state is a flag in the lock map. m_locked is a copy
 * of that flag which selects the images and the branch taken in activate; update and the lock
 * listener bring it in line with the map. A press on a closed button tries to buy it, and
 * purchaseDidComplete opens it; a press on an open one picks the section and then fires the menu
 * action.
 */
#include "screens/QXPObjectButtonLock.h"

#include <cstdlib>

#include "host/platform/QXPurchaseService.h"
#include "host/store/QXPLockStates.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "model/catalog/QXLockMap.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "screens/QXPScreenFlow.h"

USING_NS_CC;

QXPObjectButtonLock* QXPObjectButtonLock::create(QXModelObjectLockButton* model)
{
    QXPObjectButtonLock* button = new QXPObjectButtonLock();
    button->initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr);
    button->autorelease();
    // The lambda holds a bare pointer and no reference, so the destructor has to remove the
    // listener under the same key.
    addLockListener(button, [button]() { button->refreshLockState(); });
    button->QXPObjectButton::setModel(model);
    button->m_lockModel = model;
    button->refreshLockState();
    return button;
}

QXPObjectButtonLock::~QXPObjectButtonLock()
{
    removeLockListeners(this);
}

bool* QXPObjectButtonLock::lockEntry() const
{
    return m_lockModel ? &lockedStateForName(m_lockModel->name()) : nullptr;
}

void QXPObjectButtonLock::setModel(QXModelObjectButton* model)
{
    QXPObjectButton::setModel(model);
    m_lockModel = dynamic_cast<QXModelObjectLockButton*>(model);
    refreshLockState();
}

void QXPObjectButtonLock::refreshLockState()
{
    // Without a model there is no flag, and the button counts as locked.
    const bool* entry = lockEntry();
    m_locked = entry ? *entry : true;
    updateLockImages();
}

void QXPObjectButtonLock::updateLockImages()
{
    if (!m_lockModel)
        return;
    QXModel* normal = m_locked ? static_cast<QXModel*>(m_lockModel->lockedImage()) : m_lockModel->displaySprite();
    QXModel* selected =
        m_locked ? static_cast<QXModel*>(m_lockModel->lockedImageSelected()) : m_lockModel->imageSelected();
    Images images = imagesFor(normal, selected);
    if (!normal)
        images.disabled = nullptr;
    // Initialised again with the current target, so the button keeps its menu action.
    initWithNormalSprite(images.normal, images.selected, images.disabled, m_pListener, m_pfnSelector);
}

void QXPObjectButtonLock::update(float dt)
{
    // Catches flags written directly, without a map reset; the images are rebuilt only when the
    // value differs.
    if (const bool* entry = lockEntry()) {
        if (*entry != m_locked) {
            m_locked = *entry;
            updateLockImages();
        }
    }
    QXPObjectButton::update(dt);
}

void QXPObjectButtonLock::activate()
{
    if (!m_lockModel)
        return;
    retain();
    if (m_locked) {
        const std::string& method = m_lockModel->unlockMethod();
        if (method == "kInAppPurchase") {
            if (!m_lockModel->storeIdentifier().empty()) {
                QXPurchaseService* service = QXPurchaseService::sharedInstance();
                // The delegate is set before the purchase starts, so that a completion finds its
                // receiver however early it comes.
                service->setDelegate(this, qx_purchase_selector(QXPObjectButtonLock::purchaseDidComplete));
                service->purchase(m_lockModel->storeIdentifier());
            }
        } else if (method == "kInGameCurrency") {
            QXPScoreRecord* game = scoreRecordForKey("");
            if (game->coins.total >= m_lockModel->price()) {
                // The current coins may not exceed the total: with total 100, current 80 and price
                // 30, both end at 70.
                game->coins.total -= m_lockModel->price();
                if (game->coins.current > game->coins.total)
                    game->coins.current = game->coins.total;
                purchaseDidComplete("non IAP purchase");
            }
        }
    } else {
        // The section is set before the menu action, so the action's handler already finds it. A
        // destination other than these two leaves the checkpoint as it was.
        QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
        const std::string& destination = m_lockModel->destination();
        if (destination == "kSceneDestination")
            flow->setCheckpointSectionId(static_cast<int>(std::strtoul(m_lockModel->scene().c_str(), nullptr, 10)));
        else if (destination == "kNextSceneDestination")
            flow->setCheckpointSectionId(flow->nextSectionInScene(flow->checkpointSectionId()));
        // Closes the flag again for the next visit; m_locked follows at the next update, so this
        // press still goes through.
        if (m_lockModel->autoLock())
            *lockEntry() = true;
        CCMenuItem::activate();
    }
    QXPSettingsController::sharedInstance()->save();
    release();
}

void QXPObjectButtonLock::purchaseDidComplete(const std::string&)
{
    if (!m_lockModel)
        return;
    retain();
    *lockEntry() = false;
    // activate branches on m_locked, not on the map, so the copy must be refreshed first.
    // Otherwise auto-follow would enter the buying branch a second time instead of opening the
    // scene.
    update(0.0f);
    if (m_lockModel->autoFollow())
        activate();
    else
        QXPSettingsController::sharedInstance()->save();
    release();
}
