/*
 * Adapts the plain button into kinds that steer, open pages, mute, switch, unlock, trigger
 * powerups and sell. A constructor passes a class name and a name to the base, then renames,
 * hides, presets or fills inherited attributes and, in kinds with a table, declares its own.
 * Choices that depend on other models are refilled by update() or by static refresh methods that
 * address a whole class of buttons. Edits arrive in attributeChanged(), which mainly shows or
 * hides dependent attributes. The purchase button also keeps a counter outside its attributes that
 * decides on which showings it appears.
 */
#include "model/catalog/QXModelObjectButtonKinds.h"

#include <climits>

#include "model/QXDataAccess.h"
#include "model/QXModelController.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelScreen.h"
#include "model/flow/QXNode.h"
#include "model/attributes/QXPAttributeSound.h"
#include "model/attributes/QXPAttributeSprite.h"
#include "model/catalog/QXChoices.h"
#include "model/catalog/QXModelObjectUnlocker.h"

USING_NS_CC;

namespace {

// "Powerup Selection" of powerup and purchase buttons: one choice per powerup asset.
void refreshPowerupSelection(QXPAttributeEnum* selection)
{
    // With refreshing switched off the existing choices stay as they are, so the constructors can
    // call this at any time.
    if (!qxRefreshEnabled())
        return;
    // The refill is passed as a callback, which captures the attribute pointer by value and adds
    // the items for the powerup assets.
    qxRefreshChoices(selection, [selection]() { qxOfferModelIds(selection, "QXModelAssetPowerup"); });
}

}  // namespace

// --- control -----------------------------------------------------------------------------------

const std::initializer_list<const char*> QXModelObjectButtonControl::kControlKeys = {
    "kNoAction", "kMotorSpinCWButton", "kMotorSpinCCWButton", "kCharacterJumpButton", "kCharacterShootButton",
    "kCharacterRotateLeftButton", "kCharacterRotateRightButton", "kCharacterMoveRightButton",
    "kCharacterMoveLeftButton", "kCharacterMoveUpButton", "kCharacterMoveDownButton", "kUnlockCharacter",
    "kInputControllerActionButton"};

QXModelObjectButtonControl::QXModelObjectButtonControl()
    : QXModelObjectButton("QXModelObjectButtonControl", "Character Button")
{
    // Only the inherited "Action" is given new keys; the kind has no attributes of its own and
    // therefore no table.
    qxOfferKeys(actionAttribute(), kControlKeys);
}

void QXModelObjectButtonControl::copyFrom(QXModel* other)
{
    QXModelObjectButton::copyFrom(other);
    // Must follow the base copy, which may work on the same "Action" attribute; the control keys
    // are offered again whatever kind of button was the source.
    qxOfferKeys(actionAttribute(), kControlKeys);
}

// --- URL and social page -------------------------------------------------------------------------

const QXAttributeDecl QXModelObjectButtonUrl::kAttributes[kSlotCount] = {
    {kURL, "URL", kQXAttrString, 0, nullptr, 0, qxdef::text("")},
};

// Delegates to the protected constructor, which exists so that a derived kind can pass its own
// class name and still get the "URL" setup.
QXModelObjectButtonUrl::QXModelObjectButtonUrl() : QXModelObjectButtonUrl("QXModelObjectButtonUrl", "Url Button") {}

QXModelObjectButtonUrl::QXModelObjectButtonUrl(const std::string& className, const std::string& name)
    : QXModelObjectButton(className, name)
{
    // Slot numbers are local to a class: kURL here and kImageSelected in the base are both 0. An
    // inherited attribute therefore has to be fetched through the base's attribute() with a base
    // slot, not through this class's m_attrs.
    QXModelObjectButton::attribute(QXModelObjectButton::kActionGroup)->hide();
    actionAttribute()->hide();
    m_attrs.declare(this, kAttributes);
}

const QXAttributeDecl QXModelObjectButtonFacebook::kAttributes[kSlotCount] = {
    {kFacebookID, "Facebook ID", kQXAttrString, 0, nullptr, 0, qxdef::text("")},
};

