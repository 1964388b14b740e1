/*
 * Tracks one touch at a time over a set of menu items and activates the item under the finger when
 * it lifts. ccTouchBegan moves the menu from waiting to tracking, ccTouchMoved shifts the
 * highlight, and ccTouchEnded, ccTouchCancelled or onExit bring it back to waiting. m_eState and
 * m_pSelectedItem carry the touch between these calls. The align methods place children around the
 * menu's origin, and the colour and opacity setters combine the menu's own values with the
 * parent's before passing them on.
 */
#include "menu/CCMenu.h"

#include <cstdarg>
#include "base/CCEngineServices.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"

NS_CC_BEGIN

CCMenu* CCMenu::create()
{
    return create(true);
}

CCMenu* CCMenu::create(bool blockTouch)
{
    CCMenu* menu = new CCMenu();
    if (menu->initWithArray(nullptr, blockTouch)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

CCMenu* CCMenu::create(CCMenuItem* item, ...)
{
    CCArray* items = CCArray::create();
    va_list args;
    va_start(args, item);
    // The argument list must end with a null pointer, as nothing else stops the loop. A null first
    // item gives an empty menu.
    for (CCMenuItem* i = item; i; i = va_arg(args, CCMenuItem*)) {
        items->addObject(i);
    }
    va_end(args);
    return createWithArray(items);
}

CCMenu* CCMenu::createWithArray(CCArray* items)
{
    CCMenu* menu = new CCMenu();
    if (menu->initWithArray(items, true)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

CCMenu* CCMenu::createWithItem(CCMenuItem* item)
{
    return create(item, nullptr);
}

bool CCMenu::init()
{
    return initWithArray(nullptr, true);
}

bool CCMenu::initWithArray(CCArray* items, bool blockTouch)
{
    if (!CCLayer::init()) {
        return false;
    }
    m_bBlockTouch = blockTouch;
    m_eTouchMode = kCCTouchesOneByOne;
    m_nTouchPriority = kCCMenuHandlerPriority;
    m_bTouchEnabled = true;
    m_bEnabled = true;
    const CCSize size = ccEngineServices()->getWinSize();
    // With the anchor ignored, the position places the node's origin. Under an untransformed
    // parent at the window's corner, child coordinate (0, 0) is thus the window centre, around
    // which the align methods spread the items.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(size);
    setPosition(CCPoint(size.width / 2, size.height / 2));
    if (items) {
        int z = 0;
        for (CCObject* o : items->data()) {
            // Entries that are not menu items are left out without an error. The z order follows
            // the array, counting only the items added.
            if (CCMenuItem* item = dynamic_cast<CCMenuItem*>(o)) {
                addChild(item, z++);
            }
        }
    }
    m_pSelectedItem = nullptr;
    m_eState = kCCMenuStateWaiting;
    return true;
}

void CCMenu::registerWithTouchDispatcher()
{
    ccEngineServices()->getTouchDispatcher()->addTargetedDelegate(this, m_nTouchPriority, m_bBlockTouch);
}

// Leaving mid-touch drops the highlight and resets the state. If the state stayed at tracking,
// ccTouchBegan would refuse every touch after the menu is entered again.
void CCMenu::onExit()
{
    if (m_eState == kCCMenuStateTrackingTouch) {
        if (m_pSelectedItem) {
            m_pSelectedItem->unselected();
            m_pSelectedItem = nullptr;
        }
        m_eState = kCCMenuStateWaiting;
    }
    CCLayer::onExit();
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch)
{
    const CCPoint location = touch->getLocation();
    // The first match in child order wins where items overlap.
    for (CCObject* o : m_pChildren->data()) {
        CCMenuItem* item = dynamic_cast<CCMenuItem*>(o);
        if (!item || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        // Testing in the item's own space takes its scale and rotation into account, so an upright
        // rect from (0, 0) is enough.
        const CCPoint local = item->convertToNodeSpace(location);
        const CCSize size = item->getContentSize();
        if (CCRect(0, 0, size.width, size.height).containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    // A second finger is refused here while the first is being tracked.
    if (m_eState != kCCMenuStateWaiting || !m_bVisible || !m_bEnabled) {
        return false;
    }
    // m_bVisible covers the menu alone; a hidden ancestor also hides it, so the whole parent chain
    // is checked.
    for (CCNode* c = m_pParent; c; c = c->getParent()) {
        if (!c->isVisible()) {
            return false;
        }
    }
    m_pSelectedItem = itemForTouch(touch);
    if (m_pSelectedItem) {
        m_eState = kCCMenuStateTrackingTouch;
        m_pSelectedItem->selected();
        return true;
    }
    return false;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent*)
{
    if (m_eState != kCCMenuStateTrackingTouch) {
        return;
    }
    // Null when the finger is off every item. The state stays at tracking, so sliding back onto an
    // item, or onto another one, highlights it again.
    CCMenuItem* current = itemForTouch(touch);
    if (current != m_pSelectedItem) {
        if (m_pSelectedItem) {
            m_pSelectedItem->unselected();
        }
        m_pSelectedItem = current;
        if (m_pSelectedItem) {
            m_pSelectedItem->selected();
        }
    }
}

void CCMenu::ccTouchEnded(CCTouch*, CCEvent*)
{
    if (m_eState != kCCMenuStateTrackingTouch) {
        return;
    }
    // State and selection are cleared before the handler runs, so a handler that removes the menu
    // finds onExit with nothing to undo, and the menu can take a new touch.
    m_eState = kCCMenuStateWaiting;
    CCMenuItem* item = m_pSelectedItem;
    m_pSelectedItem = nullptr;
    // Null when the finger lifted off the items; the touch then ends without activating anything.
    if (item) {
        // The handler may tear down the menu and the item.
        retain();
        item->retain();
        item->unselected();
        item->activate();
        item->release();
        release();
    }
}

// Ends tracking as ccTouchEnded does, but without calling activate().
void CCMenu::ccTouchCancelled(CCTouch*, CCEvent*)
{
    if (m_eState != kCCMenuStateTrackingTouch) {
        return;
    }
    if (m_pSelectedItem) {
        m_pSelectedItem->unselected();
    }
    m_pSelectedItem = nullptr;
    m_eState = kCCMenuStateWaiting;
}

void CCMenu::alignItemsVertically(float padding)
{
    // Starting at -padding cancels the one gap too many that the loop adds. Two children of height
    // 40 with padding 5 give 85, so y starts at 42.5 and they land at 22.5 and -22.5, the first
    // child on top.
    float height = -padding;
    for (CCObject* o : m_pChildren->data()) {
        CCNode* child = static_cast<CCNode*>(o);
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2.0f;
    for (CCObject* o : m_pChildren->data()) {
        CCNode* child = static_cast<CCNode*>(o);
        const float h = child->getContentSize().height * child->getScaleY();
        // Places the middle of the child, which fits the centre anchor that CCMenuItem sets.
        child->setPosition(CCPoint(0, y - h / 2.0f));
        y -= h + padding;
    }
}

void CCMenu::alignItemsHorizontally(float padding)
{
    float width = -padding;
    for (CCObject* o : m_pChildren->data()) {
        CCNode* child = static_cast<CCNode*>(o);
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    // Runs left to right. Widths 100 and 60 with padding 10 total 170, so x starts at -85 and the
    // children land at -35 and 55.
    float x = -width / 2.0f;
    for (CCObject* o : m_pChildren->data()) {
        CCNode* child = static_cast<CCNode*>(o);
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(CCPoint(x + w / 2.0f, 0));
        x += w + padding;
    }
}

void CCMenu::setOpacity(GLubyte opacity)
{
    // The menu's own value is kept apart from the displayed one, so a later change in the parent
    // can be applied without losing it.
    m_cRealOpacity = opacity;
    updateDisplayedOpacity(ccParentCascadeOpacity(m_pParent));
}

void CCMenu::updateDisplayedOpacity(GLubyte parentOpacity)
{
    // The product is computed as int and fits; 128 under a parent at 128 gives 16384 / 255 = 64.
    m_cDisplayedOpacity = static_cast<GLubyte>(m_cRealOpacity * parentOpacity / 255);
    ccCascadeOpacityToChildren(this, m_cDisplayedOpacity);
}

void CCMenu::setColor(const ccColor3B& color)
{
    m_tRealColor = color;
    updateDisplayedColor(ccParentCascadeColor(m_pParent));
}

void CCMenu::updateDisplayedColor(const ccColor3B& parentColor)
{
    // Same scheme as opacity: the own colour is multiplied by the parent's, and the product goes
    // to the children.
    m_tDisplayedColor = ccMultiplyColor(m_tRealColor, parentColor);
    ccCascadeColorToChildren(this, m_tDisplayedColor);
}

NS_CC_END
