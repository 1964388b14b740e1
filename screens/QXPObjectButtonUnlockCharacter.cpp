/*
 * Draws one character as locked, unlocked or selected, and lets a press unlock or select it.
 * setModel turns the character's id into its position in the controller's model list, and that
 * index is the key used with the settings store. update reads the store and picks the look, so
 * changes made elsewhere show up by themselves. Unlocking may finish at once with coins, or later
 * through a purchase, a reward callback or a countdown run by update.
 */
#include "screens/QXPObjectButtonUnlockCharacter.h"

#include <cstdlib>

#include "base/DebugLog.h"
#include "host/platform/QXAdController.h"
#include "host/platform/QXPlatformServices.h"
#include "host/platform/QXPurchaseService.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "model/QXModelController.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelComponents.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/resources/QXModelAnimation.h"
#include "runtime/QXPAnimationObject.h"
#include "runtime/QXPDrawing.h"
#include "sprite/CCSprite.h"

USING_NS_CC;

namespace {

// A hidden look for the animation, or null when it has no frame.
QXPAnimationObject* makeLook(QXModelAnimation* animation, CCNode* parent)
{
    // Callers pass null for an icon the character lacks; the null result is then handled by show
    // and setLook.
    if (!animation || animation->frameCount() < 1)
        return nullptr;
    QXPAnimationObject* look = QXPAnimationObject::create(animation, nullptr, true);
    if (!look)
        return nullptr;
    look->setVisible(false);
    // The middle of the 100 by 100 square that setModel gives the button.
    look->setPosition(CCPoint(50, 50));
    parent->addChild(look);
    return look;
}

void show(QXPAnimationObject* look, bool visible)
{
    if (look)
        look->setVisible(visible);
}

}  // namespace

QXPObjectButtonUnlockCharacter* QXPObjectButtonUnlockCharacter::create()
{
    auto* button = new QXPObjectButtonUnlockCharacter();
    button->initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr);
    button->autorelease();
    return button;
}

QXModelAssetCharacter* QXPObjectButtonUnlockCharacter::character() const
{
    // The index is -1 until setModel finds a character. It is checked against the list at each
    // call, so a shorter list gives null rather than a read past its end.
    if (m_characterIndex < 0)
        return nullptr;
    const auto& characters = QXModelController::sharedInstance()->modelsOfClassRef("QXModelAssetCharacter");
    if (m_characterIndex >= static_cast<int>(characters.size()))
        return nullptr;
    return dynamic_cast<QXModelAssetCharacter*>(characters[m_characterIndex]);
}

void QXPObjectButtonUnlockCharacter::setModel(QXModelObjectButton* model)
{
    QXPObjectButton::setModel(model);
    m_unlockModel = dynamic_cast<QXModelObjectButtonCharacterUnlock*>(model);
    if (!m_unlockModel)
        return;
    QXModelController* controller = QXModelController::sharedInstance();
    const std::string& key = m_unlockModel->character();
    char* end = nullptr;
    const unsigned long id = std::strtoul(key.c_str(), &end, 10);
    QXModelAssetCharacter* found = nullptr;
    // The key must be a decimal id from end to end: "7" is looked up, while "7x" or an empty key
    // finds nothing.
    if (!key.empty() && end && *end == '\0')
        found = dynamic_cast<QXModelAssetCharacter*>(controller->modelById(static_cast<unsigned int>(id)));

    // The button's own image: a black square the looks sit centred on.
    initWithNormalSprite(createColorSprite(CCSize(100, 100), 0, 0, 0, 255), nullptr, nullptr, nullptr, nullptr);
    // Looks from an earlier model are children of this button and would stay on screen under the
    // new ones.
    for (QXPAnimationObject* look : {m_regular, m_locked, m_selected}) {
        if (look)
            look->removeFromParentAndCleanup(true);
    }
    m_regular = m_locked = m_selected = nullptr;
    // The new looks start hidden. Resetting this makes the next setLook take effect even if the
    // state is the same as before.
    m_look = kLookNone;
    m_characterIndex = -1;
    // With the index still -1, update goes no further than the base class and activate does
    // nothing; only the black square remains.
    if (!found)
        return;
    // The icon component is optional. Without it the default animation serves as the regular look,
    // and the other two stay null.
    auto* icon = dynamic_cast<QXModelComponentCharacterIcon*>(found->componentOfClass("QXModelComponentCharacterIcon"));
    QXModelAnimation* regular = icon ? icon->regularIcon() : nullptr;
    if (!regular)
        regular = found->defaultAnimation();
    m_regular = makeLook(regular, this);
    m_locked = makeLook(icon ? icon->lockedIcon() : nullptr, this);
    m_selected = makeLook(icon ? icon->selectedIcon() : nullptr, this);

    const auto& characters = controller->modelsOfClassRef("QXModelAssetCharacter");
    for (size_t i = 0; i < characters.size(); ++i) {
        // Stores the position, not the id: with ids 40, 52 and 61 in the list, the key "52" gives
        // index 1.
        if (characters[i]->id() == found->id()) {
            m_characterIndex = static_cast<int>(i);
            break;
        }
    }
}