QXModelObjectButtonFacebook::QXModelObjectButtonFacebook()
    : QXModelObjectButtonUrl("QXModelObjectButtonFacebook", "Facebook Button")
{
    // Renames the attribute object that the URL constructor has already declared. url() still
    // finds it because it reads by slot, but stored data uses the new name as its key.
    urlAttribute()->setName("Facebook URL");
    // Fills this class's own m_attrs; the URL part keeps a separate, private set under the same
    // member name.
    m_attrs.declare(this, kAttributes);
}

// --- sound ---------------------------------------------------------------------------------------

const std::initializer_list<const char*> QXModelObjectButtonSoundControl::kMuteKeys = {
    "kMuteAllSound", "kMuteSoundEffects", "kMuteBackgroundMusic"};

QXModelObjectButtonSoundControl::QXModelObjectButtonSoundControl()
    : QXModelObjectButton("QXModelObjectButtonSoundControl", "Audio Button")
{
    // The two inherited pictures get a new meaning: the normal image stands for sound on and the
    // pressed image for sound off. The names are data keys, so changing them changes where the
    // pictures are stored.
    imageAttribute()->setName("Sound is ON");
    QXModelObjectButton::attribute(kImageSelected)->setName("Sound is OFF");
    qxOfferKeys(actionAttribute(), kMuteKeys);
    // Set after the mute keys are offered, so that the starting value is one of the choices.
    actionAttribute()->setValue("kMuteAllSound");
}

void QXModelObjectButtonSoundControl::copyFrom(QXModel* other)
{
    QXModelObjectButton::copyFrom(other);
    // A source of the same kind already has a mute key, so the result of the base copy stands. Any
    // other source may bring a function that means nothing here, so the keys are offered again and
    // the value returns to "kMuteAllSound".
    if (dynamic_cast<QXModelObjectButtonSoundControl*>(other))
        return;
    qxOfferKeys(actionAttribute(), kMuteKeys);
    actionAttribute()->setValue("kMuteAllSound");
}

// --- switch --------------------------------------------------------------------------------------

QXModelObjectButtonSwitch::QXModelObjectButtonSwitch() : QXModelObjectButton("QXModelObjectButtonSwitch", "Switch Button")
{
    // The function is preset here and its group is hidden, as this kind is tied to the input
    // controller's action button.
    actionAttribute()->setValue("kInputControllerActionButton");
    QXModelObjectButton::attribute(kActionGroup)->hide();
}

// --- character unlock ----------------------------------------------------------------------------

const QXAttributeDecl QXModelObjectButtonCharacterUnlock::kAttributes[kSlotCount] = {
    {kCharacter, "Character", kQXAttrEnum, 0, nullptr, 0},
};

QXModelObjectButtonCharacterUnlock::QXModelObjectButtonCharacterUnlock()
    : QXModelObjectButton("QXModelObjectButtonCharacterUnlock", "Single Unlock")
{
    m_attrs.declare(this, kAttributes);
}

void QXModelObjectButtonCharacterUnlock::rebuildCharacterList()
{
    QXPAttributeEnum* character = m_attrs.enumAttr(kCharacter);
    debugLog("update");
    // The label is the character's name and the key is its id as text: a character "Hero" with id
    // 42 is offered as "Hero" with key "42". A renamed character thus keeps its key, and two
    // characters with equal names stay distinct.
    qxRefreshChoices(character, [character]() {
        for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef("QXModelAssetCharacter")) {
            const std::string key = std::to_string(model->id());
            debugLog("update: %s.%s", model->name().c_str(), key.c_str());
            character->addItem(model->name(), key);
        }
    });
}

void QXModelObjectButtonCharacterUnlock::update(float dt)
{
    QXModelObjectButton::update(dt);
    // Rebuilding on each update picks up added or renamed characters without a notice from them,
    // at the cost of a walk over the character assets each time.
    rebuildCharacterList();
}

void QXModelObjectButtonCharacterUnlock::refreshAllCharacterUnlockButtons()
{
    // The text has to stay equal to the class name that the constructor passes to the base.
    qxRefreshEach("QXModelObjectButtonCharacterUnlock", &QXModelObjectButtonCharacterUnlock::rebuildCharacterList);
}

// --- powerup -------------------------------------------------------------------------------------

