/*
 * Builds a carousel's nodes from its model and moves them. Touches change a target offset and a
 * velocity; update eases the real offset toward the target, places page i at spread * i + offset
 * and, during a drag or fling, makes the page near the middle current. A page that becomes current
 * goes through showPage, which fills the labels and selects the character if it is unlocked.
 * Unlocks start in unlockCharacter and end in grant, at once, from a callback or after a
 * countdown. The settings store is shared with other code, so update compares its selection with
 * m_selected and follows a difference.
 */
#include "screens/objects/QXPObjectCharacterSelector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/DebugLog.h"
#include "director/CCDirector.h"
#include "host/platform/QXAdController.h"
#include "host/platform/QXPlatformServices.h"
#include "host/platform/QXPurchaseService.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"
#include "label/CCLabelBMFont.h"
#include "menu/CCMenu.h"
#include "menu/CCMenuItem.h"
#include "model/QXModelController.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelComponents.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelFont.h"
#include "model/resources/QXModelSound.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "runtime/QXPAnimationObject.h"
#include "runtime/QXPDrawing.h"
#include "screens/objects/QXPObjectPlacement.h"
#include "sprite/CCSprite.h"

USING_NS_CC;

namespace {

// Covers both a missing animation and an empty one. Code that reads frame 0 or builds a page node
// relies on this check.
bool hasFrames(QXModelAnimation* animation)
{
    return animation && animation->frameCount() > 0;
}

void setShown(CCNode* node, bool shown)
{
    if (node)
        node->setVisible(shown);
}

}  // namespace

QXPObjectCharacterSelector::QXPObjectCharacterSelector(QXModelObjectCharacterSelector* model) : m_model(model)
{
    init();
}

QXPObjectCharacterSelector::~QXPObjectCharacterSelector()
{
    // The flags record that this selector has registered with the service. One that never asked
    // for a purchase or a video leaves the services' callbacks alone.
    if (m_awaitsPurchase)
        QXPurchaseService::sharedInstance()->setDelegate(nullptr, nullptr);
    if (m_awaitsReward)
        QXAdController::sharedInstance()->setRewardCallback(nullptr, nullptr);
}

// Gives null for a null model, since building reads the model throughout. The result is
// autoreleased, so a caller that wants to keep it must add it to a parent or retain it.
QXPObjectCharacterSelector* QXPObjectCharacterSelector::create(QXModelObjectCharacterSelector* model)
{
    if (!model)
        return nullptr;
    QXPObjectCharacterSelector* selector = new QXPObjectCharacterSelector(model);
    selector->buildPages();
    selector->setPosition(model->position(0.0f, 0));
    const CCPoint scale = model->scale(0.0f, 0);
    selector->setScaleX(scale.x);
    selector->setScaleY(scale.y);
    selector->setUserObject(model);
    selector->autorelease();
    return selector;
}

// A null result means the page has no such look. setShown and the loop in update skip null nodes,
// so a page may have one, two or three looks.
QXPAnimationObject* QXPObjectCharacterSelector::pageNode(QXModelAnimation* animation)
{
    if (!hasFrames(animation))
        return nullptr;
    QXPAnimationObject* node = QXPAnimationObject::create(animation, this, false);
    node->setOpacityFactor(m_model->opacity(0.0f, 0));
    addChild(node, getZOrder());
    return node;
}