void QXPObjectButtonUnlockCharacter::setLook(int look)
{
    // update calls this every frame, so an unchanged look returns early.
    if (look == m_look)
        return;
    m_look = look;
    switch (look) {
    case kLookUnlocked:
        show(m_regular, true);
        if (m_locked)
            show(m_locked, false);
        show(m_selected, false);
        break;
    case kLookLocked:
        // The regular look stands in when there is no locked one, so the button never goes blank
        // for want of that icon; the selected case does the same.
        show(m_regular, !m_locked);
        show(m_locked, true);
        show(m_selected, false);
        break;
    case kLookSelected:
        show(m_regular, !m_selected);
        show(m_locked, false);
        show(m_selected, true);
        break;
    default:
        break;
    }
}

void QXPObjectButtonUnlockCharacter::update(float dt)
{
    QXPObjectButton::update(dt);
    if (m_characterIndex < 0 || !m_model)
        return;
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    if (store->isCharacterUnlocked(m_characterIndex))
        setLook(store->selectedCharacter() == m_characterIndex ? kLookSelected : kLookUnlocked);
    else
        setLook(kLookLocked);
    // Counts updates, not seconds: a countdown of 3 completes on the third update. The look was
    // chosen above from the old state, so completeUnlock sets the new one itself.
    if (m_unlockPending && --m_countdown <= 0) {
        m_unlockPending = false;
        completeUnlock();
    }
    const float opacity = m_model->opacity(m_time, m_track);
    // Hidden looks are advanced and faded as well, so a change of look continues in step.
    for (QXPAnimationObject* look : {m_regular, m_locked, m_selected}) {
        if (look) {
            look->setOpacityFactor(opacity);
            look->update(dt);
        }
    }
}

void QXPObjectButtonUnlockCharacter::activate()
{
    if (m_characterIndex < 0 || !m_model)
        return;
    if (m_look == kLookLocked)
        unlockCharacter(m_characterIndex);
    // A fully faded button cannot be selected. After a coin unlock m_look is still locked here, so
    // this test fails and the next update shows the selection that unlockCharacter has stored.
    if (m_look == kLookUnlocked && m_model->opacity(m_time, m_track) != 0.0f && character()) {
        QXPSettingsController::sharedInstance()->setSelectedCharacter(m_characterIndex);
        setLook(kLookSelected);
    }
}

void QXPObjectButtonUnlockCharacter::unlockCharacter(int index)
{
    // Accepts only this button's own index, because the price and method below come from its
    // character.
    if (index < 0 || index != m_characterIndex)
        return;
    QXModelAssetCharacter* model = character();
    if (!model)
        return;
    const std::string& method = model->purchaseMethod();
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    if (method == "kInGameCurrency") {
        QXPScoreRecord* game = scoreRecordForKey("");
        if (static_cast<float>(game->coins.total) >= model->price()) {
            // With 500 coins and a price of 300, 200 remain, and current coins above 200 are cut
            // to that. Payment, unlock and selection are all made before the single save.
            game->coins.total -= static_cast<int>(model->price());
            if (game->coins.current > game->coins.total)
                game->coins.current = game->coins.total;
            store->unlockCharacter(index);
            store->setSelectedCharacter(index);
            store->save();
        } else {
            debugLog("not enought coins to unlock");
        }
    } else if (method == "kInAppPurchase") {
        if (!model->storeIdentifier().empty()) {
            QXPurchaseService* service = QXPurchaseService::sharedInstance();
            service->setDelegate(this, qx_purchase_selector(QXPObjectButtonUnlockCharacter::purchaseDidComplete));
            service->purchase(model->storeIdentifier());
        }
    } else if (method == "kRewardedVideos") {
        QXAdController* ads = QXAdController::sharedInstance();
        // The callback is registered before the video starts, and completeUnlock does the
        // granting; nothing is unlocked at this point.
        ads->setRewardCallback(this, qx_reward_selector(QXPObjectButtonUnlockCharacter::completeUnlock));
        ads->showRewardedVideo();
    } else if (method == "kWebLink") {
        if (!model->webLink().empty())
            QXPlatformServices::sharedInstance()->openUrl(model->webLink());
        // Opening a page reports nothing back, so the unlock is left to the countdown in update.
        m_unlockPending = true;
        m_countdown = kWebLinkDelay;
    }
}

void QXPObjectButtonUnlockCharacter::completeUnlock()
{
    // Runs some time after the press, from the reward callback or the countdown, so the character
    // is looked up again.
    if (!character())
        return;
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    store->unlockCharacter(m_characterIndex);
    store->setSelectedCharacter(m_characterIndex);
    store->save();
    // Shows the selection at once instead of waiting for the next update.
    setLook(kLookSelected);
}