const QXAttributeDecl QXModelObjectButtonPowerup::kAttributes[kSlotCount] = {
    {kForceActionOnPress, "Force Action on Press", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(false)},
    {kLayering, "Layering", kQXAttrEnum, 0, nullptr, 0},
    {kVisibilityThreshold, "Visibility Threshold", kQXAttrFloat, 0, nullptr, 0, qxdef::number(0)},
    {kLabelsGroup, "Labels", kQXAttrGroup, 0, nullptr, 0},
    {kLabelOffset, "Label Offset", kQXAttrPoint, 0, nullptr, 0, qxdef::point(0, 0)},
    {kLabelScale, "Label Scale", kQXAttrFloat, 0, nullptr, 0, qxdef::number(0.5f)},
    {kRefillGroup, "Refill", kQXAttrGroup, 0, nullptr, 0},
    {kUnlimitedUse, "Unlimited Use", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(false)},
    {kMaxRefill, "Max Refill", kQXAttrFloat, 0, nullptr, 0, qxdef::number(3)},
    {kRefillTimeout, "Refill Timeout", kQXAttrFloat, 0, nullptr, 0, qxdef::number(0)},
    {kRefillAtStart, "Refill At Start", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(false)},
};
// isAboveCharacter() compares with the literal "kAboveCharacter", so a key renamed here must be
// renamed there too.
const QXEnumItems QXModelObjectButtonPowerup::kEnumItems[1] = {
    {kLayering, {"kAboveCharacter", "kUnderCharacter"}},
};

QXModelObjectButtonPowerup::QXModelObjectButtonPowerup()
    : QXModelObjectButton("QXModelObjectButtonPowerup", "Action Button")
{
    // Only the name changes. It is still the base's "Action" attribute, so function() now returns
    // the id of the chosen powerup.
    actionAttribute()->setName("Powerup Selection");
    m_attrs.declare(this, kAttributes);
    qxDeclareEnumItems(m_attrs, kEnumItems);
    // Needs the attributes declared above. With the selection at index 7, "Force Action on Press",
    // "Layering" and "Visibility Threshold" move to 8, 9 and 10; the label and refill attributes
    // are not moved.
    placeAfter(actionAttribute(), m_attrs, kForceActionOnPress, kVisibilityThreshold);
    refreshPowerupChoices();
}

void QXModelObjectButtonPowerup::refreshPowerupChoices()
{
    refreshPowerupSelection(actionAttribute());
}

void QXModelObjectButtonPowerup::refreshAllPowerupButtonChoices()
{
    qxRefreshEach("QXModelObjectButtonPowerup", &QXModelObjectButtonPowerup::refreshPowerupChoices);
}

void QXModelObjectButtonPowerup::attributeChanged(QXPAttribute* attribute)
{
    // The base rules run first for every attribute; the early return below skips only this kind's
    // own rule.
    QXModelObjectButton::attributeChanged(attribute);
    if (attribute != m_attrs[kUnlimitedUse])
        return;
    const bool unlimited = unlimitedUse();
    // Unlimited use makes the refill settings irrelevant, so they are hidden. Their values are not
    // touched and reappear when the flag is cleared.
    for (Slot slot : {kMaxRefill, kRefillTimeout, kRefillAtStart})
        m_attrs[slot]->setVisible(!unlimited);
}

// --- purchase ------------------------------------------------------------------------------------

const QXAttributeDecl QXModelObjectButtonPurchase::kAttributes[kSlotCount] = {
    {kType, "Type", kQXAttrEnum, 0, nullptr, 0},
    {kVisibilityThreshold, "Visibility Threshold", kQXAttrFloat, 0, nullptr, 0, qxdef::number(0)},
    {kInterval, "Interval", kQXAttrFloat, 0, nullptr, 0, qxdef::number(0)},
    {kMonetizationGroup, "Monetization", kQXAttrGroup, 0, nullptr, 0},
    {kBuyAndUse, "Buy And Use", kQXAttrBoolean, 0, "Monetization", 0, qxdef::flag(false)},
    {kQuantity, "Quantity", kQXAttrFloat, 0, "Monetization", 0, qxdef::number(1)},
    {kPurchaseComplete, "Purchase Complete", kQXAttrSound, 0, "Monetization", 0},
    {kPurchaseMethod, "Purchase Method", kQXAttrEnum, 0, "Monetization", 0},
    {kPrice, "Price", kQXAttrFloat, 0, "Monetization", 0, qxdef::number(0)},
    {kOneTimePurchase, "One Time Purchase", kQXAttrBoolean, 0, "Monetization", 0, qxdef::flag(false)},
    {kStoreIdentifier, "Store Identifier", kQXAttrString, 0, "Monetization", 0, qxdef::text(""), kQXAttrHidden},
    {kAdNetwork, "Ad Network", kQXAttrEnum, 0, "Monetization", 0, qxdef::none(), kQXAttrHidden},
};
// These keys are compared as literals in attributeChanged(), isInAppPurchase(), isRewardedVideos()
// and initWithEntry(), so they have to change together. "Price" is the one method-specific
// attribute not declared hidden, which matches "kInGameCurrency".
const QXEnumItems QXModelObjectButtonPurchase::kEnumItems[3] = {
    {kType, {"kPurchasePowerup", "kPurchaseRemoveAds"}},
    {kPurchaseMethod, {"kInGameCurrency", "kInAppPurchase", "kRewardedVideos"}},
    {kAdNetwork, {"kHeyzap"}},
};