// The animation must have a frame: it is read here without a check, and buildPages tests hasFrames
// before each call. Three sprites are made from the same container because a node can have just
// one parent. The tint tells the states apart: 128 of 255 is about half brightness for pressed, 60
// about a quarter for disabled.
CCMenuItem* QXPObjectCharacterSelector::buttonFromFirstFrame(QXModelAnimation* animation, SEL_MenuHandler handler)
{
    QXModelObject* frame = animation->frameAt(0);
    QXModelSpriteContainer* container = frame ? frame->displaySprite() : nullptr;
    CCSprite* normal = container ? container->createAnimation(1.0f, true) : nullptr;
    CCSprite* pressed = container ? container->createAnimation(1.0f, true) : nullptr;
    CCSprite* disabled = container ? container->createAnimation(1.0f, true) : nullptr;
    if (pressed)
        pressed->setColor(ccc3(128, 128, 128));
    if (disabled)
        disabled->setColor(ccc3(60, 60, 60));
    CCMenuItemSprite* item = CCMenuItemSprite::create(normal, pressed, disabled, this, handler);
    // The item holds the sprites now; createAnimation handed over owning references.
    CC_SAFE_RELEASE(normal);
    CC_SAFE_RELEASE(pressed);
    CC_SAFE_RELEASE(disabled);
    if (frame) {
        item->setPosition(frame->position(0.0f, 0));
        const CCPoint scale = frame->scale(0.0f, 0);
        item->setScaleX(scale.x);
        item->setScaleY(scale.y);
        item->setOpacity(qxpOpacityByte(frame->opacity(0.0f, 0)));
    }
    CCMenu* menu = CCMenu::create();
    // A new CCMenu sits at the middle of the window by default. At zero, the item's position
    // counts from the selector's own origin, as the frame's position does.
    menu->setPosition(CCPointZero);
    menu->addChild(item);
    addChild(menu);
    return item;
}

// The order matters. Pages come before the stored selection is read, because clampedPage tests
// against m_pages; labels come before showStoredPage, which writes to them; refreshPages comes
// last, once each page has its nodes and the current page is known.
void QXPObjectCharacterSelector::buildPages()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
    QXModelController* controller = QXModelController::sharedInstance();
    auto* font = dynamic_cast<QXModelFont*>(controller->modelById(static_cast<unsigned int>(m_model->labelFontId())));
    const float spacing = static_cast<float>(m_model->labelVerticalSpacing());
    // Without a font both label pointers stay null, and later uses check for that. With a spacing
    // of 10 the price is centred at y = -40 and the name at y = 30.
    if (font && (m_priceLabel = font->createLabel())) {
        m_priceLabel->setAlignment(kCCTextAlignmentCenter);
        m_priceLabel->setAnchorPoint(ccp(0.5f, 0.5f));
        m_priceLabel->setScale(0.9f);
        m_priceLabel->setPosition(ccp(0.0f, -30.0f - spacing));
        addChild(m_priceLabel);
        // createLabel hands over an owning reference; the node tree keeps the label.
        m_priceLabel->release();
        if (m_model->labelVisibility() && (m_nameLabel = font->createLabel())) {
            m_nameLabel->setAlignment(kCCTextAlignmentCenter);
            m_nameLabel->setAnchorPoint(ccp(0.5f, 0.5f));
            m_nameLabel->setPosition(ccp(0.0f, spacing + 20.0f));
            addChild(m_nameLabel);
            m_nameLabel->release();
        }
    }

    for (QXModel* model : controller->modelsOfClassRef("QXModelAssetCharacter")) {
        auto* character = dynamic_cast<QXModelAssetCharacter*>(model);
        if (!character)
            continue;
        // m_characters and m_pages grow together, one entry each per character, so one index
        // serves both. The same index is the character's number in the settings store, so the
        // order of this list must agree with the stored numbers.
        m_characters.push_back(character);
        Page page;
        auto* icon = dynamic_cast<QXModelComponentCharacterIcon*>(
            character->componentOfClass("QXModelComponentCharacterIcon"));
        if (icon) {
            // An icon without a regular animation falls back to the character's default one.
            // Without an icon component the selected and locked looks stay null, and refreshPages
            // shows the regular look in their place.
            page.regular = pageNode(hasFrames(icon->regularIcon()) ? icon->regularIcon() : character->defaultAnimation());
            page.selected = pageNode(icon->selectedIcon());
            page.locked = pageNode(icon->lockedIcon());
        } else {
            page.regular = pageNode(character->defaultAnimation());
        }
        m_pages.push_back(page);
    }

    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    // The raw stored value is kept even when it names no page. With 3 pages and a stored 7,
    // m_selected is 7 and m_currentPage is 0; clamping m_selected too would make update see a
    // change on each frame.
    m_selected = store->selectedCharacter();
    m_currentPage = clampedPage(m_selected);
    // The current page starts in the middle rather than sliding in from page 0.
    m_offset = m_targetOffset = -m_model->spread() * static_cast<float>(m_currentPage);

    const int coins = scoreRecordForKey("")->coins.total;
    std::vector<int> candidates;
    // Candidates are locked, sold for coins and affordable at this moment. The choice is made
    // once, here; unlockCharacter checks the coins again when the button is pressed, as the
    // balance may have changed by then.
    for (size_t i = 0; i < m_characters.size(); ++i) {
        QXModelAssetCharacter* character = m_characters[i];
        if (!store->isCharacterUnlocked(static_cast<int>(i)) && character->purchaseMethod() == "kInGameCurrency" &&
            character->price() <= static_cast<float>(coins))
            candidates.push_back(static_cast<int>(i));
    }
    // An empty list must be skipped, as the remainder by zero is undefined. With 3 candidates and
    // a random 7, entry 7 % 3 = 1 is taken.
    if (!candidates.empty())
        m_suggestion = candidates[static_cast<size_t>(std::rand()) % candidates.size()];

    showStoredPage();

    if (hasFrames(m_model->unlockSuggestion())) {
        m_suggestionButton = buttonFromFirstFrame(m_model->unlockSuggestion(),
                                                  menu_selector(QXPObjectCharacterSelector::onSuggestionButton));
        // The pulse in update multiplies this stored scale. Multiplying the button's present scale
        // instead would let the factors pile up from frame to frame.
        m_baseScale = ccp(m_suggestionButton->getScaleX(), m_suggestionButton->getScaleY());
    }
    QXModelAnimation* unlock = m_model->unlockButton();
    if (hasFrames(unlock)) {
        // A single frame becomes the button's own picture. With more frames the animation node is
        // the picture, and a menu item built from two sprites of its size lies over it to take the
        // touches, centred on its bounds.
        if (unlock->frameCount() == 1) {
            m_unlockButton = buttonFromFirstFrame(unlock, menu_selector(QXPObjectCharacterSelector::onUnlockButton));
        } else {
            m_unlockAnimation = QXPAnimationObject::create(unlock, this, false);
            addChild(m_unlockAnimation);
            const CCRect bounds = m_unlockAnimation->boundingRect();
            CCSprite* normal = createColorSprite(bounds.size, 255, 255, 255, 0);
            CCSprite* pressed = createColorSprite(bounds.size, 255, 255, 255, 0);
            CCMenuItemSprite* item = CCMenuItemSprite::create(
                normal, pressed, this, menu_selector(QXPObjectCharacterSelector::onUnlockButton));
            item->setPosition(ccp(bounds.getMidX(), bounds.getMidY()));
            CCMenu* menu = CCMenu::create();
            menu->setPosition(CCPointZero);
            menu->addChild(item);
            addChild(menu);
            m_unlockButton = item;
        }
    }
    refreshPages();
}

// The index must be valid, as it is not checked here. showLabels tests it first, and update
// reaches this call only when there are pages.
bool QXPObjectCharacterSelector::priceShown(int index) const
{
    QXModelAssetCharacter* character = m_characters[static_cast<size_t>(index)];
    return character->price() != 0.0f && character->purchaseMethod() == "kInGameCurrency";
}

// An index outside the pages becomes 0, and page 0 is then selected if it is unlocked. The offset
// is not touched, so the carousel slides to the page over the following updates.
void QXPObjectCharacterSelector::setCurrentPage(int index)
{
    m_currentPage = clampedPage(index);
    showPage(m_currentPage);
}

void QXPObjectCharacterSelector::showLabels(int index)
{
    if (!validPage(index))
        return;
    QXModelAssetCharacter* character = m_characters[static_cast<size_t>(index)];
    // 32 bytes hold any 32-bit int with sign and terminator, at most 12. The cast drops the
    // fraction, so a price of 99.9 reads 99.
    char text[32];
    if (m_priceLabel) {
        m_priceLabel->setVisible(priceShown(index));
        std::snprintf(text, sizeof text, "%d", static_cast<int>(character->price()));
        m_priceLabel->setString(text);
    }
    if (m_nameLabel)
        m_nameLabel->setString(character->name().c_str());
}