QXModelObjectButtonPurchase::QXModelObjectButtonPurchase()
    : QXModelObjectButton("QXModelObjectButtonPurchase", "Purchase Button")
{
    actionAttribute()->setName("Powerup Selection");
    m_attrs.declare(this, kAttributes);
    qxDeclareEnumItems(m_attrs, kEnumItems);
    // Moves "Type", "Visibility Threshold" and "Interval" directly behind the powerup selection;
    // the "Monetization" attributes are not moved.
    placeAfter(actionAttribute(), m_attrs, kType, kInterval);
    refreshPowerupChoices();
}

QXModelSound* QXModelObjectButtonPurchase::purchaseCompleteSound() const
{
    return m_attrs.as<QXPAttributeSound>(kPurchaseComplete)->value();
}

void QXModelObjectButtonPurchase::resetAppearanceCounter()
{
    // Starting at N does not make the button visible at once unless N is 0, 1 or -1. With N = 3
    // the counter runs 3, 2, 1, 0, -1, -2 and the button shows at 1 and -2, which is every third
    // showing.
    m_counter = interval();
    m_hidden = false;
}

void QXModelObjectButtonPurchase::countAppearance()
{
    // Widened before the subtraction, since INT_MIN - 1 would overflow an int. The counter is
    // meant to run below zero and is not restarted at N.
    long long next = static_cast<long long>(m_counter) - 1;
    if (next < INT_MIN) {
        // Only the counter's remainder by the interval decides visibility, so at the bottom of
        // the range it steps to the value of the same remainder instead of overflowing.
        const int n = interval();
        // With N = 3, INT_MIN - 1 is -2147483649, a multiple of 3, so the counter goes on from 0
        // in the same phase. With N = 0 there is no remainder to take, and the counter stays at
        // INT_MIN.
        next = n == 0 ? INT_MIN : next % n;
    }
    // The value fits an int here: it is either at least INT_MIN or a remainder of a division by an
    // int.
    m_counter = static_cast<int>(next);
    // A hide() lasts for one showing only, so each new count lifts it.
    m_hidden = false;
}

bool QXModelObjectButtonPurchase::isVisibleNow() const
{
    // Hiding after a purchase takes precedence over the interval, even when N is 0.
    if (m_hidden)
        return false;
    const int n = interval();
    // No interval means visible on every showing. The test also has to precede the remainder
    // below, which is undefined for a zero divisor.
    if (n == 0)
        return true;
    // 64-bit, so that INT_MIN - 1 and INT_MIN % -1 stay defined.
    return (static_cast<long long>(m_counter) - 1) % n == 0;
}

void QXModelObjectButtonPurchase::refreshPowerupChoices()
{
    refreshPowerupSelection(actionAttribute());
}

void QXModelObjectButtonPurchase::refreshAllPurchaseButtonChoices()
{
    qxRefreshEach("QXModelObjectButtonPurchase", &QXModelObjectButtonPurchase::refreshPowerupChoices);
}