void QXPObjectCharacterSelector::showStoredPage()
{
    // A stored selection outside the pages shows page 0's labels without selecting it or
    // overwriting the store.
    if (validPage(m_selected))
        showPage(m_currentPage);
    else
        showLabels(m_currentPage);
}

void QXPObjectCharacterSelector::showPage(int index)
{
    if (!validPage(index))
        return;
    showLabels(index);
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    // A locked page can be looked at without changing the selection. When the page is unlocked,
    // m_selected is written along with the store, or the next update would take this write for a
    // change made elsewhere.
    if (store->isCharacterUnlocked(index)) {
        store->setSelectedCharacter(index);
        m_selected = index;
    }
}

// Leaves one look visible per page, given a regular look to fall back on. The selected look
// follows m_currentPage, not the stored selection, so while a locked page is in the middle no page
// shows it. Needed after a change of page or of unlock state.
void QXPObjectCharacterSelector::refreshPages()
{
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const Page& page = m_pages[i];
        if (store->isCharacterUnlocked(static_cast<int>(i))) {
            const bool selectedShown = page.selected && static_cast<int>(i) == m_currentPage;
            setShown(page.selected, selectedShown);
            setShown(page.regular, !selectedShown);
            setShown(page.locked, false);
        } else {
            setShown(page.selected, false);
            setShown(page.locked, true);
            setShown(page.regular, !page.locked);
        }
    }
}

// The touch area is 100 by 100 units times the model's scale: a scale of 2 by 1.5 gives 200 by
// 150. It does not depend on the icons or on the number of pages.
bool QXPObjectCharacterSelector::inside(CCTouch* touch)
{
    const CCPoint scale = m_model->scale(0.0f, 0);
    const float w = scale.x * 100.0f;
    const float h = scale.y * 100.0f;
    // Centred on the selector, in the parent's space (the rectangle is the model's own size).
    const CCPoint at = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return CCRect(getPositionX() - w * 0.5f, getPositionY() - h * 0.5f, w, h).containsPoint(at);
}

bool QXPObjectCharacterSelector::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    // Returning false declines the touch, and the dispatcher then sends no move or end for it
    // here.
    if (!qxpVisibleInTree(this) || !inside(touch))
        return false;
    // A new touch stops a running fling; unless a drag begins, update then pulls the current page
    // back to the middle.
    m_velocity = 0.0f;
    return true;
}

void QXPObjectCharacterSelector::ccTouchMoved(CCTouch* touch, CCEvent*)
{
    // A drag must begin with a move inside the area, but then goes on when the finger leaves it.
    // Until one begins, the release counts as a tap.
    if (inside(touch))
        m_dragging = true;
    if (!m_dragging)
        return;
    // The pages run a little ahead of the finger: a move of 10 shifts the target by 12. The target
    // takes the full step, while the velocity kept for the fling is limited to 50 per update
    // either way.
    const float d = (touch->getLocation() - touch->getPreviousLocation()).x * 1.2f;
    m_targetOffset += d;
    m_velocity = std::clamp(d, -50.0f, 50.0f);
    refreshPages();
}

void QXPObjectCharacterSelector::ccTouchEnded(CCTouch* touch, CCEvent*)
{
    const float spread = m_model->spread();
    // A spread of 0 or less has no page width to divide by: a tap moves nowhere.
    if (!m_dragging && spread > 0.0f) {
        float x = convertToNodeSpace(touch->getLocation()).x;
        // Adding half a page away from the middle turns the cast's truncation into rounding. With
        // a spread of 100, a tap at 60 gives 110 / 100 = 1, the next page; at 40 it gives 90 / 100
        // = 0, no move; at -60 it gives -1, the previous page.
        x += x > 0.0f ? spread * 0.5f : -spread * 0.5f;
        const int target = m_currentPage + static_cast<int>(x / spread);
        if (target != m_currentPage && validPage(target)) {
            m_currentPage = target;
            showPage(target);
        }
    }
    m_dragging = false;
    refreshPages();
}

void QXPObjectCharacterSelector::update(float dt)
{
    m_time += dt;
    // The counter runs down only while an unlock is pending. Starting from kWebLinkFrames = 10,
    // the grant comes on the tenth update; it counts updates, not seconds.
    if (m_unlockPending && --m_unlockFrames <= 0) {
        m_unlockPending = false;
        // The page asked for, not whatever page the carousel shows now.
        if (validPage(m_unlockPage))
            grant(m_unlockPage);
        m_unlockPage = -1;
        refreshPages();
    }
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    // Other code has changed the stored selection. The carousel takes it over and slides there, as
    // the spring below pulls toward m_currentPage.
    if (store->selectedCharacter() != m_selected) {
        m_selected = store->selectedCharacter();
        m_currentPage = clampedPage(m_selected);
        showStoredPage();
        refreshPages();
    }
    // With no pages m_currentPage is still 0, and priceShown(0) further down would read past the
    // end of m_characters.
    if (m_pages.empty()) {
        setShown(m_priceLabel, false);
        setShown(m_suggestionButton, false);
        return;
    }

    const float spread = m_model->spread();
    const bool fast = std::fabs(m_velocity) > 2.0f;
    if (!m_dragging) {
        // The fling loses 6 percent per update, so from 50 it takes about 53 updates to fall below
        // 2 and hand over to the spring. On the first and last page it loses a further 30 percent:
        // 10 becomes 9.4, which is added to the target, then 6.58.
        if (fast) {
            m_velocity *= 0.94f;
            m_targetOffset += m_velocity;
            if (m_currentPage == 0 || m_currentPage == static_cast<int>(m_pages.size()) - 1)
                m_velocity *= 0.7f;
        } else {
            // Together with the blend below this closes 7.5 percent of the gap to the current
            // page's rest position on each update. With a spread of 100, offset 0 and page 1
            // current, the target is -30 and the new offset -30 * 0.25 = -7.5, on the way to -100.
            m_targetOffset = m_offset * 0.7f - spread * static_cast<float>(m_currentPage) * 0.3f;
        }
    }
    m_offset = m_targetOffset * 0.25f + m_offset * 0.75f;

    const float opacity = m_model->opacity(m_time, m_state);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const float x = spread * static_cast<float>(i) + m_offset;
        // Hidden looks are moved and advanced too, so one that refreshPages shows is already in
        // place.
        for (QXPAnimationObject* node : {m_pages[i].regular, m_pages[i].selected, m_pages[i].locked}) {
            if (!node)
                continue;
            node->setPosition(ccp(x, 0.0f));
            node->setOpacityFactor(opacity);
            node->update(dt);
        }
        // A page becomes current when its centre is less than half a page from the middle: at
        // spread 100 and offset -130, page 1 lies at -30 and is taken. At exactly half way neither
        // neighbour qualifies and the current page stays. Outside a drag or fling this is off, or
        // the page a tap has just chosen would be replaced while the old one is still in the
        // middle.
        if (std::fabs(x) < static_cast<float>(static_cast<int>(spread * 0.5f)) && (m_dragging || fast) &&
            static_cast<int>(i) != m_currentPage) {
            m_currentPage = static_cast<int>(i);
            showPage(m_currentPage);
            refreshPages();
        }
    }

    // Set again on each update, so this decides over the price visibility that showLabels set.
    const bool unlocked = store->isCharacterUnlocked(m_currentPage);
    if (unlocked) {
        setShown(m_priceLabel, false);
        setShown(m_unlockButton, false);
        setShown(m_unlockAnimation, false);
    } else {
        setShown(m_unlockButton, true);
        setShown(m_unlockAnimation, true);
        setShown(m_priceLabel, priceShown(m_currentPage));
    }

    // A suggestion unlocked some other way is no longer offered.
    if (m_suggestion >= 0 && store->isCharacterUnlocked(m_suggestion))
        m_suggestion = -1;
    if (m_suggestionButton) {
        if (m_suggestion < 0) {
            m_suggestionButton->setVisible(false);
        } else {
            m_pulseTime += dt * 3.0f;
            // The factor swings between 0.95 and 1.05, so a base scale of 2 moves between 1.9 and
            // 2.1. At 3 radians a second one beat takes about 2.1 seconds.
            const float pulse = std::sin(m_pulseTime) / 20.0f + 1.0f;
            m_suggestionButton->setScaleX(m_baseScale.x * pulse);
            m_suggestionButton->setScaleY(m_baseScale.y * pulse);
        }
    }
}