void QXModelObjectButtonPurchase::initWithEntry(const CCPlistValue& entry)
{
    // The base has to load first, so that the older flag below overrides the loaded "Purchase
    // Method" and the reset sees the loaded "Interval".
    QXModelObjectButton::initWithEntry(entry);
    CCPlistValue legacy = entry.dictForKey("In App Purchase");
    // An absent dictionary or a false flag leaves the purchase method as loaded.
    if (legacy && legacy.valueForKey("value").boolValue())
        m_attrs.enumAttr(kPurchaseMethod)->setValue("kInAppPurchase");
    // Without this the counter would keep its value from before loading, which for a new button is
    // 0 rather than N.
    resetAppearanceCounter();
}

void QXModelObjectButtonPurchase::attributeChanged(QXPAttribute* attribute)
{
    // The button's own rule does not run for purchase buttons.
    if (attribute == m_attrs[kType]) {
        // A powerup has to be chosen only when powerups are sold. A type that matches neither key
        // leaves the selection as it is.
        if (purchaseType() == "kPurchasePowerup")
            actionAttribute()->show();
        else if (purchaseType() == "kPurchaseRemoveAds")
            actionAttribute()->hide();
    } else if (attribute == m_attrs[kPurchaseMethod]) {
        const std::string& method = m_attrs.enumValue(kPurchaseMethod);
        // Each method needs one attribute of its own; kSlotCount, which is no valid slot, stands
        // for an unknown method.
        const Slot shown = method == "kInGameCurrency" ? kPrice
                           : method == "kInAppPurchase" ? kStoreIdentifier
                           : method == "kRewardedVideos" ? kAdNetwork
                                                         : kSlotCount;
        // An unknown method, such as an empty key, keeps the current visibility instead of hiding
        // all three attributes.
        if (shown == kSlotCount)
            return;
        // Exactly one of the three ends up visible: "kInAppPurchase" shows "Store Identifier" and
        // hides "Price" and "Ad Network".
        for (Slot slot : {kPrice, kStoreIdentifier, kAdNetwork})
            m_attrs[slot]->setVisible(slot == shown);
    } else if (attribute == m_attrs[kBuyAndUse]) {
        // The quantity is shown only while the purchase is not used at once.
        m_attrs[kQuantity]->setVisible(!buyAndUse());
    }
}

// --- lock ----------------------------------------------------------------------------------------

const QXAttributeDecl QXModelObjectLockButton::kAttributes[kSlotCount] = {
    {kLockedImage, "Locked Image", kQXAttrSprite, 0, nullptr, 0},
    {kLockedImageSelected, "Locked Image Selected", kQXAttrSprite, 0, nullptr, 0},
    {kUnlockGroup, "Unlock", kQXAttrGroup, 0, nullptr, 0},
    {kUnlock, "Unlock", kQXAttrEnum, 0, nullptr, 0},
    {kPrice, "Price", kQXAttrFloat, 0, nullptr, 0, qxdef::number(0), kQXAttrHidden},
    {kStoreIdentifier, "Store Identifier", kQXAttrString, 0, nullptr, 0, qxdef::text(""), kQXAttrHidden},
    {kDestination, "Destination", kQXAttrEnum, 0, nullptr, 0},
    {kWorld, "World", kQXAttrEnum, 0, nullptr, 0, qxdef::none(), kQXAttrHidden},
    {kScene, "Scene", kQXAttrEnum, 0, nullptr, 0, qxdef::none(), kQXAttrHidden},
    {kAutoFollow, "Auto Follow", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(false)},
    {kAutoLock, "Auto Lock", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(false)},
};
// attributeChanged() compares with these literals. "Price", "Store Identifier", "World" and
// "Scene" are declared hidden, which matches "kDefaultUnlock" and a destination other than
// "kSceneDestination".
const QXEnumItems QXModelObjectLockButton::kEnumItems[2] = {
    {kUnlock, {"kDefaultUnlock", "kInGameCurrency", "kInAppPurchase"}},
    {kDestination, {"kNodesDestination", "kSceneDestination", "kNextSceneDestination"}},
};

QXModelObjectLockButton::QXModelObjectLockButton() : QXModelObjectButton("QXModelObjectLockButton", "Lock Button")
{
    m_attrs.declare(this, kAttributes);
    qxDeclareEnumItems(m_attrs, kEnumItems);
    // The locked pictures follow the pressed picture, so the image attributes stay together.
    placeAfter(QXModelObjectButton::attribute(kImageSelected), m_attrs, kLockedImage, kLockedImageSelected);
    // The anchor's index is looked up at the time of the call, so the shift caused by the move
    // above is already counted. The range runs from the "Unlock" group to "Auto Lock" in slot
    // order, so a new slot placed between them moves along.
    placeAfter(actionAttribute(), m_attrs, kUnlockGroup, kAutoLock);
    qxOfferKeys(actionAttribute(), {"kNoAction", "kStartCheckpointButton"});
}

QXModelSpriteContainer* QXModelObjectLockButton::lockedImage() const
{
    return m_attrs.as<QXPAttributeSprite>(kLockedImage)->value();
}

QXModelSpriteContainer* QXModelObjectLockButton::lockedImageSelected() const
{
    return m_attrs.as<QXPAttributeSprite>(kLockedImageSelected)->value();
}

// worldId is the id of a screen, the same number that update() stores as the key in "World", not
// the id of the scene node.
void QXModelObjectLockButton::fillSceneItems(int worldId)
{
    if (worldId == 0)
        return;
    QXPAttributeEnum* scene = m_attrs.enumAttr(kScene);
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef("QXModelLevelSection")) {
        QXModelLevelSection* section = dynamic_cast<QXModelLevelSection*>(model);
        // With world 12, only sections whose parent screen is 12 are offered, each under its own
        // id as key. The cast result is tested because the controller hands out plain QXModel
        // pointers.
        if (section && section->parentScreenId() == worldId)
            scene->addItem(section->name(), std::to_string(section->id()));
    }
}

void QXModelObjectLockButton::update(float dt)
{
    QXModelObjectButton::update(dt);
    debugLog("[QXModelObjectLockButton] - update- rebuilding world and checkpoint list");
    QXPAttributeEnum* world = m_attrs.enumAttr(kWorld);
    for (QXNode* node : qxModelsOf<QXNode>("QXNodeScene")) {
        // The key comes from the linked model, so a node without one cannot be offered.
        if (!node->linkedModel())
            continue;
        // The label is the node's name but the key is the linked screen's id, because
        // fillSceneItems() matches it against parentScreenId().
        const std::string key = std::to_string(node->linkedModel()->id());
        debugLog("world with ID: %s", key.c_str());
        world->addItem(node->name(), key);
    }
    // Runs after the worlds are offered and uses the world currently selected, read as a number.
    fillSceneItems(qxEnumInt(world));
    QXModelObjectUnlocker::refreshAllUnlockerButtonItems();
}

void QXModelObjectLockButton::attributeChanged(QXPAttribute* attribute)
{
    QXModelObjectButton::attributeChanged(attribute);
    if (attribute == nameAttribute()) {
        // Unlockers offer lock buttons as choices, so a new name has to reach them at once rather
        // than at the next update.
        QXModelObjectUnlocker::refreshAllUnlockerButtonItems();
    } else if (attribute == m_attrs[kDestination]) {
        // "World" and "Scene" matter only for a fixed scene as the destination; the other two
        // destinations hide both.
        const bool scene = destination() == "kSceneDestination";
        m_attrs[kWorld]->setVisible(scene);
        m_attrs[kScene]->setVisible(scene);
        // The next scene is not picked from a list; this destination acts through the button's
        // function instead.
        if (destination() == "kNextSceneDestination")
            actionAttribute()->setValue("kRestartButton");
    } else if (attribute == m_attrs[kWorld]) {
        // A new world brings other level sections, so they are offered right away without waiting
        // for update().
        fillSceneItems(qxEnumInt(m_attrs.enumAttr(kWorld)));
    } else if (attribute == m_attrs[kUnlock]) {
        // "Price" and "Store Identifier" are never both shown by this branch: the default unlock
        // hides both, currency shows the price and an in-app purchase shows the identifier. An
        // unknown key changes nothing.
        const std::string& method = unlockMethod();
        if (method == "kDefaultUnlock") {
            m_attrs[kPrice]->hide();
            m_attrs[kStoreIdentifier]->hide();
        } else if (method == "kInGameCurrency") {
            m_attrs[kPrice]->show();
            m_attrs[kStoreIdentifier]->hide();
        } else if (method == "kInAppPurchase") {
            m_attrs[kPrice]->hide();
            m_attrs[kStoreIdentifier]->show();
        }
    }
}