void QXPObjectCharacterSelector::playSound(QXModelSound* sound)
{
    if (sound)
        sound->play(false);
}

// The index must be valid and any payment already settled. m_selected follows the store so that
// update sees no outside change and leaves the carousel on its page. Saving comes last, so that it
// includes the unlock and the selection.
void QXPObjectCharacterSelector::grant(int index)
{
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    store->unlockCharacter(index);
    store->setSelectedCharacter(index);
    m_selected = index;
    playSound(m_model->unlockYes());
    store->save();
}

void QXPObjectCharacterSelector::unlockCharacter(int index)
{
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    // Nothing to buy twice.
    if (!validPage(index) || store->isCharacterUnlocked(index))
        return;
    QXModelAssetCharacter* character = m_characters[static_cast<size_t>(index)];
    const std::string& method = character->purchaseMethod();
    if (method == "kInGameCurrency") {
        QXPScoreValue<int>& coins = scoreRecordForKey("")->coins;
        if (static_cast<float>(coins.total) >= character->price()) {
            coins.total -= static_cast<int>(character->price());
            // The current amount may not exceed the total. With a price of 250, a total of 300 and
            // a current 80, the total becomes 50 and the current amount is cut to 50.
            if (coins.current > coins.total)
                coins.current = coins.total;
            grant(index);
        } else {
            playSound(m_model->unlockNo());
            debugLog("not enought coins to unlock");
        }
    } else if (method == "kInAppPurchase") {
        // An empty identifier names no product: nothing is bought.
        if (!character->storeIdentifier().empty()) {
            QXPurchaseService* purchases = QXPurchaseService::sharedInstance();
            m_awaitsPurchase = true;
            // Registered before the purchase starts, so a completion that arrives during the call
            // still finds its receiver. The rewarded video below follows the same order.
            purchases->setDelegate(this, qx_purchase_selector(QXPObjectCharacterSelector::purchaseDidComplete));
            purchases->purchase(character->storeIdentifier());
        }
    } else if (method == "kRewardedVideos") {
        QXAdController* ads = QXAdController::sharedInstance();
        m_awaitsReward = true;
        ads->setRewardCallback(this, qx_reward_selector(QXPObjectCharacterSelector::rewardedVideoDidComplete));
        ads->showRewardedVideo();
    } else if (method == "kWebLink") {
        if (!character->webLink().empty())
            QXPlatformServices::sharedInstance()->openUrl(character->webLink());
        // This method has no completion callback, so a countdown in update takes its place. The
        // page is remembered because the carousel may have moved on by then; a further request
        // replaces it and restarts the count.
        m_unlockPending = true;
        m_unlockFrames = kWebLinkFrames;
        m_unlockPage = index;
    }
    refreshPages();
}

void QXPObjectCharacterSelector::onUnlockButton(CCObject*)
{
    unlockCharacter(m_currentPage);
}

void QXPObjectCharacterSelector::onSuggestionButton(CCObject*)
{
    if (!validPage(m_suggestion))
        return;
    m_currentPage = m_suggestion;
    // The unlock comes before showPage, which selects only unlocked pages. Clearing the suggestion
    // hides the button for the rest of this object's life, as buildPages alone picks one.
    unlockCharacter(m_currentPage);
    m_suggestion = -1;
    showPage(m_currentPage);
}

void QXPObjectCharacterSelector::rewardedVideoDidComplete()
{
    if (validPage(m_currentPage))
        grant(m_currentPage);
}

void QXPObjectCharacterSelector::purchaseDidComplete(const std::string& productId)
{
    debugLog("[QXPObjectButtonPurchase] purchase did complete: %s", productId.c_str());
    // An empty id would otherwise equal the identifier of a character that has none set.
    if (productId.empty())
        return;
    for (QXModelAssetCharacter* character : m_characters) {
        if (character->purchaseMethod() == "kInAppPurchase" && character->storeIdentifier() == productId &&
            validPage(m_currentPage)) {
            grant(m_currentPage);
            break;
        }
    }
    refreshPages();
}
